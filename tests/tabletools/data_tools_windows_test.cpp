// The permissions manager, the comments editor, the rename dialog, the
// properties window and the data windows, opened from the main window's menu
// and the object tree over the demo database; dialogs are answered by the
// scripted service. Tables are made for each test (GRT_...) and dropped.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "browser/logic/query_files.h"
#include "browser/ui/object_tree.h"
#include "data_tools_fixture.h"
#include "oracle/data_set.h"
#include "session/logic/execution_buffer.h"
#include "session/ui/frm_editor.h"
#include "session/ui/result_grid_view.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"
#include "tabletools/ui/comments_window.h"
#include "tabletools/ui/data_editing_model.h"
#include "tabletools/ui/data_windows.h"
#include "tabletools/ui/permissions_window.h"
#include "tabletools/ui/table_object_windows.h"
#include "tabletools/ui/table_tools_entries.h"

namespace orv::tabletools {
namespace {

using browser::ObjectKind;
using browser::TreeMenuEntry;
using session::TFrmEditor;

// Runs each test on a main window with the object tree and the table tools installed. run and make
// use window_'s session, so scottWindow must be called before either, and before teardown if
// anything was registered.
class DataToolsWindowsTest : public test::MainWindowTest {
  protected:
    void install(shell::TFrmPrincipal& main) override {
        tree_ = browser::installObjectTree(main);
        installTableDataTools(main);
    }
    void TearDown() override {
        // Undoes the registered statements in reverse order, while the editor window and its
        // session still exist, before the base fixture takes the windows down.
        for (auto statement = cleanUp_.rbegin(); statement != cleanUp_.rend(); ++statement) {
            try {
                run(*statement);
            } catch (const std::exception&) {
                // Gone already (renamed or dropped by the test).
            }
        }
        test::MainWindowTest::TearDown();
    }

    // Keeps the new editor window in window_, because run, make and teardown all work on its
    // session.
    TFrmEditor* scottWindow() {
        window_ = newWindow();
        EXPECT_NE(window_, nullptr);
        return window_;
    }
    // A statement on the window's session, outside the tools.
    void run(const std::string& sql) {
        oracle::DataSet statement(&window_->session());
        statement.setSql(sql);
        statement.open();
    }
    void make(const std::string& sql, const std::string& undo) {
        run(sql);
        cleanUp_.push_back(undo);
    }
    static std::vector<std::string> column(oracle::Session& session, const std::string& sql) {
        return test::firstColumn(session, sql);
    }
    // Selects an object of a folder in the tree and runs a command of its menu.
    void runOnTreeObject(ObjectKind kind, const QString& text, TreeMenuEntry entry) {
        QTreeWidgetItem* folder = tree_->folder(kind);
        ASSERT_NE(folder, nullptr);
        // Collapsing the folder and refreshing makes the tree list it afresh, so tables the test
        // has just made appear; the folder item is looked up again instead of reusing the pointer
        // from before the refresh.
        folder->setExpanded(false);
        tree_->refresh();
        folder = tree_->folder(kind);
        folder->setExpanded(true);
        for (int i = 0; i < folder->childCount(); ++i)
            if (folder->child(i)->text(0) == text) {
                tree_->tree()->setCurrentItem(folder->child(i));
                // Calls the popup handler directly, so it sets which entries are visible for the
                // selected node without showing the menu; the entry must be visible for this node
                // before it is triggered.
                tree_->PpMnuObjetosPopup();
                QAction* action = tree_->menuEntry(entry);
                ASSERT_NE(action, nullptr);
                ASSERT_TRUE(action->isVisible());
                action->trigger();
                return;
            }
        // Reached only when no child of the folder has that text.
        FAIL() << "no node " << text.toStdString();
    }
    // Runs one statement on a local SYSTEM session, for statements that SCOTT may not run, such as
    // creating a public synonym.
    static void asSystem(const std::string& sql) {
        oracle::Session system;
        system.setLogonUsername("SYSTEM");
        system.setLogonPassword("manager");
        system.logOn();
        oracle::DataSet statement(&system);
        statement.setSql(sql);
        statement.open();
    }
    // Finds a visible top-level widget by object name and type, passing over hidden ones; when
    // none matches, the test is marked failed and nullptr is returned, so the caller's ASSERT
    // stops the test.
    template <typename T>
    T* topLevel(const char* name) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                if (auto* window = qobject_cast<T*>(widget)) return window;
        ADD_FAILURE() << "no window " << name;
        return nullptr;
    }
    // The texts the scripted dialog service recorded for one kind of message ("information",
    // "error", "warning"), in the order they were shown.
    QStringList shown(const char* kind) const { return dialogs_->texts(QString::fromLatin1(kind)); }

