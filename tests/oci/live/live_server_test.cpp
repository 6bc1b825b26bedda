// The OCI driver against a real Oracle server: runs when ORVANE_TEST_ORACLE
// holds "user/password@connect-string" and a client library can be loaded;
// reported as skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "oci/client_library.h"
#include "oracle/data_set.h"
#include "oracle/query.h"
#include "oracle/script.h"
#include "oracle/session.h"

namespace orv::oci {
namespace {

using oracle::BindVariable;
using oracle::DataSet;
using oracle::OracleError;
using oracle::Session;

// Each test gets a session logged on with the credentials parsed from ORVANE_TEST_ORACLE; an unset
// or malformed variable, or a client library that cannot be loaded, skips the test instead of
// failing it.
class OciLive : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* target = std::getenv("ORVANE_TEST_ORACLE");
        if (!target || !*target) GTEST_SKIP() << "ORVANE_TEST_ORACLE is not set";
        std::string text = target;
        // The first '/' ends the user and the last '@' starts the connect string, so the password
        // may hold either character: "scott/ti@ger@db" gives user scott, password ti@ger and
        // database db.
        std::size_t slash = text.find('/');
        std::size_t at = text.rfind('@');
        if (slash == std::string::npos || at == std::string::npos || at < slash)
            GTEST_SKIP() << "ORVANE_TEST_ORACLE is not user/password@connect-string";
        try {
            // Loading the client here first means a machine without a client library reports the
            // test as skipped instead of failing at logOn.
            loadClient();
        } catch (const OracleError& e) {
            GTEST_SKIP() << "no Oracle client: " << e.message();
        }
        session.setLogonUsername(text.substr(0, slash));
        session.setLogonPassword(text.substr(slash + 1, at - slash - 1));
        session.setLogonDatabase(text.substr(at + 1));
        session.logOn();
    }

    Session session;
};

// One row covers a NUMBER with a fraction, a non-ASCII VARCHAR2, a typed NULL, a DATE, a RAW and a
// CLOB; the date is expected as text in DD-MON-RR form.
TEST_F(OciLive, QueryOfSeveralTypesWithNulls) {
    DataSet data(&session);
    data.setSql(
        "SELECT 1.5 AS n, 'año' AS v, CAST(NULL AS VARCHAR2(5)) AS vacio, DATE '2024-02-29' AS d, "
        "HEXTORAW('CAFE') AS r, TO_CLOB('texto') AS c FROM dual");
    data.open();
    ASSERT_EQ(data.recordCount(), 1u);
    EXPECT_EQ(data.fieldByName("N").text(), "1.5");
    EXPECT_EQ(data.fieldByName("V").text(), "año");
    EXPECT_TRUE(data.fieldByName("VACIO").isNull());
    EXPECT_EQ(data.fieldByName("D").text(), "29-FEB-24");
    EXPECT_EQ(data.fieldByName("R").text(), "CAFE");
    EXPECT_EQ(data.fieldByName("C").text(), "texto");
}

TEST_F(OciLive, BlockOutValuesAndServerOutput) {
    DataSet block(&session);
    // Each placeholder appears on both sides, so a single variable carries the value in and the
    // result out: 41 becomes 42 and 'y' becomes 'xy'.
    block.setSql("BEGIN :N := :N + 1; :S := 'x' || :S; END;");
    block.declareVariable("N", BindVariable::Type::Integer);
    block.declareVariable("S", BindVariable::Type::String);
    block.setVariable("N", std::string("41"));
    block.setVariable("S", std::string("y"));
    block.open();
    EXPECT_EQ(block.getVariable("N"), "42");
    EXPECT_EQ(block.getVariable("S"), "xy");

    oracle::Script script(&session);
    // The script's SET SERVEROUTPUT ON turns on server output, and the line printed by DBMS_OUTPUT
    // must appear among the script's output lines.
    script.lines() = {"SET SERVEROUTPUT ON", "BEGIN", "  DBMS_OUTPUT.PUT_LINE('hola');", "END;", "/"};
    script.execute();
    const auto& out = script.output();
    EXPECT_NE(std::find(out.begin(), out.end(), "hola"), out.end());
}

TEST_F(OciLive, ErrorLineAndFetchAcrossBatches) {
    DataSet data(&session);
    data.setSql("SELECT 1\n  FROM no_existe_orvane");
    try {
        data.open();
        FAIL() << "no error";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 942);
        EXPECT_EQ(data.errorLine(), 2);
    }
    data.setSql("SELECT LEVEL FROM dual CONNECT BY LEVEL <= 1000");
    data.open();
    EXPECT_EQ(data.recordCount(), 1000u);
}

}  // namespace
}  // namespace orv::oci
