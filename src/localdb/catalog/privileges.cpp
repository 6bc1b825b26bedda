/*
 * Builds a session's PrivilegeSet from the dictionary grants and enforces it on the SQLite handle.
 * loadPrivileges collects the enabled roles to any depth, then the system privileges, object and
 * column grants and public SYS views of the user, PUBLIC and those roles. refreshPrivileges stores
 * that set in the session, and registerPrivilegeFunctions installs the visibility SQL functions
 * and the authorizer. An AccessCheck brackets the preparing of one user statement: it turns
 * checking on, records the verb and clears the last denial, so the authorizer can refuse an access
 * and leave ORA-00942, ORA-01031 or ORA-04063 for denial() to raise. authorizeLogon and
 * objectsRead work against the same tables.
 */
#include "localdb/catalog/privileges.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/failed_logons.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::Statement;
using oracle::OracleError;

namespace {

// The names that canonicalSystemPrivilege accepts and systemPrivilegeNames returns; the lookup
// compares exact text, so each entry must match the words as stored in SYS.SYSAUTH$.
const char* const kSystemPrivileges[] = {
    "ADMINISTER DATABASE TRIGGER",
    "ADVISOR",
    "ALTER ANY CLUSTER",
    "ALTER ANY DIMENSION",
    "ALTER ANY INDEX",
    "ALTER ANY INDEXTYPE",
    "ALTER ANY LIBRARY",
    "ALTER ANY MATERIALIZED VIEW",
    "ALTER ANY OUTLINE",
    "ALTER ANY PROCEDURE",
    "ALTER ANY ROLE",
    "ALTER ANY SEQUENCE",
    "ALTER ANY TABLE",
    "ALTER ANY TRIGGER",
    "ALTER ANY TYPE",
    "ALTER DATABASE",
    "ALTER PROFILE",
    "ALTER RESOURCE COST",
    "ALTER ROLLBACK SEGMENT",
    "ALTER SESSION",
    "ALTER SYSTEM",
    "ALTER TABLESPACE",
    "ALTER USER",
    "ANALYZE ANY",
    "AUDIT ANY",
    "AUDIT SYSTEM",
    "BACKUP ANY TABLE",
    "BECOME USER",
    "COMMENT ANY TABLE",
    "CREATE ANY CLUSTER",
    "CREATE ANY CONTEXT",
    "CREATE ANY DIMENSION",
    "CREATE ANY DIRECTORY",
    "CREATE ANY INDEX",
    "CREATE ANY INDEXTYPE",
    "CREATE ANY JOB",
    "CREATE ANY LIBRARY",
    "CREATE ANY MATERIALIZED VIEW",
    "CREATE ANY OPERATOR",
    "CREATE ANY OUTLINE",
    "CREATE ANY PROCEDURE",
    "CREATE ANY SEQUENCE",
    "CREATE ANY SYNONYM",
    "CREATE ANY TABLE",
    "CREATE ANY TRIGGER",
    "CREATE ANY TYPE",
    "CREATE ANY VIEW",
    "CREATE CLUSTER",
    "CREATE DATABASE LINK",
    "CREATE DIMENSION",
    "CREATE INDEXTYPE",
    "CREATE JOB",
    "CREATE LIBRARY",
    "CREATE MATERIALIZED VIEW",
    "CREATE OPERATOR",
    "CREATE PROCEDURE",
    "CREATE PROFILE",
    "CREATE PUBLIC DATABASE LINK",
    "CREATE PUBLIC SYNONYM",
    "CREATE ROLE",
    "CREATE ROLLBACK SEGMENT",
    "CREATE SEQUENCE",
    "CREATE SESSION",
    "CREATE SYNONYM",
    "CREATE TABLE",
    "CREATE TABLESPACE",
    "CREATE TRIGGER",
    "CREATE TYPE",
    "CREATE USER",
    "CREATE VIEW",
    "DEBUG ANY PROCEDURE",
    "DEBUG CONNECT SESSION",
    "DELETE ANY TABLE",
    "DROP ANY CLUSTER",
    "DROP ANY CONTEXT",
    "DROP ANY DIMENSION",
    "DROP ANY DIRECTORY",
    "DROP ANY INDEX",
    "DROP ANY INDEXTYPE",
    "DROP ANY LIBRARY",
    "DROP ANY MATERIALIZED VIEW",
    "DROP ANY OPERATOR",
    "DROP ANY OUTLINE",
    "DROP ANY PROCEDURE",
    "DROP ANY ROLE",
    "DROP ANY SEQUENCE",
    "DROP ANY SYNONYM",
    "DROP ANY TABLE",
    "DROP ANY TRIGGER",
    "DROP ANY TYPE",
    "DROP ANY VIEW",
    "DROP PROFILE",
    "DROP PUBLIC DATABASE LINK",
    "DROP PUBLIC SYNONYM",
    "DROP ROLLBACK SEGMENT",
    "DROP TABLESPACE",
    "DROP USER",
    "ENQUEUE ANY QUEUE",
    "EXECUTE ANY INDEXTYPE",
    "EXECUTE ANY LIBRARY",
    "EXECUTE ANY OPERATOR",
    "EXECUTE ANY PROCEDURE",
    "EXECUTE ANY TYPE",
    "FLASHBACK ANY TABLE",
    "FORCE ANY TRANSACTION",
    "FORCE TRANSACTION",
    "GLOBAL QUERY REWRITE",
    "GRANT ANY OBJECT PRIVILEGE",
    "GRANT ANY PRIVILEGE",
    "GRANT ANY ROLE",
    "INSERT ANY TABLE",
    "LOCK ANY TABLE",
    "MANAGE ANY QUEUE",
    "MANAGE TABLESPACE",
    "ON COMMIT REFRESH",
    "QUERY REWRITE",
    "RESTRICTED SESSION",
    "RESUMABLE",
    "SELECT ANY DICTIONARY",
    "SELECT ANY SEQUENCE",
    "SELECT ANY TABLE",
    "SELECT ANY TRANSACTION",
    "UNDER ANY TABLE",
    "UNDER ANY TYPE",
    "UNDER ANY VIEW",
    "UNLIMITED TABLESPACE",
    "UPDATE ANY TABLE",
};

// The administrative privileges: granted like system privileges, held by no role.
const char* const kAdministrativePrivileges[] = {"SYSDBA", "SYSOPER"};

bool startsWith(const std::string& text, const char* prefix) {
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

// SYS objects every user reads: what the dictionary grants to PUBLIC.
bool isPublicDictionaryObject(const std::string& name, const std::string& type) {
    // DUAL counts whatever its type; any other SYS object counts only as a VIEW outside the DBA_,
    // V_$ and GV_$ prefixes, so a view ALL_TABLES is public and DBA_USERS is not.
    if (name == "DUAL") return true;
    if (type != "VIEW") return false;
    return !startsWith(name, "DBA_") && !startsWith(name, "V_$") && !startsWith(name, "GV_$");
}

std::string physical(const std::string& owner, const std::string& name) {
    // The "OWNER.NAME" form is the key of objects, publicDictionary and invalidViews, and the form
    // of the table names that the authorizer receives.
    return owner + "." + name;
}

const SessionPrivileges* stateOf(const SessionState* session) {
    return session ? session->privileges.get() : nullptr;
}

// ORA_OBJECT_VISIBLE(owner, obj_id) and ORA_NAME_VISIBLE(owner, name).
void visibleFunction(sqlite3_context* context, int, sqlite3_value** argv, bool byName) {
    // Without privilege state, or while privileges are not checked, every object is visible.
    const SessionPrivileges* state = stateOf(static_cast<const SessionState*>(sqlite3_user_data(context)));
    if (!state || !state->current.checked()) {
        sqlite3_result_int(context, 1);
        return;
    }
    // A null owner hides the row.
    const unsigned char* owner = sqlite3_value_text(argv[0]);
    if (!owner) {
        sqlite3_result_int(context, 0);
        return;
    }
    std::string ownerText = reinterpret_cast<const char*>(owner);
    std::string name;
    long long id = 0;
    if (byName) {
        const unsigned char* raw = sqlite3_value_text(argv[1]);
        if (raw) name = reinterpret_cast<const char*>(raw);
    } else {
        id = sqlite3_value_int64(argv[1]);
    }
    const PrivilegeSet& p = state->current;
    bool visible = false;
    // Tests run from cheapest to widest: own or PUBLIC objects, then a grant by name or by id,
    // then the SYS dictionary rules, and last any privilege that reaches all schemas. By name,
    // canSeeObject runs with id 0 and no type.
    if (ownerText == p.user || ownerText == "PUBLIC") {
        visible = true;
    } else if (byName) {
        visible = canSeeObject(p, ownerText, name, 0, {});
    } else if (p.objectIds.count(id)) {
        visible = true;
    } else if (ownerText == "SYS") {
        visible = p.publicDictionaryIds.count(id) || p.dictionaryAccess();
    } else {
        visible = p.readsAnySchema();
    }
    sqlite3_result_int(context, visible ? 1 : 0);
}

void objectVisibleFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    visibleFunction(context, argc, argv, false);
}

void nameVisibleFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    visibleFunction(context, argc, argv, true);
}