    browser::ObjectTree* tree_ = nullptr;
    TFrmEditor* window_ = nullptr;
    std::vector<std::string> cleanUp_;
};

TEST_F(DataToolsWindowsTest, OracleMenuEntriesFollowTheConnection) {
    QAction* permissions = main_->findChild<QAction*>(QStringLiteral("dxBarButtonGestionPermisos"));
    QAction* comments = main_->findChild<QAction*>(QStringLiteral("dxBarButtonComentarios"));
    ASSERT_NE(permissions, nullptr);
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(permissions->text(), QStringLiteral("&Gestión de permisos"));
    EXPECT_EQ(permissions->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
    EXPECT_EQ(comments->shortcut(), QKeySequence(Qt::ALT | Qt::Key_M));
    // With no connected window, both entries start disabled; opening a window enables them, and
    // logging its session off disables them again.
    EXPECT_FALSE(permissions->isEnabled());
    TFrmEditor* window = scottWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(permissions->isEnabled());
    EXPECT_TRUE(comments->isEnabled());
    window->session().logOff();
    // The logoff reaches the menu through the event loop, so pending events are processed before
    // the check.
    QApplication::processEvents();
    EXPECT_FALSE(permissions->isEnabled());
    EXPECT_FALSE(comments->isEnabled());
}

TEST_F(DataToolsWindowsTest, OracleMenuPlacesTheEntriesAroundTheDateFormats) {
    // A main window whose "&Oracle" ends with "&Formato de fechas" after a
    // separator, as the configuration's commands leave it.
    main_ = std::make_unique<shell::TFrmPrincipal>();
    session::installSessionWindows(*main_);
    auto* oracle = main_->findChild<QMenu*>(QStringLiteral("MIOracle"));
    ASSERT_NE(oracle, nullptr);
    oracle->addSeparator();
    oracle->addAction(QStringLiteral("&Formato de fechas"))
        ->setObjectName(QStringLiteral("dxBarLargeButtonFormatoFechas"));
    installTableDataTools(*main_);
    QStringList names;
    for (QAction* entry : oracle->actions())
        names << (entry->isSeparator() ? QStringLiteral("|") : entry->objectName());
    // Of the last four entries, permissions comes before the existing separator and comments after
    // the date-format entry.
    EXPECT_EQ(names.mid(names.size() - 4),
              (QStringList{QStringLiteral("dxBarButtonGestionPermisos"), QStringLiteral("|"),
                           QStringLiteral("dxBarLargeButtonFormatoFechas"),
                           QStringLiteral("dxBarButtonComentarios")}));
}

TEST_F(DataToolsWindowsTest, GrantAndRevokeWithTheirMessages) {
    ASSERT_NE(scottWindow(), nullptr);
    make("CREATE TABLE GRT_WPERM (ID NUMBER)", "DROP TABLE GRT_WPERM");
    main_->findChild<QAction*>(QStringLiteral("dxBarButtonGestionPermisos"))->trigger();
    auto* dialog = topLevel<TFrmPermisos>("TFrmPermisos");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gestión de permisos visual"));
    auto* users = child<QComboBox>(dialog, "CmBxUsuarios");
    auto* objects = child<QComboBox>(dialog, "CmBxObjetos");
    auto* privileges = child<QListWidget>(dialog, "LstBxPermisosDisponibles");
    auto* grant = child<QPushButton>(dialog, "SpdBtnGrant");
    auto* revoke = child<QPushButton>(dialog, "SpdBtnRevoke");
    // Grant stays disabled until a privilege is chosen and the list's click handler has run.
    EXPECT_FALSE(grant->isEnabled());

    child<QRadioButton>(dialog, "RdBtnTipo2")->click();  // "Tablas"
    EXPECT_TRUE(objects->isEnabled());
    // Object privileges allow only one selection at a time.
    EXPECT_EQ(privileges->selectionMode(), QAbstractItemView::SingleSelection);
    ASSERT_GE(objects->findText(QStringLiteral("GRT_WPERM")), 0);
    objects->setCurrentText(QStringLiteral("GRT_WPERM"));
    privileges->findItems(QStringLiteral("SELECT"), Qt::MatchExactly).front()->setSelected(true);
    // setSelected does not run the click handler, so it is called directly, as a click would.
    dialog->LstBxPermisosDisponiblesClick();
    EXPECT_TRUE(grant->isEnabled());
    grant->click();
    // Granting with no user chosen only shows a message.
    EXPECT_EQ(shown("information"), QStringList{QStringLiteral("Debe seleccionar un usuario")});
    dialogs_->clearShown();

    users->setCurrentText(QStringLiteral("ADAMS"));
    grant->click();
    // Grant, then revoke twice: the second revoke is refused, so three messages appear in order.
    revoke->click();
    revoke->click();
    EXPECT_EQ(shown("information"),
              (QStringList{QStringLiteral("El(los) privilegio(s) ha(n) sido concedido(s)"),
                           QStringLiteral("El(los) privilegio(s) ha(n) sido revocado(s)"),
                           QStringLiteral("Error: No se puede revocar un privilegio no concedido")}));
    dialogs_->clearShown();

    // Changing the kind clears the choices; SCOTT may not pass on CREATE USER.
    child<QRadioButton>(dialog, "RdBtnTipo1")->click();  // "Privilegios"
    EXPECT_FALSE(objects->isEnabled());
    EXPECT_EQ(objects->count(), 0);
    // The system privilege list holds 106 entries and allows several to be chosen.
    EXPECT_EQ(privileges->count(), 106);
    EXPECT_EQ(privileges->selectionMode(), QAbstractItemView::MultiSelection);
    users->setCurrentText(QStringLiteral("ADAMS"));
    privileges->findItems(QStringLiteral("CREATE USER"), Qt::MatchExactly).front()->setSelected(true);
    // Selecting an item alone does not enable grant; the click handler below does.
    EXPECT_FALSE(grant->isEnabled());
    dialog->LstBxPermisosDisponiblesClick();
    grant->click();
    EXPECT_EQ(
        shown("information"),
        QStringList{QStringLiteral("Error: No tiene privilegios para conceder ese(esos) privilegio(s)")});
    // Still open for the next one.
    EXPECT_TRUE(dialog->isVisible());
    // Triggering the menu entry again brings back the same dialog instead of opening a second one.
    main_->findChild<QAction*>(QStringLiteral("dxBarButtonGestionPermisos"))->trigger();
    EXPECT_EQ(topLevel<TFrmPermisos>("TFrmPermisos"), dialog);
}

TEST_F(DataToolsWindowsTest, CommentWithAQuoteStoredAndReadBack) {
    ASSERT_NE(scottWindow(), nullptr);
    make("CREATE TABLE GRT_WCOMM (ID NUMBER, NOMBRE VARCHAR2(10))", "DROP TABLE GRT_WCOMM");
    main_->findChild<QAction*>(QStringLiteral("dxBarButtonComentarios"))->trigger();
    auto* editor = topLevel<TFrmComentarios>("TFrmComentarios");
    ASSERT_NE(editor, nullptr);
    // Its activation (which fills it afresh) is over before the test goes on.
    QApplication::processEvents();
    auto* tables = child<QComboBox>(editor, "CmBxTabla");
    auto* columns = child<QComboBox>(editor, "CmBxColumna");
    auto* tableText = child<QPlainTextEdit>(editor, "MmoTabla");
    auto* columnText = child<QPlainTextEdit>(editor, "MmoColumna");
    auto* applyTable = child<QPushButton>(editor, "BitBtnAplicarTabla");
    auto* applyColumn = child<QPushButton>(editor, "BitbtnAplicarColumna");

    // Choosing the table and running its select handler loads the table's empty comment and its
    // two columns.
    tables->setCurrentIndex(tables->findText(QStringLiteral("GRT_WCOMM")));
    editor->CmBxTablaSelect();
    EXPECT_TRUE(tableText->toPlainText().isEmpty());
    EXPECT_EQ(columns->count(), 2);
    EXPECT_FALSE(applyTable->isEnabled());
    tableText->setPlainText(QStringLiteral("Empleados de O'Brien\nsegunda línea"));
    // A key press follows the text change, as typing would, before the apply button is checked.
    QTest::keyClick(tableText, Qt::Key_End);
    ASSERT_TRUE(applyTable->isEnabled());
    applyTable->click();
    // Applying disables the button again until the text changes.
    EXPECT_FALSE(applyTable->isEnabled());
    columns->setCurrentIndex(1);
    editor->CmBxColumnaSelect();
    columnText->setPlainText(QStringLiteral("it's"));
    QTest::keyClick(columnText, Qt::Key_End);
    applyColumn->click();
    EXPECT_TRUE(shown("error").isEmpty()) << shown("error").join(QLatin1Char('\n')).toStdString();

    // Activating again clears the column list and the text, so the values checked below are read
    // from the database, not left over in the form.
    editor->FormActivate();
    EXPECT_EQ(columns->count(), 0);
    EXPECT_TRUE(tableText->toPlainText().isEmpty());
    tables->setCurrentIndex(tables->findText(QStringLiteral("GRT_WCOMM")));
    editor->CmBxTablaSelect();
    EXPECT_EQ(tableText->toPlainText(), QStringLiteral("Empleados de O'Brien\nsegunda línea"));
    columns->setCurrentIndex(1);
    editor->CmBxColumnaSelect();
    EXPECT_EQ(columnText->toPlainText(), QStringLiteral("it's"));
}

TEST_F(DataToolsWindowsTest, RenameLeavesItsThreeReminderLines) {
    TFrmEditor* window = scottWindow();
    ASSERT_NE(window, nullptr);
    make("CREATE TABLE GRT_WOLD (ID NUMBER)", "DROP TABLE GRT_WOLD");
    cleanUp_.push_back("DROP TABLE GRT_WNEW");
    // The rename dialog is reached through the table node's menu, which gives it the chosen table.
    runOnTreeObject(ObjectKind::Tables, QStringLiteral("GRT_WOLD"), TreeMenuEntry::CambiarNombre);
    auto* dialog = topLevel<TFrmRenameTable>("TFrmRenameTable");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Renombrar Tabla GRT_WOLD"));
    // A name that is taken: the error is reported and the dialog stays.
    child<QLineEdit>(dialog, "EdtNewName")->setText(QStringLiteral("EMP"));
    // EMP already exists, so the statement fails with ORA-00955 and the dialog stays open for
    // another name.
    child<QPushButton>(dialog, "cxButton1")->click();
    ASSERT_EQ(shown("error").size(), 1);
    EXPECT_TRUE(shown("error").front().contains(QStringLiteral("ORA-00955")))
        << shown("error").front().toStdString();
    EXPECT_TRUE(dialog->isVisible());

    child<QLineEdit>(dialog, "EdtNewName")->setText(QStringLiteral("GRT_WNEW"));
    child<QPushButton>(dialog, "cxButton1")->click();
    // On success, the three reminder lines go to the window's message pane, and the messages tab
    // is brought to the front.
    EXPECT_EQ(paneLines(window, "RchEdtMensajes"),
              (QStringList{
                  QStringLiteral(
                      "Recuerde que todas las vistas y bloques PL/SQL dependientes de la tabla renombrada"),
                  QStringLiteral("serán inválidos y necesitarán recompilarse."),
                  QStringLiteral(
                      "Todos los sinónimos de la tabla renombrada devolverán un error cuando se usen.")}));
    EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtMensajes"));
    // The tables folder lists the new name and no longer the old one.
    QTreeWidgetItem* tables = tree_->folder(ObjectKind::Tables);
    tables->setExpanded(true);
    QStringList names;
    for (int i = 0; i < tables->childCount(); ++i)
        names << tables->child(i)->text(0);
    EXPECT_TRUE(names.contains(QStringLiteral("GRT_WNEW")));
    EXPECT_FALSE(names.contains(QStringLiteral("GRT_WOLD")));
}

TEST_F(DataToolsWindowsTest, PropertiesOfATableOfFortyFieldsAndOfAPublicSynonym) {
    TFrmEditor* window = scottWindow();
    ASSERT_NE(window, nullptr);
    // A query file of forty fields for tables.
    QStringList fields = {QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME")};
    // Fields 3 to 40 are numeric constants named C3 to C40 ("3 C3" for i = 3), which makes exactly
    // forty columns.
    for (int i = 3; i <= 40; ++i)
        fields << QStringLiteral("%1 C%1").arg(i);
    // Overwrites the tables query file in this test's own program folder, so the properties window
    // runs the forty-field query.
    folder_.writeFile(
        QStringLiteral("Consultas DD/ALL_TABLES.SQL"),
        ("SELECT *\nFROM (SELECT " + fields.join(QStringLiteral(", ")) + " FROM ALL_TABLES)\n").toUtf8());
    runOnTreeObject(ObjectKind::Tables, QStringLiteral("DEPT"), TreeMenuEntry::Propiedades);
    auto* properties = topLevel<TFrmPropiedades>("TFrmPropiedades");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("Propiedades de DEPT"));
    QTableWidget* grid = properties->grid();
    // One grid row per field: the field name goes in the row header and its value in the single
    // column.
    ASSERT_EQ(grid->rowCount(), 40);
    EXPECT_EQ(grid->verticalHeaderItem(1)->text(), QStringLiteral("TABLE_NAME"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("DEPT"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("SCOTT"));
    // 40 rows × 19 + 20 = 780 pixels.
    EXPECT_EQ(properties->height(), 780);
    // The properties window runs on its own session, not the editor window's.
    EXPECT_NE(&properties->session(), &window->session());
    properties->close();

    // Created as SYSTEM; the struct below drops the synonym when the test returns, including when
    // an ASSERT ends it early.
    asSystem("CREATE PUBLIC SYNONYM GRT_WSYN FOR SCOTT.EMP");
    struct DropSynonym {
        ~DropSynonym() {
            try {
                asSystem("DROP PUBLIC SYNONYM GRT_WSYN");
            } catch (const std::exception&) {
                // Left for the next run's CREATE to meet.
            }
        }
    } dropSynonym;
    // Public synonyms are listed with a "PUBLIC." prefix, which the properties filter turns into
    // OWNER = 'PUBLIC'.
    runOnTreeObject(ObjectKind::Synonyms, QStringLiteral("PUBLIC.GRT_WSYN"), TreeMenuEntry::Propiedades);
    properties = topLevel<TFrmPropiedades>("TFrmPropiedades");
    ASSERT_NE(properties, nullptr);
    grid = properties->grid();
    QStringList rows;
    for (int i = 0; i < grid->rowCount(); ++i)
        rows << grid->verticalHeaderItem(i)->text() + QLatin1Char('=') + grid->item(i, 0)->text();
    EXPECT_TRUE(rows.contains(QStringLiteral("OWNER=PUBLIC"))) << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("SYNONYM_NAME=GRT_WSYN")));
    // The same height rule as for the table above, applied to however many fields the synonyms
    // query returns.
    EXPECT_EQ(properties->height(), grid->rowCount() * 19 + 20);
}

TEST_F(DataToolsWindowsTest, ElevenTestRowsIntoANumberOneKeyFailAtTheTenth) {
    TFrmEditor* window = scottWindow();
    ASSERT_NE(window, nullptr);
    make("CREATE TABLE GRT_WINS (ID NUMBER(1) PRIMARY KEY, NOMBRE VARCHAR2(10), ALTA DATE)",
         "DROP TABLE GRT_WINS");
    struct Case {
        int rows;
        const char* count;
        bool failed;
    };
    // Three rows all go in. Eleven rows stop at key 10 of the NUMBER(1) column, leaving 10 rows
    // and an error.
    const Case cases[] = {{3, "3", false}, {11, "10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Each case starts from an empty, committed table.
        run("DELETE FROM GRT_WINS");
        run("COMMIT");
        dialogs_->clearShown();
        runOnTreeObject(ObjectKind::Tables, QStringLiteral("GRT_WINS"), TreeMenuEntry::Insertarfilas);
        auto* dialog = topLevel<TFrmInsertarFilas>("TFrmInsertarFilas");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Insertar filas a GRT_WINS"));
        child<QSpinBox>(dialog, "Edit1")->setValue(c.rows);
        child<QPushButton>(dialog, "cxButtonOK")->click();
        // The insert runs in the editor window, and its end is waited for before the recorded run
        // is read.
        ASSERT_TRUE(test::waitForRun(window));
        // The buffer's current slot is the run just made; its error flag must match whether any
        // statement failed.
        const session::ExecutionSlot& recorded = window->executionBuffer().slotList().at(
            static_cast<std::size_t>(window->executionBuffer().index()));
        EXPECT_EQ(recorded.error, c.failed);
        if (c.failed) {
            // A failed insert also shows the warning, puts one ORA-01438 line in the errors pane
            // and brings that tab to the front.
            EXPECT_EQ(shown("warning"),
                      QStringList{QStringLiteral(
                          "Existe alguna clave foránea NOT NULL que impide la inserción de filas. ")});
            const QStringList errors = paneLines(window, "RchEdtErrores");
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.front().contains(QStringLiteral("ORA-01438"))) << errors.front().toStdString();
            EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtErrores"));
        } else {
            EXPECT_TRUE(dialogs_->shown().empty());
            EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtMensajes"));
        }
        run("COMMIT");
        EXPECT_EQ(column(window->session(), "SELECT COUNT(*) FROM GRT_WINS"),
                  std::vector<std::string>{c.count});
    }
}

TEST_F(DataToolsWindowsTest, ConsultDataShowsEveryRowReadOnly) {
    ASSERT_NE(scottWindow(), nullptr);
    runOnTreeObject(ObjectKind::Tables, QStringLiteral("DEPT"), TreeMenuEntry::ConsultarDatos);
    auto* consult = topLevel<TFrmConsultaDatos>("TFrmConsultaDatos");
    ASSERT_NE(consult, nullptr);
    EXPECT_EQ(consult->windowTitle(), QStringLiteral("Consultar datos de la tabla DEPT"));
    // Consulting builds "Select *" over the bare table name, since the table belongs to the
    // connected user.
    EXPECT_EQ(consult->dataSet().sql(), (std::vector<std::string>{"Select *", "FROM DEPT"}));
    QAbstractItemModel* model = consult->grid()->model();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->columnCount(), 3);
    // The consult grid offers no cell for editing.
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_NE(&consult->session(), &window_->session());
}

// The modify-data grid on a table of its own, changes posted from the model
// as the grid's editors post them.
class ModifyDataWindowTest : public DataToolsWindowsTest {
  protected:
    // Calls scottWindow first because make and run use its session; the rows are committed before
    // the grid opens, so both the grid and committedRows start from the two rows.
    TFrmModificarDatos* openGrid() {
        if (!scottWindow()) return nullptr;
        make("CREATE TABLE GRT_WMOD (ID NUMBER(2) PRIMARY KEY, NOMBRE VARCHAR2(10))", "DROP TABLE GRT_WMOD");
        run("INSERT INTO GRT_WMOD VALUES (1, 'UNO')");
        run("INSERT INTO GRT_WMOD VALUES (2, 'DOS')");
        run("COMMIT");
        runOnTreeObject(ObjectKind::Tables, QStringLiteral("GRT_WMOD"), TreeMenuEntry::ModificarDatos);
        grid_ = topLevel<TFrmModificarDatos>("TFrmModificarDatos");
        return grid_;
    }
    // Makes the cell current before setting its data, so the grid's current row is the edited one,
    // as when typing into it.
    void edit(int row, int column, const char* value) {
        QAbstractItemModel* model = grid_->grid()->model();
        grid_->grid()->setCurrentIndex(model->index(row, column));
        EXPECT_TRUE(model->setData(model->index(row, column), QString::fromUtf8(value)));
    }
    // Presses "Enviar datos" and waits for the write to end.
    void post() {
        grid_->findChild<QAction*>(QStringLiteral("NavEnviar"))->trigger();
        // posting() stays true while the write runs on the worker; up to 60 seconds are allowed.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !grid_->posting(); }, 60000));
    }
    // Opens a new session on each call, so nothing uncommitted from the grid's session can show.
    std::vector<std::string> committedRows() {
        // Another session sees only what was committed.
        oracle::Session other;
        other.setLogonUsername("SCOTT");
        other.setLogonPassword("tiger");
        other.logOn();
        return column(other, "SELECT ID || '=' || NOMBRE FROM GRT_WMOD ORDER BY ID");
    }
    QString cell(int row, int column) const {
        return grid_->grid()->model()->index(row, column).data().toString();
    }

