// Runs of a session window on its session's worker: the window keeps turning
// and painting while a slow statement runs, refuses a second run, and Escape,
// "Cancelar", closing the window and leaving the program break the run.
// Nothing here waits on the clock: each wait is for a condition, with a
// generous limit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "session/logic/execution_buffer.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"

using namespace orv;
using session::TFrmEditor;

namespace {

// Two row generators of 100000 rows each are joined without a condition, so the mod filter sees
// 100000 × 100000 = 10^10 pairs. The count is therefore still running while each test acts on it.
const char* const kCrossJoin =
    "select count(*) from (select level a from dual connect by level <= 100000), "
    "(select level b from dual connect by level <= 100000) where mod(a * b, 7) = 3";
// A broken statement has no place in the text (line 0); a broken script
// command is reported at its first line.
const QString kCancelledStatement =
    QStringLiteral("L:     0 -> ORA-01013: user requested cancel of current operation");
const QString kCancelledCommand =
    QStringLiteral("L:     1 -> ORA-01013: user requested cancel of current operation");

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
  public:
    // Read by the test's wait condition while the event loop runs.
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // The base filter returns false, so the paint still reaches the viewport; the counter only
        // watches.
        return QObject::eventFilter(watched, event);
    }
};

// Helpers on top of the main window fixture, which supplies main_, dialogs_, newWindow, setText,
// panel and the pane readers.
class BackgroundRunTest : public test::MainWindowTest {
  protected:
    // A window running the endless cross join; its text counts as saved.
    TFrmEditor* startSlowStatement() {
        TFrmEditor* window = newWindow();
        if (!window) return nullptr;
        setText(window, kCrossJoin);
        window->editor()->setModified(false);
        // The run is started through the menu item, the way a user starts one. EXPECT is used
        // instead of ASSERT because gtest's ASSERT can only return from a void function, not from
        // one that returns a pointer.
        main_->item(QStringLiteral("MIEjecutarConsulta"))->trigger();
        EXPECT_TRUE(window->isRunning());
        return window;
    }
    // One slot per finished run: the first test sees 0 while a run is busy and 1 after the cancel.
    std::size_t runsRecorded(TFrmEditor* window) { return window->executionBuffer().slotList().size(); }
    // Looked up on the main window at each call.
    QAction* cancelButton() { return main_->item(QStringLiteral("TlBtnCancelar")); }
};

TEST_F(BackgroundRunTest, TheWindowKeepsTurningAndRefusesASecondRunUntilEscapeCancels) {
    TFrmEditor* window = startSlowStatement();
    ASSERT_NE(window, nullptr);

    // A 1 ms single-shot timer can only fire if the event loop turns during the run. qWaitFor
    // processes events until the flag is set or 30 s pass.
    bool fired = false;
    QTimer::singleShot(1, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 30000));
    // update() schedules a paint of the editor viewport; the filter seeing it shows that the
    // window still paints during the run.
    PaintCounter counter;
    window->editor()->viewport()->installEventFilter(&counter);
    window->editor()->viewport()->update();
    EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.paints > 0; }, 30000));
    EXPECT_TRUE(window->isRunning());
    EXPECT_TRUE(panel(4).startsWith(QStringLiteral("Ejecutando..."))) << panel(4).toStdString();
    EXPECT_TRUE(cancelButton()->isEnabled());

    // Both run entries are tried while the first run is busy. Each must be refused with its own
    // error dialog, which makes two errors, and neither may record a slot.
    for (const char* item : {"MIEjecutarConsulta", "MIEjecutarScript"})
        main_->item(QString::fromLatin1(item))->trigger();
    ASSERT_EQ(dialogs_->count(QStringLiteral("error")), 2);
    EXPECT_TRUE(
        dialogs_->texts(QStringLiteral("error"))[0].contains(QStringLiteral("ya est\u00E1 ejecutando")));
    EXPECT_EQ(runsRecorded(window), 0u);

    // Activating the main window and focusing the editor lets the Escape press reach the editor as
    // a user's key press would.
    main_->activateWindow();
    window->editor()->setFocus();
    QTest::keyClick(window->editor(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitForRun(window));
    EXPECT_EQ(paneLines(window, "RchEdtErrores"), QStringList{kCancelledStatement});
    EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtErrores"));
    ASSERT_EQ(runsRecorded(window), 1u);
    EXPECT_TRUE(window->executionBuffer().slotList()[0].error);
    EXPECT_FALSE(cancelButton()->isEnabled());
    EXPECT_FALSE(panel(4).startsWith(QStringLiteral("Ejecutando...")));

    // The session serves the next run.
    setText(window, "select dname from dept");
    // The dept table's 4 rows come back, so the cancelled run left the session able to run again.
    runStatement(window);
    EXPECT_EQ(child<QTableView>(window, "cxGrid")->model()->rowCount(), 4);
}

