// Materialized views and their logs: the view's rows are a table of the
// same name (its container), filled from the query at creation and on each
// refresh.

#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/materialized_view_store.h"
#include "localdb/ddl/materialized_views.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/ddl/user_sql.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;

namespace {

// Namespace passed to objects_.insert for the view's own object row, while the container table of
// the same name lives in the table namespace.
constexpr int kMaterializedViewNamespace = 19;

// A ';' before the end: two statements sent as one.
void rejectInnerSemicolon(const DdlCursor& c) {
    // Stops one short of the last token, so a final ';' is allowed. A ';' followed by more text,
    // as in "...; SELECT 1", raises ORA-00911.
    const auto& tokens = c.tokens();
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].isOp(";") && tokens[i + 1].kind != Token::Kind::End)
            throw oracle::oraError(911, {}, tokens[i].line);
    }
}

std::string qualified(const std::string& owner, const std::string& name) {
    // Double-quotes both parts for error texts, e.g. SCOTT and T give "SCOTT"."T".
    return "\"" + owner + "\".\"" + name + "\"";
}

// The tables a query reads, in the order it names them.
std::vector<ObjectRef> masterTables(const std::vector<Token>& tokens, const NameResolver& resolver) {
    // Every identifier token is tried as an object name: owner.name when followed by '.' and
    // another identifier, otherwise unqualified. Only TABLE objects are kept, each once, in
    // first-seen order.
    std::vector<ObjectRef> masters;
    std::set<long long> seen;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier) continue;
        // The part after a '.' was already resolved with the part before it.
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

// The value of a date expression (START WITH), as the engine stores dates.
std::optional<std::string> dateValue(DdlContext& context, const std::string& expression, int line) {
    // The expression is run as a one-row query through the session's resolver, so START WITH is
    // stored as a computed value rather than as text.
    std::string text = "SELECT " + expression + " FROM DUAL";
    std::vector<Token> tokens = tokenize(text);
    auto resolver = context.catalog->resolverFor(*context.session);
    Translation translation = translateStatement(tokens, *resolver);
    return user_sql::queryText(context.db, translation.sql, line);
}

// CREATE MATERIALIZED VIEW as parsed: the view's row, less what applying it
// finds out (its id, container table, masters and start date).
struct MaterializedViewStatement {
    DdlExecutor::QualifiedName name;
    std::vector<std::string> aliases;
    StorageSpec storage;
    MaterializedViewRow row;
    std::optional<std::string> startWith;  // the expression as written
    // Token range of the query after AS, used to find master tables and to map error lines back to
    // the query.
    std::size_t queryBegin = 0, queryEnd = 0;
};

// Creates the container table from the query, then the view's rows.
void applyMaterializedView(DdlExecutor& x, MaterializedViewStatement& statement) {
    const DdlExecutor::QualifiedName& name = statement.name;
    MaterializedViewRow& row = statement.row;
    x.requireUser(name.owner, name.line);
    // The name is checked in the table namespace because the container table takes the view's own
    // name.
    x.requireFreeName(name.owner, name.name, catalog_internal::kTableNamespace, name.line);
    MaterializedViewStore views(x.db_);
    std::vector<Token> queryTokens = x.subTokens(statement.queryBegin, statement.queryEnd);
    auto resolver = x.catalog_.resolverFor(*x.context_.session);
    std::vector<ObjectRef> masters = masterTables(queryTokens, *resolver);
    // A view is fast-refreshable only when it has at least one master and every master has a log.
    // A missing log is fatal only for REFRESH FAST (ORA-23413 at the first master lacking one);
    // other methods just clear the flag.
    row.fastRefreshable = !masters.empty();
    for (const ObjectRef& master : masters) {
        if (views.hasLog(master.owner, master.name)) continue;
        row.fastRefreshable = false;
        if (row.refreshMethod == "FAST")
            throw OracleError::ora(
                23413,
                "table " + qualified(master.owner, master.name) + " does not have a materialized view log",
                name.line);
    }
    // The first table the query names is recorded as the view's master.
    if (!masters.empty()) {
        row.masterOwner = masters.front().owner;
        row.master = masters.front().name;
    }

    // The container: a table of the query's rows.
    std::string columnList;
    for (const std::string& alias : statement.aliases)
        columnList += (columnList.empty() ? "" : ", ") + quoteIdentifier(alias);
    // The container is created through a nested DdlExecutor with the same context, so it follows
    // the normal CREATE TABLE AS path, with the aliases as its column list and the storage
    // tablespace if one was given.
    std::string create =
        "CREATE TABLE " + quoteIdentifier(name.owner) + "." + quoteIdentifier(name.name) +
        (columnList.empty() ? "" : " (" + columnList + ")") +
        (statement.storage.tablespace ? " TABLESPACE " + quoteIdentifier(*statement.storage.tablespace)
                                      : "") +
        " AS " + row.query;
    std::vector<Token> createTokens = tokenize(create);
    try {
        DdlExecutor container(createTokens, create, x.context_);
        container.run();
    } catch (const OracleError& e) {
        // Errors of the query keep the line where the query has them.
        int queryLine = queryTokens.empty() ? name.line : queryTokens.front().line;
        throw e.withLine(e.line() > 0 ? e.line() - 1 + queryLine : name.line);
    }
    auto table = x.catalog_.findObject(name.owner, name.name);
    if (!table) throw oracle::oraError(942, {}, name.line);
    // BUILD DEFERRED still creates the filled table, then empties it, so the view has its columns
    // but no rows.
    if (row.buildMode == "DEFERRED") exec(x.db_, "DELETE FROM " + quoteIdentifier(table->physicalName));
    row.tableId = table->objectId;
    // START WITH is evaluated once here, whereas NEXT stays as text in row.next.
    if (statement.startWith) row.startWith = dateValue(x.context_, *statement.startWith, statement.name.line);
    // The view's object and row are written only after the container exists.
    row.id = x.objects_.insert(name.owner, name.name, "MATERIALIZED VIEW", kMaterializedViewNamespace);
    views.insert(row);
}

