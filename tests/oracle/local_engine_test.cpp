// The access layer over the local database engine, end to end, on a fresh
// database file in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "localdb/session/local_database.h"
#include "oracle/data_set.h"
#include "oracle/query.h"
#include "oracle/script.h"
#include "oracle/session.h"

namespace orv::oracle {
namespace {

namespace fs = std::filesystem;

// Points the default local database at a fresh, randomly named folder with known SYS and SYSTEM
// passwords, and sets the logon to SYSTEM on prueba.odb there; each test calls logOn itself.
class LocalEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // Two random_device draws make the folder name unlikely to clash with an earlier run.
        folder = fs::temp_directory_path() /
                 ("orvane-access-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(folder);
        localdb::LocalDatabaseOptions options;
        options.initialPasswords = {{"SYS", "clave_sys"}, {"SYSTEM", "clave_system"}};
        options.busyTimeoutMs = 200;
        localdb::setDefaultDatabase(options);
        session.setLogonUsername("system");
        session.setLogonPassword("clave_system");
        session.setLogonDatabase((folder / "prueba.odb").string());
    }
    // Logs off before the folder is deleted; remove_all reports errors through the error_code,
    // which is ignored.
    void TearDown() override {
        session.logOff();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs setup lines as a Script and turns any reported error into a non-fatal failure showing
    // its first line and message.
    void runScript(const std::vector<std::string>& lines) {
        Script script(&session);
        script.lines() = lines;
        script.setOnError(
            [](Script& s) { ADD_FAILURE() << "line " << s.errorFirstLine() << ": " << s.errorMessage(); });
        script.execute();
    }

    fs::path folder;
    Session session;
};

// A wrong password fails with code 1017 and leaves the session disconnected; after the right
// password, the user given as system is reported as SYSTEM.
TEST_F(LocalEngineTest, LogOnChecksThePassword) {
    session.setLogonPassword("mala");
    try {
        session.logOn();
        FAIL() << "no error";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 1017);
    }
    EXPECT_FALSE(session.connected());
    session.setLogonPassword("clave_system");
    session.logOn();
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.connectedUser(), "SYSTEM");
}

TEST_F(LocalEngineTest, ScriptRunsStatementsReportsFailuresAndGoesOn) {
    session.logOn();
    Script script(&session);
    std::vector<std::pair<int, std::string>> errors;
    script.setOnError([&](Script& s) { errors.emplace_back(s.errorFirstLine(), s.errorMessage()); });
    // The trailing indices are the zero-based line numbers that errorFirstLine reports.
    script.lines() = {"create table t (",                   // 0
                      "  id number(4) primary key,",        // 1
                      "  nombre varchar2(10));",            // 2
                      "insert into t values (1, 'uno');",   // 3
                      "insert into t values (2, 'dos');",   // 4
                      "-- fails: duplicate key",            // 5
                      "insert into t values (1, 'otro');",  // 6
                      "select id, nombre",                  // 7
                      "  from t order by id;",              // 8
                      "select * from nada;",                // 9
                      "commit;"};                           // 10
    script.execute();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].first, 6);
    EXPECT_NE(errors[0].second.find("ORA-00001"), std::string::npos) << errors[0].second;
    EXPECT_EQ(errors[1].first, 9);
    EXPECT_NE(errors[1].second.find("ORA-00942"), std::string::npos) << errors[1].second;

    const std::vector<std::string>& out = script.output();
    auto has = [&](const std::string& line) { return std::find(out.begin(), out.end(), line) != out.end(); };
    EXPECT_TRUE(has("Tabla creada."));
    EXPECT_TRUE(has("1 fila creada."));
    EXPECT_TRUE(has("2 filas seleccionadas."));
    EXPECT_TRUE(has("Confirmación terminada."));
    // Query output is laid out in columns, with the number column ID right-aligned to ten
    // characters.
    EXPECT_TRUE(has("        ID NOMBRE"));
    EXPECT_TRUE(has("         2 dos"));
}

// With no formatter set, a date reads as its canonical value and as 09-JUN-81 in text();
// countQueryRows also works while the set is open.
TEST_F(LocalEngineTest, DataSetFetchesNavigatesCountsAndReportsTheErrorLine) {
    session.logOn();
    runScript({"create table dept (deptno number(2), dname varchar2(14), creado date);",
               "insert into dept values (10, 'ACCOUNTING', date '1981-06-09');",
               "insert into dept values (20, 'RESEARCH', null);",
               "insert into dept values (30, 'SALES', date '1982-01-23');"});
    DataSet dataSet(&session);
    dataSet.sql() = {"select deptno, dname, creado", "from dept", "order by deptno"};
    dataSet.open();
    EXPECT_EQ(dataSet.recordCount(), 3u);
    EXPECT_EQ(dataSet.fieldByName("DNAME").text(), "ACCOUNTING");
    EXPECT_EQ(dataSet.fieldByName("CREADO").value(), "1981-06-09 00:00:00");
    EXPECT_EQ(dataSet.fieldByName("CREADO").text(), "09-JUN-81");
    dataSet.next();
    EXPECT_TRUE(dataSet.fieldByName("CREADO").isNull());
    EXPECT_EQ(dataSet.countQueryRows(), 3);

    dataSet.close();
    dataSet.sql() = {"select deptno,", "       dname", "  from dept_nada", " where deptno = 10"};
    EXPECT_THROW(dataSet.open(), OracleError);
    // The missing table is on the third of the four lines, and errorLine reports 3.
    EXPECT_EQ(dataSet.errorLine(), 3);
}

