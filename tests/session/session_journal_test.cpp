// The journal of unsaved texts: its file format, which texts count as left
// behind, and a program killed with unsaved text whose next start restores it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "session/ui/session_journal.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/logic/text_journal.h"
#include "shell/ui/main_window.h"
#include "support/temp_program_folder.h"

using namespace orv;

namespace {

// Environment variables that pass the program folder and the database file to the child process;
// the child test runs only when the folder one is set.
const char* const kChildFolder = "ORVANE_JOURNAL_CHILD_FOLDER";
const char* const kChildDatabase = "ORVANE_JOURNAL_CHILD_DATABASE";
// Text the child types, which the restored window must hold exactly.
const char* const kTyped = "select ename\nfrom emp -- sin guardar\n";

// A main window with session windows on a program folder and a database file.
class MainWindowOn {
  public:
    // The folder and local database are set before the main window is built; the scripted dialogs
    // replace the installed ones, and previous_ keeps those to put back.
    MainWindowOn(const QString& folder, const QString& database) {
        config::ProgramFolder::setPath(folder);
        config::LocalDatabaseSettings local;
        local.file = database;
        drivers::useLocalDatabase(local);
        auto scripted = std::make_unique<shell::ScriptedDialogs>();
        dialogs = scripted.get();
        previous_ = shell::installDialogs(std::move(scripted));
        main = std::make_unique<shell::TFrmPrincipal>();
        session::installSessionWindows(*main);
        main->show();
    }
    // The main window is destroyed while the scripted dialogs are still installed; then the
    // previous dialogs and an empty folder path are restored.
    ~MainWindowOn() {
        main.reset();
        shell::installDialogs(std::move(previous_));
        config::ProgramFolder::setPath(QString());
    }
    void queueScottLogon() {
        oracle::LogonParams scott;
        scott.username = "SCOTT";
        scott.password = "tiger";
        dialogs->queueLogon(scott);
    }

    shell::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<shell::TFrmPrincipal> main;

  private:
    std::unique_ptr<shell::Dialogs> previous_;
};

}  // namespace

// Round trips an entry with no file name and one whose path holds a space; the text includes a
// line that starts like a header, and text that is no entry decodes to nothing.
TEST(TextJournal, EntriesReadBackAsWritten) {
    const QString text = QStringLiteral("l\u00EDnea 1\n\nFichero: no es cabecera\n");
    for (const QString& fileName : {QString(), QStringLiteral("/datos/a b.sql")}) {
        const auto entry = shell::TextJournal::decode(shell::TextJournal::encode(fileName, text));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->fileName, fileName);
        EXPECT_EQ(entry->text, text);
    }
    EXPECT_FALSE(shell::TextJournal::decode("otra cosa").has_value());
}

// Two journals on one folder: an entry written by a journal still in use is not left behind for
// the other one, nor for itself.
TEST(TextJournal, TextsOfRunningProgramsAreNotLeftBehind) {
    QTemporaryDir dir;
    shell::TextJournal running(dir.path());
    ASSERT_TRUE(running.write(1, QString(), QStringLiteral("uno")));
    shell::TextJournal starting(dir.path());
    EXPECT_TRUE(starting.leftBehind().empty());
    EXPECT_TRUE(running.leftBehind().empty());  // its own texts neither
    // Only the user reads them.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(running.entryPath(1)) & others);
    running.remove(1);
    EXPECT_FALSE(QFile::exists(running.entryPath(1)));
}

