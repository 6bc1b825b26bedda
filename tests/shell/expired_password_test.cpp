// A logon to an account whose password has expired asks for a new one.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "oracle/script.h"
#include "oracle/session.h"
#include "shell/logic/oracle_logon.h"
#include "shell/logic/scripted_dialogs.h"
#include "support/temp_program_folder.h"

using namespace orv;

TEST(ExpiredPassword, TheLogonAsksForANewPasswordAndKeepsIt) {
    test::TempProgramFolder folder;
    config::ProgramFolder::setPath(folder.path());
    // A demo database of its own, made at the first logon: SCOTT's password expires in it.
    config::LocalDatabaseSettings local;
    local.file = folder.file(QStringLiteral("demo.odb"));
    drivers::useLocalDatabase(local);
    const QString file = local.file;
    oracle::LogonParams scott{"scott", "tiger", file.toStdString()};
    {
        oracle::Session system;
        system.setLogonUsername("system");
        system.setLogonPassword("manager");
        system.setLogonDatabase("");  // the default database: made now
        system.logOn();
        oracle::Script script(&system);
        script.lines() = {"ALTER USER SCOTT PASSWORD EXPIRE;"};
        script.execute();
    }
    auto scripted = std::make_unique<shell::ScriptedDialogs>();
    shell::ScriptedDialogs& dialogs = *scripted;
    auto previous = shell::installDialogs(std::move(scripted));

    // The prompt cancelled: ORA-28001 is reported and the logon dialog comes back.
    dialogs.queueLogon(scott);
    dialogs.queueNewPassword(std::nullopt);
    dialogs.queueLogon(std::nullopt);
    oracle::Session session;
    EXPECT_FALSE(shell::runLogonDialog(session));
    ASSERT_EQ(dialogs.texts(QStringLiteral("newPassword")).size(), 1);
    EXPECT_EQ(dialogs.texts(QStringLiteral("newPassword")).front(),
              QStringLiteral("La contraseña de SCOTT ha caducado.\nEscriba la nueva contraseña:"));
    ASSERT_EQ(dialogs.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(dialogs.texts(QStringLiteral("error")).front().startsWith(QStringLiteral("ORA-28001")));

    // A new password given: the logon changes it and goes on.
    dialogs.queueLogon(scott);
    dialogs.queueNewPassword(QStringLiteral("nueva"));
    EXPECT_TRUE(shell::runLogonDialog(session));
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.connectedUser(), "SCOTT");
    EXPECT_EQ(session.logonPassword(), "nueva");
    session.logOff();

    // The old password is refused from now on; the new one is enough.
    session.setLogonPassword("tiger");
    EXPECT_THROW(session.logOn(), oracle::OracleError);
    session.setLogonPassword("nueva");
    session.logOn();
    EXPECT_TRUE(session.connected());
    session.logOff();
    shell::installDialogs(std::move(previous));
    local.file = test::sharedDemoDatabasePath();
    drivers::useLocalDatabase(local);
}
