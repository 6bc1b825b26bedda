#include "oracle/script.h"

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

}  // namespace

void Script::execute() {
    if (!session_) throw AccessError("El script no tiene sesión");
    session_->connection();  // AccessError when not connected
    errorCount_ = 0;
    errorFirstLine_ = errorLine_ = -1;
    errorMessage_.clear();
    for (const ScriptCommand& command : splitScript(lines_))
        runCommand(command);
}

void Script::runCommand(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::SqlPlus:
            output_.push_back(command.text);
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
        StatementResult result = session_->connection().execute(command.text, binds);
        output_.emplace_back();
        if (result.rows && result.rows->rowCount() > 0) {
            for (std::string& line : formatRows(*result.rows))
                output_.push_back(std::move(line));
            output_.emplace_back();
        }
        for (const std::string& line : result.serverOutput)
            output_.push_back(line);
        if (!result.serverOutput.empty()) output_.emplace_back();
        output_.push_back(feedbackText(result));
        output_.emplace_back();
    } catch (const OracleError& e) {
        output_.emplace_back();
        for (std::string& line : errorLines(e))
            output_.push_back(std::move(line));
        output_.emplace_back();
        ++errorCount_;
        errorFirstLine_ = command.firstLine;
        errorLine_ = e.line() > 0 ? command.firstLine + e.line() - 1 : command.firstLine;
        errorMessage_ = e.message();
        if (onError_) onError_(*this);
    }
}

}  // namespace orv::oracle
