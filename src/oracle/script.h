#pragma once

#include <functional>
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

    // Runs every command. Errors of the database are reported through the
    // error handler and the output; AccessError (session missing or not
    // connected) and any other failure stop the run and are thrown.
    void execute();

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
    void runCommand(const ScriptCommand& command);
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
};

}  // namespace orv::oracle
