#pragma once

// SQLite text that DDL builds from what the user wrote: a view's query, an
// index's expressions, a column's DEFAULT, a CHECK condition, a START WITH
// date. What SQLite refuses in it is the user's error and is reported as
// Oracle reports it (a function Oracle does not have is ORA-00904), never as
// an internal error. SQLite resolves the functions of a view, a DEFAULT or a
// trigger only when they run, so DDL prepares such text once to find them.

#include <optional>
#include <string>

struct sqlite3;

namespace orv::localdb {

struct ObjectRef;

namespace user_sql {

void exec(sqlite3* db, const std::string& sql, int line = 0);

// The first column of the first row, nullopt when there is none or it is NULL.
std::optional<std::string> queryText(sqlite3* db, const std::string& sql, int line = 0);

// Prepares the statement without running it.
void check(sqlite3* db, const std::string& sql, int line = 0);

// Prepares a condition over alias."COLUMN" of the table's columns.
void checkCondition(sqlite3* db, const ObjectRef& table, const std::string& condition,
                    const std::string& alias, int line);

}  // namespace user_sql
}  // namespace orv::localdb
