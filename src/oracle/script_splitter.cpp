#include "oracle/script_splitter.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace orv::oracle {

namespace {

bool isIdentifierChar(char c) {
    // ASCII letters and digits by range: the same in every locale, and
    // cheap on a script of many thousand lines.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' ||
           c == '$' || c == '#' || u >= 0x80;
}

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

char closingDelimiter(char open) {
    switch (open) {
        case '[':
            return ']';
        case '{':
            return '}';
        case '(':
            return ')';
        case '<':
            return '>';
        default:
            return open;
    }
}

// Whether the first words of a statement make it a block that only a "/"
// line ends.
enum class Shape { Undecided, Statement, Block };

Shape shapeOf(const std::vector<std::string>& words, bool wordsComplete) {
    auto word = [&](std::size_t i) -> std::optional<std::string> {
        if (i < words.size()) return words[i];
        return std::nullopt;
    };
    auto undecided = [&] { return wordsComplete ? Shape::Statement : Shape::Undecided; };
    if (words.empty()) return undecided();
    if (words[0] == "DECLARE" || words[0] == "BEGIN") return Shape::Block;
    if (words[0] != "CREATE") return Shape::Statement;
    std::size_t i = 1;
    if (word(i) == "OR") {
        if (!word(i + 1)) return undecided();
        if (word(i + 1) != "REPLACE") return Shape::Statement;
        i += 2;
    }
    if (word(i) == "EDITIONABLE" || word(i) == "NONEDITIONABLE") ++i;
    if (word(i) == "AND") {
        if (!word(i + 1)) return undecided();
        i += 2;  // AND RESOLVE / AND COMPILE
    }
    if (word(i) == "NOFORCE") ++i;
    std::optional<std::string> kind = word(i);
    if (!kind) return undecided();
    if (*kind == "PROCEDURE" || *kind == "FUNCTION" || *kind == "PACKAGE" || *kind == "TRIGGER" ||
        *kind == "TYPE" || *kind == "JAVA")
        return Shape::Block;
    return Shape::Statement;
}

// Lexical state of SQL text carried from line to line.
class SqlScanner {
  public:
    // Scans one line. Returns the position of a ";" that ends the line (only
    // blanks or a comment after it, outside quotes and comments), if any.
    std::optional<std::size_t> scanLine(std::string_view line) {
        std::optional<std::size_t> lastSemicolon;
        bool significantAfterSemicolon = false;
        std::size_t i = 0;
        const std::size_t n = line.size();
        auto significant = [&](std::size_t pos) {
            if (line[pos] == ';') {
                lastSemicolon = pos;
                significantAfterSemicolon = false;
            } else {
                significantAfterSemicolon = true;
            }
        };
        while (i < n) {
            char c = line[i];
            if (inBlockComment_) {
                if (c == '*' && i + 1 < n && line[i + 1] == '/') {
                    inBlockComment_ = false;
                    i += 2;
                } else {
                    ++i;
                }
                continue;
            }
            if (quoteClose_) {
                if (c == quoteClose_ && (!qQuote_ || (i + 1 < n && line[i + 1] == '\''))) {
                    i += qQuote_ ? 2 : 1;
                    quoteClose_ = 0;
                    qQuote_ = false;
                    significantAfterSemicolon = true;
                } else {
                    ++i;
                }
                continue;
            }
            if (c == '-' && i + 1 < n && line[i + 1] == '-') {
                endWord();
                break;  // the rest of the line is a comment
            }
            if (c == '/' && i + 1 < n && line[i + 1] == '*') {
                endWord();
                inBlockComment_ = true;
                i += 2;
                continue;
            }
            if ((c == 'q' || c == 'Q') && i + 2 < n && line[i + 1] == '\'' && startsQQuote(line, i)) {
                stopWords();
                quoteClose_ = closingDelimiter(line[i + 2]);
                qQuote_ = true;
                significant(i);
                i += 3;
                continue;
            }
            if (c == '\'' || c == '"') {
                stopWords();
                quoteClose_ = c;
                qQuote_ = false;
                significant(i);
                ++i;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                endWord();
                ++i;
                continue;
            }
            if (c == '<' && collectingWords_ && words_.empty() && word_.empty() && i + 1 < n &&
                line[i + 1] == '<') {
                // A <<label>> before a block: the words after it tell the shape.
                const std::size_t close = line.find(">>", i + 2);
                if (close != std::string_view::npos) {
                    significant(i);
                    i = close + 2;
                    continue;
                }
            }
            if (isIdentifierChar(c)) {
                if (collectingWords_) word_ += c;
            } else {
                stopWords();
            }
            significant(i);
            ++i;
        }
        endWord();
        if (quoteClose_ || significantAfterSemicolon) return std::nullopt;
        return lastSemicolon;
    }

    const std::vector<std::string>& words() const { return words_; }
    bool wordsComplete() const { return !collectingWords_; }

  private:
    static bool startsQQuote(std::string_view line, std::size_t i) {
        // q'x...x' or nq'x...x': the q must not end a longer identifier.
        if (i == 0) return true;
        char before = line[i - 1];
        if (before == 'n' || before == 'N') return i == 1 || !isIdentifierChar(line[i - 2]);
        return !isIdentifierChar(before);
    }
    void endWord() {
        if (collectingWords_ && !word_.empty()) {
            words_.push_back(upper(word_));
            word_.clear();
            if (words_.size() >= 8) collectingWords_ = false;
        }
    }
    void stopWords() {
        endWord();
        collectingWords_ = false;
    }

    bool inBlockComment_ = false;
    char quoteClose_ = 0;
    bool qQuote_ = false;
    bool collectingWords_ = true;
    std::string word_;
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
    if (isAbbreviationOf(word, "REMARK", 3) || isAbbreviationOf(word, "SHOW", 3)) {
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

// Skips comments at the start of a line between commands. Returns the
// position where a command starts, or nullopt when the line holds none; keeps
// track of a block comment that goes on to the next lines.
std::optional<std::size_t> commandStart(std::string_view line, bool& inComment) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (inComment) {
            std::size_t end = line.find("*/", i);
            if (end == std::string_view::npos) return std::nullopt;
            inComment = false;
            i = end + 2;
            continue;
        }
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (line.substr(i, 2) == "--") {
            return std::nullopt;
        } else if (line.substr(i, 2) == "/*") {
            inComment = true;
            i += 2;
        } else {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<ScriptCommand> splitScript(const std::vector<std::string>& lines) {
    std::vector<ScriptCommand> commands;
    bool pending = false;
    bool inComment = false;
    ScriptCommand current;
    std::vector<std::string_view> body;
    SqlScanner scanner;
    Shape shape = Shape::Undecided;

    auto finish = [&](int lastLine) {
        while (!body.empty() && trim(body.back()).empty())
            body.pop_back();
        current.lastLine = lastLine;
        current.kind = shape == Shape::Block ? ScriptCommand::Kind::PlSql : ScriptCommand::Kind::Sql;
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
            shape = shapeOf(scanner.words(), scanner.wordsComplete());
            if (end && shape != Shape::Block) {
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
        scanner = SqlScanner{};
        std::optional<std::size_t> end = scanner.scanLine(rest);
        shape = shapeOf(scanner.words(), scanner.wordsComplete());
        if (end && shape != Shape::Block) {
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
