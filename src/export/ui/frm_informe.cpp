/*
 * Runs the report window: the constructor logs its own session on, wires the toolbar buttons
 * through the error reporter and builds a runner on that session. refreshResults checks the ";"
 * rule, hands the query lines to the runner's worker and posts the outcome back to the window's
 * thread. There it either reports the error or moves the new data set into dataSet_ and the grid
 * model. running_, set only through setRunning, stops a second start, arms Escape as cancel and
 * disables the refresh button. reportFile and saveReport turn the editor text and the current
 * result's columns into a report file under "Informes".
 */
#include "export/ui/frm_informe.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>

#include "config/program_folder.h"

#include "export/logic/report_query.h"
#include "export/ui/frm_preview.h"
#include "export/ui/grid_print_document.h"
#include "session/logic/session_runner.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "ui_frm_informe.h"

namespace orv::exporting {

TFrmInforme::TFrmInforme(const oracle::LogonParams& logon, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TFrmInforme>()) {
    ui_->setupUi(this);
    // Closing the window deletes it, so the destructor runs on close and each use needs a fresh
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    // The model is parented to the grid, which owns it; gridModel_ is only a borrowed pointer.
    gridModel_ = new session::ResultGridModel(ui_->cxGrid);
    ui_->cxGrid->setModel(gridModel_);
    ui_->cxGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui_->TbShtSQL->hide();
    editor()->setTabWidth(2);
    editor()->setCaretLineVisible(true);
    editor()->setCaretLineBackgroundColor(Qt::yellow);

    // reporting wraps a member command so that anything it throws goes through
    // shell::runReportingErrors instead of leaving the Qt slot. For example, the runtime_error
    // that reportFile throws on a missing ";" is shown as a message.
    auto reporting = [this](void (TFrmInforme::*command)()) {
        return [this, command] { shell::runReportingErrors([this, command] { (this->*command)(); }); };
    };
    connect(ui_->TlBtnConsulta, &QToolButton::clicked, this, [this] { toggleQueryPage(); });
    connect(ui_->TlBtnActualizar, &QToolButton::clicked, this, reporting(&TFrmInforme::refreshResults));
    connect(ui_->TlBtnPrevisualizar, &QToolButton::clicked, this, reporting(&TFrmInforme::previewReport));
    connect(ui_->TlBtnGuardarInforme, &QToolButton::clicked, this, reporting(&TFrmInforme::saveReport));
    // Escape breaks a running query wherever the focus is in the window; the
    // editor takes Escape for itself otherwise.
    editor()->installEventFilter(this);
    // The grid gets the same filter, so Escape cancels while the grid has focus too.
    ui_->cxGrid->installEventFilter(this);

    session_.setLogonUsername(logon.username);
    session_.setLogonPassword(logon.password);
    session_.setLogonDatabase(logon.database);
    session_.setConnectAs(logon.connectAs);
    session_.logOn();
    // The data set and the runner are tied to session_ only after logOn returned, so a failed
    // logon never leaves them on an unconnected session.
    dataSet_.setSession(&session_);
    runner_ = std::make_unique<session::SessionRunner>(session_);
    editor()->clear();
    gridModel_->setResult(nullptr);
}

// The grid lets go of the result before the data set is closed, and the session logs off last,
// once nothing uses it.
TFrmInforme::~TFrmInforme() {
    // A query still on is broken and its worker joined before the session goes.
    runner_.reset();
    gridModel_->setResult(nullptr);
    dataSet_.close();
    if (session_.connected()) session_.logOff();
}

session::SessionEditor* TFrmInforme::editor() const {
    return ui_->SynEdit;
}

bool TFrmInforme::queryPageVisible() const {
    return !ui_->TbShtSQL->isHidden();
}

void TFrmInforme::toggleQueryPage() {
    ui_->TbShtSQL->setVisible(!queryPageVisible());
    // The button's checked state follows the page's visibility after the toggle.
    ui_->TlBtnConsulta->setChecked(queryPageVisible());
    if (queryPageVisible()) editor()->setFocus();
}

// The running_ guard keeps a second query off the runner while one is on. The old rows and error
// marks are cleared before the ";" check, so a rejected query also leaves an empty grid.
void TFrmInforme::refreshResults() {
    if (running_) return;
    gridModel_->setResult(nullptr);
    editor()->markerDeleteAll(session::SessionEditor::kErrorMark);
    const std::optional<std::vector<std::string>> lines = reportQueryLines(editor()->lineTexts());
    if (!lines) {
        shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle),
                                     QString::fromUtf8(kReportQueryNeedsSemicolon));
        return;
    }
    // The old data set is closed before the worker starts, so the worker never shares it.
    dataSet_.close();
    // run is shared by the worker lambda and the completion lambda, so the result outlives this
    // call and stays alive until the queued completion has read it.
    auto run = std::make_shared<session::StatementRun>();
    setRunning(true);
    runner_->start([this, run, lines = *lines]() mutable { *run = runner_->runLines(std::move(lines)); },
                   [this, run](std::exception_ptr failure) {
                       // On the worker: the effects wait for the window's thread.
                       QMetaObject::invokeMethod(
                           this,
                           [this, run, failure] {
                               // Running is cleared first on every path, so the refresh button
                               // comes back and Escape stops cancelling even after a failure;
                               // queryFinished is also emitted on every path.
                               setRunning(false);
                               if (failure) {
                                   // Rethrowing inside runReportingErrors reports an escaped
                                   // exception the same way as a failing button command.
                                   shell::runReportingErrors([&] { std::rethrow_exception(failure); });
                               } else if (run->error) {
                                   shell::reportError(QString::fromStdString(run->error->message));
                               } else {
                                   // Only a run without error replaces dataSet_; the grid then
                                   // shows its result and sizes the columns to it.
                                   dataSet_ = std::move(run->dataSet);
                                   gridModel_->setResult(dataSet_.resultSet());
                                   ui_->cxGrid->resizeColumnsToContents();
                               }
                               emit queryFinished();
                           },
                           Qt::QueuedConnection);
                   });
}

