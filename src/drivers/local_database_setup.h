#pragma once

#include <memory>
#include <string>

#include "config/settings.h"

namespace orv::localdb {
class BackgroundJobQueue;
}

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

// While it lives, the jobs of the default local database run on their
// schedule in the background (checked every few seconds); its destruction
// waits for the job running then, so it goes before the program exits.
class LocalDatabaseJobs {
  public:
    LocalDatabaseJobs();
    ~LocalDatabaseJobs();
    LocalDatabaseJobs(const LocalDatabaseJobs&) = delete;
    LocalDatabaseJobs& operator=(const LocalDatabaseJobs&) = delete;

  private:
    std::unique_ptr<localdb::BackgroundJobQueue> queue_;
};

}  // namespace orv::drivers
