#include "localdb/ddl/ddl_parser.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace orv::localdb {

const Token& DdlCursor::peek(std::size_t ahead) const {
    std::size_t index = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[index];
}

const Token& DdlCursor::next() {
    const Token& token = peek();
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return token;
}

bool DdlCursor::atEnd() const {
    const Token& token = peek();
    return token.kind == Token::Kind::End || (token.isOp(";") && peek(1).kind == Token::Kind::End);
}

bool DdlCursor::acceptWord(std::string_view word) {
    if (!isWord(word)) return false;
    next();
    return true;
}

bool DdlCursor::acceptWords(std::initializer_list<std::string_view> words) {
    std::size_t i = 0;
    for (std::string_view word : words)
        if (!isWord(word, i++)) return false;
    for (std::size_t k = 0; k < words.size(); ++k)
        next();
    return true;
}

bool DdlCursor::acceptOp(std::string_view op) {
    if (!isOp(op)) return false;
    next();
    return true;
}

oracle::OracleError DdlCursor::error(int code, const std::string& text) const {
    return oracle::OracleError::ora(code, text, peek().line);
}

void DdlCursor::expectWord(std::string_view word) {
    if (!acceptWord(word)) throw error(905, "missing keyword");
}

void DdlCursor::expectOp(std::string_view op) {
    if (acceptOp(op)) return;
    if (op == "(") throw error(906, "missing left parenthesis");
    if (op == ")") throw error(907, "missing right parenthesis");
    if (op == ",") throw error(917, "missing comma");
    if (op == "=") throw error(920, "invalid relational operator");
    throw error(905, "missing keyword");
}

void DdlCursor::expectEnd(int code) {
    if (atEnd()) return;
    if (code == 922) throw error(922, "missing or invalid option");
    throw error(code, "SQL command not properly ended");
}

bool DdlCursor::isIdentifier(std::size_t ahead) const {
    const Token& token = peek(ahead);
    return token.kind == Token::Kind::QuotedIdentifier ||
           (token.kind == Token::Kind::Identifier && !isReservedWord(token.value));
}

std::string DdlCursor::identifier(int invalidCode, const std::string& invalidText) {
    const Token& token = peek();
    if (token.kind == Token::Kind::QuotedIdentifier) {
        if (token.value.empty()) throw error(1741, "illegal zero-length identifier");
        if (token.value.size() > 30) throw error(972, "identifier is too long");
        return next().value;
    }
    if (token.kind != Token::Kind::Identifier || isReservedWord(token.value)) {
        if (token.kind == Token::Kind::End || token.isOp(";")) throw error(invalidCode, invalidText);
        throw error(invalidCode, invalidText);
    }
    if (token.value.size() > 30) throw error(972, "identifier is too long");
    return next().value;
}

int DdlCursor::integer() {
    const Token& token = peek();
    if (token.kind != Token::Kind::Number || token.value.find_first_not_of("0123456789") != std::string::npos)
        throw error(2017, "integer value required");
    return std::atoi(next().value.c_str());
}

long long DdlCursor::sizeValue() {
    const Token& token = peek();
    if (token.kind != Token::Kind::Number) throw error(2017, "integer value required");
    std::string text = next().value;
    long long value = std::atoll(text.c_str());
    char unit = text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (peek().kind == Token::Kind::Identifier && peek().value.size() == 1) {
        unit = peek().value[0];
        if (unit == 'K' || unit == 'M' || unit == 'G' || unit == 'T') next();
    }
    if (unit == 'K') value *= 1024;
    if (unit == 'M') value *= 1024 * 1024;
    if (unit == 'G') value *= 1024LL * 1024 * 1024;
    if (unit == 'T') value *= 1024LL * 1024 * 1024 * 1024;
    return value;
}

void DdlCursor::skipParenthesised() {
    expectOp("(");
    int depth = 1;
    while (depth > 0) {
        if (peek().kind == Token::Kind::End) throw error(907, "missing right parenthesis");
        const Token& token = next();
        if (token.isOp("(")) ++depth;
        if (token.isOp(")")) --depth;
    }
}

bool isReservedWord(const std::string& word) {
    static const std::set<std::string> reserved = {
        "ACCESS",    "ADD",      "ALL",        "ALTER",      "AND",      "ANY",        "AS",
        "ASC",       "AUDIT",    "BETWEEN",    "BY",         "CHAR",     "CHECK",      "CLUSTER",
        "COLUMN",    "COMMENT",  "COMPRESS",   "CONNECT",    "CREATE",   "CURRENT",    "DATE",
        "DECIMAL",   "DEFAULT",  "DELETE",     "DESC",       "DISTINCT", "DROP",       "ELSE",
        "EXCLUSIVE", "EXISTS",   "FILE",       "FLOAT",      "FOR",      "FROM",       "GRANT",
        "GROUP",     "HAVING",   "IDENTIFIED", "IMMEDIATE",  "IN",       "INCREMENT",  "INDEX",
        "INITIAL",   "INSERT",   "INTEGER",    "INTERSECT",  "INTO",     "IS",         "LEVEL",
        "LIKE",      "LOCK",     "LONG",       "MAXEXTENTS", "MINUS",    "MLSLABEL",   "MODE",
        "MODIFY",    "NOAUDIT",  "NOCOMPRESS", "NOT",        "NOWAIT",   "NULL",       "NUMBER",
        "OF",        "OFFLINE",  "ON",         "ONLINE",     "OPTION",   "OR",         "ORDER",
        "PCTFREE",   "PRIOR",    "PRIVILEGES", "PUBLIC",     "RAW",      "RENAME",     "RESOURCE",
        "REVOKE",    "ROW",      "ROWID",      "ROWNUM",     "ROWS",     "SELECT",     "SESSION",
        "SET",       "SHARE",    "SIZE",       "SMALLINT",   "START",    "SUCCESSFUL", "SYNONYM",
        "SYSDATE",   "TABLE",    "THEN",       "TO",         "TRIGGER",  "UID",        "UNION",
        "UNIQUE",    "UPDATE",   "USER",       "VALIDATE",   "VALUES",   "VARCHAR",    "VARCHAR2",
        "VIEW",      "WHENEVER", "WHERE",      "WITH"};
    return reserved.count(word) > 0;
}

}  // namespace orv::localdb
