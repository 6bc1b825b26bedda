#pragma once

// A PL/SQL block once compiled: the tree the parser built together with what
// the compiler found out about it, read by the runtime. Every SQL statement
// and every expression the engine evaluates is kept as a SQL text ready to
// run (tokens with the PL/SQL names turned into binds, prepared under a cache
// key), so nothing is parsed or translated again while the block runs.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_tree.h"

namespace orv::localdb::plsql {

// A bind of a SQL text: what the runtime binds under bindName.
struct BindRef {
    std::string bindName;            // as the statement names it
    std::vector<std::string> names;  // the variable (1 part) or record field (2 parts)
    const Expr* expr = nullptr;      // or an expression evaluated here
};

// A SQL text ready to run: tokens with PL/SQL names replaced by binds.
struct SqlText {
    std::vector<Token> tokens;
    std::string key;
    std::vector<BindRef> binds;
    std::vector<std::string> columns;
    bool forUpdate = false;
};

struct StoredUnit;

// A call of a procedure or function, resolved when the caller compiled.
struct CallTarget {
    const SubprogramDecl* subprogram = nullptr;  // the heading the call matched
    std::shared_ptr<StoredUnit> unit;            // null: a subprogram of the calling unit or block
    std::vector<const Expr*> args;               // in parameter order; null where the default applies
};

// A variable of a package named from outside the package: PKG.V.
struct PackageVariable {
    std::shared_ptr<StoredUnit> unit;
    std::string name;
};

struct Program {
    // The SQL text of each statement, cursor declaration and expression node
    // that runs through the engine, by the node's address.
    std::unordered_map<const void*, std::unique_ptr<SqlText>> sqlTexts;
    // The types of variables, %TYPE resolved.
    std::unordered_map<const Declaration*, std::unique_ptr<TypeSpec>> declaredTypes;
    // The types of each cursor's parameters, in order.
    std::unordered_map<const CursorDecl*, std::vector<std::unique_ptr<TypeSpec>>> cursorParamTypes;
    // The calls of procedures and functions, by the statement or expression.
    std::unordered_map<const void*, CallTarget> calls;
    std::unordered_map<const Expr*, PackageVariable> packageVariables;
    // The types of parameters and function results, %TYPE resolved.
    std::unordered_map<const Parameter*, std::unique_ptr<TypeSpec>> parameterTypes;
    std::unordered_map<const SubprogramDecl*, std::unique_ptr<TypeSpec>> returnTypes;
    // The body of each heading (a forward declaration, a package
    // specification's subprogram).
    std::unordered_map<const SubprogramDecl*, const SubprogramDecl*> bodies;

    const CallTarget* call(const void* node) const {
        auto found = calls.find(node);
        return found == calls.end() ? nullptr : &found->second;
    }
    // The subprogram's body; nullptr when it has none.
    const SubprogramDecl* bodyOf(const SubprogramDecl* heading) const {
        auto found = bodies.find(heading);
        if (found != bodies.end()) return found->second;
        return heading->body ? heading : nullptr;
    }

    const SqlText& sql(const void* node) const { return *sqlTexts.at(node); }
    const TypeSpec& typeOf(const Declaration& d) const { return *declaredTypes.at(&d); }
    // The type of a cursor's k-th parameter; nullptr when not compiled.
    const TypeSpec* cursorParamType(const CursorDecl& c, std::size_t k) const;
};

// Tokens the compiler and runtime write into SQL texts, placed at `at`.
Token makeToken(Token::Kind kind, std::string value, const Token& at);
Token word(const char* w, const Token& at);
Token opToken(const char* o, const Token& at);
Token endToken(const Token& at);
// The statement cache key of a SQL text of a block.
std::string sqlKeyOf(const std::vector<Token>& tokens);

// "A.B.C" from {"A", "B", "C"}.
std::string joinedName(const std::vector<std::string>& names);

}  // namespace orv::localdb::plsql
