// Breaking a call of the local engine from another thread: a long query, a
// PL/SQL loop and a row-lock wait all end with ORA-01013, and the connection
// goes on working afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <random>

#include "localdb/session/local_database.h"
#include "oracle/data_set.h"
#include "oracle/session.h"

namespace orv::oracle {
namespace {

namespace fs = std::filesystem;

// Never returns on its own in any reasonable time.
const char* const kCrossJoin =
    "select count(*) from (select level a from dual connect by level <= 100000), "
    "(select level b from dual connect by level <= 100000) where mod(a * b, 7) = 3";

class CancelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("orvane-cancel-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(folder);
        localdb::LocalDatabaseOptions options;
        options.initialPasswords = {{"SYS", "clave_sys"}, {"SYSTEM", "clave_system"}};
        // Long enough that only a cancel ends a lock wait in these tests.
        options.busyTimeoutMs = 600000;
        localdb::setDefaultDatabase(options);
        logOn(session);
    }
    void TearDown() override {
        session.logOff();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void logOn(Session& s) {
        s.setLogonUsername("system");
        s.setLogonPassword("clave_system");
        s.setLogonDatabase((folder / "prueba.odb").string());
        s.logOn();
    }

    static void run(Session& s, const std::string& sql) {
        DataSet statement(&s);
        statement.setSql(sql);
        statement.open();
    }

    // Runs the statement on a thread of its own and breaks it until it ends;
    // the code of the error it ended with (0 when it succeeded).
    static int breakWhileRunning(Session& s, const std::string& sql) {
        std::future<int> ended = std::async(std::launch::async, [&s, sql] {
            try {
                run(s, sql);
                return 0;
            } catch (const OracleError& e) {
                return e.code();
            }
        });
        // A break that comes before the call starts is forgotten: repeat it.
        while (ended.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            s.cancel();
        return ended.get();
    }

    fs::path folder;
    Session session;
};

TEST_F(CancelTest, LongCallsEndWithUserRequestedCancel) {
    struct Case {
        const char* what;
        std::string sql;
    };
    const Case cases[] = {
        {"cross join", kCrossJoin},
        {"PL/SQL loop", "begin loop null; end loop; end;"},
        {"loop that handles every error",
         "declare n number := 0; begin loop begin n := n + 1; "
         "exception when others then null; end; end loop; end;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(breakWhileRunning(session, c.sql), kCancelledCode) << c.what;
        // The connection is usable again.
        DataSet after(&session);
        after.setSql("select 1 from dual");
        after.open();
        EXPECT_EQ(after.field(0).text(), "1") << c.what;
    }
}

TEST_F(CancelTest, RowLockWaitCanBeBroken) {
    Session other;
    logOn(other);
    run(session, "create table t (n number)");
    run(session, "insert into t values (1)");
    session.commit();
    run(session, "update t set n = 2");  // holds the lock
    EXPECT_EQ(breakWhileRunning(other, "update t set n = 3"), kCancelledCode);
    session.commit();
    run(other, "update t set n = 4");
    other.commit();
    DataSet check(&session);
    check.setSql("select n from t");
    check.open();
    EXPECT_EQ(check.field(0).text(), "4");
    other.logOff();
}

TEST_F(CancelTest, ABreakWithNothingRunningIsForgotten) {
    session.cancel();
    DataSet after(&session);
    after.setSql("select 2 from dual");
    after.open();
    EXPECT_EQ(after.field(0).text(), "2");
    session.cancel();
    session.commit();
}

}  // namespace
}  // namespace orv::oracle
