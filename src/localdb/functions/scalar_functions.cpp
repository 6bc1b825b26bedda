// Oracle's scalar functions and operators as SQLite functions ORA_<NAME>.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "base/utf8_text.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/functions/sql_function_support.h"
#include "localdb/sql/rowid.h"

namespace orv::localdb::sqlfn {

using base::utf8CharSize;
using base::utf8InitCap;
using base::utf8Length;
using base::utf8Lower;
using base::utf8Offset;
using base::utf8Upper;

namespace {

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string trimmedUpper(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return upperAscii(text);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

// ---------------------------------------------------------------------------
// NLS parameters given to TO_CHAR / TO_DATE / TO_NUMBER as their last argument.

NlsSettings withNlsParameters(const NlsSettings& base, std::string_view params) {
    NlsSettings nls = base;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < params.size() && (params[pos] == ' ' || params[pos] == '\t'))
            ++pos;
    };
    while (true) {
        skipBlanks();
        if (pos >= params.size()) break;
        const std::size_t nameStart = pos;
        while (pos < params.size() && params[pos] != '=' && params[pos] != ' ')
            ++pos;
        const std::string name = upperAscii(params.substr(nameStart, pos - nameStart));
        skipBlanks();
        if (pos >= params.size() || params[pos] != '=')
            fail(12702, "invalid NLS parameter string used in SQL function");
        ++pos;
        skipBlanks();
        std::string value;
        if (pos < params.size() && params[pos] == '\'') {
            const std::size_t end = params.find('\'', pos + 1);
            if (end == std::string_view::npos)
                fail(12702, "invalid NLS parameter string used in SQL function");
            value = std::string(params.substr(pos + 1, end - pos - 1));
            pos = end + 1;
        } else {
            const std::size_t start = pos;
            while (pos < params.size() && params[pos] != ' ')
                ++pos;
            value = std::string(params.substr(start, pos - start));
        }
        if (name == "NLS_DATE_LANGUAGE")
            nls.dateLanguage = upperAscii(value);
        else if (name == "NLS_NUMERIC_CHARACTERS" && value.size() == 2)
            nls.numericCharacters = value;
        else if (name == "NLS_CURRENCY")
            nls.currency = value;
        else if (name == "NLS_ISO_CURRENCY")
            nls.isoCurrency = upperAscii(value);
        else if (name == "NLS_DUAL_CURRENCY")
            nls.dualCurrency = value;
        else if (name == "NLS_CALENDAR" || name == "NLS_SORT")
            continue;
        else
            fail(12702, "invalid NLS parameter string used in SQL function");
    }
    return nls;
}

// ---------------------------------------------------------------------------
// Comparison with Oracle's conversions: numerically when `numeric`, else as text.

int compareValues(sqlite3_value* a, sqlite3_value* b, bool numeric, const NlsSettings& nls) {
    if (numeric) {
        const Number x = toNumber(a);
        const Number y = toNumber(b);
        if (x.isInteger && y.isInteger) return x.i < y.i ? -1 : x.i > y.i ? 1 : 0;
        const double dx = x.value(), dy = y.value();
        return dx < dy ? -1 : dx > dy ? 1 : 0;
    }
    const TextArg x(a, nls, false);
    const TextArg y(b, nls, false);
    const int c = x.str().compare(y.str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// NULL handling and choice.

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* chosen = isNull(argv[0]) ? argv[1] : argv[0];
    if (isNull(chosen))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, chosen);
}

// NANVL(n, replacement): numbers here are never NaN, except REAL NaN values.
void fnNanvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && std::isnan(sqlite3_value_double(argv[0])))
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_value(ctx, argv[0]);
}

void fnNvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* chosen = isNull(argv[0]) ? argv[2] : argv[1];
    if (isNull(chosen))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, chosen);
}

void fnCoalesce(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (!isNull(argv[i])) {
            sqlite3_result_value(ctx, argv[i]);
            return;
        }
    }
    sqlite3_result_null(ctx);
}

void fnNullif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!isNull(argv[1]) && compareValues(argv[0], argv[1], isNumeric(argv[0]), session(ctx).nls) == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, argv[0]);
}

void resultConverted(sqlite3_context* ctx, sqlite3_value* value, sqlite3_value* typeModel,
                     const NlsSettings& nls) {
    if (isNull(value)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int modelType = sqlite3_value_type(typeModel);
    if (modelType == SQLITE_TEXT && isNumeric(value)) {
        const TextArg text(value, nls, false);
        resultText(ctx, text.str());
    } else if ((modelType == SQLITE_INTEGER || modelType == SQLITE_FLOAT) &&
               sqlite3_value_type(value) == SQLITE_TEXT) {
        resultNumber(ctx, toNumber(value));
    } else {
        sqlite3_result_value(ctx, value);
    }
}

// DECODE(expr, search1, result1, ..., [default]): NULL matches NULL; the
// comparison is numeric when the first search value is a number; the result
// takes the type of the first result.
void fnDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 3) fail(938, "not enough arguments for function");
    const NlsSettings& nls = session(ctx).nls;
    const bool numeric = isNumeric(argv[1]);
    sqlite3_value* firstResult = argv[2];
    const bool exprNull = isNull(argv[0]);
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        const bool searchNull = isNull(argv[i]);
        bool match;
        if (exprNull || searchNull)
            match = exprNull && searchNull;
        else
            match = compareValues(argv[0], argv[i], numeric, nls) == 0;
        if (match) {
            resultConverted(ctx, argv[i + 1], firstResult, nls);
            return;
        }
    }
    if (i < argc)
        resultConverted(ctx, argv[i], firstResult, nls);
    else
        sqlite3_result_null(ctx);
}

void greatestOrLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv, int sign) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const NlsSettings& nls = session(ctx).nls;
    const bool numeric = isNumeric(argv[0]);
    int best = 0;
    for (int i = 1; i < argc; ++i)
        if (compareValues(argv[i], argv[best], numeric, nls) * sign > 0) best = i;
    if (numeric)
        resultNumber(ctx, toNumber(argv[best]));
    else if (isNumeric(argv[best]))
        resultText(ctx, TextArg(argv[best], nls, false).str());
    else
        sqlite3_result_value(ctx, argv[best]);
}

void fnGreatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    greatestOrLeast(ctx, argc, argv, 1);
}
void fnLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    greatestOrLeast(ctx, argc, argv, -1);
}

// ---------------------------------------------------------------------------
// Arithmetic operators.

[[noreturn]] void expectedNumberGotDate() {
    fail(932, "inconsistent datatypes: expected NUMBER got DATE");
}

long long dateSeconds(sqlite3_value* v) {
    DateTime dt;
    readCanonical(rawText(v), dt);
    return toSeconds(dt);
}

double dateFraction(sqlite3_value* v) {
    DateTime dt;
    readCanonical(rawText(v), dt);
    return dt.nanosecond / 1e9;
}

void resultDateShifted(sqlite3_context* ctx, sqlite3_value* date, double days) {
    const double shift = days * 86400.0;
    if (!std::isfinite(shift) || std::fabs(shift) > 1e15)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    const long long seconds = dateSeconds(date) + std::llround(shift);
    resultText(ctx, canonicalDate(fromSeconds(seconds)));
}

void addOrSubtract(sqlite3_context* ctx, sqlite3_value** argv, bool subtract) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool leftDate = isDateValue(argv[0]);
    const bool rightDate = isDateValue(argv[1]);
    if (leftDate && rightDate) {
        if (!subtract) fail(975, "date + date not allowed");
        const long long seconds = dateSeconds(argv[0]) - dateSeconds(argv[1]);
        const double fraction = dateFraction(argv[0]) - dateFraction(argv[1]);
        if (fraction == 0)
            resultNumber(ctx,
                         seconds % 86400 == 0 ? static_cast<double>(seconds / 86400) : seconds / 86400.0);
        else
            resultNumber(ctx, (static_cast<double>(seconds) + fraction) / 86400.0);
        return;
    }
    if (leftDate) {
        const double days = toDouble(argv[1]);
        resultDateShifted(ctx, argv[0], subtract ? -days : days);
        return;
    }
    if (rightDate) {
        if (subtract) expectedNumberGotDate();
        resultDateShifted(ctx, argv[1], toDouble(argv[0]));
        return;
    }
    const Number a = toNumber(argv[0]);
    const Number b = toNumber(argv[1]);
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
    if (isDateValue(argv[0]) || isDateValue(argv[1])) expectedNumberGotDate();
    const Number a = toNumber(argv[0]);
    const Number b = toNumber(argv[1]);
    if (a.isInteger && b.isInteger) {
        long long r;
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
    if (b.value() == 0) fail(1476, "divisor is equal to zero");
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
    if (a.isInteger && a.i != INT64_MIN)
        sqlite3_result_int64(ctx, -a.i);
    else
        resultNumber(ctx, -a.value());
}

// ---------------------------------------------------------------------------
// Numeric functions.

using UnaryMath = double (*)(double);

template <UnaryMath F>
void unaryMath(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, F(toDouble(argv[0])));
}

[[noreturn]] void argumentOutOfRange(sqlite3_value* v) {
    fail(1428, "argument '" + numberToText(toDouble(v)) + "' is out of range");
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
    const double d = toDouble(argv[0]);
    sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0);
}

void fnCeil(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const Number n = toNumber(argv[0]);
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
    if (n.value() == 0) return resultNumber(ctx, m);
    if (m.isInteger && n.isInteger) {
        if (n.i == -1) return sqlite3_result_int64(ctx, 0);
        return sqlite3_result_int64(ctx, m.i % n.i);
    }
    resultNumber(ctx, snapDecimal(std::fmod(m.value(), n.value())));
}

void fnRemainder(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const double m = toDouble(argv[0]);
    const double n = toDouble(argv[1]);
    if (n == 0) return resultNumber(ctx, m);
    resultNumber(ctx, snapDecimal(std::remainder(m, n)));
}

void fnPower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const double m = toDouble(argv[0]);
    const double n = toDouble(argv[1]);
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
    if (base <= 0 || base == 1) argumentOutOfRange(argv[0]);
    if (d <= 0) argumentOutOfRange(argv[1]);
    resultNumber(ctx, snapDecimal(std::log(d) / std::log(base)));
}

void fnBitand(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, toInteger(argv[0]) & toInteger(argv[1]));
}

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
    const long long secondsOfDay = dt.hour * 3600LL + dt.minute * 60LL + dt.second;
    if (fmt == "DD" || fmt == "DDD" || fmt == "J") {
        r = startOfDay(dt.year, dt.month, dt.day);
        if (round && secondsOfDay >= 43200) r = addDays(r, 1);
        return r;
    }
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH" || fmt == "RM") {
        r = startOfDay(dt.year, dt.month, 1);
        if (round && dt.day >= 16)
            r = dt.month == 12 ? startOfDay(dt.year + 1, 1, 1) : startOfDay(dt.year, dt.month + 1, 1);
        return r;
    }
    if (fmt == "YYYY" || fmt == "YEAR" || fmt == "SYYYY" || fmt == "SYEAR" || fmt == "YYY" || fmt == "YY" ||
        fmt == "Y" || fmt == "RR" || fmt == "RRRR") {
        r = startOfDay(dt.year, 1, 1);
        if (round && dt.month >= 7) r = startOfDay(dt.year + 1, 1, 1);
        return r;
    }
    if (fmt == "Q") {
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
        const int firstYear = (dt.year - 1) / 100 * 100 + 1;
        r = startOfDay(firstYear, 1, 1);
        if (round && dt.year % 100 > 50) r = startOfDay(firstYear + 100, 1, 1);
        if (round && dt.year % 100 == 0) r = startOfDay(firstYear + 100, 1, 1);
        return r;
    }
    long long start = 0;  // julian day of the start of the period
    const long long jd = julianDay(dt.year, dt.month, dt.day);
    if (fmt == "DAY" || fmt == "DY" || fmt == "D") {
        const int wd = static_cast<int>(jd % 7);
        start = jd - (wd - firstWeekday(nls) + 7) % 7;
    } else if (fmt == "IW") {
        start = jd - jd % 7;
    } else if (fmt == "WW") {
        start = jd - (jd - julianDay(dt.year, 1, 1)) % 7;
    } else if (fmt == "W") {
        start = jd - (jd - julianDay(dt.year, dt.month, 1)) % 7;
    } else if (fmt == "IYYY" || fmt == "IYY" || fmt == "IY" || fmt == "I") {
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
    if (round && fmt != "IYYY" && fmt != "IYY" && fmt != "IY" && fmt != "I") {
        const long long elapsed = (jd - start) * 86400 + secondsOfDay;
        if (elapsed * 2 >= 7 * 86400) r = addDays(r, 7);
    }
    return r;
}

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
    if (n.isInteger && places >= 0) return sqlite3_result_int64(ctx, n.i);
    resultNumber(ctx, roundDecimal(n.value(), places, truncate));
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTruncate(ctx, argc, argv, false);
}
void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTruncate(ctx, argc, argv, true);
}

