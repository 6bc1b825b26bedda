/*
 * Exercises materialized views and their logs on the local database through SCOTT's session. The
 * cases create views with various clauses and read them back from USER_MVIEWS, USER_SNAPSHOTS,
 * USER_OBJECTS and USER_TAB_COLUMNS. They refresh views either through the fixture's refresh
 * helper, which calls refreshMaterializedView on a separate SQLite connection as
 * DBMS_MVIEW.REFRESH does, or through the PL/SQL call. Other cases check that ON COMMIT views
 * follow commits, that FAST refresh needs a log on the master, and which error codes the misuses
 * give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sqlite3.h>

#include "localdb/catalog/catalog.h"
#include "localdb/ddl/ddl.h"
#include "localdb/ddl/materialized_views.h"
#include "localdb/functions/oracle_functions.h"
#include "localdb/session/session_state.h"
#include "scott_database_test.h"

namespace orv::localdb {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each case starts with DEPT (two rows, primary key) and NOTES (no key), both committed, on top of
// the SCOTT database.
class MaterializedViewTest : public ScottDatabaseTest {
  protected:
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        // NOTES has no primary key and is never a master table, so commits that touch it are
        // unrelated to any view, and a log on it is refused.
        runAll({"CREATE TABLE dept (deptno NUMBER(2) CONSTRAINT pk_dept PRIMARY KEY, dname VARCHAR2(14))",
                "INSERT INTO dept VALUES (10, 'ACCOUNTING')", "INSERT INTO dept VALUES (20, 'RESEARCH')",
                "CREATE TABLE notes (txt VARCHAR2(20))", "COMMIT"});
    }
    // DBMS_MVIEW.REFRESH's work, on a connection of its own to the file.
    void refresh(const std::string& name, char method) {
        // Opens a second connection to the database file, so the test's session sees the refresh
        // only as committed work.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The session, functions and catalog are set up as SCOTT's, so the view's query resolves
        // in SCOTT's schema.
        SessionState session;
        session.user = "SCOTT";
        session.currentSchema = "SCOTT";
        registerOracleFunctions(db, &session);
        Catalog catalog(db);
        DdlContext context{db, &session, &catalog};
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // On an OracleError the work is rolled back and the connection closed before rethrowing,
        // so callers can catch the code. A failed ASSERT above returns early without opening
        // anything.
        try {
            refreshMaterializedView(context, "SCOTT", name, method);
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            throw;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // One row per name: the six columns as shown, then 'Y' or 'N' for whether LAST_REFRESH_DATE is
    // set.
    Rows mview(const std::string& name) {
        return rows(
            "SELECT REFRESH_METHOD, REFRESH_MODE, BUILD_MODE, UPDATABLE, REWRITE_ENABLED, LAST_REFRESH_TYPE,"
            " CASE WHEN LAST_REFRESH_DATE IS NULL THEN 'N' ELSE 'Y' END FROM USER_MVIEWS WHERE MVIEW_NAME = "
            "'" +
            name + "'");
    }
};

TEST_F(MaterializedViewTest, ClausesAreShownInUserMviews) {
    struct Case {
        std::string sql;
        Rows row;  // METHOD, MODE, BUILD, UPDATABLE, REWRITE, LAST_REFRESH_TYPE, refreshed
    };
    // Without a REFRESH clause the view is FORCE ON DEMAND. NEVER REFRESH also sets the mode to
    // NEVER. START WITH/NEXT leaves the mode at DEMAND. BUILD DEFERRED leaves the view unrefreshed
    // (NA, 'N'). Storage clauses and an owner prefix are accepted.
    const std::vector<Case> cases = {
        {"CREATE MATERIALIZED VIEW mv AS SELECT * FROM dept",
         {{"FORCE", "DEMAND", "IMMEDIATE", "N", "N", "COMPLETE", "Y"}}},
        // The view builder's texts: "Nunca", then "Completo" every 2 months.
        {"CREATE MATERIALIZED VIEW mv\n  NEVER REFRESH\n  AS\n  SELECT deptno, dname FROM dept;",
         {{"NEVER", "NEVER", "IMMEDIATE", "N", "N", "COMPLETE", "Y"}}},
        {"CREATE MATERIALIZED VIEW mv\n  REFRESH COMPLETE\n  START WITH SYSDATE\n  NEXT SYSDATE + 2 * 30\n  "
         "AS\n"
         "  SELECT deptno, dname FROM dept;",
         {{"COMPLETE", "DEMAND", "IMMEDIATE", "N", "N", "COMPLETE", "Y"}}},
        {"CREATE MATERIALIZED VIEW mv BUILD DEFERRED REFRESH FORCE ON DEMAND FOR UPDATE ENABLE QUERY REWRITE "
         "AS"
         " SELECT * FROM dept",
         {{"FORCE", "DEMAND", "DEFERRED", "Y", "Y", "NA", "N"}}},
        {"CREATE MATERIALIZED VIEW scott.mv TABLESPACE users PCTFREE 5 REFRESH COMPLETE ON COMMIT AS SELECT "
         "* FROM dept",
         {{"COMPLETE", "COMMIT", "IMMEDIATE", "N", "N", "COMPLETE", "Y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        oracle::StatementResult result;
        // The result is assigned inside the macro, so a throw ends this case with the SQL in the
        // trace.
        ASSERT_NO_THROW(result = run(c.sql));
        EXPECT_EQ(result.command, "CREATE MATERIALIZED VIEW");
        EXPECT_EQ(mview("MV"), c.row);
        // Every case reuses the name MV, so the drop must remove both of its objects, as the count
        // checks.
        run("Drop Materialized View mv");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'MV'"), "0");
    }
}

TEST_F(MaterializedViewTest, ViewIsATableOfTheQueryRowsRefreshedOnDemand) {
    run("CREATE MATERIALIZED VIEW dept_mv REFRESH COMPLETE START WITH SYSDATE NEXT SYSDATE + 1 AS"
        " SELECT deptno, dname FROM dept WHERE deptno > 5");
    // The view and its container table share the name.
    EXPECT_EQ(rows("SELECT OBJECT_TYPE FROM USER_OBJECTS WHERE OBJECT_NAME = 'DEPT_MV' ORDER BY 1"),
              (Rows{{"MATERIALIZED VIEW"}, {"TABLE"}}));
    // QUERY is the text after AS, exactly as written.
    EXPECT_EQ(rows("SELECT CONTAINER_NAME, QUERY, STALENESS, COMPILE_STATE FROM USER_MVIEWS"),
              (Rows{{"DEPT_MV", "SELECT deptno, dname FROM dept WHERE deptno > 5", "UNKNOWN", "VALID"}}));
    EXPECT_EQ(rows("SELECT NEXT, CASE WHEN START_WITH IS NULL THEN 'N' ELSE 'Y' END FROM USER_SNAPSHOTS"),
              (Rows{{"SYSDATE + 1", "Y"}}));
    // Column types come from DEPT, so NUMBER(2) keeps precision 2.
    EXPECT_EQ(
        rows(
            "SELECT COLUMN_NAME, DATA_TYPE, DATA_PRECISION FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'DEPT_MV'"
            " ORDER BY COLUMN_ID"),
        (Rows{{"DEPTNO", "NUMBER", "2"}, {"DNAME", "VARCHAR2", "<null>"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dept_mv"), "2");

    run("INSERT INTO dept VALUES (30, 'SALES')");
    run("COMMIT");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dept_mv"), "2");  // a snapshot until refreshed

    // Its rows are the query's: DML is refused unless the view is FOR UPDATE.
    for (const char* dml :
         {"INSERT INTO dept_mv VALUES (50, 'X')", "UPDATE dept_mv SET dname = 'X'", "DELETE FROM dept_mv"}) {
        SCOPED_TRACE(dml);
        oracle::OracleError e = errorOf(dml);
        // Each of INSERT, UPDATE and DELETE gives ORA-01732.
        EXPECT_EQ(e.message(), "ORA-01732: data manipulation operation not legal on this view");
    }
    // A FOR UPDATE view takes DML on its own rows.
    run("CREATE MATERIALIZED VIEW dept_upd FOR UPDATE AS SELECT * FROM dept");
    EXPECT_NO_THROW(run("DELETE FROM dept_upd WHERE deptno = 10"));
    run("COMMIT");

    // The helper's refresh sees the committed SALES row, so three rows.
    refresh("DEPT_MV", 'C');
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dept_mv"), "3");
    EXPECT_EQ(rows("SELECT LAST_REFRESH_TYPE FROM USER_MVIEWS WHERE MVIEW_NAME = 'DEPT_MV'"),
              (Rows{{"COMPLETE"}}));

    // The same through DBMS_MVIEW.REFRESH in a block.
    run("DELETE FROM dept WHERE deptno = 30");
    run("COMMIT");
    // The block version, after SALES was deleted again, brings the count back to 2.
    run("BEGIN DBMS_MVIEW.REFRESH('DEPT_MV', 'C'); END;");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dept_mv"), "2");

    struct Case {
        std::string name;
        char method;
        int code;
    };
    run("CREATE MATERIALIZED VIEW never_mv NEVER REFRESH AS SELECT * FROM dept");
    // The cases are a view that does not exist, a NEVER REFRESH view, and fast refresh ('F') of a
    // view with no log on its master.
    const std::vector<Case> errors = {
        {"NOTHERE", 'C', 12003}, {"NEVER_MV", 'C', 23538}, {"DEPT_MV", 'F', 12004}};
    for (const Case& c : errors) {
        SCOPED_TRACE(c.name);
        try {
            refresh(c.name, c.method);
            ADD_FAILURE() << "refreshed";
        } catch (const oracle::OracleError& e) {
            EXPECT_EQ(e.code(), c.code);
        }
    }
}

TEST_F(MaterializedViewTest, OnCommitViewFollowsEachCommit) {
    run("CREATE MATERIALIZED VIEW dept_count REFRESH COMPLETE ON COMMIT AS SELECT COUNT(*) AS n FROM dept");
    run("INSERT INTO dept VALUES (30, 'SALES')");
    // The uncommitted insert is not yet reflected; the COMMIT refreshes the count to 3.
    EXPECT_EQ(scalar("SELECT n FROM dept_count"), "2");
    run("COMMIT");
    EXPECT_EQ(scalar("SELECT n FROM dept_count"), "3");
    run("DELETE FROM dept WHERE deptno = 30");
    run("ROLLBACK");
    // The rolled-back delete triggers no refresh.
    EXPECT_EQ(scalar("SELECT n FROM dept_count"), "3");
    // Without its master the view no longer stops other commits.
    run("DROP TABLE dept");
    run("INSERT INTO notes VALUES ('x')");
    EXPECT_NO_THROW(run("COMMIT"));
}

TEST_F(MaterializedViewTest, OnCommitViewKeepsTheColumnsItWasCreatedWith) {
    // SELECT * is fixed to DEPT's two columns at creation.
    run("CREATE MATERIALIZED VIEW dept_copy REFRESH COMPLETE ON COMMIT AS SELECT * FROM dept");
    run("ALTER TABLE dept ADD (loc VARCHAR2(13))");
    run("INSERT INTO dept VALUES (30, 'SALES', 'CHICAGO')");
    oracle::StatementResult commit = run("COMMIT");
    // warning is only dereferenced in the failure message, which gtest builds only when warning is
    // set.
    EXPECT_FALSE(commit.warning) << commit.warning->message();
    EXPECT_EQ(rows("SELECT * FROM dept_copy ORDER BY deptno"),
              (Rows{{"10", "ACCOUNTING"}, {"20", "RESEARCH"}, {"30", "SALES"}}));
}

TEST_F(MaterializedViewTest, FailedOnCommitRefreshKeepsTheTransaction) {
    run("CREATE MATERIALIZED VIEW dept_copy REFRESH COMPLETE ON COMMIT AS SELECT * FROM dept");
    // With DNAME gone, the refresh query for DEPT_COPY's stored columns no longer works.
    run("ALTER TABLE dept DROP COLUMN dname");
    run("INSERT INTO dept VALUES (30)");
    run("INSERT INTO notes VALUES ('guardada')");
    oracle::StatementResult commit = run("COMMIT");
    ASSERT_TRUE(commit.warning);
    // The failed refresh comes back as a warning on the COMMIT, not as an error.
    EXPECT_EQ(commit.warning->code(), 12008);
    // The user's work is committed; the view keeps its last rows.
    run("ROLLBACK");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dept"), "3");
    EXPECT_EQ(scalar("SELECT txt FROM notes"), "guardada");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dept_copy"), "2");
}

TEST_F(MaterializedViewTest, FastRefreshNeedsALogOnTheMaster) {
    // The view builder's "Rápido" text begins with its log template, which is
    // refused as it stands.
    const std::string fastTemplate =
        "\n-- Vista materializada LOG para refresco RÁPIDO\nCREATE MATERIALIZED VIEW <LOG> ON <Tabla>\n"
        "INCLUDING NEW VALUES;\n\nCREATE MATERIALIZED VIEW mvf\n  REFRESH FAST\n  START WITH SYSDATE\n"
        "  NEXT SYSDATE + 7\n  AS\n  SELECT * FROM dept;";
    oracle::OracleError e = errorOf(fastTemplate);
    EXPECT_EQ(e.code(), 903);
    EXPECT_EQ(e.line(), 3);

    // Completed but still sent as one text: two statements in one.
    const std::string completed =
        "CREATE MATERIALIZED VIEW LOG ON dept\nINCLUDING NEW VALUES;\n\nCREATE MATERIALIZED VIEW mvf\n"
        "  REFRESH FAST\n  AS\n  SELECT * FROM dept;";
    // Two statements sent as one text fail with ORA-00911.
    EXPECT_EQ(errorOf(completed).code(), 911);

    // Without a log on DEPT a FAST view is refused as by a server.
    e = errorOf("CREATE MATERIALIZED VIEW mvf REFRESH FAST AS SELECT * FROM dept");
    EXPECT_EQ(e.message(), "ORA-23413: table \"SCOTT\".\"DEPT\" does not have a materialized view log");
    // The refused view leaves no object behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'MVF'"), "0");

    run("CREATE MATERIALIZED VIEW LOG ON dept INCLUDING NEW VALUES");
    // The log table is named MLOG$_ plus the master's name; it is keyed by primary key, not rowid,
    // and includes new values.
    EXPECT_EQ(rows("SELECT LOG_OWNER, MASTER, LOG_TABLE, PRIMARY_KEY, ROWIDS, INCLUDE_NEW_VALUES FROM "
                   "USER_MVIEW_LOGS"),
              (Rows{{"SCOTT", "DEPT", "MLOG$_DEPT", "YES", "NO", "YES"}}));
    ASSERT_NO_THROW(run("CREATE MATERIALIZED VIEW mvf REFRESH FAST AS SELECT * FROM dept"));
    // Once the log exists, the FAST view is accepted and shown as fast refreshable.
    EXPECT_EQ(rows("SELECT REFRESH_METHOD, FAST_REFRESHABLE FROM USER_MVIEWS"),
              (Rows{{"FAST", "DIRLOAD_DML"}}));

    struct Case {
        std::string sql;
        int code;
    };
    // The cases are a second log on DEPT, a log on a table without a primary key, a log on a
    // missing table, dropping a log that does not exist, dropping a missing view, dropping the
    // view's container table, reusing a taken name, and a query on a missing table.
    const std::vector<Case> errors = {
        {"CREATE MATERIALIZED VIEW LOG ON dept", 12000},
        {"CREATE MATERIALIZED VIEW LOG ON notes", 12014},
        {"CREATE MATERIALIZED VIEW LOG ON nothere", 942},
        {"DROP MATERIALIZED VIEW LOG ON notes", 12002},
        {"DROP MATERIALIZED VIEW nothere", 12003},
        {"DROP TABLE mvf", 12083},
        {"CREATE MATERIALIZED VIEW mvf AS SELECT * FROM dept", 955},
        {"CREATE MATERIALIZED VIEW mv2 AS SELECT * FROM nothere", 942},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorOf(c.sql).code(), c.code);
    }
    // Dropping the log is allowed even while MVF still uses it.
    run("DROP MATERIALIZED VIEW LOG ON dept");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_MVIEW_LOGS"), "0");
}

}  // namespace
}  // namespace orv::localdb
