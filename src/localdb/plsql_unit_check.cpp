/*
 * Reports no errors: the returned list is empty for any unit text.
 */
#include "localdb/plsql_unit_check.h"

namespace orv::localdb {

std::vector<PlsqlUnitError> checkPlsqlUnit(std::string_view) {
    return {};
}

}  // namespace orv::localdb
