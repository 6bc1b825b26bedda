// Expressions: column names looked up through the scopes of the enclosing
// blocks, Oracle's operators and functions written as SQLite's or as the
// engine's ORA_ functions, each with the Oracle type of its result.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "localdb/sql/sql_parser.h"
#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

// Names the functions that exist only as window functions. emitFunction emits these under their
// own name and fails with 30484 when one has no OVER clause.
bool isWindowOnlyName(const std::string& n) {
    return n == "ROW_NUMBER" || n == "RANK" || n == "DENSE_RANK" || n == "LAG" || n == "LEAD" ||
           n == "FIRST_VALUE" || n == "LAST_VALUE" || n == "NTILE" || n == "CUME_DIST" ||
           n == "PERCENT_RANK" || n == "NTH_VALUE";
}

// Result type of an Oracle function from its name and its arguments' types.
std::string functionType(const std::string& n, const std::vector<std::string>& argTypes) {
    // An empty string means the type is unknown, and a missing argument reads as unknown. Example:
    // NVL(NULL, 'x') has an untyped first argument, so it takes the second argument's type, CHAR.
    // DECODE(x, 1, 'a', 'b') takes the type of its third argument, its first result. TRUNC of a
    // DATE or TIMESTAMP gives DATE, and of anything else gives NUMBER.
    auto arg = [&](std::size_t i) { return i < argTypes.size() ? argTypes[i] : std::string(); };
    // The name sets are built once, on the first call.
    static const std::set<std::string> numberFunctions = {
        "COUNT",     "SUM",          "AVG",    "LENGTH",     "LENGTHB",
        "INSTR",     "MOD",          "ABS",    "SIGN",       "CEIL",
        "FLOOR",     "POWER",        "SQRT",   "ASCII",      "MONTHS_BETWEEN",
        "TO_NUMBER", "ROW_NUMBER",   "RANK",   "DENSE_RANK", "NTILE",
        "CUME_DIST", "PERCENT_RANK", "STDDEV", "VARIANCE",   "EXP",
        "LN",        "LOG",          "BITAND", "REMAINDER",  "UID"};
    static const std::set<std::string> dateFunctions = {"SYSDATE",  "TO_DATE",  "ADD_MONTHS",
                                                        "LAST_DAY", "NEXT_DAY", "CURRENT_DATE"};
    static const std::set<std::string> textFunctions = {"TO_CHAR",
                                                        "SUBSTR",
                                                        "UPPER",
                                                        "LOWER",
                                                        "INITCAP",
                                                        "LPAD",
                                                        "RPAD",
                                                        "TRIM",
                                                        "LTRIM",
                                                        "RTRIM",
                                                        "REPLACE",
                                                        "CONCAT",
                                                        "CHR",
                                                        "TRANSLATE",
                                                        "USER",
                                                        "SYS_CONTEXT",
                                                        "SYS_CONNECT_BY_PATH",
                                                        "SUBSTRB",
                                                        "SOUNDEX",
                                                        "ROWIDTOCHAR",
                                                        "DUMP",
                                                        "VSIZE"};
    if (numberFunctions.count(n)) return "NUMBER";
    if (dateFunctions.count(n)) return "DATE";
    if (textFunctions.count(n)) return "VARCHAR2";
    if (n == "TO_TIMESTAMP" || n == "SYSTIMESTAMP" || n == "CURRENT_TIMESTAMP") return "TIMESTAMP";
    if (n == "TRUNC" || n == "ROUND")
        return isDateType(arg(0)) || isTimestampType(arg(0)) ? "DATE" : "NUMBER";
    if (n == "NVL" || n == "COALESCE" || n == "GREATEST" || n == "LEAST" || n == "MIN" || n == "MAX" ||
        n == "LAG" || n == "LEAD" || n == "FIRST_VALUE" || n == "LAST_VALUE" || n == "NULLIF" ||
        n == "NTH_VALUE") {
        if (!arg(0).empty()) return arg(0);
        return n == "NVL" ? arg(1) : std::string();
    }
    if (n == "NVL2") return arg(1);
    if (n == "DECODE") return arg(2);
    return "";
}

}  // namespace

