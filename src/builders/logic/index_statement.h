#pragma once

// The index builder's form, the CREATE INDEX statement it generates and the
// moves between its two column lists.

#include <optional>
#include <string>
#include <vector>

namespace orv::builders {

// In the order of the "Tipo de índice" radio group.
enum class IndexKind { Simple, ReverseKey, Bitmap };

struct IndexForm {
    std::string name;
    std::string table;  // empty while no table is chosen
    IndexKind kind = IndexKind::Simple;
    std::vector<std::string> columns;  // "Columnas del índice", in index order
};

std::optional<std::string> checkIndexForm(const IndexForm& form);
std::vector<std::string> indexStatement(const IndexForm& form, int tabWidth);

// Rows of a list, ascending.
using Rows = std::vector<int>;

// Appends the entries at rows of from, in list order, to the end of to and
// removes them from from ("Agregar", "Quitar" and the double click).
void moveEntries(std::vector<std::string>& from, const Rows& rows, std::vector<std::string>& to);

// Moves every entry at rows one place up (down), working from the top (the
// bottom); nothing moves when the first (last) entry is among them. Returns
// the rows where the entries now are.
Rows moveUp(std::vector<std::string>& items, const Rows& rows);
Rows moveDown(std::vector<std::string>& items, const Rows& rows);

}  // namespace orv::builders
