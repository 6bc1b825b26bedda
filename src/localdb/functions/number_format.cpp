/*
 * Converts doubles to text and text to doubles under number format models. NumberModelReader first
 * parses the model string into a NumberModel. formatNumber then takes one path (text-minimum,
 * Roman, hexadecimal, scientific or fixed), builds an unsigned body from the magnitude, and adds
 * sign and currency last in placeSignAndCurrency. Decimal supplies the digits and keeps at most 15
 * significant decimal digits of a double, so roundedParts rounds on decimal digits and not on
 * binary fractions. parseNumber applies the model in reverse: it strips sign, currency and group
 * characters, then passes the plain digits to parseNumberText.
 */
#include "localdb/functions/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// Every model error is ORA-01481, raised as an exception from wherever the reader finds it.
[[noreturn]] void badModel() {
    throw oracle::oraError(1481);
}

char upperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The significant digits and decimal exponent of |value| with at most 15
// significant digits (the precision a double keeps exactly): value = 0.d1d2... x 10^exponent.
struct Decimal {
    std::string digits;  // no leading or trailing zeros; empty for zero
    int exponent = 0;    // position of the decimal point relative to the first digit
};

// Sign, infinity and NaN are dropped: zero and non-finite values give the empty Decimal. For
// example, 2.675 has the shortest form "2.675e+00", which gives digits "2675" and exponent 1.
Decimal toDecimal(double value) {
    Decimal d;
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value)) return d;
    char buffer[40];
    {
        // The shortest text that reads back as the same double, when it has
        // at most 15 significant digits, is the decimal value itself.
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        std::string digits;
        const char* p = buffer;
        for (; p < result.ptr && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        // When the shortest form needs more than 15 digits, as with 0.1 + 0.2 (shortest form
        // 0.30000000000000004), the %.14e path below rounds to 15 significant digits instead and
        // gives digits "3", exponent 0.
        if (digits.size() <= 15 && p < result.ptr) {
            int exp10 = 0;
            // The exponent text may start with '+' or '-'. from_chars accepts a leading '-' but
            // not '+', so a '+' is skipped.
            std::from_chars(p + (p[1] == '+' ? 2 : 1), result.ptr, exp10);
            while (!digits.empty() && digits.back() == '0')
                digits.pop_back();
            d.digits = digits;
            // d.ddd times 10^e equals 0.dddd times 10^(e+1), which is the form Decimal stores.
            d.exponent = exp10 + 1;
            return d;
        }
    }
    // %.14e writes one digit before the point and 14 after it, 15 significant digits in all.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);  // d.dddddddddddddde+XX
    std::string mantissa;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mantissa += *p;
    const int exp10 = std::atoi(p + 1);
    while (!mantissa.empty() && mantissa.back() == '0')
        mantissa.pop_back();
    d.digits = mantissa;
    d.exponent = exp10 + 1;
    return d;
}

// Digits "12" with exponent 0 give ".12", with exponent -2 give ".0012", with exponent 4 give
// "1200" and with exponent 1 give "1.2". No zero is written before a leading point.
std::string fixedText(const Decimal& d) {
    if (d.digits.empty()) return "0";
    std::string out;
    if (d.exponent <= 0) {
        out = ".";
        out.append(static_cast<std::size_t>(-d.exponent), '0');
        out += d.digits;
    } else if (static_cast<std::size_t>(d.exponent) >= d.digits.size()) {
        out = d.digits;
        out.append(static_cast<std::size_t>(d.exponent) - d.digits.size(), '0');
    } else {
        out = d.digits.substr(0, static_cast<std::size_t>(d.exponent)) + "." +
              d.digits.substr(static_cast<std::size_t>(d.exponent));
    }
    return out;
}

// Writes d.ddd, then E, the exponent's sign and at least two exponent digits: digits "12345" with
// exponent 3 give "1.2345E+02". With alwaysFraction a single digit still gets ".0", so 1 gives
// "1.0E+00".
std::string scientificText(const Decimal& d, bool alwaysFraction) {
    std::string out = d.digits.empty() ? "0" : d.digits.substr(0, 1);
    const std::string rest = d.digits.size() > 1 ? d.digits.substr(1) : "";
    if (!rest.empty() || alwaysFraction) out += "." + (rest.empty() ? std::string("0") : rest);
    const int exp10 = d.digits.empty() ? 0 : d.exponent - 1;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
    return out + buffer;
}

