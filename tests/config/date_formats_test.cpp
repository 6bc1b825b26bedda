/*
 * These tests check that insertDateFormatElement splices an element into a format expression at
 * the caret and returns both the new text and a caret placed just after the insertion. They also
 * check that the kDateFormatElements table names no element twice and runs from "AM" to "YYYY".
 */
#include "config/date_formats.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orv::config;

TEST(DateFormatsTest, AnElementGoesInAtTheCaretAndTheCaretFollowsIt) {
    const struct {
        const char* before;
        int caret;
        const char* element;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"", 0, "DD", "DD", 2},           {"DD/YYYY", 3, "MM", "DD/MMYYYY", 5},
        {"DD/", 3, "YYYY", "DD/YYYY", 7}, {"HH24", 0, "DD ", "DD HH24", 3},
        {"DD", 99, "MM", "DDMM", 4},  // a caret past the end stands at the end
    };
    // For example, "DD/YYYY" with the caret at 3 and "MM" gives "DD/MMYYYY" with the caret at 3 +
    // 2 = 5. A caret of 99 on "DD" is taken as 2, so the result is "DDMM" with the caret at 4.
    for (const auto& c : cases) {
        const DateFormatInsertion result = insertDateFormatElement(c.before, c.caret, c.element);
        EXPECT_EQ(result.expression, QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(result.caret, c.caretAfter) << c.before;
    }
}

TEST(DateFormatsTest, TheElementTableHoldsEveryElementOnce) {
    QStringList seen;
    for (const DateFormatElement& e : kDateFormatElements) {
        EXPECT_FALSE(seen.contains(QString::fromLatin1(e.element))) << e.element;
        seen << QString::fromLatin1(e.element);
    }
    // The first and last entries pin down the table's order at both ends, not just its contents.
    EXPECT_EQ(seen.first(), QStringLiteral("AM"));
    EXPECT_EQ(seen.last(), QStringLiteral("YYYY"));
}
