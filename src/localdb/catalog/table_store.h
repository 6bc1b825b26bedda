#pragma once

// The owner of the table rows of the dictionary (SYS.TAB$, one row of
// storage attributes per table, and SYS.COL$, the columns of tables, views
// and clusters). DDL writes tables and their columns through here; the
// engine reads columns through Catalog::findObject.

#include <optional>
#include <string>
#include <vector>

#include "localdb/sql/resolver.h"

struct sqlite3;

namespace orv::localdb {

class Catalog;

// One SYS.TAB$ row, each attribute as the dictionary shows it (NULL where
// absent, as for temporary tables).
struct TableRow {
    long long id = 0;
    std::optional<std::string> tablespace, pctFree, pctUsed, iniTrans, maxTrans, initialExtent, nextExtent,
        minExtents, maxExtents, pctIncrease, freelists, freelistGroups;
    std::string logging = "YES";
    std::string cache = "    N";
    std::optional<std::string> bufferPool, compression;
    std::string rowMovement = "DISABLED";
    std::optional<std::string> duration;  // temporary tables: "SYS$TRANSACTION" or "SYS$SESSION"
    std::string monitoring = "YES";
};

// The attributes ALTER TABLE may change; absent ones stay as they are.
struct TableAttributeChange {
    std::optional<std::string> pctFree, pctUsed, iniTrans, maxTrans, logging, cache, rowMovement, monitoring;
};

// A column with the SQLite expression of its default (empty when none).
struct StoredColumn {
    ColumnDesc desc;
    std::string defaultSql;
};

class TableStore {
  public:
    explicit TableStore(Catalog& catalog);

    void insert(const TableRow& row);
    void changeAttributes(long long tableId, const TableAttributeChange& change);
    std::optional<std::string> tablespaceOf(long long tableId) const;
    // A table placed in a cluster lives in the cluster's tablespace.
    void setTablespace(long long tableId, const std::string& tablespace);
    // Where a user's tables go when CREATE TABLE names no tablespace.
    std::string defaultTablespaceOf(const std::string& user) const;
    bool tablespaceExists(const std::string& name) const;

    std::vector<StoredColumn> columns(long long objectId) const;
    void insertColumn(long long objectId, int position, const ColumnDesc& column,
                      const std::string& defaultSql = {});
    // A new type and default text; with newDefault also the default's SQL
    // (empty: none), else that is kept.
    void modifyColumn(long long objectId, const ColumnDesc& column, bool newDefault,
                      const std::string& defaultSql);
    // Removes the columns and numbers the rest 1..n in their old order.
    void dropColumns(long long objectId, const std::vector<std::string>& names);
    void renameColumn(long long objectId, const std::string& from, const std::string& to);

  private:
    Catalog& catalog_;
    sqlite3* db_;
};

}  // namespace orv::localdb
