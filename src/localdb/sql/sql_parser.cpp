#include "localdb/sql/sql_parser.h"

#include <algorithm>
#include <string_view>

#include "localdb/lex/reserved_words.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

namespace {

using oracle::OracleError;

bool isReserved(const Token& t) {
    return isReservedToken(t, ReservedIn::Sql);
}

bool isComparison(const Token& t) {
    if (t.kind != Token::Kind::Operator) return false;
    const std::string& v = t.value;
    return v == "=" || v == "<>" || v == "!=" || v == "^=" || v == "~=" || v == "<" || v == ">" ||
           v == "<=" || v == ">=";
}

}  // namespace

SqlParser::SqlParser(const std::vector<Token>& tokens, std::size_t begin, std::size_t end)
    : cursor_(tokens, begin, end) {}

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

void SqlParser::failAt(std::size_t token, int code) const {
    throw oracle::oraError(code, {}, cursor_.at(token).line);
}

void SqlParser::expectWord(const char* word, int code) {
    if (acceptWord(word)) return;
    if (code == 905) fail(905);
    if (code == 923) fail(923);
    if (code == 926) fail(926);
    if (code == 925) fail(925);
    if (code == 927) fail(927);
    fail(code, "missing keyword");
}

void SqlParser::expectOp(const char* op, int code) {
    if (acceptOp(op)) return;
    if (code == 907) fail(907);
    if (code == 906) fail(906);
    if (code == 927) fail(927);
    if (code == 917) fail(917);
    fail(code, "missing expression");
}

void SqlParser::expectEnd() {
    if (!atEnd()) fail(933);
}

bool SqlParser::atIdentifier() const {
    if (atEnd()) return false;
    const Token& t = peek();
    return t.kind == Token::Kind::QuotedIdentifier || (t.kind == Token::Kind::Identifier && !isReserved(t));
}

bool SqlParser::atAliasCandidate() const {
    return atIdentifier();
}

NamePart SqlParser::parseIdentifier(int code) {
    if (!atIdentifier()) {
        if (code == 903) fail(903);
        if (code == 904) fail(904, "invalid identifier");
        fail(code, "missing expression");
    }
    const Token& t = take();
    return NamePart{t.value, t.kind == Token::Kind::QuotedIdentifier, cursor_.position() - 1};
}

// ---- queries ----

std::unique_ptr<Query> SqlParser::parseQueryStatement() {
    auto q = parseQuery();
    skipForUpdate();
    expectEnd();
    return q;
}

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
    std::size_t start = cursor_.position();
    std::vector<CommonTable> with;
    if (acceptWord("WITH")) {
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
            with.push_back(std::move(cte));
        } while (acceptOp(","));
    }
    auto q = parseSetExpression();
    if (peek().isWord("ORDER")) {
        take();
        expectWord("BY", 924);
        if (!q->orderBy.empty()) failAt(cursor_.position() - 2, 933);
        q->orderBy = parseOrderList();
    }
    if (!with.empty()) {
        if (!q->with.empty() || q->block == nullptr) {
            auto outer = std::make_unique<Query>();
            outer->token = start;
            outer->left = std::move(q);
            q = std::move(outer);
        }
        q->with = std::move(with);
    }
    q->token = start;
    return q;
}

