#pragma once

// The owner of the dictionary rows of how a table is laid out: index
// organisation (SYS.TABORG$) and partitioning (SYS.PARTOBJ$, one row per
// partitioned table, and SYS.TABPART$, one row per partition). The rows of a
// partitioned table are kept together in its one physical table.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orv::localdb {

struct PartitionRow {
    std::string name;
    std::optional<std::string> highValue;  // as written: "MAXVALUE", "'A', 'B'", none for HASH
    std::optional<std::string> tablespace;
};

struct PartitioningRow {
    std::string type;  // "RANGE", "LIST", "HASH"
    std::vector<std::string> keyColumns;
    std::optional<std::string> interval;  // INTERVAL (expr), as written
    std::optional<std::string> defaultTablespace;
    std::vector<PartitionRow> partitions;
};

class TableLayoutStore {
  public:
    explicit TableLayoutStore(sqlite3* db) : db_(db) {}

    void setIndexOrganized(long long tableId);
    void insertPartitioning(long long tableId, const PartitioningRow& partitioning);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
