/*
 * Refreshes materialized views by deleting a view's stored rows and inserting its query's rows
 * again, translated for the owner. The method used is then recorded in MaterializedViewStore.
 * refreshOnCommitViews runs that refresh for each ON COMMIT view inside its own savepoint, so a
 * failing view is rolled back alone and only the first failure is returned.
 * rejectReadOnlyMaterializedView stops DML on rows the store reports as a view's.
 */
#include "localdb/ddl/materialized_views.h"

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/materialized_view_store.h"
#include "localdb/lex/token.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;

void refreshMaterializedView(DdlContext& context, const std::string& owner, const std::string& name,
                             char method) {
    sqlite3* db = context.db;
    const std::string qualified = "\"" + owner + "\".\"" + name + "\"";
    MaterializedViewStore views(db);
    std::optional<MaterializedViewRef> view = views.find(owner, name);
    if (!view) throw OracleError::ora(12003, "materialized view " + qualified + " does not exist");
    const std::string& refreshMethod = view->refreshMethod;
    const bool fastPossible = view->fastRefreshable;
    // NEVER is checked before the method, so it refuses even a complete refresh.
    if (refreshMethod == "NEVER")
        throw OracleError::ora(
            23538, "cannot explicitly refresh a NEVER REFRESH materialized view (\"" + name + "\")");
    // Lowercase methods are accepted, so 'f' becomes 'F'. Any letter other than 'F' passes this
    // check and rebuilds the rows.
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(method)));
    if (wanted == 'F' && !fastPossible)
        throw OracleError::ora(12004, "REFRESH FAST cannot be used for materialized view " + qualified);

    // Every refresh rebuilds the rows from the query; a fast refresh gives
    // the same rows as a complete one.
    std::vector<Token> tokens = tokenize(view->query);
    auto resolver = context.catalog->resolverForSchema(owner);
    Translation translation = translateStatement(tokens, *resolver);
    std::vector<ColumnDesc> columns = context.catalog->columnsOf(view->tableId);
    std::string list, source;
    for (const ColumnDesc& column : columns) {
        list += (list.empty() ? "" : ", ") + quoteIdentifier(column.name);
        // Both lists come from the same columns. For columns A and B, list names A and B, and
        // source names __MV.A and __MV.B, picking them from the query's alias below.
        source += (source.empty() ? "\"__MV\"." : ", \"__MV\".") + quoteIdentifier(column.name);
    }
    const std::string table = quoteIdentifier(physicalName(owner, name));
    exec(db, "DELETE FROM " + table);
    // The view's columns by name: a column added to a master table since
    // the view was created (SELECT *) is no column of the view.
    exec(db, "INSERT INTO " + table + " (" + list + ") SELECT " + source + " FROM (" + translation.sql +
                 ") AS \"__MV\"");
    // The ternary binds after the ||. An asked fast refresh, or '?' on a fast-refreshable view,
    // records FAST. 'C', or '?' when fast is impossible, records COMPLETE.
    views.setRefreshed(view->id, wanted == 'F' || (wanted == '?' && fastPossible) ? "FAST" : "COMPLETE");
}

// A view whose master table is gone waits for its next refresh on demand:
// other transactions still commit.
std::optional<OracleError> refreshOnCommitViews(DdlContext& context) {
    std::vector<std::pair<std::string, std::string>> views =
        MaterializedViewStore(context.db).onCommitViews();
    std::optional<OracleError> failure;
    for (const auto& [owner, name] : views) {
        // Each view gets its own savepoint, so rolling back to it undoes only this view's DELETE
        // and INSERT. The view keeps its old rows and the transaction keeps its other changes.
        exec(context.db, "SAVEPOINT \"mview_refresh\"");
        try {
            refreshMaterializedView(context, owner, name, '?');
        } catch (const OracleError& e) {
            exec(context.db, "ROLLBACK TO \"mview_refresh\"");
            if (!failure)
                failure = OracleError::ora(12008, "error in materialized view refresh path\n" + e.message());
        }
        // The savepoint is released on both paths, so the next view's savepoint of the same name
        // starts fresh.
        exec(context.db, "RELEASE \"mview_refresh\"");
    }
    return failure;
}

void rejectReadOnlyMaterializedView(sqlite3* db, const Translation& statement, int line) {
    // Statements without a target object, and queries, never change stored rows.
    if (!statement.target || statement.command == "SELECT") return;
    if (MaterializedViewStore(db).holdsViewRows(statement.target->objectId, true))
        throw oracle::oraError(1732, {}, line);
}

}  // namespace orv::localdb
