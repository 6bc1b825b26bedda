/*
 * Runs a script command by command on a session's connection. For each command it writes an echo,
 * its rows, its DBMS_OUTPUT lines and its feedback, either to a sink callback or to output_. SQL
 * and PL/SQL go to the server, while EXIT/QUIT, WHENEVER and SET SERVEROUTPUT are handled here.
 * Errors are reported through commandFailed, which records the error, calls onError_ and, for
 * server errors, applies the WHENEVER SQLERROR action. Once exitStatus_ is set, execute() stops
 * after the current command.
 */
#include "oracle/script.h"

#include <cctype>
#include <string>

#include "oracle/script_output.h"
#include "oracle/session.h"

namespace orv::oracle {

namespace {

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        // A text without newlines gives one line, and a trailing newline gives a last empty line:
        // "a\nb\n" gives "a", "b", "".
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        // Semicolons split words as blanks do, so "exit;" gives EXIT; every word is uppercased, so
        // the comparisons below ignore case.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';') {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
        } else {
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

// SQL*Plus accepts SERVEROUT up to SERVEROUTPUT.
bool isServerOutputWord(const std::string& word) {
    static const std::string full = "SERVEROUTPUT";
    // The word needs at least 9 letters and must be a prefix of SERVEROUTPUT: SERVEROUT and
    // SERVEROUTP match, SERVER does not.
    return word.size() >= 9 && full.compare(0, word.size(), word) == 0;
}

bool isNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool isInteger(const std::string& text) {
    // One leading sign is allowed: "-3" and "+3" pass, but "-" alone does not, since the rest is
    // empty.
    return isNumber(text[0] == '-' || text[0] == '+' ? text.substr(1) : text);
}

// SQL*Plus's messages for its own commands; they are no server errors.
OracleError clientCommandError(const std::string& message) {
    // Code 0 marks a client error: for it, commandFailed leaves lastErrorCode_ alone and skips the
    // WHENEVER SQLERROR action.
    return OracleError(0, message);
}

}  // namespace

void Script::execute() {
    if (!session_) throw AccessError("El script no tiene sesión");
    session_->connection();  // AccessError when not connected
    // Every run starts from a clean state, so WHENEVER settings, server output and the exit status
    // of an earlier run do not carry over.
    errorCount_ = 0;
    errorFirstLine_ = errorLine_ = -1;
    errorMessage_.clear();
    serverOutput_ = false;
    lastErrorCode_ = 0;
    onSqlError_ = {};
    exitStatus_.reset();
    for (const ScriptCommand& command : splitScript(lines_)) {
        // The stop is checked only between commands, so the next command that would run is
        // reported as cancelled at its first line.
        if (stopRequested_ && stopRequested_()) {
            // A command broken by the stop has already been reported.
            if (lastErrorCode_ != kCancelledCode)
                commandFailed(command, cancelledError(), command.firstLine);
            return;
        }
        runCommand(command);
        // An EXIT, or an error under WHENEVER SQLERROR EXIT, ends the script here.
        if (exitStatus_) return;
    }
}

void Script::addOutput(std::string line) {
    // With a sink, lines go out as they are written and output_ stays empty.
    if (sink_)
        sink_(std::move(line));
    else
        output_.push_back(std::move(line));
}

void Script::commandFailed(const ScriptCommand& command, const OracleError& error, int errorLine) {
    // The error's lines are framed by blank lines.
    addOutput({});
    for (std::string& line : errorLines(error))
        addOutput(std::move(line));
    addOutput({});
    ++errorCount_;
    // Client errors keep the earlier code, so SQL.SQLCODE still gives the last server error.
    if (error.code() != 0) lastErrorCode_ = error.code();
    errorFirstLine_ = command.firstLine;
    errorLine_ = errorLine;
    errorMessage_ = error.message();
    // onError_ sees the error fields already set, and it runs for client errors too.
    if (onError_) onError_(*this);
    // Errors of the client commands themselves do not trigger WHENEVER SQLERROR.
    if (error.code() == 0) return;
    if (onSqlError_.exit) {
        // A known word: checked when the WHENEVER command was read.
        exitStatus_ = exitStatusFor(onSqlError_.status).value_or(1);
    }
    // The commit or rollback chosen by WHENEVER SQLERROR runs after the exit status is set;
    // execute() then stops on that status.
    end(onSqlError_.ending);
}

void Script::end(Ending ending) {
    if (ending == Ending::Commit) session_->commit();
    if (ending == Ending::Rollback) session_->rollback();
}

std::optional<int> Script::exitStatusFor(const std::string& word) const {
    // An empty word means EXIT with no status, which counts as success.
    if (word.empty() || word == "SUCCESS") return 0;
    if (word == "FAILURE") return 1;
    if (word == "WARNING") return 2;
    // The last server error code in this run, such as 942 after ORA-00942; 0 when there was none.
    if (word == "SQL.SQLCODE") return lastErrorCode_;
    // At most 9 characters keeps stoi within int: "123456789" fits, while "1234567890" gives
    // nullopt and is reported as non-numeric.
    if (isInteger(word) && word.size() <= 9) return std::stoi(word);
    return std::nullopt;
}

bool Script::runEndingCommand(const ScriptCommand& command, const std::vector<std::string>& w) {
    const auto endingWord = [](const std::string& word, bool allowNone) -> std::optional<Ending> {
        if (word == "COMMIT") return Ending::Commit;
        if (word == "ROLLBACK") return Ending::Rollback;
        if (allowNone && word == "NONE") return Ending::None;
        return std::nullopt;
    };
    if (w[0] == "EXIT" || w[0] == "QUIT") {
        std::size_t next = 1;
        std::string status;
        // A first word that is not COMMIT or ROLLBACK is the status: "EXIT 3 ROLLBACK" gives
        // status 3 and a rollback, and "EXIT ROLLBACK" gives status 0. A bare EXIT commits.
        if (next < w.size() && !endingWord(w[next], false)) status = w[next++];
        std::optional<Ending> ending = Ending::Commit;
        if (next < w.size()) ending = endingWord(w[next++], false);
        // The status is checked before the options, so "EXIT FOO" is reported as non-numeric, not
        // as an unknown option.
        if (!exitStatusFor(status)) {
            commandFailed(command, clientCommandError("SP2-0584: EXIT variable \"" + status + "\" was non-numeric"),
                          command.firstLine);
            return true;
        }
        // A second word that is not an ending, or any word beyond it, is an unknown option, named
        // by the last word.
        if (!ending || next < w.size()) {
            commandFailed(command, clientCommandError("SP2-0158: unknown EXIT option \"" + w.back() + "\""),
                          command.firstLine);
            return true;
        }
        // The commit or rollback runs before exitStatus_ is set.
        end(*ending);
        exitStatus_ = exitStatusFor(status);
        return true;
    }
    if (w[0] != "WHENEVER") return false;
    const auto unknown = [&] {
        commandFailed(command,
                      clientCommandError("SP2-0734: unknown command beginning \"" + command.text +
                                         "\" - rest of line ignored."),
                      command.firstLine);
    };
    // WHENEVER needs an error kind and an action, as in WHENEVER SQLERROR EXIT.
    if (w.size() < 3 || (w[1] != "SQLERROR" && w[1] != "OSERROR")) {
        unknown();
        return true;
    }
    ErrorAction action;
    // next counts the words used; setting it to w.size() + 1 marks a bad word, so the check below
    // reports the command.
    std::size_t next = 3;
    if (w[2] == "EXIT") {
        action.exit = true;
        action.ending = Ending::Commit;
        if (next < w.size() && !endingWord(w[next], false)) action.status = w[next++];
        if (next < w.size()) {
            std::optional<Ending> ending = endingWord(w[next++], false);
            if (!ending) next = w.size() + 1;
            action.ending = ending.value_or(Ending::Commit);
        }
        // "WHENEVER SQLERROR EXIT FOO" takes FOO as the status, which fails here and makes the
        // command unknown.
        if (!exitStatusFor(action.status)) next = w.size() + 1;
    } else if (w[2] == "CONTINUE") {
        // CONTINUE also accepts NONE; a bare CONTINUE keeps the action's default ending.
        if (next < w.size()) {
            std::optional<Ending> ending = endingWord(w[next++], true);
            if (!ending) next = w.size() + 1;
            action.ending = ending.value_or(Ending::None);
        }
    } else {
        next = w.size() + 1;
    }
    // Leftover words also fail: "WHENEVER SQLERROR CONTINUE NONE X" leaves next at 4 of 5. Only a
    // fully parsed command replaces the earlier action.
    if (next != w.size()) {
        unknown();
        return true;
    }
    if (w[1] == "SQLERROR") onSqlError_ = action;  // operating-system errors cannot happen here
    return true;
}

void Script::runCommand(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::SqlPlus: {
            // The command is echoed before it runs, so its errors follow it in the output.
            addOutput(command.text);
            const std::vector<std::string> w = words(command.text);
            // Lines that are not EXIT, QUIT, WHENEVER or SET SERVEROUTPUT ON/OFF are echoed and
            // otherwise ignored.
            if (!w.empty() && !runEndingCommand(command, w)) setServerOutput(command);
            return;
        }
        case ScriptCommand::Kind::Prompt:
            addOutput(command.text);
            return;
        case ScriptCommand::Kind::Sql:
        case ScriptCommand::Kind::PlSql:
            break;
    }
    // SQL is echoed line by line, so error lines counted from command.firstLine match the echo.
    for (std::string& line : textLines(command.text))
        addOutput(std::move(line));
    // Script statements run with no bind variables.
    std::vector<BindVariable> binds;
    try {
        StatementResult result;
        try {
            result = session_->connection().execute(command.text, binds);
        } catch (const OracleError&) {
            // What the command wrote before it failed is shown before the error.
            std::vector<std::string> written = fetchServerOutput();
            if (!written.empty()) {
                addOutput({});
                for (std::string& line : written)
                    addOutput(std::move(line));
            }
            throw;
        }
        // Output returned with the statement comes before what DBMS_OUTPUT still holds.
        std::vector<std::string> written = std::move(result.serverOutput);
        for (std::string& line : fetchServerOutput())
            written.push_back(std::move(line));
        addOutput({});
        // A query with no rows prints no rows, only the feedback.
        if (result.rows && result.rows->rowCount() > 0) {
            for (std::string& line : formatRows(*result.rows))
                addOutput(std::move(line));
            addOutput({});
        }
        const bool wroteLines = !written.empty();
        for (std::string& line : written)
            addOutput(std::move(line));
        if (wroteLines) addOutput({});
        addOutput(feedbackText(result));
        addOutput({});
    } catch (const OracleError& e) {
        commandFailed(command, e, e.line() > 0 ? command.firstLine + e.line() - 1 : command.firstLine);
    }
}

