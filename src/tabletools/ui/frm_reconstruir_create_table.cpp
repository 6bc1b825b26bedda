/*
 * Turns a typed table name into its CREATE TABLE text. The trimmed name and the configured indent
 * width go to createTableText on the active session, and the resulting lines open in a new session
 * window. An empty optional means no such table; it is reported in a message box and the dialog
 * stays open.
 */
#include "tabletools/ui/frm_reconstruir_create_table.h"

#include <optional>

#include "shell/logic/dialogs.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"
#include "tabletools/logic/reconstruction_text.h"
#include "tabletools/ui/table_tool_windows.h"
#include "ui_frm_reconstruir_create_table.h"

namespace orv::tabletools {

TFrmReconstruirCreateTable::TFrmReconstruirCreateTable(shell::TFrmPrincipal& main)
    : QDialog(&main, Qt::Tool | Qt::WindowStaysOnTopHint),
      main_(main),
      ui_(std::make_unique<Ui::TFrmReconstruirCreateTable>()) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->EdtTabla->clear();
    connect(ui_->BitBtnReconstruir, &QPushButton::clicked, this,
            &TFrmReconstruirCreateTable::BitBtnReconstruirClick);
}

TFrmReconstruirCreateTable::~TFrmReconstruirCreateTable() = default;

void TFrmReconstruirCreateTable::BitBtnReconstruirClick() {
    const std::string typed = ui_->EdtTabla->text().trimmed().toStdString();
    // The indent width is read before the session call, so the whole statement uses one setting.
    const int indent = configuredIndentWidth();
    std::optional<std::vector<std::string>> lines;
    setCursor(Qt::WaitCursor);
    const bool ran = runOnActiveSession(
        main_, [&](oracle::Session& session) { lines = createTableText(session, typed, indent); });
    unsetCursor();
    // When the session work did not run, nothing more happens and the dialog stays open.
    if (!ran) return;
    if (!lines) {
        shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle),
                                     QString::fromUtf8(kTableDoesNotExist));
        return;
    }
    // The dialog closes only when the new session window was opened.
    if (openTextInNewSession(main_, *lines)) close();
}

}  // namespace orv::tabletools
