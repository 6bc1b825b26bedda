#pragma once

// A cursor over a range of the tokens of one statement: what the SQL, PL/SQL
// and DDL parsers read their statements through. Past the end of its range
// the cursor shows an End token on the line where the range ends, so a
// parser may look ahead without checking the bounds first.

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "localdb/lex/token.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

class TokenCursor {
  public:
    // Reads tokens[begin, end); end defaults to the End token that closes them.
    explicit TokenCursor(const std::vector<Token>& tokens, std::size_t begin = 0,
                         std::size_t end = static_cast<std::size_t>(-1));

    const std::vector<Token>& tokens() const { return tokens_; }
    std::size_t position() const { return pos_; }
    void seek(std::size_t position) { pos_ = position; }
    std::size_t end() const { return end_; }

    // The token `ahead` places on, or the End token past the range.
    const Token& peek(std::size_t ahead = 0) const { return at(pos_ + ahead); }
    // The token at an index of tokens(), or the End token past the range.
    const Token& at(std::size_t index) const { return index < end_ ? tokens_[index] : endToken_; }
    // The current token; the cursor moves on unless it is at the end.
    const Token& next();
    void skip(std::size_t count = 1);
    bool atEnd() const { return pos_ >= end_; }

    bool isWord(std::string_view word, std::size_t ahead = 0) const { return peek(ahead).isWord(word); }
    bool isOp(std::string_view op, std::size_t ahead = 0) const { return peek(ahead).isOp(op); }
    bool acceptWord(std::string_view word);
    bool acceptWords(std::initializer_list<std::string_view> words);  // all of them, in order, or none
    bool acceptOp(std::string_view op);

    // The error of an ORA code with its text from the error table, each "%s"
    // filled by the next argument, at the line of the current token.
    oracle::OracleError error(int code, std::initializer_list<std::string_view> arguments = {}) const;

  private:
    const std::vector<Token>& tokens_;
    std::size_t pos_;
    std::size_t end_;
    Token endToken_;  // shown past the range when the range stops before the End token
};

}  // namespace orv::localdb
