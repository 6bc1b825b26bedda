// The main window with real session windows on a temporary local database:
// controls are found by their object names and every dialog is answered by
// the scripted Dialogs service.
#include "session/logic/execution_buffer.h"

#include <vector>

namespace {
// The error flag of each recorded run.
std::vector<bool> recordedErrors(const orv::session::ExecutionBuffer& buffer) {
    // One flag per recorded slot, in the buffer's own order.
    std::vector<bool> out;
    for (const orv::session::ExecutionSlot& slot : buffer.slotList())
        out.push_back(slot.error);
    return out;
}
}  // namespace

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "config/settings_store.h"
#include "drivers/local_database_setup.h"
#include "session/ui/frm_editor.h"
#include "session/ui/savepoint_dialog.h"
#include "session/ui/session_editor.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"
#include "support/temp_program_folder.h"

// Defined inside Qt's namespace so googletest finds it by argument-dependent lookup and prints a
// failing QString as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace orv;
using session::TFrmEditor;
using shell::ScriptedDialogs;
using shell::TFrmPrincipal;

namespace {

// Placeholder shown in the caret, keyboard and rows panels when no session window exists.
const QString kNoSession = QStringLiteral("\u00B7\u00B7\u00B7");

using test::scott;

// newWindow logs on with the scott parameters through the base fixture. closeWindow closes the MDI
// sub-window that holds the editor, so it takes the same path as a user close, save question
// included.
class SessionWindowTest : public test::MainWindowTest {
  protected:
    TFrmEditor* newWindow() { return MainWindowTest::newWindow(scott()); }
    void closeWindow(TFrmEditor* window) { main_->subWindowOf(window)->close(); }
};

// Panel 3 is the connection panel and shows the disconnected marker. Every session-bound button
// stays off and the object tree is hidden.
TEST_F(SessionWindowTest, WithoutSessionsThePanelsShowPlaceholdersAndSessionItemsAreOff) {
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(panel(i), kNoSession) << i;
    EXPECT_EQ(panel(3), QStringLiteral("\u00AC @"));
    for (const char* name : {"dxBarLargeButtonCommit", "dxBarLargeButtonRollback",
                             "dxBarLargeButtonSavePoint", "TlBtnEjecutar", "TlBtnGuardar"})
        EXPECT_FALSE(main_->item(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(child<QTreeWidget>(main_.get(), "TVObjetos")->isHidden());
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Orvane v 2.0 <<Cliente de Oracle>>"));
}

// A nullopt logon answers the dialog with Cancel, so the dialog is shown once and no window is
// made.
TEST_F(SessionWindowTest, CancelledLogonCreatesNoWindow) {
    dialogs_->queueLogon(std::nullopt);
    main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
    EXPECT_EQ(main_->sessionCount(), 0);
    EXPECT_EQ(dialogs_->count(QStringLiteral("logon")), 1);
}

// The ORA-01017 failure is reported through an error dialog and the logon dialog is shown again.
// The second answer cancels it, so no window appears.
TEST_F(SessionWindowTest, WrongPasswordIsReportedAndTheDialogAskedAgain) {
    oracle::LogonParams wrong = scott();
    wrong.password = "wrong";
    dialogs_->queueLogon(wrong);
    dialogs_->queueLogon(std::nullopt);
    main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
    EXPECT_EQ(main_->sessionCount(), 0);
    EXPECT_EQ(dialogs_->count(QStringLiteral("logon")), 2);
    ASSERT_EQ(dialogs_->count(QStringLiteral("error")), 1);
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("error")).first().contains(QStringLiteral("ORA-01017")));
}

// The window has its own connection, and the main session stays disconnected while a window
// exists.
TEST_F(SessionWindowTest, FirstSessionIsConnectedAndTitled) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isConnected());
    EXPECT_FALSE(main_->mainSession().connected());
    EXPECT_EQ(w->title(), QStringLiteral("1 - Sin titulo1@SCOTT"));
    // The tab caption repeats the window title.
    EXPECT_EQ(main_->sessionTabCaption(w), w->title());
    // A maximised session window adds " - [its title]" to the caption, as MDI windows do.
    EXPECT_TRUE(main_->windowTitle().startsWith(QStringLiteral("Orvane v 2.0 <<Cliente de Oracle>>-- SCOTT")))
        << main_->windowTitle().toStdString();
    EXPECT_EQ(panel(3), QStringLiteral("SCOTT"));
    EXPECT_EQ(panel(0), QStringLiteral("L:   1   C:   1"));
    EXPECT_FALSE(child<QTreeWidget>(main_.get(), "TVObjetos")->isHidden());
    for (const char* name :
         {"dxBarLargeButtonCommit", "dxBarLargeButtonRollback", "dxBarLargeButtonSavePoint", "TlBtnEjecutar"})
        EXPECT_TRUE(main_->item(QString::fromLatin1(name))->isEnabled()) << name;
}

