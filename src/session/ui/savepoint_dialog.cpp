/*
 * Builds the savepoint dialog: a labelled name field above a right-aligned pair of buttons.
 * Aceptar is the default button, so Enter accepts. The dialog hands back the typed name with
 * surrounding whitespace removed.
 */
#include "session/ui/savepoint_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::session {

TFrmSavePoint::TFrmSavePoint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmSavePoint"));
    setWindowTitle(QStringLiteral("SavePoint"));
    // The dialog stays above other windows while it is open.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* label = new QLabel(QStringLiteral("Nombre:"), this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("EdtNombre"));
    label->setBuddy(name_);
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setObjectName(QStringLiteral("BtnAceptar"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(name_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // The width is 300 and the height is the layout's own hint.
    resize(300, sizeHint().height());
}

QString TFrmSavePoint::name() const {
    // The name is trimmed, so a name of only spaces comes back empty.
    return name_->text().trimmed();
}

}  // namespace orv::session