// ORA_EVERY_OBJECT takes no session and returns 1 for any row.
void everyObjectFunction(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int(context, 1);
}

// ORA-04063 for a view by its physical name "OWNER.NAME".
OracleError invalidViewError(const std::string& physicalName) {
    // The physical name is split at its first dot, so "HR.EMP_V" is reported as view "HR"."EMP_V".
    const std::size_t dot = physicalName.find('.');
    return oracle::oraError(
        4063, {"view \"" + physicalName.substr(0, dot) + "\".\"" + physicalName.substr(dot + 1) + "\""});
}

bool isDml(const std::string& verb) {
    return verb == "INSERT" || verb == "UPDATE" || verb == "DELETE" || verb == "MERGE";
}

// The authorizer: refuses, while a user statement is prepared, what its
// user may not do. Accesses from inside a view or a trigger are the
// owner's and pass.
int authorizer(void* data, int action, const char* first, const char* second, const char*,
               const char* insideOf) {
    // data is the SessionState handed to sqlite3_set_authorizer; outside an AccessCheck checking
    // is false and every access passes, as it does for statements the engine prepares itself.
    auto* session = static_cast<SessionState*>(data);
    SessionPrivileges* state = session ? session->privileges.get() : nullptr;
    if (!state || !state->checking) return SQLITE_OK;
    // An INVALID view is refused whether SQLite reports reading it or only
    // what it reads (COUNT(*) reads no column of the view itself).
    if (action == SQLITE_READ && !state->current.invalidViews.empty()) {
        // The view that holds the read is preferred over the table being read; only the first
        // denial of a statement is kept.
        const char* invalid = insideOf && state->current.invalidViews.count(insideOf) ? insideOf
                              : first && state->current.invalidViews.count(first)     ? first
                                                                                      : nullptr;
        if (invalid) {
            if (!state->denial) state->denial = invalidViewError(invalid);
            return SQLITE_DENY;
        }
    }
    // Invalid views are refused before this test, so ORA-04063 applies even where privileges are
    // not checked.
    if (!state->current.checked()) return SQLITE_OK;
    // Views and triggers work with their owner's privileges: those of
    // another owner pass, the user's own are checked as the user.
    if (insideOf && std::strncmp(insideOf, state->current.user.c_str(), state->current.user.size()) != 0)
        return SQLITE_OK;
    // Together with the prefix test above, an access inside a view or trigger is checked only when
    // insideOf is the user's name followed by a dot: with user HR, "HR.V" is checked and "HRX.V"
    // passes.
    if (insideOf && insideOf[state->current.user.size()] != '.') return SQLITE_OK;
    // Only table reads and row changes are checked; every other action passes.
    if (action != SQLITE_READ && action != SQLITE_INSERT && action != SQLITE_UPDATE &&
        action != SQLITE_DELETE)
        return SQLITE_OK;
    if (!first) return SQLITE_OK;
    const std::string table = first;
    const std::size_t dot = table.find('.');
    // Names without a schema dot and SQLite's own sqlite_ tables pass.
    if (dot == std::string::npos || startsWith(table, "sqlite_")) return SQLITE_OK;
    const PrivilegeSet& p = state->current;
    // The user's own tables pass only when the dot follows the whole user name, so user HR matches
    // "HR.EMP" and not "HRX.EMP".
    if (table.compare(0, dot, p.user) == 0 && dot == p.user.size()) return SQLITE_OK;
    const bool dictionary = startsWith(table, "SYS.");
    // The catalog's own tables ("SYS.OBJ$") are reached only through the
    // translator's rewriting, never named by the user.
    if (dictionary && table.back() == '$' && !p.publicDictionary.count(table)) return SQLITE_OK;
    auto found = p.objects.find(table);
    const PrivilegeSet::ObjectGrants* grants = found == p.objects.end() ? nullptr : &found->second;
    // holds looks for a whole-object grant; holdsColumn looks for a column grant, where a null or
    // empty column accepts a grant on any column.
    auto holds = [&](const char* privilege) { return grants && grants->privileges.count(privilege); };
    auto holdsColumn = [&](const char* privilege, const char* column) {
        if (!grants) return false;
        auto it = grants->columnGrants.find(privilege);
        if (it == grants->columnGrants.end()) return false;
        return column == nullptr || !*column || it->second.count(column) > 0;
    };
    bool allowed = false;
    const std::string& verb = state->statementVerb;
    switch (action) {
        case SQLITE_READ:
            if (dictionary) {
                // Dictionary reads ignore SELECT ANY TABLE and need a public object, dictionary
                // access or a direct SELECT grant.
                allowed = p.publicDictionary.count(table) || p.dictionaryAccess() || holds("SELECT");
            } else {
                allowed = holds("SELECT") || p.has("SELECT ANY TABLE");
                // The rows a DML statement changes are read with the
                // statement's own privilege.
                if (!allowed && isDml(verb)) {
                    // Each DML verb lends its own privilege to the reads of the rows it changes,
                    // so an UPDATE by a user with only UPDATE on the table may still read the rows
                    // its WHERE selects; MERGE accepts any of the three.
                    allowed =
                        ((verb == "UPDATE" || verb == "MERGE") &&
                         (holds("UPDATE") || holdsColumn("UPDATE", nullptr) || p.has("UPDATE ANY TABLE"))) ||
                        ((verb == "DELETE" || verb == "MERGE") &&
                         (holds("DELETE") || p.has("DELETE ANY TABLE"))) ||
                        ((verb == "INSERT" || verb == "MERGE") &&
                         (holds("INSERT") || holdsColumn("INSERT", nullptr) || p.has("INSERT ANY TABLE")));
                }
            }
            break;
        case SQLITE_INSERT:
            // A grant of INSERT on any single column is enough here; the ANY TABLE privileges
            // never reach dictionary tables.
            allowed = holds("INSERT") || holdsColumn("INSERT", nullptr) ||
                      (!dictionary && p.has("INSERT ANY TABLE"));
            break;
        case SQLITE_UPDATE:
            // second is the column being updated, so a column grant on another column does not
            // allow it.
            allowed = holds("UPDATE") || holdsColumn("UPDATE", second) ||
                      (!dictionary && p.has("UPDATE ANY TABLE"));
            break;
        case SQLITE_DELETE:
            allowed = holds("DELETE") || (!dictionary && p.has("DELETE ANY TABLE"));
            break;
        default:
            allowed = true;
    }
    if (allowed) return SQLITE_OK;
    // A table the user cannot see is reported as missing with ORA-00942, while a visible one gets
    // ORA-01031.
    const bool visible =
        grants || (dictionary ? p.publicDictionary.count(table) || p.dictionaryAccess() : p.readsAnySchema());
    // Only the first denial of a statement is recorded, so the error reported is the first access
    // refused.
    if (!state->denial) {
        state->denial = visible ? oracle::oraError(1031) : oracle::oraError(942);
    }
    return SQLITE_DENY;
}

}  // namespace

