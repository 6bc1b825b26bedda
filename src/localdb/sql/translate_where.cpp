// The WHERE clause of a query block taken apart before anything is emitted:
// comparisons of ROWNUM with a row-independent value become row limits, and
// conditions with Oracle's (+) become the ON conditions of the outer-joined
// FROM item they mark. What remains filters the rows.

#include <utility>

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

// Flattens nested ANDs into a list of conjuncts: a AND (b AND c) gives a, b, c, while an OR or NOT
// stays one conjunct, and a null WHERE adds nothing.
void splitConjuncts(const Expr* e, std::vector<const Expr*>& out) {
    if (e == nullptr) return;
    if (e->kind == Expr::Kind::Binary && e->text == "AND") {
        for (const ExprPtr& a : e->args)
            splitConjuncts(a.get(), out);
        return;
    }
    out.push_back(e);
}

// An expression that does not depend on the rows: literals, binds and arithmetic on them.
bool isRowIndependent(const Expr& e) {
    // Only literals, binds, null and unary or binary operators over them count; any name, function
    // or subquery makes the value depend on the rows.
    switch (e.kind) {
        case Expr::Kind::Number:
        case Expr::Kind::String:
        case Expr::Kind::Bind:
        case Expr::Kind::Null:
            return true;
        case Expr::Kind::Unary:
        case Expr::Kind::Binary:
            for (const ExprPtr& a : e.args)
                if (!isRowIndependent(*a)) return false;
            // PRIOR reads the parent row, so it depends on the rows even when its operand is a
            // literal.
            return e.text != "PRIOR";
        default:
            return false;
    }
}

}  // namespace

bool Translator::containsOuterJoin(const Expr& e) const {
    if (e.kind == Expr::Kind::Name && e.outerJoin) return true;
    for (const ExprPtr& a : e.args)
        if (a && containsOuterJoin(*a)) return true;
    return false;
}

// Calls with OVER are analytic and don't count here, but their arguments are still searched for
// plain aggregates.
bool Translator::containsAggregate(const Expr& e) const {
    if (e.kind == Expr::Kind::Function && !e.over &&
        (isGroupFunctionName(e.text) || e.text == "GROUPING" || e.text == "GROUPING_ID"))
        return true;
    for (const ExprPtr& a : e.args)
        if (a && containsAggregate(*a)) return true;
    return false;
}

bool Translator::containsRownum(const Expr& e) const {
    if (isBareName(e, "ROWNUM")) return true;
    for (const ExprPtr& a : e.args)
        if (a && containsRownum(*a)) return true;
    return false;
}

bool Translator::containsPrior(const Expr& e) const {
    if (e.kind == Expr::Kind::Unary && e.text == "PRIOR") return true;
    for (const ExprPtr& a : e.args)
        if (a && containsPrior(*a)) return true;
    return false;
}

// Only names that resolve to a source of this very scope are counted, by the index of their FROM
// item. Pseudo names and columns of enclosing queries (correlated references) are skipped. Names
// written with (+) also go into marked.
void Translator::collectSources(const Expr& e, Scope& scope, std::set<int>& used, std::set<int>& marked) {
    if (e.kind == Expr::Kind::Name) {
        if (e.names.size() == 1 && !e.names[0].quoted && isPseudoName(e.names[0].value)) return;
        std::optional<ColumnHit> hit = lookup(e.names, scope, e.first);
        if (hit && hit->scope == &scope && hit->source >= 0) {
            int item = static_cast<int>(scope.sources[hit->source].fromItem);
            used.insert(item);
            if (e.outerJoin) marked.insert(item);
        }
        return;
    }
    for (const ExprPtr& a : e.args)
        if (a) collectSources(*a, scope, used, marked);
}

// Several ROWNUM bounds on one block combine into the smallest: limits 10 and 5 give min(10, 5).
// No limits give an empty string, which means no limit.
std::string WhereParts::limit() const {
    if (limits.empty()) return {};
    std::string sql = limits[0];
    for (std::size_t i = 1; i < limits.size(); ++i)
        sql = "min(" + sql + ", " + limits[i] + ")";
    return sql;
}

