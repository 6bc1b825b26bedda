// Privileges of the local database: GRANT and REVOKE with Oracle's errors,
// and their enforcement on every access by an ordinary user who must not
// see or change another schema without a grant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scott_database_test.h"

namespace orv::localdb {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct AccessCase {
    std::string grant;  // run by SCOTT (or SYS when it starts with "SYS:"); empty: none
    std::string sql;    // run by ANA
    int code;           // 0: allowed
};

// The REVOKE that undoes a GRANT of the cases.
std::string revokeOf(std::string grant) {
    std::size_t open = grant.find(" (");
    if (open != std::string::npos) grant.erase(open, grant.find(')', open) - open + 1);
    grant.replace(0, 5, "REVOKE");
    grant.replace(grant.rfind(" TO "), 4, " FROM ");
    return grant;
}

// SCOTT with its tables, and ANA, a second ordinary user (CONNECT only).
class PrivilegesTest : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        runAll({"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14))",
                "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2),"
                " DEPTNO NUMBER(2) REFERENCES DEPT)",
                "INSERT INTO DEPT VALUES (10, 'ACCOUNTING')",
                "INSERT INTO EMP VALUES (7839, 'KING', 5000, 10)", "COMMIT",
                "CREATE VIEW EMP_10 AS SELECT ENAME, SAL FROM EMP WHERE DEPTNO = 10",
                "CREATE SEQUENCE EMP_SEQ", "CREATE INDEX EMP_ENAME ON EMP (ENAME)"});
        run(*sys, "CREATE USER ANA IDENTIFIED BY clave");
        run(*sys, "GRANT CONNECT TO ANA");
        ana = connect({"ANA", "clave", path, oracle::ConnectAs::Normal});
    }
    void TearDown() override {
        ana.reset();
        ScottDatabaseTest::TearDown();
    }
    int anaError(const std::string& sql) { return errorOf(*ana, sql).code(); }
    Rows anaRows(const std::string& sql) { return rowsOf(*ana, sql); }

    // Runs each case on this database: the grant, ANA's statement, the revoke;
    // undo, run by SYS after a statement that succeeded, removes what it made.
    void runAccessCases(const std::vector<AccessCase>& cases, const std::string& undo = {}) {
        for (const AccessCase& c : cases) {
            SCOPED_TRACE(c.grant + " / " + c.sql);
            const bool bySys = c.grant.rfind("SYS:", 0) == 0;
            const std::string grant = bySys ? c.grant.substr(4) : c.grant;
            oracle::Connection& grantor = bySys ? *sys : *scott;
            if (!grant.empty()) {
                ASSERT_NO_THROW(run(grantor, grant));
            }
            oracle::OracleError error = errorOf(*ana, c.sql);
            EXPECT_EQ(error.code(), c.code) << error.message();
            ana->rollback();
            if (error.code() == 0 && !undo.empty()) {
                ASSERT_NO_THROW(run(*sys, undo));
            }
            if (!grant.empty()) {
                ASSERT_NO_THROW(run(grantor, revokeOf(grant)));
            }
        }
    }

    std::unique_ptr<oracle::Connection> ana;
};

