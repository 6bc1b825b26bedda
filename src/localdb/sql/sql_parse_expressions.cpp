// The SQL parser: expressions, by precedence from OR down to primaries, with
// CASE, CAST, EXTRACT, TRIM, function calls and analytic OVER clauses.

#include "localdb/lex/nesting_depth.h"
#include "localdb/lex/reserved_words.h"
#include "localdb/sql/sql_parser.h"

namespace orv::localdb {

namespace {

// True only for operator tokens of comparison; the spellings != ^= ~= are later folded into <>.
bool isComparison(const Token& t) {
    if (t.kind != Token::Kind::Operator) return false;
    const std::string& v = t.value;
    return v == "=" || v == "<>" || v == "!=" || v == "^=" || v == "~=" || v == "<" || v == ">" ||
           v == "<=" || v == ">=";
}

}  // namespace

// Parses an expression that must use every remaining token.
ExprPtr SqlParser::parseWholeExpression() {
    auto e = parseExpression();
    expectEnd();
    return e;
}

// The node's range starts at first and ends at the current position, just past the tokens read so
// far; callers that read more tokens move last forward themselves.
ExprPtr SqlParser::makeNode(Expr::Kind kind, std::size_t first) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->first = first;
    e->last = cursor_.position();
    return e;
}

// Adds right to a left-to-right chain. When left is already a Binary node of the same operator the
// operand is appended, so a + b + c becomes one node with three arguments; otherwise left and
// right become the two arguments of a new node, and each new node counts in wraps against the
// nesting limit. Example: a + b - c makes + (a, b) with wraps 1, then - (+ (a, b), c) with wraps
// 2.
void SqlParser::extendChain(ExprPtr& left, std::size_t start, const std::string& op, ExprPtr right,
                            int& wraps) {
    if (left->kind == Expr::Kind::Binary && left->text == op) {
        // Operators of one precedence apply from left to right, so
        // (a op b) op c is the chain a op b op c.
        left->args.push_back(std::move(right));
        left->last = cursor_.position();
        return;
    }
    checkNestingDepth(depth_ + ++wraps, line());
    auto node = makeNode(Expr::Kind::Binary, start);
    node->text = op;
    node->args.push_back(std::move(left));
    node->args.push_back(std::move(right));
    left = std::move(node);
}

ExprPtr SqlParser::parseExpression() {
    // The guard holds one nesting level for the whole expression while it is parsed.
    NestingDepth level(depth_, line());
    return parseOr();
}

// Precedence, lowest first: OR, AND, NOT, comparisons, + - ||, * /, prefix operators, primaries.
ExprPtr SqlParser::parseOr() {
    std::size_t start = cursor_.position();
    auto left = parseAnd();
    int wraps = 0;
    while (acceptWord("OR"))
        extendChain(left, start, "OR", parseAnd(), wraps);
    return left;
}

ExprPtr SqlParser::parseAnd() {
    std::size_t start = cursor_.position();
    auto left = parseNot();
    int wraps = 0;
    while (acceptWord("AND"))
        extendChain(left, start, "AND", parseNot(), wraps);
    return left;
}

ExprPtr SqlParser::parseNot() {
    std::size_t start = cursor_.position();
    if (acceptWord("NOT")) {
        // Each NOT holds its own nesting level, so NOT NOT ... counts against the limit like any
        // other nesting.
        NestingDepth level(depth_, line());
        auto node = makeNode(Expr::Kind::Unary, start);
        node->text = "NOT";
        node->args.push_back(parseNot());
        node->last = cursor_.position();
        return node;
    }
    return parseComparison();
}