// ROWNUM <op> bound, or bound <op> ROWNUM: the number of rows it lets through,
// added to limits. False when c is no such comparison.
bool Translator::takeRownumLimit(const Expr& c, Scope& scope, std::vector<std::string>& limits) {
    if (c.kind != Expr::Kind::Binary || c.args.size() != 2) return false;
    const Expr* l = c.args[0].get();
    const Expr* r = c.args[1].get();
    std::string op = c.text;
    // A bound on the left is moved to the right with the operator mirrored, so 5 > ROWNUM is read
    // as ROWNUM < 5.
    if (isBareName(*r, "ROWNUM") && !isBareName(*l, "ROWNUM")) {
        std::swap(l, r);
        if (op == "<")
            op = ">";
        else if (op == ">")
            op = "<";
        else if (op == "<=")
            op = ">=";
        else if (op == ">=")
            op = "<=";
    }
    if (!isBareName(*l, "ROWNUM") || !isRowIndependent(*r) ||
        !(op == "<" || op == "<=" || op == "=" || op == ">" || op == ">="))
        return false;
    // A literal bound is folded at translation time; any other bound is cast to INTEGER at run
    // time, and negative counts become 0.
    long long n = 0;
    bool literal = isIntegerLiteral(*r, &n);
    Emitted bound = emit(*r, scope);
    if (op == "<=") {
        limits.push_back(literal ? std::to_string(n) : "max(0, CAST(" + bound.sql + " AS INTEGER))");
    } else if (op == "<") {
        // ROWNUM < 3 lets 2 rows through; ROWNUM < 0 lets none through.
        limits.push_back(literal ? std::to_string(n > 0 ? n - 1 : 0)
                                 : "max(0, CAST(" + bound.sql + " AS INTEGER) - 1)");
    } else if (op == "=") {
        // ROWNUM = n passes rows only for n = 1, since row 2 would need a first row that failed
        // the test.
        limits.push_back(literal ? (n == 1 ? "1" : "0")
                                 : "(CASE WHEN " + bound.sql + " = 1 THEN 1 ELSE 0 END)");
    } else if (literal) {
        // ROWNUM > n holds for no row once n >= 1: the first row would be 1.
        bool always = op == ">" ? n < 1 : n <= 1;
        if (!always) limits.push_back("0");
    } else {
        // A row-dependent > or >= bound can't be folded into a count, so the query is refused with
        // code 3001.
        fail(c.first, 3001);
    }
    return true;
}

// Each conjunct lands in exactly one place: a ROWNUM limit, the ON list of the one FROM item it
// marks with (+), or rest.
WhereParts Translator::splitWhere(const SelectBlock& b, Scope& scope) {
    WhereParts parts;
    parts.outer.assign(b.from.size(), false);
    parts.outerOn.resize(b.from.size());
    parts.outerDeps.resize(b.from.size());
    std::vector<const Expr*> conjuncts;
    splitConjuncts(b.where.get(), conjuncts);
    for (const Expr* c : conjuncts) {
        if (takeRownumLimit(*c, scope, parts.limits)) continue;
        // (+) is only looked at when the block has more than one FROM item.
        if (b.from.size() > 1 && containsOuterJoin(*c)) {
            std::set<int> used, marked;
            collectSources(*c, scope, used, marked);
            // A single condition that marks two different FROM items with (+) is refused with code
            // 1468.
            if (marked.size() > 1) fail(c->first, 1468);
            if (marked.size() == 1) {
                int item = *marked.begin();
                parts.outer[item] = true;
                parts.outerOn[item].push_back(c);
                // The other FROM items that the ON condition reads are recorded as dependencies of
                // the outer-joined item.
                for (int u : used)
                    if (u != item) parts.outerDeps[item].insert(u);
                continue;
            }
        }
        parts.rest.push_back(c);
    }
    return parts;
}

void Translator::appendWhere(std::string& whereSql, const std::vector<const Expr*>& conditions,
                             Scope& scope) {
    if (conditions.empty()) return;
    std::vector<std::string> terms;
    for (const Expr* c : conditions)
        terms.push_back("(" + emit(*c, scope).sql + ")");
    // The conditions are appended to any WHERE that is already there. This is how rewriteHierarchy
    // can add its tree filters after clearing the rows' WHERE.
    whereSql += whereSql.empty() ? " WHERE " : " AND ";
    whereSql += groupedChain(std::move(terms), " AND ", "(", ")", 32);
}

}  // namespace orv::localdb::translation
