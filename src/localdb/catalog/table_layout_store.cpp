/*
 * Records how a table is laid out: an index-organised mark in SYS.TABORG$, and for partitioning
 * one SYS.PARTOBJ$ row plus one SYS.TABPART$ row per partition, all keyed by the table's id.
 */
#include "localdb/catalog/table_layout_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

void TableLayoutStore::setIndexOrganized(long long tableId) {
    // INSERT OR REPLACE, so marking a table twice keeps a single row.
    Statement insert(db_, "INSERT OR REPLACE INTO \"SYS.TABORG$\" (OBJ_ID, IOT_TYPE) VALUES (?1, 'IOT')");
    insert.bind(1, tableId).run();
}

void TableLayoutStore::insertPartitioning(long long tableId, const PartitioningRow& partitioning) {
    // Key columns are joined by commas without spaces, for example {"REGION", "DAY"} becomes
    // "REGION,DAY" with KEY_COUNT 2; no columns give an empty string and 0.
    std::string keys;
    for (const std::string& column : partitioning.keyColumns)
        keys += (keys.empty() ? "" : ",") + column;
    Statement table(
        db_,
        "INSERT INTO \"SYS.PARTOBJ$\" (OBJ_ID, PARTITIONING_TYPE, KEY_COLUMNS, KEY_COUNT, INTERVAL,"
        " DEF_TABLESPACE_NAME) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    table.bind(1, tableId)
        .bind(2, partitioning.type)
        .bind(3, keys)
        .bind(4, static_cast<long long>(partitioning.keyColumns.size()))
        .bind(5, partitioning.interval)
        .bind(6, partitioning.defaultTablespace)
        .run();
    Statement part(db_,
                   "INSERT INTO \"SYS.TABPART$\" (OBJ_ID, POSITION, NAME, HIGH_VALUE, TABLESPACE_NAME)"
                   " VALUES (?1, ?2, ?3, ?4, ?5)");
    // Partitions are numbered from 1 in the order given, which is the order recorded in POSITION.
    long long position = 0;
    for (const PartitionRow& partition : partitioning.partitions) {
        part.bind(1, tableId)
            .bind(2, ++position)
            .bind(3, partition.name)
            .bind(4, partition.highValue)
            .bind(5, partition.tablespace)
            .run();
        part.reset();
    }
}

}  // namespace orv::localdb
