/*
 * Builds the trigger window. The constructor wires the UPDATE and UPDATE OF boxes to
 * updateEnabling, makes INSTEAD OF check row level, and hands the panel and buttons to
 * setUpBuilder. form() copies every control into a TriggerForm, which the header's check and
 * generate pass to triggerCheck and triggerText.
 */
#include "builders/ui/frm_visual_triggers.h"

#include "builders/logic/generated_lines.h"
#include "builders/ui/radio_group.h"
#include "ui_frm_visual_triggers.h"

namespace orv::builders {

TFrmVisualTriggers::TFrmVisualTriggers(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::StoredCode), ui_(std::make_unique<Ui::TFrmVisualTriggers>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de disparadores"));
    connect(ui_->ChkBxUpdate, &QCheckBox::toggled, this, &TFrmVisualTriggers::updateEnabling);
    connect(ui_->ChkBxUpdateColumna, &QCheckBox::toggled, this, &TFrmVisualTriggers::updateEnabling);
    // An INSTEAD OF trigger fires for each row.
    connect(ui_->RdBtnInsteadOf, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ui_->ChkBxForEachRow->setChecked(true);
    });
    // Run once so the column controls match the boxes' starting states, because toggled only fires
    // when a state changes.
    updateEnabling();
    setUpBuilder(ui_->PanelConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
}

TFrmVisualTriggers::~TFrmVisualTriggers() = default;

void TFrmVisualTriggers::updateEnabling() {
    ui_->ChkBxUpdateColumna->setEnabled(ui_->ChkBxUpdate->isChecked());
    // The column field is live only when both boxes are checked. Unchecking UPDATE disables it
    // even while UPDATE OF stays checked.
    ui_->EdtColumna->setEnabled(ui_->ChkBxUpdate->isChecked() && ui_->ChkBxUpdateColumna->isChecked());
}

TriggerForm TFrmVisualTriggers::form() const {
    TriggerForm f;
    f.name = ui_->EdtNombre->text();
    f.table = ui_->EdtTabla->text();
    f.comment = memoLines(ui_->MmoComentario->toPlainText());
    // The timing is the position of the checked button in RdGrpLanzamiento, in layout order, cast
    // to TriggerTiming.
    f.timing = static_cast<TriggerTiming>(checkedIndex(ui_->RdGrpLanzamiento));
    f.onInsert = ui_->ChkBxInsert->isChecked();
    f.onDelete = ui_->ChkBxDelete->isChecked();
    f.onUpdate = ui_->ChkBxUpdate->isChecked();
    f.updateOfColumn = ui_->ChkBxUpdateColumna->isChecked();
    // Read even when the field is disabled; updateOfColumn, read beside it, says whether it
    // applies.
    f.column = ui_->EdtColumna->text();
    f.forEachRow = ui_->ChkBxForEachRow->isChecked();
    return f;
}

}  // namespace orv::builders
