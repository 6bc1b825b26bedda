/*
 * ClusterStore reads and writes the cluster dictionary rows through prepared Statements on the
 * sqlite3 handle it is given. insert writes one SYS.CLU$ row when a cluster is created.
 * changeAttributes later overwrites only the fields an ALTER gives. placeTable records, per table,
 * which of its columns fills each cluster key column in SYS.CLUTAB$. The query methods answer from
 * those two tables by cluster id.
 */
#include "localdb/catalog/cluster_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

namespace {

// Turns an optional number into optional decimal text, so an absent value stays absent. In
// changeAttributes, coalesce(?n, column) keeps the stored value when that parameter is NULL.
std::optional<std::string> numberText(const std::optional<long long>& value) {
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

}  // namespace

void ClusterStore::insert(const ClusterRow& row) {
    // Twenty parameters, one per listed column, in the order of the column list.
    Statement insert(
        db_,
        "INSERT INTO \"SYS.CLU$\" (OBJ_ID, TABLESPACE_NAME, PCT_FREE, PCT_USED, KEY_SIZE, INI_TRANS,"
        " MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, FREELISTS,"
        " FREELIST_GROUPS, CLUSTER_TYPE, FUNCTION, HASHKEYS, CACHE, BUFFER_POOL, SINGLE_TABLE)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,"
        " ?20)");
    // A row with hashKeys is written as CLUSTER_TYPE "HASH" with its hash function. Without it the
    // row is "INDEX" with no function and HASHKEYS 0. SINGLE_TABLE is written padded to "    Y" or
    // "    N", which isSingleTable compares exactly.
    insert.bind(1, row.id)
        .bind(2, row.tablespace)
        .bind(3, row.pctFree)
        .bind(4, row.pctUsed)
        .bind(5, numberText(row.keySize))
        .bind(6, row.iniTrans)
        .bind(7, row.maxTrans)
        .bind(8, row.initialExtent)
        .bind(9, row.nextExtent)
        .bind(10, row.minExtents)
        .bind(11, row.maxExtents)
        .bind(12, numberText(row.pctIncrease))
        .bind(13, numberText(row.freelists))
        .bind(14, numberText(row.freelistGroups))
        .bind(15, row.hashKeys ? "HASH" : "INDEX")
        .bind(16, row.hashKeys ? std::optional<std::string>(row.hashFunction) : std::nullopt)
        .bind(17, row.hashKeys.value_or(0))
        .bind(18, row.cache)
        .bind(19, row.bufferPool)
        .bind(20, row.singleTable ? "    Y" : "    N")
        .run();
}

// Only the given fields change: a change holding just pctFree 20 sets PCT_FREE to 20 and leaves
// every other column as it was. An unknown cluster id updates no row.
void ClusterStore::changeAttributes(long long clusterId, const ClusterAttributeChange& change) {
    Statement update(
        db_,
        "UPDATE \"SYS.CLU$\" SET PCT_FREE = coalesce(?2, PCT_FREE), PCT_USED = coalesce(?3, PCT_USED),"
        " INI_TRANS = coalesce(?4, INI_TRANS), MAX_TRANS = coalesce(?5, MAX_TRANS), KEY_SIZE ="
        " coalesce(?6, KEY_SIZE), NEXT_EXTENT = coalesce(?7, NEXT_EXTENT), MAX_EXTENTS ="
        " coalesce(?8, MAX_EXTENTS), PCT_INCREASE = coalesce(?9, PCT_INCREASE), CACHE ="
        " coalesce(?10, CACHE), BUFFER_POOL = coalesce(?11, BUFFER_POOL) WHERE OBJ_ID = ?1");
    update.bind(1, clusterId)
        .bind(2, numberText(change.pctFree))
        .bind(3, numberText(change.pctUsed))
        .bind(4, numberText(change.iniTrans))
        .bind(5, numberText(change.maxTrans))
        .bind(6, numberText(change.keySize))
        .bind(7, numberText(change.nextExtent))
        .bind(8, numberText(change.maxExtents))
        .bind(9, numberText(change.pctIncrease))
        .bind(10, change.cache)
        .bind(11, change.bufferPool)
        .run();
}

// False both when the cluster has no row and when its flag is anything other than the padded "
// Y" that insert writes.
bool ClusterStore::isSingleTable(long long clusterId) const {
    Statement query(db_, "SELECT SINGLE_TABLE FROM \"SYS.CLU$\" WHERE OBJ_ID = ?1");
    query.bind(1, clusterId);
    return query.step() && query.text(0) == "    Y";
}

// Empty when no SYS.CLU$ row has this id.
std::optional<std::string> ClusterStore::tablespaceOf(long long clusterId) const {
    Statement query(db_, "SELECT TABLESPACE_NAME FROM \"SYS.CLU$\" WHERE OBJ_ID = ?1");
    query.bind(1, clusterId);
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

// True as soon as one SYS.CLUTAB$ row names the cluster, meaning at least one table has been
// placed in it.
bool ClusterStore::hasTables(long long clusterId) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.CLUTAB$\" WHERE CLU_OBJ_ID = ?1");
    query.bind(1, clusterId);
    return query.step();
}

// DISTINCT is needed because placeTable writes one row per key column. With a two-column key, each
// table has two rows.
std::vector<std::pair<std::string, std::string>> ClusterStore::tablesOf(long long clusterId) const {
    Statement query(db_,
                    "SELECT DISTINCT o.OWNER, o.NAME FROM \"SYS.CLUTAB$\" k JOIN \"SYS.OBJ$\" o"
                    " ON o.OBJ_ID = k.TAB_OBJ_ID WHERE k.CLU_OBJ_ID = ?1");
    query.bind(1, clusterId);
    std::vector<std::pair<std::string, std::string>> tables;
    while (query.step())
        tables.emplace_back(query.text(0), query.text(1));
    return tables;
}

void ClusterStore::placeTable(long long clusterId, long long tableId,
                              const std::vector<ClusterKeyColumn>& keys) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.CLUTAB$\" (TAB_OBJ_ID, CLU_OBJ_ID, POSITION, TAB_COLUMN_NAME, CLU_COLUMN_NAME)"
        " VALUES (?1, ?2, ?3, ?4, ?5)");
    // Positions count from 1 in the order the keys are given. An empty key list writes nothing.
    int position = 0;
    for (const ClusterKeyColumn& key : keys) {
        insert.bind(1, tableId)
            .bind(2, clusterId)
            .bind(3, ++position)
            .bind(4, key.tableColumn)
            .bind(5, key.clusterColumn)
            .run();
        // Resets the prepared insert so the next key column can reuse it.
        insert.reset();
    }
}

}  // namespace orv::localdb
