#pragma once

// The PL/SQL parser: anonymous blocks into a tree the interpreter runs, and
// stored units (procedures, functions, packages, triggers, types) checked for
// their syntax.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/plsql/plsql_tree.h"
#include "oracle/oracle_error.h"

namespace orv::localdb::plsql {

// A syntax error at a token: the PLS- message ("PLS-00103: Encountered the
// symbol ...").
struct SyntaxError : std::runtime_error {
    SyntaxError(std::size_t tokenIndex, const std::string& plsMessage)
        : std::runtime_error(plsMessage), token(tokenIndex), message(plsMessage) {}
    std::size_t token;
    std::string message;
};

// True when the statement is an anonymous block (starts with BEGIN or
// DECLARE, or with a <<label>> before one).
bool isAnonymousBlock(const std::vector<Token>& tokens);

// Parses an anonymous block: [DECLARE ...] BEGIN ... [EXCEPTION ...] END [label] [;]
// with nothing after it. Throws SyntaxError; constructs the interpreter does
// not run (dynamic SQL, local subprograms, records, collections, GOTO) are
// refused with PLS-00999 naming them.
std::unique_ptr<Block> parseAnonymousBlock(const std::vector<Token>& tokens);

// Checks the syntax of a stored unit's source from PROCEDURE, FUNCTION,
// PACKAGE [BODY], TRIGGER or TYPE [BODY] to its end. Throws SyntaxError.
void parseStoredUnit(const std::vector<Token>& tokens);

// Parses a stored procedure, function, package specification or body (the
// source from its PROCEDURE, FUNCTION or PACKAGE keyword) into a tree to run.
// Throws SyntaxError; what the interpreter cannot run is refused with
// PLS-00999 naming it.
std::unique_ptr<UnitTree> parseRunnableUnit(const std::vector<Token>& tokens);

// ORA-06550: line L, column C: followed by the PLS- message, placed at a token.
oracle::OracleError plsqlCompileError(const Token& at, std::string_view sql, const std::string& plsMessage);

// The symbol as a PLS-00103 message shows it ("end-of-file" at the end).
std::string shownSymbol(const Token& t);

// The 1-based column of a token in its line.
int columnOf(const Token& token, std::string_view sql);

}  // namespace orv::localdb::plsql
