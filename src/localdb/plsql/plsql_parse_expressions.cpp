// The PL/SQL parser: expressions, by precedence from OR down to primaries.

#include "localdb/lex/nesting_depth.h"
#include "localdb/plsql/plsql_grammar.h"

namespace orv::localdb::plsql::grammar {

// Only the kind and the start are set here; each caller fills in end once the node's last token is
// consumed.
ExprPtr Parser::node(Expr::Kind kind, std::size_t begin) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->begin = begin;
    return e;
}

// depth_ is tested before it is raised, so when the constructor throws PLS-00123, depth_ keeps its
// old value.
Parser::Nesting::Nesting(Parser& parser, int levels) : parser_(parser), levels_(levels) {
    if (parser_.depth_ + levels > kMaxNestingDepth)
        throw SyntaxError(parser_.cursor_.position(), "PLS-00123: program too large (nesting depth)");
    parser_.depth_ += levels;
}

// A run of the same operator is flattened: a + b + c becomes one node with args [a, b, c]. A
// change of operator wraps the chain in a new node. For a + b - c + d, wraps goes 1, 2, 3, and
// each new wrap adds one more level to the depth check.
void Parser::extendChain(ExprPtr& left, Expr::Kind kind, std::size_t begin, const std::string& op,
                         ExprPtr right, int& wraps) {
    if (left->kind == kind && left->op == op) {
        // One precedence applies from left to right: (a op b) op c is a op b op c.
        left->args.push_back(std::move(right));
        left->end = cursor_.position();
        return;
    }
    // The check object lives only until this function returns. It limits depth_ plus the wraps
    // made so far in this chain.
    Nesting check(*this, ++wraps);
    auto e = node(kind, begin);
    e->op = op;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    e->end = cursor_.position();
    left = std::move(e);
}

// OR binds loosest, above AND, so a OR b AND c groups as a OR (b AND c).
ExprPtr Parser::orExpr() {
    const std::size_t begin = cursor_.position();
    ExprPtr left = andExpr();
    int wraps = 0;
    while (acceptWord("OR"))
        extendChain(left, Expr::Kind::Or, begin, "OR", andExpr(), wraps);
    return left;
}

ExprPtr Parser::andExpr() {
    const std::size_t begin = cursor_.position();
    ExprPtr left = notExpr();
    int wraps = 0;
    while (acceptWord("AND"))
        extendChain(left, Expr::Kind::And, begin, "AND", notExpr(), wraps);
    return left;
}

// Each NOT opens one nesting level before it recurses, so a long string of NOTs hits the depth
// limit.
ExprPtr Parser::notExpr() {
    const std::size_t begin = cursor_.position();
    if (acceptWord("NOT")) {
        Nesting level(*this);
        auto e = node(Expr::Kind::Not, begin);
        e->args.push_back(notExpr());
        e->end = cursor_.position();
        return e;
    }
    return comparison();
}

ExprPtr Parser::comparison() {
    const std::size_t begin = cursor_.position();
    // The EXISTS condition keeps no subtree. Its node records only the token span from begin to
    // end, with condition set.
    if (word("EXISTS")) {
        if (!checkOnly_) restriction(cursor_.position(), "EXISTS outside SQL is");
        cursor_.skip();
        expectOp("(");
        skipBalanced();
        auto e = node(Expr::Kind::Sql, begin);
        e->condition = true;
        e->end = cursor_.position();
        return e;
    }
    ExprPtr left = additive();
    // Only one comparison is taken per level. The alternative spellings !=, ^= and ~= are stored
    // as <>, so later code sees one inequality form.
    static const char* const ops[] = {"=", "<>", "!=", "^=", "~=", "<", ">", "<=", ">="};
    for (const char* o : ops) {
        if (op(o)) {
            cursor_.skip();
            auto e = node(Expr::Kind::Compare, begin);
            std::string normal = o;
            if (normal == "!=" || normal == "^=" || normal == "~=") normal = "<>";
            e->op = normal;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            e->end = cursor_.position();
            return e;
        }
    }
    if (acceptWord("IS")) {
        auto e = node(Expr::Kind::IsNull, begin);
        e->negated = acceptWord("NOT");
        if (!acceptWord("NULL")) fail("null");
        e->args.push_back(std::move(left));
        e->end = cursor_.position();
        return e;
    }
    bool negated = false;
    // NOT is consumed here only when one token of lookahead shows LIKE, BETWEEN or IN after it.
    // Otherwise it is left for the caller.
    if (word("NOT") && (peek().isWord("LIKE") || peek().isWord("BETWEEN") || peek().isWord("IN"))) {
        negated = true;
        cursor_.skip();
    }
    // The LIKE node's args are [value, pattern] plus an optional escape expression as a third
    // argument.
    if (acceptWord("LIKE")) {
        auto e = node(Expr::Kind::Sql, begin);
        e->condition = true;
        e->op = "LIKE";
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(additive());
        if (acceptWord("ESCAPE")) e->args.push_back(additive());
        e->end = cursor_.position();
        return e;
    }
    // Bounds are parsed at additive level, which never consumes AND. So the AND of a BETWEEN is
    // expected here and never joins an AND chain.
    if (acceptWord("BETWEEN")) {
        auto e = node(Expr::Kind::Sql, begin);
        e->condition = true;
        e->op = "BETWEEN";
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(additive());
        expectWord("AND");
        e->args.push_back(additive());
        e->end = cursor_.position();
        return e;
    }
    // The args of an IN node are [value, item1, item2, ...]. An IN subquery is skipped, leaving
    // only the span.
    if (acceptWord("IN")) {
        auto e = node(Expr::Kind::Sql, begin);
        e->condition = true;
        e->op = "IN";
        e->negated = negated;
        e->args.push_back(std::move(left));
        expectOp("(");
        if (word("SELECT")) {
            if (!checkOnly_) restriction(cursor_.position(), "subqueries outside SQL are");
            skipBalanced();
        } else {
            do {
                e->args.push_back(additive());
            } while (accept(","));
            expectOp(")");
        }
        e->end = cursor_.position();
        return e;
    }
    return left;
}

