#pragma once

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

#include "export/logic/print_layout.h"
#include "export/ui/text_print_document.h"

class QMenu;
class QPrintPreviewWidget;

namespace Ui {
class TFrmPreview;
}

namespace orv::exporting {

// The print preview "Previsualización de impresión": one for the whole run.
// It shows a session text as it will be printed, moves between its pages,
// zooms (the drop-down PopupMenu1, ActZoom for the whole page, a left click on
// the page to zoom in, any other click to zoom out) and prints it (ActImprimir:
// the print dialog with the page range 1 ... page count; "all" prints every
// page, a range prints those pages, a selection prints nothing). Its printer
// is the one the page setup ("Configurar impresora") changes; it may be a PDF
// file.
class TFrmPreview : public QDialog {
    Q_OBJECT
  public:
    // The one preview window of session texts, made on first use.
    static TFrmPreview& instance();
    // A preview of its own for a grid report ("Previsualización", maximised),
    // freed when closed; its page setup also sets the margins.
    static TFrmPreview* newReportPreview(std::shared_ptr<const PrintDocument> document);
    // Frees the preview window (at exit; tests).
    static void release();

    ~TFrmPreview() override;

    // What to show and print.
    void setDocument(std::shared_ptr<const PrintDocument> document);
    const PrintDocument& document() const { return *document_; }
    QPrinter& printer() { return printer_; }

    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);
    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom zoom);
    // A click on the page view with the left (true) or another button.
    void pageClicked(bool leftButton);
    // Redraws the pages (after the printer or the document changed).
    void refresh();

    // ActImprimir: the print dialog, then the pages chosen.
    void printWithDialog();
    // Prints the pages a print dialog's choice names on a printer.
    void printChoice(QPrinter& printer, PrintChoice choice, int from, int to) const;
    // The printer-setup dialog ("Configurar &impresora").
    void pageSetup();

    // What the print dialog answers: tests script it; by default it is the
    // real dialog. Returns false when cancelled.
    using PrintDialog =
        std::function<bool(QPrinter& printer, int pageCount, PrintChoice& choice, int& from, int& to)>;
    static void setPrintDialog(PrintDialog dialog);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TFrmPreview();
    void setReportMode();
    void buildZoomMenu();
    void updateNavigation();

    std::unique_ptr<Ui::TFrmPreview> ui_;
    QPrinter printer_{QPrinter::HighResolution};
    std::shared_ptr<const PrintDocument> document_ = std::make_shared<TextPrintDocument>();
    Zoom zoom_{false, 90};
    QMenu* zoomMenu_ = nullptr;
    bool reportMode_ = false;
};

}  // namespace orv::exporting
