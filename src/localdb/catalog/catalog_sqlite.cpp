/*
 * Wraps the SQLite C API for the catalog and turns its failures into oracle::OracleError
 * exceptions. Statement owns one prepared statement for its whole lifetime: callers bind through
 * chainable calls, then step or run it, read columns with the typed accessors, and may reset it
 * for reuse. Each checked failure passes through errorFromMessage.
 */
#include "localdb/catalog/catalog_sqlite.h"

#include <cstdlib>

namespace orv::localdb::catalog_sql {

oracle::OracleError errorFromMessage(const std::string& message) {
    // Example: "ORA-20001: no row" gives code 20001 from the five characters after the prefix and
    // keeps the whole message as the text; shorter or unprefixed text becomes error 600.
    if (message.rfind("ORA-", 0) == 0 && message.size() >= 9) {
        int code = std::atoi(message.substr(4, 5).c_str());
        return oracle::OracleError(code, message);
    }
    return oracle::OracleError::ora(600, "internal error code, arguments: [catalog], [" + message + "]");
}

oracle::OracleError errorFrom(sqlite3* db) {
    return errorFromMessage(sqlite3_errmsg(db));
}

void exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite owns the returned message, so it is copied into text before sqlite3_free releases
        // it; when there is none, the connection's current message is used.
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw errorFromMessage(text);
    }
}

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw errorFrom(db);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary built by the const char*
    // overload may be destroyed right after the call.
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, long long value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bind(int index, const std::optional<int>& value) {
    return value ? bind(index, static_cast<long long>(*value)) : bindNull(index);
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error is captured before the reset, which returns the statement to its start for another
    // attempt.
    oracle::OracleError error = errorFrom(db_);
    sqlite3_reset(stmt_);
    throw error;
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Unlike finish, this also clears bindings, so any parameter not bound again reads as NULL on
    // the next step.
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    const unsigned char* value = sqlite3_column_text(stmt_, column);
    return value ? std::string(reinterpret_cast<const char*>(value), sqlite3_column_bytes(stmt_, column))
                 : std::string();
}

std::optional<std::string> Statement::optText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

long long Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::optional<int> Statement::optInt(int column) const {
    if (isNull(column)) return std::nullopt;
    return static_cast<int>(sqlite3_column_int64(stmt_, column));
}

std::optional<std::string> queryText(sqlite3* db, const std::string& sql) {
    Statement statement(db, sql);
    if (!statement.step()) return std::nullopt;
    return statement.optText(0);
}

}  // namespace orv::localdb::catalog_sql
