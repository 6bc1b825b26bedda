#pragma once

#include <functional>
#include <optional>
#include <string>

#include "oracle/connection.h"

namespace orv::oci {

// Settings of the OCI driver that the program sets at start-up.
struct DriverOptions {
    // Rows fetched per round trip (and prefetched).
    unsigned fetchArraySize = 256;
    // The bytes of a CLOB/NCLOB's text a result cell holds (at most 65534).
    unsigned lobTextLimit = 32768;
    // The longest a single call to the server may take, in ms; 0: no limit.
    unsigned callTimeoutMs = 0;
    // Asked for a new password when the server answers ORA-28001 (expired);
    // nullopt gives up and the logon fails with that error.
    std::function<std::optional<std::string>(const oracle::LogonParams&)> newPasswordForExpired;
};

void setDriverOptions(DriverOptions options);
DriverOptions driverOptions();

}  // namespace orv::oci
