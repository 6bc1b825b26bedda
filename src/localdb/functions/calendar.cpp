// Calendar arithmetic on Julian days, the current date and time, week days of
// the territory, and the canonical text of dates and timestamps.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "base/utf8_text.h"
#include "localdb/functions/date_model.h"
#include "localdb/functions/fixed_clock.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

namespace datefmt {

namespace {

// Rounds toward negative infinity: floorDiv(-1, 86400) is -1, whereas -1 / 86400 is 0.
long long floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

// For 2024-03-01: 31 + 29 days lie before it, so the result is 61.
int dayOfYear(int year, int month, int day) {
    return static_cast<int>(julianDay(year, month, day) - julianDay(year, 1, 1)) + 1;
}

// ISO 8601 week number and week-based year.
void isoWeek(int year, int month, int day, int& week, int& weekYear) {
    const long long jd = julianDay(year, month, day);
    const int wd = static_cast<int>(jd % 7);  // 0 = Monday
    // The ISO week belongs to the year of its Thursday. For 2021-01-01, a Friday (wd 4), the
    // Thursday is 2020-12-31, so weekYear is 2020 and the week is 365 / 7 + 1 = 53.
    const long long thursday = jd - wd + 3;
    int ty, tm, td;
    fromJulianDay(thursday, ty, tm, td);
    weekYear = ty;
    week = static_cast<int>((thursday - julianDay(ty, 1, 1)) / 7) + 1;
}

}  // namespace datefmt

using namespace datefmt;

bool isLeapYear(int year) {
    // 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    // Indexes the table for months 1 to 12.
    return kDays[(month - 1) % 12];
}

long long julianDay(int year, int month, int day) {
    const long long y = year, m = month, d = day;
    // a is -1 for January and February (-13 / 12 truncates to -1) and 0 for later months, counting
    // them as months of the previous year; 2000-01-01 gives 2451545.
    const long long a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 +
           d - 32075;
}

// Inverse of julianDay, with the same truncating integer division: 2451545 gives 2000-01-01.
void fromJulianDay(long long jd, int& year, int& month, int& day) {
    long long l = jd + 68569;
    const long long n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const long long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long long j = 80 * l / 2447;
    day = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    month = static_cast<int>(j + 2 - 12 * l);
    year = static_cast<int>(100 * (n - 49) + i + l);
}

int weekdayIndex(int year, int month, int day) {
    return static_cast<int>(julianDay(year, month, day) % 7);
}

long long toSeconds(const DateTime& dt) {
    // Nanoseconds are not included.
    return julianDay(dt.year, dt.month, dt.day) * 86400LL + dt.hour * 3600LL + dt.minute * 60LL + dt.second;
}

DateTime fromSeconds(long long seconds) {
    // floorDiv keeps the time of day non-negative even for negative seconds.
    const long long jd = floorDiv(seconds, 86400);
    long long rest = seconds - jd * 86400;
    DateTime dt;
    // Days outside 0001-01-01 to 9999-12-31 fail with ORA-01841.
    if (jd < julianDay(1, 1, 1) || jd > julianDay(9999, 12, 31))
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    fromJulianDay(jd, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    dt.minute = static_cast<int>(rest / 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

namespace {

// The flag is read without the lock on every call; fixedNow itself is read and written only under
// the mutex.
std::atomic<bool> clockFixed{false};
std::mutex fixedClockMutex;
DateTime fixedNow;

}  // namespace

void setFixedClock(std::optional<DateTime> now) {
    std::lock_guard<std::mutex> lock(fixedClockMutex);
    if (now) fixedNow = *now;
    // An empty argument unfixes the clock and leaves the old fixedNow unused.
    clockFixed.store(now.has_value());
}

DateTime currentDateTime() {
    if (clockFixed.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(fixedClockMutex);
        return fixedNow;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Converts to the process's local time zone.
    localtime_r(&t, &local);
    DateTime dt;
    dt.year = local.tm_year + 1900;
    dt.month = local.tm_mon + 1;
    dt.day = local.tm_mday;
    dt.hour = local.tm_hour;
    dt.minute = local.tm_min;
    dt.second = local.tm_sec;
    const auto sinceEpoch = now.time_since_epoch();
    // The fraction is the time since the epoch minus the whole seconds in t, taken modulo one
    // second.
    dt.nanosecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - std::chrono::seconds(t)).count() %
        1000000000);
    // Clamped because to_time_t may round up, leaving a negative remainder.
    if (dt.nanosecond < 0) dt.nanosecond = 0;
    return dt;
}

// With Monday as 0, 6 is Sunday; it is returned for these five territories, and Monday for all
// others.
int firstWeekday(const NlsSettings& nls) {
    const std::string territory = upperAscii(nls.territory);
    if (territory == "AMERICA" || territory == "CANADA" || territory == "MEXICO" || territory == "BRAZIL" ||
        territory == "JAPAN")
        return 6;
    return 0;
}

int weekdayFromName(std::string_view name, const NlsSettings& nls) {
    const DateLanguage* languages[] = {&languageOf(nls), &kEnglish};
    // Trailing blanks do not count.
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    // Leading blanks are dropped as well.
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    // The session's date language is tried first, then English; each day is checked by its full
    // name and then by its abbreviation.
    for (const DateLanguage* language : languages) {
        for (int i = 0; i < 7; ++i) {
            // Only a match covering the whole trimmed text counts, and empty text never matches.
            if (matchName(name, 0, language->days[i]) == name.size() && !name.empty()) return i;
            if (matchName(name, 0, language->dayAbbreviations[i]) == name.size() && !name.empty()) return i;
        }
    }
    return -1;
}

namespace {

// There is no bounds check; callers verify the length first.
bool digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!isDigit(text[pos + i])) return false;
    return true;
}

int numberAt(std::string_view text, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value * 10 + (text[pos + i] - '0');
    return value;
}

bool hasDateShape(std::string_view t) {
    // Requires the prefix "dddd-dd-dd dd:dd:dd", 19 characters.
    return t.size() >= 19 && digitsAt(t, 0, 4) && t[4] == '-' && digitsAt(t, 5, 2) && t[7] == '-' &&
           digitsAt(t, 8, 2) && t[10] == ' ' && digitsAt(t, 11, 2) && t[13] == ':' && digitsAt(t, 14, 2) &&
           t[16] == ':' && digitsAt(t, 17, 2);
}

}  // namespace

bool isCanonicalDate(std::string_view text) {
    return text.size() == 19 && hasDateShape(text);
}

bool isCanonicalTimestamp(std::string_view text) {
    // A dot followed by 1 to 9 fraction digits.
    return text.size() >= 21 && text.size() <= 29 && hasDateShape(text) && text[19] == '.' &&
           digitsAt(text, 20, text.size() - 20);
}

bool readCanonical(std::string_view text, DateTime& out) {
    if (!isCanonicalDate(text) && !isCanonicalTimestamp(text)) return false;
    out.year = numberAt(text, 0, 4);
    out.month = numberAt(text, 5, 2);
    out.day = numberAt(text, 8, 2);
    out.hour = numberAt(text, 11, 2);
    out.minute = numberAt(text, 14, 2);
    out.second = numberAt(text, 17, 2);
    out.nanosecond = 0;
    if (text.size() > 19) {
        const std::size_t digits = text.size() - 20;
        int value = numberAt(text, 20, digits);
        // Scales the fraction to nanoseconds: ".5" becomes 500000000 and ".123456" becomes
        // 123456000.
        for (std::size_t i = digits; i < 9; ++i)
            value *= 10;
        out.nanosecond = value;
    }
    // Ranges are checked only after the fields are written, so out is filled even when this
    // returns false; 2023-02-29 fails here.
    return out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= daysInMonth(out.year, out.month) &&
           out.hour < 24 && out.minute < 60 && out.second < 60;
}

std::string canonicalDate(const DateTime& dt) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                  dt.minute, dt.second);
    return buffer;
}