std::unique_ptr<Query> SqlParser::parseSetExpression() {
    auto left = parseQueryTerm();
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
    if (!peek().isWord("FROM")) fail(923);
    take();
    do
        block->from.push_back(parseFromItem());
    while (acceptOp(","));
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
            block->connectBy = parseExpression();
        } else if (peek().isWord("GROUP") && peek(1).isWord("BY")) {
            if (!block->groupBy.empty()) break;
            cursor_.skip(2);
            do
                block->groupBy.push_back(parseExpression());
            while (acceptOp(","));
        } else if (peek().isWord("HAVING")) {
            if (block->having) break;
            take();
            block->having = parseExpression();
        } else if (peek().isWord("ORDER") && peek(1).isWord("SIBLINGS")) {
            cursor_.skip(2);
            expectWord("BY", 924);
            block->siblingsOrder = parseOrderList();
        } else {
            break;
        }
    }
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
            if (atEnd() || peek().isWord("FROM")) fail(936);
            item.expr = parseExpression();
        }
        item.last = cursor_.position();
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
    for (;;) {
        std::size_t start = cursor_.position();
        std::string type;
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
    if (peek().isOp("(")) {
        std::size_t save = cursor_.position();
        take();
        if (peek().isWord("SELECT") || peek().isWord("WITH") || peek().isOp("(")) {
            item->kind = FromItem::Kind::Subquery;
            item->query = parseQuery();
            expectOp(")", 907);
        } else {
            // A parenthesized join.
            cursor_.seek(save + 1);
            auto inner = parseFromItem();
            expectOp(")", 907);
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
        if (peek().isOp("@")) fail(933);
    }
    if (atAliasCandidate()) {
        NamePart alias = parseIdentifier(933);
        item->alias = alias.value;
        item->hasAlias = true;
    } else if (peek().isWord("AS")) {
        // Oracle does not accept AS before a table alias.
        fail(933);
    }
    return item;
}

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

// ---- DML ----

std::unique_ptr<DmlStatement> SqlParser::parseDmlStatement() {
    auto stmt = std::make_unique<DmlStatement>();
    stmt->token = cursor_.position();
    auto parseTarget = [&] {
        stmt->table.push_back(parseIdentifier(903));
        if (acceptOp(".")) stmt->table.push_back(parseIdentifier(903));
        if (atAliasCandidate()) {
            stmt->alias = parseIdentifier(933).value;
            stmt->hasAlias = true;
        }
    };
    if (acceptWord("INSERT")) {
        stmt->kind = DmlStatement::Kind::Insert;
        expectWord("INTO", 925);
        parseTarget();
        if (peek().isOp("(") && !peek(1).isWord("SELECT") && !peek(1).isWord("WITH")) {
            take();
            do {
                NamePart col = parseIdentifier(904);
                // A qualified column (T.C): keep the column.
                while (acceptOp("."))
                    col = parseIdentifier(904);
                stmt->columns.push_back(col);
            } while (acceptOp(","));
            expectOp(")", 907);
        }
        if (acceptWord("VALUES")) {
            expectOp("(", 906);
            do {
                if (peek().isWord("DEFAULT")) {
                    take();
                    stmt->values.push_back(nullptr);
                } else {
                    stmt->values.push_back(parseExpression());
                }
            } while (acceptOp(","));
            expectOp(")", 907);
        } else if (peek().isWord("SELECT") || peek().isWord("WITH") || peek().isOp("(")) {
            stmt->query = parseQuery();
        } else {
            fail(926);
        }
    } else if (acceptWord("UPDATE")) {
        stmt->kind = DmlStatement::Kind::Update;
        parseTarget();
        expectWord("SET", 971);
        do {
            Assignment a;
            if (acceptOp("(")) {
                do
                    a.columns.push_back(parseIdentifier(904));
                while (acceptOp(","));
                expectOp(")", 907);
                expectOp("=", 927);
                std::size_t start = cursor_.position();
                expectOp("(", 906);
                auto sub = makeNode(Expr::Kind::Subquery, start);
                sub->query = parseQuery();
                expectOp(")", 907);
                sub->last = cursor_.position();
                a.value = std::move(sub);
            } else {
                NamePart col = parseIdentifier(904);
                while (acceptOp("."))
                    col = parseIdentifier(904);
                a.columns.push_back(col);
                expectOp("=", 927);
                if (acceptWord("DEFAULT")) {
                    a.value = nullptr;
                } else {
                    a.value = parseExpression();
                }
            }
            stmt->assignments.push_back(std::move(a));
        } while (acceptOp(","));
    } else if (acceptWord("DELETE")) {
        stmt->kind = DmlStatement::Kind::Delete;
        acceptWord("FROM");
        parseTarget();
    } else {
        fail(900);
    }
    if (stmt->kind != DmlStatement::Kind::Insert && acceptWord("WHERE")) stmt->where = parseExpression();
    expectEnd();
    return stmt;
}

ExprPtr SqlParser::parseWholeExpression() {
    auto e = parseExpression();
    expectEnd();
    return e;
}

// ---- expressions ----

ExprPtr SqlParser::makeNode(Expr::Kind kind, std::size_t first) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->first = first;
    e->last = cursor_.position();
    return e;
}

ExprPtr SqlParser::parseExpression() {
    return parseOr();
}

ExprPtr SqlParser::parseOr() {
    std::size_t start = cursor_.position();
    auto left = parseAnd();
    while (acceptWord("OR")) {
        auto node = makeNode(Expr::Kind::Binary, start);
        node->text = "OR";
        node->args.push_back(std::move(left));
        node->args.push_back(parseAnd());
        node->last = cursor_.position();
        left = std::move(node);
    }
    return left;
}

ExprPtr SqlParser::parseAnd() {
    std::size_t start = cursor_.position();
    auto left = parseNot();
    while (acceptWord("AND")) {
        auto node = makeNode(Expr::Kind::Binary, start);
        node->text = "AND";
        node->args.push_back(std::move(left));
        node->args.push_back(parseNot());
        node->last = cursor_.position();
        left = std::move(node);
    }
    return left;
}

