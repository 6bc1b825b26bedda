#pragma once

// The owner of the trigger rows of the dictionary (SYS.TRIGGER$ and the
// columns of UPDATE OF in SYS.TRIGGERCOL$): enabling and disabling triggers
// goes through here.

#include <string>

struct sqlite3;

namespace orv::localdb {

class TriggerStore {
  public:
    explicit TriggerStore(sqlite3* db) : db_(db) {}

    void setEnabled(long long triggerId, bool enabled);
    // ALTER TABLE ... ENABLE or DISABLE ALL TRIGGERS.
    void setEnabledOnTable(long long tableId, bool enabled);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
