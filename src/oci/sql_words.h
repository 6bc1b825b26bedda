#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::oci {

// The names of the bind placeholders (":NAME") in a statement, upper case
// without the colon, each once, in order of appearance. Colons inside
// literals, quoted identifiers and comments, and ":=" are not placeholders.
std::vector<std::string> bindPlaceholders(std::string_view sql);

}  // namespace orv::oci