ExprPtr SqlParser::parseNot() {
    std::size_t start = cursor_.position();
    if (acceptWord("NOT")) {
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
        if (op == "!=" || op == "^=" || op == "~=") op = "<>";
        if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL")) {
            auto node = makeNode(Expr::Kind::Quantified, start);
            node->text = op;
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
        node->args.push_back(parseAdditive());
        node->last = cursor_.position();
        return node;
    }
    bool negated = false;
    if (peek().isWord("NOT") &&
        (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
        take();
        negated = true;
    }
    if (acceptWord("IS")) {
        auto node = makeNode(Expr::Kind::IsNull, start);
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
        if (acceptWord("ESCAPE")) node->args.push_back(parseAdditive());
        node->last = cursor_.position();
        return node;
    }
    if (acceptWord("BETWEEN")) {
        auto node = makeNode(Expr::Kind::Between, start);
        node->negated = negated;
        node->args.push_back(std::move(left));
        node->args.push_back(parseAdditive());
        expectWord("AND", 905);
        node->args.push_back(parseAdditive());
        node->last = cursor_.position();
        return node;
    }
    if (acceptWord("IN")) {
        expectOp("(", 906);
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
        do
            node->args.push_back(parseAdditive());
        while (acceptOp(","));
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
    while (peek().isOp("+") || peek().isOp("-") || peek().isOp("||")) {
        auto node = makeNode(Expr::Kind::Binary, start);
        node->text = take().value;
        node->args.push_back(std::move(left));
        node->args.push_back(parseMultiplicative());
        node->last = cursor_.position();
        left = std::move(node);
    }
    return left;
}

ExprPtr SqlParser::parseMultiplicative() {
    std::size_t start = cursor_.position();
    auto left = parseUnary();
    while (peek().isOp("*") || peek().isOp("/")) {
        auto node = makeNode(Expr::Kind::Binary, start);
        node->text = take().value;
        node->args.push_back(std::move(left));
        node->args.push_back(parseUnary());
        node->last = cursor_.position();
        left = std::move(node);
    }
    return left;
}

ExprPtr SqlParser::parseUnary() {
    std::size_t start = cursor_.position();
    if (peek().isOp("-") || peek().isOp("+") || peek().isWord("PRIOR") || peek().isWord("CONNECT_BY_ROOT")) {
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
    if (t.isWord("NULL")) {
        take();
        return makeNode(Expr::Kind::Null, start);
    }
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
    if (isReserved(t)) fail(936);
    return parseNameOrCall();
}

ExprPtr SqlParser::parseParenthesized(std::size_t start) {
    take();  // (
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

ExprPtr SqlParser::parseCase(std::size_t start) {
    auto e = makeNode(Expr::Kind::Case, start);
    if (!peek().isWord("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(parseAdditive());
    }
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

ExprPtr SqlParser::parseNameOrCall() {
    std::size_t start = cursor_.position();
    auto e = makeNode(Expr::Kind::Name, start);
    e->names.push_back(parseIdentifier(936));
    while (peek().isOp(".") &&
           (peek(1).kind == Token::Kind::Identifier || peek(1).kind == Token::Kind::QuotedIdentifier)) {
        take();
        const Token& t = take();
        e->names.push_back(
            NamePart{t.value, t.kind == Token::Kind::QuotedIdentifier, cursor_.position() - 1});
    }
    if (acceptOp("(+)")) {
        e->outerJoin = true;
        e->last = cursor_.position();
        return e;
    }
    if (!peek().isOp("(") || e->names.back().quoted) {
        e->last = cursor_.position();
        return e;
    }
    // A function call.
    std::string name;
    for (const NamePart& p : e->names) {
        if (!name.empty()) name += ".";
        name += p.value;
    }
    take();  // (
    auto call = makeNode(Expr::Kind::Function, start);
    call->text = name;
    call->names = std::move(e->names);
    if (name == "CAST") {
        call->kind = Expr::Kind::Cast;
        call->args.push_back(parseExpression());
        expectWord("AS", 905);
        std::size_t typeStart = cursor_.position();
        std::string type;
        int depth = 0;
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
        if (peek().kind != Token::Kind::Identifier) fail(936);
        call->text = take().value;
        expectWord("FROM", 905);
        call->args.push_back(parseExpression());
        expectOp(")", 907);
        call->last = cursor_.position();
        return call;
    }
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
                if (mode) fail(905);
                call->args.push_back(std::move(first));
            }
        }
        expectOp(")", 907);
        call->last = cursor_.position();
        return call;
    }
    if (peek().isOp("*")) {
        std::size_t starPos = cursor_.position();
        take();
        call->args.push_back(makeNode(Expr::Kind::Star, starPos));
    } else if (!peek().isOp(")")) {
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
