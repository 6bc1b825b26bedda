/*
 * Prepares editor text for running: trims trailing blank lines and the final semicolon, finds the
 * statement around the caret, and formats error prefixes, elapsed time and trimmed text.
 */
#include "session/logic/run_text.h"

#include <cstdio>

#include "base/plsql_unit_start.h"

namespace orv::session {

std::vector<std::string> trimStatementLines(std::vector<std::string> lines) {
    // Only lines that are empty or hold just a line break count as trailing blanks; a line of
    // spaces is kept.
    while (!lines.empty() &&
           (lines.back().empty() || lines.back() == "\r\n" || lines.back() == "\n" || lines.back() == "\r")) {
        lines.pop_back();
    }
    // One semicolon at most is removed, and only when it is the very last character.
    if (!lines.empty() && !lines.back().empty() && lines.back().back() == ';') lines.back().pop_back();
    return lines;
}

namespace {

bool isBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

bool endsStatement(const std::string& line) {
    const std::size_t last = line.find_last_not_of(" \t\r");
    return last != std::string::npos && line[last] == ';';
}

}  // namespace

LineRange statementAtLine(const std::vector<std::string>& lines, std::size_t caretLine) {
    // A caret past the last line or on a blank line gives a default-constructed range.
    if (caretLine >= lines.size() || isBlankLine(lines[caretLine])) return {};
    // The paragraph: the lines between blank lines.
    std::size_t top = caretLine;
    while (top > 0 && !isBlankLine(lines[top - 1]))
        --top;
    std::size_t bottom = caretLine;
    while (bottom + 1 < lines.size() && !isBlankLine(lines[bottom + 1]))
        ++bottom;
    std::string paragraph;
    for (std::size_t k = top; k <= bottom; ++k)
        paragraph += lines[k] + "\n";
    // A paragraph that starts a PL/SQL unit runs whole, and its inner semicolons do not split it.
    if (base::startsPlsqlUnit(paragraph)) return {top, bottom};
    // Inside the paragraph, the statement ends at a line ending in ";".
    std::size_t first = caretLine;
    while (first > top && !endsStatement(lines[first - 1]))
        --first;
    std::size_t last = caretLine;
    while (last < bottom && !endsStatement(lines[last]))
        ++last;
    return {first, last};
}

std::string formatErrorLine(int line, const std::string& message) {
    char prefix[32];
    // The number is right-aligned in five places, as in "L:    12 -> ".
    std::snprintf(prefix, sizeof prefix, "L: %5d -> ", line);
    return prefix + message;
}

std::size_t skipCommentLines(const std::vector<std::string>& lines, std::size_t index) {
    // Only empty lines and lines with "--" at column 0 are skipped; an indented comment or a line
    // of spaces stops the scan.
    while (index < lines.size() && (lines[index].empty() || lines[index].rfind("--", 0) == 0))
        ++index;
    return index;
}

int scriptErrorLine(const std::vector<std::string>& lines, std::size_t firstLine) {
    return static_cast<int>(skipCommentLines(lines, firstLine)) + 1;
}

std::string elapsedTimeText(std::chrono::milliseconds elapsed) {
    long long e = elapsed.count();
    // Hours wrap at 24, so whole days are dropped; 3723004 ms reads as 1 horas, 2 minutos, 3.004
    // segundos.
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
    // Text made only of blanks gives an empty string.
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

}  // namespace orv::session
