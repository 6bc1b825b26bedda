// Single-row INSERT statements whose values are all literals run from one
// prepared statement per form, with the literals bound. These tests check that
// the values stored and the errors raised stay exactly those of the statement
// as written, and that the prepared form follows the schema.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "localdb/session/local_database.h"
#include "oracle/connection.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {
namespace {

namespace fs = std::filesystem;
using oracle::BindVariable;
using oracle::ConnectAs;
using oracle::Connection;
using oracle::LogonParams;
using oracle::OracleError;

class InsertLiteralsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        folder_ = fs::temp_directory_path() /
                  ("orvane-inserts-" + std::to_string(random()) + std::to_string(::getpid()));
        fs::create_directories(folder_);
        path_ = (folder_ / "test.odb").string();
        LocalDatabaseOptions options;
        options.initialPasswords = {{"SYS", "sys_pw"}, {"SYSTEM", "system_pw"}};
        options.busyTimeoutMs = 100;
        setDefaultDatabase(options);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::unique_ptr<Connection> logon() {
        return connect(LogonParams{"system", "system_pw", path_, ConnectAs::Normal});
    }

    static void run(Connection& c, const std::string& sql) {
        std::vector<BindVariable> binds;
        c.execute(sql, binds);
    }

    // The error a statement raises; code 0 when it succeeds.
    static OracleError errorOf(Connection& c, const std::string& sql) {
        try {
            run(c, sql);
        } catch (const OracleError& e) {
            return e;
        }
        return OracleError(0, "no error");
    }

    static std::string scalar(Connection& c, const std::string& sql) {
        std::vector<BindVariable> binds;
        auto result = c.execute(sql, binds);
        if (!result.rows || result.rows->rowCount() == 0) return "<no row>";
        return result.rows->isNull(0, 0) ? "<null>" : std::string(result.rows->raw(0, 0));
    }

    // How SQLite holds one row's columns: "integer:5|text:'x'|null:NULL".
    std::string stored(const std::string& table, const std::string& columns, int id) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string expression;
        std::size_t start = 0;
        while (start <= columns.size()) {
            std::size_t comma = columns.find(',', start);
            std::string column = columns.substr(start, comma == std::string::npos ? comma : comma - start);
            if (!expression.empty()) expression += " || '|' || ";
            expression += "typeof(\"" + column + "\") || ':' || quote(\"" + column + "\")";
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        std::string sql = "SELECT " + expression + " FROM \"" + table + "\" WHERE ID = " + std::to_string(id);
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }

    fs::path folder_;
    std::string path_;
};

// Each value written once as a bare literal (the prepared form) and once in
// parentheses (translated as written): both must store the same value, or
// raise the same error.
struct LiteralCase {
    const char* number;    // into N NUMBER(5,2)
    const char* text;      // into V VARCHAR2(4)
    const char* integer;   // into I NUMBER
    const char* expected;  // how the row is held, "" when the insert fails
    int error;             // the ORA code expected, 0 for none
};

const LiteralCase kLiteralCases[] = {
    {"1", "'a'", "7", "integer:1|text:'a'|integer:7", 0},
    {"1.25", "'1.5'", "-7", "real:1.25|text:'1.5'|integer:-7", 0},
    {"-.5", "'ab c'", "+7", "real:-0.5|text:'ab c'|integer:7", 0},
    {"'2.5'", "3", "'12'", "real:2.5|text:'3'|integer:12", 0},
    {"NULL", "''", "''", "null:NULL|null:NULL|null:NULL", 0},
    {"1.005", "q'[it's]'", "1e3", "real:1.01|text:'it''s'|integer:1000", 0},
    {"-9", "N'ñá'", "9223372036854775807", "integer:-9|text:'ñá'|integer:9223372036854775807", 0},
    {"0", "'x'", "-9223372036854775808", "integer:0|text:'x'|integer:-9223372036854775808", 0},
    {"0", "'x'", "99999999999999999999", "", 0},  // beyond 64 bits: held as SQLite holds the literal
    {"1234.5", "'a'", "1", "", 1438},
    {"1", "'abcde'", "1", "", 12899},
    {"'x'", "'a'", "1", "", 1722},
    {"1", "'a'", "'1e'", "", 1722},
};

TEST_F(InsertLiteralsTest, LiteralsKeepTheirMeaning) {
    auto c = logon();
    run(*c, "CREATE TABLE T (ID NUMBER, N NUMBER(5,2), V VARCHAR2(4), I NUMBER)");
    int id = 0;
    for (const LiteralCase& k : kLiteralCases) {
        ++id;
        SCOPED_TRACE(std::string(k.number) + ", " + k.text + ", " + k.integer);
        const std::string values = std::string(k.number) + ", " + k.text + ", " + k.integer;
        const std::string wrapped = std::string("(") + k.number + "), (" + k.text + "), (" + k.integer + ")";
        // Twice in the same form: the second one runs the prepared statement.
        for (int pass = 0; pass < 2; ++pass) {
            const int rowId = id * 10 + pass;
            const std::string bare =
                "INSERT INTO T (ID, N, V, I) VALUES (" + std::to_string(rowId) + ", " + values + ")";
            const std::string asWritten =
                "INSERT INTO T (ID, N, V, I) VALUES (" + std::to_string(rowId + 5) + ", " + wrapped + ")";
            OracleError bareError = errorOf(*c, bare);
            OracleError writtenError = errorOf(*c, asWritten);
            EXPECT_EQ(bareError.code(), k.error);
            EXPECT_EQ(bareError.code(), writtenError.code());
            EXPECT_EQ(bareError.message(), writtenError.message());
            EXPECT_EQ(bareError.line(), writtenError.line());
        }
    }
    run(*c, "COMMIT");
    id = 0;
    for (const LiteralCase& k : kLiteralCases) {
        ++id;
        SCOPED_TRACE(std::string(k.number) + ", " + k.text + ", " + k.integer);
        for (int pass = 0; pass < 2; ++pass) {
            const int rowId = id * 10 + pass;
            const std::string bare = stored("SYSTEM.T", "N,V,I", rowId);
            EXPECT_EQ(bare, stored("SYSTEM.T", "N,V,I", rowId + 5));
            if (k.error != 0) {
                EXPECT_EQ(bare, "<no row>");
            } else if (*k.expected) {
                EXPECT_EQ(bare, k.expected);
            }
        }
    }
}

