// The Java, library and job builders: their texts from plain descriptions
// of the forms, and their windows on the demo database.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "builder_window_fixture.h"
#include "builders/logic/other_builders_text.h"
#include "builders/ui/frm_visual_java.h"
#include "builders/ui/frm_visual_job.h"
#include "builders/ui/frm_visual_library.h"
#include "config/settings.h"
#include "config/settings_store.h"
#include "oracle/query.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/ui/main_window.h"

namespace orv::builders {
namespace {

// With indent 3 only the method lines are indented. The description becomes "--" comment lines. A
// whitespace-only name counts as missing, and a valid form gives an empty message.
TEST(OtherBuildersText, JavaSkeletonIndentsTheMethodOnly) {
    const QStringList expected = {"-- Bloque Java generado automáticamente por Orvane 2",
                                  "",
                                  "-- saluda",
                                  "",
                                  "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED HolaJava AS",
                                  "public class Hola",
                                  "{",
                                  "   public static void entry()",
                                  "   {",
                                  "   }",
                                  "}"};
    EXPECT_EQ(javaText({"HolaJava", "Hola", {"saluda"}}, 3), expected);
    EXPECT_EQ(javaCheck({" ", "Hola", {}}), QStringLiteral("Debe indicar un nombre"));
    EXPECT_EQ(javaCheck({"H", "", {}}), QStringLiteral("Debe indicar una clase"));
    EXPECT_EQ(javaCheck({"H", "Hola", {}}), QString());
}

// The path becomes a quoted literal. Backslashes and spaces are kept as they are, and a single
// quote is doubled.
TEST(OtherBuildersText, LibraryPathIsQuotedData) {
    EXPECT_EQ(libraryStatement({"LIB", "C:\\Mis bibliotecas\\ext.dll"}),
              QStringLiteral("CREATE OR REPLACE LIBRARY LIB AS 'C:\\Mis bibliotecas\\ext.dll'"));
    EXPECT_EQ(libraryStatement({"LIB", "/opt/o'k/lib.so"}),
              QStringLiteral("CREATE OR REPLACE LIBRARY LIB AS '/opt/o''k/lib.so'"));
    EXPECT_EQ(libraryCheck({"LIB", ""}),
              QStringLiteral("Especifique primero la libreria que desea que represente el objeto."));
    // When only the name is missing, the name message is given.
    EXPECT_EQ(libraryCheck({"", "x.dll"}), QStringLiteral("Especifique el nombre que desea para el objeto."));
}

// The interval is given in days. Minutes give 15 / (24 * 60) of a day, months count 30 days, and
// years 30 × 12.
TEST(OtherBuildersText, JobIntervalPerUnitAndChecks) {
    using U = RefreshUnit;
    struct Case {
        const char* count;
        U unit;
        const char* interval;
    };
    const Case cases[] = {
        {"15", U::Minutes, "sysdate + 15 / (24 * 60)"},
        {"2", U::Days, "sysdate + 2"},
        {"3", U::Months, "sysdate + 3 * 30"},
        {"1", U::Years, "sysdate + 1 * 30 * 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jobInterval({"NULL;", c.count, c.unit}), QString::fromLatin1(c.interval));
    // With both fields empty the interval is reported first; the job text is checked only once an
    // interval is present.
    EXPECT_EQ(jobCheck({"", "", U::Days}), QStringLiteral("Especifique primero el intervalo de ejecución."));
    EXPECT_EQ(jobCheck({"", "1", U::Days}), QStringLiteral("Escriba antes el trabajo que desea programar."));
    EXPECT_EQ(jobScheduledMessage(42), QStringLiteral("Trabajo 42 programado"));
}

class OtherBuildersTest : public BuilderWindowTest {
  protected:
    static void setText(QWidget* w, const char* edit, const char* text) {
        child<QLineEdit>(w, edit)->setText(QString::fromUtf8(text));
    }
};

// Tab width 3 is saved before the builder opens, so the skeleton is indented by three spaces.
// text() takes a 0-based line: with no description the CREATE line is 3 and the method line is 6.
TEST_F(OtherBuildersTest, JavaSkeletonGoesIntoANewSessionWindow) {
    config::EditorSettings editor;
    editor.tabWidth = 3;
    config::SettingsStore().saveEditor(editor);
    session::TFrmEditor* first = newWindow();
    create("ActOracleCrearJava");
    TFrmVisualJava* w = builder<TFrmVisualJava>();
    ASSERT_NE(w, nullptr);
    // The first press with an empty name only shows the message, and the builder stays open for
    // the fields to be filled.
    click(w, "BitBtnOk");
    EXPECT_EQ(dialogs_->texts("information"), QStringList("Debe indicar un nombre"));
    setText(w, "EdtNombre", "HolaJava");
    setText(w, "EdtClase", "Hola");
    click(w, "BitBtnOk");
    // The builder is deleted later, so pending deletions are flushed before checking that none is
    // open.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(builder<TFrmVisualJava>(), nullptr);
    // The skeleton opens a second session window, which becomes active and uses the Java
    // highlighter.
    ASSERT_EQ(main_->sessionCount(), 2);
    auto* added = dynamic_cast<session::TFrmEditor*>(main_->activeSession());
    ASSERT_NE(added, first);
    EXPECT_EQ(added->editor()->highlighter(), session::SessionEditor::Highlighter::Java);
    EXPECT_EQ(added->editor()->text(6), QStringLiteral("   public static void entry()\n"));
    EXPECT_EQ(added->editor()->text(3),
              QStringLiteral("CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED HolaJava AS\n"));
}

// The library builder is reached from the tree. Its file field is read-only, so only the file
// dialog fills it, and "cxButton1" runs the statement.
TEST_F(OtherBuildersTest, LibraryRunsAsATreeQuery) {
    newWindow();
    newObjectOn(browser::ObjectKind::Libraries);
    TFrmVisualLibrary* w = builder<TFrmVisualLibrary>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(child<QLineEdit>(w, "EditFileSpec")->isReadOnly());
    setText(w, "EdtNombre", "BLD_LIB");
    click(w, "cxButton1");
    EXPECT_EQ(dialogs_->texts("information"),
              QStringList("Especifique primero la libreria que desea que represente el objeto."));

    // Cancelling the file dialog keeps the field as it was.
    w->SpdBtnDocumentacionClick();
    EXPECT_TRUE(child<QLineEdit>(w, "EditFileSpec")->text().isEmpty());
    // Sets the name the next file dialog returns.
    dialogs_->queueFileName(QStringLiteral("/opt/mis libs/o'k.dll"));
    w->SpdBtnDocumentacionClick();
    EXPECT_EQ(child<QLineEdit>(w, "EditFileSpec")->text(), QStringLiteral("/opt/mis libs/o'k.dll"));
    click(w, "cxButton1");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(builder<TFrmVisualLibrary>(), nullptr);
    EXPECT_EQ(objectCount("BLD_LIB", "LIBRARY"), 1);
    oracle::Query query(&main_->activeSession()->session());
    query.sql() = {"select file_spec from user_libraries where library_name = 'BLD_LIB'"};
    query.execute();
    // The quote and spaces reach the dictionary unchanged.
    EXPECT_EQ(query.field(0), "/opt/mis libs/o'k.dll");
    runOnSession("drop library BLD_LIB");
}

// The unit starts on days. After a job is submitted, its number is read back from the message and
// its stored text and interval are checked.
TEST_F(OtherBuildersTest, JobIsSubmittedWithItsInterval) {
    newWindow();
    create("ActOracleCrearTrabajo");
    TFrmVisualJob* w = builder<TFrmVisualJob>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(child<QRadioButton>(w, "RdBtnDias")->isChecked());
    setText(w, "EditTrabajo", "BEGIN NULL; END;");
    setText(w, "EdtRefresco", "15");
    child<QRadioButton>(w, "RdBtnMinutos")->setChecked(true);
    click(w, "BitBtnOk");
    const QString message = dialogs_->texts("information").value(0);
    ASSERT_TRUE(message.startsWith(QStringLiteral("Trabajo ")) &&
                message.endsWith(QStringLiteral(" programado")))
        << message.toStdString();
    // "Trabajo " is 8 characters and " programado" is 11. For "Trabajo 42 programado" (21
    // characters), mid(8, 2) gives "42".
    const QString job = message.mid(8, message.size() - 8 - 11);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(builder<TFrmVisualJob>(), nullptr);

    oracle::Query query(&main_->activeSession()->session());
    query.sql() = {"select what, interval from user_jobs where job = " + job.toStdString()};
    query.execute();
    EXPECT_EQ(query.field(0), "BEGIN NULL; END;");
    EXPECT_EQ(query.field(1), "sysdate + 15 / (24 * 60)");
    // Removes the submitted job so it does not stay scheduled in the demo database.
    runOnSession(("begin dbms_job.remove(" + job.toStdString() + "); end;").c_str());
}

}  // namespace
}  // namespace orv::builders
