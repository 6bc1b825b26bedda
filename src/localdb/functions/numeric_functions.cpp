// The arithmetic operators (dates take and give days) and the numeric
// functions, with ROUND and TRUNC of numbers and of dates.

#include <cmath>
#include <cstring>
#include <string>

#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/functions/scalar_function_bodies.h"

namespace orv::localdb::sqlfn {

namespace {

// Arithmetic operators.

[[noreturn]] void expectedNumberGotDate() {
    // Raised wherever a DATE operand reaches an operator or function that only accepts numbers.
    fail(932, "inconsistent datatypes: expected NUMBER got DATE");
}

// Reads the canonical text of a date value into a DateTime and returns toSeconds of it; the
// nanosecond part is taken separately by dateFraction.
long long dateSeconds(sqlite3_value* v) {
    DateTime dt;
    readCanonical(rawText(v), dt);
    return toSeconds(dt);
}

// Gives the sub-second part of a date as a fraction of a second, e.g. 500000000 nanoseconds gives
// 0.5.
double dateFraction(sqlite3_value* v) {
    DateTime dt;
    readCanonical(rawText(v), dt);
    return dt.nanosecond / 1e9;
}

// Converts a day count to seconds and adds it to the date. A shift that is not finite or exceeds
// 1e15 seconds raises ORA-01841 before llround could overflow.
void resultDateShifted(sqlite3_context* ctx, sqlite3_value* date, double days) {
    const double shift = days * 86400.0;
    if (!std::isfinite(shift) || std::fabs(shift) > 1e15)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    // The shift is rounded to the nearest whole second, e.g. 0.1 day is 8640 seconds and 1.5 days
    // is 129600.
    const long long seconds = dateSeconds(date) + std::llround(shift);
    resultText(ctx, canonicalDate(fromSeconds(seconds)));
}

// Shared body of + and -. A NULL operand gives NULL; otherwise the case is chosen by which
// operands are dates: both, left only, right only, or neither.
void addOrSubtract(sqlite3_context* ctx, sqlite3_value** argv, bool subtract) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool leftDate = isDateValue(argv[0]);
    const bool rightDate = isDateValue(argv[1]);
    // Subtracting two dates gives their distance in days; adding two dates raises ORA-00975.
    if (leftDate && rightDate) {
        if (!subtract) fail(975, "date + date not allowed");
        const long long seconds = dateSeconds(argv[0]) - dateSeconds(argv[1]);
        const double fraction = dateFraction(argv[0]) - dateFraction(argv[1]);
        // With equal sub-second parts, whole-day distances come out exact, e.g. 172800 seconds
        // gives 2, while 129600 seconds gives 1.5 through the division.
        if (fraction == 0)
            resultNumber(ctx,
                         seconds % 86400 == 0 ? static_cast<double>(seconds / 86400) : seconds / 86400.0);
        else
            resultNumber(ctx, (static_cast<double>(seconds) + fraction) / 86400.0);
        return;
    }
    // DATE +/- n shifts the date by n days; for subtraction the days are negated before the shift.
    if (leftDate) {
        const double days = toDouble(argv[1]);
        resultDateShifted(ctx, argv[0], subtract ? -days : days);
        return;
    }
    // n + DATE is accepted and shifts the date, but n - DATE raises ORA-00932.
    if (rightDate) {
        if (subtract) expectedNumberGotDate();
        resultDateShifted(ctx, argv[1], toDouble(argv[0]));
        return;
    }
    const Number a = toNumber(argv[0]);
    const Number b = toNumber(argv[1]);
    // Two integer operands use checked 64-bit arithmetic. On overflow, e.g. INT64_MAX + 1, control
    // falls through to the double computation below.
    if (a.isInteger && b.isInteger) {
        long long r;
        const bool overflow =
            subtract ? __builtin_sub_overflow(a.i, b.i, &r) : __builtin_add_overflow(a.i, b.i, &r);
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    resultNumber(ctx, snapDecimal(subtract ? a.value() - b.value() : a.value() + b.value()));
}

// Numeric functions.

[[noreturn]] void argumentOutOfRange(sqlite3_value* v) {
    // The message quotes the offending argument as numberToText renders it.
    fail(1428, "argument '" + numberToText(toDouble(v)) + "' is out of range");
}

// Maps a date to the start of the period named by the format. When round is set, it moves to the
// next period once the date is at or past the period's midpoint. Unknown formats raise ORA-01821.
DateTime truncateDate(const DateTime& dt, std::string_view format, bool round, const NlsSettings& nls) {
    const std::string fmt = trimmedUpper(format);
    DateTime r;
    r.year = dt.year;
    const auto startOfDay = [](int y, int m, int d) {
        DateTime x;
        x.year = y, x.month = m, x.day = d;
        return x;
    };
    const auto addDays = [](const DateTime& x, long long days) {
        return fromSeconds(toSeconds(x) + days * 86400);
    };
    // For example, 13:30:00 gives 48600 seconds, which is at least 43200, so ROUND with DD moves
    // to the next day.
    const long long secondsOfDay = dt.hour * 3600LL + dt.minute * 60LL + dt.second;
    if (fmt == "DD" || fmt == "DDD" || fmt == "J") {
        r = startOfDay(dt.year, dt.month, dt.day);
        if (round && secondsOfDay >= 43200) r = addDays(r, 1);
        return r;
    }
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH" || fmt == "RM") {
        r = startOfDay(dt.year, dt.month, 1);
        // Months round up from the 16th, and December rolls into the next year, e.g. Dec 16 gives
        // Jan 1 of the following year.
        if (round && dt.day >= 16)
            r = dt.month == 12 ? startOfDay(dt.year + 1, 1, 1) : startOfDay(dt.year, dt.month + 1, 1);
        return r;
    }
    if (fmt == "YYYY" || fmt == "YEAR" || fmt == "SYYYY" || fmt == "SYEAR" || fmt == "YYY" || fmt == "YY" ||
        fmt == "Y" || fmt == "RR" || fmt == "RRRR") {
        r = startOfDay(dt.year, 1, 1);
        // Years round up from July onward.
        if (round && dt.month >= 7) r = startOfDay(dt.year + 1, 1, 1);
        return r;
    }
    if (fmt == "Q") {
        // First month of the quarter, e.g. month 8 gives (7 / 3) * 3 + 1 = 7. Rounding goes up in
        // the third month, or in the second month from the 16th, so Aug 16 gives Oct 1; Q4 rounds
        // into the next year.
        const int first = (dt.month - 1) / 3 * 3 + 1;
        r = startOfDay(dt.year, first, 1);
        const int inQuarter = dt.month - first;
        if (round && (inQuarter == 2 || (inQuarter == 1 && dt.day >= 16)))
            r = first == 10 ? startOfDay(dt.year + 1, 1, 1) : startOfDay(dt.year, first + 3, 1);
        return r;
    }
    if (fmt == "HH" || fmt == "HH12" || fmt == "HH24") {
        r = startOfDay(dt.year, dt.month, dt.day);
        r.hour = dt.hour;
        // The hour is added through seconds so that 23:30 rolls over into the next day.
        if (round && dt.minute >= 30) r = fromSeconds(toSeconds(r) + 3600);
        return r;
    }
    if (fmt == "MI") {
        r = startOfDay(dt.year, dt.month, dt.day);
        r.hour = dt.hour;
        r.minute = dt.minute;
        if (round && dt.second >= 30) r = fromSeconds(toSeconds(r) + 60);
        return r;
    }
    if (fmt == "CC" || fmt == "SCC") {
        // Centuries start in years ending in 01: 1999 and 2000 both give 1901. Rounding moves up
        // when year % 100 is above 50 or is 0, so 1951 and 2000 both give 2001.
        const int firstYear = (dt.year - 1) / 100 * 100 + 1;
        r = startOfDay(firstYear, 1, 1);
        if (round && dt.year % 100 > 50) r = startOfDay(firstYear + 100, 1, 1);
        if (round && dt.year % 100 == 0) r = startOfDay(firstYear + 100, 1, 1);
        return r;
    }
    // The remaining formats are week-based and work on julian day numbers; start is the first day
    // of the week containing the date.
    long long start = 0;  // julian day of the start of the period
    const long long jd = julianDay(dt.year, dt.month, dt.day);
    if (fmt == "DAY" || fmt == "DY" || fmt == "D") {
        // Steps back 0 to 6 days to the weekday chosen by the NLS settings, e.g. wd 2 with a first
        // weekday of 5 steps back (2 - 5 + 7) % 7 = 4 days.
        const int wd = static_cast<int>(jd % 7);
        start = jd - (wd - firstWeekday(nls) + 7) % 7;
    } else if (fmt == "IW") {
        // IW weeks begin on the day whose julian number is divisible by 7.
        start = jd - jd % 7;
    } else if (fmt == "WW") {
        // WW weeks are counted from Jan 1, e.g. Jan 10 is 9 days in, so it steps back 2 days to
        // Jan 8.
        start = jd - (jd - julianDay(dt.year, 1, 1)) % 7;
    } else if (fmt == "W") {
        // W weeks are counted the same way from the first of the month.
        start = jd - (jd - julianDay(dt.year, dt.month, 1)) % 7;
    } else if (fmt == "IYYY" || fmt == "IYY" || fmt == "IY" || fmt == "I") {
        // Takes the fourth day of the date's week to fix the ISO year y, then the start of the
        // week holding Jan 4 of y. These formats are never rounded.
        const long long thursday = jd - jd % 7 + 3;
        int y, m, d;
        fromJulianDay(thursday, y, m, d);
        const long long jan4 = julianDay(y, 1, 4);
        start = jan4 - jan4 % 7;
    } else {
        fail(1821, "date format not recognized");
    }
    int y, m, d;
    fromJulianDay(start, y, m, d);
    r = startOfDay(y, m, d);
    // Rounds up to the next week once 3.5 days have elapsed, e.g. 3 days 12 hours is 302400
    // seconds, and twice that is exactly 7 * 86400.
    if (round && fmt != "IYYY" && fmt != "IYY" && fmt != "IY" && fmt != "I") {
        const long long elapsed = (jd - start) * 86400 + secondsOfDay;
        if (elapsed * 2 >= 7 * 86400) r = addDays(r, 7);
    }
    return r;
}

// Shared body of ROUND and TRUNC. A NULL value or NULL second argument gives NULL. Dates default
// to the DD format; numbers default to 0 places.
void roundOrTruncate(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool truncate) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(ctx);
    SessionState& s = session(ctx);
    if (isDateValue(argv[0])) {
        DateTime dt;
        readCanonical(rawText(argv[0]), dt);
        const std::string fmt = argc > 1 ? std::string(TextArg(argv[1], s.nls, false).str()) : "DD";
        return resultText(ctx, canonicalDate(truncateDate(dt, fmt, !truncate, s.nls)));
    }
    const Number n = toNumber(argv[0]);
    const long long places = argc > 1 ? toInteger(argv[1]) : 0;
    // An integer value with zero or positive places is returned unchanged. Negative places, e.g.
    // ROUND(1234, -2), go through roundDecimal.
    if (n.isInteger && places >= 0) return sqlite3_result_int64(ctx, n.i);
    resultNumber(ctx, roundDecimal(n.value(), places, truncate));
}

}  // namespace

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    addOrSubtract(ctx, argv, false);
}

