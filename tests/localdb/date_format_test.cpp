/*
 * Checks Oracle-style date formatting and parsing. Table-driven cases feed formatDate and
 * parseDate under Spanish or American NLS settings. Parse cases expect either the canonical
 * "YYYY-MM-DD HH24:MI:SS" text or, through errorCode, the code of the OracleError thrown. Parsing
 * reads a fixed now from june2024 for the fields and the century that a model leaves out. Further
 * tests cover timestamps with fractions, format-then-parse round trips and the calendar helpers.
 */
#include "localdb/functions/date_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "oracle/oracle_error.h"

using orv::localdb::DateTime;
using orv::localdb::formatDate;
using orv::localdb::NlsSettings;
using orv::localdb::parseDate;
using orv::localdb::parseTimestamp;
using orv::oracle::OracleError;

namespace {

// Default-constructed settings; the expected strings show Spanish names such as ENE, and Monday as
// day 1 of the week.
NlsSettings spanish() {
    return NlsSettings{};
}

// Under these settings the tests expect English names such as JAN, and D = 2 for a Monday, so the
// week starts a day earlier.
NlsSettings american() {
    NlsSettings nls;
    nls.dateLanguage = "AMERICAN";
    nls.language = "AMERICAN";
    nls.territory = "AMERICA";
    return nls;
}

// Fixed "now" for the fields a model leaves out and for YY/RR.
DateTime june2024() {
    // A model with only HH24:MI parses to 2024-06-01, so only the year and month of this now fill
    // the gaps; the day becomes 1 and the time fields not in the model become zero.
    DateTime now;
    now.year = 2024;
    now.month = 6;
    now.day = 10;
    now.hour = 12;
    return now;
}

// Returns the code of the OracleError the action throws, or 0 if it returns normally; any other
// exception type passes through to the test.
int errorCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const OracleError& e) {
        return e.code();
    }
    return 0;
}

struct FormatCase {
    const char* value;
    const char* model;
    const char* expected;
    bool american = false;
};

// 2024-01-15 is a Monday, 2024-01-17 a Wednesday.
const FormatCase kFormatCases[] = {
    {"2024-01-15 10:30:45", "DD-MON-RR", "15-ENE-24"},
    {"2024-01-15 10:30:45", "DD/MM/YYYY HH24:MI:SS", "15/01/2024 10:30:45"},
    {"2024-01-15 10:30:45", "MONTH", "ENERO     "},
    {"2024-01-15 10:30:45", "Month", "Enero     "},
    {"2024-01-15 10:30:45", "month", "enero     "},
    {"2024-01-15 10:30:45", "fmMonth", "Enero"},
    {"2024-09-15 10:30:45", "MONTH", "SEPTIEMBRE"},
    {"2024-01-15 10:30:45", "Mon", "Ene"},
    {"2024-01-15 10:30:45", "mon", "ene"},
    {"2024-12-15 10:30:45", "MON", "DIC"},
    {"2024-01-15 10:30:45", "DAY", "LUNES    "},
    {"2024-01-15 10:30:45", "Dy", "Lun"},
    {"2024-01-17 10:30:45", "DAY", "MI\xC3\x89RCOLES"},
    {"2024-01-17 10:30:45", "dy", "mi\xC3\xA9"},
    {"2024-01-20 10:30:45", "fmDay",
     "S\xC3\xA1"
     "bado"},
    {"2024-01-15 10:30:45", "D", "1"},
    {"2024-01-15 10:30:45", "D", "2", true},
    {"2024-01-15 10:30:45", "Month", "January  ", true},
    {"2024-09-15 10:30:45", "Month", "September", true},
    {"2024-01-17 10:30:45", "Day", "Wednesday", true},
    {"2024-01-15 10:30:45", "DDD", "015"},
    {"2024-01-15 10:30:45", "fmDDD", "15"},
    {"2024-01-05 10:30:45", "fmDD-MM", "5-1"},
    {"2024-01-05 10:30:45", "fmDD-fmMM", "5-01"},
    {"2024-01-15 10:30:45", "J", "2460325"},
    {"2024-05-15 10:30:45", "Q", "2"},
    {"2024-01-15 10:30:45", "RM", "I   "},
    {"2024-08-15 10:30:45", "rm", "viii"},
    {"2024-01-15 10:30:45", "fmRM", "I"},
    {"2024-01-15 10:30:45", "SSSSS", "37845"},
    {"2024-01-15 10:30:45", "WW W", "03 3"},
    {"2024-01-01 10:30:45", "IW IYYY", "01 2024"},
    {"2021-01-01 10:30:45", "IW IYYY", "53 2020"},
    {"2024-01-15 10:30:45", "YEAR", "TWENTY TWENTY-FOUR"},
    {"2024-01-15 10:30:45", "Year", "Twenty Twenty-Four"},
    {"2000-01-15 10:30:45", "YEAR", "TWO THOUSAND"},
    {"2024-01-15 10:30:45", "YYYY YYY YY Y RR RRRR", "2024 024 24 4 24 2024"},
    {"2024-01-15 10:30:45", "Y,YYY", "2,024"},
    {"2024-01-15 10:30:45", "CC", "21"},
    {"2000-01-15 10:30:45", "CC", "20"},
    {"2024-01-15 10:30:45", "HH:MI:SS AM", "10:30:45 AM"},
    {"2024-01-15 22:05:00", "HH12:MI PM", "10:05 PM"},
    {"2024-01-15 00:05:00", "HH:MI a.m.", "12:05 a.m."},
    {"2024-01-15 12:05:00", "HH24 P.M.", "12 P.M."},
    {"2024-01-15 10:30:45", "\"Hoy es\" DD", "Hoy es 15"},
    {"2024-01-15 10:30:45", "DD.MM;YY", "15.01;24"},
    {"2024-01-01 10:30:45", "DDTH ddth", "01ST 01st"},
    {"2024-01-15 10:30:45", "DDSP", "FIFTEEN"},
    {"2024-01-15 10:30:45", "DdSpTh", "Fifteenth"},
    {"2024-01-15 10:30:45.123456", "HH24:MI:SS.FF3", "10:30:45.123"},
    {"2024-01-15 10:30:45.123456", "FF", "123456"},
    {"2024-01-15 10:30:45.123456", "DD-MON-RR HH24:MI:SSXFF", "15-ENE-24 10:30:45.123456"},
};

