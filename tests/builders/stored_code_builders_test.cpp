// The trigger and package builders on the demo database: their controls,
// their openings from the tree, and what Accept creates.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "builder_window_fixture.h"
#include "builders/ui/frm_visual_packages.h"
#include "builders/ui/frm_visual_triggers.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/ui/main_window.h"

namespace orv::builders {
namespace {

// Drives the trigger and package builder windows on the demo database through the
// BuilderWindowTest fixture. newWindow returns the session editor. create or newObjectOn opens a
// builder, builder<> fetches it, and child finds its controls by object name. accept sends the
// builder's text to the session. Success shows as the builder deleting itself and objectCount
// finding the object. Failure shows as the builder staying visible, with the error in the
// session's "RchEdtErrores" pane and its line marked in errorLines. Each test drops what it
// created through runOnSession, so the next test starts from the same database.
class StoredCodeBuildersTest : public BuilderWindowTest {
  protected:
    static void setText(QWidget* w, const char* edit, const char* text) {
        child<QLineEdit>(w, edit)->setText(QString::fromUtf8(text));
    }
    static QCheckBox* box(QWidget* w, const char* name) { return child<QCheckBox>(w, name); }
};

// New object on a tree folder opens the builder for that folder's kind, recognised by its window
// title.
TEST_F(StoredCodeBuildersTest, TreeFoldersOpenTheirBuilders) {
    newWindow();
    newObjectOn(browser::ObjectKind::Triggers);
    ASSERT_NE(builder<TFrmVisualTriggers>(), nullptr);
    EXPECT_EQ(builder<TFrmVisualTriggers>()->windowTitle(), QStringLiteral("Crear disparador"));
    newObjectOn(browser::ObjectKind::Packages);
    ASSERT_NE(builder<TFrmVisualPackages>(), nullptr);
    EXPECT_EQ(builder<TFrmVisualPackages>()->windowTitle(), QStringLiteral("Crear paquete"));
}

// The column box is disabled until Update is checked, and the column edit follows both boxes.
// Unchecking Update disables the edit but keeps its text, and the form then reports no update
// event. Choosing Instead Of checks For Each Row on its own.
TEST_F(StoredCodeBuildersTest, TriggerControlsFollowTheChoices) {
    create("ActOracleCrearDisparador");
    TFrmVisualTriggers* w = builder<TFrmVisualTriggers>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(box(w, "ChkBxUpdateColumna")->isEnabled());
    box(w, "ChkBxUpdate")->setChecked(true);
    box(w, "ChkBxUpdateColumna")->setChecked(true);
    EXPECT_TRUE(child<QLineEdit>(w, "EdtColumna")->isEnabled());
    setText(w, "EdtColumna", "SAL");
    box(w, "ChkBxUpdate")->setChecked(false);
    EXPECT_FALSE(child<QLineEdit>(w, "EdtColumna")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(w, "EdtColumna")->text(), QStringLiteral("SAL"));
    EXPECT_FALSE(w->form().onUpdate);

    EXPECT_FALSE(box(w, "ChkBxForEachRow")->isChecked());
    child<QRadioButton>(w, "RdBtnInsteadOf")->setChecked(true);
    EXPECT_TRUE(box(w, "ChkBxForEachRow")->isChecked());
    EXPECT_EQ(w->form().timing, TriggerTiming::InsteadOf);
}

// NO_SUCH_TABLE does not exist, so the first Accept fails and the builder stays open. The pane's
// first line gives the error with its line number, and the builder marks that line. Row 3 of the
// generated text is the two-blank body line; the selection covers those two blanks, and "  NULL;"
// replaces them.
TEST_F(StoredCodeBuildersTest, TriggerIsCreatedOrItsErrorMarked) {
    session::TFrmEditor* session = newWindow();
    create("ActOracleCrearDisparador");
    TFrmVisualTriggers* w = builder<TFrmVisualTriggers>();
    setText(w, "EdtNombre", "BLD_TRG");
    setText(w, "EdtTabla", "NO_SUCH_TABLE");
    box(w, "ChkBxInsert")->setChecked(true);
    // The body's empty line needs a statement: the SQL view is the user's.
    click(w, "btVerSQL");
    w->sqlEditor()->setSelection(3, 0, 3, 2);
    w->sqlEditor()->replaceSelectedText(QStringLiteral("  NULL;"));
    accept(w);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(paneLines(session, "RchEdtErrores").value(0),
              QStringLiteral("L:     2 -> ORA-00942: table or view does not exist"));
    EXPECT_EQ(w->errorLines(), std::vector<int>({2}));

    // Columns 19 to 32 of row 1 hold NO_SUCH_TABLE in "  BEFORE INSERT ON NO_SUCH_TABLE". Putting
    // EMP there makes the edited SQL text, which is what Accept sends, valid.
    w->sqlEditor()->setSelection(1, 19, 1, 32);
    w->sqlEditor()->replaceSelectedText(QStringLiteral("EMP"));
    EXPECT_EQ(w->sqlEditor()->text(1), QStringLiteral("  BEFORE INSERT ON EMP\n"));
    // The QPointer turns null once the builder deletes itself after a successful Accept, which is
    // how success is detected.
    QPointer<TFrmVisualTriggers> alive(w);
    accept(w);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(objectCount("BLD_TRG", "TRIGGER"), 1);
    runOnSession("drop trigger BLD_TRG");
}

// The generated body is empty, so the trigger compiles with errors: the first
// one is shown and marked on its line of the builder's text (Oracle counts a
// trigger's lines from its BEGIN).
TEST_F(StoredCodeBuildersTest, TriggerCompilationErrorIsOnItsLineOfTheText) {
    session::TFrmEditor* session = newWindow();
    create("ActOracleCrearDisparador");
    TFrmVisualTriggers* w = builder<TFrmVisualTriggers>();
    setText(w, "EdtNombre", "BLD_TRG_VACIO");
    setText(w, "EdtTabla", "EMP");
    child<QPlainTextEdit>(w, "MmoComentario")->setPlainText(QStringLiteral("Uno\nDos"));
    box(w, "ChkBxInsert")->setChecked(true);
    accept(w);
    ASSERT_TRUE(w->isVisible());
    const QStringList errors = paneLines(session, "RchEdtErrores");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("PLS-00103"))) << errors[0].toStdString();
    // Pane lines read "L:" followed by a five-wide line number, as in "L:     2 -> ...", so
    // characters 3 to 7 hold the number.
    const int line = errors[0].mid(3, 5).trimmed().toInt();
    EXPECT_EQ(w->errorLines(), std::vector<int>({line}));
    click(w, "btVerSQL");
    // The memo's two lines go inside the body, so the marked line has to count them. The number is
    // one-based, so line - 1 is the editor row, and that row is the END line right after the empty
    // body.
    EXPECT_TRUE(w->sqlEditor()->text(line - 1).startsWith(QStringLiteral("END"))) << line;
    runOnSession("drop trigger BLD_TRG_VACIO");
}

