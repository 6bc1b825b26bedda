#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "localdb/lex/token_cursor.h"
#include "localdb/sql/sql_ast.h"

namespace orv::localdb {

// A recursive-descent parser of Oracle queries and DML over the tokens of one
// statement. Throws oracle::OracleError with Oracle's code (ORA-00936,
// ORA-00907, ORA-00933, ORA-00923, ...) and the line of the offending token.
class SqlParser {
  public:
    // Parses tokens[begin, end); end is the index of the End token or of the
    // token after the text to parse.
    SqlParser(const std::vector<Token>& tokens, std::size_t begin, std::size_t end);

    // A SELECT or WITH query that must take every token.
    std::unique_ptr<Query> parseQueryStatement();
    // An INSERT, UPDATE or DELETE that must take every token.
    std::unique_ptr<DmlStatement> parseDmlStatement();
    // A MERGE that must take every token.
    std::unique_ptr<MergeStatement> parseMergeStatement();
    // An INSERT ALL or INSERT FIRST that must take every token.
    std::unique_ptr<MultiInsert> parseMultiInsert();
    // An expression or condition that must take every token.
    ExprPtr parseWholeExpression();

  private:
    const Token& peek(std::size_t ahead = 0) const { return cursor_.peek(ahead); }
    const Token& take() { return cursor_.next(); }
    bool atEnd() const { return cursor_.atEnd(); }
    bool acceptWord(const char* word) { return cursor_.acceptWord(word); }
    bool acceptOp(const char* op) { return cursor_.acceptOp(op); }
    void expectWord(const char* word, int code);
    void expectOp(const char* op, int code);
    void expectEnd();
    [[noreturn]] void fail(int code, const char* text) const;
    [[noreturn]] void failAt(std::size_t token, int code, const char* text) const;
    // ORA-code with Oracle's text.
    [[noreturn]] void fail(int code) const;
    [[noreturn]] void failAt(std::size_t token, int code) const;
    // ORA-03001 naming a construct of Oracle's SQL that the engine does not run.
    [[noreturn]] void failUnsupported(const char* feature) const;
    // Refuses the clauses of Oracle's SQL the engine does not run, by name
    // (sql_parse_unsupported.cpp).
    void rejectUnsupportedTableClause() const;
    void rejectUnsupportedRowSource() const;
    void rejectUnsupportedCall() const;
    void rejectUnsupportedWithClause() const;
    bool atUnsupportedTableClause() const;

    std::unique_ptr<Query> parseQuery();
    std::unique_ptr<Query> parseSetExpression();
    std::unique_ptr<Query> parseQueryTerm();
    std::unique_ptr<SelectBlock> parseSelectBlock();
    void parseSelectList(SelectBlock& block);
    std::unique_ptr<FromItem> parseFromItem();
    std::unique_ptr<FromItem> parseTableReference();
    std::vector<OrderItem> parseOrderList();
    std::unique_ptr<RowLimit> parseRowLimit();
    void parseInsertColumns(std::vector<NamePart>& columns);
    void parseInsertValues(std::vector<ExprPtr>& values);
    NamePart parseTargetColumn();
    bool atRowLimit() const;
    void skipForUpdate();

    NamePart parseIdentifier(int code);
    bool atIdentifier() const;
    bool atAliasCandidate() const;

    ExprPtr parseExpression();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parseComparison();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parseNameOrCall();
    ExprPtr parseCase(std::size_t start);
    ExprPtr parseParenthesized(std::size_t start);
    std::unique_ptr<WindowSpec> parseOver();
    ExprPtr makeNode(Expr::Kind kind, std::size_t first);
    // An element of GROUP BY: ROLLUP (...), CUBE (...), GROUPING SETS (...),
    // () or an expression.
    ExprPtr parseGroupingElement();
    // left op right, where a run of one operator stays one node (a + b + c
    // has three arguments) so that long chains do not nest; `wraps` counts
    // the nodes a change of operator stacked, which do nest.
    void extendChain(ExprPtr& left, std::size_t start, const std::string& op, ExprPtr right, int& wraps);
    int line() const { return peek().line; }

    TokenCursor cursor_;
    int depth_ = 0;  // nesting of expressions, conditions and queries being parsed
};

}  // namespace orv::localdb
