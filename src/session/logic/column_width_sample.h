#pragma once

// How wide the result grid makes a column: wide enough for its header and for
// the values of a sample spread over the whole result, not only the first
// rows, so a long value late in the result is not cut.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "oracle/result_set.h"

namespace orv::session {

// The rows whose values decide the widths: every row of a small result; of a
// larger one the first, middle and last `perPart` rows and `perPart` more
// evenly spaced across the rest. Ascending, without repeats.
std::vector<std::size_t> widthSampleRows(std::size_t rowCount, std::size_t perPart = 200);

// The width for a column: the widest of its header and its sampled values as
// measured (in pixels), plus the padding, at most maxWidth.
int fittedColumnWidth(const oracle::ResultSet& result, int column, const std::vector<std::size_t>& sample,
                      const std::function<int(std::string_view)>& measure, int padding, int maxWidth);

}  // namespace orv::session
