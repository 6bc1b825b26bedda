// A query block put together from its phases: FROM and WHERE taken apart
// (translate_from.cpp, translate_where.cpp), CONNECT BY rewritten
// (translate_hierarchy.cpp), then the select list, GROUP BY, HAVING and
// ORDER BY emitted here, and the row limit of ROWNUM applied where Oracle
// numbers the rows: before sorting, grouping and DISTINCT.

#include <algorithm>
#include <utility>

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

QuerySql Translator::emitBlock(const SelectBlock& b, const std::vector<OrderItem>& orderBy, Scope* parent,
                               const ItemWrapper* wrap, std::vector<std::string>& ctes) {
    Scope scope;
    scope.parent = parent;
    std::vector<std::size_t> firstSource = addBlockSources(b, scope, parent);
    WhereParts where = splitWhere(b, scope);
    std::string fromSql = orderFrom(b, scope, firstSource, where);

    bool aggregate = !b.groupBy.empty() || b.having != nullptr;
    for (const SelectItem& item : b.items)
        if (item.expr && containsAggregate(*item.expr)) aggregate = true;
    std::string limit = where.limit();
    // (A hierarchical query limits the rows of its tree.)
    bool wrapRows = !limit.empty() && !b.connectBy && (!orderBy.empty() || aggregate || b.distinct);

    std::string whereSql;
    std::string rowSource = fromSql;  // the FROM of the outer SELECT
    HierarchyState hierarchy;
    std::function<std::string()> treeDefinition;
    if (b.connectBy) {
        treeDefinition = rewriteHierarchy(b, scope, hierarchy, fromSql, where.rest, whereSql, ctes);
        rowSource = quoteIdentifier(hierarchy.tree);
    } else {
        appendWhere(whereSql, where.rest, scope);
    }
    std::vector<Export> exports;
    std::string W;
    if (wrapRows) {
        // ROWNUM numbers the rows before sorting, grouping and DISTINCT: limit
        // the rows in a derived table and do the rest over it. Its OFFSET keeps
        // SQLite from merging it into the outer query, which would sort first.
        W = internalName("__W");
        for (Source& s : scope.sources)
            s.wrapAlias = W;
        scope.exports = &exports;
    }

    Grouping grouping = startGrouping(b, scope, aggregate);
    // The select list, HAVING and ORDER BY read the grouped terms of this block only.
    struct GroupedTerms {
        const Grouping*& current;
        const Grouping* outer;
        ~GroupedTerms() { current = outer; }
    } groupedTerms{grouped_, std::exchange(grouped_, &grouping)};
    SelectList list = emitSelectList(b, scope, wrap, grouping);
    std::string tail = emitGroupBy(b, scope, grouping);
    if (rowLimiting_ && rowLimiting_->block == &b)
        limitBlockRows(b, orderBy, scope, grouping, list);
    else
        tail += emitBlockOrderBy(b, orderBy, scope, grouping, list.columns);

    QuerySql out;
    std::string select = std::string("SELECT ") + (b.distinct ? "DISTINCT " : "") + list.items;
    if (treeDefinition) {
        ctes.push_back(treeDefinition());
        out.sql = select + " FROM " + rowSource + grouping.setSource() + whereSql + tail;
        if (!limit.empty()) out.sql += " LIMIT " + limit;
    } else if (wrapRows) {
        std::string inner;
        for (const Export& x : exports) {
            if (!inner.empty()) inner += ", ";
            inner += x.sql + " AS " + quoteIdentifier(x.name);
        }
        if (inner.empty()) inner = "1 AS \"__X\"";
        out.sql = select + " FROM (SELECT " + inner + " FROM " + fromSql + whereSql + " LIMIT " + limit +
                  " OFFSET 0" + ") AS " + quoteIdentifier(W) + grouping.setSource() + tail;
    } else {
        out.sql = select + " FROM " + fromSql + grouping.setSource() + whereSql + tail;
        if (!limit.empty()) out.sql += " LIMIT " + limit;
    }
    out.columns = std::move(list.columns);
    out.plain = orderBy.empty() && limit.empty() && !treeDefinition;
    scope.hierarchy = nullptr;
    return out;
}

// The GROUP BY expressions as emitted (before the select list, which is checked against them).
Grouping Translator::startGrouping(const SelectBlock& b, Scope& scope, bool aggregate) {
    Grouping grouping;
    grouping.aggregate = aggregate;
    grouping.hasGroupBy = !b.groupBy.empty();
    const Grouping* outer = std::exchange(grouped_, nullptr);
    expandGroupingSets(b, scope, grouping);
    if (grouping.sets.empty())
        for (const ExprPtr& g : b.groupBy)
            grouping.groupSql.push_back(emit(*g, scope).sql);
    grouped_ = outer;
    return grouping;
}

void Translator::checkGrouped(const Expr& e, Scope& scope, const Grouping& grouping) {
    if (!grouping.aggregate) return;
    const Grouping* terms = std::exchange(grouped_, nullptr);
    requireGrouped(e, scope, grouping.groupSql, grouping.hasGroupBy);
    grouped_ = terms;
}

