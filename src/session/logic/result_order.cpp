#include "session/logic/result_order.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

namespace orv::session {

namespace {

// Orders the non-null rows by a key taken once per row, so a million-row sort
// parses each number once instead of once per comparison.
template <typename Key, typename KeyOf>
void sortByKey(std::vector<std::size_t>& rows, bool descending, KeyOf keyOf) {
    std::vector<std::pair<Key, std::size_t>> keyed;
    keyed.reserve(rows.size());
    for (std::size_t row : rows)
        keyed.emplace_back(keyOf(row), row);
    auto before = [descending](const auto& a, const auto& b) {
        return descending ? b.first < a.first : a.first < b.first;
    };
    std::stable_sort(keyed.begin(), keyed.end(), before);
    for (std::size_t i = 0; i < keyed.size(); ++i)
        rows[i] = keyed[i].second;
}

long double numberValue(std::string_view canonical) {
    const std::string text(canonical);
    return std::strtold(text.c_str(), nullptr);
}

}  // namespace

std::vector<std::size_t> sortedRowOrder(const oracle::ResultSet& result, int column, bool descending) {
    std::vector<std::size_t> values;
    std::vector<std::size_t> nulls;
    for (std::size_t row = 0; row < result.rowCount(); ++row)
        (result.isNull(row, column) ? nulls : values).push_back(row);

    switch (result.fields().at(static_cast<std::size_t>(column)).type) {
        case oracle::FieldType::Number:
            sortByKey<long double>(values, descending,
                                   [&](std::size_t row) { return numberValue(result.raw(row, column)); });
            break;
        default:
            // Dates are held as "YYYY-MM-DD HH24:MI:SS[.FF]", whose byte order
            // is their time order; text sorts by its bytes.
            sortByKey<std::string_view>(values, descending,
                                        [&](std::size_t row) { return result.raw(row, column); });
            break;
    }
    values.insert(values.end(), nulls.begin(), nulls.end());
    return values;
}

}  // namespace orv::session
