/*
 * Checks DbmsJob against a FakeConnection. submit wraps DBMS_JOB.SUBMIT in an anonymous block with
 * four binds and returns the job number the block writes into the first bind, and remove sends
 * DBMS_JOB.REMOVE with the job bind. Calls made before logOn fail.
 */
#include "oracle/dbms_job.h"

#include <gtest/gtest.h>

#include "fake_connection.h"
#include "oracle/session.h"

namespace orv::oracle {
namespace {

using testing::FakeConnection;

TEST(DbmsJob, SubmitBindsTheArgumentsAndReturnsTheJobNumber) {
    auto log = std::make_shared<FakeConnection::Log>();
    std::vector<BindVariable> seen;
    Session session;
    session.setConnectionOpener([&](const LogonParams&) {
        auto connection = std::make_unique<FakeConnection>(log);
        connection->on("BEGIN DBMS_JOB.SUBMIT(:JOB, :WHAT, :NEXT_DATE, :INTERVAL, FALSE); END;",
                       [&](std::vector<BindVariable>& binds) {
                           seen = binds;
                           // The out value the block hands back, which submit returns as the job
                           // number.
                           binds[0].value = "42";
                           return StatementResult{};
                       });
        return connection;
    });
    // Before logOn, submit throws AccessError.
    EXPECT_THROW(DbmsJob(session).submit("p;", "", "", false), AccessError);
    session.logOn();
    DbmsJob jobs(session);
    EXPECT_EQ(jobs.submit("limpiar('it''s');", "2024-01-15 10:00:00", "", false), 42);
    ASSERT_EQ(seen.size(), 4u);
    // The job text is bound as it was given, with its doubled quotes kept.
    EXPECT_EQ(seen[1].value, "limpiar('it''s');");
    EXPECT_EQ(seen[2].type, BindVariable::Type::Date);
    EXPECT_EQ(seen[2].value, "2024-01-15 10:00:00");
    // An empty interval is sent as the text null.
    EXPECT_EQ(seen[3].value, "null");

    jobs.remove(42);
    EXPECT_EQ(log->statements.back(), "BEGIN DBMS_JOB.REMOVE(:JOB); END;");
}

}  // namespace
}  // namespace orv::oracle