// Each row: what ANA may do while the grant holds.
TEST_F(PrivilegesTest, ObjectPrivilegesGovernEachAccess) {
    const std::vector<AccessCase> cases = {
        // Without a grant another schema does not exist.
        {"", "SELECT * FROM SCOTT.EMP", 942},
        {"", "INSERT INTO SCOTT.EMP (EMPNO) VALUES (1)", 942},
        {"", "UPDATE SCOTT.EMP SET SAL = 0", 942},
        {"", "DELETE FROM SCOTT.EMP", 942},
        {"", "SELECT SCOTT.EMP_SEQ.NEXTVAL FROM DUAL", 2289},
        {"", "SELECT * FROM SCOTT.EMP_10", 942},
        // SELECT alone: reading, not changing.
        {"GRANT SELECT ON EMP TO ANA", "SELECT COUNT(*) FROM SCOTT.EMP", 0},
        {"GRANT SELECT ON EMP TO ANA", "INSERT INTO SCOTT.EMP (EMPNO) VALUES (1)", 1031},
        {"GRANT SELECT ON EMP TO ANA", "UPDATE SCOTT.EMP SET SAL = 0", 1031},
        {"GRANT SELECT ON EMP TO ANA", "DELETE FROM SCOTT.EMP", 1031},
        {"GRANT SELECT ON EMP TO ANA", "SELECT * FROM SCOTT.DEPT", 942},
        // Each DML privilege on its own.
        {"GRANT INSERT ON EMP TO ANA", "INSERT INTO SCOTT.EMP (EMPNO) VALUES (1)", 0},
        {"GRANT INSERT ON EMP TO ANA", "SELECT * FROM SCOTT.EMP", 1031},
        {"GRANT UPDATE ON EMP TO ANA", "UPDATE SCOTT.EMP SET SAL = SAL + 1 WHERE EMPNO = 7839", 0},
        {"GRANT DELETE ON EMP TO ANA", "DELETE FROM SCOTT.EMP WHERE EMPNO = 7839", 0},
        {"GRANT DELETE ON EMP TO ANA", "UPDATE SCOTT.EMP SET SAL = 0", 1031},
        {"GRANT ALL ON EMP TO ANA", "UPDATE SCOTT.EMP SET ENAME = 'REY' WHERE EMPNO = 7839", 0},
        // Column privileges.
        {"GRANT UPDATE (SAL) ON EMP TO ANA", "UPDATE SCOTT.EMP SET SAL = 1", 0},
        {"GRANT UPDATE (SAL) ON EMP TO ANA", "UPDATE SCOTT.EMP SET ENAME = 'X'", 1031},
        {"GRANT INSERT (EMPNO, ENAME) ON EMP TO ANA", "INSERT INTO SCOTT.EMP (EMPNO, ENAME) VALUES (2, 'B')",
         0},
        // A view reads its tables with its owner's rights.
        {"GRANT SELECT ON EMP_10 TO ANA", "SELECT ENAME FROM SCOTT.EMP_10", 0},
        {"GRANT SELECT ON EMP_10 TO ANA", "SELECT * FROM SCOTT.EMP", 942},
        // Sequences need SELECT.
        {"GRANT SELECT ON EMP_SEQ TO ANA", "SELECT SCOTT.EMP_SEQ.NEXTVAL FROM DUAL", 0},
        // Grants to PUBLIC and to a role reach ANA too.
        {"GRANT SELECT ON DEPT TO PUBLIC", "SELECT DNAME FROM SCOTT.DEPT", 0},
        // System privileges that reach every schema.
        {"SYS:GRANT SELECT ANY TABLE TO ANA", "SELECT COUNT(*) FROM SCOTT.EMP", 0},
        {"SYS:GRANT SELECT ANY TABLE TO ANA", "DELETE FROM SCOTT.EMP", 1031},
        {"SYS:GRANT DELETE ANY TABLE TO ANA", "DELETE FROM SCOTT.EMP WHERE EMPNO = 0", 0},
        {"SYS:GRANT SELECT ANY TABLE TO ANA", "SELECT * FROM SYS.DBA_USERS", 942},
        // The dictionary views every user reads, and DUAL, which nobody changes.
        {"", "SELECT COUNT(*) FROM USER_TABLES", 0},
        {"", "SELECT COUNT(*) FROM ALL_OBJECTS", 0},
        {"", "SELECT COUNT(*) FROM NLS_SESSION_PARAMETERS", 0},
        {"", "SELECT DUMMY FROM DUAL", 0},
        {"", "DELETE FROM DUAL", 1031},
        // DBA_ and V$ views need the privilege to read the dictionary.
        {"", "SELECT COUNT(*) FROM DBA_USERS", 942},
        {"", "SELECT COUNT(*) FROM DBA_OBJECTS", 942},
        {"", "SELECT COUNT(*) FROM V$SESSION", 942},
        {"SYS:GRANT SELECT_CATALOG_ROLE TO ANA", "SELECT COUNT(*) FROM V$SESSION", 0},
        {"SYS:GRANT SELECT ANY DICTIONARY TO ANA", "SELECT COUNT(*) FROM DBA_USERS", 0},
    };
    runAccessCases(cases);
}