// ---------------------------------------------------------------------------
// Character functions.

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const NlsSettings& nls = session(ctx).nls;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        const TextArg t(argv[i], nls);
        if (!t.null()) out += t.str();
    }
    resultText(ctx, out);
}

void fnLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(utf8Length(t.str())));
}

void fnLengthb(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(t.str().size()));
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    resultText(ctx, utf8Upper(t.str()));
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    resultText(ctx, utf8Lower(t.str()));
}

void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    resultText(ctx, utf8InitCap(t.str()));
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const TextArg t(argv[0], session(ctx).nls);
    const std::string_view s = t.str();
    const long long length = static_cast<long long>(utf8Length(s));
    long long position = toInteger(argv[1]);
    if (position == 0) position = 1;
    if (position < 0) position = length + position + 1;
    if (position < 1 || position > length) return sqlite3_result_null(ctx);
    long long count = length - position + 1;
    if (argc > 2) {
        count = std::min(count, toInteger(argv[2]));
        if (count < 1) return sqlite3_result_null(ctx);
    }
    const std::size_t begin = utf8Offset(s, static_cast<std::size_t>(position - 1));
    const std::size_t end = begin + utf8Offset(s.substr(begin), static_cast<std::size_t>(count));
    resultText(ctx, s.substr(begin, end - begin));
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg ta(argv[0], nls);
    const TextArg tb(argv[1], nls);
    const std::string_view s = ta.str();
    const std::string_view sub = tb.str();
    const long long position = argc > 2 ? toInteger(argv[2]) : 1;
    const long long occurrence = argc > 3 ? toInteger(argv[3]) : 1;
    if (occurrence <= 0) fail(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    if (position == 0) return sqlite3_result_int(ctx, 0);
    const long long length = static_cast<long long>(utf8Length(s));
    long long found = 0;
    std::size_t at = std::string_view::npos;
    if (position > 0) {
        if (position > length) return sqlite3_result_int(ctx, 0);
        std::size_t from = utf8Offset(s, static_cast<std::size_t>(position - 1));
        while (found < occurrence) {
            at = s.find(sub, from);
            if (at == std::string_view::npos) break;
            ++found;
            from = at + utf8CharSize(s, at);
        }
    } else {
        const long long startChar = length + position;  // 0-based index of the last allowed match start
        if (startChar < 0) return sqlite3_result_int(ctx, 0);
        std::size_t from = utf8Offset(s, static_cast<std::size_t>(startChar));
        while (found < occurrence) {
            at = s.rfind(sub, from);
            if (at == std::string_view::npos) break;
            ++found;
            if (at == 0) {
                if (found < occurrence) at = std::string_view::npos;
                break;
            }
            from = at - 1;
            while (from > 0 && (static_cast<unsigned char>(s[from]) & 0xC0) == 0x80)
                --from;
        }
    }
    if (found < occurrence || at == std::string_view::npos) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(utf8Length(s.substr(0, at))) + 1);
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    const long long width = toInteger(argv[1]);
    if (width < 1) return sqlite3_result_null(ctx);
    const std::string_view s = t.str();
    const std::size_t length = utf8Length(s);
    if (length >= static_cast<std::size_t>(width))
        return resultText(ctx, s.substr(0, utf8Offset(s, static_cast<std::size_t>(width))));
    std::string filler;
    const TextArg padArg = argc > 2 ? TextArg(argv[2], nls) : TextArg(argv[0], nls);
    const std::string_view padText = argc > 2 ? padArg.str() : std::string_view(" ");
    const std::size_t needed = static_cast<std::size_t>(width) - length;
    if (needed > 32767) fail(1489, "result of string concatenation is too long");
    std::size_t added = 0;
    for (std::size_t pos = 0; added < needed; ++added) {
        if (pos >= padText.size()) pos = 0;
        const std::size_t size = utf8CharSize(padText, pos);
        filler.append(padText.substr(pos, size));
        pos += size;
    }
    resultText(ctx, left ? filler + std::string(s) : std::string(s) + filler);
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, true);
}
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, false);
}

bool inSet(std::string_view set, std::string_view s, std::size_t pos, std::size_t& size) {
    size = utf8CharSize(s, pos);
    const std::string_view c = s.substr(pos, size);
    for (std::size_t i = 0; i < set.size();) {
        const std::size_t n = utf8CharSize(set, i);
        if (set.substr(i, n) == c) return true;
        i += n;
    }
    return false;
}

std::string_view trimSet(std::string_view s, std::string_view set, bool leading, bool trailing) {
    if (leading) {
        std::size_t pos = 0, size = 0;
        while (pos < s.size() && inSet(set, s, pos, size))
            pos += size;
        s.remove_prefix(pos);
    }
    if (trailing) {
        while (!s.empty()) {
            std::size_t start = s.size() - 1;
            while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
                --start;
            std::size_t size = 0;
            if (!inSet(set, s, start, size)) break;
            s.remove_suffix(s.size() - start);
        }
    }
    return s;
}

void fnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    const TextArg set = argc > 1 ? TextArg(argv[1], nls) : TextArg(argv[0], nls);
    resultText(ctx, trimSet(t.str(), argc > 1 ? set.str() : " ", true, false));
}

void fnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    const TextArg set = argc > 1 ? TextArg(argv[1], nls) : TextArg(argv[0], nls);
    resultText(ctx, trimSet(t.str(), argc > 1 ? set.str() : " ", false, true));
}

// TRIM(mode, character_or_null, value); TRIM(value) also accepted.
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const NlsSettings& nls = session(ctx).nls;
    if (argc == 1) {
        const TextArg t(argv[0], nls);
        if (t.null()) return sqlite3_result_null(ctx);
        return resultText(ctx, trimSet(t.str(), " ", true, true));
    }
    if (argc != 3) fail(909, "invalid number of arguments");
    const TextArg t(argv[2], nls);
    if (t.null()) return sqlite3_result_null(ctx);
    const std::string mode = isNull(argv[0]) ? "BOTH" : trimmedUpper(TextArg(argv[0], nls, false).str());
    std::string set = " ";
    if (!isNull(argv[1])) {
        const TextArg c(argv[1], nls, false);
        if (utf8Length(c.str()) != 1) fail(30001, "trim set should have only one character");
        set = std::string(c.str());
    }
    const bool leading = mode == "BOTH" || mode == "LEADING";
    const bool trailing = mode == "BOTH" || mode == "TRAILING";
    resultText(ctx, trimSet(t.str(), set, leading, trailing));
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls);
    if (t.null()) return sqlite3_result_null(ctx);
    const TextArg from(argv[1], nls);
    if (from.null()) return resultText(ctx, t.str());
    const TextArg toArg = argc > 2 ? TextArg(argv[2], nls) : TextArg(argv[1], nls);
    const std::string_view to = argc > 2 && !toArg.null() ? toArg.str() : std::string_view();
    const std::string_view s = t.str();
    const std::string_view f = from.str();
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = s.find(f, pos);
        if (at == std::string_view::npos) break;
        out.append(s.substr(pos, at - pos));
        out.append(to);
        pos = at + f.size();
    }
    out.append(s.substr(pos));
    resultText(ctx, out);
}

void fnTranslate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    const NlsSettings& nls = session(ctx).nls;
    const TextArg t(argv[0], nls), from(argv[1], nls), to(argv[2], nls);
    const auto characters = [](std::string_view src) {
        std::vector<std::string_view> list;
        for (std::size_t i = 0; i < src.size();) {
            const std::size_t n = utf8CharSize(src, i);
            list.push_back(src.substr(i, n));
            i += n;
        }
        return list;
    };
    const std::vector<std::string_view> fromChars = characters(from.str());
    const std::vector<std::string_view> toChars = characters(to.str());
    const std::string_view s = t.str();
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8CharSize(s, i);
        const std::string_view c = s.substr(i, n);
        std::size_t k = 0;
        while (k < fromChars.size() && fromChars[k] != c)
            ++k;
        if (k == fromChars.size())
            out.append(c);
        else if (k < toChars.size())
            out.append(toChars[k]);
        i += n;
    }
    resultText(ctx, out);
}

void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    long long code = toInteger(argv[0]);
    if (code < 0) code = -code;
    std::string bytes;
    do {
        bytes.insert(0, 1, static_cast<char>(code & 0xFF));
        code >>= 8;
    } while (code > 0);
    sqlite3_result_text(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    const std::string_view s = t.str();
    const std::size_t n = utf8CharSize(s, 0);
    long long code = 0;
    for (std::size_t i = 0; i < n; ++i)
        code = (code << 8) | static_cast<unsigned char>(s[i]);
    sqlite3_result_int64(ctx, code);
}

void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const TextArg t(argv[0], session(ctx).nls);
    if (t.null()) return sqlite3_result_null(ctx);
    std::string out(t.str().rbegin(), t.str().rend());
    resultText(ctx, out);
}

// ---------------------------------------------------------------------------
// Conversion functions.

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    SessionState& s = session(ctx);
    const NlsSettings nls = argc > 2 ? withNlsParameters(s.nls, TextArg(argv[2], s.nls, false).str()) : s.nls;
    const std::string fmt = argc > 1 ? std::string(TextArg(argv[1], nls, false).str()) : std::string();
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        if (argc == 1) {
            const TextArg t(argv[0], nls, false);
            return resultText(ctx, t.str());
        }
        return resultText(ctx, formatNumber(toDouble(argv[0]), fmt, nls));
    }
    if (type == SQLITE_BLOB) return resultText(ctx, TextArg(argv[0], nls, false).str());
    const std::string_view text = rawText(argv[0]);
    if (isDateValue(argv[0])) {
        if (argc == 1) return resultText(ctx, displayDateTime(text, nls));
        return resultText(ctx, formatDate(text, fmt, nls));
    }
    if (argc == 1) return sqlite3_result_value(ctx, argv[0]);
    resultText(ctx, formatNumber(toDouble(argv[0]), fmt, nls));
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0])) return resultNumber(ctx, toNumber(argv[0]));
    SessionState& s = session(ctx);
    const NlsSettings nls = argc > 2 ? withNlsParameters(s.nls, TextArg(argv[2], s.nls, false).str()) : s.nls;
    const TextArg t(argv[0], nls, false);
    if (argc == 1) {
        std::string text(t.str());
        if (nls.decimalCharacter() != '.') {
            for (char& c : text) {
                if (c == '.')
                    invalidNumber();
                else if (c == nls.decimalCharacter())
                    c = '.';
            }
        }
        const auto parsed = parseNumberText(text);
        if (!parsed) invalidNumber();
        return resultNumber(ctx, *parsed);
    }
    resultNumber(ctx, parseNumber(t.str(), TextArg(argv[1], nls, false).str(), nls));
}