void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    addOrSubtract(ctx, argv, true);
}

void fnMul(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Multiplication rejects a date in either position.
    if (isDateValue(argv[0]) || isDateValue(argv[1])) expectedNumberGotDate();
    const Number a = toNumber(argv[0]);
    const Number b = toNumber(argv[1]);
    if (a.isInteger && b.isInteger) {
        long long r;
        // On overflow the product is computed as a double instead.
        if (!__builtin_mul_overflow(a.i, b.i, &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    resultNumber(ctx, snapDecimal(a.value() * b.value()));
}

void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isDateValue(argv[0]) || isDateValue(argv[1])) expectedNumberGotDate();
    const Number a = toNumber(argv[0]);
    const Number b = toNumber(argv[1]);
    // The test uses value(), so both integer 0 and 0.0 raise ORA-01476.
    if (b.value() == 0) fail(1476, "divisor is equal to zero");
    // An integer result is returned only for exact quotients; 7 / 2 gives 3.5 through the double
    // path. A divisor of -1 is excluded because INT64_MIN / -1 overflows.
    if (a.isInteger && b.isInteger && b.i != -1 && a.i % b.i == 0) {
        sqlite3_result_int64(ctx, a.i / b.i);
        return;
    }
    resultNumber(ctx, a.value() / b.value());
}

void fnNeg(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isDateValue(argv[0])) expectedNumberGotDate();
    const Number a = toNumber(argv[0]);
    // INT64_MIN has no positive int64 counterpart, so it is negated as a double.
    if (a.isInteger && a.i != INT64_MIN)
        sqlite3_result_int64(ctx, -a.i);
    else
        resultNumber(ctx, -a.value());
}

