/*
 * Tests the SQL tokenizer and its token cursor against fixed tables of input and expected output.
 * The parameterized cases check each token's kind, normalized value, line and exact source slice,
 * and check that every list ends with an End token. The error cases check that bad input throws
 * OracleError with the expected code and starting line. Standalone tests cover the End token's
 * position, raw token text and offsets, the full message text, and how TokenCursor builds errors
 * from a code at its current token.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/lex/token_cursor.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {
namespace {

using Kind = Token::Kind;

// The line defaults to 1, so a case only gives a line for tokens that come after a newline.
struct Expected {
    Kind kind;
    std::string value;
    int line = 1;
};

struct TokenizeCase {
    const char* name;
    std::string sql;
    std::vector<Expected> tokens;  // without the final End token
};

// Kinds are compared by name so that a failed EXPECT prints a readable kind rather than an enum
// value; "?" covers any value the switch does not list.
std::string kindName(Kind kind) {
    switch (kind) {
        case Kind::Identifier:
            return "Identifier";
        case Kind::QuotedIdentifier:
            return "QuotedIdentifier";
        case Kind::String:
            return "String";
        case Kind::Number:
            return "Number";
        case Kind::BindVariable:
            return "BindVariable";
        case Kind::Operator:
            return "Operator";
        case Kind::End:
            return "End";
    }
    return "?";
}

class TokenizeTest : public ::testing::TestWithParam<TokenizeCase> {};

TEST_P(TokenizeTest, GivesTheExpectedTokens) {
    const TokenizeCase& c = GetParam();
    std::vector<Token> tokens = tokenize(c.sql);
    // ASSERT stops the test here on a size mismatch, so the loop below never indexes past either
    // vector; the +1 is the trailing End token.
    ASSERT_EQ(tokens.size(), c.tokens.size() + 1) << c.sql;
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        EXPECT_EQ(kindName(tokens[i].kind), kindName(c.tokens[i].kind)) << "token " << i;
        EXPECT_EQ(tokens[i].value, c.tokens[i].value) << "token " << i;
        EXPECT_EQ(tokens[i].line, c.tokens[i].line) << "token " << i;
        // A token's text must equal the source slice that starts at its offset and has the text's
        // length, which ties text and offset together for every token.
        EXPECT_EQ(tokens[i].text, std::string_view(c.sql).substr(tokens[i].offset, tokens[i].text.size()));
    }
    EXPECT_EQ(tokens.back().kind, Kind::End);
}

// Unquoted identifiers and bind variable names come back upper-cased; quoted identifiers keep
// their case. Strings hold their content with doubled quotes collapsed, and numbers keep their
// written form. A q-quote ends at the closing partner of its bracket, or at the same character for
// any other delimiter.
const TokenizeCase tokenizeCases[] = {
    {"CaseFolding",
     "select Ename, e_1$#x from emp",
     {{Kind::Identifier, "SELECT"},
      {Kind::Identifier, "ENAME"},
      {Kind::Operator, ","},
      {Kind::Identifier, "E_1$#X"},
      {Kind::Identifier, "FROM"},
      {Kind::Identifier, "EMP"}}},
    {"QuotedIdentifierKeepsCase",
     "\"Mixed Case\".\"x\"",
     {{Kind::QuotedIdentifier, "Mixed Case"}, {Kind::Operator, "."}, {Kind::QuotedIdentifier, "x"}}},
    {"DoubledQuotes", "'it''s' ''''", {{Kind::String, "it's"}, {Kind::String, "'"}}},
    {"EmptyString", "''", {{Kind::String, ""}}},
    {"QQuoteBrackets", "q'[a'b]'", {{Kind::String, "a'b"}}},
    {"QQuoteBraces", "Q'{x}y}'", {{Kind::String, "x}y"}}},
    {"QQuoteParentheses", "q'(it's)'", {{Kind::String, "it's"}}},
    {"QQuoteAngles", "q'<a>b>'", {{Kind::String, "a>b"}}},
    {"QQuoteOtherDelimiter", "q'!don't!' q'#x#'", {{Kind::String, "don't"}, {Kind::String, "x"}}},
    {"NationalString", "N'abc' n'd''e'", {{Kind::String, "abc"}, {Kind::String, "d'e"}}},
    {"NationalQQuote", "nq'[z]'", {{Kind::String, "z"}}},
    {"IdentifiersStartingWithNOrQ",
     "nvl(q, n)",
     {{Kind::Identifier, "NVL"},
      {Kind::Operator, "("},
      {Kind::Identifier, "Q"},
      {Kind::Operator, ","},
      {Kind::Identifier, "N"},
      {Kind::Operator, ")"}}},
    {"LineComment", "a -- comment 'x\nb", {{Kind::Identifier, "A"}, {Kind::Identifier, "B", 2}}},
    {"BlockComment", "a /* x\ny */ b", {{Kind::Identifier, "A"}, {Kind::Identifier, "B", 2}}},
    {"MinusIsNotAComment",
     "a - b",
     {{Kind::Identifier, "A"}, {Kind::Operator, "-"}, {Kind::Identifier, "B"}}},
    {"BindVariables",
     ":name = :1 and :x_Y",
     {{Kind::BindVariable, "NAME"},
      {Kind::Operator, "="},
      {Kind::BindVariable, "1"},
      {Kind::Identifier, "AND"},
      {Kind::BindVariable, "X_Y"}}},
    {"Numbers",
     "12 1.5 .5 1e3 2.5E-2 7.",
     {{Kind::Number, "12"},
      {Kind::Number, "1.5"},
      {Kind::Number, ".5"},
      {Kind::Number, "1e3"},
      {Kind::Number, "2.5E-2"},
      {Kind::Number, "7."}}},
    {"RangeAfterNumber", "1..10", {{Kind::Number, "1"}, {Kind::Operator, ".."}, {Kind::Number, "10"}}},
    {"MultiCharOperators",
     "|| <> != ^= ~= <= >= => := ..",
     {{Kind::Operator, "||"},
      {Kind::Operator, "<>"},
      {Kind::Operator, "!="},
      {Kind::Operator, "^="},
      {Kind::Operator, "~="},
      {Kind::Operator, "<="},
      {Kind::Operator, ">="},
      {Kind::Operator, "=>"},
      {Kind::Operator, ":="},
      {Kind::Operator, ".."}}},
    {"SingleCharOperators",
     "+-*/=<>(),.;@%",
     {{Kind::Operator, "+"},
      {Kind::Operator, "-"},
      {Kind::Operator, "*"},
      {Kind::Operator, "/"},
      {Kind::Operator, "="},
      {Kind::Operator, "<>"},
      {Kind::Operator, "("},
      {Kind::Operator, ")"},
      {Kind::Operator, ","},
      {Kind::Operator, "."},
      {Kind::Operator, ";"},
      {Kind::Operator, "@"},
      {Kind::Operator, "%"}}},
    {"OuterJoinMarker",
     "a.x(+) = b ( + )",
     {{Kind::Identifier, "A"},
      {Kind::Operator, "."},
      {Kind::Identifier, "X"},
      {Kind::Operator, "(+)"},
      {Kind::Operator, "="},
      {Kind::Identifier, "B"},
      {Kind::Operator, "(+)"}}},
    {"PlusInsideParenthesesIsNotTheMarker",
     "(+1)",
     {{Kind::Operator, "("}, {Kind::Operator, "+"}, {Kind::Number, "1"}, {Kind::Operator, ")"}}},
    {"LinesAcrossStringsAndComments",
     "select 'a\nb',\n/* c\n\n*/ x\n-- d\nfrom t",
     {{Kind::Identifier, "SELECT"},
      {Kind::String, "a\nb"},
      {Kind::Operator, ",", 2},
      {Kind::Identifier, "X", 5},
      {Kind::Identifier, "FROM", 7},
      {Kind::Identifier, "T", 7}}},
    {"NoSpacesNeeded",
     "x:=1;",
     {{Kind::Identifier, "X"}, {Kind::Operator, ":="}, {Kind::Number, "1"}, {Kind::Operator, ";"}}},
};