// In a grouped query, every column of the block outside an aggregate must be
// part of a GROUP BY expression, as Oracle requires (SQLite would pick a row).
void Translator::requireGrouped(const Expr& e, Scope& scope, const std::vector<std::string>& groupSql,
                                bool hasGroupBy) {
    if (isGroupingNeutral(e)) return;
    switch (e.kind) {
        case Expr::Kind::Function:
            // (GROUPING and GROUPING_ID check their arguments as they are emitted.)
            if (e.over || isGroupFunctionName(e.text) || e.text == "GROUPING" || e.text == "GROUPING_ID")
                return;
            break;
        default:
            break;
    }
    if (!groupSql.empty() && e.kind != Expr::Kind::Name) {
        std::string sql = emit(e, scope).sql;
        if (std::find(groupSql.begin(), groupSql.end(), sql) != groupSql.end()) return;
    }
    if (e.kind == Expr::Kind::Name) {
        if (e.names.size() == 1 && !e.names[0].quoted && isPseudoName(e.names[0].value) &&
            e.names[0].value != "ROWID")
            return;
        if (e.names.size() == 1 && !e.names[0].quoted && e.names[0].value == "ROWID") {
            fail(e.first, hasGroupBy ? 979 : 937,
                 hasGroupBy ? "not a GROUP BY expression" : "not a single-group group function");
        }
        std::optional<ColumnHit> hit = lookup(e.names, scope, e.first);
        if (hit->scope != &scope) return;  // a correlated column of an outer block
        std::string sql = emitColumn(*hit).sql;
        if (std::find(groupSql.begin(), groupSql.end(), sql) != groupSql.end()) return;
        fail(e.first, hasGroupBy ? 979 : 937,
             hasGroupBy ? "not a GROUP BY expression" : "not a single-group group function");
    }
    for (const ExprPtr& a : e.args)
        if (a) requireGrouped(*a, scope, groupSql, hasGroupBy);
}

SelectList Translator::emitSelectList(const SelectBlock& b, Scope& scope, const ItemWrapper* wrap,
                                      const Grouping& grouping) {
    scope.allowRownum = true;
    SelectList list;
    std::size_t outIndex = 0;
    auto addItem = [&](const std::string& sql, const std::string& name, const std::string& type) {
        if (!list.items.empty()) list.items += ", ";
        list.items += (wrap ? (*wrap)(outIndex, sql) : sql) + " AS " + quoteIdentifier(name);
        list.columns.push_back({name, type});
        ++outIndex;
    };
    for (const SelectItem& item : b.items) {
        if (item.isStar) {
            bool any = false;
            for (std::size_t si = 0; si < scope.sources.size(); ++si) {
                const Source& s = scope.sources[si];
                if (!item.star.empty()) {
                    bool match = item.star.size() == 1 ? s.alias == item.star[0].value
                                                       : (!s.explicitAlias && s.owner == item.star[0].value &&
                                                          s.objectName == item.star[1].value);
                    if (!match) continue;
                }
                any = true;
                for (const ColumnInfo& c : s.columns) {
                    ColumnHit hit{&scope, static_cast<int>(si), c.name, c.type};
                    addItem(emitColumn(hit).sql, c.name, c.type);
                }
            }
            if (!any) fail(item.first, 904, invalidIdentifier(item.star));
            if (grouping.aggregate)
                fail(item.first, grouping.hasGroupBy ? 979 : 937,
                     grouping.hasGroupBy ? "not a GROUP BY expression" : "not a single-group group function");
            continue;
        }
        bool sequenceAllowed = std::exchange(sequenceAllowed_, &b == sequenceBlock_);
        Emitted e = emit(*item.expr, scope);
        sequenceAllowed_ = sequenceAllowed;
        checkGrouped(*item.expr, scope, grouping);
        addItem(e.sql, nameOf(item), e.type);
    }
    scope.allowRownum = false;
    return list;
}

// " GROUP BY ... HAVING ...", or empty.
std::string Translator::emitGroupBy(const SelectBlock& b, Scope& scope, const Grouping& grouping) {
    std::string sql;
    if (!grouping.sets.empty()) {
        sql += " GROUP BY " + grouping.setNumber();
        for (const std::string& term : grouping.groupTerm)
            sql += ", " + term;
    } else if (!grouping.groupSql.empty()) {
        sql += " GROUP BY ";
        for (std::size_t i = 0; i < grouping.groupSql.size(); ++i) {
            if (i) sql += ", ";
            sql += grouping.groupSql[i];
        }
    }
    if (b.having) {
        sql += " HAVING " + emit(*b.having, scope).sql;
        checkGrouped(*b.having, scope, grouping);
    }
    return sql;
}

// " ORDER BY ..." of a block, or empty: a position, a select-list alias or an expression.
std::string Translator::emitBlockOrderBy(const SelectBlock& b, const std::vector<OrderItem>& orderBy,
                                         Scope& scope, const Grouping& grouping,
                                         const std::vector<ResultColumn>& columns) {
    if (orderBy.empty()) return {};
    std::string sql = " ORDER BY ";
    for (std::size_t i = 0; i < orderBy.size(); ++i) {
        if (i) sql += ", ";
        sql += emitOrderItem(orderBy[i], blockOrderKey(b, *orderBy[i].expr, scope, grouping, columns));
    }
    return sql;
}

// An ORDER BY item of a block: a result column's position (an integer or a
// select-list alias), else the expression as emitted.
std::string Translator::blockOrderKey(const SelectBlock& b, const Expr& e, Scope& scope,
                                      const Grouping& grouping, const std::vector<ResultColumn>& columns) {
    long long n = 0;
    if (isIntegerLiteral(e, &n)) {
        if (n < 1 || n > static_cast<long long>(columns.size())) fail(e.first, 1785);
        return std::to_string(n);
    }
    if (e.kind == Expr::Kind::Name && e.names.size() == 1) {
        for (std::size_t c = 0; c < b.items.size(); ++c) {
            if (!b.items[c].hasAlias || b.items[c].alias != e.names[0].value) continue;
            for (std::size_t k = 0; k < columns.size(); ++k)
                if (columns[k].name == e.names[0].value) return std::to_string(k + 1);
        }
    }
    std::string key = emit(e, scope).sql;
    checkGrouped(e, scope, grouping);
    return key;
}

}  // namespace orv::localdb::translation
