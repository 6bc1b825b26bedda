// The insert-rows script and the modify-data posting on the demo database:
// test rows into a NUMBER(1) key, edits written by ROWID and committed, and a
// failed post that keeps the change.
#include "data_tools_fixture.h"
#include "session/logic/session_runner.h"
#include "session/logic/tree_queries.h"
#include "tabletools/logic/data_editing_queries.h"
#include "tabletools/logic/data_editing_row_edit.h"
#include "tabletools/logic/dictionary_names.h"
#include "tabletools/logic/insert_rows_script.h"
#include "tabletools/logic/session_lookups.h"

using namespace orv;
using namespace orv::tabletools;
using Lines = std::vector<std::string>;

namespace {

// The one date every DATE column gets, with an explicit format mask so the value does not depend
// on the session's date settings, as a test further down checks.
const char* const kFirstOfJanuary = "TO_DATE('01-01-2000', 'DD-MM-YYYY')";

TEST(InsertRowsScript, TwoRowsOfThreeColumns) {
    const std::vector<ColumnType> columns = {{"NUMBER", 22}, {"VARCHAR2", 20}, {"DATE", 7}};
    // Each row is an INSERT line, one line per value with a comma line between values, and a
    // closing line; row n gives the number n and the string 'Sn'.
    const Lines expected = {"INSERT INTO T VALUES (", "0", ",", "'S0'", ",", kFirstOfJanuary, ");",
                            "INSERT INTO T VALUES (", "1", ",", "'S1'", ",", kFirstOfJanuary, ");"};
    EXPECT_EQ(insertRowsScript("T", columns, 2), expected);
    // Zero rows give no lines at all.
    EXPECT_TRUE(insertRowsScript("T", columns, 0).empty());
}

TEST(DataFilterQuery, TheColumnIsQuotedAndTheValueBound) {
    // The quote inside the column name is doubled within a quoted identifier. The filter value
    // never appears in the text: it goes through the VALOR_FILTRO bind, so its quote cannot change
    // the query.
    EXPECT_EQ(
        filteredQuery(modifyDataQuery("SCOTT.EMP"), {"A\"B", "x' OR 1=1 --"}),
        (std::vector<std::string>{"Select SCOTT.EMP.rowid, SCOTT.EMP.*", "FROM SCOTT.EMP",
                                  "WHERE INSTR(UPPER(TO_CHAR(\"A\"\"B\")), UPPER(:VALOR_FILTRO)) > 0"}));
}

TEST(InsertRowsScript, ValueByType) {
    struct Case {
        ColumnType column;
        int row;
        const char* value;
    };
    // Covers the length boundary: VARCHAR2(3) at row 7 gets only 'S', while VARCHAR2(4) already
    // gets 'S7'. CHAR and CLOB get fixed one-letter literals, NUMBER gets the row number, and DATE
    // gets the fixed date.
    const Case cases[] = {
        {{"VARCHAR2", 3}, 7, "'S'"},       {{"VARCHAR2", 4}, 7, "'S7'"}, {{"VARCHAR2", 10}, 12, "'S12'"},
        {{"NUMBER", 22}, 9, "9"},          {{"CHAR", 1}, 3, "'C'"},      {{"CLOB", 4000}, 3, "'U'"},
        {{"DATE", 7}, 5, kFirstOfJanuary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testValue(c.column, c.row), c.value) << c.column.dataType << c.column.dataLength;
}

class DataEditingOnDemoDatabase : public test::DataToolsTest {
  protected:
    // Reads each column's type and length through the tree queries' data set, binding the table
    // name and owner. Afterwards the data set must hold no bind variables, so a later query on the
    // same TreeQueries starts clean.
    std::vector<ColumnType> columnTypes(const TreeObject& table) {
        session::TreeQueries queries(*scott_);
        oracle::DataSet& rows =
            lookUp(queries, insertRowsColumnsQuery(), {{"TABLA", table.name}, {"OWNER", table.owner}});
        std::vector<ColumnType> types;
        for (rows.first(); !rows.eof(); rows.next())
            types.push_back({rows.field(0).text(), std::stoll(rows.field(1).text())});
        EXPECT_TRUE(queries.dataSet().variables().list().empty());
        return types;
    }
    session::ScriptRun insertRows(const std::string& nodeText, int rows) {
        // The node text may be bare or owner-qualified; SCOTT is used when it names no owner, and
        // objectReference gives the name written into the INSERT lines.
        const TreeObject table = treeObject(nodeText, "SCOTT");
        session::SessionRunner runner(*scott_);
        // The script runs through SessionRunner, which collects each failing statement in
        // ScriptRun::errors instead of throwing.
        return runner.runScript(insertRowsScript(objectReference(table), columnTypes(table), rows));
    }
};

TEST_F(DataEditingOnDemoDatabase, ElevenRowsIntoANumberOneKeyFailAtTheTenth) {
    make(
        "CREATE TABLE GRT_ROWS (NOMBRE VARCHAR2(10), ID NUMBER(1) PRIMARY KEY, CODIGO VARCHAR2(3), ALTA "
        "DATE)",
        "DROP TABLE GRT_ROWS");
    // Columns in COLUMN_ID order, whatever order the dictionary returns them in.
    const std::vector<ColumnType> types = columnTypes(treeObject("GRT_ROWS", "SCOTT"));
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[1].dataType, "NUMBER");

    session::ScriptRun three = insertRows("GRT_ROWS", 3);
    EXPECT_TRUE(three.errors.empty());
    // Three rows give ID 0 to 2, NOMBRE 'S0' to 'S2', CODIGO (VARCHAR2(3)) just 'S', and the fixed
    // date: for example, 0 + S0 + S + 2000-01-01 gives "0S0S2000-01-01".
    EXPECT_EQ(
        column(*scott_,
               "SELECT ID || NOMBRE || CODIGO || TO_CHAR(ALTA, 'YYYY-MM-DD') FROM GRT_ROWS ORDER BY ID"),
        (Lines{"0S0S2000-01-01", "1S1S2000-01-01", "2S2S2000-01-01"}));
    // Emptied and committed, so the eleven-row run starts from no rows and key 0 is free again.
    run(*scott_, "DELETE FROM GRT_ROWS");
    run(*scott_, "COMMIT");

    // NUMBER(1) holds 0 to 9, so rows 0 to 9 go in and the eleventh row, with key 10, fails with
    // ORA-01438; the ten rows before it stay, giving a count of 10.
    session::ScriptRun eleven = insertRows("SCOTT.GRT_ROWS", 11);
    ASSERT_EQ(eleven.errors.size(), 1u);
    EXPECT_NE(eleven.errors[0].message.find("ORA-01438"), std::string::npos) << eleven.errors[0].message;
    EXPECT_EQ(column(*scott_, "SELECT COUNT(*) FROM GRT_ROWS"), Lines{"10"});
}

TEST_F(DataEditingOnDemoDatabase, DatesDoNotDependOnTheSessionLanguage) {
    make("CREATE TABLE GRT_DATES (ALTA DATE)", "DROP TABLE GRT_DATES");
    // The session's date language and format differ from the script's mask, yet the row must still
    // read as 1 January 2000.
    run(*scott_, "ALTER SESSION SET NLS_DATE_LANGUAGE = 'AMERICAN'");
    run(*scott_, "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD'");
    EXPECT_TRUE(insertRows("GRT_DATES", 1).errors.empty());
    EXPECT_EQ(column(*scott_, "SELECT TO_CHAR(ALTA, 'DD-MM-YYYY') FROM GRT_DATES"), Lines{"01-01-2000"});
}

class ModifyDataPosting : public DataEditingOnDemoDatabase {
  protected:
    // Each posting test gets a committed two-row GRT_EDIT and a data set on a second SCOTT
    // session, own_, so rowsSeenByAnotherSession on scott_ sees only what own_ has committed.
    void SetUp() override {
        DataEditingOnDemoDatabase::SetUp();
        make("CREATE TABLE GRT_EDIT (ID NUMBER(2) PRIMARY KEY, NOMBRE VARCHAR2(10) NOT NULL)",
             "DROP TABLE GRT_EDIT");
        run(*scott_, "INSERT INTO GRT_EDIT VALUES (1, 'UNO')");
        run(*scott_, "INSERT INTO GRT_EDIT VALUES (2, 'DOS')");
        run(*scott_, "COMMIT");
        own_ = logOn("SCOTT", "tiger");
        data_.setSession(own_.get());
        data_.sql() = modifyDataQuery("GRT_EDIT");
        data_.setUpdatingTable("GRT_EDIT");
        data_.open();
    }
    void TearDown() override {
        // The data set is closed before the session it points to is released, and only then does
        // the base fixture drop the table.
        data_.close();
        own_.reset();
        DataEditingOnDemoDatabase::TearDown();
    }
    // Posts the pending change; the error's code, 0 when it was written.
    int post() {
        try {
            // Marks the edit as posted only after applyPost returns, so a thrown OracleError
            // leaves the change pending on its row.
            applyPost(data_, edit_.post(data_));
            edit_.posted();
            return 0;
        } catch (const oracle::OracleError& e) {
            // The Oracle error number, such as 1 for a duplicate key or 1438 for a value with too
            // many digits.
            return e.code();
        }
    }
    Lines rowsSeenByAnotherSession() {
        return column(*scott_, "SELECT ID || '=' || NOMBRE FROM GRT_EDIT ORDER BY ID");
    }

