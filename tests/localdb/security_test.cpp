// Users, profiles, tablespaces and roles of the local database: the texts
// the security builders send, the dictionary rows they leave, and the rules
// of logging on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/session/session_registry.h"
#include "scott_database_test.h"
#include "support/temp_program_folder.h"

namespace orv::localdb {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class SecurityTest : public ScottDatabaseTest {
  protected:
    // Runs the statement on the fixture's SYS connection and returns each row's values as strings.
    // A SQL NULL is compared as "<null>", as the expectations below show.
    Rows sysRows(const std::string& sql) { return rowsOf(*sys, sql); }
    int sysError(const std::string& sql) { return errorOf(*sys, sql).code(); }
    // Opens a new connection to the same file as the fixture, so every logon rule is checked
    // against the accounts SYS has just changed. The caller owns the returned connection, and a
    // refused logon arrives as a thrown OracleError.
    std::unique_ptr<oracle::Connection> logon(const std::string& user, const std::string& password,
                                              oracle::ConnectAs as = oracle::ConnectAs::Normal) {
        return connect({user, password, path, as});
    }
    // Turns a logon into a number: the refusal's error code, or 0 when it connects. The connection
    // is discarded at once, so each successful call opens and closes its own session.
    int logonError(const std::string& user, const std::string& password,
                   oracle::ConnectAs as = oracle::ConnectAs::Normal) {
        try {
            logon(user, password, as);
        } catch (const oracle::OracleError& e) {
            return e.code();
        }
        return 0;
    }
    // Reads or writes the file under the engine, as another program would:
    // the way to date a lock back or to look at the count of failed logons.
    std::string fileValue(const std::string& sql) {
        sqlite3* db = nullptr;
        std::string value = "<none>";
        // Closing runs whether or not the open succeeded, because a failed sqlite3_open can still
        // hand back a handle that must be released; closing a null handle does nothing.
        if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // Finalizing a null statement is a no-op, so this one call also covers a failed
            // prepare.
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }
    std::string failedCount(const std::string& user) {
        return fileValue("SELECT LCOUNT FROM \"SYS.USER$\" WHERE NAME = '" + user + "'");
    }
    // An account with CONNECT under a profile of the given password limits.
    void createAccount(const std::string& user, const std::string& limits) {
        // The profile is named P_<user>, so each account gets a profile of its own and cases never
        // share limits. Calling this twice for one user meets an existing profile, which the
        // profile test shows is refused with 2379.
        run(*sys, "CREATE PROFILE P_" + user + " LIMIT " + limits);
        // The good password is always "clave", which is the password every logon case treats as
        // right.
        run(*sys, "CREATE USER " + user + " IDENTIFIED BY clave PROFILE P_" + user);
        run(*sys, "GRANT CONNECT TO " + user);
    }
    // Reduces LOCK_DATE to 'yes' or 'no', so cases compare the lock state without depending on the
    // clock.
    Rows lockColumns(const std::string& user) {
        return sysRows(
            "SELECT ACCOUNT_STATUS, CASE WHEN LOCK_DATE IS NULL THEN 'no' ELSE 'yes' END"
            " FROM DBA_USERS WHERE USERNAME = '" +
            user + "'");
    }
};

// The user builder's text, line by line as it writes it (tab width 2).
TEST_F(SecurityTest, UserBuilderTextsLeaveTheirRows) {
    // user holds the one expected DBA_USERS row. quotas is empty when the text has no QUOTA
    // clause, because then DBA_TS_QUOTAS has no row for ANA.
    struct Case {
        std::string sql;
        Rows user;  // ACCOUNT_STATUS, DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE, PROFILE, AUTHENTICATION_TYPE,
                    // PASSWORD
        Rows quotas;  // TABLESPACE_NAME, MAX_BYTES
    };
    // The second case names LIMITADO in its PROFILE clause, so the profile must exist first; an
    // unknown profile is refused with 2380, as the next test shows.
    run(*sys, "CREATE PROFILE LIMITADO LIMIT SESSIONS_PER_USER 2");
    // Quotas are stored in bytes: 10M is 10 × 1048576 = 10485760, 512K is 524288, and UNLIMITED is
    // -1. PASSWORD EXPIRE together with ACCOUNT LOCK gives "EXPIRED & LOCKED". A password account
    // shows a NULL PASSWORD column, while IDENTIFIED EXTERNALLY shows EXTERNAL in both the type
    // and the password columns.
    const std::vector<Case> cases = {
        {"CREATE USER ANA\n  IDENTIFIED BY clave\n  DEFAULT TABLESPACE USERS\n  TEMPORARY TABLESPACE TEMP;",
         {{"OPEN", "USERS", "TEMP", "DEFAULT", "PASSWORD", "<null>"}},
         {}},
        {"CREATE USER ANA\n  IDENTIFIED BY clave\n  DEFAULT TABLESPACE USERS\n  TEMPORARY TABLESPACE TEMP\n"
         "  QUOTA 10M ON USERS\n  PROFILE LIMITADO\n  PASSWORD EXPIRE\n  ACCOUNT LOCK",
         {{"EXPIRED & LOCKED", "USERS", "TEMP", "LIMITADO", "PASSWORD", "<null>"}},
         {{"USERS", "10485760"}}},
        {"CREATE USER ANA\n  IDENTIFIED EXTERNALLY\n  DEFAULT TABLESPACE SYSAUX\n  TEMPORARY TABLESPACE "
         "TEMP\n"
         "  QUOTA UNLIMITED ON SYSAUX\n  ACCOUNT LOCK",
         {{"LOCKED", "SYSAUX", "TEMP", "DEFAULT", "EXTERNAL", "EXTERNAL"}},
         {{"SYSAUX", "-1"}}},
        {"CREATE USER ANA\n  IDENTIFIED BY clave\n  DEFAULT TABLESPACE USERS\n  TEMPORARY TABLESPACE TEMP\n"
         "  QUOTA 512K ON USERS\n  PASSWORD EXPIRE",
         {{"EXPIRED", "USERS", "TEMP", "DEFAULT", "PASSWORD", "<null>"}},
         {{"USERS", "524288"}}},
    };
    // Each case creates ANA and drops her at the end, so the next case can reuse the name without
    // the duplicate-user error 1920.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::string sql = c.sql;
        // Only the first case ends in the builder's ';', and it is removed before the text is run;
        // the other cases pass through unchanged.
        if (sql.back() == ';') sql.pop_back();
        // ASSERT rather than EXPECT: if the CREATE fails, the queries below and the DROP would
        // only add misleading failures, so the test stops here.
        ASSERT_NO_THROW(run(*sys, sql));
        EXPECT_EQ(sysRows("SELECT ACCOUNT_STATUS, DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE, PROFILE,"
                          " AUTHENTICATION_TYPE, PASSWORD FROM DBA_USERS WHERE USERNAME = 'ANA'"),
                  c.user);
        EXPECT_EQ(sysRows("SELECT TABLESPACE_NAME, MAX_BYTES FROM DBA_TS_QUOTAS WHERE USERNAME = 'ANA'"),
                  c.quotas);
        // An expired or locked account has the date it happened.
        EXPECT_EQ(sysRows("SELECT CASE WHEN ACCOUNT_STATUS LIKE '%LOCKED%' THEN LOCK_DATE IS NOT NULL ELSE"
                          " LOCK_DATE IS NULL END FROM DBA_USERS WHERE USERNAME = 'ANA'"),
                  (Rows{{"1"}}));
        // A plain DROP is enough because ANA owns no objects here; the next test shows a user with
        // objects needs CASCADE.
        run(*sys, "DROP USER ANA");
    }
}

