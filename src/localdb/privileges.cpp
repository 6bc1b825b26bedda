/*
 * Registers ORA_OBJECT_VISIBLE on a SQLite connection as a two-argument SQL function, with the
 * session as its user data. The function defined here answers 1 for every call.
 */
#include "localdb/privileges.h"

#include <sqlite3.h>

#include "localdb/session_state.h"

namespace orv::localdb {

namespace {

void objectVisibleFunction(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int(context, 1);
}

}  // namespace

void registerPrivilegeFunctions(sqlite3* db, const SessionState* session) {
    sqlite3_create_function_v2(db, "ORA_OBJECT_VISIBLE", 2, SQLITE_UTF8, const_cast<SessionState*>(session),
                               objectVisibleFunction, nullptr, nullptr, nullptr);
}

}  // namespace orv::localdb
