#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "oracle/oracle_error.h"
#include "oracle/script_splitter.h"

namespace orv::oracle {

class Session;

// Runs a script on a session: every command in order, going on after a failing
// one. The output collects, per command, its text, its rows or feedback,
// DBMS_OUTPUT lines and errors. As in SQL*Plus, SET SERVEROUTPUT ON [SIZE n |
// SIZE UNLIMITED] enables DBMS_OUTPUT on the session and from then on the
// lines each command writes are read after it (as DBMS_OUTPUT.GET_LINES) and
// shown before its feedback; SET SERVEROUTPUT OFF ends that. Each run starts
// with it off.
class Script {
  public:
    using ErrorHandler = std::function<void(Script&)>;

    explicit Script(Session* session = nullptr) : session_(session) {}

    Session* session() const { return session_; }
    void setSession(Session* session) { session_ = session; }

    std::vector<std::string>& lines() { return lines_; }
    const std::vector<std::string>& lines() const { return lines_; }

    // Called once per failing command; errorFirstLine(), errorLine() and
    // errorMessage() describe the failure while it runs.
    void setOnError(ErrorHandler handler) { onError_ = std::move(handler); }

    // Asked before each command: once it answers true the run stops. The
    // command that was interrupted (or, when the stop came between commands,
    // the next one) is reported as failed with ORA-01013.
    void setStopRequested(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

    // When set, each output line goes to the sink as it is made instead of
    // being kept in output().
    void setOutputSink(std::function<void(std::string)> sink) { sink_ = std::move(sink); }

    // Runs every command. Errors of the database are reported through the
    // error handler and the output; AccessError (session missing or not
    // connected) and any other failure stop the run and are thrown.
    //
    // The client commands that end a script early, as SQL*Plus has them:
    // EXIT or QUIT [SUCCESS | FAILURE | WARNING | n | SQL.SQLCODE]
    // [COMMIT | ROLLBACK] (COMMIT unless told), and WHENEVER SQLERROR
    // {EXIT [status] [COMMIT | ROLLBACK] | CONTINUE [COMMIT | ROLLBACK | NONE]},
    // which acts after each failing command. WHENEVER OSERROR is accepted
    // without effect. Each run starts with WHENEVER SQLERROR CONTINUE NONE.
    void execute();

    // After a run ended by EXIT, QUIT or WHENEVER SQLERROR EXIT: the status
    // it asked for (SUCCESS 0, FAILURE 1, WARNING 2, n, or the failing
    // command's ORA code for SQL.SQLCODE).
    const std::optional<int>& exitStatus() const { return exitStatus_; }

    // The 0-based index in lines() of the failing command's first line.
    int errorFirstLine() const { return errorFirstLine_; }
    // The 0-based index in lines() of the line where the error lies (the
    // first line when the error has no place).
    int errorLine() const { return errorLine_; }
    const std::string& errorMessage() const { return errorMessage_; }
    // Commands that failed in the last run.
    int errorCount() const { return errorCount_; }

    const std::vector<std::string>& output() const { return output_; }
    void clearOutput() { output_.clear(); }

  private:
    // What is done to pending work when a script ends early or goes on after
    // a failure.
    enum class Ending { None, Commit, Rollback };
    struct ErrorAction {
        bool exit = false;
        std::string status;  // the EXIT status word, upper case; empty for SUCCESS
        Ending ending = Ending::None;
    };

    void addOutput(std::string line);
    void runCommand(const ScriptCommand& command);
    // EXIT, QUIT and WHENEVER: true when the command was one of them.
    bool runEndingCommand(const ScriptCommand& command, const std::vector<std::string>& words);
    // The status an EXIT word asks for; nullopt for a word that is none.
    std::optional<int> exitStatusFor(const std::string& word) const;
    void end(Ending ending);
    void commandFailed(const ScriptCommand& command, const OracleError& error, int errorLine);
    // SET SERVEROUTPUT ...: true when the command was one.
    bool setServerOutput(const ScriptCommand& command);
    // The DBMS_OUTPUT lines waiting on the session.
    std::vector<std::string> fetchServerOutput();

    Session* session_;
    std::vector<std::string> lines_;
    ErrorHandler onError_;
    std::function<bool()> stopRequested_;
    int lastErrorCode_ = 0;
    std::vector<std::string> output_;
    int errorFirstLine_ = -1;
    int errorLine_ = -1;
    std::string errorMessage_;
    int errorCount_ = 0;
    bool serverOutput_ = false;
    std::function<void(std::string)> sink_;
    ErrorAction onSqlError_;
    std::optional<int> exitStatus_;
};

}  // namespace orv::oracle
