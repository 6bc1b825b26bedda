#pragma once

#include <map>
#include <memory>
#include <string>

#include "oracle/connection.h"

namespace orv::localdb {

// Where the default local database lives and how it is created on first use.
struct LocalDatabaseOptions {
    std::string path;        // the database file
    std::string demoScript;  // the file of the SQL script that fills a new database (empty: none)
    // Initial passwords of the accounts the demo script creates, by user name
    // ("SYS", "SYSTEM", "SCOTT"). They come from a setting; none is built in.
    std::map<std::string, std::string> initialPasswords;
    // How long a write waits for another session's lock before failing with
    // ORA-00054, in milliseconds.
    int busyTimeoutMs = 5000;
};

// Sets the database that an empty database name means. The file is created
// from options.demoScript the first time a connection asks for it.
void setDefaultDatabase(LocalDatabaseOptions options);

// The options last given to setDefaultDatabase.
LocalDatabaseOptions defaultDatabase();

// Logs on to a local database: params.database empty means the default
// database, otherwise it is the path of a local database file. A file that does
// not exist yet is created as createDemoDatabase does, with the default
// database's script and initial passwords. Every session waits the default
// options' busyTimeoutMs for another session's lock. Throws OracleError:
// ORA-01017 for a wrong user or password (the same whether the user exists or
// not), ORA-01031 for SYSDBA/SYSOPER by a user other than SYS, ORA-01507 for a
// file that is not a local database, ORA-16000 for a read-only file, ORA-00054
// for a file another program holds locked, ORA-01157 for a file that cannot be
// opened.
std::unique_ptr<oracle::Connection> connect(const oracle::LogonParams& params);

// Creates a new database at options.path and runs the script of
// options.demoScript on it as SYS, with the initial passwords substituted for
// the placeholders &SYS_PASSWORD, &SYSTEM_PASSWORD, &SCOTT_PASSWORD (any
// &<USER>_PASSWORD). The file appears only once the script has run to its
// end. Throws OracleError when the file exists or the script fails.
void createDemoDatabase(const LocalDatabaseOptions& options);

}  // namespace orv::localdb
