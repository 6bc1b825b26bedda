#pragma once

#include <string_view>

namespace orv::oci {

enum class DriverKind { Local, Oci };

// The driver a database name asks for: the empty name is the default local
// database; an existing file or a name ending in ".odb" (any case) is a local
// database file; anything else is an Oracle connect string (an Easy Connect
// address, a TNS alias or a connect descriptor) for the OCI driver.
DriverKind chooseDriver(std::string_view database);

}  // namespace orv::oci
