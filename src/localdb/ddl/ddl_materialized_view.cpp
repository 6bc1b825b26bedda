// Materialized views and their logs: the view's rows are a table of the
// same name (its container), filled from the query at creation and on each
// refresh.

#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/ddl/materialized_views.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

namespace {

constexpr int kMaterializedViewNamespace = 19;

// A ';' before the end: two statements sent as one.
void rejectInnerSemicolon(const DdlCursor& c) {
    const auto& tokens = c.tokens();
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].isOp(";") && tokens[i + 1].kind != Token::Kind::End)
            throw oracle::oraError(911, {}, tokens[i].line);
    }
}

bool hasLog(sqlite3* db, const std::string& owner, const std::string& table) {
    Statement query(db, "SELECT 1 FROM \"SYS.MLOG$\" WHERE MASTER_OWNER = ?1 AND MASTER = ?2");
    query.bind(1, owner).bind(2, table);
    return query.step();
}

std::string qualified(const std::string& owner, const std::string& name) {
    return "\"" + owner + "\".\"" + name + "\"";
}

// The tables a query reads, in the order it names them.
std::vector<ObjectRef> masterTables(const std::vector<Token>& tokens, const NameResolver& resolver) {
    std::vector<ObjectRef> masters;
    std::set<long long> seen;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier) continue;
        if (i > 0 && tokens[i - 1].isOp(".")) continue;
        std::optional<ObjectRef> found;
        if (i + 2 < tokens.size() && tokens[i + 1].isOp(".") &&
            (tokens[i + 2].kind == Token::Kind::Identifier ||
             tokens[i + 2].kind == Token::Kind::QuotedIdentifier))
            found = resolver.resolve(t.value, tokens[i + 2].value);
        else
            found = resolver.resolve(std::nullopt, t.value);
        if (found && found->objectType == "TABLE" && seen.insert(found->objectId).second)
            masters.push_back(*found);
    }
    return masters;
}

struct MaterializedViewRow {
    long long objectId = 0;
    long long tableId = 0;
    std::string owner, name, query, refreshMethod;
};

std::optional<MaterializedViewRow> findMaterializedView(sqlite3* db, const std::string& owner,
                                                        const std::string& name) {
    Statement query(db,
                    "SELECT o.OBJ_ID, m.TABLE_OBJ_ID, m.QUERY, m.REFRESH_METHOD FROM \"SYS.OBJ$\" o"
                    " JOIN \"SYS.MVIEW$\" m ON m.OBJ_ID = o.OBJ_ID"
                    " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'MATERIALIZED VIEW'");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    return MaterializedViewRow{query.integer(0), query.integer(1), owner, name, query.text(2), query.text(3)};
}

// The value of a date expression (START WITH), as the engine stores dates.
std::optional<std::string> dateValue(DdlContext& context, const std::string& expression) {
    std::string text = "SELECT " + expression + " FROM DUAL";
    std::vector<Token> tokens = tokenize(text);
    auto resolver = context.catalog->resolverFor(*context.session);
    Translation translation = translateStatement(tokens, *resolver);
    return catalog_sql::queryText(context.db, translation.sql);
}

bool isRefreshBoundary(const DdlCursor& c) {
    for (const char* word :
         {"NEXT", "WITH", "USING", "FOR", "ENABLE", "DISABLE", "AS", "BUILD", "START", "ON"})
        if (c.isWord(word)) return true;
    return false;
}

}  // namespace

