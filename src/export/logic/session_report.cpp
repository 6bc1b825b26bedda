/*
 * Formats pieces of the session report: the banner, a date and time line with the locale's day
 * name and a 12-hour clock, editor text split into lines, and a default file extension.
 */
#include "export/logic/session_report.h"

#include <filesystem>

namespace orv::exporting {

std::string SessionReport::banner() const {
    return "Orvane 2" + versionText + " Editor ver*iriz++";
}

std::string formatReportDateTime(const QDateTime& when, const QLocale& locale) {
    const QTime time = when.time();
    // Hours 0 and 12 both show as 12, so 00:05 is "12:05:00 am" and 13:05 is "01:05:00 pm".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString text = locale.dayName(when.date().dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') +
                         when.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" - ") +
                         QStringLiteral("%1:%2:%3 %4")
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(time.minute(), 2, 10, QLatin1Char('0'))
                             .arg(time.second(), 2, 10, QLatin1Char('0'))
                             .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
    return text.toStdString();
}

std::vector<std::string> editorLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Lines split on LF with one trailing CR dropped; a final line break adds no empty line,
        // and empty text gives no lines.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t cut = end;
        if (cut > start && text[cut - 1] == '\r') --cut;
        lines.emplace_back(text, start, cut - start);
        start = end + 1;
    }
    return lines;
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
    // The extension is added only when the path has none, so "out" becomes "out.informe" but
    // "out.txt" stays.
    return std::filesystem::path(path).has_extension() ? path : path + extension;
}

}  // namespace orv::exporting