// Names pad to the widest name of their language: Spanish MONTH pads to ten characters, the length
// of SEPTIEMBRE, so ENERO gets five spaces; American Month pads to nine, the length of September;
// RM pads to four, the width of VIII. The element's case sets the output's case. fm removes
// padding and leading zeros and a second fm restores them, so fmDD-fmMM gives 5-01 for 5 January.
TEST(DateFormat, FormatsEveryElementWithOraclePaddingAndCase) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.model);
        // Worked values for 2024-01-15 10:30:45: SSSSS is 10*3600 + 30*60 + 45 = 37845, DDD is day
        // 15 padded to 015, and WW and W both give week 3 because days 15 to 21 form the third
        // block of seven. CC is 20 for 2000, so a year ending in 00 closes its century, and
        // 2021-01-01 falls in ISO week 53 of 2020.
        EXPECT_EQ(formatDate(c.value, c.model, c.american ? american() : spanish()), c.expected);
    }
}

// Each call must fail with 1821: an element the formatter does not know, a quoted literal that
// never closes, and FF on a value with no fraction, although FF works on the timestamp values in
// kFormatCases.
TEST(DateFormat, RejectsUnknownElementsAndFractionsOfDates) {
    EXPECT_EQ(errorCode([] { formatDate("2024-01-15 10:30:45", "DD-XYZ", spanish()); }), 1821);
    EXPECT_EQ(errorCode([] { formatDate("2024-01-15 10:30:45", "DD\"open", spanish()); }), 1821);
    EXPECT_EQ(errorCode([] { formatDate("2024-01-15 10:30:45", "HH24:MI:SS.FF", spanish()); }), 1821);
}

struct ParseCase {
    const char* text;
    const char* model;
    const char* expected;  // canonical date, or nullptr when an error is expected
    int error = 0;
    bool american = false;
};

