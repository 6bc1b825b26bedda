#include "localdb/session/local_database.h"
#include "oracle/connection.h"

namespace orv::oracle {

// Every database name reaches the local engine for now: the empty name is the
// default local database, anything else the path of a local database file. A
// driver for Oracle servers would be chosen here by the form of the name.
std::unique_ptr<Connection> openConnection(const LogonParams& params) {
    return localdb::connect(params);
}

}  // namespace orv::oracle
