// DML triggers fire on the local database: each case creates triggers over a
// small EMP table, runs statements and reads back what the triggers did (a
// LOG table they write, or the rows as stored), or the error they raise and
// that the failed statement left nothing behind.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scott_database_test.h"

namespace orv::localdb {
namespace {

using oracle::OracleError;

// Fixture over ScottDatabaseTest, whose run, rows and scalar helpers the tests call; every test
// starts with EMP holding SMITH, ALLEN and KING, an empty LOG and the LOG_SEQ sequence.
class TriggerTest : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        // The closing COMMIT makes the seed part of committed state, so later statements and their
        // undo act on top of these three EMP rows.
        runAll(
            {"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10) NOT NULL, SAL NUMBER(7,2),"
             " DEPTNO NUMBER(2))",
             "INSERT INTO EMP VALUES (7369, 'SMITH', 800, 20)",
             "INSERT INTO EMP VALUES (7499, 'ALLEN', 1600, 30)",
             "INSERT INTO EMP VALUES (7839, 'KING', 5000, 10)",
             "CREATE TABLE LOG (N NUMBER, WHAT VARCHAR2(60))", "CREATE SEQUENCE LOG_SEQ", "COMMIT"});
    }

    // Runs the statements in order through run(); the first one that throws ends the loop, and its
    // exception leaves runAll and fails the test.
    void runAll(const std::vector<std::string>& statements) {
        for (const std::string& s : statements)
            run(s);
    }

    // Ordered by N, which LOG_SEQ.NEXTVAL hands out as each trigger writes, so the lines come back
    // in firing order; a row written with N = 0 sorts ahead of them all.
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        for (const auto& row : rows("SELECT WHAT FROM LOG ORDER BY N"))
            lines.push_back(row[0]);
        return lines;
    }
};

// A trigger that logs a line: CREATE TRIGGER <name> <header> BEGIN INSERT INTO LOG ... <what>; END;
std::string logging(const std::string& header, const std::string& what) {
    // The header must begin with the trigger's name and carry timing, event, table and any
    // REFERENCING, FOR EACH ROW or WHEN part; what is a SQL expression for WHAT. For example,
    // logging("BS BEFORE UPDATE ON EMP", "'before statement'") gives a statement trigger BS that
    // logs that literal. OR REPLACE lets a case redefine a name.
    return "CREATE OR REPLACE TRIGGER " + header + "\nBEGIN\n  INSERT INTO LOG VALUES (LOG_SEQ.NEXTVAL, " +
           what + ");\nEND;";
}

// One parameterised case: setup and then statements run on the fixture's session, and then either
// LOG or query is read and compared line by line with expected.
struct FiringCase {
    const char* name;
    std::vector<std::string> setup;       // triggers and what else the case needs
    std::vector<std::string> statements;  // what fires them
    std::string query;                    // empty: the LOG lines in order
    std::vector<std::string> expected;    // one line per row, columns joined by '|'
};

// gtest prints a parameter through this overload, so a failure names the case rather than dumping
// the struct's bytes.
void PrintTo(const FiringCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerFiring : public TriggerTest, public ::testing::WithParamInterface<FiringCase> {};

TEST_P(TriggerFiring, DoesWhatTheTriggersSay) {
    const FiringCase& c = GetParam();
    // Setup runs in full before any firing statement, so every trigger exists when the statements
    // run.
    runAll(c.setup);
    runAll(c.statements);
    std::vector<std::string> got;
    // With no query the LOG lines are compared; otherwise each row's columns are joined with '|',
    // so the row (1, WARD, 1000) becomes "1|WARD|1000".
    if (c.query.empty()) {
        got = logLines();
    } else {
        for (const auto& row : rows(c.query)) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i)
                line += (i ? "|" : "") + row[i];
            got.push_back(line);
        }
    }
    EXPECT_EQ(got, c.expected);
}

