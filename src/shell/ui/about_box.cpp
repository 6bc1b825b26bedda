/*
 * Builds the about dialog from its form, writes the version line and gives the OK button the
 * caption "Aceptar".
 */
#include "shell/ui/about_box.h"

#include <QCoreApplication>
#include <QPushButton>

#include "shell/logic/version_info.h"
#include "ui_about_box.h"

namespace orv::shell {

TFrmAcercaDe::TFrmAcercaDe(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFrmAcercaDe>()) {
    ui_->setupUi(this);
    ui_->LblVersion->setText(versionText());
    ui_->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

TFrmAcercaDe::~TFrmAcercaDe() = default;

QString TFrmAcercaDe::versionText() {
    const QString version =
        GetVersionString(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion"));
    // When no FileVersion can be read from the running program file, the line reads "Versión
    // desconocida".
    return QStringLiteral("Versi\u00F3n ") + (version.isEmpty() ? QStringLiteral("desconocida") : version);
}

}  // namespace orv::shell
