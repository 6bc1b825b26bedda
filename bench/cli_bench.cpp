// orvane-cli end to end, as a user meets it (start-up, logon, run, output),
// paired with the sqlite3 program doing the same work on the same data in the
// same run; each figure is the median of several runs:
//   (a) N rows x 8 columns written as CSV (and TSV) to /dev/null, against
//       sqlite3 -csv;
//   (b) scripts of M and L single-row INSERT statements run with --script,
//       against sqlite3 running the same inserts in one BEGIN/COMMIT;
//   (c) "select 1 from dual" with -e, start-up and logon included, against
//       sqlite3 answering "select 1" (the password check, at the strength
//       interactive logons use, is this one's floor);
//   (d) the default table format over the N rows: its peak memory against the
//       raw data, since it reads only the first rows to size its columns.
// Usage: orvane_cli_bench [N=1000000] [M=100000] [L=1000000] [runs=3]
// Needs the sqlite3 program on the PATH.
#include <sqlite3.h>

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
#include "oracle/script.h"
#include "oracle/session.h"

namespace {

namespace fs = std::filesystem;
using orv::bench::ChildRun;
using orv::bench::Spawner;

void execSqlite(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(text);
}

long long rawBytes(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT sum(length(ID) + length(NOMBRE) + length(CIUDAD) + length(IMPORTE) +"
        " length(CANTIDAD) + length(ALTA) + length(CODIGO) + length(NOTA)) FROM \"SYSTEM.BENCH\"",
        -1, &stmt, nullptr);
    long long bytes = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return bytes;
}

std::string randomPassword() {
    std::random_device random;
    return "b" + std::to_string(random()) + "x" + std::to_string(random());
}

void writeInserts(const fs::path& file, long long count, bool plainSqlite) {
    std::ofstream out(file);
    if (plainSqlite) out << "BEGIN;\n";
    for (long long i = 1; i <= count; ++i)
        out << "INSERT INTO BENCH2 (ID, NOMBRE, IMPORTE) VALUES (" << i << ", 'Nombre " << i << "', " << i
            << ".25);\n";
    out << "COMMIT;\n";
}

// The median of runs of one command, with `between` run before each (not measured).
ChildRun medianOf(Spawner& spawner, unsigned char command, int runs,
                  const std::function<void()>& between = {}) {
    std::vector<ChildRun> measured;
    for (int i = 0; i < runs; ++i) {
        if (between) between();
        measured.push_back(spawner.run(command));
    }
    return orv::bench::median(measured);
}

void printPair(const std::string& what, double goal, const ChildRun& ours, const ChildRun& sqlite) {
    const double ratio = ours.seconds / sqlite.seconds;
    std::printf("%s\n", what.c_str());
    std::printf(
        "    orvane-cli: %.3f s (CPU %.3f s, peak %.1f MB)   sqlite3: %.3f s (CPU %.3f s, peak %.1f MB)\n",
        ours.seconds, ours.cpuSeconds, ours.peakRssKb / 1024.0, sqlite.seconds, sqlite.cpuSeconds,
        sqlite.peakRssKb / 1024.0);
    std::printf("    time ratio: %.2f wall, %.2f CPU   goal <= %.1f: %s\n", ratio,
                ours.cpuSeconds / sqlite.cpuSeconds, goal, ratio <= goal ? "met" : "NOT MET");
}

// Peak memory is flat when a run over many rows needs little more than a
// run over none: the logon alone (its password check) sets the floor.
void printFlatMemory(const char* what, const ChildRun& run, const ChildRun& floor) {
    constexpr double kSlackMb = 32;
    const double above = (run.peakRssKb - floor.peakRssKb) / 1024.0;
    std::printf(
        "    %s: peak %.1f MB, %.1f MB above \"select 1 from dual\"   goal flat (<= %.0f MB above): %s\n",
        what, run.peakRssKb / 1024.0, above, kSlackMb, above <= kSlackMb ? "met" : "NOT MET");
}

enum Command : unsigned char {
    CliCsv,
    SqliteCsv,
    CliTsv,
    CliInserts,
    SqliteInserts,
    CliLargeInserts,
    SqliteLargeInserts,
    CliStart,
    SqliteStart,
    CliTable,
};

}  // namespace

