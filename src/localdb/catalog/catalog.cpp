/*
 * Maintains an Oracle-style dictionary in SQLite tables such as SYS.OBJ$ and SYS.COL$, next to the
 * physical SQLite tables, views and indexes that hold each schema's objects. The catalog_internal
 * helpers write dictionary rows, taking ids and constraint numbers from counters in SYS.PROPS$ and
 * times from the local clock. Name lookup goes through CatalogResolver, which follows synonyms
 * and, when bound to a session, hides objects that session cannot see. Account calls pass to a
 * short-lived AccountStore on the same connection. dropUser removes a user's objects, the foreign
 * keys pointing at them, and the user's account and grants, in a fixed order.
 */
#include "localdb/catalog/catalog.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>

#include "localdb/catalog/account_store.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/grant_store.h"
#include "localdb/catalog/privileges.h"
#include "localdb/lex/token.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

namespace catalog_internal {

// Local time as text with zero-padded fields, from year down to seconds, so strings made in one
// time zone sort in time order. localtime_r is the reentrant POSIX form.
std::string nowText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

namespace {

// Hands out a counter kept as text in SYS.PROPS$: it returns the stored value and stores the value
// plus one, so a stored 7 yields 7 and leaves 8. The row must exist for calls to advance; without
// it, 1 is returned and the UPDATE matches nothing.
long long nextCounter(sqlite3* db, const char* name) {
    Statement read(db, "SELECT VALUE$ FROM \"SYS.PROPS$\" WHERE NAME = ?1");
    read.bind(1, name);
    long long value = read.step() ? std::stoll(read.text(0)) : 1;
    Statement write(db, "UPDATE \"SYS.PROPS$\" SET VALUE$ = ?2 WHERE NAME = ?1");
    write.bind(1, name).bind(2, std::to_string(value + 1)).run();
    return value;
}

}  // namespace

long long insertObject(Catalog& catalog, const std::string& owner, const std::string& name,
                       const std::string& type, int nameSpace, bool temporary, bool generated) {
    // The id is taken before the insert. ?6 is bound once, so CREATED, LAST_DDL_TIME and SPEC_TIME
    // share one time, and both flags are stored as 'Y' or 'N'.
    long long id = catalog.nextObjectId();
    std::string now = nowText();
    Statement insert(catalog.db(),
                     "INSERT INTO \"SYS.OBJ$\" (OBJ_ID, OWNER, NAME, TYPE, NAMESPACE, CREATED, LAST_DDL_TIME,"
                     " SPEC_TIME, TEMPORARY, GENERATED) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6, ?6, ?7, ?8)");
    insert.bind(1, id)
        .bind(2, owner)
        .bind(3, name)
        .bind(4, type)
        .bind(5, nameSpace)
        .bind(6, now)
        .bind(7, temporary ? "Y" : "N")
        .bind(8, generated ? "Y" : "N")
        .run();
    return id;
}

void insertColumn(Catalog& catalog, long long objectId, int position, const ColumnDesc& c,
                  const std::string& defaultSql) {
    bool character = isCharacterType(c.dataType);
    std::optional<std::string> charset;
    // National types get NCHAR_CS. Types passing isCharacterType, plus CLOB and LONG, get CHAR_CS.
    // Every other type gets no character set.
    if (c.dataType == "NCHAR" || c.dataType == "NVARCHAR2" || c.dataType == "NCLOB")
        charset = "NCHAR_CS";
    else if (character || c.dataType == "CLOB" || c.dataType == "LONG")
        charset = "CHAR_CS";
    Statement insert(
        catalog.db(),
        "INSERT INTO \"SYS.COL$\" (OBJ_ID, COL_ID, NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION,"
        " DATA_SCALE, CHAR_LENGTH, CHAR_USED, CHAR_COL_DECL_LENGTH, CHARACTER_SET_NAME, NULLABLE,"
        " DATA_DEFAULT, DEFAULT_SQL) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
        " ?14)");
    // CHAR_LENGTH is stored as 0 for any type that isCharacterType rejects.
    insert.bind(1, objectId)
        .bind(2, position)
        .bind(3, c.name)
        .bind(4, c.dataType)
        .bind(5, c.dataLength)
        .bind(6, c.precision)
        .bind(7, c.scale)
        .bind(8, character ? c.charLength : 0);
    // CHAR_USED is 'C' for character semantics, 'B' for byte semantics, and NULL for types without
    // that choice.
    if (character)
        insert.bind(9, c.charSemantics ? "C" : "B");
    else
        insert.bindNull(9);
    // CHAR_COL_DECL_LENGTH is set only when a character set was chosen: 4000 for CLOB, NCLOB and
    // LONG, and DATA_LENGTH otherwise.
    if (charset)
        insert.bind(
            10, c.dataType == "CLOB" || c.dataType == "NCLOB" || c.dataType == "LONG" ? 4000 : c.dataLength);
    else
        insert.bindNull(10);
    insert.bind(11, charset).bind(12, c.nullable ? "Y" : "N").bind(13, c.defaultText);
    // An empty defaultSql is stored as NULL, not as an empty string.
    if (defaultSql.empty())
        insert.bindNull(14);
    else
        insert.bind(14, defaultSql);
    insert.run();
}

void insertSynonym(Catalog& catalog, const std::string& owner, const std::string& name,
                   const std::string& targetOwner, const std::string& targetName) {
    // The synonym is first an object in the table namespace, and its SYS.SYN$ row reuses that id.
    // DB_LINK is left unset, which CatalogResolver reads as a local target.
    long long id = insertObject(catalog, owner, name, "SYNONYM", kTableNamespace, false, false);
    Statement insert(catalog.db(),
                     "INSERT INTO \"SYS.SYN$\" (OBJ_ID, TABLE_OWNER, TABLE_NAME) VALUES (?1, ?2, ?3)");
    insert.bind(1, id).bind(2, targetOwner).bind(3, targetName).run();
}

// Removes every dictionary row of one object in a single exec batch. Order matters wherever a
// DELETE reads another table. Constraint columns go before their SYS.CON$ rows. The index columns
// and index objects of indexes on this table go before those SYS.IND$ rows. The id is then cleared
// from each per-object table, which also covers an id that is itself an index, and SYS.OBJ$ goes
// last. The SQLite table, view or index is not dropped here.
void deleteObjectRows(Catalog& catalog, long long objectId) {
    sqlite3* db = catalog.db();
    std::string id = std::to_string(objectId);
    exec(db,
         "DELETE FROM \"SYS.CCOL$\" WHERE CON_ID IN (SELECT CON_ID FROM \"SYS.CON$\" WHERE OBJ_ID = " + id +
             ");"
             "DELETE FROM \"SYS.CON$\" WHERE OBJ_ID = " +
             id +
             ";"
             "DELETE FROM \"SYS.ICOL$\" WHERE OBJ_ID IN (SELECT OBJ_ID FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID "
             "= " +
             id +
             ");"
             "DELETE FROM \"SYS.OBJ$\" WHERE OBJ_ID IN (SELECT OBJ_ID FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID "
             "= " +
             id +
             ");"
             "DELETE FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = " +
             id +
             ";"
             "DELETE FROM \"SYS.ICOL$\" WHERE OBJ_ID = " +
             id + ";DELETE FROM \"SYS.IND$\" WHERE OBJ_ID = " + id +
             ";DELETE FROM \"SYS.COL$\" WHERE OBJ_ID = " + id + ";DELETE FROM \"SYS.TAB$\" WHERE OBJ_ID = " +
             id + ";DELETE FROM \"SYS.VIEW$\" WHERE OBJ_ID = " + id +
             ";DELETE FROM \"SYS.SYN$\" WHERE OBJ_ID = " + id + ";DELETE FROM \"SYS.COM$\" WHERE OBJ_ID = " +
             id + ";DELETE FROM \"SYS.SEQ$\" WHERE OBJ_ID = " + id +
             ";DELETE FROM \"SYS.SOURCE$\" WHERE OBJ_ID = " + id +
             ";DELETE FROM \"SYS.ERROR$\" WHERE OBJ_ID = " + id +
             ";DELETE FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = " + id +
             ";DELETE FROM \"SYS.OBJ$\" WHERE OBJ_ID = " + id + ";");
}

void touchObject(Catalog& catalog, long long objectId) {
    // Only LAST_DDL_TIME changes; CREATED and SPEC_TIME keep their values.
    Statement update(catalog.db(), "UPDATE \"SYS.OBJ$\" SET LAST_DDL_TIME = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, objectId).bind(2, nowText()).run();
}

std::string nextConstraintName(Catalog& catalog) {
    // The counter is appended without padding, so 42 gives SYS_C0042 and 1234 gives SYS_C001234.
    return "SYS_C00" + std::to_string(nextCounter(catalog.db(), "NEXT_CONSTRAINT_NUMBER"));
}

}  // namespace catalog_internal

namespace {

// Resolves names for one schema (fixed, or read from a session at each call).
class CatalogResolver : public NameResolver {
  public:
    // When a session is given, schema is never read, because currentSchema() asks the session on
    // every call.
    CatalogResolver(const Catalog& catalog, const SessionState* session, std::string schema)
        : catalog_(catalog), session_(session), schema_(std::move(schema)) {}

