#pragma once

#include <QDateTime>
#include <QLocale>
#include <string>
#include <vector>

#include "oracle/result_set.h"

namespace orv::exporting {

// What the text and web-page exports write of a session: the banner, the
// logon, the time, the SQL text and, when there are rows, the rows.
struct SessionReport {
    std::string versionText;  // the program's file version, empty when it carries none
    std::string user;         // logon user and database, written as user@database
    std::string database;
    std::string dateTime;               // already formatted (formatReportDateTime)
    std::vector<std::string> sqlLines;  // the editor's lines
    // The result rows; nullptr when the session is disconnected or its result
    // is closed. A result of no rows counts as no rows.
    const oracle::ResultSet* rows = nullptr;

    bool hasRows() const { return rows && rows->rowCount() > 0; }
    // "Orvane 2" + version text + " Editor ver*iriz++".
    std::string banner() const;
};

// "dddd dd/mm/yy - hh:mm:ss am/pm": the full weekday name of the locale,
// day/month/two-digit year, " - ", and the 12-hour time followed by "am" or "pm".
std::string formatReportDateTime(const QDateTime& when, const QLocale& locale);

// The editor text as its lines: "\n" or "\r\n" separated, a final line break
// not opening another line; no lines for an empty text.
std::vector<std::string> editorLines(const std::string& text);

// A typed file name without an extension gets the default one (".html",
// ".txt"); a name with any extension stays as typed.
std::string withDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace orv::exporting
