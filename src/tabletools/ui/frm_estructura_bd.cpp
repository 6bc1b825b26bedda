/*
 * Builds the database-structure dialog. The combo box is filled with the table names read from
 * ALL_TABLES on the active session, and the user adds names from it to the list. OK passes the
 * listed names to structureReport. Any names the report returns past the requested count are
 * appended to the list, the outline lines open in a new session window, and the dialog closes.
 */
#include "tabletools/ui/frm_estructura_bd.h"

#include <QKeyEvent>

#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"
#include "tabletools/logic/reconstruction_lookup.h"
#include "tabletools/logic/structure_outline.h"
#include "tabletools/ui/table_tool_windows.h"
#include "ui_frm_estructura_bd.h"

namespace orv::tabletools {

TFrmEstructuraBD::TFrmEstructuraBD(shell::TFrmPrincipal& main)
    : QDialog(&main, Qt::Tool | Qt::WindowStaysOnTopHint),
      main_(main),
      ui_(std::make_unique<Ui::TFrmEstructuraBD>()) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The filter lets the Delete key remove the list's selected entries (see eventFilter).
    ui_->LstBxTablas->installEventFilter(this);
    connect(ui_->BitBtnAgregar, &QPushButton::clicked, this, &TFrmEstructuraBD::BitBtnAgregarClick);
    connect(ui_->BitBtnOk, &QPushButton::clicked, this, &TFrmEstructuraBD::BitBtnOkClick);
    connect(ui_->cxButton2, &QPushButton::clicked, this, &QDialog::close);
    FormCreate();
}

TFrmEstructuraBD::~TFrmEstructuraBD() = default;

void TFrmEstructuraBD::FormCreate() {
    ui_->CmBxTablas->clear();
    ui_->LstBxTablas->clear();
    std::vector<DictionaryRow> rows;
    setCursor(Qt::WaitCursor);
    // When runOnActiveSession does not run the lambda, rows stays empty and so does the pick list.
    runOnActiveSession(main_, [&rows](oracle::Session& session) {
        rows = lookupRows(session, {"SELECT Table_Name", "FROM ALL_TABLES"}, {});
    });
    unsetCursor();
    for (const DictionaryRow& row : rows)
        ui_->CmBxTablas->addItem(QString::fromStdString(text(row, "TABLE_NAME")));
}

void TFrmEstructuraBD::BitBtnAgregarClick() {
    const QString name = ui_->CmBxTablas->currentText().trimmed();
    // Blank text adds nothing. Duplicates are not checked, so a table can be listed twice.
    if (!name.isEmpty()) ui_->LstBxTablas->addItem(name);
}

void TFrmEstructuraBD::removeSelectedTables() {
    // qDeleteAll deletes each selected item, which also removes it from the list.
    qDeleteAll(ui_->LstBxTablas->selectedItems());
}

bool TFrmEstructuraBD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->LstBxTablas && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeSelectedTables();
        // Returning true consumes the key, so the list does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmEstructuraBD::BitBtnOkClick() {
    std::vector<std::string> tables;
    for (int i = 0; i < ui_->LstBxTablas->count(); ++i)
        tables.push_back(ui_->LstBxTablas->item(i)->text().toStdString());
    const bool follow = ui_->ChkBxInclRef->isChecked();
    StructureReport report;
    setCursor(Qt::WaitCursor);
    const bool ran = runOnActiveSession(
        main_, [&](oracle::Session& session) { report = structureReport(session, tables, follow); });
    unsetCursor();
    // If the session work did not run, the dialog stays open and its list is unchanged.
    if (!ran) return;
    // Example: with 2 tables requested and report.tables holding 5 names, entries 2 to 4 are
    // appended, so the list shows what was outlined.
    for (std::size_t i = tables.size(); i < report.tables.size(); ++i)
        ui_->LstBxTablas->addItem(QString::fromStdString(report.tables[i]));
    openTextInNewSession(main_, report.lines);
    close();
}

}  // namespace orv::tabletools
