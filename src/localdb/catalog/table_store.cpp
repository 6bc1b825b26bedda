/*
 * Keeps the storage row of each table in SYS.TAB$ and the columns of tables, views and clusters in
 * SYS.COL$, and answers lookups in SYS.USER$ and SYS.TS$. The store holds the Catalog only to pass
 * it to the shared column-insert helper; all its own statements run on the connection taken from
 * that catalog. Columns are identified by OBJ_ID and name, and their COL_ID gives their order.
 */
#include "localdb/catalog/table_store.h"

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

TableStore::TableStore(Catalog& catalog) : catalog_(catalog), db_(catalog.db()) {}

void TableStore::insert(const TableRow& row) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.TAB$\" (OBJ_ID, TABLESPACE_NAME, PCT_FREE, PCT_USED, INI_TRANS, MAX_TRANS,"
        " INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, FREELISTS, FREELIST_GROUPS,"
        " LOGGING, CACHE, BUFFER_POOL, COMPRESSION, ROW_MOVEMENT, DURATION, MONITORING, READ_ONLY)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
        " 'NO')");
    // The twenty bound values fill ?1 to ?20 in column order; READ_ONLY is always written as 'NO'.
    insert.bind(1, row.id)
        .bind(2, row.tablespace)
        .bind(3, row.pctFree)
        .bind(4, row.pctUsed)
        .bind(5, row.iniTrans)
        .bind(6, row.maxTrans)
        .bind(7, row.initialExtent)
        .bind(8, row.nextExtent)
        .bind(9, row.minExtents)
        .bind(10, row.maxExtents)
        .bind(11, row.pctIncrease)
        .bind(12, row.freelists)
        .bind(13, row.freelistGroups)
        .bind(14, row.logging)
        .bind(15, row.cache)
        .bind(16, row.bufferPool)
        .bind(17, row.compression)
        .bind(18, row.rowMovement)
        .bind(19, row.duration)
        .bind(20, row.monitoring)
        .run();
}

void TableStore::changeAttributes(long long tableId, const TableAttributeChange& change) {
    // Each SET uses coalesce, so a NULL parameter keeps the stored value; for example a change
    // with only logging set to "NO" rewrites LOGGING alone.
    Statement update(db_,
                     "UPDATE \"SYS.TAB$\" SET PCT_FREE = coalesce(?2, PCT_FREE), PCT_USED = coalesce(?3,"
                     " PCT_USED), INI_TRANS = coalesce(?4, INI_TRANS), MAX_TRANS = coalesce(?5, MAX_TRANS),"
                     " LOGGING = coalesce(?6, LOGGING), CACHE = coalesce(?7, CACHE), ROW_MOVEMENT ="
                     " coalesce(?8, ROW_MOVEMENT), MONITORING = coalesce(?9, MONITORING) WHERE OBJ_ID = ?1");
    update.bind(1, tableId)
        .bind(2, change.pctFree)
        .bind(3, change.pctUsed)
        .bind(4, change.iniTrans)
        .bind(5, change.maxTrans)
        .bind(6, change.logging)
        .bind(7, change.cache)
        .bind(8, change.rowMovement)
        .bind(9, change.monitoring)
        .run();
}

std::optional<std::string> TableStore::tablespaceOf(long long tableId) const {
    Statement query(db_, "SELECT TABLESPACE_NAME FROM \"SYS.TAB$\" WHERE OBJ_ID = ?1");
    query.bind(1, tableId);
    // nullopt when the table has no SYS.TAB$ row.
    return query.step() ? query.optText(0) : std::nullopt;
}

void TableStore::setTablespace(long long tableId, const std::string& tablespace) {
    Statement update(db_, "UPDATE \"SYS.TAB$\" SET TABLESPACE_NAME = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, tableId).bind(2, tablespace).run();
}

std::string TableStore::defaultTablespaceOf(const std::string& user) const {
    Statement query(db_, "SELECT DEFAULT_TABLESPACE FROM \"SYS.USER$\" WHERE NAME = ?1");
    query.bind(1, user);
    // Falls back to "USERS" when the user has no SYS.USER$ row.
    return query.step() ? query.text(0) : std::string("USERS");
}

bool TableStore::tablespaceExists(const std::string& name) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.TS$\" WHERE NAME = ?1");
    query.bind(1, name);
    return query.step();
}