// Worked expectations: the two updated rows each run their before and after row triggers in turn,
// between the two statement triggers. ConditionalPredicates logs PRED's line before ANY_'s because
// a BEFORE trigger runs first. Under WHEN with SAL doubled, only ALLEN goes from 1600 to 3200
// across 2000, because KING starts above it. DISABLE ALL leaves TWO off after ONE alone is
// enabled, hence "two" then "one". NEXT_NO reads MAX(EMPNO) = 7839 and gives 7840. NAMED copies
// SMITH's 7369 + 1 to get E7370.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerFiring,
    ::testing::Values(
        FiringCase{"OracleOrderStatementAndRowTriggers",
                   {logging("BS BEFORE UPDATE ON EMP", "'before statement'"),
                    logging("BR BEFORE UPDATE ON EMP FOR EACH ROW", "'before ' || :OLD.ENAME"),
                    logging("AR AFTER UPDATE ON EMP FOR EACH ROW", "'after ' || :NEW.ENAME"),
                    logging("AS_ AFTER UPDATE ON EMP", "'after statement'")},
                   {"UPDATE EMP SET ENAME = LOWER(ENAME) WHERE EMPNO IN (7369, 7499)"},
                   "",
                   {"before statement", "before SMITH", "after smith", "before ALLEN", "after allen",
                    "after statement"}},
        FiringCase{"StatementTriggersFireForNoRows",
                   {logging("BS BEFORE DELETE ON EMP", "'before'"),
                    logging("BR BEFORE DELETE ON EMP FOR EACH ROW", "'row'"),
                    logging("AS_ AFTER DELETE ON EMP", "'after'")},
                   {"DELETE FROM EMP WHERE EMPNO = 1"},
                   "",
                   {"before", "after"}},
        FiringCase{"BeforeRowTriggerWritesNew",
                   {"CREATE TRIGGER FILL BEFORE INSERT OR UPDATE ON EMP FOR EACH ROW\n"
                    "BEGIN\n  :NEW.ENAME := UPPER(:NEW.ENAME);\n"
                    "  IF :NEW.SAL IS NULL THEN :NEW.SAL := 1000; END IF;\nEND;"},
                   {"INSERT INTO EMP (EMPNO, ENAME) VALUES (1, 'ward')",
                    "UPDATE EMP SET ENAME = 'turner', SAL = NULL WHERE EMPNO = 7369"},
                   "SELECT EMPNO, ENAME, SAL FROM EMP WHERE EMPNO IN (1, 7369) ORDER BY EMPNO",
                   {"1|WARD|1000", "7369|TURNER|1000"}},
        FiringCase{"BeforeRowTriggerFillsANotNullColumn",
                   {"CREATE TRIGGER NAMED BEFORE INSERT ON EMP FOR EACH ROW\n"
                    "BEGIN\n  :NEW.ENAME := 'E' || :NEW.EMPNO;\nEND;"},
                   {"INSERT INTO EMP (EMPNO) SELECT EMPNO + 1 FROM EMP WHERE DEPTNO = 20"},
                   "SELECT ENAME FROM EMP WHERE EMPNO = 7370",
                   {"E7370"}},
        FiringCase{
            "ConditionalPredicates",
            {logging("ANY_ AFTER INSERT OR UPDATE OR DELETE ON EMP FOR EACH ROW",
                     "CASE WHEN :NEW.EMPNO IS NULL THEN 'deleting' WHEN :OLD.EMPNO IS NULL THEN 'inserting'"
                     " ELSE 'updating' END"),
             "CREATE TRIGGER PRED BEFORE INSERT OR UPDATE OR DELETE ON EMP FOR EACH ROW\n"
             "BEGIN\n"
             "  IF INSERTING THEN INSERT INTO LOG VALUES (LOG_SEQ.NEXTVAL, 'I');\n"
             "  ELSIF UPDATING('SAL') THEN INSERT INTO LOG VALUES (LOG_SEQ.NEXTVAL, 'U sal');\n"
             "  ELSIF UPDATING THEN INSERT INTO LOG VALUES (LOG_SEQ.NEXTVAL, 'U');\n"
             "  ELSIF DELETING THEN INSERT INTO LOG VALUES (LOG_SEQ.NEXTVAL, 'D');\n"
             "  END IF;\nEND;"},
            {"INSERT INTO EMP VALUES (1, 'A', 1, 10)", "UPDATE EMP SET SAL = 2 WHERE EMPNO = 1",
             "UPDATE EMP SET ENAME = 'B' WHERE EMPNO = 1", "DELETE FROM EMP WHERE EMPNO = 1"},
            "",
            {"I", "inserting", "U sal", "updating", "U", "updating", "D", "deleting"}},
        FiringCase{
            "UpdateOfFiresOnlyForItsColumns",
            {logging("SAL_ONLY AFTER UPDATE OF SAL ON EMP FOR EACH ROW", ":OLD.SAL || '>' || :NEW.SAL")},
            {"UPDATE EMP SET ENAME = 'X' WHERE EMPNO = 7369",
             "UPDATE EMP SET SAL = 900, ENAME = 'Y' WHERE EMPNO = 7369"},
            "",
            {"800>900"}},
        FiringCase{"WhenConditionAndReferencingNames",
                   {logging("RICH AFTER UPDATE ON EMP REFERENCING NEW AS N OLD AS O FOR EACH ROW"
                            " WHEN (N.SAL > 2000 AND O.SAL <= 2000)",
                            ":N.ENAME")},
                   {"UPDATE EMP SET SAL = SAL * 2"},
                   "",
                   {"ALLEN"}},
        FiringCase{"DisabledTriggersDoNotFire",
                   {logging("ONE AFTER INSERT ON EMP FOR EACH ROW", "'one'"),
                    logging("TWO AFTER INSERT ON EMP FOR EACH ROW", "'two'"), "ALTER TRIGGER ONE DISABLE"},
                   {"INSERT INTO EMP VALUES (1, 'A', 1, 10)", "ALTER TABLE EMP DISABLE ALL TRIGGERS",
                    "INSERT INTO EMP VALUES (2, 'B', 1, 10)", "ALTER TRIGGER ONE ENABLE",
                    "INSERT INTO EMP VALUES (3, 'C', 1, 10)"},
                   "",
                   {"two", "one"}},
        FiringCase{"FiresForDmlOfABlockAndCascades",
                   {logging("EMP_LOG AFTER DELETE ON EMP FOR EACH ROW", "'gone ' || :OLD.ENAME"),
                    "CREATE TABLE LOG_COPY (WHAT VARCHAR2(60))",
                    "CREATE TRIGGER LOG_LOG AFTER INSERT ON LOG FOR EACH ROW\n"
                    "BEGIN\n  INSERT INTO LOG_COPY VALUES (UPPER(:NEW.WHAT));\nEND;"},
                   {"BEGIN\n  DELETE FROM EMP WHERE EMPNO = 7839;\nEND;"},
                   "SELECT WHAT FROM LOG_COPY",
                   {"GONE KING"}},
        FiringCase{"SingleRowInsertMayReadItsTable",
                   {"CREATE TRIGGER NEXT_NO BEFORE INSERT ON EMP FOR EACH ROW\n"
                    "BEGIN\n  SELECT MAX(EMPNO) + 1 INTO :NEW.EMPNO FROM EMP;\nEND;"},
                   {"INSERT INTO EMP (EMPNO, ENAME) VALUES (NULL, 'NEW')"},
                   "SELECT EMPNO FROM EMP WHERE ENAME = 'NEW'",
                   {"7840"}},
        FiringCase{
            "InsteadOfTriggerOnAView",
            {"CREATE VIEW EMP_NAMES AS SELECT EMPNO, ENAME FROM EMP",
             "CREATE TRIGGER EMP_NAMES_IO INSTEAD OF INSERT OR UPDATE OR DELETE ON EMP_NAMES\n"
             "BEGIN\n"
             "  IF INSERTING THEN INSERT INTO EMP (EMPNO, ENAME, SAL) VALUES (:NEW.EMPNO, :NEW.ENAME, 0);\n"
             "  ELSIF UPDATING THEN UPDATE EMP SET ENAME = :NEW.ENAME WHERE EMPNO = :OLD.EMPNO;\n"
             "  ELSE DELETE FROM EMP WHERE EMPNO = :OLD.EMPNO; END IF;\n"
             "END;"},
            {"INSERT INTO EMP_NAMES VALUES (1, 'ONE')",
             "UPDATE EMP_NAMES SET ENAME = 'SMYTHE' WHERE EMPNO = 7369",
             "DELETE FROM EMP_NAMES WHERE EMPNO = 7839"},
            "SELECT EMPNO, ENAME, SAL FROM EMP ORDER BY EMPNO",
            {"1|ONE|0", "7369|SMYTHE|800", "7499|ALLEN|1600"}}));

