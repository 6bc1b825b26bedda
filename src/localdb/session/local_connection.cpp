/*
 * Runs Oracle statements on one SQLite connection. execute stamps the statement time, tokenizes
 * the text and hands it to dispatch, which picks a handler by statement type. Writes pass through
 * atomically, whose StatementScope opens a BEGIN IMMEDIATE transaction at the first write;
 * endScope then releases or undoes the call's work. DDL commits around itself and clears the
 * statement cache on both sides. One atomic cancel flag, set from any thread, is polled by
 * SQLite's progress handler and by the busy handler that paces lock waits; savepoints_ and
 * transactionLost_ carry transaction state from call to call.
 */
#include "localdb/session/local_connection.h"

#include <sqlite3.h>

#include <limits>

#include "base/scope_guard.h"
#include "localdb/catalog/catalog.h"
#include "localdb/catalog/privileges.h"
#include "localdb/ddl/ddl.h"
#include "localdb/ddl/materialized_views.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/oracle_functions.h"
#include "localdb/session/dml_steps.h"
#include "localdb/session/row_fetch.h"
#include "localdb/session/sqlite_error_map.h"
#include "localdb/session/statement_cache.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::BindVariable;
using oracle::OracleError;
using oracle::oraError;
using oracle::StatementResult;

namespace {

// A statement sent through the call interface carries no ';' (only a PL/SQL
// block ends with one): Oracle refuses it as an invalid character.
void rejectTrailingSemicolon(const std::vector<Token>& tokens) {
    // The token list is read as closing with an End token, so a final ';' is the second-to-last
    // token and the error carries its line.
    if (tokens.size() >= 2 && tokens[tokens.size() - 2].isOp(";"))
        throw oraError(911, {}, tokens[tokens.size() - 2].line);
}

// Cutting a query at this token keeps error positions at the end of the shortened text.
Token endTokenAt(const Token& at) {
    Token end;
    end.kind = Token::Kind::End;
    end.offset = at.offset;
    end.line = at.line;
    return end;
}

// Where the FOR UPDATE clause of a query starts; tokens.size() when it has none.
std::size_t forUpdateClause(const std::vector<Token>& tokens) {
    // depth counts open parentheses so a FOR UPDATE inside a subquery is passed over; the loop
    // stops one short because it also reads the next token.
    int depth = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].isOp("("))
            ++depth;
        else if (tokens[i].isOp(")"))
            --depth;
        else if (depth == 0 && tokens[i].isWord("FOR") && tokens[i + 1].isWord("UPDATE"))
            return i;
    }
    return tokens.size();
}

}  // namespace

// The engine's own savepoint: the statement-level atomicity of a call.
const char* const LocalConnection::kStatementSavepoint = "\"ORV$STATEMENT\"";

// Any setup step can throw; the guard then closes db_, which this object owns, and is dismissed
// only once every step is done. Both SQLite handlers get this as their argument, so the object
// must stay put, and copying is deleted. Catalog, resolver and statement cache are built in order
// because each is made from the one before.
LocalConnection::LocalConnection(sqlite3* db, SessionState session, oracle::ConnectAs connectAs,
                                 int busyTimeoutMs)
    : db_(db), session_(std::move(session)), connectAs_(connectAs), busyTimeoutMs_(busyTimeoutMs) {
    base::ScopeGuard closeOnFailure([this] { sqlite3_close_v2(db_); });
    if (session_.currentSchema.empty()) session_.currentSchema = session_.user;
    setLockWait(busyTimeoutMs_);
    // Every 1000 virtual machine steps SQLite asks progressStep whether to stop; this is how
    // cancel() breaks a running query.
    sqlite3_progress_handler(db_, 1000, &LocalConnection::progressStep, this);
    registerOracleFunctions(db_, &session_);
    session_.connectAs = connectAs == oracle::ConnectAs::SysDba    ? "SYSDBA"
                         : connectAs == oracle::ConnectAs::SysOper ? "SYSOPER"
                                                                   : "NORMAL";
    Catalog::registerSessionFunctions(db_, &session_);
    refreshPrivileges(db_, session_);
    catalog_ = std::make_unique<Catalog>(db_);
    resolver_ = catalog_->resolverFor(session_);
    statements_ = std::make_unique<StatementCache>(db_, session_, *resolver_);
    closeOnFailure.dismiss();
}

LocalConnection::~LocalConnection() {
    // Cleared first so progressStep cannot interrupt the ROLLBACK; the cached statements go before
    // the rollback and close, and the resolver and catalog after it.
    cancelRequested_.store(false);
    statements_.reset();
    // A session that ends without COMMIT loses its open transaction.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    resolver_.reset();
    catalog_.reset();
    sqlite3_close_v2(db_);
}

