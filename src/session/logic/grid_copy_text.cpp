/*
 * Builds clipboard text from result cells. Each selected row, and optionally a header row, becomes
 * one tab-joined line, and a cell is quoted only when it needs to be.
 */
#include "session/logic/grid_copy_text.h"

namespace orv::session {

namespace {

void appendCell(std::string& out, const std::string& value) {
    // A cell with no tab, line break or double quote goes in as it is; a"b becomes "a""b".
    if (value.find_first_of("\t\r\n\"") == std::string::npos) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

template <typename CellOf>
void appendLine(std::string& out, const std::vector<int>& columns, CellOf cellOf) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out += '\t';
        appendCell(out, cellOf(columns[i]));
    }
    out += '\n';
}

}  // namespace

std::string gridCopyText(const oracle::ResultSet& result, const std::vector<std::size_t>& rows,
                         const std::vector<int>& columns, bool withHeaders) {
    std::string out;
    // With no columns nothing is written, not even empty lines for the rows.
    if (columns.empty()) return out;
    if (withHeaders) appendLine(out, columns, [&](int column) { return result.fields().at(column).name; });
    for (std::size_t row : rows)
        appendLine(out, columns, [&](int column) { return result.text(row, column); });
    return out;
}

}  // namespace orv::session
