#pragma once

#include <memory>
#include <string>
#include <vector>

#include "oci/oci_api.h"

namespace orv::oci {

// The entry points of a loaded client library.
struct ClientFunctions {
    OCIClientVersionFn clientVersion = nullptr;
    OCIEnvNlsCreateFn envNlsCreate = nullptr;
    OCIHandleAllocFn handleAlloc = nullptr;
    OCIHandleFreeFn handleFree = nullptr;
    OCIDescriptorAllocFn descriptorAlloc = nullptr;
    OCIDescriptorFreeFn descriptorFree = nullptr;
    OCIAttrGetFn attrGet = nullptr;
    OCIAttrSetFn attrSet = nullptr;
    OCIParamGetFn paramGet = nullptr;
    OCIErrorGetFn errorGet = nullptr;
    OCIServerAttachFn serverAttach = nullptr;
    OCIServerDetachFn serverDetach = nullptr;
    OCISessionBeginFn sessionBegin = nullptr;
    OCISessionEndFn sessionEnd = nullptr;
    OCIStmtPrepare2Fn stmtPrepare2 = nullptr;
    OCIStmtReleaseFn stmtRelease = nullptr;
    OCIStmtExecuteFn stmtExecute = nullptr;
    OCIStmtFetch2Fn stmtFetch2 = nullptr;
    OCIDefineByPosFn defineByPos = nullptr;
    OCIBindByNameFn bindByName = nullptr;
    OCITransCommitFn transCommit = nullptr;
    OCITransRollbackFn transRollback = nullptr;
    OCIBreakFn breakCall = nullptr;
    OCILobGetLength2Fn lobGetLength2 = nullptr;
    // Optional: nullptr when the client lacks them.
    OCIResetFn reset = nullptr;
    OCIPasswordChangeFn passwordChange = nullptr;

    int majorVersion = 0;
    int minorVersion = 0;
    std::string path;  // the file loaded
};

// Where the client library is looked for, in this order.
struct ClientSearch {
    std::string configuredDirectory;   // "CONF.ORACLE"/"DirectorioCliente" of Orvane2.ini
    std::string environmentDirectory;  // ORVANE_ORACLE_CLIENT
    std::string programDirectory;      // the folder of the running program
    std::string oracleHome;            // ORACLE_HOME (its lib folder is searched)
};

// One file name to try to load, and the place it stands for in messages.
struct ClientCandidate {
    std::string place;  // "directorio configurado en Orvane2.ini", "ruta de búsqueda del sistema", ...
    std::string file;   // a full path, or a bare name the system loader searches for
};

// One failed attempt: the candidate and the system loader's reason.
struct LoadAttempt {
    ClientCandidate candidate;
    std::string error;
};

// The names of the client library, the unversioned one first.
const std::vector<std::string>& clientLibraryNames();

// Every file to try, in search order; places whose directory is not given are left out.
std::vector<ClientCandidate> clientCandidates(const ClientSearch& search);

// The message for a client that could not be loaded: the library, every
// place tried with the reason it failed there, the places left unset, and
// what to install.
std::string clientNotFoundMessage(const ClientSearch& search, const std::vector<LoadAttempt>& attempts);

// Sets the directory configured in the settings file (start-up of the
// program); an empty text means none.
void setConfiguredClientDirectory(std::string directory);

// The search as this process sees it: the configured directory, the
// environment variables and the program's folder.
ClientSearch processClientSearch();

// Loads the first candidate of the search that loads, every time it is
// called; errors as loadClient.
std::unique_ptr<ClientFunctions> loadClientFrom(const ClientSearch& search);

// Loads the client library once per process (later calls return the same
// functions). Throws oracle::OracleError with clientNotFoundMessage when no
// candidate loads, or a message naming the file when the file loaded is not a
// usable client (a missing entry point, too old a version). A failed load is
// tried again on the next call.
const ClientFunctions& loadClient();

}  // namespace orv::oci
