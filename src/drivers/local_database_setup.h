#pragma once

#include <string>

#include "config/settings.h"

namespace orv::drivers {

// Makes the local database of the "BASE LOCAL" settings the database that an
// empty database name means: its file, the demo script "Datos/demo.sql" of
// the program folder that creates it on first use, and the initial
// passwords of the demo accounts.
void useLocalDatabase(const config::LocalDatabaseSettings& settings);

// The same with "BASE LOCAL" as the settings file holds it.
void useConfiguredLocalDatabase();

// The file of the database that an empty database name means.
std::string defaultLocalDatabasePath();

// Creates a new demo database at path with the demo script and the initial
// passwords of the settings. Throws OracleError when the file exists or the
// script fails.
void createDemoDatabase(const config::LocalDatabaseSettings& settings, const std::string& path);

}  // namespace orv::drivers
