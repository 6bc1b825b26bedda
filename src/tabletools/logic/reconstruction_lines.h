#pragma once

// The CREATE TABLE statement rebuilt from what the dictionary says of a table:
// the definition read (plain values) and the text lines written from it.

#include <optional>
#include <string>
#include <vector>

namespace orv::tabletools {

struct ColumnDefinition {
    std::string name;
    std::string dataType;                    // as the dictionary spells it
    std::optional<std::string> precision;    // DATA_PRECISION
    std::optional<std::string> scale;        // DATA_SCALE
    std::string length;                      // DATA_LENGTH
    std::optional<std::string> defaultText;  // DATA_DEFAULT as stored
    std::optional<std::string> comment;
};

struct ConstraintDefinition {
    enum class Kind { PrimaryKey, Unique, Check, ForeignKey };
    Kind kind = Kind::PrimaryKey;
    std::string name;
    std::vector<std::string> columns;  // keys: in key position order
    std::string condition;             // checks: SEARCH_CONDITION as stored
    std::string referencedTable;       // foreign keys: the table of the referenced key
    std::string referencedOwner;       // foreign keys: its owner
    std::vector<std::string> referencedColumns;
    bool enabled = true;
};

struct TableDefinition {
    std::string owner;
    std::string name;
    std::optional<std::string> comment;
    // A global temporary table: whether its rows outlive a commit.
    enum class Temporary { No, DeleteRows, PreserveRows };
    Temporary temporary = Temporary::No;
    std::vector<ColumnDefinition> columns;          // in COLUMN_ID order
    std::vector<ConstraintDefinition> constraints;  // any order; written by kind
};

// The type as written in the column line: NUMBER(p, s), NUMBER(p) without a
// scale, NUMBER(*, s) without a precision, NUMBER without either; the
// character and raw types with their length; any other type as spelled.
std::string columnTypeText(const ColumnDefinition& column);

// The whole text: the heading line, two empty lines, the table comment, the
// CREATE TABLE line, the aligned column lines, the constraint lines (primary
// keys, unique keys, checks, foreign keys) and ");" (a temporary table is
// created as one, with its ON COMMIT clause). indentWidth is the number
// of blanks of one indent.
std::vector<std::string> reconstructionLines(const TableDefinition& table, int indentWidth);

}  // namespace orv::tabletools