std::string dateFromArgument(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool timestamp) {
    SessionState& s = session(ctx);
    const NlsSettings nls = argc > 2 ? withNlsParameters(s.nls, TextArg(argv[2], s.nls, false).str()) : s.nls;
    // A DATE argument is already a date; its text is not read again through the model.
    if (isDateValue(argv[0])) {
        DateTime dt;
        readCanonical(rawText(argv[0]), dt);
        return timestamp ? canonicalTimestamp(dt) : canonicalDate(dt);
    }
    const TextArg t(argv[0], nls, false);
    const std::string fmt = argc > 1 ? std::string(TextArg(argv[1], nls, false).str())
                                     : (timestamp ? nls.timestampFormat : nls.dateFormat);
    DateTime storage;
    const DateTime* now = statementNow(s, storage);
    return timestamp ? parseTimestamp(t.str(), fmt, nls, now) : parseDate(t.str(), fmt, nls, now);
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, dateFromArgument(ctx, argc, argv, false));
}

void fnToTimestamp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, dateFromArgument(ctx, argc, argv, true));
}

void fnDateLiteral(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) fail(1861, "literal does not match format string");
    const TextArg t(argv[0], session(ctx).nls, false);
    resultText(ctx, parseDate(t.str(), "YYYY-MM-DD", NlsSettings{}));
}

void fnTimestampLiteral(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) fail(1861, "literal does not match format string");
    const TextArg t(argv[0], session(ctx).nls, false);
    const std::string_view text = t.str();
    const bool hasFraction = text.find('.') != std::string_view::npos;
    resultText(ctx, parseTimestamp(text, hasFraction ? "YYYY-MM-DD HH24:MI:SS.FF" : "YYYY-MM-DD HH24:MI:SS",
                                   NlsSettings{}));
}

// ---------------------------------------------------------------------------
// Date functions.

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, canonicalDate(sessionNow(session(ctx))));
}

void fnSystimestamp(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, canonicalTimestamp(sessionNow(session(ctx))));
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const DateTime dt = toDateTime(argv[0], session(ctx));
    const long long months = toInteger(argv[1]);
    const long long total = dt.year * 12LL + (dt.month - 1) + months;
    if (total < 12 || total >= 120000)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    DateTime r = dt;
    r.nanosecond = 0;
    r.year = static_cast<int>(total / 12);
    r.month = static_cast<int>(total % 12) + 1;
    const int last = daysInMonth(r.year, r.month);
    if (dt.day == daysInMonth(dt.year, dt.month) || dt.day > last) r.day = last;
    resultText(ctx, canonicalDate(r));
}

void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const DateTime a = toDateTime(argv[0], session(ctx));
    const DateTime b = toDateTime(argv[1], session(ctx));
    const long long months = (a.year - b.year) * 12LL + (a.month - b.month);
    const bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    if (a.day == b.day || bothLast) return sqlite3_result_int64(ctx, months);
    const double seconds = (a.day - b.day) * 86400.0 + (a.hour - b.hour) * 3600.0 +
                           (a.minute - b.minute) * 60.0 + (a.second - b.second);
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
    if (wanted < 0) fail(1846, "not a valid day of the week");
    const int current = weekdayIndex(dt.year, dt.month, dt.day);
    int ahead = (wanted - current + 7) % 7;
    if (ahead == 0) ahead = 7;
    DateTime base = dt;
    base.nanosecond = 0;
    resultText(ctx, canonicalDate(fromSeconds(toSeconds(base) + ahead * 86400LL)));
}

void fnExtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1])) return sqlite3_result_null(ctx);
    SessionState& s = session(ctx);
    const std::string part = trimmedUpper(TextArg(argv[0], s.nls, false).str());
    const DateTime dt = toDateTime(argv[1], s);
    if (part == "YEAR") return sqlite3_result_int(ctx, dt.year);
    if (part == "MONTH") return sqlite3_result_int(ctx, dt.month);
    if (part == "DAY") return sqlite3_result_int(ctx, dt.day);
    if (part == "HOUR") return sqlite3_result_int(ctx, dt.hour);
    if (part == "MINUTE") return sqlite3_result_int(ctx, dt.minute);
    if (part == "SECOND") return resultNumber(ctx, dt.second + dt.nanosecond / 1e9);
    fail(30076, "invalid extract field for extract source");
}

// ---------------------------------------------------------------------------
// CAST(value, 'type').

void fnCast(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SessionState& s = session(ctx);
    std::string type;
    for (char c : TextArg(argv[1], s.nls, false).str())
        if (c != ' ' || (!type.empty() && type.back() != ' '))
            type += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    std::string base = type.substr(0, type.find('('));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    long long size = -1, scale = -1;
    const std::size_t open = type.find('(');
    if (open != std::string::npos) {
        const std::string inside = type.substr(open + 1);
        size = std::atoll(inside.c_str());
        const std::size_t comma = inside.find(',');
        if (comma != std::string::npos) scale = std::atoll(inside.c_str() + comma + 1);
    }
    if (base == "NUMBER" || base == "INTEGER" || base == "INT" || base == "SMALLINT" || base == "DECIMAL" ||
        base == "NUMERIC" || base == "FLOAT" || base == "REAL" || base == "BINARY_DOUBLE" ||
        base == "BINARY_FLOAT" || base == "DOUBLE PRECISION") {
        if (isDateValue(argv[0])) fail(932, "inconsistent datatypes: expected NUMBER got DATE");
        Number n = toNumber(argv[0]);
        if (base == "INTEGER" || base == "INT" || base == "SMALLINT") scale = 0, size = -1;
        if ((base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC") && size >= 0 && scale < 0) scale = 0;
        if (scale >= 0 && !(n.isInteger && scale >= 0)) n = Number::of(roundDecimal(n.value(), scale, false));
        if (scale >= 0 && n.isInteger == false && n.d == std::trunc(n.d) && std::fabs(n.d) < 9.2e18)
            n = Number::of(static_cast<long long>(n.d));
        if (size > 0 && (base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC")) {
            const double limit = std::pow(10.0, static_cast<double>(size - std::max(scale, 0LL)));
            if (std::fabs(n.value()) >= limit)
                fail(1438, "value larger than specified precision allowed for this column");
        }
        return resultNumber(ctx, n);
    }
    if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "CHAR" || base == "NCHAR" ||
        base == "CLOB" || base == "NCLOB" || base == "LONG" || base == "CHARACTER") {
        const TextArg t(argv[0], s.nls);
        std::string text(t.str());
        const bool isChar = base == "CHAR" || base == "NCHAR" || base == "CHARACTER";
        if (size < 0 && isChar) size = 1;
        if (size >= 0) {
            const std::size_t length = utf8Length(text);
            if (length > static_cast<std::size_t>(size)) fail(25137, "Data value out of range");
            if (isChar) text.append(static_cast<std::size_t>(size) - length, ' ');
        }
        return resultText(ctx, text);
    }
    if (base == "DATE") {
        return resultText(ctx, canonicalDate(toDateTime(argv[0], s)));
    }
    if (base.rfind("TIMESTAMP", 0) == 0) {
        if (isDateValue(argv[0])) {
            DateTime dt;
            readCanonical(rawText(argv[0]), dt);
            return resultText(ctx, canonicalTimestamp(dt));
        }
        if (isNumeric(argv[0])) fail(932, "inconsistent datatypes: expected TIMESTAMP got NUMBER");
        DateTime storage;
        return resultText(
            ctx, parseTimestamp(rawText(argv[0]), s.nls.timestampFormat, s.nls, statementNow(s, storage)));
    }
    if (base == "RAW" || base == "BLOB") {
        return sqlite3_result_value(ctx, argv[0]);
    }
    fail(902, "invalid datatype");
}

// ---------------------------------------------------------------------------
// Session information.

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, session(ctx).user);
}
void fnUid(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, session(ctx).userId);
}

