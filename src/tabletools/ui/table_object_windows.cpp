/*
 * Holds three tool windows opened on a tree node: renaming a table, showing an object's properties
 * and filling a table with generated rows. Each is an on-top tool window deleted on close, with
 * the help key installed. Rename and insert work through the session editor they receive, using
 * its tree queries, message pane and script runner. The properties window logs on with a session
 * of its own, copied from the active session's logon settings, and lays one query's first record
 * out in a vertical grid.
 */
#include "tabletools/ui/table_object_windows.h"

#include <QHeaderView>
#include <QPointer>

#include "session/ui/frm_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/help_window.h"
#include "tabletools/logic/dictionary_names.h"
#include "tabletools/logic/insert_rows_script.h"
#include "tabletools/logic/properties_query.h"
#include "tabletools/logic/rename_table.h"
#include "tabletools/logic/session_lookups.h"
#include "ui_insert_rows_dialog.h"
#include "ui_properties_window.h"
#include "ui_rename_table_dialog.h"

namespace orv::tabletools {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::WindowStaysOnTopHint;

}  // namespace

// --- TFrmRenameTable --------------------------------------------------------------

TFrmRenameTable::TFrmRenameTable(session::TFrmEditor& session, QString nodeText,
                                 std::function<void()> refreshTree, QWidget* parent)
    : QWidget(parent, kToolWindow),
      ui_(std::make_unique<Ui::TFrmRenameTable>()),
      session_(session),
      nodeText_(std::move(nodeText)),
      refreshTree_(std::move(refreshTree)) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Renombrar Tabla ") + nodeText_);
    connect(ui_->cxButton1, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { cxButton1Click(); }); });
    // Enter in the new-name field acts like the rename button.
    connect(ui_->EdtNewName, &QLineEdit::returnPressed, ui_->cxButton1, &QPushButton::click);
    connect(ui_->cxButton2, &QPushButton::clicked, this, &QWidget::close);
}

TFrmRenameTable::~TFrmRenameTable() = default;

void TFrmRenameTable::cxButton1Click() {
    // The statement runs first; if it throws, the reminder, the refresh and the close are skipped
    // and the window stays open.
    runStatement(session_.treeQueries(),
                 renameTableStatement(nodeText_.toStdString(), ui_->EdtNewName->text().toStdString()));
    QStringList reminder;
    for (const std::string& line : renameReminderLines())
        reminder << q(line);
    session_.showMessages(reminder);
    // refreshTree_ may be empty; then the tree is left as it is.
    if (refreshTree_) refreshTree_();
    close();
}

// --- TFrmPropiedades --------------------------------------------------------------

TFrmPropiedades::TFrmPropiedades(QWidget* parent)
    : QWidget(parent, kToolWindow), ui_(std::make_unique<Ui::TFrmPropiedades>()) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The data set runs on this window's own session, not the editor's.
    dataSet_.setSession(&session_);
    ui_->cxDBVerticalGrid1->verticalHeader()->setFixedWidth(150);
    ui_->cxDBVerticalGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->cxDBVerticalGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

TFrmPropiedades::~TFrmPropiedades() {
    // Closes the data set before the members, including its session, are destroyed.
    dataSet_.close();
}

QTableWidget* TFrmPropiedades::grid() const {
    return ui_->cxDBVerticalGrid1;
}

void TFrmPropiedades::FormCreate(const oracle::Session& active, const browser::NodeKind& node,
                                 const QString& nodeText) {
    setWindowTitle(q(propertiesCaption(nodeText.toStdString())));
    // Copies the active session's logon settings so that this window holds a separate connection.
    session_.setLogonDatabase(active.logonDatabase());
    session_.setLogonPassword(active.logonPassword());
    session_.setLogonUsername(active.logonUsername());
    session_.setConnectAs(active.connectAs());
    session_.logOn();
    // Folder nodes get only the caption and the logon, with no query.
    if (node.isFolder) return;
    const PropertiesTarget target = propertiesTarget(nodeText.toStdString(), active.logonUsername(),
                                                     active.connectAs() == oracle::ConnectAs::SysDba);
    std::optional<std::vector<std::string>> lines = propertiesQuery(node.kind, target);
    // Kinds without a properties query give nothing, and the grid stays empty.
    if (!lines) return;
    dataSet_.close();
    dataSet_.sql() = std::move(*lines);
    dataSet_.open();

    QTableWidget* grid = ui_->cxDBVerticalGrid1;
    // One grid row per field: the header is the field name, and the value comes from the first
    // record, or is empty when the query returned no rows.
    const int fields = dataSet_.fieldCount();
    grid->setRowCount(fields);
    for (int i = 0; i < fields; ++i) {
        grid->setVerticalHeaderItem(i, new QTableWidgetItem(q(dataSet_.field(i).name())));
        auto* value = new QTableWidgetItem(dataSet_.eof() ? QString() : q(dataSet_.field(i).text()));
        value->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->setItem(i, 0, value);
    }
    // The window height follows the field count, so all rows fit.
    resize(width(), propertiesWindowHeight(fields));
}

// --- TFrmInsertarFilas ------------------------------------------------------------

TFrmInsertarFilas::TFrmInsertarFilas(session::TFrmEditor& session, QString nodeText, QWidget* parent)
    : QWidget(parent, kToolWindow),
      ui_(std::make_unique<Ui::TFrmInsertarFilas>()),
      session_(session),
      nodeText_(std::move(nodeText)) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(q(insertRowsCaption(nodeText_.toStdString())));
    ui_->Edit1->setRange(0, kMaxInsertRows);
    connect(ui_->cxButtonOK, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { cxButtonOKClick(); }); });
    connect(ui_->cxButtonCancel, &QPushButton::clicked, this, &QWidget::close);
}

TFrmInsertarFilas::~TFrmInsertarFilas() = default;

void TFrmInsertarFilas::setRowCount(int rows) {
    ui_->Edit1->setValue(rows);
}

void TFrmInsertarFilas::cxButtonOKClick() {
    const TreeObject table = treeObject(nodeText_.toStdString(), session_.session().logonUsername());
    session::TreeQueries& queries = session_.treeQueries();
    oracle::DataSet& rows =
        lookUp(queries, insertRowsColumnsQuery(), {{"TABLA", table.name}, {"OWNER", table.owner}});
    std::vector<ColumnType> columns;
    for (rows.first(); !rows.eof(); rows.next())
        columns.push_back({rows.field(0).text(), std::stoll("0" + rows.field(1).text())});
    // The column lookup is closed before the script runs.
    queries.close();

    // Disabling OK stops a second run while the script is still going.
    ui_->cxButtonOK->setEnabled(false);
    // The window deletes itself on close, so the callback may arrive after it is gone; self is
    // then null and only the warning is shown.
    QPointer<TFrmInsertarFilas> self(this);
    session_.runToolScript(insertRowsScript(objectReference(table), columns, ui_->Edit1->value()),
                           [self](bool failed) {
                               if (failed)
                                   shell::dialogs().warning(QString::fromUtf8(shell::kApplicationTitle),
                                                            QString::fromUtf8(kInsertRowsFailed));
                               if (self) self->close();
                           });
}

}  // namespace orv::tabletools
