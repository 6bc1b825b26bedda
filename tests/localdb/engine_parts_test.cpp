#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>
#include <string>
#include <vector>

#include "localdb/field_types.h"
#include "localdb/local_connection.h"
#include "localdb/plsql_block.h"
#include "localdb/sql_script.h"
#include "localdb/sqlite_error_map.h"
#include "localdb/token.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {
namespace {

using oracle::FieldType;
using oracle::OracleError;

// ---------------------------------------------------------------------------
// SQLite's messages never reach the user: each becomes an Oracle error.

struct SqliteErrorCase {
    int rc;
    const char* sqliteMessage;
    int code;
    const char* message;
};

void PrintTo(const SqliteErrorCase& c, std::ostream* os) {
    *os << c.sqliteMessage;
}

class SqliteErrorMapping : public ::testing::TestWithParam<SqliteErrorCase> {};

TEST_P(SqliteErrorMapping, BecomesOracleError) {
    const SqliteErrorCase& c = GetParam();
    OracleError e = oracleErrorFromSqlite(c.rc, c.sqliteMessage, 3);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_EQ(e.message(), c.message);
}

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
        SqliteErrorCase{SQLITE_NOTADB, "file is not a database", 1507,
                        "ORA-01507: database not mounted: the file is not a local database"},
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
    EXPECT_EQ(e.message().rfind("ORA-", 0), 0u);
    EXPECT_EQ(e.message().find("sqlite complaint"), std::string::npos);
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
    EXPECT_EQ(classifyStatement(tokenize(GetParam().sql)), GetParam().type) << GetParam().sql;
}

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
// Anonymous blocks.

std::vector<BlockStatement::Kind> kindsOf(const std::string& sql) {
    std::vector<Token> tokens = tokenize(sql);
    std::vector<BlockStatement::Kind> kinds;
    for (const BlockStatement& s : parseAnonymousBlock(tokens, sql).statements)
        kinds.push_back(s.kind);
    return kinds;
}

TEST(AnonymousBlockParsing, SplitsStatements) {
    using K = BlockStatement::Kind;
    EXPECT_EQ(kindsOf("BEGIN NULL; END;"), (std::vector<K>{K::Null}));
    EXPECT_EQ(kindsOf("DECLARE\nBEGIN\n  NULL;\nEND;"), (std::vector<K>{K::Null}));
    EXPECT_EQ(kindsOf("begin insert into t values (';'); select a into :x from t; commit; end;"),
              (std::vector<K>{K::Dml, K::Query, K::Commit}));
    // CASE ... END inside a statement does not end the block.
    EXPECT_EQ(kindsOf("BEGIN SELECT CASE WHEN 1 = 1 THEN 'a' END INTO :X FROM DUAL; END"),
              (std::vector<K>{K::Query}));
    EXPECT_EQ(kindsOf("BEGIN savepoint a; update t set x = 1; rollback to a; END main;"),
              (std::vector<K>{K::Savepoint, K::Dml, K::Rollback}));
}

struct BlockErrorCase {
    const char* sql;
    int code;
    int line;
};

void PrintTo(const BlockErrorCase& c, std::ostream* os) {
    *os << c.sql;
}

class AnonymousBlockErrors : public ::testing::TestWithParam<BlockErrorCase> {};

TEST_P(AnonymousBlockErrors, AreRefusedWithTheirPlace) {
    const BlockErrorCase& c = GetParam();
    std::vector<Token> tokens = tokenize(c.sql);
    try {
        parseAnonymousBlock(tokens, c.sql);
        FAIL() << "accepted: " << c.sql;
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), c.code) << e.message();
        EXPECT_EQ(e.line(), c.line) << e.message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, AnonymousBlockErrors,
    ::testing::Values(BlockErrorCase{"BEGIN\nEND;", 6550, 2},          // no statement
                      BlockErrorCase{"BEGIN\n  NULL\nEND;", 6550, 3},  // missing ';'
                      BlockErrorCase{"BEGIN\n  NULL;\n", 6550, 2},     // no END
                      BlockErrorCase{"BEGIN\n  CREATE TABLE T (A NUMBER);\nEND;", 6550, 2},
                      BlockErrorCase{"DECLARE\n  X NUMBER;\nBEGIN NULL; END;", 3001, 2},
                      BlockErrorCase{"BEGIN\n  X := 1;\nEND;", 3001, 2},
                      BlockErrorCase{"BEGIN\n  IF 1 = 1 THEN NULL; END IF;\nEND;", 3001, 2},
                      BlockErrorCase{"BEGIN\n  NULL;\nEXCEPTION WHEN OTHERS THEN NULL;\nEND;", 3001, 3}));

