// The words of dates: month and day names of the supported date languages,
// and the English words of the SP and YEAR elements.

#include "base/utf8_text.h"
#include "localdb/functions/date_model.h"
#include "oracle/oracle_error.h"

namespace orv::localdb::datefmt {

using base::foldCodePoint;
using base::utf8CharSize;
using base::utf8Decode;

using oracle::OracleError;

// Every date-function error goes through here as an OracleError that carries the given ORA code
// and text, so callers unwind by exception and never get an error return value.
[[noreturn]] void fail(int code, const char* text) {
    throw OracleError::ora(code, text);
}

// ORA-01821, raised when an element of a date format model is not one of the recognized ones.
[[noreturn]] void formatNotRecognized() {
    fail(1821, "date format not recognized");
}

// Month and day names of the supported date languages.

extern const DateLanguage kEnglish;
// The four lists are month names, abbreviated month names, full day names and abbreviated day
// names; the day lists start with Monday, so index 0 is Monday and index 6 is Sunday.
const DateLanguage kEnglish{
    {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
     "NOVEMBER", "DECEMBER"},
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
    {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"},
    {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"},
    9,
    9};

// Same layout as kEnglish. Some day names hold a multi-byte UTF-8 character written as escaped
// bytes, and the literal is split after the escape so the following letters are not read as more
// hex digits.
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

// Only the bytes a to z are shifted by 32; bytes of multi-byte UTF-8 characters lie outside that
// range and pass through unchanged.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// The setting is compared without regard to case. Any of the three Spanish names selects kSpanish,
// and every other value, including an empty or unknown one, falls back to kEnglish.
const DateLanguage& languageOf(const NlsSettings& nls) {
    const std::string name = upperAscii(nls.dateLanguage);
    if (name == "SPANISH" || name == "LATIN AMERICAN SPANISH" || name == "MEXICAN SPANISH") return kSpanish;
    return kEnglish;
}

// Length in bytes of the longest prefix of text[pos..] that equals `name`,
// comparing upper case without accents; 0 when it does not match.
std::size_t matchName(std::string_view text, std::size_t pos, std::string_view name) {
    // Both cursors advance by whole UTF-8 characters, so the same letters may take a different
    // number of bytes in name and text, and the count returned is in text's bytes. For example,
    // "MAY" against "may 5" at pos 0 gives 3. An empty name gives 0, the same as a failed match.
    std::size_t t = pos;
    for (std::size_t n = 0; n < name.size();) {
        // If text runs out before the name ends, there is no match, so text "JAN" does not match
        // the name "JANUARY".
        if (t >= text.size()) return 0;
        const char32_t a = foldCodePoint(utf8Decode(name, n));
        const char32_t b = foldCodePoint(utf8Decode(text, t));
        if (a != b) return 0;
        n += utf8CharSize(name, n);
        t += utf8CharSize(text, t);
    }
    return t - pos;
}

// English words for YEAR and the SP suffix.

const char* const kOnes[] = {"ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
                             "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
                             "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
// Indexed by the tens digit. Entries 0 and 1 are empty because numbers below 20 are spelled from
// kOnes.
const char* const kTens[] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                             "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// Expects 0 to 999. The hundreds come first, then either one kOnes word below 20 or a tens word
// with a hyphenated unit: 342 gives "THREE HUNDRED FORTY-TWO", 300 gives "THREE HUNDRED" and 0
// gives "ZERO".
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

// Takes groups of three digits from the right and puts each non-zero group in front with its scale
// word, so the parts end up most significant first: 1005 gives "ONE THOUSAND FIVE". The loop reads
// at most four groups, up to BILLION.
std::string spellNumber(long long n) {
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

// Spells the two halves of the year: 1987 gives "NINETEEN EIGHTY-SEVEN", 1900 gives "NINETEEN
// HUNDRED", 2000 gives "TWO THOUSAND", 2005 gives "TWO THOUSAND FIVE" and 2015 gives "TWENTY
// FIFTEEN". Years below 100 are spelled as plain numbers.
std::string spellYear(int year) {
    const int hi = year / 100;
    const int lo = year % 100;
    if (hi == 0) return spellNumber(lo);
    if (lo == 0) return hi % 10 == 0 ? spellNumber(hi / 10) + " THOUSAND" : spellNumber(hi) + " HUNDRED";
    if (hi % 10 == 0 && lo < 10) return spellNumber(hi / 10) + " THOUSAND " + spellNumber(lo);
    return spellNumber(hi) + " " + spellNumber(lo);
}

// Only the last word, the one after the final space or hyphen, becomes an ordinal: "TWENTY-ONE"
// gives "TWENTY-FIRST", "TWENTY" gives "TWENTIETH" (Y becomes IETH) and "SEVEN" gives "SEVENTH".
std::string ordinalWords(std::string words) {
    static const std::pair<const char*, const char*> kIrregular[] = {
        {"ONE", "FIRST"},    {"TWO", "SECOND"}, {"THREE", "THIRD"},   {"FIVE", "FIFTH"},
        {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"}, {"TWELVE", "TWELFTH"}};
    std::size_t start = words.find_last_of(" -");
    start = start == std::string::npos ? 0 : start + 1;
    const std::string last = words.substr(start);
    for (const auto& [word, ordinal] : kIrregular)
        if (last == word) return words.substr(0, start) + ordinal;
    if (!last.empty() && last.back() == 'Y') return words.substr(0, words.size() - 1) + "IETH";
    return words + "TH";
}

// Numbers ending in 11, 12 or 13 take TH before the last-digit rule is tried, so 12 and 112 give
// "TH" while 22 gives "ND".
const char* ordinalSuffix(long long n) {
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

// Indexed by month number minus one.
const char* const kRomanMonths[12] = {"I",   "II",   "III", "IV", "V",  "VI",
                                      "VII", "VIII", "IX",  "X",  "XI", "XII"};

}  // namespace orv::localdb::datefmt