// Words that end a START WITH or NEXT expression at parenthesis depth 0.
bool isRefreshBoundary(const DdlCursor& c) {
    for (const char* word :
         {"NEXT", "WITH", "USING", "FOR", "ENABLE", "DISABLE", "AS", "BUILD", "START", "ON"})
        if (c.isWord(word)) return true;
    return false;
}

}  // namespace

DdlResult StoredCodeDdl::createMaterializedView() {
    DdlCursor& c = c_;
    MaterializedViewStatement statement;
    statement.name = x_.parseQualifiedName();
    // Checked before any option is consumed, over the whole statement's tokens.
    rejectInnerSemicolon(c);
    if (c.isOp("(")) statement.aliases = x_.parseColumnList();
    StorageSpec& storage = statement.storage;
    MaterializedViewRow& row = statement.row;
    std::string& buildMode = row.buildMode;
    std::string& method = row.refreshMethod;
    std::string& mode = row.refreshMode;
    // Collects source text up to a boundary word at depth 0 and trims trailing spaces. For
    // example, "START WITH SYSDATE NEXT SYSDATE + 1 AS" yields "SYSDATE" and then "SYSDATE + 1";
    // an empty expression raises ORA-00936.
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
    // Options may come in any order; reaching the end without AS raises ORA-00905.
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
            // NEVER REFRESH sets both the method and the mode.
            method = "NEVER";
            mode = "NEVER";
        } else if (c.acceptWord("REFRESH")) {
            // The method word is optional; REFRESH alone leaves the row's method unchanged.
            if (c.acceptWord("FAST"))
                method = "FAST";
            else if (c.acceptWord("COMPLETE"))
                method = "COMPLETE";
            else if (c.acceptWord("FORCE"))
                method = "FORCE";
            // Refresh sub-clauses repeat in any order; the first word that matches none of them
            // ends the REFRESH clause.
            for (;;) {
                if (c.acceptWords({"ON", "DEMAND"})) {
                    mode = "DEMAND";
                } else if (c.acceptWords({"ON", "COMMIT"})) {
                    mode = "COMMIT";
                } else if (c.acceptWords({"START", "WITH"})) {
                    statement.startWith = expression();
                } else if (c.acceptWord("NEXT")) {
                    row.next = expression();
                } else if (c.acceptWords({"WITH", "ROWID"})) {
                    row.withRowid = true;
                } else if (c.acceptWords({"WITH", "PRIMARY", "KEY"})) {
                    row.withRowid = false;
                } else {
                    break;
                }
            }
        } else if (c.acceptWords({"FOR", "UPDATE"})) {
            row.updatable = true;
        } else if (c.acceptWords({"ENABLE", "QUERY", "REWRITE"})) {
            row.rewrite = true;
        } else if (c.acceptWords({"DISABLE", "QUERY", "REWRITE"})) {
            row.rewrite = false;
        } else if (c.acceptWords({"USING", "NO", "INDEX"})) {
        } else if (c.acceptWords({"USING", "INDEX"})) {
            // Storage of USING INDEX is parsed into a local spec and discarded; USING NO INDEX
            // above is accepted and records nothing.
            StorageSpec indexStorage;
            while (x_.parseStorageClause(indexStorage, true)) {
            }
        } else if (!x_.parseStorageClause(storage, false)) {
            // Anything that is neither a known option nor a storage clause for the container
            // raises ORA-00922.
            throw c.error(922);
        }
    }
    c.expectWord("AS");
    std::size_t queryBegin = c.position();
    // Everything after AS up to the statement end is the query.
    while (!c.atEnd())
        c.next();
    std::size_t queryEnd = c.position();
    if (queryBegin == queryEnd) throw c.error(936);
    std::string query = x_.textBetween(queryBegin, queryEnd);
    // Trailing whitespace and ';' are stripped from the stored query text.
    while (!query.empty() && (std::isspace(static_cast<unsigned char>(query.back())) || query.back() == ';'))
        query.pop_back();
    statement.queryBegin = queryBegin;
    statement.queryEnd = queryEnd;
    row.query = query;
    applyMaterializedView(x_, statement);
    return {"CREATE MATERIALIZED VIEW", std::nullopt};
}

