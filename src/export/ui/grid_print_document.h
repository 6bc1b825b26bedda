#pragma once

#include <QFont>
#include <memory>
#include <vector>

#include "export/ui/print_document.h"
#include "oracle/result_set.h"

namespace orv::exporting {

// A result grid as a printed report: on each page, within the printer's
// margins, a bold shaded header row with the column names and as many rows
// as fit, in the grid's alternating colours. Columns are as wide as their
// longest text; when they do not fit the page's width they are narrowed in
// proportion and long texts are cut with an ellipsis. No caption, no footers.
class GridPrintDocument : public PrintDocument {
  public:
    explicit GridPrintDocument(std::shared_ptr<const oracle::ResultSet> rows, QFont font = defaultFont());
    // Only the columns of those names, in that order (unknown names are
    // left out; no names: every column).
    GridPrintDocument(std::shared_ptr<const oracle::ResultSet> rows, const std::vector<std::string>& columns);

    static QFont defaultFont();

    // The page's header and footer bands, inside the margins: the rows are
    // printed between them. Both are 0 unless set.
    void setHeaderFooterMm(double headerMm, double footerMm);
    // How many result rows a page holds below its header row.
    int rowsPerPage(QPrinter& printer) const;

    int pageCount(QPrinter& printer) const override;
    void paint(QPrinter& printer, QPainter& painter, int from, int to) const override;

  private:
    struct Geometry;
    Geometry geometry(QPrinter& printer) const;

    std::shared_ptr<const oracle::ResultSet> rows_;
    QFont font_;
    double headerMm_ = 0;
    double footerMm_ = 0;
    void measureColumns();
    std::vector<int> columns_;      // the result's columns printed, in order
    std::vector<int> columnChars_;  // the longest text of each printed column, in characters
};

}  // namespace orv::exporting
