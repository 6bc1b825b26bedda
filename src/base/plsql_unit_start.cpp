/*
 * Decides whether a script statement opens a PL/SQL unit by reading its first words through the
 * Oracle lexer. wordsFrom collects up to a given number of upper-cased words, statementShape
 * classifies them, and startsPlsqlUnit chains the two after passing over a leading <<label>>. A
 * caller that gets words a few at a time can pass wordsComplete false and receive Undecided until
 * enough words have come.
 */
#include "base/plsql_unit_start.h"

#include <optional>

#include "base/oracle_lexer.h"

namespace orv::base {

namespace {

// Only a to z are raised; every other byte, including the bytes of multi-byte UTF-8 characters, is
// kept as it is.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

bool isOperator(const LexicalToken& token, std::string_view text, std::string_view op) {
    return token.kind == LexicalToken::Kind::Operator &&
           text.substr(token.begin, token.end - token.begin) == op;
}

// Words from the lexer's position on, up to `count`, stopping at a token that is not a word.
std::vector<std::string> wordsFrom(OracleLexer& lexer, std::string_view text, std::size_t count,
                                   std::optional<LexicalToken> token) {
    std::vector<std::string> words;
    // The first token is the one the caller already read. The lexer is advanced only while fewer
    // than count words are held, so with count 2 it stops right after the second word and is not
    // moved past it.
    while (token && token->kind == LexicalToken::Kind::Word && words.size() < count) {
        words.push_back(upperAscii(text.substr(token->begin, token->end - token->begin)));
        if (words.size() < count) token = lexer.next();
    }
    return words;
}

}  // namespace

StatementShape statementShape(const std::vector<std::string>& words, bool wordsComplete) {
    auto word = [&](std::size_t i) -> std::optional<std::string> {
        if (i < words.size()) return words[i];
        return std::nullopt;
    };
    // A list too short to decide gives Undecided while more words may come, and Statement once the
    // caller says none will: {"CREATE","OR"} gives Undecided with false and Statement with true.
    auto undecided = [&] { return wordsComplete ? StatementShape::Statement : StatementShape::Undecided; };
    if (words.empty()) return undecided();
    if (words[0] == "DECLARE" || words[0] == "BEGIN") return StatementShape::PlsqlUnit;
    // Any other first word settles the shape at once, so no later word is needed.
    if (words[0] != "CREATE") return StatementShape::Statement;
    std::size_t i = 1;
    if (word(i) == "OR") {
        if (!word(i + 1)) return undecided();
        if (word(i + 1) != "REPLACE") return StatementShape::Statement;
        i += 2;
    }
    if (word(i) == "EDITIONABLE" || word(i) == "NONEDITIONABLE") ++i;
    // AND and the word after it are passed over together; the second word's text is not looked at.
    if (word(i) == "AND") {
        if (!word(i + 1)) return undecided();
        i += 2;  // AND RESOLVE / AND COMPILE
    }
    if (word(i) == "NOFORCE") ++i;
    // Example: CREATE OR REPLACE EDITIONABLE PACKAGE moves i to 4, where PACKAGE makes it a unit.
    std::optional<std::string> kind = word(i);
    if (!kind) return undecided();
    if (*kind == "PROCEDURE" || *kind == "FUNCTION" || *kind == "PACKAGE" || *kind == "TRIGGER" ||
        *kind == "TYPE" || *kind == "JAVA")
        return StatementShape::PlsqlUnit;
    return StatementShape::Statement;
}

std::vector<std::string> leadingWords(std::string_view text, std::size_t count) {
    // A count of 0 returns before any lexer is made.
    if (count == 0) return {};
    OracleLexer lexer(text);
    return wordsFrom(lexer, text, count, lexer.next());
}

bool startsPlsqlUnit(std::string_view text) {
    OracleLexer lexer(text);
    std::optional<LexicalToken> token = lexer.next();
    // <<label>>: two '<', a name, two '>'.
    if (token && isOperator(*token, text, "<")) {
        std::optional<LexicalToken> second = lexer.next();
        if (!second || !isOperator(*second, text, "<")) return false;
        std::optional<LexicalToken> name = lexer.next();
        // After the two '<' and the token taken as the name, exactly two '>' must follow; any
        // other token, or the end of the text, means no unit.
        for (int k = 0; k < 2; ++k) {
            std::optional<LexicalToken> close = lexer.next();
            if (!close || !isOperator(*close, text, ">")) return false;
        }
        if (!name) return false;
        token = lexer.next();
    }
    // Eight words cover the longest prefix statementShape reads: CREATE OR REPLACE EDITIONABLE AND
    // RESOLVE NOFORCE and the kind word. Passing true makes a text that ends early a plain
    // statement rather than Undecided.
    constexpr std::size_t kShapeWords = 8;
    return statementShape(wordsFrom(lexer, text, kShapeWords, token), true) == StatementShape::PlsqlUnit;
}

}  // namespace orv::base
