#pragma once

#include "config/settings.h"
#include "localdb/session/local_database.h"

namespace orv::config {

// The engine options that the "BASE LOCAL" settings give: the database file,
// the demo script "Datos/demo.sql" of the program folder, and the initial
// passwords of the demo accounts.
localdb::LocalDatabaseOptions localDatabaseOptions(const LocalDatabaseSettings& settings);

// Reads "BASE LOCAL" from the settings file and makes it the database that an
// empty database name means.
void useConfiguredLocalDatabase();

}  // namespace orv::config