TEST_F(PrivilegesTest, GrantsReachOpenSessionsAndRevokesTakeThemBack) {
    EXPECT_EQ(anaError("SELECT COUNT(*) FROM SCOTT.EMP"), 942);
    run("GRANT SELECT ON EMP TO ANA");
    EXPECT_EQ(anaRows("SELECT COUNT(*) FROM SCOTT.EMP"), (Rows{{"1"}}));
    run("REVOKE SELECT ON EMP FROM ANA");
    EXPECT_EQ(anaError("SELECT COUNT(*) FROM SCOTT.EMP"), 942);
    // A role's privileges come and go with the role.
    run(*sys, "CREATE ROLE CONSULTA");
    run("GRANT SELECT ON EMP TO CONSULTA");
    run(*sys, "GRANT CONSULTA TO ANA");
    EXPECT_EQ(anaRows("SELECT ENAME FROM SCOTT.EMP"), (Rows{{"KING"}}));
    run(*sys, "REVOKE CONSULTA FROM ANA");
    EXPECT_EQ(anaError("SELECT ENAME FROM SCOTT.EMP"), 942);
    // Nor does a view of ANA's own once the grant is gone.
    run("GRANT SELECT ON EMP TO ANA");
    run(*sys, "GRANT CREATE VIEW TO ANA");
    run(*ana, "CREATE VIEW MIS_EMP AS SELECT ENAME FROM SCOTT.EMP");
    EXPECT_EQ(anaRows("SELECT ENAME FROM MIS_EMP"), (Rows{{"KING"}}));
    run("REVOKE SELECT ON EMP FROM ANA");
    EXPECT_EQ(anaError("SELECT ENAME FROM MIS_EMP"), 4063);
    // A private synonym does not lend a privilege.
    run(*sys, "GRANT CREATE SYNONYM TO ANA");
    run(*ana, "CREATE SYNONYM E FOR SCOTT.EMP");
    EXPECT_EQ(anaError("SELECT * FROM E"), 942);
}

// A view reads with its owner's own rights: granted to the owner or to
// PUBLIC, not through a role.
TEST_F(PrivilegesTest, ViewsReadOnlyWhatTheirOwnerMayRead) {
    run(*sys, "GRANT CREATE VIEW TO ANA");
    run(*sys, "CREATE ROLE LECTOR");
    run("GRANT SELECT ON EMP TO LECTOR");
    const std::vector<AccessCase> cases = {
        {"", "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP", 942},
        {"SYS:GRANT LECTOR TO ANA", "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP", 1031},
        {"GRANT SELECT ON EMP TO ANA", "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP", 0},
        {"GRANT SELECT ON EMP TO PUBLIC", "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP", 0},
        {"SYS:GRANT SELECT ANY TABLE TO ANA", "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP", 0},
        {"GRANT INSERT ON EMP TO ANA", "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP", 1031},
        // Every table the query reads, wherever it stands in the query.
        {"GRANT SELECT ON EMP TO ANA",
         "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP WHERE DEPTNO IN (SELECT DEPTNO FROM SCOTT.DEPT)", 942},
        // Another owner's view answers for what it reads itself.
        {"GRANT SELECT ON EMP_10 TO ANA", "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP_10", 0},
        // The dictionary: ALL_ views are PUBLIC's, DBA_ views need SELECT
        // ANY DICTIONARY granted to the owner itself.
        {"", "CREATE VIEW V AS SELECT TABLE_NAME FROM ALL_TABLES", 0},
        {"", "CREATE VIEW V AS SELECT USERNAME FROM DBA_USERS", 942},
        {"SYS:GRANT SELECT_CATALOG_ROLE TO ANA", "CREATE VIEW V AS SELECT USERNAME FROM DBA_USERS", 1031},
        {"SYS:GRANT SELECT ANY DICTIONARY TO ANA", "CREATE VIEW V AS SELECT USERNAME FROM DBA_USERS", 0},
        // A view of another schema is checked against its owner.
        {"SYS:GRANT CREATE ANY VIEW TO ANA", "CREATE VIEW SCOTT.V AS SELECT USERNAME FROM DBA_USERS", 942},
    };
    runAccessCases(cases, "DROP VIEW ANA.V");
}