// The lambda names each instance after its case, so a failure reports the case name rather than an
// index.
INSTANTIATE_TEST_SUITE_P(Tokenizer, TokenizeTest, ::testing::ValuesIn(tokenizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenizerTest, EndTokenCarriesTheLastLine) {
    std::vector<Token> tokens = tokenize("a\n\n");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].kind, Kind::End);
    EXPECT_EQ(tokens[1].line, 3);
    EXPECT_EQ(tokens[1].offset, 3u);
}

// Whitespace and a line comment produce no tokens, so only End remains.
TEST(TokenizerTest, EmptyTextGivesOnlyEnd) {
    std::vector<Token> tokens = tokenize("  -- nothing\n");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, Kind::End);
}

TEST(TokenizerTest, TextIsTheExactSource) {
    std::string sql = "Select \"Ab\" , q'[x]' from dual";
    std::vector<Token> tokens = tokenize(sql);
    // text keeps the source spelling, unlike value, which is upper-cased or unquoted.
    EXPECT_EQ(tokens[0].text, "Select");
    EXPECT_EQ(tokens[1].text, "\"Ab\"");
    EXPECT_EQ(tokens[3].text, "q'[x]'");
    // "Select " takes 7 characters, "\"Ab\" " takes 5 and ", " takes 2, so the q-quote starts at
    // 7+5+2 = 14.
    EXPECT_EQ(tokens[3].offset, 14u);
}

