// The access layer run against both drivers from one table of cases: the
// local database directly, and the OCI driver through the client-library
// double answering from a local database of its own. Each case writes a
// transcript of what it saw; both drivers must write the same one, and the
// cases check what matters in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client_double_setup.h"
#include "localdb/session/local_database.h"
#include "oci/driver_options.h"
#include "oci/oci_connection.h"
#include "oracle/data_set.h"
#include "oracle/dbms_job.h"
#include "oracle/query.h"
#include "oracle/script.h"
#include "oracle/session.h"

namespace orv::oci {
namespace {

namespace fs = std::filesystem;
using oracle::BindVariable;
using oracle::ConnectAs;
using oracle::DataSet;
using oracle::OracleError;
using oracle::Query;
using oracle::Script;
using oracle::Session;

using Transcript = std::vector<std::string>;

// Logon target of the OCI session; SetUp points the client double at its own database file to
// answer it.
const char* const kConnectString = "dbhost:1521/ORCLPDB1";

// Fixture with two sessions: local opens a database file directly, and oci goes through the client
// double to a separate file, so the two never share data.
class BothDriversTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two random numbers in the folder name keep concurrent runs from sharing a folder.
        std::random_device random;
        folder =
            fs::temp_directory_path() / ("orvane-oci-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(folder);
        localdb::LocalDatabaseOptions options;
        // Passwords the databases get for SYS and SYSTEM, which the logOn defaults and the SYSDBA
        // tests use.
        options.initialPasswords = {{"SYS", "clave_sys"}, {"SYSTEM", "clave_system"}};
        options.busyTimeoutMs = 200;
        // These options are set as the default before any database is opened in the test.
        localdb::setDefaultDatabase(options);
        testing::clientDouble().setDatabase((folder / "servidor.odb").c_str());
        // Driver options go back to the defaults here and in TearDown, so a test that changes
        // fetchArraySize or lobTextLimit does not affect later tests.
        setDriverOptions(DriverOptions{});
    }
    void TearDown() override {
        local.logOff();
        oci.logOff();
        setDriverOptions(DriverOptions{});
        // remove_all is given an error_code so that a failed removal does not throw inside
        // TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // throughOci picks the connect string or the local file; by default the user is SYSTEM with
    // its seeded password and a Normal role.
    void logOn(Session& s, bool throughOci, const std::string& user = "system",
               const std::string& password = "clave_system", ConnectAs role = ConnectAs::Normal) {
        s.setLogonUsername(user);
        s.setLogonPassword(password);
        s.setConnectAs(role);
        s.setLogonDatabase(throughOci ? kConnectString : (folder / "local.odb").string());
        s.logOn();
    }
    void logOnBoth() {
        logOn(local, false);
        logOn(oci, true);
    }

    // Runs a case on both drivers and returns the transcript, failing when
    // the drivers disagree.
    Transcript onBoth(const std::function<Transcript(Session&)>& run) {
        // Local runs first and OCI second, each against its own database, so a case can create the
        // same tables on both; the OCI transcript is returned.
        Transcript fromLocal = run(local);
        Transcript fromOci = run(oci);
        EXPECT_EQ(fromLocal, fromOci) << "the drivers disagree";
        return fromOci;
    }

    // Any error the script reports is recorded as a non-fatal failure that carries the script's
    // message.
    static void runScript(Session& s, const std::vector<std::string>& lines) {
        Script script(&s);
        script.lines() = lines;
        script.setOnError([](Script& sc) { ADD_FAILURE() << sc.errorMessage(); });
        script.execute();
    }

    // The first line is the header, NAME:type for each column with the type enum as an integer (a
    // BLOB column reads "B:6"), and then one line per row, with columns joined by '|' and NULL
    // written as "<null>".
    static Transcript rowsOf(Session& s, const std::string& sql) {
        DataSet data(&s);
        data.setSql(sql);
        data.open();
        Transcript out;
        std::string header;
        for (int i = 0; i < data.fieldCount(); ++i)
            header += (i ? "|" : "") + data.field(i).name() + ":" +
                      std::to_string(static_cast<int>(data.field(i).type()));
        out.push_back(header);
        for (data.first(); !data.eof(); data.next()) {
            std::string row;
            for (int i = 0; i < data.fieldCount(); ++i)
                row +=
                    (i ? "|" : "") + (data.field(i).isNull() ? std::string("<null>") : data.field(i).text());
            out.push_back(row);
        }
        return out;
    }

    fs::path folder;
    Session local;
    Session oci;
};

TEST_F(BothDriversTest, WrongPasswordIsOra01017WithTheSameText) {
    std::vector<std::string> messages;
    // Each driver gets a fresh Session, so a failed logon cannot leave state behind for the next
    // one.
    for (bool throughOci : {false, true}) {
        Session s;
        try {
            logOn(s, throughOci, "system", "mala");
            // ADD_FAILURE lets the loop go on to the second driver, so both messages are still
            // collected.
            ADD_FAILURE() << "no error";
        } catch (const OracleError& e) {
            EXPECT_EQ(e.code(), 1017);
            messages.push_back(e.message());
        }
        EXPECT_FALSE(s.connected());
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_EQ(messages[1], "ORA-01017: invalid username/password; logon denied");
}

TEST_F(BothDriversTest, SysDbaLogsOnAsSys) {
    logOn(local, false, "sys", "clave_sys", ConnectAs::SysDba);
    logOn(oci, true, "sys", "clave_sys", ConnectAs::SysDba);
    EXPECT_EQ(local.connectedUser(), "SYS");
    EXPECT_EQ(oci.connectedUser(), "SYS");
    // Only the OCI session's connection is asked for its role, which must still be SysDba.
    EXPECT_EQ(oci.connection().connectAs(), ConnectAs::SysDba);
}

TEST_F(BothDriversTest, AnExpiredPasswordIsChangedWhenANewOneIsGiven) {
    // The first OCI logon is what creates the client double's database, which must exist before
    // its password can be expired.
    logOn(oci, true);  // creates the database
    oci.logOff();
    // The OCI side is expired through the client double and the local side with ALTER USER as SYS.
    testing::clientDouble().expirePassword("SYSTEM");
    logOn(local, false, "sys", "clave_sys", ConnectAs::SysDba);
    runScript(local, {"ALTER USER SYSTEM PASSWORD EXPIRE;"});
    local.logOff();
    for (bool throughOci : {false, true}) {
        SCOPED_TRACE(throughOci ? "OCI" : "local");
        Session& s = throughOci ? oci : local;
        try {
            logOn(s, throughOci);
            ADD_FAILURE() << "no error without a new password";
        } catch (const OracleError& e) {
            // 28001 is the expired-password error, raised when logOn gives no new password.
            EXPECT_EQ(e.code(), 28001);
        }
        // Logging on again with the new password must change it, and the session keeps it as its
        // logon password.
        s.logOnWithNewPassword("nueva_clave");
        EXPECT_EQ(s.connectedUser(), "SYSTEM");
        EXPECT_EQ(s.logonPassword(), "nueva_clave");
        s.logOff();
        // A plain logon with the new password must now succeed, which proves the change was
        // stored.
        logOn(s, throughOci, "system", "nueva_clave");
        EXPECT_TRUE(s.connected());
    }
}

TEST_F(BothDriversTest, ServerOutputIsReadWholeAcrossRoundTrips) {
    logOnBoth();
    // The counts cover no lines, one, exactly one round trip, and several with a partial last one.
    for (int count : {0, 1, 100, 250}) {  // OCI reads a hundred lines a round trip
        SCOPED_TRACE(count);
        Transcript printed = onBoth([&](Session& s) {
            Script script(&s);
            script.lines() = {"SET SERVEROUTPUT ON",
                              "BEGIN",
                              "  FOR i IN 1 .. " + std::to_string(count) + " LOOP",
                              "    DBMS_OUTPUT.PUT_LINE('linea ' || i);",
                              "  END LOOP;",
                              "END;",
                              "/"};
            script.execute();
            Transcript out;
            for (const std::string& line : script.output())
                if (line.rfind("linea ", 0) == 0) out.push_back(line);
            return out;
        });
        ASSERT_EQ(printed.size(), static_cast<std::size_t>(count));
        if (count > 0) {
            EXPECT_EQ(printed.back(), "linea " + std::to_string(count));
        }
    }
}

TEST_F(BothDriversTest, EveryTypeWithNullsReadsTheSame) {
    logOnBoth();
    Transcript t = onBoth([](Session& s) {
        runScript(s, {"CREATE TABLE tipos (n NUMBER(8,2), v VARCHAR2(20), c CHAR(3), d DATE, ts TIMESTAMP,",
                      "  cl CLOB, r RAW(4), l LONG, nv NVARCHAR2(10));",
                      "INSERT INTO tipos VALUES (1234.5, 'año ñandú', 'ab', TO_DATE('2024-02-29 13:45:00', "
                      "'YYYY-MM-DD HH24:MI:SS'),",
                      "  TO_TIMESTAMP('2024-02-29 13:45:01.250', 'YYYY-MM-DD HH24:MI:SS.FF'), 'texto largo', "
                      "HEXTORAW('0A0B'), 'largo', 'ñ');",
                      "INSERT INTO tipos (n) VALUES (NULL);"});
        // The ROWID is selected as the last column so that the cut below removes exactly it, from
        // the header as well as from each row.
        Transcript out = rowsOf(s, "SELECT t.*, ROWIDTOCHAR(ROWID) AS rid FROM tipos t ORDER BY n");
        for (std::string& row : out)
            row = row.substr(0, row.rfind('|'));  // the ROWID differs between databases
        return out;
    });
    // Header plus two rows; ascending ORDER BY puts the NULL row last.
    ASSERT_EQ(t.size(), 3u);
    // CHAR(3) pads 'ab' with one space, which is why the space is part of the match.
    EXPECT_NE(t[1].find("1234.5|año ñandú|ab "), std::string::npos) << t[1];
    EXPECT_NE(t[1].find("|29-FEB-24|"), std::string::npos) << t[1];
    // After the ROWID is cut, all nine table columns of the second row must read as NULL.
    EXPECT_EQ(t[2], "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
}

TEST_F(BothDriversTest, BlobsShowTheirSizeThroughOci) {
    logOn(oci, true);
    runScript(oci, {"CREATE TABLE bl (b BLOB);", "INSERT INTO bl VALUES (HEXTORAW('CAFE01'));",
                    "INSERT INTO bl VALUES (NULL);"});
    // Through OCI a BLOB cell reads as its size, here the three bytes of CAFE01.
    EXPECT_EQ(rowsOf(oci, "SELECT b FROM bl"), (Transcript{"B:6", "(BLOB, 3 bytes)", "<null>"}));
}

TEST_F(BothDriversTest, BindsAndOutValuesOfABlock) {
    logOnBoth();
    Transcript t = onBoth([](Session& s) {
        Transcript out;
        Query q(&s);
        q.setSql("SELECT :A + 1 AS SUMA, :B || '!' AS TEXTO FROM dual");
        q.declareVariable("A", BindVariable::Type::Integer);
        // Declared as "b" and set as "B", so names must match whatever their case.
        q.declareVariable("b", BindVariable::Type::String);
        // 41 + 1 gives 42 in SUMA.
        q.setVariable("A", 41LL);
        q.setVariable("B", std::string("hola"));
        q.execute();
        out.push_back(q.field("SUMA") + "," + q.field("TEXTO"));
        DataSet block(&s);
        block.setSql("BEGIN\n  :N := :N * 2;\n  :S := 'ñ-' || :S;\n  :VACIO := NULL;\nEND;");
        block.declareVariable("N", BindVariable::Type::Integer);
        block.declareVariable("S", BindVariable::Type::String);
        block.declareVariable("VACIO", BindVariable::Type::String);
        // Declared but absent from the block; it must not cause an error.
        block.declareVariable("SIN_USAR", BindVariable::Type::String);
        // N is declared Integer but given as text, and 21 * 2 reads back as 42.
        block.setVariable("N", std::string("21"));
        block.setVariable("S", std::string("x"));
        // The block overwrites "algo" with NULL, which must read back as no value and so "<null>".
        block.setVariable("VACIO", std::string("algo"));
        block.open();
        out.push_back(block.getVariable("N").value_or("<null>") + "," +
                      block.getVariable("S").value_or("<null>") + "," +
                      block.getVariable("VACIO").value_or("<null>"));
        return out;
    });
    EXPECT_EQ(t, (Transcript{"42,hola!", "42,ñ-x,<null>"}));
}

TEST_F(BothDriversTest, ScriptOutputWithDbmsOutputErrorsAndCompileWarnings) {
    logOnBoth();
    Transcript t = onBoth([](Session& s) {
        Script script(&s);
        script.lines() = {"SET SERVEROUTPUT ON",
                          "BEGIN",
                          "  DBMS_OUTPUT.PUT_LINE('uno');",
                          "  DBMS_OUTPUT.PUT_LINE('dos');",
                          "END;",
                          "/",
                          "SELECT *",
                          "  FROM no_existe;",
                          "CREATE PROCEDURE roto AS",
                          "BEGIN",
                          "  x := ;",
                          "END;",
                          "/"};
        Transcript errors;
        script.setOnError([&](Script& sc) {
            // Each error is recorded as first line : error line : message.
            errors.push_back(std::to_string(sc.errorFirstLine()) + ":" + std::to_string(sc.errorLine()) +
                             ":" + sc.errorMessage());
        });
        script.execute();
        Transcript out = script.output();
        out.insert(out.end(), errors.begin(), errors.end());
        return out;
    });
    auto has = [&](const std::string& line) { return std::find(t.begin(), t.end(), line) != t.end(); };
    EXPECT_TRUE(has("uno") && has("dos"));
    // 6 and 7 are the indexes, counted from 0, of "SELECT *" and of the FROM line naming the
    // missing table.
    EXPECT_TRUE(has("6:7:ORA-00942: table or view does not exist")) << ::testing::PrintToString(t);
    // The broken procedure is still created, and the script reports that with this warning and not
    // as an error.
    EXPECT_TRUE(has("Advertencia: Procedimiento creado con errores de compilación."))
        << ::testing::PrintToString(t);
}

TEST_F(BothDriversTest, ErrorLineOfAMultiLineStatement) {
    logOnBoth();
    Transcript t = onBoth([](Session& s) {
        DataSet data(&s);
        data.setSql(
            "SELECT empno,\n       ename,\n       no_columna\n  FROM (SELECT 1 empno, 'x' ename FROM dual)");
        try {
            data.open();
            return Transcript{"sin error"};
        } catch (const OracleError& e) {
            return Transcript{std::to_string(e.code()), std::to_string(data.errorLine())};
        }
    });
    EXPECT_EQ(t, (Transcript{"904", "3"}));
}

TEST_F(BothDriversTest, CommitRollbackAndSavepoints) {
    logOnBoth();
    Transcript t = onBoth([](Session& s) {
        runScript(s, {"CREATE TABLE sp (n NUMBER);"});
        std::vector<BindVariable> none;
        // The statements go straight to the connection with no binds, so the Session calls alone
        // decide what is kept.
        s.connection().execute("INSERT INTO sp VALUES (1)", none);
        s.savepoint("A");
        s.connection().execute("INSERT INTO sp VALUES (2)", none);
        s.rollbackToSavepoint("A");
        s.commit();
        s.connection().execute("INSERT INTO sp VALUES (3)", none);
        s.rollback();
        return rowsOf(s, "SELECT n FROM sp ORDER BY n");
    });
    ASSERT_EQ(t.size(), 2u);
    // Trace: 1 is inserted, savepoint A, 2 is inserted and rolled back to A, the commit keeps 1,
    // and 3 is rolled back, so only 1 is left.
    EXPECT_EQ(t[1], "1");
}

TEST_F(BothDriversTest, PostedRowsAreWrittenByRowId) {
    logOnBoth();
    Transcript t = onBoth([](Session& s) {
        runScript(s,
                  {"CREATE TABLE post (id NUMBER PRIMARY KEY, nombre VARCHAR2(10));",
                   "INSERT INTO post VALUES (1, 'uno');", "INSERT INTO post VALUES (2, 'dos');", "COMMIT;"});
        DataSet data(&s);
        // ROWID is selected first so that the posted changes can find their rows by it, and
        // setUpdatingTable names the table they are written to.
        data.setSql("SELECT t.ROWID, t.* FROM post t ORDER BY id");
        data.setUpdatingTable("post");
        data.open();
        // next moves to id 2, which gets the update; first goes back to id 1, which is then
        // deleted.
        data.next();
        data.postUpdate({{"NOMBRE", std::string("DOS")}});
        data.first();
        data.postDelete();
        return rowsOf(s, "SELECT id, nombre FROM post ORDER BY id");
    });
    // The header line is taken as it came; only the single remaining row is checked.
    EXPECT_EQ(t, (Transcript{t[0], "2|DOS"}));
}

TEST_F(BothDriversTest, JobsThroughDbmsJobWithADateBind) {
    logOnBoth();
    Transcript t = onBoth([](Session& s) {
        oracle::DbmsJob jobs(s);
        // The next date is given as text, which the test name says goes to the server as a date
        // bind.
        long long job = jobs.submit("NULL;", "2030-06-15 08:30:00", "SYSDATE + 1", false);
        s.commit();
        Transcript out = rowsOf(s,
                                "SELECT what, TO_CHAR(next_date, 'YYYY-MM-DD HH24:MI:SS') AS next_date, "
                                "interval FROM user_jobs WHERE job = " +
                                    std::to_string(job));
        // The job is removed and committed, so no job is left behind after the case.
        jobs.remove(job);
        s.commit();
        return out;
    });
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1], "NULL;|2030-06-15 08:30:00|SYSDATE + 1");
}

TEST_F(BothDriversTest, FetchBoundariesAroundTheArraySize) {
    DriverOptions options;
    options.fetchArraySize = 4;
    setDriverOptions(options);
    logOnBoth();
    // With 4 rows a fetch, the counts cover empty, short, exact, one over and more than two
    // batches.
    for (int rows : {0, 1, 3, 4, 5, 9}) {
        SCOPED_TRACE(rows);
        Transcript t = onBoth([rows](Session& s) {
            return rowsOf(s, rows == 0
                                 ? std::string("SELECT 1 AS n FROM dual WHERE 1 = 0")
                                 : "SELECT LEVEL AS n FROM dual CONNECT BY LEVEL <= " + std::to_string(rows));
        });
        // One line per row plus the header.
        ASSERT_EQ(t.size(), static_cast<std::size_t>(rows) + 1);
        if (rows > 0) {
            EXPECT_EQ(t.back(), std::to_string(rows));
        }
    }
}

// What a streamed query hands over, in the transcript shape of rowsOf().
class TranscriptSink : public oracle::RowSink {
  public:
    // Builds the same header shape as rowsOf(), so the two transcripts compare directly.
    void start(const std::vector<oracle::FieldInfo>& fields) override {
        std::string header;
        for (std::size_t i = 0; i < fields.size(); ++i)
            header +=
                (i ? "|" : "") + fields[i].name + ":" + std::to_string(static_cast<int>(fields[i].type));
        lines.push_back(header);
    }
    // Rows are written as they arrive, with the same '|' joins and "<null>" marker as rowsOf().
    void row(const oracle::RowBuffer& row) override {
        std::string line;
        for (int i = 0; i < row.size(); ++i)
            line += (i ? "|" : "") + (row.isNull(i) ? std::string("<null>") : std::string(row.text(i)));
        lines.push_back(line);
    }
    Transcript lines;
};

TEST_F(BothDriversTest, StreamedRowsAreTheRowsAQueryHolds) {
    DriverOptions options;
    options.fetchArraySize = 4;
    setDriverOptions(options);
    logOnBoth();
    // DECODE makes every third texto NULL, and the date column grows by one day a row across the
    // end of February.
    const std::string query =
        "SELECT LEVEL AS n, DECODE(MOD(LEVEL, 3), 0, NULL, 'fila ' || LEVEL) AS texto,"
        " DATE '2024-02-28' + LEVEL AS dia FROM dual CONNECT BY LEVEL <= 9";
    Transcript t = onBoth([&query](Session& s) {
        DataSet data(&s);
        data.setSql(query);
        TranscriptSink sink;
        data.openStreaming(sink);
        // The streamed lines must equal an ordinary open of the same query on the same session.
        EXPECT_EQ(sink.lines, rowsOf(s, query));
        EXPECT_EQ(data.lastResult().rowsProcessed, 9);
        // A streaming open keeps no result set; rows reach only the sink.
        EXPECT_EQ(data.resultSet(), nullptr);
        return sink.lines;
    });
    // Nine rows plus the header.
    EXPECT_EQ(t.size(), 10u);

    // A fetch that fails part way has handed over the rows before the
    // failing one, and the session goes on.
    const std::string failing =
        "SELECT TO_NUMBER(CASE WHEN LEVEL = 6 THEN 'x' ELSE '1' END) AS n FROM dual CONNECT BY LEVEL <= 9";
    onBoth([this, &failing](Session& s) {
        DataSet data(&s);
        data.setSql(failing);
        TranscriptSink sink;
        try {
            data.openStreaming(sink);
            ADD_FAILURE() << "the fetch did not fail";
        } catch (const OracleError& e) {
            // 1722 is the invalid-number error that the sixth row raises.
            EXPECT_EQ(e.code(), 1722);
        }
        // The local engine has handed over the header and the 5 rows before
        // the failing one (the client double fails such a query when it runs).
        if (&s == &local) EXPECT_EQ(sink.lines.size(), 6u);
        // A new query after the failure must still work on the same session.
        EXPECT_EQ(rowsOf(s, "SELECT 7 AS n FROM dual").at(1), "7");
        return Transcript{};
    });
}

TEST_F(BothDriversTest, ClobTextStopsAtTheLimit) {
    DriverOptions options;
    options.lobTextLimit = 5;
    setDriverOptions(options);
    logOn(oci, true);
    runScript(oci, {"CREATE TABLE lob (c CLOB);", "INSERT INTO lob VALUES ('0123456789');"});
    // A limit of 5 cuts the ten-character CLOB to its first five characters.
    EXPECT_EQ(rowsOf(oci, "SELECT c FROM lob").at(1), "01234");
}

TEST_F(BothDriversTest, CancelBreaksALongFetchAndTheSessionGoesOn) {
    logOn(oci, true);
    auto& connection = dynamic_cast<OciConnection&>(oci.connection());
    // The double holds the next fetch until it is cancelled, so the worker's query is stuck
    // mid-fetch.
    testing::clientDouble().blockNextFetch();
    std::optional<int> code;
    // The worker runs the query; code stays empty if no error arrives.
    std::thread worker([&] {
        try {
            rowsOf(oci, "SELECT LEVEL FROM dual CONNECT BY LEVEL <= 1000");
        } catch (const OracleError& e) {
            code = e.code();
        }
    });
    // Waiting until the fetch is blocked makes the cancel land during the fetch and not before it.
    testing::clientDouble().waitUntilBlocked();
    connection.cancel();
    worker.join();
    // 1013 is the user-requested cancel, and it must surface in the worker.
    EXPECT_EQ(code, 1013);
    // The same session must answer a new query after the cancel.
    EXPECT_EQ(rowsOf(oci, "SELECT 1 AS uno FROM dual").at(1), "1");
}

TEST_F(BothDriversTest, LoggingOffReleasesEveryHandle) {
    logOn(oci, true);  // the process's environment handle stays
    oci.logOff();
    // Counted after a first logon and logoff, so handles that outlive logoff are already included.
    const int before = testing::clientDouble().liveHandles();
    logOn(oci, true);
    rowsOf(oci, "SELECT * FROM dual");
    oci.logOff();
    // A second logon, query and logoff must leave no more handles than before.
    EXPECT_EQ(testing::clientDouble().liveHandles(), before);
}

TEST_F(BothDriversTest, AServerThatCannotBeReachedFailsTheLogon) {
    oci.setLogonUsername("system");
    oci.setLogonPassword("clave_system");
    // A host the double does not answer, so the logon cannot reach a server.
    oci.setLogonDatabase("sin-escucha:1521/XE");
    try {
        oci.logOn();
        FAIL() << "no error";
    } catch (const OracleError& e) {
        // 12541 is the no-listener error for an unreachable server.
        EXPECT_EQ(e.code(), 12541);
    }
    // The failed logon must leave the session disconnected.
    EXPECT_FALSE(oci.connected());
}

}  // namespace
}  // namespace orv::oci
