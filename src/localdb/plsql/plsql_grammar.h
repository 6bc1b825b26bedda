#pragma once

// The PL/SQL parser's grammar: one recursive-descent class over the token
// cursor. Its productions live in files by what they read: blocks and token
// helpers (plsql_parser.cpp), declarations and types, statements,
// expressions, and the stored units (procedures, functions, packages,
// triggers, object types). Only the parser's files include this header.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/lex/reserved_words.h"
#include "localdb/lex/token_cursor.h"
#include "localdb/plsql/plsql_parser.h"

namespace orv::localdb::plsql::grammar {

inline constexpr const char* kStatementStart =
    "( begin case declare exit for goto if loop mod null pragma raise return select update while with "
    "<an identifier> <a double-quoted delimited-identifier> <a bind variable> << continue close "
    "current delete fetch lock insert open rollback savepoint set sql execute commit forall merge pipe purge";

inline constexpr const char* kExpressionStart =
    "( - + case mod new not null <an identifier> <a double-quoted delimited-identifier> <a bind variable> "
    "continue avg count current exists max min prior sql stddev sum variance execute forall merge time "
    "timestamp interval date <a string literal with character set specification> <a number> "
    "<a single-quoted SQL string> pipe <an alternatively-quoted string literal with character set "
    "specification> <an alternatively-quoted SQL string>";

inline bool isReserved(const Token& t) {
    return isReservedToken(t, ReservedIn::Plsql);
}

inline bool isName(const Token& t) {
    return t.kind == Token::Kind::QuotedIdentifier || (t.kind == Token::Kind::Identifier && !isReserved(t));
}

class Parser {
  public:
    // storedUnit: the syntax of stored units is allowed; checkOnly: the text
    // is only checked, so constructs the interpreter cannot run pass.
    Parser(const std::vector<Token>& tokens, bool storedUnit, bool checkOnly)
        : cursor_(tokens), unit_(storedUnit), checkOnly_(checkOnly) {}
    std::unique_ptr<Block> anonymousBlock();
    void storedUnit();
    // A procedure, function, package specification or body, as a tree to run.
    std::unique_ptr<UnitTree> runnableUnit();

  private:
    // Token access ----------------------------------------------------------
    const Token& at() const { return cursor_.peek(); }
    const Token& peek(std::size_t n = 1) const { return cursor_.peek(n); }
    bool word(std::string_view w) const { return cursor_.isWord(w); }
    bool op(std::string_view o) const { return cursor_.isOp(o); }
    bool acceptWord(std::string_view w) { return cursor_.acceptWord(w); }
    bool accept(std::string_view o) { return cursor_.acceptOp(o); }
    bool atEnd() const { return cursor_.atEnd(); }
    [[noreturn]] void fail(const std::string& expecting = ";") const;
    [[noreturn]] void restriction(std::size_t token, const std::string& what) const;
    void expectWord(std::string_view w);
    void expectOp(std::string_view o, const std::string& expecting = {});
    static std::string lower(std::string_view w);
    std::string name(const std::string& expecting = "<an identifier>");
    std::vector<std::string> qualifiedName();

    // Blocks ----------------------------------------------------------------
    std::string optionalLabel();
    std::unique_ptr<Block> blockFrom(const std::string& label);

    // BEGIN (already read) statements [EXCEPTION handlers] END [label]
    void blockBody(Block& block);

    // Declarations ----------------------------------------------------------
    // Stops at BEGIN or END (package specs).
    void declarations(Block& block, bool packageLevel);
    // unconstrained: a parameter's or return type, which takes no length.
    TypeSpec typeSpec(bool unconstrained = false);

    // Statements ------------------------------------------------------------
    bool atStatementListEnd() const;
    StmtList statements();
    StmtPtr make(Stmt::Kind kind, std::size_t begin);
    void endStatement(Stmt& s);
    StmtPtr statement();
    StmtPtr exitOrContinue(std::size_t start);
    StmtPtr returnStatement(std::size_t start);
    StmtPtr checkedOnlyStatement(std::size_t start);
    StmtPtr dmlStatement(std::size_t start);
    StmtPtr transactionStatement(std::size_t start);
    StmtPtr assignmentOrCall(std::size_t start);
    StmtPtr ifStatement(std::size_t start);
    StmtPtr caseStatement(std::size_t start);
    StmtList nonEmptyStatements();
    StmtPtr loop(std::size_t start, const std::string& label);
    StmtPtr cursorStatement(std::size_t start);
    StmtPtr selectInto(std::size_t start);

    // The ';' that ends a SQL statement starting at the current token; CASE
    // ... END and parentheses inside it are skipped.
    std::size_t sqlEnd() const;
    void skipToSemicolon() { cursor_.seek(sqlEnd() + 1); }

    // after '(' up to and including its ')'
    void skipBalanced();

    // Expressions -----------------------------------------------------------
    ExprPtr node(Expr::Kind kind, std::size_t begin);

  public:
    ExprPtr expression() {
        Nesting level(*this);
        return orExpr();
    }

  private:
    // One more level of nested blocks, statements or expressions while it
    // lives: a program nested too deep is refused (PLS-00123) before it can
    // exhaust the stack of the parser, the compiler or the interpreter.
    class Nesting {
      public:
        explicit Nesting(Parser& parser, int levels = 1);
        ~Nesting() { parser_.depth_ -= levels_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

      private:
        Parser& parser_;
        int levels_;
    };
    // left op right, where a run of one operator stays one node (a + b + c
    // has three arguments); a change of operator stacks a node, counted in
    // `wraps` against the nesting limit.
    void extendChain(ExprPtr& left, Expr::Kind kind, std::size_t begin, const std::string& op, ExprPtr right,
                     int& wraps);
    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr comparison();
    ExprPtr additive();
    ExprPtr multiplicative();
    ExprPtr unary();
    ExprPtr primary();

    // Stored units ----------------------------------------------------------
    void isOrAs();
    // True for AUTHID CURRENT_USER.
    bool authid();
    void endName();
    std::vector<Parameter> parameters();

    // PROCEDURE/FUNCTION name [(params)] [RETURN type] ...: a specification
    // (ending with ';') when allowed, else a body.
    std::shared_ptr<SubprogramDecl> subprogram(bool function, bool standalone, bool packageLevel = false,
                                               bool* currentUser = nullptr);
    void packageSpec(Block& block);
    void packageBody(Block& block);

    // TYPE name ... (inside declarations; TYPE or SUBTYPE is the current token)
    void typeDeclaration();
    void trigger();
    void objectType();
    void typeBody();
    TokenCursor cursor_;
    bool unit_;
    bool checkOnly_;
    int depth_ = 0;
    int functionDepth_ = 0;  // inside a function's body RETURN takes a value
};

}  // namespace orv::localdb::plsql::grammar