bool LocalConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

void LocalConnection::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    setLockWait(milliseconds);
}

// Zero or less removes the busy handler, so a locked database fails at once, which is how NOWAIT
// works.
void LocalConnection::setLockWait(int milliseconds) {
    lockWaitMs_ = milliseconds;
    sqlite3_busy_handler(db_, milliseconds > 0 ? &LocalConnection::lockWaitStep : nullptr, this);
}

// attempt counts the earlier calls for the same wait: with a 5000 ms lock wait, SQLite sleeps 10
// ms at a time and gives up at attempt 500. Returning 0 ends the wait with SQLITE_BUSY, and a
// pending cancel ends it at once.
int LocalConnection::lockWaitStep(void* connection, int attempt) {
    constexpr int kStepMs = 10;
    auto* self = static_cast<LocalConnection*>(connection);
    if (self->cancelRequested_.load(std::memory_order_relaxed) || attempt * kStepMs >= self->lockWaitMs_)
        return 0;
    sqlite3_sleep(kStepMs);
    return 1;
}

// A nonzero result makes SQLite interrupt the running statement.
int LocalConnection::progressStep(void* connection) {
    return static_cast<LocalConnection*>(connection)->cancelRequested_.load(std::memory_order_relaxed) ? 1
                                                                                                       : 0;
}

StatementResult LocalConnection::executeStreaming(const std::string& sql, std::vector<BindVariable>& binds,
                                                  oracle::RowSink& sink) {
    streamTo_ = &sink;
    // Cleared on every exit; runQuery also clears it when it takes the sink.
    base::ScopeGuard unhook([this] { streamTo_ = nullptr; });
    return execute(sql, binds);
}

StatementResult LocalConnection::execute(const std::string& sql, std::vector<BindVariable>& binds) {
    // A cancel asked before this call must not break it.
    cancelRequested_.store(false);
    try {
        // Every row of one statement sees the same SYSDATE.
        session_.statementTime = canonicalTimestamp(currentDateTime());
        std::vector<Token> tokens = tokenizeStatement(sql);
        return dispatch(Call{tokens, sql, binds});
    } catch (const OracleError&) {
        // A broken lock wait ends as "resource busy": the user asked for it.
        if (cancelRequested_.load()) throw oracle::cancelledError();
        throw;
    } catch (const std::bad_alloc&) {
        throw OracleError::ora(4030, "out of process memory");  // no size to name
    } catch (const std::exception& e) {
        // Any other exception becomes error 600 carrying its what() text.
        throw oraError(600, {"[localdb], [" + std::string(e.what()) + "]"});
    }
}

template <typename Run>
StatementResult LocalConnection::atomically(Run run) {
    StatementScope scope;
    try {
        StatementResult result = run(scope);
        endScope(scope, true);
        return result;
    } catch (const OracleError& e) {
        if (endScope(scope, false)) throw transactionRolledBack(e);
        throw;
    } catch (...) {
        endScope(scope, false);
        throw;
    }
}

// Where each kind of statement goes. A statement other than a PL/SQL block or
// DDL (whose text may hold a ';' of its own) must not end with ';'.
StatementResult LocalConnection::dispatch(const Call& call) {
    using Run = StatementResult (*)(LocalConnection&, const Call&);
    struct Route {
        StatementType type;
        bool rejectsSemicolon;
        Run run;
    };
    // The lambdas capture nothing, so each converts to a plain function pointer and the table can
    // be constexpr. Only DML and LOCK TABLE are wrapped in atomically here: a query takes a scope
    // in runSelect only for FOR UPDATE, and ROLLBACK and SAVEPOINT get no scope at the top level.
    static constexpr Route kRoutes[] = {
        {StatementType::Query, true, [](LocalConnection& c, const Call& s) { return c.runSelect(s); }},
        {StatementType::Dml, true,
         [](LocalConnection& c, const Call& s) {
             return c.atomically(
                 [&](StatementScope& scope) { return c.runDml(s.tokens, s.sql, s.binds, scope, true); });
         }},
        {StatementType::Ddl, false,
         [](LocalConnection& c, const Call& s) { return c.runDdl(s.tokens, s.sql); }},
        {StatementType::Block, false,
         [](LocalConnection& c, const Call& s) { return c.runBlock(s.tokens, s.sql, s.binds); }},
        {StatementType::Commit, true,
         [](LocalConnection& c, const Call& s) { return c.runCommit(s.tokens); }},
        {StatementType::Rollback, true,
         [](LocalConnection& c, const Call& s) { return c.runRollback(s.tokens, nullptr); }},
        {StatementType::Savepoint, true,
         [](LocalConnection& c, const Call& s) { return c.runSavepoint(s.tokens, nullptr); }},
        {StatementType::SetTransaction, true,
         [](LocalConnection& c, const Call& s) { return c.runSetTransaction(s.tokens); }},
        {StatementType::AlterSession, true,
         [](LocalConnection& c, const Call& s) { return c.runAlterSession(s.tokens); }},
        {StatementType::LockTable, true,
         [](LocalConnection& c, const Call& s) {
             return c.atomically([&](StatementScope& scope) { return c.runLockTable(s.tokens, scope); });
         }},
    };
    const StatementType type = classifyStatement(call.tokens);
    for (const Route& route : kRoutes) {
        if (route.type != type) continue;
        // The ';' test runs before the handler, so a refused statement changes nothing.
        if (route.rejectsSemicolon) rejectTrailingSemicolon(call.tokens);
        return route.run(*this, call);
    }
    // A type with no route gives error 900, without a line for an empty statement, otherwise at
    // the first token's line.
    if (type == StatementType::Empty) throw oraError(900);
    throw oraError(900, {}, call.tokens.front().line);
}

