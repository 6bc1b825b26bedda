/*
 * Checks two editor helpers: bookmarkToggle, which decides whether a bookmark is set at the caret
 * or cleared, and offsetPanelText, which gives the status text for the caret's distance in lines
 * from a marker.
 */
#include "session/logic/editor_marks.h"

#include <gtest/gtest.h>

namespace orv::session {
namespace {

TEST(BookmarkToggleTest, TogglingTwiceAtTheCaretSetsAndClearsAndElsewhereMoves) {
    std::optional<TextPosition> bookmark3;
    const TextPosition caret{4, 7};
    ASSERT_EQ(bookmarkToggle(bookmark3, caret), BookmarkToggle::SetAtCaret);
    bookmark3 = caret;
    EXPECT_EQ(bookmarkToggle(bookmark3, caret), BookmarkToggle::Clear);
    // Same line, other column: the bookmark moves.
    EXPECT_EQ(bookmarkToggle(bookmark3, TextPosition{4, 2}), BookmarkToggle::SetAtCaret);
    // Only an exact match of line and column clears the bookmark; a different line moves it.
    EXPECT_EQ(bookmarkToggle(bookmark3, TextPosition{9, 7}), BookmarkToggle::SetAtCaret);
}

TEST(OffsetPanelTextTest, CountsLinesFromTheMarker) {
    // The marker on line 10 (0-based 9).
    EXPECT_EQ(offsetPanelText(9, 13), "Offset: 5");
    // The marker's own line counts as 1, so 9 to 13 gives 13 - 9 + 1 = 5, and a caret above the
    // marker gives empty text.
    EXPECT_EQ(offsetPanelText(9, 9), "Offset: 1");
    EXPECT_EQ(offsetPanelText(9, 8), "");
    EXPECT_EQ(offsetPanelText(std::nullopt, 13), "");
}

}  // namespace
}  // namespace orv::session