ExprPtr Parser::additive() {
    const std::size_t begin = cursor_.position();
    ExprPtr left = multiplicative();
    int wraps = 0;
    // +, - and || share one precedence and group from the left. So a || b + c becomes Concat(a, b)
    // wrapped in Arithmetic(+) with c.
    while (op("+") || op("-") || op("||")) {
        const std::string o = at().value;
        cursor_.skip();
        extendChain(left, o == "||" ? Expr::Kind::Concat : Expr::Kind::Arithmetic, begin, o, multiplicative(),
                    wraps);
    }
    return left;
}

ExprPtr Parser::multiplicative() {
    const std::size_t begin = cursor_.position();
    ExprPtr left = unary();
    int wraps = 0;
    while (op("*") || op("/") || word("MOD")) {
        if (word("MOD")) {
            // x MOD y becomes a two-argument call to MOD with unnamed positional arguments. Each
            // MOD adds a wrap level, as extendChain does.
            Nesting check(*this, ++wraps);
            // x MOD y: the engine's MOD function.
            cursor_.skip();
            auto e = node(Expr::Kind::Call, begin);
            e->names = {"MOD"};
            e->args.push_back(std::move(left));
            e->args.push_back(unary());
            e->argNames = {"", ""};
            e->op = "MOD";
            e->end = cursor_.position();
            left = std::move(e);
            continue;
        }
        const std::string o = at().value;
        cursor_.skip();
        // An exponent arrives as two * tokens in a row, which is rejected here.
        if (o == "*" && op("*")) fail(kExpressionStart);  // ** is not supported
        extendChain(left, Expr::Kind::Arithmetic, begin, o, unary(), wraps);
    }
    return left;
}

ExprPtr Parser::unary() {
    const std::size_t begin = cursor_.position();
    // Unary minus nests a Negate node. Unary plus adds no node but still counts a nesting level.
    if (accept("-")) {
        Nesting level(*this);
        auto e = node(Expr::Kind::Negate, begin);
        e->args.push_back(unary());
        e->end = cursor_.position();
        return e;
    }
    if (accept("+")) {
        Nesting level(*this);
        return unary();
    }
    return primary();
}