// Typing sets the modified mark, enables Guardar and switches the tab image. Saving under a queued
// name writes the text and drops the mark and the "1 - " prefix.
TEST_F(SessionWindowTest, TitleFollowsTypingSavingAndLoading) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(main_->item(QStringLiteral("TlBtnGuardar"))->isEnabled());
    w->editor()->insert(QStringLiteral("x"));
    EXPECT_EQ(w->title(), QStringLiteral("1 - Sin titulo1*@SCOTT"));
    EXPECT_TRUE(main_->item(QStringLiteral("TlBtnGuardar"))->isEnabled());
    EXPECT_EQ(main_->sessionTabImage(w), TFrmPrincipal::kTabImageModified);

    const QString saved = folder_.file(QStringLiteral("a.sql"));
    dialogs_->queueFileName(saved);
    main_->item(QStringLiteral("TlBtnGuardar"))->trigger();
    EXPECT_EQ(w->title(), QStringLiteral("a.sql@SCOTT"));
    EXPECT_EQ(main_->sessionTabImage(w), TFrmPrincipal::kTabImageSaved);
    EXPECT_FALSE(main_->item(QStringLiteral("TlBtnGuardar"))->isEnabled());
    EXPECT_EQ(folder_.readFile(QStringLiteral("a.sql")), QByteArray("x"));

    folder_.writeFile(QStringLiteral("b.sql"), "select *\nfrom emp\n");
    // A loaded file gets the upper-case caption and is not modified. It becomes the first recent
    // file.
    w->loadFile(folder_.file(QStringLiteral("b.sql")));
    EXPECT_EQ(w->title(), QStringLiteral("B.SQL@SCOTT"));
    EXPECT_FALSE(w->isModified());
    EXPECT_EQ(main_->recentFiles().value(0), folder_.file(QStringLiteral("b.sql")));
    w->editor()->insert(QStringLiteral("-- "));
    // Once modified, the title goes back to the ordinary rule: the base name as written, plus "*".
    EXPECT_EQ(w->title(), QStringLiteral("b.sql*@SCOTT"));
}

TEST_F(SessionWindowTest, SaveAsCancelledWritesNothing) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    w->editor()->insert(QStringLiteral("x"));
    // With no file name queued the save dialog counts as cancelled.
    main_->item(QStringLiteral("TlBtnGuardar"))->trigger();  // no file name queued: cancelled
    EXPECT_TRUE(w->isModified());
    // The window keeps its untitled name, and the text stays modified.
    EXPECT_EQ(w->fileName(), QStringLiteral("Sin titulo"));
}

TEST_F(SessionWindowTest, ReadOnlyFileMakesTheEditorReadOnly) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    folder_.writeFile(QStringLiteral("ro.sql"), "select 1 from dual\n");
    const QString path = folder_.file(QStringLiteral("ro.sql"));
    // The file is made read-only for the owner before loading, then made writable again at the
    // end.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    w->loadFile(path);
    EXPECT_TRUE(w->editor()->isReadOnly());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The second window reuses the first window's logon, so the dialog count stays at 1.