std::optional<ColumnHit> Translator::lookup(const std::vector<NamePart>& names, Scope& scope,
                                            std::size_t token) {
    // Resolves a column name against the scopes, from the innermost block outward, and fails
    // rather than return empty. A name in a context that allows no columns fails with 984 before
    // any search.
    if (!columnsAllowed_) fail(token, 984);
    // For a bare name, a USING column of a scope resolves to its designated source without an
    // ambiguity check. Otherwise every source of the scope is searched, and a second match in the
    // same scope fails with 918. The first scope with a match wins, so an inner block's column
    // hides an outer one of the same name. No match anywhere fails with 904.
    if (names.size() == 1) {
        const std::string& name = names[0].value;
        for (Scope* s = &scope; s; s = s->parent) {
            for (const auto& [column, source] : s->usingColumns)
                if (column == name) {
                    for (const ColumnInfo& c : s->sources[source].columns)
                        if (c.name == name) return ColumnHit{s, source, name, c.type};
                }
            std::optional<ColumnHit> hit;
            for (std::size_t i = 0; i < s->sources.size(); ++i) {
                for (const ColumnInfo& c : s->sources[i].columns) {
                    if (c.name != name) continue;
                    if (hit) fail(token, 918);
                    hit = ColumnHit{s, static_cast<int>(i), name, c.type};
                }
            }
            if (hit) return hit;
        }
        fail(token, 904, invalidIdentifier(names));
    }
    // For a qualified name, two parts match a source's alias, and three parts match the owner and
    // object name of a source without an explicit alias. A scope with no matching source passes
    // the search outward. Once a source matches, though, the column must be there or the lookup
    // fails with 904, without trying outer scopes.
    if (names.size() == 2 || names.size() == 3) {
        const std::string& column = names.back().value;
        bool rowid = names.back().value == "ROWID" && !names.back().quoted;
        for (Scope* s = &scope; s; s = s->parent) {
            int found = -1;
            for (std::size_t i = 0; i < s->sources.size(); ++i) {
                const Source& src = s->sources[i];
                bool match = names.size() == 2 ? (!src.alias.empty() && src.alias == names[0].value)
                                               : (!src.explicitAlias && src.owner == names[0].value &&
                                                  src.objectName == names[1].value);
                if (!match) continue;
                if (found >= 0) fail(token, 918);
                found = static_cast<int>(i);
            }
            if (found < 0) continue;
            const Source& src = s->sources[found];
            // An unquoted ROWID as the last part needs a source that has a rowid, else it fails
            // with 1445. It resolves to the internal column rowid of type ROWID.
            if (rowid) {
                if (!src.hasRowid) fail(token, 1445);
                return ColumnHit{s, found, "rowid", "ROWID"};
            }
            for (const ColumnInfo& c : src.columns)
                if (c.name == column) return ColumnHit{s, found, column, c.type};
            fail(token, 904, invalidIdentifier(names));
        }
    }
    fail(token, 904, invalidIdentifier(names));
}

Emitted Translator::emitColumn(const ColumnHit& hit) {
    const Source& s = hit.scope->sources[hit.source];
    bool rowid = hit.column == "rowid";
    HierarchyState* h = hit.scope->hierarchy;
    // Inside a hierarchical query, each column lives in the tree's tables under one combined name:
    // the source alias and the column joined by a dot, so source E and column SAL read as E.SAL.
    // Rows mode reads the starting rows and Tree mode reads the built tree. ConnectBy mode reads
    // the tree inside PRIOR and the child row outside it.
    if (h) {
        std::string alias = h->mode == HierarchyState::Mode::Rows ? h->rows
                            : h->mode == HierarchyState::Mode::ConnectBy
                                ? (h->inPrior ? h->tree : h->childAlias)
                                : h->tree;
        return {quoteIdentifier(alias) + "." + quoteIdentifier(s.sqlAlias + "." + hit.column), hit.type};
    }
    // When emitBlock wraps the rows in a derived table, the column is read from that table under
    // the combined name. The first use of each name records the underlying column, or rowid, in
    // the scope's exports, which become the derived table's select list. Example: source E and
    // column SAL add one export, named E.SAL, that reads SAL of E.
    if (!s.wrapAlias.empty()) {
        std::string name = s.sqlAlias + "." + hit.column;
        if (hit.scope->exports) {
            bool known = false;
            for (const Export& x : *hit.scope->exports)
                if (x.name == name) known = true;
            if (!known)
                hit.scope->exports->push_back(
                    {name, quoteIdentifier(s.sqlAlias) + "." +
                               (rowid ? std::string("rowid") : quoteIdentifier(hit.column))});
        }
        return {quoteIdentifier(s.wrapAlias) + "." + quoteIdentifier(name), hit.type};
    }
    // A raw alias is used unquoted. The rowid column is never quoted, so SQLite reads its own
    // rowid.
    std::string alias = s.rawAlias ? s.sqlAlias : quoteIdentifier(s.sqlAlias);
    return {alias + "." + (rowid ? std::string("rowid") : quoteIdentifier(hit.column)), hit.type};
}

// Returns true for any name whose last part is an unquoted ROWID, bare or qualified; the scope is
// not consulted.
bool Translator::isRowidRef(const Expr& e, Scope& scope) {
    if (e.kind != Expr::Kind::Name) return false;
    if (e.names.back().quoted || e.names.back().value != "ROWID") return false;
    (void)scope;
    return true;
}

