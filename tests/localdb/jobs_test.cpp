// DBMS_JOB on the local database: jobs are kept and shown as Oracle shows
// them; DBMS_JOB.RUN runs them now (job_queue_test.cpp covers their schedule).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scott_database_test.h"
#include "support/temp_program_folder.h"

namespace orv::localdb {
namespace {

using oracle::BindVariable;
using oracle::OracleError;

// Each case starts from the SCOTT database with an empty RUNS table that the jobs' WHAT blocks
// write into, so a job's work can be read back and checked.
class JobsTest : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        // The COMMIT makes the table visible to the SYS connection and to connections opened later
        // in a case, as well as to SCOTT's own.
        runAll({"CREATE TABLE RUNS (N NUMBER, AT DATE)", "COMMIT"});
    }

    // Submits a job as the access layer's DbmsJob does; gives its number.
    std::string submit(oracle::Connection& connection, const std::string& what, const std::string& nextDate,
                       const std::string& interval, bool noParse = false) {
        // JOB is bound with no value as an out parameter that SUBMIT fills; the other three carry
        // the job's text, its first run time and its interval expression.
        std::vector<BindVariable> binds = {
            {"JOB", BindVariable::Type::Integer, std::nullopt},
            {"WHAT", BindVariable::Type::String, what},
            {"NEXT_DATE", BindVariable::Type::Date, nextDate},
            {"INTERVAL", BindVariable::Type::String, interval},
        };
        // The fifth argument is no_parse. Unlike the job queue test's helper, this block has no
        // COMMIT, so the new job stays in the caller's open transaction until it commits or rolls
        // back.
        connection.execute(std::string("BEGIN DBMS_JOB.SUBMIT(:JOB, :WHAT, :NEXT_DATE, :INTERVAL, ") +
                               (noParse ? "TRUE" : "FALSE") + "); END;",
                           binds);
        // If SUBMIT raised, execute throws before this line; "<null>" appears only if it returned
        // without filling JOB.
        return binds[0].value.value_or("<null>");
    }
};

TEST_F(JobsTest, SubmittedJobShowsInTheJobViews) {
    // Job numbers start at 1 in a fresh database.
    EXPECT_EQ(submit(*scott, "INSERT INTO runs VALUES (1, SYSDATE);", "2030-01-15 10:30:00", "SYSDATE + 1"),
              "1");
    // Before the first run LAST_DATE, LAST_SEC, THIS_DATE, THIS_SEC and FAILURES are null.
    // NEXT_SEC is the time part of NEXT_DATE, and BROKEN is 'N'.
    const Rows expected = {{"1", "SCOTT", "SCOTT", "SCOTT", "<null>", "<null>", "<null>", "<null>",
                            "2030-01-15 10:30:00", "10:30:00", "0", "N", "SYSDATE + 1", "<null>",
                            "INSERT INTO runs VALUES (1, SYSDATE);", "0"}};
    const std::string columns =
        "SELECT JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, LAST_SEC, THIS_DATE, THIS_SEC, NEXT_DATE, "
        "NEXT_SEC, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT, INSTANCE FROM ";
    EXPECT_EQ(rows(columns + "USER_JOBS"), expected);
    EXPECT_EQ(rows(columns + "ALL_JOBS"), expected);
    // SYS sees nothing yet because the submit is still uncommitted in SCOTT's session.
    EXPECT_EQ(rowsOf(*sys, columns + "DBA_JOBS"), Rows{});  // not committed yet
    run("COMMIT");
    EXPECT_EQ(rowsOf(*sys, columns + "DBA_JOBS"), expected);
    // The same job is absent from SYS's USER_JOBS, because it belongs to SCOTT.
    EXPECT_EQ(rowsOf(*sys, "SELECT COUNT(*) FROM USER_JOBS"), Rows{{"0"}});
    // NLS_ENV records the submitting session's NLS settings, and these include its date format.
    EXPECT_NE(scalar("SELECT NLS_ENV FROM USER_JOBS").find("NLS_DATE_FORMAT='DD-MON-RR'"), std::string::npos);
    // The numbers go on; a rolled back submit leaves no job.
    EXPECT_EQ(submit(*scott, "NULL;", "2030-01-15 10:30:00", "null"), "2");
    // The rollback drops job 2, leaving only the committed job 1.
    run("ROLLBACK");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_JOBS"), "1");
}