// A foreign key to another schema's table needs REFERENCES on its key.
TEST_F(PrivilegesTest, ForeignKeysToAnotherSchemaNeedReferences) {
    run(*sys, "GRANT RESOURCE TO ANA");
    run(*ana, "CREATE TABLE HIJA (D NUMBER(2))");
    const std::string create = "CREATE TABLE H (D NUMBER(2) REFERENCES SCOTT.DEPT)";
    const std::vector<AccessCase> cases = {
        {"", create, 942},
        {"GRANT SELECT ON DEPT TO ANA", create, 1031},
        {"GRANT REFERENCES ON DEPT TO ANA", create, 0},
        {"GRANT REFERENCES (DEPTNO) ON DEPT TO ANA", create, 0},
        {"GRANT REFERENCES (DNAME) ON DEPT TO ANA", create, 1031},
        {"GRANT REFERENCES ON DEPT TO PUBLIC", create, 0},
        {"GRANT SELECT ON DEPT TO ANA",
         "ALTER TABLE HIJA ADD CONSTRAINT HIJA_FK FOREIGN KEY (D) REFERENCES SCOTT.DEPT", 1031},
    };
    runAccessCases(cases, "DROP TABLE ANA.H");
    // Granted, the key is made; what ANA may not read stays hidden.
    run("GRANT REFERENCES ON DEPT TO ANA");
    EXPECT_EQ(anaError("ALTER TABLE HIJA ADD CONSTRAINT HIJA_FK FOREIGN KEY (D) REFERENCES SCOTT.DEPT"), 0);
    EXPECT_EQ(anaError("INSERT INTO HIJA VALUES (99)"), 2291);
    EXPECT_EQ(anaError("SELECT * FROM SCOTT.DEPT"), 1031);
}

// Passing a view on needs the grant option on what it reads; losing the
// privilege leaves the view INVALID until it comes back.
TEST_F(PrivilegesTest, ViewGrantsNeedTheGrantOptionAndRevokesInvalidate) {
    run(*sys, "GRANT CREATE VIEW, SELECT ANY DICTIONARY TO ANA");
    run(*sys, "CREATE USER BOB IDENTIFIED BY clave");
    run(*sys, "GRANT CREATE SESSION TO BOB");
    auto bob = connect({"BOB", "clave", path, oracle::ConnectAs::Normal});
    run("GRANT SELECT ON EMP TO ANA");
    run(*ana, "CREATE VIEW V AS SELECT ENAME FROM SCOTT.EMP");
    run(*ana, "CREATE VIEW USUARIOS AS SELECT USERNAME FROM DBA_USERS");
    run(*ana, "CREATE VIEW TABLAS AS SELECT TABLE_NAME FROM ALL_TABLES");

    oracle::OracleError refused = errorOf(*ana, "GRANT SELECT ON V TO BOB");
    EXPECT_EQ(refused.code(), 1720);
    EXPECT_NE(refused.message().find("grant option does not exist for 'SCOTT.EMP'"), std::string::npos)
        << refused.message();
    EXPECT_EQ(errorOf(*ana, "GRANT SELECT ON USUARIOS TO BOB").code(), 1720);
    EXPECT_EQ(errorOf(*ana, "GRANT SELECT ON TABLAS TO BOB").code(), 0);
    EXPECT_EQ(errorOf(*bob, "SELECT ENAME FROM ANA.V").code(), 942);

    run("GRANT SELECT ON EMP TO ANA WITH GRANT OPTION");
    EXPECT_EQ(errorOf(*ana, "GRANT SELECT ON V TO BOB").code(), 0);
    EXPECT_EQ(rowsOf(*bob, "SELECT ENAME FROM ANA.V"), (Rows{{"KING"}}));
    EXPECT_EQ(errorOf(*ana, "GRANT DELETE ON V TO BOB").code(), 1720);

    // The owner loses the privilege: the view is INVALID for everyone.
    run("REVOKE SELECT ON EMP FROM ANA");
    oracle::OracleError invalid = errorOf(*bob, "SELECT ENAME FROM ANA.V");
    EXPECT_EQ(invalid.code(), 4063);
    EXPECT_NE(invalid.message().find("view \"ANA\".\"V\" has errors"), std::string::npos)
        << invalid.message();
    EXPECT_EQ(anaError("SELECT COUNT(*) FROM V"), 4063);
    EXPECT_EQ(errorOf(*sys, "SELECT COUNT(*) FROM ANA.V").code(), 4063);
    EXPECT_EQ(anaRows("SELECT OBJECT_NAME, STATUS FROM USER_OBJECTS WHERE OBJECT_TYPE = 'VIEW' ORDER BY 1"),
              (Rows{{"TABLAS", "VALID"}, {"USUARIOS", "VALID"}, {"V", "INVALID"}}));
    run(*sys, "REVOKE SELECT ANY DICTIONARY FROM ANA");
    EXPECT_EQ(anaError("SELECT COUNT(*) FROM USUARIOS"), 4063);

    // Granted again, the view works again.
    run("GRANT SELECT ON EMP TO ANA");
    EXPECT_EQ(rowsOf(*bob, "SELECT ENAME FROM ANA.V"), (Rows{{"KING"}}));
    EXPECT_EQ(anaRows("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'V'"), (Rows{{"VALID"}}));
}

