// Anonymous PL/SQL blocks on the local database: each case is a block and
// what it prints through DBMS_OUTPUT, or the error it raises.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "plsql_test_fixture.h"

namespace orv::localdb {
namespace {

using oracle::BindVariable;
using oracle::OracleError;

struct OutputCase {
    const char* name;
    const char* block;
    // Expected lines in order, compared whole. In "Variables", 10 + 3 gives 13, 2.5 * 2 gives 5
    // and 10 / 4 gives 2.5. Assigning 7.6 to a PLS_INTEGER is expected to give 8, so the value is
    // rounded, not truncated. In "AnchoredTypes", 12.345 is expected back as 12.35 through a
    // variable anchored on another anchored variable.
    std::vector<std::string> lines;
};

// gtest uses a PrintTo overload for the parameter type when it describes a case in a failure
// message. Printing the name alone keeps the block text and expected lines out of that message.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

// Value-parameterised fixture: each OutputCase in the instantiation below runs as its own test on
// the PlsqlTest fixture.
class PlsqlOutput : public PlsqlTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(PlsqlOutput, PrintsItsLines) {
    // In "VariableNamedLikeAColumn", the expected output shows that inside SQL a column wins over
    // a local of the same name, so WHERE empno = 7839 compares the column. In VALUES there is no
    // such column, so the locals 7000 and KING are inserted. The count then finds that 1 row.
    const OutputCase& c = GetParam();
    // An OracleError escaping run becomes a test failure carrying its message, so a refused block
    // reports Oracle's text instead of an uncaught exception.
    try {
        run(c.block);
    } catch (const OracleError& e) {
        // FAIL returns from the test body, so the output comparison is skipped for a block that
        // raised.
        FAIL() << e.message();
    }
    // The expected lines imply three departments (10, 20, 30) with one employee each: KING in 10
    // earning 5000, SMITH in 20, and ALLEN in 30 earning 1600. Hence "DmlAndRowCount" updates 2
    // rows, deletes none, and counts 3 departments once ROLLBACK undoes the insert of 40.
    // "CursorLoops" prints one row for c_emp(30) with ROWCOUNT 1 and a total of 1600.
    EXPECT_EQ(outputLines(), c.lines);
}

// In "Loops", the bare LOOP appends 1, 2, 3 and exits at i = 4. The WHILE lowers i to 3, 2, 1, 0,
// and CONTINUE skips the even values, adding "-3-1". REVERSE adds 321, and 5 .. 4 runs no
// iteration. The labelled loops add a dot for (1,1), (1,2), (1,3) and (2,1), then leave both loops
// at 2 * 2 = 4, giving "123-3-1321....".
INSTANTIATE_TEST_SUITE_P(
    Blocks, PlsqlOutput,
    ::testing::Values(
        OutputCase{"Variables",
                   R"(DECLARE
  n NUMBER := 10;
  i PLS_INTEGER := 3;
  s VARCHAR2(20) := 'hola';
  c CONSTANT NUMBER := 2.5;
  d DATE := DATE '2024-01-15';
  b BOOLEAN := n > i;
  z NUMBER;
BEGIN
  DBMS_OUTPUT.PUT_LINE(n + i || ' ' || s || ' ' || c * 2 || ' ' || n / 4);
  DBMS_OUTPUT.PUT_LINE(TO_CHAR(d + 1, 'YYYY-MM-DD') || ' ' || UPPER(s) || ' ' || LENGTH(s));
  IF b AND z IS NULL THEN DBMS_OUTPUT.PUT_LINE('b'); END IF;
  z := n - 11;
  DBMS_OUTPUT.PUT_LINE(z || '|' || -z || '|' || NVL(TO_CHAR(NULL), 'nulo'));
  i := 7.6;
  DBMS_OUTPUT.PUT_LINE(i);
END;)",
                   {"13 hola 5 2.5", "2024-01-16 HOLA 4", "b", "-1|1|nulo", "8"}},
        OutputCase{"AnchoredTypes",
                   R"(DECLARE
  v_sal emp.sal%TYPE;
  v_name scott.emp.ename%TYPE := 'X';
  v_copy v_sal%TYPE := 12.345;
BEGIN
  SELECT sal INTO v_sal FROM emp WHERE empno = 7839;
  DBMS_OUTPUT.PUT_LINE(v_sal || ' ' || v_name || ' ' || v_copy);
END;)",
                   {"5000 X 12.35"}},
        OutputCase{"IfElsifElse",
                   R"(BEGIN
  FOR i IN 1 .. 4 LOOP
    IF i = 1 THEN DBMS_OUTPUT.PUT_LINE('uno');
    ELSIF i = 2 THEN DBMS_OUTPUT.PUT_LINE('dos');
    ELSIF i IN (3, 5) THEN DBMS_OUTPUT.PUT_LINE('tres');
    ELSE DBMS_OUTPUT.PUT_LINE('otro');
    END IF;
  END LOOP;
END;)",
                   {"uno", "dos", "tres", "otro"}},
        OutputCase{"Loops",
                   R"(DECLARE
  i NUMBER := 0;
  s VARCHAR2(100);
BEGIN
  LOOP
    i := i + 1;
    EXIT WHEN i > 3;
    s := s || i;
  END LOOP;
  WHILE i > 0 LOOP
    i := i - 1;
    CONTINUE WHEN MOD(i, 2) = 0;
    s := s || '-' || i;
  END LOOP;
  FOR k IN REVERSE 1 .. 3 LOOP s := s || k; END LOOP;
  FOR k IN 5 .. 4 LOOP s := s || 'nunca'; END LOOP;
  <<outer>>
  FOR a IN 1 .. 3 LOOP
    FOR b IN 1 .. 3 LOOP
      EXIT outer WHEN a * b = 4;
      s := s || '.';
    END LOOP;
  END LOOP outer;
  DBMS_OUTPUT.PUT_LINE(s);
END;)",
                   {"123-3-1321...."}},
        OutputCase{"CursorLoops",
                   R"(DECLARE
  CURSOR c_emp(p_dept NUMBER) IS SELECT ename, sal FROM emp WHERE deptno = p_dept ORDER BY ename;
  total NUMBER := 0;
BEGIN
  FOR r IN (SELECT d.dname, COUNT(e.empno) n FROM dept d LEFT JOIN emp e ON e.deptno = d.deptno
            GROUP BY d.dname ORDER BY d.dname) LOOP
    DBMS_OUTPUT.PUT_LINE(r.dname || '=' || r.n);
  END LOOP;
  FOR r IN c_emp(30) LOOP
    DBMS_OUTPUT.PUT_LINE(r.ename || ' ' || r.sal || ' ' || c_emp%ROWCOUNT);
    total := total + r.sal;
  END LOOP;
  FOR d IN (SELECT deptno FROM dept ORDER BY deptno) LOOP
    FOR e IN (SELECT ename FROM emp WHERE deptno = d.deptno) LOOP
      DBMS_OUTPUT.PUT_LINE(d.deptno || ':' || e.ename);
    END LOOP;
  END LOOP;
  DBMS_OUTPUT.PUT_LINE(total);
END;)",
                   {"ACCOUNTING=1", "RESEARCH=1", "SALES=1", "ALLEN 1600 1", "10:KING", "20:SMITH",
                    "30:ALLEN", "1600"}},
        OutputCase{"ExplicitCursor",
                   R"(DECLARE
  CURSOR c IS SELECT ename FROM emp ORDER BY empno;
  v emp.ename%TYPE;
BEGIN
  OPEN c;
  LOOP
    FETCH c INTO v;
    EXIT WHEN c%NOTFOUND;
    DBMS_OUTPUT.PUT_LINE(c%ROWCOUNT || v);
  END LOOP;
  CLOSE c;
  IF NOT c%ISOPEN THEN DBMS_OUTPUT.PUT_LINE('cerrado'); END IF;
END;)",
                   {"1SMITH", "2ALLEN", "3KING", "cerrado"}},
        OutputCase{"LabelledBlockAndForUpdate",
                   R"(<<principal>>
DECLARE
  v_sal NUMBER;
BEGIN
  SELECT sal INTO v_sal FROM emp WHERE empno = 7839 FOR UPDATE;
  FOR r IN (SELECT ename FROM emp WHERE deptno = 20 FOR UPDATE OF sal NOWAIT) LOOP
    DBMS_OUTPUT.PUT_LINE(r.ename);
  END LOOP;
  DBMS_OUTPUT.PUT_LINE(v_sal);
END principal;)",
                   {"SMITH", "5000"}},
        OutputCase{"VariableNamedLikeAColumn",
                   R"(DECLARE
  ename VARCHAR2(10) := 'nadie';
  empno NUMBER := 7499;
BEGIN
  SELECT ename INTO ename FROM emp WHERE empno = 7839;
  DBMS_OUTPUT.PUT_LINE(ename);
  empno := 7000;
  INSERT INTO emp (empno, ename) VALUES (empno, ename);
  SELECT COUNT(*) INTO empno FROM emp WHERE empno = 7000 AND ename = 'KING';
  DBMS_OUTPUT.PUT_LINE(empno);
END;)",
                   {"KING", "1"}},
        OutputCase{"DmlAndRowCount",
                   R"(DECLARE
  v_raise NUMBER := 100;
BEGIN
  UPDATE emp SET sal = sal + v_raise WHERE deptno IN (20, 30);
  DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT || ' ' || CASE WHEN SQL%FOUND THEN 'si' ELSE 'no' END);
  DELETE FROM emp WHERE empno = 1;
  IF SQL%NOTFOUND THEN DBMS_OUTPUT.PUT_LINE('ninguna ' || SQL%ROWCOUNT); END IF;
  INSERT INTO dept (deptno, dname) VALUES (40, 'OPERATIONS');
  ROLLBACK;
  SELECT COUNT(*) INTO v_raise FROM dept;
  DBMS_OUTPUT.PUT_LINE(v_raise);
