/*
 * Drives the visual table builder. Three tree lists (columns, keys, checks) hold the design as row
 * texts, and each list has an editor group whose changes are written back into its current row. A
 * loading_ flag is raised while code fills or clears editors, so the change handlers do not write
 * those values back. design() reads every row into a TableDesign, tableScriptLines turns it into
 * the text of the SQL editor, and OK runs that script on the active session editor. Each error is
 * marked, and the dialog closes only when no error came back.
 */
#include "tabletools/ui/frm_visual_tabla.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "session/logic/run_text.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"
#include "tabletools/logic/table_builder_lookups.h"
#include "tabletools/ui/frm_columnas_tablas.h"
#include "tabletools/ui/table_tool_windows.h"
#include "ui_frm_visual_tabla.h"

namespace orv::tabletools {

namespace {

// The columns of the three lists.
enum ColumnField { kColNumber, kColName, kColType, kColLength, kColNotNull, kColUnique, kColDefault };
// Key list columns. Position 0, like the other lists', holds the row number that renumber writes.
enum KeyField { kKeyNumber, kKeyName, kKeyType, kKeyColumns, kKeyTable, kKeyReferenced, kKeyEnabled };
enum CheckField { kCheckNumber, kCheckName, kCheckCondition, kCheckEnabled };

// A column's NOT NULL and UNIQUE flags read true only when the cell equals kYes. Key and check
// "enabled" flags read true unless the cell equals kNo, so an empty cell there counts as enabled.
const QString kYes = QStringLiteral("SI");
const QString kNo = QStringLiteral("NO");

QString q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string s(const QString& text) {
    return text.toStdString();
}
QString yesNo(bool value) {
    return value ? kYes : kNo;
}

void message(const QString& text) {
    shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle), text);
}

// Writes the 1-based position into column 0 of each row, so numbers stay consecutive after an
// append or a delete.
void renumber(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setText(0, QString::number(i + 1));
}

// An empty row at the end of the list, numbered and selected.
void appendRow(QTreeWidget* list) {
    // Constructing the item with the list as parent appends it as the last top-level row.
    auto* row = new QTreeWidgetItem(list);
    renumber(list);
    list->setCurrentItem(row);
}

// Deletes the selected row; true when the list is empty afterwards.
bool deleteSelectedRow(QTreeWidget* list) {
    // Deleting the item removes it from the tree. With no current item, this deletes a null
    // pointer and does nothing.
    delete list->currentItem();
    renumber(list);
    return list->topLevelItemCount() == 0;
}

void fill(QComboBox* box, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries)
        box->addItem(q(entry));
}

}  // namespace

