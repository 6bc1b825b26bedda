#pragma once

// The tree of a PL/SQL anonymous block as the parser builds it: declarations,
// statements and expressions, each with the range of tokens it came from so
// that SQL text inside it can be handed to the engine and errors placed.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localdb/plsql/plsql_value.h"

namespace orv::localdb::plsql {

// A declared scalar type.
struct TypeSpec {
    enum class Kind { Number, Integer, Text, Char, Date, Timestamp, Boolean, Clob, Anchored };
    Kind kind = Kind::Number;
    std::optional<int> length;  // Text, Char: characters or bytes
    std::optional<int> precision;
    std::optional<int> scale;
    bool notNull = false;
    // Anchored (%TYPE): the names before %TYPE ("EMP", "SAL" or "V").
    std::vector<std::string> anchor;
    std::size_t token = 0;  // where the type starts
    // Integer: PLS_INTEGER, BINARY_INTEGER and their subtypes hold 32 bits.
    bool binaryInteger = false;
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    enum class Kind {
        Literal,  // literal
        Name,     // names: a variable, a record field, SQLCODE, or a name SQL knows (SYSDATE, S.NEXTVAL)
        Bind,     // :NAME of the caller
        CursorAttribute,  // names[0] (SQL or a cursor) with attribute FOUND/NOTFOUND/ROWCOUNT/ISOPEN
        Negate,           // -args[0]
        Arithmetic,       // args[0] op args[1], op + - * /
        Concat,           // args[0] || args[1]
        Compare,          // args[0] op args[1], op = <> < > <= >=
        IsNull,           // args[0] IS [NOT] NULL (negated)
        Not,
        And,
        Or,
        Case,  // CASE: op "SIMPLE" (args[0] the selector) or "SEARCHED", then WHEN/THEN pairs, then ELSE when
               // attribute is "ELSE"
        Call,  // names(args): a SQL function, SQLERRM(n)
        Sql    // a SQL expression or condition evaluated by the engine (LIKE, IN, BETWEEN, DATE '...')
    };
    Kind kind = Kind::Literal;
    std::size_t begin = 0;  // tokens [begin, end)
    std::size_t end = 0;
    std::string op;
    Value literal;
    std::vector<std::string> names;
    std::string attribute;
    std::vector<ExprPtr> args;
    std::vector<std::string> argNames;  // named notation (name => value); empty names for positional
    bool negated = false;
    bool condition = false;  // Sql: a condition (LIKE, IN, BETWEEN, EXISTS), not a value
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

struct Block;

// A cursor declared in a DECLARE section.
struct CursorDecl {
    std::string name;
    std::vector<std::string> params;
    std::vector<TypeSpec> paramTypes;
    std::vector<ExprPtr> paramDefaults;  // null when none
    std::size_t queryBegin = 0;          // the SELECT, tokens [queryBegin, queryEnd)
    std::size_t queryEnd = 0;
};

struct SubprogramDecl;

struct Declaration {
    enum class Kind { Variable, Exception, Cursor, ExceptionInit, Subprogram };
    Kind kind = Kind::Variable;
    std::string name;
    std::size_t token = 0;  // the name
    int line = 0;
    bool constant = false;
    TypeSpec type;
    ExprPtr init;
    std::shared_ptr<CursorDecl> cursor;
    int errorCode = 0;                           // ExceptionInit: the Oracle error number (positive)
    std::shared_ptr<SubprogramDecl> subprogram;  // Subprogram: a body or a forward declaration
};

struct Handler {
    std::vector<std::string> exceptions;  // "OTHERS" for WHEN OTHERS
    std::vector<std::size_t> tokens;      // where each name is written
    StmtList body;
};

struct Block {
    std::string label;
    std::vector<Declaration> declarations;
    StmtList body;
    std::vector<Handler> handlers;
    std::size_t begin = 0;
    std::size_t endToken = 0;  // the END of the block
};

struct Stmt {
    enum class Kind {
        Null,
        Assign,
        If,
        Case,
        Loop,
        While,
        ForRange,
        ForCursor,
        Exit,
        Continue,
        Return,
        Block,
        Raise,
        Call,
        SelectInto,
        Dml,
        Commit,
        Rollback,
        Savepoint,
        SetTransaction,
        Open,
        Fetch,
        Close
    };
    Kind kind = Kind::Null;
    std::size_t begin = 0;  // first token
    std::size_t end = 0;    // the ';' that ends it
    int line = 0;
    std::string label;  // <<label>> before a loop or block; EXIT/CONTINUE label

    ExprPtr target;                   // Assign
    ExprPtr value;                    // Assign; Exit/Continue WHEN; Case selector
    std::vector<ExprPtr> conditions;  // If, Case: one per branch
    std::vector<StmtList> branches;
    StmtList elseBranch;
    bool hasElse = false;
    StmtList body;  // loops

    std::string variable;  // ForRange index, ForCursor record
    bool reverse = false;
    ExprPtr low, high;
    std::string cursor;         // ForCursor over a declared cursor; Open, Fetch, Close
    std::vector<ExprPtr> args;  // cursor arguments; Call arguments
    std::vector<std::string> argNames;
    std::size_t queryBegin = 0;  // ForCursor over a query; SelectInto without INTO; Dml
    std::size_t queryEnd = 0;
    std::size_t intoBegin = 0;  // SelectInto: the INTO clause [intoBegin, intoEnd)
    std::size_t intoEnd = 0;
    std::vector<ExprPtr> into;  // SelectInto, Fetch targets

    std::vector<std::string> names;  // Call: the dotted name; Raise: the exception
    std::unique_ptr<plsql::Block> block;
};

// A formal parameter of a procedure or function.
struct Parameter {
    std::string name;
    std::size_t token = 0;
    bool in = true;
    bool out = false;
    TypeSpec type;
    ExprPtr defaultValue;
};

// A procedure or function: a body, or only its heading (a forward
// declaration, a subprogram of a package specification).
struct SubprogramDecl {
    std::string name;
    bool function = false;
    std::vector<Parameter> params;
    TypeSpec returnType;
    std::unique_ptr<Block> body;  // null for a heading only
    std::size_t token = 0;        // the name
    int line = 0;
};

// A stored unit that can run: a standalone procedure or function, or a
// package specification or body (its declarations in `package`, the body's
// initialisation statements and handlers as that block's body).
struct UnitTree {
    enum class Kind { Procedure, Function, PackageSpec, PackageBody };
    Kind kind = Kind::Procedure;
    std::vector<std::string> name;  // as written: NAME or OWNER.NAME
    bool currentUser = false;       // AUTHID CURRENT_USER
    std::shared_ptr<SubprogramDecl> subprogram;
    std::unique_ptr<Block> package;
};

}  // namespace orv::localdb::plsql