struct ErrorCase {
    const char* name;
    std::string sql;
    int code;
    int line;
};

class TokenizeErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TokenizeErrorTest, RaisesTheOracleError) {
    const ErrorCase& c = GetParam();
    try {
        tokenize(c.sql);
        // FAIL runs only if tokenize returns normally. An exception of any other type is not
        // caught here, and gtest reports it as a failure.
        FAIL() << "no error for " << c.sql;
    } catch (const oracle::OracleError& e) {
        EXPECT_EQ(e.code(), c.code) << e.message();
        EXPECT_EQ(e.line(), c.line) << e.message();
    }
}

const ErrorCase errorCases[] = {
    {"UnterminatedString", "select\n'abc from dual", 1756, 2},
    {"UnterminatedAfterDoubledQuote", "'it''s", 1756, 1},
    {"UnterminatedQQuote", "x\n\nq'[abc]", 1756, 3},
    {"UnterminatedQuotedIdentifier", "select \"abc", 1740, 1},
    {"ZeroLengthIdentifier", "select \"\" from t", 1741, 1},
    {"UnterminatedComment", "a\n/* b", 1742, 2},
    {"InvalidCharacter", "select a\n from t where b = ?", 911, 2},
};

INSTANTIATE_TEST_SUITE_P(Tokenizer, TokenizeErrorTest, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TokenizerTest, UnterminatedStringMessage) {
    try {
        tokenize("'abc");
        FAIL();
    } catch (const oracle::OracleError& e) {
        // The message is "ORA-" followed by the code padded to five digits, a colon, and the table
        // text.
        EXPECT_EQ(e.message(), "ORA-01756: quoted string not properly terminated");
    }
}

// A parser raises by code: the text comes from the error table, the line
// from the token the cursor is on (the End token past the range).
TEST(TokenCursorTest, ErrorsByCodeAtTheCurrentToken) {
    const std::vector<Token> tokens = tokenize("select x\nfrom\n");
    TokenCursor cursor(tokens);
    cursor.skip(2);  // FROM, on line 2
    const oracle::OracleError missing = cursor.error(905);
    EXPECT_EQ(missing.message(), "ORA-00905: missing keyword");
    EXPECT_EQ(missing.line(), 2);
    // The argument fills the message's placeholder, so the quoted name appears before the fixed
    // text.
    EXPECT_EQ(cursor.error(904, {"\"X\""}).message(), "ORA-00904: \"X\": invalid identifier");
    // Skipping five positions from FROM goes past the last token, and the error takes the End
    // token's line.
    cursor.skip(5);
    EXPECT_EQ(cursor.error(921).line(), tokens.back().line);
}

}  // namespace
}  // namespace orv::localdb
