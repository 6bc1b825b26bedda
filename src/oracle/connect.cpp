#include "localdb/session/local_database.h"
#include "oci/driver_choice.h"
#include "oci/oci_connection.h"
#include "oracle/connection.h"

namespace orv::oracle {

// The database name chooses the driver: a local database (the default one or
// a file) or an Oracle server through the OCI driver.
std::unique_ptr<Connection> openConnection(const LogonParams& params) {
    if (oci::chooseDriver(params.database) == oci::DriverKind::Oci) return oci::connect(params);
    return localdb::connect(params);
}

}  // namespace orv::oracle