    std::string currentSchema() const override { return session_ ? session_->currentSchema : schema_; }

    std::optional<ObjectRef> resolve(const std::optional<std::string>& owner,
                                     const std::string& name) const override {
        std::optional<ObjectRef> found;
        // An explicit owner is searched only in that schema. An unqualified name tries the current
        // schema first, then PUBLIC.
        if (owner) {
            found = catalog_.findObject(*owner, name);
        } else {
            found = catalog_.findObject(currentSchema(), name);
            if (!found) found = catalog_.findObject("PUBLIC", name);
        }
        // Follows a chain of synonyms until it reaches an object that is not a synonym. depth
        // counts hops, so 17 synonyms in a row resolve, and an 18th raises oraError(1775); this
        // also ends any synonym loop.
        for (int depth = 0; found && found->objectType == "SYNONYM"; ++depth) {
            if (depth > 16) throw oracle::oraError(1775);
            Statement target(catalog_.db(),
                             "SELECT TABLE_OWNER, TABLE_NAME, DB_LINK FROM \"SYS.SYN$\" WHERE OBJ_ID = ?1");
            target.bind(1, found->objectId);
            // A synonym without its SYS.SYN$ row resolves to nothing.
            if (!target.step()) return std::nullopt;
            // Objects of other databases are out of reach of the local one.
            if (!target.isNull(2)) throw oracle::oraError(2019);
            // A NULL target owner means the synonym's own schema. A missing target leaves found
            // empty, which ends the loop with nothing resolved.
            std::string targetOwner = target.isNull(0) ? found->owner : target.text(0);
            found = catalog_.findObject(targetOwner, target.text(1));
        }
        // What the session's user holds no privilege on does not exist for it.
        if (found && session_ && !canSeeObject(*session_, *found)) return std::nullopt;
        return found;
    }

