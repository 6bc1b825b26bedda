/*
 * Copies the stored Oracle client settings into the OCI driver: the client library folder, then
 * the CLOB text limit and the call time-out, laid over its current options.
 */
#include "drivers/oracle_client_setup.h"

#include "config/settings_store.h"
#include "oci/client_library.h"
#include "oci/driver_options.h"

namespace orv::drivers {

void useConfiguredOracleClient() {
    config::OracleClientSettings settings = config::SettingsStore().loadOracleClient();
    oci::setConfiguredClientDirectory(settings.clientDirectory.toStdString());
    // Starting from the current options keeps every field that is not set here.
    oci::DriverOptions options = oci::driverOptions();
    options.lobTextLimit = static_cast<unsigned>(settings.lobTextLimit);
    // Seconds become milliseconds, so 30 gives 30000.
    options.callTimeoutMs = static_cast<unsigned>(settings.callTimeoutSeconds) * 1000u;
    oci::setDriverOptions(std::move(options));
}

}  // namespace orv::drivers
