// Conversions applied to every value written into a column, with the errors
// Oracle raises for values that do not fit the column's type.

#include <cmath>
#include <cstdio>

#include "base/utf8_text.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/functions/sql_function_support.h"

namespace orv::localdb::sqlfn {

namespace {

// Builds ORA-12899 using the column name from the last SQL argument, or no name when that argument
// is absent or NULL, followed by the measured and allowed sizes.
[[noreturn]] void tooLarge(sqlite3_value* column, long long actual, long long maximum) {
    std::string name;
    if (column && !isNull(column)) name = std::string(rawText(column));
    char numbers[80];
    std::snprintf(numbers, sizeof numbers, " (actual: %lld, maximum: %lld)", actual, maximum);
    fail(12899, "value too large for column " + name + numbers);
}

[[noreturn]] void tooPrecise() {
    fail(1438, "value larger than specified precision allowed for this column");
}

// Entry k is 10^k for k from 0 to 18, the largest power of ten that fits a 64-bit integer;
// storeNumber indexes it only when integerDigits is 18 or less.
const long long kPowersOfTen[] = {1LL,
                                  10LL,
                                  100LL,
                                  1000LL,
                                  10000LL,
                                  100000LL,
                                  1000000LL,
                                  10000000LL,
                                  100000000LL,
                                  1000000000LL,
                                  10000000000LL,
                                  100000000000LL,
                                  1000000000000LL,
                                  10000000000000LL,
                                  100000000000000LL,
                                  1000000000000000LL,
                                  10000000000000000LL,
                                  100000000000000000LL,
                                  1000000000000000000LL};

// ORA_STORE_NUMBER(value, precision_or_null, scale_or_null)
void storeNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL and empty text store NULL. Text that reads as a canonical date is rejected as a DATE
    // instead of being parsed as a number.
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (isDateValue(argv[0])) fail(932, "inconsistent datatypes: expected NUMBER got DATE");
    const bool hasPrecision = sqlite3_value_type(argv[1]) != SQLITE_NULL;
    const bool hasScale = sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const int type = sqlite3_value_type(argv[0]);
    // Without precision or scale the value is only normalised: integers pass through, and text and
    // doubles become the number they denote.
    if (!hasPrecision && !hasScale) {
        if (type == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
        return resultNumber(ctx, toNumber(argv[0]));
    }
    // A scale without a precision uses 38 digits, and a precision without a scale means scale 0.
    const long long precision = hasPrecision ? sqlite3_value_int64(argv[1]) : 38;
    const long long scale = hasScale ? sqlite3_value_int64(argv[2]) : 0;
    // NUMBER(5,2) allows 3 integer digits. NUMBER(2,5) gives -3, so only zero passes the integer
    // check, and other values must round below 10^-3 in magnitude.
    const long long integerDigits = precision - scale;  // digits allowed left of the point
    // An integer with a non-negative scale needs no rounding. It fits when |v| < 10^integerDigits,
    // so NUMBER(3) accepts 999 and rejects 1000 with ORA-01438. When integerDigits is zero or less
    // only 0 fits, and above 18 every 64-bit integer fits, so no check is made.
    if (type == SQLITE_INTEGER && scale >= 0) {
        const long long v = sqlite3_value_int64(argv[0]);
        if (integerDigits <= 18) {
            const long long limit = integerDigits <= 0 ? 1 : kPowersOfTen[integerDigits];
            if (integerDigits <= 0 ? v != 0 : (v >= limit || v <= -limit)) tooPrecise();
        }
        return sqlite3_result_value(ctx, argv[0]);
    }
    // Other values are rounded half away from zero to scale decimals and then compared with
    // 10^integerDigits. NUMBER(5,2) with 999.996 rounds to 1000.00, which reaches 10^3 and fails;
    // NUMBER(5,-2) turns 12345 into 12300. An integerDigits of 300 or more skips the check.
    const Number n = toNumber(argv[0]);
    const double rounded = n.isInteger && scale >= 0 ? n.value() : roundDecimal(n.value(), scale, false);
    if (integerDigits < 300 && std::fabs(rounded) >= std::pow(10.0, static_cast<double>(integerDigits)))
        tooPrecise();
    // An integer that rounding leaves unchanged is returned from its exact 64-bit value rather
    // than from the double.
    if (n.isInteger && rounded == n.value()) return sqlite3_result_int64(ctx, n.i);
    resultNumber(ctx, rounded);
}

std::size_t measuredLength(std::string_view text, bool characters) {
    return characters ? base::utf8Length(text) : text.size();
}

// ORA_STORE_VARCHAR2(value, max, char_semantics_0_1, qualified_column_name)
void storeVarchar2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
    const bool characters = sqlite3_value_int(argv[2]) != 0;
    // A NULL maximum means the column has no length limit.
    const bool limited = sqlite3_value_type(argv[1]) != SQLITE_NULL;
    const long long maximum = sqlite3_value_int64(argv[1]);
    if (type == SQLITE_TEXT) {
        const std::string_view text = rawText(argv[0]);
        if (text.empty()) return sqlite3_result_null(ctx);
        // The byte size is never smaller than the character count, so the UTF-8 characters are
        // counted only when the bytes already exceed the limit.
        if (limited && static_cast<long long>(text.size()) > maximum) {
            const auto length = static_cast<long long>(measuredLength(text, characters));
            if (length > maximum) tooLarge(argv[3], length, maximum);
        }
        return sqlite3_result_value(ctx, argv[0]);
    }
    // Numbers and blobs are measured after conversion to text: numbers in canonical form, blobs as
    // hex, and dates not reformatted. An empty blob becomes NULL.
    const TextArg t(argv[0], session(ctx).nls, false);
    if (t.null()) return sqlite3_result_null(ctx);
    const auto length = static_cast<long long>(measuredLength(t.str(), characters));
    if (limited && length > maximum) tooLarge(argv[3], length, maximum);
    resultText(ctx, t.str());
}

// ORA_STORE_CHAR(value, length, char_semantics_0_1, qualified_column_name): blank-padded.
void storeChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const bool characters = sqlite3_value_int(argv[2]) != 0;
    // A NULL width means CHAR(1).
    const long long width = sqlite3_value_type(argv[1]) == SQLITE_NULL ? 1 : sqlite3_value_int64(argv[1]);
    const TextArg t(argv[0], session(ctx).nls, false);
    const auto length = static_cast<long long>(measuredLength(t.str(), characters));
    if (length > width) tooLarge(argv[3], length, width);
    // A value of exactly the width is kept as it is. A shorter one is padded with blanks up to the
    // width, so 'ab' in CHAR(4) becomes 'ab  '. Under character semantics the blanks make up
    // missing characters, not bytes.
    if (length == width) {
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
        return resultText(ctx, t.str());
    }
    std::string padded(t.str());
    padded.append(static_cast<std::size_t>(width - length), ' ');
    resultText(ctx, padded);
}

