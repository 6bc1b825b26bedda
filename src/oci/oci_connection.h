#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "oci/client_library.h"
#include "oci/driver_options.h"
#include "oracle/connection.h"

namespace orv::oci {

// A session on an Oracle server through the client library: one server
// attachment, one service context, one user session. Calls are synchronous
// and made by one thread at a time; cancel() may come from any thread.
class OciConnection final : public oracle::Connection {
  public:
    // Loads the client library when needed, attaches to params.database and
    // begins the session with the role asked for. Throws oracle::OracleError.
    static std::unique_ptr<OciConnection> logOn(const oracle::LogonParams& params, DriverOptions options);
    ~OciConnection() override;  // rolls back what is not committed and logs off

    OciConnection(const OciConnection&) = delete;
    OciConnection& operator=(const OciConnection&) = delete;

    oracle::StatementResult execute(const std::string& sql,
                                    std::vector<oracle::BindVariable>& binds) override;
    oracle::StatementResult executeStreaming(const std::string& sql, std::vector<oracle::BindVariable>& binds,
                                             oracle::RowSink& sink) override;
    void commit() override;
    void rollback() override;
    std::string username() const override { return user_; }
    oracle::ConnectAs connectAs() const override { return connectAs_; }

    // Breaks the call running on this session (from any thread): it fails
    // with ORA-01013. Nothing happens when no call is running.
    void cancel() override;

    // Reads DBMS_OUTPUT with GET_LINES into an array bind, a hundred lines a
    // round trip.
    std::vector<std::string> takeServerOutput() override;

  private:
    struct Handles;
    class Statement;
    OciConnection(const ClientFunctions& client, DriverOptions options);

    void attachAndBegin(const oracle::LogonParams& params);
    void afterLogOn();
    // The rows of an executed query, held; or handed to sink (then null is
    // returned). rowCount tells how many either way.
    std::shared_ptr<oracle::ResultSet> fetchRows(OCIStmt* stmt, oracle::RowSink* sink, std::size_t& rowCount);
    // Throws the error a call left in the error handle (after a break, resets
    // the session's protocol first).
    [[noreturn]] void raise(int status, std::string_view sql = {}, unsigned offset = 0);
    void check(int status);
    oracle::OracleError lastError(int status, std::string_view sql = {}, unsigned offset = 0);

    const ClientFunctions& f_;
    DriverOptions options_;
    std::unique_ptr<Handles> h_;
    std::string user_;
    oracle::ConnectAs connectAs_ = oracle::ConnectAs::Normal;
    std::atomic<int> callsRunning_{0};
    // The sink the statement being run streams its rows to (null: they are held).
    oracle::RowSink* streamTo_ = nullptr;
};

// The OCI driver's entry: logs on with the driver options set for the process.
std::unique_ptr<oracle::Connection> connect(const oracle::LogonParams& params);

}  // namespace orv::oci
