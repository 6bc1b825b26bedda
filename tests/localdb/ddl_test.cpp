/*
 * Exercises the local database's DDL through the ScottDatabaseTest fixture. Its helpers run
 * statements (run, runAll), fetch results as string rows with nulls shown as "<null>" (rows,
 * rowsOf) and capture the OracleError a statement raises (errorOf). Each test creates its own
 * objects in the SCOTT schema. It then checks what the dictionary views report and how stored rows
 * and constraints behave afterwards. Expected codes and message texts follow Oracle's, including
 * the line of a multi-line statement that failed. A sys session and new connections from connect
 * cover users, grants and name resolution.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "localdb/session/local_database.h"
#include "oracle/connection.h"
#include "oracle/oracle_error.h"
#include "scott_database_test.h"

namespace orv::localdb {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Adds nothing to the fixture; it only groups these tests under one name.
class DdlTest : public ScottDatabaseTest {};

// One column per supported type, so a single USER_TAB_COLUMNS query checks how each declaration is
// recorded.
TEST_F(DdlTest, ColumnTypesAsTheDictionaryShowsThem) {
    run("CREATE TABLE T_TYPES (\n"
        "  N NUMBER, N4 NUMBER(4), N72 NUMBER(7,2), NSTAR NUMBER(*,0), I INTEGER, F FLOAT, F10 FLOAT(10),\n"
        "  V VARCHAR2(20), VC VARCHAR2(20 CHAR), NV NVARCHAR2(10), C CHAR, C5 CHAR(5), NC NCHAR(5),\n"
        "  D DATE DEFAULT SYSDATE, TS TIMESTAMP, TS3 TIMESTAMP(3), CL CLOB, NCL NCLOB, BL BLOB, L LONG,\n"
        "  R RAW(16), RID ROWID, FLAG CHAR(1) DEFAULT 'N' NOT NULL)");
    // DATA_LENGTH is in bytes and CHAR_LENGTH in characters. VARCHAR2(20 CHAR) takes 80 bytes,
    // four per character, while NVARCHAR2(10) and NCHAR(5) take two bytes per character; CHAR_USED
    // tells C from B. Numbers are 22 bytes whatever their precision. INTEGER and NUMBER(*,0) keep
    // only scale 0, bare FLOAT has precision 126, TIMESTAMP becomes TIMESTAMP(6) and LOBs show
    // 4000. DATA_DEFAULT keeps the default's text as written, including the space before NOT NULL
    // after 'N'.
    const Rows expected = {
        {"N", "NUMBER", "22", "<null>", "<null>", "Y", "1", "<null>", "0", "<null>"},
        {"N4", "NUMBER", "22", "4", "0", "Y", "2", "<null>", "0", "<null>"},
        {"N72", "NUMBER", "22", "7", "2", "Y", "3", "<null>", "0", "<null>"},
        {"NSTAR", "NUMBER", "22", "<null>", "0", "Y", "4", "<null>", "0", "<null>"},
        {"I", "NUMBER", "22", "<null>", "0", "Y", "5", "<null>", "0", "<null>"},
        {"F", "FLOAT", "22", "126", "<null>", "Y", "6", "<null>", "0", "<null>"},
        {"F10", "FLOAT", "22", "10", "<null>", "Y", "7", "<null>", "0", "<null>"},
        {"V", "VARCHAR2", "20", "<null>", "<null>", "Y", "8", "<null>", "20", "B"},
        {"VC", "VARCHAR2", "80", "<null>", "<null>", "Y", "9", "<null>", "20", "C"},
        {"NV", "NVARCHAR2", "20", "<null>", "<null>", "Y", "10", "<null>", "10", "C"},
        {"C", "CHAR", "1", "<null>", "<null>", "Y", "11", "<null>", "1", "B"},
        {"C5", "CHAR", "5", "<null>", "<null>", "Y", "12", "<null>", "5", "B"},
        {"NC", "NCHAR", "10", "<null>", "<null>", "Y", "13", "<null>", "5", "C"},
        {"D", "DATE", "7", "<null>", "<null>", "Y", "14", "SYSDATE", "0", "<null>"},
        {"TS", "TIMESTAMP(6)", "11", "<null>", "6", "Y", "15", "<null>", "0", "<null>"},
        {"TS3", "TIMESTAMP(3)", "11", "<null>", "3", "Y", "16", "<null>", "0", "<null>"},
        {"CL", "CLOB", "4000", "<null>", "<null>", "Y", "17", "<null>", "0", "<null>"},
        {"NCL", "NCLOB", "4000", "<null>", "<null>", "Y", "18", "<null>", "0", "<null>"},
        {"BL", "BLOB", "4000", "<null>", "<null>", "Y", "19", "<null>", "0", "<null>"},
        {"L", "LONG", "0", "<null>", "<null>", "Y", "20", "<null>", "0", "<null>"},
        {"R", "RAW", "16", "<null>", "<null>", "Y", "21", "<null>", "0", "<null>"},
        {"RID", "ROWID", "10", "<null>", "<null>", "Y", "22", "<null>", "0", "<null>"},
        {"FLAG", "CHAR", "1", "<null>", "<null>", "N", "23", "'N' ", "1", "B"},
    };
    EXPECT_EQ(
        rows("SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, COLUMN_ID,"
             " DATA_DEFAULT, CHAR_LENGTH, CHAR_USED FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'T_TYPES'"
             " ORDER BY COLUMN_ID"),
        expected);
    // The default applies when the column is left out.
    run("INSERT INTO T_TYPES (N) VALUES (1)");
    // FLAG gets its default 'N' and D gets SYSDATE. Only D's presence is checked, because its
    // value depends on the clock.
    EXPECT_EQ(rows("SELECT FLAG, CASE WHEN D IS NULL THEN 'NULL' ELSE 'SET' END FROM T_TYPES"),
              (Rows{{"N", "SET"}}));
}

// Each default is stored as its source text and evaluated when an insert leaves the column out.
// For example, 'A' || 'B' is stored as written and inserts AB, USER inserts the connected schema
// SCOTT, and DEFAULT NULL stores the text NULL but inserts a null.
TEST_F(DdlTest, DefaultExpressions) {
    struct Case {
        std::string declaration;
        std::string dataDefault;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"NUMBER DEFAULT -1", "-1", "-1"},
        {"VARCHAR2(10) DEFAULT 'A' || 'B'", "'A' || 'B'", "AB"},
        {"VARCHAR2(30) DEFAULT USER", "USER", "SCOTT"},
        {"NUMBER DEFAULT (2 * 3)", "(2 * 3)", "6"},
        {"DATE DEFAULT TO_DATE('2024-01-15', 'YYYY-MM-DD')", "TO_DATE('2024-01-15', 'YYYY-MM-DD')",
         "2024-01-15 00:00:00"},
        {"VARCHAR2(5) DEFAULT NULL", "NULL", "<null>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a fresh table, TD1 to TD6, so no case sees another case's column.
        std::string table = "TD" + std::to_string(++n);
        SCOPED_TRACE(c.declaration);
        // ASSERT stops the case here, because the dictionary and insert checks below need the
        // table to exist.
        ASSERT_NO_THROW(run("CREATE TABLE " + table + " (ID NUMBER, V " + c.declaration + ")"));
        EXPECT_EQ(rows("SELECT DATA_DEFAULT FROM USER_TAB_COLUMNS WHERE TABLE_NAME = '" + table +
                       "' AND COLUMN_NAME = 'V'"),
                  (Rows{{c.dataDefault}}));
        run("INSERT INTO " + table + " (ID) VALUES (1)");
        EXPECT_EQ(rows("SELECT V FROM " + table), (Rows{{c.value}}));
    }
}

TEST_F(DdlTest, ConstraintsAsTheDictionaryShowsThem) {
    runAll(
        {"CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY, DNAME VARCHAR2(14) NOT NULL,"
         " LOC VARCHAR2(13) UNIQUE)",
         "CREATE TABLE EMP (EMPNO NUMBER(4) NOT NULL, ENAME VARCHAR2(10),\n"
         "  SAL NUMBER(7,2) CONSTRAINT CK_SAL CHECK (SAL > 0) DISABLE,\n"
         "  DEPTNO NUMBER(2), MGR NUMBER(4),\n"
         "  CONSTRAINT PK_EMP PRIMARY KEY (EMPNO),\n"
         "  CONSTRAINT FK_DEPTNO FOREIGN KEY (DEPTNO) REFERENCES DEPT ON DELETE CASCADE,\n"
         "  CONSTRAINT FK_MGR FOREIGN KEY (MGR) REFERENCES EMP (EMPNO))"});
    // Ordering by type and then by name gives five rows. First come CK_SAL and the generated NOT
    // NULL check, both type C, with CK_SAL sorting before the SYS_C name. Then come PK_EMP and the
    // two foreign keys, FK_DEPTNO before FK_MGR. A CHECK declared DISABLE is recorded as DISABLED
    // and NOT VALIDATED.
    Rows constraints = rows(
        "SELECT OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, SEARCH_CONDITION, R_OWNER, "
        "R_CONSTRAINT_NAME,"
        " DELETE_RULE, STATUS, VALIDATED, GENERATED, INDEX_NAME FROM USER_CONSTRAINTS"
        " WHERE TABLE_NAME = 'EMP' ORDER BY CONSTRAINT_TYPE, CONSTRAINT_NAME");
    // Checking the count first keeps the indexed accesses below within range.
    ASSERT_EQ(constraints.size(), 5u);
    EXPECT_EQ(constraints[0],
              (std::vector<std::string>{"SCOTT", "CK_SAL", "C", "EMP", "SAL > 0", "<null>", "<null>",
                                        "<null>", "DISABLED", "NOT VALIDATED", "USER NAME", "<null>"}));
    // NOT NULL is recorded as an unnamed check whose condition quotes the column, whose name
    // starts with SYS_C and whose GENERATED value says the name was generated.
    EXPECT_EQ(constraints[1][2], "C");
    EXPECT_EQ(constraints[1][4], "\"EMPNO\" IS NOT NULL");
    EXPECT_EQ(constraints[1][10], "GENERATED NAME");
    EXPECT_EQ(constraints[1][1].rfind("SYS_C", 0), 0u);
    EXPECT_EQ(constraints[2],
              (std::vector<std::string>{"SCOTT", "PK_EMP", "P", "EMP", "<null>", "<null>", "<null>", "<null>",
                                        "ENABLED", "VALIDATED", "USER NAME", "PK_EMP"}));
    // REFERENCES DEPT without a column list resolves to DEPT's primary key PK_DEPT, and ON DELETE
    // CASCADE is its delete rule. FK_MGR, declared without a rule, shows NO ACTION.
    EXPECT_EQ(constraints[3],
              (std::vector<std::string>{"SCOTT", "FK_DEPTNO", "R", "EMP", "<null>", "SCOTT", "PK_DEPT",
                                        "CASCADE", "ENABLED", "VALIDATED", "USER NAME", "<null>"}));
    EXPECT_EQ(constraints[4][6], "PK_EMP");
    EXPECT_EQ(constraints[4][7], "NO ACTION");

    // A NOT NULL check has no POSITION in USER_CONS_COLUMNS; key columns are numbered from 1.
    EXPECT_EQ(rows("SELECT C.CONSTRAINT_TYPE, CC.COLUMN_NAME, CC.POSITION FROM USER_CONSTRAINTS C, "
                   "USER_CONS_COLUMNS CC"
                   " WHERE C.CONSTRAINT_NAME = CC.CONSTRAINT_NAME AND C.TABLE_NAME = 'DEPT'"
                   " ORDER BY C.CONSTRAINT_TYPE, CC.COLUMN_NAME"),
              (Rows{{"C", "DNAME", "<null>"}, {"P", "DEPTNO", "1"}, {"U", "LOC", "1"}}));
    // An unnamed key's index takes the constraint's system name.
    Rows unique = rows(
        "SELECT CONSTRAINT_NAME, INDEX_NAME FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'DEPT'"
        " AND CONSTRAINT_TYPE = 'U'");
    ASSERT_EQ(unique.size(), 1u);
    EXPECT_EQ(unique[0][0], unique[0][1]);
    // GENERATED is N for PK_DEPT, whose name was given, and Y for the unique key's system-named
    // index, so ORDER BY GENERATED lists PK_DEPT first.
    EXPECT_EQ(rows("SELECT INDEX_NAME, INDEX_TYPE, TABLE_OWNER, UNIQUENESS, GENERATED FROM USER_INDEXES"
                   " WHERE TABLE_NAME = 'DEPT' ORDER BY GENERATED"),
              (Rows{{"PK_DEPT", "NORMAL", "SCOTT", "UNIQUE", "N"},
                    {unique[0][0], "NORMAL", "SCOTT", "UNIQUE", "Y"}}));
    // PRIMARY KEY and NOT NULL both make a column non-nullable; UNIQUE alone leaves LOC nullable.
    EXPECT_EQ(rows("SELECT COLUMN_NAME, NULLABLE FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'DEPT' ORDER BY "
                   "COLUMN_ID"),
              (Rows{{"DEPTNO", "N"}, {"DNAME", "N"}, {"LOC", "Y"}}));
    // Only the two tables are listed; OBJECT_TYPE filters out their key indexes.
    EXPECT_EQ(
        rows(
            "SELECT OBJECT_NAME, OBJECT_TYPE, STATUS, TEMPORARY FROM USER_OBJECTS WHERE OBJECT_TYPE = 'TABLE'"
            " ORDER BY OBJECT_NAME"),
        (Rows{{"DEPT", "TABLE", "VALID", "N"}, {"EMP", "TABLE", "VALID", "N"}}));
}

TEST_F(DdlTest, ConstraintsAreEnforcedWithOracleErrors) {
    // KING (7839, department 10) manages JONES (7566, department 20). PROJ and TASK each hold a
    // row for department 30, one under CASCADE and one under SET NULL, so the later delete of
    // department 30 exercises both rules.
    runAll(
        {"CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY, DNAME VARCHAR2(14))",
         "CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT PK_EMP PRIMARY KEY, ENAME VARCHAR2(10) NOT NULL,"
         " SAL NUMBER(7,2) CONSTRAINT CK_SAL CHECK (SAL BETWEEN 1 AND 9999),"
         " DEPTNO NUMBER(2) CONSTRAINT FK_DEPTNO REFERENCES DEPT,"
         " MGR NUMBER(4) CONSTRAINT FK_MGR REFERENCES EMP)",
         "CREATE TABLE PROJ (PNO NUMBER PRIMARY KEY, DEPTNO NUMBER(2) CONSTRAINT FK_PROJ_DEPT REFERENCES DEPT"
         " ON DELETE CASCADE)",
         "CREATE TABLE TASK (TNO NUMBER, DEPTNO NUMBER(2) CONSTRAINT FK_TASK_DEPT REFERENCES DEPT"
         " ON DELETE SET NULL)",
         "INSERT INTO DEPT VALUES (10, 'ACCOUNTING')", "INSERT INTO DEPT VALUES (20, 'RESEARCH')",
         "INSERT INTO DEPT VALUES (30, 'SALES')", "INSERT INTO EMP VALUES (7839, 'KING', 5000, 10, NULL)",
         "INSERT INTO EMP VALUES (7566, 'JONES', 2975, 20, 7839)", "INSERT INTO PROJ VALUES (1, 30)",
         "INSERT INTO TASK VALUES (1, 30)"});
    struct Case {
        std::string sql;
        std::string message;
    };
    // Each statement breaks one rule and must fail with the exact message. Deleting department 10,
    // or changing its key, is blocked by KING's row; deleting KING is blocked through FK_MGR
    // because JONES names him as manager.
    const std::vector<Case> cases = {
        {"INSERT INTO EMP (EMPNO, SAL) VALUES (1, 10)",
         "ORA-01400: cannot insert NULL into (\"SCOTT\".\"EMP\".\"ENAME\")"},
        {"INSERT INTO EMP (EMPNO, ENAME) VALUES (NULL, 'X')",
         "ORA-01400: cannot insert NULL into (\"SCOTT\".\"EMP\".\"EMPNO\")"},
        {"UPDATE EMP SET ENAME = NULL WHERE EMPNO = 7566",
         "ORA-01407: cannot update (\"SCOTT\".\"EMP\".\"ENAME\") to NULL"},
        {"INSERT INTO EMP (EMPNO, ENAME) VALUES (7839, 'DUP')",
         "ORA-00001: unique constraint (SCOTT.PK_EMP) violated"},
        {"UPDATE EMP SET EMPNO = 7839 WHERE EMPNO = 7566",
         "ORA-00001: unique constraint (SCOTT.PK_EMP) violated"},
        {"INSERT INTO EMP (EMPNO, ENAME, SAL) VALUES (1, 'X', 0)",
         "ORA-02290: check constraint (SCOTT.CK_SAL) violated"},
        {"UPDATE EMP SET SAL = 10000", "ORA-02290: check constraint (SCOTT.CK_SAL) violated"},
        {"INSERT INTO EMP (EMPNO, ENAME, DEPTNO) VALUES (1, 'X', 50)",
         "ORA-02291: integrity constraint (SCOTT.FK_DEPTNO) violated - parent key not found"},
        {"UPDATE EMP SET MGR = 1 WHERE EMPNO = 7566",
         "ORA-02291: integrity constraint (SCOTT.FK_MGR) violated - parent key not found"},
        {"DELETE FROM DEPT WHERE DEPTNO = 10",
         "ORA-02292: integrity constraint (SCOTT.FK_DEPTNO) violated - child record found"},
        {"UPDATE DEPT SET DEPTNO = 11 WHERE DEPTNO = 10",
         "ORA-02292: integrity constraint (SCOTT.FK_DEPTNO) violated - child record found"},
        {"DELETE FROM EMP WHERE EMPNO = 7839",
         "ORA-02292: integrity constraint (SCOTT.FK_MGR) violated - child record found"},
    };
    // Later cases rely on KING and JONES still being present, so each earlier failing statement
    // must leave the rows as they were.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.sql).message(), c.message) << c.sql;
    // Rows that satisfy every rule go in; a NULL check result passes, as in Oracle.
    EXPECT_NO_THROW(
        run("INSERT INTO EMP (EMPNO, ENAME, SAL, DEPTNO, MGR) VALUES (7900, 'JAMES', NULL, NULL, 7566)"));
    // A row may name itself as manager: the parent key 7999 is found in the row being inserted.
    EXPECT_NO_THROW(run("INSERT INTO EMP (EMPNO, ENAME, MGR) VALUES (7999, 'SELF', 7999)"));
    // ON DELETE CASCADE and SET NULL.
    run("DELETE FROM DEPT WHERE DEPTNO = 30");
    // PROJ's row went with its department, while TASK keeps its row with DEPTNO set to null.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PROJ"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT TNO, DEPTNO FROM TASK"), (Rows{{"1", "<null>"}}));
    // A disabled constraint is not enforced; enabling it checks the rows already there.
    run("ALTER TABLE EMP DISABLE CONSTRAINT CK_SAL");
    EXPECT_NO_THROW(run("INSERT INTO EMP (EMPNO, ENAME, SAL) VALUES (2, 'LOW', -5)"));
    // The failed ENABLE leaves CK_SAL disabled; the row with SAL -5 must be deleted before the
    // constraint can be enabled.
    EXPECT_EQ(errorOf("ALTER TABLE EMP ENABLE CONSTRAINT CK_SAL").message(),
              "ORA-02293: cannot validate (SCOTT.CK_SAL) - check constraint violated");
    EXPECT_EQ(rows("SELECT STATUS FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'CK_SAL'"),
              (Rows{{"DISABLED"}}));
    run("DELETE FROM EMP WHERE EMPNO = 2");
    run("ALTER TABLE EMP ENABLE CONSTRAINT CK_SAL");
    EXPECT_EQ(rows("SELECT STATUS FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'CK_SAL'"),
              (Rows{{"ENABLED"}}));

    // CASCADE also disables FK_MGR, which depends on PK_EMP. The key's index is dropped as well,
    // so a second 7839 can be inserted.
    run("ALTER TABLE EMP DISABLE CONSTRAINT PK_EMP CASCADE");
    EXPECT_EQ(rows("SELECT STATUS FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'FK_MGR'"),
              (Rows{{"DISABLED"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_INDEXES WHERE INDEX_NAME = 'PK_EMP'"), (Rows{{"0"}}));
    run("INSERT INTO EMP (EMPNO, ENAME) VALUES (7839, 'TWIN')");
    EXPECT_EQ(errorOf("ALTER TABLE EMP ENABLE CONSTRAINT PK_EMP").message(),
              "ORA-02437: cannot validate (SCOTT.PK_EMP) - primary key violated");
    run("DELETE FROM EMP WHERE ENAME = 'TWIN'");
    run("ALTER TABLE EMP ENABLE CONSTRAINT PK_EMP");
    // Enabling PK_EMP again leaves FK_MGR disabled, so the orphan manager 4444 is accepted.
    // Enabling FK_MGR then validates the existing rows and fails.
    run("INSERT INTO EMP (EMPNO, ENAME, MGR) VALUES (3, 'ORPHAN', 4444)");
    EXPECT_EQ(errorOf("ALTER TABLE EMP ENABLE CONSTRAINT FK_MGR").message(),
              "ORA-02298: cannot validate (SCOTT.FK_MGR) - parent keys not found");
}

TEST_F(DdlTest, DdlErrors) {
    runAll({"CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY, DNAME VARCHAR2(14))",
            "CREATE TABLE EMP (EMPNO NUMBER(4), DEPTNO NUMBER(2) CONSTRAINT FK_DEPTNO REFERENCES DEPT)",
            "CREATE INDEX EMP_DEPT_IX ON EMP (DEPTNO)"});
    struct Case {
        std::string sql;
        int code;
        int line;
    };
    const std::vector<Case> cases = {
        {"CREATE TABLE DEPT (X NUMBER)", 955, 1},
        {"CREATE TABLE T (X NUMBER, X DATE)", 957, 1},
        {"CREATE TABLE T (X STRING)", 902, 1},
        {"CREATE TABLE T (X VARCHAR2)", 906, 1},
        {"CREATE TABLE T (X NUMBER PRIMARY KEY, Y NUMBER PRIMARY KEY)", 2260, 1},
        {"CREATE TABLE T (X NUMBER CONSTRAINT PK_DEPT PRIMARY KEY)", 2264, 1},
        {"CREATE TABLE T (X NUMBER REFERENCES NOWHERE)", 942, 1},
        {"CREATE TABLE T (X NUMBER REFERENCES DEPT (DNAME))", 2270, 1},
        {"CREATE TABLE T (X NUMBER, CONSTRAINT PK_T PRIMARY KEY (Y))", 904, 1},
        {"CREATE TABLE T (X NUMBER) TABLESPACE NOWHERE", 959, 1},
        {"CREATE TABLE T (X NUMBER) BOGUS", 922, 1},
        {"CREATE TABLE NOBODY.T (X NUMBER)", 1918, 1},
        {"CREATE TABLE T (\n  X NUMBER,\n  Y NUMBER CHECK (Z > 0))", 904, 3},
        {"ALTER TABLE NOWHERE ADD (X NUMBER)", 942, 1},
        {"ALTER TABLE EMP ADD (EMPNO NUMBER)", 1430, 1},
        {"ALTER TABLE EMP ADD CONSTRAINT PK_X PRIMARY KEY (NOPE)", 904, 1},
        {"ALTER TABLE EMP DROP CONSTRAINT NOPE", 2443, 1},
        {"ALTER TABLE EMP MODIFY (NOPE NUMBER)", 904, 1},
        {"ALTER TABLE EMP MODIFY (EMPNO NULL)", 1451, 1},
        {"ALTER TABLE EMP RENAME COLUMN NOPE TO X", 904, 1},
        {"ALTER TABLE EMP RENAME COLUMN EMPNO TO DEPTNO", 957, 1},
        {"ALTER TABLE DEPT DROP PRIMARY KEY", 2273, 1},
        {"DROP TABLE DEPT", 2449, 1},
        {"DROP TABLE NOWHERE", 942, 1},
        {"TRUNCATE TABLE DEPT", 2266, 1},
        {"DROP INDEX NOWHERE", 1418, 1},
        {"DROP INDEX PK_DEPT", 2429, 1},
        {"CREATE INDEX EMP_DEPT_IX ON DEPT (DNAME)", 955, 1},
        {"CREATE INDEX EMP_IX2 ON EMP (DEPTNO)", 1408, 1},
        {"COMMENT ON TABLE NOWHERE IS 'x'", 942, 1},
        {"COMMENT ON COLUMN EMP.NOPE IS 'x'", 904, 1},
        {"DROP VIEW EMP", 942, 1},
        {"CREATE VIEW EMP AS SELECT * FROM DEPT", 955, 1},
        // The whole statement is read before any name is looked up: a syntax
        // error comes before a missing table, owner or trigger.
        {"CREATE INDEX X_IX ON NOWHERE (NOPE) BOGUS", 922, 1},
        {"CREATE VIEW NOBODY.V AS SELECT * FROM DEPT WITH READ", 905, 1},
        {"ALTER TRIGGER NOWHERE BOGUS", 922, 1},
        // Dimensions are refused by name.
        {"CREATE DIMENSION D LEVEL X IS EMP.EMPNO", 3001, 1},
        {"DROP DIMENSION D", 3001, 1},
        {"ALTER TABLE NOWHERE ADD (X NUMBER) BOGUS", 1735, 1},
        {"ALTER TABLE EMP DROP CONSTRAINT NOPE MODIFY (EMPNO NUMBER(6)) BOGUS", 1735, 1},
        // ... and the clauses before one that fails are not applied.
        {"ALTER TABLE EMP ADD (Z NUMBER) MODIFY (EMPNO NUMBER(6)) BOGUS", 1735, 1},
        {"ALTER TABLE EMP ADD (Z NUMBER) DROP COLUMN NOPE", 904, 1},
        // Functions Oracle does not have are refused when the DDL names them.
        {"CREATE TABLE T (X NUMBER CHECK (TYPEOF(X) = 'integer'))", 904, 1},
        {"CREATE TABLE T (X RAW(8) DEFAULT (RANDOMBLOB(8)))", 904, 1},
        {"ALTER TABLE EMP ADD (Z NUMBER DEFAULT NOFUNC(1))", 904, 1},
        {"CREATE VIEW V AS SELECT SQLITE_VERSION() V FROM DUAL", 904, 1},
        {"CREATE INDEX EMP_HEX ON EMP (HEX(DEPTNO))", 904, 1},
        {"CREATE INDEX EMP_NOPE ON EMP (NOPE + 1)", 904, 1},
        {"CREATE MATERIALIZED VIEW MV REFRESH COMPLETE START WITH NOFUNC(SYSDATE) NEXT SYSDATE + 1"
         " AS SELECT * FROM DEPT",
         904, 1},
        {std::string("CREATE TABLE \"A\0B\" (X NUMBER)", 29), 911, 1},
    };
    for (const Case& c : cases) {
        // A failing code check also prints the actual message, so an unexpected error can be read
        // directly.
        oracle::OracleError error = errorOf(c.sql);
        EXPECT_EQ(error.code(), c.code) << c.sql << " -> " << error.message();
        EXPECT_EQ(error.line(), c.line) << c.sql;
    }
    // A failed statement leaves nothing behind.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'T'"), (Rows{{"0"}}));
    // EMP still has only EMPNO and DEPTNO: ADD (Z NUMBER) came before a failing clause in each
    // statement and was not applied.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'EMP'"), (Rows{{"2"}}));
}

// Dropping a key drops its index; the rows stay and may repeat afterwards.
TEST_F(DdlTest, KeysAreDroppedWithTheirIndexes) {
    // K has one key of each form: an inline primary key, an unnamed inline unique key, a named
    // inline unique key and a table-level one. H's foreign key to K's primary key is what makes
    // the plain DROP PRIMARY KEY fail.
    runAll(
        {"CREATE TABLE K (A NUMBER PRIMARY KEY, B NUMBER UNIQUE, C NUMBER CONSTRAINT K_C UNIQUE,"
         " D NUMBER, CONSTRAINT K_D UNIQUE (D))",
         "INSERT INTO K VALUES (1, 1, 1, 1)", "COMMIT", "SELECT * FROM K",
         "CREATE TABLE H (A NUMBER REFERENCES K)"});
    EXPECT_EQ(errorOf("ALTER TABLE K DROP PRIMARY KEY").code(), 2273);
    // The four drop forms find their constraint by type, by column list and by name, the last one
    // also with DROP INDEX.
    for (const char* drop :
         {"ALTER TABLE K DROP PRIMARY KEY CASCADE", "ALTER TABLE K DROP UNIQUE (B)",
          "ALTER TABLE K DROP CONSTRAINT K_C", "ALTER TABLE K DROP CONSTRAINT K_D DROP INDEX"}) {
        SCOPED_TRACE(drop);
        // A code of 0 is expected when the statement succeeds. The errorOf in the failure message
        // is evaluated only when the check fails, and then it runs the statement a second time.
        EXPECT_EQ(errorOf(drop).code(), 0) << errorOf(drop).message();
    }
    // CASCADE on the primary key also removed H's foreign key, so neither table has a constraint
    // left.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE TABLE_NAME IN ('K', 'H')"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_INDEXES WHERE TABLE_NAME = 'K'"), (Rows{{"0"}}));
    // This row repeats the one inserted before, which is allowed because no unique index remains
    // to stop it.
    run("INSERT INTO K VALUES (1, 1, 1, 1)");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM K"), (Rows{{"2"}}));
    // An expression too long for the engine is an ordinary error, not an internal one.
    std::string longView = "CREATE VIEW LV AS SELECT 'a'";
    // The view text becomes 'a' followed by 400 further || 'a' terms.
    for (int i = 0; i < 400; ++i)
        longView += " || 'a'";
    EXPECT_NE(errorOf(longView + " AS X FROM DUAL").code(), 600);
}

// A primary or unique key uses an index already there: the one USING INDEX
// names or creates, or a unique index on its columns; it leaves such an
// index behind when it goes.
TEST_F(DdlTest, KeysUseAnExistingIndex) {
    // R's index exists before its key and has the same name as the key. S_PK creates its own index
    // through USING INDEX (CREATE ...). S_UK on (B, C) adopts S_CB_IX even though the index lists
    // its columns as (C, B).
    runAll({"CREATE TABLE R (ID NUMBER, NAME VARCHAR2(10))", "CREATE UNIQUE INDEX R_ID_PK ON R (ID)",
            "ALTER TABLE R ADD (CONSTRAINT R_ID_PK PRIMARY KEY (ID))",
            "CREATE TABLE S (A NUMBER, B NUMBER, C NUMBER,"
            " CONSTRAINT S_PK PRIMARY KEY (A) USING INDEX (CREATE UNIQUE INDEX S_A_IX ON S (A)))",
            "CREATE UNIQUE INDEX S_CB_IX ON S (C, B)",
            "ALTER TABLE S ADD CONSTRAINT S_UK UNIQUE (B, C) USING INDEX S_CB_IX ENABLE"});
    const std::string keys =
        "SELECT CONSTRAINT_NAME, INDEX_NAME FROM USER_CONSTRAINTS WHERE CONSTRAINT_TYPE IN ('P', 'U')"
        " ORDER BY 1";
    // Each key reports the index it uses, and no extra index is created: three keys, three
    // indexes.
    EXPECT_EQ(rows(keys), (Rows{{"R_ID_PK", "R_ID_PK"}, {"S_PK", "S_A_IX"}, {"S_UK", "S_CB_IX"}}));
    const std::string indexes = "SELECT INDEX_NAME FROM USER_INDEXES ORDER BY 1";
    EXPECT_EQ(rows(indexes), (Rows{{"R_ID_PK"}, {"S_A_IX"}, {"S_CB_IX"}}));
    runAll({"INSERT INTO R VALUES (1, 'a')", "INSERT INTO S VALUES (1, 2, 3)"});
    EXPECT_EQ(errorOf("INSERT INTO R VALUES (1, 'b')").message(),
              "ORA-00001: unique constraint (SCOTT.R_ID_PK) violated");
    // The violation names the constraint S_UK, not the index S_CB_IX that enforces it.
    EXPECT_EQ(errorOf("INSERT INTO S VALUES (2, 2, 3)").message(),
              "ORA-00001: unique constraint (SCOTT.S_UK) violated");
    // R_ID_PK cannot be dropped while the enabled primary key uses it.
    EXPECT_EQ(errorOf("DROP INDEX R_ID_PK").code(), 2429);
    struct Case {
        std::string sql;
        int code;
    };
    // Each statement is refused: USING INDEX names an index that does not exist, or an index whose
    // columns (C, B) do not match the single key column B, or a CREATE that reuses an existing
    // index name.
    const std::vector<Case> errors = {
        {"ALTER TABLE S ADD CONSTRAINT S_B UNIQUE (B) USING INDEX NOWHERE", 1418},
        {"ALTER TABLE S ADD CONSTRAINT S_B UNIQUE (B) USING INDEX S_CB_IX", 14196},
        {"ALTER TABLE S ADD CONSTRAINT S_B UNIQUE (B) USING INDEX (CREATE INDEX S_A_IX ON S (B))", 955},
    };
    for (const Case& c : errors)
        EXPECT_EQ(errorOf(c.sql).code(), c.code) << c.sql;

    // All three indexes survive disabling R's key and dropping both of S's keys, because each key
    // adopted or created its index through USING INDEX.
    runAll({"ALTER TABLE R DISABLE PRIMARY KEY", "ALTER TABLE S DROP CONSTRAINT S_UK",
            "ALTER TABLE S DROP PRIMARY KEY"});
    EXPECT_EQ(rows(indexes), (Rows{{"R_ID_PK"}, {"S_A_IX"}, {"S_CB_IX"}}));
    run("ALTER TABLE R ENABLE PRIMARY KEY");
    // Enabling R's key again uses R_ID_PK again; S has no keys left.
    EXPECT_EQ(rows(keys), (Rows{{"R_ID_PK", "R_ID_PK"}}));
    EXPECT_EQ(errorOf("INSERT INTO R VALUES (1, 'c')").code(), 1);
    // Once the key is dropped, its index can be dropped too, and a duplicate ID is accepted,
    // giving two rows.
    runAll({"ALTER TABLE R DROP PRIMARY KEY", "DROP INDEX R_ID_PK", "INSERT INTO R VALUES (1, 'c')"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM R"), (Rows{{"2"}}));
}

// Partitioned and index-organized tables are recorded in the dictionary; the
// rows of all partitions are kept together.
TEST_F(DdlTest, PartitionedAndIndexOrganizedTables) {
    // SALES is range-partitioned on a date with a MAXVALUE catch-all, BY_CODE is list-partitioned
    // with DEFAULT, BY_HASH is hash-partitioned by count, and BY_MONTH uses two key columns with
    // an interval. CODES is index-organized with an overflow. Storage clauses such as PCTFREE,
    // NOLOGGING, LOCAL and TABLESPACE are accepted alongside.
    runAll(
        {"CREATE TABLE SALES (ID NUMBER, SOLD DATE, AMOUNT NUMBER(10,2)) PCTFREE 5 NOLOGGING"
         " PARTITION BY RANGE (SOLD) (PARTITION S_2019 VALUES LESS THAN (TO_DATE('01-01-2020', "
         "'DD-MM-YYYY')),"
         " PARTITION S_REST VALUES LESS THAN (MAXVALUE) TABLESPACE USERS)",
         "CREATE BITMAP INDEX SALES_SOLD_BIX ON SALES (SOLD) LOCAL NOLOGGING COMPUTE STATISTICS",
         "CREATE TABLE BY_CODE (CODE VARCHAR2(2), N NUMBER)"
         " PARTITION BY LIST (CODE) (PARTITION P_AB VALUES ('A', 'B'), PARTITION P_REST VALUES (DEFAULT))",
         "CREATE TABLE BY_HASH (K NUMBER) PARTITION BY HASH (K) PARTITIONS 2",
         "CREATE TABLE BY_MONTH (K NUMBER, D DATE) PARTITION BY RANGE (D, K)"
         " INTERVAL (NUMTOYMINTERVAL(1, 'MONTH')) (PARTITION P0 VALUES LESS THAN (DATE '2020-01-01', 0))",
         "CREATE TABLE CODES (CODE CHAR(2) CONSTRAINT CODES_PK PRIMARY KEY, NAME VARCHAR2(40))"
         " ORGANIZATION INDEX INCLUDING NAME OVERFLOW",
         "INSERT INTO SALES VALUES (1, DATE '2019-05-01', 10)",
         "INSERT INTO SALES VALUES (2, DATE '2021-05-01', 20)"});
    // EMP appears in the IN list but is not created in this test, so only three rows come back.
    // The index-organized table shows PARTITIONED NO and IOT_TYPE IOT.
    EXPECT_EQ(rows("SELECT TABLE_NAME, PARTITIONED, IOT_TYPE FROM USER_TABLES"
                   " WHERE TABLE_NAME IN ('SALES', 'BY_HASH', 'CODES', 'EMP') ORDER BY 1"),
              (Rows{{"BY_HASH", "YES", "<null>"}, {"CODES", "NO", "IOT"}, {"SALES", "YES", "<null>"}}));
    // BY_MONTH reports 1048575 as its partition count instead of the one partition it declares.
    // PARTITIONING_KEY_COUNT is the number of key columns, 2 for (D, K).
    EXPECT_EQ(rows("SELECT TABLE_NAME, PARTITIONING_TYPE, PARTITION_COUNT, PARTITIONING_KEY_COUNT, INTERVAL"
                   " FROM USER_PART_TABLES ORDER BY 1"),
              (Rows{{"BY_CODE", "LIST", "2", "1", "<null>"},
                    {"BY_HASH", "HASH", "2", "1", "<null>"},
                    {"BY_MONTH", "RANGE", "1048575", "2", "NUMTOYMINTERVAL(1, 'MONTH')"},
                    {"SALES", "RANGE", "2", "1", "<null>"}}));
    // HIGH_VALUE keeps each bound's text as written. The unnamed hash partitions become SYS_P1 and
    // SYS_P2 in position order, and only S_REST has a tablespace.
    EXPECT_EQ(rows("SELECT TABLE_NAME, PARTITION_NAME, HIGH_VALUE, PARTITION_POSITION, TABLESPACE_NAME"
                   " FROM USER_TAB_PARTITIONS ORDER BY 1, 4"),
              (Rows{{"BY_CODE", "P_AB", "'A', 'B'", "1", "<null>"},
                    {"BY_CODE", "P_REST", "DEFAULT", "2", "<null>"},
                    {"BY_HASH", "SYS_P1", "<null>", "1", "<null>"},
                    {"BY_HASH", "SYS_P2", "<null>", "2", "<null>"},
                    {"BY_MONTH", "P0", "DATE '2020-01-01', 0", "1", "<null>"},
                    {"SALES", "S_2019", "TO_DATE('01-01-2020', 'DD-MM-YYYY')", "1", "<null>"},
                    {"SALES", "S_REST", "MAXVALUE", "2", "USERS"}}));
    EXPECT_EQ(rows("SELECT COLUMN_NAME, COLUMN_POSITION FROM USER_PART_KEY_COLUMNS WHERE NAME = 'BY_MONTH'"
                   " ORDER BY 2"),
              (Rows{{"D", "1"}, {"K", "2"}}));
    // 10 + 20 = 30: both rows, one in each partition, are read through the table.
    EXPECT_EQ(rows("SELECT SUM(AMOUNT) FROM SALES"), (Rows{{"30"}}));
    run("DROP TABLE SALES");
    // Dropping the table also removes its partition rows from the dictionary.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_TAB_PARTITIONS WHERE TABLE_NAME = 'SALES'"), (Rows{{"0"}}));

    struct Case {
        std::string sql;
        int code;
    };
    // Each statement is refused: a partition key column that does not exist, a RANGE bound under
    // LIST, reference and composite partitioning, and an ORGANIZATION INDEX table that, unlike
    // CODES, has no primary key.
    const std::vector<Case> errors = {
        {"CREATE TABLE T (X NUMBER) PARTITION BY RANGE (Y) (PARTITION P VALUES LESS THAN (1))", 904},
        {"CREATE TABLE T (X NUMBER) PARTITION BY LIST (X) (PARTITION P VALUES LESS THAN (1))", 906},
        {"CREATE TABLE T (X NUMBER) PARTITION BY REFERENCE (FK)", 3001},
        {"CREATE TABLE T (X NUMBER) PARTITION BY RANGE (X) SUBPARTITION BY HASH (X) SUBPARTITIONS 2", 3001},
        {"CREATE TABLE T (X NUMBER) ORGANIZATION INDEX", 25175},
    };
    for (const Case& c : errors)
        EXPECT_EQ(errorOf(c.sql).code(), c.code) << c.sql << " -> " << errorOf(c.sql).message();
}

TEST_F(DdlTest, AlterTableKeepsTheRows) {
    // ADD with DEFAULT 'new' NOT NULL fills both existing rows with 'new'. Dropping C renumbers D
    // and E to COLUMN_ID 3 and 4.
    runAll({"CREATE TABLE T (A NUMBER(4) PRIMARY KEY, B VARCHAR2(5), C DATE)",
            "INSERT INTO T (A, B) VALUES (1, 'one')", "INSERT INTO T (A, B) VALUES (2, 'two')",
            "ALTER TABLE T ADD (D VARCHAR2(3) DEFAULT 'new' NOT NULL, E NUMBER)",
            "ALTER TABLE T MODIFY (B VARCHAR2(20))", "ALTER TABLE T RENAME COLUMN B TO NAME",
            "ALTER TABLE T DROP COLUMN C", "COMMENT ON COLUMN T.NAME IS 'the name'"});
    EXPECT_EQ(rows("SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, NULLABLE, COLUMN_ID FROM USER_TAB_COLUMNS"
                   " WHERE TABLE_NAME = 'T' ORDER BY COLUMN_ID"),
              (Rows{{"A", "NUMBER", "22", "N", "1"},
                    {"NAME", "VARCHAR2", "20", "Y", "2"},
                    {"D", "VARCHAR2", "3", "N", "3"},
                    {"E", "NUMBER", "22", "Y", "4"}}));
    EXPECT_EQ(rows("SELECT A, NAME, D FROM T ORDER BY A"), (Rows{{"1", "one", "new"}, {"2", "two", "new"}}));
    // The inline primary key still holds after all the column changes.
    EXPECT_EQ(errorOf("INSERT INTO T (A, NAME) VALUES (1, 'again')").code(), 1);
    // NAME holds 'one' and 'two', three characters each, so narrowing it to VARCHAR2(2) fails.
    // Changing NAME to NUMBER, adding a NOT NULL column with no default, and making E NOT NULL
    // while it holds nulls fail as well. NULLABLE stays Y after the last refusal.
    EXPECT_EQ(errorOf("ALTER TABLE T MODIFY (NAME VARCHAR2(2))").code(), 1441);
    EXPECT_EQ(errorOf("ALTER TABLE T MODIFY (NAME NUMBER)").code(), 1439);
    EXPECT_EQ(errorOf("ALTER TABLE T ADD (F NUMBER NOT NULL)").code(), 1758);
    EXPECT_EQ(errorOf("ALTER TABLE T MODIFY (E NOT NULL)").code(), 2296);
    EXPECT_EQ(rows("SELECT NULLABLE FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'T' AND COLUMN_NAME = 'E'"),
              (Rows{{"Y"}}));
    // With every E set to 0, NOT NULL succeeds; asking for it a second time fails with its own
    // code, 1442.
    run("UPDATE T SET E = 0");
    run("ALTER TABLE T MODIFY (E NOT NULL)");
    EXPECT_EQ(rows("SELECT NULLABLE FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'T' AND COLUMN_NAME = 'E'"),
              (Rows{{"N"}}));
    EXPECT_EQ(errorOf("ALTER TABLE T MODIFY (E NOT NULL)").code(), 1442);
    run("ALTER TABLE T MODIFY (E NULL)");
    // Renaming the table keeps its rows, its column comment and its key; the old name no longer
    // resolves.
    run("ALTER TABLE T RENAME TO T2");
    EXPECT_EQ(rows("SELECT A, NAME FROM T2 ORDER BY A"), (Rows{{"1", "one"}, {"2", "two"}}));
    EXPECT_EQ(rows("SELECT COMMENTS FROM USER_COL_COMMENTS WHERE TABLE_NAME = 'T2' AND COLUMN_NAME = 'NAME'"),
              (Rows{{"the name"}}));
    EXPECT_EQ(errorOf("SELECT * FROM T").code(), 942);
    // The primary key was declared inline without a name, so the expected message is built from
    // its system name in USER_CONSTRAINTS.
    EXPECT_EQ(errorOf("INSERT INTO T2 (A, NAME) VALUES (2, 'dup')").message(),
              rows("SELECT 'ORA-00001: unique constraint (SCOTT.' || CONSTRAINT_NAME || ') violated'"
                   " FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'T2' AND CONSTRAINT_TYPE = 'P'")[0][0]);
}

// Clauses follow one another freely: a key's DROP INDEX does not swallow the
// next DROP, and ENABLE ROW MOVEMENT is a table attribute, not a constraint.
TEST_F(DdlTest, AlterTableWithSeveralClauses) {
    // One ALTER drops both unique keys and sets two table attributes; the constraint count and the
    // USER_TABLES values below show that every clause ran.
    runAll({"CREATE TABLE P (A NUMBER CONSTRAINT P_A UNIQUE, B NUMBER CONSTRAINT P_B UNIQUE, C NUMBER)",
            "ALTER TABLE P DROP CONSTRAINT P_A DROP CONSTRAINT P_B ENABLE ROW MOVEMENT PCTFREE 30"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'P'"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT ROW_MOVEMENT, PCT_FREE FROM USER_TABLES WHERE TABLE_NAME = 'P'"),
              (Rows{{"ENABLED", "30"}}));
    // ADD CONSTRAINT after DISABLE ROW MOVEMENT must still create P_U, and ROW_MOVEMENT must
    // become DISABLED.
    run("ALTER TABLE P DISABLE ROW MOVEMENT ADD CONSTRAINT P_U UNIQUE (A, B)");
    EXPECT_EQ(rows("SELECT ROW_MOVEMENT FROM USER_TABLES WHERE TABLE_NAME = 'P'"), (Rows{{"DISABLED"}}));
    // DISABLE UNIQUE (A, B) finds P_U by its columns, and ENABLE TABLE LOCK after it is accepted.
    run("ALTER TABLE P DISABLE UNIQUE (A, B) ENABLE TABLE LOCK");
    EXPECT_EQ(rows("SELECT STATUS FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'P_U'"),
              (Rows{{"DISABLED"}}));
}

TEST_F(DdlTest, CheckConditionsFollowARenamedColumn) {
    runAll({"CREATE TABLE T (QTY NUMBER CONSTRAINT CK_QTY CHECK (QTY >= 0))",
            "ALTER TABLE T RENAME COLUMN QTY TO AMOUNT"});
    // The stored condition is rewritten to use the new column name, and the check still fires on
    // the renamed column.
    EXPECT_EQ(rows("SELECT SEARCH_CONDITION FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'CK_QTY'"),
              (Rows{{"AMOUNT >= 0"}}));
    EXPECT_EQ(errorOf("INSERT INTO T VALUES (-1)").message(),
              "ORA-02290: check constraint (SCOTT.CK_QTY) violated");
}

TEST_F(DdlTest, DropTruncateAndComments) {
    runAll({"CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY)",
            "CREATE TABLE EMP (EMPNO NUMBER(4), DEPTNO NUMBER(2) CONSTRAINT FK_DEPTNO REFERENCES DEPT)",
            "INSERT INTO DEPT VALUES (10)", "INSERT INTO EMP VALUES (1, 10)",
            "COMMENT ON TABLE DEPT IS 'Departamentos'", "COMMENT ON COLUMN DEPT.DEPTNO IS 'Número'"});
    EXPECT_EQ(rows("SELECT TABLE_NAME, TABLE_TYPE, COMMENTS FROM USER_TAB_COMMENTS ORDER BY TABLE_NAME"),
              (Rows{{"DEPT", "TABLE", "Departamentos"}, {"EMP", "TABLE", "<null>"}}));
    EXPECT_EQ(rows("SELECT COLUMN_NAME, COMMENTS FROM USER_COL_COMMENTS WHERE TABLE_NAME = 'DEPT'"),
              (Rows{{"DEPTNO", "Número"}}));
    // An empty comment is stored as null, in keeping with Oracle's treatment of '' as NULL.
    run("COMMENT ON TABLE DEPT IS ''");
    EXPECT_EQ(rows("SELECT COMMENTS FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'DEPT'"), (Rows{{"<null>"}}));

    // Truncating the child EMP is allowed, while DdlErrors expects TRUNCATE of the parent DEPT to
    // fail.
    run("TRUNCATE TABLE EMP");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EMP"), (Rows{{"0"}}));
    // CASCADE CONSTRAINTS removes EMP's foreign key along with DEPT's own constraints, leaving EMP
    // as the only object.
    run("DROP TABLE DEPT CASCADE CONSTRAINTS PURGE");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_CONSTRAINTS"), (Rows{{"0"}}));
    EXPECT_EQ(rows("SELECT OBJECT_NAME FROM USER_OBJECTS"), (Rows{{"EMP"}}));
    // The child no longer checks a parent that is gone.
    EXPECT_NO_THROW(run("INSERT INTO EMP VALUES (2, 99)"));
    // Dropping the last table also removes its column rows, so USER_TAB_COLUMNS is empty.
    run("DROP TABLE EMP");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM USER_TAB_COLUMNS"), (Rows{{"0"}}));
}

TEST_F(DdlTest, IndexesAndStorage) {
    runAll(
        {"CREATE TABLE T (A NUMBER, B VARCHAR2(10), C DATE) TABLESPACE USERS PCTFREE 20 PCTUSED 50 INITRANS 3"
         " STORAGE (INITIAL 128K NEXT 1M MINEXTENTS 1 MAXEXTENTS UNLIMITED PCTINCREASE 0) NOLOGGING",
         "CREATE UNIQUE INDEX T_AB ON T (A, B DESC) TABLESPACE USERS", "CREATE BITMAP INDEX T_C ON T (C)",
         "CREATE INDEX T_B_REV ON T (B) REVERSE", "CREATE INDEX T_UPPER ON T (UPPER(B))"});
    // Storage sizes are in bytes: 128K is 128 * 1024 = 131072 and 1M is 1024 * 1024 = 1048576.
    EXPECT_EQ(
        rows("SELECT TABLESPACE_NAME, PCT_FREE, PCT_USED, INI_TRANS, INITIAL_EXTENT, NEXT_EXTENT, LOGGING,"
             " TEMPORARY FROM USER_TABLES WHERE TABLE_NAME = 'T'"),
        (Rows{{"USERS", "20", "50", "3", "131072", "1048576", "NO", "N"}}));
    // INDEX_TYPE follows the index's form: REVERSE gives NORMAL/REV and an expression column gives
    // FUNCTION-BASED NORMAL.
    EXPECT_EQ(rows("SELECT INDEX_NAME, INDEX_TYPE, UNIQUENESS FROM USER_INDEXES ORDER BY INDEX_NAME"),
              (Rows{{"T_AB", "NORMAL", "UNIQUE"},
                    {"T_B_REV", "NORMAL/REV", "NONUNIQUE"},
                    {"T_C", "BITMAP", "NONUNIQUE"},
                    {"T_UPPER", "FUNCTION-BASED NORMAL", "NONUNIQUE"}}));
    // COLUMN_LENGTH is 22 for a NUMBER and 10 for VARCHAR2(10), and DESC is recorded per column.
    EXPECT_EQ(
        rows("SELECT INDEX_NAME, COLUMN_NAME, COLUMN_POSITION, COLUMN_LENGTH, DESCEND FROM USER_IND_COLUMNS"
             " WHERE INDEX_NAME = 'T_AB' ORDER BY COLUMN_POSITION"),
        (Rows{{"T_AB", "A", "1", "22", "ASC"}, {"T_AB", "B", "2", "10", "DESC"}}));
    run("INSERT INTO T (A, B) VALUES (1, 'x')");
    EXPECT_EQ(errorOf("INSERT INTO T (A, B) VALUES (1, 'x')").message(),
              "ORA-00001: unique constraint (SCOTT.T_AB) violated");
    run("DROP INDEX T_AB");
    EXPECT_NO_THROW(run("INSERT INTO T (A, B) VALUES (1, 'x')"));
    // T now holds two equal (1, 'x') rows, so a unique index on (A, B) cannot be built.
    EXPECT_EQ(errorOf("CREATE UNIQUE INDEX T_AB ON T (A, B)").code(), 1452);

    // ON COMMIT PRESERVE ROWS gives duration SYS$SESSION, and no ON COMMIT clause gives
    // SYS$TRANSACTION; neither temporary table shows a tablespace.
    run("CREATE GLOBAL TEMPORARY TABLE GT (X NUMBER) ON COMMIT PRESERVE ROWS");
    run("CREATE GLOBAL TEMPORARY TABLE GT2 (X NUMBER)");
    EXPECT_EQ(rows("SELECT TABLE_NAME, TEMPORARY, DURATION, TABLESPACE_NAME FROM USER_TABLES"
                   " WHERE TEMPORARY = 'Y' ORDER BY TABLE_NAME"),
              (Rows{{"GT", "Y", "SYS$SESSION", "<null>"}, {"GT2", "Y", "SYS$TRANSACTION", "<null>"}}));
    // There is no ORDER BY, so the expected list also fixes the order in which the five
    // tablespaces are returned.
    EXPECT_EQ(rows("SELECT TABLESPACE_NAME, CONTENTS FROM USER_TABLESPACES"), (Rows{{"SYSTEM", "PERMANENT"},
                                                                                    {"SYSAUX", "PERMANENT"},
                                                                                    {"UNDOTBS1", "UNDO"},
                                                                                    {"TEMP", "TEMPORARY"},
                                                                                    {"USERS", "PERMANENT"}}));
}

TEST_F(DdlTest, ViewsAndCreateTableAsSelect) {
    runAll({"CREATE TABLE EMP (EMPNO NUMBER(4), ENAME VARCHAR2(10), SAL NUMBER(7,2), HIREDATE DATE)",
            "INSERT INTO EMP VALUES (1, 'KING', 5000, DATE '1981-11-17')",
            "INSERT INTO EMP VALUES (2, 'SMITH', 800, DATE '1980-12-17')",
            "CREATE VIEW RICH (NAME, PAY) AS SELECT ENAME, SAL FROM EMP WHERE SAL > 1000",
            "CREATE TABLE EMP_COPY AS SELECT EMPNO, ENAME, HIREDATE FROM EMP"});
    EXPECT_EQ(rows("SELECT NAME, PAY FROM RICH"), (Rows{{"KING", "5000"}}));
    // TEXT is the query after AS and TEXT_LENGTH is its length: SELECT ENAME, SAL FROM EMP WHERE
    // SAL > 1000 is 43 characters.
    EXPECT_EQ(rows("SELECT VIEW_NAME, TEXT, TEXT_LENGTH, READ_ONLY FROM USER_VIEWS"),
              (Rows{{"RICH", "SELECT ENAME, SAL FROM EMP WHERE SAL > 1000", "43", "N"}}));
    // The view's columns take their names from its column list and their types from the columns
    // they select.
    EXPECT_EQ(
        rows("SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'RICH'"
             " ORDER BY COLUMN_ID"),
        (Rows{{"NAME", "VARCHAR2", "10"}, {"PAY", "NUMBER", "22"}}));
    EXPECT_EQ(rows("SELECT TABLE_TYPE FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'RICH'"), (Rows{{"VIEW"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM EMP_COPY"), (Rows{{"2"}}));
    // CREATE TABLE AS SELECT copies each column's type, length and precision from EMP.
    EXPECT_EQ(rows("SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION FROM USER_TAB_COLUMNS"
                   " WHERE TABLE_NAME = 'EMP_COPY' ORDER BY COLUMN_ID"),
              (Rows{{"EMPNO", "NUMBER", "22", "4"},
                    {"ENAME", "VARCHAR2", "10", "<null>"},
                    {"HIREDATE", "DATE", "7", "<null>"}}));

    EXPECT_EQ(errorOf("CREATE VIEW RICH AS SELECT * FROM EMP").code(), 955);
    // OR REPLACE avoids the 955 above. WITH READ ONLY sets READ_ONLY and records a constraint of
    // type O on the view.
    run("CREATE OR REPLACE VIEW RICH AS SELECT * FROM EMP WITH READ ONLY");
    EXPECT_EQ(rows("SELECT READ_ONLY FROM USER_VIEWS WHERE VIEW_NAME = 'RICH'"), (Rows{{"Y"}}));
    EXPECT_EQ(rows("SELECT CONSTRAINT_TYPE FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'RICH'"), (Rows{{"O"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RICH"), (Rows{{"2"}}));
    // Two names for one selected column fail with 1730, and an unknown column fails with 904.
    EXPECT_EQ(errorOf("CREATE VIEW V2 (A, B) AS SELECT EMPNO FROM EMP").code(), 1730);
    EXPECT_EQ(errorOf("CREATE VIEW V2 AS SELECT NOPE FROM EMP").code(), 904);
    // FORCE creates the view even though NOWHERE is missing: the result carries warning 24344
    // instead of throwing, and the view is INVALID.
    auto forced = run("CREATE FORCE VIEW V3 AS SELECT * FROM NOWHERE");
    ASSERT_TRUE(forced.warning.has_value());
    EXPECT_EQ(forced.warning->code(), 24344);
    EXPECT_EQ(rows("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'V3'"), (Rows{{"INVALID"}}));
    run("DROP VIEW RICH");
    EXPECT_EQ(errorOf("SELECT * FROM RICH").code(), 942);
}

TEST_F(DdlTest, UsersAndNameResolution) {
    runAll({"CREATE TABLE EMP (EMPNO NUMBER)", "INSERT INTO EMP VALUES (1)", "COMMIT"});
    // User and system-privilege statements run through the sys session.
    run(*sys,
        "CREATE USER ALICE IDENTIFIED BY \"Secret1\" DEFAULT TABLESPACE USERS TEMPORARY TABLESPACE TEMP");
    run(*sys, "GRANT CREATE SESSION, CREATE TABLE, CREATE SYNONYM TO ALICE");
    run("GRANT SELECT ON EMP TO ALICE");
    EXPECT_EQ(rowsOf(*sys,
                     "SELECT USERNAME, ACCOUNT_STATUS, DEFAULT_TABLESPACE FROM DBA_USERS"
                     " WHERE USERNAME = 'ALICE'"),
              (Rows{{"ALICE", "OPEN", "USERS"}}));
    // connect opens a new session as ALICE on the same database path.
    auto alice = connect({"ALICE", "Secret1", path, oracle::ConnectAs::Normal});
    // With SELECT granted, Alice reads SCOTT.EMP by its qualified name. The unqualified EMP fails
    // until she creates her own table, which then resolves and is empty.
    EXPECT_EQ(rowsOf(*alice, "SELECT COUNT(*) FROM SCOTT.EMP"), (Rows{{"1"}}));
    EXPECT_THROW(rowsOf(*alice, "SELECT COUNT(*) FROM EMP"), oracle::OracleError);
    run(*alice, "CREATE TABLE EMP (ID NUMBER)");
    EXPECT_EQ(rowsOf(*alice, "SELECT COUNT(*) FROM EMP"), (Rows{{"0"}}));
    // A private synonym makes SCOTT's table reachable under the name SEMP.
    run(*alice, "CREATE SYNONYM SEMP FOR SCOTT.EMP");
    EXPECT_EQ(rowsOf(*alice, "SELECT COUNT(*) FROM SEMP"), (Rows{{"1"}}));
    EXPECT_EQ(rowsOf(*alice, "SELECT USERNAME FROM USER_USERS"), (Rows{{"ALICE"}}));
    EXPECT_EQ(rowsOf(*alice, "SELECT * FROM DUAL"), (Rows{{"X"}}));
    // Ends Alice's session before her password is changed.
    alice.reset();

    // After the change only the new password connects.
    run(*sys, "ALTER USER ALICE IDENTIFIED BY other");
    EXPECT_THROW(connect({"ALICE", "Secret1", path, oracle::ConnectAs::Normal}), oracle::OracleError);
    EXPECT_NO_THROW(connect({"ALICE", "other", path, oracle::ConnectAs::Normal}));
    struct Case {
        std::string sql;
        int code;
    };
    // Each statement fails: creating an existing user, altering or dropping a missing one, and
    // dropping ALICE without CASCADE, which CASCADE then allows.
    const std::vector<Case> errors = {
        {"CREATE USER ALICE IDENTIFIED BY x", 1920},
        {"ALTER USER NOBODY IDENTIFIED BY x", 1918},
        {"DROP USER NOBODY", 1918},
        {"DROP USER ALICE", 1922},
    };
    for (const Case& c : errors) {
        // ADD_FAILURE flags a statement that should have thrown but did not; otherwise the catch
        // compares the code.
        try {
            run(*sys, c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const oracle::OracleError& e) {
            EXPECT_EQ(e.code(), c.code) << c.sql << " -> " << e.message();
        }
    }
    // CASCADE removes Alice's objects with her, so DBA_OBJECTS and ALL_USERS no longer list her.
    run(*sys, "DROP USER ALICE CASCADE");
    EXPECT_EQ(rowsOf(*sys, "SELECT COUNT(*) FROM DBA_OBJECTS WHERE OWNER = 'ALICE'"), (Rows{{"0"}}));
    EXPECT_EQ(rowsOf(*sys, "SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME = 'ALICE'"), (Rows{{"0"}}));
}

// Dictionary queries as the program's windows send them, over a SCOTT-like schema.
TEST_F(DdlTest, ClientDictionaryQueries) {
    runAll({"CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY, DNAME VARCHAR2(14))",
            "CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT PK_EMP PRIMARY KEY, ENAME VARCHAR2(10),"
            " SAL NUMBER(7,2), DEPTNO NUMBER(2) CONSTRAINT FK_DEPTNO REFERENCES DEPT)",
            "COMMENT ON TABLE EMP IS 'Empleados'"});
    // Runs a query with :TABLA bound to lowercase emp, as the windows send it, and converts the
    // result to string rows with "<null>" for nulls. The UPPER calls in the queries are what let
    // the lowercase value match.
    auto query = [&](const std::string& sql) {
        std::vector<oracle::BindVariable> binds = {{"TABLA", oracle::BindVariable::Type::String, "emp"}};
        auto result = scott->execute(sql, binds);
        Rows out;
        for (std::size_t r = 0; r < result.rows->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < result.rows->fieldCount(); ++c)
                row.push_back(result.rows->isNull(r, c) ? "<null>" : std::string(result.rows->raw(r, c)));
            out.push_back(row);
        }
        return out;
    };
    const std::string primaryKey =
        "SELECT Enlace.COLUMN_NAME\n"
        "FROM USER_CONS_COLUMNS Enlace, USER_CONSTRAINTS Restriccion\n"
        "WHERE (UPPER(Restriccion.TABLE_NAME) = UPPER(:TABLA))\n"
        "  AND (Enlace.TABLE_NAME = Restriccion.TABLE_NAME)\n"
        "  AND (Enlace.CONSTRAINT_NAME = Restriccion.CONSTRAINT_NAME)\n";
    EXPECT_EQ(query(primaryKey + "  AND (CONSTRAINT_TYPE = 'P')"), (Rows{{"EMPNO"}}));
    // All of EMP's columns minus those in a primary or foreign key leaves ENAME and SAL.
    EXPECT_EQ(
        query("SELECT COLUMN_NAME\nFROM USER_TAB_COLUMNS\nWHERE UPPER(TABLE_NAME) = UPPER(:TABLA)\nMINUS\n" +
              primaryKey + "  AND ((CONSTRAINT_TYPE = 'R') OR (CONSTRAINT_TYPE = 'P'))"),
        (Rows{{"ENAME"}, {"SAL"}}));
    // Lists the referenced constraint, the foreign key's own name and its column; GROUP BY removes
    // duplicate rows.
    EXPECT_EQ(query("SELECT C.R_CONSTRAINT_NAME, C.CONSTRAINT_NAME, RC.COLUMN_NAME\n"
                    "FROM USER_CONS_COLUMNS RC, USER_CONSTRAINTS C\n"
                    "WHERE (RC.CONSTRAINT_NAME = C.CONSTRAINT_NAME)\n"
                    "  AND (RC.TABLE_NAME = UPPER(:TABLA))\n"
                    "  AND (RC.TABLE_NAME = C.TABLE_NAME)\n"
                    "  AND (C.R_CONSTRAINT_NAME IS NOT NULL)\n"
                    "GROUP BY C.R_CONSTRAINT_NAME, C.CONSTRAINT_NAME, RC.COLUMN_NAME"),
              (Rows{{"PK_DEPT", "FK_DEPTNO", "DEPTNO"}}));
    EXPECT_EQ(query("SELECT COMMENTS FROM ALL_TAB_COMMENTS WHERE UPPER(TABLE_NAME) = UPPER(:TABLA)"),
              (Rows{{"Empleados"}}));
    // Without ORDER BY, the columns come in the table's order.
    EXPECT_EQ(query("Select DATA_TYPE, DATA_LENGTH\nFROM ALL_TAB_COLUMNS\nWHERE TABLE_NAME LIKE 'EMP'\n"
                    "AND OWNER LIKE 'SCOTT'"),
              (Rows{{"NUMBER", "22"}, {"VARCHAR2", "10"}, {"NUMBER", "22"}, {"NUMBER", "22"}}));
}

TEST_F(DdlTest, DictionaryViewsHaveOracleColumns) {
    struct Case {
        std::string view;
        std::string firstColumns;
        int columnCount;
    };
    const std::vector<Case> cases = {
        {"USER_TABLES", "TABLE_NAME,TABLESPACE_NAME,CLUSTER_NAME", 54},
        {"ALL_TABLES", "OWNER,TABLE_NAME,TABLESPACE_NAME", 55},
        {"USER_TAB_COLUMNS", "TABLE_NAME,COLUMN_NAME,DATA_TYPE", 30},
        {"USER_CONSTRAINTS", "OWNER,CONSTRAINT_NAME,CONSTRAINT_TYPE", 20},
        {"USER_CONS_COLUMNS", "OWNER,CONSTRAINT_NAME,TABLE_NAME", 5},
        {"USER_OBJECTS", "OBJECT_NAME,SUBOBJECT_NAME,OBJECT_ID", 14},
        {"USER_INDEXES", "INDEX_NAME,INDEX_TYPE,TABLE_OWNER", 57},
        {"USER_IND_COLUMNS", "INDEX_NAME,TABLE_NAME,COLUMN_NAME", 7},
        {"USER_VIEWS", "VIEW_NAME,TEXT_LENGTH,TEXT", 12},
        {"USER_TAB_COMMENTS", "TABLE_NAME,TABLE_TYPE,COMMENTS", 3},
        {"ALL_COL_COMMENTS", "OWNER,TABLE_NAME,COLUMN_NAME", 4},
        {"ALL_USERS", "USERNAME,USER_ID,CREATED", 3},
        {"USER_USERS", "USERNAME,USER_ID,ACCOUNT_STATUS", 10},
        {"NLS_SESSION_PARAMETERS", "PARAMETER,VALUE", 2},
    };
    // WHERE 1 = 0 returns no rows but still describes the view's columns, so the column count and
    // the first names can be checked.
    for (const Case& c : cases) {
        auto result = run("SELECT * FROM " + c.view + " WHERE 1 = 0");
        ASSERT_TRUE(result.rows) << c.view;
        EXPECT_EQ(result.rows->fieldCount(), c.columnCount) << c.view;
        std::string first;
        // Takes at most three names, fewer when the view has fewer, as NLS_SESSION_PARAMETERS has
        // two.
        for (int i = 0; i < 3 && i < result.rows->fieldCount(); ++i)
            first += (i ? "," : "") + result.rows->fields()[static_cast<std::size_t>(i)].name;
        EXPECT_EQ(first, c.firstColumns) << c.view;
    }
    // NLS_DATE_FORMAT starts at DD-MON-RR and changes after ALTER SESSION.
    EXPECT_EQ(rows("SELECT VALUE FROM NLS_SESSION_PARAMETERS WHERE PARAMETER = 'NLS_DATE_FORMAT'"),
              (Rows{{"DD-MON-RR"}}));
    run("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'");
    EXPECT_EQ(rows("SELECT VALUE FROM NLS_SESSION_PARAMETERS WHERE PARAMETER = 'NLS_DATE_FORMAT'"),
              (Rows{{"YYYY-MM-DD"}}));
}

}  // namespace
}  // namespace orv::localdb
