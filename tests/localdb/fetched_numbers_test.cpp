// Real numbers read from a table come back in Oracle's canonical text, the
// same text numberToText() gives, whichever way the engine writes them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "localdb/functions/number_format.h"
#include "localdb/session/local_database.h"
#include "oracle/connection.h"

namespace orv::localdb {
namespace {

namespace fs = std::filesystem;
using oracle::BindVariable;
using oracle::ConnectAs;
using oracle::LogonParams;

// The test creates table R through the engine, then writes each double straight into the table
// with the SQLite C API. It then reads the values back through the engine and expects every one to
// match numberToText of the same double.
TEST(FetchedNumbers, RealsReadAsCanonicalText) {
    std::random_device random;
    // A random number plus the process id gives each run its own folder, so parallel runs never
    // open the same database file.
    const fs::path folder =
        fs::temp_directory_path() / ("orvane-reals-" + std::to_string(random()) + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "test.odb").string();
    LocalDatabaseOptions options;
    options.initialPasswords = {{"SYS", "sys_pw"}, {"SYSTEM", "system_pw"}};
    // The system/system_pw logons below depend on the SYSTEM password given here.
    setDefaultDatabase(options);

    // The values include sums and quotients that have no short binary form (0.1 + 0.2, 1.0 / 3),
    // tiny and huge exponents, and numbers near 15 to 17 significant digits. They also include a
    // half added to large integers, negative zero, and both infinities.
    const std::vector<double> values = {0.5,
                                        -0.5,
                                        0.05,
                                        -0.05,
                                        1.25,
                                        13.7,
                                        -13.7,
                                        1234567.891,
                                        0.1 + 0.2,
                                        1.0 / 3,
                                        -2.675,
                                        1e-7,
                                        0.000001,
                                        1.000001,
                                        0.1234567,
                                        123456789.123456,
                                        99999999999999.9,
                                        999999999999999.0,
                                        1e15,
                                        1e20,
                                        1.5e300,
                                        -1e-300,
                                        3.0,
                                        -3.0,
                                        -0.0,
                                        12.5,
                                        100.01,
                                        7.0000001,
                                        4503599627370495.5,
                                        0.3,
                                        1e14 + 0.5,
                                        65.000001,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
    {
        std::vector<BindVariable> binds;
        // This connection lives only in this block, so it is gone before SQLite opens the same
        // file below.
        auto c = connect(LogonParams{"system", "system_pw", path, ConnectAs::Normal});
        c->execute("CREATE TABLE R (ID NUMBER, V NUMBER)", binds);
    }
    // Written straight into the table's storage, as SQLite holds reals.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // The quoted name "SYSTEM.R" joins schema and table with a dot; this is where the engine keeps
    // the R that user system created.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO \"SYSTEM.R\" VALUES (?, ?)", -1, &insert, nullptr),
              SQLITE_OK);
    // ID is set to the index in values, so the later ORDER BY ID returns rows in the same order as
    // the vector.
    for (std::size_t i = 0; i < values.size(); ++i) {
        sqlite3_bind_int64(insert, 1, static_cast<long long>(i));
        sqlite3_bind_double(insert, 2, values[i]);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // Resetting the statement lets it run again; the next pair of bind calls replaces both
        // parameters.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    {
        std::vector<BindVariable> binds;
        // A fresh connection is opened after the raw SQLite handle has been closed.
        auto c = connect(LogonParams{"system", "system_pw", path, ConnectAs::Normal});
        auto result = c->execute("SELECT V FROM R ORDER BY ID", binds);
        ASSERT_TRUE(result.rows);
        // There must be exactly one row per value, and none may be lost or added.
        ASSERT_EQ(result.rows->rowCount(), values.size());
        // raw(i, 0) gives the fetched column text. For example, 3.0 must read back exactly as
        // numberToText(3.0) prints it, whatever text SQLite itself would give.
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SQLite keeps -0.0 as 0.
            EXPECT_EQ(result.rows->raw(i, 0), numberToText(values[i] == 0 ? 0.0 : values[i]))
                << "value " << values[i];
        }
    }
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing at the end of the test.
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace orv::localdb
