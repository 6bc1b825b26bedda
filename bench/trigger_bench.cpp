// Speed of DML on a table with row triggers: an UPDATE of every row of a
// table of N rows that fires a BEFORE row trigger assigning :NEW and an AFTER
// row trigger with a WHEN condition, against the same UPDATE with the
// triggers disabled.
// Usage: orvane_trigger_bench [N=10000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "localdb/session/local_database.h"
#include "oracle/connection.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs one statement with an empty bind list and ignores any result, so it serves DDL, DML and
// transaction control alike.
void run(orv::oracle::Connection& c, const std::string& sql) {
    std::vector<orv::oracle::BindVariable> binds;
    c.execute(sql, binds);
}

// Only the UPDATE is inside the timing; the ROLLBACK after it returns T to its committed state, so
// each call updates the same N rows from the same SAL and CHANGED values.
double timedUpdate(orv::oracle::Connection& c) {
    const Clock::time_point start = Clock::now();
    run(c, "UPDATE T SET SAL = SAL + 1");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run(c, "ROLLBACK");
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const long long n = argc > 1 ? std::atoll(argv[1]) : 10000;
    // The folder name is fixed, so a folder left by an earlier run is removed first and the
    // database is created fresh in it.
    const fs::path folder = fs::temp_directory_path() / "orvane-trigger-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    orv::localdb::LocalDatabaseOptions options;
    options.path = (folder / "bench.db").string();
    options.initialPasswords = {{"SYS", "sys_pw"}};
    orv::localdb::createDemoDatabase(options);
    auto sys = orv::localdb::connect({"SYS", "sys_pw", options.path, orv::oracle::ConnectAs::SysDba});
    run(*sys, "CREATE USER BENCH IDENTIFIED BY bench_pw");
    run(*sys, "GRANT CONNECT, RESOURCE TO BENCH");
    auto c = orv::localdb::connect({"BENCH", "bench_pw", options.path, orv::oracle::ConnectAs::Normal});
    run(*c, "CREATE TABLE T (ID NUMBER PRIMARY KEY, SAL NUMBER, CHANGED NUMBER)");
    run(*c, "CREATE TABLE AUDIT_LOG (ID NUMBER, OLD_SAL NUMBER, NEW_SAL NUMBER)");
    // CONNECT BY LEVEL yields IDs 1 to n with SAL = ID * 10 and CHANGED = 0; for n = 10000 that is
    // 10000 rows.
    run(*c, "INSERT INTO T SELECT LEVEL, LEVEL * 10, 0 FROM DUAL CONNECT BY LEVEL <= " + std::to_string(n));
    run(*c,
        "CREATE TRIGGER T_STAMP BEFORE UPDATE ON T FOR EACH ROW\n"
        "BEGIN\n  :NEW.CHANGED := :OLD.CHANGED + 1;\nEND;");
    // The WHEN clause limits the audit insert to IDs divisible by 100, so with n = 10000 each
    // update adds 100 AUDIT_LOG rows.
    run(*c,
        "CREATE TRIGGER T_AUDIT AFTER UPDATE OF SAL ON T FOR EACH ROW WHEN (MOD(NEW.ID, 100) = 0)\n"
        "BEGIN\n  INSERT INTO AUDIT_LOG VALUES (:NEW.ID, :OLD.SAL, :NEW.SAL);\nEND;");
    // The commit makes the filled table and its triggers the state every rollback in timedUpdate
    // returns to.
    run(*c, "COMMIT");

    // The triggered update is timed twice to show the first run apart from a repeated one.
    const double fired = timedUpdate(*c);
    const double again = timedUpdate(*c);
    run(*c, "ALTER TABLE T DISABLE ALL TRIGGERS");
    const double plain = timedUpdate(*c);
    std::printf("UPDATE of %lld rows with 2 row triggers: %.3f s (first), %.3f s (second); without: %.3f s\n",
                n, fired, again, plain);
    // The connections are released before the folder holding the database file is removed.
    c.reset();
    sys.reset();
    fs::remove_all(folder);
    return 0;
}
