// Speed of the PL/SQL interpreter of the local database:
//   (a) an anonymous block looping N times over integer arithmetic;
//   (b) a block calling a small stored function M times.
// The goal of both is that nothing is parsed or translated inside the loop:
// the time per iteration stays flat as N and M grow.
// Usage: orvane_plsql_bench [N=1000000] [M=100000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "localdb/session/local_database.h"
#include "oracle/connection.h"
#include "oracle/oracle_error.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void run(orv::oracle::Connection& connection, const std::string& sql) {
    std::vector<orv::oracle::BindVariable> binds;
    connection.execute(sql, binds);
}

// Runs the block and prints its time and the time per iteration.
void timeBlock(orv::oracle::Connection& connection, const char* what, const std::string& block,
               long long iterations, const char* goal) {
    const Clock::time_point start = Clock::now();
    run(connection, block);
    const double seconds = secondsSince(start);
    std::printf("%s: %lld iterations in %.3f s, %.3f us each (goal %s)\n", what, iterations, seconds,
                seconds * 1e6 / static_cast<double>(iterations), goal);
}

}  // namespace

int main(int argc, char** argv) {
    const long long loops = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const long long calls = argc > 2 ? std::atoll(argv[2]) : 100000;
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("orvane-plsql-bench-" + std::to_string(random()));
    fs::create_directories(folder);
    int status = 0;
    try {
        orv::localdb::LocalDatabaseOptions options;
        options.path = (folder / "bench.odb").string();
        const std::string password = std::to_string(random()) + "x" + std::to_string(random());
        options.initialPasswords = {{"SYS", password}};
        orv::localdb::createDemoDatabase(options);
        auto sys = orv::localdb::connect({"SYS", password, options.path, orv::oracle::ConnectAs::SysDba});
        run(*sys,
            "CREATE FUNCTION BENCH_ADD(A PLS_INTEGER, B PLS_INTEGER) RETURN PLS_INTEGER IS "
            "BEGIN RETURN A + B; END;");
        timeBlock(
            *sys, "integer loop",
            "DECLARE s PLS_INTEGER := 0; BEGIN FOR i IN 1 .. " + std::to_string(loops) +
                " LOOP s := s + i * 2 - i; IF s > 1000000 THEN s := s - 1000000; END IF; END LOOP; END;",
            loops, "< 1 us each");
        timeBlock(*sys, "stored function calls",
                  "DECLARE s PLS_INTEGER := 0; BEGIN FOR i IN 1 .. " + std::to_string(calls) +
                      " LOOP s := BENCH_ADD(s, 1); END LOOP; END;",
                  calls, "< 10 us each");
    } catch (const orv::oracle::OracleError& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.message().c_str());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
