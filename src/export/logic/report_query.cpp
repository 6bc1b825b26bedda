/*
 * Checks a report query given as editor lines and trims it: trailing blank lines and the last
 * line's trailing blanks go, then its final ';'.
 */
#include "export/logic/report_query.h"

namespace orv::exporting {

namespace {

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::optional<std::vector<std::string>> reportQueryLines(std::vector<std::string> lines) {
    while (!lines.empty() && isBlank(lines.back()))
        lines.pop_back();
    if (lines.empty()) return std::nullopt;
    std::string& last = lines.back();
    // Blank lines are gone, so the find cannot fail; "from emp;  " becomes "from emp;".
    last.erase(last.find_last_not_of(" \t\r\n") + 1);
    if (last.empty() || last.back() != ';') return std::nullopt;
    last.pop_back();
    return lines;
}

}  // namespace orv::exporting
