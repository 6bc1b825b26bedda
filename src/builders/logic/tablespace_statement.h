#pragma once

// The tablespace builder's checks, which of its fields each type uses, and
// the CREATE TABLESPACE statement it generates.

#include <QString>
#include <QStringList>
#include <array>

namespace orv::builders {

// In the order of the "Tipo de tablespace" radio group.
enum class TablespaceType {
    DefaultStorage = 0,
    Autoextend = 1,
    MinimumExtent = 2,
    LocallyManaged = 3,
    Temporary = 4,
    Simple = 5
};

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

// A number field with the text of its unit list ("KB" or "MB"; empty for a
// count).
struct TablespaceValue {
    long long number = 0;
    QString unit;
};

struct TablespaceFieldInfo {
    const char* controlName;
    const char* unitControlName;  // null for the two counts
    long long start;
    const char* startUnit;
};
const std::array<TablespaceFieldInfo, kTablespaceFieldCount>& tablespaceFields();

struct TablespaceForm {
    QString name;
    QString file;
    TablespaceType type = TablespaceType::DefaultStorage;
    std::array<TablespaceValue, kTablespaceFieldCount> values;  // the start values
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

QString tablespaceCheck(const TablespaceForm& form);
// The file is written as a string literal, its quotes doubled.
QStringList tablespaceStatement(const TablespaceForm& form, int tabWidth);

}  // namespace orv::builders
