/*
 * Splices a date-format element into an expression at a clamped caret.
 */
#include "config/date_formats.h"

#include <algorithm>

namespace orv::config {

DateFormatInsertion insertDateFormatElement(const QString& expression, int caret, const QString& element) {
    // Example: caret 10 on "DD/MM" (5 characters) clamps to 5, so "YYYY" is appended and the caret
    // becomes 9.
    const int at = std::clamp(caret, 0, static_cast<int>(expression.size()));
    return {expression.left(at) + element + expression.mid(at), at + static_cast<int>(element.size())};
}

}  // namespace orv::config
