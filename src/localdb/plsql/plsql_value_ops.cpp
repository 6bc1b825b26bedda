/*
 * Implements scalar value operations on values kept as canonical text. Integers of up to 18 digits
 * are handled exactly through long long. Other numbers go through double via parseNumberText,
 * while roundDecimal rounds decimal text exactly on its digits. convertValue is the centre:
 * textToNumber, textOf and the date parsers feed it, and compareValues reuses it for dates. The
 * bind functions map Value types to and from BindVariable types, with BOOLEAN rejected everywhere
 * a bind is involved.
 */
#include "localdb/plsql/plsql_value_ops.h"

#include <charconv>
#include <cmath>

#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql {

using oracle::BindVariable;
using oracle::OracleError;

namespace {

// The canonical text of a number rounded to scale decimals (half away from
// zero, on the decimal digits); nullopt for texts in scientific notation.
std::optional<std::string> roundDecimal(const std::string& text, int scale) {
    // A negative scale or an exponent form yields nullopt, and convertValue then falls back to
    // double rounding.
    if (scale < 0 || text.find_first_of("eE") != std::string::npos) return std::nullopt;
    const bool negative = !text.empty() && text[0] == '-';
    std::string body = negative ? text.substr(1) : text;
    std::size_t point = body.find('.');
    std::string whole = point == std::string::npos ? body : body.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    // A number already within the scale is returned exactly as given.
    if (fraction.size() <= static_cast<std::size_t>(scale)) return text;
    // Only the first dropped digit decides the rounding, and the sign was removed earlier, so
    // rounding is half away from zero. For "-2.345" at scale 2, the dropped digit is '5', so "234"
    // becomes "235" and the result is "-2.35".
    const bool up = fraction[static_cast<std::size_t>(scale)] >= '5';
    std::string digits = whole + fraction.substr(0, static_cast<std::size_t>(scale));
    if (up) {
        int k = static_cast<int>(digits.size()) - 1;
        // The carry runs through trailing nines. For "9.96" at scale 1, digits "99" become "00", a
        // leading '1' is added, and the result is "10".
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
            digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(k)];
    }
    std::string intPart = digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    std::string fracPart = digits.substr(digits.size() - static_cast<std::size_t>(scale));
    while (!fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // Leading zeros are dropped to match Oracle's canonical form: "0.449" at scale 2 gives ".45".
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    // A value that rounds to zero is "0" with no sign, as with "-0.004" at scale 2.
    if (intPart.empty() && fracPart.empty()) return std::string("0");
    std::string out = (negative ? "-" : "") + intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    return out;
}

}  // namespace

