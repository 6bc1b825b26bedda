// The PL/SQL compiler: expressions (BOOLEAN apart from the SQL types) and the
// embedded SQL, prepared with PL/SQL names turned into binds.

#include <algorithm>

#include "localdb/plsql/plsql_block_compiler.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql::compiling {

namespace {

// Names SQL knows without parentheses.
bool isSqlPseudoFunction(const std::string& name) {
    // Matched by exact string comparison against the name as the parser stored it.
    static const char* const names[] = {
        "SYSDATE",        "SYSTIMESTAMP",    "USER",      "UID", "CURRENT_DATE", "CURRENT_TIMESTAMP",
        "LOCALTIMESTAMP", "SESSIONTIMEZONE", "DBTIMEZONE"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

}  // namespace

// Decides BOOLEAN versus SQL type from the node's shape, so it needs no evaluation; compileExpr,
// compileAssign and the statement checks call it to keep BOOLEAN values out of SQL-typed places.
bool Compiler::isBooleanExpr(const Expr& e) const {
    // Nodes already recorded as a subprogram call or package variable are judged by their recorded
    // family letter, not by their Name or Call kind.
    if (program_.calls.count(&e) || program_.packageVariables.count(&e)) return familyOf(e) == 'B';
    switch (e.kind) {
        case Expr::Kind::Literal:
            return e.literal.type == Value::Type::Boolean;
        case Expr::Kind::Compare:
        case Expr::Kind::IsNull:
        case Expr::Kind::Not:
        case Expr::Kind::And:
        case Expr::Kind::Or:
            return true;
        case Expr::Kind::Sql:
            return e.condition;
        case Expr::Kind::CursorAttribute:
            // Every cursor attribute other than ROWCOUNT counts as BOOLEAN.
            return e.attribute != "ROWCOUNT";
        case Expr::Kind::Case:
            // The last argument is always a result (the ELSE value, or the last THEN value), so a
            // CASE is BOOLEAN when that result is; fewer than two arguments means no WHEN pair and
            // counts as not BOOLEAN.
            return e.args.size() >= 2 && isBooleanExpr(*e.args.back());
        case Expr::Kind::Name: {
            const CompileSymbol* s = findSymbol(e.names[0]);
            // Only a plain one-part name of a BOOLEAN variable; a record field such as r.f, a
            // cursor or an unknown name counts as not BOOLEAN.
            return s && s->kind == CompileSymbol::Kind::Variable && s->boolean && e.names.size() == 1;
        }
        default:
            return false;
    }
}

// A NULL literal or a host bind is accepted where BOOLEAN is required, because neither carries a
// type the compiler can check.
void Compiler::checkBooleanExpr(const Expr& e, std::size_t statementToken) {
    if (e.kind == Expr::Kind::Literal && e.literal.isNull()) return;
    if (e.kind == Expr::Kind::Bind) return;
    if (!isBooleanExpr(e)) statementError(e.begin, statementToken, "PLS-00382: expression is of wrong type");
}

// Checks names and types and hands anything the engine must compute to prepareExpression, which
// stores the prepared SQL under the node; every error leaves through statementError, which throws.
void Compiler::compileExpr(const Expr& e, std::size_t statementToken) {
    switch (e.kind) {
        case Expr::Kind::Literal:
        case Expr::Kind::Bind:
            return;
        case Expr::Kind::Name: {
            const std::string& first = e.names[0];
            const CompileSymbol* s = findSymbol(first);
            if (s) {
                // A record is only usable as r.field with a declared field; the message names the
                // bad field, or the record itself when it appears bare, e.g. "r" alone gives
                // component 'R' (its stored spelling).
                if (s->kind == CompileSymbol::Kind::Record) {
                    if (e.names.size() != 2 ||
                        std::find(s->fields.begin(), s->fields.end(), e.names[1]) == s->fields.end()) {
                        statementError(e.begin, statementToken,
                                       "PLS-00302: component '" + (e.names.size() > 1 ? e.names[1] : first) +
                                           "' must be declared");
                    }
                    return;
                }
                // A dotted suffix on a variable, or a cursor or exception used as a value, is
                // reported as undeclared.
                if (s->kind != CompileSymbol::Kind::Variable || e.names.size() != 1) {
                    statementError(e.begin, statementToken,
                                   "PLS-00201: identifier '" + joinedName(e.names) + "' must be declared");
                }
                return;
            }
            // A local symbol is tried first, so it hides a package variable or subprogram of the
            // same name; either call returning true means the node was recognised and recorded.
            if (compilePackageVariable(e, statementToken) ||
                compileSubprogramCall(&e, e.names, e.args, e.argNames, true, e.begin, statementToken))
                return;
            if (e.names.size() == 1) {
                if (first == "SQLCODE" || first == "SQLERRM") return;
                if (isSqlPseudoFunction(first)) {
                    prepareExpression(e, statementToken);
                    return;
                }
                // statementError throws, so the prepareExpression below is reached only by names
                // of two or more parts.
                statementError(e.begin, statementToken,
                               "PLS-00201: identifier '" + first + "' must be declared");
            }
            // owner.sequence.NEXTVAL, sequence.CURRVAL and the like: SQL.
            prepareExpression(e, statementToken);
            return;
        }
        case Expr::Kind::CursorAttribute: {
            // SQL%attribute refers to the implicit cursor and is always accepted; any other prefix
            // is looked up joined, e.g. c%FOUND as "C", and must be a declared cursor.
            if (e.names.size() == 1 && e.names[0] == "SQL") return;
            const CompileSymbol* s = findSymbol(joinedName(e.names));
            if (!s || s->kind != CompileSymbol::Kind::Cursor)
                statementError(e.begin, statementToken,
                               "PLS-00201: identifier '" + joinedName(e.names) + "' must be declared");
            return;
        }
        case Expr::Kind::Call: {
            // SQLERRM(n) and SQLCODE stay in PL/SQL: only their arguments are compiled.
            if (e.names.size() == 1 && (e.names[0] == "SQLERRM" || e.names[0] == "SQLCODE")) {
                for (const ExprPtr& a : e.args)
                    compileExpr(*a, statementToken);
                return;
            }
            if (compileSubprogramCall(&e, e.names, e.args, e.argNames, true, e.begin, statementToken)) return;
            const CompileSymbol* s = findSymbol(e.names[0]);
            // A local variable, cursor or exception written with parentheses is not a function;
            // records fall through to be handled as SQL.
            if (s && s->kind != CompileSymbol::Kind::Record) {
                statementError(e.begin, statementToken,
                               "PLS-00222: no function with name '" + e.names[0] + "' exists in this scope");
            }
            for (const ExprPtr& a : e.args)
                compileExpr(*a, statementToken);
            // A name with no local symbol that resolves to a stored procedure, function, package,
            // type or synonym is rejected; anything else is left for the engine to resolve as a
            // SQL function.
            if (!s && storedUnitExists(e.names)) {
                statementError(e.begin, statementToken,
                               "PLS-00999: implementation restriction (may be temporary) calls of stored "
                               "subprograms (" +
                                   joinedName(e.names) + ") are not supported by the local database");
            }
            prepareExpression(e, statementToken);
            return;
        }
        case Expr::Kind::Sql:
            for (const ExprPtr& a : e.args)
                compileExpr(*a, statementToken);
            prepareExpression(e, statementToken);
            return;
        case Expr::Kind::Case: {
            // Arguments are WHEN/THEN pairs, after a leading selector in a simple CASE and before
            // a trailing ELSE value. E.g. searched with ELSE, args [c1, r1, c2, r2, e]: size 5,
            // pairsEnd 4, conditions checked at k = 0 and 2.
            std::size_t k = e.op == "SIMPLE" ? 1 : 0;
            const std::size_t pairsEnd = e.attribute == "ELSE" ? e.args.size() - 1 : e.args.size();
            for (const ExprPtr& a : e.args)
                compileExpr(*a, statementToken);
            if (e.op == "SEARCHED")
                for (; k < pairsEnd; k += 2)
                    checkBooleanExpr(*e.args[k], statementToken);
            return;
        }
        case Expr::Kind::And:
        case Expr::Kind::Or:
        case Expr::Kind::Not:
            // Each operand is compiled, then must itself be BOOLEAN.
            for (const ExprPtr& a : e.args) {
                compileExpr(*a, statementToken);
                checkBooleanExpr(*a, statementToken);
            }
            return;
        default:
            // Arithmetic, concatenation and similar operators reject BOOLEAN operands; IS NULL and
            // comparisons accept them, and literal operands are exempt from this check.
            for (const ExprPtr& a : e.args) {
                compileExpr(*a, statementToken);
                if (e.kind != Expr::Kind::IsNull && e.kind != Expr::Kind::Compare && isBooleanExpr(*a) &&
                    !(a->kind == Expr::Kind::Literal))
                    statementError(a->begin, statementToken, "PLS-00382: expression is of wrong type");
            }
            return;
    }
}

// Does the expression need the engine (a function, CASE, LIKE, ...)?
// Names and attributes inside it that only PL/SQL knows become binds.
void Compiler::collectPlsqlLeaves(const Expr& e, std::vector<const Expr*>& leaves,
                                  std::size_t statementToken) const {
    // Calls and package variables are evaluated by PL/SQL and their result bound, so their
    // arguments are not searched further.
    if (program_.calls.count(&e) || program_.packageVariables.count(&e)) {  // run here, then bound
        leaves.push_back(&e);
        return;
    }
    switch (e.kind) {
        case Expr::Kind::Bind:
        case Expr::Kind::CursorAttribute:
            leaves.push_back(&e);
            return;
        // Only names that PL/SQL knows become binds; unknown names stay in the SQL text for the
        // engine (columns, sequences, pseudo-functions). A BOOLEAN variable cannot be bound into
        // SQL.
        case Expr::Kind::Name: {
            const CompileSymbol* s = findSymbol(e.names[0]);
            if (s || (e.names.size() == 1 && (e.names[0] == "SQLCODE" || e.names[0] == "SQLERRM"))) {
                if (s && s->kind == CompileSymbol::Kind::Variable && s->boolean)
                    statementError(e.begin, statementToken, "PLS-00382: expression is of wrong type");
                leaves.push_back(&e);
            }
            return;
        }
        case Expr::Kind::Call:
            if (e.names.size() == 1 && (e.names[0] == "SQLERRM" || e.names[0] == "SQLCODE")) {
                leaves.push_back(&e);
                return;
            }
            // Other calls stay in the SQL text; only their arguments are searched.
            break;
        case Expr::Kind::Case:  // evaluated here: its conditions may be BOOLEAN
            leaves.push_back(&e);
            return;
        case Expr::Kind::Literal:
            // A BOOLEAN literal has no SQL form, so it cannot appear in prepared SQL.
            if (e.literal.type == Value::Type::Boolean)
                statementError(e.begin, statementToken, "PLS-00382: expression is of wrong type");
            return;
        default:
            break;
    }
    // Leaves are collected in tree order, not token order; prepareExpression sorts them.
    for (const ExprPtr& a : e.args)
        collectPlsqlLeaves(*a, leaves, statementToken);
}

void Compiler::prepareExpression(const Expr& e, std::size_t statementToken) {
    std::vector<const Expr*> leaves;
    collectPlsqlLeaves(e, leaves, statementToken);
    // The leaves' token spans do not overlap (collection stops at a leaf), so after sorting by
    // first token one forward pass over the tokens can replace each span in turn.
    std::sort(leaves.begin(), leaves.end(), [](const Expr* a, const Expr* b) { return a->begin < b->begin; });
    auto text = std::make_unique<SqlText>();
    const Token& at = t_[e.begin];
    std::vector<Token> body;
    std::size_t leaf = 0;
    for (std::size_t k = e.begin; k < e.end; ++k) {
        if (leaf < leaves.size() && leaves[leaf]->begin == k) {
            const Expr* l = leaves[leaf++];
            // leaf has just been incremented, so PL/SQL leaves are named from 1: the first is #E1,
            // the second #E2; a host bind keeps its own name.
            std::string name = l->kind == Expr::Kind::Bind ? l->names[0] : "#E" + std::to_string(leaf);
            body.push_back(makeToken(Token::Kind::BindVariable, name, t_[k]));
            BindRef ref;
            ref.bindName = name;
            // Only PL/SQL leaves carry the expression to evaluate at run time; a host bind has
            // none.
            if (l->kind != Expr::Kind::Bind) ref.expr = l;
            text->binds.push_back(ref);
            // Skips the rest of the leaf's tokens; the loop's ++k then lands on l->end.
            k = l->end - 1;
            continue;
        }
        body.push_back(t_[k]);
    }
    std::vector<Token>& out = text->tokens;
    out.push_back(word("SELECT", at));
    // A condition is turned into a number so the engine can return it: 1 when true, 0 when false,
    // and NULL when unknown because neither WHEN matches. E.g. a LIKE 'x%' becomes SELECT CASE
    // WHEN (a LIKE 'x%') THEN 1 WHEN NOT (a LIKE 'x%') THEN 0 END FROM DUAL.
    if (e.condition) {
        out.push_back(word("CASE", at));
        out.push_back(word("WHEN", at));
        out.push_back(opToken("(", at));
        out.insert(out.end(), body.begin(), body.end());
        out.push_back(opToken(")", at));
        out.push_back(word("THEN", at));
        out.push_back(makeToken(Token::Kind::Number, "1", at));
        out.push_back(word("WHEN", at));
        out.push_back(word("NOT", at));
        out.push_back(opToken("(", at));
        out.insert(out.end(), body.begin(), body.end());
        out.push_back(opToken(")", at));
        out.push_back(word("THEN", at));
        out.push_back(makeToken(Token::Kind::Number, "0", at));
        out.push_back(word("END", at));
    } else {
        out.insert(out.end(), body.begin(), body.end());
    }
    out.push_back(word("FROM", at));
    out.push_back(word("DUAL", at));
    // The end token takes the position of the expression's last token; the guard keeps the index
    // at 0 when end is 0.
    out.push_back(endToken(t_[e.end > 0 ? e.end - 1 : 0]));
    text->key = sqlKeyOf(out);
    try {
        text->columns = host_.prepare(text->tokens, text->key);
    } catch (const OracleError& error) {
        // sqlError always throws, so the text is stored only when preparing succeeds.
        sqlError(error, e.begin, e.end, statementToken, false);
    }
    program_.sqlTexts[&e] = std::move(text);
}

// Turns an error of the engine at compile time into ORA-06550.
void Compiler::sqlError(const OracleError& error, std::size_t begin, std::size_t end,
                        std::size_t statementToken, bool sqlStatement) const {
    // An error already in ORA-06550 form is passed on unchanged so it is not wrapped a second
    // time.
    if (error.code() == 6550) throw error;
    std::string message = error.message();
    // ORA-00904 on a name: PL/SQL reports it as an undeclared identifier.
    if (!sqlStatement && error.code() == 904) {
        std::size_t q1 = message.find('"');
        std::size_t q2 = message.find('"', q1 + 1);
        std::string name =
            q1 != std::string::npos && q2 != std::string::npos ? message.substr(q1 + 1, q2 - q1 - 1) : "";
        std::size_t at = begin;
        for (std::size_t k = begin; k < end; ++k)
            if (t_[k].value == name) at = k;
        statementError(at, statementToken, "PLS-00201: identifier '" + name + "' must be declared");
    }
    // Otherwise the error points at the first token in the range on the line the engine reported,
    // falling back to the range's first line when the engine gives none.
    const int line = error.line() > 0 ? error.line() : t_[begin].line;
    std::size_t at = begin;
    for (std::size_t k = begin; k < end; ++k) {
        if (t_[k].line == line) {
            at = k;
            break;
        }
    }
    // statementError throws, so only expressions reach the plain "Statement ignored" form.
    if (sqlStatement) statementError(at, statementToken, "PL/SQL: " + message, true);
    statementError(at, statementToken, "PL/SQL: " + message);
}

// The columns of the tables and views a statement names: such a name in
// the statement is the column, not a PL/SQL variable of the same name.
std::unordered_set<std::string> Compiler::columnsNamedIn(std::size_t begin, std::size_t end) {
    // Every identifier not after a dot is tried as a table or view, as owner.name when a dotted
    // identifier follows; if that fails, the first part is tried alone, so alias.column still
    // finds a table named like the alias. Columns of all objects found are merged, and lookup
    // errors count as not found.
    std::unordered_set<std::string> columns;
    std::unordered_set<std::string> tried;
    for (std::size_t k = begin; k < end; ++k) {
        const Token& t = t_[k];
        if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier) continue;
        if (k > begin && t_[k - 1].isOp(".")) continue;
        std::optional<std::string> owner;
        std::string name = t.value;
        if (t_[k + 1].isOp(".") && k + 2 < end &&
            (t_[k + 2].kind == Token::Kind::Identifier || t_[k + 2].kind == Token::Kind::QuotedIdentifier)) {
            owner = t.value;
            name = t_[k + 2].value;
        }
        std::string key = (owner ? *owner + "." : "") + name;
        // Each name or owner.name pair is resolved once per statement.
        if (!tried.insert(key).second) continue;
        if (findSymbol(t.value) && !owner) {
            // A variable's own name is looked up as a table too: a table
            // of that name makes its columns hide variables.
        }
        std::optional<ObjectRef> object;
        try {
            object = host_.resolve(owner, name);
            if (!object && owner) object = host_.resolve(std::nullopt, t.value);
        } catch (const OracleError&) {
            object.reset();
        }
        if (object)
            for (const ColumnDesc& c : object->columns)
                columns.insert(c.name);
    }
    return columns;
}

// Prepares a SQL statement of the block: the tokens [begin, end) less the
// INTO clause [intoBegin, intoEnd), with PL/SQL names turned into binds.
SqlText& Compiler::prepareStatement(const void* node, std::size_t begin, std::size_t end,
                                    std::size_t intoBegin, std::size_t intoEnd, std::size_t statementToken,
                                    bool query) {
    // Statements of the block are rewritten like expressions, but whole names become binds:
    // variables as #V<name>, record fields as #R<record>.<field>. Host binds are kept as they are.
    auto text = std::make_unique<SqlText>();
    if (query) {
        // SELECT ... FOR UPDATE: the rows are locked by taking the write
        // lock when the query runs; the clause itself is left out.
        int depth = 0;
        // depth counts parentheses so that a FOR UPDATE inside a subquery is left in place; at
        // depth 0 the statement is cut at FOR, dropping the whole clause.
        for (std::size_t k = begin; k + 1 < end; ++k) {
            if (t_[k].isOp("("))
                ++depth;
            else if (t_[k].isOp(")"))
                --depth;
            else if (depth == 0 && t_[k].isWord("FOR") && t_[k + 1].isWord("UPDATE")) {
                text->forUpdate = true;
                end = k;
                break;
            }
        }
    }
    // Columns are gathered after the FOR UPDATE cut, over the tokens that are actually sent.
    const std::unordered_set<std::string> columns = columnsNamedIn(begin, end);
    std::vector<Token>& out = text->tokens;
    // Inside INSERT ... VALUES (...) no column is in scope: a name there
    // is the variable even when a column has the same name.
    const bool insert = t_[begin].isWord("INSERT");
    // valuesDepth is the parenthesis depth of the VALUES list, or -1 outside it. E.g. INSERT INTO
    // t (a) VALUES (v, f(x)): at VALUES depth is 0, so valuesDepth becomes 1; the list's closing
    // ")" is met at depth 1 and resets it.
    int valuesDepth = -1;
    int depth = 0;
    for (std::size_t k = begin; k < end; ++k) {
        // The INTO clause is dropped from the SQL text; compileSelectInto checks its targets. An
        // empty range (0, 0) means no INTO.
        if (k == intoBegin && intoEnd > intoBegin) {
            k = intoEnd - 1;
            continue;
        }
        const Token& t = t_[k];
        if (t.isOp("(")) {
            ++depth;
        } else if (t.isOp(")")) {
            if (depth == valuesDepth) valuesDepth = -1;
            --depth;
        } else if (insert && t.isWord("VALUES") && t_[k + 1].isOp("(")) {
            valuesDepth = depth + 1;
        }
        const bool inValues = valuesDepth != -1 && depth >= valuesDepth;
        const bool nameToken = t.kind == Token::Kind::Identifier || t.kind == Token::Kind::QuotedIdentifier;
        // A candidate is a name that is not the second part of a dotted name, not a function call,
        // and not the name of a named argument (=>).
        if (nameToken && !(k > begin && t_[k - 1].isOp(".")) && !t_[k + 1].isOp("(") &&
            !t_[k + 1].isOp("=>")) {
            const CompileSymbol* s = findSymbol(t.value);
            if (s && s->kind == CompileSymbol::Kind::Record && t_[k + 1].isOp(".") && k + 2 < end) {
                const std::string& field = t_[k + 2].value;
                if (std::find(s->fields.begin(), s->fields.end(), field) == s->fields.end())
                    statementError(k + 2, statementToken,
                                   "PLS-00302: component '" + field + "' must be declared");
                // Record fields are not merged: each r.f occurrence adds its own bind entry.
                std::string name = "#R" + t.value + "." + field;
                out.push_back(makeToken(Token::Kind::BindVariable, name, t));
                text->binds.push_back({name, {t.value, field}, nullptr});
                k += 2;
                continue;
            }
            // A variable is bound unless a column of the same name is in scope; inside VALUES it
            // is always the variable. A BOOLEAN variable has no SQL type and is reported as SQL
            // would report an unknown column.
            if (s && s->kind == CompileSymbol::Kind::Variable && !t_[k + 1].isOp(".") &&
                (inValues || !columns.count(t.value))) {
                if (s->boolean)
                    statementError(k, statementToken,
                                   "PL/SQL: ORA-00904: \"" + t.value + "\": invalid identifier", true);
                std::string name = "#V" + t.value;
                out.push_back(makeToken(Token::Kind::BindVariable, name, t));
                // A variable used several times shares one bind entry, matched by bind name.
                if (std::none_of(text->binds.begin(), text->binds.end(),
                                 [&](const BindRef& b) { return b.bindName == name; }))
                    text->binds.push_back({name, {t.value}, nullptr});
                continue;
            }
        }
        // Host binds are recorded in the order they appear, with no PL/SQL path.
        if (t.kind == Token::Kind::BindVariable) text->binds.push_back({t.value, {}, nullptr});
        out.push_back(t);
    }
    // The end token takes the position of t_[end], the token just past the statement, or the FOR
    // of a cut FOR UPDATE.
    out.push_back(endToken(t_[end]));
    text->key = sqlKeyOf(out);
    try {
        text->columns = host_.prepare(text->tokens, text->key);
    } catch (const OracleError& error) {
        sqlError(error, begin, end, statementToken, true);
    }
    // The reference stays valid after the move because the unique_ptr keeps the same SqlText
    // object, now owned by program_.sqlTexts.
    SqlText& result = *text;
    program_.sqlTexts[node] = std::move(text);
    return result;
}

}  // namespace orv::localdb::plsql::compiling
