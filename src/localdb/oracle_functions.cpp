/*
 * Registers the engine's Oracle-style SQL functions on a SQLite connection in four groups:
 * scalars, store coercions, aggregates and regular expressions.
 */
#include "localdb/oracle_functions.h"

#include "localdb/sql_function_support.h"

namespace orv::localdb {

void registerOracleFunctions(sqlite3* db, SessionState* session) {
    sqlfn::registerScalarFunctions(db, session);
    sqlfn::registerStoreCoercions(db, session);
    sqlfn::registerAggregates(db, session);
    sqlfn::registerRegexpFunctions(db, session);
}

}  // namespace orv::localdb