std::string languageText(const SessionState& s) {
    return s.nls.language + "_" + s.nls.territory + ".AL32UTF8";
}

std::string languageAbbreviation(const SessionState& s) {
    const std::string language = upperAscii(s.nls.language);
    if (language == "SPANISH") return "E";
    if (language == "AMERICAN") return "US";
    if (language == "ENGLISH") return "GB";
    return language.substr(0, 2);
}

bool isDba(const SessionState& s) {
    return s.user == "SYS";
}

void fnUserenv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const SessionState& s = session(ctx);
    if (isNull(argv[0])) fail(2003, "invalid USERENV parameter");
    const std::string p = trimmedUpper(TextArg(argv[0], s.nls, false).str());
    if (p == "SESSIONID") return sqlite3_result_int64(ctx, s.sessionId);
    if (p == "SID") return sqlite3_result_int(ctx, s.sid);
    if (p == "TERMINAL") return resultText(ctx, s.terminal);
    if (p == "LANGUAGE") return resultText(ctx, languageText(s));
    if (p == "LANG") return resultText(ctx, languageAbbreviation(s));
    if (p == "ISDBA") return resultText(ctx, isDba(s) ? "TRUE" : "FALSE");
    if (p == "CLIENT_INFO") return resultText(ctx, s.clientInfo);
    if (p == "ENTRYID") return sqlite3_result_int(ctx, 0);
    if (p == "INSTANCE") return sqlite3_result_int(ctx, 1);
    if (p == "SCHEMAID") return sqlite3_result_int(ctx, s.userId);
    fail(2003, "invalid USERENV parameter");
}

void fnSysContext(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const SessionState& s = session(ctx);
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const std::string ns = trimmedUpper(TextArg(argv[0], s.nls, false).str());
    const std::string a = trimmedUpper(TextArg(argv[1], s.nls, false).str());
    if (ns != "USERENV") return sqlite3_result_null(ctx);
    const std::string schema = s.currentSchema.empty() ? s.user : s.currentSchema;
    if (a == "SESSION_USER" || a == "CURRENT_USER" || a == "AUTHENTICATED_IDENTITY")
        return resultText(ctx, s.user);
    if (a == "CURRENT_SCHEMA") return resultText(ctx, schema);
    if (a == "SESSION_USERID" || a == "CURRENT_USERID" || a == "CURRENT_SCHEMAID")
        return resultText(ctx, std::to_string(s.userId));
    if (a == "SESSIONID") return resultText(ctx, std::to_string(s.sessionId));
    if (a == "SID") return resultText(ctx, std::to_string(s.sid));
    if (a == "TERMINAL") return resultText(ctx, s.terminal);
    if (a == "HOST" || a == "SERVER_HOST") return resultText(ctx, s.host);
    if (a == "OS_USER") return resultText(ctx, s.osUser);
    if (a == "MODULE") return resultText(ctx, s.program);
    if (a == "CLIENT_INFO") return resultText(ctx, s.clientInfo);
    if (a == "DB_NAME" || a == "DB_UNIQUE_NAME" || a == "SERVICE_NAME")
        return resultText(ctx, s.databaseName);
    if (a == "INSTANCE_NAME") return resultText(ctx, s.instanceName);
    if (a == "INSTANCE") return resultText(ctx, "1");
    if (a == "LANGUAGE") return resultText(ctx, languageText(s));
    if (a == "LANG") return resultText(ctx, languageAbbreviation(s));
    if (a == "ISDBA") return resultText(ctx, isDba(s) ? "TRUE" : "FALSE");
    if (a == "NLS_DATE_FORMAT") return resultText(ctx, s.nls.dateFormat);
    if (a == "NLS_DATE_LANGUAGE") return resultText(ctx, s.nls.dateLanguage);
    if (a == "NLS_TERRITORY") return resultText(ctx, s.nls.territory);
    if (a == "NLS_CURRENCY") return resultText(ctx, s.nls.currency);
    if (a == "NLS_CALENDAR") return resultText(ctx, s.nls.calendar);
    if (a == "NLS_SORT") return resultText(ctx, s.nls.sort);
    if (a == "AUTHENTICATION_METHOD") return resultText(ctx, "PASSWORD");
    if (a == "IP_ADDRESS") return resultText(ctx, "127.0.0.1");
    if (a == "NETWORK_PROTOCOL") return resultText(ctx, "beq");
    if (a == "ACTION" || a == "CLIENT_IDENTIFIER" || a == "DB_DOMAIN" || a == "PROXY_USER" ||
        a == "PROXY_USERID" || a == "EXTERNAL_NAME" || a == "BG_JOB_ID" || a == "FG_JOB_ID")
        return sqlite3_result_null(ctx);
    fail(2003, "invalid USERENV parameter");
}

