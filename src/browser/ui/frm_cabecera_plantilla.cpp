/*
 * A small tool-window dialog for a template's name and description. The caller fills it with
 * setFields and reads name() and description() back after it closes. Each showing moves and
 * resizes it from the geometry stored under its own settings section. Each closing, accepted or
 * rejected, writes the current geometry back there.
 */
#include "browser/ui/frm_cabecera_plantilla.h"

#include "config/settings_store.h"
#include "ui_frm_cabecera_plantilla.h"

namespace orv::browser {

namespace {
const QString kGeometrySection = QStringLiteral("FrmCabeceraPlantilla");
}

TFrmCabeceraPlantilla::TFrmCabeceraPlantilla(QWidget* parent)
    : QDialog(parent, Qt::Tool), ui_(std::make_unique<Ui::TFrmCabeceraPlantilla>()) {
    ui_->setupUi(this);
    connect(ui_->BitBtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmCabeceraPlantilla::~TFrmCabeceraPlantilla() = default;

void TFrmCabeceraPlantilla::setFields(const QString& name, const QString& description) {
    ui_->EdtNombre->setText(name);
    ui_->EdtDescripcion->setText(description);
}

QString TFrmCabeceraPlantilla::name() const {
    return ui_->EdtNombre->text();
}

QString TFrmCabeceraPlantilla::description() const {
    return ui_->EdtDescripcion->text();
}

void TFrmCabeceraPlantilla::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const config::WindowGeometry geometry = config::SettingsStore().loadGeometry(kGeometrySection);
    // Each stored value is optional: a missing left, top, width or height keeps what the dialog
    // already has, so an empty section leaves the form's own layout.
    QRect rect = this->geometry();
    if (geometry.left) rect.moveLeft(*geometry.left);
    if (geometry.top) rect.moveTop(*geometry.top);
    if (geometry.width) rect.setWidth(*geometry.width);
    if (geometry.height) rect.setHeight(*geometry.height);
    setGeometry(rect);
    ui_->EdtNombre->setFocus();
}

void TFrmCabeceraPlantilla::done(int result) {
    // done runs for accept and reject alike, so the geometry is saved however the dialog closes.
    // It is read before QDialog::done hides the window.
    const QRect rect = geometry();
    try {
        config::SettingsStore().saveGeometry(kGeometrySection,
                                             {rect.top(), rect.height(), rect.left(), rect.width()});
    } catch (const std::exception&) {
        // The geometry is a convenience: a settings file that cannot be written loses it.
    }
    QDialog::done(result);
}

}  // namespace orv::browser
