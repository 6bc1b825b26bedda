/*
 * Splits text into editor lines at "\n", trimming one trailing "\r" from each.
 */
#include "oracle/sql_lines.h"

namespace orv::oracle {

std::vector<std::string> splitSqlLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // For example, "a\r\nb\n" gives "a", "b" and a last empty line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace orv::oracle