// What ANA may create, alter and drop.
TEST_F(PrivilegesTest, DdlNeedsItsSystemPrivilege) {
    const std::vector<AccessCase> cases = {
        {"", "CREATE TABLE T (A NUMBER)", 1031},
        {"SYS:GRANT RESOURCE TO ANA", "CREATE TABLE T (A NUMBER)", 0},
        {"SYS:GRANT RESOURCE TO ANA", "CREATE VIEW V AS SELECT * FROM DUAL", 1031},
        {"SYS:GRANT CREATE VIEW TO ANA", "CREATE VIEW V AS SELECT * FROM DUAL", 0},
        {"", "CREATE SEQUENCE S", 1031},
        {"", "CREATE SYNONYM S FOR SCOTT.EMP", 1031},
        {"SYS:GRANT CREATE SYNONYM TO ANA", "CREATE PUBLIC SYNONYM S FOR SCOTT.EMP", 1031},
        {"SYS:GRANT CREATE PUBLIC SYNONYM TO ANA", "CREATE PUBLIC SYNONYM S FOR SCOTT.EMP", 0},
        {"", "CREATE PROCEDURE P AS BEGIN NULL; END;", 1031},
        {"SYS:GRANT RESOURCE TO ANA", "CREATE PROCEDURE P AS BEGIN NULL; END;", 0},
        {"", "CREATE USER OTRO IDENTIFIED BY x", 1031},
        {"", "CREATE ROLE R", 1031},
        {"", "CREATE PROFILE P LIMIT IDLE_TIME 5", 1031},
        {"", "CREATE TABLESPACE X DATAFILE 'x.dbf' SIZE 1M", 1031},
        {"", "GRANT CREATE TABLE TO SCOTT", 1031},
        // Another schema: the ANY privileges.
        {"SYS:GRANT RESOURCE TO ANA", "CREATE TABLE SCOTT.T (A NUMBER)", 1031},
        {"SYS:GRANT CREATE ANY TABLE TO ANA", "CREATE TABLE SCOTT.T (A NUMBER)", 0},
        {"", "DROP TABLE SCOTT.EMP", 942},
        {"GRANT SELECT ON EMP TO ANA", "DROP TABLE SCOTT.EMP", 1031},
        {"GRANT SELECT ON EMP TO ANA", "ALTER TABLE SCOTT.EMP ADD (X NUMBER)", 1031},
        {"GRANT ALTER ON EMP TO ANA", "ALTER TABLE SCOTT.EMP ADD (X NUMBER)", 0},
        {"GRANT SELECT ON EMP TO ANA", "TRUNCATE TABLE SCOTT.EMP", 1031},
        {"GRANT SELECT ON EMP TO ANA", "COMMENT ON TABLE SCOTT.EMP IS 'x'", 1031},
        {"", "DROP SEQUENCE SCOTT.EMP_SEQ", 2289},
        {"", "DROP INDEX SCOTT.EMP_ENAME", 1418},
        {"", "DROP VIEW SCOTT.EMP_10", 942},
        {"SYS:GRANT RESOURCE TO ANA", "CREATE INDEX I ON SCOTT.EMP (SAL)", 942},
        {"GRANT INDEX ON EMP TO ANA", "CREATE INDEX I ON SCOTT.EMP (SAL)", 0},
        {"SYS:GRANT DROP ANY TABLE TO ANA", "DROP TABLE SYS.DUAL", 1031},
        // A schema that does not exist is reported as such.
        {"SYS:GRANT CREATE ANY TABLE TO ANA", "CREATE TABLE NADIE.T (A NUMBER)", 1918},
        {"SYS:GRANT DROP ANY TABLE TO ANA", "DROP TABLE SCOTT.DEPT CASCADE CONSTRAINTS", 0},
    };
    runAccessCases(cases);
}