// Without FX any separator matches any other, numbers may be shorter than their element, MM also
// accepts a month name, surrounding spaces are ignored and trailing time elements may be missing.
// With FX both 15-1-2024 and 15/01/2024 fail. A day name must match the weekday of the parsed
// date.
const ParseCase kParseCases[] = {
    {"15-ENE-24", "DD-MON-RR", "2024-01-15 00:00:00"},
    {"15-ene-24", "DD-MON-RR", "2024-01-15 00:00:00"},
    {"15-Enero-24", "DD-MON-RR", "2024-01-15 00:00:00"},
    {"01-ENE-00", "DD-MON-RR", "2000-01-01 00:00:00"},
    {"15-JAN-24", "DD-MON-RR", nullptr, 1843},
    {"15-JAN-24", "DD-MON-RR", "2024-01-15 00:00:00", 0, true},
    {"15-ENE-24", "DD-MON-RR", nullptr, 1843, true},
    {"15-01-85", "DD-MM-RR", "1985-01-15 00:00:00"},
    {"15-01-49", "DD-MM-RR", "2049-01-15 00:00:00"},
    {"15-01-50", "DD-MM-RR", "1950-01-15 00:00:00"},
    {"15-01-85", "DD-MM-YY", "2085-01-15 00:00:00"},
    {"15-01-2024", "DD-MM-RR", "2024-01-15 00:00:00"},
    {"15-01-1985", "DD-MM-RRRR", "1985-01-15 00:00:00"},
    {"15-01-85", "DD-MM-RRRR", "1985-01-15 00:00:00"},
    {"15/01/2024", "DD-MM-YYYY", "2024-01-15 00:00:00"},
    {"15.01.2024", "DD/MM/YYYY", "2024-01-15 00:00:00"},
    {"20240115", "YYYYMMDD", "2024-01-15 00:00:00"},
    {"5-1-2024", "DD-MM-YYYY", "2024-01-05 00:00:00"},
    {"15-ENE-2024", "DD-MM-YYYY", "2024-01-15 00:00:00"},
    {"  15-01-2024  ", "DD-MM-YYYY", "2024-01-15 00:00:00"},
    {"32-01-2024", "DD-MM-YYYY", nullptr, 1847},
    {"00-01-2024", "DD-MM-YYYY", nullptr, 1847},
    {"30-02-2024", "DD-MM-YYYY", nullptr, 1839},
    {"29-02-2023", "DD-MM-YYYY", nullptr, 1839},
    {"29-02-2024", "DD-MM-YYYY", "2024-02-29 00:00:00"},
    {"15-13-2024", "DD-MM-YYYY", nullptr, 1843},
    {"AB-01-2024", "DD-MM-YYYY", nullptr, 1858},
    {"15-01-2024 10", "DD-MM-YYYY", nullptr, 1830},
    {"15-01-2024", "DD-MM-YYYY HH24:MI:SS", "2024-01-15 00:00:00"},
    {"2024", "YYYY-MM-DD", nullptr, 1840},
    {"10:30", "HH24:MI", "2024-06-01 10:30:00"},
    {"25:00", "HH24:MI", nullptr, 1850},
    {"13:00", "HH:MI", nullptr, 1849},
    {"10:61", "HH24:MI", nullptr, 1851},
    {"10:30:60", "HH24:MI:SS", nullptr, 1852},
    {"01:30 PM", "HH:MI AM", "2024-06-01 13:30:00"},
    {"12:15 AM", "HH:MI AM", "2024-06-01 00:15:00"},
    {"12:15 p.m.", "HH12:MI A.M.", "2024-06-01 12:15:00"},
    {"12:15 XX", "HH:MI AM", nullptr, 1855},
    {"2460325", "J", "2024-01-15 00:00:00"},
    {"2024 015", "YYYY DDD", "2024-01-15 00:00:00"},
    {"2023 366", "YYYY DDD", nullptr, 1848},
    {"37845", "SSSSS", "2024-06-01 10:30:45"},
    {"Hoy 15-01-2024", "\"Hoy\" DD-MM-YYYY", "2024-01-15 00:00:00"},
    {"Ayer 15-01-2024", "\"Hoy\" DD-MM-YYYY", nullptr, 1861},
    {"15-1-2024", "FXDD-MM-YYYY", nullptr, 1862},
    {"15/01/2024", "FXDD-MM-YYYY", nullptr, 1861},
    {"15-01-2024", "FXDD-MM-YYYY", "2024-01-15 00:00:00"},
    {"Lunes 15-01-2024", "Day DD-MM-YYYY", "2024-01-15 00:00:00"},
    {"Martes 15-01-2024", "Day DD-MM-YYYY", nullptr, 1835},
    {"mi\xC3\xA9rcoles 17-01-2024", "DAY DD-MM-YYYY", "2024-01-17 00:00:00"},
    {"MIERCOLES 17-01-2024", "DAY DD-MM-YYYY", "2024-01-17 00:00:00"},
    {"Foo 17-01-2024", "DAY DD-MM-YYYY", nullptr, 1846},
    {"15-01-0000", "DD-MM-YYYY", nullptr, 1841},
    {"15-01-2024", "DD-MM-YYYY-DD", nullptr, 1840},
    {"15-01-2024 15", "DD-MM-YYYY DD", nullptr, 1810},
    {"1", "Q", nullptr, 1820},
    {"15-VIII-2024", "DD-RM-YYYY", "2024-08-15 00:00:00"},
};

// With now in 2024, RR maps 00-49 into 2000-2049 and 50-99 into 1950-1999, so 49 gives 2049 and 50
// gives 1950. YY keeps now's century, so 85 gives 2085. SSSSS 37845 parses back to 10:30:45. The
// DDD value 366 fails for 2023, which has only 365 days.
TEST(DateFormat, ParsesWithOracleLeniencyAndErrors) {
    const DateTime now = june2024();
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.model);
        const NlsSettings nls = c.american ? american() : spanish();
        if (c.expected) {
            EXPECT_EQ(parseDate(c.text, c.model, nls, &now), c.expected);
        } else {
            EXPECT_EQ(errorCode([&] { parseDate(c.text, c.model, nls, &now); }), c.error);
        }
    }
}

