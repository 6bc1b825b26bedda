#pragma once

#include <string_view>

namespace orv::oci {

// The 1-based line of a statement's text where an error lies, from the
// parse-error offset Oracle reports (bytes from the start of the text as it was
// sent) or, for a PL/SQL block (offset 0), from the "line N" of an ORA-06550
// message. An offset of 0 with no such message is the first line.
int errorLine(std::string_view sql, unsigned offset, std::string_view message);

}  // namespace orv::oci
