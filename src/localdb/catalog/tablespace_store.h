#pragma once

// The owner of the tablespace rows of the dictionary: the tablespaces
// (SYS.TS$) and their data and temporary files (SYS.FILE$). Renaming and
// dropping a tablespace also carries the name through the rows that point at
// it (quotas, users' defaults, tables and indexes).

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace orv::localdb {

struct TablespaceRow {
    std::string name;
    std::string status = "ONLINE";
    std::string contents = "PERMANENT";
    std::string logging = "LOGGING";
    std::optional<long long> initialExtent, nextExtent;
    long long minExtents = 1;
    std::optional<long long> maxExtents, pctIncrease;
    long long minExtlen = 65536;
    std::string extentManagement = "LOCAL";
    std::string allocation = "SYSTEM";
    std::string segmentSpace = "AUTO";
    std::string forceLogging = "NO";
    bool bigfile = false;
    std::optional<std::string> retention;
};

struct DataFileRow {
    std::string name;
    long long bytes = 0;
    bool autoextend = false;
    long long maxBytes = 0;  // 0 without AUTOEXTEND
    long long incrementBlocks = 0;
    bool temporary = false;
};

// The columns of SYS.TS$ that ALTER TABLESPACE changes.
enum class TablespaceAttribute {
    Status,
    Logging,
    ForceLogging,
    Retention,
    InitialExtent,
    NextExtent,
    PctIncrease,
    MinExtents,
    MaxExtents,
    MinExtlen
};

class TablespaceStore {
  public:
    explicit TablespaceStore(sqlite3* db) : db_(db) {}

    bool exists(const std::string& name) const;
    // PERMANENT, TEMPORARY or UNDO; nothing when there is no such tablespace.
    std::optional<std::string> contents(const std::string& name) const;
    void create(const TablespaceRow& row);
    void set(const std::string& name, TablespaceAttribute attribute, const std::string& value);
    void rename(const std::string& from, const std::string& to);
    // The tablespace, its files and the quotas on it.
    void drop(const std::string& name);

    // The tables (owner, name) and whether any index lives in the tablespace.
    std::vector<std::pair<std::string, std::string>> tablesIn(const std::string& name) const;
    bool hasIndexes(const std::string& name) const;

    bool fileNameTaken(const std::string& file) const;
    void addFile(const std::string& tablespace, const DataFileRow& file);
    long long fileCount(const std::string& tablespace) const;
    // False when the tablespace has no such file.
    bool dropFile(const std::string& tablespace, const std::string& file);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
