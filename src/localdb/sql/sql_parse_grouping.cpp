// The SQL parser: the elements of GROUP BY. ROLLUP, CUBE and GROUPING SETS
// become Function nodes named so, whose arguments are the columns they
// group; a composite column (a, b) is a Tuple, the empty set () a Tuple
// without arguments. The translator expands them into grouping sets.

#include "localdb/sql/sql_parser.h"

namespace orv::localdb {

ExprPtr SqlParser::parseGroupingElement() {
    std::size_t start = cursor_.position();
    if (peek().isOp("(") && peek(1).isOp(")")) {
        cursor_.skip(2);
        auto empty = makeNode(Expr::Kind::Tuple, start);
        empty->last = cursor_.position();
        return empty;
    }
    const char* kind = nullptr;
    if (peek().isWord("ROLLUP") && peek(1).isOp("("))
        kind = "ROLLUP";
    else if (peek().isWord("CUBE") && peek(1).isOp("("))
        kind = "CUBE";
    else if (peek().isWord("GROUPING") && peek(1).isWord("SETS") && peek(2).isOp("("))
        kind = "GROUPING SETS";
    if (!kind) return parseExpression();
    bool sets = peek().isWord("GROUPING");
    cursor_.skip(sets ? 3 : 2);
    auto node = makeNode(Expr::Kind::Function, start);
    node->text = kind;
    do
        node->args.push_back(sets ? parseGroupingElement() : parseExpression());
    while (acceptOp(","));
    expectOp(")", 907);
    node->last = cursor_.position();
    return node;
}

}  // namespace orv::localdb
