#pragma once

#include <memory>

#include "oracle/connection.h"

namespace orv::drivers {

// Opens a connection with the driver that the database name chooses: empty,
// an existing file or a name ending in ".odb" selects the local database
// engine; anything else is an Oracle connect string for the OCI driver.
std::unique_ptr<oracle::Connection> openConnection(const oracle::LogonParams& params);

// Makes openConnection the way the access layer opens its connections. The
// program's start-up calls it once, before the first logon.
void installDrivers();

}  // namespace orv::drivers
