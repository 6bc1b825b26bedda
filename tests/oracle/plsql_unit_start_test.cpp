// The one rule of where a PL/SQL unit starts, which the engine's script
// splitter, the access layer's splitter and the editor's "run the statement
// at the caret" share.
#include <gtest/gtest.h>

#include "base/plsql_unit_start.h"

namespace orv::base {
namespace {

// Comments, a label, and OR REPLACE, EDITIONABLE or AND COMPILE before the kind do not hide a
// unit. A label before SELECT, tables, views, a quoted identifier, BEGIN inside a string and empty
// text are not units.
TEST(PlsqlUnitStart, TellsUnitsFromStatements) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"begin null; end;", true},
        {"  -- a comment first\n DECLARE x NUMBER; BEGIN NULL; END;", true},
        {"<<outer>> BEGIN NULL; END;", true},
        {"<<outer>> SELECT 1 FROM dual", false},
        {"create or replace editionable procedure p is begin null; end;", true},
        {"CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED x AS class X {}", true},
        {"CREATE /* c */ PACKAGE BODY p AS END;", true},
        {"CREATE TYPE t AS OBJECT (a NUMBER)", true},
        {"CREATE TABLE t (a NUMBER)", false},
        {"CREATE OR REPLACE VIEW v AS SELECT 1 x FROM dual", false},
        {"SELECT 'BEGIN' FROM dual", false},
        {"\"BEGIN\"", false},
        {"", false},
    };
    for (const auto& [text, unit] : cases)
        EXPECT_EQ(startsPlsqlUnit(text), unit) << text;
}

// statementShape stays Undecided while the words so far could still lead to a unit, and the same
// words give Statement when the second argument is true. leadingWords upper-cases, skips comments,
// stops at the dot in a.b and returns at most the requested count.
TEST(PlsqlUnitStart, UndecidedUntilTheWordsThatTell) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(statementShape(Words{"CREATE", "OR"}, false), StatementShape::Undecided);
    EXPECT_EQ(statementShape(Words{"CREATE", "OR"}, true), StatementShape::Statement);
    EXPECT_EQ(statementShape(Words{"CREATE", "OR", "REPLACE", "TRIGGER"}, false), StatementShape::PlsqlUnit);
    EXPECT_EQ(statementShape(Words{"CREATE", "INDEX"}, false), StatementShape::Statement);
    EXPECT_EQ(leadingWords("  select /* x */ a.b from t", 5), (Words{"SELECT", "A"}));
    EXPECT_EQ(leadingWords("create or replace view", 2), (Words{"CREATE", "OR"}));
}

}  // namespace
}  // namespace orv::base
