/*
 * Runs the built orvane-cli executable as a child process against a fresh demo database for each
 * test, checking its standard output, standard error and exit status. The areas covered are query
 * formats, scripts, commit and rollback at the end, stored code, logon failures, expired passwords
 * at a terminal, DDL and outline text, export files and Ctrl+C. runCli passes the password through
 * ORVANE_PASSWORD and feeds standard input; CliProcess::SetUp creates the database, and scott
 * prepends the database and user options. runCliOnATerminal goes through the script command to
 * give the program a pseudo-terminal, and a few tests call parseCliOptions directly, without a
 * process. Apart from statuses a script's exit or whenever sets, the statuses checked are 0 for
 * success, 1 for statement and file errors, 2 for usage and input errors, and 3 for logon
 * failures.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <signal.h>

#include "cli/cli_options.h"

namespace {

// The -1 is only a default, since both runners fill exitCode. err stays empty for terminal runs,
// whose two streams arrive joined in out.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs orvane-cli with the arguments, a password in the environment (unless
// null) and the given standard input.
CliRun runCli(const QStringList& args, const QByteArray& input = {}, const char* password = "tiger") {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Any ORVANE_PASSWORD inherited by the test is removed first, so a null password really means
    // none, as SetUp's --create-demo and the command-line password test need.
    env.remove(QStringLiteral("ORVANE_PASSWORD"));
    if (password) env.insert(QStringLiteral("ORVANE_PASSWORD"), QString::fromUtf8(password));
    process.setProcessEnvironment(env);
    // ORVANE_CLI_PATH must be a string literal, since it sits inside QStringLiteral; it names the
    // executable under test.
    process.start(QStringLiteral(ORVANE_CLI_PATH), args);
    EXPECT_TRUE(process.waitForStarted());
    // Input is written in full and the channel is then closed, so a program reading a script from
    // standard input sees its end; with empty input it sees the end at once.
    process.write(input);
    process.closeWriteChannel();
    // Each run has a two-minute limit; a timeout only fails this expectation, and whatever was
    // read is still returned.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class CliProcess : public ::testing::Test {
  protected:
    // Every test starts from its own demo database in a temporary directory, created with no
    // password in the environment. A failure stops the test before its body runs.
    void SetUp() override {
        database_ = dir_.filePath(QStringLiteral("prueba.odb"));
        CliRun created = runCli({QStringLiteral("--create-demo"), database_}, {}, nullptr);
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }

    // The prepends run in reverse, so the final order is -d, database, -u, scott, then the test's
    // own arguments.
    CliRun scott(QStringList args, const QByteArray& input = {}) {
        args.prepend(QStringLiteral("scott"));
        args.prepend(QStringLiteral("-u"));
        args.prepend(database_);
        args.prepend(QStringLiteral("-d"));
        return runCli(args, input);
    }

    // QTemporaryDir removes itself and its contents when the fixture is destroyed, taking the
    // database with it.
    QTemporaryDir dir_;
    QString database_;
};

// Each row probes one quoting rule: a comma, double quotes, a newline, a null and a tab.
TEST_F(CliProcess, PrintsQueryRowsInEachFormatWithAwkwardValues) {
    CliRun setup = scott({QStringLiteral("--script"), QStringLiteral("-e"),
                          QStringLiteral("create table raras (id number, texto varchar2(40));\n"
                                         "insert into raras values (1, 'a,b');\n"
                                         "insert into raras values (2, 'dijo \"hola\"');\n"
                                         "insert into raras values (3, 'dos' || chr(10) || 'lineas');\n"
                                         "insert into raras values (4, null);\n"
                                         "insert into raras values (5, 'tab' || chr(9) || 'uno');\n"
                                         "commit;\n")});
    ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();

    const QString query = QStringLiteral("select id, texto from raras order by id");
    // CSV ends records with CRLF and quotes a field holding a comma, a quote or a newline,
    // doubling inner quotes: dijo "hola" becomes "dijo ""hola""". A newline stays raw inside the
    // quotes, a tab stays unquoted, and the null in row 4 is an empty field.
    CliRun csv = scott({QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("-e"), query});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_EQ(csv.out,
              QStringLiteral("ID,TEXTO\r\n1,\"a,b\"\r\n2,\"dijo \"\"hola\"\"\"\r\n3,\"dos\nlineas\"\r\n4,\r\n"
                             "5,tab\tuno\r\n"));

    // TSV never quotes and ends lines with LF. A newline or tab inside a value is written as the
    // two-character escape \n or \t, so each record stays on one line.
    CliRun tsv = scott({QStringLiteral("--format"), QStringLiteral("tsv"), QStringLiteral("-e"), query});
    ASSERT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    EXPECT_EQ(tsv.out,
              QStringLiteral("ID\tTEXTO\n1\ta,b\n2\tdijo \"hola\"\n3\tdos\\nlineas\n4\t\n5\ttab\\tuno\n"));

    // Without --format the output is a padded table, for example 10 right-aligned under the
    // six-character DEPTNO header, followed by a row count.
    CliRun table =
        scott({QStringLiteral("-e"), QStringLiteral("select deptno, dname from dept order by deptno;")});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("DEPTNO DNAME"))) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("    10 ACCOUNTING"))) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("4 filas seleccionadas."))) << table.out.toStdString();
}

TEST_F(CliProcess, DatesFollowTheRequestedSessionFormat) {
    // --nls-date-format sets the session's date format, so HIREDATE prints as 1980-12-17.
    CliRun run = scott({QStringLiteral("--format"), QStringLiteral("csv"),
                        QStringLiteral("--nls-date-format"), QStringLiteral("YYYY-MM-DD"),
                        QStringLiteral("-e"), QStringLiteral("select hiredate from emp where empno = 7369")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("HIREDATE\r\n1980-12-17\r\n"));
}

TEST_F(CliProcess, ScriptGoesOnAfterAFailingCommandAndReportsItsLine) {
    CliRun run = scott({QStringLiteral("--script"), QStringLiteral("-e"),
                        QStringLiteral("select count(*) from dept;\n"
                                       "-- la segunda falla\n"
                                       "select * from no_existe;\n"
                                       "select count(*) from emp;\n")});
    // The run ends with status 1 even though the last statement still runs; 4 and 14 are the
    // right-aligned counts of dept and emp.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("L:     3 -> ORA-00942: table or view does not exist\n"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("         4"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("        14"))) << run.out.toStdString();
}

TEST_F(CliProcess, PendingWorkIsCommittedAtTheEndUnlessAskedAndExitEndsTheScript) {
    // Splitting the CSV on CRLF gives the header, the value and an empty tail, so value(1) is the
    // count; it is an empty string if the run printed nothing.
    const auto count = [this] {
        CliRun run = scott({QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("-e"),
                            QStringLiteral("select count(*) from dept where deptno > 90")});
        return run.out.split(QStringLiteral("\r\n")).value(1);
    };
    // A lone -e statement is committed when the run ends, so department 91 is counted afterwards.
    CliRun kept = scott({QStringLiteral("-e"), QStringLiteral("insert into dept values (91, 'A', 'B')")});
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(count(), QStringLiteral("1"));

    // --rollback undoes the pending insert at the end, so the count stays at 1.
    CliRun undone = scott({QStringLiteral("--rollback"), QStringLiteral("-e"),
                           QStringLiteral("insert into dept values (92, 'A', 'B')")});
    ASSERT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(count(), QStringLiteral("1"));

    // The first failure ends the script with its ORA code (942, reduced to
    // 174 by the system) and undoes the earlier insert; the rest never runs.
    CliRun stopped = scott({QStringLiteral("--script"), QStringLiteral("-e"),
                            QStringLiteral("whenever sqlerror exit sql.sqlcode rollback\n"
                                           "insert into dept values (93, 'A', 'B');\n"
                                           "select * from no_existe;\n"
                                           "insert into dept values (94, 'A', 'B');\n")});
    EXPECT_EQ(stopped.exitCode, 942 % 256);
    EXPECT_EQ(stopped.err, QStringLiteral("L:     3 -> ORA-00942: table or view does not exist\n"));
    EXPECT_EQ(count(), QStringLiteral("1"));

    // exit 5 stops the script with that status before the prompt runs, and the insert before it is
    // still committed, so the count becomes 2.
    CliRun exited =
        scott({QStringLiteral("--script"), QStringLiteral("-e"),
               QStringLiteral("insert into dept values (95, 'A', 'B');\nexit 5\nprompt nunca\n")});
    EXPECT_EQ(exited.exitCode, 5);
    EXPECT_FALSE(exited.out.contains(QStringLiteral("nunca"))) << exited.out.toStdString();
    EXPECT_EQ(count(), QStringLiteral("2"));
}

TEST_F(CliProcess, StatementErrorGivesItsLineAndExitOne) {
    // The error is placed on the third line of the -e text, where the bad identifier sits.
    CliRun run = scott({QStringLiteral("-e"), QStringLiteral("select empno\nfrom emp\nwhere nada = 1")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("L:     3 -> ORA-00904: \"NADA\": invalid identifier\n"));
}

TEST_F(CliProcess, AUnitCreatedWithCompilationErrorsGivesTheWarningAndItsErrors) {
    CliRun run =
        scott({QStringLiteral("-e"), QStringLiteral("create procedure con_fallos is\nbegin\n  null\nend;")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              QStringLiteral("Advertencia: Procedimiento creado con errores de compilaci\u00F3n.\n"));
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("L:     4 -> PLS-00103"))) << run.err.toStdString();
}

// Stored code runs from a script: EXEC calls a procedure, a package keeps
// its state between calls and prints through DBMS_OUTPUT, and an error in a
// procedure carries the lines of the units it left.
TEST_F(CliProcess, ScriptsCallStoredCodeAndPackagesKeepTheirState) {
    // The script comes on standard input, and each slash line ends the PL/SQL unit before it.
    CliRun run = scott({QStringLiteral("--script")},
                       "set serveroutput on\n"
                       "create table historial (empno number(4), job varchar2(9), desde date);\n"
                       "create procedure add_historial(p_empno historial.empno%type,\n"
                       "  p_job historial.job%type, p_desde date default date '2020-01-01') is\n"
                       "begin\n"
                       "  insert into historial values (p_empno, p_job, p_desde);\n"
                       "end add_historial;\n"
                       "/\n"
                       "exec add_historial(7369, 'CLERK')\n"
                       "create package caja as\n"
                       "  saldo number := 0;\n"
                       "  procedure ingresar(p_importe number);\n"
                       "end caja;\n"
                       "/\n"
                       "create package body caja as\n"
                       "  movimientos pls_integer := 0;\n"
                       "  procedure ingresar(p_importe number) is\n"
                       "  begin\n"
                       "    movimientos := movimientos + 1;\n"
                       "    saldo := saldo + p_importe;\n"
                       "    dbms_output.put_line('Movimiento ' || movimientos || ': saldo ' || saldo);\n"
                       "  end;\n"
                       "begin\n"
                       "  dbms_output.put_line('Caja abierta');\n"
                       "end caja;\n"
                       "/\n"
                       "exec caja.ingresar(100)\n"
                       "execute caja.ingresar(50)\n"
                       "select job || ' ' || to_char(desde, 'YYYY') from historial;\n"
                       "exec add_historial(1, 'DEMASIADO LARGO')\n");
    // Status 1 comes from the last exec, whose job value is too long for the column.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Caja abierta\nMovimiento 1: saldo 100\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nMovimiento 2: saldo 150\n"))) << run.out.toStdString();
    // Caja abierta appears exactly once, before the first movement, so the package's
    // initialization block does not repeat on the second call.
    EXPECT_EQ(run.out.count(QStringLiteral("\nCaja abierta\n")), 1);
    // The first exec passed only two arguments, so the default date of 2020 was stored.
    EXPECT_TRUE(run.out.contains(QStringLiteral("CLERK 2020"))) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("ORA-12899: value too large for column \"SCOTT\".\"HISTORIAL\".\"JOB\" "
                       "(actual: 15, maximum: 9)\nORA-06512: at \"SCOTT.ADD_HISTORIAL\", "
                       "line 4\nORA-06512: at line 1")))
        << run.err.toStdString();
}

TEST_F(CliProcess, ReadsTheScriptFromStandardInput) {
    // With --script and neither -e nor -f, the script is read from standard input.
    CliRun run = scott({QStringLiteral("--script")}, "select dname from dept where deptno = 20;\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("RESEARCH"))) << run.out.toStdString();
}

TEST_F(CliProcess, LogonAndInputFailuresHaveTheirOwnExitStatus) {
    // A wrong password gives the logon status 3 and the logon error.
    CliRun wrong = runCli({QStringLiteral("-d"), database_, QStringLiteral("-u"), QStringLiteral("scott"),
                           QStringLiteral("-e"), QStringLiteral("select 1 from dual")},
                          {}, "no-es-la-clave");
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("ORA-01017"))) << wrong.err.toStdString();

    // A missing -f file gives status 2, and the message names the file.
    CliRun missing = scott({QStringLiteral("-f"), dir_.filePath(QStringLiteral("no-existe.sql"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no-existe.sql"))) << missing.err.toStdString();
}

// Runs orvane-cli on a terminal (a pseudo-terminal made by util-linux's
// script), typing the input there.
CliRun runCliOnATerminal(const QStringList& args, const QByteArray& typed) {
    // Arguments are quoted for the shell; none of them holds a quote.
    QString command = QStringLiteral("'") + QStringLiteral(ORVANE_CLI_PATH) + QStringLiteral("'");
    // Each argument is wrapped in single quotes for the shell that script starts, so -e 'select 6
    // * 7000 from dual' keeps its blanks as one argument.
    for (const QString& arg : args)
        command += QStringLiteral(" '") + arg + QStringLiteral("'");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_PASSWORD"), QStringLiteral("tiger"));
    process.setProcessEnvironment(env);
    // script's -q keeps its own messages out, -e passes on the child's exit status, -c runs the
    // command, and /dev/null discards the typescript.
    process.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    EXPECT_TRUE(process.waitForStarted());
    // Unlike runCli, the write channel is left open after the typed lines.
    process.write(typed);
    EXPECT_TRUE(process.waitForFinished(120000));
    // The terminal joins the program's two output streams.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), {}};
}

TEST_F(CliProcess, AnExpiredPasswordIsChangedAtTheTerminal) {
    // system expires scott's password, so scott's next logon meets the expired-password error.
    CliRun expire = runCli({QStringLiteral("-d"), database_, QStringLiteral("-u"), QStringLiteral("system"),
                            QStringLiteral("-e"), QStringLiteral("alter user scott password expire")},
                           {}, "manager");
    ASSERT_EQ(expire.exitCode, 0) << expire.err.toStdString();
    const QStringList query = {QStringLiteral("-d"), database_,
                               QStringLiteral("-u"), QStringLiteral("scott"),
                               QStringLiteral("-e"), QStringLiteral("select 6 * 7000 from dual")};

    // Without a terminal nobody can be asked: the logon fails as before.
    CliRun piped = runCli(query);
    EXPECT_EQ(piped.exitCode, 3);
    EXPECT_TRUE(piped.err.contains(QStringLiteral("ORA-28001"))) << piped.err.toStdString();

    // Two different answers: refused, the password stays expired.
    CliRun mismatch = runCliOnATerminal(query, "una\notra\n");
    // The two answers differ, so the password is not changed and the run ends with logon status 3.
    // The prompts show up in out because the terminal joins the streams.
    EXPECT_EQ(mismatch.exitCode, 3);
    EXPECT_TRUE(mismatch.out.contains(QStringLiteral("La contraseña de SCOTT ha caducado.")))
        << mismatch.out.toStdString();
    EXPECT_TRUE(mismatch.out.contains(QStringLiteral("las contraseñas no coinciden")))
        << mismatch.out.toStdString();

    // Matching answers change the password and the query then runs: 6 * 7000 = 42000.
    CliRun changed = runCliOnATerminal(query, "nueva\nnueva\n");
    EXPECT_EQ(changed.exitCode, 0) << changed.out.toStdString();
    EXPECT_TRUE(changed.out.contains(QStringLiteral("42000"))) << changed.out.toStdString();

    // The new password is the account's from now on.
    CliRun withNew = runCli(query, {}, "nueva");
    EXPECT_EQ(withNew.exitCode, 0) << withNew.err.toStdString();
    // The old password tiger is now refused with status 3.
    EXPECT_EQ(runCli(query).exitCode, 3);
}

TEST(CliOptions, NeverTakesThePasswordFromTheCommandLine) {
    // Each spelling of the password option is a usage error. For the two spellings without =, the
    // value follows as an argument of its own.
    for (const char* option : {"-p", "--password", "--password=tiger"}) {
        std::vector<std::string> args = {"-u", "scott", option};
        if (std::string(option).find('=') == std::string::npos) args.push_back("tiger");
        EXPECT_THROW(orv::cli::parseCliOptions(args), orv::cli::UsageError) << option;
    }
    // And the process refuses it with the usage status, without logging on.
    CliRun run = runCli({QStringLiteral("-u"), QStringLiteral("scott"), QStringLiteral("-p"),
                         QStringLiteral("tiger"), QStringLiteral("-e"), QStringLiteral("select 1 from dual")},
                        {}, nullptr);
    // Status 2 is the usage status; no password is set in the environment, so only the refused
    // option is at play.
    EXPECT_EQ(run.exitCode, 2);
}

TEST(CliOptions, RejectsUnusableCommandLines) {
    using Args = std::vector<std::string>;
    // Rejected in turn: no user, an unknown format, an unknown --as, both -e and -f, -u without a
    // value, an unknown option, and --ddl without a table. Also rejected are --ddl with --outline,
    // --outline with -e, --ddl with --format, --include-refs without --outline, and --outline
    // without tables.
    for (const Args& args : {Args{"-e", "select 1 from dual"}, Args{"-u", "scott", "--format", "pdf"},
                             Args{"-u", "scott", "--as", "root"}, Args{"-u", "scott", "-e", "x", "-f", "y"},
                             Args{"-u"}, Args{"--nada"}, Args{"-u", "scott", "--ddl"},
                             Args{"-u", "scott", "--ddl", "emp", "--outline", "dept"},
                             Args{"-u", "scott", "--outline", "emp", "-e", "select 1 from dual"},
                             Args{"-u", "scott", "--ddl", "emp", "--format", "csv"},
                             Args{"-u", "scott", "--include-refs"}, Args{"-u", "scott", "--outline"}}) {
        EXPECT_THROW(orv::cli::parseCliOptions(args), orv::cli::UsageError);
    }
    // Values are matched regardless of case: SYSDBA and TSV map to their enum values.
    orv::cli::CliOptions options =
        orv::cli::parseCliOptions({"-u", "sys", "--as", "SYSDBA", "--format", "TSV"});
    EXPECT_EQ(options.connectAs, orv::oracle::ConnectAs::SysDba);
    EXPECT_EQ(options.format, orv::cli::OutputFormat::Tsv);

    // --outline takes the following plain arguments as table names, so emp and dept both land in
    // outlineTables.
    options = orv::cli::parseCliOptions({"-u", "scott", "--outline", "emp", "dept", "--include-refs"});
    EXPECT_EQ(options.outlineTables, (std::vector<std::string>{"emp", "dept"}));
    EXPECT_TRUE(options.includeReferences);
}

TEST_F(CliProcess, PrintsTheCreateTableTextAndTheOutlineOfTheTableTools) {
    // The DDL carries the table and column comments as -- comments and pads column names to the
    // longest. It ends with the primary key constraint.
    CliRun ddl = scott({QStringLiteral("--ddl"), QStringLiteral("dept")});
    ASSERT_EQ(ddl.exitCode, 0) << ddl.err.toStdString();
    EXPECT_EQ(ddl.out, QStringLiteral("-- Tabla generada autom\u00E1ticamente por Orvane 2\n\n\n"
                                      "-- Departamentos de la empresa\n"
                                      "CREATE TABLE SCOTT.DEPT (\n"
                                      "  DEPTNO NUMBER(2, 0), -- N\u00FAmero de departamento\n"
                                      "  DNAME  VARCHAR2(14), -- Nombre del departamento\n"
                                      "  LOC    VARCHAR2(13), -- Localidad donde est\u00E1 el departamento\n"
                                      "  CONSTRAINT PK_DEPT PRIMARY KEY (DEPTNO)\n"
                                      ");\n"));

    // With --include-refs the outline follows the foreign key from DEPTNO and adds the referenced
    // DEPT table; key columns are marked with an asterisk.
    CliRun outline =
        scott({QStringLiteral("--outline"), QStringLiteral("emp"), QStringLiteral("--include-refs")});
    ASSERT_EQ(outline.exitCode, 0) << outline.err.toStdString();
    EXPECT_EQ(outline.out, QStringLiteral("Fichero generado autom\u00E1ticamente por Orvane 2\n\n"
                                          "emp:\n----\n*EMPNO\n ENAME\n JOB\n MGR\n HIREDATE\n SAL\n COMM\n"
                                          " DEPTNO -\u00B7-\u00B7-> DEPT(DEPTNO)\n\n\n"
                                          "DEPT:\n-----\n*DEPTNO\n DNAME\n LOC\n\n\n"));

    // An unknown table prints nothing on standard output and exits 1 with its message on standard
    // error.
    CliRun missing = scott({QStringLiteral("--ddl"), QStringLiteral("no_hay")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QString());
    EXPECT_EQ(missing.err, QStringLiteral("orvane-cli: La tabla no existe\n"));
}

}  // namespace

namespace {

// A connect string goes to the OCI driver: with no Oracle client to load, the
// logon fails with the message naming the library and the places tried, and
// nothing named after the connect string is created.
TEST(CliOracleServer, WithoutAClientTheLogonFailsWithThePlacesTried) {
    // ORVANE_ORACLE_CLIENT points at an empty directory and ORACLE_HOME is removed, so no client
    // library can be found.
    QTemporaryDir work, emptyClient;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_PASSWORD"), QStringLiteral("tiger"));
    env.insert(QStringLiteral("ORVANE_ORACLE_CLIENT"), emptyClient.path());
    env.remove(QStringLiteral("ORACLE_HOME"));
    process.setProcessEnvironment(env);
    // The child runs in an empty temporary directory, so any file it created would show up in the
    // listing checked below.
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(ORVANE_CLI_PATH),
                  {QStringLiteral("-d"), QStringLiteral("dbhost:1521/ORCLPDB1"), QStringLiteral("-u"),
                   QStringLiteral("scott"), QStringLiteral("-e"), QStringLiteral("select 1 from dual")});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 3);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("No se ha podido cargar el cliente de Oracle (libclntsh.so)")))
        << err.toStdString();
    EXPECT_TRUE(
        err.contains(QStringLiteral("variable de entorno ORVANE_ORACLE_CLIENT: ") + emptyClient.path()))
        << err.toStdString();
    EXPECT_TRUE(
        QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // This relative path is resolved against the test process's own working directory, not the
    // child's.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("dbhost:1521")));
}

}  // namespace

TEST_F(CliProcess, WritesTheExportFormatsWithTheWindowsWriters) {
    struct Case {
        const char* format;
        const char* expected;  // a piece of the file
    };
    // For xlsx only the PK bytes of a zip archive are looked for.
    const Case cases[] = {
        {"html", "<b><h3>Filas seleccionadas: (4 Filas en total)</h3></b>\r\n"},
        {"txt", "Tuplas seleccionadas: (4 Tuplas en total)\r\n\r\nDEPTNO DNAME      LOC      \r\n"},
        {"xml", "<fila><DEPTNO>10</DEPTNO><DNAME>ACCOUNTING</DNAME><LOC>NEW YORK</LOC></fila>"},
        {"xlsx", "PK"},
    };
    for (const Case& c : cases) {
        // The output file is named after its format inside the fixture's directory, e.g.
        // dept.html.
        const QString path = dir_.filePath(QStringLiteral("dept.") + QLatin1String(c.format));
        CliRun run = scott({QStringLiteral("--format"), QLatin1String(c.format), QStringLiteral("-o"), path,
                            QStringLiteral("-e"), QStringLiteral("select * from dept order by deptno")});
        EXPECT_EQ(run.exitCode, 0) << c.format << run.err.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.format;
        EXPECT_TRUE(file.readAll().contains(c.expected)) << c.format;
    }
}

TEST_F(CliProcess, RefusesExportOptionsThatCannotWork) {
    // Refused with status 2: xlsx without an output file, -o with csv, and --format txt with
    // --script.
    const QStringList refused[] = {
        {QStringLiteral("--format"), QStringLiteral("xlsx"), QStringLiteral("-e"),
         QStringLiteral("select 1 from dual")},
        {QStringLiteral("-o"), dir_.filePath(QStringLiteral("x.csv")), QStringLiteral("--format"),
         QStringLiteral("csv"), QStringLiteral("-e"), QStringLiteral("select 1 from dual")},
        {QStringLiteral("--script"), QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("-e"),
         QStringLiteral("select 1 from dual;")},
    };
    for (const QStringList& args : refused)
        EXPECT_EQ(scott(args).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
    // No file where one cannot be made: reported, status 1.
    CliRun run = scott({QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("-o"),
                        dir_.filePath(QStringLiteral("falta/x.txt")), QStringLiteral("-e"),
                        QStringLiteral("select * from dept")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("No se puede escribir el fichero")));
}

namespace {

// Whether the process catches SIGINT now (its handler is installed).
bool catchesInterrupt(qint64 pid) {
    // A process that is gone, or whose status file cannot be read, counts as not catching SIGINT.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // SigCgt is a hexadecimal mask in which bit n-1 stands for signal n; mid(7) skips the
        // label. With SIGINT as 2, bit 1 is tested, so a mask ending in 2 means the signal is
        // caught.
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1;
    }
    return false;
}

}  // namespace

TEST_F(CliProcess, CtrlCCancelsTheRunningStatementWithUserRequestedCancel) {
    // The cross join of two 100000-row sets leaves 10^10 pairs to filter, so the statement takes
    // long.
    const QString crossJoin = QStringLiteral(
        "select count(*) from (select level a from dual connect by level <= 100000), "
        "(select level b from dual connect by level <= 100000) where mod(a * b, 7) = 3");
    struct Case {
        QStringList args;
        QString expectedError;
    };
    const Case cases[] = {
        {{QStringLiteral("-e"), crossJoin},
         QStringLiteral("ORA-01013: user requested cancel of current operation")},
        {{QStringLiteral("--script"), QStringLiteral("-e"),
          crossJoin + QStringLiteral(";\nselect 'DESPUES' from dual;")},
         QStringLiteral("L:     1 -> ORA-01013: user requested cancel of current operation")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_PASSWORD"), QStringLiteral("tiger"));
        process.setProcessEnvironment(env);
        process.start(
            QStringLiteral(ORVANE_CLI_PATH),
            QStringList{QStringLiteral("-d"), database_, QStringLiteral("-u"), QStringLiteral("scott")} +
                c.args);
        ASSERT_TRUE(process.waitForStarted());
        // Standard input is closed at once. The loop below then polls every 10 ms until SIGINT is
        // caught; if the program ends first, the test stops and shows its standard error.
        process.closeWriteChannel();
        // Ctrl+C once the run is on (its handler is in place).
        while (!catchesInterrupt(process.processId()))
            ASSERT_FALSE(process.waitForFinished(10)) << process.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished(120000));
        // A normal exit with status 1 shows that the handler turned the signal into a cancel, and
        // the process was not killed by it.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(c.expectedError)) << err.toStdString();
        EXPECT_FALSE(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("DESPUES")));
    }
}
