#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/lex/token.h"
#include "oracle/oracle_error.h"

struct sqlite3;

namespace orv::localdb {

class Catalog;
struct SessionState;

// What a DDL statement needs: the connection, the session (current schema,
// user) and the catalog of the same connection.
struct DdlContext {
    sqlite3* db = nullptr;
    SessionState* session = nullptr;
    Catalog* catalog = nullptr;
};

struct DdlResult {
    std::string command;  // "CREATE TABLE", "ALTER TABLE", "DROP VIEW", "COMMENT", "CREATE USER", ...
    std::optional<oracle::OracleError> warning;  // e.g. a view created with compilation errors (FORCE)
};

// True when the statement is one executeDdl handles: CREATE/ALTER/DROP of
// TABLE, INDEX, VIEW, USER, SYNONYM; TRUNCATE; COMMENT; RENAME. ALTER SESSION
// and ALTER SYSTEM are not DDL here.
bool isDdlStatement(const std::vector<Token>& tokens);

// Parses and applies one DDL statement. The caller provides Oracle's implicit
// commit before and after, and a savepoint around the call so that a failed
// statement leaves nothing behind. Errors are OracleError with the 1-based line
// of the offending token.
DdlResult executeDdl(const std::vector<Token>& tokens, std::string_view sql, DdlContext& context);

}  // namespace orv::localdb
