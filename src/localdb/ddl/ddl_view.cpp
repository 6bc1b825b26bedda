// CREATE [OR REPLACE] [[NO]FORCE] VIEW and DROP VIEW: the statement is parsed
// into a ViewStatement, which is then applied: the query is translated and
// checked (with the owner's rights on what it reads), the dictionary rows go
// to the ViewStore and the SQLite view is made. A FORCE view whose query
// fails is kept INVALID with the error.

#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/stored_code_store.h"
#include "localdb/catalog/view_store.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/user_sql.h"
#include "localdb/ddl/view_rights.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;

struct ViewStatement {
    enum class Verb { Create, Drop };
    Verb verb = Verb::Create;
    DdlExecutor::QualifiedName name;
    // CREATE only.
    bool orReplace = false;
    bool force = false;
    std::vector<std::string> aliases;
    std::size_t queryBegin = 0, queryEnd = 0;  // the query's tokens
    std::string text;                          // and its text as written
    bool readOnly = false;
    bool checkOption = false;
    std::string checkName;  // WITH ... CONSTRAINT name; empty: a system name
};

// The query as translated for the owner, and the view's columns; or, for a
// FORCE view, the error that leaves it INVALID.
struct ViewQuery {
    std::optional<Translation> translation;
    std::optional<OracleError> failure;
    std::vector<ColumnDesc> columns;
};

namespace {

// WITH READ ONLY | WITH CHECK OPTION [CONSTRAINT name], after the query.
void parseViewRestriction(DdlCursor& c, ViewStatement& s) {
    if (!c.acceptWord("WITH")) return;
    if (c.acceptWord("READ")) {
        c.expectWord("ONLY");
        s.readOnly = true;
    } else {
        c.expectWord("CHECK");
        c.expectWord("OPTION");
        s.checkOption = true;
    }
    if (c.acceptWord("CONSTRAINT")) s.checkName = c.identifier();
}

}  // namespace

// ---------------------------------------------------------------------------
// Parsing

DdlResult DdlExecutor::createView(bool orReplace, bool force) {
    DdlCursor& c = cursor_;
    ViewStatement s;
    s.orReplace = orReplace;
    s.force = force;
    s.name = parseQualifiedName();
    if (c.isOp("(")) s.aliases = parseColumnList();
    c.expectWord("AS");
    s.queryBegin = c.position();
    // The query runs to the end, or to a WITH READ ONLY / CHECK OPTION outside parentheses.
    for (int depth = 0; !c.atEnd(); c.next()) {
        const Token& token = c.peek();
        if (token.isOp("(")) ++depth;
        if (token.isOp(")")) --depth;
        if (depth == 0 && token.isWord("WITH") && (c.isWord("READ", 1) || c.isWord("CHECK", 1))) break;
    }
    s.queryEnd = c.position();
    parseViewRestriction(c, s);
    c.expectEnd();
    if (s.queryBegin == s.queryEnd) throw oracle::oraError(936, {}, c.peek().line);
    s.text = trimmedTextBetween(s.queryBegin, s.queryEnd);
    return applyView(s);
}

DdlResult DdlExecutor::dropView() {
    ViewStatement s;
    s.verb = ViewStatement::Verb::Drop;
    s.name = parseQualifiedName();
    cursor_.acceptWords({"CASCADE", "CONSTRAINTS"});
    cursor_.expectEnd();
    return applyView(s);
}

// ---------------------------------------------------------------------------
// Applying

// Translates the query for the view's owner and works out its columns. Any
// error is thrown, except for a FORCE view, which keeps it.
ViewQuery DdlExecutor::translateViewQuery(const ViewStatement& s, const std::vector<Token>& queryTokens) {
    ViewQuery query;
    const int line = queryTokens.front().line;
    try {
        auto resolver = catalog_.resolverForSchema(s.name.owner);
        query.translation = translateStatement(queryTokens, *resolver);
        if (query.translation->command != "SELECT") throw oracle::oraError(928, {}, line);
        if (!query.translation->bindNames.empty()) throw oracle::oraError(1027, {}, line);
        user_sql::check(db_, query.translation->sql, line);
        ViewRights(db_, context_.session, catalog_).checkQuery(s.name.owner, query.translation->sql, line);
    } catch (const OracleError& e) {
        if (!s.force) throw;
        query.failure = e;
        query.translation.reset();
        return query;
    }
    if (query.translation->usesSequence) throw oracle::oraError(2287, {}, line);
    query.columns = columnsForQuery(queryTokens, query.translation->columns);
    if (!s.aliases.empty()) {
        if (s.aliases.size() != query.columns.size()) throw oracle::oraError(1730, {}, s.name.line);
        for (std::size_t i = 0; i < query.columns.size(); ++i)
            query.columns[i].name = s.aliases[i];
    }
    std::set<std::string> seen;
    for (const ColumnDesc& column : query.columns)
        if (!seen.insert(column.name).second) throw oracle::oraError(957, {}, s.name.line);
    return query;
}

DdlResult DdlExecutor::applyView(const ViewStatement& s) {
    const QualifiedName& name = s.name;
    auto existing = catalog_.findObject(name.owner, name.name);
    if (s.verb == ViewStatement::Verb::Drop) {
        if (!existing || existing->objectType != "VIEW") throw oracle::oraError(942, {}, name.line);
        exec(db_, "DROP VIEW IF EXISTS " + quoteIdentifier(existing->physicalName));
        catalog_internal::deleteObjectRows(catalog_, existing->objectId);
        return {"DROP VIEW", std::nullopt};
    }

    requireUser(name.owner, name.line);
    if (existing && (existing->objectType != "VIEW" || !s.orReplace))
        throw oracle::oraError(955, {}, name.line);
    const ViewQuery query = translateViewQuery(s, subTokens(s.queryBegin, s.queryEnd));

    // A replaced view keeps its creation time.
    std::string physical = quoteIdentifier(physicalName(name.owner, name.name));
    std::string created;
    if (existing) {
        if (std::optional<ObjectRow> row = objects_.byId(existing->objectId)) created = row->created;
        exec(db_, "DROP VIEW IF EXISTS " + physical);
        catalog_internal::deleteObjectRows(catalog_, existing->objectId);
    }
    long long id = objects_.insert(name.owner, name.name, "VIEW", catalog_internal::kTableNamespace);
    if (!created.empty()) objects_.setCreated(id, created);
    ViewStore(db_).insert(id, s.text, s.readOnly, s.checkOption);
    if (s.readOnly || s.checkOption) {
        bool generated = s.checkName.empty();
        std::string constraintName = generated ? catalog_internal::nextConstraintName(catalog_) : s.checkName;
        if (!generated && constraintIdByName(name.owner, constraintName))
            throw oracle::oraError(2264, {}, name.line);
        constraints_.insertViewConstraint(name.owner, constraintName, s.readOnly ? 'O' : 'V', id, generated);
    }
    if (!query.translation) {
        objects_.setStatus(id, "INVALID");
        StoredCodeStore(db_).setErrors(id, {{0, 0, query.failure->message(), query.failure->code()}});
        return {"CREATE VIEW", oracle::oraError(24344)};
    }
    std::string columnList;
    for (const ColumnDesc& column : query.columns)
        columnList += (columnList.empty() ? "" : ", ") + quoteIdentifier(column.name);
    user_sql::exec(db_, "CREATE VIEW " + physical + " (" + columnList + ") AS " + query.translation->sql,
                   name.line);
    int position = 0;
    for (const ColumnDesc& column : query.columns)
        tables_.insertColumn(id, ++position, column);
    return {"CREATE VIEW", std::nullopt};
}

}  // namespace orv::localdb
