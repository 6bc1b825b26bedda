#include "localdb/functions/oracle_functions.h"

#include "localdb/catalog/sequence_values.h"
#include "localdb/functions/sql_function_support.h"

namespace orv::localdb {

void registerOracleFunctions(sqlite3* db, SessionState* session) {
    // A connection without a session (tools, schema set-up) sees a default one.
    static SessionState defaultSession;
    if (!session) session = &defaultSession;
    sqlfn::registerScalarFunctions(db, session);
    sqlfn::registerStoreCoercions(db, session);
    sqlfn::registerAggregates(db, session);
    sqlfn::registerSingleRowAggregate(db);
    sqlfn::registerRegexpFunctions(db, session);
    registerSequenceFunctions(db);
}

}  // namespace orv::localdb
