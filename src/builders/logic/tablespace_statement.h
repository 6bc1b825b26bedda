#pragma once

// The tablespace builder's form, which of its fields each type uses, and the
// CREATE TABLESPACE statement it generates.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orv::builders {

// In the order of the "Tipo de tablespace" radio group.
enum class TablespaceType { DefaultStorage, Autoextend, MinimumExtent, LocallyManaged, Temporary, Simple };

// The eight number fields, in the order of the form.
enum class TablespaceField {
    Size,
    Initial,
    Next,
    MinExtents,
    MaxExtents,
    MaxSize,
    MinimumExtent,
    UniformExtent
};
inline constexpr std::size_t kTablespaceFieldCount = 8;

// A number field with its unit list ("KB" or "MB"; empty for a count).
struct TablespaceValue {
    long long number = 0;
    std::string unit;
};

struct TablespaceFieldInfo {
    const char* controlName;
    const char* unitControlName;  // null for the two counts
    TablespaceValue start;
};
const std::array<TablespaceFieldInfo, kTablespaceFieldCount>& tablespaceFields();

struct TablespaceForm {
    std::string name;
    std::string file;
    TablespaceType type = TablespaceType::DefaultStorage;
    std::array<TablespaceValue, kTablespaceFieldCount> values;
    bool logging = false;
    bool online = true;
    bool permanent = true;
    TablespaceForm();

    TablespaceValue& operator[](TablespaceField field) { return values[static_cast<std::size_t>(field)]; }
    const TablespaceValue& operator[](TablespaceField field) const {
        return values[static_cast<std::size_t>(field)];
    }
};

// Whether a type uses a number field (with its unit list), and the boxes
// LOGGING, ONLINE and PERMANENT.
bool tablespaceUsesField(TablespaceType type, TablespaceField field);
bool tablespaceUsesBoxes(TablespaceType type);

std::optional<std::string> checkTablespaceForm(const TablespaceForm& form);
// The file is written as a string literal, its quotes doubled.
std::vector<std::string> tablespaceStatement(const TablespaceForm& form, int tabWidth);

}  // namespace orv::builders