TEST_F(SessionWindowTest, NumbersKeepGrowingAndTheLastCloseLogsTheMainSessionOn) {
    TFrmEditor* first = newWindow();
    TFrmEditor* second = newWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->title(), QStringLiteral("2 - Sin titulo2@SCOTT"));
    EXPECT_EQ(dialogs_->count(QStringLiteral("logon")), 1);
    EXPECT_TRUE(main_->item(QStringLiteral("MIAnterior"))->isEnabled());

    closeWindow(second);
    EXPECT_EQ(main_->sessionCount(), 1);
    EXPECT_FALSE(main_->item(QStringLiteral("MIAnterior"))->isEnabled());
    // Closing the last window logs the main session on, which hides the tree and resets the
    // panels.
    closeWindow(first);
    EXPECT_EQ(main_->sessionCount(), 0);
    EXPECT_TRUE(main_->mainSession().connected());
    EXPECT_TRUE(child<QTreeWidget>(main_.get(), "TVObjetos")->isHidden());
    EXPECT_EQ(panel(0), kNoSession);
    EXPECT_EQ(panel(3), QStringLiteral("\u00AC @"));
    EXPECT_FALSE(main_->item(QStringLiteral("dxBarLargeButtonCommit"))->isEnabled());

    // The third window takes its logon from the main session without a dialog. Its number
    // continues at 3 instead of restarting at 1.
    TFrmEditor* third = newWindow();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(dialogs_->count(QStringLiteral("logon")), 1);  // no dialog for it
    EXPECT_EQ(third->sessionNumber(), 3);
    EXPECT_EQ(third->title(), QStringLiteral("3 - Sin titulo3@SCOTT"));
}

// Two windows remain after the middle one closes, so both navigation items stay on.
TEST_F(SessionWindowTest, ClosingOneOfThreeKeepsNavigationOn) {
    newWindow();
    TFrmEditor* second = newWindow();
    newWindow();
    closeWindow(second);
    EXPECT_TRUE(main_->item(QStringLiteral("MIAnterior"))->isEnabled());
    EXPECT_TRUE(main_->item(QStringLiteral("MISiguiente"))->isEnabled());
}

// Cancel keeps the window open. Yes followed by a cancelled save dialog also keeps it. Yes with a
// file name saves and closes, and No closes without saving.
TEST_F(SessionWindowTest, ClosingAModifiedWindowAsksWhetherToSave) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    w->editor()->insert(QStringLiteral("select 1 from dual"));
    dialogs_->queueAnswer(shell::Answer::Cancel);
    closeWindow(w);
    EXPECT_EQ(main_->sessionCount(), 1);
    EXPECT_EQ(dialogs_->count(QStringLiteral("question")), 1);

    dialogs_->queueAnswer(shell::Answer::Yes);  // then the save dialog is cancelled: still open
    closeWindow(w);
    EXPECT_EQ(main_->sessionCount(), 1);

    dialogs_->queueAnswer(shell::Answer::Yes);
    dialogs_->queueFileName(folder_.file(QStringLiteral("kept.sql")));
    closeWindow(w);
    EXPECT_EQ(main_->sessionCount(), 0);
    EXPECT_EQ(folder_.readFile(QStringLiteral("kept.sql")), QByteArray("select 1 from dual"));

    TFrmEditor* other = newWindow();
    other->editor()->insert(QStringLiteral("x"));
    dialogs_->queueAnswer(shell::Answer::No);
    closeWindow(other);
    EXPECT_EQ(main_->sessionCount(), 0);
}

// Closing the main window asks a single confirm for all modified windows. Refusing keeps both, and
// accepting closes them without any per-window question.
TEST_F(SessionWindowTest, ExitAsksOnceForTwoModifiedWindows) {
    newWindow()->editor()->insert(QStringLiteral("a"));
    newWindow()->editor()->insert(QStringLiteral("b"));
    dialogs_->queueConfirm(false);
    EXPECT_FALSE(main_->close());
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")), 1);
    EXPECT_EQ(main_->sessionCount(), 2);

    dialogs_->queueConfirm(true);
    EXPECT_TRUE(main_->close());
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")), 2);
    EXPECT_EQ(dialogs_->count(QStringLiteral("question")), 0);
    EXPECT_EQ(main_->sessionCount(), 0);
}