    std::unique_ptr<oracle::Session> own_;
    oracle::DataSet data_;
    RowEdit edit_;
};

TEST_F(ModifyDataPosting, EditInsertAndDeleteAreCommittedAtOnce) {
    ASSERT_EQ(data_.fieldCount(), 3);
    EXPECT_EQ(data_.field(0).name(), "ROWID");
    // Field 0 is the ROWID, so the table's columns start at 1: ID is field 1 and NOMBRE field 2.
    const int nombre = 2;

    EXPECT_TRUE(edit_.setValue(1, nombre, "DOS BIS"));
    EXPECT_FALSE(edit_.setValue(0, nombre, "OTRA"));  // one row at a time
    // After the post, the other session already sees the change, so the post also commits.
    EXPECT_EQ(post(), 0);
    EXPECT_FALSE(edit_.pending());
    EXPECT_EQ(rowsSeenByAnotherSession(), (Lines{"1=UNO", "2=DOS BIS"}));

    edit_.beginInsert();
    edit_.setValue(0, 1, "3");
    edit_.setValue(0, nombre, "TRES");
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(rowsSeenByAnotherSession(), (Lines{"1=UNO", "2=DOS BIS", "3=TRES"}));

    // deleteRecord writes at once: the other session sees row 1 gone, and the data set drops the
    // row too.
    deleteRecord(data_, 0);
    EXPECT_EQ(rowsSeenByAnotherSession(), (Lines{"2=DOS BIS", "3=TRES"}));
    EXPECT_EQ(data_.recordCount(), 2u);
}

TEST_F(ModifyDataPosting, FailedPostKeepsTheChange) {
    struct Case {
        int field;
        RowEdit::Value value;
        int code;
    };
    // Each case breaks a different rule on row 0 (1 is a duplicate key, 1407 a NULL in a NOT NULL
    // column, 1438 too many digits); the edit stays pending on row 0 and is cancelled before the
    // next case.
    const Case cases[] = {
        {1, "2", 1},              // the key of the other row
        {2, std::nullopt, 1407},  // NOT NULL
        {1, "123", 1438},         // too many digits
    };
    for (const Case& c : cases) {
        edit_.setValue(0, c.field, c.value);
        EXPECT_EQ(post(), c.code);
        ASSERT_TRUE(edit_.pending());
        EXPECT_EQ(edit_.row(), 0u);
        edit_.cancel();
    }
    // Corrected, the same row posts.
    edit_.setValue(0, 2, "UNO BIS");
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(rowsSeenByAnotherSession(), (Lines{"1=UNO BIS", "2=DOS"}));
}

TEST_F(ModifyDataPosting, RowLockedByAnotherSession) {
    // scott_ holds an uncommitted update of row 1, so the post meets the row lock and returns code
    // 54 quickly, because of the fixture's short busy timeout.
    run(*scott_, "UPDATE GRT_EDIT SET NOMBRE = 'BLOQUEO' WHERE ID = 1");
    edit_.setValue(0, 2, "MIO");
    EXPECT_EQ(post(), 54);
    EXPECT_TRUE(edit_.pending());
    // Once the other session rolls back, the same pending edit posts unchanged.
    run(*scott_, "ROLLBACK");
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(rowsSeenByAnotherSession(), (Lines{"1=MIO", "2=DOS"}));
}

TEST_F(ModifyDataPosting, AnotherSchemasTableIsReadAndWrittenUnderItsOwner) {
    // ADAMS is the default owner here, but the node names SCOTT.GRT_EDIT, so the qualified
    // reference must be used both to read and to update.
    const TreeObject table = treeObject("SCOTT.GRT_EDIT", "ADAMS");
    oracle::DataSet data(own_.get());
    data.sql() = modifyDataQuery(objectReference(table));
    data.setUpdatingTable(objectReference(table));
    data.open();
    ASSERT_EQ(data.recordCount(), 2u);
    RowEdit edit;
    // A fresh RowEdit changes row 1's NOMBRE; applyPost alone makes it visible to scott_, with no
    // separate commit.
    edit.setValue(1, 2, "DOS2");
    applyPost(data, edit.post(data));
    EXPECT_EQ(rowsSeenByAnotherSession(), (Lines{"1=UNO", "2=DOS2"}));
    // The read-only consult query selects all columns, without the ROWID that the modify query
    // adds.
    EXPECT_EQ(consultDataQuery("SCOTT.EMP"), (Lines{"Select *", "FROM SCOTT.EMP"}));
}

}  // namespace
