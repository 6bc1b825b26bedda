/*
 * Builds the local database engine options from the "BASE LOCAL" settings and installs them as the
 * default database, reading the settings file once per call to useConfiguredLocalDatabase().
 */
#include "config/local_database_setup.h"

#include "config/program_folder.h"
#include "config/settings_store.h"

namespace orv::config {

localdb::LocalDatabaseOptions localDatabaseOptions(const LocalDatabaseSettings& settings) {
    localdb::LocalDatabaseOptions options;
    options.path = settings.databaseFilePath().toStdString();
    options.demoScript = ProgramFolder::file(QStringLiteral("Datos/demo.sql")).toStdString();
    // Each demo account gets its password from the settings, or the built-in default when its key
    // is missing.
    options.initialPasswords = {{"SYS", settings.sysPassword.toStdString()},
                                {"SYSTEM", settings.systemPassword.toStdString()},
                                {"SCOTT", settings.scottPassword.toStdString()}};
    return options;
}

void useConfiguredLocalDatabase() {
    localdb::setDefaultDatabase(localDatabaseOptions(SettingsStore().loadLocalDatabase()));
}

}  // namespace orv::config
