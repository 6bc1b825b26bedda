/*
 * Checks the pieces the local engine builds on, each called directly without opening a database:
 * mapping SQLite result codes and messages to Oracle errors, classifying a statement by its
 * leading tokens, splitting a script into commands with their starting lines, and turning Oracle
 * type texts into column descriptions. Parameterised suites hold one case per struct row, and
 * PrintTo gives each case a readable name in failure output.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>
#include <string>
#include <vector>

#include "localdb/lex/sql_script.h"
#include "localdb/lex/token.h"
#include "localdb/session/local_connection.h"
#include "localdb/session/sqlite_error_map.h"
#include "localdb/sql/field_types.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {
namespace {

using oracle::FieldType;
using oracle::OracleError;

// ---------------------------------------------------------------------------
// SQLite's messages never reach the user: each becomes an Oracle error.

struct SqliteErrorCase {
    // rc is the SQLite result code that comes with the message; code and message are the Oracle
    // error number and full text the mapping must produce.
    int rc;
    const char* sqliteMessage;
    int code;
    const char* message;
};

// Lets gtest name each parameter by its SQLite message in failure output instead of dumping the
// struct's bytes.
void PrintTo(const SqliteErrorCase& c, std::ostream* os) {
    *os << c.sqliteMessage;
}

class SqliteErrorMapping : public ::testing::TestWithParam<SqliteErrorCase> {};

TEST_P(SqliteErrorMapping, BecomesOracleError) {
    const SqliteErrorCase& c = GetParam();
    // The third argument is the statement line the error is tied to; these cases check only the
    // code and the text.
    OracleError e = oracleErrorFromSqlite(c.rc, c.sqliteMessage, 3);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_EQ(e.message(), c.message);
}

// A message that already starts with ORA- passes through unchanged; the rest are rewritten. Names
// are rebuilt in Oracle's quoted form, so a qualified column becomes "E"."FOO", and an ORA_ prefix
// on a function name is dropped. A syntax error near FROM maps to 933 but one near a closing
// parenthesis maps to 936, and the plain and extended busy codes both map to 54.
INSTANTIATE_TEST_SUITE_P(
    Messages, SqliteErrorMapping,
    ::testing::Values(
        SqliteErrorCase{SQLITE_ERROR, "ORA-01722: invalid number", 1722, "ORA-01722: invalid number"},
        SqliteErrorCase{SQLITE_CONSTRAINT_TRIGGER,
                        "ORA-02291: integrity constraint (SCOTT.FK_DEPTNO) violated - parent key not found",
                        2291,
                        "ORA-02291: integrity constraint (SCOTT.FK_DEPTNO) violated - parent key not found"},
        SqliteErrorCase{SQLITE_ERROR, "no such table: main.SCOTT.NOPE", 942,
                        "ORA-00942: table or view does not exist"},
        SqliteErrorCase{SQLITE_ERROR, "no such column: FOO", 904, "ORA-00904: \"FOO\": invalid identifier"},
        SqliteErrorCase{SQLITE_ERROR, "no such column: E.FOO", 904,
                        "ORA-00904: \"E\".\"FOO\": invalid identifier"},
        SqliteErrorCase{SQLITE_ERROR, "no such function: ORA_FROB", 904,
                        "ORA-00904: \"FROB\": invalid identifier"},
        SqliteErrorCase{SQLITE_ERROR, "near \"FROM\": syntax error", 933,
                        "ORA-00933: SQL command not properly ended"},
        SqliteErrorCase{SQLITE_ERROR, "near \")\": syntax error", 936, "ORA-00936: missing expression"},
        SqliteErrorCase{SQLITE_ERROR, "incomplete input", 921, "ORA-00921: unexpected end of SQL command"},
        SqliteErrorCase{SQLITE_BUSY, "database is locked", 54,
                        "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        SqliteErrorCase{SQLITE_BUSY_SNAPSHOT, "database is locked", 54,
                        "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        SqliteErrorCase{SQLITE_READONLY, "attempt to write a readonly database", 16000,
                        "ORA-16000: database or pluggable database open for read-only access"},
        SqliteErrorCase{SQLITE_NOTADB, "file is not a database", 1507, "ORA-01507: database not mounted"},
        SqliteErrorCase{SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: SCOTT.EMP.EMPNO", 1400,
                        "ORA-01400: cannot insert NULL into (\"SCOTT\".\"EMP\".\"EMPNO\")"},
        SqliteErrorCase{SQLITE_ERROR, "ambiguous column name: DEPTNO", 918,
                        "ORA-00918: column ambiguously defined"},
        SqliteErrorCase{SQLITE_ERROR, "misuse of aggregate: COUNT()", 934,
                        "ORA-00934: group function is not allowed here"},
        SqliteErrorCase{
            SQLITE_ERROR,
            "SELECTs to the left and right of UNION do not have the same number of result columns", 1789,
            "ORA-01789: query block has incorrect number of result columns"}));

TEST(SqliteErrorMappingText, NoSqliteTextReachesTheUser) {
    // An unforeseen message still comes out as an Oracle error without it.
    OracleError e = oracleErrorFromSqlite(SQLITE_SCHEMA, "some internal sqlite complaint");
    // rfind from position 0 can only match at the start, so this checks the text begins with ORA-;
    // the second check makes sure none of the SQLite wording leaks through.
    EXPECT_EQ(e.message().rfind("ORA-", 0), 0u);
    EXPECT_EQ(e.message().find("sqlite complaint"), std::string::npos);
}

// Storage faults name the file and the table being written, as Oracle's texts do.
TEST(SqliteErrorMappingText, StorageFaultsNameTheirSite) {
    // The four fields are, in order, the file, the owning schema, the table and the tablespace, as
    // the expected texts below show; block numbers come out as 0.
    const StorageSite site{"demo.odb", "SCOTT", "EMP", "USERS"};
    EXPECT_EQ(oracleErrorFromSqlite(SQLITE_FULL, "database or disk is full", 0, site).message(),
              "ORA-01653: unable to extend table SCOTT.EMP by 1 in tablespace USERS");
    EXPECT_EQ(oracleErrorFromSqlite(SQLITE_IOERR_WRITE, "disk I/O error", 0, site).message(),
              "ORA-01115: IO error reading block from file demo.odb (block # 0)");
    EXPECT_EQ(oracleErrorFromSqlite(SQLITE_CORRUPT, "database disk image is malformed", 0, site).message(),
              "ORA-01578: ORACLE data block corrupted (file # demo.odb, block # 0)");
    // Without a site the mapping still yields the full Oracle text, with ? in each slot it cannot
    // fill.
    EXPECT_EQ(oracleErrorFromSqlite(SQLITE_FULL, "database or disk is full").message(),
              "ORA-01653: unable to extend table ?.? by 1 in tablespace ?");
}

TEST(SqliteErrorMappingText, ParseErrorsKeepTheirLineRuntimeErrorsDoNot) {
    EXPECT_EQ(oracleErrorFromSqlite(SQLITE_ERROR, "no such column: X", 4).line(), 4);
    EXPECT_EQ(oracleErrorFromSqlite(SQLITE_BUSY, "database is locked", 4).line(), 0);
}

// ---------------------------------------------------------------------------
// Statement classification by the leading keywords.

struct ClassifyCase {
    const char* sql;
    StatementType type;
};

void PrintTo(const ClassifyCase& c, std::ostream* os) {
    *os << c.sql;
}

class Classification : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Classification, ByLeadingKeywords) {
    // tokenize runs first, so comments are already gone before classification, which is why a
    // comment-only text is Empty.
    EXPECT_EQ(classifyStatement(tokenize(GetParam().sql)), GetParam().type) << GetParam().sql;
}

// Parentheses around a query still make a Query, but parenthesised DML is Unknown. ALTER SESSION
// gets its own type, apart from other ALTER statements, and MERGE counts as DML whatever the case
// of its keyword.
INSTANTIATE_TEST_SUITE_P(
    Statements, Classification,
    ::testing::Values(
        ClassifyCase{"select * from dual", StatementType::Query},
        ClassifyCase{"((select 1 from dual))", StatementType::Query},
        ClassifyCase{"with a as (select 1 x from dual) select x from a", StatementType::Query},
        ClassifyCase{"insert into t values (1)", StatementType::Dml},
        ClassifyCase{"Merge into t using s on (1=1) when matched then update set a=1", StatementType::Dml},
        ClassifyCase{"create table t (a number)", StatementType::Ddl},
        ClassifyCase{"alter table t add (b number)", StatementType::Ddl},
        ClassifyCase{"alter session set nls_date_format='DD/MM/YYYY'", StatementType::AlterSession},
        ClassifyCase{"comment on table t is 'x'", StatementType::Ddl},
        ClassifyCase{"truncate table t", StatementType::Ddl},
        ClassifyCase{"begin null; end;", StatementType::Block},
        ClassifyCase{"declare begin null; end;", StatementType::Block},
        ClassifyCase{"commit work", StatementType::Commit},
        ClassifyCase{"rollback to savepoint a", StatementType::Rollback},
        ClassifyCase{"savepoint a", StatementType::Savepoint},
        ClassifyCase{"set transaction read write", StatementType::SetTransaction},
        ClassifyCase{"lock table emp in exclusive mode", StatementType::LockTable},
        ClassifyCase{"  -- only a comment", StatementType::Empty},
        ClassifyCase{"frobnicate the database", StatementType::Unknown},
        ClassifyCase{"(insert into t values (1))", StatementType::Unknown}));

// ---------------------------------------------------------------------------
// Scripts the engine runs itself.

TEST(SqlScriptSplitting, StatementsAndBlocks) {
    // Covers a semicolon inside a string literal and inside a block comment, a PL/SQL block ended
    // by a lone slash, a slash used as division, and a block opened by a label.
    const std::string script =
        "-- heading comment\n"
        "CREATE TABLE T (A VARCHAR2(5));\n"
        "\n"
        "INSERT INTO T VALUES ('a;b');\n"
        "BEGIN\n"
        "  INSERT INTO T VALUES ('c');\n"
        "END;\n"
        "/\n"
        "/* block comment ; */ COMMIT;\n"
        "SELECT A / 2 FROM T;\n"
        "<<main>>\n"
        "BEGIN\n"
        "  NULL;\n"
        "END;\n"
        "/";
    std::vector<ScriptCommand> commands = splitSqlScript(script);
    // Six commands: the heading comment and the blank line produce none, and each block together
    // with its slash is one command.
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].text, "CREATE TABLE T (A VARCHAR2(5))");
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].text, "INSERT INTO T VALUES ('a;b')");
    EXPECT_EQ(commands[1].line, 4);
    // A block keeps its inner semicolons and its final END;, while a plain statement loses its
    // terminating semicolon.
    EXPECT_EQ(commands[2].text, "BEGIN\n  INSERT INTO T VALUES ('c');\nEND;");
    EXPECT_EQ(commands[2].line, 5);
    EXPECT_EQ(commands[3].text, "COMMIT");
    EXPECT_EQ(commands[3].line, 9);
    EXPECT_EQ(commands[4].text, "SELECT A / 2 FROM T");
    EXPECT_EQ(commands[5].text, "<<main>>\nBEGIN\n  NULL;\nEND;");
    EXPECT_EQ(commands[5].line, 11);
}

