/*
 * Keeps the materialized view rows of the dictionary: SYS.MVIEW$, one row per view that links it
 * to its container table, and SYS.MLOG$, the logs of master tables. insert derives the first
 * refresh state from the build mode, find joins SYS.OBJ$ to locate a view by owner and name, and
 * setRefreshed stamps each later refresh. onCommitViews lists the views to refresh at commit.
 * insertLog, hasLog and removeLog manage logs, and insertLog also marks the master's existing
 * views as fast refreshable, which find then reports.
 */
#include "localdb/catalog/materialized_view_store.h"

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

void MaterializedViewStore::insert(const MaterializedViewRow& row) {
    // Only the exact text "IMMEDIATE" counts as built; a deferred view is stored with
    // LAST_REFRESH_TYPE NA, no refresh date and STALENESS UNUSABLE, while a built one shows a
    // COMPLETE refresh dated now and STALENESS UNKNOWN.
    const bool built = row.buildMode == "IMMEDIATE";
    Statement insert(
        db_,
        "INSERT INTO \"SYS.MVIEW$\" (OBJ_ID, TABLE_OBJ_ID, QUERY, MASTER_OWNER, MASTER, UPDATABLE,"
        " REWRITE_ENABLED, REFRESH_MODE, REFRESH_METHOD, BUILD_MODE, FAST_REFRESHABLE, LAST_REFRESH_TYPE,"
        " LAST_REFRESH_DATE, STALENESS, START_WITH, NEXT, WITH_ROWID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7,"
        " ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    // Booleans are stored as 'Y' or 'N', and fastRefreshable as 'DIRLOAD_DML' or 'NO'; the refresh
    // mode, method and build mode text is stored as given.
    insert.bind(1, row.id)
        .bind(2, row.tableId)
        .bind(3, row.query)
        .bind(4, row.masterOwner)
        .bind(5, row.master)
        .bind(6, row.updatable ? "Y" : "N")
        .bind(7, row.rewrite ? "Y" : "N")
        .bind(8, row.refreshMode)
        .bind(9, row.refreshMethod)
        .bind(10, row.buildMode)
        .bind(11, row.fastRefreshable ? "DIRLOAD_DML" : "NO")
        .bind(12, built ? "COMPLETE" : "NA")
        .bind(13, built ? std::optional<std::string>(catalog_internal::nowText()) : std::nullopt)
        .bind(14, built ? "UNKNOWN" : "UNUSABLE")
        .bind(15, row.startWith)
        .bind(16, row.next)
        .bind(17, row.withRowid ? "Y" : "N")
        .run();
}

std::optional<MaterializedViewRef> MaterializedViewStore::find(const std::string& owner,
                                                               const std::string& name) const {
    // The join on TYPE = 'MATERIALIZED VIEW' keeps other objects of the same owner and name from
    // matching.
    Statement query(db_,
                    "SELECT m.OBJ_ID, m.TABLE_OBJ_ID, m.QUERY, m.REFRESH_METHOD, m.FAST_REFRESHABLE"
                    " FROM \"SYS.OBJ$\" o JOIN \"SYS.MVIEW$\" m ON m.OBJ_ID = o.OBJ_ID"
                    " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'MATERIALIZED VIEW'");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    // Any FAST_REFRESHABLE value other than "NO" counts as fast refreshable, including the
    // 'DIRLOAD_DML' that insert and insertLog write.
    return MaterializedViewRef{query.integer(0), query.integer(1), query.text(2), query.text(3),
                               query.text(4) != "NO"};
}

bool MaterializedViewStore::holdsViewRows(long long tableId, bool readOnlyOnly) const {
    // With readOnlyOnly only rows with UPDATABLE 'N' count; the answer is true as soon as one row
    // matches.
    Statement query(db_, readOnlyOnly
                             ? "SELECT 1 FROM \"SYS.MVIEW$\" WHERE TABLE_OBJ_ID = ?1 AND UPDATABLE = 'N'"
                             : "SELECT 1 FROM \"SYS.MVIEW$\" WHERE TABLE_OBJ_ID = ?1");
    query.bind(1, tableId);
    return query.step();
}

void MaterializedViewStore::setRefreshed(long long id, const std::string& refreshType) {
    Statement update(
        db_,
        "UPDATE \"SYS.MVIEW$\" SET LAST_REFRESH_DATE = ?2, LAST_REFRESH_TYPE = ?3, STALENESS = 'UNKNOWN'"
        " WHERE OBJ_ID = ?1");
    update.bind(1, id).bind(2, catalog_internal::nowText()).bind(3, refreshType).run();
}

std::vector<std::pair<std::string, std::string>> MaterializedViewStore::onCommitViews() const {
    // The EXISTS drops views whose master is not a TABLE in SYS.OBJ$, and a view with a null
    // master never matches it; ordering by OBJ_ID gives the oldest view first.
    Statement query(db_,
                    "SELECT o.OWNER, o.NAME FROM \"SYS.MVIEW$\" m JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = m.OBJ_ID"
                    " WHERE m.REFRESH_MODE = 'COMMIT' AND EXISTS (SELECT 1 FROM \"SYS.OBJ$\" t"
                    " WHERE t.OWNER = m.MASTER_OWNER AND t.NAME = m.MASTER AND t.TYPE = 'TABLE')"
                    " ORDER BY m.OBJ_ID");
    std::vector<std::pair<std::string, std::string>> views;
    while (query.step())
        views.emplace_back(query.text(0), query.text(1));
    return views;
}

bool MaterializedViewStore::hasLog(const std::string& owner, const std::string& table) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.MLOG$\" WHERE MASTER_OWNER = ?1 AND MASTER = ?2");
    query.bind(1, owner).bind(2, table);
    return query.step();
}

void MaterializedViewStore::insertLog(const MaterializedViewLogRow& row) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.MLOG$\" (MASTER_OWNER, MASTER, LOG_TABLE, ROWIDS, PRIMARY_KEY, OBJECT_ID,"
        " FILTER_COLUMNS, SEQUENCE, INCLUDE_NEW_VALUES) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    auto yes = [](bool flag) { return flag ? "YES" : "NO"; };
    insert.bind(1, row.masterOwner)
        .bind(2, row.master)
        .bind(3, row.logTable)
        .bind(4, yes(row.rowids))
        .bind(5, yes(row.primaryKey))
        .bind(6, yes(row.objectId))
        .bind(7, yes(row.filterColumns))
        .bind(8, yes(row.sequence))
        .bind(9, yes(row.newValues))
        .run();
    // Only views that already exist on this master are changed; a view created afterwards takes
    // the fastRefreshable that its own row carries.
    Statement fast(
        db_,
        "UPDATE \"SYS.MVIEW$\" SET FAST_REFRESHABLE = 'DIRLOAD_DML' WHERE MASTER_OWNER = ?1 AND MASTER = ?2");
    fast.bind(1, row.masterOwner).bind(2, row.master).run();
}

// Removing the log leaves FAST_REFRESHABLE of the master's views as it is.
void MaterializedViewStore::removeLog(const std::string& owner, const std::string& table) {
    Statement remove(db_, "DELETE FROM \"SYS.MLOG$\" WHERE MASTER_OWNER = ?1 AND MASTER = ?2");
    remove.bind(1, owner).bind(2, table).run();
}

}  // namespace orv::localdb
