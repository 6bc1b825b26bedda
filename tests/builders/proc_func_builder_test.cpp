// The builder framework through its first builder, "Crear procedimiento o
// función", on the demo database: opening from "Crear" and "Nuevo ...",
// the argument rows, the two views, Accept with its checks, its run in the
// active session and its errors.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "browser/ui/object_tree.h"
#include "builder_window_fixture.h"
#include "builders/ui/frm_visual_proc_funcs.h"
#include "builders/ui/radio_group.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/ui/main_window.h"

namespace orv::builders {
namespace {

// Extends the shared builder fixture with helpers for this builder. open() reaches it through its
// "Crear" action. The static helpers find controls by object name and write into them as a user
// would, so the builder's own handlers for those widgets run on each change.
class ProcFuncBuilderTest : public BuilderWindowTest {
  protected:
    // Runs the "Crear" action and returns whatever window of this type the fixture then finds.
    // While one is open, the same window comes back with its fields as they were left.
    TFrmVisualProcFuncs* open() {
        create("ActOracleCrearProcFunc");
        return builder<TFrmVisualProcFuncs>();
    }
    template <typename T>
    static T* control(QWidget* w, const char* name) {
        return child<T>(w, name);
    }
    static void setText(QWidget* w, const char* edit, const char* text) {
        control<QLineEdit>(w, edit)->setText(QString::fromUtf8(text));
    }
    // Sets the combo's edit text instead of picking an index, so a value is entered even when no
    // list item is selected for it.
    static void choose(QWidget* w, const char* list, const char* text) {
        control<QComboBox>(w, list)->setEditText(QString::fromUtf8(text));
    }
    // Reads the SQL editor whichever view is shown; after the SQL view has been left, it reads
    // empty, as the edited-view test checks.
    static QString sqlText(BuilderWindow* w) { return w->sqlEditor()->text(); }
};

// "Nuevo ..." on a folder sets the routine kind. Functions checks option 1 and enables the
// return-type list; Procedures checks option 0 and disables it. "Crear" changes neither.
TEST_F(ProcFuncBuilderTest, PresetsFromTheTreeAndTheMenuAndOneWindowPerKind) {
    newWindow();
    newObjectOn(browser::ObjectKind::Functions);
    TFrmVisualProcFuncs* w = builder<TFrmVisualProcFuncs>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Crear procedimiento o función"));
    EXPECT_EQ(checkedIndex(control<QGroupBox>(w, "RdGrpTipo")), 1);
    EXPECT_TRUE(control<QComboBox>(w, "CmBxTipoDevuelto")->isEnabled());
    setText(w, "EdtNombre", "KEPT");

    // "Crear" keeps the last preset and shows the same window as it was left.
    EXPECT_EQ(open(), w);
    // The same window keeps both the kind and the typed name.
    EXPECT_EQ(checkedIndex(control<QGroupBox>(w, "RdGrpTipo")), 1);
    EXPECT_EQ(control<QLineEdit>(w, "EdtNombre")->text(), QStringLiteral("KEPT"));

    newObjectOn(browser::ObjectKind::Procedures);
    EXPECT_EQ(checkedIndex(control<QGroupBox>(w, "RdGrpTipo")), 0);
    EXPECT_FALSE(control<QComboBox>(w, "CmBxTipoDevuelto")->isEnabled());

    // Closed, it is freed: the next opening starts from an empty form.
    click(w, "BitBtnCancelar");
    // Cancel leaves the window to be deleted through a posted deferred-delete event. Flushing
    // those events makes the deletion happen before the lookup; otherwise the closed window would
    // still be found.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(builder<TFrmVisualProcFuncs>(), nullptr);
    TFrmVisualProcFuncs* again = open();
    EXPECT_TRUE(control<QLineEdit>(again, "EdtNombre")->text().isEmpty());
    // A new window starts on option 0, the procedure.
    EXPECT_EQ(checkedIndex(control<QGroupBox>(again, "RdGrpTipo")), 0);
}

TEST_F(ProcFuncBuilderTest, CreateEntryAndToolbarDropDown) {
    QMenu* menu = main_->createMenu();
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Procedimiento/Función"));
    auto* dropDown = main_->findChild<QToolButton*>(QStringLiteral("TlBtnCrear"));
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->defaultAction()->menu(), menu);
}

// The argument list's columns, as checked below: 0 is the 1-based position, 1 the name, 2 the
// mode, 3 the type.
TEST_F(ProcFuncBuilderTest, ArgumentRowsAreEditedThroughTheRowEditor) {
    newWindow();
    TFrmVisualProcFuncs* w = open();
    auto* list = control<QTreeWidget>(w, "LstVwArgumentos");
    auto* name = control<QLineEdit>(w, "EdtNombreArg");
    auto* mode = control<QComboBox>(w, "CmBxESArg");
    auto* remove = control<QPushButton>(w, "SpdBtnEliminar");
    // With no rows there is nothing to edit, so the row editor and the remove button start
    // disabled.
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    // Each "Añadir" appends a row, makes it current and loads it into the editor. That clears the
    // name and leaves the mode empty with its placeholder, and what is typed next goes into that
    // new row only.
    for (const char* arg : {"A", "B", "C"}) {
        click(w, "SpdBtnAniadir");
        EXPECT_TRUE(name->text().isEmpty());
        EXPECT_TRUE(chosenValue(mode).isEmpty());
        EXPECT_EQ(mode->lineEdit()->placeholderText(), QStringLiteral("Seleccionar..."));
        name->setText(QString::fromLatin1(arg));
        choose(w, "CmBxESArg", "IN");
    }
    // Only row C is current here, so NUMBER lands in row 3 and rows 1 and 2 keep an empty type.
    choose(w, "CmBxTipoArg", "NUMBER");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("3"));
    EXPECT_EQ(list->topLevelItem(2)->text(3), QStringLiteral("NUMBER"));
    EXPECT_TRUE(list->topLevelItem(0)->text(3).isEmpty());

