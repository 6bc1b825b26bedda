// The cost of fetching through the OCI driver next to the local driver: the
// same query over a table of N rows x 8 columns, run once through the local
// database engine directly and once through the OCI driver on the test double
// of the client library (which answers from the same engine, so the
// difference is what the driver adds: describe, array defines, fetch in
// batches, the copy into the compact result set).
// Usage: orvane_oci_fetch_bench [N=1000000]
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "client_double_setup.h"
#include "drivers/open_connection.h"
#include "localdb/session/local_database.h"
#include "oracle/data_set.h"
#include "oracle/script.h"
#include "oracle/session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void fill(const fs::path& file, long long rows) {
    orv::oracle::Session session;
    session.setLogonUsername("system");
    session.setLogonPassword("bench");
    session.setLogonDatabase(file.string());
    session.logOn();
    orv::oracle::Script script(&session);
    script.lines() = {
        "CREATE TABLE BENCH (ID NUMBER(10), NOMBRE VARCHAR2(30), CIUDAD VARCHAR2(20),",
        "  IMPORTE NUMBER(12,2), CANTIDAD NUMBER(6), ALTA DATE, CODIGO VARCHAR2(8), NOTA VARCHAR2(40));"};
    script.execute();
    session.logOff();
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    std::string sql = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                      std::to_string(rows) +
                      ") INSERT INTO \"SYSTEM.BENCH\" SELECT x, 'Nombre ' || x, 'Ciudad ' || (x % 100), "
                      "round(x * 1.37, 2), x % 1000, date('2000-01-01', '+' || (x % 9000) || ' days') || "
                      "' 00:00:00', printf('C%07d', x), 'Nota de prueba ' || x FROM n";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(error ? error : "sqlite3_exec");
    sqlite3_close(db);
}

void fetch(const char* label, const std::string& database, long long rows) {
    orv::oracle::Session session;
    session.setLogonUsername("system");
    session.setLogonPassword("bench");
    session.setLogonDatabase(database);
    session.logOn();
    double cpuBefore = cpuSeconds();
    Clock::time_point start = Clock::now();
    orv::oracle::DataSet data(&session);
    data.setSql("SELECT * FROM BENCH");
    data.open();
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = cpuSeconds() - cpuBefore;
    if (static_cast<long long>(data.recordCount()) != rows) throw std::runtime_error("wrong row count");
    std::printf("  %-36s %8.3f s wall %8.3f s cpu  %6.0f k rows/s  result %zu MB\n", label, wall, cpu,
                rows / wall / 1000, data.resultSet()->memoryUsage() >> 20);
}

}  // namespace

int main(int argc, char** argv) {
    long long rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    std::random_device random;
    fs::path folder = fs::temp_directory_path() / ("orvane-oci-bench-" + std::to_string(random()));
    fs::create_directories(folder);
    try {
        orv::drivers::installDrivers();
        orv::localdb::LocalDatabaseOptions options;
        options.initialPasswords = {{"SYS", "bench"}, {"SYSTEM", "bench"}};
        orv::localdb::setDefaultDatabase(options);
        fs::path file = folder / "bench.odb";
        fill(file, rows);
        orv::oci::testing::clientDouble().setDatabase(file.c_str());
        std::printf("Fetching %lld rows x 8 columns with DataSet\n", rows);
        fetch("local driver", file.string(), rows);
        fetch("OCI driver on the client double", "dbhost:1521/BENCH", rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane_oci_fetch_bench: %s\n", e.what());
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
