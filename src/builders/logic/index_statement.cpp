#include "builders/logic/index_statement.h"

#include <algorithm>
#include <utility>

#include "builders/logic/statement_text.h"

namespace orv::builders {

std::optional<std::string> checkIndexForm(const IndexForm& form) {
    if (form.name.empty()) return "Debe introducir un nombre para el índice";
    if (form.table.empty()) return "Debe seleccionar una tabla";
    if (form.columns.empty()) return "Debe haber al menos una columna en el índice";
    return std::nullopt;
}

std::vector<std::string> indexStatement(const IndexForm& form, int tabWidth) {
    const std::string in = indent(tabWidth);
    std::string columns;
    for (const std::string& column : form.columns)
        columns += (columns.empty() ? "" : ", ") + column;
    std::vector<std::string> lines = {
        (form.kind == IndexKind::Bitmap ? "CREATE BITMAP INDEX " : "CREATE INDEX ") + form.name,
        in + "ON " + form.table + " (" + columns + ")"};
    if (form.kind == IndexKind::ReverseKey) lines.push_back(in + "REVERSE");
    closeStatement(lines);
    return lines;
}

void moveEntries(std::vector<std::string>& from, const Rows& rows, std::vector<std::string>& to) {
    for (int row : rows)
        to.push_back(from[static_cast<std::size_t>(row)]);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        from.erase(from.begin() + *row);
}

Rows moveUp(std::vector<std::string>& items, const Rows& rows) {
    if (rows.empty() || rows.front() == 0) return rows;
    Rows moved;
    for (int row : rows) {
        std::swap(items[static_cast<std::size_t>(row) - 1], items[static_cast<std::size_t>(row)]);
        moved.push_back(row - 1);
    }
    return moved;
}

Rows moveDown(std::vector<std::string>& items, const Rows& rows) {
    if (rows.empty() || rows.back() + 1 >= static_cast<int>(items.size())) return rows;
    Rows moved(rows.size());
    for (std::size_t i = rows.size(); i-- > 0;) {
        const auto row = static_cast<std::size_t>(rows[i]);
        std::swap(items[row], items[row + 1]);
        moved[i] = rows[i] + 1;
    }
    return moved;
}

}  // namespace orv::builders