TEST_F(SecurityTest, UserStatementErrors) {
    struct Case {
        std::string sql;
        int code;
    };
    // ANA must exist before the cases run, so that CREATE USER ANA reaches the duplicate-name
    // error 1920 rather than succeeding.
    run(*sys, "CREATE USER ANA IDENTIFIED BY clave");
    // The cases cover, in order: an unknown tablespace (959), the temporary TEMP as default
    // (12910), the permanent USERS as temporary (12911), a quota on TEMP (30041), an unknown
    // profile (2380), and trailing text after a valid clause (922).
    const std::vector<Case> cases = {
        // The builder with both password fields empty.
        {"CREATE USER BEA\n  IDENTIFIED BY \n  DEFAULT TABLESPACE USERS\n  TEMPORARY TABLESPACE TEMP", 988},
        {"CREATE USER BEA IDENTIFIED BY clave DEFAULT TABLESPACE NINGUNO", 959},
        {"CREATE USER BEA IDENTIFIED BY clave DEFAULT TABLESPACE TEMP", 12910},
        {"CREATE USER BEA IDENTIFIED BY clave TEMPORARY TABLESPACE USERS", 12911},
        {"CREATE USER BEA IDENTIFIED BY clave QUOTA 10M ON TEMP", 30041},
        {"CREATE USER BEA IDENTIFIED BY clave PROFILE NINGUNO", 2380},
        {"CREATE USER BEA IDENTIFIED BY clave DEFAULT TABLESPACE USERS FOO", 922},
        {"CREATE USER ANA IDENTIFIED BY otra", 1920},
        {"CREATE USER CONNECT IDENTIFIED BY otra", 922},
        {"ALTER USER NADIE ACCOUNT LOCK", 1918},
        {"ALTER USER ANA", 922},
        {"DROP USER NADIE", 1918},
        {"DROP USER SYS", 1940},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each statement is run twice on failure, once for the code and once for the message
        // printed beside it. This is harmless only because every case is meant to fail.
        EXPECT_EQ(sysError(c.sql), c.code) << errorOf(*sys, c.sql).message();
    }
    // None of the failed CREATE USER BEA statements left a user row behind.
    EXPECT_EQ(sysRows("SELECT COUNT(*) FROM DBA_USERS WHERE USERNAME = 'BEA'"), (Rows{{"0"}}));
    // A user with objects goes only with CASCADE.
    run(*sys, "GRANT CREATE SESSION, CREATE TABLE TO ANA");
    // The connection exists only for this one statement and is destroyed at the end of the full
    // expression.
    run(*logon("ANA", "clave"), "CREATE TABLE T (A NUMBER)");
    // ANA still owns T, so the plain DROP is refused.
    EXPECT_EQ(sysError("DROP USER ANA"), 1922);
    run(*sys, "DROP USER ANA CASCADE");
    // CASCADE removes everything ANA owned along with her.
    EXPECT_EQ(sysRows("SELECT COUNT(*) FROM DBA_OBJECTS WHERE OWNER = 'ANA'"), (Rows{{"0"}}));
}

TEST_F(SecurityTest, LogonFollowsTheAccountAndItsPrivileges) {
    run(*sys, "CREATE USER ANA IDENTIFIED BY clave");
    // The password is right; the refusal comes only from the missing CREATE SESSION privilege.
    EXPECT_EQ(logonError("ANA", "clave"), 1045);
    // Repeats the refused logon to check that the message names both the user and the missing
    // privilege.
    try {
        logon("ANA", "clave");
    } catch (const oracle::OracleError& e) {
        EXPECT_NE(e.message().find("user ANA lacks CREATE SESSION privilege; logon denied"),
                  std::string::npos)
            << e.message();
    }
    // CONNECT carries CREATE SESSION, so the same logon now succeeds.
    run(*sys, "GRANT CONNECT TO ANA");
    EXPECT_EQ(logonError("ANA", "clave"), 0);
    EXPECT_EQ(logonError("ANA", "mala"), 1017);

    run(*sys, "ALTER USER ANA ACCOUNT LOCK");
    // A locked account with the right password is refused with 28000.
    EXPECT_EQ(logonError("ANA", "clave"), 28000);
    EXPECT_EQ(logonError("ANA", "mala"), 1017);  // the password is checked first
    run(*sys, "ALTER USER ANA ACCOUNT UNLOCK");
    EXPECT_EQ(logonError("ANA", "clave"), 0);

    // An expired password with the right password is refused with 28001, not 28000, so the two
    // states can be told apart.
    run(*sys, "ALTER USER ANA PASSWORD EXPIRE");
    EXPECT_EQ(logonError("ANA", "clave"), 28001);
    // Expiring the password also records EXPIRY_DATE.
    EXPECT_EQ(sysRows("SELECT ACCOUNT_STATUS, CASE WHEN EXPIRY_DATE IS NOT NULL THEN 'Y' END FROM DBA_USERS"
                      " WHERE USERNAME = 'ANA'"),
              (Rows{{"EXPIRED", "Y"}}));
    // A new password ends the expiry.
    run(*sys, "ALTER USER ANA IDENTIFIED BY nueva");
    // The new password connects and the status returns to OPEN, as checked next.
    EXPECT_EQ(logonError("ANA", "nueva"), 0);
    EXPECT_EQ(sysRows("SELECT ACCOUNT_STATUS FROM DBA_USERS WHERE USERNAME = 'ANA'"), (Rows{{"OPEN"}}));

    // A user changes its own password without ALTER USER, but nothing else.
    auto ana = logon("ANA", "nueva");
    // ANA changes her own password with no ALTER USER privilege. From here on her password is
    // "otra", which the SYSDBA logons below use.
    EXPECT_EQ(errorOf(*ana, "ALTER USER ANA IDENTIFIED BY otra").code(), 0);
    // Any other clause on herself, such as a lock, is refused with 1031.
    EXPECT_EQ(errorOf(*ana, "ALTER USER ANA ACCOUNT LOCK").code(), 1031);
    // Changing another user's password is refused in the same way.
    EXPECT_EQ(errorOf(*ana, "ALTER USER SCOTT IDENTIFIED BY x").code(), 1031);

    // SYSDBA: SYS, or a user granted it, who then works as SYS.
    EXPECT_EQ(logonError("ANA", "otra", oracle::ConnectAs::SysDba), 1031);
    // SCOTT has no SYSOPER grant, so the right password is still refused with 1031.
    EXPECT_EQ(logonError("SCOTT", "tiger", oracle::ConnectAs::SysOper), 1031);
    // Only SYS may grant SYSDBA; SCOTT's attempt on the next line is refused.
    EXPECT_EQ(sysError("GRANT SYSDBA TO ANA"), 0);
    EXPECT_EQ(errorOf(*scott, "GRANT SYSDBA TO ANA").code(), 1031);
    // Once granted, ANA logs on as SYSDBA with her own password.
    auto admin = logon("ANA", "otra", oracle::ConnectAs::SysDba);
    // A SYSDBA session works under the name SYS, both in the connection's username and in SQL's
    // USER.
    EXPECT_EQ(admin->username(), "SYS");
    EXPECT_EQ(scalarOf(*admin, "SELECT USER FROM DUAL"), "SYS");
}

