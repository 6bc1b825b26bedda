/*
 * Builds a sequence from owner, name, comment, five number fields and the cycle and order boxes.
 * Each number field is set up from the matching entry of sequenceNumberFields: it starts at
 * kNotGiven, may be kept from going below it, and is refilled with that entry's emptyDefault, with
 * a message, when left empty. form() reads the fields by position, so the table's order is the
 * order of the form's numbers.
 */
#include "builders/ui/frm_visual_seqs.h"

#include "builders/logic/generated_lines.h"
#include "builders/ui/number_field.h"
#include "ui_frm_visual_seqs.h"

namespace orv::builders {

TFrmVisualSeqs::TFrmVisualSeqs(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::PlainStatement), ui_(std::make_unique<Ui::TFrmVisualSeqs>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de secuencia"));
    // One pass per table entry; numberField(i) finds the widget by that entry's control name.
    for (std::size_t i = 0; i < sequenceNumberFields().size(); ++i) {
        const SequenceNumberField& info = sequenceNumberFields()[i];
        QLineEdit* field = numberField(i);
        makeNumberField(field);
        setNumberFieldValue(field, kNotGiven);
        // Only entries marked floorAtNotGiven get the lower bound; the others take any value.
        if (info.floorAtNotGiven) keepAtLeast(field, kNotGiven);
        refillWhenLeftEmpty(field, info.emptyDefault, [] { tell(emptyNumberFieldMessage()); });
    }
    setUpBuilder(ui_->PnlConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
}

TFrmVisualSeqs::~TFrmVisualSeqs() = default;

// Searched on each call, so each controlName must name a QLineEdit of this form.
QLineEdit* TFrmVisualSeqs::numberField(std::size_t index) const {
    return findChild<QLineEdit*>(QLatin1String(sequenceNumberFields()[index].controlName));
}

SequenceForm TFrmVisualSeqs::form() const {
    SequenceForm f;
    f.owner = ui_->EdtPropietario->text();
    f.name = ui_->EdtNombre->text();
    f.comment = memoLines(ui_->MmoComentario->toPlainText());
    // Pointer order must match the table: entry 0 fills minimum, entry 4 fills cache; the loop
    // runs over these five, so the table needs at least five entries.
    long long* values[] = {&f.minimum, &f.maximum, &f.start, &f.increment, &f.cache};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const QLineEdit* field = numberField(i);
        *values[i] =
            numberFieldEmpty(field) ? sequenceNumberFields()[i].emptyDefault : numberFieldValue(field);
    }
    f.cycle = ui_->ChkBxCiclica->isChecked();
    f.ordered = ui_->ChkBxOrdenada->isChecked();
    return f;
}

}  // namespace orv::builders