// ORA_STORE_DATE(value): canonical date, or text in the session's NLS_DATE_FORMAT.
void storeDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        fail(932, "inconsistent datatypes: expected DATE got NUMBER");
    if (type == SQLITE_BLOB) fail(932, "inconsistent datatypes: expected DATE got BINARY");
    const std::string_view text = rawText(argv[0]);
    if (text.empty()) return sqlite3_result_null(ctx);
    // Canonical date text is stored unchanged, and a canonical timestamp is cut to its first 19
    // characters, dropping the fraction. Any other text is parsed with NLS_DATE_FORMAT, using the
    // statement time when the session has one.
    if (isCanonicalDate(text)) return sqlite3_result_value(ctx, argv[0]);
    if (isCanonicalTimestamp(text)) return resultText(ctx, text.substr(0, 19));
    const SessionState& s = session(ctx);
    DateTime storage;
    resultText(ctx, parseDate(text, s.nls.dateFormat, s.nls, statementNow(s, storage)));
}

// ORA_STORE_TIMESTAMP(value [, fractional_precision])
void storeTimestamp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        fail(932, "inconsistent datatypes: expected TIMESTAMP got NUMBER");
    if (type == SQLITE_BLOB) fail(932, "inconsistent datatypes: expected TIMESTAMP got BINARY");
    const std::string_view text = rawText(argv[0]);
    if (text.empty()) return sqlite3_result_null(ctx);
    DateTime dt;
    // Non-canonical text is parsed with NLS_TIMESTAMP_FORMAT and read back from the canonical text
    // it yields.
    if (!readCanonical(text, dt)) {
        const SessionState& s = session(ctx);
        DateTime storage;
        readCanonical(parseTimestamp(text, s.nls.timestampFormat, s.nls, statementNow(s, storage)), dt);
    }
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        const int precision = sqlite3_value_int(argv[1]);
        // The fraction is truncated, not rounded, to precision digits: precision 3 gives unit
        // 10^6, so 123456789 nanoseconds becomes 123000000. A precision below 0 or of 9 and above
        // leaves the fraction as it is.
        if (precision >= 0 && precision < 9) {
            int unit = 1;
            for (int i = precision; i < 9; ++i)
                unit *= 10;
            dt.nanosecond = dt.nanosecond / unit * unit;
        }
    }
    resultText(ctx, canonicalTimestamp(dt));
}

