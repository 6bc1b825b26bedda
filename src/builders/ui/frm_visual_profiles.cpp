/*
 * Builds a profile: form() reads the name and then each limit from the combo box whose object name
 * profileLimits gives for that position, so limits[i] always pairs with entry i of that table.
 */
#include "builders/ui/frm_visual_profiles.h"

#include "ui_frm_visual_profiles.h"

namespace orv::builders {

TFrmVisualProfiles::TFrmVisualProfiles(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::PlainStatement), ui_(std::make_unique<Ui::TFrmVisualProfiles>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de perfiles de usuario"));
    setUpBuilder(ui_->PnlConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
}

TFrmVisualProfiles::~TFrmVisualProfiles() = default;

ProfileForm TFrmVisualProfiles::form() const {
    ProfileForm f;
    f.name = ui_->EdtNombre->text();
    for (std::size_t i = 0; i < kProfileLimitCount; ++i)
        f.limits[i] = findChild<QComboBox*>(QLatin1String(profileLimits()[i].controlName))->currentText();
    return f;
}

}  // namespace orv::builders
