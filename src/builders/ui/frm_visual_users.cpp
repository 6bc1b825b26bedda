/*
 * Builds the user window. Clicks on the external-identification and quota boxes enable or disable
 * the fields those boxes govern. The constructor also fills both tablespace lists with the names
 * read from the active session. form() copies every control into a UserForm, which check and
 * generate pass to userCheck and userStatement.
 */
#include "builders/ui/frm_visual_users.h"

#include <QLineEdit>

#include "builders/logic/builder_lookups.h"
#include "shell/logic/session_window.h"
#include "shell/ui/main_window.h"
#include "ui_frm_visual_users.h"

namespace orv::builders {

TFrmVisualUsers::TFrmVisualUsers(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::PlainStatement), ui_(std::make_unique<Ui::TFrmVisualUsers>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de usuarios"));
    // These handlers use clicked, which fires on user clicks but not on setChecked from code, so
    // changing a box in code does not re-run its handler.
    connect(ui_->ChkBxIdentifExt, &QCheckBox::clicked, this, &TFrmVisualUsers::ChkBxIdentifExtClick);
    connect(ui_->ChkBxCuotaTablespace, &QCheckBox::clicked, this,
            &TFrmVisualUsers::ChkBxCuotaTablespaceClick);
    connect(ui_->ChkBxCuotaTablespaceTemp, &QCheckBox::clicked, this,
            &TFrmVisualUsers::ChkBxCuotaTablespaceTempClick);
    setUpBuilder(ui_->PnlConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);

    // Without an active session the constructor throws std::runtime_error with kNoActiveSession,
    // after setUpBuilder has already run.
    shell::SessionWindow* window = main.activeSession();
    if (!window) throw std::runtime_error(kNoActiveSession);
    const QStringList tablespaces = userTablespaceNames(window->session());
    for (QComboBox* list : {ui_->CmBxTablespace, ui_->CmBxTablespaceTemp}) {
        list->addItems(tablespaces);
        // Index -1 leaves both editable lists with no selection, so the placeholder shows and
        // currentText stays empty until the user picks or types a name.
        list->setCurrentIndex(-1);
        list->lineEdit()->setPlaceholderText(QLatin1String(kChoosePlaceholder));
    }
}

TFrmVisualUsers::~TFrmVisualUsers() = default;

void TFrmVisualUsers::ChkBxIdentifExtClick() {
    const bool external = ui_->ChkBxIdentifExt->isChecked();
    // External identification takes no password, so both password fields are turned off. Their
    // text is kept, and form() still reads it.
    ui_->EdtPassword->setEnabled(!external);
    ui_->EdtRePassword->setEnabled(!external);
}

void TFrmVisualUsers::ChkBxCuotaTablespaceClick() {
    ui_->EdtCuotaTablespace->setEnabled(ui_->ChkBxCuotaTablespace->isChecked());
}

void TFrmVisualUsers::ChkBxCuotaTablespaceTempClick() {
    ui_->EdtCuotaTablespaceTemp->setEnabled(ui_->ChkBxCuotaTablespaceTemp->isChecked());
}

UserForm TFrmVisualUsers::form() const {
    UserForm f;
    f.name = ui_->EdtNombre->text();
    f.password = ui_->EdtPassword->text();
    f.repeatedPassword = ui_->EdtRePassword->text();
    f.identifiedExternally = ui_->ChkBxIdentifExt->isChecked();
    f.defaultTablespace = ui_->CmBxTablespace->currentText();
    f.temporaryTablespace = ui_->CmBxTablespaceTemp->currentText();
    f.defaultQuotaOn = ui_->ChkBxCuotaTablespace->isChecked();
    // The quota texts are read whether or not their boxes are checked; defaultQuotaOn and
    // temporaryQuotaOn carry the boxes' states beside them.
    f.defaultQuota = ui_->EdtCuotaTablespace->text();
    f.temporaryQuotaOn = ui_->ChkBxCuotaTablespaceTemp->isChecked();
    f.temporaryQuota = ui_->EdtCuotaTablespaceTemp->text();
    f.profile = ui_->EdtPerfil->text();
    f.passwordExpired = ui_->ChkBxExpira->isChecked();
    f.locked = ui_->ChkBxBloqueada->isChecked();
    return f;
}

}  // namespace orv::builders
