/*
 * Placeholders: no token list counts as security DDL, and running one yields no result.
 */
#include "localdb/ddl_executor.h"

namespace orv::localdb {

std::optional<DdlResult> runSecurityDdl(DdlExecutor&) {
    return std::nullopt;
}

bool isSecurityDdl(const std::vector<Token>&) {
    return false;
}

}  // namespace orv::localdb