TEST_F(InsertLiteralsTest, ErrorOfAPreparedFormNamesTheColumn) {
    auto c = logon();
    run(*c, "CREATE TABLE T (ID NUMBER(3), NAME VARCHAR2(3))");
    run(*c, "INSERT INTO T VALUES (1, 'abc')");
    OracleError tooLong = errorOf(*c, "INSERT INTO T VALUES (2, 'abcdef')");
    EXPECT_EQ(tooLong.code(), 12899);
    EXPECT_NE(tooLong.message().find("\"SYSTEM\".\"T\".\"NAME\" (actual: 6, maximum: 3)"), std::string::npos)
        << tooLong.message();
    EXPECT_EQ(errorOf(*c, "INSERT INTO T VALUES (1000, 'a')").code(), 1438);
    // The failed statements undid only themselves; the form still works.
    run(*c, "INSERT INTO T VALUES (3, 'c')");
    EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM T"), "2");
}

TEST_F(InsertLiteralsTest, FormFollowsTheTableThroughDdl) {
    auto a = logon();
    auto b = logon();
    run(*a, "CREATE TABLE T (A NUMBER(1), B VARCHAR2(5))");
    run(*a, "INSERT INTO T (A, B) VALUES (5, '12')");
    // The session's own DDL: the same columns with other types.
    run(*a, "DROP TABLE T");
    run(*a, "CREATE TABLE T (A VARCHAR2(1), B NUMBER(1))");
    EXPECT_EQ(errorOf(*a, "INSERT INTO T (A, B) VALUES (5, '12')").code(), 1438);
    run(*a, "INSERT INTO T (A, B) VALUES (5, '1')");
    run(*a, "COMMIT");
    // Another session's DDL.
    run(*b, "ALTER TABLE T MODIFY (A VARCHAR2(3))");
    run(*a, "INSERT INTO T (A, B) VALUES ('abc', '2')");
    run(*a, "COMMIT");
    EXPECT_EQ(scalar(*b, "SELECT MAX(A) || '/' || SUM(B) FROM T"), "abc/3");
    run(*b, "DROP TABLE T");
    EXPECT_EQ(errorOf(*a, "INSERT INTO T (A, B) VALUES ('abc', '2')").code(), 942);
}

TEST_F(InsertLiteralsTest, SameTextInTwoSchemas) {
    auto c = logon();
    run(*c, "CREATE USER OTRO IDENTIFIED BY otro_pw");
    run(*c, "CREATE TABLE T (A VARCHAR2(5))");
    run(*c, "CREATE TABLE OTRO.T (A VARCHAR2(2))");
    run(*c, "INSERT INTO T VALUES ('abc')");
    run(*c, "ALTER SESSION SET CURRENT_SCHEMA = OTRO");
    OracleError error = errorOf(*c, "INSERT INTO T VALUES ('abc')");
    EXPECT_EQ(error.code(), 12899);
    EXPECT_NE(error.message().find("\"OTRO\".\"T\".\"A\""), std::string::npos) << error.message();
    run(*c, "INSERT INTO T VALUES ('ab')");
    run(*c, "ALTER SESSION SET CURRENT_SCHEMA = SYSTEM");
    run(*c, "INSERT INTO T VALUES ('abc')");
    EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM SYSTEM.T"), "2");
    EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM OTRO.T"), "1");
}

TEST_F(InsertLiteralsTest, OtherFormsAreTranslatedAsWritten) {
    auto c = logon();
    run(*c, "CREATE TABLE T (ID NUMBER, D DATE, V VARCHAR2(10))");
    // Values that are not a single literal each: a date literal, an
    // expression, a function call.
    run(*c, "INSERT INTO T VALUES (1, DATE '2024-02-29', 'a' || 'b')");
    run(*c, "INSERT INTO T VALUES (2, DATE '2023-01-31', UPPER('cd'))");
    run(*c, "INSERT INTO T VALUES (3 - 1 + 1, NULL, 'x')");
    EXPECT_EQ(scalar(*c, "SELECT TO_CHAR(D, 'YYYY-MM-DD') || V FROM T WHERE ID = 1"), "2024-02-29ab");
    EXPECT_EQ(scalar(*c, "SELECT TO_CHAR(D, 'YYYY-MM-DD') || V FROM T WHERE ID = 2"), "2023-01-31CD");
    EXPECT_EQ(scalar(*c, "SELECT V FROM T WHERE ID = 3"), "x");
    // A form with too many values reports its own error and place.
    OracleError error = errorOf(*c, "INSERT INTO T (ID, V)\nVALUES (1, 'a', 'b')");
    EXPECT_EQ(error.code(), 913);
    EXPECT_EQ(error.line(), 2);
}

}  // namespace
}  // namespace orv::localdb
