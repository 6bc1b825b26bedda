#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "oracle/oracle_error.h"

namespace orv::localdb::catalog_sql {

// Turns a SQLite failure into an OracleError: messages raised as "ORA-nnnnn: ..."
// by our triggers and functions keep their code; anything else is an internal
// error of the catalog.
oracle::OracleError errorFrom(sqlite3* db);
oracle::OracleError errorFromMessage(const std::string& message);

// Runs one or more statements without results.
void exec(sqlite3* db, const std::string& sql);

// A prepared statement with positional binding (1-based) and typed reads.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& value);
    Statement& bind(int index, const char* value) { return bind(index, std::string(value)); }
    Statement& bind(int index, long long value);
    Statement& bind(int index, int value) { return bind(index, static_cast<long long>(value)); }
    Statement& bind(int index, const std::optional<std::string>& value);
    Statement& bind(int index, const std::optional<int>& value);
    Statement& bindNull(int index);

    bool step();  // true while a row is available
    void run();   // steps to completion
    void reset();
    void finish() { sqlite3_reset(stmt_); }  // ends a pending read (before DROP and the like)

    bool isNull(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optText(int column) const;
    long long integer(int column) const;
    std::optional<int> optInt(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The single value of a query, or nullopt when it returns no row or NULL.
std::optional<std::string> queryText(sqlite3* db, const std::string& sql);

}  // namespace orv::localdb::catalog_sql
