/*
 * Builds an index statement from a name, a table, an index kind and an ordered column list.
 * Choosing a table reloads its columns into LstColumnas and empties LstICols. The add and remove
 * buttons move the selected entries between the two lists, and the up and down buttons reorder
 * LstICols. The free helpers turn a list widget into a string list and back, so every move
 * rebuilds both lists from scratch. check and generate both go through form(), which reads
 * LstICols top to bottom as the column order of the index.
 */
#include "builders/ui/frm_visual_indexes.h"

#include <algorithm>

#include "builders/logic/builder_lookups.h"
#include "builders/ui/radio_group.h"
#include "shell/logic/session_window.h"
#include "shell/ui/main_window.h"
#include "ui_frm_visual_indexes.h"

namespace orv::builders {

// Texts in row order; an empty widget gives an empty list.
QStringList listEntries(const QListWidget* list) {
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    return entries;
}

// Rows come out in ascending order, which is the order the move helpers receive them in.
Rows selectedRows(const QListWidget* list) {
    Rows rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows << row;
    return rows;
}

// clear() drops any earlier selection, so only the rows in selected end up selected; each of them
// must be below entries.size(), because item() gives null outside the list.
void showEntries(QListWidget* list, const QStringList& entries, const Rows& selected) {
    list->clear();
    list->addItems(entries);
    for (int row : selected)
        list->item(row)->setSelected(true);
}

TFrmVisualIndexes::TFrmVisualIndexes(shell::TFrmPrincipal& main)
    : BuilderWindow(main, StatementShape::PlainStatement), ui_(std::make_unique<Ui::TFrmVisualIndexes>()) {
    // setupUi must run first, because the ui_ widgets the connects below use exist only after it.
    ui_->setupUi(this);
    setWhatsThis(QStringLiteral("Construcción de índices"));
    connect(ui_->CmBxTablas, &QComboBox::activated, this, &TFrmVisualIndexes::CmBxTablasSelect);
    connect(ui_->LstColumnas, &QListWidget::itemClicked, this, &TFrmVisualIndexes::LstColumnasClick);
    connect(ui_->LstICols, &QListWidget::itemClicked, this, &TFrmVisualIndexes::LstIColsClick);
    connect(ui_->LstColumnas, &QListWidget::itemDoubleClicked, this, &TFrmVisualIndexes::LstColumnasDblClick);
    connect(ui_->bitBtnAgregar, &QPushButton::clicked, this, &TFrmVisualIndexes::BitBtnAgregarClick);
    connect(ui_->bitBtnQuitar, &QPushButton::clicked, this, &TFrmVisualIndexes::BitBtnQuitarClick);
    connect(ui_->bitBtnSubir, &QToolButton::clicked, this, &TFrmVisualIndexes::BitBtnSubirClick);
    connect(ui_->bitBtnBajar, &QToolButton::clicked, this, &TFrmVisualIndexes::BitBtnBajarClick);
    setUpBuilder(ui_->PnlConstructor, ui_->BitBtnOk, ui_->BitBtnCancelar, ui_->btVerSQL);

    // session() throws when no session window is active, so the window can't be built without one;
    // the table names are read only here.
    ui_->CmBxTablas->addItems(userTableNames(session()));
    // No table is chosen at first, so both column lists stay empty until the user picks one.
    ui_->CmBxTablas->setCurrentIndex(-1);
}

TFrmVisualIndexes::~TFrmVisualIndexes() = default;

oracle::Session& TFrmVisualIndexes::session() const {
    shell::SessionWindow* window = mainWindow().activeSession();
    // This runtime_error reaches whoever made the window or called the handler.
    if (!window) throw std::runtime_error(kNoActiveSession);
    return window->session();
}

IndexForm TFrmVisualIndexes::form() const {
    IndexForm f;
    f.name = ui_->EdtNombre->text();
    f.table = ui_->CmBxTablas->currentText();
    // The checked button's position is cast straight to IndexKind, so the radio buttons must stay
    // in the enum's order.
    f.kind = static_cast<IndexKind>(checkedIndex(ui_->RdGrpIndice));
    f.columns = listEntries(ui_->LstICols);
    return f;
}

// activated fires only on a user choice, so setCurrentIndex(-1) in the constructor doesn't land
// here.
void TFrmVisualIndexes::CmBxTablasSelect() {
    ui_->LstColumnas->clear();
    ui_->LstICols->clear();
    // The fresh lists have no selection, so neither move button has anything to act on.
    ui_->bitBtnAgregar->setEnabled(false);
    ui_->bitBtnQuitar->setEnabled(false);
    showEntries(ui_->LstColumnas, tableColumnNames(session(), ui_->CmBxTablas->currentText()));
}

void TFrmVisualIndexes::LstColumnasClick() {
    ui_->bitBtnAgregar->setEnabled(true);
}

void TFrmVisualIndexes::LstIColsClick() {
    ui_->bitBtnQuitar->setEnabled(true);
}

// Both lists come back without a selection, and this is why each caller disables the button it
// came from.
void moveSelectedEntries(QListWidget* from, QListWidget* to) {
    QStringList fromEntries = listEntries(from);
    QStringList toEntries = listEntries(to);
    moveEntries(fromEntries, selectedRows(from), toEntries);
    showEntries(from, fromEntries);
    showEntries(to, toEntries);
}

// The moved entries go to the end of LstICols, behind the columns already in the index.
void TFrmVisualIndexes::BitBtnAgregarClick() {
    moveSelectedEntries(ui_->LstColumnas, ui_->LstICols);
    ui_->bitBtnAgregar->setEnabled(false);
}

// A double click works like the add button, on whatever is selected in LstColumnas.
void TFrmVisualIndexes::LstColumnasDblClick() {
    BitBtnAgregarClick();
}

void TFrmVisualIndexes::BitBtnQuitarClick() {
    moveSelectedEntries(ui_->LstICols, ui_->LstColumnas);
    ui_->bitBtnQuitar->setEnabled(false);
}

void TFrmVisualIndexes::BitBtnSubirClick() {
    moveIndexColumns(moveUp);
}

void TFrmVisualIndexes::BitBtnBajarClick() {
    moveIndexColumns(moveDown);
}

// move changes the list in place; the rows it returns are selected again after the rebuild, so
// repeated clicks keep moving the same entries.
void TFrmVisualIndexes::moveIndexColumns(Rows (*move)(QStringList&, const Rows&)) {
    QStringList index = listEntries(ui_->LstICols);
    const Rows moved = move(index, selectedRows(ui_->LstICols));
    showEntries(ui_->LstICols, index, moved);
    // Focus goes back to the list so the new selection shows as active.
    ui_->LstICols->setFocus();
}

}  // namespace orv::builders
