// The V$ views of a local database: live sessions of every process that has
// the file open, the database and its file, the engine's banner.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "localdb/session/local_database.h"
#include "localdb/session/session_registry.h"
#include "oracle/connection.h"
#include "oracle/oracle_error.h"
#include "scott_database_test.h"

namespace orv::localdb {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Every test starts with a SYS session and a SCOTT session open on the same database file, as the
// expected V$SESSION rows in the first test show.
class DynamicViewsTest : public ScottDatabaseTest {
  protected:
    // The V$ views are for those who may read the dictionary.
    void SetUp() override {
        ScottDatabaseTest::SetUp();
        // The grant is made through the SYS session before any test body runs. SCOTT's queries on
        // the V$ views below depend on it.
        run(*sys, "GRANT SELECT_CATALOG_ROLE TO SCOTT");
    }

  protected:
    static Rows rows(oracle::Connection& connection, const std::string& sql) {
        return rowsOf(connection, sql);
    }
    // Returns the first column of the first row. An empty result gives the marker "<no row>", so a
    // missing row fails an assertion with readable text instead of indexing out of range.
    static std::string value(oracle::Connection& connection, const std::string& sql) {
        Rows result = rows(connection, sql);
        return result.empty() || result[0].empty() ? "<no row>" : result[0][0];
    }

    // Ordering by SID makes the result order stable. The expectations below rely on SYS's SID
    // sorting before SCOTT's.
    Rows sessions(oracle::Connection& connection) {
        return rows(connection, "SELECT USERNAME, STATUS, TYPE FROM V$SESSION ORDER BY SID");
    }
};

TEST_F(DynamicViewsTest, OpenSessionsAppearAndAClosedOneDisappears) {
    // Each session sees itself ACTIVE and the others idle.
    EXPECT_EQ(sessions(*scott), (Rows{{"SYS", "INACTIVE", "USER"}, {"SCOTT", "ACTIVE", "USER"}}));
    EXPECT_EQ(sessions(*sys), (Rows{{"SYS", "ACTIVE", "USER"}, {"SCOTT", "INACTIVE", "USER"}}));

    // A second SCOTT logon raises the SCOTT count seen by SYS from 1 to 2.
    auto second = connectScott();
    EXPECT_EQ(value(*sys, "SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'SCOTT'"), "2");
    // The SID is read before the reset because the connection is gone afterwards.
    const std::string secondSid = value(*second, "SELECT SYS_CONTEXT('USERENV', 'SID') FROM DUAL");
    // Destroying the connection logs the session off. Its row must leave V$SESSION at once, so
    // both the SCOTT count and a lookup by its SID drop.
    second.reset();
    EXPECT_EQ(value(*sys, "SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'SCOTT'"), "1");
    EXPECT_EQ(value(*sys, "SELECT COUNT(*) FROM V$SESSION WHERE SID = " + secondSid), "0");

    // The freed SID goes to the next session, with another SERIAL#.
    const std::string serials = "SELECT COUNT(DISTINCT SERIAL#) FROM V$SESSION";
    // The third session takes secondSid again. With SYS, SCOTT and this one open, three distinct
    // serials show that its SERIAL# differs from every other session's.
    auto third = connectScott();
    EXPECT_EQ(value(*third, "SELECT SYS_CONTEXT('USERENV', 'SID') FROM DUAL"), secondSid);
    EXPECT_EQ(value(*third, serials), "3");
}

// Runs the same self-identification checks on three sessions, two of them SCOTT's, and then
// requires their SIDs to be pairwise distinct.
TEST_F(DynamicViewsTest, SessionIdentifiersAgreeWithTheSessionsRow) {
    auto second = connectScott();
    struct Case {
        const char* name;
        oracle::Connection* connection;
    };
    const Case cases[] = {{"SYS", sys.get()}, {"SCOTT", scott.get()}, {"second SCOTT", second.get()}};
    std::vector<std::string> sids;
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure inside the loop with the case name.
        SCOPED_TRACE(c.name);
        // The usual ways a client finds its own row.
        EXPECT_EQ(value(*c.connection,
                        "SELECT COUNT(*) FROM V$SESSION WHERE AUDSID = USERENV('SESSIONID')"
                        " AND SID = SYS_CONTEXT('USERENV', 'SID') AND STATUS = 'ACTIVE'"),
                  "1");
        EXPECT_EQ(value(*c.connection, "SELECT USERNAME FROM V$SESSION WHERE SID = USERENV('SID')"),
                  c.connection->username());
        // Each session sees only its own row as ACTIVE, so this filter yields the caller's own
        // SID.
        sids.push_back(value(*c.connection, "SELECT SID FROM V$SESSION WHERE STATUS = 'ACTIVE'"));
    }
    EXPECT_NE(sids[0], sids[1]);
    EXPECT_NE(sids[1], sids[2]);
    EXPECT_NE(sids[0], sids[2]);
    // SYS carries Oracle's fixed audit id; other sessions a number of their own.
    EXPECT_EQ(value(*sys, "SELECT USERENV('SESSIONID') FROM DUAL"), "4294967295");
    // The two SCOTT sessions must not share an audit id.
    EXPECT_NE(value(*scott, "SELECT USERENV('SESSIONID') FROM DUAL"),
              value(*second, "SELECT USERENV('SESSIONID') FROM DUAL"));
}

