/*
 * Tests Script, which runs a list of lines through a Session and collects SQL*Plus-style output,
 * per-command error reports and an exit status. The fixture logs the session on through an opener
 * that hands back a FakeConnection sharing one Log, so each test programs results or errors by
 * statement text and then inspects the statements run, the commits and the rollbacks. Other tests
 * call the formatting helpers feedbackText, formatRows and errorLines directly and check their
 * Spanish client texts. Output piles up across runs unless it is cleared or sent to a sink.
 */
#include "oracle/script.h"

#include <gtest/gtest.h>

#include <optional>

#include "fake_connection.h"
#include "oracle/script_output.h"
#include "oracle/session.h"

namespace orv::oracle {
namespace {

using testing::FakeConnection;
using testing::makeRows;
using testing::queryResult;

// Builds a finished statement result from its kind, command tag and row count; rows default to 0
// for results that process none, such as DDL or PL/SQL.
StatementResult done(StatementResult::Kind kind, std::string command, long long rows = 0) {
    StatementResult result;
    result.kind = kind;
    result.command = std::move(command);
    result.rowsProcessed = rows;
    return result;
}

class ScriptTest : public ::testing::Test {
  protected:
    // The opener has to be set before logOn so the session connects to the fake; the raw pointer
    // is taken before the unique_ptr is returned, so tests can program the connection the session
    // holds.
    void SetUp() override {
        log = std::make_shared<FakeConnection::Log>();
        session.setConnectionOpener([this](const LogonParams&) {
            auto connection = std::make_unique<FakeConnection>(log);
            fake = connection.get();
            return connection;
        });
        session.logOn();
        // Records, at each reported failure, the command's first line, the line of the error and
        // its message.
        script.setOnError([this](Script& s) {
            errors.push_back({s.errorFirstLine(), s.errorLine(), s.errorMessage()});
        });
    }

    // The defaulted equality lets whole vectors of reports be compared at once.
    struct Reported {
        int firstLine;
        int line;
        std::string message;
        bool operator==(const Reported&) const = default;
    };

