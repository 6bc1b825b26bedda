/*
 * Stores each index as one SYS.IND$ row plus one SYS.ICOL$ row per key column, numbered by
 * POSITION from 1, and reads them back in the shapes callers need. PHYSICAL_NAME may be NULL; it
 * can be filled in later through `setPhysicalName`, and `physicalIndexesOf` skips indexes that
 * still lack one. Reads that return columns use two statements: an outer one over indexes and an
 * inner one rebound and reset for each index, so columns always come in POSITION order.
 */
#include "localdb/catalog/index_store.h"

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

void IndexStore::insert(const IndexRow& row, const std::vector<IndexColumn>& columns) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.IND$\" (OBJ_ID, TABLE_OBJ_ID, INDEX_TYPE, UNIQUENESS, TABLESPACE_NAME,"
        " INI_TRANS, MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE,"
        " PCT_FREE, LOGGING, LAST_ANALYZED, PHYSICAL_NAME) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
        " ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    insert.bind(1, row.id)
        .bind(2, row.tableId)
        .bind(3, row.indexType)
        .bind(4, row.unique ? "UNIQUE" : "NONUNIQUE")
        .bind(5, row.tablespace)
        .bind(6, row.iniTrans)
        .bind(7, row.maxTrans)
        .bind(8, row.initialExtent)
        .bind(9, row.nextExtent)
        .bind(10, row.minExtents)
        .bind(11, row.maxExtents);
    // PCT_INCREASE is stored as text when set and as NULL otherwise.
    if (row.pctIncrease)
        insert.bind(12, std::to_string(*row.pctIncrease));
    else
        insert.bindNull(12);
    // LAST_ANALYZED is stamped with the current time when the index is created.
    insert.bind(13, row.pctFree)
        .bind(14, row.logging)
        .bind(15, catalog_internal::nowText())
        .bind(16, row.physicalName)
        .run();
    Statement column(db_,
                     "INSERT INTO \"SYS.ICOL$\" (OBJ_ID, POSITION, COLUMN_NAME, DESCEND, EXPRESSION)"
                     " VALUES (?1, ?2, ?3, ?4, ?5)");
    // Positions follow the order of `columns`: (A, B DESC) gives A at 1 ASC and B at 2 DESC.
    int position = 0;
    for (const IndexColumn& indexed : columns) {
        column.bind(1, row.id)
            .bind(2, ++position)
            .bind(3, indexed.name)
            .bind(4, indexed.descending ? "DESC" : "ASC")
            .bind(5, indexed.expression)
            .run();
        // `reset` lets the one prepared INSERT take the next column.
        column.reset();
    }
}

std::optional<PhysicalIndex> IndexStore::find(long long indexId) const {
    Statement query(db_, "SELECT PHYSICAL_NAME FROM \"SYS.IND$\" WHERE OBJ_ID = ?1");
    query.bind(1, indexId);
    // No IND$ row gives nullopt, while a row with a NULL physical name gives an index with an
    // empty name.
    if (!query.step()) return std::nullopt;
    return PhysicalIndex{indexId, query.optText(0)};
}

std::optional<PhysicalIndex> IndexStore::findByName(const std::string& owner, const std::string& name) const {
    // The TYPE = 'INDEX' filter means a table or other object with the same owner and name is
    // never returned.
    Statement query(
        db_,
        "SELECT o.OBJ_ID, i.PHYSICAL_NAME FROM \"SYS.OBJ$\" o JOIN \"SYS.IND$\" i ON i.OBJ_ID = o.OBJ_ID"
        " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'INDEX'");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    return PhysicalIndex{query.integer(0), query.optText(1)};
}

std::vector<std::vector<std::string>> IndexStore::columnListsOf(long long tableId) const {
    Statement indexes(db_, "SELECT OBJ_ID FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1");
    Statement columns(db_, "SELECT COLUMN_NAME FROM \"SYS.ICOL$\" WHERE OBJ_ID = ?1 ORDER BY POSITION");
    indexes.bind(1, tableId);
    std::vector<std::vector<std::string>> lists;
    // Each index gives one list in POSITION order. The order of the lists follows the outer query,
    // which has no ORDER BY.
    while (indexes.step()) {
        columns.bind(1, indexes.integer(0));
        std::vector<std::string> names;
        while (columns.step())
            names.push_back(columns.text(0));
        columns.reset();
        lists.push_back(std::move(names));
    }
    return lists;
}

std::vector<PhysicalIndex> IndexStore::onColumn(long long tableId, const std::string& column) const {
    Statement query(db_,
                    "SELECT DISTINCT i.OBJ_ID, i.PHYSICAL_NAME FROM \"SYS.IND$\" i JOIN \"SYS.ICOL$\" ic"
                    " ON ic.OBJ_ID = i.OBJ_ID WHERE i.TABLE_OBJ_ID = ?1 AND ic.COLUMN_NAME = ?2");
    query.bind(1, tableId).bind(2, column);
    std::vector<PhysicalIndex> found;
    while (query.step())
        found.push_back({query.integer(0), query.optText(1)});
    return found;
}

std::vector<IndexDefinition> IndexStore::physicalIndexesOf(long long tableId) const {
    Statement indexes(db_,
                      "SELECT OBJ_ID, UNIQUENESS, PHYSICAL_NAME FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1"
                      " AND PHYSICAL_NAME IS NOT NULL");
    Statement columns(db_,
                      "SELECT COLUMN_NAME, DESCEND FROM \"SYS.ICOL$\" WHERE OBJ_ID = ?1 ORDER BY POSITION");
    indexes.bind(1, tableId);
    std::vector<IndexDefinition> definitions;
    while (indexes.step()) {
        IndexDefinition definition;
        definition.unique = indexes.text(1) == "UNIQUE";
        definition.physicalName = indexes.text(2);
        columns.bind(1, indexes.integer(0));
        while (columns.step())
            definition.columns.push_back({columns.text(0), columns.text(1) == "DESC", std::nullopt});
        columns.reset();
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

void IndexStore::renameColumn(long long tableId, const std::string& from, const std::string& to) {
    Statement update(db_,
                     "UPDATE \"SYS.ICOL$\" SET COLUMN_NAME = ?3 WHERE COLUMN_NAME = ?2 AND OBJ_ID IN"
                     " (SELECT OBJ_ID FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1)");
    update.bind(1, tableId).bind(2, from).bind(3, to).run();
}

std::vector<TableIndex> IndexStore::indexesOf(long long tableId) const {
    // Ordering by OBJ_ID gives a repeatable order of indexes between calls.
    Statement indexes(db_,
                      "SELECT OBJ_ID, UNIQUENESS, PHYSICAL_NAME FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1"
                      " ORDER BY OBJ_ID");
    Statement columns(db_, "SELECT COLUMN_NAME FROM \"SYS.ICOL$\" WHERE OBJ_ID = ?1 ORDER BY POSITION");
    indexes.bind(1, tableId);
    std::vector<TableIndex> found;
    while (indexes.step()) {
        TableIndex index{indexes.integer(0), indexes.text(1) == "UNIQUE", indexes.optText(2), {}};
        columns.bind(1, index.id);
        while (columns.step())
            index.columns.push_back(columns.text(0));
        columns.reset();
        found.push_back(std::move(index));
    }
    return found;
}

void IndexStore::setPhysicalName(long long indexId, const std::string& physicalName) {
    // An unknown index id matches no row and changes nothing.
    Statement update(db_, "UPDATE \"SYS.IND$\" SET PHYSICAL_NAME = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, indexId).bind(2, physicalName).run();
}

}  // namespace orv::localdb