Emitted Translator::emitName(const Expr& e, Scope& scope) {
    // Pseudocolumns are recognized only as a single unquoted part, so a quoted or qualified name
    // with the same spelling is looked up as a column.
    if (e.names.size() == 1 && !e.names[0].quoted) {
        const std::string& n = e.names[0].value;
        if (n == "SYSDATE" || n == "CURRENT_DATE") return {"ORA_SYSDATE()", "DATE"};
        if (n == "SYSTIMESTAMP" || n == "CURRENT_TIMESTAMP") return {"ORA_SYSTIMESTAMP()", "TIMESTAMP"};
        if (n == "USER") return {"ORA_USER()", "VARCHAR2"};
        if (n == "UID") return {"ORA_UID()", "NUMBER"};
        // ROWNUM is allowed only while the select list is emitted and fails with 976 elsewhere. It
        // becomes a row number over the whole result.
        if (n == "ROWNUM") {
            if (!scope.allowRownum) fail(e.first, 976);
            return {"row_number() OVER ()", "NUMBER"};
        }
        // LEVEL needs a hierarchical query and fails with 1788 otherwise. The starting rows are
        // level 1. While the CONNECT BY condition is emitted, the child being joined sits one
        // level below its parent, so LEVEL is the tree's stored level plus 1. In the finished tree
        // it is the stored level.
        if (n == "LEVEL") {
            HierarchyState* h = scope.hierarchy;
            if (!h) fail(e.first, 1788);
            if (h->mode == HierarchyState::Mode::Rows) return {"1", "NUMBER"};
            if (h->mode == HierarchyState::Mode::ConnectBy)
                return {"(" + quoteIdentifier(h->tree) + ".\"__LEVEL\" + 1)", "NUMBER"};
            return {quoteIdentifier(h->tree) + ".\"__LEVEL\"", "NUMBER"};
        }
        // CONNECT_BY_ISLEAF works only on the finished tree. It emits the CONNECT BY condition
        // again in ConnectBy mode, against a fresh alias over the starting rows, so PRIOR columns
        // read the tree row and the rest read the candidate child. A row is a leaf, giving 1, when
        // no candidate satisfies the condition, and 0 otherwise. Afterwards the mode returns to
        // Tree and the child alias is set to the rows name.
        if (n == "CONNECT_BY_ISLEAF") {
            HierarchyState* h = scope.hierarchy;
            if (!h || h->mode != HierarchyState::Mode::Tree) fail(e.first, 1788);
            std::string child = internalName("__C");
            h->childAlias = child;
            h->mode = HierarchyState::Mode::ConnectBy;
            std::string link = emit(*h->connectBy, scope).sql;
            h->mode = HierarchyState::Mode::Tree;
            h->childAlias = h->rows;
            return {"(CASE WHEN EXISTS (SELECT 1 FROM " + quoteIdentifier(h->rows) + " AS " +
                        quoteIdentifier(child) + " WHERE " + link + ") THEN 0 ELSE 1 END)",
                    "NUMBER"};
        }
        // A bare ROWID takes the single rowid source of the innermost scope that has one, and two
        // such sources in that scope fail with 918. Scopes with no sources are passed over. A
        // scope that has sources but none with a rowid ends the search and fails with 904. The
        // result pairs the source's object id with its raw rowid in ORA_ROWID.
        if (n == "ROWID") {
            // The single table of the innermost block that has one.
            for (Scope* s = &scope; s; s = s->parent) {
                int found = -1;
                for (std::size_t i = 0; i < s->sources.size(); ++i) {
                    if (!s->sources[i].hasRowid) continue;
                    if (found >= 0) fail(e.first, 918);
                    found = static_cast<int>(i);
                }
                if (found >= 0) {
                    Emitted raw = emitColumn(ColumnHit{s, found, "rowid", "ROWID"});
                    return {"ORA_ROWID(" + std::to_string(s->sources[found].objectId) + ", " + raw.sql + ")",
                            "ROWID"};
                }
                if (!s->sources.empty()) break;
            }
            fail(e.first, 904, "\"ROWID\": invalid identifier");
        }
    }
    // Sequence references are tried before column lookup.
    if (std::optional<Emitted> sequence = emitSequence(e)) return *sequence;
    std::optional<ColumnHit> hit;
    try {
        hit = lookup(e.names, scope, e.first);
    } catch (const OracleError& error) {
        bool pseudo = e.names.size() > 1 && !e.names.back().quoted &&
                      (e.names.back().value == "NEXTVAL" || e.names.back().value == "CURRVAL");
        if (error.code() == 904 && pseudo) fail(e.first, 2289);
        throw;
    }
    Emitted out = emitColumn(*hit);
    // A qualified ROWID also comes back as the raw rowid, and it gets the same ORA_ROWID wrapping
    // as the bare form.
    if (hit->column == "rowid")
        out.sql =
            "ORA_ROWID(" + std::to_string(hit->scope->sources[hit->source].objectId) + ", " + out.sql + ")";
    return out;
}