// Either letter case is accepted; any other character raises ORA-01465.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    fail(1465, "invalid hex number");
}

// ORA_STORE_RAW(value [, max_bytes, qualified_column_name]): text is read as hexadecimal.
void storeRaw(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        fail(932, "inconsistent datatypes: expected BINARY got NUMBER");
    // -1 stands for no byte limit, which is what the one-argument forms ORA_STORE_RAW and
    // ORA_STORE_BLOB get.
    const long long maximum =
        argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int64(argv[1]) : -1;
    sqlite3_value* name = argc > 2 ? argv[2] : nullptr;
    if (type == SQLITE_BLOB) {
        const int size = sqlite3_value_bytes(argv[0]);
        if (maximum >= 0 && size > maximum) tooLarge(name, size, maximum);
        return sqlite3_result_value(ctx, argv[0]);
    }
    const std::string_view hex = rawText(argv[0]);
    if (hex.empty()) return sqlite3_result_null(ctx);
    std::string bytes;
    std::size_t i = 0;
    // An odd-length text takes its first digit alone as the first byte, so 'ABC' gives bytes 0x0A
    // and 0xBC. The remaining even length is read in pairs, so hex[i + 1] stays in range.
    if (hex.size() % 2 == 1) bytes += static_cast<char>(hexDigit(hex[i++]));
    for (; i < hex.size(); i += 2)
        bytes += static_cast<char>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
    // The limit applies to the decoded bytes, which number half the hex length rounded up.
    if (maximum >= 0 && static_cast<long long>(bytes.size()) > maximum)
        tooLarge(name, static_cast<long long>(bytes.size()), maximum);
    sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// ORA_STORE_CLOB(value): any value as text (numbers in Oracle's canonical form).
void storeClob(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Text passes through unchanged except that empty text becomes NULL. Other types are converted
    // as TextArg renders them, without date reformatting.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_TEXT) {
        if (sqlite3_value_bytes(argv[0]) == 0) return sqlite3_result_null(ctx);
        return sqlite3_result_value(ctx, argv[0]);
    }
    const TextArg t(argv[0], session(ctx).nls, false);
    if (t.null()) return sqlite3_result_null(ctx);
    resultText(ctx, t.str());
}

// A registered SQL function: its name, its exact argument count, and its body wrapped in guarded
// so that thrown errors become SQL errors.
struct Coercion {
    const char* name;
    int nArg;
    FunctionBody body;
};

// A name appears twice where two argument counts are accepted, because SQLite registers each count
// separately. ORA_STORE_BLOB reuses storeRaw with no limit.
const Coercion kCoercions[] = {
    {"ORA_STORE_NUMBER", 3, &guarded<storeNumber>},
    {"ORA_STORE_VARCHAR2", 4, &guarded<storeVarchar2>},
    {"ORA_STORE_CHAR", 4, &guarded<storeChar>},
    {"ORA_STORE_DATE", 1, &guarded<storeDate>},
    {"ORA_STORE_TIMESTAMP", 1, &guarded<storeTimestamp>},
    {"ORA_STORE_TIMESTAMP", 2, &guarded<storeTimestamp>},
    {"ORA_STORE_RAW", 1, &guarded<storeRaw>},
    {"ORA_STORE_RAW", 3, &guarded<storeRaw>},
    {"ORA_STORE_BLOB", 1, &guarded<storeRaw>},
    {"ORA_STORE_CLOB", 1, &guarded<storeClob>},
};

}  // namespace

// Every coercion is registered as deterministic with the session as user data, which session(ctx)
// reads back, so the session must outlive db's use of these functions.
void registerStoreCoercions(sqlite3* db, SessionState* session) {
    for (const Coercion& c : kCoercions)
        sqlite3_create_function_v2(db, c.name, c.nArg, SQLITE_UTF8 | SQLITE_DETERMINISTIC, session, c.body,
                                   nullptr, nullptr, nullptr);
}

}  // namespace orv::localdb::sqlfn
