// ROLLUP, CUBE and GROUPING SETS. GROUP BY is expanded into its grouping
// sets (the cross product of its elements); each row is joined to the
// numbers of the sets and grouped by that number and by every expression,
// NULL where the set leaves it out. So HAVING and ORDER BY apply per set,
// and GROUPING() and GROUPING_ID() read the set number.

#include <algorithm>
#include <utility>

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

using ColumnSet = std::vector<const Expr*>;

// Above this many sets a GROUP BY is refused rather than multiplying the rows.
constexpr std::size_t maxGroupingSets = 4096;

// Grouping sets are expanded only when a GROUP BY element is a tuple or a non-analytic ROLLUP,
// CUBE or GROUPING SETS call.
bool isSetElement(const Expr& e) {
    if (e.kind == Expr::Kind::Tuple) return true;
    return e.kind == Expr::Kind::Function && !e.over &&
           (e.text == "ROLLUP" || e.text == "CUBE" || e.text == "GROUPING SETS");
}

// A composite column (a, b) groups by each of its elements.
void appendColumns(ColumnSet& set, const Expr& e) {
    // Tuples are flattened one level into the set.
    if (e.kind == Expr::Kind::Tuple)
        for (const ExprPtr& a : e.args)
            set.push_back(a.get());
    else
        set.push_back(&e);
}

std::vector<ColumnSet> expand(const Expr& e) {
    std::vector<ColumnSet> sets;
    if (e.kind == Expr::Kind::Function && e.text == "ROLLUP") {
        // ROLLUP(a, b) yields {a, b}, {a}, {}: n counts down from the argument count to zero.
        for (std::size_t n = e.args.size() + 1; n-- > 0;) {
            ColumnSet set;
            for (std::size_t i = 0; i < n; ++i)
                appendColumns(set, *e.args[i]);
            sets.push_back(std::move(set));
        }
    } else if (e.kind == Expr::Kind::Function && e.text == "CUBE") {
        std::size_t n = e.args.size();
        // Twelve arguments already give 4096 sets. An empty result makes the caller raise
        // ORA-03001.
        if (n > 12) return {};
        // The mask counts down from 2^n - 1 to 0, and the first argument uses the highest bit.
        // CUBE(a, b) gives mask 3 {a, b}, 2 {a}, 1 {b}, 0 {}.
        for (std::size_t mask = (std::size_t{1} << n); mask-- > 0;) {
            ColumnSet set;
            for (std::size_t i = 0; i < n; ++i)
                if (mask & (std::size_t{1} << (n - 1 - i))) appendColumns(set, *e.args[i]);
            sets.push_back(std::move(set));
        }
    } else if (e.kind == Expr::Kind::Function && e.text == "GROUPING SETS") {
        // Each argument's expansion is concatenated, so nested ROLLUP or CUBE inside GROUPING SETS
        // contribute all their sets.
        for (const ExprPtr& a : e.args)
            for (ColumnSet& set : expand(*a))
                sets.push_back(std::move(set));
    } else {
        ColumnSet set;
        appendColumns(set, e);
        sets.push_back(std::move(set));
    }
    return sets;
}

bool isAggregateCall(const Expr& e) {
    return e.kind == Expr::Kind::Function && !e.over &&
           (isGroupFunctionName(e.text) || e.text == "GROUPING" || e.text == "GROUPING_ID");
}

}  // namespace

std::string Grouping::setSource() const {
    // Returns nothing for plain GROUP BY. With three sets it returns ", (SELECT column1 AS "N"
    // FROM (VALUES (0), (1), (2))) AS <alias>", which cross-joins every row with each set number.
    if (sets.empty()) return {};
    std::string values;
    for (std::size_t n = 0; n < sets.size(); ++n)
        values += (n ? ", (" : "(") + std::to_string(n) + ")";
    return ", (SELECT column1 AS \"N\" FROM (VALUES " + values + ")) AS " + quoteIdentifier(setAlias);
}

