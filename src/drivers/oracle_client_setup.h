#pragma once

namespace orv::drivers {

// Reads the Oracle client keys of "CONF.ORACLE" from the settings file and
// hands them to the OCI driver: the folder it loads the client library from
// first, the text limit of CLOB cells and the time-out of one call.
void useConfiguredOracleClient();

}  // namespace orv::drivers