void fnAbs(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const Number n = toNumber(argv[0]);
    if (n.isInteger && n.i != INT64_MIN)
        sqlite3_result_int64(ctx, n.i < 0 ? -n.i : n.i);
    else
        resultNumber(ctx, std::fabs(n.value()));
}

void fnSign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // The result is always the integer -1, 0 or 1.
    const double d = toDouble(argv[0]);
    sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0);
}

void fnCeil(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const Number n = toNumber(argv[0]);
    // Integers are their own ceiling; other values are snapped with snapDecimal before std::ceil.
    if (n.isInteger) return sqlite3_result_int64(ctx, n.i);
    resultNumber(ctx, std::ceil(snapDecimal(n.d)));
}

void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const Number n = toNumber(argv[0]);
    if (n.isInteger) return sqlite3_result_int64(ctx, n.i);
    resultNumber(ctx, std::floor(snapDecimal(n.d)));
}

void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const Number m = toNumber(argv[0]);
    const Number n = toNumber(argv[1]);
    // MOD(m, 0) returns m unchanged.
    if (n.value() == 0) return resultNumber(ctx, m);
    if (m.isInteger && n.isInteger) {
        // A divisor of -1 returns 0 directly, which avoids the overflowing INT64_MIN % -1.
        // Otherwise C++ % takes the sign of the dividend, e.g. MOD(-7, 3) gives -1.
        if (n.i == -1) return sqlite3_result_int64(ctx, 0);
        return sqlite3_result_int64(ctx, m.i % n.i);
    }
    resultNumber(ctx, snapDecimal(std::fmod(m.value(), n.value())));
}