ExprPtr Parser::primary() {
    const std::size_t begin = cursor_.position();
    const Token& t = at();
    if (t.kind == Token::Kind::Number) {
        auto e = node(Expr::Kind::Literal, begin);
        // The number keeps its source text, passed to Value::number as written.
        e->literal = Value::number(t.value);
        cursor_.skip();
        e->end = cursor_.position();
        return e;
    }
    if (t.kind == Token::Kind::String) {
        auto e = node(Expr::Kind::Literal, begin);
        e->literal = Value::textValue(t.value);
        cursor_.skip();
        e->end = cursor_.position();
        return e;
    }
    if (t.kind == Token::Kind::BindVariable) {
        auto e = node(Expr::Kind::Bind, begin);
        e->names = {t.value};
        cursor_.skip();
        // :NEW.column and :OLD.column in a trigger's body.
        while (unit_ && op(".") && isName(peek())) {
            cursor_.skip();
            e->names.push_back(cursor_.next().value);
        }
        e->end = cursor_.position();
        return e;
    }
    // Parentheses produce no node of their own: the inner expression is returned with its own
    // begin and end, which exclude the parentheses.
    if (accept("(")) {
        ExprPtr inner = expression();
        expectOp(")", ". ( ) , * @ % & - + / at mod remainder rem <an exponent (**)> and or ||");
        return inner;
    }
    if (word("NULL") || word("TRUE") || word("FALSE")) {
        auto e = node(Expr::Kind::Literal, begin);
        // For NULL the literal is left as a default-constructed Value. TRUE and FALSE become
        // boolean values.
        if (!word("NULL")) e->literal = Value::booleanValue(word("TRUE"));
        cursor_.skip();
        e->end = cursor_.position();
        return e;
    }
    // A DATE or TIMESTAMP literal takes two tokens, the keyword and its string, and is kept only
    // as a span.
    if ((word("DATE") || word("TIMESTAMP")) && peek().kind == Token::Kind::String) {
        cursor_.skip(2);
        auto e = node(Expr::Kind::Sql, begin);
        e->end = cursor_.position();
        return e;
    }
    if (word("CASE")) {
        auto e = node(Expr::Kind::Case, begin);
        cursor_.skip();
        // CASE args are laid out flat. For CASE x WHEN 1 THEN 'a' ELSE 'b' END, op is SIMPLE and
        // args are [x, 1, 'a', 'b']. attribute ELSE marks that the last argument is the ELSE
        // value; a searched CASE simply has no selector in front.
        e->op = "SEARCHED";
        if (!word("WHEN")) {
            e->op = "SIMPLE";
            e->args.push_back(expression());
        }
        if (!word("WHEN")) fail("when");
        while (acceptWord("WHEN")) {
            e->args.push_back(expression());
            expectWord("THEN");
            e->args.push_back(expression());
        }
        if (acceptWord("ELSE")) {
            e->attribute = "ELSE";
            e->args.push_back(expression());
        }
        if (!acceptWord("END")) fail("else end when");
        e->end = cursor_.position();
        return e;
    }
    if (isName(t) || word("SQL") || word("SQLCODE") || word("SQLERRM") || word("USER")) {
        auto e = node(Expr::Kind::Name, begin);
        e->names.push_back(cursor_.next().value);
        // After the first part of a name, dotted parts may also be plain Identifier tokens.
        while (op(".") && (isName(peek()) || peek().kind == Token::Kind::Identifier)) {
            cursor_.skip();
            e->names.push_back(cursor_.next().value);
        }
        // SQL%ROWCOUNT becomes a CursorAttribute node with names {SQL} and attribute ROWCOUNT.
        if (accept("%")) {
            if (!(word("FOUND") || word("NOTFOUND") || word("ROWCOUNT") || word("ISOPEN") ||
                  word("BULK_ROWCOUNT")))
                fail("found notfound rowcount isopen");
            e->kind = Expr::Kind::CursorAttribute;
            e->attribute = cursor_.next().value;
            e->end = cursor_.position();
            return e;
        }
        if (accept("(")) {
            e->kind = Expr::Kind::Call;
            if (!op(")")) {
                do {
                    // argNames stays parallel to args, with an empty string for a positional
                    // argument. So f(a, p => b) gives argNames {"", p}.
                    if (isName(at()) && peek().isOp("=>")) {
                        e->argNames.push_back(at().value);
                        cursor_.skip(2);
                    } else {
                        e->argNames.emplace_back();
                    }
                    // In a do-while, continue jumps to the accept(",") test, so COUNT(*) ends the
                    // loop normally at the closing parenthesis.
                    if (op("*") && peek().isOp(")")) {  // COUNT(*) and the like
                        auto star = node(Expr::Kind::Sql, cursor_.position());
                        cursor_.skip();
                        star->end = cursor_.position();
                        e->args.push_back(std::move(star));
                        continue;
                    }
                    // A DISTINCT before an argument is consumed without being recorded.
                    if (word("DISTINCT")) cursor_.skip();
                    e->args.push_back(expression());
                } while (accept(","));
            }
            expectOp(")",
                     ", ) * & = - + < / > at in is mod remainder not rem => <an exponent (**)> <> or != "
                     "or ~= >= <= <> and or like like2 like4 likec between || multiset member submultiset");
            // A collection element or a function result's field: t(i).f
            if (op(".") && !checkOnly_) restriction(cursor_.position(), "records and collections are");
            // Trailing .field parts after a call are consumed without being recorded; outside
            // check-only mode the restriction above has already been reported.
            while (op(".") && isName(peek()))
                cursor_.skip(2);
        }
        e->end = cursor_.position();
        return e;
    }
    // Any token that can start none of the forms above ends parsing with the expected-expression
    // error.
    fail(kExpressionStart);
}

}  // namespace orv::localdb::plsql::grammar
