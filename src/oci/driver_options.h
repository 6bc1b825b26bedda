#pragma once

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
};

void setDriverOptions(DriverOptions options);
DriverOptions driverOptions();

}  // namespace orv::oci
