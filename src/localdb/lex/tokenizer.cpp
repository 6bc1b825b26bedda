/*
 * Turns the lexer's raw tokens into Tokens: it slices each token's source text, folds unquoted
 * words and bind names to upper case, unwraps quoted names and string literals, and maps unclosed
 * or invalid input to ORA errors. tokenize always appends an End token at the end of the text.
 * tokenizeStatement first cuts a CREATE JAVA SOURCE statement at the AS that precedes its Java
 * body.
 */
#include "base/oracle_lexer.h"
#include "localdb/lex/token.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

std::string foldUnquoted(std::string_view text) {
    std::string value(text);
    for (char& c : value)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return value;
}

namespace {

using base::LexicalToken;
using oracle::OracleError;
using oracle::oraError;

// The content of a string literal: between the quotes with doubled quotes
// undone, or between the delimiters of a q-quote.
std::string stringValue(const LexicalToken& lexical, std::string_view text) {
    std::size_t quote = text.find('\'');
    // The text runs quote, delimiter, content, delimiter, quote: for q'[ab]' the quote is at 1, so
    // the content starts at 3 and is 7 - 1 - 4 = 2 bytes long, "ab".
    if (lexical.alternativeQuote) return std::string(text.substr(quote + 2, text.size() - quote - 4));
    std::string value;
    // The loop stops before the closing quote; a quote inside the literal is the first of a
    // doubled pair, so its partner is skipped: 'it''s' gives it's.
    for (std::size_t i = quote + 1; i + 1 < text.size(); ++i) {
        value.push_back(text[i]);
        if (text[i] == '\'') ++i;
    }
    return value;
}

Token tokenFrom(const LexicalToken& lexical, std::string_view sql) {
    Token token;
    token.text = sql.substr(lexical.begin, lexical.end - lexical.begin);
    token.offset = lexical.begin;
    token.line = lexical.line;
    const std::string_view text = token.text;
    switch (lexical.kind) {
        case LexicalToken::Kind::Word:
            token.kind = Token::Kind::Identifier;
            token.value = foldUnquoted(text);
            break;
        case LexicalToken::Kind::QuotedName:
            if (!lexical.closed) throw oraError(1740, {}, token.line);
            if (text.size() == 2) throw oraError(1741, {}, token.line);
            token.kind = Token::Kind::QuotedIdentifier;
            token.value = std::string(text.substr(1, text.size() - 2));
            break;
        case LexicalToken::Kind::String:
            if (!lexical.closed) throw oraError(1756, {}, token.line);
            token.kind = Token::Kind::String;
            token.value = stringValue(lexical, text);
            break;
        case LexicalToken::Kind::Number:
            token.kind = Token::Kind::Number;
            token.value = std::string(text);
            break;
        case LexicalToken::Kind::BindVariable:
            token.kind = Token::Kind::BindVariable;
            token.value = foldUnquoted(text.substr(1));
            break;
        case LexicalToken::Kind::Operator:
            token.kind = Token::Kind::Operator;
            // The outer-join marker keeps one spelling whatever blanks it holds.
            token.value = text.size() > 2 && text.front() == '(' ? std::string("(+)") : std::string(text);
            break;
        case LexicalToken::Kind::Invalid:
            throw oraError(911, {}, token.line);
    }
    return token;
}

// Where the Java text of a CREATE ... JAVA SOURCE ... AS statement starts, or
// npos when the statement is not one.
std::size_t javaBodyStart(std::string_view sql) {
    constexpr std::size_t npos = std::string_view::npos;
    base::OracleLexer lexer(sql);
    std::optional<LexicalToken> token;
    // Returns the next token's text, upper-cased when it is an unquoted word, or an empty string
    // at the end of the text, which matches none of the keywords tested below.
    auto next = [&]() -> std::string {
        token = lexer.next();
        if (!token) return "";
        std::string_view text = sql.substr(token->begin, token->end - token->begin);
        return token->kind == LexicalToken::Kind::Word ? foldUnquoted(text) : std::string(text);
    };
    if (next() != "CREATE") return npos;
    std::string word = next();
    if (word == "OR") {
        if (next() != "REPLACE") return npos;
        word = next();
    }
    if (word == "AND") {
        word = next();
        if (word != "COMPILE" && word != "RESOLVE") return npos;
        word = next();
    }
    if (word == "NOFORCE") word = next();
    if (word != "JAVA" || next() != "SOURCE" || next() != "NAMED") return npos;
    // After NAMED, at most 64 tokens are read looking for an unquoted AS or IS. Reaching a string
    // literal or the end of the text first means no body. Otherwise the result is the byte offset
    // just past that keyword.
    for (int guard = 0; guard < 64; ++guard) {
        word = next();
        if (!token || token->kind == LexicalToken::Kind::String) return npos;
        if (token->kind == LexicalToken::Kind::Word && (word == "AS" || word == "IS")) return token->end;
    }
    return npos;
}

}  // namespace

std::vector<Token> tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    tokens.reserve(sql.size() / 3 + 4);
    base::OracleLexer lexer(sql);
    while (std::optional<LexicalToken> lexical = lexer.next())
        tokens.push_back(tokenFrom(*lexical, sql));
    // An unterminated block comment leaves the lexer inside it; the error names the line where
    // that comment opened.
    if (lexer.state().inBlockComment) throw oraError(1742, {}, lexer.openCommentLine());
    Token end;
    end.kind = Token::Kind::End;
    end.offset = sql.size();
    end.line = lexer.line();
    end.text = sql.substr(sql.size());
    tokens.push_back(std::move(end));
    return tokens;
}

std::vector<Token> tokenizeStatement(std::string_view sql) {
    std::size_t body = javaBodyStart(sql);
    return tokenize(body == std::string_view::npos ? sql : sql.substr(0, body));
}

bool isSlashLine(const Token& t, std::string_view sql) {
    if (!t.isOp("/")) return false;
    std::size_t begin = t.offset == 0 ? std::string_view::npos : sql.rfind('\n', t.offset - 1);
    begin = begin == std::string_view::npos ? 0 : begin + 1;
    std::size_t end = sql.find('\n', t.offset);
    if (end == std::string_view::npos) end = sql.size();
    for (std::size_t k = begin; k < end; ++k) {
        char c = sql[k];
        // On the token's line, from the previous newline to the next, only the '/' itself may be
        // other than a blank, tab or carriage return: "  /\r" passes, "x /" fails.
        if (k != t.offset && c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

}  // namespace orv::localdb
