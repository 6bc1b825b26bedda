/*
 * Finds the Oracle client shared library at run time, opens it with dlopen and binds its OCI entry
 * points into a ClientFunctions table. processClientSearch gathers the places to look: the
 * configured directory, ORVANE_ORACLE_CLIENT, the program's folder and ORACLE_HOME.
 * clientCandidates turns those places into an ordered list of files. loadClientFrom tries each
 * file in turn, preloading companion libraries from its folder, and stops at the first one that
 * opens. loadClient caches that result for the process, under the mutex that
 * setConfiguredClientDirectory also takes.
 */
#include "oci/client_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "oracle/oracle_error.h"

namespace orv::oci {

namespace {

namespace fs = std::filesystem;

// loadClientFrom refuses a library whose clientVersion reports a major number below this.
constexpr int kMinimumMajorVersion = 11;

// A function-local static, so the mutex exists on first use whatever the order of static
// initialisation; it guards configuredDirectory and the cached client in loadClient.
std::mutex& loadMutex() {
    static std::mutex mutex;
    return mutex;
}

// Written by setConfiguredClientDirectory and read by processClientSearch, each time under
// loadMutex; empty means no directory is configured.
std::string& configuredDirectory() {
    static std::string directory;
    return directory;
}

// An unset variable gives an empty string, which clientCandidates and clientNotFoundMessage treat
// as a place not given.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Reads the /proc/self/exe link, so this is Linux only; on any error the result is empty and the
// program's folder is not searched.
std::string programDirectory() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

// Adds one candidate per name in clientLibraryNames, in that order, each labelled with the place
// it came from.
void addDirectory(std::vector<ClientCandidate>& out, const std::string& place, const fs::path& dir) {
    for (const std::string& name : clientLibraryNames())
        out.push_back({place, (dir / name).string()});
}

// Instant Client's libclntsh finds its companions (libclntshcore, libnnz)
// through the loader's search path only; loading them first by full path
// from the same folder lets a folder outside that path work too.
void preloadCompanions(const fs::path& directory) {
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing; it is simply
    // skipped.
    if (!fs::is_directory(directory, error)) return;
    std::vector<fs::path> companions;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("libclntshcore.so", 0) == 0 || name.rfind("libnnz", 0) == 0)
            companions.push_back(entry);
    }
    // Sorting makes the order of the preloads the same on every run.
    std::sort(companions.begin(), companions.end());
    for (const fs::path& file : companions)
        dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);  // a failure shows when libclntsh itself loads
}

// Matches dlerror's text for a file that does not exist, so a reason about a file that was found
// but failed can be preferred.
bool isMissingFile(const std::string& error) {
    return error.find("No such file or directory") != std::string::npos;
}

template <class Fn>
bool resolve(void* handle, const char* name, Fn& target, std::vector<std::string>& missing, bool required) {
    // The result of dlsym is cast to the member's function-pointer type; an optional symbol that
    // is absent leaves the member null and is not reported.
    target = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!target && required) missing.emplace_back(name);
    return target != nullptr;
}

// Resolves the entry points of an opened library; the names of the missing
// required ones are returned.
std::vector<std::string> resolveAll(void* handle, ClientFunctions& f) {
    std::vector<std::string> missing;
    resolve(handle, "OCIClientVersion", f.clientVersion, missing, true);
    resolve(handle, "OCIEnvNlsCreate", f.envNlsCreate, missing, true);
    resolve(handle, "OCIHandleAlloc", f.handleAlloc, missing, true);
    resolve(handle, "OCIHandleFree", f.handleFree, missing, true);
    resolve(handle, "OCIDescriptorAlloc", f.descriptorAlloc, missing, true);
    resolve(handle, "OCIDescriptorFree", f.descriptorFree, missing, true);
    resolve(handle, "OCIAttrGet", f.attrGet, missing, true);
    resolve(handle, "OCIAttrSet", f.attrSet, missing, true);
    resolve(handle, "OCIParamGet", f.paramGet, missing, true);
    resolve(handle, "OCIErrorGet", f.errorGet, missing, true);
    resolve(handle, "OCIServerAttach", f.serverAttach, missing, true);
    resolve(handle, "OCIServerDetach", f.serverDetach, missing, true);
    resolve(handle, "OCISessionBegin", f.sessionBegin, missing, true);
    resolve(handle, "OCISessionEnd", f.sessionEnd, missing, true);
    resolve(handle, "OCIStmtPrepare2", f.stmtPrepare2, missing, true);
    resolve(handle, "OCIStmtRelease", f.stmtRelease, missing, true);
    resolve(handle, "OCIStmtExecute", f.stmtExecute, missing, true);
    resolve(handle, "OCIStmtFetch2", f.stmtFetch2, missing, true);
    resolve(handle, "OCIDefineByPos", f.defineByPos, missing, true);
    resolve(handle, "OCIBindByName", f.bindByName, missing, true);
    resolve(handle, "OCITransCommit", f.transCommit, missing, true);
    resolve(handle, "OCITransRollback", f.transRollback, missing, true);
    resolve(handle, "OCIBreak", f.breakCall, missing, true);
    resolve(handle, "OCILobGetLength2", f.lobGetLength2, missing, true);
    // OCIReset and OCIPasswordChange are optional, so these members may be null and callers must
    // test them before calling.
    resolve(handle, "OCIReset", f.reset, missing, false);
    resolve(handle, "OCIPasswordChange", f.passwordChange, missing, false);
    return missing;
}

