/*
 * Builds a procedure or function from a kind, name, return type, comment and argument rows in
 * LstVwArgumentos. The row editor (EdtNombreArg, CmBxESArg, CmBxTipoArg) mirrors the current row
 * both ways. Selecting a row loads it into the editor with loadingRow_ set, and editing writes
 * back into the current row only while loadingRow_ is clear. The three lists show "Seleccionar..."
 * as a placeholder, and chosenValue and showValue turn it into the empty string and back. form()
 * reads every row in tree order as the argument order.
 */
#include "builders/ui/frm_visual_proc_funcs.h"

#include <QLineEdit>

#include "builders/logic/generated_lines.h"
#include "builders/ui/radio_group.h"
#include "ui_frm_visual_proc_funcs.h"

namespace orv::builders {

namespace {

// Compared in chosenValue, so typing this text by hand also reads as no choice.
const QString kChoose = QStringLiteral("Seleccionar...");

// Column positions in the argument tree; kNumberColumn holds the 1-based position that renumber
// writes.
enum Column { kNumberColumn, kNameColumn, kModeColumn, kTypeColumn };

void makeChoiceList(QComboBox* list) {
    // lineEdit() is null on a non-editable combo box, so every list passed here must be editable.
    list->lineEdit()->setPlaceholderText(kChoose);
    showValue(list, {});
}

}  // namespace

QString chosenValue(const QComboBox* list) {
    const QString text = list->currentText();
    return text == kChoose ? QString() : text;
}

void showValue(QComboBox* list, const QString& value) {
    // findText gives -1 for a value that isn't an item, so a typed value that is no item still
    // comes back through setEditText.
    const int index = value.isEmpty() ? -1 : list->findText(value);
    list->setCurrentIndex(index);
    // This comes after setCurrentIndex so the value is the text left showing, and an empty value
    // lets the placeholder appear.
    list->setEditText(value);
}

TFrmVisualProcFuncs::TFrmVisualProcFuncs(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::StoredCode), ui_(std::make_unique<Ui::TFrmVisualProcFuncs>()) {
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de procedimientos y funciones"));
    for (QComboBox* list : {ui_->CmBxTipoDevuelto, ui_->CmBxESArg, ui_->CmBxTipoArg})
        makeChoiceList(list);
    // Widths in pixels; the type column is left at its default.
    ui_->LstVwArgumentos->setColumnWidth(kNumberColumn, 40);
    ui_->LstVwArgumentos->setColumnWidth(kNameColumn, 160);
    ui_->LstVwArgumentos->setColumnWidth(kModeColumn, 70);

    // toggled fires both when the button turns on and when it turns off, so the return type list
    // follows either change.
    connect(ui_->RdBtnFuncion, &QRadioButton::toggled, this, &TFrmVisualProcFuncs::kindChanged);
    connect(ui_->SpdBtnAniadir, &QPushButton::clicked, this, &TFrmVisualProcFuncs::SpdBtnAniadirClick);
    connect(ui_->SpdBtnEliminar, &QPushButton::clicked, this, &TFrmVisualProcFuncs::SpdBtnEliminarClick);
    connect(ui_->LstVwArgumentos, &QTreeWidget::itemSelectionChanged, this,
            &TFrmVisualProcFuncs::LstVwArgumentosSelectItem);
    // Every keystroke and every change of list text copies the editor into the current row.
    connect(ui_->EdtNombreArg, &QLineEdit::textChanged, this, &TFrmVisualProcFuncs::rowEditorChanged);
    for (QComboBox* list : {ui_->CmBxESArg, ui_->CmBxTipoArg})
        connect(list, &QComboBox::currentTextChanged, this, &TFrmVisualProcFuncs::rowEditorChanged);

    // toggled doesn't fire on construction, so the return type list is set to the current kind
    // here.
    kindChanged();
    // There are no rows yet, so there is nothing to edit or delete.
    setRowEditorEnabled(false);
    ui_->SpdBtnEliminar->setEnabled(false);
    setUpBuilder(ui_->PanelConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);
}

TFrmVisualProcFuncs::~TFrmVisualProcFuncs() = default;

void TFrmVisualProcFuncs::setRoutineKind(int kind) {
    // Positions in RdGrpTipo: 0 procedure, 1 function; kindChanged follows through RdBtnFuncion's
    // toggled signal.
    setCheckedIndex(ui_->RdGrpTipo, kind);
}

void TFrmVisualProcFuncs::kindChanged() {
    ui_->CmBxTipoDevuelto->setEnabled(ui_->RdBtnFuncion->isChecked());
}

RoutineForm TFrmVisualProcFuncs::form() const {
    RoutineForm f;
    // Any position other than 1 counts as a procedure.
    f.function = checkedIndex(ui_->RdGrpTipo) == 1;
    f.name = ui_->EdtNombre->text();
    // Read for both kinds; empty while the placeholder shows.
    f.returnType = chosenValue(ui_->CmBxTipoDevuelto);
    f.comment = memoLines(ui_->MmoComentario->toPlainText());
    for (int i = 0; i < ui_->LstVwArgumentos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ui_->LstVwArgumentos->topLevelItem(i);
        f.arguments.push_back({row->text(kNameColumn), row->text(kModeColumn), row->text(kTypeColumn)});
    }
    return f;
}

void TFrmVisualProcFuncs::SpdBtnAniadirClick() {
    QTreeWidget* list = ui_->LstVwArgumentos;
    // Passing the tree appends the item at the end and gives the tree ownership of it; renumber
    // then gives it the next number, e.g. "4" after three rows.
    auto* row = new QTreeWidgetItem(list);
    renumber();
    // The new row becomes current, so rowEditorChanged writes into it.
    list->setCurrentItem(row);
    row->setSelected(true);
    // With the flag set, clearing the editor doesn't write back into any row.
    loadingRow_ = true;
    ui_->EdtNombreArg->clear();
    showValue(ui_->CmBxESArg, {});
    showValue(ui_->CmBxTipoArg, {});
    loadingRow_ = false;
    setRowEditorEnabled(true);
    ui_->EdtNombreArg->setFocus();
}

void TFrmVisualProcFuncs::SpdBtnEliminarClick() {
    QTreeWidget* list = ui_->LstVwArgumentos;
    QTreeWidgetItem* row = list->currentItem();
    // Nothing is current, so there is nothing to delete.
    if (!row) return;
    // Deleting the item takes it out of the tree, and renumber closes the gap: after rows 1, 2, 3
    // lose 2, the old 3 reads 2.
    delete row;
    renumber();
    // While rows remain, the editor stays enabled for whichever row becomes current.
    if (list->topLevelItemCount() == 0) {
        setRowEditorEnabled(false);
        ui_->SpdBtnEliminar->setEnabled(false);
    }
}

void TFrmVisualProcFuncs::LstVwArgumentosSelectItem() {
    QTreeWidgetItem* row = ui_->LstVwArgumentos->currentItem();
    // The selection signal also fires when the selection empties, and currentItem() may be null
    // then.
    if (!row) return;
    // Without the flag, setText would run rowEditorChanged with the new name and the previous
    // row's mode and type still in the lists, and write them into this row.
    loadingRow_ = true;
    ui_->EdtNombreArg->setText(row->text(kNameColumn));
    showValue(ui_->CmBxESArg, row->text(kModeColumn));
    showValue(ui_->CmBxTipoArg, row->text(kTypeColumn));
    loadingRow_ = false;
    setRowEditorEnabled(true);
    ui_->SpdBtnEliminar->setEnabled(true);
}

void TFrmVisualProcFuncs::rowEditorChanged() {
    QTreeWidgetItem* row = ui_->LstVwArgumentos->currentItem();
    // Writes back only from user edits and only when a row is current.
    if (loadingRow_ || !row) return;
    row->setText(kNameColumn, ui_->EdtNombreArg->text());
    // "Seleccionar..." is never written into a row.
    if (const QString mode = chosenValue(ui_->CmBxESArg); !mode.isEmpty()) row->setText(kModeColumn, mode);
    if (const QString type = chosenValue(ui_->CmBxTipoArg); !type.isEmpty()) row->setText(kTypeColumn, type);
}

void TFrmVisualProcFuncs::renumber() {
    // Positions are 1-based: the first row reads "1".
    for (int i = 0; i < ui_->LstVwArgumentos->topLevelItemCount(); ++i)
        ui_->LstVwArgumentos->topLevelItem(i)->setText(kNumberColumn, QString::number(i + 1));
}

// The delete button is set apart from this, by its callers.
void TFrmVisualProcFuncs::setRowEditorEnabled(bool enabled) {
    ui_->EdtNombreArg->setEnabled(enabled);
    ui_->CmBxESArg->setEnabled(enabled);
    ui_->CmBxTipoArg->setEnabled(enabled);
}

}  // namespace orv::builders
