/*
 * Checks where replacePromptPosition puts a 200 x 100 replace dialog for a 16-pixel line at 300,
 * over a table of window sizes.
 */
#include "session/logic/replace_prompt_placement.h"

#include <gtest/gtest.h>

namespace orv::session {
namespace {

struct PlacementCase {
    const char* what;
    ScreenRect window;
    ScreenPoint expected;
};

TEST(ReplacePromptPositionTest, KeepsTheDialogInsideTheWindowAndOffTheLine) {
    // A dialog of 200 x 100 and lines 16 pixels high: the line runs from 300 to 316.
    const PlacementCase cases[] = {
        {"wide and tall window", {0, 0, 1000, 900}, {300, 320}},
        {"window ending before the dialog would", {0, 0, 450, 900}, {250, 320}},
        {"window narrower than the dialog", {100, 0, 150, 900}, {75, 320}},
        {"line in the lower third", {0, 0, 1000, 450}, {300, 196}},
        {"line just above the lower third", {0, 0, 1000, 474}, {300, 320}},
    };
    // Traced: a window 450 high puts the line in its lower third, so the dialog goes above it at
    // 300 - 100 - 4 = 196; otherwise it sits 4 pixels under the line's end at 316.
    for (const PlacementCase& c : cases)
        EXPECT_EQ(replacePromptPosition(c.window, 200, 100, 16), c.expected) << c.what;
}

}  // namespace
}  // namespace orv::session
