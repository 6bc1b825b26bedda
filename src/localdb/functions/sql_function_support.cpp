#include "localdb/functions/sql_function_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "localdb/functions/number_format.h"

namespace orv::localdb::sqlfn {

// NULL and any type not listed fall to the default and give integer zero; a blob raises ORA-00932,
// and fail never returns, so no case falls through.
Number toNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Number::of(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return Number::of(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const auto parsed = parseNumberText(rawText(v));
            if (!parsed) invalidNumber();
            const double d = *parsed;
            // Parsed text becomes an integer when it has no fraction and lies inside ±9.2e18, so
            // both '42' and '42.0' give integer 42. The bound stays below the 64-bit limit of
            // about 9.22e18, so the cast cannot overflow.
            if (d == std::trunc(d) && std::fabs(d) < 9.2e18) return Number::of(static_cast<long long>(d));
            return Number::of(d);
        }
        case SQLITE_BLOB:
            fail(932, "inconsistent datatypes: expected NUMBER got BINARY");
        default:
            return Number::of(0LL);
    }
}

double toDouble(sqlite3_value* v) {
    return toNumber(v).value();
}

long long toInteger(sqlite3_value* v) {
    const Number n = toNumber(v);
    if (n.isInteger) return n.i;
    const double t = std::trunc(n.d);
    if (t > 9.2e18) return 9200000000000000000LL;
    if (t < -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(t);
}

// Each byte becomes two upper-case hex digits, high nibble first, so byte 0x3A gives "3A"; a size
// of zero gives an empty string.
std::string hexOf(const void* data, int size) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(static_cast<std::size_t>(size) * 2);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// Numbers are rendered into storage_, while text is kept only as a view into SQLite's buffer for
// v, so a TextArg must not be used after that value is gone. Zero-length text or blob counts as
// NULL.
TextArg::TextArg(sqlite3_value* v, const NlsSettings& nls, bool showDates) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            null_ = true;
            break;
        case SQLITE_INTEGER:
            storage_ = numberToText(static_cast<long long>(sqlite3_value_int64(v)));
            owned_ = true;
            break;
        case SQLITE_FLOAT:
            storage_ = numberToText(sqlite3_value_double(v));
            owned_ = true;
            // Numbers shown as text use the session's decimal character.
            if (nls.decimalCharacter() != '.')
                for (char& c : storage_)
                    if (c == '.') c = nls.decimalCharacter();
            break;
        case SQLITE_BLOB: {
            const void* data = sqlite3_value_blob(v);
            const int size = sqlite3_value_bytes(v);
            if (size == 0) {
                null_ = true;
            } else {
                storage_ = hexOf(data, size);
                owned_ = true;
            }
            break;
        }
        default: {
            // NULL is handled above, so this branch takes text. Text of 19 to 29 bytes that reads
            // as a canonical date or timestamp is replaced by its session display form when
            // showDates is set; otherwise the view is returned as it is.
            view_ = rawText(v);
            if (view_.empty()) {
                null_ = true;
            } else if (DateTime dt;
                       showDates && view_.size() >= 19 && view_.size() <= 29 && readCanonical(view_, dt)) {
                storage_ = displayDateTime(view_, nls);
                owned_ = true;
            }
            break;
        }
    }
}

DateTime sessionNow(const SessionState& s) {
    DateTime dt;
    if (!s.statementTime.empty() && readCanonical(s.statementTime, dt)) return dt;
    return currentDateTime();
}

// Returns nullptr both when no statement time is set and when it does not read as canonical, so
// callers should use only the returned pointer and not storage itself.
const DateTime* statementNow(const SessionState& s, DateTime& storage) {
    if (!s.statementTime.empty() && readCanonical(s.statementTime, storage)) return &storage;
    return nullptr;
}

// Numbers and blobs are rejected with ORA-00932 before any parsing. Canonical text is read
// directly, and any other text goes through parseDate with NLS_DATE_FORMAT and is then read back
// from its canonical form.
DateTime toDateTime(sqlite3_value* v, const SessionState& s) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        fail(932, "inconsistent datatypes: expected DATE got NUMBER");
    if (type == SQLITE_BLOB) fail(932, "inconsistent datatypes: expected DATE got BINARY");
    const std::string_view text = rawText(v);
    DateTime dt;
    if (readCanonical(text, dt)) return dt;
    DateTime storage;
    const std::string canonical = parseDate(text, s.nls.dateFormat, s.nls, statementNow(s, storage));
    readCanonical(canonical, dt);
    return dt;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so text may point into a temporary string.
void resultText(sqlite3_context* ctx, std::string_view text) {
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Integral values within ±9.2e18 are returned as 64-bit integers, so 5.0 is stored as 5, and all
// other values stay doubles. NaN, infinity and magnitudes of 1e126 or more raise ORA-01426.
void resultNumber(sqlite3_context* ctx, double value) {
    // NUMBER ends below 1E126.
    if (!std::isfinite(value) || std::fabs(value) >= 1e126) fail(1426, "numeric overflow");
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

void resultNumber(sqlite3_context* ctx, const Number& n) {
    if (n.isInteger)
        sqlite3_result_int64(ctx, n.i);
    else
        resultNumber(ctx, n.d);
}

// Printing with %.15g and reading the text back drops the noise beyond 15 significant digits:
// 0.30000000000000004 prints as 0.3 and reads back as the double nearest to 0.3. Zero and
// non-finite values are returned unchanged.
double snapDecimal(double value) {
    if (value == 0 || !std::isfinite(value)) return value;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return std::strtod(buffer, nullptr);
}

// Rounding 2.675 to 2 places: scaled is 267.49999999999997, which lies within about 3e-14 of the
// half, well inside 1e-9 * 267.5. It is snapped to 267.5, rounded to 268, and divided back to
// 2.68. With places -2, 1234 scales to 12.34, rounds to 12 and gives 1200. Places above 22 return
// the value unchanged, and places below -22 give zero.
double roundDecimal(double value, long long places, bool truncate) {
    if (places > 22) return value;
    if (places < -22) return 0;
    // Powers of ten up to 1e22 are exact doubles, so dividing or multiplying
    // by one gives the double nearest to the decimal result.
    const double power = std::pow(10.0, static_cast<double>(places < 0 ? -places : places));
    double scaled = places >= 0 ? value * power : value / power;
    // Decide on the decimal digits only when the scaled value lies at a
    // rounding boundary within the noise of binary fractions (2.675 * 100).
    const double fraction = std::fabs(scaled - std::trunc(scaled));
    // For truncation the sensitive point is the nearest whole number (distance to 0 or to 1). For
    // rounding it is the half (distance to 0.5). Truncating 0.29 to 2 places scales to
    // 28.999999999999996, which is snapped to 29, so the result is 0.29 and not 0.28.
    const double boundary = truncate ? (fraction < 0.5 ? fraction : 1 - fraction) : std::fabs(fraction - 0.5);
    // The tolerance grows with the size of the scaled value, because the absolute binary error
    // grows with it.
    if (boundary < 1e-9 * std::max(1.0, std::fabs(scaled))) scaled = snapDecimal(scaled);
    const double whole = truncate ? std::trunc(scaled) : std::round(scaled);
    return places >= 0 ? whole / power : whole * power;
}

}  // namespace orv::localdb::sqlfn