DdlResult StoredCodeDdl::createMaterializedView() {
    DdlCursor& c = c_;
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    rejectInnerSemicolon(c);
    std::vector<std::string> aliases;
    if (c.isOp("(")) aliases = x_.parseColumnList();
    StorageSpec storage;
    std::string buildMode = "IMMEDIATE", method = "FORCE", mode = "DEMAND";
    bool updatable = false, rewrite = false, withRowid = false;
    std::optional<std::string> startWith, next;
    auto expression = [&]() {
        std::size_t begin = c.position();
        int depth = 0;
        while (!c.atEnd() && !(depth == 0 && isRefreshBoundary(c))) {
            if (c.isOp("(")) ++depth;
            if (c.isOp(")")) --depth;
            c.next();
        }
        if (c.position() == begin) throw c.error(936);
        std::string text = x_.textBetween(begin, c.position());
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        return text;
    };
    while (!c.isWord("AS")) {
        if (c.atEnd()) throw c.error(905);
        if (c.acceptWord("BUILD")) {
            if (c.acceptWord("IMMEDIATE"))
                buildMode = "IMMEDIATE";
            else if (c.acceptWord("DEFERRED"))
                buildMode = "DEFERRED";
            else
                throw c.error(905);
        } else if (c.acceptWords({"NEVER", "REFRESH"})) {
            method = "NEVER";
            mode = "NEVER";
        } else if (c.acceptWord("REFRESH")) {
            if (c.acceptWord("FAST"))
                method = "FAST";
            else if (c.acceptWord("COMPLETE"))
                method = "COMPLETE";
            else if (c.acceptWord("FORCE"))
                method = "FORCE";
            for (;;) {
                if (c.acceptWords({"ON", "DEMAND"})) {
                    mode = "DEMAND";
                } else if (c.acceptWords({"ON", "COMMIT"})) {
                    mode = "COMMIT";
                } else if (c.acceptWords({"START", "WITH"})) {
                    startWith = expression();
                } else if (c.acceptWord("NEXT")) {
                    next = expression();
                } else if (c.acceptWords({"WITH", "ROWID"})) {
                    withRowid = true;
                } else if (c.acceptWords({"WITH", "PRIMARY", "KEY"})) {
                    withRowid = false;
                } else {
                    break;
                }
            }
        } else if (c.acceptWords({"FOR", "UPDATE"})) {
            updatable = true;
        } else if (c.acceptWords({"ENABLE", "QUERY", "REWRITE"})) {
            rewrite = true;
        } else if (c.acceptWords({"DISABLE", "QUERY", "REWRITE"})) {
            rewrite = false;
        } else if (c.acceptWords({"USING", "NO", "INDEX"})) {
        } else if (c.acceptWords({"USING", "INDEX"})) {
            StorageSpec indexStorage;
            while (x_.parseStorageClause(indexStorage, true)) {
            }
        } else if (!x_.parseStorageClause(storage, false)) {
            throw c.error(922);
        }
    }
    c.expectWord("AS");
    std::size_t queryBegin = c.position();
    while (!c.atEnd())
        c.next();
    std::size_t queryEnd = c.position();
    if (queryBegin == queryEnd) throw c.error(936);
    std::string query = x_.textBetween(queryBegin, queryEnd);
    while (!query.empty() && (std::isspace(static_cast<unsigned char>(query.back())) || query.back() == ';'))
        query.pop_back();
    x_.requireUser(name.owner, name.line);
    x_.requireFreeName(name.owner, name.name, catalog_internal::kTableNamespace, name.line);

    sqlite3* db = x_.db_;
    std::vector<Token> queryTokens = x_.subTokens(queryBegin, queryEnd);
    auto resolver = x_.catalog_.resolverFor(*x_.context_.session);
    std::vector<ObjectRef> masters = masterTables(queryTokens, *resolver);
    bool fastPossible = !masters.empty();
    for (const ObjectRef& master : masters) {
        if (hasLog(db, master.owner, master.name)) continue;
        fastPossible = false;
        if (method == "FAST")
            throw OracleError::ora(
                23413,
                "table " + qualified(master.owner, master.name) + " does not have a materialized view log",
                name.line);
    }

    // The container: a table of the query's rows.
    std::string columnList;
    for (const std::string& alias : aliases)
        columnList += (columnList.empty() ? "" : ", ") + quoteIdentifier(alias);
    std::string create = "CREATE TABLE " + quoteIdentifier(name.owner) + "." + quoteIdentifier(name.name) +
                         (columnList.empty() ? "" : " (" + columnList + ")") +
                         (storage.tablespace ? " TABLESPACE " + quoteIdentifier(*storage.tablespace) : "") +
                         " AS " + query;
    std::vector<Token> createTokens = tokenize(create);
    try {
        DdlExecutor container(createTokens, create, x_.context_);
        container.run();
    } catch (const OracleError& e) {
        // Errors of the query keep the line where the query has them.
        int queryLine = queryTokens.empty() ? name.line : queryTokens.front().line;
        throw e.withLine(e.line() > 0 ? e.line() - 1 + queryLine : name.line);
    }
    auto table = x_.catalog_.findObject(name.owner, name.name);
    if (!table) throw oracle::oraError(942, {}, name.line);
    if (buildMode == "DEFERRED") exec(db, "DELETE FROM " + quoteIdentifier(table->physicalName));

    std::optional<std::string> start;
    if (startWith) start = dateValue(x_.context_, *startWith);
    long long id = catalog_internal::insertObject(x_.catalog_, name.owner, name.name, "MATERIALIZED VIEW",
                                                  kMaterializedViewNamespace, false, false);
    bool built = buildMode == "IMMEDIATE";
    Statement insert(
        db,
        "INSERT INTO \"SYS.MVIEW$\" (OBJ_ID, TABLE_OBJ_ID, QUERY, MASTER_OWNER, MASTER, UPDATABLE,"
        " REWRITE_ENABLED, REFRESH_MODE, REFRESH_METHOD, BUILD_MODE, FAST_REFRESHABLE, LAST_REFRESH_TYPE,"
        " LAST_REFRESH_DATE, STALENESS, START_WITH, NEXT, WITH_ROWID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7,"
        " ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    insert.bind(1, id)
        .bind(2, table->objectId)
        .bind(3, query)
        .bind(4, masters.empty() ? std::nullopt : std::optional<std::string>(masters.front().owner))
        .bind(5, masters.empty() ? std::nullopt : std::optional<std::string>(masters.front().name))
        .bind(6, updatable ? "Y" : "N")
        .bind(7, rewrite ? "Y" : "N")
        .bind(8, mode)
        .bind(9, method)
        .bind(10, buildMode)
        .bind(11, fastPossible ? "DIRLOAD_DML" : "NO")
        .bind(12, built ? "COMPLETE" : "NA")
        .bind(13, built ? std::optional<std::string>(catalog_internal::nowText()) : std::nullopt)
        .bind(14, built ? "UNKNOWN" : "UNUSABLE")
        .bind(15, start)
        .bind(16, next)
        .bind(17, withRowid ? "Y" : "N")
        .run();
    return {"CREATE MATERIALIZED VIEW", std::nullopt};
}

DdlResult StoredCodeDdl::dropMaterializedView() {
    DdlCursor& c = c_;
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    bool preserve = c.acceptWords({"PRESERVE", "TABLE"});
    c.expectEnd();
    sqlite3* db = x_.db_;
    auto view = findMaterializedView(db, name.owner, name.name);
    if (!view)
        throw OracleError::ora(
            12003, "materialized view " + qualified(name.owner, name.name) + " does not exist", name.line);
    catalog_internal::deleteObjectRows(x_.catalog_, view->objectId);
    if (!preserve) {
        std::string text = "DROP TABLE " + quoteIdentifier(name.owner) + "." + quoteIdentifier(name.name) +
                           " CASCADE CONSTRAINTS";
        std::vector<Token> tokens = tokenize(text);
        DdlExecutor drop(tokens, text, x_.context_);
        drop.run();
    }
    return {"DROP MATERIALIZED VIEW", std::nullopt};
}

DdlResult StoredCodeDdl::createMaterializedViewLog() {
    DdlCursor& c = c_;
    c.expectWord("ON");
    rejectInnerSemicolon(c);
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    bool rowid = false, primaryKey = false, objectId = false, sequence = false, filter = false,
         newValues = false;
    bool withGiven = false;
    StorageSpec storage;
    while (!c.atEnd()) {
        if (c.acceptWord("WITH")) {
            withGiven = true;
            do {
                if (c.acceptWord("ROWID")) {
                    rowid = true;
                } else if (c.acceptWords({"PRIMARY", "KEY"})) {
                    primaryKey = true;
                } else if (c.acceptWords({"OBJECT", "ID"})) {
                    objectId = true;
                } else if (c.acceptWord("SEQUENCE")) {
                    sequence = true;
                } else if (c.isOp("(")) {
                    x_.parseColumnList();
                    filter = true;
                } else {
                    throw c.error(905);
                }
            } while (c.acceptOp(","));
            if (c.isOp("(")) {
                x_.parseColumnList();
                filter = true;
            }
        } else if (c.acceptWords({"INCLUDING", "NEW", "VALUES"})) {
            newValues = true;
        } else if (c.acceptWords({"EXCLUDING", "NEW", "VALUES"})) {
            newValues = false;
        } else if (!x_.parseStorageClause(storage, false)) {
            throw c.error(922);
        }
    }
    if (!withGiven) primaryKey = true;
    ObjectRef table = x_.requireTable(name);
    sqlite3* db = x_.db_;
    if (hasLog(db, table.owner, table.name))
        throw OracleError::ora(12000, "a materialized view log already exists on table '" + table.name + "'",
                               name.line);
    if (primaryKey) {
        bool found = false;
        for (const ConstraintDesc& constraint : x_.catalog_.constraintsOf(table.owner, table.name))
            found = found || constraint.type == 'P';
        if (!found)
            throw OracleError::ora(
                12014, "table '" + table.name + "' does not contain a primary key constraint", name.line);
    }
    std::string logTable = ("MLOG$_" + table.name).substr(0, 30);
    Statement insert(
        db,
        "INSERT INTO \"SYS.MLOG$\" (MASTER_OWNER, MASTER, LOG_TABLE, ROWIDS, PRIMARY_KEY, OBJECT_ID,"
        " FILTER_COLUMNS, SEQUENCE, INCLUDE_NEW_VALUES) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    auto yes = [](bool flag) { return flag ? "YES" : "NO"; };
    insert.bind(1, table.owner)
        .bind(2, table.name)
        .bind(3, logTable)
        .bind(4, yes(rowid))
        .bind(5, yes(primaryKey))
        .bind(6, yes(objectId))
        .bind(7, yes(filter))
        .bind(8, yes(sequence))
        .bind(9, yes(newValues))
        .run();
    // Views of the table's rows can now be refreshed fast.
    exec(db, "UPDATE \"SYS.MVIEW$\" SET FAST_REFRESHABLE = 'DIRLOAD_DML' WHERE MASTER_OWNER = " +
                 quoteLiteral(table.owner) + " AND MASTER = " + quoteLiteral(table.name));
    return {"CREATE MATERIALIZED VIEW LOG", std::nullopt};
}

DdlResult StoredCodeDdl::dropMaterializedViewLog() {
    DdlCursor& c = c_;
    c.expectWord("ON");
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    c.expectEnd();
    sqlite3* db = x_.db_;
    if (!hasLog(db, name.owner, name.name))
        throw OracleError::ora(
            12002, "there is no materialized view log on table " + qualified(name.owner, name.name),
            name.line);
    Statement remove(db, "DELETE FROM \"SYS.MLOG$\" WHERE MASTER_OWNER = ?1 AND MASTER = ?2");
    remove.bind(1, name.owner).bind(2, name.name).run();
    return {"DROP MATERIALIZED VIEW LOG", std::nullopt};
}

}  // namespace orv::localdb