TFrmVisualTabla::TFrmVisualTabla(shell::TFrmPrincipal& main)
    : QDialog(&main, Qt::Tool | Qt::WindowStaysOnTopHint),
      main_(main),
      ui_(std::make_unique<Ui::TFrmVisualTabla>()) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The SQL editor lives in Panel1, which stays hidden until "Ver SQL" swaps it in for the page
    // control.
    sql_ = new session::SessionEditor(ui_->Panel1);
    sql_->setObjectName(QStringLiteral("SynEditSQL"));
    ui_->Panel1->layout()->addWidget(sql_);
    ui_->Panel1->hide();
    for (const std::string& type : kColumnTypes)
        ui_->CBTipoColumna->addItem(q(type));
    for (const std::string& type : kKeyTypes)
        ui_->CBTipoClave->addItem(q(type));
    for (QTreeWidget* list : {ui_->LstVwColumnas, ui_->LstVwClaves, ui_->LstVwComprobaciones})
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // All three editor groups start disabled, until a row is added or selected.
    setColumnEditorsEnabled(false);
    setKeyEditorsEnabled(false);
    setCheckEditorsEnabled(false);

    auto onClick = [this](QPushButton* button, void (TFrmVisualTabla::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    auto onSelect = [this](QTreeWidget* list, void (TFrmVisualTabla::*handler)()) {
        connect(list, &QTreeWidget::itemSelectionChanged, this, handler);
    };
    // Every change of an editor of the group calls the group's handler.
    auto onChange = [this](std::initializer_list<QWidget*> editors, void (TFrmVisualTabla::*handler)()) {
        for (QWidget* editor : editors) {
            // qobject_cast chooses the signal by the editor's kind. A widget of any other kind
            // gets no connection.
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                connect(line, &QLineEdit::textChanged, this, handler);
            else if (auto* combo = qobject_cast<QComboBox*>(editor))
                connect(combo, &QComboBox::currentTextChanged, this, handler);
            else if (auto* box = qobject_cast<QCheckBox*>(editor))
                connect(box, &QCheckBox::toggled, this, handler);
            else if (auto* spin = qobject_cast<QSpinBox*>(editor))
                connect(spin, &QSpinBox::valueChanged, this, handler);
        }
    };
    onClick(ui_->cxButtonAnyadircolumna, &TFrmVisualTabla::cxButtonAnyadircolumnaClick);
    onClick(ui_->cxButtonEliminarColumna, &TFrmVisualTabla::cxButtonEliminarColumnaClick);
    onSelect(ui_->LstVwColumnas, &TFrmVisualTabla::LstVwColumnasSelectItem);
    onChange({ui_->EdtNombreColumna, ui_->CBTipoColumna, ui_->EdtLongitud, ui_->EdtDefecto, ui_->ChkBxNoNulo,
              ui_->ChkBxUnico},
             &TFrmVisualTabla::EdtNombreColumnaChange);

    onClick(ui_->cxButtonAnyadirClave, &TFrmVisualTabla::cxButtonAnyadirClaveClick);
    onClick(ui_->cxButtonEliminarClave, &TFrmVisualTabla::cxButtonEliminarClaveClick);
    onSelect(ui_->LstVwClaves, &TFrmVisualTabla::LstVwClavesSelectItem);
    onChange({ui_->EdtNombreClave, ui_->CBTipoClave, ui_->EdtColumnasClave, ui_->CBColumnasRef,
              ui_->ChkBxHabilitada},
             &TFrmVisualTabla::EdtNombreClaveChange);
    // The referenced table has its own handler, because choosing it must reload the referenced
    // column list.
    onChange({ui_->CBTablaRef}, &TFrmVisualTabla::CBTablaRefPropertiesChange);
    onClick(ui_->ButtonElegirColumnasClaves1, &TFrmVisualTabla::ButtonElegirColumnasClaves1Click);

    onClick(ui_->cxButtonAnyadirComprobacion, &TFrmVisualTabla::cxButtonAnyadirComprobacionClick);
    onClick(ui_->cxButtonEliminarComprobacion, &TFrmVisualTabla::cxButtonEliminarComprobacionClick);
    onSelect(ui_->LstVwComprobaciones, &TFrmVisualTabla::LstVwComprobacionesSelectItem);
    onChange({ui_->EdtNombreComprobacion, ui_->EdtCondicion, ui_->ChkBxHabilitadaComprobacion},
             &TFrmVisualTabla::EdtNombreComprobacionChange);

    onClick(ui_->ButtonElegirColumnasTabla1, &TFrmVisualTabla::ButtonElegirColumnasTabla1Click);
    onChange({ui_->CBCluster, ui_->ChkBxTemporal, ui_->SpnPCTFREE, ui_->SpnPCTUSED},
             &TFrmVisualTabla::updateStorageControls);

    connect(ui_->btVerSQL, &QPushButton::clicked, this, &TFrmVisualTabla::btVerSQLClick);
    connect(ui_->BitBtnOk, &QPushButton::clicked, this, &TFrmVisualTabla::BitBtnOkClick);
    connect(ui_->btCancelar, &QPushButton::clicked, this, &QDialog::close);
    // FormCreate fills the cluster combo before updateStorageControls reads its text.
    FormCreate();
    updateStorageControls();
}

TFrmVisualTabla::~TFrmVisualTabla() = default;

void TFrmVisualTabla::FormCreate() {
    BuilderLists lists;
    // If the lambda does not run, lists stays empty and the owner, tablespace and cluster combos
    // get no entries.
    runOnActiveSession(main_, [&lists](oracle::Session& session) { lists = readBuilderLists(session); });
    fill(ui_->CBPropietario, lists.owners);
    if (session::TFrmEditor* editor = activeEditor(main_))
        ui_->CBPropietario->setCurrentText(editor->userName().toUpper());
    fill(ui_->CmBxTablespaces, lists.tablespaces);
    // No tablespace is preselected, so the tablespace text is empty until the user picks one.
    ui_->CmBxTablespaces->setCurrentIndex(-1);
    // The empty first entry means "no cluster". updateStorageControls treats an empty cluster text
    // as unclustered.
    ui_->CBCluster->addItem(QString());
    fill(ui_->CBCluster, lists.clusters);
}

// --- Columns ---------------------------------------------------------------------

void TFrmVisualTabla::setColumnEditorsEnabled(bool enabled) {
    for (QWidget* editor : std::initializer_list<QWidget*>{
             ui_->EdtNombreColumna, ui_->CBTipoColumna, ui_->EdtDefecto, ui_->ChkBxNoNulo, ui_->ChkBxUnico})
        editor->setEnabled(enabled);
    // Length is editable only for types that typeTakesLength accepts, and only while the group is
    // enabled.
    ui_->EdtLongitud->setEnabled(enabled && typeTakesLength(s(ui_->CBTipoColumna->currentText())));
    ui_->cxButtonEliminarColumna->setEnabled(enabled && ui_->LstVwColumnas->currentItem());
}

void TFrmVisualTabla::cxButtonAnyadircolumnaClick() {
    appendRow(ui_->LstVwColumnas);
    // loading_ keeps EdtNombreColumnaChange from writing into the new row while the editors are
    // reset. The row stays blank until the user edits. The type combo is not reset, so it keeps
    // the last type shown.
    loading_ = true;
    ui_->EdtNombreColumna->clear();
    ui_->EdtDefecto->clear();
    ui_->EdtLongitud->clear();
    ui_->ChkBxNoNulo->setChecked(false);
    ui_->ChkBxUnico->setChecked(false);
    loading_ = false;
    setColumnEditorsEnabled(true);
    ui_->EdtNombreColumna->setFocus();
}

void TFrmVisualTabla::LstVwColumnasSelectItem() {
    QTreeWidgetItem* row = ui_->LstVwColumnas->currentItem();
    if (!row) return;
    loading_ = true;
    ui_->EdtNombreColumna->setText(row->text(kColName));
    // A row never edited has an empty type and leaves the combo's current type in place.
    if (!row->text(kColType).isEmpty()) ui_->CBTipoColumna->setCurrentText(row->text(kColType));
    ui_->EdtLongitud->setText(row->text(kColLength));
    ui_->ChkBxNoNulo->setChecked(row->text(kColNotNull) == kYes);
    ui_->ChkBxUnico->setChecked(row->text(kColUnique) == kYes);
    ui_->EdtDefecto->setText(row->text(kColDefault));
    loading_ = false;
    setColumnEditorsEnabled(true);
}

void TFrmVisualTabla::EdtNombreColumnaChange() {
    QTreeWidgetItem* row = ui_->LstVwColumnas->currentItem();
    // Ignores changes made by code under loading_, and changes made when no row is current.
    if (loading_ || !row) return;
    const QString type = ui_->CBTipoColumna->currentText();
    const bool sized = typeTakesLength(s(type));
    // Example: with "20" in the length box, switching to a type that typeTakesLength rejects
    // clears the box. The clear runs under loading_, so it does not re-enter this handler.
    if (!sized && !ui_->EdtLongitud->text().isEmpty()) {
        loading_ = true;
        ui_->EdtLongitud->clear();
        loading_ = false;
    }
    ui_->EdtLongitud->setEnabled(sized);
    // Every cell of the row is rewritten from the editors, whichever editor changed.
    row->setText(kColName, ui_->EdtNombreColumna->text());
    row->setText(kColType, type);
    row->setText(kColLength, ui_->EdtLongitud->text());
    row->setText(kColNotNull, yesNo(ui_->ChkBxNoNulo->isChecked()));
    row->setText(kColUnique, yesNo(ui_->ChkBxUnico->isChecked()));
    row->setText(kColDefault, ui_->EdtDefecto->text());
}

void TFrmVisualTabla::cxButtonEliminarColumnaClick() {
    if (!ui_->LstVwColumnas->currentItem()) return;
    // The editors are reset and disabled only when the list becomes empty. Otherwise they keep
    // their current values.
    if (!deleteSelectedRow(ui_->LstVwColumnas)) return;
    loading_ = true;
    ui_->EdtNombreColumna->clear();
    ui_->EdtDefecto->clear();
    ui_->EdtLongitud->clear();
    ui_->ChkBxNoNulo->setChecked(false);
    ui_->ChkBxUnico->setChecked(false);
    loading_ = false;
    setColumnEditorsEnabled(false);
}

// Rows with no name yet are skipped. This list feeds the key and cluster column pickers.
QStringList TFrmVisualTabla::designedColumnNames() const {
    QStringList names;
    for (int i = 0; i < ui_->LstVwColumnas->topLevelItemCount(); ++i)
        if (!ui_->LstVwColumnas->topLevelItem(i)->text(kColName).isEmpty())
            names << ui_->LstVwColumnas->topLevelItem(i)->text(kColName);
    return names;
}

// --- Keys -------------------------------------------------------------------------

void TFrmVisualTabla::setKeyEditorsEnabled(bool enabled) {
    for (QWidget* editor :
         std::initializer_list<QWidget*>{ui_->EdtNombreClave, ui_->CBTipoClave, ui_->EdtColumnasClave,
                                         ui_->ButtonElegirColumnasClaves1, ui_->ChkBxHabilitada})
        editor->setEnabled(enabled);
    ui_->cxButtonEliminarClave->setEnabled(enabled && ui_->LstVwClaves->currentItem());
    // The reference combos are enabled only when the key type text is exactly "FOREIGN KEY".
    const bool foreign = enabled && ui_->CBTipoClave->currentText() == QStringLiteral("FOREIGN KEY");
    ui_->CBTablaRef->setEnabled(foreign);
    ui_->CBColumnasRef->setEnabled(foreign);
}

void TFrmVisualTabla::cxButtonAnyadirClaveClick() {
    // The reference combos are cleared under loading_, before appendRow changes the current row.
    // This keeps CBTablaRefPropertiesChange from writing empty references into the previous key's
    // row.
    loading_ = true;
    ui_->CBTablaRef->clear();
    ui_->CBColumnasRef->clear();
    appendRow(ui_->LstVwClaves);
    ui_->EdtNombreClave->clear();
    ui_->EdtColumnasClave->clear();
    ui_->ChkBxHabilitada->setChecked(true);
    loading_ = false;
    setKeyEditorsEnabled(true);
    // Called after loading_ drops, so the new row at once gets the current type, the name and the
    // enabled flag, and the reference controls follow the type.
    EdtNombreClaveChange();
    ui_->EdtNombreClave->setFocus();
}

void TFrmVisualTabla::LstVwClavesSelectItem() {
    QTreeWidgetItem* row = ui_->LstVwClaves->currentItem();
    if (!row) return;
    loading_ = true;
    ui_->EdtNombreClave->setText(row->text(kKeyName));
    if (!row->text(kKeyType).isEmpty()) ui_->CBTipoClave->setCurrentText(row->text(kKeyType));
    ui_->EdtColumnasClave->setText(row->text(kKeyColumns));
    ui_->CBTablaRef->setCurrentText(row->text(kKeyTable));
    ui_->CBColumnasRef->setCurrentText(row->text(kKeyReferenced));
    // A row whose enabled cell is empty loads as enabled.
    ui_->ChkBxHabilitada->setChecked(row->text(kKeyEnabled) != kNo);
    loading_ = false;
    setKeyEditorsEnabled(true);
}

void TFrmVisualTabla::updateReferenceControls() {
    const QString type = ui_->CBTipoClave->currentText();
    const bool foreign = type == QStringLiteral("FOREIGN KEY");
    // The referenceable tables are loaded only when the type is a foreign key and the list is
    // empty, so a foreign key loads them once. Switching to PRIMARY KEY empties both lists, so the
    // next foreign key reloads them. Other types leave the lists as they are.
    if (ui_->CBTablaRef->count() == 0 && foreign) {
        std::vector<std::string> tables;
        runOnActiveSession(main_,
                           [&tables](oracle::Session& session) { tables = referenceableTables(session); });
        loading_ = true;
        fill(ui_->CBTablaRef, tables);
        ui_->CBTablaRef->setCurrentIndex(-1);
        loading_ = false;
    } else if (ui_->CBTablaRef->count() > 0 && type == QStringLiteral("PRIMARY KEY")) {
        loading_ = true;
        ui_->CBTablaRef->clear();
        ui_->CBColumnasRef->clear();
        loading_ = false;
    }
    // The enabled state is set here too, because the handler's caller may have left it from the
    // previous type.
    ui_->CBTablaRef->setEnabled(foreign);
    ui_->CBColumnasRef->setEnabled(foreign);
}

void TFrmVisualTabla::EdtNombreClaveChange() {
    QTreeWidgetItem* row = ui_->LstVwClaves->currentItem();
    if (loading_ || !row) return;
    // Reference controls are brought in line with the type before the row is written, so a newly
    // loaded list is in place.
    updateReferenceControls();
    const QString type = ui_->CBTipoClave->currentText();
    // Only a foreign key references anything.
    const bool foreign = type == QStringLiteral("FOREIGN KEY");
    row->setText(kKeyName, ui_->EdtNombreClave->text());
    row->setText(kKeyType, type);
    row->setText(kKeyColumns, ui_->EdtColumnasClave->text());
    // Keys other than foreign ones store empty reference cells, even if the combos still hold
    // text.
    row->setText(kKeyTable, foreign ? ui_->CBTablaRef->currentText() : QString());
    row->setText(kKeyReferenced, foreign ? ui_->CBColumnasRef->currentText() : QString());
    row->setText(kKeyEnabled, yesNo(ui_->ChkBxHabilitada->isChecked()));
}

void TFrmVisualTabla::CBTablaRefPropertiesChange() {
    QTreeWidgetItem* row = ui_->LstVwClaves->currentItem();
    if (loading_ || !row) return;
    const QString table = ui_->CBTablaRef->currentText().trimmed();
    std::vector<std::string> columns;
    // An empty table name skips the lookup, which leaves the referenced column list empty.
    if (!table.isEmpty())
        runOnActiveSession(
            main_, [&](oracle::Session& session) { columns = referenceableColumns(session, s(table)); });
    loading_ = true;
    ui_->CBColumnasRef->clear();
    fill(ui_->CBColumnasRef, columns);
    // Selects the first referenced column when there is one, and index -1 otherwise. The row then
    // gets that text, empty when there are no columns.
    ui_->CBColumnasRef->setCurrentIndex(columns.empty() ? -1 : 0);
    loading_ = false;
    row->setText(kKeyTable, ui_->CBTablaRef->currentText());
    row->setText(kKeyReferenced, ui_->CBColumnasRef->currentText());
}

void TFrmVisualTabla::cxButtonEliminarClaveClick() {
    if (!ui_->LstVwClaves->currentItem()) return;
    if (!deleteSelectedRow(ui_->LstVwClaves)) return;
    loading_ = true;
    ui_->EdtNombreClave->clear();
    ui_->EdtColumnasClave->clear();
    ui_->CBTablaRef->clear();
    ui_->CBColumnasRef->clear();
    loading_ = false;
    setKeyEditorsEnabled(false);
}

void TFrmVisualTabla::ButtonElegirColumnasClaves1Click() {
    // The picker offers only named designed columns, and exec blocks until it closes. Setting the
    // key's column text fires EdtNombreClaveChange, which stores the text in the current row.
    TFrmColumnasTablas picker(TFrmColumnasTablas::Target::Key, designedColumnNames(), this);
    if (picker.exec() == QDialog::Accepted) ui_->EdtColumnasClave->setText(picker.chosenColumns());
}

void TFrmVisualTabla::ButtonElegirColumnasTabla1Click() {
    TFrmColumnasTablas picker(TFrmColumnasTablas::Target::Cluster, designedColumnNames(), this);
    // EdtColumnasCluster is in no change group, so its text is used only when design() reads it.
    if (picker.exec() == QDialog::Accepted) ui_->EdtColumnasCluster->setText(picker.chosenColumns());
}

// --- Checks -------------------------------------------------------------------------

void TFrmVisualTabla::setCheckEditorsEnabled(bool enabled) {
    for (QWidget* editor : std::initializer_list<QWidget*>{ui_->EdtNombreComprobacion, ui_->EdtCondicion,
                                                           ui_->ChkBxHabilitadaComprobacion})
        editor->setEnabled(enabled);
    // The delete button also needs a current check row.
    ui_->cxButtonEliminarComprobacion->setEnabled(enabled && ui_->LstVwComprobaciones->currentItem());
}

void TFrmVisualTabla::cxButtonAnyadirComprobacionClick() {
    appendRow(ui_->LstVwComprobaciones);
    loading_ = true;
    ui_->EdtNombreComprobacion->clear();
    ui_->EdtCondicion->clear();
    ui_->ChkBxHabilitadaComprobacion->setChecked(true);
    loading_ = false;
    setCheckEditorsEnabled(true);
    // Runs after loading_ drops, so the new check row stores its name, condition and the "enabled"
    // default at once.
    EdtNombreComprobacionChange();
    ui_->EdtNombreComprobacion->setFocus();
}

void TFrmVisualTabla::LstVwComprobacionesSelectItem() {
    QTreeWidgetItem* row = ui_->LstVwComprobaciones->currentItem();
    if (!row) return;
    loading_ = true;
    ui_->EdtNombreComprobacion->setText(row->text(kCheckName));
    ui_->EdtCondicion->setText(row->text(kCheckCondition));
    ui_->ChkBxHabilitadaComprobacion->setChecked(row->text(kCheckEnabled) != kNo);
    loading_ = false;
    setCheckEditorsEnabled(true);
}

void TFrmVisualTabla::EdtNombreComprobacionChange() {
    QTreeWidgetItem* row = ui_->LstVwComprobaciones->currentItem();
    if (loading_ || !row) return;
    row->setText(kCheckName, ui_->EdtNombreComprobacion->text());
    row->setText(kCheckCondition, ui_->EdtCondicion->text());
    row->setText(kCheckEnabled, yesNo(ui_->ChkBxHabilitadaComprobacion->isChecked()));
}

void TFrmVisualTabla::cxButtonEliminarComprobacionClick() {
    if (!ui_->LstVwComprobaciones->currentItem()) return;
    // As with columns and keys, the editors are cleared only when no check rows remain.
    if (!deleteSelectedRow(ui_->LstVwComprobaciones)) return;
    loading_ = true;
    ui_->EdtNombreComprobacion->clear();
    ui_->EdtCondicion->clear();
    loading_ = false;
    setCheckEditorsEnabled(false);
}

// --- Storage ------------------------------------------------------------------------

void TFrmVisualTabla::updateStorageControls() {
    const bool temporary = ui_->ChkBxTemporal->isChecked();
    const bool clustered = !ui_->CBCluster->currentText().isEmpty();
    // A temporary table disables every cluster control.
    ui_->CBCluster->setEnabled(!temporary);
    ui_->EdtColumnasCluster->setEnabled(!temporary);
    ui_->ButtonElegirColumnasTabla1->setEnabled(!temporary);
    // Tablespace and percentages apply only to a table that is neither temporary nor clustered.
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui_->CmBxTablespaces, ui_->SpnPCTFREE, ui_->SpnPCTUSED})
        control->setEnabled(!temporary && !clustered);
    // Each percentage's maximum is pctLimit of the other. Both spin boxes are in the storage
    // change group, so the limits are recomputed whenever either one changes.
    ui_->SpnPCTFREE->setMaximum(pctLimit(ui_->SpnPCTUSED->value()));
    ui_->SpnPCTUSED->setMaximum(pctLimit(ui_->SpnPCTFREE->value()));
}