  private:
    const Catalog& catalog_;
    const SessionState* session_;
    std::string schema_;
};

void nlsParameterFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // The session is the user data given in registerSessionFunctions.
    auto* session = static_cast<const SessionState*>(sqlite3_user_data(context));
    const unsigned char* raw = sqlite3_value_text(argv[0]);
    // A NULL argument or a missing session yields SQL NULL.
    if (!raw || !session) {
        sqlite3_result_null(context);
        return;
    }
    std::string name = reinterpret_cast<const char*>(raw);
    const NlsSettings& n = session->nls;
    // Lookup needs the exact upper-case name. The map holds pointers into the session's settings
    // and is rebuilt on each call.
    const std::map<std::string, const std::string*> values = {
        {"NLS_LANGUAGE", &n.language},
        {"NLS_TERRITORY", &n.territory},
        {"NLS_CURRENCY", &n.currency},
        {"NLS_ISO_CURRENCY", &n.isoCurrency},
        {"NLS_NUMERIC_CHARACTERS", &n.numericCharacters},
        {"NLS_CALENDAR", &n.calendar},
        {"NLS_DATE_FORMAT", &n.dateFormat},
        {"NLS_DATE_LANGUAGE", &n.dateLanguage},
        {"NLS_SORT", &n.sort},
        {"NLS_TIME_FORMAT", &n.timeFormat},
        {"NLS_TIMESTAMP_FORMAT", &n.timestampFormat},
        {"NLS_TIME_TZ_FORMAT", &n.timeTzFormat},
        {"NLS_TIMESTAMP_TZ_FORMAT", &n.timestampTzFormat},
        {"NLS_DUAL_CURRENCY", &n.dualCurrency},
        {"NLS_COMP", &n.comp},
        {"NLS_LENGTH_SEMANTICS", &n.lengthSemantics},
        {"NLS_NCHAR_CONV_EXCP", &n.ncharConvExcp},
    };
    auto it = values.find(name);
    // An unknown name and a setting left empty both give SQL NULL.
    if (it == values.end() || it->second->empty()) {
        sqlite3_result_null(context);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text before the call returns.
    sqlite3_result_text(context, it->second->c_str(), static_cast<int>(it->second->size()), SQLITE_TRANSIENT);
}

}  // namespace

namespace catalog_internal {

PasswordHashCost passwordHashCost() {
    const char* setting = std::getenv(kPasswordHashSetting);
    // Only an exact match between the environment setting and kLightPasswordHash lowers the cost
    // to libsodium's minimum. If the setting is unset or has any other value, the interactive
    // limits apply.
    if (setting && std::string_view(setting) == kLightPasswordHash)
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

std::string passwordHash(const std::string& password) {
    // libsodium must be started before hashing, and a failure to start becomes ORA-00600.
    if (sodium_init() < 0) throw OracleError::ora(600, "internal error code, arguments: [sodium_init]");
    const PasswordHashCost cost = passwordHashCost();
    char hash[crypto_pwhash_STRBYTES];
    // The cost is written into the hash string, so a hash made under either setting still verifies
    // after the setting changes.
    if (crypto_pwhash_str(hash, password.data(), password.size(), cost.operations, cost.memory) != 0)
        throw oracle::oraError(4030, {std::to_string(cost.memory), "password hash", "crypto_pwhash"});
    // crypto_pwhash_str writes a NUL-terminated string into the buffer, and that string becomes
    // the returned text.
    return hash;
}

}  // namespace catalog_internal

Catalog::Catalog(sqlite3* db) : db_(db) {}

void Catalog::registerSessionFunctions(sqlite3* db, const SessionState* session) {
    // The session pointer becomes the function's user data, and no destructor is given, so the
    // connection never owns the session. The session must outlive any statement that calls the
    // function.
    sqlite3_create_function_v2(db, "ORA_NLS_SESSION_PARAMETER", 1, SQLITE_UTF8,
                               const_cast<SessionState*>(session), nlsParameterFunction, nullptr, nullptr,
                               nullptr);
    registerPrivilegeFunctions(db, session);
}

std::unique_ptr<NameResolver> Catalog::resolverFor(const SessionState& session) const {
    // This resolver follows the session's current schema on each call and applies the session's
    // visibility filter.
    return std::make_unique<CatalogResolver>(*this, &session, session.currentSchema);
}

std::unique_ptr<NameResolver> Catalog::resolverForSchema(const std::string& schema) const {
    // This resolver has a fixed schema and no session, so nothing is hidden for lack of privilege.
    return std::make_unique<CatalogResolver>(*this, nullptr, schema);
}

bool Catalog::userExists(const std::string& name) const {
    return userId(name).has_value();
}

std::optional<int> Catalog::userId(const std::string& name) const {
    // Each account call builds a short-lived AccountStore on the same connection. The store holds
    // nothing but the connection pointer.
    return AccountStore(db_).userId(name);
}

int Catalog::createUser(const std::string& name, const std::string& password) {
    return AccountStore(db_).createUser(name, password);
}

void Catalog::setPassword(const std::string& name, const std::string& password) {
    AccountStore(db_).setPassword(name, password);
}

bool Catalog::checkPassword(const std::string& name, const std::string& password) const {
    return AccountStore(db_).checkPassword(name, password);
}

void Catalog::dropUser(const std::string& name, bool cascade) {
    // An unknown name, or a role's name, fails with ORA-01918 before anything changes.
    if (!userExists(name)) throw OracleError::ora(1918, "user '" + name + "' does not exist");
    std::vector<std::pair<long long, std::string>> objects;
    {
        // Ids are collected first, in OBJ_ID order, so the read ends before any row is deleted.
        Statement query(db_, "SELECT OBJ_ID, TYPE FROM \"SYS.OBJ$\" WHERE OWNER = ?1 ORDER BY OBJ_ID");
        query.bind(1, name);
        while (query.step())
            objects.emplace_back(query.integer(0), query.text(1));
    }
    // Owning even one object requires CASCADE; a user with no objects is dropped without it.
    if (!objects.empty() && !cascade)
        throw OracleError::ora(1922, "CASCADE must be specified to drop '" + name + "'");
    // Foreign keys of other schemas that point at this user's keys go too.
    std::set<std::pair<std::string, std::string>> otherChildren;
    {
        // Finds foreign keys owned by other users whose referenced constraint belongs to this
        // user. For example, a key on table A.T that references this user's primary key yields the
        // pair (A, T).
        Statement query(
            db_,
            "SELECT c.CON_ID, o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID"
            " JOIN \"SYS.CON$\" r ON r.CON_ID = c.R_CON_ID WHERE r.OWNER = ?1 AND c.OWNER <> ?1");
        query.bind(1, name);
        std::vector<long long> ids;
        while (query.step()) {
            ids.push_back(query.integer(0));
            // The set keeps each other table once, however many of its keys pointed here.
            otherChildren.insert({query.text(1), query.text(2)});
        }
        // Only those foreign key rows and their columns are removed; the other tables and their
        // data stay.
        for (long long id : ids)
            exec(db_, "DELETE FROM \"SYS.CCOL$\" WHERE CON_ID = " + std::to_string(id) +
                          "; DELETE FROM \"SYS.CON$\" WHERE CON_ID = " + std::to_string(id));
    }
    for (const auto& [id, type] : objects) {
        Statement query(db_, "SELECT NAME FROM \"SYS.OBJ$\" WHERE OBJ_ID = ?1");
        query.bind(1, id);
        if (!query.step()) continue;  // an index already removed with its table
        // Tables and views are dropped by a physical name built from the owner and the object
        // name.
        std::string physical = quoteIdentifier(physicalName(name, query.text(0)));
        // The read is finished before a DROP runs on the same connection.
        query.finish();
        if (type == "TABLE")
            exec(db_, "DROP TABLE IF EXISTS " + physical);
        else if (type == "VIEW")
            exec(db_, "DROP VIEW IF EXISTS " + physical);
        else if (type == "INDEX") {
            // Indexes use the physical name stored in SYS.IND$. If that row is missing or the name
            // is NULL, nothing is dropped, but the dictionary rows are still cleared.
            Statement index(db_, "SELECT PHYSICAL_NAME FROM \"SYS.IND$\" WHERE OBJ_ID = ?1");
            index.bind(1, id);
            std::optional<std::string> indexName = index.step() ? index.optText(0) : std::nullopt;
            index.finish();
            if (indexName) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*indexName));
        }
        // Objects of other types, such as synonyms, lose only their dictionary rows.
        catalog_internal::deleteObjectRows(*this, id);
    }
    // Once the user's objects are gone, each other table whose foreign keys were removed has its
    // enforcement rebuilt.
    for (const auto& [owner, table] : otherChildren)
        rebuildEnforcement(owner, table);
    // The account and quota rows go last, followed by the grants held by the name.
    AccountStore(db_).dropAccount(name);
    GrantStore(db_).forgetGrantee(name);
}