END;)",
                   {"2 si", "ninguna 0", "3"}},
        OutputCase{"NestedBlocksAndHandlers",
                   R"(DECLARE
  v VARCHAR2(5);
  n NUMBER;
  e_mine EXCEPTION;
  e_fk EXCEPTION;
  PRAGMA EXCEPTION_INIT(e_fk, -2291);
BEGIN
  BEGIN
    SELECT ename INTO v FROM emp WHERE empno = 1;
  EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('ndf ' || SQLCODE || ' ' || SQLERRM);
  END;
  BEGIN
    SELECT ename INTO v FROM emp;
  EXCEPTION WHEN TOO_MANY_ROWS THEN DBMS_OUTPUT.PUT_LINE('tmr ' || SQLCODE);
  END;
  BEGIN
    n := 1 / 0;
  EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('zd ' || SQLERRM);
  END;
  BEGIN
    v := 'demasiado largo';
  EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);
  END;
  BEGIN
    INSERT INTO dept VALUES (10, 'X', 'Y');
  EXCEPTION WHEN DUP_VAL_ON_INDEX THEN DBMS_OUTPUT.PUT_LINE('dup ' || SQLCODE);
  END;
  BEGIN
    SELECT TO_NUMBER('abc') INTO n FROM dual;
  EXCEPTION WHEN INVALID_NUMBER OR VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('inv ' || SQLCODE);
  END;
  BEGIN
    RAISE e_mine;
  EXCEPTION WHEN e_mine THEN DBMS_OUTPUT.PUT_LINE('mine ' || SQLCODE || ' ' || SQLERRM);
  END;
  BEGIN
    RAISE_APPLICATION_ERROR(-20001, 'saldo insuficiente');
  EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);
  END;
  BEGIN
    INSERT INTO emp (empno, deptno) VALUES (1, 99);
    DBMS_OUTPUT.PUT_LINE('sin clave ajena');
  EXCEPTION WHEN e_fk THEN DBMS_OUTPUT.PUT_LINE('fk');
  END;
  BEGIN
    BEGIN
      RAISE NO_DATA_FOUND;
    EXCEPTION WHEN NO_DATA_FOUND THEN
      DBMS_OUTPUT.PUT_LINE('dentro');
      RAISE;
    END;
  EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('fuera ' || SQLCODE);
  END;
  DBMS_OUTPUT.PUT_LINE('fin ' || SQLCODE);
