/*
 * Tests the recent-file list and the splash window. addRecentFile moves or adds a path to the top
 * of the list, and it takes the existence check as a parameter, so these tests need no real files.
 * The captions are numbered from zero and turn back into paths. The splash bar's position is
 * checked for each tick count, and the window closes on its last tick.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "shell/logic/recent_files.h"
#include "shell/ui/splash.h"

using namespace orv::shell;

namespace {
// Every path counts as existing except one whose text contains "gone".
bool existsExceptGone(const QString& path) {
    return !path.contains(QStringLiteral("gone"));
}
}  // namespace

TEST(RecentFiles, AddingPutsThePathOnTopOnce) {
    const QStringList before{QStringLiteral("/a.sql"), QStringLiteral("/b.sql"), QStringLiteral("/c.sql")};
    // A path already in the list moves to the top, and the others keep their order.
    EXPECT_EQ(addRecentFile(before, QStringLiteral("/b.sql"), existsExceptGone),
              (QStringList{QStringLiteral("/b.sql"), QStringLiteral("/a.sql"), QStringLiteral("/c.sql")}));
    EXPECT_EQ(addRecentFile(before, QStringLiteral("/d.sql"), existsExceptGone),
              (QStringList{QStringLiteral("/d.sql"), QStringLiteral("/a.sql"), QStringLiteral("/b.sql"),
                           QStringLiteral("/c.sql")}));
    // Comparison is exact: another spelling is another entry.
    EXPECT_EQ(addRecentFile(before, QStringLiteral("/A.sql"), existsExceptGone).size(), 4);
}

TEST(RecentFiles, APathThatNoLongerExistsLeavesTheList) {
    const QStringList before{QStringLiteral("/a.sql"), QStringLiteral("/gone.sql"), QStringLiteral("/c.sql")};
    // A path that fails the check is removed even when it is the one being added.
    EXPECT_EQ(addRecentFile(before, QStringLiteral("/gone.sql"), existsExceptGone),
              (QStringList{QStringLiteral("/a.sql"), QStringLiteral("/c.sql")}));
}

TEST(RecentFiles, CaptionsNumberFromZeroAndGiveThePathBack) {
    const QStringList files{QStringLiteral("/x/a.sql"), QStringLiteral("/y/b > c.sql")};
    // A caption is "index > path". The path "/y/b > c.sql" comes back whole, so only the first " >
    // " splits the caption.
    const QStringList captions = recentFileCaptions(files);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("0 > /x/a.sql"), QStringLiteral("1 > /y/b > c.sql")}));
    EXPECT_EQ(pathFromRecentFileCaption(captions[1]), QStringLiteral("/y/b > c.sql"));
    // A leading "&", as a menu mnemonic would add, is still accepted.
    EXPECT_EQ(pathFromRecentFileCaption(QStringLiteral("&0 > /x/a.sql")), QStringLiteral("/x/a.sql"));
}

TEST(Splash, BarFillsInSixtyTicks) {
    struct Case {
        int ticks;
        int position;
    } cases[] = {{0, 0}, {1, 1}, {3, 5}, {30, 50}, {59, 98}, {60, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(TFrmSplash::positionAfter(c.ticks), c.position) << c.ticks;
}

TEST(Splash, ClosesAtTheLastTick) {
    TFrmSplash splash;
    splash.show();
    // The ticks are given here: the window's own timer, started by show, would
    // add its own on a busy machine (drawing the bar can let it fire).
    auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer"));
    ASSERT_NE(timer, nullptr);
    // The timer is stopped so that only the explicit ticks below count.
    timer->stop();
    for (int i = 0; i < TFrmSplash::kTicks - 1; ++i)
        splash.tick();
    EXPECT_EQ(splash.result(), 0);
    // Only the kTicks-th tick accepts the dialog; before it the result is still 0.
    splash.tick();
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}
