// The job queue runs due jobs of a local database on sessions of its own:
// the cases fix the engine's clock, submit jobs as SCOTT and call the
// queue's run directly, then read back what the jobs did and USER_JOBS.

#include "localdb/session/job_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localdb/functions/fixed_clock.h"
#include "scott_database_test.h"

namespace orv::localdb {
namespace {

using oracle::BindVariable;

class JobQueueTest : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        at("2030-01-15 10:30:00");
        run("CREATE TABLE RUNS (N NUMBER, AT DATE)");
        run("COMMIT");
    }
    void TearDown() override {
        setFixedClock(std::nullopt);
        ScottDatabaseTest::TearDown();
    }

    static void at(const std::string& canonical) {
        DateTime now;
        readCanonical(canonical, now);
        setFixedClock(now);
    }

    std::string submit(const std::string& what, const std::string& nextDate, const std::string& interval) {
        std::vector<BindVariable> binds = {
            {"JOB", BindVariable::Type::Integer, std::nullopt},
            {"WHAT", BindVariable::Type::String, what},
            {"NEXT_DATE", BindVariable::Type::Date, nextDate},
            {"INTERVAL", BindVariable::Type::String, interval},
        };
        scott->execute("BEGIN DBMS_JOB.SUBMIT(:JOB, :WHAT, :NEXT_DATE, :INTERVAL); COMMIT; END;", binds);
        return binds[0].value.value_or("<null>");
    }

    int runDue() { return JobQueue(path).runDueJobs(); }

    // What the jobs committed, in a transaction begun after them.
    Rows seen(const std::string& sql) {
        run("COMMIT");
        return rows(sql);
    }

    // JOB|LAST_DATE|NEXT_DATE|FAILURES|BROKEN of every job, dates to the second.
    Rows jobs() {
        return seen(
            "SELECT JOB, TO_CHAR(LAST_DATE, 'HH24:MI:SS'), TO_CHAR(NEXT_DATE, 'YYYY-MM-DD HH24:MI:SS'),"
            " FAILURES, BROKEN FROM USER_JOBS ORDER BY JOB");
    }
};

TEST_F(JobQueueTest, DueJobsRunInTheirSchemaAndMoveOnByTheirInterval) {
    submit("INSERT INTO runs VALUES (job, SYSDATE);", "2030-01-15 10:00:00", "SYSDATE + 1/24");
    submit("INSERT INTO runs VALUES (job, SYSDATE);", "2030-01-15 11:00:00", "SYSDATE + 1");
    const std::string broken =
        submit("INSERT INTO runs VALUES (job, SYSDATE);", "2030-01-15 09:00:00", "null");
    run("BEGIN DBMS_JOB.BROKEN(" + broken + ", TRUE); COMMIT; END;");

    EXPECT_EQ(runDue(), 1);
    EXPECT_EQ(seen("SELECT N, TO_CHAR(AT, 'HH24:MI') FROM RUNS"), (Rows{{"1", "10:30"}}));
    EXPECT_EQ(jobs(), (Rows{{"1", "10:30:00", "2030-01-15 11:30:00", "0", "N"},
                            {"2", "<null>", "2030-01-15 11:00:00", "<null>", "N"},
                            {"3", "<null>", "4000-01-01 00:00:00", "<null>", "Y"}}));
    EXPECT_EQ(runDue(), 0);  // nothing due again before the next time

    at("2030-01-16 12:00:00");
    EXPECT_EQ(runDue(), 2);  // earliest first: 2 (11:00), then 1 (11:30)
    EXPECT_EQ(
        seen("SELECT N FROM RUNS WHERE AT = TO_DATE('2030-01-16 12:00', 'YYYY-MM-DD HH24:MI') ORDER BY N"),
        (Rows{{"1"}, {"2"}}));
    EXPECT_EQ(jobs(), (Rows{{"1", "12:00:00", "2030-01-16 13:00:00", "0", "N"},
                            {"2", "12:00:00", "2030-01-17 12:00:00", "0", "N"},
                            {"3", "<null>", "4000-01-01 00:00:00", "<null>", "Y"}}));
}

// A failing job is tried again after 1, 2, 4 ... minutes and broken by its 16th failure.
TEST_F(JobQueueTest, FailingJobBacksOffAndBreaksAfterSixteenFailures) {
    submit("INSERT INTO runs VALUES ('x', SYSDATE);", "2030-01-15 10:30:00", "SYSDATE + 1");
    struct Step {
        const char* next;  // NEXT_DATE after the failure
        const char* failures;
    };
    const std::vector<Step> steps = {
        {"2030-01-15 10:31:00", "1"}, {"2030-01-15 10:33:00", "2"}, {"2030-01-15 10:37:00", "3"}};
    for (const Step& step : steps) {
        EXPECT_EQ(runDue(), 1);
        EXPECT_EQ(jobs(), (Rows{{"1", "<null>", step.next, step.failures, "N"}}));
        EXPECT_EQ(runDue(), 0) << "not due before its retry";
        at(step.next);
    }
    for (int failure = 4; failure <= 16; ++failure) {
        EXPECT_EQ(runDue(), 1);
        at(jobs()[0][2]);
    }
    EXPECT_EQ(jobs(), (Rows{{"1", "<null>", "4000-01-01 00:00:00", "16", "Y"}}));
    EXPECT_EQ(runDue(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RUNS"), "0");
}

TEST_F(JobQueueTest, MissingDatabaseFileHasNoJobs) {
    EXPECT_EQ(JobQueue((folder / "none.db").string()).runDueJobs(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.db"));
}

// Stopping does not wait for the next round.
TEST_F(JobQueueTest, BackgroundQueueStopsWhenDestroyed) {
    submit("INSERT INTO runs VALUES (job, SYSDATE);", "2030-01-15 10:00:00", "null");
    { BackgroundJobQueue queue(path, 5000, std::chrono::hours(1)); }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_JOBS"), "1");
}

}  // namespace
}  // namespace orv::localdb
