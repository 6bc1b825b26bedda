// The "&Diccionario de Datos" menu, the session-information window, the
// describe window and the code viewer, run on the main window with real
// session windows over a temporary demo database; dialogs are answered by the
// scripted service.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <memory>

#include "browser/logic/catalog_queries.h"
#include "browser/logic/query_files.h"
#include "browser/ui/data_dictionary_menu.h"
#include "browser/ui/frm_describe.h"
#include "browser/ui/frm_informacion.h"
#include "browser/ui/frm_ver_codigo.h"
#include "browser/ui/object_windows.h"
#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "oracle/data_set.h"
#include "oracle/oracle_error.h"
#include "session/logic/execution_buffer.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"

namespace orv::browser {
namespace {

using session::TFrmEditor;
using shell::ScriptedDialogs;
using shell::TFrmPrincipal;

// Only username and password are set; every other field keeps its default. The result is queued as
// the scripted answer to the logon dialog.
oracle::LogonParams logon(const char* user, const char* password) {
    oracle::LogonParams p;
    p.username = user;
    p.password = password;
    return p;
}

// Main-window fixture whose install() adds the data-dictionary menu and keeps it in menu_. Its
// helpers open session windows, walk that menu by text, and read grids, text panes and query
// files.
class DataDictionaryWindowsTest : public test::MainWindowTest {
  protected:
    // The menu returned here is the root that entry() walks.
    void install(shell::TFrmPrincipal& main) override { menu_ = installDataDictionaryMenu(main); }

    // "Nuevo" on the main window; the first one logs on as the user given.
    TFrmEditor* newWindow(const char* user = "SCOTT", const char* password = "tiger") {
        // An answer is queued only before the first connection. Otherwise none is queued, so a
        // later window has to open without asking for a logon.
        if (main_->sessionCount() == 0 && !main_->mainSession().connected())
            dialogs_->queueLogon(logon(user, password));
        main_->item(QStringLiteral("ActArchivoNuevo"))->trigger();
        auto* window = dynamic_cast<TFrmEditor*>(main_->activeSession());
        // Tests look at the messages that come after.
        EXPECT_EQ(dialogs_->shown().size(), dialogs_->texts("logon").size()) << shownTexts().toStdString();
        // After this, each test counts only the dialogs raised by its own steps.
        dialogs_->clearShown();
        return window;
    }

    // The entry of the menu reached by its texts, for example
    // {"ADMIN (DBA_)", "Sinonimos"}.
    QAction* entry(const QStringList& path) {
        // At each level the last action whose text matches is taken. Every text but the final one
        // must lead into a submenu; the final one returns its action.
        QMenu* menu = menu_;
        for (qsizetype i = 0; i < path.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == path[i]) found = a;
            if (!found) {
                // A missing text records a test failure and yields nullptr. An entry without a
                // submenu before the last text yields nullptr without a failure.
                ADD_FAILURE() << "no entry " << path.join(" > ").toStdString();
                return nullptr;
            }
            if (i + 1 == path.size()) return found;
            menu = found->menu();
            if (!menu) return nullptr;
        }
        // Reached only when the path is empty.
        return nullptr;
    }

    // One "kind: text" line per shown dialog, used in failure messages.
    QString shownTexts() const {
        QStringList texts;
        for (const ScriptedDialogs::Shown& shown : dialogs_->shown())
            texts << shown.kind + ": " + shown.text;
        return texts.join(QLatin1Char('\n'));
    }

    // The main window's statement timing toggle, which the quick queries have to leave as they
    // found it.
    QAction* timing() { return main_->item(QStringLiteral("dxBarLargeButtonTiempo")); }

    static QStringList gridHeaders(TFrmEditor* window) {
        // Reads the header texts of the session window's grid named "cxGrid".
        auto* grid = window->findChild<QTableView*>(QStringLiteral("cxGrid"));
        QStringList headers;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        return headers;
    }
    // Every row of one column, as text.
    static QStringList gridColumn(QTableView* grid, int column) {
        QStringList values;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            values << grid->model()->index(r, column).data().toString();
        return values;
    }
    // The plain text of a named pane of the session window, such as "RchEdtErrores".
    static QString pane(TFrmEditor* window, const char* name) {
        return window->findChild<QPlainTextEdit*>(QString::fromLatin1(name))->toPlainText();
    }
    // The query file's lines joined with '\n', which is how the editor is expected to hold them.
    QString queryFileText(const char* view) {
        QStringList lines;
        for (const std::string& line : loadQueryFile(view))
            lines << QString::fromStdString(line);
        return lines.join(QLatin1Char('\n'));
    }

