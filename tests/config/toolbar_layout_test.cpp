/*
 * Checks the text form of toolbar entries and the merge of a stored layout with the commands that
 * exist now. Each entry is a command name, or an empty name for a separator, plus an enabled flag.
 */
#include "config/toolbar_layout.h"

#include <gtest/gtest.h>

using namespace orv::config;

TEST(ToolbarLayoutTest, EntriesSurviveTheStoredText) {
    const std::vector<ToolbarEntry> entries{
        {QStringLiteral("A"), true}, {QString(), true}, {QStringLiteral("B"), false}, {QString(), false}};
    const QString text = encodeToolbarEntries(entries);
    // Entries are joined with commas, an empty name is written as "|" and a disabled entry is
    // prefixed with "~".
    EXPECT_EQ(text, QStringLiteral("A,|,~B,~|"));
    EXPECT_EQ(decodeToolbarEntries(text), entries);
}

TEST(ToolbarLayoutTest, StoredOrderIsKeptForCommandsThatStillExist) {
    const std::vector<ToolbarEntry> stored = decodeToolbarEntries(QStringLiteral("C,~A,Gone,|,A"));
    const std::vector<ToolbarEntry> merged =
        mergeToolbarEntries(stored, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // "Gone" is dropped and the second "A" is ignored, so the stored copy wins. "B" was never
    // stored, so it is appended enabled at the end.
    const std::vector<ToolbarEntry> expected{{QStringLiteral("C"), true},
                                             {QStringLiteral("A"), false},
                                             {QString(), true},
                                             {QStringLiteral("B"), true}};
    EXPECT_EQ(merged, expected);
}