// --- Script and run -------------------------------------------------------------

TableDesign TFrmVisualTabla::design() const {
    TableDesign d;
    d.owner = s(ui_->CBPropietario->currentText());
    d.table = s(ui_->EdtNombreTabla->text());
    d.comment = s(ui_->EdtComentario->text());
    d.tablespace = s(ui_->CmBxTablespaces->currentText());
    d.pctFree = ui_->SpnPCTFREE->value();
    d.pctUsed = ui_->SpnPCTUSED->value();
    d.cluster = s(ui_->CBCluster->currentText());
    d.clusterColumns = s(ui_->EdtColumnasCluster->text());
    d.temporary = ui_->ChkBxTemporal->isChecked();
    d.preserveRows = ui_->ChkBxPreservarfilas->isChecked();
    // Every row is taken as it stands, blank rows included.
    for (int i = 0; i < ui_->LstVwColumnas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = ui_->LstVwColumnas->topLevelItem(i);
        d.columns.push_back({s(r->text(kColName)), s(r->text(kColType)), s(r->text(kColLength)),
                             r->text(kColNotNull) == kYes, r->text(kColUnique) == kYes,
                             s(r->text(kColDefault))});
    }
    for (int i = 0; i < ui_->LstVwClaves->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = ui_->LstVwClaves->topLevelItem(i);
        d.keys.push_back({s(r->text(kKeyName)), s(r->text(kKeyType)), s(r->text(kKeyColumns)),
                          s(r->text(kKeyTable)), s(r->text(kKeyReferenced)), r->text(kKeyEnabled) != kNo});
    }
    for (int i = 0; i < ui_->LstVwComprobaciones->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = ui_->LstVwComprobaciones->topLevelItem(i);
        d.checks.push_back(
            {s(r->text(kCheckName)), s(r->text(kCheckCondition)), r->text(kCheckEnabled) != kNo});
    }
    return d;
}

