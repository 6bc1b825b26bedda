/*
 * Reads and writes the comments of tables and their columns. Each window activation calls refill,
 * which empties everything and reloads the table list. Picking a table loads its comment and
 * column list, and picking a column loads that column's comment. A key press in either text
 * enables its Aplicar button, which runs the comment statement and disables the button again.
 * Every handler runs through handle, which reports errors and drops calls that arrive while
 * another is running. Each look-up uses the session's treeQueries and closes it when done.
 */
#include "tabletools/ui/comments_window.h"

#include <QEvent>

#include "session/logic/tree_queries.h"
#include "shell/logic/error_report.h"
#include "shell/logic/session_window.h"
#include "shell/ui/help_window.h"
#include "tabletools/logic/comments_statements.h"
#include "tabletools/logic/session_lookups.h"
#include "ui_comments_window.h"

namespace orv::tabletools {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The one value of a comment look-up; empty when there is no row or it is NULL.
std::string firstValue(oracle::DataSet& rows) {
    // columnValues reads the COMMENTS column of the result; only the first row's value is kept.
    std::vector<std::string> values = columnValues(rows, "COMMENTS");
    return values.empty() ? std::string() : values.front();
}

}  // namespace

TFrmComentarios::TFrmComentarios(ActiveSession activeSession, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TFrmComentarios>()),
      activeSession_(std::move(activeSession)) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The buttons stay disabled until eventFilter sees a key press in their text, so an untouched
    // comment is never applied.
    ui_->BitBtnAplicarTabla->setEnabled(false);
    ui_->BitbtnAplicarColumna->setEnabled(false);
    ui_->MmoTabla->installEventFilter(this);
    ui_->MmoColumna->installEventFilter(this);
    // QComboBox::activated fires only when the user picks an entry, not when setCurrentIndex is
    // called from code, so clearing and refilling the lists does not trigger loads.
    connect(ui_->CmBxTabla, &QComboBox::activated, this,
            [this] { handle(&TFrmComentarios::CmBxTablaSelect); });
    connect(ui_->CmBxColumna, &QComboBox::activated, this,
            [this] { handle(&TFrmComentarios::CmBxColumnaSelect); });
    connect(ui_->BitBtnAplicarTabla, &QPushButton::clicked, this,
            [this] { handle(&TFrmComentarios::BitBtnAplicarTablaClick); });
    connect(ui_->BitbtnAplicarColumna, &QPushButton::clicked, this,
            [this] { handle(&TFrmComentarios::BitBtnAplicarColumnaClick); });
    // Because of WA_DeleteOnClose, closing the window also deletes it.
    connect(ui_->BitBtnCancelar, &QPushButton::clicked, this, &QWidget::close);
}

TFrmComentarios::~TFrmComentarios() = default;

void TFrmComentarios::handle(void (TFrmComentarios::*handler)()) {
    // A reentrant call returns without running, so a refill that arrives during a look-up cannot
    // clear the lists that look-up is filling.
    if (handling_) return;
    handling_ = true;
    shell::runReportingErrors([this, handler] { (this->*handler)(); });
    handling_ = false;
}

bool TFrmComentarios::event(QEvent* event) {
    // The base class handles the event first. Every activation then refills the window, so any
    // comment text left unapplied is lost.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) refill();
    return handled;
}

bool TFrmComentarios::eventFilter(QObject* watched, QEvent* event) {
    // A key pressed in a text enables its "Aplicar".
    if (event->type() == QEvent::KeyPress) {
        // Any key counts, including arrows and other keys that change nothing. The event is still
        // passed to the base class, so the key reaches the text.
        if (watched == ui_->MmoTabla) ui_->BitBtnAplicarTabla->setEnabled(true);
        if (watched == ui_->MmoColumna) ui_->BitbtnAplicarColumna->setEnabled(true);
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmComentarios::FormActivate() {
    ui_->CmBxTabla->clear();
    ui_->CmBxColumna->clear();
    ui_->MmoTabla->clear();
    ui_->MmoColumna->clear();
    session::TreeQueries& queries = session().treeQueries();
    for (const std::string& table : columnValues(lookUp(queries, commentTablesQuery()), "TABLE_NAME"))
        ui_->CmBxTabla->addItem(q(table));
    queries.close();
    // Index -1 leaves no table chosen, so nothing more is loaded until the user picks one.
    ui_->CmBxTabla->setCurrentIndex(-1);
}

void TFrmComentarios::CmBxTablaSelect() {
    ui_->MmoTabla->clear();
    ui_->CmBxColumna->clear();
    ui_->MmoColumna->clear();
    const std::string table = ui_->CmBxTabla->currentText().toStdString();
    session::TreeQueries& queries = session().treeQueries();
    // The chosen table name is bound as TABLA, and the same binding is used for both its comment
    // and its column list.
    ui_->MmoTabla->setPlainText(q(firstValue(lookUp(queries, tableCommentQuery(), {{"TABLA", table}}))));
    for (const std::string& column :
         columnValues(lookUp(queries, commentColumnsQuery(), {{"TABLA", table}}), "COLUMN_NAME"))
        ui_->CmBxColumna->addItem(q(column));
    queries.close();
    // No column is chosen, so the column comment stays empty until the user picks one.
    ui_->CmBxColumna->setCurrentIndex(-1);
}

void TFrmComentarios::CmBxColumnaSelect() {
    ui_->MmoColumna->clear();
    session::TreeQueries& queries = session().treeQueries();
    ui_->MmoColumna->setPlainText(
        q(firstValue(lookUp(queries, columnCommentQuery(),
                            {{"TABLA", ui_->CmBxTabla->currentText().toStdString()},
                             {"COLUMNA", ui_->CmBxColumna->currentText().toStdString()}}))));
    queries.close();
}

void TFrmComentarios::BitBtnAplicarTablaClick() {
    // If the statement throws, the line that disables the button is not reached, so the button
    // stays enabled for a retry.
    runStatement(session().treeQueries(), tableCommentStatement(ui_->CmBxTabla->currentText().toStdString(),
                                                                ui_->MmoTabla->toPlainText().toStdString()));
    ui_->BitBtnAplicarTabla->setEnabled(false);
}

void TFrmComentarios::BitBtnAplicarColumnaClick() {
    runStatement(session().treeQueries(),
                 columnCommentStatement(ui_->CmBxTabla->currentText().toStdString(),
                                        ui_->CmBxColumna->currentText().toStdString(),
                                        ui_->MmoColumna->toPlainText().toStdString()));
    ui_->BitbtnAplicarColumna->setEnabled(false);
}

}  // namespace orv::tabletools