TEST_F(JobsTest, RunRunsTheJobNowAndMovesItsNextDate) {
    // The IF never fires for a positive job number; it only shows that WHAT can read job and
    // assign broken.
    const std::string job = submit(*scott,
                                   "INSERT INTO runs VALUES (job, SYSDATE); "
                                   "IF job < 0 THEN broken := TRUE; END IF;",
                                   "2030-01-15 10:30:00", "TRUNC(SYSDATE) + 1");
    // RUN is called without a COMMIT, yet a second connection sees the inserted row, so RUN
    // commits the job's work on its own.
    run("BEGIN DBMS_JOB.RUN(" + job + "); END;");
    auto other = connectScott();
    EXPECT_EQ(scalarOf(*other, "SELECT COUNT(*) FROM RUNS WHERE N = " + job), "1");  // committed
    // After the run, NEXT_DATE is the interval evaluated then (TRUNC(SYSDATE) + 1, the next
    // midnight), and THIS_DATE is cleared.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_JOBS WHERE LAST_DATE IS NOT NULL AND FAILURES = 0 "
                     "AND NEXT_DATE = TRUNC(SYSDATE) + 1 AND THIS_DATE IS NULL"),
              "1");
    // A job whose interval is 'null' runs once and goes.
    const std::string once =
        submit(*scott, "INSERT INTO runs VALUES (99, SYSDATE);", "2030-01-15 10:30:00", "null");
    // With interval 'null', the run removes the job while keeping what it inserted.
    run("BEGIN DBMS_JOB.RUN(" + once + "); END;");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_JOBS WHERE JOB = " + once), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RUNS WHERE N = 99"), "1");
    // WHAT may set next_date itself.
    const std::string own =
        submit(*scott, "next_date := DATE '2040-05-06';", "2030-01-15 10:30:00", "SYSDATE + 7");
    // The assignment in WHAT wins over the SYSDATE + 7 interval.
    run("BEGIN DBMS_JOB.RUN(" + own + "); END;");
    EXPECT_EQ(scalar("SELECT TO_CHAR(NEXT_DATE, 'YYYY-MM-DD') FROM USER_JOBS WHERE JOB = " + own),
              "2040-05-06");
}