bool TFrmVisualTabla::showsSql() const {
    // isHidden reflects the panel's own state, which btVerSQLClick sets whether or not the dialog
    // is on screen.
    return !ui_->Panel1->isHidden();
}

void TFrmVisualTabla::generateScript() {
    QStringList lines;
    for (const std::string& line : tableScriptLines(design()))
        lines << q(line);
    // Replaces the editor's whole text with the script lines joined by newlines.
    sql_->setText(lines.join(QLatin1Char('\n')));
}

void TFrmVisualTabla::btVerSQLClick() {
    // Switching to the SQL view regenerates the script from the current design and marks it
    // unmodified. A later switch back then asks for confirmation only if the user edited the text.
    if (!showsSql()) {
        generateScript();
        sql_->setCursorPosition(0, 0);
        sql_->setModified(false);
        ui_->btVerSQL->setText(QStringLiteral("Ver constructor"));
        ui_->PageControl->hide();
        ui_->Panel1->show();
        return;
    }
    // Returning to the builder discards the SQL text. A modified text needs confirmation, and a
    // refusal keeps the SQL view.
    if (sql_->isModified() &&
        !shell::dialogs().confirm(
            QString::fromUtf8(shell::kApplicationTitle),
            QStringLiteral("La sentencia ha sido modificada, si cambia al modo de constructor "
                           "visual perder\u00E1 los cambios, \u00BFest\u00E1 seguro?"),
            shell::ConfirmIcon::Warning))
        return;
    ui_->Panel1->hide();
    ui_->PageControl->show();
    sql_->clear();
    ui_->btVerSQL->setText(QStringLiteral("Ver SQL"));
}

