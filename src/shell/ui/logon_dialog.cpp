/*
 * Implements the logon dialog. The constructor shows the preset without its password and builds a
 * history menu whose entries refill every field. values() reads the fields back into LogonParams.
 * The connect-as combo box is read and set by index cast to and from oracle::ConnectAs, so its
 * items must follow that enum's order. The dialog button box's accept and reject close the dialog,
 * leaving the caller to read values() and savePassword().
 */
#include "shell/ui/logon_dialog.h"

#include <QMenu>
#include <QPushButton>

#include "shell/logic/dialogs.h"
#include "shell/logic/logon_history.h"
#include "ui_logon_dialog.h"

namespace orv::shell {

TOracleLogon::TOracleLogon(const oracle::LogonParams& preset, std::vector<oracle::LogonParams> history,
                           QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TOracleLogon>()), history_(std::move(history)) {
    ui_->setupUi(this);
    connect(ui_->TlBtnFicheroBD, &QToolButton::clicked, this, &TOracleLogon::chooseDatabaseFile);

    // Menu items read "user@database", with the role in parentheses unless it is Normal. The "@"
    // part is left out for an empty database, as for the local demo database.
    auto* menu = new QMenu(ui_->TlBtnHistorial);
    for (const oracle::LogonParams& entry : history_) {
        QString text = QString::fromStdString(entry.username);
        if (!entry.database.empty()) text += QLatin1Char('@') + QString::fromStdString(entry.database);
        if (entry.connectAs != oracle::ConnectAs::Normal)
            text += QStringLiteral(" (%1)").arg(connectAsText(entry.connectAs));
        QAction* action = menu->addAction(text);
        // The entry is captured by value, so picking it restores its kept password, if any, along
        // with the other fields.
        connect(action, &QAction::triggered, this, [this, entry] {
            fill(entry);
            // An entry with a kept password ticks "Guardar contraseña" and one without clears it,
            // so a later save treats it the same way.
            ui_->ChkBxGuardarContrasena->setChecked(!entry.password.empty());
        });
    }
    ui_->TlBtnHistorial->setMenu(menu);
    ui_->TlBtnHistorial->setEnabled(!history_.empty());

    QPushButton* ok = ui_->buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnAceptar"));
    ok->setDefault(true);
    QPushButton* cancel = ui_->buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The preset's password is never shown. Only a history entry can put a password into the
    // field.
    oracle::LogonParams shown = preset;
    shown.password.clear();
    fill(shown);
    // With a user already filled in, typing starts in the password field.
    if (!preset.username.empty()) ui_->EdtContrasena->setFocus();
    resize(380, sizeHint().height());
}

TOracleLogon::~TOracleLogon() = default;

void TOracleLogon::fill(const oracle::LogonParams& params) {
    ui_->EdtUsuario->setText(QString::fromStdString(params.username));
    ui_->EdtContrasena->setText(QString::fromStdString(params.password));
    ui_->EdtBD->setText(QString::fromStdString(params.database));
    // The enum value is used directly as the row, so a value outside the combo box's rows leaves
    // no item selected.
    ui_->CBConectarComo->setCurrentIndex(static_cast<int>(params.connectAs));
}

void TOracleLogon::chooseDatabaseFile() {
    const QString path = dialogs().openFileName(QStringLiteral("Base de datos local"), ui_->EdtBD->text(),
                                                QStringLiteral("Bases de datos locales (*.odb);;Todos (*)"));
    if (!path.isEmpty()) ui_->EdtBD->setText(path);
}

bool TOracleLogon::savePassword() const {
    return ui_->ChkBxGuardarContrasena->isChecked();
}

oracle::LogonParams TOracleLogon::values() const {
    oracle::LogonParams p;
    // User and database are trimmed, but the password is taken as typed, spaces included.
    p.username = ui_->EdtUsuario->text().trimmed().toStdString();
    p.password = ui_->EdtContrasena->text().toStdString();
    p.database = ui_->EdtBD->text().trimmed().toStdString();
    // The row maps back to the enum by cast. With no row selected the index is -1.
    p.connectAs = static_cast<oracle::ConnectAs>(ui_->CBConectarComo->currentIndex());
    return p;
}

}  // namespace orv::shell