    TFrmModificarDatos* grid_ = nullptr;
};

TEST_F(ModifyDataWindowTest, AnEditIsCommittedAndSeenFromAnotherSession) {
    ASSERT_NE(openGrid(), nullptr);
    EXPECT_EQ(grid_->windowTitle(), QStringLiteral("Modificar datos de la tabla GRT_WMOD"));
    QAbstractItemModel* model = grid_->grid()->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ROWID"));
    // The ROWID column cannot be edited; the table's columns can.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);

    edit(1, 2, "DOS BIS");
    EXPECT_EQ(cell(1, 2), QStringLiteral("DOS BIS"));
    // An edit that has not been posted shows in the grid but is not yet committed.
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"1=UNO", "2=DOS"}));
    post();
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"1=UNO", "2=DOS BIS"}));
    EXPECT_FALSE(grid_->model()->edit().pending());

    // Leaving a changed row posts it too.
    edit(0, 2, "UNO BIS");
    // Moving to another row posts the changed row without pressing "Enviar datos".
    grid_->grid()->setCurrentIndex(model->index(1, 2));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !grid_->posting(); }, 60000));
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"1=UNO BIS", "2=DOS BIS"}));
    EXPECT_TRUE(shown("error").isEmpty()) << shown("error").join(QLatin1Char('\n')).toStdString();
}