// The ini file allows 10 recent files but lists 15, and all 15 are still loaded. The main window
// is rebuilt after the file is written so it reads the file, and installSessionWindows hooks
// session windows into it again.
TEST_F(SessionWindowTest, ExitWritesOnlyTheFirstMaxFilesRecentFiles) {
    QByteArray ini = "[MRU]\nMaxFiles=10\n";
    for (int i = 0; i < 15; ++i) {
        const QString name = QStringLiteral("f%1.sql").arg(i);
        folder_.writeFile(name, "select 1 from dual\n");
        ini += QStringLiteral("%1=%2\n").arg(i).arg(folder_.file(name)).toUtf8();
    }
    folder_.writeFile(QStringLiteral("Orvane2.ini"), ini);
    main_ = std::make_unique<TFrmPrincipal>();
    session::installSessionWindows(*main_);
    main_->show();
    ASSERT_EQ(main_->recentFiles().size(), 15);

    folder_.writeFile(QStringLiteral("new.sql"), "select 2 from dual\n");
    dialogs_->queueLogon(scott());
    // Opening new.sql puts it at entry 0 and shifts f0..f8 to entries 1..9.
    ASSERT_NE(main_->openFile(folder_.file(QStringLiteral("new.sql"))), nullptr);
    ASSERT_TRUE(main_->close());

    config::IniDocument doc = config::IniFile(folder_.file(QStringLiteral("Orvane2.ini"))).load();
    EXPECT_EQ(doc.readString(QStringLiteral("MRU"), QStringLiteral("0")),
              folder_.file(QStringLiteral("new.sql")));
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(doc.readString(QStringLiteral("MRU"), QString::number(i)),
                  folder_.file(QStringLiteral("f%1.sql").arg(i - 1)));
    // Only the first MaxFiles entries are written on exit. Entries 10..14 therefore keep their old
    // values f10..f14 instead of the shifted ones.
    for (int i = 10; i < 15; ++i)
        EXPECT_EQ(doc.readString(QStringLiteral("MRU"), QString::number(i)),
                  folder_.file(QStringLiteral("f%1.sql").arg(i)));
}

// One logon is queued for the first open; later windows reuse it.
TEST_F(SessionWindowTest, OpeningTheSameFileTwiceKeepsItOnceOnTop) {
    folder_.writeFile(QStringLiteral("x.sql"), "select 1 from dual\n");
    folder_.writeFile(QStringLiteral("y.sql"), "select 2 from dual\n");
    dialogs_->queueLogon(scott());
    main_->openFile(folder_.file(QStringLiteral("x.sql")));
    main_->openFile(folder_.file(QStringLiteral("y.sql")));
    main_->openFile(folder_.file(QStringLiteral("x.sql")));
    // Reopening x.sql moves it back to the top without a duplicate entry.
    EXPECT_EQ(main_->recentFiles(),
              (QStringList{folder_.file(QStringLiteral("x.sql")), folder_.file(QStringLiteral("y.sql"))}));
    QStringList captions;
    for (QAction* a : main_->recentFilesMenu()->actions())
        captions << a->text();
    // Menu captions are the index, " > " and the full path.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("0 > ") + folder_.file(QStringLiteral("x.sql")),
                                     QStringLiteral("1 > ") + folder_.file(QStringLiteral("y.sql"))}));
    // Triggering entry 1 opens y.sql in another window and moves it to the top. Each open made its
    // own window, which gives 4 sessions.
    main_->recentFilesMenu()->actions().at(1)->trigger();
    EXPECT_EQ(main_->recentFiles().value(0), folder_.file(QStringLiteral("y.sql")));
    EXPECT_EQ(main_->sessionCount(), 4);
}

TEST_F(SessionWindowTest, StatementModeFillsTheGrid) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    // The trailing ';' and blank lines are stripped before the statement reaches the data set.
    setText(w, "select * from emp;\n\n");
    runStatement(w);
    EXPECT_EQ(w->dataSet().sql(), std::vector<std::string>{"select * from emp"});
    auto* grid = child<QTableView>(w, "cxGrid");
    ASSERT_NE(grid->model(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 14);
    EXPECT_EQ(grid->model()->columnCount(), 8);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ENAME"));
    EXPECT_EQ(panel(4), QStringLiteral("14 filas"));
    EXPECT_EQ(frontTab(w)->objectName(), QStringLiteral("TbShtResultados"));
    EXPECT_TRUE(paneLines(w, "RchEdtErrores").isEmpty());
    // The grid is read-only, so no cell carries ItemIsEditable.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(SessionWindowTest, StatementErrorOnLineThreeIsListedAndMarked) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    setText(w, "select empno,\n       ename\n  from no_such_table\n where 1 = 1\n order by 1");
    runStatement(w);
    QStringList errors = paneLines(w, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 1);
    // The line number is right-aligned after "L:", then comes " -> " and the server message.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("L:     3 -> ORA-00942"))) << errors[0].toStdString();
    EXPECT_EQ(w->markedLines(session::SessionEditor::kErrorMark), std::vector<int>{3});
    EXPECT_EQ(frontTab(w)->objectName(), QStringLiteral("TbShtErrores"));
    // A failed statement leaves the grid with no columns, and no dialog is raised.
    EXPECT_EQ(child<QTableView>(w, "cxGrid")->model()->columnCount(), 0);
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0);
    EXPECT_EQ(recordedErrors(w->executionBuffer()), std::vector<bool>{true});

    // A successful run clears the marks and the error pane and records a success after the earlier
    // failure.
    setText(w, "select * from dept");
    runStatement(w);
    EXPECT_EQ(recordedErrors(w->executionBuffer()), (std::vector<bool>{true, false}));
    EXPECT_TRUE(w->markedLines(session::SessionEditor::kErrorMark).empty());
    EXPECT_TRUE(paneLines(w, "RchEdtErrores").isEmpty());
}