// The statements of the permissions manager, and Oracle's answers.
TEST_F(PrivilegesTest, PermissionStatementsAndTheirErrors) {
    struct Case {
        std::string who;  // "SYS", "SCOTT" or "ANA"
        std::string sql;
        int code;
    };
    const std::vector<Case> cases = {
        {"SYS", "GRANT CONNECT, RESOURCE TO ANA", 0},
        {"SYS", "GRANT AQ_ADMINISTRATOR_ROLE, SELECT_CATALOG_ROLE, SNMPAGENT TO ANA", 0},
        {"SYS", "GRANT CREATE ANY CLUSTER, CREATE ANY SNAPSHOT, UNLIMITED TABLESPACE TO ANA", 0},
        {"SCOTT", "GRANT SELECT ON EMP TO ANA", 0},
        {"SCOTT", "GRANT ALTER ON EMP TO ANA", 0},
        {"SCOTT", "REVOKE SELECT ON EMP FROM ANA", 0},
        {"SCOTT", "GRANT DELETE ON EMP_10 TO ANA", 0},
        {"SYS", "REVOKE RESOURCE FROM ANA", 0},
        {"SYS", "REVOKE CREATE ANY CLUSTER FROM ANA", 0},
        // ORA-01927: revoking what was not granted.
        {"SCOTT", "REVOKE SELECT ON EMP FROM ANA", 1927},
        {"SCOTT", "REVOKE INSERT ON DEPT FROM ANA", 1927},
        // ORA-01031: granting what one may not grant.
        {"SCOTT", "GRANT CREATE USER TO ANA", 1031},
        {"SCOTT", "GRANT DBA TO ANA", 1031},
        {"ANA", "GRANT ALTER ON SCOTT.EMP TO SCOTT", 1031},
        {"ANA", "REVOKE CREATE SESSION FROM SCOTT", 1031},
        // ORA-00990: no such privilege.
        {"SYS", "GRANT SELECT TO ANA", 990},
        {"SYS", "GRANT CREATE NOTHING TO ANA", 990},
        {"SCOTT", "GRANT FLY ON EMP TO ANA", 990},
        // The other errors of GRANT and REVOKE.
        {"SYS", "GRANT CONNECT TO NADIE", 1917},
        {"SYS", "GRANT NO_ROLE TO ANA", 1919},
        {"SYS", "REVOKE CREATE VIEW FROM ANA", 1952},
        {"SYS", "REVOKE DBA FROM ANA", 1951},
        {"SCOTT", "GRANT SELECT ON EMP TO SCOTT", 1749},
        {"SCOTT", "GRANT SELECT ON NADA TO ANA", 942},
        {"SCOTT", "GRANT EXECUTE ON NADA TO ANA", 4042},
        {"SCOTT", "GRANT EXECUTE ON EMP TO ANA", 2224},
        {"SCOTT", "GRANT INDEX ON EMP_10 TO ANA", 2204},
        {"SCOTT", "GRANT INSERT ON EMP_SEQ TO ANA", 2205},
        {"SCOTT", "GRANT SELECT (ENAME) ON EMP TO ANA", 990},
        {"SCOTT", "GRANT UPDATE (NOPE) ON EMP TO ANA", 904},
        {"SCOTT", "REVOKE UPDATE (SAL) ON EMP FROM ANA", 1750},
        {"SYS", "GRANT SELECT ON SCOTT.EMP TO SCOTT", 1749},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who + ": " + c.sql);
        oracle::Connection& who = c.who == "SYS" ? *sys : c.who == "SCOTT" ? *scott : *ana;
        oracle::OracleError error = errorOf(who, c.sql);
        EXPECT_EQ(error.code(), c.code) << error.message();
    }
    EXPECT_EQ(rows("SELECT GRANTEE, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE FROM USER_TAB_PRIVS_MADE"
                   " ORDER BY TABLE_NAME, PRIVILEGE"),
              (Rows{{"ANA", "EMP", "SCOTT", "ALTER", "NO"}, {"ANA", "EMP_10", "SCOTT", "DELETE", "NO"}}));
    EXPECT_EQ(anaRows("SELECT OWNER, TABLE_NAME, PRIVILEGE FROM USER_TAB_PRIVS_RECD ORDER BY TABLE_NAME"),
              (Rows{{"SCOTT", "EMP", "ALTER"}, {"SCOTT", "EMP_10", "DELETE"}}));
    EXPECT_EQ(rowsOf(*sys, "SELECT PRIVILEGE FROM DBA_SYS_PRIVS WHERE GRANTEE = 'ANA' ORDER BY 1"),
              (Rows{{"CREATE ANY MATERIALIZED VIEW"}, {"UNLIMITED TABLESPACE"}}));
    EXPECT_EQ(rowsOf(*sys, "SELECT GRANTED_ROLE FROM DBA_ROLE_PRIVS WHERE GRANTEE = 'ANA' ORDER BY 1"),
              (Rows{{"AQ_ADMINISTRATOR_ROLE"}, {"CONNECT"}, {"SELECT_CATALOG_ROLE"}, {"SNMPAGENT"}}));
}

