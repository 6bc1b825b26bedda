#pragma once

#include <QFont>
#include <QString>
#include <vector>

#include "export/logic/html_report.h"
#include "export/logic/print_layout.h"
#include "export/ui/print_document.h"

class QPainter;
class QPrinter;

namespace orv::exporting {

// A session text ready to be printed: its highlighted lines, the header and
// footer, and the print options. Laid out for a printer's paper (pages of
// rows, long lines going on over rows) and painted page by page, the header
// in a shaded box and the footer over a line.
class TextPrintDocument : public PrintDocument {
  public:
    TextPrintDocument() = default;
    TextPrintDocument(const std::vector<StyledRun>& runs, const QFont& textFont, TextPrintOptions options,
                      std::vector<PageTextItem> header, std::vector<PageTextItem> footer);

    const TextPrintOptions& options() const { return options_; }
    const std::vector<PageTextItem>& header() const { return header_; }
    const std::vector<PageTextItem>& footer() const { return footer_; }

    int pageCount(QPrinter& printer) const override;
    // The page numbers printed are the document's.
    void paint(QPrinter& printer, QPainter& painter, int from, int to) const override;

  private:
    struct Line {
        QString text;                 // tabs expanded
        std::vector<StyledRun> runs;  // the styles over the text, in order; text lengths in characters
    };
    struct Geometry;
    Geometry geometry(QPrinter& printer) const;
    std::vector<std::vector<PrintRow>> pages(const Geometry& g) const;
    void paintPage(QPainter& painter, const Geometry& g, const std::vector<PrintRow>& rows, int page,
                   int pageCount) const;
    void paintPageTexts(QPainter& painter, const std::vector<PageTextItem>& items, const QRectF& area,
                        int page, int pageCount) const;

    std::vector<Line> lines_;
    QFont textFont_;
    TextPrintOptions options_;
    std::vector<PageTextItem> header_;
    std::vector<PageTextItem> footer_;
};

}  // namespace orv::exporting
