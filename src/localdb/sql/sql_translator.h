#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/sql/resolver.h"

namespace orv::localdb {

// A column of a query's result as Oracle names and types it.
struct ResultColumn {
    std::string name;        // "ENAME", "COUNT(*)", "SAL*12", or the alias
    std::string oracleType;  // "NUMBER", "VARCHAR2", "DATE", ... or "" when unknown
};

// One of the statements that MERGE and INSERT ALL run in turn.
struct TranslationStep {
    enum class Kind {
        Change,     // writes; the rows it changes count
        FailIfRow,  // raises ORA-errorCode when it returns a row
        Watermark,  // returns one number, bound to watermarkParameter in the steps after it
    };
    Kind kind = Kind::Change;
    std::string sql;
    int errorCode = 0;
};

// An Oracle statement rewritten as SQLite SQL.
struct Translation {
    std::string sql;                     // uses ?1..?N for the bind variables
    std::vector<std::string> bindNames;  // bindNames[i] is the Oracle name of ?i+1 (upper case, no colon)
    std::vector<ResultColumn> columns;   // the result columns of a query
    std::string command;                 // "SELECT", "INSERT", "UPDATE", "DELETE"
    std::optional<ObjectRef> target;     // the table a DML statement writes
    bool usesSequence = false;           // names a sequence's NEXTVAL or CURRVAL
    std::vector<TranslationStep> steps;  // MERGE, INSERT ALL: run in order instead of sql
    int watermarkParameter = 0;          // the ?N of the steps that a Watermark step's value takes
};

// Translates a SELECT, WITH ... SELECT, INSERT, UPDATE, DELETE or MERGE statement.
// Names are resolved through the resolver; a trailing ';' is not accepted
// (the caller strips it). Throws oracle::OracleError with the 1-based line of
// the offending token.
Translation translateStatement(const std::vector<Token>& tokens, const NameResolver& resolver);

// Translates the condition tokens[begin, end) of a CHECK constraint over the
// columns of one table into a SQLite expression on rowAlias."COL" (rowAlias
// "NEW" in triggers). Throws oracle::OracleError.
std::string translateCondition(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                               const ObjectRef& table, const std::string& rowAlias);

// Translates the expression tokens[begin, end) of a column DEFAULT into a
// SQLite expression. Column references are rejected (ORA-00984).
std::string translateExpression(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                                const ObjectRef& table, const std::string& rowAlias);

}  // namespace orv::localdb
