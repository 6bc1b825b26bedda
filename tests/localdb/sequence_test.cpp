/*
 * Runs sequence DDL and NEXTVAL/CURRVAL use through the local database as SCOTT, and checks the
 * results in three places: the dictionary views (USER_, ALL_ and DBA_SEQUENCES, USER_OBJECTS), the
 * rows of queries, and Oracle error codes. SequenceTest builds on ScottDatabaseTest. Its run,
 * runAll, rows, scalar and errorOf helpers act on the scott connection, and their *Of variants
 * take another connection, such as sys or a second session on the same file. Within a test,
 * statements run in order on one sequence, so each expected value depends on every value taken
 * before it. The last test calls the SQLite-level sequence function directly on bare in-memory
 * databases.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "localdb/catalog/sequence_values.h"
#include "localdb/session/local_database.h"
#include "oracle/connection.h"
#include "oracle/oracle_error.h"
#include "scott_database_test.h"
#include "support/temp_program_folder.h"

namespace orv::localdb {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Expected MAX_VALUE of an ascending sequence created without MAXVALUE or with NOMAXVALUE, as the
// dictionary shows it.
const std::string kMaxAscending = "999999999999999999999999999";
// Expected MIN_VALUE of a descending sequence created without MINVALUE, as in the INCREMENT BY -1
// case.
const std::string kMinDescending = "-99999999999999999999999999";

class SequenceTest : public ScottDatabaseTest {
  protected:
    // Reads the high-water mark kept on disk. With the default cache of 20, the first NEXTVAL of 1
    // leaves it at 21; with NOCACHE it is one past the last value taken. The name is compared
    // exactly inside a quoted literal, so pass the stored upper-case name.
    std::string lastNumber(const std::string& name) {
        return scalar("SELECT LAST_NUMBER FROM USER_SEQUENCES WHERE SEQUENCE_NAME = '" + name + "'");
    }
};

// CREATE SEQUENCE takes its clauses in any order and in any case, and fills every column not given
// with a default; each case is checked as one whole dictionary row.
TEST_F(SequenceTest, CreateRecordsOracleDefaultsAndClausesInAnyOrder) {
    struct Case {
        std::string sql;
        std::vector<std::string> row;  // MIN, MAX, INCREMENT, CYCLE, ORDER, CACHE, LAST_NUMBER
    };
    // A descending sequence starts at its MAXVALUE when no START WITH is given: INCREMENT BY -1
    // gives LAST_NUMBER -1, and MAXVALUE 50 with INCREMENT BY -5 gives 50. NOCACHE shows as
    // CACHE_SIZE 0, and the lower-case statement still stores the name as S.
    const std::vector<Case> cases = {
        {"CREATE SEQUENCE S", {"1", kMaxAscending, "1", "N", "N", "20", "1"}},
        {"CREATE SEQUENCE S INCREMENT BY -1", {kMinDescending, "-1", "-1", "N", "N", "20", "-1"}},
        {"CREATE SEQUENCE S START WITH 100 INCREMENT BY 10 MAXVALUE 1000 MINVALUE 5 NOCACHE CYCLE ORDER",
         {"5", "1000", "10", "Y", "Y", "0", "100"}},
        {"CREATE SEQUENCE S NOORDER NOCYCLE CACHE 5 NOMINVALUE NOMAXVALUE",
         {"1", kMaxAscending, "1", "N", "N", "5", "1"}},
        {"CREATE SEQUENCE S MINVALUE -50 MAXVALUE 50 INCREMENT BY -5 CACHE 3 CYCLE",
         {"-50", "50", "-5", "Y", "N", "3", "50"}},
        {"create sequence s\n  maxvalue 99999999999999999999999999 start with 7",
         {"1", "99999999999999999999999999", "1", "N", "N", "20", "7"}},
    };
    // All cases reuse the name S; SCOPED_TRACE tags a failure with the statement that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_NO_THROW(run(c.sql));
        EXPECT_EQ(rows("SELECT MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE,"
                       " LAST_NUMBER FROM USER_SEQUENCES WHERE SEQUENCE_NAME = 'S'"),
                  (Rows{c.row}));
        // Dropped before the next case, since creating S again while it exists fails, as DdlErrors
        // shows.
        run("DROP SEQUENCE S");
    }
}

// A sequence is listed as a VALID SEQUENCE object and in the sequence views, and each USER_ view
// is filtered by the connected user.
TEST_F(SequenceTest, SequenceShowsInTheDictionary) {
    runAll({"CREATE SEQUENCE EMP_SEQ NOCACHE"});
    EXPECT_EQ(rows("SELECT OBJECT_NAME, OBJECT_TYPE, STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'EMP_SEQ'"),
              (Rows{{"EMP_SEQ", "SEQUENCE", "VALID"}}));
    EXPECT_EQ(rows("SELECT SEQUENCE_OWNER, SEQUENCE_NAME FROM ALL_SEQUENCES WHERE SEQUENCE_NAME = 'EMP_SEQ'"),
              (Rows{{"SCOTT", "EMP_SEQ"}}));
    EXPECT_EQ(
        rowsOf(*sys, "SELECT SEQUENCE_OWNER, CACHE_SIZE FROM DBA_SEQUENCES WHERE SEQUENCE_NAME = 'EMP_SEQ'"),
        (Rows{{"SCOTT", "0"}}));
    // From sys, USER_SEQUENCES shows only sys's own sequences, so SCOTT's EMP_SEQ is not counted.
    EXPECT_EQ(rowsOf(*sys, "SELECT COUNT(*) FROM USER_SEQUENCES WHERE SEQUENCE_NAME = 'EMP_SEQ'"),
              (Rows{{"0"}}));
    auto result = run("SELECT * FROM USER_SEQUENCES");
    ASSERT_TRUE(result.rows);
    ASSERT_EQ(result.rows->fieldCount(), 8);  // USER_ leaves out SEQUENCE_OWNER
    run("DROP SEQUENCE EMP_SEQ");
    // DROP removes the sequence from both USER_OBJECTS and USER_SEQUENCES.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'EMP_SEQ'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_SEQUENCES"), "0");
}

// Each invalid CREATE, ALTER or DROP must fail with the expected Oracle code and leave the catalog
// as it was.
TEST_F(SequenceTest, DdlErrors) {
    // T supplies a name taken by a non-sequence object and S a name taken by a sequence, for the
    // clash and ALTER cases.
    runAll({"CREATE TABLE T (ID NUMBER)", "CREATE SEQUENCE S"});
    struct Case {
        std::string sql;
        int code;
    };
    // The cases cover bad values and ranges, clauses given twice or together with their NO form,
    // unknown clauses, name clashes, a missing schema, and ALTER or DROP on something that is not
    // a sequence. ALTER SEQUENCE S MAXVALUE 10 gets the same code as CREATE with MAXVALUE 10.
    const std::vector<Case> cases = {
        {"CREATE SEQUENCE X START WITH 0", 4006},
        {"CREATE SEQUENCE X MAXVALUE 10 START WITH 11 CACHE 5", 4008},
        {"CREATE SEQUENCE X MINVALUE 10 MAXVALUE 5", 4004},
        {"CREATE SEQUENCE X MINVALUE 10 MAXVALUE 10", 4004},
        {"CREATE SEQUENCE X MAXVALUE 10", 4013},
        {"CREATE SEQUENCE X MAXVALUE 10 CACHE 9", 4013},
        {"CREATE SEQUENCE X INCREMENT BY 10 MAXVALUE 5 NOCACHE", 4005},
        {"CREATE SEQUENCE X INCREMENT BY 0", 4002},
        {"CREATE SEQUENCE X CYCLE", 4015},
        {"CREATE SEQUENCE X INCREMENT BY -1 CYCLE", 4014},
        {"CREATE SEQUENCE X CACHE 1", 4010},
        {"CREATE SEQUENCE X NOCACHE CACHE 5", 2281},
        {"CREATE SEQUENCE X CYCLE NOCYCLE", 2280},
        {"CREATE SEQUENCE X MAXVALUE 5 NOMAXVALUE", 2278},
        {"CREATE SEQUENCE X MINVALUE 5 MINVALUE 6", 2279},
        {"CREATE SEQUENCE X ORDER NOORDER", 2282},
        {"CREATE SEQUENCE X INCREMENT BY 1 INCREMENT BY 2", 2284},
        {"CREATE SEQUENCE X START WITH 1 START WITH 2", 2285},
        {"CREATE SEQUENCE X MAXVALUE 99999999999999999999999999999", 4003},
        {"CREATE SEQUENCE X START WITH 1.5", 2017},
        {"CREATE SEQUENCE X FOO", 933},
        {"CREATE SEQUENCE T", 955},
        {"CREATE SEQUENCE S", 955},
        {"CREATE SEQUENCE NOBODY.X", 1918},
        {"ALTER SEQUENCE S START WITH 5", 2283},
        {"ALTER SEQUENCE S", 2286},
        {"ALTER SEQUENCE NOSUCH INCREMENT BY 2", 2289},
        {"ALTER SEQUENCE T INCREMENT BY 2", 2289},
        {"ALTER SEQUENCE S MAXVALUE 10", 4013},
        {"DROP SEQUENCE NOSUCH", 2289},
        {"DROP SEQUENCE T", 2289},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The streamed message is only built when the codes differ, so on success each statement
        // runs once.
        EXPECT_EQ(errorOf(c.sql).code(), c.code) << errorOf(c.sql).message();
    }
    // Nothing of the failed statements was left behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'X'"), "0");
    // S still has its default increment, so no failed ALTER changed it.
    EXPECT_EQ(scalar("SELECT INCREMENT_BY FROM USER_SEQUENCES WHERE SEQUENCE_NAME = 'S'"), "1");
}

// NEXTVAL and CURRVAL in SELECT lists, qualified or not and in any case; every case continues from
// the values the earlier ones took.
TEST_F(SequenceTest, NextvalAndCurrvalInQueries) {
    runAll({"CREATE SEQUENCE S"});
    // CURRVAL before the session's first NEXTVAL is an error, even though the sequence exists.
    oracle::OracleError before = errorOf("SELECT S.CURRVAL FROM DUAL");
    EXPECT_EQ(before.code(), 8002);
    EXPECT_EQ(before.message(), "ORA-08002: sequence S.CURRVAL is not yet defined in this session");
    struct Case {
        std::string sql;
        Rows expected;
    };
    // Each generated row, from CONNECT BY or a ROWNUM filter, takes its own value: the three LEVEL
    // rows take 5, 6 and 7, one past the 4 of the case before.
    const std::vector<Case> cases = {
        {"SELECT S.NEXTVAL FROM DUAL", {{"1"}}},
        {"SELECT s.nextval FROM dual", {{"2"}}},
        {"SELECT S.CURRVAL FROM DUAL", {{"2"}}},
        {"SELECT SCOTT.S.NEXTVAL, SCOTT.S.CURRVAL FROM DUAL", {{"3", "3"}}},
        // One value per row, however often the row names it; CURRVAL too.
        {"SELECT S.CURRVAL, S.NEXTVAL, S.NEXTVAL + 100 FROM DUAL", {{"4", "4", "104"}}},
        {"SELECT S.NEXTVAL, LEVEL FROM DUAL CONNECT BY LEVEL <= 3", {{"5", "1"}, {"6", "2"}, {"7", "3"}}},
        {"SELECT S.NEXTVAL FROM DUAL WHERE ROWNUM <= 1", {{"8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rows(c.sql), c.expected);
    }
    // Only 8 values were taken, but the first NEXTVAL reserved a cache of 20, so the mark on disk
    // is 1 + 20 = 21.
    EXPECT_EQ(lastNumber("S"), "21");
}

// NEXTVAL in INSERT, INSERT ... SELECT, UPDATE and a PL/SQL block takes one value per row written,
// and ROLLBACK does not return values.
TEST_F(SequenceTest, NextvalInDml) {
    // NOCACHE makes LAST_NUMBER move with each value. COPY is set only in the row whose CURRVAL
    // reads that row's own NEXTVAL. The INSERT ... SELECT takes 3 and 4, one for each row of the
    // union.
    runAll({"CREATE SEQUENCE S NOCACHE", "CREATE TABLE T (ID NUMBER(4), COPY NUMBER, NAME VARCHAR2(10))",
            "INSERT INTO T (ID, NAME) VALUES (S.NEXTVAL, 'A')",
            "INSERT INTO T VALUES (S.NEXTVAL, S.CURRVAL, 'B')",
            "INSERT INTO T (ID, NAME) SELECT S.NEXTVAL, DNAME FROM (SELECT 'C' DNAME FROM DUAL UNION ALL "
            "SELECT 'D' FROM DUAL)",
            "COMMIT"});
    EXPECT_EQ(rows("SELECT ID, COPY, NAME FROM T ORDER BY ID"),
              (Rows{{"1", "<null>", "A"}, {"2", "2", "B"}, {"3", "<null>", "C"}, {"4", "<null>", "D"}}));
    // Only rows 3 and 4 match, so two values, 5 and 6, are taken.
    auto result = run("UPDATE T SET COPY = S.NEXTVAL WHERE ID > 2");
    EXPECT_EQ(result.rowsProcessed, 2);
    EXPECT_EQ(rows("SELECT COPY FROM T WHERE ID > 2 ORDER BY COPY"), (Rows{{"5"}, {"6"}}));
    // With NOCACHE the mark is one past the last value: 6 + 1 = 7.
    EXPECT_EQ(lastNumber("S"), "7");

    // Values taken are not given back by ROLLBACK.
    runAll({"INSERT INTO T (ID, NAME) VALUES (S.NEXTVAL, 'E')", "ROLLBACK"});
    // The rolled-back insert took 7; CURRVAL still reports it, and the next value is 8.
    EXPECT_EQ(scalar("SELECT S.CURRVAL FROM DUAL"), "7");
    EXPECT_EQ(scalar("SELECT S.NEXTVAL FROM DUAL"), "8");
    EXPECT_EQ(lastNumber("S"), "9");
    // Through a value too large for the column, the error is the column's.
    runAll({"CREATE SEQUENCE BIG START WITH 10000 NOCACHE"});
    EXPECT_EQ(errorOf("INSERT INTO T (ID) VALUES (BIG.NEXTVAL)").code(), 1438);
    // Inside an anonymous block too.
    runAll({"BEGIN\n  INSERT INTO T (ID, NAME) VALUES (S.NEXTVAL, 'F');\nEND;"});
    // F gets 9: 8 went to the SELECT above, and the failed insert drew from BIG, not from S.
    EXPECT_EQ(scalar("SELECT ID FROM T WHERE NAME = 'F'"), "9");
}

// MAXVALUE and MINVALUE stop a NOCYCLE sequence with an error, while CYCLE wraps to MINVALUE,
// cached or not.
TEST_F(SequenceTest, LimitsCycleAndDescending) {
    runAll({"CREATE SEQUENCE UP MAXVALUE 3 NOCACHE",
            "CREATE SEQUENCE ROUND_TRIP MINVALUE 1 MAXVALUE 3 CYCLE NOCACHE",
            "CREATE SEQUENCE DOWN INCREMENT BY -2 MINVALUE -3 MAXVALUE 2 NOCACHE",
            "CREATE SEQUENCE CACHED MINVALUE 1 MAXVALUE 5 CYCLE CACHE 2"});
    Rows up;
    for (int i = 0; i < 3; ++i)
        up.push_back(rows("SELECT UP.NEXTVAL FROM DUAL")[0]);
    EXPECT_EQ(up, (Rows{{"1"}, {"2"}, {"3"}}));
    // A fourth value would pass MAXVALUE 3.
    oracle::OracleError past = errorOf("SELECT UP.NEXTVAL FROM DUAL");
    EXPECT_EQ(past.message(), "ORA-08004: sequence UP.NEXTVAL exceeds MAXVALUE and cannot be instantiated");
    // The failed NEXTVAL leaves CURRVAL at the last value given out.
    EXPECT_EQ(scalar("SELECT UP.CURRVAL FROM DUAL"), "3");

    // After 3 the cycle restarts at MINVALUE 1.
    EXPECT_EQ(rows("SELECT ROUND_TRIP.NEXTVAL FROM DUAL CONNECT BY LEVEL <= 5"),
              (Rows{{"1"}, {"2"}, {"3"}, {"1"}, {"2"}}));
    // A cache of 2 over 1..5 still yields the values in order and wraps after 5.
    EXPECT_EQ(rows("SELECT CACHED.NEXTVAL FROM DUAL CONNECT BY LEVEL <= 7"),
              (Rows{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"1"}, {"2"}}));

    // With no START WITH, the descending sequence begins at MAXVALUE 2 and steps by -2. The next
    // value, -4, would be below MINVALUE -3, so the following call fails.
    EXPECT_EQ(rows("SELECT DOWN.NEXTVAL FROM DUAL CONNECT BY LEVEL <= 3"), (Rows{{"2"}, {"0"}, {"-2"}}));
    EXPECT_EQ(errorOf("SELECT DOWN.NEXTVAL FROM DUAL").message(),
              "ORA-08004: sequence DOWN.NEXTVAL goes below MINVALUE and cannot be instantiated");
}

// ALTER SEQUENCE changes how the values after the current one are made, and RENAME keeps the
// current one.
TEST_F(SequenceTest, AlterChangesTheNextValues) {
    runAll({"CREATE SEQUENCE S"});
    EXPECT_EQ(scalar("SELECT S.NEXTVAL FROM DUAL"), "1");
    EXPECT_EQ(lastNumber("S"), "21");
    // NOCACHE drops the unused reserve: LAST_NUMBER becomes the last value 1 plus the new
    // increment 10, so the next values are 11, 21 and 31.
    runAll({"ALTER SEQUENCE S INCREMENT BY 10 NOCACHE MAXVALUE 100 CYCLE ORDER"});
    EXPECT_EQ(rows("SELECT INCREMENT_BY, MAX_VALUE, CACHE_SIZE, CYCLE_FLAG, ORDER_FLAG, LAST_NUMBER"
                   " FROM USER_SEQUENCES"),
              (Rows{{"10", "100", "0", "Y", "Y", "11"}}));
    EXPECT_EQ(rows("SELECT S.NEXTVAL FROM DUAL CONNECT BY LEVEL <= 3"), (Rows{{"11"}, {"21"}, {"31"}}));
    // With 31 taken, a MAXVALUE below it and a MINVALUE above it are both refused, each with its
    // own code.
    EXPECT_EQ(errorOf("ALTER SEQUENCE S MAXVALUE 20").code(), 4009);
    EXPECT_EQ(errorOf("ALTER SEQUENCE S MINVALUE 40").code(), 4007);
    runAll({"ALTER SEQUENCE S NOMAXVALUE NOCYCLE"});
    EXPECT_EQ(rows("SELECT MAX_VALUE, CYCLE_FLAG FROM USER_SEQUENCES"), (Rows{{kMaxAscending, "N"}}));
    // Removing the limit and CYCLE keeps the increment: 31 + 10 = 41.
    EXPECT_EQ(scalar("SELECT S.NEXTVAL FROM DUAL"), "41");

    // RENAME keeps the sequence and where it stands.
    runAll({"RENAME S TO S2"});
    EXPECT_EQ(rows("SELECT SEQUENCE_NAME FROM USER_SEQUENCES"), (Rows{{"S2"}}));
    // The renamed sequence goes on from 41 to 51.
    EXPECT_EQ(scalar("SELECT S2.NEXTVAL FROM DUAL"), "51");
    // The old name is now unknown, with the same code as a missing sequence.
    EXPECT_EQ(errorOf("SELECT S.NEXTVAL FROM DUAL").code(), 2289);
}

// NEXTVAL and CURRVAL are refused with one code in WHERE, ORDER BY, DISTINCT, GROUP BY,
// subqueries, set operations, inline views, DML conditions and views.
TEST_F(SequenceTest, WhereSequencesAreNotAllowed) {
    runAll({"CREATE SEQUENCE S", "CREATE TABLE T (ID NUMBER)", "INSERT INTO T VALUES (1)"});
    const std::vector<std::string> cases = {
        "SELECT ID FROM T WHERE ID = S.NEXTVAL",
        "SELECT ID FROM T WHERE ID = S.CURRVAL",
        "SELECT S.NEXTVAL FROM T ORDER BY 1",
        "SELECT DISTINCT S.NEXTVAL FROM T",
        "SELECT S.NEXTVAL, COUNT(*) FROM T GROUP BY ID",
        "SELECT (SELECT S.NEXTVAL FROM DUAL) FROM T",
        "SELECT * FROM (SELECT S.NEXTVAL N FROM DUAL)",
        "SELECT S.NEXTVAL FROM DUAL UNION ALL SELECT 1 FROM DUAL",
        "SELECT ID FROM T WHERE ID IN (SELECT S.NEXTVAL FROM DUAL)",
        "UPDATE T SET ID = 2 WHERE ID = S.NEXTVAL",
        "DELETE FROM T WHERE ID = S.NEXTVAL",
        "UPDATE T SET ID = (SELECT S.NEXTVAL FROM DUAL)",
        "CREATE VIEW V AS SELECT S.NEXTVAL N FROM DUAL",
        "CREATE OR REPLACE FORCE VIEW V AS SELECT S.NEXTVAL N FROM DUAL",
    };
    for (const std::string& sql : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorOf(sql).code(), 2287) << errorOf(sql).message();
    }
    // None of them took a value.
    EXPECT_EQ(scalar("SELECT S.NEXTVAL FROM DUAL"), "1");
    // An unknown name before .NEXTVAL is reported with the missing-sequence code.
    EXPECT_EQ(errorOf("SELECT NOSUCH.NEXTVAL FROM DUAL").code(), 2289);
    // A table column named like the pseudo-column is still a column.
    runAll({"CREATE TABLE W (NEXTVAL NUMBER)", "INSERT INTO W VALUES (7)"});
    // W.NEXTVAL names W's column, since W is a table and not a sequence.
    EXPECT_EQ(scalar("SELECT W.NEXTVAL FROM W WHERE W.NEXTVAL = 7"), "7");
}

// One sequence is reached through a private synonym, a public synonym made by sys and an
// owner-qualified name. All of them draw from the same counter, while CURRVAL stays per session.
TEST_F(SequenceTest, ReachedThroughSynonymsAndOtherSchemas) {
    runAll({"CREATE SEQUENCE S NOCACHE", "CREATE SYNONYM PRIV_S FOR S"});
    run(*sys, "CREATE PUBLIC SYNONYM PUB_S FOR SCOTT.S");
    EXPECT_EQ(scalar("SELECT PRIV_S.NEXTVAL FROM DUAL"), "1");
    EXPECT_EQ(scalar("SELECT PUB_S.NEXTVAL FROM DUAL"), "2");
    // The values taken through the synonyms set S's own CURRVAL.
    EXPECT_EQ(scalar("SELECT S.CURRVAL FROM DUAL"), "2");
    // sys takes 3 by the qualified name, and the public synonym's CURRVAL in sys's session shows
    // it.
    EXPECT_EQ(scalarOf(*sys, "SELECT SCOTT.S.NEXTVAL FROM DUAL"), "3");
    EXPECT_EQ(scalarOf(*sys, "SELECT PUB_S.CURRVAL FROM DUAL"), "3");
    EXPECT_EQ(scalar("SELECT S.CURRVAL FROM DUAL"), "2");  // CURRVAL is per session
}

// Two connections to one database file, with and without a cache, must never get the same value,
// and the mark on disk must stay ahead of them.
TEST_F(SequenceTest, TwoSessionsOnOneFileNeverShareAValue) {
    runAll(
        {"CREATE SEQUENCE CACHED CACHE 3", "CREATE SEQUENCE SINGLE NOCACHE", "CREATE TABLE T (ID NUMBER)"});
    // A second SCOTT session on the same path.
    auto other = connect({"SCOTT", "tiger", path, oracle::ConnectAs::Normal});
    // The new session has no CURRVAL, even though the first session created the sequences.
    EXPECT_EQ(errorOf(*other, "SELECT CACHED.CURRVAL FROM DUAL").code(), 8002);
    // Sessions alternate five times, ten values in all; each value must be new, and each session's
    // CURRVAL must be the value it just took.
    for (const std::string name : {"CACHED", "SINGLE"}) {
        SCOPED_TRACE(name);
        std::set<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            for (oracle::Connection* session : {scott.get(), other.get()}) {
                std::string value = scalarOf(*session, "SELECT " + name + ".NEXTVAL FROM DUAL");
                EXPECT_TRUE(seen.insert(value).second) << value << " handed out twice";
                EXPECT_EQ(scalarOf(*session, "SELECT " + name + ".CURRVAL FROM DUAL"), value);
            }
        }
        EXPECT_EQ(seen.size(), 10u);
    }

    // A session that holds the write lock takes values on its own connection;
    // its ROLLBACK does not let the other session take them again.
    std::set<std::string> seen;
    // The uncommitted insert leaves the scott session holding the write lock while it takes three
    // values.
    run("INSERT INTO T VALUES (1)");
    for (int i = 0; i < 3; ++i)
        seen.insert(scalar("SELECT SINGLE.NEXTVAL FROM DUAL"));
    run("ROLLBACK");
    // Each value the other session takes after the rollback must still be new.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(seen.insert(scalarOf(*other, "SELECT SINGLE.NEXTVAL FROM DUAL")).second);

    // The high-water mark on disk is ahead of every value handed out, so a
    // session opened later, in any process, starts past them.
    long long last = std::stoll(lastNumber("SINGLE"));
    // Every SINGLE value from the rollback phase, from either session, must be below LAST_NUMBER.
    for (const std::string& value : seen)
        EXPECT_LT(std::stoll(value), last);
}

// Builds the demo database from demo.sql under the source data folder with its own passwords. It
// then checks that EMP_SEQ is ready: MAX_VALUE 9999, next value 8000, and no employee number at or
// above it, so the first insert through it cannot collide.
TEST_F(SequenceTest, DemoDatabaseHasASequenceForNewEmployees) {
    fs::path demoFolder = folder / "demo";
    fs::create_directories(demoFolder);
    LocalDatabaseOptions options;
    options.path = (demoFolder / "demo.db").string();
    options.initialPasswords = {{"SYS", "a"}, {"SYSTEM", "b"}, {"SCOTT", "c"}};
    options.demoScript = (fs::path(test::sourceDataFolder().toStdString()) / "Datos" / "demo.sql").string();
    createDemoDatabase(options);
    auto demo = connect({"SCOTT", "c", options.path, oracle::ConnectAs::Normal});
    EXPECT_EQ(rowsOf(*demo, "SELECT SEQUENCE_NAME, MAX_VALUE, LAST_NUMBER FROM USER_SEQUENCES"),
              (Rows{{"EMP_SEQ", "9999", "8000"}}));
    EXPECT_EQ(scalarOf(*demo, "SELECT COUNT(*) FROM EMP WHERE EMPNO >= 8000"), "0");
    run(*demo, "INSERT INTO EMP (EMPNO, ENAME, DEPTNO) VALUES (EMP_SEQ.NEXTVAL, 'NUEVO', 10)");
    // The first NEXTVAL equals the LAST_NUMBER the demo set, 8000.
    EXPECT_EQ(scalarOf(*demo, "SELECT EMPNO FROM EMP WHERE ENAME = 'NUEVO'"), "8000");
}

// In-memory databases one after another, each with a sequence of the same
// object number: each starts at the sequence's first value, whatever another
// database that lived at the same address had reserved.
TEST(SequenceValuesTest, EachInMemoryDatabaseStartsWithNothingReserved) {
    // Five rounds, each with a fresh :memory: database whose sequence has object number 1.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // Creates only the SYS.SEQ$ table that writeSequenceSettings fills, keyed by object
        // number.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE \"SYS.SEQ$\" (OBJ_ID INTEGER PRIMARY KEY, MIN_VALUE, MAX_VALUE,"
                               " INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Default settings for object 1, so its first value is 1.
        writeSequenceSettings(db, 1, SequenceSettings{});
        registerSequenceFunctions(db);
        sqlite3_stmt* next = nullptr;
        // newSequenceGroup is called again in every round, and the call asks for object 1 under
        // the name S.
        const std::string sql = "SELECT ORA_SEQ_VALUE(1, 'S', " + std::to_string(newSequenceGroup()) + ", 1)";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &next, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(next), SQLITE_ROW) << sqlite3_errmsg(db);
        // Every round must begin at 1, not after values an earlier round reserved.
        EXPECT_EQ(sqlite3_column_int64(next, 0), 1);
        sqlite3_finalize(next);
        // The statement is finalized first, since sqlite3_close returns SQLITE_BUSY while a
        // prepared statement is still open.
        sqlite3_close(db);
    }
}

}  // namespace
}  // namespace orv::localdb
