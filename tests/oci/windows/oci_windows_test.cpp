// The session window and the object tree through the OCI driver: the logon
// dialog's database is a connect string, the client-library double answers
// from the demo database.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <memory>

#include "browser/ui/object_tree.h"
#include "client_double_setup.h"
#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "oci/oci_connection.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"
#include "support/temp_program_folder.h"

using namespace orv;

namespace {

// Each test points the program folder at a temporary one and selects the shared demo database for
// the local engine and for every connect string the client double receives. It swaps in scripted
// dialogs and builds the main window with session windows and the object tree. TearDown destroys
// the window before it puts the previous dialogs back and clears the program folder path.
class OciWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        config::LocalDatabaseSettings local;
        local.file = test::sharedDemoDatabasePath();
        drivers::useLocalDatabase(local);
        // Whatever connect string a logon names, the double opens this demo file, so SCOTT and the
        // EMP table are there behind any host and service.
        oci::testing::clientDouble().setDatabase(test::sharedDemoDatabasePath().toUtf8().constData());
        auto scripted = std::make_unique<shell::ScriptedDialogs>();
        dialogs_ = scripted.get();
        // installDialogs hands back the dialogs it replaces; they are kept so TearDown can restore
        // them.
        previous_ = shell::installDialogs(std::move(scripted));
        main_ = std::make_unique<shell::TFrmPrincipal>();
        session::installSessionWindows(*main_);
        tree_ = browser::installObjectTree(*main_);
        main_->show();
    }
    void TearDown() override {
        main_.reset();
        shell::installDialogs(std::move(previous_));
        config::ProgramFolder::setPath(QString());
    }

    // Queues SCOTT/tiger for the next logon dialog and triggers the new-file action that shows it.
    // The result is the active session as an editor window, or null when the logon opened none.
    session::TFrmEditor* logOn(const char* database) {
        oracle::LogonParams scott;
        scott.username = "SCOTT";
        scott.password = "tiger";
        scott.database = database;
        dialogs_->queueLogon(scott);
        main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
        return dynamic_cast<session::TFrmEditor*>(main_->activeSession());
    }

    test::TempProgramFolder folder_;
    shell::ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<shell::Dialogs> previous_;
    std::unique_ptr<shell::TFrmPrincipal> main_;
    browser::ObjectTree* tree_ = nullptr;
};

TEST_F(OciWindowsTest, LogonToAConnectStringRunsAStatementAndFillsATreeFolder) {
    session::TFrmEditor* w = logOn("dbhost:1521/ORCLPDB1");
    // If no window opened, the failure message shows every error dialog's text, which holds the
    // reason for the logon failure.
    ASSERT_NE(w, nullptr) << dialogs_->texts(QStringLiteral("error")).join('\n').toStdString();
    // A connect string, unlike a database file name, must give the session an OCI connection.
    EXPECT_NE(dynamic_cast<oci::OciConnection*>(&w->session().connection()), nullptr);
    EXPECT_EQ(w->session().connectedUser(), "SCOTT");
    auto* database = w->findChild<QLabel*>(QStringLiteral("LblBaseDatos"));
    ASSERT_NE(database, nullptr);
    // The window's database label shows the connect string exactly as typed in the logon.
    EXPECT_EQ(database->text(), QStringLiteral("BD: dbhost:1521/ORCLPDB1"));

    w->editor()->setText(QStringLiteral("select empno, ename, hiredate\n  from emp\n order by empno"));
    main_->item(QStringLiteral("MIEjecutarConsulta"))->trigger();
    ASSERT_TRUE(test::waitForRun(w));
    auto* grid = w->findChild<QTableView*>(QStringLiteral("cxGrid"));
    ASSERT_NE(grid, nullptr);
    // The demo EMP table holds 14 rows, and ordering by empno puts SMITH first, in column 1.
    ASSERT_EQ(grid->model()->rowCount(), 14);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ENAME"));
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("SMITH"));

    w->editor()->setText(QStringLiteral("select empno,\n       nada\n  from emp"));
    main_->item(QStringLiteral("MIEjecutarConsulta"))->trigger();
    ASSERT_TRUE(test::waitForRun(w));
    EXPECT_EQ(w->markedLines(session::SessionEditor::kErrorMark), std::vector<int>{2});

    QTreeWidgetItem* tables = tree_->folder(browser::ObjectKind::Tables);
    ASSERT_NE(tables, nullptr);
    // Expanding the Tables folder is what fills it with the session's tables, and EMP must be
    // among them.
    tables->setExpanded(true);
    QStringList names;
    for (int i = 0; i < tables->childCount(); ++i)
        names << tables->child(i)->text(0);
    EXPECT_TRUE(names.contains(QStringLiteral("EMP"))) << names.join(", ").toStdString();
    // Neither the failed query nor the tree may have raised an error dialog; the query's error
    // shows only as the editor mark.
    EXPECT_EQ(dialogs_->count(QStringLiteral("error")), 0)
        << dialogs_->texts(QStringLiteral("error")).join('\n').toStdString();
}

TEST_F(OciWindowsTest, AServerThatCannotBeReachedIsReportedAtLogon) {
    // No listener answers at this host, so the logon opens no window and shows exactly one error
    // dialog, carrying ORA-12541.
    EXPECT_EQ(logOn("sin-escucha:1521/XE"), nullptr);
    QStringList errors = dialogs_->texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ORA-12541"))) << errors[0].toStdString();
}

}  // namespace