// ---------------------------------------------------------------------------
// ROWID, RAW and miscellany.

void fnRowid(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, encodeRowid(toInteger(argv[0]), toInteger(argv[1])));
}

void fnRowidRow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) fail(1410, "invalid ROWID");
    sqlite3_result_int64(ctx, decodeRowid(rawText(argv[0])).rowid);
}

void fnRowidObject(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) fail(1410, "invalid ROWID");
    sqlite3_result_int64(ctx, decodeRowid(rawText(argv[0])).objectId);
}

void fnCharToRowid(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const TextArg t(argv[0], session(ctx).nls, false);
    decodeRowid(t.str());
    resultText(ctx, t.str());
}

void fnRawToHex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return resultText(ctx, hexOf(sqlite3_value_blob(argv[0]), sqlite3_value_bytes(argv[0])));
    const TextArg t(argv[0], session(ctx).nls, false);
    resultText(ctx, hexOf(t.str().data(), static_cast<int>(t.str().size())));
}

void fnHexToRaw(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) return sqlite3_result_value(ctx, argv[0]);
    const TextArg t(argv[0], session(ctx).nls, false);
    std::string_view hex = t.str();
    std::string bytes;
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        fail(1465, "invalid hex number");
    };
    std::size_t i = 0;
    if (hex.size() % 2 == 1) bytes += static_cast<char>(digit(hex[i++]));
    for (; i < hex.size(); i += 2)
        bytes += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void fnSysGuid(sqlite3_context* ctx, int, sqlite3_value**) {
    unsigned char bytes[16];
    sqlite3_randomness(sizeof bytes, bytes);
    sqlite3_result_blob(ctx, bytes, sizeof bytes, SQLITE_TRANSIENT);
}

void fnVsize(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const std::string digits = numberToText(toDouble(argv[0]));
            std::size_t significant = 0;
            for (char c : digits)
                if (c >= '0' && c <= '9') ++significant;
            return sqlite3_result_int64(ctx, 1 + static_cast<long long>((significant + 1) / 2));
        }
        case SQLITE_BLOB:
            return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
        default:
            if (isDateValue(argv[0])) return sqlite3_result_int(ctx, rawText(argv[0]).size() == 19 ? 7 : 11);
            return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    }
}

void fnEmptyBlob(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_zeroblob(ctx, 0);
}
void fnEmptyClob(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}
void fnTimeZone(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, "+00:00");
}

// ---------------------------------------------------------------------------
// Registration.

struct Definition {
    const char* name;
    int minArgs;
    int maxArgs;  // -1: any number
    FunctionBody body;
    bool deterministic;
};

template <FunctionBody Body, int MinArgs, int MaxArgs>
void checkedArity(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < MinArgs) fail(938, "not enough arguments for function");
    if (MaxArgs >= 0 && argc > MaxArgs) fail(939, "too many arguments for function");
    Body(ctx, argc, argv);
}

#define ORA_FN(NAME, MIN, MAX, BODY, DET)                            \
    Definition {                                                     \
        NAME, MIN, MAX, &guarded<&checkedArity<BODY, MIN, MAX>>, DET \
    }

