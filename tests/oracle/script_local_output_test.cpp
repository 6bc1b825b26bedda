// The script runner over the local database: DBMS_OUTPUT lines of a block
// reach the output once SET SERVEROUTPUT ON is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "localdb/session/local_database.h"
#include "oracle/script.h"
#include "oracle/session.h"

namespace orv::oracle {
namespace {

namespace fs = std::filesystem;

// Runs a SET SERVEROUTPUT ON script holding an anonymous block against a local database file in a
// fresh temporary folder, logged on as SYSTEM, and checks that the DBMS_OUTPUT lines and the
// block's feedback close the script output.
TEST(ScriptOnTheLocalDatabase, ShowsDbmsOutputLines) {
    std::random_device random;
    // Two random numbers in the folder name keep repeated or parallel runs from sharing one
    // database folder.
    const fs::path folder = fs::temp_directory_path() /
                            ("orvane-script-output-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(folder);
    localdb::LocalDatabaseOptions options;
    // The logon below uses the SYSTEM password given here.
    options.initialPasswords = {{"SYS", "clave_sys"}, {"SYSTEM", "clave_system"}};
    localdb::setDefaultDatabase(options);
    {
        // The session lives in this inner scope so it is gone before the folder is removed.
        Session session;
        session.setLogonUsername("system");
        session.setLogonPassword("clave_system");
        // The database file sits inside the temporary folder, so removing the folder at the end
        // disposes of it.
        session.setLogonDatabase((folder / "prueba.odb").string());
        session.logOn();
        Script script(&session);
        script.lines() = {"SET SERVEROUTPUT ON",
                          "DECLARE",
                          "  total NUMBER := 0;",
                          "BEGIN",
                          "  FOR i IN 1 .. 3 LOOP",
                          "    total := total + i;",
                          "    DBMS_OUTPUT.PUT_LINE('i = ' || i);",
                          "  END LOOP;",
                          "  DBMS_OUTPUT.PUT_LINE('total ' || total);",
                          "END;",
                          "/"};
        script.execute();
        EXPECT_EQ(script.errorCount(), 0) << script.errorMessage();
        const std::vector<std::string>& out = script.output();
        // The loop adds 1 + 2 + 3, which gives "total 6".
        const std::vector<std::string> expected = {
            "i = 1", "i = 2", "i = 3", "total 6", "", "Procedimiento PL/SQL terminado correctamente.", ""};
        // Only the tail is compared, because the echoed SET command and block text come before it.
        ASSERT_GE(out.size(), expected.size());
        EXPECT_EQ(
            std::vector<std::string>(out.end() - static_cast<std::ptrdiff_t>(expected.size()), out.end()),
            expected);
        session.logOff();
    }
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing out of the test.
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace orv::oracle
