#include "session/logic/run_text.h"

#include <cstdio>

namespace orv::session {

std::vector<std::string> trimStatementLines(std::vector<std::string> lines) {
    while (!lines.empty() &&
           (lines.back().empty() || lines.back() == "\r\n" || lines.back() == "\n" || lines.back() == "\r")) {
        lines.pop_back();
    }
    if (!lines.empty() && !lines.back().empty() && lines.back().back() == ';') lines.back().pop_back();
    return lines;
}

std::string formatErrorLine(int line, const std::string& message) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "L: %5d -> ", line);
    return prefix + message;
}

std::size_t skipCommentLines(const std::vector<std::string>& lines, std::size_t index) {
    while (index < lines.size() && (lines[index].empty() || lines[index].rfind("--", 0) == 0))
        ++index;
    return index;
}

int scriptErrorLine(const std::vector<std::string>& lines, std::size_t firstLine) {
    return static_cast<int>(skipCommentLines(lines, firstLine)) + 1;
}

std::string elapsedTimeText(std::chrono::milliseconds elapsed) {
    long long e = elapsed.count();
    long long hours = (e % 86400000) / 3600000;
    long long minutes = (e % 3600000) / 60000;
    long long seconds = (e % 60000) / 1000;
    long long millis = e % 1000;
    char buffer[128];
    if (hours != 0) {
        std::snprintf(buffer, sizeof buffer,
                      "El tiempo empleado ha sido de %lld horas, %lld minutos, %lld.%03lld segundos", hours,
                      minutes, seconds, millis);
    } else if (minutes != 0) {
        std::snprintf(buffer, sizeof buffer,
                      "El tiempo empleado ha sido de %lld minutos, %lld.%03lld segundos", minutes, seconds,
                      millis);
    } else {
        std::snprintf(buffer, sizeof buffer, "El tiempo empleado ha sido de %lld.%03lld segundos", seconds,
                      millis);
    }
    return buffer;
}

std::string trimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

}  // namespace orv::session