void TFrmVisualTabla::reportScriptError(int line, const std::string& message) {
    // The error goes to the active editor's error page, found by object name; a child that is not
    // found is skipped.
    session::TFrmEditor* editor = activeEditor(main_);
    if (auto* pages = editor->findChild<QTabWidget*>(QStringLiteral("PageControl")))
        pages->setCurrentWidget(editor->findChild<QWidget*>(QStringLiteral("TbShtErrores")));
    if (auto* errors = editor->findChild<QPlainTextEdit*>(QStringLiteral("RchEdtErrores")))
        errors->appendPlainText(q(session::formatErrorLine(line, session::trimBlanks(message))));
    if (line >= 1) {
        sql_->markerDelete(line - 1, session::SessionEditor::kErrorMark);
        sql_->markerAdd(line - 1, session::SessionEditor::kErrorMark);
    }
    // errorFlag_ tells BitBtnOkClick that this run reported an error.
    errorFlag_ = true;
}

void TFrmVisualTabla::BitBtnOkClick() {
    const bool sqlView = showsSql();
    const TableDesign current = design();
    // In the SQL view the typed script runs as it is, so only the builder view requires a table
    // name.
    if (!sqlView && current.table.empty()) {
        message(QStringLiteral("Debe introducir antes el nombre de la tabla."));
        return;
    }
    // designProblem checks the builder's design in both views, even when the SQL view's text is
    // what runs.
    if (std::optional<std::string> problem = designProblem(current, false)) {
        message(q(*problem));
        return;
    }
    session::TFrmEditor* editor = activeEditor(main_);
    if (!editor) {
        message(QStringLiteral(
            "No hay ninguna ventana de sesi\u00F3n activa: abra una sesi\u00F3n antes de crear el objeto."));
        return;
    }
    // In the builder view the script is rebuilt so the run reflects the latest rows. In the SQL
    // view the user's own text runs.
    if (!sqlView) generateScript();
    // Marks from an earlier run are removed before this run's errors are marked.
    sql_->markerDeleteAll(session::SessionEditor::kErrorMark);
    errorFlag_ = false;

    const std::vector<std::string> lines = sql_->lineTexts();
    session::ScriptRun run;
    // An empty script skips the run. run then has no output and no errors, so the dialog goes on
    // to close.
    if (!lines.empty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ran = shell::runReportingErrors(
            [&] { editor->runAndWait([&] { run = editor->runner().runScript(lines); }); });
        QApplication::restoreOverrideCursor();
        if (!ran) return;
    }
    QStringList output;
    for (const std::string& line : run.output)
        output << q(line);
    // The editor's messages are replaced by this run's output before each error is added.
    editor->clearMessages();
    editor->showMessages(output);
    for (const session::RunError& error : run.errors)
        reportScriptError(error.line, error.message);
    // Any reported error keeps the dialog open, so the design or the script can be corrected and
    // run again.
    if (errorFlag_) return;
    if (auto* errors = editor->findChild<QPlainTextEdit*>(QStringLiteral("RchEdtErrores"))) errors->clear();
    // After a clean run the object tree is refreshed so that it shows the new table, and then the
    // dialog closes.
    main_.refreshObjectTree();
    close();
}

}  // namespace orv::tabletools
