/*
 * Placeholders: no token list counts as stored-code DDL, and running one yields no result.
 */
#include "localdb/ddl_executor.h"

namespace orv::localdb {

std::optional<DdlResult> runStoredCodeDdl(DdlExecutor&) {
    return std::nullopt;
}

bool isStoredCodeDdl(const std::vector<Token>&) {
    return false;
}

}  // namespace orv::localdb
