// OFFSET o ROWS FETCH FIRST n [PERCENT] ROWS ONLY|WITH TIES: the query is
// emitted without its ORDER BY, its rows numbered by windows ordered as the
// ORDER BY says, and the rows kept whose number falls in the range:
//   ROW_NUMBER() > o and ROW_NUMBER() - o <= n      (ONLY)
//   ROW_NUMBER() > o and RANK() - o <= n            (WITH TIES: the last
//                                                     row's peers too)
// PERCENT counts n as CEIL(n * COUNT(*) / 100) rows. As Oracle does, a
// negative bound counts as 0, a fraction is truncated and a null bound
// returns no rows.

#include <utility>

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

std::string columnName(const char* prefix, std::size_t n) {
    return quoteIdentifier(prefix + std::to_string(n));
}

bool isPosition(const std::string& key) {
    return !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// The ORDER BY of a limited block becomes the window's order: a result
// column is read by its position, any other key is added to the select list.
void Translator::limitBlockRows(const SelectBlock& b, const std::vector<OrderItem>& orderBy, Scope& scope,
                                const Grouping& grouping, SelectList& list) {
    for (const OrderItem& item : orderBy) {
        std::string key = blockOrderKey(b, *item.expr, scope, grouping, list.columns);
        if (isPosition(key)) {
            key = columnName("__C", std::stoul(key));
        } else {
            std::string hidden = columnName("__K", ++rowLimiting_->hiddenColumns);
            list.items += ", " + key + " AS " + hidden;
            key = hidden;
        }
        rowLimiting_->windowOrder.push_back(emitOrderItem(item, key));
    }
}

// A bound of the clause as a non-negative INTEGER (a count) or REAL (a percentage), null when null.
std::string Translator::rowLimitBound(const Expr& e, Scope& scope, const char* type) {
    std::string value = emit(e, scope).sql;
    return std::string("max(0, CAST(") + value + " AS " + type + "))";
}

QuerySql Translator::emitRowLimited(const Query& q, Scope* parent, const ItemWrapper* wrap,
                                    std::vector<std::string>& ctes) {
    const RowLimit& limit = *q.rowLimit;
    RowLimiting limiting;
    limiting.query = &q;
    limiting.block = q.block.get();
    RowLimiting* enclosing = std::exchange(rowLimiting_, &limiting);
    QuerySql body = emitQueryBody(q, parent, wrap, ctes);
    rowLimiting_ = enclosing;
    if (!q.block)
        for (const OrderItem& item : q.orderBy)
            limiting.windowOrder.push_back(
                emitOrderItem(item, columnName("__C", compoundOrderPosition(*item.expr, body.columns))));

    // The bounds belong to the enclosing query: they may read its columns, not this query's.
    Scope boundScope;
    boundScope.parent = parent;
    std::string offset = limit.offset ? rowLimitBound(*limit.offset, boundScope, "INTEGER") : "0";
    std::string count;
    if (limit.fetch && !limit.count) count = "1";
    if (limit.count) count = rowLimitBound(*limit.count, boundScope, limit.percent ? "REAL" : "INTEGER");

    // Name the columns __C1.. (and the added keys __K1..): a compound query
    // takes its column names from its first member, which returns no row.
    std::string names;
    std::size_t visible = body.columns.size();
    for (std::size_t i = 1; i <= visible + limiting.hiddenColumns; ++i)
        names += std::string(i > 1 ? ", " : "") + "NULL AS " +
                 (i <= visible ? columnName("__C", i) : columnName("__K", i - visible));
    std::string order;
    for (const std::string& key : limiting.windowOrder)
        order += (order.empty() ? "" : ", ") + key;
    order = order.empty() ? "()" : "(ORDER BY " + order + ")";
    bool ties = limit.withTies && !limiting.windowOrder.empty();
    std::string numbered = "SELECT *, ROW_NUMBER() OVER " + order + " AS \"__RN\"";
    if (ties) numbered += ", RANK() OVER " + order + " AS \"__RK\"";
    if (limit.percent) numbered += ", COUNT(*) OVER () AS \"__CT\"";
    numbered += " FROM (SELECT " + names + " WHERE 0 UNION ALL SELECT * FROM (" + body.sql + "))";

    std::string where = "\"__RN\" > " + offset;
    if (!count.empty()) {
        std::string rank = ties ? "\"__RK\"" : "\"__RN\"";
        if (limit.percent)
            where += " AND (" + rank + " - " + offset + " - 1) * 100 < " + count + " * \"__CT\"";
        else
            where += " AND " + rank + " - " + offset + " <= " + count;
    }
    std::string select;
    for (std::size_t i = 1; i <= visible; ++i)
        select += std::string(i > 1 ? ", " : "") + columnName("__C", i) + " AS " +
                  quoteIdentifier(body.columns[i - 1].name);
    body.sql = "SELECT " + select + " FROM (" + numbered + ") WHERE " + where + " ORDER BY \"__RN\"";
    body.plain = false;
    return body;
}

}  // namespace orv::localdb::translation
