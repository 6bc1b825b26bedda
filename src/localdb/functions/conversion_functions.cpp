// The conversion functions (TO_CHAR, TO_NUMBER, TO_DATE, TO_TIMESTAMP, the
// date literals) with their NLS parameters, and CAST(value, 'type').

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/utf8_text.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/functions/scalar_function_bodies.h"

namespace orv::localdb::sqlfn {

using base::utf8Length;

namespace {

// NLS parameters given to TO_CHAR / TO_DATE / TO_NUMBER as their last argument.

NlsSettings withNlsParameters(const NlsSettings& base, std::string_view params) {
    // Reads NAME = value pairs separated by blanks, with names case-insensitive and values either
    // single-quoted (blanks allowed, no escapes) or running to the next blank. It returns a copy
    // of base with the given fields replaced, e.g. "NLS_DATE_LANGUAGE = french" sets dateLanguage
    // to FRENCH.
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
        // A name ends at '=' or a blank, so "NAME=value" and "NAME = value" both parse.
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
        // An NLS_NUMERIC_CHARACTERS value that is not exactly two characters matches no branch and
        // fails with ORA-12702; NLS_CALENDAR and NLS_SORT are accepted and ignored.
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

std::string dateFromArgument(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool timestamp) {
    SessionState& s = session(ctx);
    // The third argument overrides the NLS settings; the second, when present, is the format, and
    // otherwise the session's date or timestamp format is used.
    const NlsSettings nls = argc > 2 ? withNlsParameters(s.nls, TextArg(argv[2], s.nls, false).str()) : s.nls;
    // A DATE argument is already a date; its text is not read again through the model.
    if (isDateValue(argv[0])) {
        DateTime dt;
        readCanonical(rawText(argv[0]), dt);
        // A DATE input is reformatted without parsing: the 19-character form, or the fractional
        // form for TO_TIMESTAMP.
        return timestamp ? canonicalTimestamp(dt) : canonicalDate(dt);
    }
    const TextArg t(argv[0], nls, false);
    const std::string fmt = argc > 1 ? std::string(TextArg(argv[1], nls, false).str())
                                     : (timestamp ? nls.timestampFormat : nls.dateFormat);
    DateTime storage;
    const DateTime* now = statementNow(s, storage);
    return timestamp ? parseTimestamp(t.str(), fmt, nls, now) : parseDate(t.str(), fmt, nls, now);
}

}  // namespace

// Conversion functions.

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Any NULL argument makes the result NULL.
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    SessionState& s = session(ctx);
    const NlsSettings nls = argc > 2 ? withNlsParameters(s.nls, TextArg(argv[2], s.nls, false).str()) : s.nls;
    const std::string fmt = argc > 1 ? std::string(TextArg(argv[1], nls, false).str()) : std::string();
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        // Without a format, a number takes its TextArg text; with one it goes through
        // formatNumber.
        if (argc == 1) {
            const TextArg t(argv[0], nls, false);
            return resultText(ctx, t.str());
        }
        return resultText(ctx, formatNumber(toDouble(argv[0]), fmt, nls));
    }
    if (type == SQLITE_BLOB) return resultText(ctx, TextArg(argv[0], nls, false).str());
    const std::string_view text = rawText(argv[0]);
    // A date shows in the session display format, or in fmt when one is given.
    if (isDateValue(argv[0])) {
        if (argc == 1) return resultText(ctx, displayDateTime(text, nls));
        return resultText(ctx, formatDate(text, fmt, nls));
    }
    // Plain text without a format is returned unchanged; with a format it is read as a number
    // first.
    if (argc == 1) return sqlite3_result_value(ctx, argv[0]);
    resultText(ctx, formatNumber(toDouble(argv[0]), fmt, nls));
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // A value that is already numeric passes through, ignoring any format.
    if (isNumeric(argv[0])) return resultNumber(ctx, toNumber(argv[0]));
    SessionState& s = session(ctx);
    const NlsSettings nls = argc > 2 ? withNlsParameters(s.nls, TextArg(argv[2], s.nls, false).str()) : s.nls;
    const TextArg t(argv[0], nls, false);
    if (argc == 1) {
        std::string text(t.str());
        // With a decimal character other than '.', it becomes '.' and a literal '.' is an invalid
        // number: with ',' as the decimal character, "1,5" reads as 1.5 and "1.5" fails.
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

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, dateFromArgument(ctx, argc, argv, false));
}