int main(int argc, char** argv) {
    const long long rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const long long inserts = argc > 2 ? std::atoll(argv[2]) : 100000;
    const long long largeInserts = argc > 3 ? std::atoll(argv[3]) : 1000000;
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("orvane-cli-bench-" + std::to_string(random()));
    fs::create_directories(folder);
    const fs::path odb = folder / "bench.odb";
    const fs::path plain = folder / "plain.db";
    const fs::path cliInserts = folder / "inserts.sql", cliLarge = folder / "inserts-large.sql";
    const fs::path sqliteInserts = folder / "plain-inserts.sql",
                   sqliteLarge = folder / "plain-inserts-large.sql";
    const std::string password = randomPassword();
    // Logons check the password at the strength people use, not the light one tests may ask for.
    unsetenv("ORVANE_PASSWORD_HASH");
    setenv("ORVANE_PASSWORD", password.c_str(), 1);
    const std::string cli = ORVANE_CLI_PATH;
    const std::vector<std::string> cliLogon = {cli, "-d", odb.string(), "-u", "system"};
    auto cliWith = [&cliLogon](std::vector<std::string> more) {
        std::vector<std::string> args = cliLogon;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    int status = 0;
    try {
        Spawner spawner({
            {cliWith({"--format", "csv", "-e", "select * from bench"}), ""},
            {{"sqlite3", "-csv", odb.string(), "SELECT * FROM \"SYSTEM.BENCH\";"}, ""},
            {cliWith({"--format", "tsv", "-e", "select * from bench"}), ""},
            {cliWith({"--script", "-f", cliInserts.string()}), ""},
            {{"sqlite3", "-batch", plain.string()}, sqliteInserts.string()},
            {cliWith({"--script", "-f", cliLarge.string()}), ""},
            {{"sqlite3", "-batch", plain.string()}, sqliteLarge.string()},
            {cliWith({"-e", "select 1 from dual"}), ""},
            {{"sqlite3", ":memory:", "select 1;"}, ""},
            {cliWith({"-e", "select * from bench"}), ""},
        });

        orv::drivers::installDrivers();
        orv::localdb::LocalDatabaseOptions options;
        options.initialPasswords = {{"SYS", randomPassword()}, {"SYSTEM", password}};
        orv::localdb::setDefaultDatabase(options);
        {
            orv::oracle::Session session;
            session.setLogonUsername("SYSTEM");
            session.setLogonPassword(password);
            session.setLogonDatabase(odb.string());
            session.logOn();
            orv::oracle::Script script(&session);
            script.lines() = {
                "CREATE TABLE BENCH (ID NUMBER(10), NOMBRE VARCHAR2(30), CIUDAD VARCHAR2(20),",
                "  IMPORTE NUMBER(12,2), CANTIDAD NUMBER(6), ALTA DATE, CODIGO VARCHAR2(8), NOTA "
                "VARCHAR2(40));",
                "CREATE TABLE BENCH2 (ID NUMBER(10), NOMBRE VARCHAR2(30), IMPORTE NUMBER(12,2));"};
            script.setOnError([](orv::oracle::Script& s) { throw std::runtime_error(s.errorMessage()); });
            script.execute();
            session.logOff();
        }
        // The rows go straight into the table's storage: filling it is not measured.
        execSqlite(odb,
                   "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                       std::to_string(rows) +
                       ") INSERT INTO \"SYSTEM.BENCH\" SELECT x, 'Nombre ' || x, 'Ciudad ' || (x % 100), "
                       "round(x * 1.37, 2), x % 1000, date('2000-01-01', '+' || (x % 9000) || ' days') || "
                       "' 00:00:00', printf('C%07d', x), 'Nota de prueba ' || x FROM n");
        execSqlite(plain, "CREATE TABLE BENCH2 (ID INTEGER, NOMBRE TEXT, IMPORTE REAL)");
        writeInserts(cliInserts, inserts, false);
        writeInserts(sqliteInserts, inserts, true);
        writeInserts(cliLarge, largeInserts, false);
        writeInserts(sqliteLarge, largeInserts, true);
        auto emptyOdb = [&odb] { execSqlite(odb, "DELETE FROM \"SYSTEM.BENCH2\""); };
        auto emptyPlain = [&plain] { execSqlite(plain, "DELETE FROM BENCH2"); };

        std::printf("orvane-cli end to end against sqlite3, medians of %d runs\n", runs);
        const int startRuns = std::max(runs, 11);
        const ChildRun start = medianOf(spawner, CliStart, startRuns);
        const ChildRun sqliteStart = medianOf(spawner, SqliteStart, startRuns);
        printPair("(c) \"select 1 from dual\": start-up, logon and run (the password check is the floor)", 3,
                  start, sqliteStart);

        const ChildRun csv = medianOf(spawner, CliCsv, runs), sqliteCsv = medianOf(spawner, SqliteCsv, runs);
        printPair("(a) " + std::to_string(rows) + " rows x 8 columns to CSV", 1.1, csv, sqliteCsv);
        printFlatMemory("CSV", csv, start);
        printFlatMemory("TSV", medianOf(spawner, CliTsv, runs), start);

        const ChildRun ins = medianOf(spawner, CliInserts, runs, emptyOdb);
        const ChildRun sqliteIns = medianOf(spawner, SqliteInserts, runs, emptyPlain);
        printPair("(b) script of " + std::to_string(inserts) + " single-row INSERTs", 1.3, ins, sqliteIns);
        printFlatMemory("script", ins, start);
        if (largeInserts > 0) {
            const ChildRun large = medianOf(spawner, CliLargeInserts, runs, emptyOdb);
            const ChildRun sqliteLargeRun = medianOf(spawner, SqliteLargeInserts, runs, emptyPlain);
            printPair("    and of " + std::to_string(largeInserts), 1.3, large, sqliteLargeRun);
            printFlatMemory("script", large, start);
        }

        const ChildRun table = medianOf(spawner, CliTable, 1);
        std::printf("(d) the table format over %lld rows: %.3f s (raw data %.1f MB)\n", rows, table.seconds,
                    rawBytes(odb) / 1e6);
        printFlatMemory("table", table, start);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
