/*
 * Exercises DataSet against a FakeConnection. Each test logs a Session on through an opener that
 * builds the fake, registers canned results or errors keyed by exact SQL text, then drives DataSet
 * through setSql or sql(), open, navigation and field access. The shared log records every
 * statement text and commit the fake sees, so tests check both what DataSet sent and what it
 * returned. DataSetPostTest adds an open rowid query on EMP so that postUpdate, postInsert and
 * postDelete can be checked against the statements they build.
 */
#include "oracle/data_set.h"

#include <gtest/gtest.h>

#include "fake_connection.h"
#include "oracle/session.h"

namespace orv::oracle {
namespace {

using testing::FakeConnection;
using testing::makeRows;
using testing::queryResult;

// Cell text that makeRows stores as NULL instead of as a value; used for the RESEARCH row's
// CREADO.
constexpr const char* kNull = "\x01";

class DataSetTest : public ::testing::Test {
  protected:
    // The opener must be set before logOn, and fake is only non-null after logOn, so the onResult
    // call at the end depends on this order.
    void SetUp() override {
        log = std::make_shared<FakeConnection::Log>();
        session.setConnectionOpener([this](const LogonParams&) {
            auto connection = std::make_unique<FakeConnection>(log);
            // Raw pointer to the connection the session owns; it stays valid only while the
            // session is logged on.
            fake = connection.get();
            return connection;
        });
        session.logOn();
        // Three DEPT rows; the middle one has a NULL date so navigation can check null handling in
        // the middle of the set.
        auto dept = makeRows({{"DEPTNO", FieldType::Number, 22},
                              {"DNAME", FieldType::Varchar2, 14},
                              {"CREADO", FieldType::Date, 7}},
                             {{"10", "ACCOUNTING", "1981-06-09 00:00:00"},
                              {"20", "RESEARCH", kNull},
                              {"30", "SALES", "1982-01-23 00:00:00"}});
        // Formatter used for Date text: 1981-06-09 00:00:00 keeps its first ten characters and
        // becomes fecha 1981-06-09, while value() still returns the canonical string.
        dept->setDateFormatter(
            [](std::string_view canonical) { return "fecha " + std::string(canonical.substr(0, 10)); });
        // Handlers match the whole SQL text exactly; any other text falls through to the fake's
        // default DDL result.
        fake->onResult("select * from dept", queryResult(dept));
    }

