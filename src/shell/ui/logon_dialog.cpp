#include "shell/ui/logon_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/logic/logon_history.h"

namespace orv::shell {

TOracleLogon::TOracleLogon(const oracle::LogonParams& preset, std::vector<oracle::LogonParams> history,
                           QWidget* parent)
    : QDialog(parent), history_(std::move(history)) {
    setObjectName(QStringLiteral("TOracleLogon"));
    setWindowTitle(QStringLiteral("Orvane 2- Login a la BD"));

    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("EdtUsuario"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("EdtContrasena"));
    password_->setEchoMode(QLineEdit::Password);
    database_ = new QLineEdit(this);
    database_->setObjectName(QStringLiteral("EdtBD"));
    database_->setPlaceholderText(QStringLiteral("(base de datos local)"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("TlBtnFicheroBD"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Elegir un fichero de base de datos local"));
    connect(browse, &QToolButton::clicked, this, &TOracleLogon::chooseDatabaseFile);
    connectAs_ = new QComboBox(this);
    connectAs_->setObjectName(QStringLiteral("CBConectarComo"));
    connectAs_->addItems({QStringLiteral("Normal"), QStringLiteral("SYSDBA"), QStringLiteral("SYSOPER")});

    auto* databaseRow = new QHBoxLayout;
    databaseRow->addWidget(database_);
    databaseRow->addWidget(browse);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Usuario"), user_);
    form->addRow(QStringLiteral("Contrase\u00F1a"), password_);
    form->addRow(QStringLiteral("BD"), databaseRow);
    form->addRow(QStringLiteral("Conectar como"), connectAs_);

    historyButton_ = new QToolButton(this);
    historyButton_->setObjectName(QStringLiteral("TlBtnHistorial"));
    historyButton_->setText(QStringLiteral("Historial"));
    historyButton_->setToolTip(QStringLiteral("Historial de conexiones"));
    historyButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(historyButton_);
    for (const oracle::LogonParams& entry : history_) {
        QString text = QString::fromStdString(entry.username);
        if (!entry.database.empty()) text += QLatin1Char('@') + QString::fromStdString(entry.database);
        if (entry.connectAs != oracle::ConnectAs::Normal)
            text += QStringLiteral(" (%1)").arg(connectAsText(entry.connectAs));
        QAction* action = menu->addAction(text);
        connect(action, &QAction::triggered, this, [this, entry] { fill(entry); });
    }
    historyButton_->setMenu(menu);
    historyButton_->setEnabled(!history_.empty());

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnAceptar"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(historyButton_);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);

    oracle::LogonParams shown = preset;
    shown.password.clear();
    fill(shown);
    if (!preset.username.empty()) password_->setFocus();
    resize(380, sizeHint().height());
}

void TOracleLogon::fill(const oracle::LogonParams& params) {
    user_->setText(QString::fromStdString(params.username));
    password_->setText(QString::fromStdString(params.password));
    database_->setText(QString::fromStdString(params.database));
    connectAs_->setCurrentIndex(static_cast<int>(params.connectAs));
}

void TOracleLogon::chooseDatabaseFile() {
    QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Base de datos local"), database_->text(),
                                     QStringLiteral("Bases de datos locales (*.odb);;Todos (*)"));
    if (!path.isEmpty()) database_->setText(path);
}

oracle::LogonParams TOracleLogon::values() const {
    oracle::LogonParams p;
    p.username = user_->text().trimmed().toStdString();
    p.password = password_->text().toStdString();
    p.database = database_->text().trimmed().toStdString();
    p.connectAs = static_cast<oracle::ConnectAs>(connectAs_->currentIndex());
    return p;
}

}  // namespace orv::shell