TEST_F(DynamicViewsTest, SessionRowFollowsTheCurrentSchemaAndJoinsItsProcess) {
    // After the switch, SCHEMANAME and SCHEMA# report SYS and its number 0, while USERNAME stays
    // SCOTT.
    run(*scott, "ALTER SESSION SET CURRENT_SCHEMA = SYS");
    EXPECT_EQ(rows(*scott, "SELECT USERNAME, SCHEMANAME, SCHEMA# FROM V$SESSION WHERE STATUS = 'ACTIVE'"),
              (Rows{{"SCOTT", "SYS", "0"}}));
    // Every session has its server process, with the OS process id.
    EXPECT_EQ(rows(*sys,
                   "SELECT COUNT(*), COUNT(DISTINCT p.PID) FROM V$SESSION s JOIN V$PROCESS p"
                   " ON p.ADDR = s.PADDR WHERE p.SPID = s.PROCESS AND s.PROCESS = '" +
                       std::to_string(::getpid()) + "'"),
              (Rows{{"2", "2"}}));
    // Both fixture sessions live in this test process, so the join above finds 2 rows with PROCESS
    // and SPID equal to getpid() and 2 distinct PIDs. Of the process rows, exactly one is expected
    // to report PGA memory in use.
    EXPECT_EQ(value(*sys, "SELECT COUNT(*) FROM V$PROCESS WHERE PGA_USED_MEM > 0"), "1");
    // Who and where, as the client machine gives them.
    EXPECT_EQ(value(*sys,
                    "SELECT COUNT(*) FROM V$SESSION WHERE OSUSER = SYS_CONTEXT('USERENV', 'OS_USER')"
                    " AND MACHINE = SYS_CONTEXT('USERENV', 'HOST') AND TERMINAL = USERENV('TERMINAL')"),
              "2");
}

