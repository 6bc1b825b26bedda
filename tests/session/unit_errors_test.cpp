// Which stored unit a CREATE statement makes and where its source starts,
// for placing its compilation errors on the statement's lines.
#include <gtest/gtest.h>

#include "session/logic/unit_errors.h"

namespace orv::session {
namespace {

TEST(CreatedUnit, KindNameAndFirstLine) {
    // Each case is one statement given as separate line strings, and firstLine is a zero-based
    // index into them.
    struct Case {
        std::vector<std::string> lines;
        const char* type;  // nullptr: no unit
        const char* owner;
        const char* name;
        int firstLine;
    };
    // Across the cases, comment lines before CREATE are skipped, and firstLine points at the line
    // holding the unit keyword (3 for "function F"). Unquoted names and owners come back
    // upper-cased, while a double-quoted name keeps its case without the quotes. The blanks in
    // "PACKAGE   BODY" become one, and an absent owner is empty.
    const Case cases[] = {
        {{"CREATE OR REPLACE PROCEDURE calc (", "  X IN NUMBER) IS"}, "PROCEDURE", "", "CALC", 0},
        {{"-- CREATE FUNCTION in a comment", "-- ", "create or replace", "function F", "RETURN NUMBER IS"},
         "FUNCTION",
         "",
         "F",
         3},
        {{"CREATE OR REPLACE PACKAGE   BODY scott.\"Mi Pkg\" IS"}, "PACKAGE BODY", "SCOTT", "Mi Pkg", 0},
        {{"CREATE PACKAGE K AS"}, "PACKAGE", "", "K", 0},
        {{"CREATE OR REPLACE TYPE T AS OBJECT (A NUMBER)"}, "TYPE", "", "T", 0},
        {{"CREATE TABLE T (A NUMBER)"}, nullptr, "", "", 0},
        // A trigger's lines count from its block.
        {{"CREATE OR REPLACE TRIGGER TRG", "  BEFORE INSERT ON EMP", "  FOR EACH ROW", "DECLARE",
          "  X NUMBER;", "BEGIN"},
         "TRIGGER",
         "",
         "TRG",
         3},
        {{"-- trigger", "CREATE TRIGGER scott.trg BEFORE DELETE ON EMP", "", "begin NULL; END;"},
         "TRIGGER",
         "SCOTT",
         "TRG",
         3},
    };
    for (const Case& c : cases) {
        const std::optional<CreatedUnit> unit = createdUnit(c.lines);
        if (!c.type) {
            EXPECT_FALSE(unit) << c.lines.front();
            continue;
        }
        // ASSERT stops the test at a missing unit, because the checks below dereference the
        // optional.
        ASSERT_TRUE(unit) << c.lines.front();
        EXPECT_EQ(unit->type, c.type);
        EXPECT_EQ(unit->owner, c.owner);
        EXPECT_EQ(unit->name, c.name);
        EXPECT_EQ(unit->firstLine, c.firstLine);
    }
}

}  // namespace
}  // namespace orv::session