// Rounds |value| to `decimals` places, half away from zero, on its decimal
// digits (so 2.675 rounds to 2.68); returns integer and fraction digit strings.
void roundedParts(double value, int decimals, std::string& integerPart, std::string& fractionPart) {
    Decimal d = toDecimal(value);
    // Digits kept: those left of the decimal point plus `decimals`.
    const int keep = d.exponent + decimals;
    // With 2.675 and 2 decimals: digits "2675", exponent 1, keep 3, and the dropped '5' rounds
    // "267" up to "268". A negative keep means the value rounds to zero. A keep of 0 still rounds
    // on the first digit, so 0.006 to 2 places gives digits "1" at exponent -1, which is 0.01.
    if (d.digits.empty() || keep < 0) {
        d.digits.clear();
    } else if (static_cast<int>(d.digits.size()) > keep) {
        const bool roundUp = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (d.digits[static_cast<std::size_t>(i)] == '9') {
                    d.digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++d.digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            // A carry out of the first digit adds a leading 1 and one integer place: 9.96 to one
            // place becomes "100", trimmed to "1" with exponent 2, which is 10.
            if (i < 0) {
                d.digits.insert(0, 1, '1');
                ++d.exponent;
            }
        }
        while (!d.digits.empty() && d.digits.back() == '0')
            d.digits.pop_back();
    }
    integerPart.clear();
    fractionPart.clear();
    // Zero gives an empty integer part and `decimals` zeros; each caller decides whether to show a
    // leading 0.
    if (d.digits.empty()) {
        fractionPart.assign(static_cast<std::size_t>(decimals), '0');
        return;
    }
    // Integer positions past the stored digits are trailing zeros. Fraction positions before the
    // first digit (negative index) are leading zeros.
    for (int i = 0; i < d.exponent; ++i)
        integerPart += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    for (int i = 0; i < decimals; ++i) {
        const int index = d.exponent + i;
        fractionPart += index >= 0 && index < static_cast<int>(d.digits.size())
                            ? d.digits[static_cast<std::size_t>(index)]
                            : '0';
    }
}

// Subtracts greedily from the largest value, and the table lists the subtractive pairs, so 1994
// becomes M CM XC IV, "MCMXCIV". Values below 1 give an empty string.
std::string romanNumeral(long long n) {
    static const std::pair<int, const char*> kTable[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& [value, text] : kTable)
        while (n >= value)
            out += text, n -= value;
    return out;
}

// A parsed number format model.
struct NumberModel {
    // FM: drops padding blanks, and drops trailing fraction zeros that stand in '9' positions.
    bool fill = false;
    bool blankZero = false;      // B
    // Used as a flag: 1 when S comes before any digit or currency element.
    int leadingSign = 0;         // S at the start
    bool trailingSign = false;   // S at the end
    bool trailingMinus = false;  // MI
    bool angleBrackets = false;  // PR
    std::string currency;        // $ L C U text
    // True when the currency element comes before the first digit, so it prints in front of the
    // number; false puts it after the number.
    bool currencyLeading = true;
    std::string integerSlots;   // '9', '0' and ',' (group) in the integer part
    // Counted after parsing, from the end of fractionSlots back to the first '0': "99.0099" gives
    // 2 and "99.9090" gives 0.
    int fractionNines = 0;      // trailing fraction positions that are '9'
    std::string fractionSlots;  // '9' and '0' after the decimal character
    bool hasDecimal = false;
    char decimalChar = '.';
    int shift = 0;            // V digits
    bool scientific = false;  // EEEE
    int hexDigits = 0;        // X
    bool hexZeros = false;
    bool hexLower = false;
    bool roman = false;
    bool romanLower = false;
    bool textMinimum = false;     // TM / TM9
    bool textScientific = false;  // TME
    // Sum of the widths of the printed elements. formatNumber adds one more position for the
    // default sign when no sign element is present.
    std::size_t width = 0;        // characters of the model (without FM)
};

// Reads a number format model element by element.
class NumberModelReader {
  public:
    // Keeps a view of fmt and a reference to nls, so both must outlive the reader.
    NumberModelReader(std::string_view fmt, const NlsSettings& nls) : fmt_(fmt), nls_(nls) {}