void fnToTimestamp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, dateFromArgument(ctx, argc, argv, true));
}

void fnDateLiteral(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The literal always uses YYYY-MM-DD with default NlsSettings, independent of the session
    // formats; NULL fails with ORA-01861.
    if (isNull(argv[0])) fail(1861, "literal does not match format string");
    const TextArg t(argv[0], session(ctx).nls, false);
    resultText(ctx, parseDate(t.str(), "YYYY-MM-DD", NlsSettings{}));
}

void fnTimestampLiteral(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) fail(1861, "literal does not match format string");
    const TextArg t(argv[0], session(ctx).nls, false);
    const std::string_view text = t.str();
    // A dot in the text selects the format with fractional seconds.
    const bool hasFraction = text.find('.') != std::string_view::npos;
    resultText(ctx, parseTimestamp(text, hasFraction ? "YYYY-MM-DD HH24:MI:SS.FF" : "YYYY-MM-DD HH24:MI:SS",
                                   NlsSettings{}));
}

// CAST(value, 'type').

void fnCast(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SessionState& s = session(ctx);
    std::string type;
    // Normalises the type name: lowercase ASCII is raised, leading blanks are dropped and blank
    // runs shrink to one, so "  double   precision " becomes "DOUBLE PRECISION" once the trailing
    // blank is trimmed.
    for (char c : TextArg(argv[1], s.nls, false).str())
        if (c != ' ' || (!type.empty() && type.back() != ' '))
            type += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    // NULL casts to NULL under any type name, even one that would fail with ORA-00902.
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    std::string base = type.substr(0, type.find('('));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    long long size = -1, scale = -1;
    const std::size_t open = type.find('(');
    // "NUMBER(5, 2)" gives size 5 and scale 2; atoll reads the leading digits and skips leading
    // blanks.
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
        // Integer types force scale 0 and drop any precision limit.
        if (base == "INTEGER" || base == "INT" || base == "SMALLINT") scale = 0, size = -1;
        // NUMBER(p) without a scale means scale 0.
        if ((base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC") && size >= 0 && scale < 0) scale = 0;
        // Non-integers are rounded to the scale: CAST(3.456, 'NUMBER(5,2)') gives 3.46.
        if (scale >= 0 && !(n.isInteger && scale >= 0)) n = Number::of(roundDecimal(n.value(), scale, false));
        // Whole doubles below 9.2e18, inside the long long range, are stored as integers.
        if (scale >= 0 && n.isInteger == false && n.d == std::trunc(n.d) && std::fabs(n.d) < 9.2e18)
            n = Number::of(static_cast<long long>(n.d));
        if (size > 0 && (base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC")) {
            // The limit is 10^(size - scale): for NUMBER(5,2) it is 1000, so 999.99 fits, but
            // 999.996 rounds to 1000 and fails with ORA-01438.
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
        // CHAR without a length means length 1. Text longer than size characters fails with
        // ORA-25137, and CHAR pads with blanks to exactly size characters.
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
    // Any type name that starts with TIMESTAMP lands here.
    if (base.rfind("TIMESTAMP", 0) == 0) {
        if (isDateValue(argv[0])) {
            DateTime dt;
            readCanonical(rawText(argv[0]), dt);
            return resultText(ctx, canonicalTimestamp(dt));
        }
        // Numbers fail with ORA-00932; text is parsed with the session's timestamp format.
        if (isNumeric(argv[0])) fail(932, "inconsistent datatypes: expected TIMESTAMP got NUMBER");
        DateTime storage;
        return resultText(
            ctx, parseTimestamp(rawText(argv[0]), s.nls.timestampFormat, s.nls, statementNow(s, storage)));
    }
    // RAW and BLOB return the value unchanged.
    if (base == "RAW" || base == "BLOB") {
        return sqlite3_result_value(ctx, argv[0]);
    }
    fail(902, "invalid datatype");
}

}  // namespace orv::localdb::sqlfn