// Converts a textual value, meaning a character-typed expression or a bind, to the other side's
// date, timestamp or number type; a bind is never converted to number. Example: a NUMBER column
// compared with '5' turns the literal into ORA_TO_NUMBER('5') typed NUMBER. Callers coerce each
// side in turn, so a side converted first passes its new type to the second call.
void Translator::coerceForComparison(Emitted& value, const Expr& valueExpr, const std::string& otherType) {
    bool textual = isCharType(value.type) || valueExpr.kind == Expr::Kind::Bind;
    if (!textual) return;
    if (isDateType(otherType)) {
        value.sql = "ORA_TO_DATE(" + value.sql + ")";
        value.type = "DATE";
    } else if (isTimestampType(otherType)) {
        value.sql = "ORA_TO_TIMESTAMP(" + value.sql + ")";
        value.type = "TIMESTAMP";
    } else if (isNumberType(otherType) && valueExpr.kind != Expr::Kind::Bind) {
        value.sql = "ORA_TO_NUMBER(" + value.sql + ")";
        value.type = "NUMBER";
    }
}

namespace {

// Oracle's arithmetic on two operands and the type of its result.
Emitted arithmetic(const std::string& op, const Emitted& l, const Emitted& r) {
    // Under these type rules, + gives DATE when either side is a date or timestamp. - gives DATE
    // only when the left side is one and the right is not, so subtracting two dates gives NUMBER.
    // * and / give NUMBER. Every operator other than +, - and * is emitted as ORA_DIV. Example: d
    // + 1 with d a DATE gives ORA_ADD(d, 1) typed DATE.
    std::string type = "NUMBER";
    bool ld = isDateType(l.type) || isTimestampType(l.type);
    bool rd = isDateType(r.type) || isTimestampType(r.type);
    const char* fn = "ORA_ADD";
    if (op == "+") {
        if (ld || rd) type = "DATE";
    } else if (op == "-") {
        fn = "ORA_SUB";
        if (ld && !rd) type = "DATE";
    } else if (op == "*") {
        fn = "ORA_MUL";
    } else {
        fn = "ORA_DIV";
    }
    return {std::string(fn) + "(" + l.sql + ", " + r.sql + ")", type};
}

// terms[begin, end) joined by op (+ or *), split in halves so that it nests
// log2(n) calls deep.
Emitted balancedArithmetic(const std::string& op, const std::vector<Emitted>& terms, std::size_t begin,
                           std::size_t end) {
    // Needs a non-empty range. Example: five terms a to e with + split at index 2 into
    // ORA_ADD(ORA_ADD(a, b), ORA_ADD(c, ORA_ADD(d, e))).
    if (end - begin == 1) return terms[begin];
    std::size_t middle = begin + (end - begin) / 2;
    return arithmetic(op, balancedArithmetic(op, terms, begin, middle),
                      balancedArithmetic(op, terms, middle, end));
}

// A number literal beyond NUMBER, which ends below 1E126 (1e999999999
// would be SQLite's Inf).
bool overflowsNumber(const Expr& literal) {
    // strtod returns infinity for an over-large exponent, and that also counts as beyond the
    // limit. Only the magnitude is compared, so emitUnary checks a negated literal the same way.
    return std::fabs(std::strtod(literal.text.c_str(), nullptr)) >= 1e126;
}

// Chains up to this long are emitted from left to right exactly as written.
constexpr std::size_t kShortChain = 8;

}  // namespace

