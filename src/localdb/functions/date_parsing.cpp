// TO_DATE and TO_TIMESTAMP: text read with a format model into a calendar
// value, with Oracle's errors for what does not match.

#include <optional>
#include <string>
#include <vector>

#include "base/utf8_text.h"
#include "localdb/functions/date_model.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using namespace datefmt;

namespace {

// Each optional field starts unset, so setOnce can reject a second value and parseToDateTime can
// tell a field that was given from one that needs a default. weekday uses weekdayIndex's numbering
// (Monday 0), and meridian is 0 when no AM/PM was read.
struct ParsedFields {
    std::optional<int> year, month, day, hour, minute, second, julian, dayOfYear, secondsOfDay, weekday;
    int nanosecond = 0;
    bool twelveHour = false;
    int meridian = 0;  // 1 AM, 2 PM
    bool hasFraction = false;
};

// The elements read as a number within a range, with the error Oracle
// raises outside it.
struct RangedNumber {
    Element element;
    // The most digits read for the element.
    int width;
    int min;
    int max;
    int code;
    const char* text;
    // The member of ParsedFields that receives the value. HH and HH24 both store into hour.
    std::optional<int> ParsedFields::*field;
};

// parseItem consults this table before its switch, so these elements never reach it.
const RangedNumber kRangedNumbers[] = {
    {Element::DayOfMonth, 2, 1, 31, 1847, "day of month must be between 1 and last day of month",
     &ParsedFields::day},
    {Element::DayOfYear, 3, 1, 366, 1848, "day of year must be between 1 and 365 (366 for leap year)",
     &ParsedFields::dayOfYear},
    {Element::Hour12, 2, 1, 12, 1849, "hour must be between 1 and 12", &ParsedFields::hour},
    {Element::Hour24, 2, 0, 23, 1850, "hour must be between 0 and 23", &ParsedFields::hour},
    {Element::Julian, 7, 1, 5373484, 1854, "julian date must be between 1 and 5373484",
     &ParsedFields::julian},
    {Element::Minute, 2, 0, 59, 1851, "minutes must be between 0 and 59", &ParsedFields::minute},
    {Element::Second, 2, 0, 59, 1852, "seconds must be between 0 and 59", &ParsedFields::second},
    {Element::SecondsOfDay, 5, 0, 86399, 1853, "seconds in day must be between 0 and 86399",
     &ParsedFields::secondsOfDay},
};

// These date elements may not be left out when the input ends early. Time, weekday, meridian, era
// and literal elements may be.
bool isDateElement(Element e) {
    switch (e) {
        case Element::DayOfMonth:
        case Element::DayOfYear:
        case Element::Julian:
        case Element::Month:
        case Element::MonthAbbreviation:
        case Element::MonthName:
        case Element::RomanMonth:
        case Element::RoundYear2:
        case Element::RoundYear4:
        case Element::Year4:
        case Element::SignedYear4:
        case Element::Year3:
        case Element::Year2:
        case Element::Year1:
        case Element::YearWithComma:
            return true;
        default:
            return false;
    }
}

bool isAsciiAlnum(char c) {
    return isLetter(c) || isDigit(c);
}

class DateParser {
  public:
    // The language is fixed once from nls. A null now means the clock is read, lazily, if any
    // default needs it.
    DateParser(std::string_view text, const NlsSettings& nls, const DateTime* now)
        : text_(text), nls_(nls), language_(languageOf(nls)), given_(now) {}

    // The current date, read from the clock only when the text needs it.
    const DateTime& now() {
        // Caching makes every default within one parse see the same instant.
        if (!nowKnown_) {
            now_ = given_ ? *given_ : currentDateTime();
            nowKnown_ = true;
        }
        return now_;
    }

    // The items are walked in order, each consuming text from pos_. The next item is looked at so
    // that a year may run past its width only when no numeric element follows it.
    ParsedFields parse(const std::vector<FormatItem>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const FormatItem& item = items[i];
            // Once the text is used up, any remaining date element raises ORA-01840. Remaining
            // time elements are skipped, so "2024-05-01" read with "YYYY-MM-DD HH24:MI" gives
            // midnight.
            if (pos_ >= text_.size()) {
                // Trailing time fields may be left out; date fields may not.
                for (std::size_t j = i; j < items.size(); ++j)
                    if (isDateElement(items[j].element))
                        fail(1840, "input value not long enough for date format");
                break;
            }
            const bool nextIsNumeric = i + 1 < items.size() && isNumericElement(items[i + 1].element);
            parseItem(item, nextIsNumeric);
        }
        // Trailing blanks are ignored; anything else left over raises ORA-01830.
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
        if (pos_ < text_.size()) fail(1830, "date format picture ends before converting entire input string");
        return fields_;
    }

