// Speed and memory of the access layer over the local database, each compared
// with the sqlite3 command-line program doing the same work on the same data
// in the same run:
//   (a) fetching every row of a query over a table of N rows x 8 columns
//       through DataSet (sqlite3 prints the same rows to /dev/null);
//   (b) running a script of M single-row INSERT statements through Script
//       (sqlite3 runs the same inserts inside one BEGIN/COMMIT, as the local
//       engine keeps one transaction open until COMMIT).
//   (c) making L rows with SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= L
//       (sqlite3 counts to L with a recursive common table).
// Usage: orvane_access_bench [N=1000000] [M=100000] [L=1000000]
// Needs the sqlite3 program on the PATH.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_runs.h"
#include "drivers/open_connection.h"
#include "localdb/session/local_database.h"
#include "oracle/data_set.h"
#include "oracle/script.h"
#include "oracle/session.h"

namespace {

namespace fs = std::filesystem;
using orv::bench::ChildRun;
using orv::bench::Clock;
using orv::bench::peakRssKb;
using orv::bench::secondsSince;
using orv::bench::selfCpuSeconds;
using orv::bench::Spawner;

// sqlite3_exec runs every statement in the string; the error text is copied before sqlite3_free
// releases it.
void execSqlite(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Making the error handler throw turns any failing line into an exception that main catches and
// reports.
void runScript(orv::oracle::Session& session, const std::vector<std::string>& lines) {
    orv::oracle::Script script(&session);
    script.lines() = lines;
    script.setOnError([](orv::oracle::Script& s) { throw std::runtime_error(s.errorMessage()); });
    script.execute();
}

// Built from two random_device draws with letters around them; used as the initial SYS and SYSTEM
// passwords of the local database.
std::string randomPassword() {
    std::random_device random;
    return "b" + std::to_string(random()) + "x" + std::to_string(random());
}

// Ratios are ours over sqlite3, so a value above 1 means slower, e.g. 3.0 s against 2.0 s prints
// 1.50.
void printRatio(const char* ours, const char* goal, double oursWall, double oursCpu, const ChildRun& sqlite) {
    std::printf("    %s: %.3f s (CPU %.3f s)   sqlite3: %.3f s (CPU %.3f s)\n", ours, oursWall, oursCpu,
                sqlite.seconds, sqlite.cpuSeconds);
    std::printf("    time ratio: %.2f wall, %.2f CPU (goal %s)\n", oursWall / sqlite.seconds,
                oursCpu / sqlite.cpuSeconds, goal);
}

// The Script creates BENCH through the access layer, and sqlite3 then writes its rows into the
// same file under the name "SYSTEM.BENCH". The session is logged off around that write and logged
// on again before the query.
void benchFetch(orv::oracle::Session& session, const fs::path& file, long long rows, Spawner& spawner) {
    runScript(
        session,
        {"CREATE TABLE BENCH (ID NUMBER(10), NOMBRE VARCHAR2(30), CIUDAD VARCHAR2(20),",
         "  IMPORTE NUMBER(12,2), CANTIDAD NUMBER(6), ALTA DATE, CODIGO VARCHAR2(8), NOTA VARCHAR2(40));"});
    session.logOff();
    // The rows are written straight into the table's storage: filling it is
    // not what is measured.
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    // Row x = 5 becomes 5, 'Nombre 5', 'Ciudad 5', 6.85, 5, '2000-01-06 00:00:00', 'C0000005',
    // 'Nota de prueba 5'.
    execSqlite(
        db,
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(rows) +
            ") INSERT INTO \"SYSTEM.BENCH\" SELECT x, 'Nombre ' || x, 'Ciudad ' || (x % 100), "
            "round(x * 1.37, 2), x % 1000, date('2000-01-01', '+' || (x % 9000) || ' days') || ' 00:00:00', "
            "printf('C%07d', x), 'Nota de prueba ' || x FROM n");
    sqlite3_close(db);
    session.logOn();

    // Only setSql and open are timed; summing the raw sizes afterwards is outside the measure.
    long rssBefore = peakRssKb();
    double cpuBefore = selfCpuSeconds();
    Clock::time_point start = Clock::now();
    orv::oracle::DataSet dataSet(&session);
    dataSet.setSql("SELECT * FROM BENCH");
    dataSet.open();
    double wall = secondsSince(start);
    double cpu = selfCpuSeconds() - cpuBefore;
    long rssAfter = peakRssKb();
    auto result = dataSet.resultSet();
    // The total byte size of every cell's raw value is the denominator of the memory ratio.
    std::size_t raw = 0;
    for (std::size_t r = 0; r < result->rowCount(); ++r)
        for (int c = 0; c < result->fieldCount(); ++c)
            raw += result->raw(r, c).size();
    if (static_cast<long long>(result->rowCount()) != rows) throw std::runtime_error("wrong row count");

    // Index 0 is sqlite3 selecting the same rows from the same file, with output to /dev/null.
    ChildRun sqlite = spawner.run(0);

    std::printf("(a) fetch %lld rows x 8 columns through DataSet\n", rows);
    printRatio("DataSet", "<= 1.5", wall, cpu, sqlite);
    // For example, 80 MB held for 40 MB of raw data prints a ratio of 2.00.
    std::printf("    result memory: %.1f MB   raw data: %.1f MB   memory ratio: %.2f (goal <= 2)\n",
                result->memoryUsage() / 1e6, raw / 1e6, double(result->memoryUsage()) / double(raw));
    std::printf("    peak RSS growth of this process: %.1f MB   sqlite3 peak RSS: %.1f MB\n",
                (rssAfter - rssBefore) / 1024.0, sqlite.peakRssKb / 1024.0);
}

// Line i = 3 reads INSERT INTO BENCH2 (ID, NOMBRE, IMPORTE) VALUES (3, 'Nombre 3', 3.25); the
// reserve leaves room for the COMMIT that benchInserts appends.
std::vector<std::string> insertLines(long long count) {
    std::vector<std::string> lines;
    lines.reserve(count + 1);
    for (long long i = 1; i <= count; ++i) {
        lines.push_back("INSERT INTO BENCH2 (ID, NOMBRE, IMPORTE) VALUES (" + std::to_string(i) +
                        ", 'Nombre " + std::to_string(i) + "', " + std::to_string(i) + ".25);");
    }
    return lines;
}

void benchInserts(orv::oracle::Session& session, long long count, Spawner& spawner) {
    runScript(session, {"CREATE TABLE BENCH2 (ID NUMBER(10), NOMBRE VARCHAR2(30), IMPORTE NUMBER(12,2));"});
    std::vector<std::string> lines = insertLines(count);
    // The COMMIT closes the one open transaction inside the timed run, matching sqlite3's
    // BEGIN/COMMIT.
    lines.push_back("COMMIT;");

    double cpuBefore = selfCpuSeconds();
    Clock::time_point start = Clock::now();
    // No error handler is set, so failures are counted rather than thrown, and they are checked
    // only after the timing.
    orv::oracle::Script script(&session);
    script.lines() = lines;
    script.execute();
    double wall = secondsSince(start);
    double cpu = selfCpuSeconds() - cpuBefore;
    if (script.errorCount() != 0) throw std::runtime_error("the insert script failed");

    // Index 1 feeds inserts.sql (CREATE TABLE, BEGIN, the same inserts, COMMIT) to sqlite3 on
    // plain.db.
    ChildRun sqlite = spawner.run(1);

    std::printf("(b) script of %lld single-row INSERT statements through Script\n", count);
    printRatio("Script", "<= 2", wall, cpu, sqlite);
    std::printf(
        "    output lines kept: %zu   peak RSS of this process: %.1f MB   sqlite3 peak RSS: %.1f MB\n",
        script.output().size(), peakRssKb() / 1024.0, sqlite.peakRssKb / 1024.0);
}

// For 3 the common table yields 1, 2 and 3, one row each.
std::string countingCte(long long rows) {
    return "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
           std::to_string(rows) + ") SELECT x FROM n;";
}

void benchConnectByLevel(orv::oracle::Session& session, long long rows, Spawner& spawner) {
    double cpuBefore = selfCpuSeconds();
    Clock::time_point start = Clock::now();
    orv::oracle::DataSet dataSet(&session);
    dataSet.setSql("SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= " + std::to_string(rows));
    dataSet.open();
    double wall = secondsSince(start);
    double cpu = selfCpuSeconds() - cpuBefore;
    if (static_cast<long long>(dataSet.resultSet()->rowCount()) != rows)
        throw std::runtime_error("wrong row count");

    // Index 2 runs the counting query on an in-memory sqlite3 database.
    ChildRun sqlite = spawner.run(2);

    std::printf("(c) %lld rows made by CONNECT BY LEVEL through DataSet\n", rows);
    printRatio("DataSet", "linear in the rows", wall, cpu, sqlite);
}

// A connection that does nothing: what the access layer alone costs.
class NullConnection : public orv::oracle::Connection {
  public:
    // Every statement, whatever its text, is answered as a one-row INSERT, so Script takes its DML
    // path with no storage work behind it.
    orv::oracle::StatementResult execute(const std::string&,
                                         std::vector<orv::oracle::BindVariable>&) override {
        orv::oracle::StatementResult result;
        result.kind = orv::oracle::StatementResult::Kind::Dml;
        result.command = "INSERT";
        result.rowsProcessed = 1;
        return result;
    }
    void commit() override {}
    void rollback() override {}
    void cancel() override {}
    std::vector<std::string> takeServerOutput() override { return {}; }
    std::string username() const override { return "NADIE"; }
    orv::oracle::ConnectAs connectAs() const override { return orv::oracle::ConnectAs::Normal; }
};

// A separate session whose opener returns NullConnection, so only splitting and output handling
// cost CPU; no COMMIT is appended.
void benchScriptAlone(long long count) {
    orv::oracle::Session session;
    session.setConnectionOpener(
        [](const orv::oracle::LogonParams&) { return std::make_unique<NullConnection>(); });
    session.logOn();
    orv::oracle::Script script(&session);
    script.lines() = insertLines(count);
    double cpuBefore = selfCpuSeconds();
    script.execute();
    std::printf("    of which the access layer alone (splitting, output): CPU %.3f s\n",
                selfCpuSeconds() - cpuBefore);
}

}  // namespace

int main(int argc, char** argv) {
    long long fetchRows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    long long insertRows = argc > 2 ? std::atoll(argv[2]) : 100000;
    long long levelRows = argc > 3 ? std::atoll(argv[3]) : 1000000;
    std::random_device random;
    // A random suffix keeps the working folder of concurrent runs apart.
    fs::path folder = fs::temp_directory_path() / ("orvane-bench-" + std::to_string(random()));
    fs::create_directories(folder);
    fs::path file = folder / "bench.odb";
    fs::path plain = folder / "plain.db";
    fs::path input = folder / "inserts.sql";
    {
        std::ofstream out(input);
        // plain.db starts empty, so the input file creates BENCH2 itself before the transaction.
        out << "CREATE TABLE BENCH2 (ID INTEGER, NOMBRE TEXT, IMPORTE REAL);\nBEGIN;\n";
        for (const std::string& line : insertLines(insertRows))
            out << line << '\n';
        out << "COMMIT;\n";
    }
    int status = 0;
    try {
        // The Spawner is built before drivers and the database are loaded, so its helper stays
        // small; entries 0, 1 and 2 are the indices the bench functions pass to run().
        Spawner spawner({{{"sqlite3", "-batch", file.string(), "SELECT * FROM \"SYSTEM.BENCH\";"}, ""},
                         {{"sqlite3", "-batch", plain.string()}, input.string()},
                         {{"sqlite3", "-batch", ":memory:", countingCte(levelRows)}, ""}});
        orv::drivers::installDrivers();
        orv::localdb::LocalDatabaseOptions options;
        options.initialPasswords = {{"SYS", randomPassword()}, {"SYSTEM", randomPassword()}};
        orv::localdb::setDefaultDatabase(options);
        orv::oracle::Session session;
        session.setLogonUsername("SYSTEM");
        session.setLogonPassword(options.initialPasswords["SYSTEM"]);
        session.setLogonDatabase(file.string());
        session.logOn();
        // The order matters: benchFetch creates BENCH, benchInserts creates BENCH2 in the same
        // session, and the NullConnection step reuses only the insert lines.
        benchFetch(session, file, fetchRows, spawner);
        benchInserts(session, insertRows, spawner);
        benchScriptAlone(insertRows);
        benchConnectByLevel(session, levelRows, spawner);
        session.logOff();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    // The error_code overload keeps cleanup from throwing; it runs after both success and failure,
    // once the Spawner has left scope.
    fs::remove_all(folder, ignored);
    return status;
}
