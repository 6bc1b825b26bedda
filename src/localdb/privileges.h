#pragma once

// Privileges of a session: the SQL functions the dictionary views use to
// show each user only what it may see.

struct sqlite3;

namespace orv::localdb {

struct SessionState;

// Installs ORA_OBJECT_VISIBLE(owner, obj_id) on a connection: 1 when the
// session may see the object (its own, granted to it, to one of its roles or
// to PUBLIC, or reachable through an ANY privilege), 0 otherwise. The session
// must outlive the connection.
void registerPrivilegeFunctions(sqlite3* db, const SessionState* session);

}  // namespace orv::localdb
