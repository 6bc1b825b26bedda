/*
 * Builds a package specification and body as stored code. form() takes the name and comment lines
 * from the controls, the author from the stored print settings and the creation time from the
 * clock, so each check or generate stamps the time it runs. The width is fixed per view through
 * viewChanged.
 */
#include "builders/ui/frm_visual_packages.h"

#include <QDateTime>

#include "builders/logic/generated_lines.h"
#include "config/settings_store.h"
#include "ui_frm_visual_packages.h"

namespace orv::builders {

TFrmVisualPackages::TFrmVisualPackages(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::StoredCode), ui_(std::make_unique<Ui::TFrmVisualPackages>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de paquetes"));
    setUpBuilder(ui_->PanelConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
    // The window starts in the form view, so the form width is set before it is shown.
    viewChanged(false);
}

TFrmVisualPackages::~TFrmVisualPackages() = default;

PackageForm TFrmVisualPackages::form() const {
    PackageForm f;
    f.name = ui_->EdtNombre->text();
    f.comment = memoLines(ui_->MmoComentario->toPlainText());
    f.author = config::SettingsStore().loadPrint().author;
    f.created = packageCreationTime(QDateTime::currentDateTime());
    return f;
}

void TFrmVisualPackages::viewChanged(bool sqlView) {
    // A fixed width keeps the user from resizing it sideways; only the two widths are ever used.
    setFixedWidth(sqlView ? kSqlWidth : kFormWidth);
}

}  // namespace orv::builders
