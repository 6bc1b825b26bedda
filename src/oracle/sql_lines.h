#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::oracle {

// Splits a text into lines at "\n", dropping the "\r" of CRLF line ends. A text
// ending in a line break gives a last, empty line, as an editor shows it.
std::vector<std::string> splitSqlLines(std::string_view text);

}  // namespace orv::oracle
