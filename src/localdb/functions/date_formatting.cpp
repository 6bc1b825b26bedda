// TO_CHAR of a date or timestamp: the format model applied to a calendar value.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "base/utf8_text.h"
#include "localdb/functions/date_model.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using base::utf8InitCap;
using base::utf8Length;
using base::utf8Lower;

using namespace datefmt;

namespace {

// The text arrives in upper case: Upper returns it unchanged, Lower lowers every letter, and
// Capital applies utf8InitCap. The return after the switch is reached only for a value outside the
// three enumerators.
std::string applyCase(std::string_view upperText, LetterCase letterCase) {
    switch (letterCase) {
        case LetterCase::Upper:
            return std::string(upperText);
        case LetterCase::Lower:
            return utf8Lower(upperText);
        case LetterCase::Capital:
            return utf8InitCap(upperText);
    }
    return std::string(upperText);
}

// With FM (fill true) a name keeps its own length. Otherwise it is padded with spaces up to width,
// counted in UTF-8 characters rather than bytes, so accented names line up. For example, "MAY" at
// width 9 gains six blanks. A name longer than width is never cut.
std::string padName(std::string text, std::size_t width, bool fill) {
    if (fill) return text;
    const std::size_t length = utf8Length(text);
    if (length < width) text.append(width - length, ' ');
    return text;
}

// The sign is dropped in both branches, so callers add any sign position themselves. SP spells the
// absolute value, and SPTH turns the words into ordinal words before the case is applied.
// Otherwise the digits are zero-padded to width unless FM is set, and a value wider than width is
// written in full. For example, 7 at width 2 gives "07", or "07TH" with TH.
std::string numberText(long long value, int width, const FormatItem& item) {
    if (item.spelled) {
        std::string words = spellNumber(value < 0 ? -value : value);
        if (item.ordinal) words = ordinalWords(words);
        return applyCase(words, item.letterCase);
    }
    // Twenty-four bytes hold the nineteen digits of any non-negative long long.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value).ptr;
    const int length = static_cast<int>(end - digits);
    std::string out;
    if (!item.fill && length < width) out.assign(static_cast<std::size_t>(width - length), '0');
    out.append(digits, end);
    // The TH suffix takes its case from suffixCase, not from the element's letterCase.
    if (item.ordinal) out += applyCase(ordinalSuffix(value), item.suffixCase);
    return out;
}

// The value and zero-padded width of a numeric element.
struct NumericField {
    // The number shown.
    long long value;
    // How many digits the number is zero-padded to when FM is off.
    int width;
};

// The numeric field an element shows of a date; nullopt for the elements
// that are words, literals or marks.
std::optional<NumericField> numericField(Element element, const DateTime& dt, int weekday,
                                         const NlsSettings& nls) {
    // Century rounds up, so 2000 gives 20 and 2001 gives 21. Elements that are words, literals or
    // marks fall to the default and yield nullopt.
    switch (element) {
        case Element::Century:
        case Element::SignedCentury:
            return NumericField{(dt.year + 99) / 100, 2};
        case Element::DayOfWeek:
            // D counts from the territory's first weekday. Wednesday (index 2, Monday being 0)
            // gives 3 when the first weekday is 0, and (2-6+7)%7+1 = 4 when it is 6.
            return NumericField{(weekday - firstWeekday(nls) + 7) % 7 + 1, 1};
        case Element::DayOfMonth:
            return NumericField{dt.day, 2};
        case Element::DayOfYear:
            return NumericField{dayOfYear(dt.year, dt.month, dt.day), 3};
        case Element::Hour12:
            // Hour 0 and hour 12 both show as 12, and 13 shows as 1.
            return NumericField{dt.hour % 12 == 0 ? 12 : dt.hour % 12, 2};
        case Element::Hour24:
            return NumericField{dt.hour, 2};
        case Element::IsoWeek:
        case Element::IsoYear4:
        case Element::IsoYear3:
        case Element::IsoYear2:
        case Element::IsoYear1: {
            int week, weekYear;
            // One isoWeek call serves all five forms. The IY years come from the ISO week-based
            // year, which can differ from dt.year in the days around January 1.
            isoWeek(dt.year, dt.month, dt.day, week, weekYear);
            if (element == Element::IsoWeek) return NumericField{week, 2};
            if (element == Element::IsoYear4) return NumericField{weekYear, 4};
            if (element == Element::IsoYear3) return NumericField{weekYear % 1000, 3};
            if (element == Element::IsoYear2) return NumericField{weekYear % 100, 2};
            return NumericField{weekYear % 10, 1};
        }
        case Element::Julian:
            return NumericField{julianDay(dt.year, dt.month, dt.day), 7};
        case Element::Minute:
            return NumericField{dt.minute, 2};
        case Element::Month:
            return NumericField{dt.month, 2};
        case Element::Quarter:
            // Months 1 to 3 give quarter 1. May gives (5-1)/3+1 = 2.
            return NumericField{(dt.month - 1) / 3 + 1, 1};
        case Element::RoundYear2:
        case Element::Year2:
            // RR and YY print the same last two digits; they differ only when parsing.
            return NumericField{dt.year % 100, 2};
        case Element::RoundYear4:
        case Element::Year4:
        case Element::SignedYear4:
            return NumericField{dt.year, 4};
        case Element::Year3:
            return NumericField{dt.year % 1000, 3};
        case Element::Year1:
            return NumericField{dt.year % 10, 1};
        case Element::Second:
            return NumericField{dt.second, 2};
        case Element::SecondsOfDay:
            // 13:05:09 gives 46800+300+9 = 47109.
            return NumericField{dt.hour * 3600 + dt.minute * 60 + dt.second, 5};
        case Element::WeekOfYear:
            // Weeks here start on January 1, not on a weekday: day of year 8 gives (8-1)/7+1 = 2.
            // W works the same way within the month.
            return NumericField{(dayOfYear(dt.year, dt.month, dt.day) - 1) / 7 + 1, 2};
        case Element::WeekOfMonth:
            return NumericField{(dt.day - 1) / 7 + 1, 1};
        default:
            return std::nullopt;
    }
}

// What a date value to format brings to every element.
struct FormattedDate {
    // Computed once per call and read by every item. language and nls are references, so this must
    // not outlive the call's arguments.
    DateTime dt;
    bool isTimestamp;
    int weekday;
    const DateLanguage& language;
    const NlsSettings& nls;
};

// Appends an element that is not a numeric field: literals, names, the
// meridian and era marks, the spelled year, the fraction, the radix and the
// time zone.
void appendOtherElement(std::string& out, const FormatItem& item, const FormattedDate& d) {
    const DateTime& dt = d.dt;
    switch (item.element) {
        case Element::Literal:
        case Element::QuotedLiteral:
            out += item.text;
            break;
        case Element::Meridian:
            // Hours 0 to 11 are AM, and 12 to 23 are PM.
            out += applyCase(dt.hour < 12 ? "AM" : "PM", item.letterCase);
            break;
        case Element::MeridianDotted:
            out += applyCase(dt.hour < 12 ? "A.M." : "P.M.", item.letterCase);
            break;
        case Element::Era:
            // AD is written whatever the year holds.
            out += applyCase("AD", item.letterCase);
            break;
        case Element::EraDotted:
            out += applyCase("A.D.", item.letterCase);
            break;
        case Element::DayName:
            // DAY is padded to the language's longest day name unless FM is set. DY is never
            // padded.
            out += padName(applyCase(d.language.days[d.weekday], item.letterCase), d.language.dayWidth,
                           item.fill);
            break;
        case Element::DayAbbreviation:
            out += applyCase(d.language.dayAbbreviations[d.weekday], item.letterCase);
            break;
        case Element::Fraction: {
            // FF is accepted only for timestamp values. For dates it raises ORA-01821 through
            // formatNotRecognized.
            if (!d.isTimestamp) formatNotRecognized();
            char digits[16];
            // Nine zero-padded digits of nanoseconds; the leading fractionDigits of them are kept,
            // truncating rather than rounding. For example, 123450000 gives "123" for FF3 and
            // "123450" for plain FF.
            std::snprintf(digits, sizeof digits, "%09d", dt.nanosecond);
            out.append(digits, static_cast<std::size_t>(item.fractionDigits ? item.fractionDigits : 6));
            break;
        }
        case Element::MonthAbbreviation:
            out += applyCase(d.language.monthAbbreviations[dt.month - 1], item.letterCase);
            break;
        case Element::MonthName:
            out += padName(applyCase(d.language.months[dt.month - 1], item.letterCase), d.language.monthWidth,
                           item.fill);
            break;
        case Element::RomanMonth:
            // RM has only two outcomes: Lower gives lower case, and both Upper and Capital keep
            // the table's upper case. It is padded to 4 characters unless FM is set.
            out += padName(item.letterCase == LetterCase::Lower ? utf8Lower(kRomanMonths[dt.month - 1])
                                                                : std::string(kRomanMonths[dt.month - 1]),
                           4, item.fill);
            break;
        case Element::YearWithComma: {
            std::string digits = numberText(dt.year, 4, item);
            // A comma goes before the last three characters: 2024 becomes "2,024", and year 999
            // (padded to "0999") becomes "0,999".
            if (digits.size() > 3) digits.insert(digits.size() - 3, 1, ',');
            out += digits;
            break;
        }
        case Element::RadixCharacter:
            out += d.nls.decimalCharacter();
            break;
        case Element::SignedYearSpelled:
            // A blank stands in the sign position unless FM is set; control then falls through to
            // the unsigned spelled year.
            if (!item.fill) out += ' ';
            [[fallthrough]];
        case Element::YearSpelled:
            out += applyCase(spellYear(dt.year), item.letterCase);
            break;
        case Element::TimeZoneHour:
            // The time zone elements always show a zero offset.
            out += "+00";
            break;
        case Element::TimeZoneMinute:
            out += "00";
            break;
        case Element::TimeZoneRegion:
            out += "+00:00";
            break;
        default:  // FM, FX and the time zone abbreviation show nothing
            break;
    }
}

}  // namespace

