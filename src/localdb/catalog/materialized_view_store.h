#pragma once

// The owner of the materialized view rows of the dictionary (SYS.MVIEW$, one
// row per view with its query, refresh options and container table, and
// SYS.MLOG$, the logs of their master tables).

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace orv::localdb {

// One SYS.MVIEW$ row as CREATE MATERIALIZED VIEW writes it.
struct MaterializedViewRow {
    long long id = 0;
    long long tableId = 0;  // the container table of its rows
    std::string query;
    std::optional<std::string> masterOwner, master;  // the first table the query reads
    bool updatable = false, rewrite = false, withRowid = false;
    std::string refreshMode = "DEMAND";   // "DEMAND", "COMMIT", "NEVER"
    std::string refreshMethod = "FORCE";  // "FORCE", "FAST", "COMPLETE", "NEVER"
    std::string buildMode = "IMMEDIATE";  // "IMMEDIATE", "DEFERRED"
    bool fastRefreshable = false;
    std::optional<std::string> startWith, next;
};

// What a refresh needs to know of a view.
struct MaterializedViewRef {
    long long id = 0;
    long long tableId = 0;
    std::string query;
    std::string refreshMethod;
    bool fastRefreshable = false;
};

// One SYS.MLOG$ row.
struct MaterializedViewLogRow {
    std::string masterOwner, master, logTable;
    bool rowids = false, primaryKey = false, objectId = false, filterColumns = false, sequence = false,
         newValues = false;
};

class MaterializedViewStore {
  public:
    explicit MaterializedViewStore(sqlite3* db) : db_(db) {}

    // A built view shows a complete refresh now; a deferred one is unusable.
    void insert(const MaterializedViewRow& row);
    std::optional<MaterializedViewRef> find(const std::string& owner, const std::string& name) const;
    // True when the table holds the rows of a materialized view (only of one
    // that is not FOR UPDATE when asked).
    bool holdsViewRows(long long tableId, bool readOnlyOnly = false) const;
    void setRefreshed(long long id, const std::string& refreshType);
    // The REFRESH ... ON COMMIT views whose master table exists, oldest first.
    std::vector<std::pair<std::string, std::string>> onCommitViews() const;

    bool hasLog(const std::string& owner, const std::string& table) const;
    // The log, and views of the master become fast refreshable.
    void insertLog(const MaterializedViewLogRow& row);
    void removeLog(const std::string& owner, const std::string& table);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