    // Runs statements on the demo database as a user of its own.
    void run(const char* user, const char* password, const std::vector<std::string>& statements) {
        // A session of its own, apart from every window, logged on to the shared demo database.
        // Each statement is opened through its own DataSet, and an OracleError reaches the caller,
        // as the tests that catch it rely on.
        oracle::Session session;
        session.setLogonUsername(user);
        session.setLogonPassword(password);
        session.setLogonDatabase(test::sharedDemoDatabasePath().toStdString());
        session.logOn();
        for (const std::string& statement : statements) {
            oracle::DataSet dataSet(&session);
            dataSet.setSql(statement);
            dataSet.open();
        }
        session.logOff();
    }

    // Set by install().
    QMenu* menu_ = nullptr;
};

TEST_F(DataDictionaryWindowsTest, MenuHoldsEveryEntryAfterVerAndNeedsASessionWindow) {
    QStringList menus;
    for (QAction* a : main_->menuBar()->actions())
        menus << a->text();
    const qsizetype at = menus.indexOf(QStringLiteral("&Diccionario de Datos"));
    // A positive index also makes menus[at - 1] a valid element.
    ASSERT_GT(at, 0);
    EXPECT_EQ(menus[at - 1], QStringLiteral("&Ver"));
    EXPECT_EQ(menus[at + 1], QStringLiteral("&Herramientas"));

    // Each catalog entry is reached by its path plus its own text. The named action's caption and
    // hint must match the definition, and the menu item must carry the same status tip as the
    // action.
    for (const CatalogMenuEntry& e : catalogMenuEntries()) {
        QStringList path;
        for (const std::string& text : e.path)
            path << QString::fromStdString(text);
        path << QString::fromStdString(e.text);
        QAction* item = entry(path);
        ASSERT_NE(item, nullptr);
        const CatalogQueryAction* definition = findCatalogQueryAction(e.action);
        auto* action = main_->findChild<QAction*>(QString::fromStdString(e.action));
        ASSERT_NE(action, nullptr) << e.action;
        EXPECT_EQ(action->text().toStdString(), definition->caption);
        EXPECT_EQ(action->statusTip().toStdString(), definition->hint);
        EXPECT_EQ(item->statusTip(), action->statusTip());
    }
    EXPECT_EQ(entry({"USUARIO (USER_)"})->statusTip(), QStringLiteral("Objetos propiedad del usuario"));
    EXPECT_EQ(entry({"ADMIN (DBA_)"})->statusTip(), QStringLiteral("Todos los objetos de la BD"));
    EXPECT_EQ(menu_->actions().first()->text(), QStringLiteral("Usuario (DUAL)"));

    QAction* information = main_->findChild<QAction*>(QStringLiteral("dxBarButtonInformacion"));
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(information->text(), QStringLiteral("&Informaci\u00F3n de la sesi\u00F3n"));
    // Before any session window exists, the menu and a catalog action are disabled, and so is the
    // information action.
    EXPECT_FALSE(menu_->menuAction()->isEnabled());
    EXPECT_FALSE(main_->findChild<QAction*>(QStringLiteral("ActDDALLTablas"))->isEnabled());
    EXPECT_FALSE(information->isEnabled());

    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    // Posted events are delivered so that the enabled states follow the new window before they are
    // read.
    QApplication::sendPostedEvents();
    EXPECT_TRUE(menu_->menuAction()->isEnabled());
    EXPECT_TRUE(main_->findChild<QAction*>(QStringLiteral("ActDDALLTablas"))->isEnabled());
    EXPECT_TRUE(information->isEnabled());

    // Closes the only session window, leaving none.
    main_->item(QStringLiteral("dxBarLargeButtonCerrar"))->trigger();
    QApplication::sendPostedEvents();
    EXPECT_EQ(main_->sessionCount(), 0);
    EXPECT_FALSE(menu_->menuAction()->isEnabled());
    // Like the other commands that need a connection, it keeps its state.
    EXPECT_TRUE(information->isEnabled());
}

// Each command opens one more session window, whose editor holds the file it
// ran, with "Tiempo sentencias" released for the run only.
TEST_F(DataDictionaryWindowsTest, QuickQueriesRunTheirFileInANewWindow) {
    // Each case holds a menu path, the query file it should load, the expected first grid header
    // and the toggle state before the run.
    struct Case {
        QStringList path;
        const char* file;
        const char* firstColumn;
        bool timingDown;
    };
    const Case cases[] = {
        {{"ADMIN (DBA_)", "Sinonimos"}, "USER_SYNONYMS", "SYNONYM_NAME", true},
        {{"TODO (ALL_)", "Tablas"}, "ALL_TABLES", "OWNER", true},
        {{"ADMIN (DBA_)", "Restricciones", "Todas"}, "ALL_CONSTRAINTS", "OWNER", false},
        {{"USUARIO (USER_)", "Tablas"}, "USER_TABLES", "TABLE_NAME", false},
    };
    // The first window does the logon, and each command after it must add exactly one session
    // window.
    TFrmEditor* first = newWindow();
    ASSERT_NE(first, nullptr);
    int windows = main_->sessionCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cases set the toggle both up and down, so both states are checked to survive a run.
        timing()->setChecked(c.timingDown);
        dialogs_->clearShown();
        entry(c.path)->trigger();
        EXPECT_EQ(main_->sessionCount(), ++windows);
        auto* window = dynamic_cast<TFrmEditor*>(main_->activeSession());
        ASSERT_NE(window, nullptr);
        // The editor, grid and panes are read only after the run has finished.
        ASSERT_TRUE(test::waitForRun(window));
        EXPECT_NE(window, first);
        EXPECT_TRUE(window->isConnected());
        EXPECT_EQ(window->editor()->text(), queryFileText(c.file));
        // Loading the query file must not mark the window modified.
        EXPECT_FALSE(window->isModified());
        EXPECT_EQ(pane(window, "RchEdtErrores"), QString());
        ASSERT_FALSE(gridHeaders(window).isEmpty());
        EXPECT_EQ(gridHeaders(window).first(), QString::fromLatin1(c.firstColumn));
        // No timing message, and the toggle as it was.
        EXPECT_EQ(dialogs_->shown().size(), 0u) << shownTexts().toStdString();
        EXPECT_EQ(timing()->isChecked(), c.timingDown);
    }
}

