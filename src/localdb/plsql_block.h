#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/token.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

// One statement of an anonymous block: tokens [begin, end) of the block's
// token list, without the ';' that ends it.
struct BlockStatement {
    enum class Kind { Null, Query, Dml, Commit, Rollback, Savepoint };
    Kind kind = Kind::Null;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// An anonymous PL/SQL block as far as the engine runs it today: an optional
// DECLARE section that declares nothing, then BEGIN, SQL statements and NULL
// statements, and END.
struct AnonymousBlock {
    std::vector<BlockStatement> statements;
};

// True when the statement is an anonymous block (starts with BEGIN or DECLARE).
bool isAnonymousBlock(const std::vector<Token>& tokens);

// Splits a block into its statements. Throws OracleError: ORA-06550 with a
// PLS- message for a malformed block, ORA-03001 for PL/SQL that the engine
// does not run yet (declarations, assignments, control structures,
// exception handlers, calls).
AnonymousBlock parseAnonymousBlock(const std::vector<Token>& tokens, std::string_view sql);

// A SELECT ... INTO statement split in two: the bind variables it writes, and
// the query without its INTO clause (ending with an End token).
struct SelectInto {
    std::vector<std::string> targets;  // bind variable names, upper case
    std::vector<Token> query;
};

// Takes the INTO clause out of the statement tokens [begin, end). A SELECT
// without INTO gives no targets (PL/SQL refuses it: PLS-00428). Targets that
// are not bind variables are undeclared identifiers (PLS-00201).
SelectInto splitSelectInto(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                           std::string_view sql);

// ORA-06550: line L, column C: followed by the PLS- message, placed at a token.
oracle::OracleError plsqlCompileError(const Token& at, std::string_view sql, const std::string& plsMessage);

}  // namespace orv::localdb