    // At each position the multi-letter words are tried first, so MI is not read as an unknown M.
    // After the scan, a hex model is rejected if it also has fraction digits, a sign element or a
    // currency.
    NumberModel read() {
        while (pos_ < fmt_.size()) {
            if (!readWord()) readCharacter();
        }
        for (auto it = m_.fractionSlots.rbegin(); it != m_.fractionSlots.rend() && *it == '9'; ++it)
            ++m_.fractionNines;
        if (m_.hexDigits && (!m_.fractionSlots.empty() || m_.leadingSign || m_.trailingSign ||
                             m_.trailingMinus || m_.angleBrackets || !m_.currency.empty()))
            badModel();
        return m_;
    }

  private:
    // Compares the model at pos_ with an upper-case word, ignoring the model's case; false when
    // the word would run past the end.
    bool at(std::string_view word) const {
        if (pos_ + word.size() > fmt_.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (upperChar(fmt_[pos_ + i]) != word[i]) return false;
        return true;
    }

    // The elements of more than one letter: FM, TME, TM9, TM, RN, EEEE, MI, PR.
    bool readWord() {
        const char c = fmt_[pos_];
        // The order of these tests matters: TME and TM9 must be tried before TM, or TM would take
        // only two letters and leave E or 9 to be read as separate elements.
        if (at("FM")) {
            m_.fill = true;
            pos_ += 2;
        } else if (at("TME")) {
            m_.textMinimum = m_.textScientific = true;
            pos_ += 3;
        } else if (at("TM9")) {
            m_.textMinimum = true;
            pos_ += 3;
        } else if (at("TM")) {
            m_.textMinimum = true;
            pos_ += 2;
        } else if (at("RN")) {
            m_.roman = true;
            // Only the case of the first letter is checked: a lower-case r asks for lower-case
            // numerals.
            m_.romanLower = c == 'r';
            pos_ += 2;
        } else if (at("EEEE")) {
            // EEEE needs a digit before it and may appear only once; readCharacter rejects digits
            // that come after it.
            if (!seenDigit_ || m_.scientific) badModel();
            m_.scientific = true;
            m_.width += 4;
            pos_ += 4;
        } else if (at("MI") || at("PR")) {
            // MI and PR are valid only as the last two characters of the model.
            if (pos_ + 2 != fmt_.size()) badModel();
            if (at("MI")) {
                m_.trailingMinus = true;
                m_.width += 1;
            } else {
                m_.angleBrackets = true;
                m_.width += 2;
            }
            pos_ += 2;
        } else {
            return false;
        }
        return true;
    }

    // The one-character elements: S B $ L C U 9 0 V . D , G X.
    void readCharacter() {
        const char c = fmt_[pos_];
        const char u = upperChar(c);
        // S is a leading sign when no digit or currency has been read yet, and a trailing sign
        // only as the model's last character. Anywhere else, or a second S, is an error.
        if (u == 'S') {
            if (m_.leadingSign || m_.trailingSign) badModel();
            if (!seenDigit_ && m_.currency.empty())
                m_.leadingSign = 1;
            else if (pos_ + 1 == fmt_.size())
                m_.trailingSign = true;
            else
                badModel();
            m_.width += 1;
        } else if (u == 'B') {
            m_.blankZero = true;
        } else if (c == '$' || u == 'L' || u == 'C' || u == 'U') {
            readCurrency(c, u);
        } else if (c == '9' || c == '0') {
            seenDigit_ = true;
            if (m_.scientific) badModel();
            (m_.hasDecimal ? m_.fractionSlots : m_.integerSlots) += c;
            m_.width += 1;
        } else if (u == 'V') {
            // V after a decimal character is an error. V itself adds no width. With 99V99 there
            // are four integer slots and a shift of 2, so 1.23 formats as 123.
            if (m_.hasDecimal) badModel();
            // The digits after V give the power of ten to multiply by; they
            // print as digits of the integer part.
            while (pos_ + 1 < fmt_.size() && (fmt_[pos_ + 1] == '9' || fmt_[pos_ + 1] == '0')) {
                m_.integerSlots += fmt_[++pos_];
                ++m_.shift;
                ++m_.width;
            }
        } else if (c == '.' || u == 'D') {
            if (m_.hasDecimal) badModel();
            m_.hasDecimal = true;
            // '.' always prints as '.', while D takes the decimal character from the NLS settings.
            m_.decimalChar = c == '.' ? '.' : nls_.decimalCharacter();
            m_.width += 1;
        } else if (c == ',' || u == 'G') {
            // A group separator needs a digit before it and may not come after the decimal
            // character. G is stored as 'G' and becomes the NLS group character at print time.
            if (m_.hasDecimal || !seenDigit_) badModel();
            m_.integerSlots += c == ',' ? ',' : 'G';
            m_.width += 1;
        } else if (u == 'X') {
            readHexDigit(c);
        } else {
            badModel();
        }
        ++pos_;
    }

    void readCurrency(char c, char u) {
        if (!m_.currency.empty()) badModel();
        // $ prints a dollar sign; L, C and U take the local, ISO and dual currency from the NLS
        // settings. Only one currency element is allowed.
        m_.currency = c == '$'   ? "$"
                      : u == 'L' ? nls_.currency
                      : u == 'C' ? nls_.isoCurrency
                                 : nls_.dualCurrency;
        // For C, two values of isoCurrency are mapped to codes; any other value is printed as it
        // stands.
        if (u == 'C')
            m_.currency = nls_.isoCurrency == "SPAIN"     ? "EUR"
                          : nls_.isoCurrency == "AMERICA" ? "USD"
                                                          : nls_.isoCurrency;
        m_.currencyLeading = !seenDigit_;
        m_.width += 1;
    }

    // X, after '0's that pad the hexadecimal digits with zeros.
    void readHexDigit(char c) {
        // With 00XX, the two zeros move from integerSlots into hexDigits, giving four digits
        // padded with zeros. A '9' or a group separator before X is rejected.
        if (m_.hasDecimal) badModel();
        if (!m_.integerSlots.empty()) {
            for (char slot : m_.integerSlots)
                if (slot != '0') badModel();
            m_.hexZeros = true;
            m_.hexDigits += static_cast<int>(m_.integerSlots.size());
            m_.integerSlots.clear();
        }
        ++m_.hexDigits;
        // The case of the last X read decides the case of the letters.
        m_.hexLower = c == 'x';
        m_.width += 1;
        seenDigit_ = true;
    }

    std::string_view fmt_;
    const NlsSettings& nls_;
    NumberModel m_;
    std::size_t pos_ = 0;
    bool seenDigit_ = false;
};

NumberModel parseNumberModel(std::string_view fmt, const NlsSettings& nls) {
    return NumberModelReader(fmt, nls).read();
}

std::string hashes(std::size_t width) {
    return std::string(width, '#');
}

// A string of only blanks gives an empty string.
std::string trimBlanks(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

// Writes the plain decimal number, with '-' for negatives; 24 bytes are enough for any long long.
std::string numberToText(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Whole values below 1e15 in magnitude print as integers, so 3.0 gives "3". Other values go
// through Decimal with at most 15 significant digits and print in fixed notation unless the
// exponent is above 40 or below -39; 0.5 gives ".5".
std::string numberToText(double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    if (value == 0) return "0";
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return numberToText(static_cast<long long>(value));
    const Decimal d = toDecimal(value);
    std::string text = (d.exponent > 40 || d.exponent < -39) ? scientificText(d, true) : fixedText(d);
    return value < 0 ? "-" + text : text;
}

namespace {

// RN: the Roman numeral of the rounded value, 1 to 3999.
std::string romanText(double value, const NumberModel& m) {
    // Rounds half away from zero. Values outside 1 to 3999 give 15 hashes. Without FM the numeral
    // is right-justified in 15 characters.
    const double rounded = std::round(value);
    if (rounded < 1 || rounded > 3999) return hashes(15);
    std::string text = romanNumeral(static_cast<long long>(rounded));
    if (m.romanLower)
        for (char& c : text)
            c = static_cast<char>(c + 32);
    if (m.fill) return text;
    return std::string(15 - text.size(), ' ') + text;
}

// X: the hexadecimal digits of the rounded, non-negative value.
std::string hexText(double value, const NumberModel& m) {
    const double rounded = std::round(value);
    // Without FM there is one extra position. 2^64 is the first value that does not fit in
    // unsigned long long. 255 under XX gives " FF"; under X it overflows to "##".
    const std::size_t width = static_cast<std::size_t>(m.hexDigits) + (m.fill ? 0 : 1);
    if (rounded < 0 || rounded >= 18446744073709551616.0) return hashes(width);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, m.hexLower ? "%llx" : "%llX",
                  static_cast<unsigned long long>(rounded));
    std::string digits = buffer;
    if (static_cast<int>(digits.size()) > m.hexDigits) return hashes(width);
    if (m.hexZeros) digits.insert(0, static_cast<std::size_t>(m.hexDigits) - digits.size(), '0');
    if (m.fill) return digits;
    return std::string(width - digits.size(), ' ') + digits;
}

// EEEE: the mantissa with the model's decimals and the exponent.
std::string scientificBody(double magnitude, const NumberModel& m) {
    std::string body;
    const int mantissaDecimals = static_cast<int>(m.fractionSlots.size());
    Decimal d = toDecimal(magnitude);
    // Dividing by 10^exp puts the mantissa in [1, 10) before it is rounded to the model's
    // decimals. For example, 9.96 with one decimal rounds to 10.0, so the exponent goes up by one
    // and the mantissa is recomputed as 1.0, giving "1.0E+01".
    int exp10 = d.digits.empty() ? 0 : d.exponent - 1;
    std::string integerPart, fractionPart;
    roundedParts(magnitude / std::pow(10.0, exp10), mantissaDecimals, integerPart, fractionPart);
    if (integerPart.size() > 1) {  // rounding carried to 10
        ++exp10;
        roundedParts(magnitude / std::pow(10.0, exp10), mantissaDecimals, integerPart, fractionPart);
    }
    if (integerPart.empty()) integerPart = "0";
    body = integerPart;
    if (m.hasDecimal) body += m.decimalChar + fractionPart;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
    body += buffer;
    return body;
}

// The digits of the integer part in the model's slots, with group
// separators and forced zeros, and the decimal part; false, with the whole
// result in `result`, when the value shows as blanks (B) or hashes.
bool fixedBody(double magnitude, const NumberModel& m, std::size_t width, const NlsSettings& nls,
               std::string& body, std::string& result) {
    std::string integerPart, fractionPart;
    roundedParts(magnitude, static_cast<int>(m.fractionSlots.size()), integerPart, fractionPart);
    std::size_t digitSlots = 0;
    for (char slot : m.integerSlots)
        if (slot == '9' || slot == '0') ++digitSlots;
    // The test is on the rounded value, so 0.004 under 9.99 counts as zero for B.
    const bool isZero = integerPart.empty() && fractionPart.find_first_not_of('0') == std::string::npos;
    if (m.blankZero && isZero) {
        result = m.fill ? std::string() : std::string(width, ' ');
        return false;
    }
    // More integer digits than digit slots prints hashes: 1234 under 999 gives "####".
    if (integerPart.size() > digitSlots) {
        result = hashes(width);
        return false;
    }
    // A zero integer part shows '0' only when there are no decimals (or the model forces zeros).
    if (integerPart.empty() && m.fractionSlots.empty() && digitSlots > 0) integerPart = "0";
    // Every slot from the first '0' rightwards prints a zero when no digit fills it, so 5 under
    // 0999 gives "0005", while under 9999 it gives "   5".
    const std::size_t firstZero = m.integerSlots.find('0');
    std::string integerText(m.integerSlots.size(), ' ');
    std::size_t remaining = integerPart.size();
    // Slots are filled right to left, so the last integer digit lands in the last slot.
    for (std::size_t i = m.integerSlots.size(); i-- > 0;) {
        const char slot = m.integerSlots[i];
        const bool forced = firstZero != std::string::npos && i >= firstZero;
        if (slot == ',' || slot == 'G') {
            // A separator prints only when a digit or forced zero lies to its left, otherwise it
            // becomes a blank: 1234 under 9,999 gives "1,234", while 5 gives "    5".
            const bool digitsLeft = remaining > 0 || (firstZero != std::string::npos && firstZero < i);
            integerText[i] = digitsLeft ? (slot == ',' ? ',' : nls.groupSeparator()) : ' ';
        } else if (remaining > 0) {
            integerText[i] = integerPart[--remaining];
        } else {
            integerText[i] = forced ? '0' : ' ';
        }
    }
    body = integerText;
    if (m.hasDecimal) {
        std::string fraction = fractionPart;
        if (m.fill) {
            // FM drops trailing zeros that stand in '9' positions.
            std::size_t drop = 0;
            while (drop < static_cast<std::size_t>(m.fractionNines) && !fraction.empty() &&
                   fraction[fraction.size() - 1 - drop] == '0')
                ++drop;
            fraction.resize(fraction.size() - drop);
        }
        body += m.decimalChar + fraction;
    }
    return true;
}

// Floats the leading sign and currency to just before the first printed
// character, adds the trailing ones, and fits the result to the width.
std::string placeSignAndCurrency(std::string body, bool negative, const NumberModel& m, std::size_t width) {
    // `first` is where the number starts after its padding blanks. The prefix sign and currency
    // are inserted there, so they sit next to the digits.
    std::size_t first = body.find_first_not_of(' ');
    if (first == std::string::npos) first = body.size();
    std::string prefix;
    if (!m.currency.empty() && m.currencyLeading) prefix = m.currency;
    std::string suffix;
    if (!m.currency.empty() && !m.currencyLeading) suffix = m.currency;
    if (m.leadingSign) {
        prefix.insert(0, 1, negative ? '-' : '+');
    } else if (m.trailingSign) {
        suffix += negative ? '-' : '+';
    } else if (m.trailingMinus) {
        suffix += negative ? '-' : ' ';
    } else if (m.angleBrackets) {
        if (negative) {
            prefix.insert(0, 1, '<');
            suffix += '>';
        } else {
            // A positive PR value gets a blank on each side, so it keeps the width of "<...>".
            suffix += ' ';
            body.insert(0, 1, ' ');
        }
    } else {
        // With no sign element, the default leading slot holds '-' or a blank; this is the extra
        // position formatNumber adds to the width.
        prefix.insert(0, 1, negative ? '-' : ' ');
    }
    std::string out = body.substr(0, first) + prefix + body.substr(first);
    out += suffix;
    // Blanks left of the number keep the width; the sign slot of a positive number is one of them.
    const std::size_t length = out.size();
    // Short results are padded on the left: 12 under 999 has width 4, body " 12" and prefix " ",
    // giving "  12".
    if (length < width) out.insert(0, width - length, ' ');
    if (m.fill) return trimBlanks(out);
    // Remove leading blanks beyond the model's width (the sign slot was already counted).
    while (out.size() > width && out.front() == ' ')
        out.erase(0, 1);
    return out;
}

}  // namespace

// The model is parsed before the value is checked, so a bad model raises ORA-01481 even for NaN.
// The TM, RN and X paths return before any sign handling. The other paths scale the magnitude by
// 10^shift for V.
std::string formatNumber(double value, std::string_view fmt, const NlsSettings& nls) {
    const NumberModel m = parseNumberModel(fmt, nls);
    if (!std::isfinite(value)) return std::isnan(value) ? "Nan" : (value > 0 ? "Inf" : "-Inf");
    if (m.textMinimum) {
        if (m.textScientific) {
            const Decimal d = toDecimal(value);
            return (value < 0 ? "-" : "") + scientificText(d, false);
        }
        return numberToText(value);
    }
    if (m.roman) return romanText(value, m);
    if (m.hexDigits) return hexText(value, m);

    const bool negative = value < 0;
    const double magnitude = std::fabs(value) * std::pow(10.0, m.shift);
    // The extra position is the default sign slot, added only when the model has no S, MI or PR.
    const std::size_t width =
        m.width + (m.leadingSign || m.trailingSign || m.trailingMinus || m.angleBrackets ? 0 : 1);
    std::string body;  // digits, separators and the decimal part, without sign and currency
    if (m.scientific) {
        body = scientificBody(magnitude, m);
    } else {
        std::string result;
        if (!fixedBody(magnitude, m, width, nls, body, result)) return result;
    }
    return placeSignAndCurrency(std::move(body), negative, m, width);
}

// After blanks, tabs and line breaks are trimmed, accepts an optional sign, digits with an
// optional point (at least one digit in all) and an optional exponent with at least one digit:
// "1.", ".5" and "-2e3" pass, "." and "1e" do not. A value out of double range gives nullopt.
std::optional<double> parseNumberText(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end &&
           (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\n' || text[begin] == '\r'))
        ++begin;
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    if (begin == end) return std::nullopt;
    std::size_t pos = begin;
    if (text[pos] == '+' || text[pos] == '-') ++pos;
    std::size_t digits = 0;
    while (pos < end && text[pos] >= '0' && text[pos] <= '9')
        ++pos, ++digits;
    if (pos < end && text[pos] == '.') {
        ++pos;
        while (pos < end && text[pos] >= '0' && text[pos] <= '9')
            ++pos, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) ++pos;
        std::size_t expDigits = 0;
        while (pos < end && text[pos] >= '0' && text[pos] <= '9')
            ++pos, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (pos != end) return std::nullopt;
    // from_chars takes no sign of its own beyond '-'; both are handled here.
    const char* first = text.data() + begin;
    const bool negative = *first == '-';
    if (*first == '+' || *first == '-') ++first;
    double value = 0;
    const auto result = std::from_chars(first, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) return std::nullopt;
    if (result.ec != std::errc() || result.ptr != text.data() + end) return std::nullopt;
    return negative ? -value : value;
}

double parseNumber(std::string_view text, std::string_view fmt, const NlsSettings& nls) {
    const NumberModel m = parseNumberModel(fmt, nls);
    const auto invalid = []() -> double { throw oracle::oraError(1722); };
    std::string s(text);
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty()) invalid();
    // A hex model accepts at most hexDigits characters of either case and reads them as an
    // unsigned value.
    if (m.hexDigits) {
        if (static_cast<int>(s.size()) > m.hexDigits) invalid();
        double value = 0;
        for (char c : s) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (upperChar(c) >= 'A' && upperChar(c) <= 'F')
                digit = upperChar(c) - 'A' + 10;
            else
                return invalid();
            value = value * 16 + digit;
        }
        return value;
    }
    if (m.textMinimum) {
        const auto parsed = parseNumberText(s);
        return parsed ? *parsed : invalid();
    }
    bool negative = false;
    if (m.angleBrackets && s.size() >= 2 && s.front() == '<' && s.back() == '>') {
        negative = true;
        s = s.substr(1, s.size() - 2);
    }
    // The checks run in order: PR brackets, then a trailing sign, then a leading sign. A later
    // check can overwrite the sign set by an earlier one.
    if ((m.trailingMinus || m.trailingSign) && !s.empty() && (s.back() == '-' || s.back() == '+')) {
        negative = s.back() == '-';
        s.pop_back();
    }
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.erase(0, 1);
    }
    if (!m.currency.empty()) {
        // Only the first occurrence of the currency text is removed, wherever it appears.
        const std::size_t at = s.find(m.currency);
        if (at != std::string::npos) s.erase(at, m.currency.size());
    }
    const char group = nls.groupSeparator();
    std::string plain;
    std::size_t integerDigits = 0;
    std::size_t fractionDigits = 0;
    bool inFraction = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            plain += c;
            (inFraction ? fractionDigits : integerDigits)++;
        } else if (!inFraction && (c == m.decimalChar || (c == '.' && m.decimalChar == '.'))) {
            inFraction = true;
            plain += '.';
        } else if (!inFraction && (c == ',' || c == group)) {
            continue;
        } else if (m.scientific && (c == 'E' || c == 'e' || c == '+' || c == '-')) {
            plain += c;
        } else {
            return invalid();
        }
    }
    std::size_t integerSlots = 0;
    for (char slot : m.integerSlots)
        if (slot == '9' || slot == '0') ++integerSlots;
    // Digit counts are checked against the model's slots: "1234" under 999 is rejected, while a
    // shorter input such as "12" is accepted.
    if (!m.scientific && (integerDigits > integerSlots || fractionDigits > m.fractionSlots.size())) invalid();
    const auto parsed = parseNumberText(plain);
    if (!parsed) return invalid();
    // Undoes the V shift: "123" read with 99V99 gives 1.23.
    double value = *parsed / std::pow(10.0, m.shift);
    return negative ? -value : value;
}

}  // namespace orv::localdb