DdlResult StoredCodeDdl::dropMaterializedView() {
    DdlCursor& c = c_;
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    // PRESERVE TABLE leaves the container as an ordinary table; only the view's catalog rows are
    // removed.
    bool preserve = c.acceptWords({"PRESERVE", "TABLE"});
    c.expectEnd();
    auto view = MaterializedViewStore(x_.db_).find(name.owner, name.name);
    if (!view)
        throw OracleError::ora(
            12003, "materialized view " + qualified(name.owner, name.name) + " does not exist", name.line);
    // Catalog rows go first; the container is then dropped through a nested DROP TABLE ... CASCADE
    // CONSTRAINTS.
    catalog_internal::deleteObjectRows(x_.catalog_, view->id);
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
        // WITH takes a comma-separated list. A column list may appear inside it or right after it;
        // its names are parsed but only the filter flag is kept.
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
    // A log with no WITH clause at all is a primary-key log.
    if (!withGiven) primaryKey = true;
    ObjectRef table = x_.requireTable(name);
    MaterializedViewStore views(x_.db_);
    // Only one log per table is allowed (ORA-12000).
    if (views.hasLog(table.owner, table.name))
        throw OracleError::ora(12000, "a materialized view log already exists on table '" + table.name + "'",
                               name.line);
    // A primary-key log needs a constraint of type 'P' on the table, otherwise ORA-12014.
    if (primaryKey) {
        bool found = false;
        for (const ConstraintDesc& constraint : x_.catalog_.constraintsOf(table.owner, table.name))
            found = found || constraint.type == 'P';
        if (!found)
            throw OracleError::ora(
                12014, "table '" + table.name + "' does not contain a primary key constraint", name.line);
    }
    MaterializedViewLogRow log;
    log.masterOwner = table.owner;
    log.master = table.name;
    // The name is cut to 30 characters, so at most 24 characters of the table name survive after
    // the six-character prefix.
    log.logTable = ("MLOG$_" + table.name).substr(0, 30);
    log.rowids = rowid;
    log.primaryKey = primaryKey;
    log.objectId = objectId;
    log.filterColumns = filter;
    log.sequence = sequence;
    log.newValues = newValues;
    // Views of the table's rows can now be refreshed fast.
    views.insertLog(log);
    return {"CREATE MATERIALIZED VIEW LOG", std::nullopt};
}

DdlResult StoredCodeDdl::dropMaterializedViewLog() {
    DdlCursor& c = c_;
    c.expectWord("ON");
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    c.expectEnd();
    MaterializedViewStore views(x_.db_);
    // Dropping a log that does not exist raises ORA-12002.
    if (!views.hasLog(name.owner, name.name))
        throw OracleError::ora(
            12002, "there is no materialized view log on table " + qualified(name.owner, name.name),
            name.line);
    views.removeLog(name.owner, name.name);
    return {"DROP MATERIALIZED VIEW LOG", std::nullopt};
}

}  // namespace orv::localdb
