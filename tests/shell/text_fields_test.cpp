#include "shell/logic/text_fields.h"

#include <gtest/gtest.h>

namespace orv::shell {
namespace {

TEST(CountFieldsTest, CountsSeparatorsPlusOneAndNothingForEmptyText) {
    EXPECT_EQ(CountFields(QString(), QStringLiteral(">")), 0);
    EXPECT_EQ(CountFields(QStringLiteral("abc"), QStringLiteral(">")), 1);
    EXPECT_EQ(CountFields(QStringLiteral("a>b>c"), QStringLiteral(">")), 3);
    EXPECT_EQ(CountFields(QStringLiteral(">>"), QStringLiteral(">")), 3);
    EXPECT_EQ(CountFields(QStringLiteral("a::b"), QStringLiteral("::")), 2);
    EXPECT_EQ(CountFields(QStringLiteral("abc"), QString()), 1);
}

struct GetFieldCase {
    const char* text;
    char separator;
    int n;
    const char* expected;
};

class GetFieldTest : public ::testing::TestWithParam<GetFieldCase> {};

TEST_P(GetFieldTest, GivesTheField) {
    const GetFieldCase& c = GetParam();
    EXPECT_EQ(GetField(QString::fromUtf8(c.text), QChar::fromLatin1(c.separator), c.n),
              QString::fromUtf8(c.expected))
        << "text \"" << c.text << "\" n " << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetFieldTest,
    ::testing::Values(GetFieldCase{"uno>dos", '>', 2, "dos"},           // text after the one ">"
                      GetFieldCase{"uno>dos", '>', 0, "uno"},           // n = 0 is the first field
                      GetFieldCase{"uno>dos", '>', 1, "uno"},           // as is n = 1
                      GetFieldCase{"uno dos", '>', 1, "uno dos"},       // separator absent
                      GetFieldCase{"uno dos", '>', 3, "uno dos"},       // separator absent, any n
                      GetFieldCase{"a>b>c", '>', 2, "b"},               // a middle field
                      GetFieldCase{"a>b>c", '>', 3, "c"},               // the last field
                      GetFieldCase{"a>b>c", '>', 7, "c"},               // fewer fields: the last
                      GetFieldCase{"a>b>", '>', 3, ""},                 // an empty last field
                      GetFieldCase{"a>>c", '>', 2, ""},                 // an empty middle field
                      GetFieldCase{"", '>', 2, ""},                     // empty text
                      GetFieldCase{"3 - sp_uno", '-', 2, " sp_uno"}));  // not trimmed

TEST(ReplaceAllTextTest, ReplacesEveryOccurrenceOnce) {
    EXPECT_EQ(
        ReplaceAllText(QStringLiteral("ed %fich y %fich"), QStringLiteral("%fich"), QStringLiteral("a.sql")),
        QStringLiteral("ed a.sql y a.sql"));
    // Replacements that contain the pattern are not scanned again.
    EXPECT_EQ(ReplaceAllText(QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaaa"));
    // Left to right, without overlaps.
    EXPECT_EQ(ReplaceAllText(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")),
              QStringLiteral("ba"));
    // Case-sensitive.
    EXPECT_EQ(ReplaceAllText(QStringLiteral("%FICH"), QStringLiteral("%fich"), QStringLiteral("x")),
              QStringLiteral("%FICH"));
    EXPECT_EQ(ReplaceAllText(QStringLiteral("abc"), QStringLiteral("b"), QString()), QStringLiteral("ac"));
    // An empty pattern changes nothing (it would otherwise insert between every character).
    EXPECT_EQ(ReplaceAllText(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

struct WildcardCase {
    const char* text;
    const char* pattern;
    bool matches;
};

class MatchesWildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(MatchesWildcardTest, MatchesTheWholeText) {
    const WildcardCase& c = GetParam();
    EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
        << "text \"" << c.text << "\" pattern \"" << c.pattern << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchesWildcardTest,
    ::testing::Values(WildcardCase{"notepad %fich", "*%fich*", true}, WildcardCase{"%fich", "*%fich*", true},
                      WildcardCase{"a %fich b", "*%fich*", true}, WildcardCase{"%FICH", "*%fich*", false},
                      WildcardCase{"", "*", true}, WildcardCase{"", "", true}, WildcardCase{"", "?", false},
                      WildcardCase{"", "a", false}, WildcardCase{"a", "", false},
                      WildcardCase{"cualquier cosa", "*", true},
                      WildcardCase{"Sin titulo3", "Sin titulo*", true},
                      WildcardCase{"sin titulo3", "Sin titulo*", false}, WildcardCase{"x.tpl", "*.tpl", true},
                      WildcardCase{"x.tplx", "*.tpl", false},  // the whole text must match
                      WildcardCase{"abc", "a?c", true}, WildcardCase{"ac", "a?c", false},
                      WildcardCase{"ñá", "??", true},    // one character each, not one byte
                      WildcardCase{"a𝄞b", "a?b", true},  // a character beyond 16 bits
                      WildcardCase{"mississippi", "*sip*", true},
                      WildcardCase{"mississippi", "m*iss*ppi", true},
                      WildcardCase{"mississippi", "m*x*", false}, WildcardCase{"abcabd", "*abd", true},
                      WildcardCase{"ab", "a**b", true}));

TEST(MatchesWildcardTest, ManyStarsOnALongText) {
    // A matcher that backtracks over every "*" in turn would not finish here.
    const QString text(400, u'a');
    EXPECT_FALSE(MatchesWildcard(text, QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")));
    EXPECT_TRUE(MatchesWildcard(text + u'b', QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")));
}

}  // namespace
}  // namespace orv::shell
