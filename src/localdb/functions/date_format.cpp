/*
 * Converts between canonical date text ("YYYY-MM-DD HH:MI:SS", optionally followed by a dot and 1
 * to 9 fraction digits) and text written in a date format model, in both directions, and supplies
 * the calendar arithmetic both directions share. parseModel splits a format string into FormatItem
 * records, and cachedModel keeps them per thread. formatDate walks those items and appends each
 * element's text for a decoded date. DateParser walks the same items over input text, and
 * parseToDateTime checks the collected fields against each other and assembles them. Calendar
 * values pass through Julian day numbers, whose remainder modulo 7 gives the weekday with 0 as
 * Monday, and every failure is thrown as an OracleError carrying a numeric code and its message.
 */
#include "localdb/functions/date_format.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "base/utf8_text.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using base::foldCodePoint;
using base::utf8CharSize;
using base::utf8Decode;
using base::utf8InitCap;
using base::utf8Length;
using base::utf8Lower;

using oracle::OracleError;

namespace {

// Never returns: the error built from the code and message is always thrown, so callers may use it
// as the last statement of a non-void path.
[[noreturn]] void fail(int code, const char* text) {
    throw OracleError::ora(code, text);
}

[[noreturn]] void formatNotRecognized() {
    fail(1821, "date format not recognized");
}

// ---------------------------------------------------------------------------
// Month and day names of the supported date languages.

struct DateLanguage {
    // Names are stored in upper case; applyCase derives lower and capitalised forms at output.
    // Days run Monday first so that the index from weekdayIndex selects the name directly.
    std::array<const char*, 12> months;
    std::array<const char*, 12> monthAbbreviations;
    std::array<const char*, 7> days;  // Monday first
    std::array<const char*, 7> dayAbbreviations;
    std::size_t monthWidth;  // characters of the longest month name
    std::size_t dayWidth;
};

// monthWidth and dayWidth are the blank-padded widths padName uses for MONTH and DAY when FM is
// off; 9 covers SEPTEMBER and WEDNESDAY.
const DateLanguage kEnglish{
    {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
     "NOVEMBER", "DECEMBER"},
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
    {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"},
    {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"},
    9,
    9};

// The widths count characters, not bytes, because padName measures with utf8Length; the escaped
// bytes in the day names are multi-byte UTF-8 sequences, so byte and character counts differ for
// those names.
const DateLanguage kSpanish{
    {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE",
     "NOVIEMBRE", "DICIEMBRE"},
    {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
    {"LUNES", "MARTES", "MI\xC3\x89RCOLES", "JUEVES", "VIERNES",
     "S\xC3\x81"
     "BADO",
     "DOMINGO"},
    {"LUN", "MAR", "MI\xC3\x89", "JUE", "VIE",
     "S\xC3\x81"
     "B",
     "DOM"},
    10,
    9};

// Upper-cases ASCII letters only; every other byte, including UTF-8 continuation bytes, is copied
// unchanged, so multi-byte text stays valid.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// The language name is compared case-insensitively; any name other than the three Spanish
// variants, including an empty one, falls back to English.
const DateLanguage& languageOf(const NlsSettings& nls) {
    const std::string name = upperAscii(nls.dateLanguage);
    if (name == "SPANISH" || name == "LATIN AMERICAN SPANISH" || name == "MEXICAN SPANISH") return kSpanish;
    return kEnglish;
}

// Length in bytes of the longest prefix of text[pos..] that equals `name`,
// comparing upper case without accents; 0 when it does not match.
std::size_t matchName(std::string_view text, std::size_t pos, std::string_view name) {
    // Both strings are walked one code point at a time, and the returned length counts text bytes,
    // which can differ from name's byte length when one side writes an accented letter and the
    // other does not. A text that ends before the name does returns 0, so a name matches only when
    // it is wholly present.
    std::size_t t = pos;
    for (std::size_t n = 0; n < name.size();) {
        if (t >= text.size()) return 0;
        const char32_t a = foldCodePoint(utf8Decode(name, n));
        const char32_t b = foldCodePoint(utf8Decode(text, t));
        if (a != b) return 0;
        n += utf8CharSize(name, n);
        t += utf8CharSize(text, t);
    }
    return t - pos;
}

// ---------------------------------------------------------------------------
// Calendar arithmetic.

long long floorDiv(long long a, long long b) {
    // C++ division truncates toward zero; the quotient is lowered by one when the signs differ and
    // there is a remainder, giving the floor. Example: floorDiv(-1, 86400) is -1 rather than 0, so
    // a second before day 0 falls on day -1.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int dayOfYear(int year, int month, int day) {
    // Example: 2024-03-01 is day 31 + 29 + 1 = 61, because the Julian day difference already
    // counts the leap day.
    return static_cast<int>(julianDay(year, month, day) - julianDay(year, 1, 1)) + 1;
}

// ISO 8601 week number and week-based year.
void isoWeek(int year, int month, int day, int& week, int& weekYear) {
    const long long jd = julianDay(year, month, day);
    const int wd = static_cast<int>(jd % 7);  // 0 = Monday
    // The ISO week belongs to the year of its Thursday: stepping back wd days reaches Monday, and
    // 3 more reach Thursday. Example: 2000-01-01 is a Saturday (wd 5), its Thursday is 1999-12-30,
    // so the week year is 1999.
    const long long thursday = jd - wd + 3;
    int ty, tm, td;
    fromJulianDay(thursday, ty, tm, td);
    weekYear = ty;
    // Counts whole weeks from 1 January of the Thursday's year. Continuing the example: 1999-12-30
    // is 363 days after 1999-01-01, so 363 / 7 + 1 = 52.
    week = static_cast<int>((thursday - julianDay(ty, 1, 1)) / 7) + 1;
}

// ---------------------------------------------------------------------------
// English words for YEAR and the SP suffix.

const char* const kOnes[] = {"ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
                             "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
                             "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
// Entries 0 and 1 are empty because values below 20 are taken from kOnes and never index this
// table.
const char* const kTens[] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                             "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// Expects 0 <= n < 1000. Example: 305 gives "THREE HUNDRED FIVE", 240 gives "TWO HUNDRED FORTY",
// and 0 gives "ZERO".
std::string spellBelowThousand(long long n) {
    std::string out;
    if (n >= 100) {
        out = std::string(kOnes[n / 100]) + " HUNDRED";
        n %= 100;
        if (n == 0) return out;
        out += ' ';
    }
    if (n < 20) return out + kOnes[n];
    out += kTens[n / 10];
    if (n % 10) out += std::string("-") + kOnes[n % 10];
    return out;
}

std::string spellNumber(long long n) {
    // Splits n into three-digit groups from the low end, prepending each non-zero group with its
    // scale word, so zero groups leave no words: 1000005 gives "ONE MILLION FIVE". The loop stops
    // after four groups.
    if (n < 1000) return spellBelowThousand(n);
    static const char* const kScales[] = {"", " THOUSAND", " MILLION", " BILLION"};
    std::vector<std::string> parts;
    int scale = 0;
    while (n > 0 && scale < 4) {
        const long long chunk = n % 1000;
        if (chunk) parts.insert(parts.begin(), spellBelowThousand(chunk) + kScales[scale]);
        n /= 1000;
        ++scale;
    }
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

std::string spellYear(int year) {
    // A year is read in pairs of digits, the way years are spoken in English. Example: 1999 gives
    // "NINETEEN NINETY-NINE", and 1900 gives "NINETEEN HUNDRED".
    const int hi = year / 100;
    const int lo = year % 100;
    if (hi == 0) return spellNumber(lo);
    // A whole century whose leading pair ends in 0 is read in thousands: 2000 gives "TWO
    // THOUSAND". Years like 2005 also use thousands, giving "TWO THOUSAND FIVE", while 2010 takes
    // the last line and gives "TWENTY TEN".
    if (lo == 0) return hi % 10 == 0 ? spellNumber(hi / 10) + " THOUSAND" : spellNumber(hi) + " HUNDRED";
    if (hi % 10 == 0 && lo < 10) return spellNumber(hi / 10) + " THOUSAND " + spellNumber(lo);
    return spellNumber(hi) + " " + spellNumber(lo);
}

std::string ordinalWords(std::string words) {
    static const std::pair<const char*, const char*> kIrregular[] = {
        {"ONE", "FIRST"},    {"TWO", "SECOND"}, {"THREE", "THIRD"},   {"FIVE", "FIFTH"},
        {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"}, {"TWELVE", "TWELFTH"}};
    // Only the last word, after a blank or hyphen, changes: "TWENTY-ONE" becomes "TWENTY-FIRST",
    // and "ONE HUNDRED TWELVE" becomes "ONE HUNDRED TWELFTH".
    std::size_t start = words.find_last_of(" -");
    start = start == std::string::npos ? 0 : start + 1;
    const std::string last = words.substr(start);
    for (const auto& [word, ordinal] : kIrregular)
        if (last == word) return words.substr(0, start) + ordinal;
    // Tens words ending in Y drop it and take "IETH": "TWENTY" becomes "TWENTIETH". Any other word
    // simply gains "TH", as "FOUR" becomes "FOURTH".
    if (!last.empty() && last.back() == 'Y') return words.substr(0, words.size() - 1) + "IETH";
    return words + "TH";
}

const char* ordinalSuffix(long long n) {
    // 11, 12 and 13 (also 111, 212 and so on) take TH despite their last digit; otherwise the last
    // digit decides: 21 gives ST, 22 ND, 23 RD.
    if (n % 100 >= 11 && n % 100 <= 13) return "TH";
    switch (n % 10) {
        case 1:
            return "ST";
        case 2:
            return "ND";
        case 3:
            return "RD";
        default:
            return "TH";
    }
}

// Indexed by month - 1; the longest entry, "VIII", sets the width of 4 that RM pads to.
const char* const kRomanMonths[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// ---------------------------------------------------------------------------
// The format model.

enum class Element {
    // Literal holds an unquoted run of punctuation and blanks, which the parser matches loosely
    // unless FX is on; QuotedLiteral holds the text between double quotes.
    Literal,
    QuotedLiteral,
    FillMode,
    ExactMode,
    Meridian,        // AM PM
    MeridianDotted,  // A.M. P.M.
    Era,             // AD BC
    EraDotted,       // A.D. B.C.
    Century,
    SignedCentury,
    DayOfWeek,
    DayName,
    DayOfMonth,
    DayOfYear,
    DayAbbreviation,
    Fraction,
    Hour12,
    Hour24,
    IsoWeek,
    IsoYear4,
    IsoYear3,
    IsoYear2,
    IsoYear1,
    Julian,
    Minute,
    Month,
    MonthAbbreviation,
    MonthName,
    Quarter,
    RomanMonth,
    RoundYear2,
    RoundYear4,
    Second,
    SecondsOfDay,
    WeekOfYear,
    WeekOfMonth,
    RadixCharacter,
    YearSpelled,
    SignedYearSpelled,
    Year4,
    SignedYear4,
    Year3,
    Year2,
    Year1,
    YearWithComma,
    TimeZoneHour,
    TimeZoneMinute,
    TimeZoneRegion,
    TimeZoneAbbreviation,
};

enum class LetterCase { Upper, Capital, Lower };

// One element of a parsed format model. The fields after element record how the element was
// written, so both formatting and parsing can follow the model without looking at the format
// string again.
struct FormatItem {
    Element element = Element::Literal;
    std::string text;  // literal text
    LetterCase letterCase = LetterCase::Upper;
    // fill and exact are snapshots of the FM and FX toggles at the element's position; each FM or
    // FX in the model flips the toggle for the items after it.
    bool fill = false;   // FM in effect
    bool exact = false;  // FX in effect
    // Digit written after FF (FF1 to FF9). 0 means none was written: output then uses 6 digits and
    // input accepts up to 9.
    int fractionDigits = 0;
    bool ordinal = false;  // TH suffix
    bool spelled = false;  // SP suffix
    // Case of the TH or SP suffix letters; it applies to the digit form's ordinal suffix, while
    // spelled words follow letterCase.
    LetterCase suffixCase = LetterCase::Upper;
};

// Maps an element's upper-case spelling to its kind; several spellings may share a kind, as AM and
// PM do.
struct ElementName {
    const char* name;
    Element element;
};

// Longest names first, so that the first match is the longest.
const ElementName kElements[] = {
    {"A.M.", Element::MeridianDotted},
    {"P.M.", Element::MeridianDotted},
    {"A.D.", Element::EraDotted},
    {"B.C.", Element::EraDotted},
    {"SYYYY", Element::SignedYear4},
    {"SYEAR", Element::SignedYearSpelled},
    {"SSSSS", Element::SecondsOfDay},
    {"MONTH", Element::MonthName},
    {"Y,YYY", Element::YearWithComma},
    {"YEAR", Element::YearSpelled},
    {"YYYY", Element::Year4},
    {"RRRR", Element::RoundYear4},
    {"IYYY", Element::IsoYear4},
    {"HH24", Element::Hour24},
    {"HH12", Element::Hour12},
    {"SCC", Element::SignedCentury},
    {"DAY", Element::DayName},
    {"DDD", Element::DayOfYear},
    {"MON", Element::MonthAbbreviation},
    {"YYY", Element::Year3},
    {"IYY", Element::IsoYear3},
    {"TZH", Element::TimeZoneHour},
    {"TZM", Element::TimeZoneMinute},
    {"TZR", Element::TimeZoneRegion},
    {"TZD", Element::TimeZoneAbbreviation},
    {"AM", Element::Meridian},
    {"PM", Element::Meridian},
    {"AD", Element::Era},
    {"BC", Element::Era},
    {"CC", Element::Century},
    {"DD", Element::DayOfMonth},
    {"DY", Element::DayAbbreviation},
    {"FF", Element::Fraction},
    {"FM", Element::FillMode},
    {"FX", Element::ExactMode},
    {"HH", Element::Hour12},
    {"IW", Element::IsoWeek},
    {"IY", Element::IsoYear2},
    {"MI", Element::Minute},
    {"MM", Element::Month},
    {"RM", Element::RomanMonth},
    {"RR", Element::RoundYear2},
    {"SS", Element::Second},
    {"WW", Element::WeekOfYear},
    {"YY", Element::Year2},
    {"Q", Element::Quarter},
    {"W", Element::WeekOfMonth},
    {"D", Element::DayOfWeek},
    {"I", Element::IsoYear1},
    {"J", Element::Julian},
    {"X", Element::RadixCharacter},
    {"Y", Element::Year1},
};

// Elements that can take SP and TH suffixes. In parsing, a year element of fixed width may read up
// to 4 digits only when the next element is not one of these.
bool isNumericElement(Element e) {
    switch (e) {
        case Element::Century:
        case Element::SignedCentury:
        case Element::DayOfWeek:
        case Element::DayOfMonth:
        case Element::DayOfYear:
        case Element::Fraction:
        case Element::Hour12:
        case Element::Hour24:
        case Element::IsoWeek:
        case Element::IsoYear4:
        case Element::IsoYear3:
        case Element::IsoYear2:
        case Element::IsoYear1:
        case Element::Julian:
        case Element::Minute:
        case Element::Month:
        case Element::Quarter:
        case Element::RoundYear2:
        case Element::RoundYear4:
        case Element::Second:
        case Element::SecondsOfDay:
        case Element::WeekOfYear:
        case Element::WeekOfMonth:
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

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char upperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Looks at the first two letters only. Example: "MONTH" gives Upper, "Month" gives Capital,
// "month" gives Lower, and "MOnth" gives Upper because the second letter is upper case. Dots are
// skipped, so "a.m." gives Lower.
LetterCase caseOf(std::string_view written) {
    char first = 0, second = 0;
    for (char c : written) {
        if (!isLetter(c)) continue;
        if (!first)
            first = c;
        else {
            second = c;
            break;
        }
    }
    if (first >= 'a' && first <= 'z') return LetterCase::Lower;
    if (second >= 'a' && second <= 'z') return LetterCase::Capital;
    return LetterCase::Upper;
}

// Case-insensitive on the format side only; name must already be upper case, as every entry of
// kElements and the suffix list is.
bool matchesAt(std::string_view fmt, std::size_t pos, std::string_view name) {
    if (pos + name.size() > fmt.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upperChar(fmt[pos + i]) != name[i]) return false;
    return true;
}

// Scans left to right and, at each position, takes the first entry of kElements that matches. A
// digit or a byte of 0x80 or above outside quotes starts no element name, so it ends in ORA-01821.
// Example: "FMDay, DD" gives DayName with fill and Capital case, a Literal ", ", and DayOfMonth
// with fill.
std::vector<FormatItem> parseModel(std::string_view fmt) {
    std::vector<FormatItem> items;
    bool fill = false;
    bool exact = false;
    std::size_t pos = 0;
    while (pos < fmt.size()) {
        const char c = fmt[pos];
        // Quoted text is taken as written, without any case change; a quote with no closing
        // partner fails.
        if (c == '"') {
            const std::size_t end = fmt.find('"', pos + 1);
            if (end == std::string_view::npos) formatNotRecognized();
            FormatItem item;
            item.element = Element::QuotedLiteral;
            item.text = std::string(fmt.substr(pos + 1, end - pos - 1));
            item.fill = fill;
            item.exact = exact;
            items.push_back(std::move(item));
            pos = end + 1;
            continue;
        }
        if (!isLetter(c) && !isDigit(c) && !(static_cast<unsigned char>(c) >= 0x80)) {
            // Punctuation and blanks are copied as they are; consecutive ones form one literal.
            if (!items.empty() && items.back().element == Element::Literal) {
                items.back().text += c;
            } else {
                FormatItem item;
                item.text = std::string(1, c);
                item.fill = fill;
                item.exact = exact;
                items.push_back(std::move(item));
            }
            ++pos;
            continue;
        }
        // The first match is the longest because of the table's order: "DDD" is tried before "DD",
        // and "DD" before "D".
        const ElementName* found = nullptr;
        for (const auto& candidate : kElements) {
            if (matchesAt(fmt, pos, candidate.name)) {
                found = &candidate;
                break;
            }
        }
        if (!found) formatNotRecognized();
        const std::size_t length = std::string_view(found->name).size();
        FormatItem item;
        item.element = found->element;
        // The case is taken from the letters as written, before pos moves past them.
        item.letterCase = caseOf(fmt.substr(pos, length));
        pos += length;
        // FM and FX produce no item of their own; they only flip the flags that later items copy.
        if (item.element == Element::FillMode) {
            fill = !fill;
            continue;
        }
        if (item.element == Element::ExactMode) {
            exact = !exact;
            continue;
        }
        // Only 1 to 9 count as a precision digit; "FF0" leaves the 0 in place, where it starts no
        // element and fails.
        if (item.element == Element::Fraction && pos < fmt.size() && fmt[pos] >= '1' && fmt[pos] <= '9') {
            item.fractionDigits = fmt[pos] - '0';
            ++pos;
        }
        if (isNumericElement(item.element)) {
            // The combined suffixes come first so that "DDSPTH" is read as spelled ordinal rather
            // than as SP followed by an unknown "TH" element.
            static const char* const kSuffixes[] = {"SPTH", "THSP", "SP", "TH"};
            for (const char* suffix : kSuffixes) {
                if (matchesAt(fmt, pos, suffix)) {
                    const std::string_view s(suffix);
                    item.spelled = s.find("SP") != std::string_view::npos;
                    item.ordinal = s.find("TH") != std::string_view::npos;
                    item.suffixCase = caseOf(fmt.substr(pos, s.size()));
                    pos += s.size();
                    break;
                }
            }
        }
        item.fill = fill;
        item.exact = exact;
        items.push_back(std::move(item));
    }
    return items;
}

// The parsed models of the last few format strings of this thread: the same
// few models (the session's NLS_DATE_FORMAT above all) serve every row.
const std::vector<FormatItem>& cachedModel(std::string_view fmt) {
    // One remembered format string with its parsed items; used stays false until the slot is first
    // filled, so an empty format string is not found in a never-filled slot.
    struct Entry {
        std::string text;
        std::vector<FormatItem> items;
        bool used = false;
    };
    // Four slots per thread, so no locking is needed. The returned reference stays valid only
    // until a later miss on the same thread overwrites its slot.
    thread_local std::array<Entry, 4> cache;
    thread_local std::size_t next = 0;
    // A hit does not change the replacement order: slots are refilled strictly round-robin, oldest
    // insertion first.
    for (const Entry& e : cache)
        if (e.used && e.text == fmt) return e.items;
    std::vector<FormatItem> items = parseModel(fmt);
    // Parsing happens before any slot is touched, so a format that throws leaves the cache
    // unchanged.
    Entry& slot = cache[next];
    next = (next + 1) % cache.size();
    slot.text = std::string(fmt);
    slot.items = std::move(items);
    slot.used = true;
    return slot.items;
}

// ---------------------------------------------------------------------------
// Output.

std::string applyCase(std::string_view upperText, LetterCase letterCase) {
    // The input is always upper-case text from the tables or the spelling helpers; Capital gives
    // each word an initial capital through utf8InitCap.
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

// Pads with trailing blanks to width characters, so names line up in columns; FM turns padding
// off. Example: "MAY" at width 9 gives "MAY" followed by six blanks.
std::string padName(std::string text, std::size_t width, bool fill) {
    if (fill) return text;
    const std::size_t length = utf8Length(text);
    if (length < width) text.append(width - length, ' ');
    return text;
}

// Digits are padded with leading zeros to width unless FM is on; the sign is dropped in both
// forms. Example: day 3 with DD gives "03", with FMDD gives "3", with DDTH gives "03RD", and with
// DDth gives "03rd".
std::string numberText(long long value, int width, const FormatItem& item) {
    if (item.spelled) {
        std::string words = spellNumber(value < 0 ? -value : value);
        if (item.ordinal) words = ordinalWords(words);
        return applyCase(words, item.letterCase);
    }
    // 24 bytes hold the digits of any long long, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value).ptr;
    const int length = static_cast<int>(end - digits);
    std::string out;
    if (!item.fill && length < width) out.assign(static_cast<std::size_t>(width - length), '0');
    out.append(digits, end);
    if (item.ordinal) out += applyCase(ordinalSuffix(value), item.suffixCase);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Calendar functions.

bool isLeapYear(int year) {
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// February gains its leap day here; every other month comes from the table. Callers check that
// month is 1 to 12 before calling.
int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[(month - 1) % 12];
}

// Integer Gregorian calendar to Julian day number, relying on C++ division truncating toward zero.
// Example: 2000-01-01 gives 2451545.
long long julianDay(int year, int month, int day) {
    const long long y = year, m = month, d = day;
    const long long a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 +
           d - 32075;
}

// Inverse of julianDay in pure integer arithmetic: fromJulianDay(2451545, ...) yields 2000, 1, 1.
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

// 0 is Monday and 6 is Sunday, the same order as the name tables. Example: 2451545 % 7 is 5, so
// 2000-01-01 is a Saturday.
int weekdayIndex(int year, int month, int day) {
    return static_cast<int>(julianDay(year, month, day) % 7);
}

// Seconds counted from the start of Julian day 0, so differences between two DateTimes are plain
// subtractions; the nanosecond field is not carried.
long long toSeconds(const DateTime& dt) {
    return julianDay(dt.year, dt.month, dt.day) * 86400LL + dt.hour * 3600LL + dt.minute * 60LL + dt.second;
}

DateTime fromSeconds(long long seconds) {
    // floorDiv keeps the time of day in 0 to 86399 even for negative counts, where plain division
    // would leave a negative remainder.
    const long long jd = floorDiv(seconds, 86400);
    long long rest = seconds - jd * 86400;
    DateTime dt;
    // Only Julian days from 0001-01-01 to 9999-12-31 convert; anything else throws ORA-01841
    // before any field of dt is filled.
    if (jd < julianDay(1, 1, 1) || jd > julianDay(9999, 12, 31))
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    fromJulianDay(jd, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    dt.minute = static_cast<int>(rest / 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

// Calendar fields come from the local time zone through localtime_r; the fraction is the part of
// now beyond the whole second t.
DateTime currentDateTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime dt;
    dt.year = local.tm_year + 1900;
    dt.month = local.tm_mon + 1;
    dt.day = local.tm_mday;
    dt.hour = local.tm_hour;
    dt.minute = local.tm_min;
    dt.second = local.tm_sec;
    const auto sinceEpoch = now.time_since_epoch();
    // to_time_t may round rather than truncate, and then t lies past now and the difference is
    // negative; such a value is clamped to 0 below.
    dt.nanosecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - std::chrono::seconds(t)).count() %
        1000000000);
    if (dt.nanosecond < 0) dt.nanosecond = 0;
    return dt;
}

// Index of the first day of the week in the Monday-first numbering: 6 (Sunday) for the listed
// territories, compared case-insensitively, and 0 (Monday) for every other territory.
int firstWeekday(const NlsSettings& nls) {
    const std::string territory = upperAscii(nls.territory);
    if (territory == "AMERICA" || territory == "CANADA" || territory == "MEXICO" || territory == "BRAZIL" ||
        territory == "JAPAN")
        return 6;
    return 0;
}

// Returns the Monday-first index of a full day name or abbreviation, trying the session language
// before English, so an English name is accepted under any language setting; -1 when nothing
// matches.
int weekdayFromName(std::string_view name, const NlsSettings& nls) {
    const DateLanguage* languages[] = {&languageOf(nls), &kEnglish};
    // Trailing blanks do not count.
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    for (const DateLanguage* language : languages) {
        for (int i = 0; i < 7; ++i) {
            // The name must cover the whole trimmed text: "MON" matches the abbreviation, while
            // "MONDAYS" matches nothing. Empty text never matches.
            if (matchName(name, 0, language->days[i]) == name.size() && !name.empty()) return i;
            if (matchName(name, 0, language->dayAbbreviations[i]) == name.size() && !name.empty()) return i;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Canonical text.

namespace {

// The caller must make sure pos + count is within the text; hasDateShape does this by checking the
// size first.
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

// Checks only the layout of "YYYY-MM-DD HH:MI:SS"; value ranges are checked later by
// readCanonical.
bool hasDateShape(std::string_view t) {
    return t.size() >= 19 && digitsAt(t, 0, 4) && t[4] == '-' && digitsAt(t, 5, 2) && t[7] == '-' &&
           digitsAt(t, 8, 2) && t[10] == ' ' && digitsAt(t, 11, 2) && t[13] == ':' && digitsAt(t, 14, 2) &&
           t[16] == ':' && digitsAt(t, 17, 2);
}

}  // namespace

bool isCanonicalDate(std::string_view text) {
    return text.size() == 19 && hasDateShape(text);
}

// 21 to 29 characters means 1 to 9 fraction digits after the dot.
bool isCanonicalTimestamp(std::string_view text) {
    return text.size() >= 21 && text.size() <= 29 && hasDateShape(text) && text[19] == '.' &&
           digitsAt(text, 20, text.size() - 20);
}

// Fills out and then validates ranges, so on a false return out may hold partly decoded values.
// Year 0000 passes the checks here.
bool readCanonical(std::string_view text, DateTime& out) {
    if (!isCanonicalDate(text) && !isCanonicalTimestamp(text)) return false;
    out.year = numberAt(text, 0, 4);
    out.month = numberAt(text, 5, 2);
    out.day = numberAt(text, 8, 2);
    out.hour = numberAt(text, 11, 2);
    out.minute = numberAt(text, 14, 2);
    out.second = numberAt(text, 17, 2);
    out.nanosecond = 0;
    // The fraction is right-padded with zeros to nine digits: ".5" gives 500000000 nanoseconds,
    // and ".000123" gives 123000.
    if (text.size() > 19) {
        const std::size_t digits = text.size() - 20;
        int value = numberAt(text, 20, digits);
        for (std::size_t i = digits; i < 9; ++i)
            value *= 10;
        out.nanosecond = value;
    }
    // The month check comes before daysInMonth so that daysInMonth is reached only with a month of
    // 1 to 12.
    return out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= daysInMonth(out.year, out.month) &&
           out.hour < 24 && out.minute < 60 && out.second < 60;
}

std::string canonicalDate(const DateTime& dt) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                  dt.minute, dt.second);
    return buffer;
}

// Always writes six fraction digits; nanoseconds are truncated to microseconds, so 999999999 gives
// .999999.
std::string canonicalTimestamp(const DateTime& dt) {
    const int micro = dt.nanosecond / 1000;
    // The fast path below only works when every field fits its fixed width; any other value goes
    // through snprintf, which widens the field instead of cutting digits.
    const bool plain = dt.year >= 0 && dt.year <= 9999 && dt.month >= 0 && dt.month <= 99 && dt.day >= 0 &&
                       dt.day <= 99 && dt.hour >= 0 && dt.hour <= 99 && dt.minute >= 0 && dt.minute <= 99 &&
                       dt.second >= 0 && dt.second <= 99 && micro >= 0 && micro <= 999999;
    if (!plain) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%06d", dt.year, dt.month, dt.day,
                      dt.hour, dt.minute, dt.second, micro);
        return buffer;
    }
    // Written digit by digit: this runs for every statement a session runs.
    std::string out = "0000-00-00 00:00:00.000000";
    // Writes value right-aligned so that its last digit lands at index end, moving left one
    // position per digit. Example: put(3, 2024, 4) fills indices 0 to 3 with "2024".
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

// Text with a fraction is shown with the timestamp format, anything else with the date format.
std::string displayDateTime(std::string_view canonical, const NlsSettings& nls) {
    return formatDate(canonical, isCanonicalTimestamp(canonical) ? nls.timestampFormat : nls.dateFormat, nls);
}

// ---------------------------------------------------------------------------
// TO_CHAR of a date.

std::string formatDate(std::string_view canonical, std::string_view fmt, const NlsSettings& nls) {
    DateTime dt;
    // Input that is not canonical is reported as a literal mismatch.
    if (!readCanonical(canonical, dt)) fail(1861, "literal does not match format string");
    // Only timestamp text is longer than 19 characters, so FF is allowed only when the input
    // carries a fraction.
    const bool isTimestamp = canonical.size() > 19;
    const DateLanguage& language = languageOf(nls);
    // items refers into the thread's cache and stays valid for this call because nothing in the
    // loop reads another model.
    const std::vector<FormatItem>& items = cachedModel(fmt);
    // Computed once per call; DAY, DY and D all derive from it.
    const int weekday = weekdayIndex(dt.year, dt.month, dt.day);
    std::string out;
    out.reserve(fmt.size() + 16);
    for (const FormatItem& item : items) {
        switch (item.element) {
            case Element::Literal:
            case Element::QuotedLiteral:
                out += item.text;
                break;
            case Element::FillMode:
            case Element::ExactMode:
                break;
            case Element::Meridian:
                out += applyCase(dt.hour < 12 ? "AM" : "PM", item.letterCase);
                break;
            case Element::MeridianDotted:
                out += applyCase(dt.hour < 12 ? "A.M." : "P.M.", item.letterCase);
                break;
            case Element::Era:
                out += applyCase("AD", item.letterCase);
                break;
            case Element::EraDotted:
                out += applyCase("A.D.", item.letterCase);
                break;
            case Element::Century:
                // Years ending in 00 belong to the century they close: 2000 gives 20, 2001 gives
                // 21.
                out += numberText((dt.year + 99) / 100, 2, item);
                break;
            case Element::SignedCentury:
                // Without FM, a blank takes the place where a sign would go, keeping columns
                // aligned.
                if (!item.fill) out += ' ';
                out += numberText((dt.year + 99) / 100, 2, item);
                break;
            case Element::DayOfWeek:
                // Rebased so that the territory's first weekday is 1. Example: Saturday (5) in
                // AMERICA (6) gives (5 - 6 + 7) % 7 + 1 = 7; with Monday first it gives 6.
                out += numberText((weekday - firstWeekday(nls) + 7) % 7 + 1, 1, item);
                break;
            case Element::DayName:
                out +=
                    padName(applyCase(language.days[weekday], item.letterCase), language.dayWidth, item.fill);
                break;
            case Element::DayAbbreviation:
                out += applyCase(language.dayAbbreviations[weekday], item.letterCase);
                break;
            case Element::DayOfMonth:
                out += numberText(dt.day, 2, item);
                break;
            case Element::DayOfYear:
                out += numberText(dayOfYear(dt.year, dt.month, dt.day), 3, item);
                break;
            case Element::Fraction: {
                // FF on a plain date fails with ORA-01821.
                if (!isTimestamp) formatNotRecognized();
                char digits[16];
                std::snprintf(digits, sizeof digits, "%09d", dt.nanosecond);
                // The fraction is truncated, not rounded: nanosecond 123456789 with FF3 gives
                // "123". Without a digit after FF, six digits are written.
                out.append(digits, static_cast<std::size_t>(item.fractionDigits ? item.fractionDigits : 6));
                break;
            }
            case Element::Hour12:
                // Hours 0 and 12 both show as 12: 00:30 gives "12", and 13:00 gives "01".
                out += numberText(dt.hour % 12 == 0 ? 12 : dt.hour % 12, 2, item);
                break;
            case Element::Hour24:
                out += numberText(dt.hour, 2, item);
                break;
            case Element::IsoWeek:
            case Element::IsoYear4:
            case Element::IsoYear3:
            case Element::IsoYear2:
            case Element::IsoYear1: {
                int week, weekYear;
                // All ISO elements use the week-based year, which near 1 January can differ from
                // dt.year; 2000-01-01 gives IYYY 1999 and IW 52.
                isoWeek(dt.year, dt.month, dt.day, week, weekYear);
                if (item.element == Element::IsoWeek)
                    out += numberText(week, 2, item);
                else if (item.element == Element::IsoYear4)
                    out += numberText(weekYear, 4, item);
                else if (item.element == Element::IsoYear3)
                    out += numberText(weekYear % 1000, 3, item);
                else if (item.element == Element::IsoYear2)
                    out += numberText(weekYear % 100, 2, item);
                else
                    out += numberText(weekYear % 10, 1, item);
                break;
            }
            case Element::Julian:
                out += numberText(julianDay(dt.year, dt.month, dt.day), 7, item);
                break;
            case Element::Minute:
                out += numberText(dt.minute, 2, item);
                break;
            case Element::Month:
                out += numberText(dt.month, 2, item);
                break;
            case Element::MonthAbbreviation:
                out += applyCase(language.monthAbbreviations[dt.month - 1], item.letterCase);
                break;
            case Element::MonthName:
                out += padName(applyCase(language.months[dt.month - 1], item.letterCase), language.monthWidth,
                               item.fill);
                break;
            case Element::Quarter:
                out += numberText((dt.month - 1) / 3 + 1, 1, item);
                break;
            case Element::RomanMonth:
                // RM keeps upper case for both Upper and Capital; only lower-case letters in the
                // model give lower-case numerals.
                out += padName(item.letterCase == LetterCase::Lower ? utf8Lower(kRomanMonths[dt.month - 1])
                                                                    : std::string(kRomanMonths[dt.month - 1]),
                               4, item.fill);
                break;
            // On output RR and RRRR behave exactly like YY and YYYY; the rounding rule applies
            // only when parsing.
            case Element::RoundYear2:
            case Element::Year2:
                out += numberText(dt.year % 100, 2, item);
                break;
            case Element::RoundYear4:
            case Element::Year4:
                out += numberText(dt.year, 4, item);
                break;
            case Element::SignedYear4:
                if (!item.fill) out += ' ';
                out += numberText(dt.year, 4, item);
                break;
            case Element::Year3:
                out += numberText(dt.year % 1000, 3, item);
                break;
            case Element::Year1:
                out += numberText(dt.year % 10, 1, item);
                break;
            case Element::YearWithComma: {
                // The comma goes three digits from the right: 2024 gives "2,024". With FM, a year
                // below 1000 has no more than three digits and gets no comma.
                std::string digits = numberText(dt.year, 4, item);
                if (digits.size() > 3) digits.insert(digits.size() - 3, 1, ',');
                out += digits;
                break;
            }
            case Element::Second:
                out += numberText(dt.second, 2, item);
                break;
            case Element::SecondsOfDay:
                out += numberText(dt.hour * 3600 + dt.minute * 60 + dt.second, 5, item);
                break;
            case Element::WeekOfYear:
                // Weeks are counted from 1 January in blocks of seven days, regardless of weekday:
                // 1 to 7 January is week 1, and 8 January starts week 2.
                out += numberText((dayOfYear(dt.year, dt.month, dt.day) - 1) / 7 + 1, 2, item);
                break;
            case Element::WeekOfMonth:
                // Days 1 to 7 are week 1, days 8 to 14 week 2, and so on, regardless of weekday.
                out += numberText((dt.day - 1) / 7 + 1, 1, item);
                break;
            case Element::RadixCharacter:
                // Appends the decimal character that NlsSettings returns.
                out += nls.decimalCharacter();
                break;
            case Element::YearSpelled:
                out += applyCase(spellYear(dt.year), item.letterCase);
                break;
            case Element::SignedYearSpelled:
                if (!item.fill) out += ' ';
                out += applyCase(spellYear(dt.year), item.letterCase);
                break;
            // The time zone elements always write fixed text for offset zero, and TZD writes
            // nothing.
            case Element::TimeZoneHour:
                out += "+00";
                break;
            case Element::TimeZoneMinute:
                out += "00";
                break;
            case Element::TimeZoneRegion:
                out += "+00:00";
                break;
            case Element::TimeZoneAbbreviation:
                break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// TO_DATE / TO_TIMESTAMP.

namespace {

// Fields read from input text. The optionals tell "not given" apart from a given zero, which
// parseToDateTime needs both for defaults and for conflict checks.
struct ParsedFields {
    std::optional<int> year, month, day, hour, minute, second, julian, dayOfYear, secondsOfDay, weekday;
    int nanosecond = 0;
    bool twelveHour = false;
    // 0 means no meridian was read; parseToDateTime applies 1 or 2 only when the value is set.
    int meridian = 0;  // 1 AM, 2 PM
    bool hasFraction = false;
};

// Elements that must be present in the input: if the text ends before one of them is reached,
// parsing fails with ORA-01840, while time elements may be left out.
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

// Reads one input string against a parsed model. pos_ only moves forward, each parseItem consumes
// its element's text or throws, and fields_ collects the values read.
class DateParser {
  public:
    // now, when not null, is used in place of the clock for every default and two-digit year rule,
    // which makes the results repeatable.
    DateParser(std::string_view text, const NlsSettings& nls, const DateTime* now)
        : text_(text), nls_(nls), language_(languageOf(nls)), given_(now) {}

    // The current date, read from the clock only when the text needs it.
    const DateTime& now() {
        if (!nowKnown_) {
            now_ = given_ ? *given_ : currentDateTime();
            nowKnown_ = true;
        }
        return now_;
    }

    // Each item is parsed in model order. Once the text is used up, the rest of the model is
    // skipped, provided it holds no date element.
    ParsedFields parse(const std::vector<FormatItem>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const FormatItem& item = items[i];
            if (pos_ >= text_.size()) {
                // Trailing time fields may be left out; date fields may not.
                for (std::size_t j = i; j < items.size(); ++j)
                    if (isDateElement(items[j].element))
                        fail(1840, "input value not long enough for date format");
                break;
            }
            // Lets a year element read extra digits only when no number follows it: in "YYMMDD" YY
            // reads exactly 2 digits, while in "YY-MM" it can read "2024" whole.
            const bool nextIsNumeric = i + 1 < items.size() && isNumericElement(items[i + 1].element);
            parseItem(item, nextIsNumeric);
        }
        // Trailing blanks and tabs are ignored; any other leftover text fails with ORA-01830.
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
        if (pos_ < text_.size()) fail(1830, "date format picture ends before converting entire input string");
        return fields_;
    }

  private:
    // FX turns off the skipping of blanks before an element.
    void skipBlanks(const FormatItem& item) {
        if (item.exact) return;
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    // Rejects a second value for the same field, such as DD written twice, or DAY together with D.
    static void setOnce(std::optional<int>& field, int value) {
        if (field) fail(1810, "format code appears twice");
        field = value;
    }

    // Reads up to maxDigits digits (more, up to extendTo, when the next
    // element is not numeric); ORA-01858 when there is no digit.
    int readNumber(const FormatItem& item, int maxDigits, int extendTo, bool allowSign,
                   int* digitsRead = nullptr) {
        skipBlanks(item);
        bool negative = false;
        // A sign is only read for SYYYY. Without allowSign, a leading '-' yields no digit and
        // fails with ORA-01858.
        if (allowSign && pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        const std::size_t start = pos_;
        // Digits beyond the limit stay for the next item: DD over "123" reads 12 and leaves "3".
        const int limit = std::max(maxDigits, extendTo);
        int value = 0;
        while (pos_ < text_.size() && isDigit(text_[pos_]) && static_cast<int>(pos_ - start) < limit) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        const int count = static_cast<int>(pos_ - start);
        if (count == 0) fail(1858, "a non-numeric character was found where a numeric was expected");
        // With FX and without FM, the digit count must equal the element's width: FXDD rejects
        // "5", while FXFMDD accepts it.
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
        // Among all names and abbreviations, the one consuming the most text wins, so "JUNE" is
        // taken whole rather than as "JUN" followed by "E". On a tie the earlier index is kept,
        // and with no match pos_ does not move.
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

    // Reads a short year and completes it from the current year. With more digits than width, the
    // value is taken as a full year. Without the rounding rule, the missing leading digits are
    // copied from now: YY "99" in 2024 gives 2099.
    int twoDigitYear(const FormatItem& item, bool roundRule, bool nextIsNumeric, int width) {
        int digits = 0;
        // extendTo 4 lets a non-FX YY, YYY, Y or RR accept a full four-digit year when no number
        // follows it.
        const int value = readNumber(item, width, item.exact || nextIsNumeric ? 0 : 4, false, &digits);
        if (digits > width) return value;
        const int century = now().year / 100 * 100;
        if (!roundRule)
            return width == 3   ? now().year / 1000 * 1000 + value
                   : width == 1 ? now().year / 10 * 10 + value
                                : century + value;
        // RR rule: in 2024 (nowTwo 24), "05" gives 2005 and "99" gives 1999; in 2075, "05" gives
        // 2105 and "99" gives 2099.
        const int nowTwo = now().year % 100;
        if (value < 50) return nowTwo < 50 ? century + value : century + 100 + value;
        return nowTwo < 50 ? century - 100 + value : century + value;
    }

    void parseItem(const FormatItem& item, bool nextIsNumeric) {
        switch (item.element) {
            case Element::FillMode:
            case Element::ExactMode:
                return;
            case Element::Literal: {
                if (item.exact) {
                    // With FX the literal must match byte for byte, case included.
                    if (text_.substr(pos_, item.text.size()) != item.text)
                        fail(1861, "literal does not match format string");
                    pos_ += item.text.size();
                    return;
                }
                // Any run of punctuation (or none) matches the model's punctuation.
                while (pos_ < text_.size() && !isAsciiAlnum(text_[pos_]) &&
                       static_cast<unsigned char>(text_[pos_]) < 0x80)
                    ++pos_;
                return;
            }
            case Element::QuotedLiteral: {
                // Without FX, blanks before the quoted text and at its start are ignored; letters
                // are then compared without regard to case or accents.
                if (!item.exact) skipBlanks(item);
                std::string_view expected = item.text;
                if (!item.exact)
                    while (!expected.empty() && expected.front() == ' ')
                        expected.remove_prefix(1);
                if (matchName(text_, pos_, expected) != expected.size() && !expected.empty())
                    fail(1861, "literal does not match format string");
                pos_ += expected.size();
                return;
            }
            case Element::Meridian:
            case Element::MeridianDotted: {
                skipBlanks(item);
                // Dotted forms are tried first; either meridian element accepts all four forms. An
                // even index means AM, an odd one PM.
                static const char* const kForms[] = {"A.M.", "P.M.", "AM", "PM"};
                for (int k = 0; k < 4; ++k) {
                    const std::size_t n = matchName(text_, pos_, kForms[k]);
                    if (n) {
                        if (fields_.meridian) fail(1810, "format code appears twice");
                        fields_.meridian = k % 2 == 0 ? 1 : 2;
                        pos_ += n;
                        return;
                    }
                }
                fail(1855, "AM/A.M. or PM/P.M. required");
            }
            case Element::Era:
            case Element::EraDotted: {
                skipBlanks(item);
                static const char* const kForms[] = {"A.D.", "B.C.", "AD", "BC"};
                for (int k = 0; k < 4; ++k) {
                    const std::size_t n = matchName(text_, pos_, kForms[k]);
                    if (n) {
                        // Only AD forms are accepted; BC, or B.C., throws ORA-01841.
                        if (k % 2 == 1)
                            fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
                        pos_ += n;
                        return;
                    }
                }
                fail(1856, "BC/B.C. or AD/A.D. required");
            }
            case Element::DayOfWeek: {
                const int d = readNumber(item, 1, 0, false);
                if (d < 1 || d > 7) fail(1846, "not a valid day of the week");
                // Undoes the territory rebasing used on output: in AMERICA, 1 gives (0 + 6) % 7 =
                // 6, Sunday.
                setOnce(fields_.weekday, (d - 1 + firstWeekday(nls_)) % 7);
                return;
            }
            case Element::DayName:
            case Element::DayAbbreviation: {
                skipBlanks(item);
                // Without FX, DAY and DY each accept either a full name or an abbreviation; with
                // FX only the element's own form is accepted.
                const int d = matchDay(!item.exact || item.element == Element::DayName,
                                       !item.exact || item.element == Element::DayAbbreviation);
                if (d < 0) fail(1846, "not a valid day of the week");
                setOnce(fields_.weekday, d);
                return;
            }
            case Element::DayOfMonth: {
                const int d = readNumber(item, 2, 0, false);
                if (d < 1 || d > 31) fail(1847, "day of month must be between 1 and last day of month");
                setOnce(fields_.day, d);
                return;
            }
            case Element::DayOfYear: {
                const int d = readNumber(item, 3, 0, false);
                if (d < 1 || d > 366) fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
                setOnce(fields_.dayOfYear, d);
                return;
            }
            case Element::Fraction: {
                skipBlanks(item);
                // Reads up to the given precision, 9 by default, and scales to nanoseconds: "5"
                // gives 500000000, and "123" with FF3 gives 123000000.
                const int width = item.fractionDigits ? item.fractionDigits : 9;
                int digits = 0;
                const int value = readNumber(item, width, 0, false, &digits);
                int scaled = value;
                for (int k = digits; k < 9; ++k)
                    scaled *= 10;
                fields_.nanosecond = scaled;
                fields_.hasFraction = true;
                return;
            }
            case Element::Hour12: {
                const int h = readNumber(item, 2, 0, false);
                if (h < 1 || h > 12) fail(1849, "hour must be between 1 and 12");
                setOnce(fields_.hour, h);
                // Marks the hour as 12-hour so that a meridian may adjust it and so that a
                // meridian next to HH24 can be refused later.
                fields_.twelveHour = true;
                return;
            }
            case Element::Hour24: {
                const int h = readNumber(item, 2, 0, false);
                if (h > 23) fail(1850, "hour must be between 0 and 23");
                setOnce(fields_.hour, h);
                return;
            }
            case Element::Julian: {
                const int j = readNumber(item, 7, 0, false);
                if (j < 1 || j > 5373484) fail(1854, "julian date must be between 1 and 5373484");
                setOnce(fields_.julian, j);
                return;
            }
            case Element::Minute: {
                const int m = readNumber(item, 2, 0, false);
                if (m > 59) fail(1851, "minutes must be between 0 and 59");
                setOnce(fields_.minute, m);
                return;
            }
            case Element::Second: {
                const int s = readNumber(item, 2, 0, false);
                if (s > 59) fail(1852, "seconds must be between 0 and 59");
                setOnce(fields_.second, s);
                return;
            }
            case Element::SecondsOfDay: {
                const int s = readNumber(item, 5, 0, false);
                if (s > 86399) fail(1853, "seconds in day must be between 0 and 86399");
                setOnce(fields_.secondsOfDay, s);
                return;
            }
            case Element::Month: {
                skipBlanks(item);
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
            case Element::MonthAbbreviation:
            case Element::MonthName: {
                skipBlanks(item);
                const int m = matchMonth(!item.exact || item.element == Element::MonthName,
                                         !item.exact || item.element == Element::MonthAbbreviation);
                if (m < 0) fail(1843, "not a valid month");
                setOnce(fields_.month, m + 1);
                return;
            }
            case Element::RomanMonth: {
                skipBlanks(item);
                std::size_t best = 0;
                int found = -1;
                // The longest matching numeral wins, so "VIII" is not read as "V" or "VI".
                for (int m = 0; m < 12; ++m) {
                    const std::size_t n = matchName(text_, pos_, kRomanMonths[m]);
                    if (n > best) best = n, found = m;
                }
                if (found < 0) fail(1843, "not a valid month");
                pos_ += best;
                setOnce(fields_.month, found + 1);
                return;
            }
            case Element::RoundYear2:
                setOnce(fields_.year, twoDigitYear(item, true, nextIsNumeric, 2));
                return;
            case Element::Year2:
                setOnce(fields_.year, twoDigitYear(item, false, nextIsNumeric, 2));
                return;
            case Element::Year3:
                setOnce(fields_.year, twoDigitYear(item, false, nextIsNumeric, 3));
                return;
            case Element::Year1:
                setOnce(fields_.year, twoDigitYear(item, false, nextIsNumeric, 1));
                return;
            case Element::RoundYear4: {
                int digits = 0;
                const int value = readNumber(item, 4, 0, false, &digits);
                // With up to two digits the RR rule applies, as for RR; three or four digits are
                // taken as the year itself, so "024" gives year 24.
                if (digits <= 2) {
                    const int century = now().year / 100 * 100;
                    const int nowTwo = now().year % 100;
                    int year;
                    if (value < 50)
                        year = nowTwo < 50 ? century + value : century + 100 + value;
                    else
                        year = nowTwo < 50 ? century - 100 + value : century + value;
                    setOnce(fields_.year, year);
                } else {
                    setOnce(fields_.year, value);
                }
                return;
            }
            case Element::Year4:
            case Element::SignedYear4: {
                const int y = readNumber(item, 4, 0, item.element == Element::SignedYear4);
                // Year 0, or a negative SYYYY value, fails with ORA-01841.
                if (y <= 0) fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
                setOnce(fields_.year, y);
                return;
            }
            case Element::YearWithComma: {
                // Reads one digit, an optional comma and three more digits: "2,024" and "2024"
                // both give 2024.
                const int thousands = readNumber(item, 1, 0, false);
                // The comma is optional, and blanks before the second group are skipped unless FX
                // is on.
                if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
                const int rest = readNumber(item, 3, 0, false);
                const int y = thousands * 1000 + rest;
                if (y <= 0) fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
                setOnce(fields_.year, y);
                return;
            }
            case Element::RadixCharacter: {
                // Accepts the decimal character and, without FX, any other character that is not
                // an ASCII letter or digit.
                if (pos_ < text_.size() &&
                    (text_[pos_] == nls_.decimalCharacter() || (!item.exact && !isAsciiAlnum(text_[pos_])))) {
                    ++pos_;
                    return;
                }
                fail(1861, "literal does not match format string");
            }
            default:
                // Output-only elements such as Q, WW, W, CC, YEAR and the time zone elements
                // cannot be parsed.
                fail(1820, "format code cannot appear in date input format");
        }
    }

    std::string_view text_;
    const NlsSettings& nls_;
    const DateLanguage& language_;
    // May be null; then now() reads the clock on first use.
    const DateTime* given_;
    // Filled on the first now() call and reused after, so all defaults in one parse see the same
    // instant.
    DateTime now_;
    bool nowKnown_ = false;
    std::size_t pos_ = 0;
    ParsedFields fields_;
};

// Missing fields default as follows: year and month from the current date, day to 1, and time
// fields to 0. Julian day, day of year, weekday and seconds of day are then reconciled with the
// fields given directly.
DateTime parseToDateTime(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                         const DateTime* now) {
    const std::vector<FormatItem>& items = cachedModel(fmt);
    DateParser parser(text, nls, now);
    const ParsedFields f = parser.parse(items);

    DateTime dt;
    dt.year = f.year ? *f.year : parser.now().year;
    dt.month = f.month ? *f.month : parser.now().month;
    // A format without a day element gives the first of the month: "MM-YYYY" over "03-2024" gives
    // 2024-03-01.
    dt.day = f.day.value_or(1);
    // A Julian day sets the whole date; any year, month or day also given must agree with it, or
    // ORA-01833 is thrown.
    if (f.julian) {
        int y, m, d;
        fromJulianDay(*f.julian, y, m, d);
        if ((f.year && *f.year != y) || (f.month && *f.month != m) || (f.day && *f.day != d))
            fail(1833, "month conflicts with Julian date");
        dt.year = y, dt.month = m, dt.day = d;
    } else if (f.dayOfYear) {
        // Day of year replaces month and day, so neither may also be given; it uses the parsed or
        // default year, so 366 is valid only in a leap year.
        if (f.month || f.day) fail(1811, "Julian date precludes use of day of year");
        if (*f.dayOfYear > (isLeapYear(dt.year) ? 366 : 365))
            fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
        fromJulianDay(julianDay(dt.year, 1, 1) + *f.dayOfYear - 1, dt.year, dt.month, dt.day);
    }
    // Checked after the Julian day and day of year have been applied, because both can change the
    // year.
    if (dt.year < 1 || dt.year > 9999)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    // Catches day values above the month's length that passed the 1 to 31 check: "31" in April, or
    // 29 February outside a leap year.
    if (dt.day > daysInMonth(dt.year, dt.month)) fail(1839, "date not valid for month specified");
    // A parsed weekday only checks the date and never moves it: "MONDAY 2024-01-02" fails because
    // that day is a Tuesday.
    if (f.weekday && *f.weekday != weekdayIndex(dt.year, dt.month, dt.day))
        fail(1835, "day of week conflicts with Julian date");

    int hour = f.hour.value_or(0);
    if (f.meridian) {
        if (f.hour && !f.twelveHour) fail(1818, "'HH24' precludes use of meridian indicator");
        // 12 AM gives 0, 12 PM gives 12, and 7 PM gives 19. A meridian without an hour gives 0 or
        // 12.
        hour = hour % 12 + (f.meridian == 2 ? 12 : 0);
    }
    dt.hour = hour;
    dt.minute = f.minute.value_or(0);
    dt.second = f.second.value_or(0);
    // Seconds of day sets all three time fields and must agree with any that were read: 47109
    // gives 13:05:09.
    if (f.secondsOfDay) {
        const int s = *f.secondsOfDay;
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

// A DATE has no fraction, so models with FF or X are refused before any input is read; the
// canonical text keeps whole seconds only.
std::string parseDate(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                      const DateTime* now) {
    for (const FormatItem& item : cachedModel(fmt))
        if (item.element == Element::Fraction || item.element == Element::RadixCharacter)
            fail(1821, "date format not recognized");
    return canonicalDate(parseToDateTime(text, fmt, nls, now));
}

// The result always carries six fraction digits; nanoseconds below a microsecond are dropped by
// canonicalTimestamp.
std::string parseTimestamp(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                           const DateTime* now) {
    return canonicalTimestamp(parseToDateTime(text, fmt, nls, now));
}

}  // namespace orv::localdb
