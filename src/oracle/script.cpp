#include "oracle/script.h"

#include <cctype>

#include "oracle/script_output.h"
#include "oracle/session.h"

namespace orv::oracle {

namespace {

void appendTextLines(std::vector<std::string>& out, const std::string& text) {
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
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
    return word.size() >= 9 && full.compare(0, word.size(), word) == 0;
}

bool isNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void Script::execute() {
    if (!session_) throw AccessError("El script no tiene sesión");
    session_->connection();  // AccessError when not connected
    errorCount_ = 0;
    errorFirstLine_ = errorLine_ = -1;
    errorMessage_.clear();
    serverOutput_ = false;
    lastErrorCode_ = 0;
    for (const ScriptCommand& command : splitScript(lines_)) {
        if (stopRequested_ && stopRequested_()) {
            // A command broken by the stop has already been reported.
            if (lastErrorCode_ != kCancelledCode)
                commandFailed(command, cancelledError(), command.firstLine);
            return;
        }
        runCommand(command);
    }
}

void Script::commandFailed(const ScriptCommand& command, const OracleError& error, int errorLine) {
    output_.emplace_back();
    for (std::string& line : errorLines(error))
        output_.push_back(std::move(line));
    output_.emplace_back();
    ++errorCount_;
    lastErrorCode_ = error.code();
    errorFirstLine_ = command.firstLine;
    errorLine_ = errorLine;
    errorMessage_ = error.message();
    if (onError_) onError_(*this);
}

void Script::runCommand(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::SqlPlus:
            output_.push_back(command.text);
            setServerOutput(command);
            return;
        case ScriptCommand::Kind::Prompt:
            output_.push_back(command.text);
            return;
        case ScriptCommand::Kind::Sql:
        case ScriptCommand::Kind::PlSql:
            break;
    }
    appendTextLines(output_, command.text);
    std::vector<BindVariable> binds;
    try {
        StatementResult result;
        try {
            result = session_->connection().execute(command.text, binds);
        } catch (const OracleError&) {
            // What the command wrote before it failed is shown before the error.
            std::vector<std::string> written = fetchServerOutput();
            if (!written.empty()) {
                output_.emplace_back();
                output_.insert(output_.end(), written.begin(), written.end());
            }
            throw;
        }
        std::vector<std::string> written = std::move(result.serverOutput);
        for (std::string& line : fetchServerOutput())
            written.push_back(std::move(line));
        output_.emplace_back();
        if (result.rows && result.rows->rowCount() > 0) {
            for (std::string& line : formatRows(*result.rows))
                output_.push_back(std::move(line));
            output_.emplace_back();
        }
        for (const std::string& line : written)
            output_.push_back(line);
        if (!written.empty()) output_.emplace_back();
        output_.push_back(feedbackText(result));
        output_.emplace_back();
    } catch (const OracleError& e) {
        commandFailed(command, e, e.line() > 0 ? command.firstLine + e.line() - 1 : command.firstLine);
    }
}

bool Script::setServerOutput(const ScriptCommand& command) {
    const std::vector<std::string> w = words(command.text);
    if (w.size() < 3 || w[0] != "SET" || !isServerOutputWord(w[1])) return false;
    if (w[2] != "ON" && w[2] != "OFF") return false;
    std::string call = "BEGIN DBMS_OUTPUT.DISABLE; END;";
    if (w[2] == "ON") {
        std::string size = "NULL";  // unlimited, as SQL*Plus asks by default
        for (std::size_t k = 3; k + 1 < w.size(); ++k)
            if (w[k] == "SIZE" && isNumber(w[k + 1])) size = w[k + 1];
        call = "BEGIN DBMS_OUTPUT.ENABLE(" + size + "); END;";
    }
    std::vector<BindVariable> binds;
    try {
        session_->connection().execute(call, binds);
        serverOutput_ = w[2] == "ON";
    } catch (const OracleError& e) {
        commandFailed(command, e, command.firstLine);
    }
    return true;
}

std::vector<std::string> Script::fetchServerOutput() {
    if (!serverOutput_) return {};
    return session_->connection().takeServerOutput();
}

}  // namespace orv::oracle
