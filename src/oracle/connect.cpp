#include <atomic>
#include <stdexcept>

#include "oracle/connection_opener.h"

namespace orv::oracle {

namespace {

// Set once at start-up; sessions read it from their worker threads.
std::atomic<ConnectionOpener> installedOpener{nullptr};

}  // namespace

void setConnectionOpener(ConnectionOpener opener) {
    installedOpener.store(opener);
}

std::unique_ptr<Connection> openConnection(const LogonParams& params) {
    ConnectionOpener opener = installedOpener.load();
    if (!opener) throw std::logic_error("no database driver is installed");
    return opener(params);
}

}  // namespace orv::oracle
