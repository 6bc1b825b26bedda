/*
 * Points the driver's own client loader at the double's build folder, takes the library that
 * loader opened and connects it to the local database engine, then gives tests the double's
 * control functions. clientDouble does this once, on its first call, through a function-local
 * static, so the environment variable is set and the server installed before any test uses a
 * control.
 */
#include "client_double_setup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "localdb/session/local_database.h"
#include "oci/client_library.h"

namespace orv::oci::testing {

namespace {

// Looks up a C entry point by name and casts it to the given function type; a missing symbol
// throws instead of returning null, so each control that load fills in is set.
template <class Fn>
Fn symbol(void* library, const char* name) {
    auto fn = reinterpret_cast<Fn>(dlsym(library, name));
    if (!fn) throw std::runtime_error(std::string("the client double lacks ") + name);
    return fn;
}

ClientDouble load() {
    setenv("ORVANE_ORACLE_CLIENT", ORVANE_TEST_CLIENT_DIR, 1);
    const ClientFunctions& client = loadClient();
    // RTLD_NOLOAD gives a handle only to a library already in the process, so this reaches the
    // very copy that loadClient opened and opens no second one.
    void* library = dlopen(client.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) throw std::runtime_error("the driver did not load the client double: " + client.path);
    symbol<void (*)(OrvaneDoubleServer)>(library, "OrvaneDoubleSetServer")(&localdb::connect);
    ClientDouble controls;
    controls.setDatabase = symbol<void (*)(const char*)>(library, "OrvaneDoubleSetDatabase");
    controls.blockNextFetch = symbol<void (*)()>(library, "OrvaneDoubleBlockNextFetch");
    controls.waitUntilBlocked = symbol<void (*)()>(library, "OrvaneDoubleWaitUntilBlocked");
    controls.liveHandles = symbol<int (*)()>(library, "OrvaneDoubleLiveHandles");
    controls.expirePassword = symbol<void (*)(const char*)>(library, "OrvaneDoubleExpirePassword");
    return controls;
}

}  // namespace

const ClientDouble& clientDouble() {
    static const ClientDouble controls = load();
    return controls;
}

}  // namespace orv::oci::testing
