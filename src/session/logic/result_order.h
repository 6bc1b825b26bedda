#pragma once

// The order in which the result grid shows the rows of a result when the user
// sorts it by one column. The rows themselves stay where the fetch put them:
// sorting yields a permutation of row indexes.
#include <cstddef>
#include <vector>

#include "oracle/result_set.h"

namespace orv::session {

// The result's row indexes ordered by the values of one column: numbers by
// their numeric value, DATE and TIMESTAMP values in time order, everything
// else by its bytes (Oracle's binary order). NULLs come last in both
// directions; rows with equal values keep their fetch order.
std::vector<std::size_t> sortedRowOrder(const oracle::ResultSet& result, int column, bool descending);

}  // namespace orv::session