// Built with error code 0; loadClientFrom throws this for a library that opened but is not usable.
oracle::OracleError unusableClient(const std::string& file, const std::string& reason) {
    return oracle::OracleError(0, "El fichero \"" + file +
                                      "\" no es un cliente de Oracle utilizable: " + reason +
                                      ". Instale Oracle Instant Client 19 o posterior (paquete Basic).");
}

}  // namespace

// The unversioned name comes first, then the versioned sonames from newest to oldest; every
// directory is tried in this order.
const std::vector<std::string>& clientLibraryNames() {
    static const std::vector<std::string> names = {
        "libclntsh.so",      "libclntsh.so.23.1", "libclntsh.so.21.1", "libclntsh.so.19.1",
        "libclntsh.so.18.1", "libclntsh.so.12.1", "libclntsh.so.11.1"};
    return names;
}

// Places in priority order: configured folder, environment variable, program folder, bare names
// for the loader's own search, and ORACLE_HOME/lib last; an empty setting adds nothing.
std::vector<ClientCandidate> clientCandidates(const ClientSearch& search) {
    std::vector<ClientCandidate> out;
    if (!search.configuredDirectory.empty())
        addDirectory(out, "directorio del cliente en Orvane2.ini (CONF.ORACLE, DirectorioCliente)",
                     search.configuredDirectory);
    if (!search.environmentDirectory.empty())
        addDirectory(out, "variable de entorno ORVANE_ORACLE_CLIENT", search.environmentDirectory);
    if (!search.programDirectory.empty()) addDirectory(out, "carpeta del programa", search.programDirectory);
    // Names without a slash make dlopen use LD_LIBRARY_PATH and the ldconfig cache.
    for (const std::string& name : clientLibraryNames())
        out.push_back({"ruta de búsqueda del sistema (LD_LIBRARY_PATH, ldconfig)", name});
    if (!search.oracleHome.empty()) addDirectory(out, "ORACLE_HOME", fs::path(search.oracleHome) / "lib");
    return out;
}

