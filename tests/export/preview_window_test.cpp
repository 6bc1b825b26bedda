// The print preview over a session text: pages, navigation, zoom, printing a
// page range to a PDF file and the header set afresh for each print.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "config/program_folder.h"
#include "export/ui/frm_preview.h"
#include "export/ui/session_printing.h"
#include "support/temp_program_folder.h"

namespace orv::exporting {
namespace {

// A text of that many lines.
TextPrintDocument documentOfLines(int lines, TextPrintOptions options = {}) {
    // Line numbers start at 1, and each line ends in a newline, so a call with 300 gives 300 rows
    // from "select 1 from dual;" to "select 300 from dual;".
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text += "select " + std::to_string(i) + " from dual;\n";
    // All the text is one styled run in Courier New 10. The header names a window and the author
    // "Ana", and the footer asks for page numbers.
    return TextPrintDocument({StyledRun{text}}, QFont(QStringLiteral("Courier New"), 10), options,
                             pageHeader("Orvane v 2.0", "Ana"), pageFooter(true));
}

// The PDF bytes are read as Latin-1 and page objects are counted. "[^s]" skips the "/Pages" tree
// nodes. The result is -1 when the file cannot be opened, for instance when no print wrote it.
int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(
        QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class PreviewTest : public ::testing::Test {
  protected:
    // Each test gets its own temporary program folder, and TearDown sets an empty path again.
    void SetUp() override { config::ProgramFolder::setPath(folder_.path()); }
    void TearDown() override {
        // The preview is reached through instance(). Releasing it and removing the dialog hook
        // keeps one test's window and dialog out of the next test.
        TFrmPreview::release();
        TFrmPreview::setPrintDialog(nullptr);
        config::ProgramFolder::setPath(QString());
    }

    // findChild returns null when no child has that object name, so a renamed action makes the
    // caller dereference null.
    QAction* action(const char* name) {
        return TFrmPreview::instance().findChild<QAction*>(QString::fromLatin1(name));
    }

    test::TempProgramFolder folder_;
    // This folder receives the PDFs the print test writes, and it is removed with the fixture.
    QTemporaryDir out_;
};

TEST_F(PreviewTest, NavigatesBetweenPagesWithinTheDocument) {
    TFrmPreview& preview = TFrmPreview::instance();
    preview.setDocument(std::make_shared<TextPrintDocument>(documentOfLines(300)));
    preview.show();
    const int count = preview.pageCount();
    // At least three pages are needed so that the second page, the last page and the one before
    // the last are all different from the first.
    ASSERT_GE(count, 3);
    EXPECT_EQ(preview.currentPage(), 1);
    // On the first page "previous" is disabled, and on the last page "next" is disabled.
    EXPECT_FALSE(action("ActPaginaAnterior")->isEnabled());
    action("ActPaginaSiguiente")->trigger();
    EXPECT_EQ(preview.currentPage(), 2);
    action("ActUltimaPagina")->trigger();
    EXPECT_EQ(preview.currentPage(), count);
    EXPECT_FALSE(action("ActPaginaSiguiente")->isEnabled());
    action("ActPaginaAnterior")->trigger();
    EXPECT_EQ(preview.currentPage(), count - 1);
    action("ActPrimeraPagina")->trigger();
    EXPECT_EQ(preview.currentPage(), 1);
    preview.close();
}

TEST_F(PreviewTest, ZoomFollowsTheMenuAndTheClicks) {
    TFrmPreview& preview = TFrmPreview::instance();
    preview.setDocument(std::make_shared<TextPrintDocument>(documentOfLines(10)));
    // A newly set document starts at 90 %, not at whole page.
    EXPECT_EQ(preview.zoom(), (Zoom{false, 90}));
    preview.findChild<QAction*>(QStringLiteral("MIZoom25"))->trigger();
    // A click other than a left click halves the zoom, but never below 25.
    preview.pageClicked(false);
    EXPECT_EQ(preview.zoom(), (Zoom{false, 25}));  // right click at 25 % stays there
    action("ActZoom")->trigger();
    EXPECT_TRUE(preview.zoom().wholePage);
    // A left click on a whole-page view gives 100 %, as in the zoomAfterClick case {true, 37}.
    preview.pageClicked(true);
    EXPECT_EQ(preview.zoom(), (Zoom{false, 100}));
}

TEST_F(PreviewTest, PrintsTheChosenPagesToPdf) {
    TFrmPreview& preview = TFrmPreview::instance();
    preview.setDocument(std::make_shared<TextPrintDocument>(documentOfLines(300)));
    const QString path = out_.filePath(QStringLiteral("paginas.pdf"));
    // The hook stands in for the dialog. It fills the printer, the choice and from/to through its
    // reference parameters, and here it returns true and the print goes ahead.
    TFrmPreview::setPrintDialog(
        [&](QPrinter& printer, int pageCount, PrintChoice& choice, int& from, int& to) {
            EXPECT_GE(pageCount, 5);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            // With the range 2 to 3 the PDF must hold exactly two pages.
            choice = PrintChoice::Range;
            from = 2;
            to = 3;
            return true;
        });
    action("ActImprimir")->trigger();
    EXPECT_EQ(pdfPageCount(path), 2);

    // "All" prints every page; a selection prints nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString all = out_.filePath(QStringLiteral("todo.pdf"));
    printer.setOutputFileName(all);
    // printChoice prints without any dialog. With All, from and to are ignored, and the page count
    // must match the document's own count for the same printer.
    preview.printChoice(printer, PrintChoice::All, 0, 0);
    EXPECT_EQ(pdfPageCount(all), preview.document().pageCount(printer));
    const QString none = out_.filePath(QStringLiteral("nada.pdf"));
    printer.setOutputFileName(none);
    // Selection prints no page, so no file is created.
    preview.printChoice(printer, PrintChoice::Selection, 1, 2);
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(PreviewTest, LongLinesGoOnOverRowsAndSmallerMarginsHoldMore) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    TextPrintOptions wide;
    // Top and bottom margins of 50 mm leave fewer rows per page than the default options, so the
    // same 300 lines need more pages.
    wide.topMm = wide.bottomMm = 50;
    TextPrintOptions narrow;
    EXPECT_GT(documentOfLines(300, wide).pageCount(printer), documentOfLines(300, narrow).pageCount(printer));
    // A single 2000-character line with an empty header and footer wraps over several rows and
    // still fits on one page.
    const TextPrintDocument longLine({StyledRun{std::string(2000, 'x')}},
                                     QFont(QStringLiteral("Courier New"), 10), narrow, {}, {});
    EXPECT_EQ(longLine.pageCount(printer), 1);
}

}  // namespace
}  // namespace orv::exporting
