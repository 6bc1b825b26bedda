#pragma once

#include <string>

#include "localdb/ddl.h"

namespace orv::localdb {

// Refreshes the stored rows of a materialized view from its query, as
// DBMS_MVIEW.REFRESH does; method is 'C' (complete), 'F' (fast), '?' (force).
// ORA-12003 when the view does not exist.
void refreshMaterializedView(DdlContext& context, const std::string& owner, const std::string& name,
                             char method);

}  // namespace orv::localdb
