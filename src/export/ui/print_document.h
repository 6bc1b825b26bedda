#pragma once

class QPainter;
class QPrinter;

namespace orv::exporting {

// Something the preview window shows and prints: laid out for a printer's
// paper and painted page by page.
class PrintDocument {
  public:
    virtual ~PrintDocument() = default;
    // The pages on that printer's paper.
    virtual int pageCount(QPrinter& printer) const = 0;
    // Paints pages from ... to (1-based, inclusive) on the printer, starting
    // on its current page.
    virtual void paint(QPrinter& printer, QPainter& painter, int from, int to) const = 0;
    // Prints pages from ... to on the printer (a painter of its own).
    void print(QPrinter& printer, int from, int to) const;
};

}  // namespace orv::exporting
