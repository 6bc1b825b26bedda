/*
 * Keeps one process-wide DriverOptions behind a mutex. Setting replaces it whole and reading
 * returns a copy, so no reader sees a half-written set.
 */
#include "oci/driver_options.h"

#include <mutex>

namespace orv::oci {

namespace {
std::mutex& optionsMutex() {
    static std::mutex mutex;
    return mutex;
}
DriverOptions& storedOptions() {
    static DriverOptions options;
    return options;
}
}  // namespace

void setDriverOptions(DriverOptions options) {
    std::lock_guard lock(optionsMutex());
    storedOptions() = std::move(options);
}

DriverOptions driverOptions() {
    std::lock_guard lock(optionsMutex());
    return storedOptions();
}

}  // namespace orv::oci