bool PrivilegeSet::dictionaryAccess() const {
    // Either the SELECT ANY DICTIONARY privilege or the SELECT_CATALOG_ROLE role opens the whole
    // SYS dictionary.
    return has("SELECT ANY DICTIONARY") || hasRole("SELECT_CATALOG_ROLE");
}

bool PrivilegeSet::readsAnySchema() const {
    static const char* const reaching[] = {
        "SELECT ANY TABLE",    "INSERT ANY TABLE",      "UPDATE ANY TABLE",   "DELETE ANY TABLE",
        "SELECT ANY SEQUENCE", "EXECUTE ANY PROCEDURE", "EXECUTE ANY TYPE",   "ALTER ANY TABLE",
        "DROP ANY TABLE",      "LOCK ANY TABLE",        "COMMENT ANY TABLE",  "ALTER ANY SEQUENCE",
        "ALTER ANY PROCEDURE", "DROP ANY PROCEDURE",    "CREATE ANY TRIGGER", "CREATE ANY INDEX",
        "FLASHBACK ANY TABLE", "DEBUG ANY PROCEDURE"};
    // Holding any one of these privileges makes other schemas' objects visible.
    return std::any_of(std::begin(reaching), std::end(reaching), [&](const char* p) { return has(p); });
}

const PrivilegeSet::ObjectGrants* PrivilegeSet::grantsOn(const std::string& owner,
                                                         const std::string& name) const {
    // Returns null when there is no grant on the object, either whole or on a column.
    auto found = objects.find(physical(owner, name));
    return found == objects.end() ? nullptr : &found->second;
}

