/*
 * Implements the cursor's moves and tests over a token range, clamping each move at the range end
 * so that reads past it see the End token.
 */
#include "localdb/lex/token_cursor.h"

#include <algorithm>

#include "oracle/error_texts.h"

namespace orv::localdb {

TokenCursor::TokenCursor(const std::vector<Token>& tokens, std::size_t begin, std::size_t end)
    : tokens_(tokens), pos_(begin) {
    // The End token closes every token vector; a range never reads past it.
    const std::size_t last = tokens.empty() ? 0 : tokens.size() - 1;
    end_ = std::min(end, last);
    // When the range reaches the tokenizer's End token, that token is copied with its line;
    // otherwise a made End token takes the line of the range's last token.
    if (end_ < tokens.size() && tokens[end_].kind == Token::Kind::End) {
        endToken_ = tokens[end_];
    } else {
        endToken_.kind = Token::Kind::End;
        if (end_ > begin) endToken_.line = tokens[end_ - 1].line;
    }
}

const Token& TokenCursor::next() {
    const Token& token = peek();
    if (pos_ < end_) ++pos_;
    return token;
}

void TokenCursor::skip(std::size_t count) {
    pos_ = std::min(pos_ + count, std::max(end_, pos_));
}

bool TokenCursor::acceptWord(std::string_view word) {
    if (!isWord(word)) return false;
    next();
    return true;
}

// Every word is checked ahead before any is consumed, so a partial match such as ORDER without BY
// leaves the position unchanged.
bool TokenCursor::acceptWords(std::initializer_list<std::string_view> words) {
    std::size_t ahead = 0;
    for (std::string_view word : words)
        if (!isWord(word, ahead++)) return false;
    skip(words.size());
    return true;
}

bool TokenCursor::acceptOp(std::string_view op) {
    if (!isOp(op)) return false;
    next();
    return true;
}

oracle::OracleError TokenCursor::error(int code, std::initializer_list<std::string_view> arguments) const {
    return oracle::oraError(code, arguments, peek().line);
}

}  // namespace orv::localdb
