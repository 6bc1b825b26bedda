// The rules of printing a session text without a printer: header and footer
// lines, page placeholders, pagination, the preview's zoom clicks and the
// pages a print dialog's choice prints.
#include <gtest/gtest.h>

#include "export/logic/print_layout.h"
#include "export/logic/report_query.h"

namespace orv::exporting {
namespace {

TEST(PageHeader, NamesTheWindowTheAuthorAndThePage) {
    // The number in each item is 1 for the title and for the page text, and 2 for the author. The
    // title is prefixed with "Orvane - ".
    EXPECT_EQ(pageHeader("Orvane v 2.0 - SCOTT", "Ana"),
              (std::vector<PageTextItem>{{1, Alignment::Left, "Orvane - Orvane v 2.0 - SCOTT"},
                                         {2, Alignment::Left, "Autor del documento: Ana"},
                                         {1, Alignment::Right, "Pag: $PAGENUM$ de $PAGECOUNT$"}}));
    // No author: no author line.
    EXPECT_EQ(pageHeader("X", "").size(), 2u);
    EXPECT_EQ(pageFooter(true), (std::vector<PageTextItem>{{1, Alignment::Right, "$PAGENUM$/$PAGECOUNT$"}}));
    EXPECT_TRUE(pageFooter(false).empty());
}

TEST(PageHeader, PlaceholdersBecomeThePageAndTheCount) {
    EXPECT_EQ(expandPagePlaceholders("Pag: $PAGENUM$ de $PAGECOUNT$", 2, 12), "Pag: 2 de 12");
    // Every occurrence of a placeholder is replaced, not only the first one.
    EXPECT_EQ(expandPagePlaceholders("$PAGENUM$/$PAGENUM$", 7, 9), "7/7");
}

TEST(Paginate, CutsLongLinesIntoRowsAndRowsIntoPages) {
    // Lines of 0, 5 and 12 characters, 5 columns, 3 rows a page.
    const auto pages = paginate({0, 5, 12}, 5, 3);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 3u);
    EXPECT_EQ(pages[0][2].line, 2);
    EXPECT_EQ(pages[0][2].length, 5);
    ASSERT_EQ(pages[1].size(), 2u);
    EXPECT_EQ(pages[1][0].start, 5);
    EXPECT_EQ(pages[1][1].start, 10);
    EXPECT_EQ(pages[1][1].length, 2);
    // A row that continues a line started earlier reports first() as false.
    EXPECT_FALSE(pages[1][1].first());
    EXPECT_EQ(paginate({}, 80, 60).size(), 1u);  // an empty text is one empty page
}

TEST(PreviewZoom, ClicksFollowTheZoomRules) {
    struct Case {
        Zoom before;
        bool left;
        Zoom after;
    };
    // In order the cases show: whole page goes to 100 on a left click, a left click doubles,
    // doubling is capped at 400, and 400 stays. The other click halves, never going below 25: 45
    // would halve to 22.5 and gives 25.
    const Case cases[] = {
        {{true, 37}, true, {false, 100}},   {{false, 90}, true, {false, 180}},
        {{false, 300}, true, {false, 400}}, {{false, 400}, true, {false, 400}},
        {{false, 90}, false, {false, 45}},  {{false, 25}, false, {false, 25}},
        {{false, 45}, false, {false, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomAfterClick(c.before, c.left), c.after)
            << c.before.percent << (c.left ? " left" : " other");
}

TEST(PrintPages, TheDialogChoiceNamesThePages) {
    using Pages = std::optional<std::pair<int, int>>;
    // All ignores from and to and prints 1 to the page count. A range is cut at the last page
    // (4..9 of 5 gives 4..5). A range starting past the end, or a Selection, prints nothing.
    EXPECT_EQ(pagesToPrint(PrintChoice::All, 0, 0, 5), (Pages{{1, 5}}));
    EXPECT_EQ(pagesToPrint(PrintChoice::Range, 2, 3, 5), (Pages{{2, 3}}));
    EXPECT_EQ(pagesToPrint(PrintChoice::Range, 4, 9, 5), (Pages{{4, 5}}));
    EXPECT_EQ(pagesToPrint(PrintChoice::Range, 6, 9, 5), std::nullopt);
    EXPECT_EQ(pagesToPrint(PrintChoice::Selection, 1, 5, 5), std::nullopt);
}

TEST(PrintOptions, ComeFromThePrintSettings) {
    config::PrintSettings settings;
    // blackAndWhite true is expected to turn colours off. Each other setting maps to an option
    // with a different name.
    settings.blackAndWhite = true;
    settings.numberLines = false;
    settings.author = QStringLiteral("Ana");
    settings.leftMargin = 20;
    const TextPrintOptions options = TextPrintOptions::fromSettings(settings);
    EXPECT_FALSE(options.colours);
    EXPECT_FALSE(options.lineNumbers);
    EXPECT_EQ(options.author, "Ana");
    EXPECT_EQ(options.leftMm, 20);
}

TEST(ReportQuery, RunsOnlyAQueryEndingWithASemicolon) {
    using Lines = std::vector<std::string>;
    // Trailing empty and blank lines are dropped, the final semicolon is removed, and so are
    // spaces after it. Without a closing semicolon, or with only blank lines, no query is
    // returned.
    EXPECT_EQ(reportQueryLines({"select *", "from dept;", "", "  "}), (Lines{"select *", "from dept"}));
    EXPECT_EQ(reportQueryLines({"select * from dept;  "}), (Lines{"select * from dept"}));
    EXPECT_EQ(reportQueryLines({"select * from dept", ""}), std::nullopt);
    EXPECT_EQ(reportQueryLines({"", ""}), std::nullopt);
}

}  // namespace
}  // namespace orv::exporting
