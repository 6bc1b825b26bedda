/*
 * Serves as the print preview in two kinds: one shared dialog for session texts (instance and
 * release, kept in a function-local static pointer) and self-deleting report previews from
 * newReportPreview. The page view is a QPrintPreviewWidget drawn on the dialog's own printer_; its
 * paintRequested paints every page of document_. previewChanged, setCurrentPage and refresh keep
 * the four page actions enabled to match. setZoom applies zoom_, and mouse presses on the page
 * reach it through eventFilter and zoomAfterClick. Printing asks the replaceable PrintDialog, then
 * pagesToPrint picks the pages. Only the shared dialog restores and saves its geometry in the
 * settings store.
 */
#include "export/ui/frm_preview.h"

#include <QAction>
#include <QCloseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QToolButton>

#include "config/settings_store.h"
#include "ui_frm_preview.h"

namespace orv::exporting {

namespace {

// The settings section under which the shared preview's size and position are kept.
const QString kGeometrySection = QStringLiteral("FrmPreview");

// release and the destructor both reset this pointer to null, so instance never hands out a
// deleted dialog.
TFrmPreview*& theInstance() {
    static TFrmPreview* preview = nullptr;
    return preview;
}

// The default answer is the real Qt print dialog, limited to pages 1 ... pageCount with the full
// range preset and the selection option off. It is static, so setPrintDialog replaces it for the
// rest of the run. Returning false on cancel makes printWithDialog stop.
TFrmPreview::PrintDialog& printDialog() {
    static TFrmPreview::PrintDialog dialog = [](QPrinter& printer, int pageCount, PrintChoice& choice,
                                                int& from, int& to) {
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, pageCount);
        dialog.setFromTo(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        if (dialog.exec() != QDialog::Accepted) return false;
        // from and to are written only for a page range; any range kind other than a page range or
        // a selection counts as all pages.
        switch (dialog.printRange()) {
            case QAbstractPrintDialog::PageRange:
                choice = PrintChoice::Range;
                from = dialog.fromPage();
                to = dialog.toPage();
                break;
            case QAbstractPrintDialog::Selection:
                choice = PrintChoice::Selection;
                break;
            default:
                choice = PrintChoice::All;
        }
        return true;
    };
    return dialog;
}

}  // namespace

TFrmPreview& TFrmPreview::instance() {
    // Made without a parent on first call; it lives until release.
    if (!theInstance()) theInstance() = new TFrmPreview;
    return *theInstance();
}

void TFrmPreview::release() {
    delete theInstance();
    theInstance() = nullptr;
}

void TFrmPreview::setPrintDialog(PrintDialog dialog) {
    printDialog() = std::move(dialog);
}

// Private: windows come only from instance or newReportPreview.
TFrmPreview::TFrmPreview() : ui_(std::make_unique<Ui::TFrmPreview>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    // The page view paints on the preview's own printer, so page setup shows at once.
    delete ui_->PageView;
    // The widget from the form is replaced by one bound to printer_ and put into the same layout.
    ui_->PageView = new QPrintPreviewWidget(&printer_, this);
    ui_->PageView->setObjectName(QStringLiteral("PageView"));
    ui_->LayoutPreview->addWidget(ui_->PageView);
    // Each repaint draws pages 1 to the document's page count on the printer the widget supplies.
    connect(ui_->PageView, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        document_->paint(*printer, painter, 1, document_->pageCount(*printer));
    });
    connect(ui_->PageView, &QPrintPreviewWidget::previewChanged, this, &TFrmPreview::updateNavigation);
    // Only the graphics views inside the preview widget at this point get the filter, so mouse
    // presses on the page reach eventFilter.
    for (QGraphicsView* view : ui_->PageView->findChildren<QGraphicsView*>())
        view->viewport()->installEventFilter(this);

