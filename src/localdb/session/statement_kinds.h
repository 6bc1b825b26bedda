#pragma once

#include <vector>

#include "localdb/lex/token.h"

namespace orv::localdb {

// The kinds of statement a session runs, by Oracle's leading keywords; the
// kind decides which part of the session runs the statement.
enum class StatementType {
    Empty,
    Query,
    Dml,
    Ddl,
    Block,
    Commit,
    Rollback,
    Savepoint,
    SetTransaction,
    AlterSession,
    LockTable,
    Unknown
};

// The kind of the tokens of one statement, shared by the engine and its tests.
StatementType classifyStatement(const std::vector<Token>& tokens);

}  // namespace orv::localdb
