// A logon to a local database file that does not exist asks before creating it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "oracle/session.h"
#include "shell/logic/missing_database.h"
#include "shell/logic/oracle_logon.h"
#include "shell/logic/scripted_dialogs.h"
#include "support/temp_program_folder.h"

using namespace orv;

TEST(MissingDatabase, OnlyMissingFileNamesAreAskedAbout) {
    test::TempProgramFolder folder;
    folder.writeFile(QStringLiteral("hay.odb"), "x");
    const std::string existing = folder.file(QStringLiteral("hay.odb")).toStdString();
    const std::string missing = folder.file(QStringLiteral("falta.odb")).toStdString();
    const std::string missingInFolder = folder.file(QStringLiteral("sub/datos")).toStdString();
    // Blank names, an existing file and server or connect names give nullopt; a missing file gives
    // its path with the surrounding spaces trimmed, and a missing file inside a missing subfolder
    // is asked about even without an extension.
    struct Case {
        std::string name;
        std::optional<std::string> asked;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {existing, std::nullopt},
        {"ORCL", std::nullopt},  // a server's name
        {"srv:1521/orcl.example", std::nullopt},
        {"//srv/orcl", std::nullopt},
        {missing, missing},
        {"  " + missing + " ", missing},
        {missingInFolder, missingInFolder},
    };
    // The name is streamed on failure so the failing case can be seen, spaces included.
    for (const Case& c : cases)
        EXPECT_EQ(shell::missingLocalDatabaseFile(c.name), c.asked) << "\"" << c.name << "\"";

    // A relative name is asked about with its full path.
    const std::optional<std::string> relative = shell::missingLocalDatabaseFile("no_existe_aqui.ODB");
    // The upper-case ".ODB" is still taken as a local file name.
    ASSERT_TRUE(relative.has_value());
    EXPECT_EQ(*relative,
              QDir::current().absoluteFilePath(QStringLiteral("no_existe_aqui.ODB")).toStdString());
    // The path goes into the question exactly as given.
    EXPECT_EQ(shell::createDatabaseQuestion("/d/x.odb"),
              "La base de datos /d/x.odb no existe. \u00BFCrearla?");
}

// The local database points at the shared demo file, and the program folder points at a temporary
// folder that holds the new file.
TEST(MissingDatabase, TheLogonDialogCreatesTheFileOnlyWhenTheUserAgrees) {
    test::TempProgramFolder folder;
    config::ProgramFolder::setPath(folder.path());
    config::LocalDatabaseSettings local;
    local.file = test::sharedDemoDatabasePath();
    drivers::useLocalDatabase(local);
    auto scripted = std::make_unique<shell::ScriptedDialogs>();
    // A reference is kept before ownership passes to installDialogs, so the test can still queue
    // answers and read the questions asked.
    shell::ScriptedDialogs& dialogs = *scripted;
    auto previous = shell::installDialogs(std::move(scripted));

    const QString file = folder.file(QStringLiteral("nueva.odb"));
    oracle::LogonParams params;
    params.username = "SYSTEM";
    params.password = "manager";
    params.database = file.toStdString();
    // Declined: the dialog comes back with the name typed; then cancelled.
    dialogs.queueLogon(params);
    dialogs.queueConfirm(false);
    dialogs.queueLogon(std::nullopt);
    oracle::Session session;
    EXPECT_FALSE(shell::runLogonDialog(session));
    EXPECT_FALSE(QFile::exists(file));
    // One question was asked, and its text is the one createDatabaseQuestion builds for that path.
    ASSERT_EQ(dialogs.texts(QStringLiteral("confirm")).size(), 1);
    EXPECT_EQ(dialogs.texts(QStringLiteral("confirm")).front(),
              QString::fromStdString(shell::createDatabaseQuestion(file.toStdString())));
    // After the refusal, the dialog shown again is preset with the database name the user typed.
    ASSERT_TRUE(dialogs.lastLogonRequest().has_value());
    EXPECT_EQ(dialogs.lastLogonRequest()->preset.database, file.toStdString());

    // Agreed: the database is made and the session logged on to it.
    dialogs.queueLogon(params);
    dialogs.queueConfirm(true);
    // The same session object is reused; with "yes" the file is made and the logon to it succeeds.
    EXPECT_TRUE(shell::runLogonDialog(session));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(session.connected());
    session.logOff();
    // The earlier dialog service is put back, so tests that run later in this executable do not
    // get these scripted answers.
    shell::installDialogs(std::move(previous));
}
