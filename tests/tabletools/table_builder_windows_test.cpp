// The table builder, the reconstruction and the structure windows on the main
// window with real session windows over the shared demo database; dialogs are
// answered by the scripted service.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "browser/logic/object_kinds.h"
#include "browser/ui/object_tree.h"
#include "oracle/data_set.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"
#include "tabletools/logic/reconstruction_text.h"
#include "tabletools/ui/frm_estructura_bd.h"
#include "tabletools/ui/frm_reconstruir_create_table.h"
#include "tabletools/ui/frm_visual_tabla.h"
#include "tabletools/ui/table_builder_commands.h"

namespace orv::tabletools {
namespace {

using session::TFrmEditor;

// Fixture over the main window: install adds the object tree and the table-builder commands, and
// the helpers find controls by object name.
class TableBuilderWindowsTest : public test::MainWindowTest {
  protected:
    void install(shell::TFrmPrincipal& main) override {
        tree_ = browser::installObjectTree(main);
        installTableBuilderCommands(main);
    }

    template <typename Window>
    Window* open(const char* action) {
        // Triggers the menu action by object name and returns the first window of the requested
        // type under the main window, or nullptr if none opened.
        main_->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        return main_->findChild<Window*>();
    }

    // True when no window of the kind is left once closed windows are freed.
    template <typename Window>
    bool closed() {
        // Closed windows are freed through deferred deletion; without flushing those events a
        // closed window would still be found.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main_->findChild<Window*>() == nullptr;
    }

    static void click(QWidget* window, const char* button) { child<QPushButton>(window, button)->click(); }
    static void typeInto(QWidget* window, const char* edit, const QString& text) {
        child<QLineEdit>(window, edit)->setText(text);
    }
    static void choose(QWidget* window, const char* combo, const QString& text) {
        child<QComboBox>(window, combo)->setCurrentText(text);
    }
    static void check(QWidget* window, const char* box, bool on) {
        child<QCheckBox>(window, box)->setChecked(on);
    }

