// The date format model: a format string read into FormatItems (elements with
// their FM/FX modes, case, TH and SP suffixes, and literals).

#include <array>
#include <string>
#include <vector>

#include "base/utf8_text.h"
#include "localdb/functions/date_model.h"
#include "oracle/oracle_error.h"

namespace orv::localdb::datefmt {

// One entry of the element table: an uppercase name as written in a model and the Element it
// stands for; several names share one Element, as AM and PM or HH and HH12.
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

// The numeric elements are the only ones after which parseModel looks for SP and TH suffixes;
// names, meridian, era, time zone and X take no suffix.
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

// ASCII-only tests, independent of the C locale, so bytes of 0x80 and above are never letters or
// digits here.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Uppercases ASCII only, by the fixed distance of 32 between the cases; all other bytes pass
// through unchanged.
char upperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Reads the case from the first two letters and skips punctuation: "month" gives Lower, "Month"
// gives Capital, "MONTH" gives Upper, "A.m." gives Capital, and a single "D" gives Upper.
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

// Case-insensitive match of an uppercase name at pos; the size check keeps a name that would run
// past the end of fmt from matching.
bool matchesAt(std::string_view fmt, std::size_t pos, std::string_view name) {
    if (pos + name.size() > fmt.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upperChar(fmt[pos + i]) != name[i]) return false;
    return true;
}

// FM and FX are toggles, so each item records the modes in force when it was read; the two modes
// never become items themselves.
std::vector<FormatItem> parseModel(std::string_view fmt) {
    std::vector<FormatItem> items;
    bool fill = false;
    bool exact = false;
    std::size_t pos = 0;
    while (pos < fmt.size()) {
        const char c = fmt[pos];
        if (c == '"') {
            const std::size_t end = fmt.find('"', pos + 1);
            // A quote with no closing quote makes the whole model unrecognized.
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
        // Anything that is neither an ASCII letter, a digit nor a byte of 0x80 or above is a
        // literal; digits and high bytes go to the element lookup, and there they match no name
        // unless they follow FF.
        if (!isLetter(c) && !isDigit(c) && !(static_cast<unsigned char>(c) >= 0x80)) {
            // Punctuation and blanks are copied as they are; consecutive ones form one literal.
            if (!items.empty() && items.back().element == Element::Literal) {
                // For example, ", " becomes one literal item rather than two.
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
        // Because the table lists longer names first, the first hit is the longest: "MONTH" wins
        // over "MON", "HH24" over "HH", and "DDD" over "DD" and "D".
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
        // Case comes from the text as written, so "Month" yields Capital for the output.
        item.letterCase = caseOf(fmt.substr(pos, length));
        pos += length;
        // "FMDD-FMMM" turns fill mode on for DD and the literal, then off again for MM.
        if (item.element == Element::FillMode) {
            fill = !fill;
            continue;
        }
        if (item.element == Element::ExactMode) {
            exact = !exact;
            continue;
        }
        // One digit from 1 to 9 after FF sets the fraction width, so "FF3" gives 3; a "0" is not
        // taken and then fails as an element.
        if (item.element == Element::Fraction && pos < fmt.size() && fmt[pos] >= '1' && fmt[pos] <= '9') {
            item.fractionDigits = fmt[pos] - '0';
            ++pos;
        }
        if (isNumericElement(item.element)) {
            // The combined suffixes come first, so "DDSPTH" sets both spelled and ordinal instead
            // of stopping after "SP".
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
    // One cached model: the format text it came from and its parsed items; used keeps slots that
    // were never filled out of the lookup.
    struct Entry {
        std::string text;
        std::vector<FormatItem> items;
        bool used = false;
    };
    // Each thread has its own four entries, so the cache needs no locking.
    thread_local std::array<Entry, 4> cache;
    // Round-robin victim index: a hit does not move it, so the oldest insertion is replaced
    // whatever its use.
    thread_local std::size_t next = 0;
    for (const Entry& e : cache)
        if (e.used && e.text == fmt) return e.items;
    // Parsing happens before any slot changes, so a model that throws leaves the cache as it was.
    std::vector<FormatItem> items = parseModel(fmt);
    Entry& slot = cache[next];
    // With four slots, the fifth new format overwrites slot 0.
    next = (next + 1) % cache.size();
    slot.text = std::string(fmt);
    slot.items = std::move(items);
    slot.used = true;
    // The reference points into this thread's cache; the slot's contents are replaced when the
    // slot is reused.
    return slot.items;
}

}  // namespace orv::localdb::datefmt