    // Selecting a row loads it; the placeholder never goes into a row.
    list->setCurrentItem(list->topLevelItem(0));
    // Making row 1 current loads its values into the editors, including its empty type.
    EXPECT_EQ(name->text(), QStringLiteral("A"));
    EXPECT_TRUE(chosenValue(control<QComboBox>(w, "CmBxTipoArg")).isEmpty());
    // Putting an empty value in the mode combo, as the placeholder shows it, does not overwrite
    // the row's stored IN.
    showValue(mode, {});
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("IN"));
    EXPECT_TRUE(remove->isEnabled());

    // Removing row 1 renumbers the rest from 1: B moves to position 1 and C to position 2.
    click(w, "SpdBtnEliminar");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("B"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("2"));

    setText(w, "EdtNombre", "P");
    click(w, "BitBtnOk");
    EXPECT_EQ(dialogs_->texts("information").value(0),
              QStringLiteral("Por favor revise los argumentos. La línea 1 contiene campos en blanco"));

    // Removing both remaining rows empties the list, which disables the editor and the remove
    // button again.
    list->setCurrentItem(list->topLevelItem(0));
    click(w, "SpdBtnEliminar");
    list->setCurrentItem(list->topLevelItem(0));
    click(w, "SpdBtnEliminar");
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(ProcFuncBuilderTest, AcceptCreatesTheRoutineInTheActiveSessionAndCloses) {
    session::TFrmEditor* session = newWindow();
    TFrmVisualProcFuncs* w = open();
    // Kind 1 is the function, which needs the return type chosen next.
    w->setRoutineKind(1);
    setText(w, "EdtNombre", "BLD_FUNC");
    choose(w, "CmBxTipoDevuelto", "NUMBER");
    click(w, "SpdBtnAniadir");
    setText(w, "EdtNombreArg", "X");
    choose(w, "CmBxESArg", "IN");
    choose(w, "CmBxTipoArg", "NUMBER");
    // The generated body needs one statement to compile: the SQL view is the
    // user's to complete.
    click(w, "btVerSQL");
    // The toggle button's caption names the view it switches to.
    EXPECT_EQ(control<QPushButton>(w, "btVerSQL")->text(), QStringLiteral("Ver constructor"));
    // The generated text puts the header, RETURN with IS, BEGIN, a body line of two spaces, END
    // with the name and a closing slash on separate lines.
    EXPECT_EQ(sqlText(w), QStringLiteral("CREATE OR REPLACE FUNCTION BLD_FUNC (\n  X IN     NUMBER)\n"
                                         "RETURN NUMBER IS\nBEGIN\n  \nEND BLD_FUNC;\n/"));
    w->sqlEditor()->setSelection(4, 0, 4, 2);
    w->sqlEditor()->replaceSelectedText(QStringLiteral("  RETURN X * 2;"));
    // Blank lines are appended after the slash. The session's last recorded SQL below is still the
    // "/" itself, so these lines do not run as a statement.
    w->sqlEditor()->append(QStringLiteral("\n\n"));

    // A QPointer turns null when its window is deleted; that is how a successful Accept shows
    // here, since the builder closes and is freed.
    QPointer<TFrmVisualProcFuncs> alive(w);
    accept(w);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(paneLines(session, "RchEdtErrores").isEmpty());
    EXPECT_EQ(session->dataSet().sql().back(), "/");
    EXPECT_EQ(objectCount("BLD_FUNC", "FUNCTION"), 1);

    // After a refresh the function is in its folder.
    tree_->refresh();
    // The expand handler is called directly so that the folder's children are loaded after the
    // refresh.
    QTreeWidgetItem* folder = tree_->folder(browser::ObjectKind::Functions);
    tree_->TVObjetosExpanded(folder);
    QStringList shown;
    for (int i = 0; i < folder->childCount(); ++i)
        shown << folder->child(i)->text(0);
    // On failure the folder's texts are printed, to show what the tree held.
    EXPECT_TRUE(shown.filter(QStringLiteral("BLD_FUNC")).size() == 1) << shown.join(',').toStdString();
    runOnSession("drop function BLD_FUNC");
}