// "Refrescar" reopens the data set a write uses: it is blocked while one runs.
TEST_F(ModifyDataWindowTest, RefreshIsBlockedWhileAWriteRuns) {
    ASSERT_NE(openGrid(), nullptr);
    QAction* refresh = grid_->findChild<QAction*>(QStringLiteral("NavRefresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->isEnabled());
    edit(1, 2, "DOS BIS");
    grid_->findChild<QAction*>(QStringLiteral("NavEnviar"))->trigger();
    // The write has started on the worker; its end is handled by the event loop.
    ASSERT_TRUE(grid_->posting());
    // Refresh is disabled for as long as the write runs.
    EXPECT_FALSE(refresh->isEnabled());
    refresh->trigger();
    // Both the refused action and the direct call leave the grid alone: afterwards the cell still
    // shows the posted value and the commit has gone through.
    grid_->refresh();  // refused, whatever calls it
    ASSERT_TRUE(QTest::qWaitFor([this] { return !grid_->posting(); }, 60000));
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_TRUE(shown("error").isEmpty()) << shown("error").join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"1=UNO", "2=DOS BIS"}));
    EXPECT_EQ(cell(1, 2), QStringLiteral("DOS BIS"));
}

TEST_F(ModifyDataWindowTest, AViolationIsReportedAndTheRowStaysEditable) {
    ASSERT_NE(openGrid(), nullptr);
    // Uses the other row's key: the post fails with ORA-00001, and the row keeps the typed value,
    // still pending and editable.
    edit(0, 1, "2");  // the key of the other row
    post();
    ASSERT_EQ(shown("error").size(), 1);
    EXPECT_TRUE(shown("error").front().contains(QStringLiteral("ORA-00001")))
        << shown("error").front().toStdString();
    EXPECT_TRUE(grid_->model()->edit().pending());
    EXPECT_EQ(cell(0, 1), QStringLiteral("2"));
    EXPECT_TRUE(grid_->grid()->isEnabled());

    // Key 3 posts with no further error; row 1 now reads 3=UNO and sorts after 2=DOS.
    edit(0, 1, "3");
    post();
    EXPECT_EQ(shown("error").size(), 1);
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"2=DOS", "3=UNO"}));
}

