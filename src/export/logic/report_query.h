#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv::exporting {

// The message when a report query does not end with ";".
inline constexpr const char* kReportQueryNeedsSemicolon =
    "Debe de realizar una consulta y concluirla con un punto y coma";

// The report window's rule for its query: trailing lines that are empty (or
// blanks only) are dropped; the last line must end with ";", which is taken
// off. Nothing when there is no ";" there (the query is not run).
std::optional<std::vector<std::string>> reportQueryLines(std::vector<std::string> lines);

}  // namespace orv::exporting
