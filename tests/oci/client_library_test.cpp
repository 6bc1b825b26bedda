// Finding and loading Oracle's client library.
#include "oci/client_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "oracle/oracle_error.h"

namespace orv::oci {
namespace {

namespace fs = std::filesystem;

// Each of the five places supplies every library name in turn, so place k starts at index k times
// the number of names. The system's search path comes fourth and takes bare names, and the Oracle
// home's names sit under its lib folder, the fourth of them being the versioned one. An empty
// search still yields the bare names.
TEST(ClientSearch, PlacesInOrderEachWithEveryName) {
    ClientSearch search{"/conf", "/env", "/prog", "/oracle"};
    std::vector<ClientCandidate> candidates = clientCandidates(search);
    const std::size_t names = clientLibraryNames().size();
    ASSERT_EQ(candidates.size(), 5 * names);
    EXPECT_EQ(candidates[0].file, "/conf/libclntsh.so");
    EXPECT_EQ(candidates[names].file, "/env/libclntsh.so");
    EXPECT_EQ(candidates[2 * names].file, "/prog/libclntsh.so");
    EXPECT_EQ(candidates[3 * names].file, "libclntsh.so");  // the system's search path
    EXPECT_EQ(candidates[4 * names].file, "/oracle/lib/libclntsh.so");
    EXPECT_EQ(candidates[4 * names + 3].file, "/oracle/lib/libclntsh.so.19.1");
    EXPECT_EQ(clientCandidates(ClientSearch{}).size(), names);  // only the system's search path
}

// The error has to list every place tried, each with its own reason, and to name the places left
// unset: here the environment variable and the Oracle home.
TEST(ClientSearch, AMissingClientNamesEveryPlaceAndTheReason) {
    // The system's loader answers a bare name with a library already loaded.
    if (dlopen("libclntsh.so", RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << "a client library is loaded in this process already";
    fs::path dir = fs::temp_directory_path() / "orvane-no-client";
    fs::create_directories(dir);
    // Text bytes under the library's name make the loader reject this file as too short instead of
    // missing, which is the reason the message must show for it.
    std::ofstream(dir / "libclntsh.so") << "not a library";
    try {
        loadClientFrom(ClientSearch{dir.string(), "", "/no/existe", ""});
        FAIL() << "loaded";
    } catch (const oracle::OracleError& e) {
        const std::string& m = e.message();
        EXPECT_NE(m.find("No se ha podido cargar el cliente de Oracle (libclntsh.so)"), std::string::npos)
            << m;
        EXPECT_NE(m.find("Orvane2.ini"), std::string::npos) << m;
        EXPECT_NE(m.find("carpeta del programa: /no/existe/libclntsh.so"), std::string::npos) << m;
        EXPECT_NE(m.find("ruta de búsqueda del sistema"), std::string::npos) << m;
        // The broken file's own reason, not the "no such file" of the other names.
        EXPECT_NE(m.find((dir / "libclntsh.so").string() + ": file too short"), std::string::npos) << m;
        EXPECT_NE(m.find("Sin definir: ORVANE_ORACLE_CLIENT, ORACLE_HOME."), std::string::npos) << m;
        EXPECT_NE(m.find("Instant Client"), std::string::npos) << m;
    }
    fs::remove_all(dir);
}

// Loads the double straight from its build folder, skipping the environment and the system path;
// the double reports major version 19 and its full file path.
TEST(ClientSearch, TheDoubleLoadsWithItsVersion) {
    std::unique_ptr<ClientFunctions> client =
        loadClientFrom(ClientSearch{ORVANE_TEST_CLIENT_DIR, "", "", ""});
    EXPECT_EQ(client->majorVersion, 19);
    EXPECT_EQ(client->path, std::string(ORVANE_TEST_CLIENT_DIR) + "/libclntsh.so");
    EXPECT_NE(client->reset, nullptr);
}

}  // namespace
}  // namespace orv::oci
