#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"

namespace orv::exporting {

// How a session text is printed: what the configuration sets (colours,
// highlighting, line numbers, footer, author, margins) over the fixed page
// layout. The configuration dialog applies its settings through fromSettings.
struct TextPrintOptions {
    bool colours = true;      // off: black and white
    bool highlight = true;    // font styles of the highlighting (bold, italic, underline)
    bool lineNumbers = true;  // printed inside the text area
    bool footer = true;       // the footer line "n/N" with a line frame
    std::string author;       // "Autor del documento: " line when not empty
    // Margins in millimetres; the header sits headerMm from the top edge.
    int leftMm = 15, topMm = 15, rightMm = 15, bottomMm = 15, footerMm = 15;
    static constexpr int kHeaderMm = 15;
    static constexpr int kTabWidth = 2;
    static constexpr const char* kHeaderFont = "Arial";
    static constexpr int kHeaderPointSize = 10;

    static TextPrintOptions fromSettings(const config::PrintSettings& settings);
};

enum class Alignment { Left, Right };

// One line of the page header or footer; the text may hold "$PAGENUM$" and
// "$PAGECOUNT$".
struct PageTextItem {
    int line = 1;
    Alignment alignment = Alignment::Left;
    std::string text;
    bool operator==(const PageTextItem&) const = default;
};

// The fixed label before " - " in the first header line.
inline constexpr const char* kHeaderLabel = "Orvane";

// The header of a printed session text: the label and the main window's
// caption, the author (when there is one), "Pag: $PAGENUM$ de $PAGECOUNT$".
std::vector<PageTextItem> pageHeader(const std::string& mainCaption, const std::string& author);
// The footer: "$PAGENUM$/$PAGECOUNT$" on the right, or nothing.
std::vector<PageTextItem> pageFooter(bool showFooter);

// The text with "$PAGENUM$" and "$PAGECOUNT$" replaced.
std::string expandPagePlaceholders(std::string text, int page, int pageCount);

// One printed row: a stretch of an editor line (long lines go on over rows).
struct PrintRow {
    int line = 0;    // 0-based editor line
    int start = 0;   // first character of the line on this row
    int length = 0;  // characters on this row
    bool first() const { return start == 0; }
};

// Cuts lines of the given lengths (in characters) into rows of at most
// `columns` characters and the rows into pages of `rowsPerPage`. An empty
// text makes one empty page.
std::vector<std::vector<PrintRow>> paginate(const std::vector<int>& lineLengths, int columns,
                                            int rowsPerPage);

// The preview's zoom: whole page, or a percentage.
struct Zoom {
    bool wholePage = false;
    int percent = 90;
    bool operator==(const Zoom&) const = default;
};
// A click on the page view: the left button goes from whole page to 100 %,
// else doubles up to 400 %; any other button halves (integer division), at
// least 25 %.
Zoom zoomAfterClick(Zoom zoom, bool leftButton);

// The pages a print dialog's choice prints: all of them, or the range from
// `from` to `to` kept inside 1 ... pageCount; nothing for a selection or an
// empty range.
enum class PrintChoice { All, Range, Selection };
std::optional<std::pair<int, int>> pagesToPrint(PrintChoice choice, int from, int to, int pageCount);

}  // namespace orv::exporting