TEST_F(ProcFuncBuilderTest, ChecksComeBeforeAnyRunAndTheSqlViewSkipsThem) {
    session::TFrmEditor* session = newWindow();
    TFrmVisualProcFuncs* w = open();
    // With an empty form, the name check fails. With a name and kind 1, the return-type check
    // fails. Each Accept shows one message, and neither runs anything.
    click(w, "BitBtnOk");
    w->setRoutineKind(1);
    setText(w, "EdtNombre", "F");
    click(w, "BitBtnOk");
    EXPECT_EQ(dialogs_->texts("information"),
              QStringList({"Debe indicar un nombre para la rutina",
                           QStringLiteral("Debe seleccionar el valor devuelto por la función")}));
    EXPECT_FALSE(w->isRunning());
    EXPECT_TRUE(w->isVisible());

    // In the SQL view the text runs unchecked; an empty text is refused.
    click(w, "btVerSQL");
    // A text of only line breaks counts as empty in the SQL view, so Accept refuses it with its
    // own message instead of running it.
    w->sqlEditor()->setText(QStringLiteral("\n\n"));
    click(w, "BitBtnOk");
    EXPECT_EQ(dialogs_->texts("information").last(), QString::fromUtf8(kEmptyStatement));
    EXPECT_FALSE(session->isRunning());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ProcFuncBuilderTest, WithoutASessionWindowTheBuilderSaysSoAndDoesNothing) {
    // No session window was opened here, so Accept only reports that there is no active session.
    // The builder stays open in its constructor view.
    TFrmVisualProcFuncs* w = open();
    ASSERT_NE(w, nullptr);
    setText(w, "EdtNombre", "P");
    click(w, "BitBtnOk");
    EXPECT_EQ(dialogs_->texts("information"), QStringList(QString::fromUtf8(kNoActiveSession)));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->sqlViewShown());
}

