#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/plsql/dbms_output.h"
#include "localdb/session/session_state.h"
#include "localdb/session/statement_kinds.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orv::localdb {

class Catalog;
class StatementCache;
struct DdlContext;
struct PreparedStatement;

// One session of a local database: its own SQLite connection with the Oracle
// functions registered over its session state. Runs Oracle statements with
// Oracle's transaction rules:
// - a write starts the transaction (holding the database's write lock until
//   COMMIT or ROLLBACK; another session's write waits the busy timeout, then
//   fails with ORA-00054);
// - a failed statement undoes only its own effects;
// - DDL commits before and after, and leaves nothing behind when it fails;
// - SAVEPOINT and ROLLBACK TO as Oracle has them;
// - cancel() from another thread breaks the running call (a query, a row-lock
//   wait, a PL/SQL loop) with ORA-01013.
class LocalConnection final : public oracle::Connection {
  public:
    // Takes ownership of an open connection. session.user must be set; the
    // connection registers its functions over its own copy of the session.
    LocalConnection(sqlite3* db, SessionState session, oracle::ConnectAs connectAs, int busyTimeoutMs);
    ~LocalConnection() override;  // rolls back what is not committed

    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    oracle::StatementResult execute(const std::string& sql,
                                    std::vector<oracle::BindVariable>& binds) override;
    oracle::StatementResult executeStreaming(const std::string& sql, std::vector<oracle::BindVariable>& binds,
                                             oracle::RowSink& sink) override;
    void commit() override;
    void rollback() override;
    void cancel() override { cancelRequested_.store(true); }
    std::vector<std::string> takeServerOutput() override;
    std::string username() const override { return session_.user; }
    oracle::ConnectAs connectAs() const override { return connectAs_; }

    const SessionState& session() const { return session_; }
    bool inTransaction() const;
    // How long a write waits for another session's lock (ms).
    void setBusyTimeout(int milliseconds);

  private:
    class BlockHost;     // what PL/SQL blocks run through
    class TriggerHost;   // what trigger bodies run through
    class TriggeredDml;  // DML on a table or view that has triggers
    static const char* const kStatementSavepoint;
    // The statement-level atomicity of one top-level call: a savepoint taken
    // before the first write of the call.
    struct StatementScope {
        bool active = false;
        bool startedTransaction = false;
        bool hasSavepoint = false;  // several statements: undone together on failure
    };
    struct UserSavepoint {
        std::string name;
        bool beforeTransaction = false;  // set while no transaction was open: rolling back to it undoes all
    };
    // One statement as execute() received it.
    struct Call {
        const std::vector<Token>& tokens;
        std::string_view sql;
        std::vector<oracle::BindVariable>& binds;
    };

    oracle::StatementResult dispatch(const Call& call);
    // Runs a statement as one atomic unit: what it did is undone when it fails.
    template <typename Run>
    oracle::StatementResult atomically(Run run);

    // Queries, DML, DDL, LOCK TABLE and PL/SQL blocks (local_connection.cpp,
    // block_host.cpp).
    oracle::StatementResult runSelect(const Call& call);
    oracle::StatementResult runQuery(const std::vector<Token>& tokens, std::string_view key,
                                     std::vector<oracle::BindVariable>& binds);
    oracle::StatementResult runDml(const std::vector<Token>& tokens, std::string_view key,
                                   std::vector<oracle::BindVariable>& binds, StatementScope& scope,
                                   bool literalShapes = false);
    // Steps a prepared INSERT, UPDATE or DELETE to its end; gives the rows it changed.
    long long stepDml(PreparedStatement& prepared);
    // DML on a table with triggers, or through the INSTEAD OF triggers of a
    // view (viewError: what the view itself refuses); triggered_dml.cpp.
    oracle::StatementResult runTriggeredDml(const std::vector<Token>& tokens, std::string_view key,
                                            std::vector<oracle::BindVariable>& binds, StatementScope& scope,
                                            const oracle::OracleError* viewError);
    oracle::StatementResult runDdl(const std::vector<Token>& tokens, std::string_view sql);
    oracle::StatementResult runLockTable(const std::vector<Token>& tokens, StatementScope& scope);
    oracle::StatementResult runBlock(const std::vector<Token>& tokens, std::string_view sql,
                                     std::vector<oracle::BindVariable>& binds);

    // Transaction and session control (session_control.cpp).
    oracle::StatementResult runCommit(const std::vector<Token>& tokens);
    oracle::StatementResult runRollback(const std::vector<Token>& tokens, StatementScope* scope);
    oracle::StatementResult runSavepoint(const std::vector<Token>& tokens, StatementScope* scope);
    oracle::StatementResult runSetTransaction(const std::vector<Token>& tokens);
    oracle::StatementResult runAlterSession(const std::vector<Token>& tokens);

    DdlContext ddlContext();
    void beginWrite(StatementScope& scope);
    // Takes the write lock for scope, waiting for it only when wait is true.
    void beginLockingWrite(StatementScope& scope, bool wait);
    // True when SQLite gave up, with the failed statement, a transaction that
    // held earlier work (disk full, I/O error).
    bool endScope(StatementScope& scope, bool succeeded);
    // ORA-02091 with the error that cost the transaction.
    static oracle::OracleError transactionRolledBack(const oracle::OracleError& cause);
    // COMMIT after a lost transaction, before anything new was written: ORA-02091.
    void refuseCommitOfLostWork();
    void beginTransaction();
    // Gives back the failure of an ON COMMIT refresh, which does not stop the commit.
    std::optional<oracle::OracleError> commitTransaction();
    void rollbackTransaction();
    void exec(const char* sql);
    // How long a write waits for another session's lock; the wait polls for a cancel.
    void setLockWait(int milliseconds);
    static int lockWaitStep(void* connection, int attempt);
    static int progressStep(void* connection);

    sqlite3* db_;
    SessionState session_;
    oracle::ConnectAs connectAs_;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<NameResolver> resolver_;
    std::unique_ptr<StatementCache> statements_;  // over resolver_
    std::vector<UserSavepoint> savepoints_;
    bool transactionLost_ = false;  // SQLite gave the transaction up; no COMMIT since
    int busyTimeoutMs_;
    int lockWaitMs_ = 0;
    // The sink the statement being run streams its rows to (null: they are held).
    oracle::RowSink* streamTo_ = nullptr;
    std::atomic<bool> cancelRequested_{false};
    DbmsOutput dbmsOutput_;
    // The tables whose row triggers are running: ORA-04091 for a statement
    // of a trigger that reads or writes one of them.
    struct MutatingTable {
        long long objectId = 0;
        std::string owner, name;
    };
    std::vector<MutatingTable> mutating_;
    int triggerDepth_ = 0;  // statements fired by triggers, nested
};

}  // namespace orv::localdb
