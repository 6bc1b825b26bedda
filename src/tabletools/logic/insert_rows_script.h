#pragma once

// The test rows of "Insertar filas": one INSERT per row, each column given a
// value made from the row number and the column's type, written as the lines
// the session's script runner runs.

#include <string>
#include <vector>

namespace orv::tabletools {

// The columns' DATA_TYPE and DATA_LENGTH in COLUMN_ID order, for the owner
// and name bound as :OWNER and :TABLA.
std::vector<std::string> insertRowsColumnsQuery();

struct ColumnType {
    std::string dataType;
    long long dataLength = 0;
};

// The value line of a column in row n: 'S<n>' for a VARCHAR2 longer than 3,
// 'S' for a shorter one, n for a NUMBER, 'C' for a CHAR, 'U' for any other
// type, and for a DATE a literal that reads the same in every date language
// and format (1 January 2000).
std::string testValue(const ColumnType& column, int row);

// The lines of `rows` statements "INSERT INTO <table> VALUES (", a value line
// per column each followed by "," or, after the last, ");". `table` is the
// table as a statement names it.
std::vector<std::string> insertRowsScript(const std::string& table, const std::vector<ColumnType>& columns,
                                          int rows);

// "Insertar filas a " + the node's text.
std::string insertRowsCaption(const std::string& nodeText);
// Shown when any statement of the script failed (the trailing blank is part of it).
inline constexpr const char* kInsertRowsFailed =
    "Existe alguna clave for\u00E1nea NOT NULL que impide la inserci\u00F3n de filas. ";
inline constexpr int kMaxInsertRows = 1000;

}  // namespace orv::tabletools
