/*
 * Checks the local catalog on a fresh in-memory SQLite database. It covers the SYS tables and
 * views, the NLS views, user accounts with hashed passwords, the ORA errors for accounts, and the
 * dictionary values for declared column types. SetUp registers ORA_SESSION_USER and the catalog's
 * session functions with a pointer to the fixture's session. It then creates the catalog schema
 * and builds the Catalog over that connection. Tests query the tables through rows(), which
 * returns every column as text.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/session/session_state.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {
namespace {

void sessionUser(sqlite3_context* context, int, sqlite3_value**) {
    // The user data is the SessionState pointer given at registration. SQLITE_TRANSIENT makes
    // SQLite copy the user name before the call returns.
    auto* session = static_cast<SessionState*>(sqlite3_user_data(context));
    sqlite3_result_text(context, session->user.c_str(), -1, SQLITE_TRANSIENT);
}

// A fresh in-memory database with the catalog, seen by one session.
class CatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        session.user = "SCOTT";
        session.currentSchema = "SCOTT";
        // Only a pointer to the fixture's session is registered, so changes a test makes to
        // session later are seen by the SQL functions.
        sqlite3_create_function_v2(db, "ORA_SESSION_USER", 0, SQLITE_UTF8, &session, sessionUser, nullptr,
                                   nullptr, nullptr);
        Catalog::registerSessionFunctions(db, &session);
        Catalog::createDatabase(db);
        catalog = std::make_unique<Catalog>(db);
    }
    void TearDown() override {
        // The Catalog is destroyed before the connection it was built on is closed.
        catalog.reset();
        sqlite3_close(db);
    }

    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // When prepare fails, the error text goes into the failure and stmt stays null. The loop
        // is then skipped, and finalizing a null statement does nothing.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::vector<std::vector<std::string>> result;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                auto text = sqlite3_column_text(stmt, i);
                // A SQL NULL is shown as "<null>" so that it differs from an empty string.
                row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            result.push_back(row);
        }
        sqlite3_finalize(stmt);
        return result;
    }

    sqlite3* db = nullptr;
    SessionState session;
    std::unique_ptr<Catalog> catalog;
};

TEST_F(CatalogTest, NewDatabaseHasDualAndAccounts) {
    EXPECT_TRUE(Catalog::isCatalogDatabase(db));
    // Catalog tables are single SQLite tables whose quoted name holds owner and name joined by a
    // dot.
    EXPECT_EQ(rows("SELECT * FROM \"SYS.DUAL\""), (std::vector<std::vector<std::string>>{{"X"}}));
    EXPECT_EQ(rows("SELECT USERNAME FROM \"SYS.ALL_USERS\" ORDER BY USERNAME"),
              (std::vector<std::vector<std::string>>{{"SYS"}, {"SYSTEM"}}));
    // An unqualified DUAL resolved from schema SCOTT is found as SYS's table. ALL_OBJECTS also
    // lists a PUBLIC synonym for it.
    auto dual = catalog->resolverForSchema("SCOTT")->resolve(std::nullopt, "DUAL");
    ASSERT_TRUE(dual);
    EXPECT_EQ(dual->owner, "SYS");
    EXPECT_EQ(dual->physicalName, "SYS.DUAL");
    ASSERT_EQ(dual->columns.size(), 1u);
    EXPECT_EQ(dual->columns[0].name, "DUMMY");
    EXPECT_EQ(rows("SELECT OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, NULLABLE FROM "
                   "\"SYS.ALL_TAB_COLUMNS\" WHERE TABLE_NAME = 'DUAL'"),
              (std::vector<std::vector<std::string>>{{"SYS", "DUAL", "DUMMY", "VARCHAR2", "1", "Y"}}));
    EXPECT_EQ(
        rows("SELECT OWNER, OBJECT_TYPE FROM \"SYS.ALL_OBJECTS\" WHERE OBJECT_NAME = 'DUAL' ORDER BY 1"),
        (std::vector<std::vector<std::string>>{{"PUBLIC", "SYNONYM"}, {"SYS", "TABLE"}}));
}

TEST_F(CatalogTest, NlsViewsShowSessionAndDatabaseValues) {
    // The format is changed after SetUp and must still show in the view, so the view reads the
    // live session.
    session.nls.dateFormat = "DD/MM/YYYY";
    auto sessionRows = rows("SELECT PARAMETER, VALUE FROM \"SYS.NLS_SESSION_PARAMETERS\"");
    // The view has 17 rows in a fixed order, with NLS_DATE_FORMAT at index 6.
    ASSERT_EQ(sessionRows.size(), 17u);
    EXPECT_EQ(sessionRows[0], (std::vector<std::string>{"NLS_LANGUAGE", "SPANISH"}));
    EXPECT_EQ(sessionRows[6], (std::vector<std::string>{"NLS_DATE_FORMAT", "DD/MM/YYYY"}));
    EXPECT_EQ(rows("SELECT VALUE FROM \"SYS.NLS_DATABASE_PARAMETERS\" WHERE PARAMETER = 'NLS_CHARACTERSET'"),
              (std::vector<std::vector<std::string>>{{"AL32UTF8"}}));
}

TEST_F(CatalogTest, PasswordsAreHashedAndChecked) {
    catalog->createUser("ALICE", "secret");
    EXPECT_TRUE(catalog->checkPassword("ALICE", "secret"));
    // Password checks are case sensitive, and an unknown user is just false with no error.
    EXPECT_FALSE(catalog->checkPassword("ALICE", "SECRET"));
    EXPECT_FALSE(catalog->checkPassword("NOBODY", "secret"));
    auto stored = rows("SELECT PASSWORD FROM \"SYS.USER$\" WHERE NAME = 'ALICE'");
    ASSERT_EQ(stored.size(), 1u);
    // The stored value must not contain the plain password.
    EXPECT_EQ(stored[0][0].find("secret"), std::string::npos);
    catalog->setPassword("ALICE", "other");
    EXPECT_FALSE(catalog->checkPassword("ALICE", "secret"));
    EXPECT_TRUE(catalog->checkPassword("ALICE", "other"));
}

TEST_F(CatalogTest, AccountErrors) {
    catalog->createUser("ALICE", "x");
    struct Case {
        std::function<void()> action;
        int code;
        std::string message;
    };
    // A duplicate name, or the name PUBLIC, gives ORA-01920. An unknown user gives ORA-01918 for
    // both setPassword and dropUser. message() includes the "ORA-nnnnn: " prefix.
    std::vector<Case> cases = {
        {[&] { catalog->createUser("ALICE", "y"); }, 1920,
         "ORA-01920: user name 'ALICE' conflicts with another user or role name"},
        {[&] { catalog->createUser("PUBLIC", "y"); }, 1920,
         "ORA-01920: user name 'PUBLIC' conflicts with another user or role name"},
        {[&] { catalog->setPassword("BOB", "y"); }, 1918, "ORA-01918: user 'BOB' does not exist"},
        {[&] { catalog->dropUser("BOB", false); }, 1918, "ORA-01918: user 'BOB' does not exist"},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const oracle::OracleError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.message(), c.message);
        }
    }
    catalog->dropUser("ALICE", false);
    EXPECT_FALSE(catalog->userExists("ALICE"));
}

TEST(DataTypeTest, DictionaryValuesOfDeclaredTypes) {
    struct Case {
        std::string base;
        std::optional<int> first, second;
        std::optional<bool> charSemantics;
        std::string dataType;
        int dataLength;
        std::optional<int> precision, scale;
        int charLength;
        std::string declared;
    };
    // Traces: VARCHAR2(20) with char semantics has data length 80, NVARCHAR2(20) has 40 and
    // NCHAR(5) has 10. INTEGER becomes NUMBER with scale 0, declared as NUMBER(38). FLOAT gets
    // precision 126 but is declared as NUMBER. TIMESTAMP puts its precision (6 by default) into
    // the type name, and CHAR defaults to length 1.
    const std::vector<Case> cases = {
        {"NUMBER", {}, {}, {}, "NUMBER", 22, {}, {}, 0, "NUMBER"},
        {"NUMBER", 4, {}, {}, "NUMBER", 22, 4, 0, 0, "NUMBER(4)"},
        {"NUMBER", 7, 2, {}, "NUMBER", 22, 7, 2, 0, "NUMBER(7,2)"},
        {"INTEGER", {}, {}, {}, "NUMBER", 22, {}, 0, 0, "NUMBER(38)"},
        {"FLOAT", {}, {}, {}, "FLOAT", 22, 126, {}, 0, "NUMBER"},
        {"VARCHAR2", 20, {}, {}, "VARCHAR2", 20, {}, {}, 20, "VARCHAR2(20)"},
        {"VARCHAR2", 20, {}, true, "VARCHAR2", 80, {}, {}, 20, "VARCHAR2(20)"},
        {"NVARCHAR2", 20, {}, {}, "NVARCHAR2", 40, {}, {}, 20, "NVARCHAR2(20)"},
        {"CHAR", {}, {}, {}, "CHAR", 1, {}, {}, 1, "CHAR(1)"},
        {"NCHAR", 5, {}, {}, "NCHAR", 10, {}, {}, 5, "NCHAR(5)"},
        {"DATE", {}, {}, {}, "DATE", 7, {}, {}, 0, "DATE"},
        {"TIMESTAMP", {}, {}, {}, "TIMESTAMP(6)", 11, {}, 6, 0, "TIMESTAMP(6)"},
        {"TIMESTAMP", 3, {}, {}, "TIMESTAMP(3)", 11, {}, 3, 0, "TIMESTAMP(3)"},
        {"CLOB", {}, {}, {}, "CLOB", 4000, {}, {}, 0, "CLOB"},
        {"BLOB", {}, {}, {}, "BLOB", 4000, {}, {}, 0, "BLOB"},
        {"LONG", {}, {}, {}, "LONG", 0, {}, {}, 0, "LONG"},
        {"RAW", 16, {}, {}, "RAW", 16, {}, {}, 0, "RAW(16)"},
        {"ROWID", {}, {}, {}, "ROWID", 10, {}, {}, 0, "ROWID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        ColumnDesc d = describeDataType(c.base, c.first, c.second, c.charSemantics);
        EXPECT_EQ(d.dataType, c.dataType);
        EXPECT_EQ(d.dataLength, c.dataLength);
        EXPECT_EQ(d.precision, c.precision);
        EXPECT_EQ(d.scale, c.scale);
        EXPECT_EQ(d.charLength, c.charLength);
        EXPECT_EQ(declaredType(d), c.declared);
    }
    // VARCHAR2(5000) and NUMBER(39) are out of range. An unknown base type gives ORA-00902.
    EXPECT_THROW(describeDataType("VARCHAR2", 5000, {}), oracle::OracleError);
    EXPECT_THROW(describeDataType("NUMBER", 39, {}), oracle::OracleError);
    try {
        describeDataType("STRING", {}, {});
        FAIL();
    } catch (const oracle::OracleError& e) {
        EXPECT_EQ(e.message(), "ORA-00902: invalid datatype");
    }
}

}  // namespace
}  // namespace orv::localdb
