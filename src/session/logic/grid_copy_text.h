#pragma once

// The text the result grid puts on the clipboard for a selection of cells.
#include <cstddef>
#include <string>
#include <vector>

#include "oracle/result_set.h"

namespace orv::session {

// The cells of the given result rows and columns (in the order given) as
// tab-separated lines ending in a line break, as spreadsheets paste them,
// values as the grid shows them (dates formatted, NULL empty). With headers,
// a first line holds the column names. A value holding a tab, a line break or
// a double quote is enclosed in double quotes with its quotes doubled.
std::string gridCopyText(const oracle::ResultSet& result, const std::vector<std::size_t>& rows,
                         const std::vector<int>& columns, bool withHeaders);

}  // namespace orv::session