// ---------------------------------------------------------------------------
// Queries and DML

// A query; SELECT ... FOR UPDATE locks: the engine takes the write lock.
StatementResult LocalConnection::runSelect(const Call& call) {
    const std::vector<Token>& tokens = call.tokens;
    // Tokens and text are both cut at the FOR UPDATE clause, and the cut text is the cache key.
    // For example SELECT * FROM T FOR UPDATE NOWAIT runs as SELECT * FROM T in a scope that takes
    // the write lock without waiting.
    const std::size_t forUpdate = forUpdateClause(tokens);
    if (forUpdate == tokens.size()) return runQuery(tokens, call.sql, call.binds);
    bool noWait = false;
    // NOWAIT anywhere after FOR UPDATE counts; a WAIT n clause is not read and waits the busy
    // timeout.
    for (std::size_t i = forUpdate; i < tokens.size(); ++i)
        noWait = noWait || tokens[i].isWord("NOWAIT");
    std::vector<Token> query(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(forUpdate));
    query.push_back(endTokenAt(tokens[forUpdate]));
    return atomically([&](StatementScope& scope) {
        beginLockingWrite(scope, !noWait);
        return runQuery(query, call.sql.substr(0, tokens[forUpdate].offset), call.binds);
    });
}

StatementResult LocalConnection::runQuery(const std::vector<Token>& tokens, std::string_view key,
                                          std::vector<BindVariable>& binds) {
    PreparedStatement& prepared = statements_->prepare(tokens, key);
    bindVariables(prepared, binds);
    StatementResult result;
    result.kind = StatementResult::Kind::Query;
    result.command = "SELECT";
    // Only the statement run for a stream streams, not queries it makes on the way.
    if (oracle::RowSink* sink = std::exchange(streamTo_, nullptr)) {
        result.rowsProcessed = static_cast<long long>(
            streamAll(db_, *catalog_, prepared, session_.nls, *sink, fetchProgress().get()));
        return result;
    }
    result.rows = fetchAll(db_, *catalog_, prepared, session_.nls, fetchProgress().get());
    result.rowsProcessed = static_cast<long long>(result.rows->rowCount());
    return result;
}

StatementResult LocalConnection::runDml(const std::vector<Token>& tokens, std::string_view key,
                                        std::vector<BindVariable>& binds, StatementScope& scope,
                                        bool literalShapes) {
    // dispatch passes literalShapes true; a null result from prepareInsertShape falls back to
    // preparing the statement as written and binding its binds.
    PreparedStatement* prepared = literalShapes ? statements_->prepareInsertShape(tokens) : nullptr;
    if (!prepared) {
        try {
            prepared = &statements_->prepare(tokens, key);
        } catch (const OracleError& e) {
            // A view takes DML only through its INSTEAD OF triggers.
            if (e.code() != 1732) throw;
            return runTriggeredDml(tokens, key, binds, scope, &e);
        }
        bindVariables(*prepared, binds);
    }
    // A single-step statement on a table with triggers goes to the triggered path; a statement of
    // several steps does not.
    if (prepared->steps.empty() && statements_->triggersOf(*prepared))
        return runTriggeredDml(tokens, key, binds, scope, nullptr);
    // The write lock is taken only after preparing succeeded, so a statement that fails to prepare
    // opens no transaction.
    beginWrite(scope);
    StatementResult result;
    result.kind = StatementResult::Kind::Dml;
    if (!prepared->steps.empty()) {
        // MERGE and multi-table inserts run as several statements.
        result.command = prepared->translation.command;
        result.rowsProcessed = runDmlSteps(db_, *catalog_, *prepared);
        return result;
    }
    // Without a command from the translation, the folded first word of the statement names it.
    result.command = prepared->translation.command.empty() ? foldUnquoted(tokens.front().value)
                                                           : prepared->translation.command;
    result.rowsProcessed = stepDml(*prepared);
    return result;
}

