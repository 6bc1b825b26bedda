/*
 * Reads from the data dictionary what is needed to rebuild a table's definition. resolveTable
 * turns a name the user typed into one owner and table, or nothing when there is no match or more
 * than one. readTableDefinition then gathers the table's comment, its temporary mode, its columns
 * with their comments, and its constraints with their columns. For foreign keys it also reads the
 * referenced key. Every read goes through lookupRows with named binds, so names never enter the
 * statement text.
 */
#include "tabletools/logic/reconstruction_dictionary.h"

#include <map>

#include "base/utf8_text.h"
#include "oracle/session.h"
#include "tabletools/logic/reconstruction_lookup.h"

namespace orv::tabletools {

namespace {

using Kind = ConstraintDefinition::Kind;

// A column counts as absent when the row lacks it, holds null or holds an empty string, so
// optional fields stay unset rather than empty.
std::optional<std::string> nonEmpty(const DictionaryRow& row, const std::string& column) {
    auto found = row.find(column);
    if (found == row.end() || !found->second || found->second->empty()) return std::nullopt;
    return found->second;
}

// Binds shared by every per-table lookup here; those statements must name exactly :PROPIETARIO and
// :TABLA.
StringBinds ownerAndTable(const QualifiedTable& table) {
    return {{"PROPIETARIO", table.owner}, {"TABLA", table.name}};
}

// Only primary key, unique, check and foreign key constraints are rebuilt; any other type letter
// yields nothing and readConstraints skips that row.
std::optional<Kind> kindOf(const std::string& type) {
    if (type == "P") return Kind::PrimaryKey;
    if (type == "U") return Kind::Unique;
    if (type == "C") return Kind::Check;
    if (type == "R") return Kind::ForeignKey;
    return std::nullopt;
}

std::vector<ColumnDefinition> readColumns(oracle::Session& session, const QualifiedTable& table) {
    // Comments are read first into a map keyed by column name, so the ordered column query below
    // can attach them by name.
    std::map<std::string, std::string> comments;
    for (const DictionaryRow& row : lookupRows(session,
                                               {"SELECT COLUMN_NAME, COMMENTS", "FROM ALL_COL_COMMENTS",
                                                "WHERE OWNER = :PROPIETARIO", "  AND TABLE_NAME = :TABLA"},
                                               ownerAndTable(table)))
        if (auto comment = nonEmpty(row, "COMMENTS")) comments[text(row, "COLUMN_NAME")] = *comment;

    std::vector<ColumnDefinition> columns;
    for (const DictionaryRow& row :
         lookupRows(session,
                    {"SELECT COLUMN_NAME, DATA_TYPE, DATA_PRECISION, DATA_SCALE, DATA_LENGTH, DATA_DEFAULT",
                     "FROM ALL_TAB_COLUMNS", "WHERE OWNER = :PROPIETARIO", "  AND TABLE_NAME = :TABLA",
                     "ORDER BY COLUMN_ID"},
                    ownerAndTable(table))) {
        ColumnDefinition column;
        column.name = text(row, "COLUMN_NAME");
        column.dataType = text(row, "DATA_TYPE");
        // Precision, scale and default are optional because the dictionary leaves them null for
        // many types; the length is always taken as text.
        column.precision = nonEmpty(row, "DATA_PRECISION");
        column.scale = nonEmpty(row, "DATA_SCALE");
        column.length = text(row, "DATA_LENGTH");
        column.defaultText = nonEmpty(row, "DATA_DEFAULT");
        auto comment = comments.find(column.name);
        // A column whose name is not in the comment map keeps its comment unset.
        if (comment != comments.end()) column.comment = comment->second;
        columns.push_back(std::move(column));
    }
    return columns;
}

// The columns of each constraint of the table, in key position order.
std::map<std::string, std::vector<std::string>> readConstraintColumns(oracle::Session& session,
                                                                      const QualifiedTable& table) {
    // Rows arrive sorted by constraint and then position, so appending keeps each list in key
    // order: a key on (B, A) reads back as B, A.
    std::map<std::string, std::vector<std::string>> columns;
    for (const DictionaryRow& row : lookupRows(
             session,
             {"SELECT CONSTRAINT_NAME, COLUMN_NAME", "FROM ALL_CONS_COLUMNS", "WHERE OWNER = :PROPIETARIO",
              "  AND TABLE_NAME = :TABLA", "ORDER BY CONSTRAINT_NAME, POSITION"},
             ownerAndTable(table)))
        columns[text(row, "CONSTRAINT_NAME")].push_back(text(row, "COLUMN_NAME"));
    return columns;
}

// The table and columns of the key a foreign key references.
void readReferencedKey(oracle::Session& session, const std::string& owner, const std::string& keyName,
                       ConstraintDefinition& foreignKey) {
    // The owner is set before the lookups, so it is filled even when neither query returns a row.
    const StringBinds binds = {{"PROPIETARIO", owner}, {"RESTRICCION", keyName}};
    foreignKey.referencedOwner = owner;
    // With several rows the last table name would be kept; with none, referencedTable keeps its
    // earlier value.
    for (const DictionaryRow& row :
         lookupRows(session,
                    {"SELECT TABLE_NAME", "FROM ALL_CONSTRAINTS", "WHERE OWNER = :PROPIETARIO",
                     "  AND CONSTRAINT_NAME = :RESTRICCION"},
                    binds))
        foreignKey.referencedTable = text(row, "TABLE_NAME");
    // Sorted by POSITION so the referenced columns pair in order with the foreign key's own
    // columns.
    for (const DictionaryRow& row :
         lookupRows(session,
                    {"SELECT COLUMN_NAME", "FROM ALL_CONS_COLUMNS", "WHERE OWNER = :PROPIETARIO",
                     "  AND CONSTRAINT_NAME = :RESTRICCION", "ORDER BY POSITION"},
                    binds))
        foreignKey.referencedColumns.push_back(text(row, "COLUMN_NAME"));
}

std::vector<ConstraintDefinition> readConstraints(oracle::Session& session, const QualifiedTable& table) {
    // All constraint columns are read in one query up front rather than once per constraint.
    std::map<std::string, std::vector<std::string>> columns = readConstraintColumns(session, table);
    std::vector<ConstraintDefinition> constraints;
    for (const DictionaryRow& row :
         lookupRows(session,
                    {"SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, SEARCH_CONDITION,",
                     "       R_OWNER, R_CONSTRAINT_NAME, STATUS", "FROM ALL_CONSTRAINTS",
                     "WHERE OWNER = :PROPIETARIO", "  AND TABLE_NAME = :TABLA"},
                    ownerAndTable(table))) {
        std::optional<Kind> kind = kindOf(text(row, "CONSTRAINT_TYPE"));
        if (!kind) continue;
        ConstraintDefinition constraint;
        constraint.kind = *kind;
        constraint.name = text(row, "CONSTRAINT_NAME");
        // operator[] yields an empty list for a constraint name that has no column rows.
        constraint.columns = columns[constraint.name];
        constraint.condition = text(row, "SEARCH_CONDITION");
        // Any status other than DISABLED, an empty one included, counts as enabled.
        constraint.enabled = text(row, "STATUS") != "DISABLED";
        if (*kind == Kind::ForeignKey) {
            std::string referencedOwner = text(row, "R_OWNER");
            // An empty referenced owner falls back to the table's own owner.
            if (referencedOwner.empty()) referencedOwner = table.owner;
            readReferencedKey(session, referencedOwner, text(row, "R_CONSTRAINT_NAME"), constraint);
        }
        constraints.push_back(std::move(constraint));
    }
    return constraints;
}

}  // namespace

std::optional<QualifiedTable> resolveTable(oracle::Session& session, const std::string& typed) {
    std::string owner;
    std::string name = typed;
    // Only the first dot splits: HR.EMP gives owner HR and name EMP.
    const std::size_t dot = typed.find('.');
    if (dot != std::string::npos) {
        // The owner is upper-cased to match upper-cased dictionary owners; the name keeps its
        // typed case because the query compares both sides in upper case.
        owner = base::utf8Upper(typed.substr(0, dot));
        name = typed.substr(dot + 1);
    }
    std::vector<QualifiedTable> found;
    // Every visible table of that name, in any schema and matched case-insensitively, is collected
    // before one is chosen.
    for (const DictionaryRow& row : lookupRows(
             session,
             {"SELECT OWNER, TABLE_NAME", "FROM ALL_TABLES", "WHERE UPPER(TABLE_NAME) = UPPER(:TABLA)"},
             {{"TABLA", name}}))
        found.push_back({text(row, "OWNER"), text(row, "TABLE_NAME")});

    // Yields the schema's single match, or nothing when it has none or more than one, as when HR
    // owns both EMP and Emp.
    auto onlyOneOf = [&found](const std::string& schema) -> std::optional<QualifiedTable> {
        std::optional<QualifiedTable> match;
        for (const QualifiedTable& table : found) {
            if (base::utf8Upper(table.owner) != schema) continue;
            if (match) return std::nullopt;
            match = table;
        }
        return match;
    };
    // An explicit owner decides alone. Without one, the connected user's table wins, then a table
    // found in a single schema; otherwise the name is unknown or ambiguous.
    if (!owner.empty()) return onlyOneOf(owner);
    if (auto own = onlyOneOf(session.connectedUser())) return own;
    if (found.size() == 1) return found.front();
    return std::nullopt;
}

TableDefinition readTableDefinition(oracle::Session& session, const QualifiedTable& table) {
    TableDefinition definition;
    definition.owner = table.owner;
    definition.name = table.name;
    // An absent or empty table comment leaves comment unset.
    for (const DictionaryRow& row : lookupRows(session,
                                               {"SELECT COMMENTS", "FROM ALL_TAB_COMMENTS",
                                                "WHERE OWNER = :PROPIETARIO", "  AND TABLE_NAME = :TABLA"},
                                               ownerAndTable(table)))
        definition.comment = nonEmpty(row, "COMMENTS");
    for (const DictionaryRow& row : lookupRows(session,
                                               {"SELECT TEMPORARY, DURATION", "FROM ALL_TABLES",
                                                "WHERE OWNER = :PROPIETARIO", "  AND TABLE_NAME = :TABLA"},
                                               ownerAndTable(table)))
        if (text(row, "TEMPORARY") == "Y")
            definition.temporary = text(row, "DURATION") == "SYS$SESSION"
                                       ? TableDefinition::Temporary::PreserveRows
                                       : TableDefinition::Temporary::DeleteRows;
    // Columns and constraints are read last, each through its own lookups.
    definition.columns = readColumns(session, table);
    definition.constraints = readConstraints(session, table);
    return definition;
}

}  // namespace orv::tabletools
