/*
 * Converts between the canonical date text and the 7-byte DATE layout described in the header.
 * encodeOracleDate checks the separators at fixed positions, reads each field with digits,
 * range-checks every field and then packs the bytes; decodeOracleDate reverses the offsets and
 * always prints the form with a time.
 */
#include "oci/oracle_date.h"

#include <cctype>
#include <cstdio>

namespace orv::oci {

namespace {

// The number of `width` digits at text[at], or -1.
int digits(std::string_view text, std::size_t at, std::size_t width) {
    // Fails before reading when the field would run past the end, so short text never indexes out
    // of range.
    if (at + width > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        // Any non-digit makes the whole field -1; callers rely on the later range checks to reject
        // that value.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<OracleDate> encodeOracleDate(std::string_view t) {
    // Only two lengths are accepted: 10 for a bare date and 19 with a time. These checks come
    // first so the fixed indexes below stay in bounds.
    if (t.size() != 10 && t.size() != 19) return std::nullopt;
    if (t[4] != '-' || t[7] != '-') return std::nullopt;
    int year = digits(t, 0, 4), month = digits(t, 5, 2), day = digits(t, 8, 2);
    int hour = 0, minute = 0, second = 0;
    if (t.size() == 19) {
        if (t[10] != ' ' || t[13] != ':' || t[16] != ':') return std::nullopt;
        hour = digits(t, 11, 2);
        minute = digits(t, 14, 2);
        second = digits(t, 17, 2);
    }
    // A -1 from digits fails here as well, since every field's lower bound is at least 0.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // Year 1234 packs as 112 (century 12 + 100) and 134 (34 + 100); a date-only text gets hour,
    // minute and second 0, stored as 1.
    return OracleDate{static_cast<std::uint8_t>(year / 100 + 100),
                      static_cast<std::uint8_t>(year % 100 + 100),
                      static_cast<std::uint8_t>(month),
                      static_cast<std::uint8_t>(day),
                      static_cast<std::uint8_t>(hour + 1),
                      static_cast<std::uint8_t>(minute + 1),
                      static_cast<std::uint8_t>(second + 1)};
}

std::string decodeOracleDate(const OracleDate& d) {
    char text[32];
    // Undoes the offsets: bytes 112 and 134 give (112 - 100) * 100 + (134 - 100) = 1234.
    int year = (d[0] - 100) * 100 + (d[1] - 100);
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, d[2], d[3], d[4] - 1, d[5] - 1,
                  d[6] - 1);
    return text;
}

}  // namespace orv::oci
