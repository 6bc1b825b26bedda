// The date functions: SYSDATE, SYSTIMESTAMP, ADD_MONTHS, MONTHS_BETWEEN,
// LAST_DAY, NEXT_DAY and EXTRACT.

#include <cstring>
#include <string>

#include "localdb/functions/date_format.h"
#include "localdb/functions/scalar_function_bodies.h"

namespace orv::localdb::sqlfn {

// Date functions.

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    // The session's clock, written as a canonical date.
    resultText(ctx, canonicalDate(sessionNow(session(ctx))));
}

void fnSystimestamp(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, canonicalTimestamp(sessionNow(session(ctx))));
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const DateTime dt = toDateTime(argv[0], session(ctx));
    const long long months = toInteger(argv[1]);
    // Months are counted from year 0. For 2024-01-31 plus 1: 2024*12+0+1 = 24289, which gives year
    // 2024, month 2.
    const long long total = dt.year * 12LL + (dt.month - 1) + months;
    // A total below 12 means a year below 1, and a total of 120000 or more means a year above
    // 9999.
    if (total < 12 || total >= 120000)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    DateTime r = dt;
    r.nanosecond = 0;
    r.year = static_cast<int>(total / 12);
    r.month = static_cast<int>(total % 12) + 1;
    const int last = daysInMonth(r.year, r.month);
    // A last day of month maps to the target month's last day, so 2023-02-28 plus 1 gives
    // 2023-03-31. A day the target month lacks is clamped, so 2024-01-31 plus 1 gives 2024-02-29.
    // The time of day is kept and nanoseconds are cleared.
    if (dt.day == daysInMonth(dt.year, dt.month) || dt.day > last) r.day = last;
    resultText(ctx, canonicalDate(r));
}

void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const DateTime a = toDateTime(argv[0], session(ctx));
    const DateTime b = toDateTime(argv[1], session(ctx));
    const long long months = (a.year - b.year) * 12LL + (a.month - b.month);
    const bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    // The result is whole when both days match or both are month-ends, whatever their times.
    if (a.day == b.day || bothLast) return sqlite3_result_int64(ctx, months);
    const double seconds = (a.day - b.day) * 86400.0 + (a.hour - b.hour) * 3600.0 +
                           (a.minute - b.minute) * 60.0 + (a.second - b.second);
    // The remainder is spread over a 31-day month. For 2024-03-15 against 2024-02-01 at the same
    // time: 1 + 14/31 ≈ 1.4516.
    resultNumber(ctx, static_cast<double>(months) + seconds / (31.0 * 86400.0));
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    DateTime dt = toDateTime(argv[0], session(ctx));
    dt.day = daysInMonth(dt.year, dt.month);
    dt.nanosecond = 0;
    resultText(ctx, canonicalDate(dt));
}

void fnNextDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    SessionState& s = session(ctx);
    const DateTime dt = toDateTime(argv[0], s);
    const int wanted = weekdayFromName(TextArg(argv[1], s.nls, false).str(), s.nls);
    // The day name is read in the session's date language; a name that is not found gives -1.
    if (wanted < 0) fail(1846, "not a valid day of the week");
    const int current = weekdayIndex(dt.year, dt.month, dt.day);
    int ahead = (wanted - current + 7) % 7;
    // The result is strictly later: asking for the weekday the date already falls on moves a full
    // week. For example, Wednesday (2) asking for Monday (0) gives (0-2+7)%7 = 5 days ahead.
    if (ahead == 0) ahead = 7;
    DateTime base = dt;
    base.nanosecond = 0;
    resultText(ctx, canonicalDate(fromSeconds(toSeconds(base) + ahead * 86400LL)));
}

void fnExtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only the source value is checked for NULL. A NULL field name reaches the text comparison
    // below.
    if (isNull(argv[1])) return sqlite3_result_null(ctx);
    SessionState& s = session(ctx);
    const std::string part = trimmedUpper(TextArg(argv[0], s.nls, false).str());
    const DateTime dt = toDateTime(argv[1], s);
    if (part == "YEAR") return sqlite3_result_int(ctx, dt.year);
    if (part == "MONTH") return sqlite3_result_int(ctx, dt.month);
    if (part == "DAY") return sqlite3_result_int(ctx, dt.day);
    if (part == "HOUR") return sqlite3_result_int(ctx, dt.hour);
    if (part == "MINUTE") return sqlite3_result_int(ctx, dt.minute);
    // SECOND includes the fractional part; the other fields are whole numbers.
    if (part == "SECOND") return resultNumber(ctx, dt.second + dt.nanosecond / 1e9);
    fail(30076, "invalid extract field for extract source");
}

}  // namespace orv::localdb::sqlfn
