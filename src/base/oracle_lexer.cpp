/*
 * Splits Oracle SQL or PL/SQL text into tokens on demand. Each next() call skips blanks and
 * comments, looks at the first character, and hands off to the string, number or operator scanner,
 * each of which moves pos_ and returns a token built by make. line_ follows every newline the
 * lexer crosses, and state_ records any comment or quote still open at the end of the text. A
 * lexer built with that state carries on inside the same construct.
 */
#include "base/oracle_lexer.h"

#include <cstring>

namespace orv::base {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool isIdentifierStart(char c) {
    // Bytes of multi-byte UTF-8 characters count as letters, as Oracle accepts
    // national characters in identifiers.
    unsigned char u = static_cast<unsigned char>(c);
    // Any byte of 0x80 or above counts, so each byte of a multi-byte UTF-8 character is accepted
    // on its own.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

bool isIdentifierChar(char c) {
    return isIdentifierStart(c) || isDigit(c) || c == '_' || c == '$' || c == '#';
}

char closingQuoteDelimiter(char open) {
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

OracleLexer::OracleLexer(std::string_view text, LexerState state, int firstLine)
    : text_(text), line_(firstLine), state_(state), continuesQuote_(state.closingQuote != 0) {
    if (state_.inBlockComment) openCommentLine_ = firstLine;
}

void OracleLexer::advanceTo(std::size_t position) {
    // advanceTo counts the newlines it crosses. Code that bumps pos_ directly crosses only digits,
    // identifier characters or operator characters, none of which is a newline.
    if (position > text_.size()) position = text_.size();
    for (; pos_ < position; ++pos_)
        if (text_[pos_] == '\n') ++line_;
}

void OracleLexer::skipBlanksAndComments() {
    for (;;) {
        if (state_.inBlockComment) {
            std::size_t close = text_.find("*/", pos_);
            if (close == std::string_view::npos) {
                advanceTo(text_.size());
                return;
            }
            advanceTo(close + 2);
            state_.inBlockComment = false;
            continue;
        }
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        if (isSpace(c)) {
            advanceTo(pos_ + 1);
        } else if (c == '-' && at(pos_ + 1) == '-') {
            // The line comment stops before its newline, which the next pass skips as a blank.
            std::size_t lineEnd = text_.find('\n', pos_);
            advanceTo(lineEnd == std::string_view::npos ? text_.size() : lineEnd);
        } else if (c == '/' && at(pos_ + 1) == '*') {
            // Kept for openCommentLine, so that a comment the text ends inside can be reported at
            // the line where it began.
            openCommentLine_ = line_;
            state_.inBlockComment = true;
            advanceTo(pos_ + 2);
        } else {
            return;
        }
    }
}

LexicalToken OracleLexer::make(LexicalToken::Kind kind, std::size_t begin, int line) {
    LexicalToken token;
    token.kind = kind;
    token.begin = begin;
    token.end = pos_;
    token.line = line;
    return token;
}

// The quote's content starts at contentStart; the token ends after its
// closing quote, or at the end of the text, which leaves the quote open.
LexicalToken OracleLexer::quoteFrom(std::size_t begin, int line, std::size_t contentStart, char closing,
                                    bool alternative, bool name) {
    std::size_t i = contentStart;
    std::size_t end = std::string_view::npos;
    while (i <= text_.size()) {
        std::size_t candidate = text_.find(closing, i);
        if (candidate == std::string_view::npos) break;
        if (alternative) {
            // A q-quote ends only where its closing character is followed by a quote. In q'[a]b]'
            // the first ] is content and the token ends after ]'.
            if (at(candidate + 1) == '\'') {
                end = candidate + 2;
                break;
            }
            i = candidate + 1;
        } else if (!name && at(candidate + 1) == '\'') {
            i = candidate + 2;  // a doubled quote inside the string
        } else {
            end = candidate + 1;
            break;
        }
    }
    const bool closed = end != std::string_view::npos;
    advanceTo(closed ? end : text_.size());
    // An unclosed quote saves its closer and kind, so that the next text continues it.
    if (!closed) state_ = LexerState{false, closing, alternative, name};
    LexicalToken token =
        make(name ? LexicalToken::Kind::QuotedName : LexicalToken::Kind::String, begin, line);
    token.closed = closed;
    token.alternativeQuote = alternative;
    return token;
}

LexicalToken OracleLexer::number(std::size_t begin, int line) {
    while (isDigit(at(pos_)))
        ++pos_;
    // A '.' belongs to the number unless it starts the range operator "..".
    if (at(pos_) == '.' && at(pos_ + 1) != '.') {
        ++pos_;
        while (isDigit(at(pos_)))
            ++pos_;
    }
    if (at(pos_) == 'e' || at(pos_) == 'E') {
        std::size_t exponent = pos_ + 1;
        if (at(exponent) == '+' || at(exponent) == '-') ++exponent;
        // The e is taken only when a digit follows it or its sign: in 1e the number ends at 1, and
        // e is read as the start of a word.
        if (isDigit(at(exponent))) {
            pos_ = exponent;
            while (isDigit(at(pos_)))
                ++pos_;
        }
    }
    return make(LexicalToken::Kind::Number, begin, line);
}

LexicalToken OracleLexer::operatorToken(std::size_t begin, int line) {
    const char c = text_[pos_];
    const char n = at(pos_ + 1);
    // The outer-join marker, possibly written with blanks inside: ( + ).
    if (c == '(') {
        std::size_t i = pos_ + 1;
        while (isSpace(at(i)))
            ++i;
        if (at(i) == '+') {
            std::size_t j = i + 1;
            while (isSpace(at(j)))
                ++j;
            if (at(j) == ')') {
                advanceTo(j + 1);
                return make(LexicalToken::Kind::Operator, begin, line);
            }
        }
    }
    static const char* const twoChar[] = {"||", "<>", "!=", "^=", "~=", "<=", ">=", "=>", ":=", ".."};
    for (const char* op : twoChar) {
        if (c == op[0] && n == op[1]) {
            pos_ += 2;
            return make(LexicalToken::Kind::Operator, begin, line);
        }
    }
    ++pos_;
    // '\0' is excluded because strchr would match the string's terminator.
    const bool known = c != '\0' && std::strchr("+-*/=<>(),.;@%", c) != nullptr;
    return make(known ? LexicalToken::Kind::Operator : LexicalToken::Kind::Invalid, begin, line);
}

std::optional<LexicalToken> OracleLexer::next() {
    if (continuesQuote_) {
        // The text starts inside a quote an earlier text opened.
        continuesQuote_ = false;
        const LexerState open = state_;
        // The state is cleared first; quoteFrom sets it again if the quote is still open at the
        // end of this text.
        state_ = LexerState{};
        return quoteFrom(pos_, line_, pos_, open.closingQuote, open.alternativeQuote, open.quotedName);
    }
    skipBlanksAndComments();
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t begin = pos_;
    const int line = line_;
    const char c = text_[pos_];
    const bool national = c == 'n' || c == 'N';
    const std::size_t q = national ? pos_ + 1 : pos_;
    // q'x...x' and nq'x...x': the delimiter x follows the quote.
    if ((at(q) == 'q' || at(q) == 'Q') && at(q + 1) == '\'') {
        const std::size_t open = q + 2;
        // q' followed by a blank or by the end of the text gives an unclosed two-character string
        // with no delimiter.
        if (open >= text_.size() || isSpace(text_[open])) {
            advanceTo(open);
            LexicalToken token = make(LexicalToken::Kind::String, begin, line);
            token.closed = false;
            token.alternativeQuote = true;
            return token;
        }
        // An opening [ { ( or < closes with its matching bracket; any other delimiter, such as !,
        // closes with itself.
        return quoteFrom(begin, line, open + 1, closingQuoteDelimiter(text_[open]), true, false);
    }
    if (national && at(pos_ + 1) == '\'') return quoteFrom(begin, line, pos_ + 2, '\'', false, false);
    // This comes after the q and N checks, so n, q or nq followed by anything but a quote is read
    // as the start of a word.
    if (isIdentifierStart(c)) {
        while (pos_ < text_.size() && isIdentifierChar(text_[pos_]))
            ++pos_;
        return make(LexicalToken::Kind::Word, begin, line);
    }
    if (c == '"') return quoteFrom(begin, line, pos_ + 1, '"', false, true);
    if (c == '\'') return quoteFrom(begin, line, pos_ + 1, '\'', false, false);
    // .5 is a number, while a lone . falls through to the operators.
    if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) return number(begin, line);
    // Digits count as identifier characters, so :1 is a bind variable; := and a lone : fall
    // through to the operators.
    if (c == ':' && isIdentifierChar(at(pos_ + 1))) {
        ++pos_;
        while (pos_ < text_.size() && isIdentifierChar(text_[pos_]))
            ++pos_;
        return make(LexicalToken::Kind::BindVariable, begin, line);
    }
    return operatorToken(begin, line);
}

}  // namespace orv::base
