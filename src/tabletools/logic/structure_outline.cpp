/*
 * Builds a plain-text outline of tables of the connected user's schema. readTableOutline asks the
 * USER_ dictionary views for one table's primary-key columns, other columns and foreign keys;
 * outlineBlock formats one outline; structureReport walks the list of names, reading each through
 * an OutlineReader and, when asked, appending the tables the foreign keys point at. The session
 * overload of structureReport plugs readTableOutline in as the reader, while the other takes any
 * reader.
 */
#include "tabletools/logic/structure_outline.h"

#include <algorithm>

#include "base/utf8_text.h"
#include "tabletools/logic/reconstruction_lookup.h"

namespace orv::tabletools {

namespace {

// The arrow's dots are middle dots.
const char* const kArrow = " -\u00B7-\u00B7-> ";

// Compares names upper-cased with base::utf8Upper, so "pedidos" and "PEDIDOS" count as the same
// table.
bool listHolds(const std::vector<std::string>& tables, const std::string& name) {
    const std::string wanted = base::utf8Upper(name);
    return std::any_of(tables.begin(), tables.end(),
                       [&wanted](const std::string& table) { return base::utf8Upper(table) == wanted; });
}

// One value per row, empty where the column is NULL or absent.
std::vector<std::string> column(const std::vector<DictionaryRow>& rows, const std::string& name) {
    std::vector<std::string> values;
    for (const DictionaryRow& row : rows)
        values.push_back(text(row, name));
    return values;
}

}  // namespace

std::vector<std::string> outlineBlock(const std::string& name, const TableOutline& outline) {
    // The underline is one character longer than the name to cover the colon: "EMP:" gets "----".
    std::vector<std::string> lines = {name + ":", std::string(base::utf8Length(name) + 1, '-')};
    for (const std::string& key : outline.primaryKeyColumns)
        lines.push_back("*" + key);
    for (const std::string& other : outline.otherColumns)
        lines.push_back(" " + other);
    for (const OutlineForeignKey& key : outline.foreignKeys)
        lines.push_back(" " + joined(key.columns, ", ") + kArrow + key.referencedTable + "(" +
                        joined(key.referencedColumns, " ,") + ")");
    // Two empty lines separate this block from the next one in the report.
    lines.push_back("");
    lines.push_back("");
    return lines;
}

StructureReport structureReport(std::vector<std::string> tables, bool followReferences,
                                const OutlineReader& reader) {
    StructureReport report;
    report.lines = {"Fichero generado autom\u00E1ticamente por Orvane 2", ""};
    // The list grows while it is walked.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // Copied rather than referenced: the push_back further down can reallocate tables and
        // would leave a reference dangling.
        const std::string name = tables[i];
        std::optional<TableOutline> outline = reader(name);
        if (!outline) {
            // The missing name stays in tables and is reported by this line only.
            report.lines.push_back("La tabla \"" + name + "\" no existe");
            continue;
        }
        std::vector<std::string> block = outlineBlock(name, *outline);
        report.lines.insert(report.lines.end(), block.begin(), block.end());
        if (!followReferences) continue;
        for (const OutlineForeignKey& key : outline->foreignKeys)
            if (!listHolds(tables, key.referencedTable)) tables.push_back(key.referencedTable);
    }
    // The returned tables include the names that were appended and those that were not found.
    report.tables = std::move(tables);
    return report;
}

StructureReport structureReport(oracle::Session& session, std::vector<std::string> tables,
                                bool followReferences) {
    return structureReport(std::move(tables), followReferences,
                           [&session](const std::string& name) { return readTableOutline(session, name); });
}

