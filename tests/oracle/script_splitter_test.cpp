/*
 * Table-driven tests for splitScript, which turns a script's lines into commands, each with a kind
 * (Sql, PlSql, SqlPlus or Prompt), the zero-based line it starts on and its text. Each case is one
 * script string that linesOf cuts at newlines, and the parameterized test compares the command
 * count and then every field in order. The cases fix where a command ends: a semicolon closing a
 * line outside strings, q-quotes, quoted identifiers and comments; a slash line for PL/SQL blocks
 * and stored code; client commands known by their whole first word; EXEC wrapped in BEGIN and END.
 * A separate test checks lastLine.
 */
#include "oracle/script_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::oracle {
namespace {

using Kind = ScriptCommand::Kind;

// Splits at every '\n' and keeps the piece after the last one, so "a\n" gives {"a", ""} and ""
// gives {""}; carriage returns are left in place for the splitter to drop.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        // When no newline is left, npos as the length makes substr take the rest of the text.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// One command as a case expects it: SQL text loses its closing semicolon, block text keeps its
// "end;" but loses the slash line, and firstLine counts from zero.
struct Expected {
    Kind kind;
    int firstLine;
    std::string text;
};

// name becomes the test's parameter name through the lambda at the end of the instantiation, so it
// has to be a valid, unique identifier.
struct SplitCase {
    const char* name;
    std::string script;
    std::vector<Expected> commands;
};

class ScriptSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplitterTest, SplitsIntoCommands) {
    const SplitCase& c = GetParam();
    std::vector<ScriptCommand> commands = splitScript(linesOf(c.script));
    // The count is asserted before the loop so that c.commands[i] stays in range; the script is
    // printed on failure to tell the cases apart.
    ASSERT_EQ(commands.size(), c.commands.size()) << c.script;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Marks which command of the case failed.
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_EQ(commands[i].kind, c.commands[i].kind);
        EXPECT_EQ(commands[i].firstLine, c.commands[i].firstLine);
        EXPECT_EQ(commands[i].text, c.commands[i].text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptSplitterTest,
    ::testing::Values(
        SplitCase{"SemicolonEndsStatements",
                  "select * from dept;\ninsert into t values (1);",
                  {{Kind::Sql, 0, "select * from dept"}, {Kind::Sql, 1, "insert into t values (1)"}}},
        SplitCase{"MultiLineStatementKeepsItsLines",
                  "select *\n  from emp\n where deptno = 10;",
                  {{Kind::Sql, 0, "select *\n  from emp\n where deptno = 10"}}},
        SplitCase{"SemicolonInsideStringDoesNotEnd",
                  "insert into t values ('a;\nb;');\nselect 1 from dual;",
                  {{Kind::Sql, 0, "insert into t values ('a;\nb;')"}, {Kind::Sql, 2, "select 1 from dual"}}},
        SplitCase{"DashesInsideStringAreNoComment",
                  "select '--;' from dual;\nselect 2 from dual;",
                  {{Kind::Sql, 0, "select '--;' from dual"}, {Kind::Sql, 1, "select 2 from dual"}}},
        SplitCase{"SemicolonInsideCommentDoesNotEnd",
                  "select 1 -- not the end;\nfrom dual;",
                  {{Kind::Sql, 0, "select 1 -- not the end;\nfrom dual"}}},
        SplitCase{"SemicolonInsideBlockCommentDoesNotEnd",
                  "select 1 /* a;\n b; */\nfrom dual;",
                  {{Kind::Sql, 0, "select 1 /* a;\n b; */\nfrom dual"}}},
        SplitCase{"CommentAfterSemicolonStillEnds",
                  "select 1 from dual; -- first\nselect 2 from dual;  /* second */",
                  {{Kind::Sql, 0, "select 1 from dual"}, {Kind::Sql, 1, "select 2 from dual"}}},
        SplitCase{"SemicolonInsideLineDoesNotEnd",
                  "select 1 from dual; select 2 from dual\n;",
                  {{Kind::Sql, 0, "select 1 from dual; select 2 from dual"}}},
        SplitCase{"QQuoteWithBrackets",
                  "select q'[it's; ok]' from dual;\nselect q'{a;\n}' x from dual;",
                  {{Kind::Sql, 0, "select q'[it's; ok]' from dual"},
                   {Kind::Sql, 1, "select q'{a;\n}' x from dual"}}},
        SplitCase{"QQuoteWithOtherDelimiterAndNationalPrefix",
                  "select nq'#a';#' from dual;\nselect 1 from dual;",
                  {{Kind::Sql, 0, "select nq'#a';#' from dual"}, {Kind::Sql, 1, "select 1 from dual"}}},
        SplitCase{"QuotedIdentifierWithSemicolon",
                  "select 1 \"A;\" from dual;",
                  {{Kind::Sql, 0, "select 1 \"A;\" from dual"}}},
        SplitCase{"SlashEndsStatementWithoutSemicolon",
                  "select *\nfrom dept\n/\nselect 1 from dual;",
                  {{Kind::Sql, 0, "select *\nfrom dept"}, {Kind::Sql, 3, "select 1 from dual"}}},
        SplitCase{"SlashAfterSemicolonDoesNotRunAgain",
                  "insert into t values (1);\n/\n  /  \ncommit;",
                  {{Kind::Sql, 0, "insert into t values (1)"}, {Kind::Sql, 3, "commit"}}},
        SplitCase{"AnonymousBlockEndsAtSlash",
                  "begin\n  insert into t values (1);\n  commit;\nend;\n/\nselect 1 from dual;",
                  {{Kind::PlSql, 0, "begin\n  insert into t values (1);\n  commit;\nend;"},
                   {Kind::Sql, 5, "select 1 from dual"}}},
        SplitCase{"DeclareBlock",
                  "DECLARE\n  n NUMBER;\nBEGIN\n  n := 1;\nEND;\n/",
                  {{Kind::PlSql, 0, "DECLARE\n  n NUMBER;\nBEGIN\n  n := 1;\nEND;"}}},
        SplitCase{"OneLineBlockNeedsSlash", "begin null; end;\n/", {{Kind::PlSql, 0, "begin null; end;"}}},
        SplitCase{"LabelledBlocks",
                  "<<main>>\nbegin\n  null;\nend;\n/\n<<other>> declare n number; begin null; end;\n/",
                  {{Kind::PlSql, 0, "<<main>>\nbegin\n  null;\nend;"},
                   {Kind::PlSql, 5, "<<other>> declare n number; begin null; end;"}}},
        SplitCase{"StoredCodeHeadersSpanningLines",
                  "create or replace\nprocedure p is\nbegin\n  null;\nend;\n/\ncreate table t (a number);",
                  {{Kind::PlSql, 0, "create or replace\nprocedure p is\nbegin\n  null;\nend;"},
                   {Kind::Sql, 6, "create table t (a number)"}}},
        SplitCase{
            "EveryStoredCodeKindIsABlock",
            "CREATE FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;\n/\n"
            "CREATE OR REPLACE PACKAGE BODY k IS END;\n/\n"
            "create or replace editionable trigger tr before insert on t begin null; end;\n/\n"
            "CREATE TYPE tp AS OBJECT (a NUMBER);\n/\n"
            "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"H\" AS\npublic class H { int x; }\n/",
            {{Kind::PlSql, 0, "CREATE FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;"},
             {Kind::PlSql, 2, "CREATE OR REPLACE PACKAGE BODY k IS END;"},
             {Kind::PlSql, 4, "create or replace editionable trigger tr before insert on t begin null; end;"},
             {Kind::PlSql, 6, "CREATE TYPE tp AS OBJECT (a NUMBER);"},
             {Kind::PlSql, 8,
              "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"H\" AS\npublic class H { int x; }"}}},
        SplitCase{"OtherCreatesEndAtSemicolon",
                  "create or replace view v as select 1 x from dual;\n"
                  "CREATE OR REPLACE LIBRARY lib AS '/opt/lib.so';\ncreate table procedure_log (a number);",
                  {{Kind::Sql, 0, "create or replace view v as select 1 x from dual"},
                   {Kind::Sql, 1, "CREATE OR REPLACE LIBRARY lib AS '/opt/lib.so'"},
                   {Kind::Sql, 2, "create table procedure_log (a number)"}}},
        SplitCase{"CommentAndBlankLinesAreNoCommands",
                  "-- header\n\n/* block\n   comment */\n   \nselect 1 from dual;\n-- trailing",
                  {{Kind::Sql, 5, "select 1 from dual"}}},
        SplitCase{"StatementAfterCommentOnSameLine",
                  "/* note */ select 1 from dual;",
                  {{Kind::Sql, 0, "select 1 from dual"}}},
        SplitCase{"BlankLinesInsideStatementKeepIt",
                  "select *\n\nfrom dual;",
                  {{Kind::Sql, 0, "select *\n\nfrom dual"}}},
        SplitCase{"ClientCommands",
                  "REM a remark; with semicolon\nrem\nPROMPT Creando tablas...\npro\nset serveroutput on\n"
                  "SHOW user\nselect 1 from dual;",
                  {{Kind::SqlPlus, 0, "REM a remark; with semicolon"},
                   {Kind::SqlPlus, 1, "rem"},
                   {Kind::Prompt, 2, "Creando tablas..."},
                   {Kind::Prompt, 3, ""},
                   {Kind::SqlPlus, 4, "set serveroutput on"},
                   {Kind::SqlPlus, 5, "SHOW user"},
                   {Kind::Sql, 6, "select 1 from dual"}}},
        SplitCase{"SetTransactionAndSetRoleAreSql",
                  "set transaction read only;\nSET ROLE ALL;",
                  {{Kind::Sql, 0, "set transaction read only"}, {Kind::Sql, 1, "SET ROLE ALL"}}},
        SplitCase{"WordsThatOnlyLookLikeClientCommands",
                  "remove_old;\nsettings;",
                  {{Kind::Sql, 0, "remove_old"}, {Kind::Sql, 1, "settings"}}},
        SplitCase{"ExecuteRunsABlock",
                  "exec dbms_output.put_line('x');\nEXECUTE p(1)",
                  {{Kind::PlSql, 0, "BEGIN dbms_output.put_line('x'); END;"},
                   {Kind::PlSql, 1, "BEGIN p(1); END;"}}},
        SplitCase{"UnterminatedStatementAtEndRuns",
                  "select 1 from dual;\nselect 2\nfrom dual\n\n",
                  {{Kind::Sql, 0, "select 1 from dual"}, {Kind::Sql, 1, "select 2\nfrom dual"}}},
        SplitCase{"UnterminatedBlockAtEndRuns",
                  "begin\n  null;\nend;\n",
                  {{Kind::PlSql, 0, "begin\n  null;\nend;"}}},
        SplitCase{"CarriageReturnsAreDropped",
                  "select 1\r\nfrom dual;\r\n",
                  {{Kind::Sql, 0, "select 1\nfrom dual"}}},
        SplitCase{"EmptyScript", "", {}}, SplitCase{"OnlySlashesAndComments", "/\n-- x\n/", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(ScriptSplitter, RecordsTheLastLineOfEachCommand) {
    std::vector<ScriptCommand> commands = splitScript(linesOf("begin\nnull;\nend;\n/\nselect 1\nfrom dual;"));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].lastLine, 3);
    EXPECT_EQ(commands[1].lastLine, 5);
}

}  // namespace
}  // namespace orv::oracle
