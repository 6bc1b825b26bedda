/*
 * Answers every refresh with ORA-12003, naming the view as "OWNER"."NAME", whatever the context
 * and method.
 */
#include "localdb/materialized_views.h"

#include "oracle/oracle_error.h"

namespace orv::localdb {

void refreshMaterializedView(DdlContext&, const std::string& owner, const std::string& name, char) {
    throw oracle::OracleError::ora(12003,
                                   "materialized view \"" + owner + "\".\"" + name + "\" does not exist");
}

}  // namespace orv::localdb