Emitted Translator::emitBinary(const Expr& e, Scope& scope) {
    const std::string& op = e.text;
    // Logical and comparison results carry no type.
    if (op == "AND" || op == "OR") {
        // Emitted in text order so that bind variables are numbered as written.
        std::vector<std::string> terms;
        for (const ExprPtr& a : e.args)
            terms.push_back(emit(*a, scope).sql);
        return {"(" + groupedChain(std::move(terms), " " + op + " ", "(", ")", 32) + ")", ""};
    }
    bool comparison = op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
    // Only = and <> with a ROWID on exactly one side take this path. The other side goes through
    // ORA_ROWID_ROW and is compared with the raw rowid.
    if (comparison && (op == "=" || op == "<>")) {
        // ROWID = :R finds the row by its SQLite rowid.
        for (int side = 0; side < 2; ++side) {
            const Expr& rid = *e.args[side];
            const Expr& other = *e.args[1 - side];
            if (!isRowidRef(rid, scope) || isRowidRef(other, scope)) continue;
            Emitted full = emitName(rid, scope);
            // full is ORA_ROWID(id, <raw>): take the raw rowid back out.
            std::size_t comma = full.sql.find(", ");
            // Cuts from just after the first comma and space up to before the final parenthesis,
            // so ORA_ROWID(7, E.rowid) yields E.rowid.
            std::string raw = full.sql.substr(comma + 2, full.sql.size() - comma - 3);
            return {"(" + raw + " " + op + " ORA_ROWID_ROW(" + emit(other, scope).sql + "))", ""};
        }
    }
    if (comparison) {
        // Both sides are emitted before either is coerced, left first, which keeps text order.
        // blankPaddedComparison can return a complete form, which then replaces the plain
        // comparison.
        Emitted l = emit(*e.args[0], scope);
        Emitted r = emit(*e.args[1], scope);
        coerceForComparison(l, *e.args[0], r.type);
        coerceForComparison(r, *e.args[1], l.type);
        if (auto padded = blankPaddedComparison(op, *e.args[0], l, *e.args[1], r)) return {*padded, ""};
        return {"(" + l.sql + " " + op + " " + r.sql + ")", ""};
    }
    std::vector<Emitted> terms;
    for (const ExprPtr& a : e.args)
        terms.push_back(emit(*a, scope));
    if (op == "||") {
        // ORA_CONCAT takes any number of arguments; SQLite's functions at most 127.
        std::vector<std::string> items;
        for (Emitted& t : terms)
            items.push_back(std::move(t.sql));
        return {"ORA_CONCAT(" + groupedChain(std::move(items), ", ", "ORA_CONCAT(", ")", 100) + ")",
                "VARCHAR2"};
    }
    // A short chain nests to the left as written: a - b - c becomes ORA_SUB(ORA_SUB(a, b), c), and
    // its type follows arithmetic step by step.
    if (terms.size() <= kShortChain) {
        Emitted result = terms[0];
        for (std::size_t i = 1; i < terms.size(); ++i)
            result = arithmetic(op, result, terms[i]);
        return result;
    }
    // A long chain: a + b + ... and a * b * ... in halves, a - b - c ... as
    // a - (b + c + ...); a / b / c ... stays as written.
    if (op == "+" || op == "*") return balancedArithmetic(op, terms, 0, terms.size());
    // Example: a ten-term chain a - b - ... - j becomes ORA_SUB(a, sum of b to j), with the sum
    // split in halves.
    if (op == "-") return arithmetic(op, terms[0], balancedArithmetic("+", terms, 1, terms.size()));
    Emitted result = terms[0];
    for (std::size_t i = 1; i < terms.size(); ++i)
        result = arithmetic(op, result, terms[i]);
    return result;
}