void fnRemainder(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const double m = toDouble(argv[0]);
    const double n = toDouble(argv[1]);
    // std::remainder rounds the quotient to the nearest integer, e.g. REMAINDER(7, 4) gives 7 - 2
    // * 4 = -1.
    if (n == 0) return resultNumber(ctx, m);
    resultNumber(ctx, snapDecimal(std::remainder(m, n)));
}

void fnPower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const double m = toDouble(argv[0]);
    const double n = toDouble(argv[1]);
    // A negative base with a fractional exponent, e.g. POWER(-8, 0.5), raises ORA-01428 quoting
    // the exponent.
    if (m < 0 && n != std::trunc(n)) argumentOutOfRange(argv[1]);
    resultNumber(ctx, snapDecimal(std::pow(m, n)));
}

void fnSqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const double d = toDouble(argv[0]);
    if (d < 0) argumentOutOfRange(argv[0]);
    resultNumber(ctx, std::sqrt(d));
}

void fnLn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const double d = toDouble(argv[0]);
    if (d <= 0) argumentOutOfRange(argv[0]);
    resultNumber(ctx, std::log(d));
}

void fnLog(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const double base = toDouble(argv[0]);
    const double d = toDouble(argv[1]);
    // Base 1 is rejected because log(1) is 0, which would be the divisor below.
    if (base <= 0 || base == 1) argumentOutOfRange(argv[0]);
    if (d <= 0) argumentOutOfRange(argv[1]);
    // For example, LOG(2, 8) gives log 8 / log 2 = 3.
    resultNumber(ctx, snapDecimal(std::log(d) / std::log(base)));
}

void fnBitand(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    // Both arguments are converted with toInteger and combined bitwise as 64-bit integers.
    sqlite3_result_int64(ctx, toInteger(argv[0]) & toInteger(argv[1]));
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTruncate(ctx, argc, argv, false);
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTruncate(ctx, argc, argv, true);
}

}  // namespace orv::localdb::sqlfn