bool isIntegerText(const std::string& text, long long& out) {
    // At most 18 characters, sign included, so every accepted text fits in long long. from_chars
    // rejects spaces, a '+' sign and a decimal point.
    if (text.empty() || text.size() > 18) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

double numberOf(const Value& v) {
    std::optional<double> d = parseNumberText(v.text);
    if (!d) valueError("character to number conversion error");
    return *d;
}

Value textToNumber(const Value& v) {
    std::optional<double> d = parseNumberText(v.text);
    if (!d) valueError("character to number conversion error");
    long long whole = 0;
    std::string trimmed = v.text;
    // Only spaces are trimmed before the integer test. Integer texts get exact canonical form ("
    // 007 " becomes "7"), while others go through double and numberToText.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    if (isIntegerText(trimmed, whole)) return Value::number(std::to_string(whole));
    return Value::number(numberToText(*d));
}

Value convertValue(const Value& v, const TypeSpec& type, const NlsSettings& nls) {
    // NULL passes through every type unless the type is NOT NULL.
    if (v.isNull()) {
        if (type.notNull) valueError();
        return v;
    }
    switch (type.kind) {
        case TypeSpec::Kind::Boolean:
            if (v.type != Value::Type::Boolean) valueError();
            return v;
        case TypeSpec::Kind::Number:
        case TypeSpec::Kind::Integer: {
            if (v.type == Value::Type::Boolean || v.type == Value::Type::Date) valueError();
            Value n = v.type == Value::Type::Number ? v : textToNumber(v);
            const bool integer = type.kind == TypeSpec::Kind::Integer;
            if (type.binaryInteger) {
                // The PLS_INTEGER range is checked on the rounded value: 2147483647.6 rounds to
                // 2147483648 and raises ORA-01426.
                const double whole = std::round(numberOf(n));
                if (!(whole >= kPlsIntegerMin && whole <= kPlsIntegerMax)) raiseError(1426);
            }
            // INTEGER forces scale 0, NUMBER(p) without a scale also gets scale 0, and a plain
            // NUMBER is returned unchanged.
            std::optional<int> scale = integer ? std::optional<int>(0) : type.scale;
            if (!scale && type.precision) scale = 0;
            if (!scale && !type.precision) return n;
            long long whole = 0;
            // An integer is never rounded, only checked for digits against p - s. In NUMBER(5,2),
            // 1234 has 4 digits, which exceeds 3 and raises an error; zero always fits, and
            // INTEGER skips the check.
            if (isIntegerText(n.text, whole)) {
                if (type.precision && !integer) {
                    int digits = static_cast<int>(std::to_string(whole < 0 ? -whole : whole).size());
                    if (whole != 0 && digits > *type.precision - *scale)
                        valueError("number precision too large");
                }
                return n;
            }
            double d = numberOf(n);
            const double factor = std::pow(10.0, *scale);
            double rounded = std::round(d * factor) / factor;
            // The double result is replaced by the exact decimal rounding whenever roundDecimal
            // gives one.
            std::optional<std::string> decimal = roundDecimal(n.text, *scale);
            if (decimal) rounded = *parseNumberText(*decimal);
            if (type.precision && !integer) {
                // The rounded value must stay below 10^(p-s). In NUMBER(5,2), 999.995 rounds to
                // 1000, which is not below 1000 and raises an error.
                double limit = std::pow(10.0, *type.precision - *scale);
                if (std::fabs(rounded) >= limit) valueError("number precision too large");
            }
            if (decimal) return Value::number(*decimal);
            // With no exact decimal and a scale of 0 or less, the double is written as integer
            // text.
            if (*scale <= 0)
                return Value::number(numberToText(static_cast<long long>(std::llround(rounded))));
            return Value::number(numberToText(rounded));
        }
        case TypeSpec::Kind::Text:
        case TypeSpec::Kind::Char:
        case TypeSpec::Kind::Clob: {
            if (v.type == Value::Type::Boolean) valueError();
            // Text conversion goes through textOf, so dates use the NLS format. Length is counted
            // in bytes, and a CHAR with a length is padded with spaces up to that length.
            std::string text = textOf(v, nls);
            if (type.length && text.size() > static_cast<std::size_t>(*type.length))
                valueError("character string buffer too small");
            if (type.kind == TypeSpec::Kind::Char && type.length)
                text.append(static_cast<std::size_t>(*type.length) - text.size(), ' ');
            // textValue turns an empty result into NULL.
            return Value::textValue(std::move(text));
        }
        case TypeSpec::Kind::Date:
        case TypeSpec::Kind::Timestamp: {
            // Date values pass unchanged for both DATE and TIMESTAMP; only text is parsed, and
            // other types raise.
            if (v.type == Value::Type::Date) return v;
            if (v.type != Value::Type::Text) valueError();
            if (type.kind == TypeSpec::Kind::Timestamp)
                return Value::date(parseTimestamp(v.text, nls.timestampFormat, nls));
            // A DATE parse failure is rethrown as a PlsqlException built from the OracleError,
            // while TIMESTAMP parse errors propagate as they are.
            try {
                return Value::date(parseDate(v.text, nls.dateFormat, nls));
            } catch (const OracleError& e) {
                throw PlsqlException{fromOracleError(e)};
            }
        }
        case TypeSpec::Kind::Anchored:
            return v;
    }
    return v;
}

std::string textOf(const Value& v, const NlsSettings& nls) {
    switch (v.type) {
        case Value::Type::Null:
            return {};
        case Value::Type::Date: {
            // The canonical DATE text is 19 characters, so a longer text is treated as a timestamp
            // and formatted with the timestamp format.
            return formatDate(v.text, v.text.size() > 19 ? nls.timestampFormat : nls.dateFormat, nls);
        }
        case Value::Type::Boolean:
            valueError();
        default:
            return v.text;
    }
}

int compareValues(const Value& a, const Value& b, const NlsSettings& nls) {
    auto sign = [](double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
    // If either side is a number, both are compared numerically; a text side is converted first
    // and raises if it is not a number. Two integer texts compare exactly, and anything else
    // compares by the sign of the double difference.
    if (a.type == Value::Type::Number || b.type == Value::Type::Number) {
        long long x = 0, y = 0;
        const Value na = a.type == Value::Type::Number ? a : textToNumber(a);
        const Value nb = b.type == Value::Type::Number ? b : textToNumber(b);
        if (isIntegerText(na.text, x) && isIntegerText(nb.text, y)) return x < y ? -1 : x > y ? 1 : 0;
        return sign(numberOf(na) - numberOf(nb));
    }
    if (a.type == Value::Type::Date || b.type == Value::Type::Date) {
        TypeSpec date;
        date.kind = TypeSpec::Kind::Date;
        // Both sides are converted to DATE, so text is parsed with the NLS date format. Their
        // canonical texts are fixed-width and ordered from year down, so string order is time
        // order.
        const Value da = convertValue(a, date, nls);
        const Value db = convertValue(b, date, nls);
        return da.text < db.text ? -1 : da.text > db.text ? 1 : 0;
    }
    if (a.type == Value::Type::Boolean || b.type == Value::Type::Boolean) {
        // FALSE orders before TRUE.
        return a.boolean == b.boolean ? 0 : a.boolean ? 1 : -1;
    }
    // Two texts compare byte by byte, so '10' orders before '9'.
    return a.text < b.text ? -1 : a.text > b.text ? 1 : 0;
}

std::optional<bool> truth(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.boolean;
}

Value negate(const Value& v) {
    if (v.isNull()) return v;
    if (v.type == Value::Type::Number) {
        // Zero stays "0", so the result is never "-0". The sign is toggled on the text, with no
        // rounding: "-.5" becomes ".5".
        if (v.text == "0") return v;
        return Value::number(v.text[0] == '-' ? v.text.substr(1) : "-" + v.text);
    }
    if (v.type == Value::Type::Text) {
        // Text is converted to a canonical number first, and raises if it is not one.
        Value n = textToNumber(v);
        return Value::number(n.text == "0" ? n.text : n.text[0] == '-' ? n.text.substr(1) : "-" + n.text);
    }
    // DATE and BOOLEAN cannot be negated.
    valueError();
}

std::optional<Value> integerArithmetic(const std::string& op, const Value& a, const Value& b) {
    long long x = 0, y = 0, r = 0;
    if (a.type != Value::Type::Number || b.type != Value::Type::Number || !isIntegerText(a.text, x) ||
        !isIntegerText(b.text, y))
        return std::nullopt;
    // overflow starts true, so any operator other than + - * also gives nullopt and the caller
    // takes another path. With 18-digit inputs only * can overflow: 999999999999999999 * 10 does.
    bool overflow = true;
    if (op == "+") overflow = __builtin_add_overflow(x, y, &r);
    if (op == "-") overflow = __builtin_sub_overflow(x, y, &r);
    if (op == "*") overflow = __builtin_mul_overflow(x, y, &r);
    if (overflow) return std::nullopt;
    return Value::number(std::to_string(r));
}

BindVariable bindOf(const std::string& name, const Value& v) {
    BindVariable b;
    b.name = name;
    // NULL becomes a String bind with no value, every number becomes Float even when integral, and
    // BOOLEAN raises.
    switch (v.type) {
        case Value::Type::Null:
            b.type = BindVariable::Type::String;
            break;
        case Value::Type::Number:
            b.type = BindVariable::Type::Float;
            b.value = v.text;
            break;
        case Value::Type::Text:
            b.type = BindVariable::Type::String;
            b.value = v.text;
            break;
        case Value::Type::Date:
            b.type = BindVariable::Type::Date;
            b.value = v.text;
            break;
        case Value::Type::Boolean:
            valueError();
    }
    return b;
}

Value valueOfBind(const BindVariable& b) {
    // A missing or empty bind value reads as NULL. Numeric binds are passed through textToNumber
    // to get the canonical form, while date text is taken as already canonical.
    if (!b.value || b.value->empty()) return Value::null();
    switch (b.type) {
        case BindVariable::Type::Integer:
        case BindVariable::Type::Float:
            return textToNumber(Value::textValue(*b.value));
        case BindVariable::Type::Date:
            return Value::date(*b.value);
        case BindVariable::Type::String:
            return Value::textValue(*b.value);
    }
    return Value::null();
}

void storeInBind(BindVariable& b, const Value& v, const NlsSettings& nls) {
    // NULL clears the value, and a date stored into a non-date bind is written as NLS-formatted
    // text. The bind's declared type is never changed here.
    if (v.isNull()) {
        b.value.reset();
    } else if (v.type == Value::Type::Boolean) {
        valueError();
    } else if (v.type == Value::Type::Date && b.type != BindVariable::Type::Date) {
        b.value = textOf(v, nls);
    } else {
        b.value = v.text;
    }
}

BindVariable::Type bindTypeFor(const Value& v) {
    long long whole = 0;
    // For example, "12" becomes Integer and "12.5" becomes Float.
    if (v.type == Value::Type::Number)
        return isIntegerText(v.text, whole) ? BindVariable::Type::Integer : BindVariable::Type::Float;
    return v.type == Value::Type::Date ? BindVariable::Type::Date : BindVariable::Type::String;
}

}  // namespace orv::localdb::plsql