// ---------------------------------------------------------------------------
// Result column descriptions from type texts.

TEST(FieldTypes, FromOracleTypeTexts) {
    // NUMBER always has size 22, with precision and scale from its brackets and 0 when absent.
    // VARCHAR2 takes its length as size even with CHAR semantics, a bare CHAR defaults to 1, and
    // TIMESTAMP(3) keeps its fractional digits in scale. An empty text or a SQLite-style type
    // gives Unknown with zeros.
    struct Case {
        const char* type;
        FieldType expected;
        int size;
        int precision;
        int scale;
    } cases[] = {
        {"NUMBER(7,2)", FieldType::Number, 22, 7, 2},
        {"NUMBER", FieldType::Number, 22, 0, 0},
        {"number(4)", FieldType::Number, 22, 4, 0},
        {"VARCHAR2(10)", FieldType::Varchar2, 10, 0, 0},
        {"VARCHAR2(10 CHAR)", FieldType::Varchar2, 10, 0, 0},
        {"CHAR", FieldType::Char, 1, 0, 0},
        {"DATE", FieldType::Date, 7, 0, 0},
        {"TIMESTAMP(3)", FieldType::Timestamp, 11, 0, 3},
        {"CLOB", FieldType::Clob, 4000, 0, 0},
        {"RAW(16)", FieldType::Raw, 16, 0, 0},
        {"ROWID", FieldType::RowId, 18, 0, 0},
        {"", FieldType::Unknown, 0, 0, 0},
        {"INTEGER PRIMARY KEY", FieldType::Unknown, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case goes through fieldInfoFromType under a fixed column name; streaming c.type
        // into each check names the failing case.
        oracle::FieldInfo info = fieldInfoFromType("C", c.type);
        EXPECT_EQ(info.type, c.expected) << c.type;
        EXPECT_EQ(info.size, c.size) << c.type;
        EXPECT_EQ(info.precision, c.precision) << c.type;
        EXPECT_EQ(info.scale, c.scale) << c.type;
    }
}

}  // namespace
}  // namespace orv::localdb
