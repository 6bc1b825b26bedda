/*
 * Builds one session window's export commands as a QObject child of that window. It makes four
 * actions and grid context-menu entries that mirror them, and it keeps the XML and Excel actions
 * enabled only while the grid shows the data set's current result. Each save-as command asks the
 * dialogs service for a path. A write method then gathers what it needs from the window and writes
 * the file under a wait cursor: the report, the styled editor text or the data set's rows. of()
 * looks the instance up by object name, so a window gets one at most.
 */
#include "export/ui/session_exports.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QTableView>

#include "config/ini_file.h"
#include "export/logic/export_file.h"
#include "export/logic/export_settings.h"
#include "export/logic/html_report.h"
#include "export/logic/txt_report.h"
#include "export/logic/xlsx_export.h"
#include "export/logic/xml_export.h"
#include "export/ui/frm_preview.h"
#include "export/ui/grid_print_document.h"
#include "export/ui/styled_runs.h"
#include "session/ui/frm_editor.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/version_info.h"

namespace orv::exporting {

namespace {

// of() finds the existing instance among the window's direct children by this object name, so the
// constructor must set it before any later lookup.
const char* const kObjectName = "SessionExports";
const QString kSaveTitle = QStringLiteral("Guardar como");
const QString kNoRowsWarning = QStringLiteral(
    "Advertencia: No se exportar\u00E1n resultados puestos que no hay resultados disponibles.");

// The function-local static is shared by every instance, so setClock changes the time stamp of all
// windows' reports at once; report() calls it once per export.
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

// The wait cursor for the length of a scope.
class WaitCursor {
  public:
    // The override cursor is pushed here and popped in the destructor, so it comes back even when
    // the write throws; copying is deleted so one push is never popped twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The settings file is read again on every HTML or TXT export, so a changed encoding applies to
// the next export.
TextEncoding configuredEncoding() {
    return loadExportEncoding(config::IniFile(config::settingsFilePath()));
}

}  // namespace

// Order matters: the actions must exist before addGridEntries looks them up by name, and
// updateEnabled runs last so the menu entries connected there receive the first state.
SessionExports::SessionExports(session::TFrmEditor& window) : QObject(&window), window_(window) {
    setObjectName(QString::fromLatin1(kObjectName));
    makeAction(QStringLiteral("ActArchivoExportarHTML"), QStringLiteral("&HTML"),
               QStringLiteral("Exporta documento a HTML"), &SessionExports::exportHtml);
    makeAction(QStringLiteral("ActArchivoExportarTXT"), QStringLiteral("&TXT"),
               QStringLiteral("Exporta documento a TXT"), &SessionExports::exportTxt);
    makeAction(QStringLiteral("ActArchivoExportarXML"), QStringLiteral("&XML"),
               QStringLiteral("Exporta los resultados a XML"), &SessionExports::exportXml);
    makeAction(QStringLiteral("ActArchivoExportarExcel"), QStringLiteral("&Excel"),
               QStringLiteral("Exporta los resultados a Excel"), &SessionExports::exportExcel);
    addGridEntries();
    // Only the model set on the grid now is followed; without a grid named cxGrid, the enabling is
    // set once here and never updated.
    if (auto* grid = window_.findChild<QTableView*>(QStringLiteral("cxGrid")))
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &SessionExports::updateEnabled);
    updateEnabled();
}

// The new instance takes the window as its QObject parent, so the window owns it and the next call
// finds it.
SessionExports& SessionExports::of(session::TFrmEditor& window) {
    if (auto* existing =
            window.findChild<SessionExports*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new SessionExports(window);
}

void SessionExports::setClock(std::function<QDateTime()> now) {
    clock() = std::move(now);
}

// Each trigger runs the member function inside shell::runReportingErrors, and the write methods
// let their errors propagate, so that wrapper is where those errors go. Making a second action
// with the same name replaces the map entry.
QAction* SessionExports::makeAction(const QString& name, const QString& caption, const QString& hint,
                                    void (SessionExports::*command)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this,
            [this, command] { shell::runReportingErrors([this, command] { (this->*command)(); }); });
    actions_[name] = action;
    return action;
}

// Gives nullptr for a name that was never made; the callers in this class use only the four names
// made in the constructor.
QAction* SessionExports::action(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// Without a context menu named PpMnuGrid nothing is added. On an empty menu, value(0) gives
// nullptr and insertAction appends, so the report entry is first either way; the separator then
// goes before index 1, right after it.
void SessionExports::addGridEntries() {
    auto* menu = window_.findChild<QMenu*>(QStringLiteral("PpMnuGrid"));
    if (!menu) return;
    auto* report = new QAction(QStringLiteral("&Generar informe"), menu);
    report->setObjectName(QStringLiteral("Generarinforme1"));
    menu->insertAction(menu->actions().value(0), report);
    menu->insertSeparator(menu->actions().value(1));
    connect(report, &QAction::triggered, this,
            [this] { shell::runReportingErrors([this] { previewGridReport(); }); });
    // The report entry has no enabled state of its own; it takes each value that updateEnabled
    // emits.
    connect(this, &SessionExports::resultStateChanged, report, &QAction::setEnabled);
    menu->addSeparator();
    const std::pair<const char*, const char*> entries[] = {
        {"ExportaraHTML1", "ActArchivoExportarHTML"},
        {"ExportaraTXT1", "ActArchivoExportarTXT"},
        {"ExportarAXML", "ActArchivoExportarXML"},
        {"ExportarAExcel", "ActArchivoExportarExcel"},
    };
    // Each entry copies its target's text, tip and enabled state, and a trigger is forwarded to
    // the target, so the error reporting applies. For example, "&HTML" gives "Exportar a &HTML".
    for (const auto& [entryName, actionName] : entries) {
        QAction* target = action(QString::fromLatin1(actionName));
        QAction* entry = menu->addAction(QStringLiteral("Exportar a ") + target->text());
        entry->setObjectName(QString::fromLatin1(entryName));
        entry->setToolTip(target->toolTip());
        entry->setEnabled(target->isEnabled());
        connect(entry, &QAction::triggered, target, &QAction::trigger);
        connect(target, &QAction::enabledChanged, entry, &QAction::setEnabled);
    }
}

bool SessionExports::resultOpen() const {
    // The grid is emptied as a run starts and given the rows when it succeeds,
    // so it tells whether the open rows are those of the last run.
    auto* grid = window_.findChild<QTableView*>(QStringLiteral("cxGrid"));
    // A model of any other type casts to nullptr, and the result then counts as closed.
    auto* model = grid ? dynamic_cast<session::ResultGridModel*>(grid->model()) : nullptr;
    // The pointers are compared, so the grid must show the very result set the data set holds now;
    // an active data set whose rows the grid does not show counts as closed.
    return window_.dataSet().active() && window_.dataSet().resultSet() && model &&
           model->result() == window_.dataSet().resultSet();
}

// Only XML and Excel are toggled; the HTML and TXT exports stay enabled because report() still
// works without rows.
void SessionExports::updateEnabled() {
    const bool open = resultOpen();
    action(QStringLiteral("ActArchivoExportarXML"))->setEnabled(open);
    action(QStringLiteral("ActArchivoExportarExcel"))->setEnabled(open);
    emit resultStateChanged(open);
}

void SessionExports::previewGridReport() {
    if (!resultOpen()) return;
    TFrmPreview::newReportPreview(std::make_shared<GridPrintDocument>(window_.dataSet().resultSet()))->exec();
}

// The rows are attached only while the session is connected and the result is open; they are a raw
// pointer into the data set's result, so they are valid only while that result is held.
SessionReport SessionExports::report() const {
    SessionReport report;
    report.versionText =
        shell::GetVersionString(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion"))
            .toStdString();
    report.user = window_.userName().toStdString();
    report.database = window_.session().logonDatabase();
    report.dateTime = formatReportDateTime(clock()(), QLocale());
    report.sqlLines = editorLines(window_.editor()->text().toStdString());
    if (window_.session().connected() && resultOpen()) report.rows = window_.dataSet().resultSet().get();
    return report;
}

// --- The files -------------------------------------------------------------------

void SessionExports::writeHtml(const QString& path) const {
    // The report, the highlighted SQL and the encoding are gathered before the wait cursor, so the
    // cursor covers only the writing.
    const SessionReport report = this->report();
    const std::string fragment = sqlHtmlFragment(styledRuns(*window_.editor()));
    const TextEncoding encoding = configuredEncoding();
    WaitCursor wait;
    writeFile(withDefaultExtension(path.toStdString(), ".html"),
              [&](std::ostream& out) { writeHtmlReport(report, fragment, out, encoding); });
}

void SessionExports::writeTxt(const QString& path) const {
    const SessionReport report = this->report();
    const TextEncoding encoding = configuredEncoding();
    WaitCursor wait;
    writeFile(withDefaultExtension(path.toStdString(), ".txt"),
              [&](std::ostream& out) { writeTxtReport(report, out, encoding); });
}

void SessionExports::writeXml(const QString& path) const {
    auto rows = window_.dataSet().resultSet();
    // Thanks to short-circuit evaluation, rows is dereferenced only once resultOpen has confirmed
    // it; with no rows no file is written at all.
    if (!resultOpen() || rows->rowCount() == 0) return;
    WaitCursor wait;
    writeFile(path.toStdString(), [&](std::ostream& out) { exporting::writeXml(*rows, out); });
}

void SessionExports::writeExcel(const QString& path) const {
    auto rows = window_.dataSet().resultSet();
    // Unlike XML, the spreadsheet is written even when the result has no rows.
    if (!resultOpen()) return;
    WaitCursor wait;
    writeXlsx(*rows, path.toStdString());
}

// --- The save-as commands ----------------------------------------------------------

void SessionExports::exportHtml() {
    const QString path = shell::dialogs().saveFileName(
        kSaveTitle, QString(), QStringLiteral("(*.html) P\u00E1ginas web (*.html *.htm)"), QString());
    if (!path.isEmpty()) writeHtml(path);
}

void SessionExports::exportTxt() {
    const QString path = shell::dialogs().saveFileName(
        kSaveTitle, QString(), QStringLiteral("(*.txt) Texto plano (*.txt)"), QString());
    if (!path.isEmpty()) writeTxt(path);
}

void SessionExports::exportXml() {
    // The warning does not stop the command: the dialog still opens, and writeXml then writes
    // nothing. Short-circuit evaluation keeps the result set from being dereferenced while it is
    // closed.
    const bool noRows = !resultOpen() || window_.dataSet().resultSet()->rowCount() == 0;
    if (noRows) shell::dialogs().warning(QString::fromUtf8(shell::kApplicationTitle), kNoRowsWarning);
    const QString path = shell::dialogs().saveFileName(
        kSaveTitle, QString(), QStringLiteral("(*.xml) Documento XML (*.xml)"), QStringLiteral("xml"));
    if (!path.isEmpty()) writeXml(path);
}

void SessionExports::exportExcel() {
    const QString path = shell::dialogs().saveFileName(
        kSaveTitle, QString(), QStringLiteral("(*.xlsx) Libro de Excel (*.xlsx)"), QStringLiteral("xlsx"));
    if (!path.isEmpty()) writeExcel(path);
}

}  // namespace orv::exporting
