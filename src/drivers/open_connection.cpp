/*
 * Routes each logon to one of two drivers by what oci::chooseDriver says of the database name, and
 * installs that routing as the access layer's connection opener.
 */
#include "drivers/open_connection.h"

#include "localdb/session/local_database.h"
#include "oci/driver_choice.h"
#include "oci/oci_connection.h"
#include "oracle/connection_opener.h"

namespace orv::drivers {

std::unique_ptr<oracle::Connection> openConnection(const oracle::LogonParams& params) {
    // Every kind other than Oci falls back to the local database engine.
    if (oci::chooseDriver(params.database) == oci::DriverKind::Oci) return oci::connect(params);
    return localdb::connect(params);
}

void installDrivers() {
    oracle::setConnectionOpener(&openConnection);
}

}  // namespace orv::drivers