ExprPtr SqlParser::parseComparison() {
    std::size_t start = cursor_.position();
    // EXISTS takes a parenthesized query and nothing on its left.
    if (peek().isWord("EXISTS")) {
        take();
        expectOp("(", 906);
        auto node = makeNode(Expr::Kind::Exists, start);
        node->query = parseQuery();
        expectOp(")", 907);
        node->last = cursor_.position();
        return node;
    }
    auto left = parseAdditive();
    if (isComparison(peek())) {
        std::string op = take().value;
        // The inequality spellings are stored as <> so later code sees one form.
        if (op == "!=" || op == "^=" || op == "~=") op = "<>";
        if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL")) {
            auto node = makeNode(Expr::Kind::Quantified, start);
            node->text = op;
            // For a quantified comparison, negated is set for ALL and cleared for ANY or SOME. The
            // parentheses hold a query or a list of values, the values stored after the left
            // operand in args.
            node->negated = take().value == "ALL";
            node->args.push_back(std::move(left));
            expectOp("(", 906);
            if (peek().isWord("SELECT") || peek().isWord("WITH")) {
                node->query = parseQuery();
            } else {
                do
                    node->args.push_back(parseAdditive());
                while (acceptOp(","));
            }
            expectOp(")", 907);
            node->last = cursor_.position();
            return node;
        }
        auto node = makeNode(Expr::Kind::Binary, start);
        node->text = op;
        node->args.push_back(std::move(left));
        // Only one comparison is read: the right side is parsed at the additive level, so a
        // further comparison operator after it is not consumed here.
        node->args.push_back(parseAdditive());
        node->last = cursor_.position();
        return node;
    }
    bool negated = false;
    // NOT is taken here only when IN, LIKE or BETWEEN follows; otherwise it is left alone.
    if (peek().isWord("NOT") &&
        (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
        take();
        negated = true;
    }
    if (acceptWord("IS")) {
        auto node = makeNode(Expr::Kind::IsNull, start);
        // IS NULL and IS NOT NULL differ only in negated.
        node->negated = acceptWord("NOT");
        expectWord("NULL", 908);
        node->args.push_back(std::move(left));
        node->last = cursor_.position();
        return node;
    }
    if (acceptWord("LIKE")) {
        auto node = makeNode(Expr::Kind::Like, start);
        node->negated = negated;
        node->args.push_back(std::move(left));
        node->args.push_back(parseAdditive());
        // args holds the value, the pattern and, with ESCAPE, the escape expression.
        if (acceptWord("ESCAPE")) node->args.push_back(parseAdditive());
        node->last = cursor_.position();
        return node;
    }
    if (acceptWord("BETWEEN")) {
        auto node = makeNode(Expr::Kind::Between, start);
        node->negated = negated;
        node->args.push_back(std::move(left));
        // The bounds are read at the additive level so the AND between them is not taken as a
        // logical AND.
        node->args.push_back(parseAdditive());
        expectWord("AND", 905);
        node->args.push_back(parseAdditive());
        node->last = cursor_.position();
        return node;
    }
    if (acceptWord("IN")) {
        expectOp("(", 906);
        // A query in the parentheses makes InQuery; anything else is a list.
        if (peek().isWord("SELECT") || peek().isWord("WITH")) {
            auto node = makeNode(Expr::Kind::InQuery, start);
            node->negated = negated;
            node->args.push_back(std::move(left));
            node->query = parseQuery();
            expectOp(")", 907);
            node->last = cursor_.position();
            return node;
        }
        auto node = makeNode(Expr::Kind::InList, start);
        node->negated = negated;
        node->args.push_back(std::move(left));
        do {
            // Oracle takes at most 1000 expressions in a list; a list of rows has no such limit.
            if (node->args.size() > 1000 && node->args[0]->kind != Expr::Kind::Tuple) fail(1795);
            node->args.push_back(parseAdditive());
        } while (acceptOp(","));
        expectOp(")", 907);
        node->last = cursor_.position();
        return node;
    }
    if (negated) fail(905);
    return left;
}

ExprPtr SqlParser::parseAdditive() {
    std::size_t start = cursor_.position();
    auto left = parseMultiplicative();
    int wraps = 0;
    // +, - and || share one level and apply left to right.
    while (peek().isOp("+") || peek().isOp("-") || peek().isOp("||")) {
        std::string op = take().value;
        extendChain(left, start, op, parseMultiplicative(), wraps);
    }
    return left;
}

ExprPtr SqlParser::parseMultiplicative() {
    std::size_t start = cursor_.position();
    auto left = parseUnary();
    int wraps = 0;
    while (peek().isOp("*") || peek().isOp("/")) {
        std::string op = take().value;
        extendChain(left, start, op, parseUnary(), wraps);
    }
    return left;
}

ExprPtr SqlParser::parseUnary() {
    std::size_t start = cursor_.position();
    // Prefix -, +, PRIOR and CONNECT_BY_ROOT nest to the right, so - - x is two Unary nodes, each
    // holding a nesting level.
    if (peek().isOp("-") || peek().isOp("+") || peek().isWord("PRIOR") || peek().isWord("CONNECT_BY_ROOT")) {
        NestingDepth level(depth_, line());
        auto node = makeNode(Expr::Kind::Unary, start);
        node->text = take().value;
        node->args.push_back(parseUnary());
        node->last = cursor_.position();
        return node;
    }
    return parsePrimary();
}

