#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "localdb/session/local_database.h"
#include "oracle/connection.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

// A fresh local database in a folder of its own with the account SCOTT, and
// sessions of SYS (as SYSDBA) and SCOTT on it; the folder goes after the test.
class ScottDatabaseTest : public ::testing::Test {
  protected:
    using Rows = std::vector<std::vector<std::string>>;

    void SetUp() override {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("orvane-localdb-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        LocalDatabaseOptions options;
        options.path = (folder / "test.db").string();
        options.initialPasswords = {{"SYS", "sys_pw"}};
        createDemoDatabase(options);
        path = options.path;
        sys = connect({"SYS", "sys_pw", path, oracle::ConnectAs::SysDba});
        run(*sys, "CREATE USER SCOTT IDENTIFIED BY tiger");
        // What the demo database grants SCOTT.
        run(*sys, "GRANT CONNECT, RESOURCE, CREATE VIEW, CREATE SYNONYM, CREATE MATERIALIZED VIEW,"
                  " CREATE LIBRARY, CREATE DATABASE LINK TO SCOTT");
        scott = connectScott();
    }
    void TearDown() override {
        scott.reset();
        sys.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<oracle::Connection> connectScott() {
        return connect({"SCOTT", "tiger", path, oracle::ConnectAs::Normal});
    }

    static oracle::StatementResult run(oracle::Connection& connection, const std::string& sql) {
        std::vector<oracle::BindVariable> binds;
        return connection.execute(sql, binds);
    }
    oracle::StatementResult run(const std::string& sql) { return run(*scott, sql); }

    // The rows of a query as stored values, NULL as "<null>".
    static Rows rowsOf(oracle::Connection& connection, const std::string& sql) {
        auto result = run(connection, sql);
        Rows out;
        if (!result.rows) return out;
        for (std::size_t r = 0; r < result.rows->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < result.rows->fieldCount(); ++c)
                row.push_back(result.rows->isNull(r, c) ? "<null>" : std::string(result.rows->raw(r, c)));
            out.push_back(row);
        }
        return out;
    }
    Rows rows(const std::string& sql) { return rowsOf(*scott, sql); }
    // The rows of a query written "a,b;c,d", NULL as "<null>".
    std::string joinedRows(const std::string& sql) {
        std::string out;
        for (const auto& row : rows(sql)) {
            if (!out.empty()) out += ";";
            for (std::size_t c = 0; c < row.size(); ++c)
                out += (c ? "," : "") + row[c];
        }
        return out;
    }

    // The first value of a query's first row, "<none>" without one.
    static std::string scalarOf(oracle::Connection& connection, const std::string& sql) {
        Rows r = rowsOf(connection, sql);
        return r.empty() || r[0].empty() ? "<none>" : r[0][0];
    }
    std::string scalar(const std::string& sql) { return scalarOf(*scott, sql); }

    // The error a statement raises (code 0 and empty text when it succeeds).
    static oracle::OracleError errorOf(oracle::Connection& connection, const std::string& sql) {
        try {
            run(connection, sql);
        } catch (const oracle::OracleError& e) {
            return e;
        }
        return oracle::OracleError(0, "");
    }
    oracle::OracleError errorOf(const std::string& sql) { return errorOf(*scott, sql); }

    void runAll(const std::vector<std::string>& statements) {
        for (const std::string& sql : statements)
            ASSERT_NO_THROW(run(sql)) << sql;
    }

    std::filesystem::path folder;
    std::string path;
    std::unique_ptr<oracle::Connection> sys;
    std::unique_ptr<oracle::Connection> scott;
};

}  // namespace orv::localdb
