/*
 * Turns a TableDefinition into the lines of a CREATE TABLE statement. reconstructionLines writes
 * the heading and the CREATE line, then gathers every column and constraint line in an
 * ElementLines, which remembers where the comma of its latest line sits so that the last element's
 * comma can be removed once all are added. Column lines are padded in two passes, so that types
 * and defaults each start in one column. Constraints come from four passes over the same list, one
 * per kind, so each kind keeps the order it has in the definition.
 */
#include "tabletools/logic/reconstruction_lines.h"

#include <algorithm>
#include <cctype>

#include "base/utf8_text.h"
#include "tabletools/logic/reconstruction_lookup.h"

namespace orv::tabletools {

namespace {

using Kind = ConstraintDefinition::Kind;

// The width used for all padding, taken from base::utf8Length rather than size(), so multi-byte
// names are not measured in bytes.
std::size_t width(const std::string& text) {
    return base::utf8Length(text);
}

std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

// Upper-cases byte by byte through unsigned char, which keeps negative char values away from
// std::toupper; it is used only to compare type names.
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A dictionary text on one line of its own: line breaks would end the "--"
// comment it is written in and leave the rest as SQL.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// A default as stored, without the line break or blanks the database may keep
// after it.
std::string trimmedDefault(std::string text) {
    // Only the end is trimmed; leading blanks of a default stay as stored.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// The element lines end with a comma; the last one's comma goes at the end.
struct ElementLines {
    std::vector<std::string> lines;
    // Stays npos until the first add, so removeLastComma on an untouched object does nothing.
    std::size_t lastComma = std::string::npos;  // byte position in lines.back()

    // The caller passes the comma's byte position, so text written after the comma, such as a
    // column comment, is untouched when removeLastComma erases it.
    void add(std::string line, std::size_t comma) {
        lines.push_back(std::move(line));
        lastComma = comma;
    }
    void addEndingInComma(std::string line) {
        // Expects a non-empty line whose last byte is the comma.
        const std::size_t comma = line.size() - 1;
        add(std::move(line), comma);
    }
    void removeLastComma() {
        // Returns when nothing was added, as for a table with no columns and no constraints;
        // erasing one byte at the stored position leaves any comment after the comma intact.
        if (lines.empty() || lastComma == std::string::npos) return;
        lines.back().erase(lastComma, 1);
    }
};

// Example with indent 4 and columns ID and NOMBRE: the name parts are "    ID" (width 6) and "
// NOMBRE" (width 10), so nameWidth is 10 and ID gets 10 - 6 + 1 = 5 blanks, putting both types at
// the same column; a second pass does the same for the DEFAULT clauses.
void addColumnLines(const TableDefinition& table, const std::string& indent, ElementLines& out) {
    std::vector<std::string> lines;
    for (const ColumnDefinition& column : table.columns)
        lines.push_back(indent + column.name);
    std::size_t nameWidth = 0;
    for (const std::string& line : lines)
        nameWidth = std::max(nameWidth, width(line));

    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] += blanks(nameWidth - width(lines[i]) + 1) + columnTypeText(table.columns[i]);
    std::size_t typeWidth = 0;
    for (const std::string& line : lines)
        typeWidth = std::max(typeWidth, width(line));

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ColumnDefinition& column = table.columns[i];
        // Padding to the widest name-and-type part makes every DEFAULT start in one column; lines
        // without a default are padded too.
        std::string line = lines[i] + blanks(typeWidth - width(lines[i]));
        if (column.defaultText) line += " DEFAULT " + trimmedDefault(*column.defaultText);
        line += ",";
        // Taken before the comment is appended, so for the last element the comma is removed and
        // not a character of the comment.
        const std::size_t comma = line.size() - 1;
        if (column.comment) line += " -- " + oneLine(*column.comment);
        out.add(std::move(line), comma);
    }
}

// " DISABLE" before the comma of a constraint the database keeps disabled, so
// that the statement does not enforce what the table does not.
std::string stateText(const ConstraintDefinition& constraint) {
    return constraint.enabled ? std::string() : std::string(" DISABLE");
}

void addKeyLine(const ConstraintDefinition& key, const std::string& indent, const char* kindText,
                ElementLines& out) {
    out.addEndingInComma(indent + "CONSTRAINT " + key.name + " " + kindText + " (" +
                         joined(key.columns, ", ") + ")" + stateText(key) + ",");
}

void addCheckLine(const ConstraintDefinition& check, const std::string& indent, ElementLines& out) {
    out.addEndingInComma(indent + "CONSTRAINT " + check.name + " CHECK (" + check.condition + ")" +
                         stateText(check) + ",");
}

// A one-column key without parentheses; REFERENCES starts under FOREIGN.
void addForeignKeyLines(const ConstraintDefinition& key, const std::string& tableOwner,
                        const std::string& indent, ElementLines& out) {
    const std::string head = indent + "CONSTRAINT " + key.name;
    const std::string columns =
        key.columns.size() == 1 ? key.columns.front() : "(" + joined(key.columns, ", ") + ")";
    // This push does not change lastComma; the REFERENCES line added next records the element's
    // comma.
    out.lines.push_back(head + " FOREIGN KEY " + columns);
    // The referenced table of another schema keeps its owner: without it the
    // statement would point at a table of the owner's own schema.
    const std::string referenced = key.referencedOwner.empty() || key.referencedOwner == tableOwner
                                       ? key.referencedTable
                                       : key.referencedOwner + "." + key.referencedTable;
    // Example: for head "  CONSTRAINT FK_A" (17 characters), the first line continues with "
    // FOREIGN KEY", and here 17 blanks plus " REFERENCES" puts REFERENCES at the same column as
    // FOREIGN.
    out.addEndingInComma(blanks(width(head)) + " REFERENCES " + referenced + "(" +
                         joined(key.referencedColumns, " ,") + ")" + stateText(key) + ",");
}

}  // namespace