  private:
    void skipBlanks(const FormatItem& item) {
        // FX turns off blank skipping.
        if (item.exact) return;
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    static void setOnce(std::optional<int>& field, int value) {
        // ORA-01810 is raised when a field is given twice, for example both HH and HH24, which
        // share hour.
        if (field) fail(1810, "format code appears twice");
        field = value;
    }

    // Reads up to maxDigits digits (more, up to extendTo, when the next
    // element is not numeric); ORA-01858 when there is no digit.
    int readNumber(const FormatItem& item, int maxDigits, int extendTo, bool allowSign,
                   int* digitsRead = nullptr) {
        skipBlanks(item);
        bool negative = false;
        if (allowSign && pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        const std::size_t start = pos_;
        // Digits beyond maxDigits are read only up to extendTo. For example, YY with extendTo 4
        // reads "2024" whole. The value is not range-checked here; callers do that.
        const int limit = std::max(maxDigits, extendTo);
        int value = 0;
        while (pos_ < text_.size() && isDigit(text_[pos_]) && static_cast<int>(pos_ - start) < limit) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        const int count = static_cast<int>(pos_ - start);
        if (count == 0) fail(1858, "a non-numeric character was found where a numeric was expected");
        // Under FX without FM the count must match exactly, so "5" read for DD raises ORA-01862.
        if (item.exact && !item.fill && count != maxDigits)
            fail(1862, "the numeric value does not match the length of the format item");
        if (digitsRead) *digitsRead = count;
        return negative ? -value : value;
    }

    // Index of the month name or abbreviation at the current position; -1 when none.
    int matchMonth(bool allowFull, bool allowAbbreviation) {
        return matchLongest(language_.months, language_.monthAbbreviations, allowFull, allowAbbreviation);
    }

    int matchDay(bool allowFull, bool allowAbbreviation) {
        return matchLongest(language_.days, language_.dayAbbreviations, allowFull, allowAbbreviation);
    }

    // The index of the longest of the names (or abbreviations) that the text
    // holds at the current position, moving past it; -1 when none matches.
    template <std::size_t N>
    int matchLongest(const std::array<const char*, N>& names, const std::array<const char*, N>& abbreviations,
                     bool allowFull, bool allowAbbreviation) {
        // The longest match wins, so a full name that starts with its abbreviation is taken whole.
        // On a tie the lower index is kept, because the comparison is strict. pos_ does not move
        // when nothing matches.
        std::size_t best = 0;
        int found = -1;
        for (std::size_t i = 0; i < N; ++i) {
            if (allowFull) {
                const std::size_t n = matchName(text_, pos_, names[i]);
                if (n > best) best = n, found = static_cast<int>(i);
            }
            if (allowAbbreviation) {
                const std::size_t n = matchName(text_, pos_, abbreviations[i]);
                if (n > best) best = n, found = static_cast<int>(i);
            }
        }
        pos_ += best;
        return found;
    }

    int twoDigitYear(const FormatItem& item, bool roundRule, bool nextIsNumeric, int width) {
        int digits = 0;
        // With FX, or when a numeric element follows, exactly width digits at most are read;
        // otherwise up to four.
        const int value = readNumber(item, width, item.exact || nextIsNumeric ? 0 : 4, false, &digits);
        // More digits than the element's width are taken as a full year, so YY reading "2024"
        // gives 2024.
        if (digits > width) return value;
        const int century = now().year / 100 * 100;
        // The missing leading digits come from the current year. In 2024, YY "5" gives 2005, YYY
        // "123" gives 2123, and Y "7" gives 2027.
        if (!roundRule)
            return width == 3   ? now().year / 1000 * 1000 + value
                   : width == 1 ? now().year / 10 * 10 + value
                                : century + value;
        return nearestCenturyYear(value);
    }

    // RR's rule: a two-digit year in the century nearest to the current year.
    int nearestCenturyYear(int value) {
        const int century = now().year / 100 * 100;
        const int nowTwo = now().year % 100;
        // With the current year 2024, 30 gives 2030 and 70 gives 1970. With 2075, 30 gives 2130
        // and 70 gives 2070.
        if (value < 50) return nowTwo < 50 ? century + value : century + 100 + value;
        return nowTwo < 50 ? century - 100 + value : century + value;
    }

    // One element of the model read from the text into the fields.
    void parseItem(const FormatItem& item, bool nextIsNumeric) {
        for (const RangedNumber& ranged : kRangedNumbers) {
            if (ranged.element == item.element) return parseRangedNumber(item, ranged);
        }
        switch (item.element) {
            case Element::FillMode:
            case Element::ExactMode:
                return;
            case Element::Literal:
                return parseLiteral(item);
            case Element::QuotedLiteral:
                return parseQuotedLiteral(item);
            case Element::Meridian:
            case Element::MeridianDotted:
                return parseMeridian(item);
            case Element::Era:
            case Element::EraDotted:
                return parseEra(item);
            case Element::DayOfWeek:
            case Element::DayName:
            case Element::DayAbbreviation:
                return parseWeekday(item);
            case Element::Fraction:
                return parseFraction(item);
            case Element::Month:
            case Element::MonthAbbreviation:
            case Element::MonthName:
            case Element::RomanMonth:
                return parseMonth(item);
            case Element::RoundYear2:
            case Element::Year2:
            case Element::Year3:
            case Element::Year1:
            case Element::RoundYear4:
            case Element::Year4:
            case Element::SignedYear4:
            case Element::YearWithComma:
                return parseYear(item, nextIsNumeric);
            case Element::RadixCharacter:
                // The session's decimal character is accepted, or without FX any non-alphanumeric
                // character.
                if (pos_ < text_.size() &&
                    (text_[pos_] == nls_.decimalCharacter() || (!item.exact && !isAsciiAlnum(text_[pos_])))) {
                    ++pos_;
                    return;
                }
                fail(1861, "literal does not match format string");
            default:
                // Any element not handled above, such as FF's neighbours in output-only formats or
                // the time zone elements, raises ORA-01820.
                fail(1820, "format code cannot appear in date input format");
        }
    }

    void parseRangedNumber(const FormatItem& item, const RangedNumber& ranged) {
        const int value = readNumber(item, ranged.width, 0, false);
        // Only the element's own range is checked here: DD accepts 31 in any month, and
        // parseToDateTime checks the month's length later with ORA-01839.
        if (value < ranged.min || value > ranged.max) fail(ranged.code, ranged.text);
        setOnce(fields_.*ranged.field, value);
        // Recording the 12-hour form lets a meridian adjust the hour instead of conflicting with
        // HH24.
        if (item.element == Element::Hour12) fields_.twelveHour = true;
    }

    void parseLiteral(const FormatItem& item) {
        // Under FX the literal must match byte for byte.
        if (item.exact) {
            if (text_.substr(pos_, item.text.size()) != item.text)
                fail(1861, "literal does not match format string");
            pos_ += item.text.size();
            return;
        }
        // Any run of punctuation (or none) matches the model's punctuation.
        while (pos_ < text_.size() && !isAsciiAlnum(text_[pos_]) &&
               static_cast<unsigned char>(text_[pos_]) < 0x80)
            ++pos_;
    }

    void parseQuotedLiteral(const FormatItem& item) {
        if (!item.exact) skipBlanks(item);
        std::string_view expected = item.text;
        // Without FX, leading blanks are dropped from both the text and the quoted literal. The
        // comparison ignores case and accents, and an empty literal consumes nothing.
        if (!item.exact)
            while (!expected.empty() && expected.front() == ' ')
                expected.remove_prefix(1);
        if (matchName(text_, pos_, expected) != expected.size() && !expected.empty())
            fail(1861, "literal does not match format string");
        pos_ += expected.size();
    }

    void parseMeridian(const FormatItem& item) {
        skipBlanks(item);
        static const char* const kForms[] = {"A.M.", "P.M.", "AM", "PM"};
        for (int k = 0; k < 4; ++k) {
            const std::size_t n = matchName(text_, pos_, kForms[k]);
            if (n) {
                if (fields_.meridian) fail(1810, "format code appears twice");
                // Even indexes are the AM forms (1) and odd ones the PM forms (2). The dotted
                // forms are tried first.
                fields_.meridian = k % 2 == 0 ? 1 : 2;
                pos_ += n;
                return;
            }
        }
        fail(1855, "AM/A.M. or PM/P.M. required");
    }

    void parseEra(const FormatItem& item) {
        skipBlanks(item);
        static const char* const kForms[] = {"A.D.", "B.C.", "AD", "BC"};
        for (int k = 0; k < 4; ++k) {
            const std::size_t n = matchName(text_, pos_, kForms[k]);
            if (n) {
                // AD is accepted and discarded. BC raises ORA-01841, matching the later check that
                // the year lies between 1 and 9999.
                if (k % 2 == 1) fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
                pos_ += n;
                return;
            }
        }
        fail(1856, "BC/B.C. or AD/A.D. required");
    }

    // D (a number counted from the territory's first day), DAY or DY.
    void parseWeekday(const FormatItem& item) {
        if (item.element == Element::DayOfWeek) {
            const int d = readNumber(item, 1, 0, false);
            if (d < 1 || d > 7) fail(1846, "not a valid day of the week");
            // This inverts numericField's D formula. With first weekday 6, D 4 gives (3+6)%7 = 2,
            // which is Wednesday.
            setOnce(fields_.weekday, (d - 1 + firstWeekday(nls_)) % 7);
            return;
        }
        skipBlanks(item);
        // Without FX, DAY and DY each accept either a full name or an abbreviation. With FX, each
        // accepts only its own form.
        const int d = matchDay(!item.exact || item.element == Element::DayName,
                               !item.exact || item.element == Element::DayAbbreviation);
        if (d < 0) fail(1846, "not a valid day of the week");
        setOnce(fields_.weekday, d);
    }

    void parseFraction(const FormatItem& item) {
        skipBlanks(item);
        const int width = item.fractionDigits ? item.fractionDigits : 9;
        int digits = 0;
        const int value = readNumber(item, width, 0, false, &digits);
        int scaled = value;
        // The digits are scaled to nanoseconds by their count, so "12" gives 120000000.
        for (int k = digits; k < 9; ++k)
            scaled *= 10;
        fields_.nanosecond = scaled;
        fields_.hasFraction = true;
    }

    // MM (digits, or a name when not exact), MON, MONTH or RM.
    void parseMonth(const FormatItem& item) {
        skipBlanks(item);
        if (item.element == Element::Month) {
            // Without FX, MM also accepts a month name or abbreviation when the text does not
            // start with a digit.
            if (!item.exact && pos_ < text_.size() && !isDigit(text_[pos_])) {
                const int m = matchMonth(true, true);
                if (m < 0) fail(1843, "not a valid month");
                setOnce(fields_.month, m + 1);
                return;
            }
            const int m = readNumber(item, 2, 0, false);
            if (m < 1 || m > 12) fail(1843, "not a valid month");
            setOnce(fields_.month, m);
            return;
        }
        if (item.element == Element::RomanMonth) {
            // The longest Roman numeral is taken, so a shorter numeral that is a prefix of the
            // text's numeral does not win.
            std::size_t best = 0;
            int found = -1;
            for (int m = 0; m < 12; ++m) {
                const std::size_t n = matchName(text_, pos_, kRomanMonths[m]);
                if (n > best) best = n, found = m;
            }
            if (found < 0) fail(1843, "not a valid month");
            pos_ += best;
            setOnce(fields_.month, found + 1);
            return;
        }
        const int m = matchMonth(!item.exact || item.element == Element::MonthName,
                                 !item.exact || item.element == Element::MonthAbbreviation);
        if (m < 0) fail(1843, "not a valid month");
        setOnce(fields_.month, m + 1);
    }

    // The year in its forms: RR, YY, YYY, Y (the current century's digits or,
    // with RR, the nearest century's), RRRR, YYYY, SYYYY and Y,YYY.
    void parseYear(const FormatItem& item, bool nextIsNumeric) {
        switch (item.element) {
            case Element::RoundYear2:
                return setOnce(fields_.year, twoDigitYear(item, true, nextIsNumeric, 2));
            case Element::Year2:
                return setOnce(fields_.year, twoDigitYear(item, false, nextIsNumeric, 2));
            case Element::Year3:
                return setOnce(fields_.year, twoDigitYear(item, false, nextIsNumeric, 3));
            case Element::Year1:
                return setOnce(fields_.year, twoDigitYear(item, false, nextIsNumeric, 1));
            case Element::RoundYear4: {
                int digits = 0;
                const int value = readNumber(item, 4, 0, false, &digits);
                // Two or fewer digits use the RR rule, so "24" gives the nearest-century year.
                // Three or four are taken as they stand, so "1924" stays 1924.
                return setOnce(fields_.year, digits <= 2 ? nearestCenturyYear(value) : value);
            }
            case Element::YearWithComma: {
                // The form is one digit, an optional comma, then up to three digits: both "2,024"
                // and "2024" give 2*1000+24 = 2024.
                const int thousands = readNumber(item, 1, 0, false);
                if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
                const int rest = readNumber(item, 3, 0, false);
                const int y = thousands * 1000 + rest;
                if (y <= 0) fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
                setOnce(fields_.year, y);
                return;
            }
            default: {
                // YYYY and SYYYY read up to four digits, and only SYYYY accepts a sign. Zero or a
                // negative year raises ORA-01841.
                const int y = readNumber(item, 4, 0, item.element == Element::SignedYear4);
                if (y <= 0) fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
                setOnce(fields_.year, y);
            }
        }
    }

    // The view is not owned; the text must outlive the parser.
    std::string_view text_;
    const NlsSettings& nls_;
    const DateLanguage& language_;
    const DateTime* given_;
    DateTime now_;
    bool nowKnown_ = false;
    // The byte offset in text_ where the next item starts reading.
    std::size_t pos_ = 0;
    ParsedFields fields_;
};

DateTime parseToDateTime(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                         const DateTime* now) {
    const std::vector<FormatItem>& items = cachedModel(fmt);
    DateParser parser(text, nls, now);
    const ParsedFields f = parser.parse(items);

    DateTime dt;
    // Year and month default to the current date, day to 1, and the time to midnight. now() is
    // consulted only when the field is missing.
    dt.year = f.year ? *f.year : parser.now().year;
    dt.month = f.month ? *f.month : parser.now().month;
    dt.day = f.day.value_or(1);
    if (f.julian) {
        int y, m, d;
        fromJulianDay(*f.julian, y, m, d);
        // Any year, month or day also given must agree with the Julian day, or ORA-01833 is
        // raised.
        if ((f.year && *f.year != y) || (f.month && *f.month != m) || (f.day && *f.day != d))
            fail(1833, "month conflicts with Julian date");
        dt.year = y, dt.month = m, dt.day = d;
    } else if (f.dayOfYear) {
        // A day of year replaces month and day, so giving either alongside it raises ORA-01811.
        // For example, 366 in 2023 raises ORA-01848.
        if (f.month || f.day) fail(1811, "Julian date precludes use of day of year");
        if (*f.dayOfYear > (isLeapYear(dt.year) ? 366 : 365))
            fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
        fromJulianDay(julianDay(dt.year, 1, 1) + *f.dayOfYear - 1, dt.year, dt.month, dt.day);
    }
    if (dt.year < 1 || dt.year > 9999)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    // A day past the month's end fails here, for example 31 with month 04.
    if (dt.day > daysInMonth(dt.year, dt.month)) fail(1839, "date not valid for month specified");
    // A given weekday only checks the date; it never moves it.
    if (f.weekday && *f.weekday != weekdayIndex(dt.year, dt.month, dt.day))
        fail(1835, "day of week conflicts with Julian date");

    int hour = f.hour.value_or(0);
    if (f.meridian) {
        // A meridian combined with HH24 raises ORA-01818.
        if (f.hour && !f.twelveHour) fail(1818, "'HH24' precludes use of meridian indicator");
        // For example, 12 AM gives 0, 12 PM gives 12, and 3 PM gives 15. A meridian with no hour
        // gives 0 or 12.
        hour = hour % 12 + (f.meridian == 2 ? 12 : 0);
    }
    dt.hour = hour;
    dt.minute = f.minute.value_or(0);
    dt.second = f.second.value_or(0);
    if (f.secondsOfDay) {
        const int s = *f.secondsOfDay;
        // Any hour, minute or second also given must agree. For example, 47109 requires 13:05:09.
        if ((f.hour && *f.hour != s / 3600) || (f.minute && *f.minute != s / 60 % 60) ||
            (f.second && *f.second != s % 60))
            fail(1836, "hour conflicts with seconds in day");
        dt.hour = s / 3600;
        dt.minute = s / 60 % 60;
        dt.second = s % 60;
    }
    dt.nanosecond = f.nanosecond;
    return dt;
}

}  // namespace

std::string parseDate(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                      const DateTime* now) {
    // FF and X are rejected for plain dates with ORA-01821 before any text is read. parseTimestamp
    // accepts them.
    for (const FormatItem& item : cachedModel(fmt))
        if (item.element == Element::Fraction || item.element == Element::RadixCharacter)
            fail(1821, "date format not recognized");
    return canonicalDate(parseToDateTime(text, fmt, nls, now));
}

std::string parseTimestamp(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                           const DateTime* now) {
    return canonicalTimestamp(parseToDateTime(text, fmt, nls, now));
}

}  // namespace orv::localdb