std::optional<ObjectRef> Catalog::findObject(const std::string& owner, const std::string& name) const {
    // Only namespace 1 is searched, and package and type bodies are skipped, so the specification
    // answers for the name.
    Statement query(db_,
                    "SELECT OBJ_ID, TYPE FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND NAMESPACE = 1"
                    " AND TYPE <> 'PACKAGE BODY' AND TYPE <> 'TYPE BODY'");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    ObjectRef ref;
    ref.owner = owner;
    ref.name = name;
    ref.objectId = query.integer(0);
    ref.objectType = query.text(1);
    ref.physicalName = physicalName(owner, name);
    // Columns are loaded only for tables and views; other objects come back with none.
    if (ref.objectType == "TABLE" || ref.objectType == "VIEW") ref.columns = columnsOf(ref.objectId);
    return ref;
}

std::vector<ColumnDesc> Catalog::columnsOf(long long objectId) const {
    Statement query(db_,
                    "SELECT NAME, DATA_TYPE, DATA_LENGTH, CHAR_LENGTH, CHAR_USED, DATA_PRECISION, DATA_SCALE,"
                    " NULLABLE, DATA_DEFAULT FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 ORDER BY COL_ID");
    query.bind(1, objectId);
    std::vector<ColumnDesc> columns;
    // Rows come in COL_ID order. NULLABLE is false only for 'N', and CHAR_USED 'C' marks character
    // semantics.
    while (query.step()) {
        ColumnDesc c;
        c.name = query.text(0);
        c.dataType = query.text(1);
        c.dataLength = static_cast<int>(query.integer(2));
        c.charLength = static_cast<int>(query.integer(3));
        c.charSemantics = query.text(4) == "C";
        c.precision = query.optInt(5);
        c.scale = query.optInt(6);
        c.nullable = query.text(7) != "N";
        c.defaultText = query.optText(8);
        columns.push_back(std::move(c));
    }
    return columns;
}

