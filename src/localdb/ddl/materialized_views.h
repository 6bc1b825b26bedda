#pragma once

#include <optional>
#include <string>

#include "localdb/ddl/ddl.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

// Refreshes the stored rows of a materialized view from its query, as
// DBMS_MVIEW.REFRESH does; method is 'C' (complete), 'F' (fast), '?' (force).
// ORA-12003 when the view does not exist.
void refreshMaterializedView(DdlContext& context, const std::string& owner, const std::string& name,
                             char method);

// Refreshes the REFRESH ... ON COMMIT views; the engine calls it inside a
// transaction that made changes, just before committing it. A view whose
// refresh fails keeps its rows, and the transaction goes on without it:
// the first such failure is given back (ORA-12008 with its cause).
std::optional<oracle::OracleError> refreshOnCommitViews(DdlContext& context);

// DML on a materialized view that is not FOR UPDATE: ORA-01732 (its rows
// are the query's, and the next refresh would undo the change).
void rejectReadOnlyMaterializedView(sqlite3* db, const Translation& statement, int line);

}  // namespace orv::localdb
