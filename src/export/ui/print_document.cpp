#include "export/ui/print_document.h"

#include <QPainter>
#include <QPrinter>

namespace orv::exporting {

void PrintDocument::print(QPrinter& printer, int from, int to) const {
    printer.setFullPage(true);  // the documents place everything from the paper's edge
    QPainter painter(&printer);
    paint(printer, painter, from, to);
}

}  // namespace orv::exporting