std::string canonicalTimestamp(const DateTime& dt) {
    // The text keeps microseconds; any remaining nanoseconds are truncated.
    const int micro = dt.nanosecond / 1000;
    const bool plain = dt.year >= 0 && dt.year <= 9999 && dt.month >= 0 && dt.month <= 99 && dt.day >= 0 &&
                       dt.day <= 99 && dt.hour >= 0 && dt.hour <= 99 && dt.minute >= 0 && dt.minute <= 99 &&
                       dt.second >= 0 && dt.second <= 99 && micro >= 0 && micro <= 999999;
    // Values that do not fit the fixed digit slots, such as negative ones, go through snprintf
    // instead.
    if (!plain) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%06d", dt.year, dt.month, dt.day,
                      dt.hour, dt.minute, dt.second, micro);
        return buffer;
    }
    // Written digit by digit: this runs for every statement a session runs.
    std::string out = "0000-00-00 00:00:00.000000";
    // Writes width digits right to left, ending at index end: put(3, 2024, 4) fills positions 0 to
    // 3.
    auto put = [&out](std::size_t end, int value, int width) {
        for (int k = 0; k < width; ++k, value /= 10)
            out[end - static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
    };
    put(3, dt.year, 4);
    put(6, dt.month, 2);
    put(9, dt.day, 2);
    put(12, dt.hour, 2);
    put(15, dt.minute, 2);
    put(18, dt.second, 2);
    put(25, micro, 6);
    return out;
}

std::string displayDateTime(std::string_view canonical, const NlsSettings& nls) {
    // Timestamp text uses the session's timestamp format and date text the date format.
    return formatDate(canonical, isCanonicalTimestamp(canonical) ? nls.timestampFormat : nls.dateFormat, nls);
}

}  // namespace orv::localdb
