/*
 * Turns a token range into a query tree by recursive descent: parseQuery reads WITH, a chain of
 * set operations, ORDER BY and the row limit; parseQueryTerm yields a SELECT block or a
 * parenthesized query; parseSelectBlock reads the select list, the FROM items with their joins,
 * and the clauses that follow. All methods share the cursor over the tokens, and depth_, raised
 * through NestingDepth and checkNestingDepth, counts how deeply parsing is nested. Errors are
 * thrown as Oracle errors carrying the line of the token where parsing stopped.
 */
#include "localdb/sql/sql_parser.h"

#include <algorithm>
#include <string_view>

#include "localdb/lex/nesting_depth.h"
#include "localdb/lex/reserved_words.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

namespace {

using oracle::OracleError;

bool isReserved(const Token& t) {
    return isReservedToken(t, ReservedIn::Sql);
}

// A condition, not a value: what CONNECT BY takes.
bool isCondition(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Binary:
            return e.text != "+" && e.text != "-" && e.text != "*" && e.text != "/" && e.text != "||";
        case Expr::Kind::Unary:
            return e.text == "NOT";
        case Expr::Kind::IsNull:
        case Expr::Kind::Like:
        case Expr::Kind::Between:
        case Expr::Kind::InList:
        case Expr::Kind::InQuery:
        case Expr::Kind::Exists:
        case Expr::Kind::Quantified:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The parser reads the tokens from begin up to end.
SqlParser::SqlParser(const std::vector<Token>& tokens, std::size_t begin, std::size_t end)
    : cursor_(tokens, begin, end) {}

// Errors are reported at the line of the current token.
void SqlParser::fail(int code, const char* text) const {
    failAt(cursor_.position(), code, text);
}

void SqlParser::failAt(std::size_t token, int code, const char* text) const {
    int line = cursor_.at(token).line;
    throw OracleError::ora(code, text, line);
}

void SqlParser::fail(int code) const {
    failAt(cursor_.position(), code);
}

// Without a text, the message comes from oracle::oraError for the code.
void SqlParser::failAt(std::size_t token, int code) const {
    throw oracle::oraError(code, {}, cursor_.at(token).line);
}

// When the word is missing, the codes listed go through fail(code) with no text; any other code is
// raised with the text missing keyword.
void SqlParser::expectWord(const char* word, int code) {
    if (acceptWord(word)) return;
    if (code == 905) fail(905);
    if (code == 923) fail(923);
    if (code == 926) fail(926);
    if (code == 925) fail(925);
    if (code == 927) fail(927);
    fail(code, "missing keyword");
}

// When the operator is missing, the codes listed go through fail(code) with no text; any other
// code is raised with the text missing expression.
void SqlParser::expectOp(const char* op, int code) {
    if (acceptOp(op)) return;
    if (code == 907) fail(907);
    if (code == 906) fail(906);
    if (code == 927) fail(927);
    if (code == 917) fail(917);
    fail(code, "missing expression");
}

// Any token left over fails at that token.
void SqlParser::expectEnd() {
    if (!atEnd()) fail(933);
}

// A quoted identifier always qualifies; an unquoted one only when it is not reserved in SQL. At
// the end of the range the answer is false.
bool SqlParser::atIdentifier() const {
    if (atEnd()) return false;
    const Token& t = peek();
    return t.kind == Token::Kind::QuotedIdentifier || (t.kind == Token::Kind::Identifier && !isReserved(t));
}

// Excludes words that start a row limit or a refused table clause, so in FROM t OFFSET 5 ROWS the
// OFFSET is not taken as t's alias.
bool SqlParser::atAliasCandidate() const {
    return atIdentifier() && !atRowLimit() && !atUnsupportedTableClause();
}

// Returns the name with its quoted flag and the index of its token; when no identifier is next it
// fails with the code given.
NamePart SqlParser::parseIdentifier(int code) {
    if (!atIdentifier()) {
        if (code == 903) fail(903);
        if (code == 904) fail(904, "invalid identifier");
        fail(code, "missing expression");
    }
    const Token& t = take();
    return NamePart{t.value, t.kind == Token::Kind::QuotedIdentifier, cursor_.position() - 1};
}

// A FOR UPDATE clause after the query is read but not stored in the tree.
std::unique_ptr<Query> SqlParser::parseQueryStatement() {
    auto q = parseQuery();
    skipForUpdate();
    expectEnd();
    return q;
}

// Accepts FOR UPDATE [OF col, ...] [NOWAIT | WAIT n | SKIP LOCKED]; the columns may be dotted
// names, and WAIT needs a number token.
void SqlParser::skipForUpdate() {
    if (!peek().isWord("FOR") || !peek(1).isWord("UPDATE")) return;
    cursor_.skip(2);
    if (acceptWord("OF")) {
        do {
            parseIdentifier(904);
            while (acceptOp("."))
                parseIdentifier(904);
        } while (acceptOp(","));
    }
    if (acceptWord("NOWAIT")) return;
    if (acceptWord("WAIT")) {
        if (peek().kind != Token::Kind::Number) fail(936);
        take();
    } else if (peek().isWord("SKIP") && peek(1).isWord("LOCKED")) {
        cursor_.skip(2);
    }
}

std::unique_ptr<Query> SqlParser::parseQuery() {
    // The query's own nesting level is held for all of its parts, including the common tables
    // parsed recursively.
    NestingDepth level(depth_, line());
    std::size_t start = cursor_.position();
    std::vector<CommonTable> with;
    if (acceptWord("WITH")) {
        // PL/SQL declarations are refused right after WITH, SEARCH and CYCLE after each common
        // table.
        rejectUnsupportedWithClause();
        do {
            CommonTable cte;
            cte.name = parseIdentifier(904);
            if (acceptOp("(")) {
                do
                    cte.columns.push_back(parseIdentifier(904));
                while (acceptOp(","));
                expectOp(")", 907);
            }
            expectWord("AS", 905);
            expectOp("(", 906);
            cte.query = parseQuery();
            expectOp(")", 907);
            rejectUnsupportedWithClause();
            with.push_back(std::move(cte));
        } while (acceptOp(","));
    }
    auto q = parseSetExpression();
    if (peek().isWord("ORDER")) {
        take();
        expectWord("BY", 924);
        // The error is placed at the ORDER token, two before the current position.
        if (!q->orderBy.empty()) failAt(cursor_.position() - 2, 933);
        q->orderBy = parseOrderList();
    }
    // parseRowLimit returns null when no OFFSET or FETCH clause starts here.
    q->rowLimit = parseRowLimit();
    if (!with.empty()) {
        // A set operation or a parenthesized query has no block, so it is wrapped in an outer
        // Query whose left is the parsed query, and the WITH list goes on that wrapper.
        if (!q->with.empty() || q->block == nullptr) {
            auto outer = std::make_unique<Query>();
            outer->token = start;
            outer->left = std::move(q);
            q = std::move(outer);
        }
        q->with = std::move(with);
    }
    // The token is set here so that it covers the WITH as well.
    q->token = start;
    return q;
}

std::unique_ptr<Query> SqlParser::parseSetExpression() {
    auto left = parseQueryTerm();
    // All set operators share one level and apply left to right: A UNION B MINUS C becomes
    // MINUS(UNION(A, B), C). EXCEPT is stored as MINUS.
    for (;;) {
        std::string op;
        if (peek().isWord("UNION")) {
            take();
            op = acceptWord("ALL") ? "UNION ALL" : "UNION";
        } else if (peek().isWord("INTERSECT")) {
            take();
            op = "INTERSECT";
        } else if (peek().isWord("MINUS") || peek().isWord("EXCEPT")) {
            take();
            op = "MINUS";
        } else {
            return left;
        }
        auto right = parseQueryTerm();
        auto node = std::make_unique<Query>();
        // The new node starts where its left operand started.
        node->token = left->token;
        node->setOperator = op;
        node->left = std::move(left);
        node->right = std::move(right);
        left = std::move(node);
    }
}

std::unique_ptr<Query> SqlParser::parseQueryTerm() {
    std::size_t start = cursor_.position();
    if (peek().isOp("(")) {
        take();
        auto inner = parseQuery();
        expectOp(")", 907);
        // A parenthesized query keeps its own ORDER BY: wrap it so that the
        // set operator treats it as one operand.
        auto q = std::make_unique<Query>();
        q->token = start;
        q->left = std::move(inner);
        return q;
    }
    // Anything other than SELECT or an opening parenthesis fails, with a different code at the end
    // of the range.
    if (!peek().isWord("SELECT")) {
        if (atEnd()) fail(936);
        fail(928);
    }
    auto q = std::make_unique<Query>();
    q->token = start;
    q->block = parseSelectBlock();
    return q;
}

std::unique_ptr<SelectBlock> SqlParser::parseSelectBlock() {
    auto block = std::make_unique<SelectBlock>();
    block->token = cursor_.position();
    expectWord("SELECT", 928);
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) {
        block->distinct = true;
    } else {
        acceptWord("ALL");
    }
    parseSelectList(*block);
    // FROM is required after the select list.
    if (!peek().isWord("FROM")) fail(923);
    take();
    do
        block->from.push_back(parseFromItem());
    while (acceptOp(","));
    // The clauses after FROM may come in any order. A WHERE, START WITH, CONNECT BY, GROUP BY or
    // HAVING seen a second time ends the loop, leaving its token for the caller.
    for (;;) {
        if (peek().isWord("WHERE")) {
            if (block->where) break;
            take();
            block->where = parseExpression();
        } else if (peek().isWord("START") && peek(1).isWord("WITH")) {
            if (block->startWith) break;
            cursor_.skip(2);
            block->startWith = parseExpression();
        } else if (peek().isWord("CONNECT") && peek(1).isWord("BY")) {
            if (block->connectBy) break;
            cursor_.skip(2);
            block->noCycle = acceptWord("NOCYCLE");
            std::size_t conditionStart = cursor_.position();
            block->connectBy = parseExpression();
            // CONNECT BY must be a condition; an arithmetic expression fails at its first token.
            if (!isCondition(*block->connectBy)) failAt(conditionStart, 920);
        } else if (peek().isWord("GROUP") && peek(1).isWord("BY")) {
            if (!block->groupBy.empty()) break;
            cursor_.skip(2);
            do {
                block->groupBy.push_back(parseGroupingElement());
            } while (acceptOp(","));
        } else if (peek().isWord("HAVING")) {
            if (block->having) break;
            take();
            block->having = parseExpression();
        } else if (peek().isWord("MODEL")) {
            failUnsupported("MODEL clause");
        } else if (peek().isWord("ORDER") && peek(1).isWord("SIBLINGS")) {
            cursor_.skip(2);
            expectWord("BY", 924);
            block->siblingsOrder = parseOrderList();
        } else {
            break;
        }
    }
    // START WITH and ORDER SIBLINGS BY are valid only together with CONNECT BY.
    if ((block->startWith || !block->siblingsOrder.empty()) && !block->connectBy) fail(933);
    return block;
}

void SqlParser::parseSelectList(SelectBlock& block) {
    do {
        SelectItem item;
        item.first = cursor_.position();
        if (peek().isOp("*")) {
            take();
            item.isStar = true;
        } else if (atIdentifier() && peek(1).isOp(".") && peek(2).isOp("*")) {
            item.star.push_back(parseIdentifier(904));
            cursor_.skip(2);
            item.isStar = true;
        } else if (atIdentifier() && peek(1).isOp(".") &&
                   (peek(2).kind == Token::Kind::Identifier ||
                    peek(2).kind == Token::Kind::QuotedIdentifier) &&
                   peek(3).isOp(".") && peek(4).isOp("*")) {
            item.star.push_back(parseIdentifier(904));
            cursor_.skip();
            item.star.push_back(parseIdentifier(904));
            cursor_.skip(2);
            item.isStar = true;
        } else {
            // An empty item, as in SELECT FROM t, fails here.
            if (atEnd() || peek().isWord("FROM")) fail(936);
            item.expr = parseExpression();
        }
        // The item's range ends before its alias.
        item.last = cursor_.position();
        // A star item takes no alias; an alias may follow AS or stand alone when the next token
        // can be one.
        if (!item.isStar) {
            if (acceptWord("AS")) {
                NamePart alias = parseIdentifier(923);
                item.alias = alias.value;
                item.hasAlias = true;
            } else if (atAliasCandidate()) {
                NamePart alias = parseIdentifier(923);
                item.alias = alias.value;
                item.hasAlias = true;
            }
        }
        block.items.push_back(std::move(item));
    } while (acceptOp(","));
}

std::unique_ptr<FromItem> SqlParser::parseFromItem() {
    auto left = parseTableReference();
    // Joins nest to the left: a JOIN b ON x JOIN c ON y becomes a join of (a JOIN b) with c, and
    // each further join adds one to the nesting depth checked.
    for (int joins = 1;; ++joins) {
        checkNestingDepth(depth_ + joins, line());
        std::size_t start = cursor_.position();
        std::string type;
        // NATURAL may precede any join type except CROSS; NATURAL followed by no join fails.
        bool natural = acceptWord("NATURAL");
        if (acceptWord("JOIN")) {
            type = "INNER";
        } else if (acceptWord("INNER")) {
            expectWord("JOIN", 905);
            type = "INNER";
        } else if (peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) {
            type = take().value;
            acceptWord("OUTER");
            expectWord("JOIN", 905);
        } else if ((peek().isWord("CROSS") || peek().isWord("OUTER")) && peek(1).isWord("APPLY")) {
            failUnsupported(peek().isWord("CROSS") ? "CROSS APPLY" : "OUTER APPLY");
        } else if (!natural && acceptWord("CROSS")) {
            expectWord("JOIN", 905);
            type = "CROSS";
        } else {
            if (natural) fail(905);
            return left;
        }
        auto join = std::make_unique<FromItem>();
        join->kind = FromItem::Kind::Join;
        join->token = start;
        join->joinType = type;
        join->natural = natural;
        join->left = std::move(left);
        join->right = parseTableReference();
        // Only inner and outer joins that are not natural need ON or USING; a missing one fails.
        if (type != "CROSS" && !natural) {
            if (acceptWord("ON")) {
                join->on = parseExpression();
            } else if (acceptWord("USING")) {
                expectOp("(", 906);
                do
                    join->usingColumns.push_back(parseIdentifier(904));
                while (acceptOp(","));
                expectOp(")", 907);
            } else {
                fail(905);
            }
        }
        left = std::move(join);
    }
}

std::unique_ptr<FromItem> SqlParser::parseTableReference() {
    auto item = std::make_unique<FromItem>();
    item->token = cursor_.position();
    // Row sources such as TABLE(...) or LATERAL(...) are refused before anything is read.
    rejectUnsupportedRowSource();
    if (peek().isOp("(")) {
        NestingDepth level(depth_, line());
        std::size_t save = cursor_.position();
        take();
        // A parenthesis opens a subquery when SELECT, WITH or another parenthesis follows;
        // otherwise it holds a join list.
        if (peek().isWord("SELECT") || peek().isWord("WITH") || peek().isOp("(")) {
            item->kind = FromItem::Kind::Subquery;
            item->query = parseQuery();
            expectOp(")", 907);
        } else {
            // A parenthesized join.
            cursor_.seek(save + 1);
            auto inner = parseFromItem();
            expectOp(")", 907);
            // A parenthesized join is returned as it is, without an alias; a single parenthesized
            // table reference goes on and may take one.
            if (inner->kind == FromItem::Kind::Join) return inner;
            item = std::move(inner);
        }
    } else {
        if (!atIdentifier()) {
            if (atEnd() || isReserved(peek())) fail(903);
            fail(903);
        }
        item->kind = FromItem::Kind::Table;
        item->name.push_back(parseIdentifier(903));
        if (acceptOp(".")) item->name.push_back(parseIdentifier(903));
        // A database link after the name fails.
        if (peek().isOp("@")) fail(933);
    }
    // Refused table clauses are checked both before and after the alias, since they can stand in
    // either place.
    rejectUnsupportedTableClause();
    if (atAliasCandidate()) {
        NamePart alias = parseIdentifier(933);
        item->alias = alias.value;
        item->hasAlias = true;
        rejectUnsupportedTableClause();
    } else if (peek().isWord("AS")) {
        // Oracle does not accept AS before a table alias.
        fail(933);
    }
    return item;
}

// Each item takes an optional ASC or DESC and an optional NULLS FIRST or NULLS LAST; nulls keeps
// its default when not given.
std::vector<OrderItem> SqlParser::parseOrderList() {
    std::vector<OrderItem> list;
    do {
        OrderItem item;
        item.expr = parseExpression();
        if (acceptWord("DESC")) {
            item.descending = true;
        } else {
            acceptWord("ASC");
        }
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST")) {
                item.nulls = OrderItem::Nulls::First;
            } else if (acceptWord("LAST")) {
                item.nulls = OrderItem::Nulls::Last;
            } else {
                fail(905);
            }
        }
        list.push_back(std::move(item));
    } while (acceptOp(","));
    return list;
}

}  // namespace orv::localdb
