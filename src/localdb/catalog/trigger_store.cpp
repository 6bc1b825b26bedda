#include "localdb/catalog/trigger_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

void TriggerStore::setEnabled(long long triggerId, bool enabled) {
    Statement update(db_, "UPDATE \"SYS.TRIGGER$\" SET STATUS = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, triggerId).bind(2, enabled ? "ENABLED" : "DISABLED").run();
}

void TriggerStore::setEnabledOnTable(long long tableId, bool enabled) {
    Statement update(db_, "UPDATE \"SYS.TRIGGER$\" SET STATUS = ?2 WHERE TABLE_OBJ_ID = ?1");
    update.bind(1, tableId).bind(2, enabled ? "ENABLED" : "DISABLED").run();
}

void TriggerStore::insert(const TriggerRow& row) {
    Statement insert(
        db_,
        "INSERT INTO \"SYS.TRIGGER$\" (OBJ_ID, TABLE_OBJ_ID, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER,"
        " BASE_OBJECT_TYPE, TABLE_NAME, COLUMN_NAME, REFERENCING_NAMES, WHEN_CLAUSE, STATUS, DESCRIPTION,"
        " ACTION_TYPE, TRIGGER_BODY) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, NULL, ?8, ?9, ?10, ?11, ?12, ?13)");
    insert.bind(1, row.objectId);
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
    Statement column(db_,
                     "INSERT INTO \"SYS.TRIGGERCOL$\" (OBJ_ID, COLUMN_NAME, COLUMN_LIST, COLUMN_USAGE)"
                     " VALUES (?1, ?2, ?3, ?4)");
    for (const TriggerColumn& c : row.columns) {
        column.bind(1, row.objectId).bind(2, c.name).bind(3, c.inList ? "YES" : "NO").bind(4, c.usage).run();
        column.reset();
    }
}

}  // namespace orv::localdb
