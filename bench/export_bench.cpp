// Speed and memory of the export writers over a held result of N rows x 8
// columns (the shape of a typical table: numbers, texts, a date), against the
// sqlite3 command-line program printing the same rows with -csv:
//   TXT and XML are written to /dev/null, as sqlite3's output is;
//   XLSX is written to a file (a workbook is a zip archive).
// For each: wall and CPU time, and how much this process's peak memory grew
// while writing (the rows are held once before; writing should not add to it).
// Usage: orvane_export_bench [N=1000000]
// Needs the sqlite3 program on the PATH.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "export/logic/export_file.h"
#include "export/logic/session_report.h"
#include "export/logic/txt_report.h"
#include "export/logic/xlsx_export.h"
#include "export/logic/xml_export.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using orv::oracle::FieldType;

struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakRssKb = 0;
};

double cpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

rusage selfUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// Runs sqlite3 -csv on the table with its output to /dev/null. Called while
// this process is still small: a child's reported peak memory starts from its
// parent's.
Measure runSqliteCsv(const fs::path& db) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execlp("sqlite3", "sqlite3", "-csv", db.c_str(), "SELECT * FROM bench;", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("sqlite3 failed");
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds(usage), usage.ru_maxrss};
}

void exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

void createTable(const fs::path& file, long long rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db,
         "CREATE TABLE bench (id, nombre, ciudad, importe, cantidad, alta, codigo, nota);"
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
             std::to_string(rows) +
             ") INSERT INTO bench SELECT x, 'Nombre ' || x, 'Ciudad ' || (x % 100), round(x * 1.37, 2), x % "
             "1000, "
             "date('2000-01-01', '+' || (x % 9000) || ' days') || ' 00:00:00', printf('C%07d', x), "
             "'Nota de prueba ' || x FROM n");
    sqlite3_close(db);
}

// The same rows held as a query result holds them.
orv::oracle::ResultSet loadRows(const fs::path& file, long long rows) {
    orv::oracle::ResultSet result({{"ID", FieldType::Number, 22},
                                   {"NOMBRE", FieldType::Varchar2, 30},
                                   {"CIUDAD", FieldType::Varchar2, 20},
                                   {"IMPORTE", FieldType::Number, 22},
                                   {"CANTIDAD", FieldType::Number, 22},
                                   {"ALTA", FieldType::Date, 7},
                                   {"CODIGO", FieldType::Varchar2, 8},
                                   {"NOTA", FieldType::Varchar2, 40}});
    result.reserveRows(static_cast<std::size_t>(rows));
    result.setDateFormatter([](std::string_view canonical) {
        // DD/MM/YY, as a session with that date format shows it.
        return std::string(canonical.substr(8, 2)) + "/" + std::string(canonical.substr(5, 2)) + "/" +
               std::string(canonical.substr(2, 2));
    });
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM bench", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        result.beginRow();
        for (int c = 0; c < 8; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            text ? result.appendValue(text) : result.appendNull();
        }
        result.endRow();
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    result.shrinkToFit();
    return result;
}

Measure measure(const std::function<void()>& work) {
    const rusage before = selfUsage();
    const Clock::time_point start = Clock::now();
    work();
    const rusage after = selfUsage();
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            cpuSeconds(after) - cpuSeconds(before), after.ru_maxrss - before.ru_maxrss};
}

void report(const char* name, const Measure& ours, const Measure& sqlite, const char* goal) {
    std::printf(
        "  %-4s %.3f s (CPU %.3f s)   ratio to sqlite3 -csv: %.2f wall, %.2f CPU%s   peak memory growth: "
        "%.1f MB\n",
        name, ours.seconds, ours.cpuSeconds, ours.seconds / sqlite.seconds,
        ours.cpuSeconds / sqlite.cpuSeconds, goal, ours.peakRssKb / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const long long rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("orvane-export-bench-" + std::to_string(random()));
    fs::create_directories(folder);
    int status = 0;
    try {
        const fs::path db = folder / "bench.db";
        createTable(db, rows);
        const Measure sqlite = runSqliteCsv(db);
        const orv::oracle::ResultSet result = loadRows(db, rows);
        std::printf(
            "export of %lld rows x 8 columns (held result %.1f MB, process peak %.1f MB before writing)\n",
            rows, result.memoryUsage() / 1e6, selfUsage().ru_maxrss / 1024.0);
        std::printf("  sqlite3 -csv: %.3f s (CPU %.3f s), peak memory %.1f MB\n", sqlite.seconds,
                    sqlite.cpuSeconds, sqlite.peakRssKb / 1024.0);

        orv::exporting::SessionReport session;
        session.user = "SCOTT";
        session.dateTime = "jueves 17/12/26 - 09:05:00 pm";
        session.sqlLines = {"SELECT * FROM bench"};
        session.rows = &result;
        report("TXT", measure([&] {
                   orv::exporting::writeFile(
                       "/dev/null", [&](std::ostream& out) { orv::exporting::writeTxtReport(session, out); });
               }),
               sqlite, " (goal <= 1.5)");
        report("XML", measure([&] {
                   orv::exporting::writeFile(
                       "/dev/null", [&](std::ostream& out) { orv::exporting::writeXml(result, out); });
               }),
               sqlite, "");
        const fs::path xlsx = folder / "bench.xlsx";
        report("XLSX", measure([&] { orv::exporting::writeXlsx(result, xlsx.string()); }), sqlite, "");
        std::printf("  workbook size: %.1f MB\n", fs::file_size(xlsx) / 1e6);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