TEST_F(PrivilegesTest, GrantOptionAndColumnGrantsInTheDictionary) {
    run("GRANT SELECT ON EMP TO ANA WITH GRANT OPTION");
    run("GRANT UPDATE (SAL, ENAME) ON EMP TO ANA");
    run(*sys, "CREATE USER BEA IDENTIFIED BY clave");
    run(*sys, "GRANT CREATE SESSION TO BEA");
    // ANA passes on what it holds with the grant option, and nothing else.
    EXPECT_EQ(anaError("GRANT SELECT ON SCOTT.EMP TO BEA"), 0);
    EXPECT_EQ(anaError("GRANT UPDATE (SAL) ON SCOTT.EMP TO BEA"), 1031);
    EXPECT_EQ(anaError("GRANT SELECT ON SCOTT.EMP TO CONNECT WITH GRANT OPTION"), 1926);
    auto bea = connect({"BEA", "clave", path, oracle::ConnectAs::Normal});
    EXPECT_EQ(scalarOf(*bea, "SELECT COUNT(*) FROM SCOTT.EMP"), "1");
    EXPECT_EQ(rows("SELECT GRANTEE, GRANTOR, PRIVILEGE, GRANTABLE FROM USER_TAB_PRIVS ORDER BY GRANTEE"),
              (Rows{{"ANA", "SCOTT", "SELECT", "YES"}, {"BEA", "ANA", "SELECT", "NO"}}));
    EXPECT_EQ(rows("SELECT GRANTEE, TABLE_NAME, COLUMN_NAME, PRIVILEGE FROM USER_COL_PRIVS_MADE ORDER BY 3"),
              (Rows{{"ANA", "EMP", "ENAME", "UPDATE"}, {"ANA", "EMP", "SAL", "UPDATE"}}));
    EXPECT_EQ(anaRows("SELECT OWNER, TABLE_NAME, COLUMN_NAME, GRANTOR FROM USER_COL_PRIVS_RECD ORDER BY 3"),
              (Rows{{"SCOTT", "EMP", "ENAME", "SCOTT"}, {"SCOTT", "EMP", "SAL", "SCOTT"}}));
    EXPECT_EQ(anaRows("SELECT GRANTEE, OWNER, TABLE_NAME FROM ALL_TAB_PRIVS_MADE"),
              (Rows{{"BEA", "SCOTT", "EMP"}}));
    // Only the grantor revokes, and the grant it passed on goes with it.
    EXPECT_EQ(errorOf("REVOKE SELECT ON EMP FROM BEA").code(), 1927);
    run("REVOKE SELECT ON EMP FROM ANA");
    EXPECT_EQ(errorOf(*bea, "SELECT COUNT(*) FROM SCOTT.EMP").code(), 942);
    EXPECT_EQ(rowsOf(*sys, "SELECT COUNT(*) FROM DBA_TAB_PRIVS WHERE OWNER = 'SCOTT'"), (Rows{{"0"}}));
    EXPECT_EQ(rowsOf(*sys, "SELECT COUNT(*) FROM DBA_COL_PRIVS WHERE OWNER = 'SCOTT'"), (Rows{{"2"}}));
}

