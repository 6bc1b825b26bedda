/*
 * Prints a result set as a table: a bold header row of field names, then rows in two alternating
 * background colours, page after page. measureColumns counts each column's characters once at
 * construction, and geometry turns the counts into device widths for a given printer. geometry
 * also shrinks the table to the page area and works out rows per page and the page count. paint,
 * rowsPerPage and pageCount each recompute the geometry from the printer they get, so a page setup
 * change counts at the next call.
 */
#include "export/ui/grid_print_document.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "export/logic/cell_text.h"
#include "export/logic/encoded_output.h"

namespace orv::exporting {

namespace {

const QColor kHeaderBackground(0xD0, 0xDC, 0xEC);
const QColor kEvenRow(0xE3, 0xF0, 0xF9);
const QColor kOddRow(0xC6, 0xE0, 0xF2);

}  // namespace

// The layout for one printer: the printable area in device pixels, the row height, one width per
// printed column, rows per page and the page count, each at least one.
struct GridPrintDocument::Geometry {
    QRectF area;
    double rowHeight = 0;
    std::vector<double> widths;
    int rowsPerPage = 1;
    int pages = 1;
};

QFont GridPrintDocument::defaultFont() {
    QFont font(QStringLiteral("Arial"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Every field is printed, in result order.
GridPrintDocument::GridPrintDocument(std::shared_ptr<const oracle::ResultSet> rows, QFont font)
    : rows_(std::move(rows)), font_(std::move(font)) {
    for (int c = 0; c < rows_->fieldCount(); ++c)
        columns_.push_back(c);
    measureColumns();
}

// Named columns are printed in the order given, and names the result lacks are skipped. An empty
// list prints every field, while a non-empty list whose names all miss prints no columns.
GridPrintDocument::GridPrintDocument(std::shared_ptr<const oracle::ResultSet> rows,
                                     const std::vector<std::string>& columns)
    : rows_(std::move(rows)), font_(defaultFont()) {
    for (const std::string& name : columns)
        if (int c = rows_->fieldIndex(name); c >= 0) columns_.push_back(c);
    if (columns.empty())
        for (int c = 0; c < rows_->fieldCount(); ++c)
            columns_.push_back(c);
    measureColumns();
}

// For each printed column, the longest of its name and every cell, capped at 60: a name of 2 and a
// longest cell of 75 give 60. columnChars_ follows columns_ index for index, and scratch is a
// buffer cellText reuses.
void GridPrintDocument::measureColumns() {
    std::string scratch;
    for (int c : columns_) {
        std::size_t longest = utf8Length(rows_->fields()[static_cast<std::size_t>(c)].name);
        for (std::size_t r = 0; r < rows_->rowCount(); ++r)
            longest = std::max(longest, utf8Length(cellText(*rows_, r, c, scratch)));
        columnChars_.push_back(static_cast<int>(std::min<std::size_t>(longest, 60)));
    }
}

GridPrintDocument::Geometry GridPrintDocument::geometry(QPrinter& printer) const {
    Geometry g;
    // The paper less the margins of the page setup (the printer prints from
    // the paper's edge).
    const QPageLayout layout = printer.pageLayout();
    // The area starts as the full paper less the page setup's margins, in the printer's device
    // pixels.
    g.area = QRectF(layout.fullRectPixels(printer.resolution()))
                 .marginsRemoved(QMarginsF(layout.marginsPixels(printer.resolution())));
    const double pixelsPerMm = printer.resolution() / 25.4;
    // The header and footer bands come off the top and bottom: at 600 dpi a 10 mm header is about
    // 236 pixels.
    g.area.adjust(0, headerMm_ * pixelsPerMm, 0, -footerMm_ * pixelsPerMm);
    const QFontMetricsF metrics(font_, &printer);
    g.rowHeight = metrics.height() * 1.4;
    const QString sample = QStringLiteral("0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // An average character width taken from a mixed sample, so the character counts turn into
    // widths.
    const double charWidth = metrics.horizontalAdvance(sample) / sample.size();
    QFont bold = font_;
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold, &printer);
    double total = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const QString name =
            QString::fromStdString(rows_->fields()[static_cast<std::size_t>(columns_[i])].name);
        // A column is as wide as its characters plus two, or its bold name plus two characters,
        // whichever is wider: 10 characters at 50 pixels give 600 unless the name needs more.
        g.widths.push_back(
            std::max((columnChars_[i] + 2) * charWidth, boldMetrics.horizontalAdvance(name) + 2 * charWidth));
        total += g.widths.back();
    }
    // A table wider than the area is shrunk evenly to fit; a narrower one keeps its natural
    // widths.
    if (total > g.area.width())
        for (double& width : g.widths)
            width *= g.area.width() / total;
    // One row of the area goes to the header: a 6000 pixel area with 200 pixel rows holds 30 rows,
    // so 29 data rows.
    g.rowsPerPage = std::max(1, static_cast<int>(g.area.height() / g.rowHeight) - 1);
    const auto rows = static_cast<long long>(rows_->rowCount());
    // The page count rounds up and is at least one: no rows gives one page with just the header,
    // 58 rows at 29 per page give 2 pages, and 59 give 3.
    g.pages = std::max<long long>(1, (rows + g.rowsPerPage - 1) / g.rowsPerPage);
    return g;
}

// Negative bands count as zero.
void GridPrintDocument::setHeaderFooterMm(double headerMm, double footerMm) {
    headerMm_ = std::max(0.0, headerMm);
    footerMm_ = std::max(0.0, footerMm);
}

int GridPrintDocument::rowsPerPage(QPrinter& printer) const {
    return geometry(printer).rowsPerPage;
}

int GridPrintDocument::pageCount(QPrinter& printer) const {
    return geometry(printer).pages;
}

void GridPrintDocument::paint(QPrinter& printer, QPainter& painter, int from, int to) const {
    const Geometry g = geometry(printer);
    // The range is clamped to the document's pages; if from ends up past to, nothing is painted.
    from = std::max(from, 1);
    to = std::min(to, g.pages);
    QFont bold = font_;
    bold.setBold(true);
    const QFontMetricsF metrics(font_, &printer);
    const double pad = metrics.horizontalAdvance(QLatin1Char('n')) / 2;
    // The grid pen scales with resolution: 3 pixels at 600 dpi.
    const QPen gridPen(QColor(0xA0, 0xB8, 0xD8), printer.resolution() / 200.0);
    std::string scratch;

    // Paints one row across the printed columns: each cell is filled, outlined and given text
    // elided to its width less padding (at least 1). textOf supplies the text for a field index,
    // and number cells are right-aligned except in the header.
    auto paintRow = [&](double y, const QColor& background, const QFont& font, bool header, auto textOf) {
        double x = g.area.left();
        painter.setFont(font);
        const QFontMetricsF fontMetrics(font, &printer);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const int c = columns_[i];
            const double width = g.widths[i];
            const QRectF cell(x, y, width, g.rowHeight);
            painter.fillRect(cell, background);
            painter.setPen(gridPen);
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            const QString text =
                fontMetrics.elidedText(textOf(c), Qt::ElideRight, std::max(width - 2 * pad, 1.0));
            const bool number =
                !header && rows_->fields()[static_cast<std::size_t>(c)].type == oracle::FieldType::Number;
            painter.drawText(cell.adjusted(pad, 0, -pad, 0),
                             Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft), text);
            x += width;
        }
    };

    for (int page = from; page <= to; ++page) {
        // A new page is started only between pages, since the painter already stands on the first.
        if (page > from) printer.newPage();
        double y = g.area.top();
        paintRow(y, kHeaderBackground, bold, true, [&](int c) {
            return QString::fromStdString(rows_->fields()[static_cast<std::size_t>(c)].name);
        });
        y += g.rowHeight;
        // Page p shows rows from (p - 1) × rowsPerPage, capped at the row count: page 2 at 29 per
        // page holds rows 29 to 57.
        const std::size_t first =
            static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(g.rowsPerPage);
        const std::size_t last = std::min(rows_->rowCount(), first + static_cast<std::size_t>(g.rowsPerPage));
        for (std::size_t r = first; r < last; ++r) {
            // Colours follow the absolute row index, so the alternation carries on across pages.
            paintRow(y, r % 2 == 0 ? kEvenRow : kOddRow, font_, false, [&](int c) {
                const std::string_view text = cellText(*rows_, r, c, scratch);
                // The text is copied into a QString at once, before the next cellText call reuses
                // scratch.
                return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            });
            y += g.rowHeight;
        }
    }
}

}  // namespace orv::exporting
