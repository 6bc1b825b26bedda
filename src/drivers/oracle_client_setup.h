#pragma once

namespace orv::drivers {

// Reads the Oracle client keys of "CONF.ORACLE" from the settings file and
// hands them to the OCI driver: the folder it loads the client library from
// first, and the text limit of CLOB cells.
void useConfiguredOracleClient();

}  // namespace orv::drivers
