/*
 * Tests parseCompletionItem, which splits a completion list line written as
 * "\image{n}\column{}name\style{-B}detail" into an image number, a name and a detail. It also
 * tests completionItemMatches, which keeps an item when its name starts with the typed text.
 */
#include "session/logic/completion_item.h"

#include <gtest/gtest.h>

namespace {

using orv::session::completionItemMatches;
using orv::session::parseCompletionItem;

// A line without mark-up is all name, with image -1. A non-numeric image number also gives -1. A
// later "\style{+B}" tag is dropped from the detail, which leaves "bc".
TEST(CompletionItemTest, ReadsImageNameAndDetailOfTheListMarkUp) {
    const struct {
        const char* item;
        int image;
        const char* name;
        const char* detail;
    } cases[] = {
        {"\\image{1}\\column{}NVL\\style{-B}(expr1, expr2): VARCHAR2;", 1, "NVL",
         "(expr1, expr2): VARCHAR2;"},
        {"\\image{0}\\column{}PUT_LINE\\style{-B}(texto VARCHAR2);", 0, "PUT_LINE", "(texto VARCHAR2);"},
        {"\\image{3}\\column{}USER\\style{-B}", 3, "USER", ""},
        {"\\image{2}\\column{}\\style{-B}", 2, "", ""},  // a blank line of the file
        {"PLAIN", -1, "PLAIN", ""},
        {"\\image{x}\\column{}A\\style{-B}b\\style{+B}c", -1, "A", "bc"},
    };
    for (const auto& c : cases) {
        const auto parts = parseCompletionItem(c.item);
        EXPECT_EQ(parts.image, c.image) << c.item;
        EXPECT_EQ(parts.name, c.name) << c.item;
        EXPECT_EQ(parts.detail, c.detail) << c.item;
    }
}

// "pu" matching "PUT_LINE" shows that case is ignored. Empty text matches any item, even one with
// an empty name. The typed text must be a prefix, so "LINE" and the longer "PUT_LINES" fail.
TEST(CompletionItemTest, KeepsItemsWhoseNameStartsWithTheTypedText) {
    const auto putLine = parseCompletionItem("\\image{0}\\column{}PUT_LINE\\style{-B}(item IN VARCHAR2);");
    const auto blank = parseCompletionItem("\\image{2}\\column{}\\style{-B}");
    EXPECT_TRUE(completionItemMatches(putLine, ""));
    EXPECT_TRUE(completionItemMatches(putLine, "pu"));
    EXPECT_TRUE(completionItemMatches(putLine, "PUT_LINE"));
    EXPECT_FALSE(completionItemMatches(putLine, "PUT_LINES"));
    EXPECT_FALSE(completionItemMatches(putLine, "LINE"));
    EXPECT_TRUE(completionItemMatches(blank, ""));
    EXPECT_FALSE(completionItemMatches(blank, "A"));
}

}  // namespace
