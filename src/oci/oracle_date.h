#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::oci {

// Oracle's 7-byte DATE (external type SQLT_DAT): century + 100, year of the
// century + 100, month, day, hour + 1, minute + 1, second + 1.
using OracleDate = std::array<std::uint8_t, 7>;

// From the canonical text "YYYY-MM-DD[ HH24:MI:SS]" of a date after year 0;
// nullopt for any other text.
std::optional<OracleDate> encodeOracleDate(std::string_view canonical);

// To the canonical text "YYYY-MM-DD HH24:MI:SS".
std::string decodeOracleDate(const OracleDate& date);

}  // namespace orv::oci
