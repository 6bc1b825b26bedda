#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::localdb {

// One lexical token of Oracle SQL or PL/SQL.
struct Token {
    enum class Kind {
        Identifier,        // unquoted: value is folded to upper case
        QuotedIdentifier,  // "Name": value is the name as written, without the quotes
        String,            // '...', N'...', q'[...]': value is the content, quotes undoubled
        Number,            // 12, 1.5, .5, 1e10: value is the text
        BindVariable,      // :NAME or :1 : value is the name upper-cased, without the colon
        Operator,          // value: one of + - * / || = <> != ^= ~= < > <= >= ( ) , . ; @ % => := .. (+)
        End                // end of text
    };
    Kind kind = Kind::End;
    std::string value;
    std::string_view text;   // the exact source text of the token (a view into the tokenized string)
    std::size_t offset = 0;  // byte offset in the source
    int line = 1;            // 1-based line of the token's first character

    bool isWord(std::string_view upperWord) const {  // unquoted identifier/keyword test
        return kind == Kind::Identifier && value == upperWord;
    }
    bool isOp(std::string_view op) const { return kind == Kind::Operator && value == op; }
    bool isName() const { return kind == Kind::Identifier || kind == Kind::QuotedIdentifier; }
};

// The text with ASCII letters in upper case: how an unquoted name is folded.
std::string foldUnquoted(std::string_view text);

// Splits SQL text into tokens with Oracle's lexical rules (base/oracle_lexer.h):
// unquoted identifiers folded to upper case, quoted identifiers kept, string
// literals with their content (doubled quotes undone, q-quote delimiters
// dropped), comments skipped. The last token is always End.
// Throws OracleError ORA-01756 (quoted string not properly terminated),
// ORA-01740 (missing double quote in identifier), ORA-01741 (illegal
// zero-length identifier), ORA-01742 (comment not properly terminated) or
// ORA-00911 (invalid character) with the line.
std::vector<Token> tokenize(std::string_view sql);

// Tokens of a statement. A CREATE ... JAVA SOURCE statement is tokenized up
// to its AS only: the Java text that follows is not SQL.
std::vector<Token> tokenizeStatement(std::string_view sql);

// True when the token is a '/' standing alone on its line of sql.
bool isSlashLine(const Token& token, std::string_view sql);

}  // namespace orv::localdb
