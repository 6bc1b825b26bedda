/*
 * SplitLines splits at "\r\n", "\n" and "\r", adds no empty line after a final line end, and gives
 * nothing for empty text.
 */
#include "shell/logic/text_file.h"

#include <gtest/gtest.h>

namespace orv::shell {
namespace {

TEST(SplitLinesTest, SplitsAtEveryKindOfLineEnd) {
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\n\nb\n")),
              QStringList({"a", "", "b"}));  // no line after the last end
    EXPECT_EQ(SplitLines(QStringLiteral("\n")), QStringList({""}));
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}

}  // namespace
}  // namespace orv::shell