END;)",
                   {"ndf 100 ORA-01403: no data found", "tmr -1422", "zd ORA-01476: divisor is equal to zero",
                    "ORA-06502: PL/SQL: numeric or value error: character string buffer too small", "dup -1",
                    "inv -1722", "mine 1 User-Defined Exception", "-20001 ORA-20001: saldo insuficiente",
                    "fk", "dentro", "fuera 100", "fin 0"}},
        OutputCase{"CaseStatementAndBooleans",
                   R"(DECLARE
  g CHAR(1) := 'B';
  ok BOOLEAN;
BEGIN
  CASE g
    WHEN 'A' THEN DBMS_OUTPUT.PUT_LINE('a');
    WHEN 'B' THEN DBMS_OUTPUT.PUT_LINE('b');
  END CASE;
  CASE WHEN g > 'A' THEN DBMS_OUTPUT.PUT_LINE('mayor'); ELSE NULL; END CASE;
  IF ok IS NULL AND NOT (1 = 2) THEN DBMS_OUTPUT.PUT_LINE('nulo'); END IF;
  ok := g LIKE 'B%' OR NULL;
  IF ok THEN DBMS_OUTPUT.PUT_LINE('like'); END IF;
  IF 5 BETWEEN 1 AND 10 AND 'x' NOT IN ('a', 'b') THEN DBMS_OUTPUT.PUT_LINE('between'); END IF;
END;)",
                   {"b", "mayor", "nulo", "like", "between"}},
        OutputCase{"PutAndNewLine",
                   R"(BEGIN
  DBMS_OUTPUT.PUT('a');
  DBMS_OUTPUT.PUT('b');
  DBMS_OUTPUT.NEW_LINE;
  DBMS_OUTPUT.PUT_LINE(NULL);
  DBMS_OUTPUT.PUT_LINE(a => 'c');
END;)",
                   {"ab", "", "c"}}));

