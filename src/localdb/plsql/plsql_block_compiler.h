#pragma once

// The PL/SQL compiler's working state: one Compiler per block, which checks
// names, types and the embedded SQL of a parsed block and prepares its SQL.
// Its steps live in files by what they compile: blocks and declarations
// (plsql_compiler.cpp), expressions and embedded SQL, and statements. Only
// the compiler's files include this header.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "localdb/plsql/plsql_builtins.h"
#include "localdb/plsql/plsql_compiler.h"
#include "localdb/plsql/plsql_stored_units.h"

namespace orv::localdb::plsql::compiling {

using oracle::OracleError;

// What the compiler knows of a name in scope.
struct CompileSymbol {
    enum class Kind { Variable, Record, Exception, Cursor, Subprogram };
    Kind kind = Kind::Variable;
    bool constant = false;
    bool boolean = false;
    bool loopIndex = false;
    std::vector<std::string> fields;  // Record
    const CursorDecl* cursor = nullptr;
    const TypeSpec* type = nullptr;
    std::vector<const SubprogramDecl*> overloads;  // Subprogram
};

// The tokens being compiled: a block's, or in turn a package
// specification's and its body's.
struct TokenList {
    const std::vector<Token>* tokens;
    const Token& operator[](std::size_t k) const { return (*tokens)[k]; }
};

class Compiler {
  public:
    Compiler(Host& host, const std::vector<Token>& tokens, std::string_view sql)
        : host_(host), t_{&tokens}, sql_(sql) {}
    Program compile(const Block& block);
    // Compiles a stored procedure, function or package into unit.program.
    void compileUnit(StoredUnit& unit);

  private:
    // Compile errors

    [[noreturn]] void compileError(std::size_t token, const std::string& pls) const;

    // A PLS- error followed by the "Statement ignored" pair, as Oracle reports
    // an error inside a statement.
    [[noreturn]] void statementError(std::size_t token, std::size_t statementToken, const std::string& pls,
                                     bool sqlStatement = false) const;

    // Compile: names and SQL

    const CompileSymbol* findSymbol(const std::string& name) const;
    void declareSymbol(const std::string& name, CompileSymbol symbol, std::size_t token);
    TypeSpec resolveType(const TypeSpec& spec, std::size_t token);
    void compileBlock(const Block& block);
    void compileDeclaration(const Declaration& d);
    void compileStatements(const StmtList& list);

    // Checks that a target can be assigned.
    void compileTarget(const Expr& target, std::size_t statementToken);
    bool isBooleanExpr(const Expr& e) const;
    void checkBooleanExpr(const Expr& e, std::size_t statementToken);
    void compileExpr(const Expr& e, std::size_t statementToken);

    // Does the expression need the engine (a function, CASE, LIKE, ...)?
    // Names and attributes inside it that only PL/SQL knows become binds.
    void collectPlsqlLeaves(const Expr& e, std::vector<const Expr*>& leaves,
                            std::size_t statementToken) const;
    void prepareExpression(const Expr& e, std::size_t statementToken);

    // Turns an error of the engine at compile time into ORA-06550.
    [[noreturn]] void sqlError(const OracleError& error, std::size_t begin, std::size_t end,
                               std::size_t statementToken, bool sqlStatement) const;

    // The columns of the tables and views a statement names: such a name in
    // the statement is the column, not a PL/SQL variable of the same name.
    std::unordered_set<std::string> columnsNamedIn(std::size_t begin, std::size_t end);

    // Prepares a SQL statement of the block: the tokens [begin, end) less the
    // INTO clause [intoBegin, intoEnd), with PL/SQL names turned into binds.
    SqlText& prepareStatement(const void* node, std::size_t begin, std::size_t end, std::size_t intoBegin,
                              std::size_t intoEnd, std::size_t statementToken, bool query);
    void compileStatement(const Stmt& s);

    // target := value, with BOOLEAN kept apart from the other types.
    void compileAssign(const Stmt& s);

    // FOR i IN low .. high LOOP: the index is a constant INTEGER inside the loop.
    void compileForRange(const Stmt& s);

    // FOR r IN cursor|(query) LOOP: the record takes the cursor's columns.
    void compileForCursor(const Stmt& s);

    // RAISE [name]: a bare RAISE only inside a handler; the name must be an exception.
    void compileRaise(const Stmt& s);

    // SELECT ... INTO targets: as many targets as columns.
    void compileSelectInto(const Stmt& s);

    // OPEN, FETCH, CLOSE of a declared cursor.
    void compileCursorStatement(const Stmt& s);
    void compileCursorArgs(const CursorDecl& c, const std::vector<ExprPtr>& args, std::size_t st);
    void compileCall(const Stmt& s);
    bool storedUnitExists(const std::vector<std::string>& names);

    // Calls of procedures and functions (plsql_compile_calls.cpp).

    // A subprogram declared in a block or package: its heading becomes a
    // name in scope, its body is compiled with its parameters in scope.
    void compileSubprogramDeclaration(const Declaration& d);
    void compileSubprogram(const SubprogramDecl& s);
    // The types of its parameters and result; its defaults compiled.
    void declareSubprogramTypes(const SubprogramDecl& s);
    std::optional<ObjectRef> resolveQuietly(const std::optional<std::string>& owner, const std::string& name);
    bool packageVariableConstant(const Expr& e) const;
    // Resolves a call of a procedure (function false) or function. False
    // when the name is no subprogram (a builtin or a SQL function then).
    bool compileSubprogramCall(const void* node, const std::vector<std::string>& names,
                               const std::vector<ExprPtr>& args, const std::vector<std::string>& argNames,
                               bool function, std::size_t at, std::size_t statementToken);
    // The candidates a name calls: local subprograms, or a stored unit's.
    bool findSubprograms(const std::vector<std::string>& names, std::size_t at, std::size_t statementToken,
                         std::vector<const SubprogramDecl*>& candidates, std::shared_ptr<StoredUnit>& unit,
                         std::string& shownName);
    // A variable of a package named from outside it (PKG.V); false when the
    // name is none.
    bool compilePackageVariable(const Expr& e, std::size_t statementToken);
    // The unit an object names, compiled; PLS-00201 (under the name as
    // written) without EXECUTE on another user's unit, PLS-00905 when invalid.
    std::shared_ptr<StoredUnit> storedUnit(const ObjectRef& object, const std::string& shownName,
                                           std::size_t at, std::size_t statementToken);
    // The class of a value for choosing between overloads: 'N'umber, 'C'har,
    // 'D'ate, 'B'oolean, or 0 when not known.
    char familyOf(const Expr& e) const;
    char familyOf(const TypeSpec& t) const;

    // The arguments of a call in parameter order (nullptr for a default).
    std::vector<const Expr*> bindArguments(const Builtin& b, const std::vector<ExprPtr>& args,
                                           const std::vector<std::string>& argNames, std::size_t st) const;
    Host& host_;
    TokenList t_;
    std::string_view sql_;
    const SubprogramDecl* function_ = nullptr;   // the function whose body is compiled
    const SubprogramDecl* procedure_ = nullptr;  // the procedure whose body is compiled
    Program program_;
    std::vector<std::unordered_map<std::string, CompileSymbol>> compileScopes_;
    int handlerDepth_ = 0;
    int loopDepth_ = 0;
    TypeSpec integerType_{TypeSpec::Kind::Integer, {}, {}, {}, false, {}, 0};
};

}  // namespace orv::localdb::plsql::compiling