std::vector<ConstraintDesc> Catalog::constraintsOf(const std::string& owner, const std::string& table) const {
    Statement query(
        db_,
        "SELECT c.CON_ID, c.OWNER, c.NAME, c.TYPE, c.SEARCH_CONDITION, c.NOT_NULL, r.OWNER, r.NAME,"
        " c.DELETE_RULE, c.STATUS, c.GENERATED FROM \"SYS.CON$\" c"
        " JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID LEFT JOIN \"SYS.CON$\" r ON r.CON_ID = c.R_CON_ID"
        " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'TABLE' ORDER BY c.CON_ID");
    query.bind(1, owner).bind(2, table);
    std::vector<ConstraintDesc> result;
    while (query.step()) {
        ConstraintDesc c;
        c.id = query.integer(0);
        c.owner = query.text(1);
        c.name = query.text(2);
        // An empty TYPE reads as 'C'; otherwise the first letter is the constraint type.
        c.type = query.text(3).empty() ? 'C' : query.text(3)[0];
        c.tableName = table;
        c.searchCondition = query.text(4);
        bool notNull = query.integer(5) != 0;
        c.refOwner = query.text(6);
        c.refConstraint = query.text(7);
        if (!query.isNull(8)) c.deleteRule = query.text(8);
        // Any STATUS other than 'ENABLED' counts as disabled.
        c.enabled = query.text(9) == "ENABLED";
        c.generatedName = query.text(10) == "GENERATED NAME";
        // Each constraint's columns are read in POSITION order, with ties broken by rowid, so
        // equal positions keep a fixed order.
        Statement columns(db_,
                          "SELECT COLUMN_NAME FROM \"SYS.CCOL$\" WHERE CON_ID = ?1 ORDER BY POSITION, rowid");
        columns.bind(1, c.id);
        while (columns.step())
            c.columns.push_back(columns.text(0));
        // A NOT NULL flag names the first column as the one it guards.
        if (notNull && !c.columns.empty()) c.notNullColumn = c.columns.front();
        result.push_back(std::move(c));
    }
    return result;
}