// "Filtrar": the rows whose column holds the text; the text is data, so a
// quote in it finds nothing rather than changing the query; an edit of a
// filtered row is still written.
TEST_F(ModifyDataWindowTest, FilterShowsTheRowsHoldingTheText) {
    ASSERT_NE(openGrid(), nullptr);
    run("INSERT INTO GRT_WMOD VALUES (3, 'TRES')");
    run("COMMIT");
    auto* bar = child<QWidget>(grid_, "PnlFiltro");
    EXPECT_FALSE(bar->isVisibleTo(grid_));
    grid_->findChild<QAction*>(QStringLiteral("NavFiltrar"))->trigger();
    EXPECT_TRUE(bar->isVisibleTo(grid_));
    auto* columns = child<QComboBox>(grid_, "CmBxColumnaFiltro");
    EXPECT_EQ(columns->count(), 2);  // ID and NOMBRE, not the ROWID
    columns->setCurrentText(QStringLiteral("NOMBRE"));
    auto* value = child<QLineEdit>(grid_, "EdtValorFiltro");
    QAbstractItemModel* model = grid_->grid()->model();
    struct Case {
        const char* text;
        int rows;
    };
    // "os" matches only DOS, whatever its case, and "t" matches only TRES. The empty text shows
    // all three rows. A quote or a percent sign matches nothing, since the value is bound and
    // INSTR treats % as a plain character.
    const Case cases[] = {{"os", 1}, {"t", 1}, {"", 3}, {"' OR 'A' = 'A", 0}, {"%", 0}};
    for (const Case& c : cases) {
        value->setText(QString::fromUtf8(c.text));
        child<QPushButton>(grid_, "BtnAplicarFiltro")->click();
        EXPECT_EQ(model->rowCount(), c.rows) << c.text;
    }
    EXPECT_TRUE(shown("error").isEmpty()) << shown("error").join(QLatin1Char('\n')).toStdString();

    value->setText(QStringLiteral("dos"));
    child<QPushButton>(grid_, "BtnAplicarFiltro")->click();
    ASSERT_EQ(model->rowCount(), 1);
    // The edit of the only visible row is written to the right table row, so the filtered view
    // does not lose track of which row it is.
    edit(0, 2, "DOS BIS");
    post();
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"1=UNO", "2=DOS BIS", "3=TRES"}));

    // Removing the filter shows every row again, hides the bar and leaves no filter set.
    child<QPushButton>(grid_, "BtnQuitarFiltro")->click();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_FALSE(bar->isVisibleTo(grid_));
    EXPECT_FALSE(grid_->filter().has_value());
}

