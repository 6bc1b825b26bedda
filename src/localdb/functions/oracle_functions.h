#pragma once

#include <sqlite3.h>

#include "localdb/session/session_state.h"

namespace orv::localdb {

// Registers every Oracle scalar function, operator, store coercion and
// aggregate, under the name ORA_<NAME>, on a connection. The functions read
// the session state (user, NLS settings) at call time: the pointer must stay
// valid as long as the connection; nullptr gives a default session (no user,
// default NLS settings). Errors are raised as the exact Oracle
// message ("ORA-01722: invalid number") through sqlite3_result_error.
void registerOracleFunctions(sqlite3* db, SessionState* session);

}  // namespace orv::localdb
