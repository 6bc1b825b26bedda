#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "oracle/fetch_progress.h"
#include "oracle/oracle_error.h"
#include "oracle/result_set.h"
#include "oracle/row_sink.h"

namespace orv::oracle {

enum class ConnectAs { Normal, SysDba, SysOper };

struct LogonParams {
    std::string username;
    std::string password;
    std::string database;   // empty: the default local database; a local database file; else an Oracle connect string
    ConnectAs connectAs = ConnectAs::Normal;
    // Not empty: when the account's password has expired (ORA-28001), the
    // logon changes it to this one and goes on.
    std::string newPassword{};
};

// A bind variable of a statement (":NAME" in the SQL text). Names are kept
// without the colon and upper-cased. OUT values of PL/SQL blocks are written
// back into value.
struct BindVariable {
    enum class Type { Integer, String, Float, Date };
    std::string name;
    Type type = Type::String;
    std::optional<std::string> value;   // nullopt is NULL; dates in canonical "YYYY-MM-DD HH24:MI:SS"
};

// What one statement did.
struct StatementResult {
    enum class Kind { Query, Dml, Ddl, PlSql, Transaction, SessionControl };
    Kind kind = Kind::Ddl;
    // The command as SQL*Plus names it for its feedback: "SELECT", "INSERT",
    // "UPDATE", "DELETE", "MERGE", "CREATE TABLE", "ALTER TABLE", "DROP TABLE",
    // "CREATE INDEX", "COMMENT", "COMMIT", "ROLLBACK", "SAVEPOINT", "ALTER SESSION",
    // "PL/SQL", ...
    std::string command;
    std::shared_ptr<ResultSet> rows;          // queries only
    long long rowsProcessed = 0;              // rows fetched or changed
    std::vector<std::string> serverOutput;    // DBMS_OUTPUT lines written by the statement
    std::optional<OracleError> warning;       // success with a warning (ORA-24344 ...)
};

// One open connection of a driver: a database session. Calls are synchronous.
// Every failure is an OracleError.
class Connection {
public:
    virtual ~Connection() = default;

    // Runs any statement (query, DML, DDL, PL/SQL block, transaction or session
    // control). A query returns all its rows. The SQL carries no trailing ";"
    // (except the one that ends a PL/SQL block) and no "/" line.
    virtual StatementResult execute(const std::string& sql, std::vector<BindVariable>& binds) = 0;

    // Runs a statement as execute() does, except that a query hands its rows
    // to the sink one at a time as they are fetched and holds none of them:
    // the result's rows stay null, rowsProcessed counts them. A driver that
    // cannot stream fetches them all first (this default).
    virtual StatementResult executeStreaming(const std::string& sql, std::vector<BindVariable>& binds,
                                             RowSink& sink);

    virtual void commit() = 0;
    virtual void rollback() = 0;

    virtual std::string username() const = 0;     // the schema logged on, upper case
    virtual ConnectAs connectAs() const = 0;

    // Breaks the call that another thread is running on this connection: that
    // call fails soon with ORA-01013 ("user requested cancel of current
    // operation") and the connection stays usable. Safe to call from any
    // thread while execute(), commit() or rollback() runs; a break that finds
    // no call running is forgotten.
    virtual void cancel() = 0;

    // Takes the complete lines DBMS_OUTPUT holds for this session out of its
    // buffer, as DBMS_OUTPUT.GET_LINES reads them; none while it is disabled.
    virtual std::vector<std::string> takeServerOutput() = 0;

    // Where the queries of this connection tell the rows they have fetched
    // so far and leave the rows a broken fetch held (null: nowhere). Set by
    // the thread that runs the calls, between calls.
    void setFetchProgress(std::shared_ptr<FetchProgress> progress) { fetchProgress_ = std::move(progress); }
    const std::shared_ptr<FetchProgress>& fetchProgress() const { return fetchProgress_; }

  private:
    std::shared_ptr<FetchProgress> fetchProgress_;
};

// Opens a connection with the driver that the database name chooses: empty,
// an existing file or a name ending in ".odb" selects the local database
// engine; anything else is an Oracle connect string for the OCI driver.
std::unique_ptr<Connection> openConnection(const LogonParams& params);

}  // namespace orv::oracle