namespace {

void loadInvalidViews(sqlite3* db, PrivilegeSet& p) {
    // Every VIEW with STATUS INVALID goes into invalidViews under its "OWNER.NAME".
    Statement views(db, "SELECT OWNER, NAME FROM \"SYS.OBJ$\" WHERE TYPE = 'VIEW' AND STATUS = 'INVALID'");
    while (views.step())
        p.invalidViews.insert(physical(views.text(0), views.text(1)));
}

PrivilegeSet loadPrivileges(sqlite3* db, const std::string& user, const std::string& connectAs,
                            bool throughRoles) {
    PrivilegeSet p;
    p.user = user;
    {
        // Privileges are enforced only when SYS.USER$ has a row named CONNECT of TYPE 0.
        Statement roles(db, "SELECT 1 FROM \"SYS.USER$\" WHERE NAME = 'CONNECT' AND TYPE = 0");
        p.enforced = roles.step();
    }
    // Invalid views are loaded before the early return, so a bypassing or unenforced session still
    // gets ORA-04063 on an invalid view.
    p.bypass = user == "SYS" || connectAs == "SYSDBA";
    loadInvalidViews(db, p);
    if (!p.enforced || p.bypass) return p;

    // Roles: the default roles granted to the user or to PUBLIC, and the
    // roles granted to those, to any depth.
    std::vector<std::string> grantees = {user, "PUBLIC"};
    if (throughRoles) {
        // Breadth-first walk over role grants; insert().second keeps each role once, so cycles
        // end. For the user itself only DEFAULT_ROLE 'YES' rows count, while grants to PUBLIC or
        // to roles all count: R1 (default) and R2 (not default) granted to the user, with R3
        // granted to R1, give R1 and R3.
        std::deque<std::string> pending(grantees.begin(), grantees.end());
        // Of the roles granted to the user itself, only its default roles
        // are enabled at logon.
        Statement granted(db,
                          "SELECT GRANTED_ROLE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1"
                          " AND (GRANTEE <> ?2 OR DEFAULT_ROLE = 'YES')");
        while (!pending.empty()) {
            granted.bind(1, pending.front()).bind(2, user);
            pending.pop_front();
            while (granted.step()) {
                std::string role = granted.text(0);
                if (p.roles.insert(role).second) pending.push_back(role);
            }
            // reset lets the same prepared statement be bound again for the next grantee.
            granted.reset();
        }
    }
    grantees.insert(grantees.end(), p.roles.begin(), p.roles.end());
    // The grantee list has a variable length, so it is spliced into the SQL as quoted literals
    // rather than bound.
    std::string list;
    for (const std::string& grantee : grantees)
        list += (list.empty() ? "" : ", ") + quoteLiteral(grantee);
    {
        Statement privileges(db, "SELECT PRIVILEGE FROM \"SYS.SYSAUTH$\" WHERE GRANTEE IN (" + list + ")");
        while (privileges.step())
            p.systemPrivileges.insert(privileges.text(0));
    }
    {
        Statement objects(db,
                          "SELECT a.OBJ_ID, o.OWNER, o.NAME, o.TYPE, a.PRIVILEGE, a.COLUMN_NAME"
                          " FROM \"SYS.OBJAUTH$\" a JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = a.OBJ_ID"
                          " WHERE a.GRANTEE IN (" +
                              list + ")");
        while (objects.step()) {
            // A grant without COLUMN_NAME is on the whole object; one with a column goes under its
            // privilege in columnGrants, and each object id also goes into objectIds.
            PrivilegeSet::ObjectGrants& grants = p.objects[physical(objects.text(1), objects.text(2))];
            grants.objectId = objects.integer(0);
            grants.type = objects.text(3);
            if (objects.isNull(5))
                grants.privileges.insert(objects.text(4));
            else
                grants.columnGrants[objects.text(4)].insert(objects.text(5));
            p.objectIds.insert(grants.objectId);
        }
    }
    {
        // Only SYS views and DUAL are loaded; isPublicDictionaryObject then keeps the public ones
        // by name and by id.
        Statement dictionary(db,
                             "SELECT OBJ_ID, NAME, TYPE FROM \"SYS.OBJ$\" WHERE OWNER = 'SYS'"
                             " AND (TYPE = 'VIEW' OR NAME = 'DUAL')");
        while (dictionary.step()) {
            std::string name = dictionary.text(1);
            if (!isPublicDictionaryObject(name, dictionary.text(2))) continue;
            p.publicDictionary.insert(physical("SYS", name));
            p.publicDictionaryIds.insert(dictionary.integer(0));
        }
    }
    return p;
}

int collectReads(void* data, int action, const char* first, const char*, const char*, const char* insideOf) {
    // Records every table read together with the view or trigger that reads it (empty at top
    // level), skipping sqlite_ tables; the set drops repeats.
    if (action == SQLITE_READ && first && !startsWith(first, "sqlite_"))
        static_cast<std::set<ObjectRead>*>(data)->insert({first, insideOf ? insideOf : ""});
    return SQLITE_OK;
}

}  // namespace

