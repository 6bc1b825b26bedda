#pragma once

// The owner of the index rows of the dictionary (SYS.IND$ and the indexed
// columns in SYS.ICOL$). DDL creates, finds and drops indexes through here;
// the object row of an index stays with ObjectStore.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orv::localdb {

// One SYS.IND$ row; the defaults are those of an index created without
// storage clauses.
struct IndexRow {
    long long id = 0;
    long long tableId = 0;
    std::string indexType = "NORMAL";  // "NORMAL", "BITMAP", "NORMAL/REV", "FUNCTION-BASED NORMAL", ...
    bool unique = false;
    std::optional<std::string> tablespace;
    long long iniTrans = 2, maxTrans = 255, initialExtent = 65536, nextExtent = 1048576, minExtents = 1,
              maxExtents = 2147483645, pctFree = 10;
    std::optional<long long> pctIncrease;
    std::string logging = "YES";
    std::optional<std::string> physicalName;  // the SQLite index; none for function-based ones
};

struct IndexColumn {
    std::string name;  // a column, or the hidden SYS_NCnnnnn$ of an expression
    bool descending = false;
    std::optional<std::string> expression;
};

// An index by its object id and the SQLite index that holds it, if any.
struct PhysicalIndex {
    long long id = 0;
    std::optional<std::string> physicalName;
};

// What it takes to create the SQLite index again after its table is rebuilt.
struct IndexDefinition {
    std::string physicalName;
    bool unique = false;
    std::vector<IndexColumn> columns;
};

// An index of a table with its uniqueness and key columns in order.
struct TableIndex {
    long long id = 0;
    bool unique = false;
    std::optional<std::string> physicalName;
    std::vector<std::string> columns;
};

class IndexStore {
  public:
    explicit IndexStore(sqlite3* db) : db_(db) {}

    void insert(const IndexRow& row, const std::vector<IndexColumn>& columns);
    std::optional<PhysicalIndex> find(long long indexId) const;
    std::optional<PhysicalIndex> findByName(const std::string& owner, const std::string& name) const;
    // The indexed column names of each index of the table.
    std::vector<std::vector<std::string>> columnListsOf(long long tableId) const;
    // The indexes of the table that include the column.
    std::vector<PhysicalIndex> onColumn(long long tableId, const std::string& column) const;
    // The table's indexes that have a SQLite index.
    std::vector<IndexDefinition> physicalIndexesOf(long long tableId) const;
    void renameColumn(long long tableId, const std::string& from, const std::string& to);
    std::vector<TableIndex> indexesOf(long long tableId) const;
    void setPhysicalName(long long indexId, const std::string& physicalName);

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
