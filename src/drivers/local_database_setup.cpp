/*
 * Turns the "BASE LOCAL" settings into local database options, either registering them as the
 * default database or using them to build a demo database at another path. LocalDatabaseJobs opens
 * a background job queue on the default that is registered when it is constructed.
 */
#include "drivers/local_database_setup.h"

#include "config/program_folder.h"
#include "config/settings_store.h"
#include "localdb/session/job_queue.h"
#include "localdb/session/local_database.h"

namespace orv::drivers {

namespace {

localdb::LocalDatabaseOptions localDatabaseOptions(const config::LocalDatabaseSettings& settings) {
    localdb::LocalDatabaseOptions options;
    options.path = settings.databaseFilePath().toStdString();
    options.demoScript = config::ProgramFolder::file(QStringLiteral("Datos/demo.sql")).toStdString();
    // Only these three accounts get initial passwords from the settings.
    options.initialPasswords = {{"SYS", settings.sysPassword.toStdString()},
                                {"SYSTEM", settings.systemPassword.toStdString()},
                                {"SCOTT", settings.scottPassword.toStdString()}};
    return options;
}

}  // namespace

void useLocalDatabase(const config::LocalDatabaseSettings& settings) {
    localdb::setDefaultDatabase(localDatabaseOptions(settings));
}

void useConfiguredLocalDatabase() {
    useLocalDatabase(config::SettingsStore().loadLocalDatabase());
}

std::string defaultLocalDatabasePath() {
    return localdb::defaultDatabase().path;
}

void createDemoDatabase(const config::LocalDatabaseSettings& settings, const std::string& path) {
    localdb::LocalDatabaseOptions options = localDatabaseOptions(settings);
    // Everything but the file comes from the settings.
    options.path = path;
    localdb::createDemoDatabase(options);
}

LocalDatabaseJobs::LocalDatabaseJobs() {
    // The default is read once here, so useLocalDatabase must run first; a later change does not
    // move a running queue.
    const localdb::LocalDatabaseOptions options = localdb::defaultDatabase();
    queue_ = std::make_unique<localdb::BackgroundJobQueue>(options.path, options.busyTimeoutMs);
}

// Defaulted here, where BackgroundJobQueue is a complete type, as the unique_ptr destructor
// requires.
LocalDatabaseJobs::~LocalDatabaseJobs() = default;

}  // namespace orv::drivers