ExprPtr SqlParser::parsePrimary() {
    std::size_t start = cursor_.position();
    // Running out of tokens where a value is needed fails here.
    if (atEnd()) fail(936);
    const Token& t = peek();
    switch (t.kind) {
        case Token::Kind::Number: {
            take();
            auto e = makeNode(Expr::Kind::Number, start);
            e->text = t.value;
            return e;
        }
        case Token::Kind::String: {
            take();
            auto e = makeNode(Expr::Kind::String, start);
            e->text = t.value;
            return e;
        }
        case Token::Kind::BindVariable: {
            take();
            auto e = makeNode(Expr::Kind::Bind, start);
            e->text = t.value;
            return e;
        }
        // An operator other than an opening parenthesis cannot start a value.
        case Token::Kind::Operator:
            if (t.isOp("(")) return parseParenthesized(start);
            fail(936);
        case Token::Kind::End:
            fail(936);
        case Token::Kind::QuotedIdentifier:
            return parseNameOrCall();
        case Token::Kind::Identifier:
            break;
    }
    // NULL is read as a literal before the reserved-word check below.
    if (t.isWord("NULL")) {
        take();
        return makeNode(Expr::Kind::Null, start);
    }
    // DATE or TIMESTAMP makes a literal only when a string follows; otherwise the word goes on to
    // the checks below.
    if ((t.isWord("DATE") || t.isWord("TIMESTAMP")) && peek(1).kind == Token::Kind::String) {
        bool isDate = t.isWord("DATE");
        take();
        auto e = makeNode(isDate ? Expr::Kind::DateLiteral : Expr::Kind::TimestampLiteral, start);
        e->text = take().value;
        e->last = cursor_.position();
        return e;
    }
    if (t.isWord("CASE")) {
        take();
        return parseCase(start);
    }
    // Any other reserved word cannot start a value.
    if (isReservedToken(t, ReservedIn::Sql)) fail(936);
    return parseNameOrCall();
}

ExprPtr SqlParser::parseParenthesized(std::size_t start) {
    take();  // (
    // Inside parentheses: a query makes a Subquery, a comma after the first expression makes a
    // Tuple, and a single expression is returned itself.
    if (peek().isWord("SELECT") || peek().isWord("WITH")) {
        auto e = makeNode(Expr::Kind::Subquery, start);
        e->query = parseQuery();
        expectOp(")", 907);
        e->last = cursor_.position();
        return e;
    }
    auto first = parseExpression();
    if (peek().isOp(",")) {
        auto tuple = makeNode(Expr::Kind::Tuple, start);
        tuple->args.push_back(std::move(first));
        while (acceptOp(","))
            tuple->args.push_back(parseExpression());
        expectOp(")", 907);
        tuple->last = cursor_.position();
        return tuple;
    }
    expectOp(")", 907);
    // Keep the parentheses in the token range so that the column name keeps them.
    first->first = start;
    first->last = cursor_.position();
    return first;
}

