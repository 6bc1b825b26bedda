/*
 * Tests Query against a FakeConnection on a session that SetUp logs on. Declared variables are
 * sent as typed binds, fields are read by name on the current row, and out values, row counts and
 * error lines are read after execute. Each test registers the exact SQL text it expects, so the
 * newline-joined sql() lines must match the handler key.
 */
#include "oracle/query.h"

#include <gtest/gtest.h>

#include "fake_connection.h"
#include "oracle/session.h"

namespace orv::oracle {
namespace {

using testing::FakeConnection;
using testing::makeRows;
using testing::queryResult;

class QueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log = std::make_shared<FakeConnection::Log>();
        // The opener keeps a raw pointer to the fake it creates, which stays valid while the
        // session is logged on.
        session.setConnectionOpener([this](const LogonParams&) {
            auto connection = std::make_unique<FakeConnection>(log);
            fake = connection.get();
            return connection;
        });
        session.logOn();
    }

    std::shared_ptr<FakeConnection::Log> log;
    FakeConnection* fake = nullptr;
    Session session;
    Query query{&session};
};

// Declaring, setting and looking up ignore case and a leading colon; binds go out in declaration
// order, and the integer 0 travels as the text 0.
TEST_F(QueryTest, BindsAreSentWithTheirTypesAndValues) {
    std::vector<BindVariable> seen;
    fake->on(
        "SELECT COLUMN_NAME\nFROM USER_TAB_COLUMNS\nWHERE TABLE_NAME = :TABLA AND COLUMN_ID > :N",
        [&](std::vector<BindVariable>& binds) {
            seen = binds;
            return queryResult(makeRows({{"COLUMN_NAME", FieldType::Varchar2, 30}}, {{"EMPNO"}, {"ENAME"}}));
        });
    query.deleteVariables();
    query.declareVariable("TABLA", BindVariable::Type::String);
    query.declareVariable(":n", BindVariable::Type::Integer);
    query.sql() = {"SELECT COLUMN_NAME", "FROM USER_TAB_COLUMNS",
                   "WHERE TABLE_NAME = :TABLA AND COLUMN_ID > :N"};
    query.setVariable("tabla", std::string("EMP"));
    query.setVariable("N", 0LL);
    query.execute();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "TABLA");
    EXPECT_EQ(seen[0].type, BindVariable::Type::String);
    EXPECT_EQ(seen[0].value, "EMP");
    EXPECT_EQ(seen[1].name, "N");
    EXPECT_EQ(seen[1].type, BindVariable::Type::Integer);
    EXPECT_EQ(seen[1].value, "0");

    // rowsProcessed equals the row count of the result set, 2 here.
    EXPECT_EQ(query.rowsProcessed(), 2);
    std::vector<std::string> names;
    for (; !query.eof(); query.next())
        names.push_back(query.field("COLUMN_NAME"));
    EXPECT_EQ(names, (std::vector<std::string>{"EMPNO", "ENAME"}));
}

// A NULL cell reads as empty text, so only fieldIsNull tells it apart from an empty string; names
// match in any case.
TEST_F(QueryTest, NullReadsAsEmptyAndIsReportedByTheNullTest) {
    fake->onResult(
        "select comments from user_tab_comments",
        queryResult(makeRows({{"COMMENTS", FieldType::Varchar2, 4000}}, {{"\x01"}, {"Empleados"}})));
    query.setSql("select comments from user_tab_comments");
    query.execute();
    EXPECT_TRUE(query.fieldIsNull("COMMENTS"));
    EXPECT_EQ(query.field("COMMENTS"), "");
    query.next();
    EXPECT_FALSE(query.fieldIsNull("comments"));
    EXPECT_EQ(query.field("COMMENTS"), "Empleados");
    EXPECT_THROW(query.field("OTRA"), AccessError);
}

// The out value written by the handler is read back by name in any case, and a block leaves eof
// true. deleteVariables removes the declarations, so both get and set throw afterwards.
TEST_F(QueryTest, VariablesAreReadAfterABlockAndClearedTogether) {
    fake->on("BEGIN :EXISTE := 1; END;", [](std::vector<BindVariable>& binds) {
        binds[0].value = "1";
        StatementResult result;
        result.kind = StatementResult::Kind::PlSql;
        result.command = "PL/SQL";
        return result;
    });
    query.declareVariable("EXISTE", BindVariable::Type::Integer);
    query.setSql("BEGIN :EXISTE := 1; END;");
    query.execute();
    EXPECT_EQ(query.getVariable("existe"), "1");
    EXPECT_TRUE(query.eof());
    query.deleteVariables();
    EXPECT_THROW(query.getVariable("EXISTE"), AccessError);
    EXPECT_THROW(query.setVariable("EXISTE", 1LL), AccessError);
}

TEST_F(QueryTest, EmptyStringIsBoundAsNull) {
    // Starts as x so that the nullopt check also proves the handler ran.
    std::optional<std::string> seen = "x";
    fake->on("select :V from dual", [&](std::vector<BindVariable>& binds) {
        seen = binds[0].value;
        return queryResult(makeRows({{":V", FieldType::Varchar2, 0}}, {{"\x01"}}));
    });
    query.declareVariable("V", BindVariable::Type::String);
    // An empty string is bound as nullopt, that is, as NULL.
    query.setVariable("V", std::string());
    query.setSql("select :V from dual");
    query.execute();
    EXPECT_EQ(seen, std::nullopt);
}

// DML reports the count from the result with eof true; a failed execute keeps the error's line and
// resets rowsProcessed to 0.
TEST_F(QueryTest, DmlReportsRowsProcessedAndErrorsKeepTheirLine) {
    StatementResult update;
    update.kind = StatementResult::Kind::Dml;
    update.command = "UPDATE";
    update.rowsProcessed = 4;
    fake->onResult("update emp set sal = sal", update);
    query.setSql("update emp set sal = sal");
    query.execute();
    EXPECT_EQ(query.rowsProcessed(), 4);
    EXPECT_TRUE(query.eof());

    fake->onError("update emp\nset sal = 'x'", OracleError::ora(1722, "invalid number", 2));
    query.setSql("update emp\nset sal = 'x'");
    EXPECT_THROW(query.execute(), OracleError);
    EXPECT_EQ(query.errorLine(), 2);
    EXPECT_EQ(query.rowsProcessed(), 0);
}

// After logOff, execute throws AccessError.
TEST_F(QueryTest, NotConnectedRaisesAccessError) {
    session.logOff();
    query.setSql("select 1 from dual");
    EXPECT_THROW(query.execute(), AccessError);
}

}  // namespace
}  // namespace orv::oracle