// The builder is kFormWidth wide on the form and kSqlWidth in the SQL view. Accept with no name
// shows an information message and sends nothing. Leaving an edited SQL view asks no confirmation
// and returns to the form width. The final text holds a specification and a body, each closed by
// "/". Accept runs them one after the other, so both objects exist afterwards.
TEST_F(StoredCodeBuildersTest, PackageViewWidthAndItsTwoUnitsRunInTurn) {
    newWindow();
    create("ActOracleCrearPaquete");
    TFrmVisualPackages* w = builder<TFrmVisualPackages>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), TFrmVisualPackages::kFormWidth);
    click(w, "BitBtnOk");
    EXPECT_EQ(dialogs_->texts("information"), QStringList("Introduzca antes el nombre"));

    setText(w, "EdtNombre", "BLD_PKG");
    click(w, "btVerSQL");
    EXPECT_EQ(w->width(), TFrmVisualPackages::kSqlWidth);
    EXPECT_EQ(w->sqlEditor()->text(0), QStringLiteral("CREATE OR REPLACE PACKAGE BLD_PKG IS\n"));
    // Leaving an edited text asks nothing in this builder.
    w->sqlEditor()->setText(QStringLiteral("x"));
    click(w, "btVerSQL");
    EXPECT_EQ(dialogs_->count("confirm"), 0);
    EXPECT_EQ(w->width(), TFrmVisualPackages::kFormWidth);

    click(w, "btVerSQL");
    w->sqlEditor()->setText(QStringLiteral(
        "CREATE OR REPLACE PACKAGE BLD_PKG IS\n  FUNCTION DOBLE(X NUMBER) RETURN NUMBER;\n"
        "END BLD_PKG;\n/\n\n\n-- Cuerpo del paquete\nCREATE OR REPLACE PACKAGE BODY BLD_PKG IS\n"
        "  FUNCTION DOBLE(X NUMBER) RETURN NUMBER IS\n  BEGIN\n    RETURN X * 2;\n  END;\n"
        "END BLD_PKG;\n/\n"));
    QPointer<TFrmVisualPackages> alive(w);
    accept(w);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(objectCount("BLD_PKG", "PACKAGE"), 1);
    EXPECT_EQ(objectCount("BLD_PKG", "PACKAGE BODY"), 1);
    runOnSession("drop package BLD_PKG");
}

}  // namespace
}  // namespace orv::builders
