#pragma once

#include <string>

#include "localdb/ddl/ddl.h"
#include "localdb/sql/sql_translator.h"

namespace orv::localdb {

// Refreshes the stored rows of a materialized view from its query, as
// DBMS_MVIEW.REFRESH does; method is 'C' (complete), 'F' (fast), '?' (force).
// ORA-12003 when the view does not exist.
void refreshMaterializedView(DdlContext& context, const std::string& owner, const std::string& name,
                             char method);

// Refreshes the REFRESH ... ON COMMIT views; the engine calls it inside a
// transaction that made changes, just before committing it.
void refreshOnCommitViews(DdlContext& context);

// DML on a materialized view that is not FOR UPDATE: ORA-01732 (its rows
// are the query's, and the next refresh would undo the change).
void rejectReadOnlyMaterializedView(sqlite3* db, const Translation& statement, int line);

}  // namespace orv::localdb
