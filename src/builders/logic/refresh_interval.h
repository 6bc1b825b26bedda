#pragma once

// A period counted from SYSDATE in one of four units, as the materialized
// view's NEXT clause (and a job's interval) writes it: the count is in days,
// so minutes divide it and months and years multiply it.

#include <string>

namespace orv::builders {

// In the order of the "Unidades de refresco" radio group.
enum class RefreshUnit { Minutes, Days, Months, Years };

// What follows the count: " / (24 * 60)", nothing, " * 30" or " * 30 * 12".
std::string refreshUnitTerm(RefreshUnit unit);

}  // namespace orv::builders
