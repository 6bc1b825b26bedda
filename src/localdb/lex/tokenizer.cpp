#include <cstring>

#include "localdb/lex/token.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

namespace {

using oracle::OracleError;

bool isLetter(unsigned char c) {
    // Bytes of multi-byte UTF-8 characters count as letters, as Oracle accepts
    // national characters in identifiers.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isIdentifierChar(unsigned char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '$' || c == '#';
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char closingDelimiter(char open) {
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

class Scanner {
  public:
    explicit Scanner(std::string_view sql) : sql_(sql) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        tokens.reserve(sql_.size() / 3 + 4);
        for (;;) {
            skipBlanksAndComments();
            if (pos_ >= sql_.size()) break;
            tokens.push_back(next());
        }
        Token end;
        end.kind = Token::Kind::End;
        end.offset = sql_.size();
        end.line = line_;
        end.text = sql_.substr(sql_.size());
        tokens.push_back(std::move(end));
        return tokens;
    }

  private:
    char at(std::size_t i) const { return i < sql_.size() ? sql_[i] : '\0'; }

    void advance(std::size_t count) {
        for (std::size_t i = 0; i < count && pos_ < sql_.size(); ++i) {
            if (sql_[pos_] == '\n') ++line_;
            ++pos_;
        }
    }

    void skipBlanksAndComments() {
        while (pos_ < sql_.size()) {
            char c = sql_[pos_];
            if (isSpace(static_cast<unsigned char>(c))) {
                advance(1);
            } else if (c == '-' && at(pos_ + 1) == '-') {
                while (pos_ < sql_.size() && sql_[pos_] != '\n')
                    ++pos_;
            } else if (c == '/' && at(pos_ + 1) == '*') {
                int startLine = line_;
                std::size_t close = sql_.find("*/", pos_ + 2);
                if (close == std::string_view::npos)
                    throw OracleError::ora(1742, "comment not properly terminated", startLine);
                advance(close + 2 - pos_);
            } else {
                break;
            }
        }
    }

    Token make(Token::Kind kind, std::size_t start, int line, std::string value) {
        Token t;
        t.kind = kind;
        t.value = std::move(value);
        t.offset = start;
        t.line = line;
        t.text = sql_.substr(start, pos_ - start);
        return t;
    }

    Token next() {
        const std::size_t start = pos_;
        const int line = line_;
        const char c = sql_[pos_];
        const unsigned char uc = static_cast<unsigned char>(c);

        // National and q-quote string prefixes: N'..', Q'..', NQ'..'.
        if (c == 'n' || c == 'N') {
            if (at(pos_ + 1) == '\'') {
                advance(1);
                return quotedString(start, line);
            }
            if ((at(pos_ + 1) == 'q' || at(pos_ + 1) == 'Q') && at(pos_ + 2) == '\'') {
                advance(2);
                return qQuotedString(start, line);
            }
        }
        if ((c == 'q' || c == 'Q') && at(pos_ + 1) == '\'') {
            advance(1);
            return qQuotedString(start, line);
        }
        if (isLetter(uc)) {
            std::string value;
            while (pos_ < sql_.size() && isIdentifierChar(static_cast<unsigned char>(sql_[pos_]))) {
                value.push_back(upper(sql_[pos_]));
                ++pos_;
            }
            return make(Token::Kind::Identifier, start, line, std::move(value));
        }
        if (c == '"') return quotedIdentifier(start, line);
        if (c == '\'') return quotedString(start, line);
        if (isDigit(uc) || (c == '.' && isDigit(static_cast<unsigned char>(at(pos_ + 1)))))
            return number(start, line);
        if (c == ':' && (isIdentifierChar(static_cast<unsigned char>(at(pos_ + 1))))) {
            ++pos_;
            std::string value;
            while (pos_ < sql_.size() && isIdentifierChar(static_cast<unsigned char>(sql_[pos_]))) {
                value.push_back(upper(sql_[pos_]));
                ++pos_;
            }
            return make(Token::Kind::BindVariable, start, line, std::move(value));
        }
        return operatorToken(start, line);
    }

    Token quotedIdentifier(std::size_t start, int line) {
        std::size_t close = sql_.find('"', pos_ + 1);
        if (close == std::string_view::npos)
            throw OracleError::ora(1740, "missing double quote in identifier", line);
        if (close == pos_ + 1) throw OracleError::ora(1741, "illegal zero-length identifier", line);
        std::string value(sql_.substr(pos_ + 1, close - pos_ - 1));
        advance(close + 1 - pos_);
        return make(Token::Kind::QuotedIdentifier, start, line, std::move(value));
    }

    // At the opening quote.
    Token quotedString(std::size_t start, int line) {
        std::string value;
        std::size_t i = pos_ + 1;
        for (;;) {
            std::size_t quote = sql_.find('\'', i);
            if (quote == std::string_view::npos)
                throw OracleError::ora(1756, "quoted string not properly terminated", line);
            value.append(sql_.substr(i, quote - i));
            if (at(quote + 1) == '\'') {
                value.push_back('\'');
                i = quote + 2;
            } else {
                advance(quote + 1 - pos_);
                break;
            }
        }
        return make(Token::Kind::String, start, line, std::move(value));
    }

    // At the quote after q: q'<open>...<close>'.
    Token qQuotedString(std::size_t start, int line) {
        std::size_t open = pos_ + 1;
        if (open >= sql_.size() || isSpace(static_cast<unsigned char>(sql_[open])))
            throw OracleError::ora(1756, "quoted string not properly terminated", line);
        char close = closingDelimiter(sql_[open]);
        std::size_t i = open + 1;
        for (;;) {
            std::size_t candidate = sql_.find(close, i);
            if (candidate == std::string_view::npos)
                throw OracleError::ora(1756, "quoted string not properly terminated", line);
            if (at(candidate + 1) == '\'') {
                std::string value(sql_.substr(open + 1, candidate - open - 1));
                advance(candidate + 2 - pos_);
                return make(Token::Kind::String, start, line, std::move(value));
            }
            i = candidate + 1;
        }
    }

    Token number(std::size_t start, int line) {
        while (isDigit(static_cast<unsigned char>(at(pos_))))
            ++pos_;
        // A '.' belongs to the number unless it starts the range operator "..".
        if (at(pos_) == '.' && at(pos_ + 1) != '.') {
            ++pos_;
            while (isDigit(static_cast<unsigned char>(at(pos_))))
                ++pos_;
        }
        if (at(pos_) == 'e' || at(pos_) == 'E') {
            std::size_t exp = pos_ + 1;
            if (at(exp) == '+' || at(exp) == '-') ++exp;
            if (isDigit(static_cast<unsigned char>(at(exp)))) {
                pos_ = exp;
                while (isDigit(static_cast<unsigned char>(at(pos_))))
                    ++pos_;
            }
        }
        return make(Token::Kind::Number, start, line, std::string(sql_.substr(start, pos_ - start)));
    }

    Token operatorToken(std::size_t start, int line) {
        const char c = sql_[pos_];
        const char n = at(pos_ + 1);
        // The outer-join marker, possibly written with blanks inside: ( + ).
        if (c == '(') {
            std::size_t i = pos_ + 1;
            while (isSpace(static_cast<unsigned char>(at(i))))
                ++i;
            if (at(i) == '+') {
                std::size_t j = i + 1;
                while (isSpace(static_cast<unsigned char>(at(j))))
                    ++j;
                if (at(j) == ')') {
                    advance(j + 1 - pos_);
                    return make(Token::Kind::Operator, start, line, "(+)");
                }
            }
        }
        static const char* const twoChar[] = {"||", "<>", "!=", "^=", "~=", "<=", ">=", "=>", ":=", ".."};
        for (const char* op : twoChar) {
            if (c == op[0] && n == op[1]) {
                pos_ += 2;
                return make(Token::Kind::Operator, start, line, op);
            }
        }
        if (std::strchr("+-*/=<>(),.;@%", c) != nullptr && c != '\0') {
            ++pos_;
            return make(Token::Kind::Operator, start, line, std::string(1, c));
        }
        throw OracleError::ora(911, "invalid character", line);
    }

    std::string_view sql_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<Token> tokenize(std::string_view sql) {
    return Scanner(sql).run();
}

}  // namespace orv::localdb
