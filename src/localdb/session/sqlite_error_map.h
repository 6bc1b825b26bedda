#pragma once

#include <string>
#include <string_view>

#include "localdb/sql/resolver.h"

#include "oracle/oracle_error.h"

struct sqlite3;

namespace orv::localdb {

// The Oracle error a failed SQLite call stands for. rc is the (extended)
// result code and message SQLite's text for it. A message that already is an
// Oracle message ("ORA-01722: invalid number", raised by our SQL functions and
// triggers) keeps its code and text; SQLite's own messages are translated
// (no such table -> ORA-00942, busy -> ORA-00054, ...) so that none reaches
// the user. Constraint failures that need the catalog to be named are mapped
// by the caller first.
oracle::OracleError oracleErrorFromSqlite(int rc, std::string_view message, int line = 0);

// Where a storage fault happened, for the errors whose texts name it: the
// database file (ORA-01115, ORA-01578; the local database knows no block, so
// block # 0) and the table a statement was writing with its tablespace
// (ORA-01653). "?" stands for what is not known.
struct StorageSite {
    std::string file = "?";
    std::string owner = "?";
    std::string table = "?";
    std::string tablespace = "?";
};
oracle::OracleError oracleErrorFromSqlite(int rc, std::string_view message, int line,
                                          const StorageSite& site);

// The site of a fault on the connection's database file, while writing the
// table when one is given.
StorageSite storageSite(sqlite3* db, const ObjectRef* written = nullptr);

// True when the text starts with "ORA-" and five digits.
bool isOracleMessage(std::string_view message);

// The standard errors the engine raises itself.
oracle::OracleError resourceBusyError();

}  // namespace orv::localdb