// code is the error number without its minus sign, for example 20001 for
// RAISE_APPLICATION_ERROR(-20001, ...), and message is the whole stack of ORA lines as it is
// reported.
struct ErrorCase {
    const char* name;
    std::vector<std::string> setup;
    std::string statement;
    int code;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerError : public TriggerTest, public ::testing::WithParamInterface<ErrorCase> {};

// The failed statement is undone whole: the rows it changed before the
// failing one, and what its triggers wrote.
TEST_P(TriggerError, UndoesTheWholeStatement) {
    const ErrorCase& c = GetParam();
    runAll(c.setup);
    // This row is written but not committed, so its surviving shows that only the failing
    // statement is undone and not the open transaction; N = 0 puts it first.
    run("INSERT INTO LOG VALUES (0, 'kept')");
    // Snapshot of EMP after setup, to compare with EMP once the statement has failed.
    const Rows before = rows("SELECT * FROM EMP ORDER BY EMPNO");
    try {
        run(c.statement);
        // Reached only when run() returned normally, which fails the case.
        FAIL() << "no error";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.message(), c.message);
    }
    // EMP must match the snapshot, including any rows the statement changed before its error.
    EXPECT_EQ(rows("SELECT * FROM EMP ORDER BY EMPNO"), before);
    // Only the pre-written line may remain, so any LOG rows the statement's triggers wrote must be
    // gone.
    EXPECT_EQ(logLines(), std::vector<std::string>{"kept"});
}