Emitted Translator::emitFunction(const Expr& e, Scope& scope) {
    const std::string& name = e.text;
    // Hierarchical and grouping functions go to their own emitters first; GROUPING or GROUPING_ID
    // with OVER falls through to the general path.
    if (name == "SYS_CONNECT_BY_PATH") return emitHierarchyFunction(e, scope, "PATH");
    if ((name == "GROUPING" || name == "GROUPING_ID") && !e.over) return emitGroupingFunction(e, scope);
    std::vector<std::string> argSql;
    std::vector<std::string> argTypes;
    // An aggregate reads the rows of its group, not the grouped terms.
    const Grouping* grouped = grouped_;
    // Cleared only for a plain aggregate, not an analytic one. It is restored before the OVER
    // clause is emitted, so partition and order expressions can still match grouped terms.
    if (!e.over && isGroupFunctionName(name)) grouped_ = nullptr;
    for (const ExprPtr& a : e.args) {
        // * is an argument only of COUNT; anywhere else it fails with 936.
        if (a->kind == Expr::Kind::Star) {
            if (name != "COUNT") fail(a->first, 936);
            argSql.push_back("*");
            argTypes.push_back("");
            continue;
        }
        Emitted x = emit(*a, scope);
        argSql.push_back(std::move(x.sql));
        argTypes.push_back(std::move(x.type));
    }
    grouped_ = grouped;
    if ((name == "NVL" || name == "COALESCE" || name == "GREATEST" || name == "LEAST" || name == "NULLIF") &&
        !argTypes.empty()) {
        // The other arguments take the type of the first, as Oracle converts them.
        for (std::size_t i = 1; i < argSql.size(); ++i) {
            Emitted x{argSql[i], argTypes[i]};
            coerceForComparison(x, *e.args[i], argTypes[0]);
            argSql[i] = std::move(x.sql);
        }
    }
    std::string args;
    for (std::size_t i = 0; i < argSql.size(); ++i) {
        if (i) args += ", ";
        args += argSql[i];
    }
    std::string type = functionType(name, argTypes);
    // USERENV with a literal parameter is NUMBER for the four numeric parameters named here and
    // VARCHAR2 for any other.
    if (name == "USERENV" && !e.args.empty() && e.args[0]->kind == Expr::Kind::String) {
        std::string p = upperAscii(e.args[0]->text);
        type = (p == "SESSIONID" || p == "SID" || p == "ENTRYID" || p == "INSTANCE") ? "NUMBER" : "VARCHAR2";
    }
    std::string sql;
    // Aggregates and window functions keep their own name. Every other function becomes ORA_ plus
    // its name with dots replaced by underscores, so PKG.FN is emitted as ORA_PKG_FN. DISTINCT is
    // passed through in both cases.
    bool native = isAggregateName(name) || isWindowOnlyName(name);
    if (isWindowOnlyName(name) && !e.over) fail(e.first, 30484);
    if (native) {
        sql = name + "(" + (e.distinct ? "DISTINCT " : "") + args + ")";
    } else {
        std::string fn = "ORA_" + name;
        std::replace(fn.begin(), fn.end(), '.', '_');
        sql = fn + "(" + (e.distinct ? "DISTINCT " : "") + args + ")";
    }
    if (e.over) {
        std::string over;
        if (!e.over->partitionBy.empty()) {
            over += "PARTITION BY ";
            for (std::size_t i = 0; i < e.over->partitionBy.size(); ++i) {
                if (i) over += ", ";
                over += emit(*e.over->partitionBy[i], scope).sql;
            }
        }
        if (!e.over->orderBy.empty()) {
            if (!over.empty()) over += " ";
            over += "ORDER BY ";
            for (std::size_t i = 0; i < e.over->orderBy.size(); ++i) {
                if (i) over += ", ";
                over += emitOrderItem(e.over->orderBy[i], emit(*e.over->orderBy[i].expr, scope).sql);
            }
        }
        // The frame clause is text kept from the parse, appended as is after PARTITION BY and
        // ORDER BY.
        if (!e.over->frame.empty()) over += (over.empty() ? "" : " ") + e.over->frame;
        sql += " OVER (" + over + ")";
    }
    return {sql, type};
}

// PRIOR, CONNECT_BY_ROOT, NOT and the signs.
Emitted Translator::emitUnary(const Expr& e, Scope& scope) {
    const std::string& op = e.text;
    // PRIOR fails with 976 outside a hierarchical query and over the starting rows. On the
    // finished tree it becomes a hierarchy function. While the CONNECT BY condition is emitted, it
    // only marks its operand, so emitColumn reads those columns from the parent row in the tree.
    if (op == "PRIOR") {
        HierarchyState* h = scope.hierarchy;
        if (!h || h->mode == HierarchyState::Mode::Rows) fail(e.first, 976);
        if (h->mode == HierarchyState::Mode::Tree) return emitHierarchyFunction(e, scope, "PRIOR");
        bool was = h->inPrior;
        h->inPrior = true;
        Emitted x = emit(*e.args[0], scope);
        h->inPrior = was;
        return x;
    }
    if (op == "CONNECT_BY_ROOT") return emitHierarchyFunction(e, scope, "ROOT");
    if (op == "NOT") return {"(NOT " + emit(*e.args[0], scope).sql + ")", ""};
    // Unary plus returns the operand with its own type.
    if (op == "+") return emit(*e.args[0], scope);
    // A negated number literal is written as a plain negative literal after the overflow check.
    // Any other operand goes through ORA_NEG and is typed NUMBER.
    if (e.args[0]->kind == Expr::Kind::Number) {
        if (overflowsNumber(*e.args[0])) fail(e.first, 1426);
        return {"-" + e.args[0]->text, "NUMBER"};
    }
    Emitted x = emit(*e.args[0], scope);
    return {"ORA_NEG(" + x.sql + ")", "NUMBER"};
}

