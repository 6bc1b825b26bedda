// The SQL parser: the row limiting clause that ends a query,
//   [OFFSET o ROW|ROWS] [FETCH FIRST|NEXT [n [PERCENT]] ROW|ROWS ONLY|WITH TIES].
// OFFSET and FETCH are no reserved words: they start the clause only where an
// alias could not be meant (OFFSET before a value, FETCH before FIRST or NEXT).

#include "localdb/lex/reserved_words.h"
#include "localdb/sql/sql_parser.h"

namespace orv::localdb {

bool SqlParser::atRowLimit() const {
    if (peek().isWord("FETCH")) return peek(1).isWord("FIRST") || peek(1).isWord("NEXT");
    if (!peek().isWord("OFFSET")) return false;
    const Token& next = peek(1);
    switch (next.kind) {
        case Token::Kind::Number:
        case Token::Kind::BindVariable:
        case Token::Kind::String:
        case Token::Kind::QuotedIdentifier:
            return true;
        case Token::Kind::Identifier:
            return next.isWord("NULL") || !isReservedToken(next, ReservedIn::Sql);
        case Token::Kind::Operator:
            return next.value == "(" || next.value == "-" || next.value == "+";
        case Token::Kind::End:
            return false;
    }
    return false;
}

std::unique_ptr<RowLimit> SqlParser::parseRowLimit() {
    if (!atRowLimit()) return nullptr;
    auto limit = std::make_unique<RowLimit>();
    limit->token = cursor_.position();
    auto expectRows = [&] {
        if (!acceptWord("ROWS") && !acceptWord("ROW")) fail(905);
    };
    if (acceptWord("OFFSET")) {
        limit->offset = parseExpression();
        expectRows();
    }
    if (acceptWord("FETCH")) {
        if (!acceptWord("FIRST") && !acceptWord("NEXT")) fail(905);
        limit->fetch = true;
        if (!peek().isWord("ROWS") && !peek().isWord("ROW")) {
            limit->count = parseExpression();
            limit->percent = acceptWord("PERCENT");
        }
        expectRows();
        if (acceptWord("WITH")) {
            expectWord("TIES", 905);
            limit->withTies = true;
        } else {
            expectWord("ONLY", 905);
        }
    }
    return limit;
}

}  // namespace orv::localdb