TEST_F(SessionWindowTest, AUnitCreatedWithCompilationErrorsIsAWarningWithItsLinesMarked) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    setText(w,
            "create or replace procedure con_fallos is\n"
            "begin\n"
            "  null\n"
            "end;");
    runStatement(w);
    EXPECT_EQ(
        paneLines(w, "RchEdtMensajes"),
        QStringList{QStringLiteral("Advertencia: Procedimiento creado con errores de compilaci\u00F3n.")});
    const QStringList errors = paneLines(w, "RchEdtErrores");
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("L:     4 -> PLS-00103"))) << errors[0].toStdString();
    EXPECT_EQ(w->markedLines(session::SessionEditor::kErrorMark), std::vector<int>{4});
    EXPECT_EQ(frontTab(w)->objectName(), QStringLiteral("TbShtErrores"));
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0);
    // Although the procedure was created, the run is recorded as an error.
    EXPECT_EQ(recordedErrors(w->executionBuffer()), std::vector<bool>{true});

    // Mended, it is a plain success again.
    setText(w, "create or replace procedure con_fallos is\nbegin\n  null;\nend;");
    runStatement(w);
    EXPECT_TRUE(paneLines(w, "RchEdtErrores").isEmpty());
    EXPECT_TRUE(paneLines(w, "RchEdtMensajes").isEmpty());
    EXPECT_TRUE(w->markedLines(session::SessionEditor::kErrorMark).empty());
    EXPECT_EQ(recordedErrors(w->executionBuffer()), (std::vector<bool>{true, false}));
}

TEST_F(SessionWindowTest, StatementModeWithOnlyEmptyLinesIsReported) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    // Blank lines alone raise one error dialog, and nothing is added to the execution buffer.
    setText(w, "\n\n");
    runStatement(w);
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 1);
    EXPECT_TRUE(recordedErrors(w->executionBuffer()).empty());
}

TEST_F(SessionWindowTest, ScriptErrorsAreListedAtTheirFirstNonCommentLine) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    setText(w,
            "select * from dual;\n"
            "-- primero\n"
            "-- segundo\n"
            "select * from no_such_table;\n"
            "select * from other_missing;\n");
    runScript(w);
    QStringList errors = paneLines(w, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("L:     4 -> ORA-00942"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("L:     5 -> ORA-00942"))) << errors[1].toStdString();
    EXPECT_EQ(w->markedLines(session::SessionEditor::kErrorMark), (std::vector<int>{4, 5}));
    EXPECT_EQ(frontTab(w)->objectName(), QStringLiteral("TbShtErrores"));
    // Script mode always writes to the messages pane, even when commands fail.
    EXPECT_FALSE(paneLines(w, "RchEdtMensajes").isEmpty());
    EXPECT_EQ(recordedErrors(w->executionBuffer()), std::vector<bool>{true});

    setText(w, "select * from dual;\n");
    runScript(w);
    EXPECT_TRUE(w->markedLines(session::SessionEditor::kErrorMark).empty());
    EXPECT_TRUE(paneLines(w, "RchEdtErrores").isEmpty());
    // A clean script brings the messages tab to the front instead of the errors tab.
    EXPECT_EQ(frontTab(w)->objectName(), QStringLiteral("TbShtMensajes"));
}