TEST_F(LocalEngineTest, BlockOutValuesAndQueryBinds) {
    session.logOn();
    runScript({"create table emp (empno number(4), ename varchar2(10));",
               "insert into emp values (7369, 'SMITH');", "insert into emp values (7499, 'ALLEN');"});
    DataSet block(&session);
    block.declareVariable("TABLA", BindVariable::Type::String);
    block.declareVariable("EXISTE", BindVariable::Type::Integer);
    block.setVariable("TABLA", "emp");
    block.sql() = {"BEGIN",
                   "  SELECT COUNT(*)",
                   "  INTO :EXISTE",
                   "  FROM EMP",
                   "  WHERE ENAME = UPPER(:TABLA) OR 1 = 1;",
                   "END;"};
    block.open();
    // EXISTE is 2 because OR 1 = 1 matches both rows whatever TABLA holds.
    EXPECT_EQ(block.getVariable("EXISTE"), "2");

    Query query(&session);
    query.declareVariable("NOMBRE", BindVariable::Type::String);
    query.setVariable("NOMBRE", std::string("ALLEN"));
    query.sql() = {"select empno, ename from emp where ename = :NOMBRE"};
    query.execute();
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(query.field("EMPNO"), "7499");
    // rowsProcessed is 1 for the single matching row.
    EXPECT_EQ(query.rowsProcessed(), 1);
    query.next();
    EXPECT_TRUE(query.eof());
}

// rollbackToSavepoint undoes only the work done after ANTES, and an unknown savepoint raises
// OracleError. The full rollback then also undoes the uncommitted first insert, which leaves a
// count of 0.
TEST_F(LocalEngineTest, SavepointsThroughTheSession) {
    session.logOn();
    runScript({"create table t (a number);", "insert into t values (1);"});
    session.savepoint("ANTES");
    runScript({"insert into t values (2);"});
    session.rollbackToSavepoint("ANTES");
    Query count(&session);
    count.setSql("select count(*) n from t");
    count.execute();
    EXPECT_EQ(count.field("N"), "1");
    EXPECT_THROW(session.rollbackToSavepoint("NUNCA"), OracleError);
    session.rollback();
    count.execute();
    EXPECT_EQ(count.field("N"), "0");
}

// Every post commits. The grid stays on record 2 with the new SAL, an insert adds a record, a
// delete removes one, and a non-numeric SAL raises OracleError.
TEST_F(LocalEngineTest, PostedRowsAreWrittenByRowIdAndCommitted) {
    session.logOn();
    runScript({"create table emp (empno number(4), ename varchar2(10), sal number(7,2));",
               "insert into emp values (7369, 'SMITH', 800);",
               "insert into emp values (7499, 'ALLEN', 1600);", "commit;"});
    DataSet grid(&session);
    grid.sql() = {"Select EMP.rowid, EMP.*", "FROM EMP", "ORDER BY EMPNO"};
    grid.setUpdatingTable("EMP");
    grid.open();
    grid.next();
    grid.postUpdate({{"SAL", "1750.5"}});
    EXPECT_EQ(grid.recordNumber(), 2u);
    EXPECT_EQ(grid.fieldByName("SAL").text(), "1750.5");
    // SAL is not given here, so it is stored as NULL, as the check at the end shows.
    grid.postInsert({{"EMPNO", "7521"}, {"ENAME", "WARD"}});
    EXPECT_EQ(grid.recordCount(), 3u);
    grid.first();
    grid.postDelete();
    EXPECT_EQ(grid.recordCount(), 2u);
    EXPECT_THROW(grid.postUpdate({{"SAL", "mucho"}}), OracleError);

    // Another session sees the posted rows: they were committed.
    Session other;
    other.setLogonUsername("system");
    other.setLogonPassword("clave_system");
    other.setLogonDatabase(session.logonDatabase());
    other.logOn();
    Query check(&other);
    check.setSql("select ename, sal from emp order by empno");
    check.execute();
    // SMITH was deleted, so the first row by EMPNO is ALLEN, carrying the updated salary.
    EXPECT_EQ(check.field("ENAME"), "ALLEN");
    EXPECT_EQ(check.field("SAL"), "1750.5");
    check.next();
    EXPECT_EQ(check.field("ENAME"), "WARD");
    EXPECT_TRUE(check.fieldIsNull("SAL"));
}

}  // namespace
}  // namespace orv::oracle