std::optional<TableOutline> readTableOutline(oracle::Session& session, const std::string& name) {
    const StringBinds table = {{"TABLA", name}};
    std::vector<DictionaryRow> found = lookupRows(
        session, {"SELECT TABLE_NAME", "FROM USER_TABLES", "WHERE UPPER(TABLE_NAME) = UPPER(:TABLA)"}, table);
    if (found.size() != 1) return std::nullopt;
    // Later queries compare TABLE_NAME exactly, so they are bound to the name as the dictionary
    // stores it, not as typed.
    const StringBinds exact = {{"TABLA", text(found.front(), "TABLE_NAME")}};

    TableOutline outline;
    // The primary-key columns come out in key position order.
    outline.primaryKeyColumns =
        column(lookupRows(session,
                          {"SELECT CC.COLUMN_NAME", "FROM USER_CONS_COLUMNS CC, USER_CONSTRAINTS C",
                           "WHERE C.TABLE_NAME = :TABLA", "  AND CC.TABLE_NAME = C.TABLE_NAME",
                           "  AND CC.CONSTRAINT_NAME = C.CONSTRAINT_NAME", "  AND C.CONSTRAINT_TYPE = 'P'",
                           "ORDER BY CC.POSITION"},
                          exact),
               "COLUMN_NAME");
    // The columns of no primary or foreign key, in the table's column order.
    outline.otherColumns =
        column(lookupRows(session,
                          {"SELECT COLUMN_NAME", "FROM USER_TAB_COLUMNS", "WHERE TABLE_NAME = :TABLA",
                           "  AND COLUMN_NAME NOT IN (", "    SELECT CC.COLUMN_NAME",
                           "    FROM USER_CONS_COLUMNS CC, USER_CONSTRAINTS C",
                           "    WHERE C.TABLE_NAME = :TABLA", "      AND CC.TABLE_NAME = C.TABLE_NAME",
                           "      AND CC.CONSTRAINT_NAME = C.CONSTRAINT_NAME",
                           "      AND C.CONSTRAINT_TYPE IN ('P', 'R'))", "ORDER BY COLUMN_ID"},
                          exact),
               "COLUMN_NAME");

    // One foreign key per run of rows of the same constraint.
    std::string current;
    // The ordering keeps all rows of one constraint together, by position, so a change of
    // CONSTRAINT_NAME marks the start of the next key.
    for (const DictionaryRow& row :
         lookupRows(session,
                    {"SELECT C.CONSTRAINT_NAME, C.R_CONSTRAINT_NAME, CC.COLUMN_NAME",
                     "FROM USER_CONS_COLUMNS CC, USER_CONSTRAINTS C", "WHERE C.TABLE_NAME = :TABLA",
                     "  AND CC.TABLE_NAME = C.TABLE_NAME", "  AND CC.CONSTRAINT_NAME = C.CONSTRAINT_NAME",
                     "  AND C.CONSTRAINT_TYPE = 'R'",
                     "ORDER BY C.R_CONSTRAINT_NAME, C.CONSTRAINT_NAME, CC.POSITION"},
                    exact)) {
        // The empty check also starts the first key, when current still holds no name.
        if (outline.foreignKeys.empty() || text(row, "CONSTRAINT_NAME") != current) {
            current = text(row, "CONSTRAINT_NAME");
            OutlineForeignKey key;
            // Both look-ups for the referenced side use the name of the constraint the key points
            // at.
            const StringBinds referenced = {{"RESTRICCION", text(row, "R_CONSTRAINT_NAME")}};
            std::vector<std::string> tables = column(lookupRows(session,
                                                                {"SELECT TABLE_NAME", "FROM USER_CONSTRAINTS",
                                                                 "WHERE CONSTRAINT_NAME = :RESTRICCION"},
                                                                referenced),
                                                     "TABLE_NAME");
            // When the referenced constraint is not found in USER_CONSTRAINTS, referencedTable
            // stays empty.
            if (!tables.empty()) key.referencedTable = tables.front();
            key.referencedColumns =
                column(lookupRows(session,
                                  {"SELECT COLUMN_NAME", "FROM USER_CONS_COLUMNS",
                                   "WHERE CONSTRAINT_NAME = :RESTRICCION", "ORDER BY POSITION"},
                                  referenced),
                       "COLUMN_NAME");
            outline.foreignKeys.push_back(std::move(key));
        }
        // Each row appends its column to the key being built, which is the last one in the list.
        outline.foreignKeys.back().columns.push_back(text(row, "COLUMN_NAME"));
    }
    return outline;
}

}  // namespace orv::tabletools