std::vector<std::string> Catalog::transactionTemporaryTables() const {
    // Lists the physical names of temporary tables whose rows last for one transaction (DURATION
    // SYS$TRANSACTION).
    Statement query(db_,
                    "SELECT o.OWNER, o.NAME FROM \"SYS.OBJ$\" o JOIN \"SYS.TAB$\" t ON t.OBJ_ID = o.OBJ_ID"
                    " WHERE o.TEMPORARY = 'Y' AND t.DURATION = 'SYS$TRANSACTION'");
    std::vector<std::string> names;
    while (query.step())
        names.push_back(physicalName(query.text(0), query.text(1)));
    return names;
}

long long Catalog::nextObjectId() {
    return catalog_internal::nextCounter(db_, "NEXT_OBJECT_ID");
}

// Reads SQLite messages of the form 'UNIQUE constraint failed: X.C1, X.C2', taking one item per
// column and splitting each item at its last dot. For example, 'UNIQUE constraint failed:
// OWN.T.ID' gives table 'OWN.T' and column ID, then owner OWN and name T.
std::optional<OracleError> Catalog::mapConstraintError(const std::string& message) const {
    const std::string prefix = "UNIQUE constraint failed: ";
    if (message.rfind(prefix, 0) != 0) return std::nullopt;
    std::vector<std::string> columns;
    std::string table;
    std::size_t start = prefix.size();
    while (start < message.size()) {
        std::size_t end = message.find(", ", start);
        std::string item = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t dot = item.rfind('.');
        // An item without a dot means the message has some other shape, so no error is mapped.
        if (dot == std::string::npos) return std::nullopt;
        table = item.substr(0, dot);
        columns.push_back(item.substr(dot + 1));
        // The table that is kept comes from the last item.
        if (end == std::string::npos) break;
        start = end + 2;
    }
    // The table text splits at its first dot into owner and name; without a dot, no error is
    // mapped.
    std::size_t dot = table.find('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string owner = table.substr(0, dot), name = table.substr(dot + 1);
    Statement indexes(
        db_,
        "SELECT i.OBJ_ID, io.OWNER, io.NAME FROM \"SYS.IND$\" i JOIN \"SYS.OBJ$\" io ON io.OBJ_ID = i.OBJ_ID"
        " JOIN \"SYS.OBJ$\" t ON t.OBJ_ID = i.TABLE_OBJ_ID"
        " WHERE t.OWNER = ?1 AND t.NAME = ?2 AND i.UNIQUENESS = 'UNIQUE' ORDER BY i.OBJ_ID");
    indexes.bind(1, owner).bind(2, name);
    while (indexes.step()) {
        Statement indexColumns(db_,
                               "SELECT COLUMN_NAME FROM \"SYS.ICOL$\" WHERE OBJ_ID = ?1 ORDER BY POSITION");
        indexColumns.bind(1, indexes.integer(0));
        std::vector<std::string> names;
        while (indexColumns.step())
            names.push_back(indexColumns.text(0));
        // An index matches only when its columns equal the failed columns in the same order.
        if (names != columns) continue;
        std::string constraintOwner = indexes.text(1), constraintName = indexes.text(2);
        Statement constraint(db_, "SELECT OWNER, NAME FROM \"SYS.CON$\" WHERE INDEX_OBJ_ID = ?1");
        constraint.bind(1, indexes.integer(0));
        // The constraint built on the index names the error when there is one; otherwise the
        // unique index's own owner and name are used.
        if (constraint.step()) {
            constraintOwner = constraint.text(0);
            constraintName = constraint.text(1);
        }
        return OracleError::ora(
            1, "unique constraint (" + constraintOwner + "." + constraintName + ") violated");
    }
    // If no unique index on the table has exactly those columns, the error is left unmapped.
    return std::nullopt;
}

}  // namespace orv::localdb
