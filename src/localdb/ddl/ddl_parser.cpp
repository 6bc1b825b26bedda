/*
 * DdlCursor adds Oracle-style checks on top of TokenCursor: each expect call consumes the wanted
 * token or throws an OracleError at the current token's line. The reading helpers validate a token
 * before they consume it. atEnd treats a final ';' as the end, so loops that run until atEnd never
 * see it. The two error overloads build every error: one uses the caller's text, the other
 * Oracle's text filled from arguments.
 */
#include "localdb/ddl/ddl_parser.h"

#include "oracle/error_texts.h"

#include <algorithm>
#include <cstdlib>

#include "localdb/lex/reserved_words.h"

namespace orv::localdb {

bool DdlCursor::atEnd() const {
    const Token& token = peek();
    // A ';' counts as the end only when End follows it; a ';' earlier in the statement does not.
    return token.kind == Token::Kind::End || (token.isOp(";") && peek(1).kind == Token::Kind::End);
}

oracle::OracleError DdlCursor::error(int code, const std::string& text) const {
    return oracle::OracleError::ora(code, text, peek().line);
}

oracle::OracleError DdlCursor::error(int code, std::initializer_list<std::string_view> arguments) const {
    return oracle::oraError(code, arguments, peek().line);
}

void DdlCursor::expectWord(std::string_view word) {
    if (!acceptWord(word)) throw error(905);
}

void DdlCursor::expectOp(std::string_view op) {
    if (acceptOp(op)) return;
    // The error depends on the missing token: '(' gives 906, ')' gives 907, ',' gives 917, '='
    // gives 920, and anything else gives 905.
    if (op == "(") throw error(906);
    if (op == ")") throw error(907);
    if (op == ",") throw error(917);
    if (op == "=") throw error(920);
    throw error(905);
}

void DdlCursor::expectEnd(int code) {
    if (atEnd()) return;
    // Code 922 takes Oracle's own text; any other code gets "SQL command not properly ended".
    if (code == 922) throw error(922);
    throw error(code, "SQL command not properly ended");
}

bool DdlCursor::isIdentifier(std::size_t ahead) const {
    const Token& token = peek(ahead);
    // Quoted identifiers are always accepted; unquoted ones are accepted only if they are not DDL
    // reserved words.
    return token.kind == Token::Kind::QuotedIdentifier ||
           (token.kind == Token::Kind::Identifier && !isReservedWord(token.value, ReservedIn::Ddl));
}

std::string DdlCursor::identifier(int invalidCode, const std::string& invalidText) {
    const Token& token = peek();
    if (token.kind == Token::Kind::QuotedIdentifier) {
        // An empty quoted name raises ORA-01741; a name longer than 30 bytes raises ORA-00972,
        // quoted or not.
        if (token.value.empty()) throw error(1741);
        // No name holds a NUL, quoted or not.
        if (token.value.find('\0') != std::string::npos) throw error(911);
        if (token.value.size() > 30) throw error(972);
        return next().value;
    }
    if (token.kind != Token::Kind::Identifier || isReservedWord(token.value, ReservedIn::Ddl)) {
        if (token.kind == Token::Kind::End || token.isOp(";")) throw error(invalidCode, invalidText);
        throw error(invalidCode, invalidText);
    }
    if (token.value.size() > 30) throw error(972);
    return next().value;
}

int DdlCursor::integer() {
    const Token& token = peek();
    // Digits only, so "1.5" or "1e3" raise ORA-02017.
    if (token.kind != Token::Kind::Number || token.value.find_first_not_of("0123456789") != std::string::npos)
        throw error(2017);
    return std::atoi(next().value.c_str());
}

long long DdlCursor::sizeValue() {
    const Token& token = peek();
    if (token.kind != Token::Kind::Number) throw error(2017);
    std::string text = next().value;
    long long value = std::atoll(text.c_str());
    // The unit is either the last character of the number token or a following one-letter
    // identifier. For example, 64 K gives 65536; a non-unit letter is left unconsumed and the
    // value is not scaled.
    char unit = text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (peek().kind == Token::Kind::Identifier && peek().value.size() == 1) {
        unit = peek().value[0];
        if (unit == 'K' || unit == 'M' || unit == 'G' || unit == 'T') next();
    }
    if (unit == 'K') value *= 1024;
    if (unit == 'M') value *= 1024 * 1024;
    // G and T multiply in long long so the factor does not overflow int.
    if (unit == 'G') value *= 1024LL * 1024 * 1024;
    if (unit == 'T') value *= 1024LL * 1024 * 1024 * 1024;
    return value;
}

void DdlCursor::skipParenthesised() {
    expectOp("(");
    int depth = 1;
    while (depth > 0) {
        // Reaching End before the matching ')' raises ORA-00907.
        if (peek().kind == Token::Kind::End) throw error(907);
        const Token& token = next();
        if (token.isOp("(")) ++depth;
        if (token.isOp(")")) --depth;
    }
}

}  // namespace orv::localdb