// The execute button repeats whatever mode was last run in any window. A script in the first
// window makes it run a script in the second, and a later statement in the second makes it run a
// statement in the first.
TEST_F(SessionWindowTest, ExecuteButtonRemembersTheModeAcrossWindows) {
    TFrmEditor* first = newWindow();
    ASSERT_NE(first, nullptr);
    setText(first, "select * from dual;\n");
    runScript(first);
    TFrmEditor* second = newWindow();
    setText(second, "select * from dual;\n");
    main_->item(QStringLiteral("TlBtnEjecutar"))->trigger();
    // The button starts the run, and the test waits for it to finish before reading the panes.
    ASSERT_TRUE(test::waitForRun(second));
    EXPECT_FALSE(paneLines(second, "RchEdtMensajes").isEmpty()) << "the button ran a script";
    EXPECT_EQ(child<QTableView>(second, "cxGrid")->model()->columnCount(), 0);

    runStatement(second);
    main_->activateSession(first);
    setText(first, "select * from dept");
    main_->item(QStringLiteral("TlBtnEjecutar"))->trigger();
    ASSERT_TRUE(test::waitForRun(first));
    EXPECT_EQ(child<QTableView>(first, "cxGrid")->model()->rowCount(), 4) << "the button ran a statement";
}

TEST_F(SessionWindowTest, TimedRunShowsTheElapsedTime) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    // Checking the timing button makes each run end with an information dialog giving the elapsed
    // time.
    main_->item(QStringLiteral("dxBarLargeButtonTiempo"))->setChecked(true);
    setText(w, "select * from dual");
    runStatement(w);
    ASSERT_EQ(dialogs_->count(QStringLiteral("information")), 1);
    EXPECT_TRUE(dialogs_->texts(QStringLiteral("information"))[0].startsWith(
        QStringLiteral("El tiempo empleado ha sido de ")));
}

TEST_F(SessionWindowTest, SavepointsAreListedAndRollingBackToTheFirstKeepsOnlyIt) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    // A is set before the insert and B after it.
    w->setSavepoint(QStringLiteral("A"));
    setText(w, "insert into dept (deptno, dname, loc) values (91, 'PRUEBA', 'AQUI')");
    runStatement(w);
    w->setSavepoint(QStringLiteral("B"));
    EXPECT_EQ(main_->rollbackMenuCaptions(), (QStringList{QStringLiteral("Transacci\u00F3n"),
                                                          QStringLiteral("1- A"), QStringLiteral("2- B")}));

    // Action 0 is the menu heading, so action 1 rolls back to A. That drops A and B and undoes the
    // insert, which the empty query then confirms.
    main_->rollbackMenu()->actions().at(1)->trigger();
    EXPECT_EQ(main_->rollbackMenuCaptions(), QStringList{QStringLiteral("Transacci\u00F3n")});
    setText(w, "select * from dept where deptno = 91");
    runStatement(w);
    EXPECT_EQ(child<QTableView>(w, "cxGrid")->model()->rowCount(), 0);
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0);

    // An empty name and an invalid one each give an information dialog and add no entry, so only
    // the heading remains.
    w->setSavepoint(QString());
    w->setSavepoint(QStringLiteral("X; drop table emp"));
    EXPECT_EQ(dialogs_->texts(QStringLiteral("information")),
              (QStringList{QStringLiteral("Introduzca alg\u00FAn nombre para el punto de guarda"),
                           QStringLiteral("El nombre del punto de guarda no es v\u00E1lido")}));
    EXPECT_EQ(main_->rollbackEntryCount(), 1);

    w->setSavepoint(QStringLiteral("C"));
    // A commit clears every savepoint entry.
    main_->item(QStringLiteral("dxBarLargeButtonCommit"))->trigger();
    EXPECT_EQ(main_->rollbackMenuCaptions(), QStringList{QStringLiteral("Transacci\u00F3n")});
}

TEST_F(SessionWindowTest, SavepointDialogSetsTheNameTyped) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    // A zero-delay timer fires once the modal dialog's event loop is running. It types the name
    // into EdtNombre and accepts the dialog.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<session::TFrmSavePoint*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("EdtNombre"))->setText(QStringLiteral("ANTES"));
        dialog->accept();
    });
    main_->item(QStringLiteral("dxBarLargeButtonSavePoint"))->trigger();
    EXPECT_EQ(main_->rollbackMenuCaptions(),
              (QStringList{QStringLiteral("Transacci\u00F3n"), QStringLiteral("1- ANTES")}));
}