// x [NOT] IN (a, b, ...), also for row values.
Emitted Translator::emitInList(const Expr& e, Scope& scope) {
    // blankPaddedInList can return a complete form first. Otherwise each list element is coerced
    // toward the left operand's type.
    Emitted v = emit(*e.args[0], scope);
    if (auto padded = blankPaddedInList(e, v)) return {*padded, ""};
    bool tuple = e.args[0]->kind == Expr::Kind::Tuple;
    std::string list;
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        Emitted x = emit(*e.args[i], scope);
        coerceForComparison(x, *e.args[i], v.type);
        if (i > 1) list += ", ";
        list += tuple ? "VALUES " + x.sql : x.sql;
    }
    // For a row value, the list built above is discarded and rebuilt as a UNION ALL of one-row
    // SELECTs, with each element's outer parentheses cut off by substr(1) and pop_back. Example:
    // (X, Y) IN ((1, 2), (3, 4)) becomes (X, Y) IN (SELECT 1, 2 UNION ALL SELECT 3, 4).
    if (tuple) {
        // (a, b) IN ((1, 2), (3, 4)): a row value against a list of rows.
        list.clear();
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1) list += " UNION ALL ";
            list += "SELECT " + emit(*e.args[i], scope).sql.substr(1);
            list.pop_back();
        }
    }
    return {"(" + v.sql + (e.negated ? " NOT IN (" : " IN (") + list + "))", ""};
}

// Simple and searched CASE; its type is that of its first result.
Emitted Translator::emitCase(const Expr& e, Scope& scope) {
    // args hold the optional operand, then the WHEN and THEN pairs, then the optional ELSE.
    // Example: CASE x WHEN 1 THEN 'a' ELSE 'b' END has args [x, 1, 'a', 'b'], so pairsEnd is 3 and
    // one pair is read from index 1, and the type is CHAR from 'a'. In a simple CASE each WHEN
    // value is coerced toward the operand's type.
    std::string sql = "(CASE";
    std::size_t i = 0;
    Emitted operand;
    if (e.hasOperand) {
        operand = emit(*e.args[0], scope);
        sql += " " + operand.sql;
        i = 1;
    }
    std::size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
    std::string type;
    for (; i + 1 < pairsEnd + 1 && i < pairsEnd; i += 2) {
        Emitted when = emit(*e.args[i], scope);
        if (e.hasOperand) coerceForComparison(when, *e.args[i], operand.type);
        Emitted then = emit(*e.args[i + 1], scope);
        if (type.empty()) type = then.type;
        sql += " WHEN " + when.sql + " THEN " + then.sql;
    }
    if (e.hasElse) {
        Emitted other = emit(*e.args.back(), scope);
        if (type.empty()) type = other.type;
        sql += " ELSE " + other.sql;
    }
    return {sql + " END)", type};
}

// x op ANY (...) holds when one comparison holds; x op ALL (...)
// when none fails or is unknown.
Emitted Translator::emitQuantified(const Expr& e, Scope& scope) {
    // negated marks ALL. With a list, the comparisons are joined with OR for ANY and with AND for
    // ALL. With a subquery, which must have one column or fail with 913, ANY is an EXISTS over a
    // row that passes the test. ALL is a NOT EXISTS over a row whose test IS NOT 1, which catches
    // both false and unknown. An empty subquery therefore makes ALL true and ANY false.
    Emitted v = emit(*e.args[0], scope);
    bool all = e.negated;
    if (!e.query) {
        std::string sql = "(";
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            Emitted x = emit(*e.args[i], scope);
            coerceForComparison(x, *e.args[i], v.type);
            if (i > 1) sql += all ? " AND " : " OR ";
            sql += "(" + v.sql + " " + e.text + " " + x.sql + ")";
        }
        return {sql + ")", ""};
    }
    QuerySql q = emitQuery(*e.query, &scope, nullptr);
    if (q.columns.size() > 1) fail(e.query->token, 913);
    // A fresh internal alias lets the test name the subquery's column.
    std::string alias = quoteIdentifier(internalName("__Q"));
    Emitted item{alias + "." + quoteIdentifier(q.columns[0].name), q.columns[0].oracleType};
    std::string test = "(" + v.sql + " " + e.text + " " + item.sql + ")";
    if (all)
        return {"(NOT EXISTS (SELECT 1 FROM (" + q.sql + ") AS " + alias + " WHERE " + test + " IS NOT 1))",
                ""};
    return {"(EXISTS (SELECT 1 FROM (" + q.sql + ") AS " + alias + " WHERE " + test + "))", ""};
}