long long LocalConnection::stepDml(PreparedStatement& prepared) {
    sqlite3_stmt* stmt = prepared.stmt;
    int rc;
    // Rows the statement gives back are stepped past; only the end result counts.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const std::optional<ObjectRef>& target = prepared.translation.target;
        // The error is built before sqlite3_reset so it reflects the failed step.
        OracleError error = stepError(db_, *catalog_, rc, target ? &*target : nullptr);
        sqlite3_reset(stmt);
        throw error;
    }
    // The change count is read before the reset.
    const long long changed = sqlite3_changes64(db_);
    sqlite3_reset(stmt);
    return changed;
}

// ---------------------------------------------------------------------------
// Transactions

void LocalConnection::exec(const char* sql) {
    char* message = nullptr;
    // The message SQLite allocates is freed once copied; without one, the generic text for rc is
    // used.
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw oracleErrorFromSqlite(rc, text, 0, storageSite(db_));
    }
}

void LocalConnection::beginTransaction() {
    // IMMEDIATE takes the write lock now: a session that holds uncommitted
    // changes makes the others wait here, up to the busy timeout.
    exec("BEGIN IMMEDIATE");
    // A new transaction has no lost work to refuse.
    transactionLost_ = false;
}

OracleError LocalConnection::transactionRolledBack(const OracleError& cause) {
    return OracleError::ora(2091, oracle::errorMessageText(2091) + "\n" + cause.message(), cause.line());
}

void LocalConnection::refuseCommitOfLostWork() {
    // Refuses only while no transaction has opened since the loss, so COMMIT goes ahead once new
    // work is written. The flag is cleared first, so the next COMMIT succeeds.
    if (!transactionLost_ || inTransaction()) return;
    transactionLost_ = false;
    throw oraError(2091);
}

std::optional<OracleError> LocalConnection::commitTransaction() {
    std::optional<OracleError> refreshFailure;
    if (inTransaction()) {
        // ON COMMIT views are refreshed before COMMIT so the refresh is part of the same
        // transaction; its failure is returned, not thrown.
        DdlContext context = ddlContext();
        refreshFailure = refreshOnCommitViews(context);
        exec("COMMIT");
    }
    // User savepoints end with the transaction, even when none was open.
    savepoints_.clear();
    return refreshFailure;
}

void LocalConnection::rollbackTransaction() {
    if (inTransaction()) exec("ROLLBACK");
    savepoints_.clear();
    transactionLost_ = false;
}

DdlContext LocalConnection::ddlContext() {
    return DdlContext{db_, &session_, catalog_.get()};
}

void LocalConnection::beginWrite(StatementScope& scope) {
    // A second write in the same call reuses the scope. startedTransaction records that this call
    // opened the transaction, so endScope can roll all of it back on failure.
    if (scope.active) return;
    if (!inTransaction()) {
        beginTransaction();
        scope.startedTransaction = true;
    }
    scope.active = true;
}

void LocalConnection::beginLockingWrite(StatementScope& scope, bool wait) {
    // When not waiting, the busy handler is removed for the BEGIN; the guard restores
    // busyTimeoutMs_ even when BEGIN throws.
    if (!wait) setLockWait(0);
    base::ScopeGuard restore([this] { setLockWait(busyTimeoutMs_); });
    beginWrite(scope);
}