TEST_F(ModifyDataWindowTest, RowsAreAddedAndDeleted) {
    ASSERT_NE(openGrid(), nullptr);
    QAbstractItemModel* model = grid_->grid()->model();
    // "Insertar" appends an empty row and makes it current.
    grid_->findChild<QAction*>(QStringLiteral("NavInsertar"))->trigger();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(grid_->grid()->currentIndex().row(), 2);
    edit(2, 1, "5");
    edit(2, 2, "CINCO");
    post();
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"1=UNO", "2=DOS", "5=CINCO"}));
    // After posting, the new row stays as an ordinary third row.
    EXPECT_EQ(model->rowCount(), 3);

    // A new row cancelled leaves nothing behind.
    grid_->findChild<QAction*>(QStringLiteral("NavInsertar"))->trigger();
    ASSERT_EQ(model->rowCount(), 4);
    // Cancelling a new row that was never posted removes it from the grid.
    grid_->findChild<QAction*>(QStringLiteral("NavCancelar"))->trigger();
    EXPECT_EQ(model->rowCount(), 3);

    grid_->grid()->setCurrentIndex(model->index(0, 1));
    // Deleting writes at once through the worker, with no question asked first.
    grid_->findChild<QAction*>(QStringLiteral("NavEliminar"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !grid_->posting(); }, 60000));
    // No question before deleting.
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")) + dialogs_->count(QStringLiteral("question")), 0);
    EXPECT_TRUE(shown("error").isEmpty()) << shown("error").join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"2=DOS", "5=CINCO"}));
    EXPECT_EQ(model->rowCount(), 2);
}

}  // namespace
}  // namespace orv::tabletools