// Run only as the child of the next test: logs on, types into a session
// window, reports when the journal holds the text, and waits to be killed.
TEST(SessionJournalChild, TypesAndWaitsToBeKilled) {
    if (qEnvironmentVariableIsEmpty(kChildFolder))
        GTEST_SKIP() << "run by SessionJournal.KilledProgramsTextIsRestored";
    // A write delay of 0 makes the journal write the typed text without waiting.
    session::SessionJournal::setWriteDelay(0);
    MainWindowOn program(qEnvironmentVariable(kChildFolder), qEnvironmentVariable(kChildDatabase));
    program.queueScottLogon();
    // The new-file action asks for a logon, which the queued SCOTT logon answers.
    program.main->item(QStringLiteral("ActArchivoNuevo"))->trigger();
    auto* window = dynamic_cast<session::TFrmEditor*>(program.main->activeSession());
    ASSERT_NE(window, nullptr);
    window->editor()->insert(QString::fromUtf8(kTyped));
    const QString entry =
        session::SessionJournal::of(*program.main)->journal().entryPath(window->sessionNumber());
    // LISTO is printed only after the entry file exists, so the parent never kills the child
    // before the text is on disk; the endless loop then waits for the kill.
    while (!QFile::exists(entry))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::fputs("LISTO\n", stdout);
    std::fflush(stdout);
    for (;;)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(SessionJournal, KilledProgramsTextIsRestored) {
    test::TempProgramFolder folder;
    const QString database = test::sharedDemoDatabasePath();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolder), folder.path());
    environment.insert(QString::fromLatin1(kChildDatabase), database);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Runs this same test binary limited to the child test, offscreen, on the same temporary
    // folder and database.
    child.start(QApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SessionJournalChild.TypesAndWaitsToBeKilled")});
    QByteArray output;
    // Reads output until LISTO arrives; waitForReadyRead(-1) has no timeout and returns false if
    // the child ends, and the assertion then shows its output and errors.
    while (!output.contains("LISTO") && child.waitForReadyRead(-1))
        output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains("LISTO"))
        << output.toStdString() << child.readAllStandardError().toStdString();
    // Killing gives the child no chance to close its windows, so its journal entry stays behind.
    child.kill();
    child.waitForFinished(-1);

    MainWindowOn next(folder.path(), database);
    // Yes is queued for the restore question, which must name exactly one text, before SCOTT's
    // logon.
    next.dialogs->queueAnswer(shell::Answer::Yes);
    next.queueScottLogon();
    QApplication::processEvents();
    ASSERT_EQ(next.dialogs->texts(QStringLiteral("question")), QStringList{session::restoreQuestion(1)});
    ASSERT_EQ(next.main->sessionCount(), 1);
    auto* window = dynamic_cast<session::TFrmEditor*>(next.main->activeSession());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->editor()->text(), QString::fromUtf8(kTyped));
    EXPECT_TRUE(window->isModified());
    // The restored text is journalled again by this program, and the killed
    // program's entry and lock are gone.
    const QDir journal(folder.file(QStringLiteral("Recuperacion")));
    // Only one .txt is left: entry 1 of this program.
    EXPECT_EQ(
        journal.entryList({QStringLiteral("*.txt")}, QDir::Files),
        QStringList{QFileInfo(session::SessionJournal::of(*next.main)->journal().entryPath(1)).fileName()});

    // Saving the text (here: marking it unmodified) removes it from the journal;
    // typing again writes it again, and closing without saving removes it.
    const auto entries = [&journal] { return journal.entryList({QStringLiteral("*.txt")}, QDir::Files); };
    // Marking the text unmodified removes its entry at once.
    window->editor()->setModified(false);
    EXPECT_TRUE(entries().isEmpty());
    session::SessionJournal::setWriteDelay(0);
    window->editor()->insert(QStringLiteral("x"));
    QApplication::processEvents();
    EXPECT_EQ(entries().size(), 1);
    // No answers the save question on closing, so the window closes unsaved and its entry goes.
    next.dialogs->queueAnswer(shell::Answer::No);
    next.main->subWindowOf(window)->close();
    EXPECT_EQ(next.main->sessionCount(), 0);
    EXPECT_TRUE(entries().isEmpty());
    // The delay is a shared setting, so the default is put back for later tests.
    session::SessionJournal::setWriteDelay(session::SessionJournal::kDefaultWriteDelay);
}