// In RaiseApplicationError, rows doubled before KING pass CAP and are logged by AR, and KING's
// 10000 then exceeds 4000; the check above shows those writes undone. RPAD to 99 exceeds WHAT's
// 60. COUNTS reads EMP from a row trigger of an UPDATE on EMP. COMMITS commits inside a trigger.
// Each message ends with ORA-06512, giving the trigger's line, and then ORA-04088.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerError,
    ::testing::Values(
        ErrorCase{"RaiseApplicationError",
                  {logging("AR AFTER UPDATE ON EMP FOR EACH ROW", ":NEW.ENAME"),
                   "CREATE TRIGGER CAP BEFORE UPDATE ON EMP FOR EACH ROW\n"
                   "BEGIN\n"
                   "  IF :NEW.SAL > 4000 THEN\n"
                   "    RAISE_APPLICATION_ERROR(-20001, 'too much for ' || :NEW.ENAME);\n"
                   "  END IF;\nEND;"},
                  "UPDATE EMP SET SAL = SAL * 2",
                  20001,
                  "ORA-20001: too much for KING\nORA-06512: at \"SCOTT.CAP\", line 3\n"
                  "ORA-04088: error during execution of trigger 'SCOTT.CAP'"},
        ErrorCase{
            "ErrorOfAStatementInTheBody",
            {"CREATE TRIGGER BAD AFTER DELETE ON EMP\nBEGIN\n  INSERT INTO LOG VALUES (1, RPAD('x', "
             "99));\nEND;"},
            "DELETE FROM EMP",
            12899,
            "ORA-12899: value too large for column \"SCOTT\".\"LOG\".\"WHAT\" (actual: 99, maximum: 60)\n"
            "ORA-06512: at \"SCOTT.BAD\", line 2\n"
            "ORA-04088: error during execution of trigger 'SCOTT.BAD'"},
        ErrorCase{"MutatingTable",
                  {"CREATE TRIGGER COUNTS AFTER UPDATE ON EMP FOR EACH ROW\n"
                   "DECLARE\n  n NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO n FROM EMP;\nEND;"},
                  "UPDATE EMP SET SAL = SAL + 1",
                  4091,
                  "ORA-04091: table SCOTT.EMP is mutating, trigger/function may not see it\n"
                  "ORA-06512: at \"SCOTT.COUNTS\", line 4\n"
                  "ORA-04088: error during execution of trigger 'SCOTT.COUNTS'"},
        ErrorCase{"CommitInATrigger",
                  {"CREATE TRIGGER COMMITS AFTER DELETE ON EMP\nBEGIN\n  COMMIT;\nEND;"},
                  "DELETE FROM EMP",
                  4092,
                  "ORA-04092: cannot COMMIT in a trigger\nORA-06512: at \"SCOTT.COMMITS\", line 2\n"
                  "ORA-04088: error during execution of trigger 'SCOTT.COMMITS'"}));