PrivilegeSet loadPrivileges(sqlite3* db, const std::string& user, const std::string& connectAs) {
    return loadPrivileges(db, user, connectAs, true);
}

PrivilegeSet loadDefinerPrivileges(sqlite3* db, const std::string& user) {
    // The definer's set uses NORMAL and skips the role walk, so it holds only grants to the user
    // and to PUBLIC.
    return loadPrivileges(db, user, "NORMAL", false);
}

std::optional<std::vector<ObjectRead>> objectsRead(sqlite3* db, SessionState* session,
                                                   const std::string& sql) {
    std::set<ObjectRead> reads;
    // The statement is only prepared and finalized, never stepped, since the authorizer runs
    // during preparing; the session's authorizer, or none, is put back before the error check so a
    // failed prepare does not leave the collector installed.
    sqlite3_set_authorizer(db, collectReads, &reads);
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    sqlite3_finalize(statement);
    sqlite3_set_authorizer(db, session ? authorizer : nullptr, session);
    if (rc != SQLITE_OK) return std::nullopt;
    return std::vector<ObjectRead>(reads.begin(), reads.end());
}

std::string authorizeLogon(sqlite3* db, const std::string& user, const std::string& connectAs) {
    // For SYSDBA or SYSOPER, SYS passes directly and anyone else needs a SYS.SYSAUTH$ row naming
    // that privilege; account status is not checked on this path.
    if (connectAs != "NORMAL") {
        if (user == "SYS") return user;
        Statement granted(db, "SELECT 1 FROM \"SYS.SYSAUTH$\" WHERE GRANTEE = ?1 AND PRIVILEGE = ?2");
        granted.bind(1, user).bind(2, connectAs);
        if (!granted.step()) throw oracle::oraError(1031);
        // An administrative connection works as SYS, whoever logs on.
        return connectAs == "SYSDBA" ? std::string("SYS") : user;
    }
    {
        Statement account(db, "SELECT ACCOUNT_STATUS FROM \"SYS.USER$\" WHERE NAME = ?1 AND TYPE = 1");
        account.bind(1, user);
        // A user without a SYS.USER$ row is treated as OPEN.
        std::string status = account.step() ? account.text(0) : std::string("OPEN");
        // A timed lock whose PASSWORD_LOCK_TIME has passed no longer holds.
        const bool timed = status.find("LOCKED(TIMED)") != std::string::npos;
        // A LOCKED(TIMED) status holds only while FailedLogons says it is in force; any other
        // status containing LOCKED, such as "EXPIRED & LOCKED", raises ORA-28000 before expiry is
        // checked.
        if (timed ? FailedLogons(db).timedLockInForce(user) : status.find("LOCKED") != std::string::npos)
            throw oracle::oraError(28000);
        // A status starting with EXPIRED raises ORA-28001 unless it mentions GRACE, so
        // "EXPIRED(GRACE)" still logs on.
        if (status.rfind("EXPIRED", 0) == 0 && status.find("GRACE") == std::string::npos)
            throw oracle::oraError(28001);
    }
    PrivilegeSet privileges = loadPrivileges(db, user, connectAs);
    // CREATE SESSION is required only when privileges are checked.
    if (privileges.checked() && !privileges.has("CREATE SESSION"))
        throw OracleError::ora(1045, "user " + user + " lacks CREATE SESSION privilege; logon denied");
    return user;
}

