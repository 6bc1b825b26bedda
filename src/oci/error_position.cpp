#include "oci/error_position.h"

#include <algorithm>
#include <cctype>

namespace orv::oci {

namespace {

// N of "ORA-06550: line N, column M:" at the start of the message; 0 when absent.
int plsqlLine(std::string_view message) {
    constexpr std::string_view prefix = "ORA-06550: line ";
    if (message.substr(0, prefix.size()) != prefix) return 0;
    int line = 0;
    for (std::size_t i = prefix.size();
         i < message.size() && std::isdigit(static_cast<unsigned char>(message[i])); ++i)
        line = line * 10 + (message[i] - '0');
    return line;
}

}  // namespace

int errorLine(std::string_view sql, unsigned offset, std::string_view message) {
    if (offset == 0) {
        int line = plsqlLine(message);
        return line > 0 ? line : 1;
    }
    std::size_t end = std::min<std::size_t>(offset, sql.size());
    return 1 +
           static_cast<int>(std::count(sql.begin(), sql.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace orv::oci
