#pragma once

#include <initializer_list>
#include <string_view>

// The token cursor of one DDL statement, with Oracle's errors for what is
// missing.

#include <cstddef>
#include <string>
#include <vector>

#include "localdb/lex/token_cursor.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

class DdlCursor : public TokenCursor {
  public:
    explicit DdlCursor(const std::vector<Token>& tokens) : TokenCursor(tokens) {}

    // The end of the statement: the End token or a final ';'.
    bool atEnd() const;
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
    // ORA-code with Oracle's text (its %s filled from arguments), at the current token's line.
    oracle::OracleError error(int code, std::initializer_list<std::string_view> arguments = {}) const;
};

}  // namespace orv::localdb
