#pragma once

// The runner of a session's statements and scripts, without widgets: the
// session windows and orvane-cli run text through it. It applies the rules of
// statement and script mode (trimming, timing, the editor line of each error)
// and can run a call on a worker thread of its own that can be broken.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "oracle/data_set.h"
#include "oracle/fetch_progress.h"

namespace orv::oracle {
class Session;
}

namespace orv::session {

// An error of a run as the "Errores" pane shows it: the 1-based editor line
// (0 when the error has no place) and the message.
struct RunError {
    int line = 0;
    std::string message;
};

// What a statement-mode run did.
struct StatementRun {
    std::vector<std::string> typed;        // the editor lines as typed (the buffer keeps them)
    oracle::DataSet dataSet;               // open after a success, with the rows for the grid
    std::optional<RunError> error;         // the database's error
    std::chrono::milliseconds elapsed{0};  // how long the data set took to open
    // The rows a query had fetched when a cancel broke it (null when none):
    // kept only if the user asks for them.
    std::shared_ptr<const oracle::ResultSet> rowsBeforeCancel;
    // Statement mode created a stored unit with compilation errors (the
    // warning ORA-24344): its errors, each on the line of the text it lies on.
    std::vector<RunError> unitErrors;
};

// What a script-mode run did.
struct ScriptRun {
    std::vector<std::string> lines;   // the editor lines, as run
    std::vector<RunError> errors;     // one per failing command, in order
    std::vector<std::string> output;  // empty when the lines went to a sink
    std::chrono::milliseconds elapsed{0};
    // Set when EXIT, QUIT or WHENEVER SQLERROR EXIT ended the script.
    std::optional<int> exitStatus;
};

// Statement mode met a text without any statement.
class NothingToRun : public std::runtime_error {
  public:
    NothingToRun() : std::runtime_error("No hay ninguna sentencia que ejecutar") {}
};

class SessionRunner {
  public:
    explicit SessionRunner(oracle::Session& session);
    // Breaks a running call and waits for the worker to end.
    ~SessionRunner();
    SessionRunner(const SessionRunner&) = delete;
    SessionRunner& operator=(const SessionRunner&) = delete;

    oracle::Session& session() const { return session_; }

    // --- Runs on the calling thread ----------------------------------------
    // Statement mode: the lines trimmed as the mode sends them (NothingToRun
    // when no line is left) opened on a data set of their own. A database
    // error is returned with its editor line; other failures (the session not
    // connected) are thrown. A unit created with compilation errors comes
    // back with its errors. With a sink, a query's rows go to it as they are
    // fetched and the data set holds none.
    StatementRun runStatement(std::vector<std::string> typed, oracle::RowSink* streamTo = nullptr) const;
    // The lines run as they are, trimmed already by their maker (an object
    // builder), with the errors of statement mode. NothingToRun for no lines.
    StatementRun runLines(std::vector<std::string> lines, oracle::RowSink* streamTo = nullptr) const;
    // Script mode: every command in turn; each failing command's error with
    // the line of its first line that is neither empty nor a "--" comment. A
    // cancel stops the script after the command it broke.
    // With a sink, the output lines go to it as the commands make them.
    ScriptRun runScript(std::vector<std::string> lines,
                        std::function<void(std::string)> outputSink = {}) const;

    // --- Runs on the worker thread -------------------------------------------
    using Work = std::function<void()>;
    // Called on the worker thread when the work has ended and the session is
    // free again, with what the work threw (null when nothing).
    using Done = std::function<void(std::exception_ptr failure)>;
    // Hands the session to the worker and runs work there; the session
    // refuses calls from other threads until the work ends. False, and nothing
    // started, while another run is on.
    bool start(Work work, Done done);
    bool busy() const;
    // Breaks the running call, from any thread: the statement fails with
    // ORA-01013 and a script stops. Nothing happens when nothing runs.
    void cancel();
    bool cancelRequested() const { return cancelRequested_.load(); }
    // The rows the running query has fetched so far; any thread.
    std::size_t rowsFetched() const { return progress_->rows(); }
    // Blocks the calling thread until the worker is idle.
    void waitIdle();

  private:
    void workerLoop();

    oracle::Session& session_;
    std::shared_ptr<oracle::FetchProgress> progress_ = std::make_shared<oracle::FetchProgress>();
    std::atomic<bool> cancelRequested_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Work work_;
    Done done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace orv::session
