#pragma once

#include <string>
#include <string_view>

#include "oracle/result_set.h"

namespace orv::exporting {

// A cell as the session shows it (ResultSet::text), read in place: only dates,
// which go through the session's date format, use the scratch string. Empty
// for NULL. The view lives until the next call with the same scratch.
inline std::string_view cellText(const oracle::ResultSet& rows, std::size_t row, int col,
                                 std::string& scratch) {
    if (rows.isNull(row, col)) return {};
    const oracle::FieldType type = rows.fields()[static_cast<std::size_t>(col)].type;
    if (type != oracle::FieldType::Date && type != oracle::FieldType::Timestamp) return rows.raw(row, col);
    scratch = rows.text(row, col);
    return scratch;
}

}  // namespace orv::exporting