// A trigger that fires itself again and again stops at Oracle's bound.
TEST_F(TriggerTest, EndlessCascadeStops) {
    // Each LOG row inserts another with N + 1, so nothing in the trigger ends the chain.
    run("CREATE TRIGGER AGAIN AFTER INSERT ON LOG FOR EACH ROW\n"
        "BEGIN\n  INSERT INTO LOG VALUES (:NEW.N + 1, 'again');\nEND;");
    try {
        run("INSERT INTO LOG VALUES (1, 'first')");
        FAIL() << "no error";
    } catch (const OracleError& e) {
        // The engine must stop at its recursion bound with this code and not run without end.
        EXPECT_EQ(e.code(), 36);
    }
    // A count of 0 shows that the whole chain is undone, the first row included.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG"), "0");
}

// Another session's trigger change reaches a session that already wrote the table.
TEST_F(TriggerTest, TriggerCreatedByAnotherSessionFires) {
    // The committed insert means this session has already written EMP before the trigger exists.
    run("INSERT INTO EMP VALUES (1, 'A', 1, 10)");
    run("COMMIT");
    // A second SCOTT session defines the trigger, so this session gets it only from outside.
    auto other = connectScott();
    run(*other, logging("LATE AFTER INSERT ON EMP FOR EACH ROW", ":NEW.ENAME"));
    // The other session is released before this one writes EMP again.
    other.reset();
    run("INSERT INTO EMP VALUES (2, 'B', 1, 10)");
    // Only row 2 is logged, because row 1 was inserted before the trigger was created.
    EXPECT_EQ(logLines(), std::vector<std::string>{"B"});
}

// The data grid changes a row by its ROWID with bind variables; the trigger
// sees the bound values and writes through DBMS_OUTPUT.
TEST_F(TriggerTest, FiresForBoundDmlAndPrints) {
    // DBMS_OUTPUT only buffers lines once enabled, and NULL asks for no size limit.
    run("BEGIN DBMS_OUTPUT.ENABLE(NULL); END;");
    run("CREATE TRIGGER SAYS AFTER UPDATE ON EMP FOR EACH ROW\n"
        "BEGIN\n  DBMS_OUTPUT.PUT_LINE(:OLD.ENAME || ': ' || :OLD.SAL || ' -> ' || :NEW.SAL);\nEND;");
    // The ROWID is read as text and then bound as a String to find the row.
    const std::string rowid = scalar("SELECT ROWID FROM EMP WHERE EMPNO = 7499");
    // SAL is passed as text under the Float type; the check at the end shows it stored as 1700.
    std::vector<oracle::BindVariable> binds = {{"SAL", oracle::BindVariable::Type::Float, "1700"},
                                               {"RID", oracle::BindVariable::Type::String, rowid}};
    // rowsProcessed of 1 shows that the bound ROWID matched exactly ALLEN's row.
    EXPECT_EQ(scott->execute("UPDATE EMP SET SAL = :SAL WHERE ROWID = :RID", binds).rowsProcessed, 1);
    // The trigger sees :OLD.SAL 1600 and the bound :NEW.SAL 1700, and takeServerOutput returns the
    // printed line.
    EXPECT_EQ(scott->takeServerOutput(), std::vector<std::string>{"ALLEN: 1600 -> 1700"});
    EXPECT_EQ(scalar("SELECT SAL FROM EMP WHERE EMPNO = 7499"), "1700");
}

}  // namespace
}  // namespace orv::localdb