void registerPrivilegeFunctions(sqlite3* db, const SessionState* session) {
    // The session is written to, creating its SessionPrivileges if absent, so the functions and
    // the authorizer share one state object; the authorizer is installed only with a session, and
    // ORA_EVERY_OBJECT is deterministic and gets no user data.
    auto* mutableSession = const_cast<SessionState*>(session);
    if (mutableSession && !mutableSession->privileges)
        mutableSession->privileges = std::make_shared<SessionPrivileges>();
    sqlite3_create_function_v2(db, "ORA_OBJECT_VISIBLE", 2, SQLITE_UTF8, mutableSession,
                               objectVisibleFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_NAME_VISIBLE", 2, SQLITE_UTF8, mutableSession, nameVisibleFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_EVERY_OBJECT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               everyObjectFunction, nullptr, nullptr, nullptr);
    if (mutableSession) sqlite3_set_authorizer(db, authorizer, mutableSession);
}

void refreshPrivileges(sqlite3* db, SessionState& session) {
    if (!session.privileges) session.privileges = std::make_shared<SessionPrivileges>();
    try {
        // An OracleError while loading leaves an empty PrivilegeSet in place.
        session.privileges->current = loadPrivileges(db, session.user, session.connectAs);
    } catch (const OracleError&) {
        // A connection on a file without a catalog: nothing to check against.
        session.privileges->current = PrivilegeSet{};
    }
}

AccessCheck::AccessCheck(SessionState& session, const std::vector<Token>& tokens)
    : state_(session.privileges.get()) {
    // Without privilege state the check does nothing, and the destructor has nothing to undo.
    if (!state_) return;
    state_->checking = true;
    state_->denial.reset();
    state_->statementVerb = "SELECT";
    // The verb stays SELECT unless the first token is INSERT, UPDATE, DELETE or MERGE; a statement
    // starting with WITH counts as SELECT.
    for (const char* verb : {"INSERT", "UPDATE", "DELETE", "MERGE"}) {
        if (!tokens.empty() && tokens.front().isWord(verb)) state_->statementVerb = verb;
    }
}

AccessCheck::~AccessCheck() {
    // Turning checking off lets the statements prepared after this one pass the authorizer.
    if (state_) state_->checking = false;
}

OracleError AccessCheck::denial(int line) const {
    // With no recorded denial, ORA-01031 is raised at the given line.
    if (state_ && state_->denial) return state_->denial->withLine(line);
    return oracle::oraError(1031, {}, line);
}

bool canSeeObject(const SessionState& session, const ObjectRef& object) {
    const SessionPrivileges* state = session.privileges.get();
    if (!state) return true;
    return canSeeObject(state->current, object.owner, object.name, object.objectId, object.objectType);
}

bool canSeeObject(const PrivilegeSet& p, const std::string& owner, const std::string& name,
                  long long objectId, const std::string& type) {
    // With a nonzero objectId the grant lookup is by id, otherwise by "OWNER.NAME"; SYS objects
    // follow the public dictionary rules.
    if (!p.checked() || owner == p.user || owner == "PUBLIC") return true;
    if (objectId ? p.objectIds.count(objectId) > 0 : p.objects.count(physical(owner, name)) > 0) return true;
    if (owner == "SYS") {
        if (objectId) return p.publicDictionaryIds.count(objectId) || p.dictionaryAccess();
        return p.publicDictionary.count(physical(owner, name)) || p.dictionaryAccess();
    }
    if (type == "SEQUENCE")
        return p.has("SELECT ANY SEQUENCE") || p.has("ALTER ANY SEQUENCE") || p.readsAnySchema();
    // Any other object of another schema is visible only through a privilege that reaches every
    // schema.
    return p.readsAnySchema();
}

const std::vector<std::string>& systemPrivilegeNames() {
    // The vector is built from the table on first call and then shared.
    static const std::vector<std::string> names(std::begin(kSystemPrivileges), std::end(kSystemPrivileges));
    return names;
}

std::optional<std::string> canonicalSystemPrivilege(const std::string& words) {
    std::string name = words;
    // SNAPSHOT is the older word for MATERIALIZED VIEW.
    for (std::size_t at = name.find("SNAPSHOT"); at != std::string::npos; at = name.find("SNAPSHOT"))
        name.replace(at, 8, "MATERIALIZED VIEW");
    for (const char* known : kSystemPrivileges) {
        if (name == known) return name;
    }
    for (const char* known : kAdministrativePrivileges) {
        if (name == known) return name;
    }
    return std::nullopt;
}

}  // namespace orv::localdb