// The canonical text is parsed back into fields first, and a text that does not read raises
// ORA-01861. A canonical text longer than 19 characters counts as a timestamp, which only decides
// whether FF is allowed. Each item is then either a numeric field, written by numberText, or
// handed to appendOtherElement.
std::string formatDate(std::string_view canonical, std::string_view fmt, const NlsSettings& nls) {
    DateTime dt;
    if (!readCanonical(canonical, dt)) fail(1861, "literal does not match format string");
    const FormattedDate date{dt, canonical.size() > 19, weekdayIndex(dt.year, dt.month, dt.day),
                             languageOf(nls), nls};
    // This returns a reference into the per-thread model cache, which is used only within this
    // call.
    const std::vector<FormatItem>& items = cachedModel(fmt);
    std::string out;
    out.reserve(fmt.size() + 16);
    for (const FormatItem& item : items) {
        if (const auto field = numericField(item.element, dt, date.weekday, nls)) {
            const bool signedField =
                item.element == Element::SignedCentury || item.element == Element::SignedYear4;
            // SCC and SYYYY get a blank where a sign would go, unless FM is set.
            if (signedField && !item.fill) out += ' ';
            out += numberText(field->value, field->width, item);
        } else {
            appendOtherElement(out, item, date);
        }
    }
    return out;
}

}  // namespace orv::localdb
