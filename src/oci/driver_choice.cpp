/*
 * Picks the driver from the name first, then from the file system. A failed file check is reported
 * through error_code, not thrown, and counts as "not a file", so such names go to OCI.
 */
#include "oci/driver_choice.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace orv::oci {

namespace {

// Compares the last four bytes without regard to case, so "DATOS.ODB" matches. A name shorter than
// the suffix never does.
bool endsWithOdb(std::string_view name) {
    constexpr std::string_view suffix = ".odb";
    if (name.size() < suffix.size()) return false;
    std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    }
    return true;
}

}  // namespace

DriverKind chooseDriver(std::string_view database) {
    if (database.empty() || endsWithOdb(database)) return DriverKind::Local;
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(std::string(database)), error))
        return DriverKind::Local;
    return DriverKind::Oci;
}

}  // namespace orv::oci