// One failing block with the error it must raise: the positive Oracle number, the full message
// text including any ORA-06512 or repeated ORA-06550 lines, the reported line, and any output
// written first.
struct ErrorCase {
    const char* name;
    const char* block;
    // Given as a positive number: ORA-01403 is checked as 1403, and
    // RAISE_APPLICATION_ERROR(-20500, ...) as 20500.
    int code;
    const char* message;  // the whole message
    int line;
    // Defaults to empty so most cases can omit it; "ApplicationError" expects "antes", printed
    // before the raise.
    std::vector<std::string> lines = {};  // written before the error: they stay
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class PlsqlErrors : public PlsqlTest, public ::testing::WithParamInterface<ErrorCase> {};

// Each field of the error from errorOf is checked separately; the code and line checks stream the
// message so a mismatch shows the whole error text.
TEST_P(PlsqlErrors, AreReportedAsOracleReportsThem) {
    const ErrorCase& c = GetParam();
    OracleError e = errorOf(c.block);
    EXPECT_EQ(e.code(), c.code) << e.message();
    EXPECT_EQ(e.message(), c.message);
    EXPECT_EQ(e.line(), c.line) << e.message();
    // Nothing of a failed block stays but what it printed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DEPT"), "3");
    // Output written before the error is kept, for example "antes" in "ApplicationError".
    EXPECT_EQ(outputLines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PlsqlErrors,
    ::testing::Values(
        ErrorCase{"UnhandledNoDataFound",
                  "DECLARE\n  v VARCHAR2(10);\nBEGIN\n  INSERT INTO dept VALUES (40, 'X', 'Y');\n"
                  "  SELECT ename INTO v FROM emp WHERE empno = 1;\nEND;",
                  1403, "ORA-01403: no data found\nORA-06512: at line 5", 5},
        ErrorCase{"ApplicationError",
                  "BEGIN\n  DBMS_OUTPUT.PUT_LINE('antes');\n  INSERT INTO dept VALUES (40, 'X', 'Y');\n"
                  "  RAISE_APPLICATION_ERROR(-20500, 'no se puede');\nEND;",
                  20500,
                  "ORA-20500: no se puede\nORA-06512: at line 4",
                  4,
                  {"antes"}},
        ErrorCase{"ApplicationErrorOutOfRange", "BEGIN\n  RAISE_APPLICATION_ERROR(-1, 'x');\nEND;", 21000,
                  "ORA-21000: error number argument to raise_application_error of -1 is out of range\n"
                  "ORA-06512: at line 2",
                  2},
        ErrorCase{"UserExceptionUnhandled", "DECLARE\n  e EXCEPTION;\nBEGIN\n  RAISE e;\nEND;", 6510,
                  "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-06512: at line 4", 4},
        ErrorCase{"ValueErrorInDeclaration", "DECLARE\n  v VARCHAR2(3) := 'abcd';\nBEGIN\n  NULL;\nEND;",
                  6502,
                  "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n"
                  "ORA-06512: at line 2",
                  2},
        ErrorCase{
            "NumberPrecision", "DECLARE\n  n NUMBER(3);\nBEGIN\n  n := 1000;\nEND;", 6502,
            "ORA-06502: PL/SQL: numeric or value error: number precision too large\nORA-06512: at line 4", 4},
        ErrorCase{"CharacterToNumber", "DECLARE\n  n NUMBER;\nBEGIN\n  n := 'diez';\nEND;", 6502,
                  "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\n"
                  "ORA-06512: at line 4",
                  4},
        ErrorCase{
            "ErrorInHandlerGoesOut",
            "BEGIN\n  INSERT INTO dept VALUES (10, 'X', 'Y');\nEXCEPTION\n  WHEN DUP_VAL_ON_INDEX THEN\n"
            "    RAISE_APPLICATION_ERROR(-20001, 'repetido');\nEND;",
            20001, "ORA-20001: repetido\nORA-06512: at line 5", 5},
        ErrorCase{"UndeclaredIdentifier", "BEGIN\n  x := 1;\nEND;", 6550,
                  "ORA-06550: line 2, column 3:\nPLS-00201: identifier 'X' must be declared\n"
                  "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored",
                  2},
        ErrorCase{"UnknownTableRunsNothing",
                  "BEGIN\n  INSERT INTO dept VALUES (40, 'X', 'Y');\n  DELETE FROM no_such_table;\nEND;",
                  6550,
                  "ORA-06550: line 3, column 3:\nPL/SQL: ORA-00942: table or view does not exist\n"
                  "ORA-06550: line 3, column 3:\nPL/SQL: SQL Statement ignored",
                  3},
        ErrorCase{
            "MissingSemicolon", "BEGIN\n  NULL\nEND;", 6550,
            "ORA-06550: line 3, column 1:\nPLS-00103: Encountered the symbol \"END\" when expecting one of "
            "the following: ;",
            3},
        ErrorCase{
            "AssignToConstant", "DECLARE\n  c CONSTANT NUMBER := 1;\nBEGIN\n  c := 2;\nEND;", 6550,
            "ORA-06550: line 4, column 3:\nPLS-00363: expression 'C' cannot be used as an assignment target\n"
            "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored",
            4},
        ErrorCase{
            "SelectWithoutInto", "BEGIN\n  SELECT ename FROM emp;\nEND;", 6550,
            "ORA-06550: line 2, column 3:\nPLS-00428: an INTO clause is expected in this SELECT statement",
            2},
        ErrorCase{"TooManyValues",
                  "DECLARE\n  v NUMBER;\nBEGIN\n  SELECT empno, ename INTO v FROM emp;\nEND;", 6550,
                  "ORA-06550: line 4, column 3:\nPL/SQL: ORA-00913: too many values\n"
                  "ORA-06550: line 4, column 3:\nPL/SQL: SQL Statement ignored",
                  4},
        ErrorCase{"WrongArguments", "BEGIN\n  DBMS_OUTPUT.PUT_LINE('a', 'b');\nEND;", 6550,
                  "ORA-06550: line 2, column 3:\nPLS-00306: wrong number or types of arguments in call to "
                  "'PUT_LINE'\nORA-06550: line 2, column 3:\nPL/SQL: Statement ignored",
                  2},
        ErrorCase{"BooleanWhereANumberGoes", "DECLARE\n  n NUMBER;\nBEGIN\n  n := TRUE;\nEND;", 6550,
                  "ORA-06550: line 4, column 8:\nPLS-00382: expression is of wrong type\n"
                  "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored",
                  4},
        ErrorCase{
            "ExitOutsideALoop", "BEGIN\n  EXIT WHEN 1 = 1;\nEND;", 6550,
            "ORA-06550: line 2, column 3:\nPLS-00376: illegal EXIT/CONTINUE statement; it must appear inside "
            "a loop",
            2},
        ErrorCase{"RaiseOutsideHandler", "BEGIN\n  RAISE;\nEND;", 6550,
                  "ORA-06550: line 2, column 3:\nPLS-00367: a RAISE statement with no exception name must be "
                  "inside "
                  "an exception handler",
                  2},
        ErrorCase{
            "DdlInsideABlock", "BEGIN\n  CREATE TABLE t (a NUMBER);\nEND;", 6550,
            "ORA-06550: line 2, column 3:\nPLS-00103: Encountered the symbol \"CREATE\" when expecting one "
            "of the following: begin case declare exit for goto if loop mod null pragma raise return select "
            "update while with",
            2},
        ErrorCase{
            "DynamicSqlRefused", "BEGIN\n  EXECUTE IMMEDIATE 'DROP TABLE emp';\nEND;", 6550,
            "ORA-06550: line 2, column 3:\nPLS-00999: implementation restriction (may be temporary) dynamic "
            "SQL (EXECUTE IMMEDIATE) is not supported by the local database",
            2},
        ErrorCase{
            "RecordsRefused", "DECLARE\n  r emp%ROWTYPE;\nBEGIN\n  NULL;\nEND;", 6550,
            "ORA-06550: line 2, column 8:\nPLS-00999: implementation restriction (may be temporary) records "
            "(%ROWTYPE) are not supported by the local database",
            2},
        ErrorCase{
            "CollectionsRefused", "DECLARE\n  TYPE t_list IS TABLE OF NUMBER;\nBEGIN\n  NULL;\nEND;", 6550,
            "ORA-06550: line 2, column 3:\nPLS-00999: implementation restriction (may be temporary) records, "
            "collections and type declarations are not supported by the local database",
            2},
        ErrorCase{"UnknownProcedure", "BEGIN\n  no_such_proc(1);\nEND;", 6550,
                  "ORA-06550: line 2, column 3:\nPLS-00201: identifier 'NO_SUCH_PROC' must be declared\n"
                  "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored",
                  2}));

// Bind variables of the caller: IN values read, OUT values written back,
// an OUT bind the caller did not declare added.
TEST_F(PlsqlTest, BindVariablesInAndOut) {
    // ID goes in as 7499 and the block sets it to NULL. NAME and RAISED start with no value and
    // are only written.
    std::vector<BindVariable> binds = {{"ID", BindVariable::Type::Integer, "7499"},
                                       {"NAME", BindVariable::Type::String, std::nullopt},
                                       {"RAISED", BindVariable::Type::Float, std::nullopt}};
    // The block reads :ID, writes :NAME and :RAISED, and assigns :HIRED, which the caller never
    // listed. The vector is updated in place, as the checks below read it back.
    scott->execute(
        "DECLARE\n  v_sal NUMBER;\nBEGIN\n  SELECT ename, sal INTO :NAME, v_sal FROM emp WHERE empno = :ID;\n"
        "  :RAISED := v_sal * 1.1;\n  :HIRED := DATE '2001-02-03';\n  :ID := NULL;\nEND;",
        binds);
    // HIRED is appended after the three given binds, so their order and indexes are kept.
    ASSERT_EQ(binds.size(), 4u);
    EXPECT_EQ(binds[0].value, std::nullopt);
    EXPECT_EQ(binds[1].value, "ALLEN");
    // Employee 7499 is ALLEN earning 1600; 1600 * 1.1 = 1760, expected as text with no fractional
    // part.
    EXPECT_EQ(binds[2].value, "1760");
    EXPECT_EQ(binds[3].name, "HIRED");
    // Assigning a DATE to an unlisted bind gives it type Date, and its value reads back with a
    // midnight time part.
    EXPECT_EQ(binds[3].type, BindVariable::Type::Date);
    EXPECT_EQ(binds[3].value, "2001-02-03 00:00:00");
    // A bind the block reads but the caller did not give.
    EXPECT_EQ(errorOf("BEGIN DBMS_OUTPUT.PUT_LINE(:MISSING); END;").code(), 1008);
}

// COMMIT inside a block stays even when the block fails afterwards;
// ROLLBACK TO a savepoint undoes only what followed it.
TEST_F(PlsqlTest, TransactionControlInsideBlocks) {
    // A second session, which can see only committed rows.
    auto other = connectScott();
    // The block commits department 40, inserts 50, then fails with -20000.
    EXPECT_EQ(
        errorOf("BEGIN\n  INSERT INTO dept VALUES (40, 'A', 'B');\n  COMMIT;\n"
                "  INSERT INTO dept VALUES (50, 'C', 'D');\n  RAISE_APPLICATION_ERROR(-20000, 'x');\nEND;")
            .code(),
        20000);
    // The other session counts 4: the committed 40 survives the failure, while 50, inserted after
    // the COMMIT, is undone with the failed block.
    EXPECT_EQ(scalarOf(*other, "SELECT COUNT(*) FROM DEPT"), "4");
    // This session also counts 4, so 50 is not left pending here either.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DEPT"), "4");
    // Department 60, inserted before the savepoint, stays; 70, inserted after it, is undone.
    run("BEGIN\n  INSERT INTO dept VALUES (60, 'E', 'F');\n  SAVEPOINT a;\n  INSERT INTO dept VALUES (70, "
        "'G', 'H');\n"
        "  ROLLBACK TO a;\nEND;");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DEPT WHERE DEPTNO >= 60"), "1");
    // The plain ROLLBACK removes 60, which was never committed, leaving the 4 committed
    // departments.
    run("ROLLBACK");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DEPT"), "4");
    // A handled error undoes only its own statement.
    run("BEGIN\n  INSERT INTO dept VALUES (80, 'I', 'J');\n  BEGIN\n    INSERT INTO dept VALUES (10, 'K', "
        "'L');\n"
        "  EXCEPTION WHEN OTHERS THEN NULL;\n  END;\nEND;");
    // Department 80 stays, while the duplicate 10 fails inside the inner handler and is undone
    // alone, so the count goes from 4 to 5.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DEPT"), "5");
}

// DBMS_OUTPUT keeps nothing until it is enabled, keeps the lines per
// session, and is limited by its buffer size.
TEST_F(PlsqlTest, DbmsOutputBuffer) {
    // A second session with its own DBMS_OUTPUT state.
    auto other = connectScott();
    // That session has not called ENABLE yet, so this line is not kept.
    run(*other, "BEGIN DBMS_OUTPUT.PUT_LINE('perdida'); END;");
    // Lines enabled in the other session must not appear in this session's GET_LINES below.
    run(*other, "BEGIN DBMS_OUTPUT.ENABLE; DBMS_OUTPUT.PUT_LINE('otra sesion'); END;");
    // Nothing here calls ENABLE, yet GET_LINES below returns these two lines, so this session's
    // output is already enabled.
    run("BEGIN DBMS_OUTPUT.PUT_LINE('uno'); DBMS_OUTPUT.PUT_LINE('dos'); END;");
    std::vector<BindVariable> binds = {{"LINES", BindVariable::Type::String, std::nullopt},
                                       {"N", BindVariable::Type::Integer, "10"}};
    // N asks for up to 10 lines. GET_LINES returns the lines joined by newlines in LINES and the
    // number actually read, 2, in N.
    scott->execute("BEGIN DBMS_OUTPUT.GET_LINES(:LINES, :N); END;", binds);
    EXPECT_EQ(binds[0].value, "uno\ndos");
    EXPECT_EQ(binds[1].value, "2");
    // Output is expected empty afterwards: GET_LINES already consumed "uno" and "dos", and after
    // DISABLE "nada" is not kept.
    run("BEGIN DBMS_OUTPUT.DISABLE; DBMS_OUTPUT.PUT_LINE('nada'); END;");
    EXPECT_TRUE(outputLines().empty());
    OracleError overflow = errorOf(
        "BEGIN\n  DBMS_OUTPUT.ENABLE(2000);\n  FOR i IN 1 .. 100 LOOP\n    DBMS_OUTPUT.PUT_LINE(RPAD('x', "
        "50, 'x'));\n"
        "  END LOOP;\nEND;");
    EXPECT_EQ(overflow.message(),
              "ORA-20000: ORU-10027: buffer overflow, limit of 2000 bytes\nORA-06512: at line 4");
}

}  // namespace
}  // namespace orv::localdb
