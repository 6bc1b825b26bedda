// The structure outline: blocks written from table outlines, referenced tables
// followed once, and the outline read from the local database's dictionary.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "tabletools/logic/structure_outline.h"
#include "tabletools/reconstruction_database.h"

namespace orv::tabletools {
namespace {

using Lines = std::vector<std::string>;

const std::string kArrow = " -\u00B7-\u00B7-> ";

// Outlines by name, letter case ignored as the dictionary does; the reader is
// asked with the name as listed.
OutlineReader readerOf(std::map<std::string, TableOutline> tables,
                       std::vector<std::string>* asked = nullptr) {
    // The map is moved into the lambda, so each reader owns its copy; when asked is given, every
    // requested name is recorded in call order before the lookup, so misses are recorded too.
    return [tables = std::move(tables), asked](const std::string& name) -> std::optional<TableOutline> {
        if (asked) asked->push_back(name);
        std::string upper = name;
        // Upper-casing before the lookup means the map keys must be upper case: asking for "emp"
        // finds the "EMP" entry.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto found = tables.find(upper);
        // A missing table yields nullopt, which the report turns into a "La tabla ... no existe"
        // line.
        if (found == tables.end()) return std::nullopt;
        return found->second;
    };
}

// With follow off, DEPT is referenced but never read. A missing table adds one line with no blank
// lines after it, and a block's dash rule is one longer than the name, matching the colon.
TEST(StructureOutline, WorkedExampleWithAMissingTable) {
    // Fields in order: primary-key columns (starred), other columns, then foreign keys as own
    // columns, referenced table and referenced columns.
    TableOutline emp{{"EMPNO"}, {"ENAME", "JOB", "SAL"}, {{{"DEPTNO"}, "DEPT", {"DEPTNO"}}}};
    const StructureReport report = structureReport({"EMP", "XYZ"}, false, readerOf({{"EMP", emp}}));
    EXPECT_EQ(report.lines, (Lines{
                                "Fichero generado autom\u00E1ticamente por Orvane 2",
                                "",
                                "EMP:",
                                "----",
                                "*EMPNO",
                                " ENAME",
                                " JOB",
                                " SAL",
                                " DEPTNO -\u00B7-\u00B7-> DEPT(DEPTNO)",
                                "",
                                "",
                                "La tabla \"XYZ\" no existe",
                            }));
}

TEST(StructureOutline, BlockWithoutPrimaryKeyAndWithATwoColumnForeignKey) {
    TableOutline t{{}, {"C"}, {{{"A", "B"}, "T2", {"X", "Y"}}}};
    // With no primary key no line is starred. The foreign-key columns appear only on the arrow
    // line, joined by ", ", while the referenced columns are joined by " ," as pinned here.
    EXPECT_EQ(outlineBlock("t", t), (Lines{"t:", "--", " C", " A, B" + kArrow + "T2(X ,Y)", "", ""}));
}

// EMP references DEPT and itself, DEPT references LOC, and LOC references nothing, so one chain
// covers self-reference and depth.
TEST(StructureOutline, ReferencesFollowedOnceInTheOrderMet) {
    const std::map<std::string, TableOutline> chain = {
        {"EMP", {{"EMPNO"}, {}, {{{"DEPTNO"}, "DEPT", {"DEPTNO"}}, {{"MGR"}, "EMP", {"EMPNO"}}}}},
        {"DEPT", {{"DEPTNO"}, {}, {{{"LOCNO"}, "LOC", {"LOCNO"}}}}},
        {"LOC", {{"LOCNO"}, {"CITY"}, {}}},
    };
    struct Case {
        std::vector<std::string> listed;
        bool follow;
        std::vector<std::string> reported;
    };
    // Case 1 reads EMP, then DEPT, then LOC; the self-reference adds nothing. Case 3 keeps both
    // listed copies because follow is off. In case 4, LOC is already listed, so DEPT's reference
    // adds nothing.
    const Case cases[] = {
        {{"EMP"}, true, {"EMP", "DEPT", "LOC"}},
        // The list's search ignores letter case: the name as typed stays.
        {{"emp", "dept"}, true, {"emp", "dept", "LOC"}},
        {{"EMP", "EMP"}, false, {"EMP", "EMP"}},
        {{"LOC", "DEPT"}, true, {"LOC", "DEPT"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        const StructureReport report = structureReport(c.listed, c.follow, readerOf(chain, &asked));
        EXPECT_EQ(report.tables, c.reported);
        // Equality with the reported list shows each reported table was read exactly once and no
        // other name was asked for.
        EXPECT_EQ(asked, c.reported);
    }
}

// Runs on the demo database fixture, whose scott_ is handed to the dictionary readers.
class StructureDictionary : public DemoDatabaseTest {};

TEST_F(StructureDictionary, DemoTablesWithReferencesFollowed) {
    // A listed table's header keeps the case it was typed in ("emp:"), while the followed DEPT
    // appears in dictionary case. Followed tables come after every listed one, even after the
    // missing "dual".
    const StructureReport report = structureReport(scott_, {"emp", "bonus", "PROYECTOS", "dual"}, true);
    EXPECT_EQ(report.lines, (Lines{
                                "Fichero generado autom\u00E1ticamente por Orvane 2",
                                "",
                                "emp:",
                                "----",
                                "*EMPNO",
                                " ENAME",
                                " JOB",
                                " MGR",
                                " HIREDATE",
                                " SAL",
                                " COMM",
                                " DEPTNO" + kArrow + "DEPT(DEPTNO)",
                                "",
                                "",
                                "bonus:",
                                "------",
                                " ENAME",
                                " JOB",
                                " SAL",
                                " COMM",
                                "",
                                "",
                                "PROYECTOS:",
                                "----------",
                                " PROYNO",
                                " NOMBRE",
                                " DEPTNO",
                                "",
                                "",
                                "La tabla \"dual\" no existe",
                                "DEPT:",
                                "-----",
                                "*DEPTNO",
                                " DNAME",
                                " LOC",
                                "",
                                "",
                            }));
}

TEST_F(StructureDictionary, KeysOfSeveralColumnsInPositionOrder) {
    // The key is declared as (Y, X), against column order, so the outline must list key columns by
    // constraint position; the foreign key likewise pairs B with Y and A with X.
    run(scott_,
        {"CREATE TABLE OUT_PADRE (X NUMBER, Y NUMBER, CONSTRAINT PK_OUT_PADRE PRIMARY KEY (Y, X))",
         "CREATE TABLE OUT_HIJO (A NUMBER, B NUMBER, C NUMBER, CONSTRAINT FK_OUT_HIJO FOREIGN KEY (B, A)"
         " REFERENCES OUT_PADRE (Y, X))"});
    // Both columns of OUT_PADRE belong to the key, so the non-key list is empty; the lower-case
    // name still finds the table.
    EXPECT_EQ(*readTableOutline(scott_, "out_padre"), (TableOutline{{"Y", "X"}, {}, {}}));
    const std::optional<TableOutline> child = readTableOutline(scott_, "OUT_HIJO");
    ASSERT_TRUE(child);
    EXPECT_EQ(outlineBlock("OUT_HIJO", *child),
              (Lines{"OUT_HIJO:", "---------", " C", " B, A" + kArrow + "OUT_PADRE(Y ,X)", "", ""}));
    // The child goes first because its foreign key references the parent.
    run(scott_, {"DROP TABLE OUT_HIJO", "DROP TABLE OUT_PADRE"});
}

}  // namespace
}  // namespace orv::tabletools
