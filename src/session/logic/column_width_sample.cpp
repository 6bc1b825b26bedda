/*
 * Chooses which rows to sample and sizes a result-grid column from its header and those rows.
 * widthSampleRows gives the indices, and fittedColumnWidth measures them with a caller-supplied
 * function.
 */
#include "session/logic/column_width_sample.h"

#include <algorithm>

namespace orv::session {

std::vector<std::size_t> widthSampleRows(std::size_t rowCount, std::size_t perPart) {
    std::vector<std::size_t> rows;
    // With the default 200 per part, every row of a result of up to 800 rows is sampled.
    if (rowCount <= 4 * perPart) {
        rows.resize(rowCount);
        for (std::size_t i = 0; i < rowCount; ++i)
            rows[i] = i;
        return rows;
    }
    auto addRun = [&](std::size_t first) {
        for (std::size_t i = 0; i < perPart; ++i)
            rows.push_back(first + i);
    };
    addRun(0);
    addRun(rowCount / 2 - perPart / 2);
    addRun(rowCount - perPart);
    // For 10000 rows and 200 per part: rows 0–199, 4900–5099, 9800–9999, then 25, 75, …, 9975; the
    // sort and unique then merge any overlaps.
    const std::size_t stride = rowCount / perPart;
    for (std::size_t i = 0; i < perPart; ++i)
        rows.push_back(i * stride + stride / 2);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int fittedColumnWidth(const oracle::ResultSet& result, int column, const std::vector<std::size_t>& sample,
                      const std::function<int(std::string_view)>& measure, int padding, int maxWidth) {
    int widest = measure(result.fields().at(static_cast<std::size_t>(column)).name);
    for (std::size_t row : sample) {
        if (row >= result.rowCount() || result.isNull(row, column)) continue;
        widest = std::max(widest, measure(result.text(row, column)));
        // Once the width reaches the cap, further rows cannot change the result.
        if (widest + padding >= maxWidth) break;
    }
    return std::min(widest + padding, maxWidth);
}

}  // namespace orv::session