// While a query runs, Escape is taken from the watched widget. ShortcutOverride is accepted so the
// editor cannot claim the key, and only KeyPress cancels, so one press cancels once. With no query
// running, the event goes on and the editor handles Escape as usual.
bool TFrmInforme::eventFilter(QObject* watched, QEvent* event) {
    if (running_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (event->type() == QEvent::KeyPress) cancelQuery();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Covers Escape when the focus is on the window itself rather than on a filtered child.
void TFrmInforme::keyPressEvent(QKeyEvent* event) {
    if (running_ && event->key() == Qt::Key_Escape)
        cancelQuery();
    else
        QWidget::keyPressEvent(event);
}

void TFrmInforme::cancelQuery() {
    if (running_) runner_->cancel();
}

void TFrmInforme::setRunning(bool running) {
    running_ = running;
    ui_->TlBtnActualizar->setEnabled(!running);
    if (running)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Without a result nothing opens. Each call makes a new preview, runs it modally, and the preview
// deletes itself on close.
void TFrmInforme::previewReport() {
    if (!dataSet_.resultSet()) return;
    TFrmPreview::newReportPreview(std::make_shared<GridPrintDocument>(dataSet_.resultSet()))->exec();
}

// Lines are joined with "\n" and no leading newline, so "select *" and "from t" become "select
// *\nfrom t". Columns are empty when no query has produced a result yet.
ReportFile TFrmInforme::reportFile() const {
    ReportFile report;
    const std::optional<std::vector<std::string>> lines = reportQueryLines(editor()->lineTexts());
    if (!lines) throw std::runtime_error(kReportQueryNeedsSemicolon);
    for (const std::string& line : *lines)
        report.query +=
            (report.query.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    if (auto rows = dataSet_.resultSet())
        for (const oracle::FieldInfo& field : rows->fields())
            report.columns << QString::fromStdString(field.name);
    return report;
}

void TFrmInforme::saveReport() {
    // The report is built before the file dialog, so a missing ";" throws and stops before a path
    // is asked for.
    const ReportFile report = reportFile();
    const QString folder = QDir(config::ProgramFolder::path()).filePath(QStringLiteral("Informes"));
    QDir().mkpath(folder);
    QString path = shell::dialogs().saveFileName(QStringLiteral("Guardar informe"), folder,
                                                 QStringLiteral("(*.informe) Informes (*.informe)"),
                                                 QStringLiteral("informe"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // The extension is added only when there is none: "ventas" gets ReportFile::kExtension
    // appended, while "ventas.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1String(ReportFile::kExtension);
    saveReportFile(report, path);
}

}  // namespace orv::exporting