TEST(SelectIntoSplitting, TakesTheTargetsOut) {
    std::string sql = "BEGIN SELECT ENAME, (SELECT 1 FROM DUAL) INTO :A, :b FROM EMP WHERE ROWNUM = 1; END;";
    std::vector<Token> tokens = tokenize(sql);
    AnonymousBlock block = parseAnonymousBlock(tokens, sql);
    ASSERT_EQ(block.statements.size(), 1u);
    SelectInto into = splitSelectInto(tokens, block.statements[0].begin, block.statements[0].end, sql);
    EXPECT_EQ(into.targets, (std::vector<std::string>{"A", "B"}));
    std::string rebuilt;
    for (const Token& t : into.query) {
        if (t.kind != Token::Kind::End) rebuilt += t.value + " ";
    }
    EXPECT_EQ(rebuilt, "SELECT ENAME , ( SELECT 1 FROM DUAL ) FROM EMP WHERE ROWNUM = 1 ");
    EXPECT_EQ(into.query.back().kind, Token::Kind::End);
}

TEST(SelectIntoSplitting, RefusesWhatPlsqlRefuses) {
    struct Case {
        const char* sql;
        const char* place;
        const char* pls;
    } cases[] = {
        {"BEGIN SELECT ENAME FROM EMP; END;", "ORA-06550: line 1, column 7:\n", "PLS-00428"},
        {"BEGIN SELECT ENAME INTO V FROM EMP; END;", "ORA-06550: line 1, column 25:\n",
         "PLS-00201: identifier 'V' must be declared"},
    };
    for (const Case& c : cases) {
        std::vector<Token> tokens = tokenize(c.sql);
        AnonymousBlock block = parseAnonymousBlock(tokens, c.sql);
        try {
            splitSelectInto(tokens, block.statements[0].begin, block.statements[0].end, c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const OracleError& e) {
            EXPECT_EQ(e.code(), 6550);
            EXPECT_NE(e.message().find(c.pls), std::string::npos) << e.message();
            EXPECT_EQ(e.message().rfind(c.place, 0), 0u) << e.message();
        }
    }
}

// ---------------------------------------------------------------------------
// Scripts the engine runs itself.

TEST(SqlScriptSplitting, StatementsAndBlocks) {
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
        "SELECT A / 2 FROM T";
    std::vector<ScriptCommand> commands = splitSqlScript(script);
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].text, "CREATE TABLE T (A VARCHAR2(5))");
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].text, "INSERT INTO T VALUES ('a;b')");
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].text, "BEGIN\n  INSERT INTO T VALUES ('c');\nEND;");
    EXPECT_EQ(commands[2].line, 5);
    EXPECT_EQ(commands[3].text, "COMMIT");
    EXPECT_EQ(commands[3].line, 9);
    EXPECT_EQ(commands[4].text, "SELECT A / 2 FROM T");
}

// ---------------------------------------------------------------------------
// Result column descriptions from type texts.

TEST(FieldTypes, FromOracleTypeTexts) {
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
        oracle::FieldInfo info = fieldInfoFromType("C", c.type);
        EXPECT_EQ(info.type, c.expected) << c.type;
        EXPECT_EQ(info.size, c.size) << c.type;
        EXPECT_EQ(info.precision, c.precision) << c.type;
        EXPECT_EQ(info.scale, c.scale) << c.type;
    }
}

}  // namespace
}  // namespace orv::localdb
