#pragma once

// A logon to a local database file that does not exist creates it. A typo in
// the logon's database field must not do that silently: such a name is found
// here and the user is asked first.
#include <optional>
#include <string>

namespace orv::shell {

// The absolute path of the local database file that a logon's database name
// names when that file does not exist yet; nothing for the empty name (the
// default database, made on first use), for an existing file, and for a name
// that is no file name (neither ending in ".odb" nor holding a path
// separator) or is a server's Easy Connect name ("host:1521/service",
// "//host/service").
std::optional<std::string> missingLocalDatabaseFile(const std::string& database);

// "La base de datos <path> no existe. ¿Crearla?"
std::string createDatabaseQuestion(const std::string& path);

// Asks that question when the name is such a missing file; true when the
// logon may go on (nothing to ask, or the user agreed).
bool confirmDatabaseCreation(const std::string& database);

}  // namespace orv::shell
