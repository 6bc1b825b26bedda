#include "oracle/script_splitter.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "base/oracle_lexer.h"
#include "base/plsql_unit_start.h"

namespace orv::oracle {

namespace {

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string_view trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string_view withoutCarriageReturn(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

// What the lines of one command have shown so far: the quote or comment
// left open at the end of the last line, and the first words, which tell the
// command's shape.
class CommandScanner {
  public:
    // Reads one line of the command. Returns the position of a ";" that ends
    // the line (only blanks or a comment after it, outside quotes and
    // comments), if any.
    std::optional<std::size_t> scanLine(std::string_view line) {
        base::OracleLexer lexer(line, state_);
        std::optional<std::size_t> endingSemicolon;
        while (std::optional<base::LexicalToken> token = lexer.next()) {
            const std::string_view text = line.substr(token->begin, token->end - token->begin);
            const bool operatorToken = token->kind == base::LexicalToken::Kind::Operator;
            endingSemicolon = operatorToken && text == ";" ? std::optional(token->begin) : std::nullopt;
            if (collectingWords_) collectWord(*token, text);
        }
        state_ = lexer.state();
        return endingSemicolon;
    }

    const std::vector<std::string>& words() const { return words_; }
    bool wordsComplete() const { return !collectingWords_; }

  private:
    // Words up to the first token of another kind; a <<label>> before a block
    // is passed over, as the words after it tell the shape.
    void collectWord(const base::LexicalToken& token, std::string_view text) {
        const bool isOperator = token.kind == base::LexicalToken::Kind::Operator;
        if (label_ == Label::Inside) {
            if (isOperator && text == ">") label_ = Label::Closing;
            return;
        }
        if (label_ == Label::Closing) {
            label_ = isOperator && text == ">" ? Label::None : Label::Inside;
            return;
        }
        if (isOperator && text == "<" && words_.empty()) {
            label_ = label_ == Label::Opening ? Label::Inside : Label::Opening;
            return;
        }
        if (token.kind != base::LexicalToken::Kind::Word || label_ == Label::Opening) {
            collectingWords_ = false;
            return;
        }
        words_.push_back(upper(text));
        if (words_.size() >= 8) collectingWords_ = false;
    }

    enum class Label { None, Opening, Inside, Closing };
    base::LexerState state_;
    Label label_ = Label::None;
    bool collectingWords_ = true;
    std::vector<std::string> words_;
};

// The first word of a line, upper case, and the text after it.
std::pair<std::string, std::string_view> firstWord(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i])))
        ++i;
    return {upper(line.substr(0, i)), line.substr(i)};
}

bool isAbbreviationOf(const std::string& word, std::string_view full, std::size_t minimum) {
    return word.size() >= minimum && word.size() <= full.size() && full.substr(0, word.size()) == word;
}

// Recognises a client command on a line that starts a command.
std::optional<ScriptCommand> clientCommand(std::string_view line, int index) {
    auto [word, rest] = firstWord(line);
    if (word.empty()) return std::nullopt;
    // The word must stand alone: "SETTINGS" or "REMOVE_X" is not a command.
    if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front())) && rest.front() != ';')
        return std::nullopt;
    ScriptCommand command;
    command.firstLine = command.lastLine = index;
    if (isAbbreviationOf(word, "REMARK", 3) || isAbbreviationOf(word, "SHOW", 3) || word == "EXIT" ||
        word == "QUIT" || word == "WHENEVER") {
        command.kind = ScriptCommand::Kind::SqlPlus;
        command.text = std::string(line);
        return command;
    }
    if (word == "SET") {
        std::string next = firstWord(trim(rest)).first;
        if (next == "TRANSACTION" || next == "ROLE" || next == "CONSTRAINT" || next == "CONSTRAINTS")
            return std::nullopt;
        command.kind = ScriptCommand::Kind::SqlPlus;
        command.text = std::string(line);
        return command;
    }
    if (isAbbreviationOf(word, "PROMPT", 3)) {
        command.kind = ScriptCommand::Kind::Prompt;
        if (!rest.empty()) rest.remove_prefix(1);  // the blank after the word
        command.text = std::string(rest);
        return command;
    }
    if (isAbbreviationOf(word, "EXECUTE", 4)) {
        std::string_view call = trim(rest);
        // "EXECUTE IMMEDIATE" only exists inside PL/SQL: leave it to the server.
        if (firstWord(call).first == "IMMEDIATE") return std::nullopt;
        while (!call.empty() && call.back() == ';')
            call = trim(call.substr(0, call.size() - 1));
        command.kind = ScriptCommand::Kind::PlSql;
        command.text = "BEGIN " + std::string(call) + "; END;";
        return command;
    }
    return std::nullopt;
}

bool isSlashLine(std::string_view line) {
    return trim(line) == "/";
}

// Where a command starts on a line between commands, past blanks and
// comments; nullopt when the line holds none. inComment carries a block
// comment on to the next lines.
std::optional<std::size_t> commandStart(std::string_view line, bool& inComment) {
    base::LexerState state;
    state.inBlockComment = inComment;
    base::OracleLexer lexer(line, state);
    std::optional<base::LexicalToken> first = lexer.next();
    inComment = !first && lexer.state().inBlockComment;
    if (!first) return std::nullopt;
    return first->begin;
}

}  // namespace

std::vector<ScriptCommand> splitScript(const std::vector<std::string>& lines) {
    std::vector<ScriptCommand> commands;
    bool pending = false;
    bool inComment = false;
    ScriptCommand current;
    std::vector<std::string_view> body;
    CommandScanner scanner;
    base::StatementShape shape = base::StatementShape::Undecided;

    auto finish = [&](int lastLine) {
        while (!body.empty() && trim(body.back()).empty())
            body.pop_back();
        current.lastLine = lastLine;
        current.kind =
            shape == base::StatementShape::PlsqlUnit ? ScriptCommand::Kind::PlSql : ScriptCommand::Kind::Sql;
        current.text.clear();
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (i > 0) current.text += '\n';
            current.text += body[i];
        }
        if (!trim(current.text).empty()) commands.push_back(current);
        pending = false;
        body.clear();
    };

    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = withoutCarriageReturn(lines[index]);
        const int lineIndex = static_cast<int>(index);
        if (pending) {
            if (isSlashLine(line)) {
                finish(lineIndex);
                continue;
            }
            std::optional<std::size_t> end = scanner.scanLine(line);
            shape = base::statementShape(scanner.words(), scanner.wordsComplete());
            if (end && shape != base::StatementShape::PlsqlUnit) {
                body.push_back(line.substr(0, *end));
                finish(lineIndex);
            } else {
                body.push_back(line);
            }
            continue;
        }

        if (!inComment && isSlashLine(line)) continue;  // nothing pending: nothing to run
        std::optional<std::size_t> start = commandStart(line, inComment);
        if (!start) continue;
        std::string_view rest = line.substr(*start);
        if (std::optional<ScriptCommand> client = clientCommand(trim(rest), lineIndex)) {
            commands.push_back(*client);
            continue;
        }
        pending = true;
        current = ScriptCommand{};
        current.firstLine = lineIndex;
        scanner = CommandScanner{};
        std::optional<std::size_t> end = scanner.scanLine(rest);
        shape = base::statementShape(scanner.words(), scanner.wordsComplete());
        if (end && shape != base::StatementShape::PlsqlUnit) {
            body.push_back(rest.substr(0, *end));
            finish(lineIndex);
        } else {
            body.push_back(rest);
        }
    }
    if (pending) finish(static_cast<int>(lines.size()) - 1);
    return commands;
}

}  // namespace orv::oracle
