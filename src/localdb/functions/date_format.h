#pragma once

#include <string>
#include <string_view>

#include "localdb/session/session_state.h"

namespace orv::localdb {

// Dates travel as canonical text "YYYY-MM-DD HH24:MI:SS" (19 characters) and
// timestamps as "YYYY-MM-DD HH24:MI:SS.FFFFFF".

// Broken-down calendar value used by the date functions.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int nanosecond = 0;
};

// Formats a canonical date or timestamp with an Oracle format model (TO_CHAR).
// Throws OracleError ORA-01821 (date format not recognized) for a bad model.
std::string formatDate(std::string_view canonical, std::string_view fmt, const NlsSettings& nls);

// Parses text with an Oracle format model (TO_DATE) and returns the canonical
// date text. Throws OracleError with Oracle's code: ORA-01843 (not a valid
// month), ORA-01861 (literal does not match format string), ORA-01858 (a
// non-numeric character was found where a numeric was expected), ORA-01830
// (date format picture ends before converting entire input string), ORA-01847,
// ORA-01839, ORA-01841, ORA-01850, ORA-01851, ORA-01852, ORA-01821 ...
// Fields missing from the model default to the current year and month, day 1,
// midnight; `now` (when given) is the current date to use for them and for YY/RR.
std::string parseDate(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                      const DateTime* now = nullptr);

// Like parseDate, but returns the canonical timestamp text with six fraction
// digits (TO_TIMESTAMP); the model may hold FF[1-9] and X.
std::string parseTimestamp(std::string_view text, std::string_view fmt, const NlsSettings& nls,
                           const DateTime* now = nullptr);

// True when the text is a canonical date "YYYY-MM-DD HH24:MI:SS".
bool isCanonicalDate(std::string_view text);
// True when the text is a canonical timestamp "YYYY-MM-DD HH24:MI:SS.F..." (1 to 9 fraction digits).
bool isCanonicalTimestamp(std::string_view text);

// Reads a canonical date or timestamp; false when the text is neither.
bool readCanonical(std::string_view text, DateTime& out);
// Writes "YYYY-MM-DD HH24:MI:SS".
std::string canonicalDate(const DateTime& dt);
// Writes "YYYY-MM-DD HH24:MI:SS.FFFFFF".
std::string canonicalTimestamp(const DateTime& dt);

// Julian day number (Oracle's J: 1 January 4712 BC is day 1) of a date.
long long julianDay(int year, int month, int day);
void fromJulianDay(long long jd, int& year, int& month, int& day);
int daysInMonth(int year, int month);
bool isLeapYear(int year);
// 0 = Monday ... 6 = Sunday.
int weekdayIndex(int year, int month, int day);

// Whole seconds since the start of Julian day 0, to do date arithmetic exactly.
long long toSeconds(const DateTime& dt);
// Back from seconds. Throws ORA-01841 when outside years 1..9999.
DateTime fromSeconds(long long seconds);

// The local date and time now.
DateTime currentDateTime();

// The first day of the week of the session's territory (0 = Monday, 6 = Sunday):
// Sunday for AMERICA, Monday elsewhere. D counts from it; TRUNC(d, 'DAY') goes back to it.
int firstWeekday(const NlsSettings& nls);

// A date or timestamp value as the session shows it: NLS_DATE_FORMAT for a
// canonical date, NLS_TIMESTAMP_FORMAT for a canonical timestamp.
std::string displayDateTime(std::string_view canonical, const NlsSettings& nls);

// The weekday index (0 = Monday) named by a day name or abbreviation in the
// session's date language (or English), case-insensitive; -1 when unknown.
int weekdayFromName(std::string_view name, const NlsSettings& nls);

}  // namespace orv::localdb
