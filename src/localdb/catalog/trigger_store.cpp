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

}  // namespace orv::localdb