// Columns come back in COL_ID order. CHAR_USED "C" means character semantics; any other value
// means byte semantics.
std::vector<StoredColumn> TableStore::columns(long long objectId) const {
    Statement query(db_,
                    "SELECT NAME, DATA_TYPE, DATA_LENGTH, CHAR_LENGTH, CHAR_USED, DATA_PRECISION, DATA_SCALE,"
                    " DEFAULT_SQL FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 ORDER BY COL_ID");
    query.bind(1, objectId);
    std::vector<StoredColumn> columns;
    while (query.step()) {
        StoredColumn column;
        column.desc.name = query.text(0);
        column.desc.dataType = query.text(1);
        column.desc.dataLength = static_cast<int>(query.integer(2));
        column.desc.charLength = static_cast<int>(query.integer(3));
        column.desc.charSemantics = query.text(4) == "C";
        column.desc.precision = query.optInt(5);
        column.desc.scale = query.optInt(6);
        column.defaultSql = query.text(7);
        columns.push_back(std::move(column));
    }
    return columns;
}

void TableStore::insertColumn(long long objectId, int position, const ColumnDesc& column,
                              const std::string& defaultSql) {
    // Delegates to the shared catalog helper, which needs the Catalog rather than the bare
    // connection.
    catalog_internal::insertColumn(catalog_, objectId, position, column, defaultSql);
}

void TableStore::modifyColumn(long long objectId, const ColumnDesc& column, bool newDefault,
                              const std::string& defaultSql) {
    // ?11 decides whether DEFAULT_SQL is replaced, while DATA_DEFAULT takes the new text in every
    // case; the column is matched by name within the object.
    Statement update(
        db_,
        "UPDATE \"SYS.COL$\" SET DATA_TYPE = ?3, DATA_LENGTH = ?4, DATA_PRECISION = ?5,"
        " DATA_SCALE = ?6, CHAR_LENGTH = ?7, CHAR_USED = ?8, DATA_DEFAULT = ?9,"
        " DEFAULT_SQL = CASE WHEN ?11 THEN ?10 ELSE DEFAULT_SQL END WHERE OBJ_ID = ?1 AND NAME = ?2");
    // Non-character types store CHAR_LENGTH 0 and a NULL CHAR_USED; character types store "C" or
    // "B".
    bool character = isCharacterType(column.dataType);
    update.bind(1, objectId)
        .bind(2, column.name)
        .bind(3, column.dataType)
        .bind(4, column.dataLength)
        .bind(5, column.precision)
        .bind(6, column.scale)
        .bind(7, character ? column.charLength : 0);
    if (character)
        update.bind(8, column.charSemantics ? "C" : "B");
    else
        update.bindNull(8);
    update.bind(9, column.defaultText);
    // An empty defaultSql is stored as NULL, which is how "no default" is kept.
    if (defaultSql.empty())
        update.bindNull(10);
    else
        update.bind(10, defaultSql);
    update.bind(11, newDefault ? 1 : 0).run();
}

// Names that match no column delete nothing. The survivors are then renumbered from 1; for example
// A(1), B(2), C(3) with B dropped become A(1), C(2).
void TableStore::dropColumns(long long objectId, const std::vector<std::string>& names) {
    Statement remove(db_, "DELETE FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 AND NAME = ?2");
    for (const std::string& name : names) {
        remove.bind(1, objectId).bind(2, name).run();
        remove.reset();
    }
    // The remaining names are read in full before any update, so the rewritten COL_IDs cannot
    // disturb the ordered query.
    std::vector<std::string> remaining;
    Statement order(db_, "SELECT NAME FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 ORDER BY COL_ID");
    order.bind(1, objectId);
    while (order.step())
        remaining.push_back(order.text(0));
    Statement renumber(db_, "UPDATE \"SYS.COL$\" SET COL_ID = ?3 WHERE OBJ_ID = ?1 AND NAME = ?2");
    int position = 0;
    for (const std::string& column : remaining) {
        renumber.bind(1, objectId).bind(2, column).bind(3, ++position).run();
        renumber.reset();
    }
}

// Only the SYS.COL$ row is renamed, by exact name; a name that matches no column changes nothing.
void TableStore::renameColumn(long long objectId, const std::string& from, const std::string& to) {
    Statement update(db_, "UPDATE \"SYS.COL$\" SET NAME = ?3 WHERE OBJ_ID = ?1 AND NAME = ?2");
    update.bind(1, objectId).bind(2, from).bind(3, to).run();
}

}  // namespace orv::localdb
