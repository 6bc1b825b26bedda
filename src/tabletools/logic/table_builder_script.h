#pragma once

// The table builder's design without widgets: the rows of its three lists and
// the storage choices, the checks made before a run and the DDL script
// generated from it (CREATE TABLE, the table comment, one ALTER TABLE per key
// and per check).

#include <optional>
#include <string>
#include <vector>

namespace orv::tabletools {

// The types of a column and of a key, in the order of their pick lists.
inline const std::vector<std::string> kColumnTypes = {"NUMBER", "VARCHAR2", "DATE", "CLOB", "BLOB", "LONG"};
inline const std::vector<std::string> kKeyTypes = {"PRIMARY KEY", "FOREIGN KEY", "UNIQUE"};

struct DesignColumn {
    std::string name;
    std::string type;
    std::string length;  // NUMBER and VARCHAR2 only
    bool notNull = false;
    bool unique = false;
    std::string defaultValue;
};

struct DesignKey {
    std::string name;
    std::string type;     // one of kKeyTypes
    std::string columns;  // comma-separated, as typed or picked
    std::string referencedTable;
    std::string referencedColumns;
    bool enabled = true;
};

struct DesignCheck {
    std::string name;
    std::string condition;
    bool enabled = true;
};

struct TableDesign {
    std::string owner;
    std::string table;
    std::string comment;
    std::string tablespace;  // empty: none chosen
    int pctFree = 10;
    int pctUsed = 40;
    std::string cluster;  // empty: none
    std::string clusterColumns;
    bool temporary = false;
    bool preserveRows = false;
    std::vector<DesignColumn> columns;
    std::vector<DesignKey> keys;
    std::vector<DesignCheck> checks;
};

// Whether a column of that type takes a length.
bool typeTakesLength(const std::string& type);

// The message of the first check a design fails before it may run, in the
// order the builder checks: a table name (only when asked, as the builder
// view does), some column, then the first column, key and check row with a
// required field left blank (row numbers from 1). nullopt when it may run.
std::optional<std::string> designProblem(const TableDesign& design, bool requireTableName);

// The script, one line per element. Text the user typed as a value (the
// comment, character and date defaults) has its quotes doubled.
std::vector<std::string> tableScriptLines(const TableDesign& design);

// PCTFREE and PCTUSED never add up to more than 100: the largest value each
// may take while the other holds its value.
inline int pctLimit(int other) {
    return 100 - other;
}

}  // namespace orv::tabletools