    // The add button is pressed first so that the edits that follow fill the newly added row,
    // which the row checks later read back.
    static void addColumn(TFrmVisualTabla* b, const QString& name, const QString& type, const QString& length,
                          bool notNull = false, const QString& defaultValue = {}) {
        click(b, "cxButtonAnyadircolumna");
        typeInto(b, "EdtNombreColumna", name);
        choose(b, "CBTipoColumna", type);
        typeInto(b, "EdtLongitud", length);
        check(b, "ChkBxNoNulo", notNull);
        typeInto(b, "EdtDefecto", defaultValue);
    }
    static void addKey(TFrmVisualTabla* b, const QString& name, const QString& type, const QString& columns) {
        click(b, "cxButtonAnyadirClave");
        typeInto(b, "EdtNombreClave", name);
        choose(b, "CBTipoClave", type);
        typeInto(b, "EdtColumnasClave", columns);
    }
    static void addCheck(TFrmVisualTabla* b, const QString& name, const QString& condition) {
        click(b, "cxButtonAnyadirComprobacion");
        typeInto(b, "EdtNombreComprobacion", name);
        typeInto(b, "EdtCondicion", condition);
    }
    // Text of one column for every top-level row, in display order.
    static QStringList rows(QWidget* window, const char* list, int column) {
        QStringList texts;
        auto* tree = child<QTreeWidget>(window, list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(column);
        return texts;
    }
    // Runs one statement on the window's session through a data set; used for cleanup.
    static void run(TFrmEditor* window, const char* sql) {
        oracle::DataSet statement(&window->session());
        statement.setSql(sql);
        statement.open();
    }
    static QStringList tableTexts(browser::ObjectTree* tree) {
        // Names under the Tables folder, used to see whether a created table shows up.
        QTreeWidgetItem* tables = tree->folder(browser::ObjectKind::Tables);
        QStringList texts;
        for (int i = 0; i < tables->childCount(); ++i)
            texts << tables->child(i)->text(0);
        return texts;
    }

    browser::ObjectTree* tree_ = nullptr;
};

TEST_F(TableBuilderWindowsTest, DesignedTableIsCreatedAndShownInTheTree) {
    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    // The folder is expanded before the build so its children can be read once the table is
    // created.
    tree_->folder(browser::ObjectKind::Tables)->setExpanded(true);
    TFrmVisualTabla* builder = open<TFrmVisualTabla>("dxBarButtonTabla");
    ASSERT_NE(builder, nullptr);
    // The owner box starts at SCOTT.
    EXPECT_EQ(child<QComboBox>(builder, "CBPropietario")->currentText(), QStringLiteral("SCOTT"));

    typeInto(builder, "EdtNombreTabla", QStringLiteral("DISENADA"));
    typeInto(builder, "EdtComentario", QStringLiteral("La de O'Brien"));
    addColumn(builder, QStringLiteral("ID"), QStringLiteral("NUMBER"), QStringLiteral("6"), true);
    addColumn(builder, QStringLiteral("NOMBRE"), QStringLiteral("VARCHAR2"), QStringLiteral("30"), false,
              QStringLiteral("N/A"));
    // A length of 9 is typed after DATE is chosen, yet the row shows none: a type without a length
    // keeps no length.
    addColumn(builder, QStringLiteral("ALTA"), QStringLiteral("DATE"), QStringLiteral("9"));
    EXPECT_EQ(rows(builder, "LstVwColumnas", 3), (QStringList{"6", "30", ""}));
    addKey(builder, QStringLiteral("PK_DISENADA"), QStringLiteral("PRIMARY KEY"), QStringLiteral("ID"));
    addCheck(builder, QStringLiteral("CK_DISENADA"), QStringLiteral("ID > 0"));

    // The SQL view shows the same layout as tableScriptLines.
    click(builder, "btVerSQL");
    EXPECT_EQ(builder->sqlEditor()->text().split('\n').mid(0, 4),
              (QStringList{"Create table SCOTT.DISENADA (", "ID NUMBER(6)   NOT NULL,",
                           "NOMBRE VARCHAR2(30) DEFAULT 'N/A'  ,", "ALTA DATE   )"}));
    // A clean run closes the builder, leaves the error pane empty, brings the messages tab to the
    // front and adds the table to the tree.
    click(builder, "BitBtnOk");
    EXPECT_TRUE(closed<TFrmVisualTabla>());
    EXPECT_TRUE(paneLines(window, "RchEdtErrores").isEmpty());
    EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtMensajes"));
    EXPECT_TRUE(tableTexts(tree_).contains(QStringLiteral("DISENADA")));
    // The quote in the comment reaches the database whole.
    EXPECT_EQ(createTableText(window->session(), "DISENADA", 2)->at(3), "-- La de O'Brien");
    run(window, "DROP TABLE DISENADA");
}

TEST_F(TableBuilderWindowsTest, FailingSecondStatementLeavesTheBuilderOpenWithItsLineAndMark) {
    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    TFrmVisualTabla* builder = open<TFrmVisualTabla>("dxBarButtonTabla");
    typeInto(builder, "EdtNombreTabla", QStringLiteral("FALLIDA"));
    addColumn(builder, QStringLiteral("ID"), QStringLiteral("NUMBER"), QStringLiteral("4"));
    // The key names a missing column, so the second statement fails while the table and the check
    // still get made.
    addKey(builder, QStringLiteral("PK_FALLIDA"), QStringLiteral("PRIMARY KEY"), QStringLiteral("NO_HAY"));
    addCheck(builder, QStringLiteral("CK_FALLIDA"), QStringLiteral("ID > 0"));
    click(builder, "BitBtnOk");

    // After a failure the builder stays open with its error flag set.
    ASSERT_EQ(main_->findChild<TFrmVisualTabla*>(), builder);
    EXPECT_TRUE(builder->errorFlag());
    const QStringList errors = paneLines(window, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 1);
    // Line 7 is "Alter table SCOTT.FALLIDA", after the comment line of the keys.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("L:     7 -> ORA-00904"))) << errors[0].toStdString();
    EXPECT_EQ(frontTab(window)->objectName(), QStringLiteral("TbShtErrores"));
    EXPECT_EQ(builder->sqlEditor()->markerFindNext(0, 1u << session::SessionEditor::kErrorMark), 6);
    // The third statement ran.
    EXPECT_EQ(createTableText(window->session(), "FALLIDA", 2)->at(5),
              "  CONSTRAINT CK_FALLIDA CHECK (ID > 0)");
    run(window, "DROP TABLE FALLIDA");
}

// Each OK press is refused with an information dialog, in the designProblem order: no name, then
// no columns, then a VARCHAR2 column with no length.
TEST_F(TableBuilderWindowsTest, ChecksBeforeARunAndTheBuilderControls) {
    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    TFrmVisualTabla* builder = open<TFrmVisualTabla>("dxBarButtonTabla");
    click(builder, "BitBtnOk");
    typeInto(builder, "EdtNombreTabla", QStringLiteral("SIN_FILAS"));
    click(builder, "BitBtnOk");
    addColumn(builder, QStringLiteral("A"), QStringLiteral("VARCHAR2"), {});
    click(builder, "BitBtnOk");
    EXPECT_EQ(
        dialogs_->texts("information"),
        (QStringList{"Debe introducir antes el nombre de la tabla.",
                     "Debe de crear antes alguna columna para la tabla.",
                     "Por favor revise las columnas. La l\u00EDnea 1 contiene campos necesarios en blanco"}));

    // A type without length clears and disables the length.
    typeInto(builder, "EdtLongitud", QStringLiteral("5"));
    // Choosing CLOB disables the length edit and clears the 5 typed before.
    choose(builder, "CBTipoColumna", QStringLiteral("CLOB"));
    EXPECT_FALSE(child<QLineEdit>(builder, "EdtLongitud")->isEnabled());
    EXPECT_EQ(rows(builder, "LstVwColumnas", 3), QStringList{""});

    // Deleting the middle one of three rows renumbers the others.
    addColumn(builder, QStringLiteral("B"), QStringLiteral("DATE"), {});
    addColumn(builder, QStringLiteral("C"), QStringLiteral("DATE"), {});
    // Selects the second row, B, before deleting it.
    child<QTreeWidget>(builder, "LstVwColumnas")
        ->setCurrentItem(child<QTreeWidget>(builder, "LstVwColumnas")->topLevelItem(1));
    click(builder, "cxButtonEliminarColumna");
    // The first column keeps the row numbers, which close up to 1 and 2.
    EXPECT_EQ(rows(builder, "LstVwColumnas", 0), (QStringList{"1", "2"}));
    EXPECT_EQ(rows(builder, "LstVwColumnas", 1), (QStringList{"A", "C"}));

    // PCTFREE and PCTUSED never add up to more than 100; a cluster or a
    // temporary table disables the storage controls.
    EXPECT_EQ(child<QSpinBox>(builder, "SpnPCTFREE")->maximum(), 60);
    child<QSpinBox>(builder, "SpnPCTUSED")->setValue(30);
    child<QSpinBox>(builder, "SpnPCTFREE")->setValue(70);
    EXPECT_EQ(child<QSpinBox>(builder, "SpnPCTUSED")->maximum(), 30);
    EXPECT_EQ(child<QSpinBox>(builder, "SpnPCTFREE")->maximum(), 70);
    // Choosing a cluster disables the tablespace; clearing it enables the storage controls again,
    // and a temporary table disables both the cluster and PCTUSED.
    choose(builder, "CBCluster", QStringLiteral("DEPT_CLUSTER"));
    EXPECT_FALSE(child<QComboBox>(builder, "CmBxTablespaces")->isEnabled());
    choose(builder, "CBCluster", QString());
    EXPECT_TRUE(child<QSpinBox>(builder, "SpnPCTFREE")->isEnabled());
    check(builder, "ChkBxTemporal", true);
    EXPECT_FALSE(child<QComboBox>(builder, "CBCluster")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>(builder, "SpnPCTUSED")->isEnabled());

    // A foreign key offers the tables and their key columns.
    addKey(builder, QStringLiteral("FK_A"), QStringLiteral("FOREIGN KEY"), QStringLiteral("A"));
    // A foreign key enables the referenced-table box, which lists the session user's tables by
    // bare name and other owners' tables qualified by owner.
    auto* tables = child<QComboBox>(builder, "CBTablaRef");
    EXPECT_TRUE(tables->isEnabled());
    EXPECT_NE(tables->findText(QStringLiteral("DEPT")), -1);
    EXPECT_NE(tables->findText(QStringLiteral("ADAMS.PROYECTOS")), -1);
    choose(builder, "CBTablaRef", QStringLiteral("DEPT"));
    // Picking DEPT fills in its key column, and the key row's fifth and sixth columns show the
    // reference.
    EXPECT_EQ(child<QComboBox>(builder, "CBColumnasRef")->currentText(), QStringLiteral("DEPTNO"));
    EXPECT_EQ(rows(builder, "LstVwClaves", 4), QStringList{"DEPT"});
    EXPECT_EQ(rows(builder, "LstVwClaves", 5), QStringList{"DEPTNO"});
    // Switching to UNIQUE empties the reference in the row and disables the table box.
    choose(builder, "CBTipoClave", QStringLiteral("UNIQUE"));
    EXPECT_EQ(rows(builder, "LstVwClaves", 4), QStringList{""});
    EXPECT_FALSE(tables->isEnabled());

    // Back from an edited script only after the warning is accepted.
    click(builder, "btVerSQL");
    // Editing the shown script means that leaving the SQL view asks first; declining stays in the
    // SQL view, accepting leaves it, so two confirmations are asked.
    builder->sqlEditor()->append(QStringLiteral("\n-- cambio"));
    dialogs_->queueConfirm(false);
    click(builder, "btVerSQL");
    EXPECT_TRUE(builder->showsSql());
    dialogs_->queueConfirm(true);
    click(builder, "btVerSQL");
    EXPECT_FALSE(builder->showsSql());
    EXPECT_EQ(dialogs_->count("confirm"), 2);
    EXPECT_EQ(child<QPushButton>(builder, "btVerSQL")->text(), QStringLiteral("Ver SQL"));

    // With no session window left, "Aceptar" says so, runs nothing and stays.
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main_->activeSession(), nullptr);
    click(builder, "BitBtnOk");
    EXPECT_EQ(dialogs_->texts("information").constLast(),
              QStringLiteral("No hay ninguna ventana de sesi\u00F3n activa: abra una sesi\u00F3n antes de "
                             "crear el objeto."));
    // The builder stays open after the refusal.
    EXPECT_FALSE(closed<TFrmVisualTabla>());
}

TEST_F(TableBuilderWindowsTest, ReconstructionWritesTheStatementIntoANewSessionWindow) {
    TFrmEditor* first = newWindow();
    ASSERT_NE(first, nullptr);
    auto* dialog = open<TFrmReconstruirCreateTable>("dxBarButtonReconstruirCreateTAble");
    ASSERT_NE(dialog, nullptr);
    // An unknown name shows a message and opens no window, so the count stays at 1.
    typeInto(dialog, "EdtTabla", QStringLiteral("no_hay"));
    click(dialog, "BitBtnReconstruir");
    EXPECT_EQ(dialogs_->texts("information"), QStringList{"La tabla no existe"});
    EXPECT_EQ(main_->sessionCount(), 1);

    // The lower-case name finds DEPT; the statement opens in a second session window that becomes
    // active.
    typeInto(dialog, "EdtTabla", QStringLiteral("dept"));
    click(dialog, "BitBtnReconstruir");
    ASSERT_EQ(main_->sessionCount(), 2);
    auto* written = dynamic_cast<TFrmEditor*>(main_->activeSession());
    const std::optional<std::vector<std::string>> dept = createTableText(first->session(), "DEPT", 2);
    ASSERT_TRUE(dept);
    QStringList expected;
    for (const std::string& line : *dept)
        expected << QString::fromStdString(line);
    // The window's text is the createTableText lines joined by newlines, and the dialog then
    // closes.
    EXPECT_EQ(written->editor()->text(), expected.join('\n'));
    EXPECT_TRUE(closed<TFrmReconstruirCreateTable>());
}

TEST_F(TableBuilderWindowsTest, StructureReportFollowsReferencesIntoANewSessionWindow) {
    ASSERT_NE(newWindow(), nullptr);
    auto* dialog = open<TFrmEstructuraBD>("dxBarButtonEstructuraBD");
    ASSERT_NE(dialog, nullptr);
    auto* pick = child<QComboBox>(dialog, "CmBxTablas");
    EXPECT_NE(pick->findText(QStringLiteral("EMP")), -1);
    // Adds emp, then XYZ twice; the second XYZ, in row 2, is removed, leaving two entries.
    choose(dialog, "CmBxTablas", QStringLiteral("emp"));
    click(dialog, "BitBtnAgregar");
    choose(dialog, "CmBxTablas", QStringLiteral("XYZ"));
    click(dialog, "BitBtnAgregar");
    click(dialog, "BitBtnAgregar");
    auto* list = child<QListWidget>(dialog, "LstBxTablas");
    list->setCurrentRow(2);
    dialog->removeSelectedTables();
    EXPECT_EQ(list->count(), 2);
    // With references included, DEPT is followed from EMP; its block appears once, and the missing
    // XYZ gets its message line.
    check(dialog, "ChkBxInclRef", true);
    click(dialog, "BitBtnOk");

    ASSERT_EQ(main_->sessionCount(), 2);
    const QStringList lines =
        dynamic_cast<TFrmEditor*>(main_->activeSession())->editor()->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.mid(2, 2), (QStringList{"emp:", "----"}));
    EXPECT_TRUE(lines.contains(QStringLiteral(" DEPTNO -\u00B7-\u00B7-> DEPT(DEPTNO)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("La tabla \"XYZ\" no existe")));
    EXPECT_EQ(lines.count(QStringLiteral("DEPT:")), 1);
}

// The structure and reconstruction actions are enabled only while a session window is connected.
TEST_F(TableBuilderWindowsTest, OracleEntriesNeedAConnectedSessionAndTheTreeOpensTheBuilder) {
    QAction* outline = main_->findChild<QAction*>(QStringLiteral("dxBarButtonEstructuraBD"));
    QAction* ddl = main_->findChild<QAction*>(QStringLiteral("dxBarButtonReconstruirCreateTAble"));
    ASSERT_TRUE(outline && ddl);
    EXPECT_FALSE(outline->isEnabled());
    TFrmEditor* window = newWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(outline->isEnabled());
    EXPECT_TRUE(ddl->isEnabled());
    window->session().logOff();
    // Events are processed so the logoff reaches the actions before they are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline->isEnabled());
    EXPECT_FALSE(ddl->isEnabled());

    // The builder action sits in the create menu, and in the Oracle menu the reconstruction entry
    // comes right after the structure entry.
    EXPECT_TRUE(main_->createMenu()->actions().contains(
        main_->findChild<QAction*>(QStringLiteral("dxBarButtonTabla"))));
    QStringList oracle;
    for (QAction* entry : main_->findChild<QMenu*>(QStringLiteral("MIOracle"))->actions())
        oracle << entry->objectName();
    EXPECT_EQ(oracle.indexOf(QStringLiteral("dxBarButtonReconstruirCreateTAble")),
              oracle.indexOf(QStringLiteral("dxBarButtonEstructuraBD")) + 1);
}

}  // namespace
}  // namespace orv::tabletools
