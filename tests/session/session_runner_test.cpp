// The session runner on the demo database: statement and script mode with the
// editor line of each error, and runs on the worker that a cancel breaks.
#include "session/logic/session_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "oracle/session.h"
#include "support/temp_program_folder.h"

using namespace orv;
using session::RunError;
using session::SessionRunner;
using Lines = std::vector<std::string>;

namespace {

// Rows come one by one for as long as it runs.
const char* const kEndlessRows =
    "select level n, 'fila ' || level texto from dual connect by level <= 1000000000";
// Each generator yields 100000 rows, so the join counts 10^10 pairs. That keeps the server busy
// long enough for a cancel to land mid-statement.
const char* const kCrossJoin =
    "select count(*) from (select level a from dual connect by level <= 100000), "
    "(select level b from dual connect by level <= 100000) where mod(a * b, 7) = 3";

// Each test gets a temporary program folder and uses the shared demo database as its local
// database. It logs on as SCOTT/tiger before the runner, built over session_, is used.
class SessionRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        config::LocalDatabaseSettings local;
        local.file = test::sharedDemoDatabasePath();
        drivers::useLocalDatabase(local);
        session_.setLogonUsername("SCOTT");
        session_.setLogonPassword("tiger");
        session_.logOn();
    }
    void TearDown() override {
        // The runner refers to session_, and a session held by the runner refuses logOff (see the
        // busy test), so the runner goes first.
        runner_.reset();
        session_.logOff();
        // Clearing the path keeps the next test from seeing this test's temporary folder.
        config::ProgramFolder::setPath(QString());
    }

    // Runs work on the worker and cancels it until it has ended.
    void runCancelled(SessionRunner::Work work) {
        // The done callback fulfils the promise from the worker, and the future lets this thread
        // poll for the end.
        std::promise<void> ended;
        std::future<void> done = ended.get_future();
        ASSERT_TRUE(runner_->start(std::move(work), [&ended](std::exception_ptr) { ended.set_value(); }));
        // Cancelling repeatedly every 20 ms covers a cancel that arrives before the statement
        // reaches the server. The loop ends only once done has run.
        while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            runner_->cancel();
    }

    // Declared before runner_, so folder_ and session_ are built before the runner that refers to
    // them and destroyed after it.
    test::TempProgramFolder folder_;
    oracle::Session session_;
    std::unique_ptr<SessionRunner> runner_ = std::make_unique<SessionRunner>(session_);
};

TEST_F(SessionRunnerTest, StatementModeTrimsAndPlacesItsError) {
    // The trailing ';' and blank lines are removed before running. typed still holds the three
    // lines exactly as given.
    session::StatementRun ok = runner_->runStatement({"select ename from emp;", "", ""});
    EXPECT_FALSE(ok.error);
    ASSERT_TRUE(ok.dataSet.active());
    EXPECT_EQ(ok.dataSet.recordCount(), 14u);
    // The buffer keeps the text as typed.
    EXPECT_EQ(ok.typed, (Lines{"select ename from emp;", "", ""}));

    session::StatementRun failed = runner_->runStatement({"select *", "from", "nada"});
    ASSERT_TRUE(failed.error);
    // The error line is the 1-based editor line of "nada", the missing table, not the first line
    // of the statement.
    EXPECT_EQ(failed.error->line, 3);
    EXPECT_EQ(failed.error->message.rfind("ORA-00942", 0), 0u) << failed.error->message;
    EXPECT_FALSE(failed.dataSet.active());

    // Lines holding only whitespace, "\r\n" included, count as nothing. That is thrown as
    // NothingToRun rather than returned as a run error.
    EXPECT_THROW(runner_->runStatement({"", "\r\n", ""}), session::NothingToRun);
}

TEST_F(SessionRunnerTest, ScriptModeReportsEachFailingCommandInOrder) {
    // Comment and blank lines are skipped, and a failing command does not stop the script. Each
    // failure is reported with its own editor line, in order.
    const session::ScriptRun run = runner_->runScript(
        {"select 1 from dual;", "-- comentario", "", "select x from nada;", "select y from nada;"});
    ASSERT_EQ(run.errors.size(), 2u);
    EXPECT_EQ(run.errors[0].line, 4);
    EXPECT_EQ(run.errors[1].line, 5);
    EXPECT_EQ(run.errors[0].message.rfind("ORA-00942", 0), 0u);
    EXPECT_FALSE(run.output.empty());
}

