/*
 * Works out the layout of a printed session text. fromSettings builds the options from the print
 * settings, and the header and footer lines carry page placeholders that expandPagePlaceholders
 * fills. paginate cuts editor lines into rows and pages. The rest steps the preview zoom and turns
 * a print dialog's choice into a page range.
 */
#include "export/logic/print_layout.h"

#include <algorithm>

namespace orv::exporting {

TextPrintOptions TextPrintOptions::fromSettings(const config::PrintSettings& settings) {
    TextPrintOptions options;
    // The settings store black and white, so colours is its inverse.
    options.colours = !settings.blackAndWhite;
    options.highlight = settings.highlightInPrint;
    options.lineNumbers = settings.numberLines;
    options.footer = settings.showFooter;
    options.author = settings.author.toStdString();
    options.leftMm = settings.leftMargin;
    options.topMm = settings.topMargin;
    options.rightMm = settings.rightMargin;
    options.bottomMm = settings.bottomMargin;
    options.footerMm = settings.footerMargin;
    return options;
}

std::vector<PageTextItem> pageHeader(const std::string& mainCaption, const std::string& author) {
    std::vector<PageTextItem> items{{1, Alignment::Left, std::string(kHeaderLabel) + " - " + mainCaption}};
    if (!author.empty()) items.push_back({2, Alignment::Left, "Autor del documento: " + author});
    items.push_back({1, Alignment::Right, "Pag: $PAGENUM$ de $PAGECOUNT$"});
    return items;
}

std::vector<PageTextItem> pageFooter(bool showFooter) {
    if (!showFooter) return {};
    return {{1, Alignment::Right, "$PAGENUM$/$PAGECOUNT$"}};
}

std::string expandPagePlaceholders(std::string text, int page, int pageCount) {
    const std::pair<std::string, std::string> fields[] = {{"$PAGENUM$", std::to_string(page)},
                                                          {"$PAGECOUNT$", std::to_string(pageCount)}};
    for (const auto& [name, value] : fields)
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    return text;
}

std::vector<std::vector<PrintRow>> paginate(const std::vector<int>& lineLengths, int columns,
                                            int rowsPerPage) {
    // Clamping both to 1 keeps the row loop advancing and lets each page take at least one row.
    columns = std::max(columns, 1);
    rowsPerPage = std::max(rowsPerPage, 1);
    std::vector<std::vector<PrintRow>> pages(1);
    auto add = [&](const PrintRow& row) {
        // A page is opened only when a row arrives for a full one, so no empty trailing page
        // appears.
        if (static_cast<int>(pages.back().size()) == rowsPerPage) pages.emplace_back();
        pages.back().push_back(row);
    };
    for (int line = 0; line < static_cast<int>(lineLengths.size()); ++line) {
        const int length = lineLengths[static_cast<std::size_t>(line)];
        int start = 0;
        // The do-while gives an empty line one row of length 0; e.g. a 25-character line at 10
        // columns gives rows at 0, 10 and 20 of lengths 10, 10 and 5.
        do {
            add({line, start, std::min(columns, length - start)});
            start += columns;
        } while (start < length);
    }
    return pages;
}

Zoom zoomAfterClick(Zoom zoom, bool leftButton) {
    // Each branch leaves whole-page mode; e.g. 300 % doubles to 600 and is capped at 400, and the
    // other button halves the stored percent, so 90 gives 45 and 30 stays at 25.
    if (leftButton) return zoom.wholePage ? Zoom{false, 100} : Zoom{false, std::min(zoom.percent * 2, 400)};
    return Zoom{false, std::max(zoom.percent / 2, 25)};
}

std::optional<std::pair<int, int>> pagesToPrint(PrintChoice choice, int from, int to, int pageCount) {
    // A selection, or a document without pages, prints nothing.
    if (choice == PrintChoice::Selection || pageCount < 1) return std::nullopt;
    if (choice == PrintChoice::All) return std::pair{1, pageCount};
    // The range is clipped to the document: 0 to 99 on 5 pages prints 1 to 5, while 7 to 9 on 5
    // pages becomes 7 to 5 and prints nothing.
    from = std::max(from, 1);
    to = std::min(to, pageCount);
    if (from > to) return std::nullopt;
    return std::pair{from, to};
}

}  // namespace orv::exporting
