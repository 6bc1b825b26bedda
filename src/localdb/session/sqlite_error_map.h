#pragma once

#include <string>
#include <string_view>

#include "oracle/oracle_error.h"

namespace orv::localdb {

// The Oracle error a failed SQLite call stands for. rc is the (extended)
// result code and message SQLite's text for it. A message that already is an
// Oracle message ("ORA-01722: invalid number", raised by our SQL functions and
// triggers) keeps its code and text; SQLite's own messages are translated
// (no such table -> ORA-00942, busy -> ORA-00054, ...) so that none reaches
// the user. Constraint failures that need the catalog to be named are mapped
// by the caller first.
oracle::OracleError oracleErrorFromSqlite(int rc, std::string_view message, int line = 0);

// True when the text starts with "ORA-" and five digits.
bool isOracleMessage(std::string_view message);

// The standard errors the engine raises itself.
oracle::OracleError resourceBusyError();

}  // namespace orv::localdb