    std::shared_ptr<FakeConnection::Log> log;
    FakeConnection* fake = nullptr;
    Session session;
    // Declared after session so it is built with a valid Session pointer and destroyed before the
    // session.
    DataSet dataSet{&session};
};

// Field lookup by name ignores case (dname finds DNAME), and text() goes through the date
// formatter while value() does not.
TEST_F(DataSetTest, QueryFieldsAndNavigation) {
    dataSet.setSql("select * from dept");
    dataSet.open();
    ASSERT_TRUE(dataSet.active());
    EXPECT_EQ(dataSet.recordCount(), 3u);
    ASSERT_EQ(dataSet.fieldCount(), 3);
    EXPECT_EQ(dataSet.field(1).name(), "DNAME");
    EXPECT_EQ(dataSet.field(1).size(), 14);

    EXPECT_FALSE(dataSet.eof());
    EXPECT_EQ(dataSet.recordNumber(), 1u);
    EXPECT_EQ(dataSet.fieldByName("dname").text(), "ACCOUNTING");
    EXPECT_EQ(dataSet.fieldByName("CREADO").text(), "fecha 1981-06-09");
    EXPECT_EQ(dataSet.fieldByName("CREADO").value(), "1981-06-09 00:00:00");

    dataSet.next();
    EXPECT_EQ(dataSet.recordNumber(), 2u);
    // A NULL cell gives isNull true, empty text() and a nullopt value().
    EXPECT_TRUE(dataSet.fieldByName("CREADO").isNull());
    EXPECT_EQ(dataSet.fieldByName("CREADO").text(), "");
    EXPECT_EQ(dataSet.fieldByName("CREADO").value(), std::nullopt);

    dataSet.next();
    EXPECT_FALSE(dataSet.eof());
    // The third next() moves past the last row: eof turns true, but recordNumber stays at 3 and
    // fields still read the last record.
    dataSet.next();
    EXPECT_TRUE(dataSet.eof());
    EXPECT_EQ(dataSet.recordNumber(), 3u);
    EXPECT_EQ(dataSet.field(0).text(), "30");

    // first() rewinds to record 1 and clears eof.
    dataSet.first();
    EXPECT_FALSE(dataSet.eof());
    EXPECT_EQ(dataSet.field(0).value(), "10");
    // An unknown field name throws AccessError instead of returning an empty field.
    EXPECT_THROW(dataSet.fieldByName("NADA"), AccessError);
}

// A query with columns but no rows is at eof at once with recordNumber 0, and field 0 still exists
// but reads as NULL.
TEST_F(DataSetTest, EmptyResultIsAtEofWithRecordNumberZero) {
    fake->onResult("select * from emp where 1 = 0",
                   queryResult(makeRows({{"EMPNO", FieldType::Number, 22}}, {})));
    dataSet.setSql("select * from emp where 1 = 0");
    dataSet.open();
    EXPECT_TRUE(dataSet.eof());
    EXPECT_EQ(dataSet.recordCount(), 0u);
    EXPECT_EQ(dataSet.recordNumber(), 0u);
    EXPECT_TRUE(dataSet.field(0).isNull());
}

// No handler matches this text, so the fake returns its default DDL result; the data set is active
// but has no fields and sits at eof.
TEST_F(DataSetTest, NonQueryRunsAndLeavesNoRows) {
    dataSet.setSql("create table t (a number)");
    dataSet.open();
    EXPECT_TRUE(dataSet.active());
    EXPECT_EQ(dataSet.fieldCount(), 0);
    EXPECT_TRUE(dataSet.eof());
    EXPECT_EQ(dataSet.lastResult().command, "CREATE TABLE");
    dataSet.close();
    EXPECT_FALSE(dataSet.active());
}

TEST_F(DataSetTest, SentTextDropsTrailingBlankLinesAndAFinalSlashLine) {
    // The sent text is the lines joined by newlines, after the trailing empty and blank lines and
    // then the lone slash line are dropped.
    dataSet.sql() = {"create or replace procedure p is", "begin", "  null;", "end;", "/", "", "  "};
    dataSet.open();
    EXPECT_EQ(log->statements.back(), "create or replace procedure p is\nbegin\n  null;\nend;");
}

TEST_F(DataSetTest, ErrorLineIsKeptAfterAFailureAndClearedBySuccess) {
    fake->onError("select *\nfrom nada", OracleError::ora(942, "table or view does not exist", 2));
    dataSet.setSql("select *\r\nfrom nada");
    EXPECT_THROW(dataSet.open(), OracleError);
    // errorLine keeps the failing line after the throw, and the failed open leaves the data set
    // inactive.
    EXPECT_EQ(dataSet.errorLine(), 2);
    EXPECT_FALSE(dataSet.active());

    dataSet.setSql("select * from dept");
    dataSet.open();
    // A successful open resets errorLine to 0.
    EXPECT_EQ(dataSet.errorLine(), 0);
}

TEST_F(DataSetTest, CountingQueryWrapsTheSqlAndUsesTheVariables) {
    // countQueryRows sends SELECT COUNT(*) FROM ( on its own line, then the user SQL, then ); the
    // variable declared as d and set as :D arrives as one bind with value 10.
    fake->on("SELECT COUNT(*) FROM (\nselect * from dept where deptno > :D\n)",
             [](std::vector<BindVariable>& binds) {
                 EXPECT_EQ(binds.size(), 1u);
                 EXPECT_EQ(binds[0].value, "10");
                 return queryResult(makeRows({{"COUNT(*)", FieldType::Number, 22}}, {{"2"}}));
             });
    dataSet.setSql("select * from dept where deptno > :D");
    dataSet.declareVariable("d", BindVariable::Type::Integer);
    dataSet.setVariable(":D", "10");
    EXPECT_EQ(dataSet.countQueryRows(), 2);
    // Counting leaves the data set closed.
    EXPECT_FALSE(dataSet.active());
}

TEST_F(DataSetTest, CountingQueryErrorPointsIntoTheUserText) {
    fake->onError("SELECT COUNT(*) FROM (\nselect *\nfrom nada\n)",
                  OracleError::ora(942, "table or view does not exist", 3));
    dataSet.setSql("select *\nfrom nada");
    try {
        dataSet.countQueryRows();
        FAIL() << "no error";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.line(), 2);
    }
    EXPECT_EQ(dataSet.errorLine(), 2);
}

TEST_F(DataSetTest, OutValuesOfABlockAreReadByName) {
    // The handler writes the out value into the EXISTE bind; getVariable reads it back although it
    // was declared as :existe.
    fake->on("BEGIN SELECT COUNT(*) INTO :EXISTE FROM DUAL; END;", [](std::vector<BindVariable>& binds) {
        for (BindVariable& b : binds) {
            if (b.name == "EXISTE") b.value = "1";
        }
        StatementResult result;
        result.kind = StatementResult::Kind::PlSql;
        result.command = "PL/SQL";
        return result;
    });
    dataSet.declareVariable(":existe", BindVariable::Type::Integer);
    dataSet.setSql("BEGIN SELECT COUNT(*) INTO :EXISTE FROM DUAL; END;");
    dataSet.open();
    EXPECT_EQ(dataSet.getVariable("EXISTE"), "1");
    // A name that was never declared throws AccessError.
    EXPECT_THROW(dataSet.getVariable("OTRA"), AccessError);
}

// A DataSet with no session, and one whose session has logged off, both throw AccessError from
// open and from countQueryRows.
TEST_F(DataSetTest, WithoutConnectedSessionOpenRaisesAccessError) {
    DataSet orphan;
    orphan.setSql("select * from dept");
    EXPECT_THROW(orphan.open(), AccessError);
    session.logOff();
    dataSet.setSql("select * from dept");
    EXPECT_THROW(dataSet.open(), AccessError);
    EXPECT_THROW(dataSet.countQueryRows(), AccessError);
}

}  // namespace
}  // namespace orv::oracle

