// orvane-cli: runs SQL on a database with the same access layer and execution
// rules as Orvane's session windows, for shells, build scripts and pipelines.
#include <QCoreApplication>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/cli_options.h"
#include "cli/cli_runner.h"
#include "config/settings_store.h"
#include "drivers/local_database_setup.h"
#include "drivers/open_connection.h"
#include "drivers/oracle_client_setup.h"
#include "oracle/oracle_error.h"

using namespace orv;

int main(int argc, char* argv[]) {
    // The core application is enough here: this program opens no window.
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);

    cli::CliOptions options;
    try {
        // A parse error exits with the usage status and a pointer to --help, before any driver is
        // touched.
        options = cli::parseCliOptions(args);
    } catch (const cli::UsageError& e) {
        std::cerr << "orvane-cli: " << e.message << "\n(orvane-cli --help muestra el uso)\n";
        return cli::kExitUsage;
    }
    // Help is printed and the program exits before any driver or database setup.
    if (options.help) {
        std::cout << cli::cliHelpText();
        return cli::kExitOk;
    }

    try {
        // The drivers are installed before the local database and the Oracle client are
        // configured. An OracleError from any of these steps, or from making the demo database,
        // ends the program with the failure status.
        drivers::installDrivers();
        drivers::useConfiguredLocalDatabase();
        drivers::useConfiguredOracleClient();
        // --create-demo builds the demo database at the given path from the stored local-database
        // settings, then exits without logging on.
        if (options.createDemo) {
            drivers::createDemoDatabase(config::SettingsStore().loadLocalDatabase(), *options.createDemo);
            std::cout << "Base de datos de demostración creada en " << *options.createDemo << "\n";
            return cli::kExitOk;
        }
    } catch (const oracle::OracleError& e) {
        std::cerr << "orvane-cli: " << e.message() << "\n";
        return cli::kExitFailure;
    }

    // jobs lives until runCli has returned.
    drivers::LocalDatabaseJobs jobs;
    return cli::runCli(options, std::cin, std::cout, std::cerr);
}
