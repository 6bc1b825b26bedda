#pragma once

#include <memory>
#include <string>
#include <vector>

#include "oracle/result_set.h"

namespace orv::oracle {
class Session;
}

namespace orv::browser {

// The six queries of the session-information window, in the order it runs
// them, one SQL line per entry.
std::vector<std::string> versionQuery();
std::vector<std::string> userDataBlock();  // PL/SQL block with the five outputs below
std::vector<std::string> sessionIdQuery();
std::vector<std::string> rolesQuery();
std::vector<std::string> privilegesQuery();
std::vector<std::string> limitsQuery();

// The output variables of userDataBlock(), in label order.
const std::vector<std::string>& userDataVariables();

// Captions of the three grids with their row counts.
std::string rolesCaption(std::size_t count);
std::string privilegesCaption(std::size_t count);
std::string limitsCaption(std::size_t count);

// Everything the window shows about the session.
struct SessionInformation {
    std::string version;                // VERSION
    std::vector<std::string> userData;  // USUARIO, ID_USUARIO, TABLESPACE_DEF, TABLESPACE_TEMP, CREADO
    std::string sessionId;              // ID_SESION
    std::shared_ptr<const oracle::ResultSet> roles;       // ROLES
    std::shared_ptr<const oracle::ResultSet> privileges;  // PRIVILEGE
    std::shared_ptr<const oracle::ResultSet> limits;      // RECURSO, LIMITACION
};

// Runs the six queries on the session in order; a database error stops at
// the failing query and is thrown (OracleError).
SessionInformation loadSessionInformation(oracle::Session& session);
// The same into `info`, which keeps what the queries before a failure gave.
void loadSessionInformation(oracle::Session& session, SessionInformation& info);

}  // namespace orv::browser
