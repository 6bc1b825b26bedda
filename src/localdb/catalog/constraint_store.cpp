/*
 * ConstraintStore keeps the SYS.CON$ rows, one per constraint, and their SYS.CCOL$ column rows.
 * insert returns the new CON_ID that the other methods take. A foreign key points at the CON_ID of
 * the key it references through R_CON_ID. The relationship queries join SYS.CON$ to itself on that
 * link and to SYS.OBJ$ to name the tables.
 */
#include "localdb/catalog/constraint_store.h"

#include <sqlite3.h>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

namespace {

// Collects (owner, name) pairs from the first two result columns until the query is exhausted.
std::vector<TableName> tableNames(Statement& query) {
    std::vector<TableName> tables;
    while (query.step())
        tables.emplace_back(query.text(0), query.text(1));
    return tables;
}

// Collects the integer in the first result column of each row.
std::vector<long long> ids(Statement& query) {
    std::vector<long long> result;
    while (query.step())
        result.push_back(query.integer(0));
    return result;
}

}  // namespace

// Empty when the owner has no constraint by that name.
std::optional<long long> ConstraintStore::idByName(const std::string& owner, const std::string& name) const {
    Statement query(db_, "SELECT CON_ID FROM \"SYS.CON$\" WHERE OWNER = ?1 AND NAME = ?2");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

// R_CON_ID and DELETE_RULE are written only for a constraint that references a key. Otherwise both
// are bound NULL.
long long ConstraintStore::insert(const ConstraintRow& row, const std::vector<std::string>& columns) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.CON$\" (OWNER, NAME, TYPE, OBJ_ID, SEARCH_CONDITION, NOT_NULL, R_CON_ID,"
        " DELETE_RULE, STATUS, VALIDATED, GENERATED, IS_DEFERRABLE, IS_DEFERRED, LAST_CHANGE)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    insert.bind(1, row.owner)
        .bind(2, row.name)
        .bind(3, std::string(1, row.type))
        .bind(4, row.tableId)
        .bind(5, row.condition)
        .bind(6, row.notNull ? 1 : 0);
    if (row.refConstraintId)
        insert.bind(7, *row.refConstraintId).bind(8, row.deleteRule);
    else
        insert.bindNull(7).bindNull(8);
    // A disabled constraint is always NOT VALIDATED: enabled false with validated true gives
    // DISABLED and NOT VALIDATED.
    insert.bind(9, row.enabled ? "ENABLED" : "DISABLED")
        .bind(10, row.enabled && row.validated ? "VALIDATED" : "NOT VALIDATED")
        .bind(11, row.generatedName ? "GENERATED NAME" : "USER NAME")
        .bind(12, row.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE")
        .bind(13, row.deferred ? "DEFERRED" : "IMMEDIATE")
        .bind(14, catalog_internal::nowText())
        .run();
    // The rowid SQLite gave the new SYS.CON$ row, used as the constraint id for its column rows
    // and returned to the caller.
    long long id = sqlite3_last_insert_rowid(db_);
    Statement column(
        db_, "INSERT OR IGNORE INTO \"SYS.CCOL$\" (CON_ID, COLUMN_NAME, POSITION) VALUES (?1, ?2, ?3)");
    int position = 0;
    for (const std::string& name : columns) {
        column.bind(1, id).bind(2, name);
        // Check constraint columns get a NULL POSITION. Other types number their columns 1, 2 and
        // on, in the order given.
        if (row.type == 'C')
            column.bindNull(3);
        else
            column.bind(3, ++position);
        column.run();
        column.reset();
    }
    return id;
}

// Writes only owner, name, type, view id, name origin and time. No column rows are written.
void ConstraintStore::insertViewConstraint(const std::string& owner, const std::string& name, char type,
                                           long long viewId, bool generatedName) {
    Statement insert(db_,
                     "INSERT INTO \"SYS.CON$\" (OWNER, NAME, TYPE, OBJ_ID, GENERATED, LAST_CHANGE)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, owner)
        .bind(2, name)
        .bind(3, std::string(1, type))
        .bind(4, viewId)
        .bind(5, generatedName ? "GENERATED NAME" : "USER NAME")
        .bind(6, catalog_internal::nowText())
        .run();
}

// Removes the column rows before the constraint row.
void ConstraintStore::remove(long long id) {
    Statement columns(db_, "DELETE FROM \"SYS.CCOL$\" WHERE CON_ID = ?1");
    columns.bind(1, id).run();
    Statement constraint(db_, "DELETE FROM \"SYS.CON$\" WHERE CON_ID = ?1");
    constraint.bind(1, id).run();
}

// False when no constraint has this id.
bool ConstraintStore::hasGeneratedName(long long id) const {
    Statement query(db_, "SELECT GENERATED FROM \"SYS.CON$\" WHERE CON_ID = ?1");
    query.bind(1, id);
    return query.step() && query.text(0) == "GENERATED NAME";
}

// Enabling also marks the constraint VALIDATED and disabling marks it NOT VALIDATED. Both stamp
// LAST_CHANGE.
void ConstraintStore::setEnabled(long long id, bool enabled) {
    Statement update(
        db_, "UPDATE \"SYS.CON$\" SET STATUS = ?2, VALIDATED = ?3, LAST_CHANGE = ?4 WHERE CON_ID = ?1");
    update.bind(1, id)
        .bind(2, enabled ? "ENABLED" : "DISABLED")
        .bind(3, enabled ? "VALIDATED" : "NOT VALIDATED")
        .bind(4, catalog_internal::nowText())
        .run();
}

// Like setEnabled(id, false), except that LAST_CHANGE is left as it was.
void ConstraintStore::disableDependent(long long id) {
    Statement update(
        db_, "UPDATE \"SYS.CON$\" SET STATUS = 'DISABLED', VALIDATED = 'NOT VALIDATED' WHERE CON_ID = ?1");
    update.bind(1, id).run();
}

// A renamed constraint is recorded as having a user-given name.
void ConstraintStore::rename(long long id, const std::string& newName) {
    Statement update(db_, "UPDATE \"SYS.CON$\" SET NAME = ?2, GENERATED = 'USER NAME' WHERE CON_ID = ?1");
    update.bind(1, id).bind(2, newName).run();
}

void ConstraintStore::setCondition(long long id, const std::string& condition) {
    Statement update(db_, "UPDATE \"SYS.CON$\" SET SEARCH_CONDITION = ?2 WHERE CON_ID = ?1");
    update.bind(1, id).bind(2, condition).run();
}

// Renames the column in the column rows of every constraint on the table. SEARCH_CONDITION text is
// changed only through setCondition.
void ConstraintStore::renameColumn(long long tableId, const std::string& from, const std::string& to) {
    Statement update(db_,
                     "UPDATE \"SYS.CCOL$\" SET COLUMN_NAME = ?3 WHERE COLUMN_NAME = ?2 AND CON_ID IN"
                     " (SELECT CON_ID FROM \"SYS.CON$\" WHERE OBJ_ID = ?1)");
    update.bind(1, tableId).bind(2, from).bind(3, to).run();
}

// Empty both when the constraint is absent and when it has no index.
std::optional<long long> ConstraintStore::indexOf(long long id) const {
    Statement query(db_,
                    "SELECT INDEX_OBJ_ID FROM \"SYS.CON$\" WHERE CON_ID = ?1 AND INDEX_OBJ_ID IS NOT NULL");
    query.bind(1, id);
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

// An empty indexId sets INDEX_OBJ_ID to NULL.
void ConstraintStore::setIndex(long long id, std::optional<long long> indexId) {
    Statement update(db_, "UPDATE \"SYS.CON$\" SET INDEX_OBJ_ID = ?2 WHERE CON_ID = ?1");
    update.bind(1, id);
    if (indexId)
        update.bind(2, *indexId);
    else
        update.bindNull(2);
    update.run();
}

// True when any constraint records this index as its INDEX_OBJ_ID.
bool ConstraintStore::enforcedByIndex(long long indexId) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.CON$\" WHERE INDEX_OBJ_ID = ?1");
    query.bind(1, indexId);
    return query.step();
}

// The constraints whose R_CON_ID is keyId, meaning the foreign keys that reference that key,
// optionally only the enabled ones.
std::vector<long long> ConstraintStore::dependents(long long keyId, bool enabledOnly) const {
    Statement query(db_, enabledOnly
                             ? "SELECT CON_ID FROM \"SYS.CON$\" WHERE R_CON_ID = ?1 AND STATUS = 'ENABLED'"
                             : "SELECT CON_ID FROM \"SYS.CON$\" WHERE R_CON_ID = ?1");
    query.bind(1, keyId);
    return ids(query);
}

std::optional<TableName> ConstraintStore::tableOf(long long id) const {
    Statement query(db_,
                    "SELECT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID"
                    " WHERE c.CON_ID = ?1");
    query.bind(1, id);
    if (!query.step()) return std::nullopt;
    return TableName{query.text(0), query.text(1)};
}

std::optional<KeyRef> ConstraintStore::findKey(const std::string& owner, const std::string& name) const {
    Statement query(
        db_,
        "SELECT o.OWNER, o.NAME, k.CON_ID FROM \"SYS.CON$\" k JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = k.OBJ_ID"
        " WHERE k.OWNER = ?1 AND k.NAME = ?2");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    // Same lookup as idByName, with the owning table's owner and name added.
    return KeyRef{query.integer(2), {query.text(0), query.text(1)}};
}

std::vector<std::string> ConstraintStore::keyColumns(long long id) const {
    // Ordered by POSITION. Check constraints store NULL positions, which SQLite sorts first.
    Statement query(db_, "SELECT COLUMN_NAME FROM \"SYS.CCOL$\" WHERE CON_ID = ?1 ORDER BY POSITION");
    query.bind(1, id);
    std::vector<std::string> columns;
    while (query.step())
        columns.push_back(query.text(0));
    return columns;
}

// The tables with foreign keys into this table, plus the tables this table's foreign keys
// reference. UNION drops duplicates, and the table itself appears when it references itself.
std::vector<TableName> ConstraintStore::relatedTables(long long tableId) const {
    Statement query(
        db_,
        "SELECT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID = c.R_CON_ID"
        " JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID WHERE k.OBJ_ID = ?1"
        " UNION SELECT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID = c.R_CON_ID"
        " JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = k.OBJ_ID WHERE c.OBJ_ID = ?1");
    query.bind(1, tableId);
    return tableNames(query);
}

// Skips self-references. There is one entry per foreign key, so a child table with two foreign
// keys into this table appears twice.
std::vector<std::pair<long long, TableName>> ConstraintStore::foreignKeysInto(long long tableId) const {
    Statement query(
        db_,
        "SELECT c.CON_ID, o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID ="
        " c.R_CON_ID JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID WHERE k.OBJ_ID = ?1 AND c.OBJ_ID <> ?1");
    query.bind(1, tableId);
    std::vector<std::pair<long long, TableName>> keys;
    while (query.step())
        keys.emplace_back(query.integer(0), TableName{query.text(1), query.text(2)});
    return keys;
}

// Each referenced table once, leaving out the table itself.
std::vector<TableName> ConstraintStore::parentTables(long long tableId) const {
    Statement query(
        db_,
        "SELECT DISTINCT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID ="
        " c.R_CON_ID JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = k.OBJ_ID WHERE c.OBJ_ID = ?1 AND k.OBJ_ID <> ?1");
    query.bind(1, tableId);
    return tableNames(query);
}

// True when at least one enabled foreign key on another table references a key of this table.
bool ConstraintStore::hasEnabledForeignKeysInto(long long tableId) const {
    Statement query(db_,
                    "SELECT 1 FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID = c.R_CON_ID"
                    " WHERE k.OBJ_ID = ?1 AND c.OBJ_ID <> ?1 AND c.STATUS = 'ENABLED'");
    query.bind(1, tableId);
    return query.step();
}

}  // namespace orv::localdb
