// Where the replace dialog opens: its stored position when that still fits a
// screen, centred over the session window otherwise, never in a corner.
#include <gtest/gtest.h>

#include "session/logic/dialog_placement.h"

using orv::session::dialogPosition;
using orv::session::ScreenPoint;
using orv::session::ScreenRect;

// The dialog is 400×200 and the two screens sit side by side. Centring over the owner gives 100 +
// (800 − 400) / 2 = 300 and 100 + (600 − 200) / 2 = 300. A stored x of 1900 plus the 400 width
// crosses 1920, so that position is dropped. For the edge owner, the clamp to the first screen
// gives 1920 − 400 = 1520 and 1080 − 200 = 880.
TEST(DialogPlacement, StoredFittingPositionsStayAndOthersAreCentredOnTheOwnersScreen) {
    const std::vector<ScreenRect> twoScreens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const ScreenRect owner{100, 100, 800, 600};
    struct Case {
        const char* what;
        std::optional<ScreenPoint> stored;
        ScreenRect owner;
        ScreenPoint expected;
    } cases[] = {
        {"never stored: centred over the owner", std::nullopt, owner, {300, 300}},
        {"stored and fitting", ScreenPoint{50, 60}, owner, {50, 60}},
        {"stored on the second screen", ScreenPoint{2000, 100}, owner, {2000, 100}},
        {"stored off every screen", ScreenPoint{5000, 100}, owner, {300, 300}},
        {"stored half off the screen", ScreenPoint{1900, 100}, owner, {300, 300}},
        {"owner at the edge: kept on its screen", std::nullopt, {1700, 900, 300, 200}, {1520, 880}},
        {"owner on the second screen", std::nullopt, {2200, 200, 400, 400}, {2200, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogPosition(c.stored, 400, 200, c.owner, twoScreens), c.expected) << c.what;
}
