/*
 * Lets a run of INSERT ... VALUES statements that differ only in their literals share one prepared
 * statement. insertShape checks the form and collects each literal. It then builds a key in which
 * every literal is one marker byte. shapeTokens rewrites the same literals, in the same order, as
 * parameters :0, :1, ... and bindLiteral binds a collected literal to such a parameter. Literal
 * order links the three, so the sign rule and the string and number tests must match in all of
 * them.
 */
#include "localdb/session/insert_shape.h"

#include <sqlite3.h>

#include <charconv>

#include "localdb/session/sqlite_error_map.h"

namespace orv::localdb {

namespace {

// Text of digits only is read as an unsigned magnitude and kept as an integer when it fits a
// signed 64-bit value; a negative one may reach one past the positive limit. Anything else is read
// as a double. For example "42" gives Integer 42, "1.5e3" gives Real 1500, and unsigned
// "9223372036854775808" gives Real, while after a '-' it gives the smallest Integer.
bool numberLiteral(const std::string& digits, bool negative, LiteralValue& out) {
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (digits.find_first_not_of("0123456789") == std::string::npos) {
        unsigned long long magnitude = 0;
        auto [ptr, ec] = std::from_chars(first, last, magnitude);
        constexpr unsigned long long largest = 9223372036854775807ULL;
        if (ec == std::errc() && ptr == last && magnitude <= largest + (negative ? 1 : 0)) {
            out.kind = LiteralValue::Kind::Integer;
            // Negating in unsigned arithmetic and then converting lets a magnitude of 2^63 become
            // the most negative value without overflowing a signed type.
            out.integer =
                negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
            return true;
        }
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return false;  // out of range: left to SQLite's own reading
    out.kind = LiteralValue::Kind::Real;
    out.real = negative ? -value : value;
    return true;
}

}  // namespace

// On false, literals may already hold values pushed before the failing token, and key may hold a
// full key when only the final count check failed.
bool insertShape(const std::vector<Token>& tokens, std::string& key, std::vector<LiteralValue>& literals) {
    std::size_t i = 0;
    auto name = [&] { return tokens[i].isName(); };
    if (!tokens[i++].isWord("INSERT") || !tokens[i++].isWord("INTO") || !name()) return false;
    ++i;
    if (tokens[i].isOp(".")) {
        ++i;
        if (!name()) return false;
        ++i;
    }
    if (tokens[i].isOp("(")) {
        do {
            ++i;
            if (!name()) return false;
            ++i;
        } while (tokens[i].isOp(","));
        if (!tokens[i++].isOp(")")) return false;
    }
    if (!tokens[i++].isWord("VALUES") || !tokens[i].isOp("(")) return false;
    std::size_t valuesEnd = i;
    do {
        ++i;
        const Token& t = tokens[i];
        if (t.kind == Token::Kind::String) {
            LiteralValue v;
            // An empty string literal stays Null, the LiteralValue default; a non-empty one points
            // into the token, so tokens must outlive literals until they are bound.
            if (!t.value.empty()) {
                v.kind = LiteralValue::Kind::Text;
                v.text = &t.value;
            }
            literals.push_back(v);
        } else if (t.kind == Token::Kind::Number ||
                   ((t.isOp("-") || t.isOp("+")) && tokens[i + 1].kind == Token::Kind::Number)) {
            bool negative = t.isOp("-");
            if (t.kind == Token::Kind::Operator) ++i;
            LiteralValue v;
            if (!numberLiteral(tokens[i].value, negative, v)) return false;
            literals.push_back(v);
        } else if (!t.isWord("NULL")) {
            return false;
        }
        ++i;
    } while (tokens[i].isOp(","));
    // Only one row is accepted: the statement must end after the closing parenthesis, so a
    // trailing ';' or a second row gives false.
    if (!tokens[i++].isOp(")") || tokens[i].kind != Token::Kind::End) return false;
    valuesEnd = i;
    if (literals.empty()) return false;

    std::size_t literal = 0;
    // k stops before the End token at valuesEnd, so tokens[k + 1] stays in range for the sign
    // test.
    for (std::size_t k = 0; k < valuesEnd; ++k) {
        const Token& t = tokens[k];
        const bool sign = (t.isOp("-") || t.isOp("+")) && tokens[k + 1].kind == Token::Kind::Number;
        if (t.kind == Token::Kind::String || t.kind == Token::Kind::Number || sign) {
            if (sign) ++k;
            key += '\x01';
            ++literal;
            continue;
        }
        // A letter for the token's kind, its text and a '\0' separator keep a name and a word with
        // the same text apart and stop adjacent texts from running together.
        key += static_cast<char>('A' + static_cast<int>(t.kind));
        key += t.value;
        key += '\0';
    }
    // Literals counted over the whole statement must equal those collected from VALUES, so marker
    // k and literal k correspond.
    return literal == literals.size();
}

// Replaces the same tokens insertShape counts; a sign and its number become one parameter, and the
// copied Number token keeps its position for error reports.
std::vector<Token> shapeTokens(const std::vector<Token>& tokens) {
    std::vector<Token> out;
    out.reserve(tokens.size());
    std::size_t literal = 0;
    bool inValues = false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.isWord("VALUES")) inValues = true;
        const bool sign =
            inValues && (t.isOp("-") || t.isOp("+")) && tokens[k + 1].kind == Token::Kind::Number;
        if (inValues && (t.kind == Token::Kind::String || t.kind == Token::Kind::Number || sign)) {
            if (sign) ++k;
            Token parameter = tokens[k];
            parameter.kind = Token::Kind::BindVariable;
            parameter.value = std::to_string(literal++);
            out.push_back(std::move(parameter));
            continue;
        }
        out.push_back(t);
    }
    return out;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the token it points into need not outlive the
// bind.
void bindLiteral(sqlite3_stmt* stmt, int index, const LiteralValue& value) {
    int rc = SQLITE_OK;
    switch (value.kind) {
        case LiteralValue::Kind::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case LiteralValue::Kind::Text:
            rc = sqlite3_bind_text(stmt, index, value.text->data(), static_cast<int>(value.text->size()),
                                   SQLITE_TRANSIENT);
            break;
        case LiteralValue::Kind::Integer:
            rc = sqlite3_bind_int64(stmt, index, value.integer);
            break;
        case LiteralValue::Kind::Real:
            rc = sqlite3_bind_double(stmt, index, value.real);
            break;
    }
    if (rc != SQLITE_OK) throw oracleErrorFromSqlite(rc, sqlite3_errstr(rc));
}

}  // namespace orv::localdb