// With now in 1998, RR still maps 15 to 2015 and 85 to 1985. YY gives 1985 here, where the 2024
// now gave 2085.
TEST(DateFormat, RoundYearFollowsTheCurrentCentury) {
    DateTime late1990s;
    late1990s.year = 1998;
    EXPECT_EQ(parseDate("01-01-15", "DD-MM-RR", spanish(), &late1990s), "2015-01-01 00:00:00");
    EXPECT_EQ(parseDate("01-01-85", "DD-MM-RR", spanish(), &late1990s), "1985-01-01 00:00:00");
    EXPECT_EQ(parseDate("01-01-85", "DD-MM-YY", spanish(), &late1990s), "1985-01-01 00:00:00");
}

// parseTimestamp returns six fractional digits, so .5 becomes .500000. X prints a point when
// formatting, but parsing also accepts the comma in 10:30:45,5. Text that ends after the date
// gives a zero time and fraction.
TEST(DateFormat, ParsesTimestampsWithFractions) {
    const DateTime now = june2024();
    EXPECT_EQ(parseTimestamp("2024-01-15 10:30:45.123456", "YYYY-MM-DD HH24:MI:SS.FF", spanish(), &now),
              "2024-01-15 10:30:45.123456");
    EXPECT_EQ(parseTimestamp("15-ENE-24 10:30:45,5", "DD-MON-RR HH24:MI:SSXFF", spanish(), &now),
              "2024-01-15 10:30:45.500000");
    EXPECT_EQ(parseTimestamp("15-ENE-24", "DD-MON-RR HH24:MI:SSXFF", spanish(), &now),
              "2024-01-15 00:00:00.000000");
    EXPECT_EQ(errorCode([&] { parseDate("10:30:45.5", "HH24:MI:SS.FF", spanish(), &now); }), 1821);
}

// Each model must read back what it writes. Under DD-MON-RR, 1999 and 2049 survive the two-digit
// year only because now is 2024. The date 2000-02-29 depends on the leap-year rule, and J SSSSS
// carries the whole date and time in two numbers.
TEST(DateFormat, FormattingThenParsingGivesTheSameDate) {
    const char* const models[] = {"DD-MON-RR HH24:MI:SS", "fmDay DD Month YYYY HH:MI:SS AM", "J SSSSS",
                                  "YYYY-MM-DD\"T\"HH24:MI:SS", "DD/RM/YYYY HH24.MI.SS"};
    const char* const dates[] = {"2024-01-15 10:30:45", "1999-12-31 23:59:59", "2000-02-29 00:00:00",
                                 "2049-07-04 12:00:01"};
    const DateTime now = june2024();
    for (const char* model : models) {
        for (const char* date : dates) {
            SCOPED_TRACE(std::string(model) + " / " + date);
            EXPECT_EQ(parseDate(formatDate(date, model, spanish()), model, spanish(), &now), date);
        }
    }
}

// weekdayIndex and weekdayFromName count Monday as 0, so viernes is 4, and an unknown name gives
// -1. daysInMonth treats 1900 as a common year and 2000 as a leap year. fromJulianDay(1) must
// round-trip to 1 at the bottom of the range.
TEST(DateFormat, CalendarHelpers) {
    EXPECT_EQ(orv::localdb::julianDay(2024, 1, 15), 2460325);
    int y, m, d;
    orv::localdb::fromJulianDay(1, y, m, d);
    EXPECT_EQ(orv::localdb::julianDay(y, m, d), 1);
    EXPECT_EQ(orv::localdb::weekdayIndex(2024, 1, 15), 0);
    EXPECT_EQ(orv::localdb::daysInMonth(1900, 2), 28);
    EXPECT_EQ(orv::localdb::daysInMonth(2000, 2), 29);
    EXPECT_TRUE(orv::localdb::isCanonicalDate("2024-01-15 10:30:45"));
    EXPECT_FALSE(orv::localdb::isCanonicalDate("2024-01-15"));
    EXPECT_TRUE(orv::localdb::isCanonicalTimestamp("2024-01-15 10:30:45.5"));
    EXPECT_FALSE(orv::localdb::isCanonicalTimestamp("2024-01-15 10:30:45."));
    EXPECT_EQ(orv::localdb::weekdayFromName("viernes", spanish()), 4);
    EXPECT_EQ(orv::localdb::weekdayFromName("SAB", spanish()), 5);
    EXPECT_EQ(orv::localdb::weekdayFromName("nada", spanish()), -1);
    EXPECT_EQ(errorCode([] { orv::localdb::fromSeconds(0); }), 1841);
}

}  // namespace