std::string columnTypeText(const ColumnDefinition& column) {
    // The upper-cased copy only selects the case; the text written keeps dataType as the
    // dictionary spells it.
    const std::string type = upper(column.dataType);
    if (type == "NUMBER") {
        // Example: precision "10" and scale "2" give NUMBER(10, 2); a scale of "2" with no
        // precision gives NUMBER(*, 2).
        if (column.precision && column.scale)
            return column.dataType + "(" + *column.precision + ", " + *column.scale + ")";
        if (column.precision) return column.dataType + "(" + *column.precision + ")";
        if (column.scale) return column.dataType + "(*, " + *column.scale + ")";
        return column.dataType;
    }
    // The length is written as the DATA_LENGTH string holds it, without conversion.
    for (const char* sized : {"VARCHAR2", "NVARCHAR2", "RAW", "UROWID", "CHAR", "NCHAR"})
        if (type == sized) return column.dataType + "(" + column.length + ")";
    return column.dataType;
}

std::vector<std::string> reconstructionLines(const TableDefinition& table, int indentWidth) {
    std::vector<std::string> lines = {"-- Tabla generada autom\u00E1ticamente por Orvane 2", "", ""};
    if (table.comment) lines.push_back("-- " + oneLine(*table.comment));
    using Temporary = TableDefinition::Temporary;
    const bool temporary = table.temporary != Temporary::No;
    lines.push_back((temporary ? "CREATE GLOBAL TEMPORARY TABLE " : "CREATE TABLE ") + table.owner + "." +
                    table.name + " (");

    // A negative indentWidth is clamped to 0 before the cast, where it would otherwise wrap to a
    // huge blank count.
    const std::string indent = blanks(static_cast<std::size_t>(std::max(indentWidth, 0)));
    ElementLines elements;
    addColumnLines(table, indent, elements);
    // Columns first, then one pass per constraint kind, which fixes the order primary, unique,
    // check, foreign whatever order the definition lists them in.
    for (const ConstraintDefinition& c : table.constraints)
        if (c.kind == Kind::PrimaryKey) addKeyLine(c, indent, "PRIMARY KEY", elements);
    for (const ConstraintDefinition& c : table.constraints)
        if (c.kind == Kind::Unique) addKeyLine(c, indent, "UNIQUE", elements);
    for (const ConstraintDefinition& c : table.constraints)
        if (c.kind == Kind::Check) addCheckLine(c, indent, elements);
    for (const ConstraintDefinition& c : table.constraints)
        if (c.kind == Kind::ForeignKey) addForeignKeyLines(c, table.owner, indent, elements);
    // Done only after every element is added, so just the final element of all loses its comma.
    elements.removeLastComma();

    lines.insert(lines.end(), elements.lines.begin(), elements.lines.end());
    // DeleteRows and PreserveRows each pick their ON COMMIT clause; only No ends with a plain
    // ");".
    if (!temporary)
        lines.push_back(");");
    else
        lines.push_back(table.temporary == Temporary::PreserveRows ? ") ON COMMIT PRESERVE ROWS;"
                                                                   : ") ON COMMIT DELETE ROWS;");
    return lines;
}

}  // namespace orv::tabletools
