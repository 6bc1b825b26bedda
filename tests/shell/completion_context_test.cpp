/*
 * Checks two completion helpers: the word at the end of the given text before the caret, and how
 * far the caret moves back after a completion text is inserted.
 */
#include "shell/logic/completion_context.h"

#include <gtest/gtest.h>

namespace orv::shell {
namespace {

// A "$" belongs to the word and letters outside ASCII count. One trailing dot or blank is stepped
// over before the word is taken.
TEST(CompletionWordBeforeCaretTest, TakesThePackageNameBeforeTheDot) {
    const struct {
        const char* line;
        const char* word;
    } cases[] = {
        {"  DBMS_OUTPUT.", "DBMS_OUTPUT"},
        {"x := dbms_lob.", "dbms_lob"},
        {"SELECT * FROM V$SESSION", "V$SESSION"},
        {"DBMS_OUTPUT.PUT", "PUT"},
        {"SELECT ", "SELECT"},
        // Only one separator is skipped.
        {"SELECT  ", ""},
        {"", ""},
        {".", ""},
        {"año.", "año"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompletionWordBeforeCaret(QString::fromUtf8(c.line)), QString::fromUtf8(c.word)) << c.line;
}

TEST(CaretShiftAfterCompletionTest, PutsTheCaretBetweenTheParenthesesOfACall) {
    // Only text ending in "();" moves the caret, by 2, the length of ");". A bare "()", a ";"
    // without parentheses, or a lone ")" gives 0.
    EXPECT_EQ(CaretShiftAfterCompletion(QStringLiteral("PUT_LINE();")), 2);
    EXPECT_EQ(CaretShiftAfterCompletion(QStringLiteral("NVL()")), 0);
    EXPECT_EQ(CaretShiftAfterCompletion(QStringLiteral("NEW_LINE;")), 0);
    EXPECT_EQ(CaretShiftAfterCompletion(QStringLiteral("SYSDATE")), 0);
    EXPECT_EQ(CaretShiftAfterCompletion(QStringLiteral(")")), 0);
}

}  // namespace
}  // namespace orv::shell