TEST_F(DataDictionaryWindowsTest, CurrentUserRunsInTheActiveWindowAndEmptiesItsEditor) {
    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    const QString typed = QStringLiteral("select ename\nfrom emp");
    window->editor()->setText(typed);
    timing()->setChecked(true);
    dialogs_->clearShown();
    // "Usuario (DUAL)" runs in the active window instead of opening a new one.
    entry({"Usuario (DUAL)"})->trigger();
    ASSERT_TRUE(test::waitForRun(window));
    EXPECT_EQ(main_->sessionCount(), 1);
    EXPECT_EQ(main_->activeSession(), window);
    // The editor ends up empty, while the execution buffer holds exactly one slot with the query
    // file's lines.
    EXPECT_EQ(window->editor()->text(), QString());
    auto* grid = window->findChild<QTableView*>(QStringLiteral("cxGrid"));
    // SCOTT is the only row because the window logged on as SCOTT.
    EXPECT_EQ(gridColumn(grid, 0), QStringList{QStringLiteral("SCOTT")});
    ASSERT_EQ(window->executionBuffer().slotList().size(), 1u);
    EXPECT_EQ(window->executionBuffer().slotList().front().text, loadQueryFile("USER_DUAL"));
    EXPECT_TRUE(timing()->isChecked());
    EXPECT_EQ(dialogs_->shown().size(), 0u) << shownTexts().toStdString();
    // The user's text comes back with one undo.
    window->editor()->undo();
    EXPECT_EQ(window->editor()->text(), typed);

    // An empty, unmodified editor stays unmodified.
    window->editor()->setText(QString());
    window->editor()->setModified(false);
    entry({"Usuario (DUAL)"})->trigger();
    ASSERT_TRUE(test::waitForRun(window));
    EXPECT_FALSE(window->editor()->isModified());
    EXPECT_FALSE(window->isModified());
}

