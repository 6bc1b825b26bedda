/*
 * Runs an anonymous block for the connection through a BlockHost under one statement scope, and
 * reports the run as a PL/SQL command result.
 */
#include "localdb/session/block_host.h"

#include "base/scope_guard.h"
#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/object_store.h"
#include "localdb/catalog/privileges.h"
#include "localdb/catalog/stored_code_store.h"
#include "localdb/ddl/ddl.h"
#include "localdb/plsql/plsql_interpreter.h"

namespace orv::localdb {

using oracle::BindVariable;
using oracle::OracleError;
using oracle::StatementResult;

StatementResult LocalConnection::runBlock(const std::vector<Token>& tokens, std::string_view sql,
                                          std::vector<BindVariable>& binds) {
    StatementScope scope;
    BlockHost host(*this, scope);
    // The block may change the current schema. Any failure puts the schema back, while a block
    // that completes keeps its change.
    const std::string schema = session_.currentSchema;
    try {
        plsql::runAnonymousBlock(host, tokens, sql, binds);
        endScope(scope, true);
    } catch (const OracleError& e) {
        session_.currentSchema = schema;
        // When ending the scope without success reports true, the error is rethrown through
        // transactionRolledBack; otherwise the original error propagates.
        if (endScope(scope, false)) throw transactionRolledBack(e);
        throw;
    } catch (...) {
        session_.currentSchema = schema;
        // Other exceptions also end the scope, but propagate unchanged.
        endScope(scope, false);
        throw;
    }
    StatementResult result;
    result.kind = StatementResult::Kind::PlSql;
    result.command = "PL/SQL";
    return result;
}

}  // namespace orv::localdb