std::string clientNotFoundMessage(const ClientSearch& search, const std::vector<LoadAttempt>& attempts) {
    std::string message = "No se ha podido cargar el cliente de Oracle (libclntsh.so). Lugares probados:";
    // One line per place: the reason of the first attempt there that found a
    // file, else of its first attempt (a missing dependency names itself).
    std::vector<std::string> places;
    std::vector<const LoadAttempt*> shown;
    for (const LoadAttempt& a : attempts) {
        // The places are listed in the order their first attempt appears.
        auto it = std::find(places.begin(), places.end(), a.candidate.place);
        if (it == places.end()) {
            places.push_back(a.candidate.place);
            shown.push_back(&a);
        } else {
            const LoadAttempt*& current = shown[static_cast<std::size_t>(it - places.begin())];
            // For example, if libclntsh.so is missing in a folder but libclntsh.so.19.1 there
            // fails for lack of libaio, the libaio reason is the one shown.
            if (isMissingFile(current->error) && !isMissingFile(a.error)) current = &a;
        }
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        message += "\n  - " + places[i] + ": " + shown[i]->error;
    // Names each setting left empty, separated by commas, so the user sees which places were never
    // configured.
    std::string unset;
    if (search.configuredDirectory.empty()) unset += "DirectorioCliente (Orvane2.ini)";
    if (search.environmentDirectory.empty())
        unset += std::string(unset.empty() ? "" : ", ") + "ORVANE_ORACLE_CLIENT";
    if (search.oracleHome.empty()) unset += std::string(unset.empty() ? "" : ", ") + "ORACLE_HOME";
    if (!unset.empty()) message += "\nSin definir: " + unset + ".";
    message +=
        "\nInstale Oracle Instant Client (paquete Basic, 19 o posterior, y la biblioteca libaio del sistema) "
        "e "
        "indique su directorio en la configuración (DirectorioCliente), en la variable ORVANE_ORACLE_CLIENT "
        "o "
        "en LD_LIBRARY_PATH.";
    return message;
}

void setConfiguredClientDirectory(std::string directory) {
    // Only a load that has not happened yet sees the new value, because loadClient keeps the first
    // client it loaded.
    std::lock_guard lock(loadMutex());
    configuredDirectory() = std::move(directory);
}

ClientSearch processClientSearch() {
    ClientSearch search;
    {
        std::lock_guard lock(loadMutex());
        // Only the configured directory needs the lock; the environment and /proc are read fresh
        // on each call.
        search.configuredDirectory = configuredDirectory();
    }
    search.environmentDirectory = environmentValue("ORVANE_ORACLE_CLIENT");
    search.programDirectory = programDirectory();
    search.oracleHome = environmentValue("ORACLE_HOME");
    return search;
}

std::unique_ptr<ClientFunctions> loadClientFrom(const ClientSearch& search) {
    std::vector<LoadAttempt> attempts;
    std::string preloaded;
    for (const ClientCandidate& candidate : clientCandidates(search)) {
        fs::path file(candidate.file);
        // preloaded remembers the last folder handled, so companions are loaded once for each run
        // of candidates from the same folder; bare names have no parent and preload nothing.
        if (file.has_parent_path() && file.parent_path() != preloaded) {
            preloaded = file.parent_path().string();
            preloadCompanions(file.parent_path());
        }
        // Clears any earlier dlerror text, so the reason read after a failed dlopen belongs to
        // this call.
        dlerror();
        void* handle = dlopen(candidate.file.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* reason = dlerror();
            attempts.push_back({candidate, reason ? reason : "no se puede cargar"});
            // A file that does not open is recorded and the next candidate is tried.
            continue;
        }
        auto functions = std::make_unique<ClientFunctions>();
        std::vector<std::string> missing = resolveAll(handle, *functions);
        // A library that opens but lacks required functions ends the search with an error; later
        // candidates are not tried.
        if (!missing.empty()) {
            dlclose(handle);
            std::string names;
            for (const std::string& name : missing)
                names += (names.empty() ? "" : ", ") + name;
            throw unusableClient(candidate.file, "le faltan las funciones " + names);
        }
        sword major = 0, minor = 0, update = 0, patch = 0, port = 0;
        functions->clientVersion(&major, &minor, &update, &patch, &port);
        // For example, a client reporting 12.2 passes this check and one reporting 10.2 is
        // refused.
        if (major < kMinimumMajorVersion) {
            dlclose(handle);
            throw unusableClient(candidate.file, "es la versión " + std::to_string(major) + "." +
                                                     std::to_string(minor) + ", anterior a la " +
                                                     std::to_string(kMinimumMajorVersion));
        }
        functions->majorVersion = major;
        functions->minorVersion = minor;
        functions->path = candidate.file;
        // The handle is not kept, so the library stays loaded for the life of the process.
        return functions;
    }
    // Reached only when no candidate opened; the message lists every place that was tried.
    throw oracle::OracleError(0, clientNotFoundMessage(search, attempts));
}

// A successful load is cached and returned by every later call. A load that throws leaves loaded
// null, so the next call searches again.
const ClientFunctions& loadClient() {
    static std::unique_ptr<ClientFunctions> loaded;
    // The search is gathered before the lock is taken, because processClientSearch locks the same
    // non-recursive mutex and would deadlock if the lock were already held.
    ClientSearch search = processClientSearch();
    std::lock_guard lock(loadMutex());
    if (!loaded) loaded = loadClientFrom(search);
    return *loaded;
}

}  // namespace orv::oci
