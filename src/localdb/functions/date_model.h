#pragma once

// What TO_CHAR and TO_DATE of dates share: the month and day names of the
// date languages, the English words of SP and YEAR, the calendar helpers, and
// the parsed format model (one FormatItem per element or literal).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/functions/date_format.h"

namespace orv::localdb::datefmt {

[[noreturn]] void fail(int code, const char* text);
// ORA-01821: date format not recognized.
[[noreturn]] void formatNotRecognized();

// Month and day names of a date language, upper case.
struct DateLanguage {
    std::array<const char*, 12> months;
    std::array<const char*, 12> monthAbbreviations;
    std::array<const char*, 7> days;  // Monday first
    std::array<const char*, 7> dayAbbreviations;
    std::size_t monthWidth;  // characters of the longest month name
    std::size_t dayWidth;
};

extern const DateLanguage kEnglish;
// The session's date language (Spanish for the Spanish languages, else English).
const DateLanguage& languageOf(const NlsSettings& nls);
// Length in bytes of the longest prefix of text[pos..] that equals `name`,
// comparing upper case without accents; 0 when it does not match.
std::size_t matchName(std::string_view text, std::size_t pos, std::string_view name);
std::string upperAscii(std::string_view text);

// English words: SP spells a number, YEAR a year, SPTH an ordinal.
std::string spellNumber(long long n);
std::string spellYear(int year);
std::string ordinalWords(std::string words);
// "ST", "ND", "RD" or "TH".
const char* ordinalSuffix(long long n);
extern const char* const kRomanMonths[12];

int dayOfYear(int year, int month, int day);
// ISO 8601 week number and week-based year.
void isoWeek(int year, int month, int day, int& week, int& weekYear);

enum class Element {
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

struct FormatItem {
    Element element = Element::Literal;
    std::string text;  // literal text
    LetterCase letterCase = LetterCase::Upper;
    bool fill = false;   // FM in effect
    bool exact = false;  // FX in effect
    int fractionDigits = 0;
    bool ordinal = false;  // TH suffix
    bool spelled = false;  // SP suffix
    LetterCase suffixCase = LetterCase::Upper;
};

bool isNumericElement(Element e);
bool isLetter(char c);
bool isDigit(char c);

// The parsed model of a format string (ORA-01821 for a bad one), from a small
// per-thread cache: the same few models serve every row.
const std::vector<FormatItem>& cachedModel(std::string_view fmt);

}  // namespace orv::localdb::datefmt