// A server error of a dynamic view's statement stays in the new window's
// "Errores" pane; any other failure becomes the permission message. Other
// commands report a missing file as it is; the toggle comes back either way.
TEST_F(DataDictionaryWindowsTest, DynamicViewGuardAndMissingFiles) {
    TFrmEditor* first = newWindow();
    ASSERT_NE(first, nullptr);
    dialogs_->clearShown();
    // The V$ sessions command, on a user that may lack rights to the view.
    entry({"VIRTUAL (V$_)", "Sesiones"})->trigger();
    auto* window = dynamic_cast<TFrmEditor*>(main_->activeSession());
    ASSERT_NE(window, first);
    ASSERT_TRUE(test::waitForRun(window));
    EXPECT_EQ(window->editor()->text(), queryFileText("V$SESSION"));
    EXPECT_EQ(dialogs_->shown().size(), 0u)
        << shownTexts().toStdString();  // SCOTT may or may not read it: no message either way
    // Both outcomes pass: a readable view gives SID as the first header, and otherwise the server
    // error lands in the errors pane, starting with "L: ".
    if (!gridHeaders(window).isEmpty()) {
        EXPECT_EQ(gridHeaders(window).first(), QStringLiteral("SID"));
    } else {
        EXPECT_TRUE(pane(window, "RchEdtErrores").startsWith(QStringLiteral("L: ")))
            << pane(window, "RchEdtErrores").toStdString();
    }

    // With these two query files gone from the fixture's program folder, both commands still open
    // a window but leave its editor empty.
    ASSERT_TRUE(QFile::remove(folder_.file(QStringLiteral("Consultas DD/V$DATABASE.SQL"))));
    ASSERT_TRUE(QFile::remove(folder_.file(QStringLiteral("Consultas DD/ALL_VIEWS.SQL"))));
    struct Case {
        QStringList path;
        bool permissionMessage;
    };
    // The V$ command turns its failure into kCatalogPermissionMessage, while the ALL_ command
    // shows a different message.
    const Case cases[] = {
        {{"VIRTUAL (V$_)", "Base de datos"}, true},
        {{"TODO (ALL_)", "Vistas"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(" > ").toStdString());
        timing()->setChecked(true);
        dialogs_->clearShown();
        const int before = main_->sessionCount();
        entry(c.path)->trigger();
        EXPECT_EQ(main_->sessionCount(), before + 1);
        auto* opened = dynamic_cast<TFrmEditor*>(main_->activeSession());
        ASSERT_TRUE(test::waitForRun(opened));
        EXPECT_EQ(opened->editor()->text(), QString());
        // Exactly one message per command, whatever its text.
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        const QString text = dialogs_->shown().front().text;
        if (c.permissionMessage)
            EXPECT_EQ(text, QString::fromUtf8(kCatalogPermissionMessage));
        else
            EXPECT_NE(text, QString::fromUtf8(kCatalogPermissionMessage));
        // The toggle is checked before the run and must still be checked after the failure.
        EXPECT_TRUE(timing()->isChecked());
    }
}

TEST_F(DataDictionaryWindowsTest, DescribingScottEmpAsSystemAndOwnTablesAsScott) {
    // Each case holds the logon, the node text, the filter lines expected at positions 2 and 3 of
    // the describe query, and the row count.
    struct Case {
        const char* user;
        const char* password;
        const char* node;
        const char* nameLine;
        const char* ownerLine;
        int rows;
    };
    // SYSTEM describing "SCOTT.EMP" splits the owner from the name. The lowercase "scott"
    // describing "DEPT" still filters on OWNER = 'SCOTT'.
    const Case cases[] = {
        {"SYSTEM", "manager", "SCOTT.EMP", "WHERE TABLE_NAME = 'EMP'", "AND OWNER = 'SCOTT'", 8},
        {"scott", "tiger", "DEPT", "WHERE TABLE_NAME = 'DEPT'", "AND OWNER = 'SCOTT'", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        TFrmEditor* window = newWindow(c.user, c.password);
        ASSERT_NE(window, nullptr);
        TFrmDescribe* describe = openDescribeWindow(*main_, QString::fromLatin1(c.node));
        ASSERT_NE(describe, nullptr);
        EXPECT_EQ(dialogs_->shown().size(), 0u) << shownTexts().toStdString();
        EXPECT_EQ(describe->windowTitle(), QStringLiteral("Columnas de ") + QString::fromLatin1(c.node));
        EXPECT_TRUE(describe->isVisible());
        // Its own connection, with the active window's credentials.
        EXPECT_TRUE(describe->session().connected());
        EXPECT_NE(&describe->session(), &window->session());
        EXPECT_EQ(describe->session().connectedUser(), window->session().connectedUser());
        const std::vector<std::string>& sql = describe->dataSet().sql();
        // The query has four lines; only its two filter lines are checked.
        ASSERT_EQ(sql.size(), 4u);
        EXPECT_EQ(sql[2], c.nameLine);
        EXPECT_EQ(sql[3], c.ownerLine);
        QTableView* grid = describe->grid();
        EXPECT_EQ(grid->model()->rowCount(), c.rows);
        QStringList headers;
        for (int col = 0; col < grid->model()->columnCount(); ++col)
            headers << grid->model()->headerData(col, Qt::Horizontal).toString();
        EXPECT_EQ(headers, (QStringList{"Columna", "Tipo", "Longitud", "Por defecto", "Nulo?"}));
        // The height is 19 per row plus 62: EMP's 8 rows give 214 and DEPT's 3 rows give 119.
        EXPECT_EQ(describe->height(), c.rows * 19 + 62);
        describe->close();
        main_->item(QStringLiteral("dxBarLargeButtonCerrar"))->trigger();
        // Deferred deletes are processed so that the closed session window is destroyed before the
        // next case.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With the main session logged off, newWindow queues a logon for the next case's user.
        if (main_->mainSession().connected()) main_->mainSession().logOff();
    }
    // With no session window left, no describe window is opened.
    EXPECT_EQ(openDescribeWindow(*main_, QStringLiteral("EMP")), nullptr);  // no session window
}

// "_" in a name is no wildcard: EMP_A shows its own column, not EMPXA's.
TEST_F(DataDictionaryWindowsTest, DescribingANameWithAnUnderscoreShowsThatTableOnly) {
    TFrmEditor* window = newWindow("scott", "tiger");
    ASSERT_NE(window, nullptr);
    // The two names differ only where EMP_A has "_". If "_" matched any character, EMPXA's X1 and
    // X2 would show as well, giving three rows.
    for (const char* sql : {"CREATE TABLE EMPXA (X1 NUMBER, X2 NUMBER)", "CREATE TABLE EMP_A (A1 NUMBER)"}) {
        oracle::DataSet statement(&window->session());
        statement.setSql(sql);
        statement.open();
    }
    TFrmDescribe* describe = openDescribeWindow(*main_, QStringLiteral("EMP_A"));
    ASSERT_NE(describe, nullptr);
    ASSERT_EQ(describe->grid()->model()->rowCount(), 1);
    EXPECT_EQ(describe->grid()->model()->index(0, 0).data().toString(), QStringLiteral("A1"));
    describe->close();
}

TEST_F(DataDictionaryWindowsTest, SessionInformationOfAUserWithoutRoles) {
    try {
        // A user holding only CREATE SESSION, created through a separate SYSTEM session.
        run("SYSTEM", "manager",
            {"CREATE USER SIN_ROLES IDENTIFIED BY clave", "GRANT CREATE SESSION TO SIN_ROLES"});
    } catch (const oracle::OracleError& e) {
        // ORA-01920: the user exists from an earlier test of this run.
        if (e.code() != 1920)
            GTEST_SKIP() << "needs CREATE USER and GRANT of the local database: " << e.what();
    }
    TFrmEditor* window = newWindow("SIN_ROLES", "clave");
    ASSERT_NE(window, nullptr);
    TFrmInformacion* info = openSessionInformation(*main_);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Informaci\u00F3n de usuario y de la sesi\u00F3n"));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("LblUsuario"))->text(), QStringLiteral("SIN_ROLES"));
    EXPECT_FALSE(info->findChild<QLabel*>(QStringLiteral("LblVersion"))->text().isEmpty());
    EXPECT_FALSE(info->findChild<QLabel*>(QStringLiteral("LblIdSesion"))->text().isEmpty());
    EXPECT_FALSE(info->findChild<QLabel*>(QStringLiteral("LblCreado"))->text().isEmpty());
    // If the session views are missing, a single ORA-00942 message appears and the test skips
    // after the label checks.
    if (dialogs_->shown().size() == 1 && dialogs_->shown().front().text.contains(QStringLiteral("ORA-00942")))
        GTEST_SKIP() << "needs SESSION_ROLES, SESSION_PRIVS and USER_RESOURCE_LIMITS of the local database: "
                     << dialogs_->shown().front().text.toStdString();
    EXPECT_EQ(dialogs_->shown().size(), 0u) << shownTexts().toStdString();
    // Role and privilege counts appear in the group titles: no roles, and the one CREATE SESSION
    // privilege.
    EXPECT_EQ(info->findChild<QGroupBox*>(QStringLiteral("GBRoles"))->title(), QStringLiteral("Roles ( 0 )"));
    EXPECT_EQ(info->findChild<QGroupBox*>(QStringLiteral("GBPrivilegios"))->title(),
              QStringLiteral("Privilegios de sesion ( 1 )"));
    EXPECT_EQ(gridColumn(info->findChild<QTableView*>(QStringLiteral("cxGridPrivilegios")), 0),
              QStringList{QStringLiteral("CREATE SESSION")});
    info->close();
}

TEST_F(DataDictionaryWindowsTest, SessionInformationWithoutASessionWindowStaysEmpty) {
    // Without a session window the information window still opens. It shows a blank user label, a
    // "Roles" title without a count, and no message.
    TFrmInformacion* info = openSessionInformation(*main_);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("LblUsuario"))->text(), QString());
    EXPECT_EQ(info->findChild<QGroupBox*>(QStringLiteral("GBRoles"))->title(), QStringLiteral("Roles"));
    EXPECT_EQ(dialogs_->shown().size(), 0u) << shownTexts().toStdString();
    info->close();
}

