/*
 * Decides whether a logon's database name names a local file that does not exist yet, so the user
 * can be asked before the logon creates it. The name is trimmed and server Easy Connect names are
 * set aside. Only names ending in ".odb" or holding a slash or backslash are looked up on disk. A
 * missing file is reported as an absolute, normalised path and turned into an OK/Cancel question
 * through the Dialogs service.
 */
#include "shell/logic/missing_database.h"

#include <cctype>
#include <filesystem>

#include "shell/logic/dialogs.h"

namespace orv::shell {

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // Both ends are cut; a text of only blanks gives the empty string.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool endsWithOdb(const std::string& name) {
    // The last four characters are lowered one byte at a time, so "DATA.ODB" matches.
    if (name.size() < 4) return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".odb";
}

// An Easy Connect name of a server ("//host/service", "host:1521/service").
bool isEasyConnect(const std::string& name) {
    if (name.rfind("//", 0) == 0) return true;
    const auto colon = name.find(':');
    if (colon == std::string::npos) return false;
    std::size_t digits = colon + 1;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    // "host:1521/svc" has digits after the colon and then a slash, so it is true. "C:/data/x.odb"
    // is false because no digit follows the colon, and "host:/svc" is false because at least one
    // digit is required.
    return digits > colon + 1 && digits < name.size() && name[digits] == '/';
}

}  // namespace

std::optional<std::string> missingLocalDatabaseFile(const std::string& database) {
    const std::string name = trimmed(database);
    // An Easy Connect-looking name that ends in ".odb" still goes on to be checked as a file.
    if (name.empty() || (isEasyConnect(name) && !endsWithOdb(name))) return std::nullopt;
    const bool isFileName = endsWithOdb(name) || name.find_first_of("/\\") != std::string::npos;
    if (!isFileName) return std::nullopt;
    std::error_code error;
    // With the error_code overload a status error also gives false, so the name falls through and
    // is asked about.
    if (fs::exists(name, error)) return std::nullopt;
    const fs::path absolute = fs::absolute(name, error);
    // When absolute fails, the name is normalised as given; for example, "dir/../x.odb" becomes
    // "x.odb".
    return (error ? fs::path(name) : absolute).lexically_normal().string();
}

std::string createDatabaseQuestion(const std::string& path) {
    return "La base de datos " + path + " no existe. \u00BFCrearla?";
}

bool confirmDatabaseCreation(const std::string& database) {
    const std::optional<std::string> missing = missingLocalDatabaseFile(database);
    if (!missing) return true;
    return dialogs().confirm(QString::fromUtf8(kApplicationTitle),
                             QString::fromStdString(createDatabaseQuestion(*missing)), ConfirmIcon::Question);
}

}  // namespace orv::shell