// Wrong passwords in a row lock the account for the profile's lock time; the
// logon that reaches the limit still reports the wrong password.
TEST_F(SecurityTest, FailedLogonsLockTheAccount) {
    // logons lists the attempts in order, each with the code it must give. count is the LCOUNT
    // read straight from the file after the last attempt.
    struct Case {
        std::string user;
        std::string limits;
        std::vector<std::pair<std::string, int>> logons;  // password, error (0: connected)
        Rows lock;                                        // ACCOUNT_STATUS, LOCK_DATE set
        std::string count;
    };
    // HEREDA sets no FAILED_LOGIN_ATTEMPTS, so the DIEZ account below must take its limit from the
    // DEFAULT profile.
    run(*sys, "CREATE PROFILE HEREDA LIMIT SESSIONS_PER_USER 5");  // FAILED_LOGIN_ATTEMPTS DEFAULT (10)
    // bad is a wrong password (1017). good connects. refused is the right password on a locked
    // account (28000).
    const std::pair<std::string, int> bad{"mala", 1017}, good{"clave", 0}, refused{"clave", 28000};
    // Traces: TRES locks on its third bad logon, which still answers 1017, so the fourth is
    // refused and the count ends at 3. BLOQ locks at 2, yet a third bad still answers 1017 and
    // raises the count to 3. In RESET each good logon zeroes the count, so 3 is never reached.
    // NUNCA takes twelve bad logons unlocked. UNA locks on its first.
    const std::vector<Case> cases = {
        {"TRES", "FAILED_LOGIN_ATTEMPTS 3", {bad, bad, bad, refused}, {{"LOCKED(TIMED)", "yes"}}, "3"},
        // A wrong password on a locked account says only that.
        {"BLOQ", "FAILED_LOGIN_ATTEMPTS 2", {bad, bad, bad, refused}, {{"LOCKED(TIMED)", "yes"}}, "3"},
        // A good logon starts the count again.
        {"RESET", "FAILED_LOGIN_ATTEMPTS 3", {bad, bad, good, bad, bad, good}, {{"OPEN", "no"}}, "0"},
        {"NUNCA",
         "FAILED_LOGIN_ATTEMPTS UNLIMITED",
         {bad, bad, bad, bad, bad, bad, bad, bad, bad, bad, bad, bad, good},
         {{"OPEN", "no"}},
         "0"},
        {"UNA", "FAILED_LOGIN_ATTEMPTS 1", {bad, refused}, {{"LOCKED(TIMED)", "yes"}}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // Each case builds its own user and profile, so counts and locks cannot carry over between
        // cases.
        createAccount(c.user, c.limits);
        for (const auto& [password, code] : c.logons)
            EXPECT_EQ(logonError(c.user, password), code) << password;
        // A lock made by failed logons shows as LOCKED(TIMED) with a LOCK_DATE, unlike a lock made
        // by hand.
        EXPECT_EQ(lockColumns(c.user), c.lock);
        EXPECT_EQ(failedCount(c.user), c.count);
    }

    // A profile's DEFAULT takes the DEFAULT profile's 10.
    run(*sys, "CREATE USER DIEZ IDENTIFIED BY clave PROFILE HEREDA");
    // CONNECT is granted so that a right password would connect; without it, the refusal would be
    // 1045 rather than a lock.
    run(*sys, "GRANT CONNECT TO DIEZ");
    // Nine bad logons stay below the limit of 10 taken from DEFAULT.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(logonError("DIEZ", "mala"), 1017);
    // After nine failures the account is still open with no lock date.
    EXPECT_EQ(lockColumns("DIEZ"), (Rows{{"OPEN", "no"}}));
    // The tenth bad logon reaches 10. It still answers 1017 but locks the account, so the right
    // password is refused next.
    EXPECT_EQ(logonError("DIEZ", "mala"), 1017);
    EXPECT_EQ(logonError("DIEZ", "clave"), 28000);

    // An expired password keeps its expiry under the lock.
    createAccount("CADUCA", "FAILED_LOGIN_ATTEMPTS 1");
    // The password is expired before the failed logon that locks the account.
    run(*sys, "ALTER USER CADUCA PASSWORD EXPIRE");
    // With a limit of 1, this single bad logon locks the account, and the status shows both states
    // together.
    EXPECT_EQ(logonError("CADUCA", "mala"), 1017);
    EXPECT_EQ(lockColumns("CADUCA"), (Rows{{"EXPIRED & LOCKED(TIMED)", "yes"}}));
    // Under a lock, the right password gives 28000, not the expiry's 28001.
    EXPECT_EQ(logonError("CADUCA", "clave"), 28000);

    // An unknown user leaves no trace, and SYSDBA logons are not counted.
    EXPECT_EQ(logonError("NADIE", "mala"), 1017);
    // The failed logon of an unknown user leaves no account row.
    EXPECT_EQ(sysRows("SELECT COUNT(*) FROM DBA_USERS WHERE USERNAME = 'NADIE'"), (Rows{{"0"}}));
    // Twelve bad SYSDBA logons, more than DEFAULT's 10, lock nothing: the right password connects
    // right after.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(logonError("SYS", "mala", oracle::ConnectAs::SysDba), 1017);
    EXPECT_EQ(logonError("SYS", "sys_pw", oracle::ConnectAs::SysDba), 0);
}

// A timed lock ends once PASSWORD_LOCK_TIME has passed since LOCK_DATE, or
// at ACCOUNT UNLOCK, which also starts the count again.
TEST_F(SecurityTest, TimedLockEndsAfterItsTimeOrAtUnlock) {
    // lockedAgo is applied to LOCK_DATE through SQLite's datetime(), which moves the lock into the
    // past without the test having to wait.
    struct Case {
        std::string user;
        std::string lockTime;
        std::string lockedAgo;  // a SQLite datetime modifier
        int logon;
        Rows lock;
    };
    // PASSWORD_LOCK_TIME is in days. 1/24 is 60 minutes, so HORA, moved back 61 minutes, is free,
    // while AUN, moved back 50 minutes, is still locked. 1 is 24 hours, so DIA, moved back 25
    // hours, is free. UNLIMITED never ends, even after 3000 days.
    const std::vector<Case> cases = {
        {"HORA", "1/24", "-61 minutes", 0, {{"OPEN", "no"}}},
        {"AUN", "1/24", "-50 minutes", 28000, {{"LOCKED(TIMED)", "yes"}}},
        {"DIA", "1", "-25 hours", 0, {{"OPEN", "no"}}},
        {"SIEMPRE", "UNLIMITED", "-3000 days", 28000, {{"LOCKED(TIMED)", "yes"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // A limit of 2 means the two bad logons below lock the account.
        createAccount(c.user, "FAILED_LOGIN_ATTEMPTS 2 PASSWORD_LOCK_TIME " + c.lockTime);
        EXPECT_EQ(logonError(c.user, "mala"), 1017);
        EXPECT_EQ(logonError(c.user, "mala"), 1017);
        // Confirms the lock is in force before its date is moved.
        EXPECT_EQ(logonError(c.user, "clave"), 28000);
        // Writes the earlier lock date into the file directly; the engine reads LOCK_DATE again on
        // the next logon.
        fileValue("UPDATE \"SYS.USER$\" SET LOCK_DATE = datetime(LOCK_DATE, '" + c.lockedAgo +
                  "') WHERE NAME = '" + c.user + "'");
        // A lock whose time has passed is cleared by the logon itself, which then connects and
        // leaves the status OPEN with no lock date.
        EXPECT_EQ(logonError(c.user, "clave"), c.logon);
        EXPECT_EQ(lockColumns(c.user), c.lock);
    }
    // Once the time has passed, the account has its full count of attempts again.
    EXPECT_EQ(logonError("HORA", "mala"), 1017);
    // HORA's count was 2 when it locked. The bad logon just before would have locked it again had
    // the count not restarted, so this good logon shows that it did.
    EXPECT_EQ(logonError("HORA", "clave"), 0);

    // SIEMPRE's lock never ends by time, so it ends only here.
    run(*sys, "ALTER USER SIEMPRE ACCOUNT UNLOCK");
    EXPECT_EQ(lockColumns("SIEMPRE"), (Rows{{"OPEN", "no"}}));
    // Unlocking zeroes the stored count as well.
    EXPECT_EQ(failedCount("SIEMPRE"), "0");
    // With the count at 0, one bad logon against a limit of 2 does not lock the account again.
    EXPECT_EQ(logonError("SIEMPRE", "mala"), 1017);
    EXPECT_EQ(logonError("SIEMPRE", "clave"), 0);
    // A lock by hand is no timed lock: it waits for ACCOUNT UNLOCK.
    run(*sys, "ALTER USER DIA ACCOUNT LOCK");
    // Moves the lock back 30 days, far past DIA's one-day lock time.
    fileValue("UPDATE \"SYS.USER$\" SET LOCK_DATE = datetime(LOCK_DATE, '-30 days') WHERE NAME = 'DIA'");
    // The lock made by hand ignores the lock time, so the account stays refused.
    EXPECT_EQ(logonError("DIA", "clave"), 28000);
    // The status is LOCKED without (TIMED), which is how a lock by hand is told apart from one
    // made by failed logons.
    EXPECT_EQ(lockColumns("DIA"), (Rows{{"LOCKED", "yes"}}));
}

// A file made before failed logons were counted gets the count on first need.
TEST_F(SecurityTest, FileWithoutTheCountLearnsIt) {
    // A limit of 2, so the two bad logons below must lock ANA.
    createAccount("ANA", "FAILED_LOGIN_ATTEMPTS 2");
    fileValue("ALTER TABLE \"SYS.USER$\" DROP COLUMN LCOUNT");
    // A good logon still works on the file without the column.
    EXPECT_EQ(logonError("ANA", "clave"), 0);
    EXPECT_EQ(logonError("ANA", "mala"), 1017);
    EXPECT_EQ(failedCount("ANA"), "1");
    EXPECT_EQ(logonError("ANA", "mala"), 1017);
    // The second bad logon reached the limit of 2, so the right password is now refused.
    EXPECT_EQ(logonError("ANA", "clave"), 28000);
}

// Another session's open transaction holds the file's write lock: a logon
// then neither waits for it nor counts against the account, and still gets
// its answer.
TEST_F(SecurityTest, BusyDatabaseAtLogonLocksNobodyOut) {
    // With a limit of 1, a single counted bad logon would lock ANA; the checks below rely on it
    // not being counted.
    createAccount("ANA", "FAILED_LOGIN_ATTEMPTS 1 PASSWORD_LOCK_TIME 1/24");
    // BEA has a limit of 2, so the next two bad logons lock her with a lock time of one hour.
    createAccount("BEA", "FAILED_LOGIN_ATTEMPTS 2 PASSWORD_LOCK_TIME 1/24");
    EXPECT_EQ(logonError("BEA", "mala"), 1017);
    EXPECT_EQ(logonError("BEA", "mala"), 1017);
    // Two hours is past the 1/24-day lock time, so BEA's lock has expired but is still stored.
    fileValue("UPDATE \"SYS.USER$\" SET LOCK_DATE = datetime(LOCK_DATE, '-2 hours') WHERE NAME = 'BEA'");
    run("CREATE TABLE T (A NUMBER)");
    // The transaction is left open on purpose, so that it keeps holding the file's write lock
    // during the logons that follow.
    run("INSERT INTO T VALUES (1)");  // left uncommitted

    // The bad logon gets its 1017 at once, with no wait for the write lock.
    EXPECT_EQ(logonError("ANA", "mala"), 1017);
    EXPECT_EQ(logonError("NADIE", "mala"), 1017);
    // The failure could not be written while the write lock was held, so the count stays 0. The
    // right password then connects despite the limit of 1.
    EXPECT_EQ(failedCount("ANA"), "0");
    EXPECT_EQ(logonError("ANA", "clave"), 0);
    // A lock whose time has passed lets the user in though it cannot be cleared yet.
    EXPECT_EQ(logonError("BEA", "clave"), 0);
    // The expired lock is still stored because clearing it needs the write lock, which is still
    // held.
    EXPECT_EQ(lockColumns("BEA"), (Rows{{"LOCKED(TIMED)", "yes"}}));

    // Ending the transaction releases the write lock, so the next logon can clear BEA's lock.
    run("COMMIT");
    EXPECT_EQ(logonError("BEA", "clave"), 0);
    // After the commit, the logon has cleared the lock: OPEN with no lock date.
    EXPECT_EQ(lockColumns("BEA"), (Rows{{"OPEN", "no"}}));
}

// The profile builder's lines: each limit padded to 27 characters.
TEST_F(SecurityTest, ProfileBuilderTextsLeaveTheirLimits) {
    // Pads each name to 27 columns. For example, "IDLE_TIME" (9 characters) gets 18 spaces. Every
    // name passed is shorter than 27; the longest, LOGICAL_READS_PER_SESSION at 25 characters,
    // gets 2.
    auto limit = [](const std::string& name, const std::string& value) {
        return "\n  " + name + std::string(27 - name.size(), ' ') + value;
    };
    // A LIMIT with no clauses still records all 16 resources, each set to DEFAULT.
    run(*sys, "CREATE PROFILE VACIO LIMIT");
    EXPECT_EQ(sysRows("SELECT COUNT(*), MIN(LIMIT), MAX(LIMIT) FROM DBA_PROFILES WHERE PROFILE = 'VACIO'"),
              (Rows{{"16", "DEFAULT", "DEFAULT"}}));

    std::string sql = "CREATE PROFILE COMPLETO LIMIT" + limit("SESSIONS_PER_USER", "UNLIMITED") +
                      limit("CPU_PER_SESSION", "1000") + limit("CPU_PER_CALL", "100") +
                      limit("CONNECT_TIME", "60") + limit("IDLE_TIME", "15") +
                      limit("LOGICAL_READS_PER_SESSION", "UNLIMITED") +
                      limit("LOGICAL_READS_PER_CALL", "500") + limit("COMPOSITE_LIMIT", "5000000") +
                      limit("PRIVATE_SGA", "15K") + limit("FAILED_LOGIN_ATTEMPTS", "3") +
                      limit("PASSWORD_LIFE_TIME", "60") + limit("PASSWORD_REUSE_TIME", "365") +
                      limit("PASSWORD_REUSE_MAX", "UNLIMITED") + limit("PASSWORD_LOCK_TIME", "1/24") +
                      limit("PASSWORD_GRACE_TIME", "DEFAULT") + limit("PASSWORD_VERIFY_FUNCTION", "NULL");
    ASSERT_NO_THROW(run(*sys, sql));
    // Rows come back in the catalog's order, kernel resources first with COMPOSITE_LIMIT leading,
    // not in the order the text gave them. Sizes and times are converted: 15K becomes 15360, and
    // 1/24 day is shown as .0416.
    EXPECT_EQ(
        sysRows("SELECT RESOURCE_NAME, RESOURCE_TYPE, LIMIT FROM DBA_PROFILES WHERE PROFILE = 'COMPLETO'"),
        (Rows{{"COMPOSITE_LIMIT", "KERNEL", "5000000"},
              {"SESSIONS_PER_USER", "KERNEL", "UNLIMITED"},
              {"CPU_PER_SESSION", "KERNEL", "1000"},
              {"CPU_PER_CALL", "KERNEL", "100"},
              {"LOGICAL_READS_PER_SESSION", "KERNEL", "UNLIMITED"},
              {"LOGICAL_READS_PER_CALL", "KERNEL", "500"},
              {"IDLE_TIME", "KERNEL", "15"},
              {"CONNECT_TIME", "KERNEL", "60"},
              {"PRIVATE_SGA", "KERNEL", "15360"},
              {"FAILED_LOGIN_ATTEMPTS", "PASSWORD", "3"},
              {"PASSWORD_LIFE_TIME", "PASSWORD", "60"},
              {"PASSWORD_REUSE_TIME", "PASSWORD", "365"},
              {"PASSWORD_REUSE_MAX", "PASSWORD", "UNLIMITED"},
              {"PASSWORD_VERIFY_FUNCTION", "PASSWORD", "NULL"},
              {"PASSWORD_LOCK_TIME", "PASSWORD", ".0416"},
              {"PASSWORD_GRACE_TIME", "PASSWORD", "DEFAULT"}}));

    // The session's limits: DEFAULT read from the DEFAULT profile.
    run(*sys, "ALTER USER SCOTT PROFILE COMPLETO");
    // Unlike DBA_PROFILES, this runs on SCOTT's session and lists only the 9 kernel limits of his
    // profile.
    EXPECT_EQ(rows("SELECT RESOURCE_NAME, LIMIT FROM USER_RESOURCE_LIMITS"),
              (Rows{{"COMPOSITE_LIMIT", "5000000"},
                    {"SESSIONS_PER_USER", "UNLIMITED"},
                    {"CPU_PER_SESSION", "1000"},
                    {"CPU_PER_CALL", "100"},
                    {"LOGICAL_READS_PER_SESSION", "UNLIMITED"},
                    {"LOGICAL_READS_PER_CALL", "500"},
                    {"IDLE_TIME", "15"},
                    {"CONNECT_TIME", "60"},
                    {"PRIVATE_SGA", "15360"}}));
    // COMPLETO left PASSWORD_GRACE_TIME at DEFAULT, so the session's view resolves it to the
    // DEFAULT profile's 7.
    EXPECT_EQ(rows("SELECT LIMIT FROM USER_PASSWORD_LIMITS WHERE RESOURCE_NAME = 'PASSWORD_GRACE_TIME'"),
              (Rows{{"7"}}));

    // One ALTER changes two limits and leaves the other fourteen as they were.
    run(*sys, "ALTER PROFILE COMPLETO LIMIT IDLE_TIME UNLIMITED SESSIONS_PER_USER 4");
    // The rows are ordered by resource name, so IDLE_TIME comes before SESSIONS_PER_USER.
    EXPECT_EQ(sysRows("SELECT LIMIT FROM DBA_PROFILES WHERE PROFILE = 'COMPLETO' AND RESOURCE_NAME IN"
                      " ('IDLE_TIME', 'SESSIONS_PER_USER') ORDER BY RESOURCE_NAME"),
              (Rows{{"UNLIMITED"}, {"4"}}));

    struct Case {
        std::string sql;
        int code;
    };
    // Cases in order: a profile name already in use (2379); the same resource given twice (2376);
    // a session limit of 0 or a fraction (2377); an unknown verify function (7443); an unknown
    // profile in ALTER or DROP (2380); DEFAULT, which cannot be dropped (2381); COMPLETO, still
    // assigned to SCOTT, without CASCADE (2382).
    const std::vector<Case> errors = {
        {"CREATE PROFILE COMPLETO LIMIT IDLE_TIME 5", 2379},
        {"CREATE PROFILE OTRO LIMIT IDLE_TIME 5 IDLE_TIME 6", 2376},
        {"CREATE PROFILE OTRO LIMIT SESSIONS_PER_USER 0", 2377},
        {"CREATE PROFILE OTRO LIMIT SESSIONS_PER_USER 1.5", 2377},
        {"CREATE PROFILE OTRO LIMIT PASSWORD_VERIFY_FUNCTION NO_EXISTE", 7443},
        {"ALTER PROFILE NADIE LIMIT IDLE_TIME 5", 2380},
        {"DROP PROFILE NADIE", 2380},
        {"DROP PROFILE DEFAULT", 2381},
        {"DROP PROFILE COMPLETO", 2382},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(sysError(c.sql), c.code) << errorOf(*sys, c.sql).message();
    }
    // CASCADE moves SCOTT back to DEFAULT before the profile goes, as the next check shows.
    run(*sys, "DROP PROFILE COMPLETO CASCADE");
    EXPECT_EQ(sysRows("SELECT PROFILE FROM DBA_USERS WHERE USERNAME = 'SCOTT'"), (Rows{{"DEFAULT"}}));
    EXPECT_EQ(sysRows("SELECT COUNT(*) FROM DBA_PROFILES WHERE PROFILE = 'COMPLETO'"), (Rows{{"0"}}));
}

TEST_F(SecurityTest, DefaultProfileHasOracleLimits) {
    // Of the seven password limits of DEFAULT, FAILED_LOGIN_ATTEMPTS 10 and PASSWORD_LOCK_TIME 1
    // are what the logon tests above rely on.
    EXPECT_EQ(sysRows("SELECT RESOURCE_NAME, LIMIT FROM DBA_PROFILES WHERE PROFILE = 'DEFAULT'"
                      " AND RESOURCE_TYPE = 'PASSWORD'"),
              (Rows{{"FAILED_LOGIN_ATTEMPTS", "10"},
                    {"PASSWORD_LIFE_TIME", "180"},
                    {"PASSWORD_REUSE_TIME", "UNLIMITED"},
                    {"PASSWORD_REUSE_MAX", "UNLIMITED"},
                    {"PASSWORD_VERIFY_FUNCTION", "NULL"},
                    {"PASSWORD_LOCK_TIME", "1"},
                    {"PASSWORD_GRACE_TIME", "7"}}));
    // All 9 kernel limits of DEFAULT are UNLIMITED.
    EXPECT_EQ(
        sysRows("SELECT COUNT(*) FROM DBA_PROFILES WHERE PROFILE = 'DEFAULT' AND RESOURCE_TYPE = 'KERNEL'"
                " AND LIMIT = 'UNLIMITED'"),
        (Rows{{"9"}}));
    // The password lasts what the profile says.
    EXPECT_EQ(rows("SELECT ROUND(EXPIRY_DATE - CREATED) FROM USER_USERS"), (Rows{{"180"}}));
}

// The tablespace builder's six forms (tab width 2, start values), and the
// rows each leaves. Files are recorded, never created.
TEST_F(SecurityTest, TablespaceBuilderTextsLeaveTheirRows) {
    // files holds the one DBA_DATA_FILES row each case must leave. BYTES comes from SIZE, and
    // MAXBYTES is 0 unless AUTOEXTEND is on.
    struct Case {
        std::string sql;
        Rows tablespace;  // STATUS, CONTENTS, LOGGING, EXTENT_MANAGEMENT, ALLOCATION_TYPE, INITIAL_EXTENT,
                          // NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, MIN_EXTLEN, SEGMENT_SPACE_MANAGEMENT
        Rows files;       // FILE_NAME, BYTES, AUTOEXTENSIBLE, MAXBYTES, INCREMENT_BY
    };
    // A relative name, which is checked after each case to confirm no such file was made on disk.
    const std::string file = "nuevo01.dbf";
    // Sizes are in bytes with K as 1024: 500K becomes 512000, INITIAL 10K becomes 10240, NEXT 50K
    // becomes 51200, and MAXSIZE 10M becomes 10485760. A DATAFILE without SIZE records 104857600.
    // UNIFORM SIZE 128K sets the initial, next and minimum extent lengths alike to 131072.
    const std::vector<Case> cases = {
        {"CREATE TABLESPACE NUEVO\n  DATAFILE '" + file +
             "' SIZE 500K\n  NOLOGGING\n  DEFAULT STORAGE (INITIAL 10K NEXT 50K)\n  MINEXTENTS 1 MAXEXTENTS "
             "200\n"
             "  ONLINE\n  PERMANENT",
         {{"ONLINE", "PERMANENT", "NOLOGGING", "LOCAL", "SYSTEM", "10240", "51200", "1", "200", "65536",
           "AUTO"}},
         {{file, "512000", "NO", "0", "0"}}},
        {"CREATE TABLESPACE NUEVO\n  DATAFILE '" + file +
             "' SIZE 500K REUSE\n  AUTOEXTEND ON NEXT 50K MAXSIZE 10M\n  NOLOGGING\n  ONLINE\n  PERMANENT",
         {{"ONLINE", "PERMANENT", "NOLOGGING", "LOCAL", "SYSTEM", "65536", "<null>", "1", "2147483645",
           "65536", "AUTO"}},
         {{file, "512000", "YES", "10485760", "6"}}},
        {"CREATE TABLESPACE NUEVO\n  DATAFILE '" + file +
             "' SIZE 500K\n  MINIMUM EXTENT 64K\n  LOGGING\n  DEFAULT STORAGE (INITIAL 10K NEXT 50K)\n  "
             "OFFLINE\n"
             "  PERMANENT",
         {{"OFFLINE", "PERMANENT", "LOGGING", "LOCAL", "SYSTEM", "10240", "51200", "1", "2147483645", "65536",
           "AUTO"}},
         {{file, "512000", "NO", "0", "0"}}},
        {"CREATE TABLESPACE NUEVO DATAFILE '" + file +
             "' SIZE 500K\n  ONLINE\n  PERMANENT\n  EXTENT MANAGEMENT LOCAL UNIFORM SIZE 128K\n  NOLOGGING",
         {{"ONLINE", "PERMANENT", "NOLOGGING", "LOCAL", "UNIFORM", "131072", "131072", "1", "2147483645",
           "131072", "AUTO"}},
         {{file, "512000", "NO", "0", "0"}}},
        {"CREATE TABLESPACE NUEVO\n  DATAFILE '" + file + "'\n  LOGGING\n  ONLINE\n  PERMANENT",
         {{"ONLINE", "PERMANENT", "LOGGING", "LOCAL", "SYSTEM", "65536", "<null>", "1", "2147483645", "65536",
           "AUTO"}},
         {{file, "104857600", "NO", "0", "0"}}},
        {"CREATE TABLESPACE NUEVO DATAFILE '" + file +
             "' SIZE 10M EXTENT MANAGEMENT DICTIONARY SEGMENT SPACE MANAGEMENT MANUAL",
         {{"ONLINE", "PERMANENT", "LOGGING", "DICTIONARY", "USER", "40960", "40960", "1", "505", "65536",
           "MANUAL"}},
         {{file, "10485760", "NO", "0", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // ASSERT, so a failed CREATE does not leave the later cases to fail on the name NUEVO.
        ASSERT_NO_THROW(run(*sys, c.sql));
        EXPECT_EQ(
            sysRows("SELECT STATUS, CONTENTS, LOGGING, EXTENT_MANAGEMENT, ALLOCATION_TYPE, INITIAL_EXTENT,"
                    " NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, MIN_EXTLEN, SEGMENT_SPACE_MANAGEMENT"
                    " FROM DBA_TABLESPACES WHERE TABLESPACE_NAME = 'NUEVO'"),
            c.tablespace);
        EXPECT_EQ(
            sysRows("SELECT FILE_NAME, BYTES, AUTOEXTENSIBLE, MAXBYTES, INCREMENT_BY FROM DBA_DATA_FILES"
                    " WHERE TABLESPACE_NAME = 'NUEVO'"),
            c.files);
        // The tablespace records the file but creates nothing on disk.
        EXPECT_FALSE(std::filesystem::exists(file));
        // Dropping between cases frees both the name NUEVO and the file name, which would
        // otherwise be refused as duplicates (1543 and 1537 in the next test).
        run(*sys, "DROP TABLESPACE NUEVO");
    }

    // Type 4: a temporary tablespace, with a tempfile.
    run(*sys,
        "CREATE TEMPORARY TABLESPACE TEMPORAL TEMPFILE 'temporal01.dbf'\n"
        "  EXTENT MANAGEMENT LOCAL UNIFORM SIZE 128K");
    // A temporary tablespace is NOLOGGING and takes the UNIFORM size given.
    EXPECT_EQ(sysRows("SELECT CONTENTS, LOGGING, ALLOCATION_TYPE, INITIAL_EXTENT FROM DBA_TABLESPACES"
                      " WHERE TABLESPACE_NAME = 'TEMPORAL'"),
              (Rows{{"TEMPORARY", "NOLOGGING", "UNIFORM", "131072"}}));
    // A tempfile is listed in DBA_TEMP_FILES, not in DBA_DATA_FILES.
    EXPECT_EQ(sysRows("SELECT FILE_NAME, STATUS FROM DBA_TEMP_FILES WHERE TABLESPACE_NAME = 'TEMPORAL'"),
              (Rows{{"temporal01.dbf", "ONLINE"}}));
    // USER_TABLESPACES lists every tablespace, for the user builder's lists.
    EXPECT_EQ(rows("SELECT TABLESPACE_NAME FROM USER_TABLESPACES"),
              (Rows{{"SYSTEM"}, {"SYSAUX"}, {"UNDOTBS1"}, {"TEMP"}, {"USERS"}, {"TEMPORAL"}}));
    // TEMPORAL is accepted as a temporary tablespace, whereas a permanent one is refused with
    // 12911.
    run(*sys, "CREATE USER ANA IDENTIFIED BY clave TEMPORARY TABLESPACE TEMPORAL");
    EXPECT_EQ(sysRows("SELECT TEMPORARY_TABLESPACE FROM DBA_USERS WHERE USERNAME = 'ANA'"),
              (Rows{{"TEMPORAL"}}));
}

TEST_F(SecurityTest, TablespacesAreAlteredAndDropped) {
    run(*sys, "CREATE TABLESPACE DATOS DATAFILE 'datos01.dbf' SIZE 1M");
    struct Case {
        std::string sql;
        Rows row;  // TABLESPACE_NAME, STATUS, LOGGING, number of files
    };
    // LIKE 'DATOS%' keeps matching the tablespace after it is renamed to DATOS2. The subquery
    // counts its data files.
    const std::string query =
        "SELECT t.TABLESPACE_NAME, t.STATUS, t.LOGGING, (SELECT COUNT(*) FROM DBA_DATA_FILES f"
        " WHERE f.TABLESPACE_NAME = t.TABLESPACE_NAME) FROM DBA_TABLESPACES t WHERE t.TABLESPACE_NAME LIKE "
        "'DATOS%'";
    // The cases build on each other, so each row shows every change before it. READ WRITE returns
    // the status to ONLINE, NOLOGGING survives the rename, and the second file stays throughout.
    const std::vector<Case> cases = {
        {"ALTER TABLESPACE DATOS ADD DATAFILE 'datos02.dbf' SIZE 2M AUTOEXTEND ON",
         {{"DATOS", "ONLINE", "LOGGING", "2"}}},
        {"ALTER TABLESPACE DATOS OFFLINE NORMAL", {{"DATOS", "OFFLINE", "LOGGING", "2"}}},
        {"ALTER TABLESPACE DATOS ONLINE", {{"DATOS", "ONLINE", "LOGGING", "2"}}},
        {"ALTER TABLESPACE DATOS READ ONLY", {{"DATOS", "READ ONLY", "LOGGING", "2"}}},
        {"ALTER TABLESPACE DATOS READ WRITE", {{"DATOS", "ONLINE", "LOGGING", "2"}}},
        {"ALTER TABLESPACE DATOS NOLOGGING", {{"DATOS", "ONLINE", "NOLOGGING", "2"}}},
        {"ALTER TABLESPACE DATOS RENAME TO DATOS2", {{"DATOS2", "ONLINE", "NOLOGGING", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_NO_THROW(run(*sys, c.sql));
        EXPECT_EQ(sysRows(query), c.row);
    }
    // A table in the tablespace keeps it from going without INCLUDING CONTENTS.
    run("CREATE TABLE EN_DATOS (A NUMBER) TABLESPACE DATOS2");
    struct Error {
        std::string sql;
        int code;
    };
    // Cases in order: a name in use (1543); datos01.dbf already recorded for DATOS2 (1537); an
    // empty file name (2236); no DATAFILE (2199); trailing text (2180); DATAFILE in place of
    // TEMPFILE (905); an unknown tablespace (959); taking SYSTEM offline (1541); an unknown clause
    // (2142); renaming onto USERS (2154); dropping SYSTEM (1550); dropping DATOS2 while it holds
    // EN_DATOS (1549).
    const std::vector<Error> errors = {
        {"CREATE TABLESPACE DATOS2 DATAFILE 'otro.dbf' SIZE 1M", 1543},
        {"CREATE TABLESPACE OTRO DATAFILE 'datos01.dbf' SIZE 1M", 1537},
        {"CREATE TABLESPACE OTRO DATAFILE '' SIZE 1M", 2236},
        {"CREATE TABLESPACE OTRO", 2199},
        {"CREATE TABLESPACE OTRO DATAFILE 'otro.dbf' SIZE 1M FOO", 2180},
        {"CREATE TEMPORARY TABLESPACE OTRO DATAFILE 'otro.dbf' SIZE 1M", 905},
        {"ALTER TABLESPACE NADA ONLINE", 959},
        {"ALTER TABLESPACE SYSTEM OFFLINE", 1541},
        {"ALTER TABLESPACE DATOS2 FOO", 2142},
        {"ALTER TABLESPACE DATOS2 RENAME TO USERS", 2154},
        {"DROP TABLESPACE NADA", 959},
        {"DROP TABLESPACE SYSTEM", 1550},
        {"DROP TABLESPACE DATOS2", 1549},
    };
    for (const Error& c : errors) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(sysError(c.sql), c.code) << errorOf(*sys, c.sql).message();
    }
    // The full clause removes EN_DATOS along with the tablespace and both of its file records.
    run(*sys, "DROP TABLESPACE DATOS2 INCLUDING CONTENTS AND DATAFILES CASCADE CONSTRAINTS");
    EXPECT_EQ(sysRows(query), Rows{});
    // The table went with the tablespace, so selecting from it now gives 942.
    EXPECT_EQ(errorOf("SELECT * FROM EN_DATOS").code(), 942);
    // Neither datos01.dbf nor datos02.dbf is still recorded.
    EXPECT_EQ(sysRows("SELECT COUNT(*) FROM DBA_DATA_FILES WHERE FILE_NAME LIKE 'datos0%'"), (Rows{{"0"}}));
}

TEST_F(SecurityTest, RolesAreCreatedGrantedAndDropped) {
    // The built-in roles need no password.
    EXPECT_EQ(
        sysRows("SELECT ROLE, PASSWORD_REQUIRED FROM DBA_ROLES WHERE ROLE IN ('CONNECT', 'RESOURCE', 'DBA')"),
        (Rows{{"CONNECT", "NO"}, {"RESOURCE", "NO"}, {"DBA", "NO"}}));
    run(*sys, "CREATE ROLE LECTOR");
    // A role with a password is recorded with PASSWORD_REQUIRED YES and AUTHENTICATION_TYPE
    // PASSWORD.
    run(*sys, "CREATE ROLE CLAVE IDENTIFIED BY secreto");
    EXPECT_EQ(sysRows("SELECT ROLE, PASSWORD_REQUIRED, AUTHENTICATION_TYPE FROM DBA_ROLES"
                      " WHERE ROLE IN ('LECTOR', 'CLAVE') ORDER BY ROLE"),
              (Rows{{"CLAVE", "YES", "PASSWORD"}, {"LECTOR", "NO", "NONE"}}));
    // NOT IDENTIFIED removes the role's password requirement.
    run(*sys, "ALTER ROLE CLAVE NOT IDENTIFIED");
    EXPECT_EQ(sysRows("SELECT PASSWORD_REQUIRED FROM DBA_ROLES WHERE ROLE = 'CLAVE'"), (Rows{{"NO"}}));

    // Builds a chain: LECTOR inside CLAVE, and CLAVE granted to SCOTT with the admin option.
    run(*sys, "GRANT CREATE VIEW, CREATE SEQUENCE TO LECTOR");
    run(*sys, "GRANT LECTOR TO CLAVE");
    run(*sys, "GRANT CLAVE TO SCOTT WITH ADMIN OPTION");
    // SCOTT's existing session sees the new grant. LECTOR is enabled through CLAVE even though it
    // was never granted to him directly.
    EXPECT_EQ(rows("SELECT ROLE FROM SESSION_ROLES WHERE ROLE IN ('CLAVE', 'LECTOR') ORDER BY ROLE"),
              (Rows{{"CLAVE"}, {"LECTOR"}}));
    // Only direct grants are listed, so LECTOR is absent here.
    EXPECT_EQ(
        rows("SELECT GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE FROM USER_ROLE_PRIVS ORDER BY GRANTED_ROLE"),
        (Rows{{"CLAVE", "YES", "YES"}, {"CONNECT", "NO", "YES"}, {"RESOURCE", "NO", "YES"}}));
    // SCOTT can see LECTOR's privileges because the role is enabled in his session.
    EXPECT_EQ(rows("SELECT ROLE, PRIVILEGE FROM ROLE_SYS_PRIVS WHERE ROLE = 'LECTOR' ORDER BY PRIVILEGE"),
              (Rows{{"LECTOR", "CREATE SEQUENCE"}, {"LECTOR", "CREATE VIEW"}}));
    EXPECT_EQ(rows("SELECT ROLE, GRANTED_ROLE FROM ROLE_ROLE_PRIVS WHERE ROLE = 'CLAVE'"),
              (Rows{{"CLAVE", "LECTOR"}}));
    // A role that is not a default role is not enabled.
    run(*sys, "ALTER USER SCOTT DEFAULT ROLE ALL EXCEPT CLAVE");
    // With CLAVE no longer a default role, LECTOR goes too, since SCOTT reaches it only through
    // CLAVE.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SESSION_ROLES WHERE ROLE IN ('CLAVE', 'LECTOR')"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT DEFAULT_ROLE FROM USER_ROLE_PRIVS WHERE GRANTED_ROLE = 'CLAVE'"), (Rows{{"NO"}}));
    // DBA is not granted to SCOTT, so it cannot become one of his default roles.
    EXPECT_EQ(sysError("ALTER USER SCOTT DEFAULT ROLE DBA"), 1955);
    // Restores every role, so the grants below run with CLAVE enabled again.
    run(*sys, "ALTER USER SCOTT DEFAULT ROLE ALL");
    // The admin option lets SCOTT pass the role on.
    run(*sys, "CREATE USER ANA IDENTIFIED BY clave");
    // The admin option on CLAVE lets SCOTT grant it on.
    EXPECT_EQ(errorOf("GRANT CLAVE TO ANA").code(), 0);
    // LECTOR reaches SCOTT only through CLAVE, without the admin option, so he cannot grant it.
    EXPECT_EQ(errorOf("GRANT LECTOR TO ANA").code(), 1031);

    struct Case {
        std::string sql;
        int code;
    };
    // Cases in order: a name already used by a role or a user (1921); a grant that would loop,
    // since CLAVE holds LECTOR, or one that grants a role to itself (1934); an unknown role
    // (1919); an unknown grantee (1917).
    const std::vector<Case> errors = {
        {"CREATE ROLE LECTOR", 1921},
        {"CREATE ROLE SCOTT", 1921},
        {"GRANT CLAVE TO LECTOR", 1934},
        {"GRANT LECTOR TO LECTOR", 1934},
        {"ALTER ROLE NADA NOT IDENTIFIED", 1919},
        {"DROP ROLE NADA", 1919},
        {"GRANT LECTOR TO NADIE", 1917},
        // The whole statement is read before the names in it are looked up.
        {"GRANT SELECT ON NADA TO NADIE WITH FOO", 905},
        {"REVOKE SELECT ON NADA FROM SCOTT", 942},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(sysError(c.sql), c.code) << errorOf(*sys, c.sql).message();
    }
    // Dropping CLAVE removes its grants, and with them SCOTT's access to LECTOR.
    run(*sys, "DROP ROLE CLAVE");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SESSION_ROLES WHERE ROLE IN ('CLAVE', 'LECTOR')"), (Rows{{"0"}}));
    EXPECT_EQ(sysRows("SELECT COUNT(*) FROM DBA_ROLE_PRIVS WHERE GRANTED_ROLE = 'CLAVE'"), (Rows{{"0"}}));
}

// The session-information queries: what a CONNECT and RESOURCE user holds.
TEST_F(SecurityTest, SessionViewsOfAnOrdinaryUser) {
    // rows() runs on SCOTT's session. He holds exactly CONNECT and RESOURCE.
    EXPECT_EQ(rows("SELECT ROLE \"ROLES\" FROM SESSION_ROLES ORDER BY 1"), (Rows{{"CONNECT"}, {"RESOURCE"}}));
    // These fourteen privileges come from CONNECT and RESOURCE together, each listed once.
    Rows privileges = rows("SELECT PRIVILEGE FROM SESSION_PRIVS ORDER BY 1");
    EXPECT_EQ(privileges, (Rows{{"CREATE CLUSTER"},
                                {"CREATE DATABASE LINK"},
                                {"CREATE INDEXTYPE"},
                                {"CREATE LIBRARY"},
                                {"CREATE MATERIALIZED VIEW"},
                                {"CREATE OPERATOR"},
                                {"CREATE PROCEDURE"},
                                {"CREATE SEQUENCE"},
                                {"CREATE SESSION"},
                                {"CREATE SYNONYM"},
                                {"CREATE TABLE"},
                                {"CREATE TRIGGER"},
                                {"CREATE TYPE"},
                                {"CREATE VIEW"}}));
    // Counts only the system privileges granted to SCOTT himself, apart from those his roles
    // carry.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_SYS_PRIVS WHERE USERNAME = 'SCOTT'"), (Rows{{"5"}}));
    EXPECT_EQ(rows("SELECT USERNAME, DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE FROM USER_USERS"),
              (Rows{{"SCOTT", "USERS", "TEMP"}}));
    // The 9 kernel limits, the same count the profile test shows for USER_RESOURCE_LIMITS.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_RESOURCE_LIMITS"), (Rows{{"9"}}));
    // SYSTEM is the administrator: the DBA role, which holds every system privilege.
    run(*sys, "ALTER USER SYSTEM IDENTIFIED BY manager");
    // Logs on with the password SYS has just set.
    auto system = connect({"SYSTEM", "manager", path, oracle::ConnectAs::Normal});
    // SYSTEM holds both the DBA role and SELECT_CATALOG_ROLE.
    EXPECT_EQ(
        scalarOf(*system, "SELECT COUNT(*) FROM SESSION_ROLES WHERE ROLE IN ('DBA', 'SELECT_CATALOG_ROLE')"),
        "2");
    EXPECT_EQ(scalarOf(*system,
                       "SELECT COUNT(*) FROM SESSION_PRIVS WHERE PRIVILEGE IN ('CREATE ANY TABLE',"
                       " 'SELECT ANY DICTIONARY', 'GRANT ANY PRIVILEGE')"),
              "3");
    // Through those roles SYSTEM can read DBA_USERS.
    EXPECT_EQ(scalarOf(*system, "SELECT COUNT(*) FROM DBA_USERS WHERE USERNAME = 'SCOTT'"), "1");
}

// The database, its -wal and -shm files and the session registry hold the
// accounts' password hashes and every row: only their owner reads them.
TEST_F(SecurityTest, DatabaseFilesAreTheOwnersAlone) {
    // The -wal and -shm files exist only while a connection in WAL mode is open, so SCOTT's open
    // session is needed for them to be found.
    ASSERT_NE(scott, nullptr);
    // The registry file sits next to the database, under the path the registry derives from it.
    for (const std::string& file :
         {path, path + "-wal", path + "-shm", SessionRegistry::registryPathFor(path)}) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
        // Only the permission bits are compared. 0600 means read and write for the owner and
        // nothing for group or others.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
    }
}

// Real accounts get libsodium's interactive cost; the lighter one only when
// the environment asks for it (as this test program does).
TEST_F(SecurityTest, PasswordHashesTakeTheInteractiveCostUnlessAskedForTheLightOne) {
    // Saves the current setting so it can be put back afterwards; the test program runs with it
    // set.
    const char* setting = std::getenv(catalog_internal::kPasswordHashSetting);
    // Copied into a string because the pointer getenv returns may be invalidated by the setenv
    // calls below.
    const std::string kept = setting ? setting : "";
    ::unsetenv(catalog_internal::kPasswordHashSetting);
    // With no setting, the hash takes the interactive cost.
    const std::string interactive = catalog_internal::passwordHash("tiger");
    ::setenv(catalog_internal::kPasswordHashSetting, "cualquier otra cosa", 1);
    // A value that is not the light setting also falls back to the interactive cost.
    const std::string unknownSetting = catalog_internal::passwordHash("tiger");
    ::setenv(catalog_internal::kPasswordHashSetting, catalog_internal::kLightPasswordHash, 1);
    const std::string light = catalog_internal::passwordHash("tiger");
    // The setting is restored before any check, so the rest of the program hashes as before
    // whatever these results are.
    if (setting)
        ::setenv(catalog_internal::kPasswordHashSetting, kept.c_str(), 1);
    else
        ::unsetenv(catalog_internal::kPasswordHashSetting);

    // The encoded hash string carries its own cost parameters, so the cost used can be read from
    // the string itself.
    EXPECT_NE(interactive.find("$m=65536,t=2,"), std::string::npos) << interactive;
    EXPECT_NE(unknownSetting.find("$m=65536,t=2,"), std::string::npos) << unknownSetting;
    EXPECT_NE(light.find("$m=8,t=1,"), std::string::npos) << light;
    // A hash made at either cost verifies: an account made light still logs on.
    run(*sys, "CREATE USER HASHED IDENTIFIED BY tiger");
    // CREATE SESSION alone is enough to log on.
    run(*sys, "GRANT CREATE SESSION TO HASHED");
    EXPECT_EQ(logonError("HASHED", "tiger"), 0);
    // A wrong password against the stored hash is refused with 1017.
    EXPECT_EQ(logonError("HASHED", "lion"), 1017);
}

// The security part of the demo database: SCOTT's privileges, a second
// user with grants both ways, a role, a profile and a tablespace.
TEST_F(SecurityTest, DemoDatabaseHasUsersRolesProfileAndTablespace) {
    namespace fs = std::filesystem;
    // The demo database gets its own file in the test folder, apart from the fixture's database.
    LocalDatabaseOptions options;
    options.path = (folder / "demo.db").string();
    // These passwords are the ones the three connections below use.
    options.initialPasswords = {{"SYS", "a"}, {"SYSTEM", "b"}, {"SCOTT", "c"}};
    // The demo script is read from the Datos folder of the test's source data.
    options.demoScript = (fs::path(test::sourceDataFolder().toStdString()) / "Datos" / "demo.sql").string();
    createDemoDatabase(options);
    auto demoSys = connect({"SYS", "a", options.path, oracle::ConnectAs::SysDba});
    auto demoScott = connect({"SCOTT", "c", options.path, oracle::ConnectAs::Normal});
    auto system = connect({"SYSTEM", "b", options.path, oracle::ConnectAs::Normal});

    // The demo leaves SCOTT with exactly CONNECT and RESOURCE.
    EXPECT_EQ(rowsOf(*demoScott, "SELECT ROLE FROM SESSION_ROLES ORDER BY 1"),
              (Rows{{"CONNECT"}, {"RESOURCE"}}));
    // SYSTEM holds DBA with the admin option, so it can grant the role on.
    EXPECT_EQ(
        rowsOf(*system, "SELECT GRANTED_ROLE, ADMIN_OPTION FROM USER_ROLE_PRIVS WHERE GRANTED_ROLE = 'DBA'"),
        (Rows{{"DBA", "YES"}}));
    // ADAMS is an external account whose default tablespace and profile both come from the demo.
    EXPECT_EQ(rowsOf(*system,
                     "SELECT USERNAME, DEFAULT_TABLESPACE, PROFILE, AUTHENTICATION_TYPE FROM DBA_USERS"
                     " WHERE USERNAME = 'ADAMS'"),
              (Rows{{"ADAMS", "DATOS_APP", "APLICACION", "EXTERNAL"}}));
    EXPECT_EQ(rowsOf(*system,
                     "SELECT TABLESPACE_NAME, ALLOCATION_TYPE FROM DBA_TABLESPACES"
                     " WHERE TABLESPACE_NAME = 'DATOS_APP'"),
              (Rows{{"DATOS_APP", "UNIFORM"}}));
    EXPECT_EQ(rowsOf(*system, "SELECT FILE_NAME FROM DBA_DATA_FILES WHERE TABLESPACE_NAME = 'DATOS_APP'"),
              (Rows{{"datos_app01.dbf"}}));
    EXPECT_EQ(rowsOf(*system,
                     "SELECT LIMIT FROM DBA_PROFILES WHERE PROFILE = 'APLICACION'"
                     " AND RESOURCE_NAME = 'SESSIONS_PER_USER'"),
              (Rows{{"3"}}));
    EXPECT_EQ(rowsOf(*system, "SELECT COUNT(*) FROM DBA_ROLES WHERE ROLE = 'CONSULTA_PERSONAL'"),
              (Rows{{"1"}}));

    // SCOTT reads and adds to ADAMS's projects, and changes nothing else there.
    EXPECT_EQ(rowsOf(*demoScott, "SELECT COUNT(*) FROM ADAMS.PROYECTOS"), (Rows{{"2"}}));
    // ADAMS granted SCOTT INSERT on PROYECTOS, so this row is accepted.
    EXPECT_EQ(
        errorOf(*demoScott, "INSERT INTO ADAMS.PROYECTOS (PROYNO, NOMBRE) VALUES (3, 'Inventario')").code(),
        0);
    // DELETE was not granted and is refused with 1031.
    EXPECT_EQ(errorOf(*demoScott, "DELETE FROM ADAMS.PROYECTOS").code(), 1031);
    // Undoes the inserted row, so the project count stays as the demo left it.
    demoScott->rollback();
    EXPECT_EQ(rowsOf(*demoScott, "SELECT OWNER, TABLE_NAME, PRIVILEGE FROM USER_TAB_PRIVS_RECD ORDER BY 3"),
              (Rows{{"ADAMS", "PROYECTOS", "INSERT"}, {"ADAMS", "PROYECTOS", "SELECT"}}));
    // SCOTT granted ADAMS UPDATE on two EMP columns, which the UPDATE checks below depend on.
    EXPECT_EQ(
        rowsOf(*demoScott, "SELECT GRANTEE, COLUMN_NAME, PRIVILEGE FROM USER_COL_PRIVS_MADE ORDER BY 2"),
        (Rows{{"ADAMS", "COMM", "UPDATE"}, {"ADAMS", "SAL", "UPDATE"}}));

    // ADAMS has no password until SYS gives it one; then it reads SCOTT's
    // tables through its role and changes salaries only.
    try {
        // ADAMS is identified externally, so a password logon is refused. ADD_FAILURE is reached
        // only if connect returns.
        connect({"ADAMS", "x", options.path, oracle::ConnectAs::Normal});
        ADD_FAILURE() << "ADAMS logged on without a password";
    } catch (const oracle::OracleError& e) {
        EXPECT_EQ(e.code(), 1017);
    }
    // Giving ADAMS a password makes a password logon possible.
    run(*demoSys, "ALTER USER ADAMS IDENTIFIED BY adams_pw");
    auto adams = connect({"ADAMS", "adams_pw", options.path, oracle::ConnectAs::Normal});
    // The demo's CONSULTA_PERSONAL role is enabled alongside CONNECT and RESOURCE.
    EXPECT_EQ(rowsOf(*adams, "SELECT ROLE FROM SESSION_ROLES ORDER BY 1"),
              (Rows{{"CONNECT"}, {"CONSULTA_PERSONAL"}, {"RESOURCE"}}));
    // ADAMS reads all 14 rows of SCOTT.EMP.
    EXPECT_EQ(scalarOf(*adams, "SELECT COUNT(*) FROM SCOTT.EMP"), "14");
    // SAL is one of the columns granted for UPDATE, so the change is accepted.
    EXPECT_EQ(errorOf(*adams, "UPDATE SCOTT.EMP SET SAL = SAL + 1 WHERE EMPNO = 7369").code(), 0);
    // JOB was not granted, so the UPDATE is refused with 1031.
    EXPECT_EQ(errorOf(*adams, "UPDATE SCOTT.EMP SET JOB = 'X'").code(), 1031);
    // Undoes the salary change.
    adams->rollback();
    // BONUS was not granted to ADAMS, and it is reported as missing (942) rather than forbidden
    // (1031).
    EXPECT_EQ(errorOf(*adams, "SELECT COUNT(*) FROM SCOTT.BONUS").code(), 942);
}

}  // namespace
}  // namespace orv::localdb