// The viewer filters by name (and owner) only and orders by line only, so the
// lines of a package's specification and body interleave.
TEST_F(DataDictionaryWindowsTest, PackageSourceLinesInterleave) {
    // The specification has 3 lines and the body 4, so the viewer should list 7.
    const std::vector<std::string> spec = {"PACKAGE VISOR_PRUEBA AS", "  FUNCTION UNO RETURN NUMBER;",
                                           "END VISOR_PRUEBA;"};
    const std::vector<std::string> body = {
        "PACKAGE BODY VISOR_PRUEBA AS", "  FUNCTION UNO RETURN NUMBER IS BEGIN RETURN 1; END;",
        "  FUNCTION DOS RETURN NUMBER IS BEGIN RETURN 2; END;", "END VISOR_PRUEBA;"};
    auto joined = [](const std::vector<std::string>& lines) {
        std::string text = "CREATE OR REPLACE ";
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        return text;
    };
    try {
        run("scott", "tiger", {joined(spec), joined(body)});
        // A query returning no rows checks that ALL_SOURCE can be read; any OracleError skips the
        // test.
        run("scott", "tiger", {"SELECT TEXT FROM ALL_SOURCE WHERE 1 = 0"});
    } catch (const oracle::OracleError& e) {
        GTEST_SKIP() << "needs stored packages and ALL_SOURCE of the local database: " << e.what();
    }

    // SYSTEM views SCOTT's package through its owner-qualified name.
    TFrmEditor* window = newWindow("SYSTEM", "manager");
    ASSERT_NE(window, nullptr);
    TFrmVerCodigo* viewer = openCodeViewer(*main_, QStringLiteral("SCOTT.VISOR_PRUEBA"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(dialogs_->shown().size(), 0u) << shownTexts().toStdString();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Ver c\u00F3digo asociado a SCOTT.VISOR_PRUEBA"));
    EXPECT_TRUE(viewer->viewer()->isReadOnly());
    // The viewer's editor carries the default popup menu.
    EXPECT_NE(viewer->viewer()->findChild<QMenu*>(QStringLiteral("PpMnuSynEditDefecto")), nullptr);
    const QStringList lines = viewer->lines();
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(spec.size() + body.size()));
    // Line n of both sources comes before line n + 1 of either.
    for (std::size_t n = 0; n < spec.size(); ++n) {
        const QStringList pair = lines.mid(static_cast<qsizetype>(2 * n), 2);
        EXPECT_TRUE(pair.contains(QString::fromStdString(spec[n]))) << n;
        EXPECT_TRUE(pair.contains(QString::fromStdString(body[n]))) << n;
    }
    EXPECT_EQ(lines.last(), QString::fromStdString(body.back()));
    viewer->close();
}

}  // namespace
}  // namespace orv::browser
