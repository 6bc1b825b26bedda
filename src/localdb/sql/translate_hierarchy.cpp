// Hierarchical queries (START WITH ... CONNECT BY): the block's joined rows
// become a common table, the tree a recursive common table over it walked
// depth first; LEVEL, PRIOR, SYS_CONNECT_BY_PATH and CONNECT_BY_ROOT read the
// tree. While the rewrite emits the parts of the query, the scope's hierarchy
// mode says which rows a column name reads: the joined rows (START WITH and
// the arguments of the path functions), the parent and child of a CONNECT BY
// step, or the tree (everything else).

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

// Writes the rows common table into ctes and the WHERE of the block into
// whereSql (conditions on one source filter the tree, join conditions the
// rows); gives the text of the tree's common table, which the caller adds
// once the select list and the rest have been emitted, as they may add
// columns to the tree (paths, roots).
std::function<std::string()> Translator::rewriteHierarchy(
    const SelectBlock& b, Scope& scope, HierarchyState& hierarchy, const std::string& fromSql,
    const std::vector<const Expr*>& rest, std::string& whereSql, std::vector<std::string>& ctes) {
    std::vector<const Expr*> joinConditions, after;
    for (const Expr* c : rest) {
        std::set<int> used, marked;
        collectSources(*c, scope, used, marked);
        (used.size() > 1 ? joinConditions : after).push_back(c);
    }
    appendWhere(whereSql, joinConditions, scope);
    hierarchy.rows = internalName("__R");
    hierarchy.tree = internalName("__H");
    hierarchy.childAlias = hierarchy.rows;
    hierarchy.scope = &scope;
    hierarchy.connectBy = b.connectBy.get();
    std::string rowColumns;
    std::string rowId;
    for (const Source& s : scope.sources) {
        for (const ColumnInfo& c : s.columns) {
            if (!rowColumns.empty()) rowColumns += ", ";
            rowColumns += quoteIdentifier(s.sqlAlias) + "." + quoteIdentifier(c.name) + " AS " +
                          quoteIdentifier(s.sqlAlias + "." + c.name);
        }
        if (s.hasRowid) {
            rowColumns +=
                ", " + quoteIdentifier(s.sqlAlias) + ".rowid AS " + quoteIdentifier(s.sqlAlias + ".rowid");
            rowId += (rowId.empty() ? "" : " || ',' || ") + quoteIdentifier(s.sqlAlias) + ".rowid";
        }
    }
    if (rowColumns.empty()) rowColumns = "1 AS \"__X\"";
    ctes.push_back(quoteIdentifier(hierarchy.rows) + " AS (SELECT " + rowColumns + ", " +
                   (rowId.empty() ? "NULL" : rowId) + " AS \"__RID\" FROM " + fromSql + whereSql + ")");
    whereSql.clear();
    scope.hierarchy = &hierarchy;

    hierarchy.mode = HierarchyState::Mode::Rows;
    std::string start = b.startWith ? emit(*b.startWith, scope).sql : "";
    std::vector<std::string> siblingKeys;
    for (const OrderItem& o : b.siblingsOrder)
        siblingKeys.push_back(emit(*o.expr, scope).sql);
    hierarchy.mode = HierarchyState::Mode::ConnectBy;
    std::string link = emit(*b.connectBy, scope).sql;
    hierarchy.mode = HierarchyState::Mode::Tree;

    appendWhere(whereSql, after, scope);

    std::string R = quoteIdentifier(hierarchy.rows), H = quoteIdentifier(hierarchy.tree);
    return [this, &b, &hierarchy, start, siblingKeys, link, rowId, R, H]() {
        // Each row carries the rows above it only where loops are looked
        // for: the path grows with the depth, and a CONNECT BY that makes
        // rows (LEVEL <= n) would copy it on every level.
        const bool detectsLoops = !rowId.empty() && containsPrior(*b.connectBy);
        std::string base = "SELECT " + R + ".*, 1 AS \"__LEVEL\"";
        std::string step = "SELECT " + R + ".*, " + H + ".\"__LEVEL\" + 1";
        if (detectsLoops) {
            base += ", '/' || " + R + ".\"__RID\" || '/' AS \"__PATH\"";
            step += ", " + H + ".\"__PATH\" || " + R + ".\"__RID\" || '/'";
        }
        for (std::size_t i = 0; i < hierarchy.extraNames.size(); ++i) {
            base += ", " + hierarchy.extraBase[i] + " AS " + quoteIdentifier(hierarchy.extraNames[i]);
            step += ", " + hierarchy.extraStep[i];
        }
        std::string order = " ORDER BY \"__LEVEL\" DESC";
        for (std::size_t i = 0; i < siblingKeys.size(); ++i) {
            std::string name = "__S" + std::to_string(i + 1);
            base += ", " + siblingKeys[i] + " AS " + quoteIdentifier(name);
            step += ", " + siblingKeys[i];
            order += ", " + emitOrderItem(b.siblingsOrder[i], quoteIdentifier(name));
        }
        base += " FROM " + R;
        if (!start.empty()) base += " WHERE " + start;
        step += " FROM " + H + " JOIN " + R + " ON (" + link + ")";
        if (detectsLoops) {
            // A child already on its parent's path closes a loop: NOCYCLE
            // leaves it out, else Oracle refuses the query.
            std::string onPath = "instr(" + H + ".\"__PATH\", '/' || " + R + ".\"__RID\" || '/')";
            if (b.noCycle)
                step += " AND " + onPath + " = 0";
            else
                step += " AND ORA__CONNECT_BY_STEP((" + link + "), " + onPath + ")";
        }
        return H + " AS (" + base + " UNION ALL " + step + order + ")";
    };
}

Emitted Translator::emitHierarchyFunction(const Expr& e, Scope& scope, const std::string& kind) {
    HierarchyState* h = scope.hierarchy;
    if (!h || h->mode != HierarchyState::Mode::Tree) fail(e.first, 1788);
    std::string name = "__X" + std::to_string(h->extraNames.size() + 1);
    std::string H = quoteIdentifier(h->tree);
    std::string base, step;
    if (kind == "PATH") {
        if (e.args.size() != 2) fail(e.first, 909);
        h->mode = HierarchyState::Mode::Rows;
        std::string value = emit(*e.args[0], scope).sql;
        std::string separator = emit(*e.args[1], scope).sql;
        h->mode = HierarchyState::Mode::Tree;
        base = "ORA_CONCAT(" + separator + ", " + value + ")";
        step = "ORA_CONCAT(ORA_CONCAT(" + H + "." + quoteIdentifier(name) + ", " + separator + "), " + value +
               ")";
    } else if (kind == "ROOT") {
        h->mode = HierarchyState::Mode::Rows;
        base = emit(*e.args[0], scope).sql;
        h->mode = HierarchyState::Mode::Tree;
        step = H + "." + quoteIdentifier(name);
    } else {  // PRIOR in the select list: the parent's value
        base = "NULL";
        h->mode = HierarchyState::Mode::ConnectBy;
        h->inPrior = true;
        step = emit(*e.args[0], scope).sql;
        h->inPrior = false;
        h->mode = HierarchyState::Mode::Tree;
    }
    h->extraNames.push_back(name);
    h->extraBase.push_back(base);
    h->extraStep.push_back(step);
    return {H + "." + quoteIdentifier(name), kind == "PATH" ? "VARCHAR2" : ""};
}

}  // namespace orv::localdb::translation