TEST_F(BackgroundRunTest, ALongFetchShowsItsRowsAndACancelKeepsThemOnlyWhenAsked) {
    // What the question raised by a cancel is answered, and whether the rows fetched so far must
    // survive.
    struct Case {
        shell::Answer answer;
        bool kept;
    };
    for (const Case& c : {Case{shell::Answer::Yes, true}, Case{shell::Answer::No, false}}) {
        SCOPED_TRACE(c.kept ? "kept" : "dropped");
        TFrmEditor* window = newWindow();
        ASSERT_NE(window, nullptr);
        // Up to 10^9 generated rows, so the fetch is still going when the cancel comes.
        setText(window, "select level n from dual connect by level <= 1000000000");
        main_->item(QStringLiteral("MIEjecutarConsulta"))->trigger();
        ASSERT_TRUE(window->isRunning());
        // The busy text counts the rows as they come.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return panel(4).contains(QStringLiteral(" filas (Esc cancela)")); }, 30000))
            << panel(4).toStdString();
        // The count before the cancel is taken so the check is exactly one new question per case,
        // whatever earlier iterations asked.
        const int questions = dialogs_->count(QStringLiteral("question"));
        // The answer is queued before the trigger because the question is asked inside the cancel.
        dialogs_->queueAnswer(c.answer);
        cancelButton()->trigger();
        ASSERT_TRUE(test::waitForRun(window));
        EXPECT_EQ(dialogs_->count(QStringLiteral("question")), questions + 1);
        EXPECT_EQ(paneLines(window, "RchEdtErrores"), QStringList{kCancelledStatement});
        auto* grid = child<QTableView>(window, "cxGrid");
        // Kept rows start at 1, the results tab comes to the front, panel 4 shows the grid's own
        // row count as "N filas", and the data set stays active. Dropped rows leave an empty grid
        // with the error tab in front.
        if (c.kept) {
            ASSERT_GT(grid->model()->rowCount(), 0);
            EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("1"));
            EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtResultados"));
            EXPECT_EQ(panel(4), QStringLiteral("%1 filas").arg(grid->model()->rowCount()));
            EXPECT_TRUE(window->dataSet().active());
        } else {
            EXPECT_EQ(grid->model()->rowCount(), 0);
            EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtErrores"));
        }
    }
}

// A run is kept busy while the toolbar is checked. Each non-separator action must have its own
// button, and that button must be visible at the default window size.
TEST_F(BackgroundRunTest, AtTheDefaultSizeEveryOracleButtonIsOnScreen) {
    TFrmEditor* window = startSlowStatement();
    ASSERT_NE(window, nullptr);
    auto* bar = main_->findChild<QToolBar*>(QStringLiteral("BarOracle"));
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
    }
    // The run is cancelled and waited for, so the fixture tears down with nothing running.
    cancelButton()->trigger();
    ASSERT_TRUE(test::waitForRun(window));
}

TEST_F(BackgroundRunTest, CancelButtonStopsAScriptAtTheBrokenCommand) {
    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    setText(window, (std::string(kCrossJoin) + ";\nselect 'DESPUES' from dual;").c_str());
    main_->item(QStringLiteral("MIEjecutarScript"))->trigger();
    ASSERT_TRUE(window->isRunning());
    cancelButton()->trigger();
    ASSERT_TRUE(test::waitForRun(window));
    EXPECT_EQ(paneLines(window, "RchEdtErrores"), QStringList{kCancelledCommand});
    EXPECT_EQ(window->markedLines(session::SessionEditor::kErrorMark), std::vector<int>{1});
    EXPECT_FALSE(
        paneLines(window, "RchEdtMensajes").join(QLatin1Char('\n')).contains(QStringLiteral("DESPUES")));
}

TEST_F(BackgroundRunTest, ClosingTheWindowAsksThenCancelsAndCloses) {
    // A QPointer becomes null when the window is deleted, which lets the test wait for the close
    // to finish.
    QPointer<TFrmEditor> window = startSlowStatement();
    ASSERT_TRUE(window);
    // Refusing the confirmation leaves the window open and the run going. The answer is queued
    // first because close() asks inside the call.
    dialogs_->queueConfirm(false);
    main_->subWindowOf(window)->close();
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")), 1);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isRunning());

    dialogs_->queueConfirm(true);
    main_->subWindowOf(window)->close();
    // Accepting the confirmation cancels the run and then closes the window. The window is deleted
    // only after the run ends, hence the 60 s wait on the pointer, after which no session is left.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }, 60000));
    EXPECT_EQ(main_->sessionCount(), 0);
}

TEST_F(BackgroundRunTest, LeavingTheProgramAsksThenCancelsEveryRun) {
    TFrmEditor* window = startSlowStatement();
    ASSERT_NE(window, nullptr);
    dialogs_->queueConfirm(false);
    // close() returns false when the confirmation is refused, and the run goes on. After
    // acceptance it returns true with no session left.
    EXPECT_FALSE(main_->close());
    EXPECT_TRUE(window->isRunning());
    dialogs_->queueConfirm(true);
    EXPECT_TRUE(main_->close());
    EXPECT_EQ(main_->sessionCount(), 0);
}

TEST_F(BackgroundRunTest, SelectionAndStatementUnderTheCaret) {
    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    setText(window,
            "select ename from emp;\n"
            "\n"
            "select dname\n"
            "  from dept\n"
            " where deptno = 10;\n"
            "\n"
            "select nada from nada;");
    // F9 with a selection runs the selection alone.
    window->editor()->setSelection(2, 0, 4, 19);
    runStatement(window);
    EXPECT_EQ(paneLines(window, "RchEdtErrores"), QStringList());
    auto* grid = child<QTableView>(window, "cxGrid");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("ACCOUNTING"));

    // Ctrl+Enter runs the statement under the caret; its error is placed on
    // the editor's line.
    window->editor()->setCursorPosition(6, 3);
    window->action(QStringLiteral("ActOracleEjecutarSentenciaActual"))->trigger();
    ASSERT_TRUE(test::waitForRun(window));
    const QStringList errors = paneLines(window, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("L:     7 -> ORA-00942"))) << errors[0].toStdString();
    EXPECT_EQ(window->markedLines(session::SessionEditor::kErrorMark), std::vector<int>{7});

    // The caret at the start picks the first statement, which returns emp's 14 rows.
    window->editor()->setCursorPosition(0, 0);
    window->action(QStringLiteral("ActOracleEjecutarSentenciaActual"))->trigger();
    ASSERT_TRUE(test::waitForRun(window));
    EXPECT_EQ(grid->model()->rowCount(), 14);
}

}  // namespace