TEST_F(ProcFuncBuilderTest, AFailureStaysOpenWithTheErrorLineAndItsMark) {
    session::TFrmEditor* session = newWindow();
    TFrmVisualProcFuncs* w = open();
    click(w, "btVerSQL");
    // Text typed in the SQL view runs as it is; this text is not valid, so the run fails.
    w->sqlEditor()->setText(QStringLiteral("CREATE TABLE BLD_T (\n  A NUMBER,\n  B NUMBERX(\n)\n\n"));
    accept(w);
    ASSERT_TRUE(w->isVisible());
    const QStringList errors = paneLines(session, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 1);
    // The pane line starts with "L:", a space and the 1-based line right-aligned in five columns,
    // then the Oracle error.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("L:     4 -> ORA-"))) << errors[0].toStdString();
    EXPECT_EQ(frontTab(session)->objectName(), QStringLiteral("TbShtErrores"));
    // The builder marks the same line in its own editor text.
    EXPECT_EQ(w->errorLines(), std::vector<int>({4}));
    EXPECT_TRUE(w->sqlViewShown());
    // Accept stays enabled so the corrected text can be run again.
    EXPECT_TRUE(control<QPushButton>(w, "BitBtnOk")->isEnabled());
}

TEST_F(ProcFuncBuilderTest, AUnitWithCompilationErrorsIsAFailureAndTheSqlViewShowsWhatRan) {
    session::TFrmEditor* session = newWindow();
    TFrmVisualProcFuncs* w = open();
    setText(w, "EdtNombre", "BLD_EMPTY");
    // The generated body is empty: Oracle compiles it with errors.
    accept(w);
    ASSERT_TRUE(w->isVisible());
    // The unit's first error, on the line of the text that holds it.
    const QStringList errors = paneLines(session, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("PLS-"))) << errors[0].toStdString();
    // Reads the line number from the fixed layout: in "L:     4 -> ...", characters 3 to 7 hold "
    // 4", which trims to 4.
    const int line = errors[0].mid(3, 5).trimmed().toInt();
    // The error is placed inside the text, below its first line.
    EXPECT_GE(line, 2);
    EXPECT_EQ(w->errorLines(), std::vector<int>({line}));
    // This failure leaves the builder in its constructor view; only a run started from the SQL
    // view stays in the SQL view.
    EXPECT_FALSE(w->sqlViewShown());

    // The next switch shows what ran, not a new text.
    setText(w, "EdtNombre", "OTHER");
    // The name was changed after the failure, yet the SQL view shows the text that ran. That text
    // still has BLD_EMPTY and, as a procedure without arguments, no parameter list.
    click(w, "btVerSQL");
    EXPECT_TRUE(sqlText(w).startsWith(QStringLiteral("CREATE OR REPLACE PROCEDURE BLD_EMPTY IS")));
    runOnSession("drop procedure BLD_EMPTY");
}

TEST_F(ProcFuncBuilderTest, LeavingAnEditedSqlViewAsksFirst) {
    newWindow();
    TFrmVisualProcFuncs* w = open();
    setText(w, "EdtNombre", "P");
    click(w, "btVerSQL");
    ASSERT_TRUE(w->sqlViewShown());
    int caretLine = -1, caretColumn = -1;
    w->sqlEditor()->getCursorPosition(&caretLine, &caretColumn);
    EXPECT_EQ(caretLine + caretColumn, 0);
    // Inserting text marks the SQL view as edited.
    w->sqlEditor()->insertAt(QStringLiteral("-- mio\n"), 0, 0);

    dialogs_->queueConfirm(false);
    // Refusing the question keeps the SQL view and the user's edit.
    click(w, "btVerSQL");
    EXPECT_EQ(dialogs_->texts("confirm"), QStringList(QString::fromUtf8(kLeaveModifiedSql)));
    EXPECT_TRUE(w->sqlViewShown());
    EXPECT_TRUE(sqlText(w).startsWith(QStringLiteral("-- mio\n")));

    dialogs_->queueConfirm(true);
    // Accepting it drops the edit: the editor is emptied and the caption returns to "Ver SQL".
    click(w, "btVerSQL");
    EXPECT_FALSE(w->sqlViewShown());
    EXPECT_TRUE(sqlText(w).isEmpty());
    EXPECT_EQ(control<QPushButton>(w, "btVerSQL")->text(), QStringLiteral("Ver SQL"));

    // Unedited, the view changes without a question.
    click(w, "btVerSQL");
    click(w, "btVerSQL");
    EXPECT_EQ(dialogs_->count("confirm"), 2);
    EXPECT_FALSE(w->sqlViewShown());
}

}  // namespace
}  // namespace orv::builders
