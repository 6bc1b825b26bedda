/*
 * Lays out styled text for a printer. The constructor splits runs into lines, drops carriage
 * returns and expands tabs. geometry() derives the header, text and footer boxes and a character
 * grid from the paper and the options, pages() has paginate wrap the line lengths into rows per
 * page, and paint draws the chosen pages. pageCount and paint both recompute geometry and
 * pagination from the printer, so they agree for the same printer settings. Each character gets
 * the advance of 'M'.
 */
#include "export/ui/text_print_document.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace orv::exporting {

namespace {

// Converts at 25.4 mm per inch: at 600 dpi, 10 mm is about 236.2 device pixels.
double mm(const QPrinter& printer, double millimetres) {
    return millimetres * printer.resolution() / 25.4;
}

// The sans-serif style hint steers font substitution when the named font is missing.
QFont headerFont() {
    QFont font(QString::fromLatin1(TextPrintOptions::kHeaderFont), TextPrintOptions::kHeaderPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Splits the runs at line ends into lines, expanding tabs.
void appendRunText(std::vector<StyledRun>& runs, QString& line, const StyledRun& style,
                   const QString& piece) {
    // The tab's column counts the text already on the line plus what this piece has expanded so
    // far. With a tab width of 4, a tab at column 5 adds 3 spaces and reaches column 8.
    QString expanded;
    for (QChar c : piece) {
        if (c == QLatin1Char('\t')) {
            const qsizetype column = line.size() + expanded.size();
            expanded +=
                QString(TextPrintOptions::kTabWidth - column % TextPrintOptions::kTabWidth, QLatin1Char(' '));
        } else {
            expanded += c;
        }
    }
    // An empty piece adds no run, so a run that ends at a line break leaves no empty run behind.
    if (expanded.isEmpty()) return;
    StyledRun run = style;
    run.text = expanded.toStdString();
    runs.push_back(std::move(run));
    line += expanded;
}

}  // namespace

// All lengths are device pixels of the printer, measured from the paper's edge.
struct TextPrintDocument::Geometry {
    QRectF header;  // the shaded box
    QRectF text;    // the rows
    QRectF footer;  // below the footer line
    double rowHeight = 0;
    double charWidth = 0;
    double numberWidth = 0;  // room of the line numbers, 0 without them
    int columns = 1;
    int rowsPerPage = 1;
};

TextPrintDocument::TextPrintDocument(const std::vector<StyledRun>& runs, const QFont& textFont,
                                     TextPrintOptions options, std::vector<PageTextItem> header,
                                     std::vector<PageTextItem> footer)
    : textFont_(textFont),
      options_(std::move(options)),
      header_(std::move(header)),
      footer_(std::move(footer)) {
    // The first line exists before any run, so the first piece always has a line to join; each
    // '\n' then opens the next one.
    lines_.emplace_back();
    for (const StyledRun& run : runs) {
        const QString text = QString::fromStdString(run.text);
        qsizetype start = 0;
        // Using <= lets a text ending in '\n' pass once more with start equal to the size. For
        // "a\n" the pieces are "a", which ends a line, and then "", which adds nothing and stops,
        // so the next run continues on the new line.
        while (start <= text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            const bool lineEnd = end >= 0;
            if (!lineEnd) end = text.size();
            QString piece = text.mid(start, end - start);
            // A CRLF ending leaves a '\r' before the '\n', and it is removed here.
            if (piece.endsWith(QLatin1Char('\r'))) piece.chop(1);
            appendRunText(lines_.back().runs, lines_.back().text, run, piece);
            if (!lineEnd) break;
            lines_.emplace_back();
            start = end + 1;
        }
    }
    // A final line break opens no line of its own.
    if (lines_.size() > 1 && lines_.back().text.isEmpty()) lines_.pop_back();
}

TextPrintDocument::Geometry TextPrintDocument::geometry(QPrinter& printer) const {
    // With the full page set, paperRect starts at the paper's edge, so every margin below is
    // subtracted by hand.
    printer.setFullPage(true);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    Geometry g;
    const QFontMetricsF headerMetrics(headerFont(), &printer);
    const double left = mm(printer, options_.leftMm);
    const double right = paper.width() - mm(printer, options_.rightMm);
    const double pad = mm(printer, 0.5) + headerMetrics.height() * 0.2;
    // The header's height in lines is the highest 1-based line number among its items, since
    // paintPageTexts places an item at (line - 1) line heights.
    const int headerLines =
        header_.empty() ? 0 : std::max_element(header_.begin(), header_.end(), [](auto& a, auto& b) {
                                  return a.line < b.line;
                              })->line;
    const double headerTop = mm(printer, TextPrintOptions::kHeaderMm);
    g.header = QRectF(left, headerTop, right - left, headerLines * headerMetrics.height() + 2 * pad);
    // Text starts at the top margin or 3 mm below the header box, whichever is lower.
    const double textTop = std::max(mm(printer, options_.topMm), g.header.bottom() + mm(printer, 3));
    const double footerHeight = footer_.empty() ? 0 : headerMetrics.height() + pad;
    // The footer box sits footerMm above the paper's bottom; with a footer, the text must end 2 mm
    // above it, even if the bottom margin allows more.
    const double footerTop = paper.height() - mm(printer, options_.footerMm) - footerHeight;
    double textBottom = paper.height() - mm(printer, options_.bottomMm);
    if (!footer_.empty()) textBottom = std::min(textBottom, footerTop - mm(printer, 2));
    g.footer = QRectF(left, footerTop, right - left, footerHeight);

    const QFontMetricsF metrics(textFont_, &printer);
    g.rowHeight = metrics.lineSpacing();
    // Clamped to at least one pixel so the column division below never divides by zero.
    g.charWidth = std::max(metrics.horizontalAdvance(QLatin1Char('M')), 1.0);
    if (options_.lineNumbers) {
        // At least 5 digits, plus one character of gap: for 123456 lines, 6 digits give 7
        // character widths.
        const int digits = std::max(5, static_cast<int>(QString::number(lines_.size()).size()));
        g.numberWidth = (digits + 1) * g.charWidth;
    }
    // The text box is at least one row high, so a page holds a row even when the margins overlap.
    g.text = QRectF(left, textTop, right - left, std::max(textBottom - textTop, g.rowHeight));
    // For example, a width of 4000 px, no line numbers and a character width of 50 px give 80
    // columns.
    g.columns = std::max(1, static_cast<int>((g.text.width() - g.numberWidth) / g.charWidth));
    g.rowsPerPage = std::max(1, static_cast<int>(g.text.height() / g.rowHeight));
    return g;
}

std::vector<std::vector<PrintRow>> TextPrintDocument::pages(const Geometry& g) const {
    std::vector<int> lengths;
    lengths.reserve(lines_.size());
    for (const Line& line : lines_)
        lengths.push_back(static_cast<int>(line.text.size()));
    // paginate receives only character counts, so the wrapping depends on the line lengths and not
    // on the text or its styles.
    return paginate(lengths, g.columns, g.rowsPerPage);
}

int TextPrintDocument::pageCount(QPrinter& printer) const {
    return static_cast<int>(pages(geometry(printer)).size());
}

// Each item is drawn on its own 1-based line inside the area, indented 2 mm on both sides, with
// the page placeholders expanded. The painter's device must be a QPrinter, because it is cast to
// one.
void TextPrintDocument::paintPageTexts(QPainter& painter, const std::vector<PageTextItem>& items,
                                       const QRectF& area, int page, int pageCount) const {
    painter.setFont(headerFont());
    painter.setPen(Qt::black);
    const double lineHeight = QFontMetricsF(headerFont(), painter.device()).height();
    const double indent = mm(static_cast<QPrinter&>(*painter.device()), 2);
    for (const PageTextItem& item : items) {
        const QRectF line(area.left() + indent, area.top() + (item.line - 1) * lineHeight,
                          area.width() - 2 * indent, lineHeight);
        const Qt::Alignment align =
            (item.alignment == Alignment::Left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        painter.drawText(line, align,
                         QString::fromStdString(expandPagePlaceholders(item.text, page, pageCount)));
    }
}

void TextPrintDocument::paintPage(QPainter& painter, const Geometry& g, const std::vector<PrintRow>& rows,
                                  int page, int pageCount) const {
    auto& printer = static_cast<QPrinter&>(*painter.device());
    if (!header_.empty()) {
        painter.setPen(QPen(Qt::black, mm(printer, 0.2)));
        painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
        painter.drawRect(g.header);
        // This centres the header lines in the box: the box height minus the lines' height,
        // halved, which is the pad that geometry() added.
        const double pad =
            (g.header.height() - QFontMetricsF(headerFont(), &printer).height() *
                                     std::max_element(header_.begin(), header_.end(),
                                                      [](auto& a, auto& b) { return a.line < b.line; })
                                         ->line) /
            2;
        paintPageTexts(painter, header_, g.header.adjusted(0, pad, 0, -pad), page, pageCount);
    }
    if (!footer_.empty()) {
        painter.setPen(QPen(Qt::black, mm(printer, 0.2)));
        painter.drawLine(g.footer.topLeft(), g.footer.topRight());
        // The footer text takes the bottom line height of the footer box, below the rule drawn at
        // its top.
        paintPageTexts(
            painter, footer_,
            g.footer.adjusted(0, g.footer.height() - QFontMetricsF(headerFont(), &printer).height(), 0, 0),
            page, pageCount);
    }

    const QFontMetricsF metrics(textFont_, &printer);
    double y = g.text.top();
    for (const PrintRow& row : rows) {
        const double baseline = y + metrics.ascent();
        // Only the first row of a wrapped line is numbered, right-aligned so the number ends one
        // character before the text column.
        if (options_.lineNumbers && row.first()) {
            painter.setFont(textFont_);
            painter.setPen(options_.colours ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
            const QString number = QString::number(row.line + 1);
            painter.drawText(
                QPointF(g.text.left() + g.numberWidth - g.charWidth - number.size() * g.charWidth, baseline),
                number);
        }
        const Line& line = lines_[static_cast<std::size_t>(row.line)];
        int column = 0;
        for (const StyledRun& run : line.runs) {
            const QString text = QString::fromStdString(run.text);
            // column follows the run's place in the line, and the run is cut to the row's window.
            // For a run over columns 10 to 20 and a row from 16 to 32, characters 16 to 20 are
            // drawn at the row's left edge.
            const int runStart = column, runEnd = column + static_cast<int>(text.size());
            column = runEnd;
            const int from = std::max(runStart, row.start), to = std::min(runEnd, row.start + row.length);
            if (from >= to) continue;
            QFont font = textFont_;
            if (options_.highlight) {
                font.setBold(run.bold);
                font.setItalic(run.italic);
                font.setUnderline(run.underline);
            }
            painter.setFont(font);
            // Colour needs both highlight and colours; with highlight alone the runs print black
            // but keep their font flags.
            const bool coloured = options_.highlight && options_.colours;
            painter.setPen(
                coloured ? QColor((run.colour >> 16) & 0xFF, (run.colour >> 8) & 0xFF, run.colour & 0xFF)
                         : QColor(Qt::black));
            painter.drawText(
                QPointF(g.text.left() + g.numberWidth + (from - row.start) * g.charWidth, baseline),
                text.mid(from - runStart, to - from));
        }
        y += g.rowHeight;
    }
}

void TextPrintDocument::paint(QPrinter& printer, QPainter& painter, int from, int to) const {
    const Geometry g = geometry(printer);
    const std::vector<std::vector<PrintRow>> all = pages(g);
    const int count = static_cast<int>(all.size());
    // The requested range is clamped to the existing pages, so a range beyond the end paints
    // nothing, and newPage comes only between pages because painting begins on the printer's
    // current page.
    from = std::max(from, 1);
    to = std::min(to, count);
    for (int page = from; page <= to; ++page) {
        if (page > from) printer.newPage();
        paintPage(painter, g, all[static_cast<std::size_t>(page - 1)], page, count);
    }
}

}  // namespace orv::exporting
