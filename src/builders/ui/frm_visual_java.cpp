/*
 * Checks the name, class and comment, and on success opens a new session window whose editor gets
 * the generated Java text with Java highlighting. A failed check or a logon that gives no window
 * leaves the dialog open with its fields as they were. accept() comes only after the editor holds
 * the text.
 */
#include "builders/ui/frm_visual_java.h"

#include "builders/logic/generated_lines.h"
#include "builders/ui/builder_window.h"
#include "builders/ui/builder_windows.h"
#include "config/settings_store.h"
#include "session/ui/session_editor.h"
#include "shell/logic/error_report.h"
#include "shell/ui/main_window.h"
#include "ui_frm_visual_java.h"

namespace orv::builders {

TFrmVisualJava::TFrmVisualJava(shell::TFrmPrincipal& main)
    : QDialog(&main), main_(main), ui_(std::make_unique<Ui::TFrmVisualJava>()) {
    ui_->setupUi(this);
    // BitBtnOk runs BitBtnOkClick; cxButton1 is handed over as the other button.
    setUpPlainBuilder(*this, QStringLiteral("Construcción de bloques Java"), ui_->BitBtnOk, ui_->cxButton1,
                      [this] { BitBtnOkClick(); });
}

TFrmVisualJava::~TFrmVisualJava() = default;

JavaForm TFrmVisualJava::form() const {
    // Brace order follows JavaForm's members: name, class, comment lines.
    return {ui_->EdtNombre->text(), ui_->EdtClase->text(), memoLines(ui_->MmoComentario->toPlainText())};
}

void TFrmVisualJava::BitBtnOkClick() {
    const JavaForm f = form();
    if (const QString failed = javaCheck(f); !failed.isEmpty()) {
        // The check's message is shown and nothing else happens; the fields stay for correction.
        tellUser(failed);
        return;
    }
    // A logon refused or cancelled leaves the builder open.
    shell::SessionWindow* window = main_.newSession();
    if (!window) return;
    window->editor()->setHighlighter(session::SessionEditor::Highlighter::Java);
    // The tab width is read from the stored editor settings on each click, and the generated lines
    // are joined with '\n' into one text.
    window->editor()->setText(
        javaText(f, config::SettingsStore().loadEditor().tabWidth).join(QLatin1Char('\n')));
    accept();
}

}  // namespace orv::builders
