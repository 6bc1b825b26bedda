#pragma once

// The relational outline of chosen tables of the user's schema: for each
// table its primary-key columns, its other columns and one line per foreign
// key pointing at the referenced table and columns; referenced tables can be
// followed and outlined in their turn.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::oracle {
class Session;
}

namespace orv::tabletools {

struct OutlineForeignKey {
    std::vector<std::string> columns;  // in key position order
    std::string referencedTable;
    std::vector<std::string> referencedColumns;
    bool operator==(const OutlineForeignKey&) const = default;
};

struct TableOutline {
    std::vector<std::string> primaryKeyColumns;
    std::vector<std::string> otherColumns;  // neither in the primary key nor in a foreign key
    std::vector<OutlineForeignKey> foreignKeys;
    bool operator==(const TableOutline&) const = default;
};

// What the outline says of one table; nullopt when the name is not a table of
// the connected user.
using OutlineReader = std::function<std::optional<TableOutline>(const std::string& name)>;

struct StructureReport {
    std::vector<std::string> lines;
    std::vector<std::string> tables;  // the names reported, with the referenced ones appended
};

// The report of the tables in order. With followReferences, each referenced
// table not yet in the list (letter case ignored) is appended and reported in
// its turn. A name the reader does not know gets its "no existe" line.
StructureReport structureReport(std::vector<std::string> tables, bool followReferences,
                                const OutlineReader& reader);

// The block of one table: "NAME:", the underline, "*" key columns, " " other
// columns, the foreign-key lines, two empty lines.
std::vector<std::string> outlineBlock(const std::string& name, const TableOutline& outline);

// The report read from the session's dictionary.
StructureReport structureReport(oracle::Session& session, std::vector<std::string> tables,
                                bool followReferences);

// Reads the outline of a table of the session's user (USER_ views).
std::optional<TableOutline> readTableOutline(oracle::Session& session, const std::string& name);

}  // namespace orv::tabletools
