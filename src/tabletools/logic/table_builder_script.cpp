/*
 * Checks a TableDesign for blank required fields and turns it into the builder's DDL script, one
 * string per line. designProblem stops at the first failure, checking in a fixed order.
 * tableScriptLines writes a CREATE TABLE line per column, then the storage clause that addStorage
 * chooses, then the optional table comment. After that it writes one ALTER TABLE block per key
 * (addKey) and one per check (addCheck). Values the user typed pass through quoted, which doubles
 * embedded single quotes.
 */
#include "tabletools/logic/table_builder_script.h"

namespace orv::tabletools {

namespace {

// Each embedded quote is written twice inside the outer pair, so O'Brien becomes 'O''Brien'.
std::string quoted(const std::string& value) {
    std::string text = "'";
    for (char c : value) {
        if (c == '\'') text += '\'';
        text += c;
    }
    return text + "'";
}

std::string blankRow(const char* list, std::size_t index) {
    return std::string("Por favor revise las ") + list + ". La l\u00EDnea " + std::to_string(index + 1) +
           " contiene campos necesarios en blanco";
}

// Parts left blank still keep their separating spaces. For example, a VARCHAR2 of length 20,
// default abc, not null and not unique gives "NAME VARCHAR2(20) DEFAULT 'abc'  NOT NULL".
std::string columnLine(const DesignColumn& column) {
    const std::string type =
        typeTakesLength(column.type) ? column.type + "(" + column.length + ")" : column.type;
    std::string defaultText;
    // Only VARCHAR2 and DATE defaults are quoted; any other type's default is pasted as typed, so
    // a NUMBER default of 5 stays 5.
    if (!column.defaultValue.empty())
        defaultText = column.type == "VARCHAR2" || column.type == "DATE"
                          ? "DEFAULT " + quoted(column.defaultValue)
                          : "DEFAULT " + column.defaultValue;
    return column.name + " " + type + " " + defaultText + " " + (column.unique ? "UNIQUE" : "") + " " +
           (column.notNull ? "NOT NULL" : "");
}

void addStorage(const TableDesign& design, std::vector<std::string>& lines) {
    // A cluster is used only for a non-temporary table. A temporary table gets only its ON COMMIT
    // clause, and tablespace and PCT settings apply only when neither case holds. The CREATE
    // statement's closing semicolon sits on the last line each branch writes.
    if (!design.cluster.empty() && !design.temporary) {
        lines.push_back("CLUSTER " + design.cluster + " (" + design.clusterColumns + ");");
    } else if (design.temporary) {
        lines.push_back(design.preserveRows ? "on commit preserve rows;" : "on commit delete rows;");
    } else {
        if (!design.tablespace.empty()) lines.push_back("TABLESPACE " + design.tablespace);
        lines.push_back("PCTFREE " + std::to_string(design.pctFree));
        lines.push_back("PCTUSED " + std::to_string(design.pctUsed) + ";");
    }
}

void addKey(const std::string& alter, const DesignKey& key, std::vector<std::string>& lines) {
    lines.push_back(alter);
    // The constraint type goes straight before the parenthesised column list, e.g. "add constraint
    // PK_T PRIMARY KEY(ID)".
    const std::string head = "  add constraint " + key.name + " " + key.type + "(" + key.columns + ")";
    if (key.type == "FOREIGN KEY") {
        lines.push_back(head);
        lines.push_back("  references " + key.referencedTable + "(" + key.referencedColumns + ")" +
                        (key.enabled ? ";" : ""));
    } else {
        // The semicolon ends the clause only when the key is enabled; otherwise the following
        // "disable;" line ends the statement.
        lines.push_back(head + (key.enabled ? ";" : ""));
    }
    if (!key.enabled) lines.push_back("  disable;");
}

void addCheck(const std::string& alter, const DesignCheck& check, std::vector<std::string>& lines) {
    lines.push_back(alter);
    lines.push_back("  add constraint " + check.name);
    lines.push_back("  check(" + check.condition + ")" + (check.enabled ? ";" : ""));
    if (!check.enabled) lines.push_back("  disable;");
}

}  // namespace

// designProblem also uses this rule to decide whether a blank length makes a column row
// incomplete.
bool typeTakesLength(const std::string& type) {
    return type == "NUMBER" || type == "VARCHAR2";
}

std::optional<std::string> designProblem(const TableDesign& design, bool requireTableName) {
    // The table name is checked only when the caller asks; the column count is checked always.
    if (requireTableName && design.table.empty()) return "Debe introducir antes el nombre de la tabla.";
    if (design.columns.empty()) return "Debe de crear antes alguna columna para la tabla.";
    for (std::size_t i = 0; i < design.columns.size(); ++i) {
        const DesignColumn& c = design.columns[i];
        // A missing length counts only for NUMBER and VARCHAR2, so a DATE row with no length
        // passes.
        if (c.name.empty() || c.type.empty() || (typeTakesLength(c.type) && c.length.empty()))
            return blankRow("columnas", i);
    }
    for (std::size_t i = 0; i < design.keys.size(); ++i) {
        const DesignKey& k = design.keys[i];
        // A referenced table and its columns are required only for a FOREIGN KEY; PRIMARY KEY and
        // UNIQUE rows pass without them.
        if (k.name.empty() || k.type.empty() || k.columns.empty() ||
            (k.type == "FOREIGN KEY" && (k.referencedTable.empty() || k.referencedColumns.empty())))
            return blankRow("claves", i);
    }
    for (std::size_t i = 0; i < design.checks.size(); ++i) {
        const DesignCheck& c = design.checks[i];
        if (c.name.empty() || c.condition.empty()) return blankRow("comprobaciones", i);
    }
    return std::nullopt;
}

std::vector<std::string> tableScriptLines(const TableDesign& design) {
    const std::string qualified = design.owner + "." + design.table;
    std::vector<std::string> lines;
    lines.push_back((design.temporary ? "Create global temporary table " : "Create table ") + qualified +
                    " (");
    for (std::size_t i = 0; i < design.columns.size(); ++i)
        lines.push_back(columnLine(design.columns[i]) + (i + 1 < design.columns.size() ? "," : ")"));
    lines.push_back("");
    addStorage(design, lines);

    if (!design.comment.empty()) {
        lines.push_back("");
        lines.push_back("-- A\u00F1adiendo comentarios a la tabla");
        lines.push_back("comment on table " + qualified);
        lines.push_back("is " + quoted(design.comment) + ";");
    }
    const std::string alter = "Alter table " + qualified;
    // Each section heading is written only when its list has at least one row.
    if (!design.keys.empty()) lines.push_back("-- Claves primarias, unique y for\u00E1neas");
    for (const DesignKey& key : design.keys)
        addKey(alter, key, lines);
    if (!design.checks.empty()) lines.push_back("-- Comprobaciones (Checks)");
    for (const DesignCheck& check : design.checks)
        addCheck(alter, check, lines);
    return lines;
}

}  // namespace orv::tabletools
