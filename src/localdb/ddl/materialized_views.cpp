#include "localdb/ddl/materialized_views.h"

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/lex/token.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

void refreshMaterializedView(DdlContext& context, const std::string& owner, const std::string& name,
                             char method) {
    sqlite3* db = context.db;
    const std::string qualified = "\"" + owner + "\".\"" + name + "\"";
    Statement find(db,
                   "SELECT m.OBJ_ID, m.TABLE_OBJ_ID, m.QUERY, m.REFRESH_METHOD, m.FAST_REFRESHABLE"
                   " FROM \"SYS.OBJ$\" o JOIN \"SYS.MVIEW$\" m ON m.OBJ_ID = o.OBJ_ID"
                   " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'MATERIALIZED VIEW'");
    find.bind(1, owner).bind(2, name);
    if (!find.step()) throw OracleError::ora(12003, "materialized view " + qualified + " does not exist");
    long long id = find.integer(0);
    long long tableId = find.integer(1);
    std::string query = find.text(2);
    std::string refreshMethod = find.text(3);
    bool fastPossible = find.text(4) != "NO";
    find.finish();
    if (refreshMethod == "NEVER")
        throw OracleError::ora(
            23538, "cannot explicitly refresh a NEVER REFRESH materialized view (\"" + name + "\")");
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(method)));
    if (wanted == 'F' && !fastPossible)
        throw OracleError::ora(12004, "REFRESH FAST cannot be used for materialized view " + qualified);

    // Every refresh rebuilds the rows from the query; a fast refresh gives
    // the same rows as a complete one.
    std::vector<Token> tokens = tokenize(query);
    auto resolver = context.catalog->resolverForSchema(owner);
    Translation translation = translateStatement(tokens, *resolver);
    std::vector<ColumnDesc> columns = context.catalog->columnsOf(tableId);
    std::string list;
    for (const ColumnDesc& column : columns)
        list += (list.empty() ? "" : ", ") + quoteIdentifier(column.name);
    const std::string table = quoteIdentifier(physicalName(owner, name));
    exec(db, "DELETE FROM " + table);
    exec(db, "INSERT INTO " + table + " (" + list + ") SELECT * FROM (" + translation.sql + ")");
    Statement update(
        db,
        "UPDATE \"SYS.MVIEW$\" SET LAST_REFRESH_DATE = ?2, LAST_REFRESH_TYPE = ?3, STALENESS = 'UNKNOWN'"
        " WHERE OBJ_ID = ?1");
    update.bind(1, id)
        .bind(2, catalog_internal::nowText())
        .bind(3, wanted == 'F' || (wanted == '?' && fastPossible) ? "FAST" : "COMPLETE")
        .run();
}

// A view whose master table is gone waits for its next refresh on demand:
// other transactions still commit.
void refreshOnCommitViews(DdlContext& context) {
    std::vector<std::pair<std::string, std::string>> views;
    {
        Statement query(
            context.db,
            "SELECT o.OWNER, o.NAME FROM \"SYS.MVIEW$\" m JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = m.OBJ_ID"
            " WHERE m.REFRESH_MODE = 'COMMIT' AND EXISTS (SELECT 1 FROM \"SYS.OBJ$\" t"
            " WHERE t.OWNER = m.MASTER_OWNER AND t.NAME = m.MASTER AND t.TYPE = 'TABLE')"
            " ORDER BY m.OBJ_ID");
        while (query.step())
            views.emplace_back(query.text(0), query.text(1));
    }
    for (const auto& [owner, name] : views)
        refreshMaterializedView(context, owner, name, '?');
}

void rejectReadOnlyMaterializedView(sqlite3* db, const Translation& statement, int line) {
    if (!statement.target || statement.command == "SELECT") return;
    Statement query(db, "SELECT 1 FROM \"SYS.MVIEW$\" WHERE TABLE_OBJ_ID = ?1 AND UPDATABLE = 'N'");
    query.bind(1, statement.target->objectId);
    if (query.step()) throw oracle::oraError(1732, {}, line);
}

}  // namespace orv::localdb