    std::shared_ptr<FakeConnection::Log> log;
    FakeConnection* fake = nullptr;
    Session session;
    // Declared after session, so the session is constructed first and its address is valid when
    // the script takes it.
    Script script{&session};
    std::vector<Reported> errors;
};

TEST_F(ScriptTest, GoesOnAfterFailingCommandsAndReportsEachOnce) {
    fake->onError("select *\nfrom nada", OracleError::ora(942, "table or view does not exist", 2));
    fake->onError("insert into t values ('x')", OracleError::ora(1722, "invalid number", 1));
    script.lines() = {"create table t (a number);",   // 0
                      "-- the next one fails",        // 1
                      "-- on its second line",        // 2
                      "select *",                     // 3
                      "from nada;",                   // 4
                      "insert into t values ('x');",  // 5
                      "commit;"};                     // 6
    script.execute();
    EXPECT_EQ(log->statements, (std::vector<std::string>{"create table t (a number)", "select *\nfrom nada",
                                                         "insert into t values ('x')", "commit"}));
    EXPECT_EQ(errors, (std::vector<Reported>{{3, 4, "ORA-00942: table or view does not exist"},
                                             {5, 5, "ORA-01722: invalid number"}}));
    EXPECT_EQ(script.errorCount(), 2);
}

// Each command is echoed, then a blank line, its result, and a blank line; PROMPT prints only its
// text, and "set echo on" is only echoed. Number columns come out 10 wide and right-aligned ("
// DEPTNO"), while DNAME takes its declared width of 14.
TEST_F(ScriptTest, OutputHoldsTextRowsFeedbackAndErrors) {
    fake->onResult(
        "select deptno, dname from dept",
        queryResult(makeRows({{"DEPTNO", FieldType::Number, 22}, {"DNAME", FieldType::Varchar2, 14}},
                             {{"10", "ACCOUNTING"}, {"20", "\x01"}})));
    fake->onResult("insert into dept select * from dept2", done(StatementResult::Kind::Dml, "INSERT", 2));
    fake->onError("drop table nada", OracleError::ora(942, "table or view does not exist", 1));
    StatementResult block = done(StatementResult::Kind::PlSql, "PL/SQL");
    // Lines carried in the result's serverOutput are printed between the echo and the feedback,
    // even though no SET SERVEROUTPUT ON is given.
    block.serverOutput = {"hola", "adiós"};
    fake->onResult("begin\n  dbms_output.put_line('hola');\nend;", block);
    script.lines() = {"PROMPT Empezando",
                      "select deptno, dname from dept;",
                      "insert into dept select * from dept2;",
                      "drop table nada;",
                      "begin",
                      "  dbms_output.put_line('hola');",
                      "end;",
                      "/",
                      "set echo on"};
    script.execute();
    EXPECT_EQ(script.output(), (std::vector<std::string>{"Empezando",
                                                         "select deptno, dname from dept",
                                                         "",
                                                         "    DEPTNO DNAME",
                                                         "---------- --------------",
                                                         "        10 ACCOUNTING",
                                                         "        20",
                                                         "",
                                                         "2 filas seleccionadas.",
                                                         "",
                                                         "insert into dept select * from dept2",
                                                         "",
                                                         "2 filas creadas.",
                                                         "",
                                                         "drop table nada",
                                                         "",
                                                         "ERROR en línea 1:",
                                                         "ORA-00942: table or view does not exist",
                                                         "",
                                                         "begin",
                                                         "  dbms_output.put_line('hola');",
                                                         "end;",
                                                         "",
                                                         "hola",
                                                         "adiós",
                                                         "",
                                                         "Procedimiento PL/SQL terminado correctamente.",
                                                         "",
                                                         "set echo on"}));
}

// An empty query prints neither heading nor rows, only the "ninguna fila seleccionada" feedback,
// which has no final period.
TEST_F(ScriptTest, QueryWithoutRowsSaysSo) {
    fake->onResult("select * from emp where 1 = 0",
                   queryResult(makeRows({{"EMPNO", FieldType::Number, 22}}, {})));
    script.lines() = {"select * from emp where 1 = 0;"};
    script.execute();
    EXPECT_EQ(script.output(), (std::vector<std::string>{"select * from emp where 1 = 0", "",
                                                         "ninguna fila seleccionada", ""}));
}

// Without a connection execute throws AccessError before running anything, and the error callback
// is not called.
TEST_F(ScriptTest, NotConnectedRaisesAccessErrorAndRunsNothing) {
    session.logOff();
    script.lines() = {"select 1 from dual;"};
    EXPECT_THROW(script.execute(), AccessError);
    EXPECT_TRUE(errors.empty());
}

// Each run of "PROMPT uno" adds one line, and execute does not reset the output; only clearOutput
// does.
TEST_F(ScriptTest, OutputAccumulatesUntilCleared) {
    script.lines() = {"PROMPT uno"};
    script.execute();
    script.execute();
    EXPECT_EQ(script.output().size(), 2u);
    script.clearOutput();
    EXPECT_TRUE(script.output().empty());
}

// SET SERVEROUTPUT ON enables DBMS_OUTPUT and reads the lines each command
// writes, as SQL*Plus does; OFF stops it; each run starts with it off.
TEST_F(ScriptTest, ServerOutputIsReadAfterEachCommand) {
    // p leaves lines in the fake's server output buffer; they are fetched only while server output
    // is on, so the first run of p shows nothing.
    fake->on("begin p; end;", [&](std::vector<BindVariable>&) {
        fake->serverOutput = {"uno", "dos"};
        return done(StatementResult::Kind::PlSql, "PL/SQL");
    });
    fake->on("begin q; end;", [&](std::vector<BindVariable>&) -> StatementResult {
        fake->serverOutput = {"antes del error"};
        // The error is thrown after writing a line, and the test expects that line to be fetched
        // and printed before the error, which is split at its newline into two lines.
        throw OracleError(20001, "ORA-20001: fallo\nORA-06512: at line 1", 1);
    });
    script.lines() = {"begin p; end;",
                      "/",
                      "set serveroutput on size 5000",
                      "begin p; end;",
                      "/",
                      "begin q; end;",
                      "/",
                      "set serverout off",
                      "begin p; end;",
                      "/"};
    script.execute();
    // SIZE 5000 becomes DBMS_OUTPUT.ENABLE(5000), the abbreviated "set serverout off" becomes
    // DISABLE, and kTakeServerOutput shows where lines were fetched: after each command run with
    // server output on, including the failing one.
    EXPECT_EQ(log->statements,
              (std::vector<std::string>{"begin p; end;", "BEGIN DBMS_OUTPUT.ENABLE(5000); END;", "begin p; end;",
                                        FakeConnection::kTakeServerOutput, "begin q; end;",
                                        FakeConnection::kTakeServerOutput, "BEGIN DBMS_OUTPUT.DISABLE; END;",
                                        "begin p; end;"}));
    EXPECT_EQ(script.output(), (std::vector<std::string>{"begin p; end;",
                                                         "",
                                                         "Procedimiento PL/SQL terminado correctamente.",
                                                         "",
                                                         "set serveroutput on size 5000",
                                                         "begin p; end;",
                                                         "",
                                                         "uno",
                                                         "dos",
                                                         "",
                                                         "Procedimiento PL/SQL terminado correctamente.",
                                                         "",
                                                         "begin q; end;",
                                                         "",
                                                         "antes del error",
                                                         "",
                                                         "ERROR en línea 1:",
                                                         "ORA-20001: fallo",
                                                         "ORA-06512: at line 1",
                                                         "",
                                                         "set serverout off",
                                                         "begin p; end;",
                                                         "",
                                                         "Procedimiento PL/SQL terminado correctamente.",
                                                         ""}));
    // A new run starts with server output off.
    log->statements.clear();
    // A new run does not enable server output, so nothing is fetched after p.
    script.lines() = {"begin p; end;", "/"};
    script.execute();
    EXPECT_EQ(log->statements, (std::vector<std::string>{"begin p; end;"}));
}

// One expected feedback: result kind, command tag, row count and the text it should give.
struct FeedbackCase {
    StatementResult::Kind kind;
    const char* command;
    long long rows;
    const char* text;
};

// The text depends on the kind, tag and rows: one row takes the singular, a SELECT with no rows
// says "ninguna fila seleccionada", while an INSERT of zero rows still says "0 filas creadas.".
TEST(ScriptFeedback, TextsInTheStyleOfTheSpanishClient) {
    using K = StatementResult::Kind;
    const FeedbackCase cases[] = {
        {K::Ddl, "CREATE TABLE", 0, "Tabla creada."},
        {K::Ddl, "ALTER TABLE", 0, "Tabla modificada."},
        {K::Ddl, "DROP TABLE", 0, "Tabla borrada."},
        {K::Ddl, "TRUNCATE TABLE", 0, "Tabla truncada."},
        {K::Ddl, "CREATE INDEX", 0, "Índice creado."},
        {K::Ddl, "CREATE VIEW", 0, "Vista creada."},
        {K::Ddl, "CREATE USER", 0, "Usuario creado."},
        {K::Ddl, "COMMENT", 0, "Comentario creado."},
        {K::Dml, "INSERT", 1, "1 fila creada."},
        {K::Dml, "INSERT", 2, "2 filas creadas."},
        {K::Dml, "INSERT", 0, "0 filas creadas."},
        {K::Dml, "UPDATE", 1, "1 fila actualizada."},
        {K::Dml, "DELETE", 3, "3 filas suprimidas."},
        {K::Query, "SELECT", 1, "1 fila seleccionada."},
        {K::Query, "SELECT", 0, "ninguna fila seleccionada"},
        {K::Transaction, "COMMIT", 0, "Confirmación terminada."},
        {K::Transaction, "ROLLBACK", 0, "Rollback terminado."},
        {K::Transaction, "SAVEPOINT", 0, "Punto de grabación creado."},
        {K::SessionControl, "ALTER SESSION", 0, "Sesión modificada."},
        {K::PlSql, "PL/SQL", 0, "Procedimiento PL/SQL terminado correctamente."},
    };
    for (const FeedbackCase& c : cases) {
        StatementResult result = done(c.kind, c.command, c.rows);
        EXPECT_EQ(feedbackText(result), c.text) << c.command << " " << c.rows;
    }
}

// A compilation warning on a DDL result turns its feedback into the warning text.
TEST(ScriptFeedback, CompilationWarning) {
    StatementResult result = done(StatementResult::Kind::Ddl, "CREATE PROCEDURE");
    result.warning = OracleError::ora(24344, "success with compilation error");
    EXPECT_EQ(feedbackText(result), "Advertencia: Procedimiento creado con errores de compilación.");
}

// A character column is as wide as its declared size and the heading is cut to it: DUMMY with
// width 1 shows as "D" over one dash. With width 0 the whole heading NOMBRE_LARGO shows, and
// twelve dashes under it.
TEST(ScriptRows, CharacterColumnsTakeTheirDeclaredWidthAndCutTheHeading) {
    auto rows = makeRows({{"DUMMY", FieldType::Varchar2, 1}, {"NOMBRE_LARGO", FieldType::Varchar2, 0}},
                         {{"X", "ñandú"}});
    EXPECT_EQ(formatRows(*rows), (std::vector<std::string>{"D NOMBRE_LARGO", "- ------------", "X ñandú"}));
}

TEST(ScriptRows, ErrorWithoutPlace) {
    EXPECT_EQ(errorLines(OracleError::ora(1017, "invalid username/password; logon denied")),
              (std::vector<std::string>{"ERROR:", "ORA-01017: invalid username/password; logon denied"}));
    EXPECT_EQ(errorLines(OracleError(
                  6550, "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'X' must be declared", 1)),
              (std::vector<std::string>{"ERROR en línea 1:", "ORA-06550: line 1, column 7:",
                                        "PLS-00201: identifier 'X' must be declared"}));
}

// EXIT, QUIT and WHENEVER SQLERROR: which commands ran, the status asked
// for, and what was done to pending work. "insert into nada" fails with
// ORA-00942 in every case.
TEST_F(ScriptTest, ExitAndWheneverEndTheScriptAsSqlPlusDoes) {
    // One run: the script lines, the statements expected to reach the connection, the exit status,
    // and how many commits, rollbacks and errors follow.
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> ran;
        std::optional<int> status;
        int commits;
        int rollbacks;
        int errors;
    };
    const std::string bad = "insert into nada values (1);";
    // Plain exit gives status 0 with a commit, failure gives 1, warning gives 2, and sql.sqlcode
    // gives the last error's code, 942; exit stops the lines after it. A later WHENEVER SQLERROR
    // CONTINUE replaces an earlier EXIT, and its ROLLBACK is done on the error. WHENEVER OSERROR
    // does not react to SQL errors.
    const Case cases[] = {
        {{"exit", "select 1 from dual;"}, {}, 0, 1, 0, 0},
        {{"quit failure rollback", "select 1 from dual;"}, {}, 1, 0, 1, 0},
        {{"EXIT 7;"}, {}, 7, 1, 0, 0},
        {{"exit warning commit"}, {}, 2, 1, 0, 0},
        {{bad, "exit sql.sqlcode"}, {"insert into nada values (1)"}, 942, 1, 0, 1},
        {{"whenever sqlerror exit failure rollback", "select 1 from dual;", bad, "select 2 from dual;"},
         {"select 1 from dual", "insert into nada values (1)"}, 1, 0, 1, 1},
        {{"whenever sqlerror exit sql.sqlcode", bad}, {"insert into nada values (1)"}, 942, 1, 0, 1},
        {{"whenever sqlerror exit", "whenever sqlerror continue rollback", bad, "select 2 from dual;"},
         {"insert into nada values (1)", "select 2 from dual"}, std::nullopt, 0, 1, 1},
        {{"whenever oserror exit failure", bad, "select 2 from dual;"},
         {"insert into nada values (1)", "select 2 from dual"}, std::nullopt, 0, 0, 1},
        // SQL*Plus refuses what it cannot read and goes on.
        {{"exit cuando_sea", "whenever sqlerror salir", "select 2 from dual;"}, {"select 2 from dual"},
         std::nullopt, 0, 0, 2},
    };
    // The session and the fake are shared by every case, so the log counters, the reported errors
    // and the programmed failure are set again for each one.
    for (const Case& c : cases) {
        log->statements.clear();
        log->commits = log->rollbacks = 0;
        errors.clear();
        fake->onError("insert into nada values (1)", OracleError::ora(942, "table or view does not exist", 1));
        script.lines() = c.lines;
        script.execute();
        const std::string name = c.lines.front();
        EXPECT_EQ(log->statements, c.ran) << name;
        // exitStatus is empty when a run ends without an EXIT taking effect.
        EXPECT_EQ(script.exitStatus(), c.status) << name;
        EXPECT_EQ(log->commits, c.commits) << name;
        EXPECT_EQ(log->rollbacks, c.rollbacks) << name;
        EXPECT_EQ(script.errorCount(), c.errors) << name;
    }
    // The last case reports the unreadable WHENEVER line quoting the whole line as SQL*Plus does.
    EXPECT_EQ(errors.back().message, "SP2-0734: unknown command beginning \"whenever sqlerror salir\" - rest "
                                     "of line ignored.");
}

// With a sink set, each line goes to the sink as it is made and output() stays empty.
TEST_F(ScriptTest, ASinkTakesTheOutputAsItIsMade) {
    std::vector<std::string> sunk;
    script.setOutputSink([&sunk](std::string line) { sunk.push_back(std::move(line)); });
    script.lines() = {"prompt uno", "prompt dos"};
    script.execute();
    EXPECT_EQ(sunk, (std::vector<std::string>{"uno", "dos"}));
    EXPECT_TRUE(script.output().empty());
}

}  // namespace
}  // namespace orv::oracle
