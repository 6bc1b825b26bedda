/*
 * Keeps trigger rows in SYS.TRIGGER$ and their UPDATE OF columns in SYS.TRIGGERCOL$, and loads the
 * enabled triggers of a table for firing. Each writing method ends with announceChange, which
 * alters the SQLite schema so that other connections notice and reload. enabledOn reads in two
 * passes: the trigger rows joined with SYS.OBJ$ first, then the column list of each trigger with
 * one reused statement.
 */
#include "localdb/catalog/trigger_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

// Creating and then dropping a view changes the SQLite schema, which invalidates prepared
// statements on other connections. The CREATE fails if a view of this name is already there.
void TriggerStore::announceChange() {
    catalog_sql::exec(db_, "CREATE VIEW \"ORV$TRIGGERS_CHANGED\" AS SELECT 1");
    catalog_sql::exec(db_, "DROP VIEW \"ORV$TRIGGERS_CHANGED\"");
}

void TriggerStore::setEnabled(long long triggerId, bool enabled) {
    Statement update(db_, "UPDATE \"SYS.TRIGGER$\" SET STATUS = ?2 WHERE OBJ_ID = ?1");
    // This STATUS is the enabled flag in SYS.TRIGGER$; whether the trigger compiled is kept
    // separately in the STATUS of SYS.OBJ$.
    update.bind(1, triggerId).bind(2, enabled ? "ENABLED" : "DISABLED").run();
    announceChange();
}

void TriggerStore::setEnabledOnTable(long long tableId, bool enabled) {
    Statement update(db_, "UPDATE \"SYS.TRIGGER$\" SET STATUS = ?2 WHERE TABLE_OBJ_ID = ?1");
    // Every trigger whose TABLE_OBJ_ID equals tableId is switched in one statement.
    update.bind(1, tableId).bind(2, enabled ? "ENABLED" : "DISABLED").run();
    announceChange();
}

void TriggerStore::insert(const TriggerRow& row) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.TRIGGER$\" (OBJ_ID, TABLE_OBJ_ID, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER,"
        " BASE_OBJECT_TYPE, TABLE_NAME, COLUMN_NAME, REFERENCING_NAMES, WHEN_CLAUSE, STATUS, DESCRIPTION,"
        " ACTION_TYPE, TRIGGER_BODY) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, NULL, ?8, ?9, ?10, ?11, ?12, ?13)");
    insert.bind(1, row.objectId);
    // A trigger with no table id is stored with NULL, which the equality filter in enabledOn never
    // matches. COLUMN_NAME is always written as NULL.
    if (row.tableObjectId)
        insert.bind(2, *row.tableObjectId);
    else
        insert.bindNull(2);
    insert.bind(3, row.triggerType)
        .bind(4, row.triggeringEvent)
        .bind(5, row.tableOwner)
        .bind(6, row.baseObjectType)
        .bind(7, row.tableName)
        .bind(8, row.referencingNames)
        .bind(9, row.whenClause)
        .bind(10, row.enabled ? "ENABLED" : "DISABLED")
        .bind(11, row.description)
        .bind(12, row.actionType)
        .bind(13, row.body)
        .run();
    // One prepared insert serves every column; reset after each run lets the next bind and run
    // start again.
    Statement column(db_,
                     "INSERT INTO \"SYS.TRIGGERCOL$\" (OBJ_ID, COLUMN_NAME, COLUMN_LIST, COLUMN_USAGE)"
                     " VALUES (?1, ?2, ?3, ?4)");
    for (const TriggerColumn& c : row.columns) {
        column.bind(1, row.objectId).bind(2, c.name).bind(3, c.inList ? "YES" : "NO").bind(4, c.usage).run();
        column.reset();
    }
    // Announced once, after the trigger row and all of its column rows are written.
    announceChange();
}

// Only rows with TRIGGER$.STATUS 'ENABLED' are returned, and valid is true only when the object's
// STATUS is exactly 'VALID'. The order is by OBJ_ID.
std::vector<StoredTrigger> TriggerStore::enabledOn(long long tableId) const {
    Statement select(
        db_,
        "SELECT t.OBJ_ID, o.OWNER, o.NAME, t.TRIGGER_TYPE, t.TRIGGERING_EVENT, t.REFERENCING_NAMES,"
        " t.WHEN_CLAUSE, t.ACTION_TYPE, t.TRIGGER_BODY, o.STATUS FROM \"SYS.TRIGGER$\" t"
        " JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = t.OBJ_ID"
        " WHERE t.TABLE_OBJ_ID = ?1 AND t.STATUS = 'ENABLED' ORDER BY t.OBJ_ID");
    select.bind(1, tableId);
    std::vector<StoredTrigger> triggers;
    while (select.step()) {
        StoredTrigger t;
        t.objectId = select.integer(0);
        t.owner = select.text(1);
        t.name = select.text(2);
        t.triggerType = select.text(3);
        t.triggeringEvent = select.text(4);
        t.referencingNames = select.text(5);
        t.whenClause = select.optText(6);
        t.actionType = select.text(7);
        t.body = select.text(8);
        t.valid = select.text(9) == "VALID";
        triggers.push_back(std::move(t));
    }
    // Only columns named in UPDATE OF (COLUMN_LIST 'YES') are loaded, sorted by name rather than
    // in the order written. This pass runs after the first query has finished stepping.
    Statement columns(db_,
                      "SELECT COLUMN_NAME FROM \"SYS.TRIGGERCOL$\" WHERE OBJ_ID = ?1 AND COLUMN_LIST = 'YES'"
                      " ORDER BY COLUMN_NAME");
    for (StoredTrigger& t : triggers) {
        columns.bind(1, t.objectId);
        while (columns.step())
            t.updateColumns.push_back(columns.text(0));
        columns.reset();
    }
    return triggers;
}

}  // namespace orv::localdb
