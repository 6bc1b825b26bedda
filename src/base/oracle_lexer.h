#pragma once

// Oracle's lexical rules for SQL and PL/SQL text, in one place: words and
// "quoted names", '...' strings with doubled quotes, N'...', q'[...]' and
// nq'<...>' with the four bracket pairs and any other delimiter, numbers,
// :bind variables, the operators, -- and /* */ comments.
//
// The lexer reports where each token lies and what kind it is; it neither
// folds case nor raises errors, so that the engine (which raises Oracle's
// errors) and the script splitters (which must keep going over any text) read
// text with the same rules. A quote or comment left open at the end of the
// text is reported through state(), and a lexer started with that state goes
// on where the previous text stopped, so text can be read one line at a time.

#include <cstddef>
#include <optional>
#include <string_view>

namespace orv::base {

struct LexicalToken {
    enum class Kind {
        Word,          // an unquoted identifier or keyword
        QuotedName,    // "Name", quotes included
        String,        // '...', N'...', q'x...x', nq'x...x'
        Number,        // 12, 1.5, .5, 1e10
        BindVariable,  // :NAME, :1
        Operator,      // + - * / || = <> != ^= ~= < > <= >= ( ) , . ; @ % => := .. (+)
        Invalid        // a character no token starts with
    };
    Kind kind = Kind::Invalid;
    std::size_t begin = 0;  // byte range in the text
    std::size_t end = 0;
    int line = 1;  // line of the first character, counting from the lexer's first line
    // False for a quote the text ends inside, and for a q-quote without a
    // delimiter (q' followed by a blank or the end of the text).
    bool closed = true;
    bool alternativeQuote = false;  // a String written q'x...x' or nq'x...x'
};

// What a text leaves open at its end, for the text that goes on after it.
struct LexerState {
    bool inBlockComment = false;
    char closingQuote = 0;          // the character that closes an open quote ('\0' when none)
    bool alternativeQuote = false;  // the open quote is a q-quote: its closer is followed by '
    bool quotedName = false;        // the open quote is a "name"

    bool open() const { return inBlockComment || closingQuote != 0; }
};

class OracleLexer {
  public:
    explicit OracleLexer(std::string_view text, LexerState state = {}, int firstLine = 1);

    // The next token, skipping blanks and comments; nullopt at the end of the
    // text. A text that starts inside a quote gives the rest of that quote as
    // its first token.
    std::optional<LexicalToken> next();

    // What is open after the last token read (valid once next() returned nullopt).
    const LexerState& state() const { return state_; }
    // The line where a block comment that the text ends inside began.
    int openCommentLine() const { return openCommentLine_; }
    // The line the lexer stands on.
    int line() const { return line_; }

  private:
    char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    void advanceTo(std::size_t position);
    void skipBlanksAndComments();
    LexicalToken make(LexicalToken::Kind kind, std::size_t begin, int line);
    LexicalToken quoteFrom(std::size_t begin, int line, std::size_t contentStart, char closing,
                           bool alternative, bool name);
    LexicalToken number(std::size_t begin, int line);
    LexicalToken operatorToken(std::size_t begin, int line);

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_;
    LexerState state_;
    bool continuesQuote_;  // the first token is the rest of a quote an earlier text opened
    int openCommentLine_ = 0;
};

// The character that closes a q-quote opened with `open`.
char closingQuoteDelimiter(char open);
// Characters of an unquoted identifier after its first: letters, digits, _ $ #
// (bytes of multi-byte UTF-8 characters count as letters).
bool isIdentifierChar(char c);
bool isIdentifierStart(char c);

}  // namespace orv::base
