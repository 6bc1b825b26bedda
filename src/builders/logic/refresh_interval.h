#pragma once

// A period counted from SYSDATE in one of four units, as the materialized
// view's NEXT clause and the job's interval write it: the count is in days,
// so minutes divide it and months and years multiply it.

#include <QString>

namespace orv::builders {

// In the order of the "Unidades de refresco" radio groups of the view and
// job builders.
enum class RefreshUnit { Minutes = 0, Days = 1, Months = 2, Years = 3 };

// What follows the count: " / (24 * 60)", nothing, " * 30" or " * 30 * 12".
QString refreshUnitTerm(RefreshUnit unit);

}  // namespace orv::builders
