#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"

namespace orv::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a statement or a command of the script failed
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLogon = 3;

// The password: the environment variable ORVANE_PASSWORD, else, when standard
// input is a terminal, typed at a prompt without echo; nullopt when neither.
std::optional<std::string> readPassword(std::ostream& prompt);

// Logs on, runs the text in statement or script mode and prints the results.
// Returns the exit status.
int runCli(const CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace orv::cli
