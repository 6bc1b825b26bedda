/*
 * Builds the view window. The query editor takes the saved editor settings and SQL highlighting.
 * Every radio button of the view-kind and refresh-kind groups drives the enabling handlers, so the
 * refresh controls are live only for a materialized view whose refresh kind is not Never. form()
 * reads the controls into a ViewForm for viewCheck and viewStatement.
 */
#include "builders/ui/frm_visual_views.h"

#include "builders/logic/generated_lines.h"
#include "builders/ui/radio_group.h"
#include "config/settings_store.h"
#include "ui_frm_visual_views.h"

namespace orv::builders {

TFrmVisualViews::TFrmVisualViews(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::PlainStatements), ui_(std::make_unique<Ui::TFrmVisualViews>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de vistas"));
    ui_->SynEdtConsulta->applySettings(config::SettingsStore().loadEditor());
    ui_->SynEdtConsulta->setHighlighter(session::SessionEditor::Highlighter::Sql);

    // toggled fires both for the button turned off and for the one turned on, so one change runs
    // the handler twice. Both runs read the same final state.
    for (QRadioButton* kind : ui_->RdGrpTipoVista->findChildren<QRadioButton*>())
        connect(kind, &QRadioButton::toggled, this, &TFrmVisualViews::RdGrpTipoVistaClick);
    for (QRadioButton* kind : ui_->RdGrpTipoRefresco->findChildren<QRadioButton*>())
        connect(kind, &QRadioButton::toggled, this, &TFrmVisualViews::RdGrpTipoRefrescoClick);

    // Sets the starting enabling from the designer's default checks. A later setViewKind changes a
    // check and so runs the handler again through toggled.
    RdGrpTipoVistaClick();
    setUpBuilder(ui_->PnlConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
}

TFrmVisualViews::~TFrmVisualViews() = default;

void TFrmVisualViews::setViewKind(int kind) {
    setCheckedIndex(ui_->RdGrpTipoVista, kind);
}

void TFrmVisualViews::RdGrpTipoVistaClick() {
    // Index 1 is the materialized view, the only kind for which the refresh-kind group is enabled.
    ui_->RdGrpTipoRefresco->setEnabled(checkedIndex(ui_->RdGrpTipoVista) == 1);
    // Called directly because enabling or disabling the refresh group does not change its checked
    // button, so no toggled signal would update the period controls.
    RdGrpTipoRefrescoClick();
}

void TFrmVisualViews::RdGrpTipoRefrescoClick() {
    // For example, a materialized view (1) with refresh kind Never disables the period label,
    // field and unit; a materialized view with any other refresh kind enables them; a plain view
    // disables them.
    const bool periodic = checkedIndex(ui_->RdGrpTipoVista) == 1 &&
                          checkedIndex(ui_->RdGrpTipoRefresco) != static_cast<int>(RefreshKind::Never);
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui_->LblRefresco, ui_->EdtRefresco, ui_->RdGrpUnidadRefresco})
        control->setEnabled(periodic);
}

ViewForm TFrmVisualViews::form() const {
    ViewForm f;
    f.name = ui_->EdtNombre->text();
    f.comment = memoLines(ui_->MmoComentario->toPlainText());
    f.query = memoLines(ui_->SynEdtConsulta->text());
    f.materialized = checkedIndex(ui_->RdGrpTipoVista) == 1;
    // The refresh kind, period and unit are read from their controls even for a plain view;
    // materialized is stored beside them.
    f.refresh = static_cast<RefreshKind>(checkedIndex(ui_->RdGrpTipoRefresco));
    f.period = ui_->EdtRefresco->text();
    f.unit = static_cast<RefreshUnit>(checkedIndex(ui_->RdGrpUnidadRefresco));
    return f;
}

}  // namespace orv::builders