TEST_F(JobsTest, FailedRunCountsAFailureAndReportsTheError) {
    const std::string job =
        submit(*scott, "INSERT INTO runs VALUES ('x', SYSDATE);", "2030-01-15 10:30:00", "SYSDATE + 1");
    // The block spans three lines, but the error is checked only by code and message.
    OracleError e = errorOf("BEGIN\n  DBMS_JOB.RUN(" + job + ");\nEND;");
    EXPECT_EQ(e.code(), 12011);
    // rfind(..., 0) == 0 is a prefix test. ORA-12011 comes first, then the job's own cause: 'x'
    // inserted into the NUMBER column N.
    EXPECT_EQ(e.message().rfind("ORA-12011: execution of 1 jobs failed\nORA-01722: invalid number", 0), 0u)
        << e.message();
    // FAILURES is 1 and the job is not broken. NEXT_DATE stays at 10:30, and RUNS is empty because
    // the failed insert was undone.
    EXPECT_EQ(rows("SELECT FAILURES, BROKEN, TO_CHAR(NEXT_DATE, 'YYYY-MM-DD HH24:MI') FROM USER_JOBS"),
              (Rows{{"1", "N", "2030-01-15 10:30"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RUNS"), "0");
}

TEST_F(JobsTest, BrokenChangeAndRemove) {
    const std::string job = submit(*scott, "NULL;", "2030-01-15 10:30:00", "SYSDATE + 1");
    // Breaking a job moves NEXT_DATE to 4000-01-01.
    run("BEGIN DBMS_JOB.BROKEN(" + job + ", TRUE); END;");
    EXPECT_EQ(rows("SELECT BROKEN, TO_CHAR(NEXT_DATE, 'YYYY-MM-DD') FROM USER_JOBS"),
              (Rows{{"Y", "4000-01-01"}}));
    // The third argument sets the next date when the job is unbroken.
    run("BEGIN DBMS_JOB.BROKEN(" + job + ", FALSE, DATE '2031-02-03'); END;");
    EXPECT_EQ(rows("SELECT BROKEN, TO_CHAR(NEXT_DATE, 'YYYY-MM-DD') FROM USER_JOBS"),
              (Rows{{"N", "2031-02-03"}}));
    // CHANGE with a NULL next date keeps 2031-02-03; its interval is then replaced through
    // INTERVAL called with named arguments.
    run("BEGIN DBMS_JOB.CHANGE(" + job + ", 'DELETE FROM runs;', NULL, 'SYSDATE + 2'); END;");
    run("BEGIN DBMS_JOB.INTERVAL(job => " + job + ", interval => 'SYSDATE + 3'); END;");
    EXPECT_EQ(rows("SELECT WHAT, INTERVAL, TO_CHAR(NEXT_DATE, 'YYYY-MM-DD') FROM USER_JOBS"),
              (Rows{{"DELETE FROM runs;", "SYSDATE + 3", "2031-02-03"}}));
    // Committed, so SYS's session can see the job, and is still refused below.
    run("COMMIT");
    // Another user's job is no job of this session's, even for SYS.
    OracleError foreign = errorOf(*sys, "BEGIN DBMS_JOB.REMOVE(" + job + "); END;");
    EXPECT_EQ(foreign.message(),
              "ORA-23421: job number " + job + " is not a job in the job queue\nORA-06512: at line 1");
    run("BEGIN DBMS_JOB.REMOVE(" + job + "); END;");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_JOBS"), "0");
    // Once the job is removed, RUN reports the same 23421 error.
    EXPECT_EQ(errorOf("BEGIN DBMS_JOB.RUN(" + job + "); END;").code(), 23421);
}

TEST_F(JobsTest, WhatIsParsedUnlessAskedNotTo) {
    // This placeholder has code 0, so the check below fails if submit does not throw.
    OracleError e(0, "");
    try {
        submit(*scott, "no_such_thing := 1;", "2030-01-15 10:30:00", "null");
    } catch (const OracleError& error) {
        e = error;
    }
    // A WHAT that does not compile is rejected at submit as ORA-06550 wrapping PLS-00201, and no
    // job is kept.
    EXPECT_EQ(e.code(), 6550);
    EXPECT_NE(e.message().find("PLS-00201: identifier 'NO_SUCH_THING' must be declared"), std::string::npos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_JOBS"), "0");
    // With no_parse TRUE the same text is accepted. It gets number 1, so the refused submit used
    // up no number.
    EXPECT_EQ(submit(*scott, "no_such_thing := 1;", "2030-01-15 10:30:00", "null", true), "1");
    // Named arguments and the defaults: next_date SYSDATE, interval 'null'.
    std::vector<BindVariable> binds = {{"J", BindVariable::Type::Integer, std::nullopt}};
    // Named arguments may come in any order and leave next_date and interval at their defaults.
    scott->execute("BEGIN DBMS_JOB.SUBMIT(what => 'NULL;', job => :J); END;", binds);
    EXPECT_EQ(binds[0].value, "2");
    EXPECT_EQ(scalar("SELECT INTERVAL || ' ' || BROKEN || ' ' || TO_CHAR(NEXT_DATE, 'YYYY') FROM USER_JOBS "
                     "WHERE JOB = 2"),
              "null N " + scalar("SELECT TO_CHAR(SYSDATE, 'YYYY') FROM DUAL"));
}

TEST_F(JobsTest, MaterializedViewRefreshNamesTheMissingView) {
    // The lowercase qualified name comes back as quoted uppercase owner and view.
    OracleError e = errorOf("BEGIN DBMS_MVIEW.REFRESH('scott.no_view', 'C'); END;");
    EXPECT_EQ(e.code(), 12003);
    EXPECT_EQ(e.message(),
              "ORA-12003: materialized view \"SCOTT\".\"NO_VIEW\" does not exist\nORA-06512: at line 1");
}

// The demo database holds a job of SCOTT that refreshes a materialized view.
TEST_F(JobsTest, DemoDatabaseHasAJobOfScott) {
    // The demo database is built fresh in a subfolder from the demo.sql script under the source
    // data folder, with the given passwords for SYS, SYSTEM and SCOTT.
    const std::filesystem::path demoFolder = folder / "demo";
    std::filesystem::create_directories(demoFolder);
    LocalDatabaseOptions options;
    options.path = (demoFolder / "demo.db").string();
    options.initialPasswords = {{"SYS", "a"}, {"SYSTEM", "b"}, {"SCOTT", "c"}};
    options.demoScript =
        (std::filesystem::path(test::sourceDataFolder().toStdString()) / "Datos" / "demo.sql").string();
    createDemoDatabase(options);
    auto demo = connect({"SCOTT", "c", options.path, oracle::ConnectAs::Normal});
    EXPECT_EQ(
        rowsOf(*demo, "SELECT JOB, LOG_USER, PRIV_USER, SCHEMA_USER, BROKEN, NEXT_SEC, WHAT FROM USER_JOBS"),
        (Rows{
            {"1", "SCOTT", "SCOTT", "SCOTT", "N", "02:00:00", "DBMS_MVIEW.REFRESH('RESUMEN_DEPT', 'C');"}}));
    // Raising department 10's salaries makes RESUMEN_DEPT stale until job 1 refreshes it
    // completely; after the run its total equals the new sum.
    run(*demo, "UPDATE EMP SET SAL = SAL + 1000 WHERE DEPTNO = 10");
    run(*demo, "BEGIN DBMS_JOB.RUN(1); END;");
    EXPECT_EQ(scalarOf(*demo,
                       "SELECT TOTAL_SAL - (SELECT SUM(SAL) FROM EMP WHERE DEPTNO = 10) FROM RESUMEN_DEPT "
                       "WHERE DEPTNO = 10"),
              "0");
    EXPECT_EQ(scalarOf(*demo, "SELECT COUNT(*) FROM USER_JOBS WHERE LAST_DATE IS NOT NULL AND FAILURES = 0"),
              "1");
    // A job submitted afterwards takes the next number.
    std::vector<BindVariable> binds = {{"J", BindVariable::Type::Integer, std::nullopt}};
    // SUBMIT with only job and what, passed by position.
    demo->execute("BEGIN DBMS_JOB.SUBMIT(:J, 'NULL;'); END;", binds);
    EXPECT_EQ(binds[0].value, "2");
}

}  // namespace
}  // namespace orv::localdb