// A session held by another process shows until that process ends without
// logging off; the first look afterwards removes its row.
TEST_F(DynamicViewsTest, SessionsOfAnotherProcessShowWhileItRunsAndGoWhenItDies) {
    // The toParent pipe carries the child's SID up as a fixed 32-byte block. The toChild pipe
    // carries one byte that lets the child go on and exit.
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // This is the child branch. It closes the pipe ends it does not use, logs on as SCOTT, reports
    // its SID and then waits.
    if (child == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        // "0" is what the parent receives when logon throws. The ASSERT_STRNE below then fails the
        // test instead of the parent waiting forever.
        char sid[32] = "0";
        try {
            auto session = connect({"SCOTT", "tiger", path, oracle::ConnectAs::Normal});
            const std::string text = value(*session, "SELECT SYS_CONTEXT('USERENV', 'SID') FROM DUAL");
            // snprintf truncates the text to at most 31 characters and always terminates it. The
            // whole 32-byte buffer is written, so the parent's read of sizeof sid gets exactly
            // that many bytes.
            std::snprintf(sid, sizeof sid, "%s", text.c_str());
            (void)!::write(toParent[1], sid, sizeof sid);
            // The child blocks here with its session open until the parent has checked the row.
            char go;
            (void)!::read(toChild[0], &go, 1);
            // release gives up ownership without destroying the connection. No destructor runs, so
            // no logoff happens before _exit.
            session.release();  // the process dies holding the session
        } catch (...) {
            (void)!::write(toParent[1], sid, sizeof sid);
        }
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    char sid[32] = {};
    // A short read means the child did not send its block, and the test stops.
    ASSERT_EQ(::read(toParent[0], sid, sizeof sid), static_cast<ssize_t>(sizeof sid));
    ASSERT_STRNE(sid, "0");
    const std::string query = std::string("SELECT USERNAME, PROCESS FROM V$SESSION WHERE SID = ") + sid;
    // While the child runs, its session row shows SCOTT with PROCESS equal to the child's pid.
    EXPECT_EQ(rows(*sys, query), (Rows{{"SCOTT", std::to_string(child)}}));

    // waitpid reaps the child, so the process has surely ended before the next query runs.
    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(toParent[0]);
    ::close(toChild[1]);
    // This query is the first look after the death, and it must already leave out the row.
    EXPECT_EQ(rows(*sys, query), Rows{});
    // The row is gone from the registry itself, not only from the view.
    for (const SessionRecord& record : SessionRegistry(fs::canonical(path).string()).liveSessions())
        EXPECT_NE(record.processId, child);
    // Only the fixture's own SYS and SCOTT sessions remain.
    EXPECT_EQ(value(*sys, "SELECT COUNT(*) FROM V$SESSION"), "2");
}

// The registry is disposable: whatever became of its file, the next logon
// makes it anew and the database stays open to everyone.
TEST_F(DynamicViewsTest, ADamagedRegistryIsMadeAnewAtTheNextLogon) {
    // The registry's path is derived from the canonical database path. Its current contents are
    // copied so that truncated versions can be written back.
    const std::string registry = SessionRegistry::registryPathFor(fs::canonical(path).string());
    std::string valid;
    {
        std::ifstream in(registry, std::ios::binary);
        valid.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The copy must be longer than 512 bytes so the 200- and 100-byte prefixes below are real
    // truncations.
    ASSERT_GT(valid.size(), 512u);
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // Each write truncates the file first, so the registry holds exactly the given bytes.
    auto overwrite = [&registry](const std::string& bytes) {
        std::ofstream(registry, std::ios::binary | std::ios::trunc) << bytes;
    };
    const Case cases[] = {
        {"garbage", [&] { overwrite(std::string(4096, '\x5a')); }},
        {"truncated", [&] { overwrite(valid.substr(0, 200)); }},
        {"header only", [&] { overwrite(valid.substr(0, 100)); }},
        {"another layout",
         [&] {
             // Replaces the registry with an SQLite database of its own, holding a SESSIONS table
             // of only two columns.
             fs::remove(registry);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(registry.c_str(), &db), SQLITE_OK);
             sqlite3_exec(db, "CREATE TABLE SESSIONS (SID INTEGER PRIMARY KEY, SERIAL INTEGER)", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a folder in its place",
         [&] {
             // Leaves a directory where the registry file was.
             fs::remove(registry);
             fs::create_directory(registry);
         }},
    };
    // The cases run in order on the same path, and each damages whatever the previous iteration's
    // logon rebuilt. `again` goes out of scope at the end of each pass and logs off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        std::unique_ptr<oracle::Connection> again;
        ASSERT_NO_THROW(again = connectScott());
        EXPECT_EQ(value(*again, "SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'SCOTT'"), "1");
        // The fixture's SYS and SCOTT rows are lost with the damaged file and are not brought
        // back. SYS counts only the new session, and SCOTT sees exactly one SCOTT row, its own.
        EXPECT_EQ(value(*sys, "SELECT COUNT(*) FROM V$SESSION"), "1");
    }
}

// A row whose process id now belongs to another process (told by its start
// time) is a dead session's: it goes like any other.
TEST_F(DynamicViewsTest, ARowOfAReusedProcessIdDoesNotSurvive) {
    const std::string file = fs::canonical(path).string();
    const long long self = currentProcessId();
    // A start time of 0 means none could be read, and the test cannot run.
    const long long selfStart = processStartTime(self);
    ASSERT_NE(selfStart, 0) << "the system tells no process start times";
    EXPECT_TRUE(processIsRunning(self, selfStart));
    // A start of 0 matches the running process whatever its real start time. A start one unit off
    // does not match.
    EXPECT_TRUE(processIsRunning(self, 0));
    EXPECT_FALSE(processIsRunning(self, selfStart + 1));

    struct Case {
        long long start;
        bool kept;
    };
    // All three rows name this very process. Only the one with its true start time is kept; one
    // unit earlier or 100 later counts as a reused process id.
    const Case cases[] = {{selfStart, true}, {selfStart - 1, false}, {selfStart + 100, false}};
    for (const Case& c : cases) {
        SessionRecord record;
        record.username = "FANTASMA";
        record.processId = self;
        record.processStart = c.start;
        // Each step builds a fresh SessionRegistry over the same file. The row must therefore be
        // seen across separate objects, and also by the SYS session's V$SESSION.
        const SessionRecord added = SessionRegistry(file).add(record);
        bool found = false;
        for (const SessionRecord& live : SessionRegistry(file).liveSessions())
            found = found || live.sid == added.sid;
        EXPECT_EQ(found, c.kept) << c.start;
        EXPECT_EQ(value(*sys, "SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'FANTASMA'"),
                  c.kept ? "1" : "0");
        // Removing by sid and serial clears the kept row, so the next case starts with no FANTASMA
        // row.
        SessionRegistry(file).remove(added.sid, added.serial);
    }
}

TEST_F(DynamicViewsTest, DatabaseFileAndBannerRows) {
    struct Case {
        std::string query;
        Rows expected;
    };
    const std::string file = fs::canonical(path).string();
    // Every query runs as SCOTT through the role granted in SetUp. DBID and CREATED vary from file
    // to file, so they are checked only by predicates that yield 'Y'.
    const std::vector<Case> cases = {
        {"SELECT NAME, LOG_MODE, OPEN_MODE, CONTROLFILE_TYPE, DATABASE_ROLE, FORCE_LOGGING, FLASHBACK_ON,"
         " CASE WHEN DBID > 0 THEN 'Y' END, CASE WHEN CREATED <= SYSDATE THEN 'Y' END FROM V$DATABASE",
         {{"ORVANE", "NOARCHIVELOG", "READ WRITE", "CURRENT", "PRIMARY", "NO", "NO", "Y", "Y"}}},
        {"SELECT FILE#, NAME, STATUS, ENABLED, CASE WHEN BYTES = BLOCKS * BLOCK_SIZE AND BLOCKS > 0"
         " THEN 'Y' END FROM V$DATAFILE",
         {{"1", file, "SYSTEM", "READ WRITE", "Y"}}},
        {"SELECT STATUS, NAME, IS_RECOVERY_DEST_FILE FROM V$CONTROLFILE", {{"<null>", file, "NO"}}},
        // One release, the same in every place that names it.
        {"SELECT BANNER, BANNER_FULL, BANNER_LEGACY, CON_ID FROM V$VERSION",
         {{"Orvane Local Database 19c Release 19.0.0.0.0 - Production",
           "Orvane Local Database 19c Release 19.0.0.0.0 - Production\nVersion 19.0.0.0.0",
           "Orvane Local Database 19c Release 19.0.0.0.0 - Production", "0"}}},
        {"SELECT PRODUCT, VERSION, VERSION_FULL, STATUS FROM PRODUCT_COMPONENT_VERSION",
         {{"Orvane Local Database 19c", "19.0.0.0.0", "19.0.0.0.0", "Production"}}},
        {"SELECT NAME, TYPE FROM V$FIXED_TABLE WHERE NAME IN ('V$SESSION', 'V$FIXED_TABLE', 'USER_TABLES',"
         " 'V_$SESSION', 'DUAL') ORDER BY NAME",
         {{"USER_TABLES", "VIEW"}, {"V$FIXED_TABLE", "VIEW"}, {"V$SESSION", "VIEW"}}},
        // The SYS views behind the public names, and the session views.
        {"SELECT COUNT(*) FROM SYS.V_$SESSION WHERE USERNAME = 'SCOTT'", {{"1"}}},
        {"SELECT USERNAME, DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE FROM USER_USERS",
         {{"SCOTT", "USERS", "TEMP"}}},
        {"SELECT VALUE FROM NLS_DATABASE_PARAMETERS WHERE PARAMETER = 'NLS_RDBMS_VERSION'", {{"19.0.0.0.0"}}},
        {"SELECT OWNER, OBJECT_TYPE FROM ALL_OBJECTS WHERE OBJECT_NAME = 'V$DATABASE'",
         {{"PUBLIC", "SYNONYM"}}},
    };
    // SCOPED_TRACE puts the failing query into the report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(rows(*scott, c.query), c.expected);
    }
    // One database id, the same for every session and every look.
    const std::string dbid = "SELECT DBID FROM V$DATABASE";
    // DBID must come out the same from the SYS and SCOTT sessions.
    EXPECT_EQ(value(*sys, dbid), value(*scott, dbid));
}

// A file of an earlier release has no V$ views and no DBID: the first logon
// adds them, once.
TEST_F(DynamicViewsTest, ViewsAreAddedAtLogonToADatabaseMadeWithoutThem) {
    // Both sessions are closed before the file is edited directly with SQLite.
    scott.reset();
    sys.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Removes the SYS view V_$SESSION, its public synonym V$SESSION with their dictionary rows,
    // and the stored DBID.
    const char* strip = R"(DROP VIEW "SYS.V_$SESSION";
DELETE FROM "SYS.SYN$" WHERE OBJ_ID IN
  (SELECT OBJ_ID FROM "SYS.OBJ$" WHERE OWNER = 'PUBLIC' AND NAME = 'V$SESSION');
DELETE FROM "SYS.COL$" WHERE OBJ_ID IN (SELECT OBJ_ID FROM "SYS.OBJ$" WHERE OWNER = 'SYS' AND NAME = 'V_$SESSION');
DELETE FROM "SYS.VIEW$" WHERE OBJ_ID IN (SELECT OBJ_ID FROM "SYS.OBJ$" WHERE OWNER = 'SYS' AND NAME = 'V_$SESSION');
DELETE FROM "SYS.OBJ$" WHERE (OWNER = 'PUBLIC' AND NAME = 'V$SESSION') OR (OWNER = 'SYS' AND NAME = 'V_$SESSION');
DELETE FROM "SYS.PROPS$" WHERE NAME = 'DBID';)";
    char* message = nullptr;
    // On failure SQLite's error message is printed. It is freed either way, and sqlite3_free
    // accepts null.
    EXPECT_EQ(sqlite3_exec(db, strip, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);

    // Reconnecting as SYS and then SCOTT is the first logon since the stripping, and it must
    // restore the view, the synonym and a positive DBID.
    sys = connect({"SYS", "sys_pw", path, oracle::ConnectAs::SysDba});
    scott = connectScott();
    EXPECT_EQ(sessions(*scott), (Rows{{"SYS", "INACTIVE", "USER"}, {"SCOTT", "ACTIVE", "USER"}}));
    EXPECT_EQ(value(*scott, "SELECT CASE WHEN DBID > 0 THEN 'Y' END FROM V$DATABASE"), "Y");
    // Exactly two objects are found after two logons, so the views were added once and not
    // repeated.
    EXPECT_EQ(
        value(*sys, "SELECT COUNT(*) FROM DBA_OBJECTS WHERE OBJECT_NAME IN ('V_$SESSION', 'V$SESSION')"),
        "2");
}

}  // namespace
}  // namespace orv::localdb