const Definition kFunctions[] = {
    ORA_FN("ORA_NVL", 2, 2, fnNvl, true),
    ORA_FN("ORA_NVL2", 3, 3, fnNvl2, true),
    ORA_FN("ORA_COALESCE", 1, -1, fnCoalesce, true),
    ORA_FN("ORA_NULLIF", 2, 2, fnNullif, true),
    ORA_FN("ORA_DECODE", 3, -1, fnDecode, true),
    ORA_FN("ORA_GREATEST", 1, -1, fnGreatest, true),
    ORA_FN("ORA_LEAST", 1, -1, fnLeast, true),
    ORA_FN("ORA_ADD", 2, 2, fnAdd, true),
    ORA_FN("ORA_SUB", 2, 2, fnSub, true),
    ORA_FN("ORA_MUL", 2, 2, fnMul, true),
    ORA_FN("ORA_DIV", 2, 2, fnDiv, true),
    ORA_FN("ORA_NEG", 1, 1, fnNeg, true),
    ORA_FN("ORA_ABS", 1, 1, fnAbs, true),
    ORA_FN("ORA_SIGN", 1, 1, fnSign, true),
    ORA_FN("ORA_CEIL", 1, 1, fnCeil, true),
    ORA_FN("ORA_FLOOR", 1, 1, fnFloor, true),
    ORA_FN("ORA_MOD", 2, 2, fnMod, true),
    ORA_FN("ORA_REMAINDER", 2, 2, fnRemainder, true),
    ORA_FN("ORA_POWER", 2, 2, fnPower, true),
    ORA_FN("ORA_SQRT", 1, 1, fnSqrt, true),
    ORA_FN("ORA_EXP", 1, 1, unaryMath<std::exp>, true),
    ORA_FN("ORA_LN", 1, 1, fnLn, true),
    ORA_FN("ORA_LOG", 2, 2, fnLog, true),
    ORA_FN("ORA_SIN", 1, 1, unaryMath<std::sin>, true),
    ORA_FN("ORA_COS", 1, 1, unaryMath<std::cos>, true),
    ORA_FN("ORA_TAN", 1, 1, unaryMath<std::tan>, true),
    ORA_FN("ORA_ASIN", 1, 1, unaryMath<std::asin>, true),
    ORA_FN("ORA_ACOS", 1, 1, unaryMath<std::acos>, true),
    ORA_FN("ORA_ATAN", 1, 1, unaryMath<std::atan>, true),
    ORA_FN("ORA_SINH", 1, 1, unaryMath<std::sinh>, true),
    ORA_FN("ORA_COSH", 1, 1, unaryMath<std::cosh>, true),
    ORA_FN("ORA_TANH", 1, 1, unaryMath<std::tanh>, true),
    ORA_FN("ORA_BITAND", 2, 2, fnBitand, true),
    ORA_FN("ORA_ROUND", 1, 2, fnRound, true),
    ORA_FN("ORA_TRUNC", 1, 2, fnTrunc, true),
    ORA_FN("ORA_CONCAT", 2, -1, fnConcat, true),
    ORA_FN("ORA_LENGTH", 1, 1, fnLength, true),
    ORA_FN("ORA_LENGTHB", 1, 1, fnLengthb, true),
    ORA_FN("ORA_UPPER", 1, 1, fnUpper, true),
    ORA_FN("ORA_NLS_UPPER", 1, 2, fnUpper, true),
    ORA_FN("ORA_LOWER", 1, 1, fnLower, true),
    ORA_FN("ORA_NLS_LOWER", 1, 2, fnLower, true),
    ORA_FN("ORA_INITCAP", 1, 1, fnInitcap, true),
    ORA_FN("ORA_NLS_INITCAP", 1, 2, fnInitcap, true),
    ORA_FN("ORA_SUBSTR", 2, 3, fnSubstr, true),
    ORA_FN("ORA_INSTR", 2, 4, fnInstr, true),
    ORA_FN("ORA_LPAD", 2, 3, fnLpad, true),
    ORA_FN("ORA_RPAD", 2, 3, fnRpad, true),
    ORA_FN("ORA_LTRIM", 1, 2, fnLtrim, true),
    ORA_FN("ORA_RTRIM", 1, 2, fnRtrim, true),
    ORA_FN("ORA_TRIM", 1, 3, fnTrim, true),
    ORA_FN("ORA_REPLACE", 2, 3, fnReplace, true),
    ORA_FN("ORA_TRANSLATE", 3, 3, fnTranslate, true),
    ORA_FN("ORA_CHR", 1, 1, fnChr, true),
    ORA_FN("ORA_ASCII", 1, 1, fnAscii, true),
    ORA_FN("ORA_REVERSE", 1, 1, fnReverse, true),
    ORA_FN("ORA_TO_CHAR", 1, 3, fnToChar, true),
    ORA_FN("ORA_TO_NCHAR", 1, 3, fnToChar, true),
    ORA_FN("ORA_TO_CLOB", 1, 1, fnToChar, true),
    ORA_FN("ORA_TO_NUMBER", 1, 3, fnToNumber, true),
    ORA_FN("ORA_TO_BINARY_DOUBLE", 1, 3, fnToNumber, true),
    ORA_FN("ORA_TO_BINARY_FLOAT", 1, 3, fnToNumber, true),
    ORA_FN("ORA_NANVL", 2, 2, fnNanvl, true),
    ORA_FN("ORA_TO_DATE", 1, 3, fnToDate, true),
    ORA_FN("ORA_TO_TIMESTAMP", 1, 3, fnToTimestamp, true),
    ORA_FN("ORA_DATE_LITERAL", 1, 1, fnDateLiteral, true),
    ORA_FN("ORA_TIMESTAMP_LITERAL", 1, 1, fnTimestampLiteral, true),
    ORA_FN("ORA_SYSDATE", 0, 0, fnSysdate, false),
    ORA_FN("ORA_CURRENT_DATE", 0, 0, fnSysdate, false),
    ORA_FN("ORA_SYSTIMESTAMP", 0, 0, fnSystimestamp, false),
    ORA_FN("ORA_CURRENT_TIMESTAMP", 0, 0, fnSystimestamp, false),
    ORA_FN("ORA_LOCALTIMESTAMP", 0, 0, fnSystimestamp, false),
    ORA_FN("ORA_ADD_MONTHS", 2, 2, fnAddMonths, true),
    ORA_FN("ORA_MONTHS_BETWEEN", 2, 2, fnMonthsBetween, true),
    ORA_FN("ORA_LAST_DAY", 1, 1, fnLastDay, true),
    ORA_FN("ORA_NEXT_DAY", 2, 2, fnNextDay, true),
    ORA_FN("ORA_EXTRACT", 2, 2, fnExtract, true),
    ORA_FN("ORA_CAST", 2, 2, fnCast, true),
    ORA_FN("ORA_USER", 0, 0, fnUser, true),
    ORA_FN("ORA_SESSION_USER", 0, 0, fnUser, true),
    ORA_FN("ORA_UID", 0, 0, fnUid, true),
    ORA_FN("ORA_USERENV", 1, 1, fnUserenv, true),
    ORA_FN("ORA_SYS_CONTEXT", 2, 3, fnSysContext, true),
    ORA_FN("ORA_DBTIMEZONE", 0, 0, fnTimeZone, true),
    ORA_FN("ORA_SESSIONTIMEZONE", 0, 0, fnTimeZone, true),
    ORA_FN("ORA_ROWID", 2, 2, fnRowid, true),
    ORA_FN("ORA_ROWID_ROW", 1, 1, fnRowidRow, true),
    ORA_FN("ORA_ROWID_OBJECT", 1, 1, fnRowidObject, true),
    ORA_FN("ORA_ROWIDTOCHAR", 1, 1, fnCharToRowid, true),
    ORA_FN("ORA_CHARTOROWID", 1, 1, fnCharToRowid, true),
    ORA_FN("ORA_RAWTOHEX", 1, 1, fnRawToHex, true),
    ORA_FN("ORA_HEXTORAW", 1, 1, fnHexToRaw, true),
    ORA_FN("ORA_SYS_GUID", 0, 0, fnSysGuid, false),
    ORA_FN("ORA_VSIZE", 1, 1, fnVsize, true),
    ORA_FN("ORA_EMPTY_BLOB", 0, 0, fnEmptyBlob, true),
    ORA_FN("ORA_EMPTY_CLOB", 0, 0, fnEmptyClob, true),
};

#undef ORA_FN

}  // namespace

void registerScalarFunctions(sqlite3* db, SessionState* session) {
    for (const Definition& d : kFunctions) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int nArg = d.minArgs == d.maxArgs ? d.minArgs : -1;
        sqlite3_create_function_v2(db, d.name, nArg, flags, session, d.body, nullptr, nullptr, nullptr);
    }
}

}  // namespace orv::localdb::sqlfn
