/*
 * Tests the helpers around running SQL text: trimming a statement, formatting an error line,
 * locating a script's error line past comments, wording an elapsed time, and finding the statement
 * under the caret.
 */
#include "session/logic/run_text.h"

#include <gtest/gtest.h>

using namespace orv::session;
using Lines = std::vector<std::string>;

// Trailing lines that are empty or only a line break go first, then one semicolon from the end of
// the last line; so the lone ";" line in the last case stays as an empty line, and leading blank
// lines are kept.
TEST(TrimStatementLines, RemovesTrailingEmptyLinesAndOneSemicolon) {
    struct Case {
        Lines in;
        Lines out;
    } cases[] = {
        {{"select * from dual;", "", ""}, {"select * from dual"}},
        {{"select * from dual;;"}, {"select * from dual;"}},
        {{"select 1", "from dual;", "\r\n"}, {"select 1", "from dual"}},
        {{"begin null; end;"}, {"begin null; end"}},
        {{"select 1 from dual"}, {"select 1 from dual"}},
        {{"", "\r\n", ""}, {}},
        {{"", "select 1 from dual", "", ";", ""}, {"", "select 1 from dual", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimStatementLines(c.in), c.out);
}

// The number is right-aligned in five columns; a longer one such as 123456 is written whole.
TEST(FormatErrorLine, PadsTheLineNumberToFiveColumns) {
    EXPECT_EQ(formatErrorLine(3, "ORA-00942: table or view does not exist"),
              "L:     3 -> ORA-00942: table or view does not exist");
    EXPECT_EQ(formatErrorLine(0, "x"), "L:     0 -> x");
    EXPECT_EQ(formatErrorLine(123456, "x"), "L: 123456 -> x");
}

TEST(ScriptErrorLine, SkipsEmptyAndCommentLinesBeforeTheCommand) {
    Lines lines = {"select 1 from dual;", "-- primero", "--segundo", "", "select x from nada;"};
    EXPECT_EQ(skipCommentLines(lines, 1), 4u);
    EXPECT_EQ(scriptErrorLine(lines, 1), 5);
    EXPECT_EQ(scriptErrorLine(lines, 0), 1);
    EXPECT_EQ(skipCommentLines(lines, 5), 5u);
    // A line that starts with a blank before "--" is not a comment line here.
    EXPECT_EQ(skipCommentLines({" -- x"}, 0), 0u);
}

// Milliseconds always take three digits; once hours show, a zero minute count is still written; a
// whole day is dropped, so 86401000 ms reads as 1.000 seconds.
TEST(ElapsedTimeText, ShowsOnlyTheUnitsThatAreNotZero) {
    using std::chrono::milliseconds;
    EXPECT_EQ(elapsedTimeText(milliseconds(61200)),
              "El tiempo empleado ha sido de 1 minutos, 1.200 segundos");
    EXPECT_EQ(elapsedTimeText(milliseconds(2005)), "El tiempo empleado ha sido de 2.005 segundos");
    EXPECT_EQ(elapsedTimeText(milliseconds(3040)), "El tiempo empleado ha sido de 3.040 segundos");
    EXPECT_EQ(elapsedTimeText(milliseconds(3600000 + 5)),
              "El tiempo empleado ha sido de 1 horas, 0 minutos, 0.005 segundos");
    // Days are never shown.
    EXPECT_EQ(elapsedTimeText(milliseconds(86400000 + 1000)), "El tiempo empleado ha sido de 1.000 segundos");
}

TEST(StatementAtLine, TakesTheStatementAroundTheCaret) {
    const Lines text = {
        "select 1 from dual;",      // 0
        "select 2",                 // 1
        "  from dual;",             // 2
        "",                         // 3
        "update emp",               // 4
        "   set sal = sal",         // 5
        "",                         // 6
        "begin",                    // 7
        "  null;",                  // 8
        "end;",                     // 9
        "   ",                      // 10
        "create or replace procedure p is",  // 11
        "begin null; end;",         // 12
    };
    struct Case {
        std::size_t caret;
        std::size_t first;
        std::size_t last;
    } cases[] = {
        {0, 0, 0}, {1, 1, 2}, {2, 1, 2},  // ";" ends a statement inside a paragraph
        {4, 4, 5}, {5, 4, 5},             // a blank line ends one without ";"
        {8, 7, 9},                        // a block keeps its own ";"
        {12, 11, 12},
    };
    // Ranges are inclusive: caret 2 lies in the paragraph from 1 to 2 ended by ";", while caret 8
    // inside begin ... end spans 7 to 9 despite the ";" after null.
    for (const Case& c : cases) {
        const LineRange range = statementAtLine(text, c.caret);
        EXPECT_EQ(range.first, c.first) << c.caret;
        EXPECT_EQ(range.last, c.last) << c.caret;
    }
    // On a blank line or past the end there is none.
    for (std::size_t caret : {3u, 6u, 10u, 40u})
        EXPECT_TRUE(statementAtLine(text, caret).empty()) << caret;
}