Emitted Translator::emit(const Expr& e, Scope& scope) {
    // While grouped_ is set, groupedTerm may return a replacement for the expression, and that
    // replacement is used before any other handling.
    if (grouped_)
        if (std::optional<Emitted> term = groupedTerm(e, scope)) return *term;
    switch (e.kind) {
        case Expr::Kind::Number:
            if (overflowsNumber(e)) fail(e.first, 1426);
            return {e.text, "NUMBER"};
        case Expr::Kind::String:
            // The empty string is NULL.
            if (e.text.empty()) return {"NULL", "CHAR"};
            return {quoteLiteral(e.text), "CHAR"};
        case Expr::Kind::Null:
            return {"NULL", ""};
        case Expr::Kind::DateLiteral:
            return {"ORA_DATE_LITERAL(" + quoteLiteral(e.text) + ")", "DATE"};
        case Expr::Kind::TimestampLiteral:
            return {"ORA_TIMESTAMP_LITERAL(" + quoteLiteral(e.text) + ")", "TIMESTAMP"};
        case Expr::Kind::Bind:
            // A bind fails with 1027 where columns are not allowed, or when the only source uses a
            // raw alias; bind() supplies its placeholder.
            if (!columnsAllowed_ || (scope.sources.size() == 1 && scope.sources[0].rawAlias))
                fail(e.first, 1027);
            return {bind(e.text), ""};
        case Expr::Kind::Name:
            return emitName(e, scope);
        case Expr::Kind::Star:
            fail(e.first, 936);
        case Expr::Kind::Unary:
            return emitUnary(e, scope);
        case Expr::Kind::Binary:
            return emitBinary(e, scope);
        case Expr::Kind::IsNull:
            return {"(" + emit(*e.args[0], scope).sql + (e.negated ? " IS NOT NULL)" : " IS NULL)"), ""};
        case Expr::Kind::Like: {
            Emitted v = emit(*e.args[0], scope);
            // A typed left operand that is not character-typed is converted with ORA_TO_CHAR
            // first; an untyped one is left as is.
            if (!isCharType(v.type) && !v.type.empty()) v.sql = "ORA_TO_CHAR(" + v.sql + ")";
            std::string sql =
                "(" + v.sql + (e.negated ? " NOT LIKE " : " LIKE ") + emit(*e.args[1], scope).sql;
            if (e.args.size() > 2) sql += " ESCAPE " + emit(*e.args[2], scope).sql;
            return {sql + ")", ""};
        }
        case Expr::Kind::Between: {
            Emitted v = emit(*e.args[0], scope);
            Emitted lo = emit(*e.args[1], scope);
            Emitted hi = emit(*e.args[2], scope);
            // The bounds are coerced toward the value's type first, and then the value toward the
            // lower bound's type, as it stands after that coercion.
            coerceForComparison(lo, *e.args[1], v.type);
            coerceForComparison(hi, *e.args[2], v.type);
            coerceForComparison(v, *e.args[0], lo.type);
            return {
                "(" + v.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")",
                ""};
        }
        case Expr::Kind::InList:
            return emitInList(e, scope);
        case Expr::Kind::InQuery: {
            Emitted v = emit(*e.args[0], scope);
            QuerySql q = emitQuery(*e.query, &scope, nullptr);
            // The subquery must yield as many columns as the left row value has elements, or one
            // column for a single value. Too many fail with 913 and too few with 947.
            std::size_t want = e.args[0]->kind == Expr::Kind::Tuple ? e.args[0]->args.size() : 1;
            if (q.columns.size() > want) fail(e.query->token, 913);
            if (q.columns.size() < want) fail(e.query->token, 947);
            return {"(" + v.sql + (e.negated ? " NOT IN (" : " IN (") + q.sql + "))", ""};
        }
        case Expr::Kind::Exists:
            return {"(EXISTS (" + emitQuery(*e.query, &scope, nullptr).sql + "))", ""};
        case Expr::Kind::Function:
            return emitFunction(e, scope);
        case Expr::Kind::Case:
            return emitCase(e, scope);
        case Expr::Kind::Subquery:
            return emitScalarSubquery(e, scope);
        case Expr::Kind::Cast: {
            Emitted x = emit(*e.args[0], scope);
            // The result type is the base type of the CAST target text.
            return {"ORA_CAST(" + x.sql + ", " + quoteLiteral(e.text) + ")", baseType(e.text)};
        }
        case Expr::Kind::Extract: {
            Emitted x = emit(*e.args[0], scope);
            return {"ORA_EXTRACT(" + quoteLiteral(e.text) + ", " + x.sql + ")", "NUMBER"};
        }
        case Expr::Kind::Trim: {
            // When a trim character is given, it is the first argument and the source is the last.
            // Without one, NULL is passed in its place.
            std::string character = e.hasOperand ? emit(*e.args[0], scope).sql : "NULL";
            Emitted v = emit(*e.args.back(), scope);
            return {"ORA_TRIM(" + quoteLiteral(e.text) + ", " + character + ", " + v.sql + ")", "VARCHAR2"};
        }
        case Expr::Kind::Quantified:
            return emitQuantified(e, scope);
        case Expr::Kind::Tuple: {
            std::string sql = "(";
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i) sql += ", ";
                sql += emit(*e.args[i], scope).sql;
            }
            return {sql + ")", ""};
        }
    }
    // A kind not handled above fails with 936.
    fail(e.first, 936);
}

}  // namespace orv::localdb::translation
