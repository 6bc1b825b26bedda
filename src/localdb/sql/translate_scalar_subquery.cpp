// Scalar subqueries: a subquery that stands for a value gives at most one
// row, or Oracle raises ORA-01427. The check costs least in the form that
// fits the subquery:
//   - a block that aggregates without GROUP BY gives one row: it stays as is;
//   - a plain block (no DISTINCT, grouping, ROWNUM, hierarchy or windows)
//     reads its value through the aggregate ORA__SINGLE_ROW(x) in the same
//     SELECT, which adds no level of nesting (SQLite's parser nests only so
//     deep, and scalar subqueries nest);
//   - anything else is read through a subquery of at most two of its rows.
// Each keeps a lookup by an indexed key a lookup.

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

// Functions that fold rows: an aggregate, or one over a window.
bool isFoldingFunction(const Expr& e) {
    static const std::string aggregates =
        " COUNT SUM AVG MIN MAX STDDEV STDDEV_POP STDDEV_SAMP VARIANCE VAR_POP VAR_SAMP MEDIAN LISTAGG"
        " COLLECT CORR COVAR_POP COVAR_SAMP PERCENTILE_CONT PERCENTILE_DISC GROUPING GROUPING_ID RANK"
        " DENSE_RANK CUME_DIST PERCENT_RANK FIRST LAST JSON_ARRAYAGG JSON_OBJECTAGG XMLAGG"
        " APPROX_COUNT_DISTINCT REGR_SLOPE REGR_INTERCEPT REGR_COUNT REGR_R2 REGR_AVGX REGR_AVGY REGR_SXX"
        " REGR_SYY REGR_SXY ";
    return e.kind == Expr::Kind::Function &&
           (e.over || aggregates.find(" " + e.text + " ") != std::string::npos);
}

// Whether the expression folds rows or numbers them (ROWNUM), not counting
// the subqueries inside it. `windowed` is set when a fold is analytic.
bool foldsRows(const Expr& e, bool& windowed) {
    bool folds = false;
    if (isFoldingFunction(e)) {
        folds = true;
        if (e.over) windowed = true;
    }
    if (isBareName(e, "ROWNUM")) {
        folds = true;
        windowed = true;
    }
    for (const ExprPtr& a : e.args)
        if (a && foldsRows(*a, windowed)) folds = true;
    return folds;
}

}  // namespace

Emitted Translator::emitScalarSubquery(const Expr& e, Scope& scope) {
    const Query& query = *e.query;
    const SelectBlock* block = query.block.get();
    const bool single = block && query.with.empty() && query.orderBy.empty() && !block->connectBy &&
                        block->groupBy.empty() && block->items.size() == 1;
    bool windowed = false;
    bool folds = false;
    if (single)
        for (const SelectItem& item : block->items)
            if (item.expr && foldsRows(*item.expr, windowed)) folds = true;
    const bool rownumLimit = single && block->where && containsRownum(*block->where);
    if (single && !windowed && !rownumLimit && (folds || block->having)) {
        // An aggregate without GROUP BY: exactly one row, or none after HAVING.
        QuerySql q = emitQuery(query, &scope, nullptr);
        return {"(" + q.sql + ")", q.columns[0].oracleType};
    }
    if (single && !folds && !rownumLimit && !block->distinct && !block->having && !block->items[0].isStar) {
        ItemWrapper counted = [](std::size_t, const std::string& sql) {
            return "ORA__SINGLE_ROW(" + sql + ")";
        };
        QuerySql q = emitQuery(query, &scope, &counted);
        return {"(" + q.sql + ")", q.columns[0].oracleType};
    }
    QuerySql q = emitQuery(query, &scope, nullptr);
    if (q.columns.size() > 1) fail(query.token, 913);
    const std::string firstTwo = q.plain ? q.sql + " LIMIT 2" : "SELECT * FROM (" + q.sql + ") LIMIT 2";
    return {"(SELECT ORA__SINGLE_ROW(" + quoteIdentifier(q.columns[0].name) + ") FROM (" + firstTwo + "))",
            q.columns[0].oracleType};
}

std::string singleRowTuple(const std::string& querySql, const std::vector<std::string>& columns) {
    std::string names;
    for (const std::string& c : columns)
        names += (names.empty() ? "" : ", ") + quoteIdentifier(c);
    return "(SELECT " + names + " FROM (SELECT *, count(*) OVER () AS \"__ROWS\" FROM (SELECT * FROM (" +
           querySql + ") LIMIT 2)) WHERE ORA__ROW_COUNT_CHECK(\"__ROWS\", 1))";
}

}  // namespace orv::localdb::translation
