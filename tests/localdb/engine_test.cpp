/*
 * Runs end-to-end tests of the local engine on SQLite database files: logon checks, the demo
 * database's contents, queries and binds, session settings, transactions and savepoints, locking
 * between two sessions, DDL, error codes with their lines, unusable files and PL/SQL blocks.
 * EngineTest builds one demo database per suite from the demo script, and each test copies it into
 * its own temporary folder and logs on with that path through connect. Helpers run a statement and
 * turn its result into rows of display text, or catch the OracleError it raises, so tests compare
 * plain strings and codes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "localdb/session/local_database.h"
#include "oracle/connection.h"
#include "oracle/oracle_error.h"
#include "support/temp_program_folder.h"

namespace orv::localdb {
namespace {

namespace fs = std::filesystem;
using oracle::BindVariable;
using oracle::ConnectAs;
using oracle::Connection;
using oracle::LogonParams;
using oracle::OracleError;
using oracle::StatementResult;

using Rows = std::vector<std::vector<std::string>>;

// A folder of its own under the system's temporary folder.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        // The name joins a random number with the process id, so separate runs and successive
        // instances in one process get distinct folders.
        path_ = fs::temp_directory_path() /
                ("orvane-engine-" + std::to_string(random()) + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner rights are added back to the folder first, so permission changes made during a
        // test do not block remove_all; errors go into an error_code, so the destructor never
        // throws.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    // Only builds a path inside the folder; nothing is created on disk.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Initial passwords for the three accounts of the demo database; the logon cases below depend on
// them.
const std::map<std::string, std::string> kPasswords = {
    {"SYS", "sys_pw"}, {"SYSTEM", "system_pw"}, {"SCOTT", "tiger"}};

// Every test works on its own copy of one demo database built for the suite.
class EngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Runs the demo script once into suiteFolder_; tests never open this original, only copies
        // of it.
        suiteFolder_ = new TempFolder;
        LocalDatabaseOptions options;
        options.path = suiteFolder_->file("demo.odb");
        options.demoScript =
            (fs::path(test::sourceDataFolder().toStdString()) / "Datos" / "demo.sql").string();
        options.initialPasswords = kPasswords;
        createDemoDatabase(options);
    }
    static void TearDownTestSuite() {
        delete suiteFolder_;
        suiteFolder_ = nullptr;
    }

    void SetUp() override {
        path_ = folder_.file("test.odb");
        // A fresh copy per test keeps its writes, locks and permission changes away from other
        // tests. setDefaultDatabase gets no path here, only the short busy timeout; the logon
        // helper always passes path_.
        fs::copy_file(suiteFolder_->file("demo.odb"), path_);
        LocalDatabaseOptions options;
        options.busyTimeoutMs = 100;  // a blocked write fails soon
        setDefaultDatabase(options);
    }

    std::unique_ptr<Connection> logon(const std::string& user = "scott",
                                      const std::string& password = "tiger",
                                      ConnectAs as = ConnectAs::Normal) {
        // The defaults log on as the demo's ordinary account, always on this test's own copy.
        return connect(LogonParams{user, password, path_, as});
    }

    static StatementResult run(Connection& c, const std::string& sql) {
        // execute takes the bind list as a modifiable vector, since PL/SQL blocks can append out
        // binds, so an empty named vector is passed.
        std::vector<BindVariable> binds;
        return c.execute(sql, binds);
    }

    // The rows of a query as a user sees them ("" for NULL).
    static Rows rows(Connection& c, const std::string& sql, std::vector<BindVariable> binds = {}) {
        StatementResult result = c.execute(sql, binds);
        Rows out;
        // A statement that returns no row set gives an empty Rows instead of failing.
        if (!result.rows) return out;
        for (std::size_t r = 0; r < result.rows->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int col = 0; col < result.rows->fieldCount(); ++col)
                row.push_back(result.rows->text(r, col));
            out.push_back(row);
        }
        return out;
    }

    static std::string scalar(Connection& c, const std::string& sql) {
        Rows r = rows(c, sql);
        // The marker tells a missing row apart from a NULL first column, which shows as an empty
        // string.
        return r.empty() || r[0].empty() ? std::string("<no row>") : r[0][0];
    }

    // The error a statement raises; code 0 when it succeeds.
    static OracleError errorOf(Connection& c, const std::string& sql, std::vector<BindVariable> binds = {}) {
        try {
            c.execute(sql, binds);
        } catch (const OracleError& e) {
            return e;
        }
        // Code 0 stands for success, so callers compare codes the same way whether or not the
        // statement failed.
        return OracleError(0, "no error");
    }

    // Static because the demo database outlives single tests; folder_ and path_ belong to each
    // test.
    static TempFolder* suiteFolder_;
    TempFolder folder_;
    std::string path_;
};

TempFolder* EngineTest::suiteFolder_ = nullptr;

// ---------------------------------------------------------------------------
// Logon

struct LogonCase {
    const char* user;
    const char* password;
    ConnectAs as;
    int code;              // 0: logged on
    const char* username;  // the session's user when logged on
};

void PrintTo(const LogonCase& c, std::ostream* os) {
    *os << c.user << "/" << c.password;
}

class EngineLogon : public EngineTest, public ::testing::WithParamInterface<LogonCase> {};

TEST_P(EngineLogon, ChecksUserAndPassword) {
    const LogonCase& c = GetParam();
    // A case that expects an error but logs on reaches the success branch, where the code check
    // fails; when logon throws, only the code is compared, plus the full text for 1017.
    try {
        auto connection = logon(c.user, c.password, c.as);
        EXPECT_EQ(c.code, 0) << "logged on";
        EXPECT_EQ(connection->username(), c.username);
        EXPECT_EQ(connection->connectAs(), c.as);
        EXPECT_EQ(scalar(*connection, "SELECT USER FROM DUAL"), c.username);
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), c.code) << e.message();
        if (c.code == 1017) {
            EXPECT_EQ(e.message(), "ORA-01017: invalid username/password; logon denied");
        }
    }
}

// Spaces around the user name are trimmed and the name is uppercased, but a quoted name is
// refused. An empty password gives 1005 rather than 1017, and an ordinary account asking for
// SYSDBA with its right password gets 1031.
INSTANTIATE_TEST_SUITE_P(
    Accounts, EngineLogon,
    ::testing::Values(LogonCase{"scott", "tiger", ConnectAs::Normal, 0, "SCOTT"},
                      LogonCase{" SCOTT ", "tiger", ConnectAs::Normal, 0, "SCOTT"},
                      LogonCase{"system", "system_pw", ConnectAs::Normal, 0, "SYSTEM"},
                      LogonCase{"sys", "sys_pw", ConnectAs::SysDba, 0, "SYS"},
                      LogonCase{"sys", "sys_pw", ConnectAs::SysOper, 0, "SYS"},
                      // Passwords are case-sensitive; the same error whether the user exists or not.
                      LogonCase{"scott", "TIGER", ConnectAs::Normal, 1017, ""},
                      LogonCase{"scott", "lion", ConnectAs::Normal, 1017, ""},
                      LogonCase{"nobody", "tiger", ConnectAs::Normal, 1017, ""},
                      LogonCase{"\"scott\"", "tiger", ConnectAs::Normal, 1017, ""},
                      LogonCase{"", "tiger", ConnectAs::Normal, 1017, ""},
                      LogonCase{"scott", "", ConnectAs::Normal, 1005, ""},
                      LogonCase{"sys", "wrong", ConnectAs::SysDba, 1017, ""},
                      LogonCase{"scott", "tiger", ConnectAs::SysDba, 1031, ""}));

// ---------------------------------------------------------------------------
// The demo database

TEST_F(EngineTest, DemoDatabaseHoldsTheClassicScottTables) {
    auto scott = logon();
    // Row counts and values of the standard demo tables; NULL cells show as empty strings.
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "4");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM EMP"), "14");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM SALGRADE"), "5");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM BONUS"), "0");
    EXPECT_EQ(rows(*scott, "SELECT DEPTNO, DNAME, LOC FROM DEPT ORDER BY DEPTNO"),
              (Rows{{"10", "ACCOUNTING", "NEW YORK"},
                    {"20", "RESEARCH", "DALLAS"},
                    {"30", "SALES", "CHICAGO"},
                    {"40", "OPERATIONS", "BOSTON"}}));
    // Dates appear in the default session format with Spanish month abbreviations, and a
    // commission of 0 stays distinct from NULL.
    EXPECT_EQ(
        rows(*scott,
             "SELECT ENAME, JOB, MGR, HIREDATE, SAL, COMM, DEPTNO FROM EMP WHERE EMPNO IN (7369, 7839, 7844)"
             " ORDER BY EMPNO"),
        (Rows{{"SMITH", "CLERK", "7902", "17-DIC-80", "800", "", "20"},
              {"KING", "PRESIDENT", "", "17-NOV-81", "5000", "", "10"},
              {"TURNER", "SALESMAN", "7698", "08-SEP-81", "1500", "0", "30"}}));
    // This salary total, 29025, is reused by later tests to show that changes were undone.
    EXPECT_EQ(scalar(*scott, "SELECT SUM(SAL) FROM EMP"), "29025");
    EXPECT_EQ(rows(*scott, "SELECT GRADE, LOSAL, HISAL FROM SALGRADE WHERE GRADE IN (1, 5) ORDER BY GRADE"),
              (Rows{{"1", "700", "1200"}, {"5", "3001", "9999"}}));
}

TEST_F(EngineTest, DemoDatabaseHasKeysAndSpanishComments) {
    auto scott = logon();
    // Only primary and foreign keys are listed, sorted by name; the comment views return the
    // demo's texts with accented characters intact.
    EXPECT_EQ(rows(*scott,
                   "SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME FROM USER_CONSTRAINTS "
                   "WHERE CONSTRAINT_TYPE IN ('P', 'R') ORDER BY CONSTRAINT_NAME"),
              (Rows{{"FK_DEPTNO", "R", "EMP"}, {"PK_DEPT", "P", "DEPT"}, {"PK_EMP", "P", "EMP"}}));
    EXPECT_EQ(scalar(*scott, "SELECT COMMENTS FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'EMP'"),
              "Empleados de la empresa");
    EXPECT_EQ(
        scalar(
            *scott,
            "SELECT COMMENTS FROM USER_COL_COMMENTS WHERE TABLE_NAME = 'EMP' AND COLUMN_NAME = 'HIREDATE'"),
        "Fecha de contratación");
    // The keys hold.
    EXPECT_EQ(errorOf(*scott, "INSERT INTO DEPT VALUES (10, 'X', 'Y')").message(),
              "ORA-00001: unique constraint (SCOTT.PK_DEPT) violated");
    // Department 99 has no parent row, so the foreign key rejects the insert with 2291.
    EXPECT_EQ(errorOf(*scott, "INSERT INTO EMP (EMPNO, DEPTNO) VALUES (1, 99)").code(), 2291);
}

TEST_F(EngineTest, DefaultDatabaseIsCreatedOnFirstUse) {
    LocalDatabaseOptions options;
    // An empty path in LogonParams selects the file given to setDefaultDatabase, which is created
    // on first logon together with its missing folders.
    options.path = folder_.file("sub/folder/default.odb");
    options.demoScript = (fs::path(test::sourceDataFolder().toStdString()) / "Datos" / "demo.sql").string();
    options.initialPasswords = {{"SYS", "a\"b"}, {"SYSTEM", "m"}, {"SCOTT", "t"}};
    setDefaultDatabase(options);
    // A password that cannot be written safely is refused and leaves no file.
    try {
        // A password holding a double quote makes creation fail with 988 before any file is
        // written.
        connect(LogonParams{"scott", "t", "", ConnectAs::Normal});
        ADD_FAILURE() << "created with an unquotable password";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 988);
    }
    EXPECT_FALSE(fs::exists(options.path));

    // Spaces and a single quote are accepted, and the SYSDBA logon below shows the value was
    // stored exactly as given.
    options.initialPasswords = {{"SYS", "s e c r e t's"}, {"SYSTEM", "m"}, {"SCOTT", "t"}};
    setDefaultDatabase(options);
    auto scott = connect(LogonParams{"scott", "t", "", ConnectAs::Normal});
    EXPECT_TRUE(fs::exists(options.path));
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM EMP"), "14");
    auto sys = connect(LogonParams{"sys", "s e c r e t's", "", ConnectAs::SysDba});
    EXPECT_EQ(sys->username(), "SYS");
    // The script keeps no password in the clear.
    std::ifstream script(options.demoScript);
    std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("tiger"), std::string::npos);
    EXPECT_EQ(text.find("manager"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Queries

TEST_F(EngineTest, QueryDescribesItsColumns) {
    auto scott = logon();
    std::vector<BindVariable> binds;
    StatementResult result =
        scott->execute("SELECT EMPNO, ENAME, HIREDATE, SAL FROM EMP WHERE EMPNO = 7788", binds);
    // The fields carry the declared types of the columns: EMPNO as NUMBER(4), ENAME as
    // VARCHAR2(10) and SAL as NUMBER(7,2).
    ASSERT_TRUE(result.rows);
    EXPECT_EQ(result.kind, StatementResult::Kind::Query);
    EXPECT_EQ(result.rowsProcessed, 1);
    const auto& f = result.rows->fields();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].name, "EMPNO");
    EXPECT_EQ(f[0].type, oracle::FieldType::Number);
    EXPECT_EQ(f[0].precision, 4);
    EXPECT_EQ(f[1].type, oracle::FieldType::Varchar2);
    EXPECT_EQ(f[1].size, 10);
    EXPECT_EQ(f[2].type, oracle::FieldType::Date);
    EXPECT_EQ(f[3].precision, 7);
    EXPECT_EQ(f[3].scale, 2);
    // raw is the stored value in ISO form; text formats it with the session's date format, here
    // the default with Spanish months.
    EXPECT_EQ(result.rows->raw(0, 2), "1987-04-19 00:00:00");
    EXPECT_EQ(result.rows->text(0, 2), "19-ABR-87");
}

TEST_F(EngineTest, LikeComparesCaseAsOracleDoes) {
    auto scott = logon();
    std::vector<BindVariable> none;
    // A lowercase pattern matches none of the uppercase names, unlike SQLite's default LIKE, which
    // ignores ASCII case; 'S%' matches two.
    EXPECT_EQ(rows(*scott, "SELECT COUNT(*) FROM EMP WHERE ENAME LIKE 's%'", none), (Rows{{"0"}}));
    EXPECT_EQ(rows(*scott, "SELECT COUNT(*) FROM EMP WHERE ENAME LIKE 'S%'", none), (Rows{{"2"}}));
    EXPECT_EQ(rows(*scott, "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME LIKE 'emp'", none), (Rows{{"0"}}));
}

TEST_F(EngineTest, BindVariablesByName) {
    auto scott = logon();
    // Bind names match placeholders regardless of case, so :dept finds DEPT; a placeholder with no
    // matching bind fails with 1008.
    std::vector<BindVariable> binds = {{"DEPT", BindVariable::Type::Integer, "30"},
                                       {"JOB", BindVariable::Type::String, "SALESMAN"}};
    EXPECT_EQ(rows(*scott, "SELECT COUNT(*) FROM EMP WHERE DEPTNO = :dept AND JOB = :JOB", binds),
              (Rows{{"4"}}));
    EXPECT_EQ(errorOf(*scott, "SELECT COUNT(*) FROM EMP WHERE DEPTNO = :OTHER", binds).code(), 1008);
    // The empty string is NULL.
    std::vector<BindVariable> empty = {{"N", BindVariable::Type::String, ""}};
    // With the bind taken as NULL the condition holds for all 14 rows.
    EXPECT_EQ(rows(*scott, "SELECT COUNT(*) FROM EMP WHERE :N IS NULL", empty), (Rows{{"14"}}));
}

TEST_F(EngineTest, AlterSessionChangesTheSession) {
    auto scott = logon();
    // The format applies to later queries in this session only.
    run(*scott, "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD HH24:MI'");
    EXPECT_EQ(scalar(*scott, "SELECT HIREDATE FROM EMP WHERE EMPNO = 7369"), "1980/12/17 00:00");
    // Several settings can go in one statement; switching the language to American turns month
    // names into English abbreviations.
    run(*scott, "ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-YYYY' NLS_DATE_LANGUAGE = AMERICAN");
    EXPECT_EQ(scalar(*scott, "SELECT HIREDATE FROM EMP WHERE EMPNO = 7369"), "17-DEC-1980");

    auto system = logon("system", "system_pw");
    // SYSTEM has no EMP of its own, so the query fails with 942 until CURRENT_SCHEMA redirects
    // unqualified names; USER still reports the logged-on account.
    EXPECT_EQ(errorOf(*system, "SELECT COUNT(*) FROM EMP").code(), 942);
    run(*system, "ALTER SESSION SET CURRENT_SCHEMA = SCOTT");
    EXPECT_EQ(scalar(*system, "SELECT COUNT(*) FROM EMP"), "14");
    EXPECT_EQ(scalar(*system, "SELECT USER FROM DUAL"), "SYSTEM");

    // Each refused setting has its own code: unknown schema 1435, unknown parameter 2248, unknown
    // language 12705, bad format mask 1821, and nothing after SET 922.
    struct Case {
        const char* sql;
        int code;
    } cases[] = {
        {"ALTER SESSION SET CURRENT_SCHEMA = NOBODY", 1435},
        {"ALTER SESSION SET NLS_FROBNICATE = 'X'", 2248},
        {"ALTER SESSION SET NLS_DATE_LANGUAGE = KLINGON", 12705},
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'DD-XYZ-YY'", 1821},
        {"ALTER SESSION SET", 922},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(*system, c.sql).code(), c.code) << c.sql;
    // A refused setting leaves the others as they were.
    EXPECT_EQ(errorOf(*scott, "ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY' NLS_SORT = NONSENSE").code(),
              12705);
    // The valid format in the refused statement did not take effect: the display keeps the
    // American format set earlier.
    EXPECT_EQ(scalar(*scott, "SELECT HIREDATE FROM EMP WHERE EMPNO = 7369"), "17-DEC-1980");
}

// ---------------------------------------------------------------------------
// DML and transactions

TEST_F(EngineTest, CommitAndRollback) {
    auto scott = logon();
    StatementResult inserted = run(*scott, "INSERT INTO DEPT VALUES (50, 'TEMP', 'MADRID')");
    // A DML result reports kind Dml, the command word and the number of rows it touched.
    EXPECT_EQ(inserted.kind, StatementResult::Kind::Dml);
    EXPECT_EQ(inserted.command, "INSERT");
    EXPECT_EQ(inserted.rowsProcessed, 1);
    run(*scott, "ROLLBACK");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "4");

    run(*scott, "INSERT INTO DEPT VALUES (50, 'TEMP', 'MADRID')");
    run(*scott, "COMMIT WORK");
    // After COMMIT WORK this ROLLBACK has nothing to undo, so five departments remain.
    run(*scott, "ROLLBACK");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "5");

    // Three employees work in department 10 and five in 20; rollback() on the connection undoes
    // both, restoring 14 rows and the 29025 total.
    EXPECT_EQ(run(*scott, "UPDATE EMP SET SAL = SAL + 1 WHERE DEPTNO = 10").rowsProcessed, 3);
    EXPECT_EQ(run(*scott, "DELETE FROM EMP WHERE DEPTNO = 20").rowsProcessed, 5);
    scott->rollback();
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM EMP"), "14");
    EXPECT_EQ(scalar(*scott, "SELECT SUM(SAL) FROM EMP"), "29025");
}

TEST_F(EngineTest, SavepointsUndoPartOfTheTransaction) {
    auto scott = logon();
    // A savepoint set before any change: rolling back to it undoes them all.
    run(*scott, "SAVEPOINT START_SP");
    run(*scott, "INSERT INTO DEPT VALUES (50, 'A', 'X')");
    run(*scott, "SAVEPOINT AFTER_A");
    run(*scott, "INSERT INTO DEPT VALUES (60, 'B', 'X')");
    run(*scott, "SAVEPOINT AFTER_B");
    run(*scott, "INSERT INTO DEPT VALUES (70, 'C', 'X')");
    // Rolling back to AFTER_A keeps department 50 and removes 60 and 70.
    run(*scott, "ROLLBACK TO SAVEPOINT AFTER_A");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT WHERE DEPTNO >= 50"), "1");
    // The later savepoint is gone; the one rolled back to stays.
    EXPECT_EQ(errorOf(*scott, "ROLLBACK TO AFTER_B").message(),
              "ORA-01086: savepoint 'AFTER_B' never established in this session or is invalid");
    run(*scott, "INSERT INTO DEPT VALUES (80, 'D', 'X')");
    // ROLLBACK WORK TO, without the SAVEPOINT keyword, is accepted as the same statement and again
    // removes the later insert of 80.
    run(*scott, "ROLLBACK WORK TO AFTER_A");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT WHERE DEPTNO >= 50"), "1");
    // START_SP was set before every insert, so rolling back to it leaves none of them.
    run(*scott, "ROLLBACK TO START_SP");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT WHERE DEPTNO >= 50"), "0");
    // The transaction goes on after rolling back to a savepoint.
    run(*scott, "INSERT INTO DEPT VALUES (90, 'E', 'X')");
    run(*scott, "COMMIT");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT WHERE DEPTNO >= 50"), "1");
    // COMMIT ends the savepoints.
    EXPECT_EQ(errorOf(*scott, "ROLLBACK TO START_SP").code(), 1086);
    EXPECT_EQ(errorOf(*scott, "ROLLBACK TO NEVER_SET").message(),
              "ORA-01086: savepoint 'NEVER_SET' never established in this session or is invalid");
}

TEST_F(EngineTest, FailedStatementUndoesOnlyItself) {
    auto scott = logon();
    run(*scott, "INSERT INTO DEPT VALUES (50, 'KEPT', 'X')");
    // The duplicate key fails alone with code 1; the earlier insert in the same transaction stays.
    EXPECT_EQ(errorOf(*scott, "INSERT INTO DEPT VALUES (50, 'DUPLICATE', 'X')").code(), 1);
    // Fails on some rows after changing others: none of its changes stay.
    EXPECT_EQ(errorOf(*scott, "UPDATE EMP SET SAL = SAL / (DEPTNO - 20)").code(), 1476);
    EXPECT_EQ(scalar(*scott, "SELECT SUM(SAL) FROM EMP"), "29025");
    EXPECT_EQ(scalar(*scott, "SELECT DNAME FROM DEPT WHERE DEPTNO = 50"), "KEPT");
    // The transaction rollback still removes the earlier insert, which shows it was never
    // committed.
    run(*scott, "ROLLBACK");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "4");
}

TEST_F(EngineTest, TwoSessionsOnOneDatabase) {
    auto a = logon();
    auto b = logon();
    run(*a, "INSERT INTO DEPT VALUES (50, 'NEW', 'X')");
    // Uncommitted rows stay inside their session.
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM DEPT"), "5");
    EXPECT_EQ(scalar(*b, "SELECT COUNT(*) FROM DEPT"), "4");
    // A write waits for the other session's lock, then gives up.
    EXPECT_EQ(errorOf(*b, "UPDATE EMP SET SAL = 1 WHERE EMPNO = 7369").message(),
              "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    EXPECT_EQ(errorOf(*b, "CREATE TABLE T2 (A NUMBER)").code(), 54);
    run(*a, "COMMIT");
    EXPECT_EQ(scalar(*b, "SELECT COUNT(*) FROM DEPT"), "5");
    EXPECT_EQ(run(*b, "UPDATE EMP SET SAL = 1 WHERE EMPNO = 7369").rowsProcessed, 1);
    run(*b, "ROLLBACK");
    // SELECT ... FOR UPDATE and LOCK TABLE hold the lock until the transaction ends.
    EXPECT_EQ(rows(*a, "SELECT ENAME FROM EMP WHERE EMPNO = 7369 FOR UPDATE OF SAL NOWAIT"),
              (Rows{{"SMITH"}}));
    EXPECT_EQ(errorOf(*b, "DELETE FROM BONUS").code(), 54);
    EXPECT_EQ(errorOf(*b, "LOCK TABLE DEPT IN EXCLUSIVE MODE NOWAIT").code(), 54);
    run(*a, "ROLLBACK");
    // LOCK TABLE reports its command name; once a has rolled back, b takes the lock and a is
    // blocked in turn.
    EXPECT_EQ(run(*b, "LOCK TABLE DEPT IN SHARE MODE").command, "LOCK TABLE");
    EXPECT_EQ(errorOf(*a, "DELETE FROM BONUS").code(), 54);
    run(*b, "UPDATE EMP SET SAL = 1 WHERE EMPNO = 7369");
    // Ending a session gives its lock up and loses what it did not commit.
    b.reset();
    // a can write again once b is gone, and the salary b changed is back at its committed 800.
    EXPECT_EQ(run(*a, "DELETE FROM DEPT WHERE DEPTNO = 50").rowsProcessed, 1);
    EXPECT_EQ(scalar(*a, "SELECT SAL FROM EMP WHERE EMPNO = 7369"), "800");
}

// ---------------------------------------------------------------------------
// DDL

TEST_F(EngineTest, DdlCommitsBeforeAndAfter) {
    auto a = logon();
    auto b = logon();
    run(*a, "INSERT INTO DEPT VALUES (50, 'NEW', 'X')");
    // a's uncommitted insert is visible to b after CREATE TABLE, so the DDL committed it, and the
    // following ROLLBACK has nothing to undo.
    StatementResult created = run(*a, "CREATE TABLE T1 (A NUMBER)");
    EXPECT_EQ(created.kind, StatementResult::Kind::Ddl);
    EXPECT_EQ(created.command, "CREATE TABLE");
    run(*a, "ROLLBACK");
    EXPECT_EQ(scalar(*b, "SELECT COUNT(*) FROM DEPT"), "5");
    EXPECT_EQ(scalar(*b, "SELECT COUNT(*) FROM T1"), "0");
    // Savepoints end with the implicit commit.
    run(*a, "SAVEPOINT S1");
    // DROP TABLE commits implicitly, which ends S1, so rolling back to it fails with 1086.
    run(*a, "DROP TABLE T1");
    EXPECT_EQ(errorOf(*a, "ROLLBACK TO S1").code(), 1086);
}

TEST_F(EngineTest, StatementsSeeTheSchemaAsItIsNow) {
    auto a = logon();
    auto b = logon();
    run(*a, "CREATE TABLE T1 (A NUMBER, B VARCHAR2(5))");
    run(*a, "INSERT INTO T1 (A, B) VALUES (1, 'x')");
    run(*a, "COMMIT");
    EXPECT_EQ(rows(*b, "SELECT A, B FROM T1"), (Rows{{"1", "x"}}));
    // The session's own DDL, then another session's.
    run(*a, "ALTER TABLE T1 RENAME COLUMN B TO C");
    EXPECT_EQ(rows(*a, "SELECT A, C FROM T1"), (Rows{{"1", "x"}}));
    EXPECT_EQ(errorOf(*a, "SELECT A, B FROM T1").code(), 904);
    EXPECT_EQ(rows(*b, "SELECT A, C FROM T1"), (Rows{{"1", "x"}}));
    EXPECT_EQ(errorOf(*b, "SELECT A, B FROM T1").code(), 904);
    // A table dropped by b is gone for a, for queries and DML alike.
    run(*b, "DROP TABLE T1");
    EXPECT_EQ(errorOf(*a, "SELECT A, C FROM T1").code(), 942);
    EXPECT_EQ(errorOf(*a, "INSERT INTO T1 (A, C) VALUES (2, 'y')").code(), 942);
}

TEST_F(EngineTest, FailedDdlLeavesNoTrace) {
    auto scott = logon();
    run(*scott, "INSERT INTO DEPT VALUES (50, 'NEW', 'X')");
    // Column A is declared twice, so the CREATE fails; neither USER_TABLES nor USER_OBJECTS may
    // then list T1.
    OracleError error = errorOf(*scott, "CREATE TABLE T1 (\n  A NUMBER,\n  B VARCHAR2(10),\n  A DATE\n)");
    EXPECT_NE(error.code(), 0);
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'T1'"), "0");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'T1'"), "0");
    EXPECT_EQ(errorOf(*scott, "SELECT * FROM T1").code(), 942);
    // The commit before the failed DDL stays.
    run(*scott, "ROLLBACK");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "5");
    // A later DDL of the same name works.
    run(*scott, "CREATE TABLE T1 (A NUMBER)");
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'T1'"), "1");
}

// ---------------------------------------------------------------------------
// Errors and their lines

struct ErrorCase {
    const char* sql;
    int code;
    int line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.sql;
}

class EngineErrors : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(EngineErrors, CarryOracleCodeAndLine) {
    auto scott = logon();
    // Each error must start with ORA- and carry the 1-based line of the offending text, or 0 when
    // it was raised while running.
    OracleError e = errorOf(*scott, GetParam().sql);
    EXPECT_EQ(e.code(), GetParam().code) << e.message();
    EXPECT_EQ(e.line(), GetParam().line) << e.message();
    EXPECT_EQ(e.message().rfind("ORA-", 0), 0u) << e.message();
}

INSTANTIATE_TEST_SUITE_P(
    Statements, EngineErrors,
    ::testing::Values(ErrorCase{"SELECT ENAME,\n       NOPE\n  FROM EMP", 904, 2},
                      ErrorCase{"SELECT ENAME\n  FROM EMP,\n       NO_SUCH_TABLE\n WHERE 1 = 1", 942, 3},
                      ErrorCase{"SELECT *\nFROM EMP\nWHERE SAL >\nORDER BY 1", 936, 4},
                      ErrorCase{"UPDATE EMP\n   SET NOPE = 1", 904, 2},
                      ErrorCase{"SELECT * FROM DEPT;", 911, 1}, ErrorCase{"FROBNICATE EMP", 900, 1},
                      ErrorCase{"", 900, 0},
                      // Errors met while running have no place in the text.
                      ErrorCase{"SELECT 1 / 0\n  FROM DUAL", 1476, 0},
                      ErrorCase{"SELECT TO_NUMBER('x')\n  FROM DUAL", 1722, 0},
                      ErrorCase{"INSERT INTO DEPT\nVALUES (10, 'X', 'Y')", 1, 0}));

TEST_F(EngineTest, FileThatIsNotALocalDatabase) {
    // Returns the logon error, or code 0 if the file was opened.
    auto logonTo = [&](const std::string& file) -> OracleError {
        try {
            connect(LogonParams{"scott", "tiger", file, ConnectAs::Normal});
        } catch (const OracleError& e) {
            return e;
        }
        return OracleError(0, "no error");
    };
    const std::string text = folder_.file("notes.txt");
    std::ofstream(text) << "These are not the tables you are looking for.\n" << std::string(2000, 'x');
    // A plain text file is refused with 1507, and the message says it is not a local database.
    OracleError e = logonTo(text);
    EXPECT_EQ(e.code(), 1507);
    EXPECT_NE(e.message().find("not a local database"), std::string::npos) << e.message();

    // A SQLite file of some other program.
    const std::string other = folder_.file("other.sqlite");
    sqlite3* db = nullptr;
    // A valid SQLite file without the engine's catalog is refused the same way rather than opened.
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE T(A); INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(logonTo(other).code(), 1507);

    // The files are left as they were.
    std::ifstream in(text);
    std::string first;
    // Reading the first line back shows the refused logon did not overwrite the text file.
    std::getline(in, first);
    EXPECT_EQ(first, "These are not the tables you are looking for.");
}

// A database made by an older version lacks what the engine relies on (roles,
// profiles, new catalog columns): a file the user chose is refused, the
// program's own demo database is kept aside and made again.
TEST_F(EngineTest, DatabaseOfAnOlderCatalogFormat) {
    // Rewrites the CATALOG_FORMAT property through SQLite directly, so the copy reads as an older
    // catalog format.
    auto markOlder = [](const std::string& file) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE \"SYS.PROPS$\" SET VALUE$ = '1' WHERE NAME = 'CATALOG_FORMAT'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    };
    // A file the user names is refused with 39700 and stays where it was.
    markOlder(path_);
    try {
        logon();
        ADD_FAILURE() << "an older catalog was opened";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 39700);
        EXPECT_NE(e.message().find("older version"), std::string::npos) << e.message();
    }
    EXPECT_TRUE(fs::exists(path_));

    LocalDatabaseOptions options;
    options.path = folder_.file("default.odb");
    options.demoScript = (fs::path(test::sourceDataFolder().toStdString()) / "Datos" / "demo.sql").string();
    options.initialPasswords = kPasswords;
    // The same older file at the default path is not refused: logon rebuilds it from the demo
    // script and keeps the old file with the .anterior suffix.
    fs::copy_file(path_, options.path);
    setDefaultDatabase(options);
    auto scott = connect(LogonParams{"scott", "tiger", "", ConnectAs::Normal});
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM EMP"), "14");
    EXPECT_TRUE(fs::exists(options.path + ".anterior"));
}

TEST_F(EngineTest, FileInAMissingFolderIsRefused) {
    // Unlike the default database, a named file's folders are not created: logon fails with 1157,
    // quotes the path in its message and leaves no folder behind.
    const std::string missing = folder_.file("no/such/folder/x.odb");
    try {
        connect(LogonParams{"scott", "tiger", missing, ConnectAs::Normal});
        ADD_FAILURE() << "no error";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 1157);
        EXPECT_NE(e.message().find("\"" + missing + "\""), std::string::npos) << e.message();
    }
    EXPECT_FALSE(fs::exists(folder_.file("no")));
}

TEST_F(EngineTest, ReadOnlyFileIsRefused) {
    // The superuser ignores file permissions, so the refusal cannot be seen there.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
    // With every write bit removed the copy is read-only, and logon must fail with 16000.
    fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    try {
        logon();
        ADD_FAILURE() << "opened a read-only file for writing";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 16000) << e.message();
    }
}

TEST_F(EngineTest, LockedFileIsRefused) {
    // Another program holds the file locked for writing.
    sqlite3* db = nullptr;
    // A separate SQLite handle takes an exclusive lock that lasts until its ROLLBACK below.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        logon();
        ADD_FAILURE() << "opened a locked file";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 54) << e.message();
    }
    // Once the other handle releases its lock, logon works and the copy still holds its four
    // departments.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(scalar(*logon(), "SELECT COUNT(*) FROM DEPT"), "4");
}

// ---------------------------------------------------------------------------
// PL/SQL blocks

TEST_F(EngineTest, BlockSelectIntoWritesOutBinds) {
    auto scott = logon();
    // NAME and SAL start without a value and are filled as out binds; HIRED is not declared, so
    // execute appends it with type Date and the stored ISO value.
    std::vector<BindVariable> binds = {{"NAME", BindVariable::Type::String, std::nullopt},
                                       {"SAL", BindVariable::Type::Float, std::nullopt},
                                       {"ID", BindVariable::Type::Integer, "7839"}};
    StatementResult result = scott->execute(
        "BEGIN\n  SELECT ENAME, SAL, HIREDATE INTO :NAME, :SAL, :HIRED FROM EMP WHERE EMPNO = :ID;\nEND;",
        binds);
    EXPECT_EQ(result.kind, StatementResult::Kind::PlSql);
    ASSERT_EQ(binds.size(), 4u);  // :HIRED was not declared: it is added
    EXPECT_EQ(binds[0].value, "KING");
    EXPECT_EQ(binds[1].value, "5000");
    EXPECT_EQ(binds[3].name, "HIRED");
    EXPECT_EQ(binds[3].type, BindVariable::Type::Date);
    EXPECT_EQ(binds[3].value, "1981-11-17 00:00:00");

    // No employee has id 1, so SELECT INTO raises 1403, followed by an ORA-06512 line giving the
    // block line of that statement, 3.
    binds[2].value = "1";
    OracleError none =
        errorOf(*scott, "BEGIN\n  NULL;\n  SELECT ENAME INTO :NAME FROM EMP WHERE EMPNO = :ID;\nEND;", binds);
    EXPECT_EQ(none.code(), 1403);
    EXPECT_EQ(none.message(), "ORA-01403: no data found\nORA-06512: at line 3");
    // Without a WHERE clause many rows match: 1422, compared only up to the first line of the
    // message.
    OracleError many = errorOf(*scott, "BEGIN SELECT ENAME INTO :NAME FROM EMP; END;", binds);
    EXPECT_EQ(many.code(), 1422);
    EXPECT_EQ(many.message().substr(0, many.message().find('\n')),
              "ORA-01422: exact fetch returns more than requested number of rows");
    // Two selected columns into a single bind is rejected as a compile error, 6550.
    EXPECT_EQ(errorOf(*scott, "BEGIN SELECT ENAME, JOB INTO :NAME FROM EMP WHERE EMPNO = 7839; END;").code(),
              6550);
}

TEST_F(EngineTest, BlockIsOneUnit) {
    auto scott = logon();
    run(*scott,
        "BEGIN\n  INSERT INTO DEPT VALUES (50, 'A', 'X');\n  NULL;\n  INSERT INTO DEPT VALUES (60, 'B', "
        "'X');\nEND;");
    // Both inserts ran, leaving six departments in this session.
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "6");
    // The second statement fails: the first is undone with it.
    OracleError e = errorOf(
        *scott,
        "BEGIN\n  INSERT INTO DEPT VALUES (70, 'C', 'X');\n  INSERT INTO DEPT VALUES (10, 'D', 'X');\nEND;");
    EXPECT_EQ(e.code(), 1);
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "6");
    // A SQL error in any statement runs none of the block.
    OracleError compile = errorOf(*scott, "BEGIN\n  DELETE FROM DEPT;\n  DELETE FROM NO_SUCH_TABLE;\nEND;");
    EXPECT_EQ(compile.code(), 6550);
    EXPECT_EQ(compile.line(), 3);
    EXPECT_NE(compile.message().find("PL/SQL: ORA-00942: table or view does not exist"), std::string::npos)
        << compile.message();
    EXPECT_EQ(scalar(*scott, "SELECT COUNT(*) FROM DEPT"), "6");
    // Bind variables inside the block's statements.
    std::vector<BindVariable> binds = {{"RAISE", BindVariable::Type::Integer, "100"},
                                       {"ID", BindVariable::Type::Integer, "7369"}};
    // ID is used by two statements, and NEW_SAL, not declared, is appended with the salary after
    // the raise: 800 plus 100 gives 900.
    scott->execute(
        "BEGIN\n  UPDATE EMP SET SAL = SAL + :RAISE WHERE EMPNO = :ID;\n"
        "  SELECT SAL INTO :NEW_SAL FROM EMP WHERE EMPNO = :ID;\nEND;",
        binds);
    ASSERT_EQ(binds.size(), 3u);
    EXPECT_EQ(binds[2].value, "900");
    // COMMIT inside the block.
    auto other = logon();
    // The COMMIT inside the block commits everything pending in the session, so the other session
    // sees six departments minus the deleted one: 5.
    run(*scott, "BEGIN DELETE FROM DEPT WHERE DEPTNO = 60; COMMIT; END;");
    EXPECT_EQ(scalar(*other, "SELECT COUNT(*) FROM DEPT"), "5");
}

}  // namespace
}  // namespace orv::localdb
