#pragma once

#include <memory>

#include "oracle/connection.h"

namespace orv::oracle {

// How openConnection opens connections. The access layer knows no driver of
// its own: the program's start-up installs the opener (drivers::installDrivers,
// which chooses the driver by the database name) before the first logon.
// Until one is installed, openConnection throws std::logic_error.
using ConnectionOpener = std::unique_ptr<Connection> (*)(const LogonParams& params);
void setConnectionOpener(ConnectionOpener opener);

}  // namespace orv::oracle