void Translator::expandGroupingSets(const SelectBlock& b, Scope& scope, Grouping& grouping) {
    bool extended =
        std::any_of(b.groupBy.begin(), b.groupBy.end(), [](const ExprPtr& g) { return isSetElement(*g); });
    if (!extended) return;
    // Starts with one empty set, so the first element's sets are copied unchanged. For GROUP BY a,
    // ROLLUP(b), {{a}} times {{b}, {}} gives {a, b} and {a}.
    std::vector<ColumnSet> product{ColumnSet{}};
    for (const ExprPtr& g : b.groupBy) {
        std::vector<ColumnSet> sets = expand(*g);
        // The limit is checked before the product is built.
        if (sets.empty() || product.size() * sets.size() > maxGroupingSets)
            fail(g->first, 3001,
                 oracle::errorMessageText(3001) + ": more than " + std::to_string(maxGroupingSets) +
                     " grouping sets");
        std::vector<ColumnSet> next;
        for (const ColumnSet& left : product)
            for (const ColumnSet& right : sets) {
                ColumnSet set = left;
                set.insert(set.end(), right.begin(), right.end());
                next.push_back(std::move(set));
            }
        product = std::move(next);
    }
    // groupSql collects the distinct emitted SQL of every column across all sets. Columns are
    // matched by text, so an expression written twice shares one index.
    grouping.groupSql.clear();
    std::vector<std::vector<std::size_t>> members;
    for (const ColumnSet& set : product) {
        std::vector<std::size_t> indexes;
        for (const Expr* column : set) {
            std::string sql = emit(*column, scope).sql;
            auto at = std::find(grouping.groupSql.begin(), grouping.groupSql.end(), sql);
            // Taken before the push, so a new column gets index groupSql.size().
            indexes.push_back(static_cast<std::size_t>(at - grouping.groupSql.begin()));
            if (at == grouping.groupSql.end()) grouping.groupSql.push_back(std::move(sql));
        }
        members.push_back(std::move(indexes));
    }
    for (const std::vector<std::size_t>& indexes : members) {
        // sets[n][k] is true when set number n groups by column k.
        std::vector<bool> set(grouping.groupSql.size(), false);
        for (std::size_t k : indexes)
            set[k] = true;
        grouping.sets.push_back(std::move(set));
    }
    grouping.setAlias = internalName("__GS");
    // A column present in every set is grouped as is. Any other column becomes NULL outside its
    // sets: in ROLLUP(a, b), with sets 0 {a, b}, 1 {a} and 2 {}, a becomes CASE WHEN <set number>
    // IN (0, 1) THEN a END.
    for (std::size_t k = 0; k < grouping.groupSql.size(); ++k) {
        std::string numbers;
        for (std::size_t n = 0; n < grouping.sets.size(); ++n)
            if (grouping.sets[n][k]) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        bool everywhere = std::all_of(grouping.sets.begin(), grouping.sets.end(),
                                      [k](const std::vector<bool>& set) { return set[k]; });
        grouping.groupTerm.push_back(everywhere ? grouping.groupSql[k]
                                                : "CASE WHEN " + grouping.setNumber() + " IN (" + numbers +
                                                      ") THEN " + grouping.groupSql[k] + " END");
    }
}

// A GROUP BY expression met in the select list, HAVING or ORDER BY of a
// block with grouping sets: its grouped term.
std::optional<Emitted> Translator::groupedTerm(const Expr& e, Scope& scope) {
    if (grouped_->sets.empty()) return std::nullopt;
    if (isGroupingNeutral(e) || e.kind == Expr::Kind::InQuery || isAggregateCall(e)) return std::nullopt;
    // grouped_ is cleared while the expression is emitted, so it comes out as plain SQL comparable
    // with groupSql. It is restored afterwards.
    const Grouping* grouping = std::exchange(grouped_, nullptr);
    Emitted plain = emit(e, scope);
    grouped_ = grouping;
    auto at = std::find(grouping->groupSql.begin(), grouping->groupSql.end(), plain.sql);
    if (at == grouping->groupSql.end()) return std::nullopt;
    return Emitted{grouping->groupTerm[static_cast<std::size_t>(at - grouping->groupSql.begin())],
                   plain.type};
}

// GROUPING(expr): 1 on the rows of the sets that leave expr out, else 0.
// GROUPING_ID(a, b, ...): those bits, the first argument's the highest.
Emitted Translator::emitGroupingFunction(const Expr& e, Scope& scope) {
    // Raises ORA-00934 outside a grouped context. Raises ORA-00909 for no arguments, GROUPING with
    // more than one argument, or DISTINCT.
    if (!grouped_) fail(e.first, 934);
    if (e.args.empty() || (e.text == "GROUPING" && e.args.size() != 1) || e.distinct) fail(e.first, 909);
    // Arguments are emitted as plain SQL so they can be matched against groupSql.
    const Grouping* grouping = std::exchange(grouped_, nullptr);
    std::vector<std::size_t> columns;
    for (const ExprPtr& a : e.args) {
        std::string sql = emit(*a, scope).sql;
        auto at = std::find(grouping->groupSql.begin(), grouping->groupSql.end(), sql);
        // Raises ORA-00979 when the block has a GROUP BY and ORA-00937 when it does not.
        if (at == grouping->groupSql.end())
            fail(a->first, grouping->hasGroupBy ? 979 : 937,
                 grouping->hasGroupBy ? "not a GROUP BY expression" : "not a single-group group function");
        columns.push_back(static_cast<std::size_t>(at - grouping->groupSql.begin()));
    }
    grouped_ = grouping;
    // Under plain grouping every expression is in every group, so the result is 0.
    if (grouping->sets.empty()) return {"0", "NUMBER"};
    std::vector<long long> values;
    for (const std::vector<bool>& set : grouping->sets) {
        long long value = 0;
        for (std::size_t k : columns)
            value = value * 2 + (set[k] ? 0 : 1);
        values.push_back(value);
    }
    // When every set gives the same value, a constant is returned instead of a CASE.
    if (std::all_of(values.begin(), values.end(), [&](long long v) { return v == values[0]; }))
        return {std::to_string(values[0]), "NUMBER"};
    // Maps each set number to its value, for example CASE <set number> WHEN 0 THEN 0 WHEN 1 THEN 1
    // WHEN 2 THEN 3 END.
    std::string sql = "CASE " + grouping->setNumber();
    for (std::size_t n = 0; n < values.size(); ++n)
        sql += " WHEN " + std::to_string(n) + " THEN " + std::to_string(values[n]);
    return {sql + " END", "NUMBER"};
}

}  // namespace orv::localdb::translation