// Ends the atomic unit of one call. A failed statement leaves the transaction
// as it was before the call; a transaction the call opened is rolled back.
bool LocalConnection::endScope(StatementScope& scope, bool succeeded) {
    if (!scope.active) {
        scope = {};
        return false;
    }
    const bool started = scope.startedTransaction;
    const bool hasSavepoint = scope.hasSavepoint;
    // The scope is reset before any SQL runs, so a later throw leaves it inactive.
    scope = {};
    if (!inTransaction()) {
        // SQLite gave the transaction up itself (disk full, I/O error): the
        // work of the earlier statements is gone with it.
        std::erase_if(savepoints_, [](const UserSavepoint& s) { return !s.beforeTransaction; });
        if (succeeded || started) return false;
        // Earlier work was lost: the flag makes the next COMMIT fail, and true makes atomically
        // wrap the error.
        transactionLost_ = true;
        return true;
    }
    if (succeeded) {
        if (hasSavepoint) exec((std::string("RELEASE ") + kStatementSavepoint).c_str());
        return false;
    }
    // The transaction is this call's own, so undoing it undoes just the call; savepoints marked as
    // set before any transaction stay.
    if (started) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        std::erase_if(savepoints_, [](const UserSavepoint& s) { return !s.beforeTransaction; });
        return false;
    }
    if (!hasSavepoint) return false;  // one statement: SQLite already undid it
    std::string undo = std::string("ROLLBACK TO ") + kStatementSavepoint + "; RELEASE " + kStatementSavepoint;
    // When the savepoint cannot be undone, the whole transaction goes and is reported lost.
    if (sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        savepoints_.clear();
        transactionLost_ = true;
        return true;
    }
    return false;
}

void LocalConnection::commit() {
    cancelRequested_.store(false);  // a break meant for an earlier call
    refuseCommitOfLostWork();
    commitTransaction();
}

void LocalConnection::rollback() {
    cancelRequested_.store(false);
    rollbackTransaction();
}

StatementResult LocalConnection::runLockTable(const std::vector<Token>& tokens, StatementScope& scope) {
    // Index 2 is the first table name, after LOCK TABLE; each name may be owner.name and must
    // resolve, or error 942 follows.
    std::size_t i = 2;
    while (true) {
        if (!tokens[i].isName()) throw oraError(903, {}, tokens[i].line);
        std::optional<std::string> owner;
        std::string name = tokens[i].value;
        if (tokens[i + 1].isOp(".") && tokens[i + 2].isName()) {
            owner = name;
            name = tokens[i + 2].value;
            i += 2;
        }
        if (!resolver_->resolve(owner, name)) {
            throw oraError(942, {}, tokens[i].line);
        }
        ++i;
        if (!tokens[i].isOp(",")) break;
        ++i;
    }
    if (!tokens[i].isWord("IN")) throw oraError(969, {}, tokens[i].line);
    ++i;
    // The lock mode words are skipped up to MODE without checking which mode; every mode takes the
    // same write lock.
    while (tokens[i].isName() && !tokens[i].isWord("MODE"))
        ++i;
    if (!tokens[i].isWord("MODE")) throw oraError(905, {}, tokens[i].line);
    ++i;
    bool noWait = false;
    if (tokens[i].isWord("NOWAIT")) {
        noWait = true;
        ++i;
    } else if (tokens[i].isWord("WAIT") && tokens[i + 1].kind == Token::Kind::Number) {
        i += 2;
    }
    if (tokens[i].kind != Token::Kind::End) throw oraError(933, {}, tokens[i].line);
    // Nothing is locked until every check has passed.
    beginLockingWrite(scope, !noWait);
    StatementResult result;
    result.kind = StatementResult::Kind::Transaction;
    result.command = "LOCK TABLE";
    return result;
}

// ---------------------------------------------------------------------------
// DDL

StatementResult LocalConnection::runDdl(const std::vector<Token>& tokens, std::string_view sql) {
    // Oracle commits before DDL and again after it; a failed DDL statement
    // leaves nothing behind, but the commit before it stays.
    commitTransaction();
    // The refresh failure that commitTransaction gives back is dropped here.
    statements_->clear();  // no statement of ours may hold a table the DDL changes
    beginTransaction();
    // On any exit the guard rolls back a transaction still open, which happens only when the DDL
    // threw, and clears the cache again.
    base::ScopeGuard afterDdl([this] {
        if (inTransaction())
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // failed: nothing stays
        statements_->clear();
    });
    DdlContext context = ddlContext();
    // The savepoint spans executeDdl and is released only when it returns.
    exec((std::string("SAVEPOINT ") + kStatementSavepoint).c_str());
    DdlResult ddl = executeDdl(tokens, sql, context);
    exec((std::string("RELEASE ") + kStatementSavepoint).c_str());
    exec("COMMIT");
    StatementResult result;
    result.kind = StatementResult::Kind::Ddl;
    result.command = ddl.command;
    result.warning = ddl.warning;
    return result;
}

}  // namespace orv::localdb

namespace orv::localdb {

std::vector<std::string> LocalConnection::takeServerOutput() {
    // Asks for the largest possible count, so every buffered line is taken.
    return dbmsOutput_.getLines(std::numeric_limits<std::size_t>::max());
}

}  // namespace orv::localdb
