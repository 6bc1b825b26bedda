#include "shell/ui/about_box.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/logic/version_info.h"

namespace orv::shell {

TFrmAcercaDe::TFrmAcercaDe(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de Orvane"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("<h2>Orvane v 2.0</h2><p><i>Cliente de Oracle</i></p>"), this);
    name->setObjectName(QStringLiteral("LblProducto"));
    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("LblVersion"));
    auto* about =
        new QLabel(QStringLiteral("Editor de SQL y PL/SQL, explorador de objetos, constructores de "
                                  "objetos, exportaci\u00F3n e impresi\u00F3n.\nIncluye una base de "
                                  "datos local que habla el dialecto de Oracle."),
                   this);
    about->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(version),
                       static_cast<QWidget*>(about), static_cast<QWidget*>(buttons)})
        layout->addWidget(w);
    setFixedWidth(380);
}

QString TFrmAcercaDe::versionText() {
    const QString version =
        GetVersionString(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion"));
    return QStringLiteral("Versi\u00F3n ") + (version.isEmpty() ? QStringLiteral("desconocida") : version);
}

}  // namespace orv::shell
