/*
 * Runs or prepares SQLite text built from user input through Prepared. Prepared turns any failure
 * to prepare or step into the Oracle error mapped from SQLite's extended code and message, at the
 * statement's line. exec steps to the end, queryText reads one value, and check only prepares.
 * checkCondition prepares a condition against a one-row select of NULL columns.
 */
#include "localdb/ddl/user_sql.h"

#include <sqlite3.h>

#include "localdb/catalog/catalog.h"
#include "localdb/session/sqlite_error_map.h"
#include "localdb/sql/resolver.h"

namespace orv::localdb::user_sql {

namespace {

// A prepared statement that reports SQLite's refusal as the Oracle error.
class Prepared {
  public:
    Prepared(sqlite3* db, const std::string& sql, int line) : db_(db), line_(line) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Prepared() { sqlite3_finalize(stmt_); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        // Any result other than a row or done, such as a constraint failure, throws.
        if (rc != SQLITE_DONE) fail();
        return false;
    }
    sqlite3_stmt* statement() const { return stmt_; }

  private:
    [[noreturn]] void fail() const {
        throw oracleErrorFromSqlite(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_), line_);
    }

    sqlite3* db_;
    int line_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

void exec(sqlite3* db, const std::string& sql, int line) {
    Prepared statement(db, sql, line);
    while (statement.step()) {
    }
}

std::optional<std::string> queryText(sqlite3* db, const std::string& sql, int line) {
    Prepared statement(db, sql, line);
    if (!statement.step() || sqlite3_column_type(statement.statement(), 0) == SQLITE_NULL)
        return std::nullopt;
    // The text is copied into the returned string before the destructor finalizes the statement.
    return reinterpret_cast<const char*>(sqlite3_column_text(statement.statement(), 0));
}

void check(sqlite3* db, const std::string& sql, int line) {
    Prepared statement(db, sql, line);
}

void checkCondition(sqlite3* db, const ObjectRef& table, const std::string& condition,
                    const std::string& alias, int line) {
    std::string row;
    for (const ColumnDesc& column : table.columns)
        row += (row.empty() ? "SELECT NULL AS " : ", NULL AS ") + quoteIdentifier(column.name);
    // A table with no columns still gives a valid subquery.
    if (row.empty()) row = "SELECT NULL";
    check(db, "SELECT 1 FROM (" + row + ") " + quoteIdentifier(alias) + " WHERE " + condition, line);
}

}  // namespace orv::localdb::user_sql