    const std::pair<QToolButton*, QAction*> buttons[] = {{ui_->TlBtnPrimeraPagina, ui_->ActPrimeraPagina},
                                                         {ui_->TlBtnPaginaAnterior, ui_->ActPaginaAnterior},
                                                         {ui_->TlBtnPaginaSiguiente, ui_->ActPaginaSiguiente},
                                                         {ui_->TlBtnUltimaPagina, ui_->ActUltimaPagina},
                                                         {ui_->TlBtnZoom, ui_->ActZoom},
                                                         {ui_->TlBtnImprimir, ui_->ActImprimir},
                                                         {ui_->TlBtnSalir, ui_->ActSalir}};
    // Each action is also added to the dialog, so its shortcut works anywhere in the dialog, and
    // the tool button takes its text, icon and enabled state.
    for (const auto& [button, action] : buttons) {
        addAction(action);
        button->setDefaultAction(action);
    }
    connect(ui_->ActPrimeraPagina, &QAction::triggered, this, [this] { setCurrentPage(1); });
    // Stepping past either end is harmless: setCurrentPage clamps, so "previous" on page 1 stays
    // on page 1.
    connect(ui_->ActPaginaAnterior, &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(ui_->ActPaginaSiguiente, &QAction::triggered, this,
            [this] { setCurrentPage(currentPage() + 1); });
    connect(ui_->ActUltimaPagina, &QAction::triggered, this, [this] { setCurrentPage(pageCount()); });
    // Whole-page zoom keeps the last percent, so a later click zooms from that value.
    connect(ui_->ActZoom, &QAction::triggered, this, [this] { setZoom(Zoom{true, zoom_.percent}); });
    connect(ui_->ActImprimir, &QAction::triggered, this, &TFrmPreview::printWithDialog);
    connect(ui_->ActSalir, &QAction::triggered, this, &QDialog::close);
    buildZoomMenu();
    // Applies the starting zoom, a custom 90%.
    setZoom(zoom_);
}

TFrmPreview::~TFrmPreview() {
    // Clears the shared pointer only when the shared dialog itself is deleted; report previews
    // leave it alone.
    if (theInstance() == this) theInstance() = nullptr;
}

void TFrmPreview::buildZoomMenu() {
    zoomMenu_ = new QMenu(this);
    zoomMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* whole = zoomMenu_->addAction(QStringLiteral("P\u00E1gina completa"));
    whole->setObjectName(QStringLiteral("MIPaginaCompleta"));
    connect(whole, &QAction::triggered, this, [this] { setZoom(Zoom{true, zoom_.percent}); });
    QAction* width = zoomMenu_->addAction(QStringLiteral("Ajustar p\u00E1gina"));
    width->setObjectName(QStringLiteral("MIAjustarPagina"));
    connect(width, &QAction::triggered, this, [this] {
        ui_->PageView->fitToWidth();
        // The fitted factor is stored as a custom percent, truncated: a factor of 1.37 becomes
        // 137.
        zoom_ = Zoom{false, static_cast<int>(ui_->PageView->zoomFactor() * 100)};
    });
    zoomMenu_->addSeparator();
    for (int percent : {25, 50, 100, 200, 400}) {
        QAction* entry = zoomMenu_->addAction(QStringLiteral("%1%").arg(percent));
        entry->setObjectName(QStringLiteral("MIZoom%1").arg(percent));
        connect(entry, &QAction::triggered, this, [this, percent] { setZoom(Zoom{false, percent}); });
    }
    ui_->TlBtnZoom->setMenu(zoomMenu_);
}

// Every call makes a new preview; the caller shows it, and it deletes itself on close.
TFrmPreview* TFrmPreview::newReportPreview(std::shared_ptr<const PrintDocument> document) {
    auto* preview = new TFrmPreview;
    preview->setReportMode();
    preview->setDocument(std::move(document));
    return preview;
}

// Report mode gives the dialog its own object name and title, deletes it on close and maximises
// it. It sets 12.7 mm margins on every side and adds a page setup button just before the print
// button. reportMode_ also skips the geometry save and restore.
void TFrmPreview::setReportMode() {
    setObjectName(QStringLiteral("TFrmPreviewInforme"));
    setWindowTitle(QStringLiteral("Previsualizaci\u00F3n"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(windowState() | Qt::WindowMaximized);
    reportMode_ = true;
    printer_.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    auto* setup = new QAction(QStringLiteral("Configurar p\u00E1gina"), this);
    setup->setObjectName(QStringLiteral("ActConfigurarPagina"));
    setup->setToolTip(QStringLiteral("Tama\u00F1o del papel, orientaci\u00F3n y m\u00E1rgenes"));
    connect(setup, &QAction::triggered, this, &TFrmPreview::pageSetup);
    addAction(setup);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("TlBtnConfigurarPagina"));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setDefaultAction(setup);
    ui_->ToolBarPreview->insertWidget(ui_->ToolBarPreview->indexOf(ui_->TlBtnImprimir), button);
}

void TFrmPreview::setDocument(std::shared_ptr<const PrintDocument> document) {
    document_ = std::move(document);
    // The new document is drawn at once and the page actions follow its page count.
    refresh();
}

void TFrmPreview::refresh() {
    ui_->PageView->updatePreview();
    updateNavigation();
}

int TFrmPreview::pageCount() const {
    return ui_->PageView->pageCount();
}

int TFrmPreview::currentPage() const {
    return ui_->PageView->currentPage();
}

void TFrmPreview::setCurrentPage(int page) {
    // The page is clamped to 1 ... max(count, 1): page 7 of 5 shows page 5, and an empty preview
    // stays on page 1.
    ui_->PageView->setCurrentPage(std::clamp(page, 1, std::max(pageCount(), 1)));
    updateNavigation();
}

// At either end the matching pair of actions is disabled; with a single page all four are.
void TFrmPreview::updateNavigation() {
    const int page = currentPage(), count = pageCount();
    ui_->ActPrimeraPagina->setEnabled(page > 1);
    ui_->ActPaginaAnterior->setEnabled(page > 1);
    ui_->ActPaginaSiguiente->setEnabled(page < count);
    ui_->ActUltimaPagina->setEnabled(page < count);
}

// Whole page fits the page into the view and ignores percent; otherwise percent is a custom
// factor, so 200 becomes 2.0.
void TFrmPreview::setZoom(Zoom zoom) {
    zoom_ = zoom;
    if (zoom.wholePage) {
        ui_->PageView->fitInView();
    } else {
        ui_->PageView->setZoomMode(QPrintPreviewWidget::CustomZoom);
        ui_->PageView->setZoomFactor(zoom.percent / 100.0);
    }
}

void TFrmPreview::pageClicked(bool leftButton) {
    setZoom(zoomAfterClick(zoom_, leftButton));
}

// Every mouse press on the page is consumed and turned into a zoom step; a left press counts as
// the left button, any other as not.
bool TFrmPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        pageClicked(static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPreview::printChoice(QPrinter& printer, PrintChoice choice, int from, int to) const {
    // The pages are counted on the printer passed in; when pagesToPrint gives no pages (a
    // selection), nothing is printed.
    if (auto pages = pagesToPrint(choice, from, to, document_->pageCount(printer)))
        document_->print(printer, pages->first, pages->second);
}

void TFrmPreview::printWithDialog() {
    PrintChoice choice = PrintChoice::All;
    // from and to start at the preview's full range, so a script that only sets choice still gets
    // valid bounds.
    int from = 1, to = pageCount();
    if (!printDialog()(printer_, document_->pageCount(printer_), choice, from, to)) return;
    printChoice(printer_, choice, from, to);
    // The dialog may have changed printer_, so the pages are redrawn afterwards.
    refresh();
}

void TFrmPreview::pageSetup() {
    QPageSetupDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted) refresh();
}

// Each time the dialog is shown, the pages are redrawn and page 1 is shown. Only the shared dialog
// restores its stored size and position; without a stored position it is centred on its screen.
void TFrmPreview::showEvent(QShowEvent* event) {
    if (reportMode_) {
        refresh();
        setCurrentPage(1);
        QDialog::showEvent(event);
        return;
    }
    const config::WindowGeometry g = config::SettingsStore().loadGeometry(kGeometrySection);
    // The size is restored only when both width and height are stored.
    if (g.width && g.height) resize(*g.width, *g.height);
    if (g.left && g.top)
        move(*g.left, *g.top);
    else if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    refresh();
    setCurrentPage(1);
    QDialog::showEvent(event);
}

// Report previews close without saving anything; the shared dialog saves its position and size.
void TFrmPreview::closeEvent(QCloseEvent* event) {
    if (reportMode_) {
        event->accept();
        return;
    }
    try {
        config::WindowGeometry g;
        g.top = y();
        g.left = x();
        g.width = width();
        g.height = height();
        config::SettingsStore().saveGeometry(kGeometrySection, g);
    } catch (const std::exception&) {
        // The geometry is a convenience: closing goes on without it.
    }
    event->accept();
}

}  // namespace orv::exporting
