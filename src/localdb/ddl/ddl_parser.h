#pragma once

// A cursor over the tokens of one DDL statement, with Oracle's errors for
// what is missing.

#include <cstddef>
#include <string>
#include <vector>

#include "localdb/lex/token.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

class DdlCursor {
  public:
    explicit DdlCursor(const std::vector<Token>& tokens) : tokens_(tokens) {}

    const Token& peek(std::size_t ahead = 0) const;
    const Token& next();
    std::size_t position() const { return pos_; }
    void seek(std::size_t position) { pos_ = position; }
    const std::vector<Token>& tokens() const { return tokens_; }

    bool atEnd() const;  // End token or a final ';'
    bool isWord(std::string_view word, std::size_t ahead = 0) const { return peek(ahead).isWord(word); }
    bool isOp(std::string_view op, std::size_t ahead = 0) const { return peek(ahead).isOp(op); }
    bool acceptWord(std::string_view word);
    bool acceptWords(std::initializer_list<std::string_view> words);  // all of them, in order, or none
    bool acceptOp(std::string_view op);
    void expectWord(std::string_view word);  // ORA-00905 missing keyword
    void expectOp(std::string_view op);      // ORA-00906 / ORA-00907 / ORA-00917 ...
    void expectEnd(int code = 933);          // ORA-00933 SQL command not properly ended (or the code given)

    // An identifier (quoted or not); invalidCode/invalidText name the error when
    // the token is not one (e.g. 903 "invalid table name", 904 "invalid identifier").
    std::string identifier(int invalidCode = 904, const std::string& invalidText = "invalid identifier");
    bool isIdentifier(std::size_t ahead = 0) const;
    int integer();          // ORA-02017 integer value required
    long long sizeValue();  // an integer with an optional K/M/G suffix

    // Skips a balanced parenthesised group starting at the current '('.
    void skipParenthesised();

    oracle::OracleError error(int code, const std::string& text) const;

  private:
    const std::vector<Token>& tokens_;
    std::size_t pos_ = 0;
};

// True for Oracle's reserved words, which cannot name objects or columns unquoted.
bool isReservedWord(const std::string& word);

}  // namespace orv::localdb
