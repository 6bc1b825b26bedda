#pragma once

// The owner of the trigger rows of the dictionary (SYS.TRIGGER$ and the
// columns of UPDATE OF in SYS.TRIGGERCOL$): what CREATE TRIGGER records, and
// enabling and disabling triggers, go through here.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orv::localdb {

struct TriggerColumn {
    std::string name;
    bool inList = false;
    std::string usage = "NONE";
};
struct TriggerRow {
    long long objectId = 0;
    std::optional<long long> tableObjectId;
    std::string triggerType;      // "BEFORE EACH ROW", ...
    std::string triggeringEvent;  // "INSERT OR UPDATE", ...
    std::optional<std::string> tableOwner;
    std::string baseObjectType;  // "TABLE", "VIEW", "SCHEMA", "DATABASE"
    std::optional<std::string> tableName;
    std::string referencingNames = "REFERENCING NEW AS NEW OLD AS OLD";
    std::optional<std::string> whenClause;
    bool enabled = true;
    std::string description;
    std::string actionType = "PL/SQL     ";
    std::string body;
    std::vector<TriggerColumn> columns;
};

// A trigger as the DML that fires it needs it.
struct StoredTrigger {
    long long objectId = 0;
    std::string owner, name;
    std::string triggerType;      // "BEFORE EACH ROW", "AFTER STATEMENT", "INSTEAD OF", ...
    std::string triggeringEvent;  // "INSERT OR UPDATE", ...
    std::string referencingNames;
    std::optional<std::string> whenClause;
    std::string actionType;  // "PL/SQL     " or "CALL"
    std::string body;
    bool valid = true;                       // compiled without errors
    std::vector<std::string> updateColumns;  // UPDATE OF
};

class TriggerStore {
  public:
    explicit TriggerStore(sqlite3* db) : db_(db) {}

    // The trigger's row and the columns it names.
    void insert(const TriggerRow& row);

    void setEnabled(long long triggerId, bool enabled);
    // ALTER TABLE ... ENABLE or DISABLE ALL TRIGGERS.
    void setEnabledOnTable(long long tableId, bool enabled);

    // Tells every session to read the triggers again (their statement caches
    // forget what they knew when the database schema changes). Each change
    // of this store announces itself; so must the dropping of a trigger and
    // a change of its status.
    void announceChange();

    // The enabled DML triggers of a table or view, in the order they were created.
    std::vector<StoredTrigger> enabledOn(long long tableId) const;

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
