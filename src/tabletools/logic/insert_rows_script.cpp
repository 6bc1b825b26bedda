/*
 * Builds the test-row script of the insert-rows tool. The column query gives DATA_TYPE and
 * DATA_LENGTH in column order, and testValue turns each into a literal. insertRowsScript then
 * writes one INSERT per row over several lines, with values in column order because no column list
 * is written.
 */
#include "tabletools/logic/insert_rows_script.h"

namespace orv::tabletools {

std::vector<std::string> insertRowsColumnsQuery() {
    return {"Select DATA_TYPE, DATA_LENGTH", "FROM ALL_TAB_COLUMNS", "WHERE TABLE_NAME = :TABLA",
            "AND OWNER = :OWNER", "ORDER BY COLUMN_ID"};
}

std::string testValue(const ColumnType& column, int row) {
    if (column.dataType == "DATE") return "TO_DATE('01-01-2000', 'DD-MM-YYYY')";
    if (column.dataType == "VARCHAR2")
        return column.dataLength > 3 ? "'S" + std::to_string(row) + "'" : "'S'";
    if (column.dataType == "NUMBER") return std::to_string(row);
    if (column.dataType == "CHAR") return "'C'";
    return "'U'";
}

std::vector<std::string> insertRowsScript(const std::string& table, const std::vector<ColumnType>& columns,
                                          int rows) {
    std::vector<std::string> lines;
    for (int row = 0; row < rows; ++row) {
        lines.push_back("INSERT INTO " + table + " VALUES (");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            lines.push_back(testValue(columns[i], row));
            // Each row takes 1 + 2 × columns lines, so 3 columns give 7 lines per INSERT.
            lines.push_back(i + 1 < columns.size() ? "," : ");");
        }
    }
    return lines;
}

std::string insertRowsCaption(const std::string& nodeText) {
    return "Insertar filas a " + nodeText;
}

}  // namespace orv::tabletools
