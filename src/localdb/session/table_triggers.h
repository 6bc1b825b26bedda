#pragma once

// The enabled DML triggers of one table or view, read once from the
// dictionary and kept by the session's statement cache until the schema
// changes: their bodies tokenized with the correlation names bound, and
// compiled on first firing.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/catalog/trigger_store.h"
#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_trigger_body.h"

struct sqlite3;

namespace orv::localdb {

struct LoadedTrigger {
    enum class Timing { Before, After, InsteadOf };

    StoredTrigger stored;
    Timing timing = Timing::Before;
    bool forEachRow = false;
    bool onInsert = false, onUpdate = false, onDelete = false;
    plsql::TriggerFiring firing;  // name and correlation names; the event is set per firing
    std::string bodySql;
    std::vector<Token> body;  // correlation names bound
    std::string whenSql;      // SELECT 1 FROM DUAL WHERE (condition); empty without WHEN
    std::vector<Token> when;

    // Whether a statement of this event, assigning these columns when it is
    // an UPDATE, fires the trigger (UPDATE OF names the columns it waits for).
    bool firesOn(plsql::TriggerEvent event, const std::vector<std::string>& setColumns) const;

    // The body compiled for this kind of firing: compiled on the first one
    // and kept for as long as the session keeps these triggers.
    const plsql::TriggerBody& compiledBody(plsql::Host& host, const plsql::TriggerFiring& firing) const;

  private:
    mutable std::unordered_map<std::string, std::unique_ptr<const plsql::TriggerBody>> compiled_;
};

struct TableTriggers {
    std::vector<LoadedTrigger> triggers;

    bool firesOn(plsql::TriggerEvent event) const;
};

// Null when the table has no enabled trigger.
std::shared_ptr<const TableTriggers> loadTableTriggers(sqlite3* db, long long tableId);

}  // namespace orv::localdb
