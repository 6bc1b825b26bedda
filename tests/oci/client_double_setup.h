#pragma once

#include "client_double/client_double_control.h"

namespace orv::oci::testing {

// The controls of the client-library double, loaded through the driver's own
// loader (ORVANE_ORACLE_CLIENT points at its folder) and answering from the
// local database engine of this process.
struct ClientDouble {
    void (*setDatabase)(const char*) = nullptr;
    void (*blockNextFetch)() = nullptr;
    void (*waitUntilBlocked)() = nullptr;
    int (*liveHandles)() = nullptr;
    void (*expirePassword)(const char*) = nullptr;
};

const ClientDouble& clientDouble();

}  // namespace orv::oci::testing
