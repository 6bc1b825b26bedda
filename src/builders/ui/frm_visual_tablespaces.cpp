/*
 * Builds a tablespace. The number fields are described by tablespaceFields and found by their
 * control names, and some of them have a unit list beside them. The checked type enables only the
 * fields tablespaceUsesField allows, and the three boxes only where tablespaceUsesBoxes allows.
 * form() reads every field and unit by position into f.values, whether enabled or not.
 */
#include "builders/ui/frm_visual_tablespaces.h"

#include "builders/ui/number_field.h"
#include "builders/ui/radio_group.h"
#include "ui_frm_visual_tablespaces.h"

namespace orv::builders {

TFrmVisualTablespaces::TFrmVisualTablespaces(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::PlainStatement),
      ui_(std::make_unique<Ui::TFrmVisualTablespaces>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de tablespaces"));
    // Each field starts at its table value and is kept at zero or above.
    for (std::size_t i = 0; i < kTablespaceFieldCount; ++i) {
        QLineEdit* field = numberField(i);
        makeNumberField(field);
        setNumberFieldValue(field, tablespaceFields()[i].start);
        keepAtLeast(field, 0);
    }
    // Only SpnEdtTamanio is refilled when left empty, with the start value of entry 0.
    refillWhenLeftEmpty(ui_->SpnEdtTamanio, tablespaceFields()[0].start,
                        [] { tell(emptyNumberFieldMessage()); });
    // Switching types toggles two buttons, so the handler runs twice; both runs read the current
    // choice, so the result is the same.
    for (QRadioButton* type : ui_->RdGrpTipo->findChildren<QRadioButton*>())
        connect(type, &QRadioButton::toggled, this, &TFrmVisualTablespaces::RdGrpTipoClick);
    // toggled doesn't fire on construction, so the enabled states are set for the starting type
    // here.
    RdGrpTipoClick();
    setUpBuilder(ui_->PnlConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
}

TFrmVisualTablespaces::~TFrmVisualTablespaces() = default;

QLineEdit* TFrmVisualTablespaces::numberField(std::size_t index) const {
    return findChild<QLineEdit*>(QLatin1String(tablespaceFields()[index].controlName));
}

// A null unitControlName means the field has no unit list, and callers get nullptr.
QComboBox* TFrmVisualTablespaces::unitList(std::size_t index) const {
    const char* name = tablespaceFields()[index].unitControlName;
    return name ? findChild<QComboBox*>(QLatin1String(name)) : nullptr;
}

void TFrmVisualTablespaces::RdGrpTipoClick() {
    // The checked position is cast to TablespaceType, so the radio buttons must follow the enum's
    // order.
    const auto type = static_cast<TablespaceType>(checkedIndex(ui_->RdGrpTipo));
    for (std::size_t i = 0; i < kTablespaceFieldCount; ++i) {
        const bool used = tablespaceUsesField(type, static_cast<TablespaceField>(i));
        numberField(i)->setEnabled(used);
        // A unit list is enabled together with its field.
        if (QComboBox* unit = unitList(i)) unit->setEnabled(used);
    }
    for (QCheckBox* box : {ui_->ChkBxLoggin, ui_->ChkBxOnline, ui_->ChkBxPermanent})
        box->setEnabled(tablespaceUsesBoxes(type));
}

TablespaceForm TFrmVisualTablespaces::form() const {
    TablespaceForm f;
    f.name = ui_->EdtNombre->text();
    f.file = ui_->EdtFichero->text();
    f.type = static_cast<TablespaceType>(checkedIndex(ui_->RdGrpTipo));
    for (std::size_t i = 0; i < kTablespaceFieldCount; ++i) {
        // An empty field leaves number as TablespaceForm starts it; disabled fields are read like
        // the rest.
        if (!numberFieldEmpty(numberField(i))) f.values[i].number = numberFieldValue(numberField(i));
        // A unit is taken only where the field has a unit list.
        if (QComboBox* unit = unitList(i)) f.values[i].unit = unit->currentText();
    }
    f.logging = ui_->ChkBxLoggin->isChecked();
    f.online = ui_->ChkBxOnline->isChecked();
    f.permanent = ui_->ChkBxPermanent->isChecked();
    return f;
}

}  // namespace orv::builders
