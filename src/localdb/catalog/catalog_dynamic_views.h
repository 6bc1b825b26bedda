#pragma once

struct sqlite3;

namespace orv::localdb {

// The dynamic performance views of a local database: SYS.V_$SESSION,
// V_$PROCESS, V_$DATABASE, V_$DATAFILE, V_$CONTROLFILE, V_$FIXED_TABLE and
// V_$VERSION, reached through the PUBLIC synonyms V$SESSION, V$PROCESS ...
// Their rows are made when they are read: the sessions come from the
// database's session registry, the files from the open connection.

// Creates the views that are missing, with their catalog rows and synonyms,
// and the database's DBID, inside the caller's transaction.
void createDynamicViews(sqlite3* db);

// For a database made before the views existed: creates the missing ones in
// a transaction of its own. Does not write when none is missing.
void ensureDynamicViews(sqlite3* db);

// Installs ORA_FIXED_ROWS(kind [, own_sid]), the function the views read
// their rows from, on a connection.
void registerDynamicViewFunctions(sqlite3* db);

}  // namespace orv::localdb