// The ALL_ views show what the user may see; the DBA_ views everything.
TEST_F(PrivilegesTest, AllViewsShowOnlyWhatTheUserMaySee) {
    const std::string query =
        "SELECT OBJECT_NAME, OBJECT_TYPE FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' ORDER BY 1, 2";
    EXPECT_EQ(anaRows(query), Rows{});
    EXPECT_EQ(anaRows("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT'"), (Rows{{"0"}}));
    run("GRANT SELECT ON EMP TO ANA");
    run("GRANT SELECT ON EMP_SEQ TO ANA");
    EXPECT_EQ(anaRows(query), (Rows{{"EMP", "TABLE"}, {"EMP_SEQ", "SEQUENCE"}}));
    EXPECT_EQ(anaRows("SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SCOTT'"), (Rows{{"EMP"}}));
    EXPECT_EQ(anaRows("SELECT COUNT(*) FROM ALL_TAB_COLUMNS WHERE OWNER = 'SCOTT'"), (Rows{{"4"}}));
    EXPECT_EQ(
        anaRows(
            "SELECT INDEX_NAME FROM ALL_INDEXES WHERE TABLE_OWNER = 'SCOTT' AND INDEX_NAME = 'EMP_ENAME'"),
        (Rows{{"EMP_ENAME"}}));
    EXPECT_EQ(anaRows("SELECT COUNT(*) FROM ALL_CONSTRAINTS WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'DEPT'"),
              (Rows{{"0"}}));
    EXPECT_EQ(anaRows("SELECT SEQUENCE_NAME FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = 'SCOTT'"),
              (Rows{{"EMP_SEQ"}}));
    EXPECT_EQ(anaRows("SELECT COUNT(*) FROM ALL_VIEWS WHERE OWNER = 'SCOTT'"), (Rows{{"0"}}));
    // The dictionary of SYS that everybody reads is there; DBA_ and V$ are not.
    EXPECT_EQ(anaRows("SELECT OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = 'SYS' AND OBJECT_NAME IN"
                      " ('ALL_TABLES', 'DBA_TABLES', 'DUAL', 'V_$SESSION') ORDER BY 1"),
              (Rows{{"ALL_TABLES"}, {"DUAL"}}));
    // SYS and the DBA role see every schema.
    EXPECT_EQ(rowsOf(*sys, "SELECT COUNT(*) FROM DBA_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'DEPT'"),
              (Rows{{"1"}}));
    run(*sys, "GRANT DBA TO ANA");
    EXPECT_EQ(anaRows("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT'"), (Rows{{"2"}}));
    EXPECT_EQ(anaRows("SELECT COUNT(*) FROM DBA_TABLES WHERE OWNER = 'SCOTT'"), (Rows{{"2"}}));
}

// The existence checks of the CREATE TABLE reconstruction and of the
// structure report: a name counts once per schema the user may see.
TEST_F(PrivilegesTest, ExistenceChecksCountVisibleTables) {
    const std::string allTables =
        "BEGIN\n  SELECT COUNT(*)\n  INTO :EXISTE\n  FROM ALL_TABLES\n  WHERE UPPER(TABLE_NAME) = "
        "UPPER(:TABLA);\nEND;";
    const std::string userTables =
        "BEGIN\n  SELECT COUNT(*)\n  INTO :EXISTE\n  FROM USER_TABLES\n  WHERE UPPER(TABLE_NAME) = "
        "UPPER(:TABLA);\nEND;";
    auto exists = [&](oracle::Connection& who, const std::string& block, const std::string& table) {
        std::vector<oracle::BindVariable> binds = {
            {"EXISTE", oracle::BindVariable::Type::Integer, std::nullopt},
            {"TABLA", oracle::BindVariable::Type::String, table}};
        who.execute(block, binds);
        return binds[0].value.value_or("<null>");
    };
    run(*sys, "GRANT RESOURCE TO ANA");
    run(*ana, "CREATE TABLE EMP (ID NUMBER)");
    // ANA's EMP is not SCOTT's to see: one table named EMP for each of them.
    EXPECT_EQ(exists(*scott, allTables, "emp"), "1");
    EXPECT_EQ(exists(*ana, allTables, "EMP"), "1");
    run(*ana, "GRANT SELECT ON EMP TO SCOTT");
    EXPECT_EQ(exists(*scott, allTables, "emp"), "2");
    EXPECT_EQ(exists(*scott, userTables, "emp"), "1");
    EXPECT_EQ(exists(*ana, userTables, "DEPT"), "0");
}

}  // namespace
}  // namespace orv::localdb