TEST_F(SessionRunnerTest, CancelBreaksAStatementWithUserRequestedCancel) {
    session::StatementRun run;
    // run is written on the worker. runCancelled returns only after done, so reading it afterwards
    // sees the finished value.
    runCancelled([&] { run = runner_->runStatement({kCrossJoin}); });
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->message, "ORA-01013: user requested cancel of current operation");
    // By the time done has run the runner is idle again, and the session accepts a new statement.
    EXPECT_FALSE(runner_->busy());
    // The session serves the next run.
    EXPECT_FALSE(runner_->runStatement({"select 1 from dual"}).error);
}

TEST_F(SessionRunnerTest, ALongFetchCountsItsRowsAndACancelLeavesThemToKeep) {
    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    session::StatementRun run;
    ASSERT_TRUE(runner_->start([&] { run = runner_->runStatement({kEndlessRows}); },
                               [&ended](std::exception_ptr) { ended.set_value(); }));
    // Wait for rows to arrive (or the run to end, which would be a fault).
    while (runner_->rowsFetched() < 100 &&
           done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    }
    // Sampled before any cancel, so the rows kept must include at least these.
    const std::size_t seen = runner_->rowsFetched();
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        runner_->cancel();
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->message, "ORA-01013: user requested cancel of current operation");
    ASSERT_TRUE(run.rowsBeforeCancel);
    ASSERT_GE(run.rowsBeforeCancel->rowCount(), seen);
    EXPECT_GE(seen, 100u);
    EXPECT_EQ(run.rowsBeforeCancel->text(0, 0), "1");
    // Row seen - 1 holds level seen, so its text column is "fila " followed by that number.
    EXPECT_EQ(run.rowsBeforeCancel->text(seen - 1, 1), "fila " + std::to_string(seen));

    // A query that ends, or fails otherwise after some rows, leaves nothing to keep.
    session::StatementRun failed =
        runner_->runStatement({"select 1 / (3 - level) from dual connect by level <= 5"});
    ASSERT_TRUE(failed.error);
    EXPECT_FALSE(failed.rowsBeforeCancel);
    EXPECT_FALSE(runner_->runStatement({"select 1 from dual"}).rowsBeforeCancel);
}

TEST_F(SessionRunnerTest, CancelStopsAScriptAfterTheBrokenCommand) {
    session::ScriptRun run;
    runCancelled([&] {
        run = runner_->runScript(
            {"select 1 from dual;", std::string(kCrossJoin) + ";", "select 'DESPUES' from dual;"});
    });
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0].line, 2);
    EXPECT_EQ(run.errors[0].message.rfind("ORA-01013", 0), 0u);
    for (const std::string& line : run.output)
        EXPECT_EQ(line.find("DESPUES"), std::string::npos) << line;
}

TEST_F(SessionRunnerTest, WhileTheWorkerHoldsTheSessionOtherCallsAreRefused) {
    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    ASSERT_TRUE(runner_->start([&] { runner_->runStatement({kCrossJoin}); },
                               [&ended](std::exception_ptr) { ended.set_value(); }));
    EXPECT_TRUE(runner_->busy());
    // While busy, a second start is refused and direct session calls throw AccessError, but the
    // session stays connected.
    EXPECT_FALSE(runner_->start([] {}, [](std::exception_ptr) {}));
    EXPECT_THROW(session_.commit(), oracle::AccessError);
    EXPECT_THROW(session_.logOff(), oracle::AccessError);
    EXPECT_TRUE(session_.connected());
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        runner_->cancel();
    // done can fire before the runner has fully let go of the session. Waiting for idle makes sure
    // the commit is not refused.
    runner_->waitIdle();
    EXPECT_NO_THROW(session_.commit());
}

TEST_F(SessionRunnerTest, WhatTheWorkThrowsReachesDone) {
    std::promise<std::exception_ptr> ended;
    // Whatever the work throws is caught on the worker and handed to done as an exception_ptr, so
    // the test can rethrow it here.
    ASSERT_TRUE(runner_->start([] { throw std::runtime_error("roto"); },
                               [&ended](std::exception_ptr failure) { ended.set_value(failure); }));
    std::exception_ptr failure = ended.get_future().get();
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
}

}  // namespace