TEST_F(SessionWindowTest, ReconnectAsAnotherUserUpdatesCaptionsAndClearsTheGrid) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    setText(w, "select * from dept");
    runStatement(w);
    w->setSavepoint(QStringLiteral("A"));
    oracle::LogonParams system;
    system.username = "SYSTEM";
    system.password = "manager";
    dialogs_->queueLogon(system);
    // Reconnecting as SYSTEM updates the main caption and the connection panel. It also clears the
    // savepoints and empties the grid.
    main_->item(QStringLiteral("TlBtnConectarDesconectar"))->trigger();
    EXPECT_TRUE(
        main_->windowTitle().startsWith(QStringLiteral("Orvane v 2.0 <<Cliente de Oracle>>-- SYSTEM")))
        << main_->windowTitle().toStdString();
    EXPECT_EQ(panel(3), QStringLiteral("SYSTEM"));
    EXPECT_EQ(main_->rollbackMenuCaptions(), QStringList{QStringLiteral("Transacci\u00F3n")});
    EXPECT_EQ(child<QTableView>(w, "cxGrid")->model()->columnCount(), 0);
    // The window title shows the new user. The "*" remains because setText left the editor
    // modified.
    EXPECT_EQ(w->title(), QStringLiteral("1 - Sin titulo1*@SYSTEM"));
}

// The history keeps the password of a logon only when "Guardar contraseña"
// was ticked, and then only protected; the next logon offers it.
TEST_F(SessionWindowTest, LogonHistoryKeepsPasswordsOnlyWhenAskedAndProtected) {
    for (const bool save : {false, true}) {
        // The first pass leaves the save-password box unticked and the second ticks it.
        dialogs_->queueLogon(scott(), save);
        main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
        auto* window = dynamic_cast<TFrmEditor*>(main_->activeSession());
        ASSERT_NE(window, nullptr);
        QByteArray history = folder_.readFile(QStringLiteral("Logons"));
        EXPECT_TRUE(history.contains("SCOTT"));
        // The plain password never appears in the history file, ticked or not.
        EXPECT_FALSE(history.contains("tiger"));
        closeWindow(window);
        // Closing the last window logs the main session on, so it is logged off here to make the
        // next new-window action show the logon dialog.
        main_->mainSession().logOff();
        dialogs_->queueLogon(std::nullopt);
        main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
        ASSERT_TRUE(dialogs_->lastLogonRequest().has_value());
        ASSERT_EQ(dialogs_->lastLogonRequest()->history.size(), 1u);
        // The single history entry offers the password only when it was saved.
        EXPECT_EQ(dialogs_->lastLogonRequest()->history[0].password, save ? "tiger" : "") << save;
    }
}

}  // namespace

// The title's mark, the tab image and "Guardar" agree at every step, also
// when an undo goes back to the saved text.
TEST_F(SessionWindowTest, ModifiedMarkTabImageAndSaveAgree) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    // Checks the title's "*", the tab image and the Guardar state against one expected flag.
    auto agree = [&](bool modified) {
        EXPECT_EQ(w->title().contains(QLatin1Char('*')), modified);
        EXPECT_EQ(main_->sessionTabImage(w),
                  modified ? TFrmPrincipal::kTabImageModified : TFrmPrincipal::kTabImageSaved);
        EXPECT_EQ(main_->item(QStringLiteral("TlBtnGuardar"))->isEnabled(), modified);
    };
    w->editor()->insert(QStringLiteral("x"));
    agree(true);
    // Undoing back to the saved text clears the modified state, and redo sets it again.
    w->editor()->undo();
    agree(false);
    w->editor()->redo();
    agree(true);
    // Clearing the editor's flag directly updates all three indicators as well.
    w->editor()->setModified(false);
    agree(false);
}

TEST_F(SessionWindowTest, TheWindowShowsItsDatabaseAndTheGridItsFetch) {
    TFrmEditor* w = newWindow();
    ASSERT_NE(w, nullptr);
    auto* label = child<QLabel>(w, "LblBaseDatos");
    const QFileInfo database(test::sharedDemoDatabasePath());
    // The label shows the database file name, and its tooltip shows the absolute path.
    EXPECT_EQ(label->text(), QStringLiteral("BD: ") + database.fileName());
    EXPECT_EQ(label->toolTip(), database.absoluteFilePath());

    setText(w, "select ename from emp");
    runStatement(w);
    EXPECT_EQ(panel(4), QStringLiteral("14 filas"));
    // Panel 5 begins with the fetched row count followed by the time taken.
    EXPECT_TRUE(panel(5).startsWith(QStringLiteral("14 filas le\u00EDdas en "))) << panel(5).toStdString();
}
