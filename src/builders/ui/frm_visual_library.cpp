/*
 * Creates a library: form() pairs the name with a file path typed in or chosen through the browse
 * button. After libraryCheck passes, libraryStatement gives one statement, which runs through the
 * tree queries of the active session window, and the dialog closes. A failed check or a missing
 * session window leaves the dialog open with its fields as they were.
 */
#include "builders/ui/frm_visual_library.h"

#include "builders/ui/builder_window.h"
#include "builders/ui/builder_windows.h"
#include "session/logic/tree_queries.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/session_window.h"
#include "shell/ui/main_window.h"
#include "ui_frm_visual_library.h"

namespace orv::builders {

TFrmVisualLibrary::TFrmVisualLibrary(shell::TFrmPrincipal& main)
    : QDialog(&main), main_(main), ui_(std::make_unique<Ui::TFrmVisualLibrary>()) {
    ui_->setupUi(this);
    // The browse button only fills EditFileSpec; the path is checked when the dialog is accepted.
    connect(ui_->SpdBtnDocumentacion, &QToolButton::clicked, this,
            &TFrmVisualLibrary::SpdBtnDocumentacionClick);
    // cxButton1 accepts through cxButton1Click; cxButton2 is handed over as the other button.
    setUpPlainBuilder(*this, QStringLiteral("Construcción de bibliotecas"), ui_->cxButton1, ui_->cxButton2,
                      [this] { cxButton1Click(); });
}

TFrmVisualLibrary::~TFrmVisualLibrary() = default;

LibraryForm TFrmVisualLibrary::form() const {
    return {ui_->EdtNombre->text(), ui_->EditFileSpec->text()};
}

void TFrmVisualLibrary::SpdBtnDocumentacionClick() {
    const QString path = shell::dialogs().openFileName(QStringLiteral("Biblioteca"), QString(),
                                                       QString::fromUtf8(kLibraryFilter));
    // An empty path leaves whatever the field held before.
    if (!path.isEmpty()) ui_->EditFileSpec->setText(path);
}

void TFrmVisualLibrary::cxButton1Click() {
    const LibraryForm f = form();
    if (const QString failed = libraryCheck(f); !failed.isEmpty()) {
        tellUser(failed);
        return;
    }
    shell::SessionWindow* window = activeSessionOrTell(main_);
    if (!window) return;
    // Errors of the statement go to the standard error report.
    window->treeQueries().execute({libraryStatement(f).toStdString()});
    // The dialog closes right after the statement is handed over; no result of execute is read
    // here.
    accept();
}

}  // namespace orv::builders