bool Script::setServerOutput(const ScriptCommand& command) {
    const std::vector<std::string> w = words(command.text);
    // Returning false makes runCommand ignore the line without an error.
    if (w.size() < 3 || w[0] != "SET" || !isServerOutputWord(w[1])) return false;
    if (w[2] != "ON" && w[2] != "OFF") return false;
    std::string call = "BEGIN DBMS_OUTPUT.DISABLE; END;";
    if (w[2] == "ON") {
        std::string size = "NULL";  // unlimited, as SQL*Plus asks by default
        // The last valid SIZE n pair wins, and a non-numeric size keeps NULL: "SET SERVEROUT ON
        // SIZE 20000" calls ENABLE(20000).
        for (std::size_t k = 3; k + 1 < w.size(); ++k)
            if (w[k] == "SIZE" && isNumber(w[k + 1])) size = w[k + 1];
        call = "BEGIN DBMS_OUTPUT.ENABLE(" + size + "); END;";
    }
    std::vector<BindVariable> binds;
    try {
        session_->connection().execute(call, binds);
        // The flag changes only when the call succeeds, so a failed ON or OFF keeps the earlier
        // setting.
        serverOutput_ = w[2] == "ON";
    } catch (const OracleError& e) {
        commandFailed(command, e, command.firstLine);
    }
    return true;
}

std::vector<std::string> Script::fetchServerOutput() {
    // With server output off, nothing is requested from the connection.
    if (!serverOutput_) return {};
    return session_->connection().takeServerOutput();
}

}  // namespace orv::oracle
