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

class TriggerStore {
  public:
    explicit TriggerStore(sqlite3* db) : db_(db) {}

    // The trigger's row and the columns it names.
    void insert(const TriggerRow& row);

    void setEnabled(long long triggerId, bool enabled);
    // ALTER TABLE ... ENABLE or DISABLE ALL TRIGGERS.
    void setEnabledOnTable(long long tableId, bool enabled);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
