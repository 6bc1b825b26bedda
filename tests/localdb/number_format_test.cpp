/*
 * Checks the number formatting and parsing functions directly, without a database. numberToText
 * gives TO_CHAR's default text, and formatNumber applies a format model under NlsSettings.
 * parseNumberText parses plain text into an optional, and parseNumber reads text through a model.
 * Failures are expected as OracleError codes, collected by errorCode.
 */
#include "localdb/functions/number_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "oracle/oracle_error.h"

using orv::localdb::formatNumber;
using orv::localdb::NlsSettings;
using orv::localdb::numberToText;
using orv::localdb::parseNumber;
using orv::localdb::parseNumberText;
using orv::oracle::OracleError;

namespace {

// Returns the OracleError code the action throws, or 0 if it throws none. Other exception types
// pass through.
int errorCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const OracleError& e) {
        return e.code();
    }
    return 0;
}

// In the first character is the decimal mark and the second the group separator, as the "9G999D99"
// case shows with " 1.234,50".
NlsSettings decimalComma() {
    NlsSettings nls;
    nls.numericCharacters = ",.";
    return nls;
}

// A leading zero is dropped (.5). Results show about 15 significant digits (0.1 + 0.2 gives .3).
// 1e50 switches to exponent form, while 1e20 is written out in full.
TEST(NumberText, CanonicalTextAsToCharGivesIt) {
    EXPECT_EQ(numberToText(10LL), "10");
    EXPECT_EQ(numberToText(-42LL), "-42");
    EXPECT_EQ(numberToText(10.0), "10");
    EXPECT_EQ(numberToText(1234.5), "1234.5");
    EXPECT_EQ(numberToText(0.5), ".5");
    EXPECT_EQ(numberToText(-0.5), "-.5");
    EXPECT_EQ(numberToText(0.1 + 0.2), ".3");
    EXPECT_EQ(numberToText(1.0 / 3.0), ".333333333333333");
    EXPECT_EQ(numberToText(0.00001), ".00001");
    EXPECT_EQ(numberToText(1e20), "100000000000000000000");
    EXPECT_EQ(numberToText(-123456.789), "-123456.789");
    EXPECT_EQ(numberToText(1e50), "1.0E+50");
}

struct FormatCase {
    double value;
    const char* model;
    const char* expected;
    bool comma = false;
};

// An unsigned model leaves one leading position for the sign. A value too wide fills model length
// plus one with "#". For example, 999.996 rounds to 1000.00, which 999.99 cannot hold, giving 7
// "#". Rounding is decimal, so 2.675 gives 2.68.
const FormatCase kFormatCases[] = {
    {1234.5, "9999.99", " 1234.50"},
    {-1234.5, "9999.99", "-1234.50"},
    {0.5, "9.99", "  .50"},
    {-0.5, "9.99", " -.50"},
    {0.5, "0.99", " 0.50"},
    {0, "999", "   0"},
    {0.4, "999", "   0"},
    {12345, "999", "####"},
    {999.996, "999.99", "#######"},
    {1234567, "9,999,999", " 1,234,567"},
    {123, "9,999", "   123"},
    {123, "$9999", "  $123"},
    {-123, "$9999", " -$123"},
    {5, "S999", "  +5"},
    {-5, "S999", "  -5"},
    {5, "999S", "  5+"},
    {-123, "999MI", "123-"},
    {123, "999MI", "123 "},
    {-123, "999PR", "<123>"},
    {123, "999PR", " 123 "},
    {-5, "999PR", "  <5>"},
    {42, "0000", " 0042"},
    {42, "0999", " 0042"},
    {42, "9099", "  042"},
    {1.5, "FM999.99", "1.5"},
    {1, "FM999.99", "1."},
    {0.5, "FM999.99", ".5"},
    {0, "FM990.00", "0.00"},
    {-7, "FM999", "-7"},
    {-7, "FM999MI", "7-"},
    {2.675, "9.99", " 2.68"},
    {1.005, "9.99", " 1.01"},
    {1234, "9.99EEEE", " 1.23E+03"},
    {0.000123, "9.9EEEE", " 1.2E-04"},
    {255, "XXXX", "   FF"},
    {255, "xx", " ff"},
    {255, "0XXX", " 00FF"},
    {255, "FMXXXX", "FF"},
    {256, "XX", "###"},
    {1234, "RN", "       MCCXXXIV"},
    {1994, "FMrn", "mcmxciv"},
    {1234.5, "9G999D99", " 1,234.50"},
    {1234.5, "9G999D99", " 1.234,50", true},
    {0, "B999", "    "},
    {12, "99V99", " 1200"},
    {1234.5, "TM", "1234.5"},
    {0.5, "TM9", ".5"},
};

TEST(NumberFormat, FormatsModelsAsToChar) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(std::string(c.model) + " / " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.value, c.model, c.comma ? decimalComma() : NlsSettings{}), c.expected);
    }
}

// Each model misplaces or repeats an element, and every one must raise ORA-01481.
TEST(NumberFormat, RejectsInvalidModels) {
    for (const char* model : {"9A9", "99.9.9", "MI999", "9PR9", "EEEE", "X.9", "S99S"}) {
        SCOPED_TRACE(model);
        EXPECT_EQ(errorCode([&] { formatNumber(1, model, NlsSettings{}); }), 1481);
    }
}

// Surrounding blanks are allowed, but group separators, inner blanks and hex are not; those give
// an empty optional.
TEST(NumberFormat, ParsesNumberTextLikeImplicitConversion) {
    EXPECT_EQ(parseNumberText(" 12 "), 12.0);
    EXPECT_EQ(parseNumberText("1e3"), 1000.0);
    EXPECT_EQ(parseNumberText(".5"), 0.5);
    EXPECT_EQ(parseNumberText("-.5"), -0.5);
    EXPECT_EQ(parseNumberText("+3"), 3.0);
    EXPECT_EQ(parseNumberText("1."), 1.0);
    for (const char* bad : {"", "  ", "abc", "1,5", "1 2", "--1", "1e", ".", "12a", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseNumberText(bad).has_value());
    }
}

TEST(NumberFormat, ParsesTextWithAModel) {
    const NlsSettings nls;
    EXPECT_DOUBLE_EQ(parseNumber("1,234.56", "9,999.99", nls), 1234.56);
    EXPECT_DOUBLE_EQ(parseNumber("<123>", "999PR", nls), -123);
    EXPECT_DOUBLE_EQ(parseNumber("123-", "999MI", nls), -123);
    EXPECT_DOUBLE_EQ(parseNumber("$1,000", "$9,999", nls), 1000);
    EXPECT_DOUBLE_EQ(parseNumber("FF", "XX", nls), 255);
    EXPECT_DOUBLE_EQ(parseNumber("1.234,5", "9G999D9", decimalComma()), 1234.5);
    // Text that does not fit the model raises 1722: 12345 has too many digits for 999, and 1.234
    // too many decimals for 9.99.
    EXPECT_EQ(errorCode([&] { parseNumber("12345", "999", nls); }), 1722);
    EXPECT_EQ(errorCode([&] { parseNumber("abc", "999", nls); }), 1722);
    EXPECT_EQ(errorCode([&] { parseNumber("1.234", "9.99", nls); }), 1722);
}

}  // namespace