// args holds the operand when hasOperand is set, then a condition and a result for each WHEN, then
// the ELSE result when hasElse is set. Example: CASE x WHEN 1 THEN 'a' ELSE 'b' END gives args x,
// 1, 'a', 'b'.
ExprPtr SqlParser::parseCase(std::size_t start) {
    auto e = makeNode(Expr::Kind::Case, start);
    if (!peek().isWord("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(parseAdditive());
    }
    // At least one WHEN is required.
    if (!peek().isWord("WHEN")) fail(905);
    while (acceptWord("WHEN")) {
        e->args.push_back(parseExpression());
        expectWord("THEN", 905);
        e->args.push_back(parseExpression());
    }
    if (acceptWord("ELSE")) {
        e->hasElse = true;
        e->args.push_back(parseExpression());
    }
    expectWord("END", 905);
    e->last = cursor_.position();
    return e;
}

// Reads a dotted name and decides whether it is a plain name, an outer-join column or a function
// call.
ExprPtr SqlParser::parseNameOrCall() {
    std::size_t start = cursor_.position();
    auto e = makeNode(Expr::Kind::Name, start);
    e->names.push_back(parseIdentifier(936));
    // A dot continues the name only when an identifier or a quoted identifier follows it.
    while (peek().isOp(".") &&
           (peek(1).kind == Token::Kind::Identifier || peek(1).kind == Token::Kind::QuotedIdentifier)) {
        take();
        const Token& t = take();
        e->names.push_back(
            NamePart{t.value, t.kind == Token::Kind::QuotedIdentifier, cursor_.position() - 1});
    }
    // The outer-join marker is matched as one operator token and ends the name; no call may follow
    // it.
    if (acceptOp("(+)")) {
        e->outerJoin = true;
        e->last = cursor_.position();
        return e;
    }
    // A name whose last part is quoted is never read as a call.
    if (!peek().isOp("(") || e->names.back().quoted) {
        e->last = cursor_.position();
        return e;
    }
    // A function call.
    std::string name;
    // The call's text joins all parts with dots, as in PKG.FN.
    for (const NamePart& p : e->names) {
        if (!name.empty()) name += ".";
        name += p.value;
    }
    take();  // (
    auto call = makeNode(Expr::Kind::Function, start);
    call->text = name;
    call->names = std::move(e->names);
    // For CAST the target type replaces the text, built from the tokens up to the matching closing
    // parenthesis: an identifier after the first token gets a space before it, other tokens are
    // joined as written. Example: CAST(x AS NUMBER(10, 2)) gives NUMBER(10,2) and CAST(x AS
    // VARCHAR2(20 CHAR)) gives VARCHAR2(20 CHAR).
    if (name == "CAST") {
        call->kind = Expr::Kind::Cast;
        call->args.push_back(parseExpression());
        expectWord("AS", 905);
        std::size_t typeStart = cursor_.position();
        std::string type;
        int depth = 0;
        // depth counts parentheses opened inside the type, so only the closing parenthesis of CAST
        // stops the loop.
        while (!atEnd() && (depth > 0 || !peek().isOp(")"))) {
            if (peek().isOp("(")) ++depth;
            if (peek().isOp(")")) --depth;
            const Token& tok = take();
            if (!type.empty() && tok.kind == Token::Kind::Identifier && cursor_.position() - 1 > typeStart)
                type += " ";
            type += tok.kind == Token::Kind::Identifier ? tok.value : std::string(tok.text);
        }
        if (type.empty()) fail(936);
        call->text = type;
        expectOp(")", 907);
        call->last = cursor_.position();
        return call;
    }
    if (name == "EXTRACT") {
        call->kind = Expr::Kind::Extract;
        // The field to extract must be an unquoted identifier and is stored in text.
        if (peek().kind != Token::Kind::Identifier) fail(936);
        call->text = take().value;
        expectWord("FROM", 905);
        call->args.push_back(parseExpression());
        expectOp(")", 907);
        call->last = cursor_.position();
        return call;
    }
    // Accepts TRIM(x), TRIM(mode FROM x), TRIM(c FROM x) and TRIM(mode c FROM x); text holds the
    // mode, BOTH when none is given, and hasOperand marks that args starts with the trim character
    // before the source.
    if (name == "TRIM") {
        call->kind = Expr::Kind::Trim;
        call->text = "BOTH";
        bool mode = false;
        if (peek().isWord("LEADING") || peek().isWord("TRAILING") || peek().isWord("BOTH")) {
            call->text = take().value;
            mode = true;
        }
        if (mode && acceptWord("FROM")) {
            call->args.push_back(parseExpression());
        } else {
            auto first = parseExpression();
            if (acceptWord("FROM")) {
                call->hasOperand = true;
                call->args.push_back(std::move(first));
                call->args.push_back(parseExpression());
            } else {
                // A mode word without FROM fails.
                if (mode) fail(905);
                call->args.push_back(std::move(first));
            }
        }
        expectOp(")", 907);
        call->last = cursor_.position();
        return call;
    }
    // A star argument becomes a single Star node; an empty list, as in f(), leaves args empty.
    if (peek().isOp("*")) {
        std::size_t starPos = cursor_.position();
        take();
        call->args.push_back(makeNode(Expr::Kind::Star, starPos));
    } else if (!peek().isOp(")")) {
        // DISTINCT and UNIQUE set distinct; ALL is accepted and changes nothing.
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) {
            call->distinct = true;
        } else {
            acceptWord("ALL");
        }
        do
            call->args.push_back(parseExpression());
        while (acceptOp(","));
    }
    expectOp(")", 907);
    // WITHIN GROUP and KEEP are refused before OVER is looked at.
    rejectUnsupportedCall();
    if (peek().isWord("OVER")) {
        take();
        call->over = parseOver();
    }
    call->last = cursor_.position();
    return call;
}

std::unique_ptr<WindowSpec> SqlParser::parseOver() {
    auto w = std::make_unique<WindowSpec>();
    expectOp("(", 906);
    // PARTITION BY and ORDER BY are both optional, so OVER () yields an empty spec.
    if (peek().isWord("PARTITION")) {
        take();
        expectWord("BY", 924);
        do
            w->partitionBy.push_back(parseExpression());
        while (acceptOp(","));
    }
    if (peek().isWord("ORDER")) {
        take();
        expectWord("BY", 924);
        w->orderBy = parseOrderList();
    }
    if (peek().isWord("ROWS") || peek().isWord("RANGE")) {
        // The frame clause is the same in SQLite; keep its words and numbers.
        while (!atEnd() && !peek().isOp(")")) {
            const Token& t = take();
            if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::Number) fail(907);
            if (!w->frame.empty()) w->frame += " ";
            w->frame += t.value;
        }
    }
    expectOp(")", 907);
    return w;
}

}  // namespace orv::localdb
