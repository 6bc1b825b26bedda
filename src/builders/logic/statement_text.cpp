/*
 * Provides std::string helpers shared by the DDL generators: blank indentation, "--" comment
 * lines, a closing ";", quoted literals and a test for blank text.
 */
#include "builders/logic/statement_text.h"

#include <algorithm>

namespace orv::builders {

std::string indent(int width) {
    // A negative width is clamped to zero instead of being converted to a huge size_t.
    return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
}

void appendCommentLines(std::vector<std::string>& out, const std::vector<std::string>& comment) {
    for (const std::string& line : comment) {
        std::size_t start = 0;
        for (;;) {
            // Example: "a\r\nb" finds "\r" at index 1, writes "-- a", skips both break characters
            // and then writes "-- b". "a\n" ends with an empty "-- " line, and an empty memo line
            // gives a single "-- " line.
            std::size_t end = line.find_first_of("\r\n", start);
            out.push_back("-- " + line.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            // A CRLF pair is one line break.
            start = end + (line.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
}

void closeStatement(std::vector<std::string>& lines) {
    if (!lines.empty()) lines.back() += ';';
}

std::string quotedLiteral(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        // Each quote is doubled, so it's becomes 'it''s'.
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + '\'';
}

bool allBlank(const std::vector<std::string>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(" \t\r\n") == std::string::npos;
    });
}

}  // namespace orv::builders
