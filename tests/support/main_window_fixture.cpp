/*
 * Implements MainWindowTest. SetUp points the program folder at a temporary folder, uses the
 * shared demo database as the local database, installs the scripted dialogs while keeping the
 * previous service, and then builds the main window. TearDown undoes these steps in reverse order.
 * The helpers trigger the main window's items by name and read results from named child widgets.
 */
#include "support/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/ui/main_window.h"

namespace orv::test {

oracle::LogonParams logonAs(const char* user, const char* password) {
    oracle::LogonParams params;
    params.username = user;
    params.password = password;
    return params;
}

// qWaitFor keeps processing events while it polls, so the run can finish; it gives up after 60
// seconds.
bool waitForRun(session::TFrmEditor* window) {
    return QTest::qWaitFor([window] { return !window->isRunning(); }, 60000);
}

void MainWindowTest::SetUp() {
    config::ProgramFolder::setPath(folder_.path());
    config::LocalDatabaseSettings local;
    local.file = sharedDemoDatabasePath();
    drivers::useLocalDatabase(local);
    // dialogs_ points into the object that installDialogs now owns; it stays valid until TearDown
    // puts previous_ back.
    std::unique_ptr<shell::ScriptedDialogs> scripted = makeDialogs();
    dialogs_ = scripted.get();
    previous_ = shell::installDialogs(std::move(scripted));
    openMainWindow();
}

void MainWindowTest::openMainWindow() {
    main_ = std::make_unique<shell::TFrmPrincipal>();
    session::installSessionWindows(*main_);
    // The test's install hook runs after the session windows are added and before the window is
    // shown.
    install(*main_);
    main_->show();
}

void MainWindowTest::TearDown() {
    // Objects queued for deferred deletion are destroyed before the dialog service and the program
    // folder are reset.
    main_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::installDialogs(std::move(previous_));
    config::ProgramFolder::setPath(QString());
}

std::unique_ptr<shell::ScriptedDialogs> MainWindowTest::makeDialogs() {
    return std::make_unique<shell::ScriptedDialogs>();
}

session::TFrmEditor* MainWindowTest::newWindow(const oracle::LogonParams& params) {
    // A logon answer is queued only when no session exists and the main session is not connected,
    // which is when "Nuevo" asks for a logon.
    if (main_->sessionCount() == 0 && !main_->mainSession().connected()) dialogs_->queueLogon(params);
    main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
    // The result is null when the active session is not a TFrmEditor.
    return dynamic_cast<session::TFrmEditor*>(main_->activeSession());
}

void MainWindowTest::runStatement(session::TFrmEditor* window) {
    main_->item(QStringLiteral("MIEjecutarConsulta"))->trigger();
    EXPECT_TRUE(waitForRun(window));
}

void MainWindowTest::runScript(session::TFrmEditor* window) {
    main_->item(QStringLiteral("MIEjecutarScript"))->trigger();
    EXPECT_TRUE(waitForRun(window));
}

void MainWindowTest::setText(session::TFrmEditor* window, const char* text) {
    window->editor()->setText(QString::fromUtf8(text));
}

QStringList MainWindowTest::paneLines(session::TFrmEditor* window, const char* name) {
    const QString text = child<QPlainTextEdit>(window, name)->toPlainText();
    // Empty text gives an empty list, because splitting it would give one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QWidget* MainWindowTest::frontTab(session::TFrmEditor* window) {
    return child<QTabWidget>(window, "PageControl")->currentWidget();
}

QString MainWindowTest::panel(int index) const {
    return main_->statusPanel(index);
}

}  // namespace orv::test