namespace orv::oracle {
namespace {

// Fixture with an open rowid query over EMP and EMP set as the updating table, so the post methods
// have both a rowid column and a target table.
class DataSetPostTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // The handler key is the two sql() lines joined by a newline, which must match the lines
        // set below.
        fake->onResult("Select EMP.rowid, EMP.*\nFROM EMP",
                       queryResult(makeRows({{"ROWID", FieldType::RowId, 18},
                                             {"ENAME", FieldType::Varchar2, 10},
                                             {"SAL", FieldType::Number, 22}},
                                            {{"AAAAAAAAAAAAAAAAAA", "SMITH", "800"},
                                             {"AAAAAAAAAAAAAAAAAB", "ALLEN", "1600"}})));
        dataSet.sql() = {"Select EMP.rowid, EMP.*", "FROM EMP"};
        dataSet.setUpdatingTable("EMP");
        dataSet.open();
    }
};

// postUpdate quotes the column names, binds P1 and P2 to the new values and P0 to the current
// record's rowid.
TEST_F(DataSetPostTest, UpdateWritesByRowIdCommitsAndStaysOnTheRecord) {
    std::vector<BindVariable> seen;
    StatementResult updated;
    updated.command = "UPDATE";
    updated.rowsProcessed = 1;
    fake->on("UPDATE EMP SET \"ENAME\" = :P1, \"SAL\" = :P2 WHERE ROWID = :P0",
             [&](std::vector<BindVariable>& b) {
                 seen = b;
                 return updated;
             });
    dataSet.next();
    // The ROWID entry in the map is skipped, and the bind uses the second row's own rowid instead;
    // a nullopt value is bound as NULL, and the embedded quote is passed through unchanged.
    dataSet.postUpdate({{"ROWID", "ignored"}, {"ENAME", "O\"NEIL"}, {"SAL", std::nullopt}});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].value, "AAAAAAAAAAAAAAAAAB");
    EXPECT_EQ(seen[1].value, "O\"NEIL");
    EXPECT_EQ(seen[2].value, std::nullopt);
    // One commit follows the update, and the query is sent again afterwards, while the data set
    // stays on record 2.
    EXPECT_EQ(log->commits, 1);
    EXPECT_EQ(dataSet.recordNumber(), 2u);
    EXPECT_EQ(log->statements.back(), "Select EMP.rowid, EMP.*\nFROM EMP");
}

TEST_F(DataSetPostTest, RowGoneOrFailingStatementIsNotCommitted) {
    StatementResult none;
    none.command = "DELETE";
    // A DELETE result with no rows processed makes postDelete throw AccessError, and an INSERT
    // that raises OracleError passes the error on; neither case commits.
    fake->onResult("DELETE FROM EMP WHERE ROWID = :P0", none);
    EXPECT_THROW(dataSet.postDelete(), AccessError);
    fake->onError("INSERT INTO EMP (\"ENAME\", \"SAL\") VALUES (:P1, :P2)",
                  OracleError::ora(1722, "invalid number"));
    EXPECT_THROW(dataSet.postInsert({{"ENAME", "X"}, {"SAL", "abc"}}), OracleError);
    EXPECT_EQ(log->commits, 0);
}

// A query without a rowid column cannot be updated, and an empty updating table blocks inserts;
// both throw AccessError.
TEST_F(DataSetPostTest, EditingNeedsTheRowIdAndTheTable) {
    dataSet.close();
    dataSet.setSql("select * from dept");
    dataSet.open();
    EXPECT_THROW(dataSet.postUpdate({{"DNAME", "X"}}), AccessError);
    dataSet.setUpdatingTable("");
    EXPECT_THROW(dataSet.postInsert({{"DNAME", "X"}}), AccessError);
}

}  // namespace
}  // namespace orv::oracle
