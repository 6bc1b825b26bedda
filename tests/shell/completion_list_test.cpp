/*
 * Tests how completion lists are built from the lines of ".lat" files in the program folder's
 * Autocompletado folder. ReadCompletionLine turns one line into a display item and into the text
 * to insert. The item carries an image number, the name in a column, and the rest of the line in a
 * style. ReadCompletionLines does this for each line, filling two lists kept at the same index.
 * LoadCompletionList fills those lists from a file, and CompletionListFile picks which file serves
 * a given word.
 */
#include "shell/logic/completion_list.h"

#include "config/program_folder.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace orv::shell {
namespace {

// One source line, with the display item and insert text expected from it.
struct LineCase {
    const char* line;
    const char* item;
    const char* insert;
};

class ReadCompletionLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadCompletionLineTest, GivesItemAndInsertEntry) {
    const LineCase& c = GetParam();
    CompletionEntry entry = ReadCompletionLine(QString::fromUtf8(c.line));
    EXPECT_EQ(entry.item, QString::fromUtf8(c.item)) << c.line;
    EXPECT_EQ(entry.insert, QString::fromUtf8(c.insert)) << c.line;
}

// The image number follows the kind word: 0 for PROCEDURE, 1 for FUNCTION, 2 for TABLA and 3 for
// VARIABLE. The insert is the name, plus "()" when a parameter list follows, plus ";" when the
// line ends in one. So "NVL(expr1, expr2): VARCHAR2;" gives "NVL();".
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReadCompletionLineTest,
    ::testing::Values(LineCase{"FUNCTION NVL(expr1, expr2): VARCHAR2;",
                               R"(\image{1}\column{}NVL\style{-B}(expr1, expr2): VARCHAR2;)", "NVL();"},
                      LineCase{"PROCEDURE PUT_LINE(texto VARCHAR2);",
                               R"(\image{0}\column{}PUT_LINE\style{-B}(texto VARCHAR2);)", "PUT_LINE();"},
                      LineCase{"FUNCTION SYSDATE: DATE", R"(\image{1}\column{}SYSDATE\style{-B}: DATE)",
                               "SYSDATE"},
                      LineCase{"VARIABLE USER", R"(\image{3}\column{}USER\style{-B})", "USER"},
                      LineCase{"TABLA DUAL", R"(\image{2}\column{}DUAL\style{-B})", "DUAL"}));

// In the ABS case the blank before "(" stays in both the name and the insert, while the blanks
// around ":" collapse into ": ". A blank line gets the same image number as TABLA.
INSTANTIATE_TEST_SUITE_P(
    OtherLines, ReadCompletionLineTest,
    ::testing::Values(
        // A name that already ends in ";" is inserted unchanged.
        LineCase{"VARIABLE CONTADOR;", R"(\image{3}\column{}CONTADOR;\style{-B})", "CONTADOR;"},
        LineCase{"TABLA EMP;", R"(\image{2}\column{}EMP;\style{-B})", "EMP;"},
        // The kind word is compared upper-cased.
        LineCase{"function Upper(c): VARCHAR2", R"(\image{1}\column{}Upper\style{-B}(c): VARCHAR2)",
                 "Upper()"},
        LineCase{"procedure P(a)", R"(\image{0}\column{}P\style{-B}(a))", "P()"},
        // A procedure without parameters.
        LineCase{"PROCEDURE NEW_LINE;", R"(\image{0}\column{}NEW_LINE;\style{-B})", "NEW_LINE;"},
        // Parameters that hold ":" themselves: only the last ":" field is the type.
        LineCase{"FUNCTION F(a: NUMBER): DATE;", R"(\image{1}\column{}F\style{-B}(a: NUMBER): DATE;)",
                 "F();"},
        // Blanks around the parts are trimmed.
        LineCase{"FUNCTION  ABS (n)  :  NUMBER", R"(\image{1}\column{}ABS \style{-B}(n): NUMBER)", "ABS ()"},
        // A blank line still yields one (empty) entry.
        LineCase{"", R"(\image{2}\column{}\style{-B})", ""}));

TEST(ReadCompletionLinesTest, EveryLineGivesOneEntryInTheSameOrder) {
    // Entries keep the order of the lines, and a blank line keeps its place, so an index into
    // items also indexes inserts.
    CompletionLists lists = ReadCompletionLines(
        {QStringLiteral("VARIABLE USER"), QString(), QStringLiteral("FUNCTION SYSDATE: DATE")});
    EXPECT_EQ(lists.items,
              QStringList({R"(\image{3}\column{}USER\style{-B})", R"(\image{2}\column{}\style{-B})",
                           R"(\image{1}\column{}SYSDATE\style{-B}: DATE)"}));
    EXPECT_EQ(lists.inserts, QStringList({"USER", "", "SYSDATE"}));
}

class LoadCompletionListTest : public ::testing::Test {
  protected:
    test::TempProgramFolder folder;
    // Both lists start with a marker entry, so each test can tell whether loading replaced the
    // lists or left them alone.
    CompletionLists lists{{QStringLiteral("antes")}, {QStringLiteral("antes")}};
};

TEST_F(LoadCompletionListTest, ReplacesTheListsWithTheFileLines) {
    // CRLF line ends are split off and the final line end adds no entry. The three lines therefore
    // give three entries, the blank one among them.
    folder.writeFile(QStringLiteral("Autocompletado/DBMS_OUTPUT.lat"),
                     "PROCEDURE PUT_LINE(texto VARCHAR2);\r\n\r\nPROCEDURE NEW_LINE;\r\n");
    ASSERT_TRUE(LoadCompletionList(folder.file(QStringLiteral("Autocompletado/DBMS_OUTPUT.lat")), lists));
    EXPECT_EQ(lists.inserts, QStringList({"PUT_LINE();", "", "NEW_LINE;"}));
    EXPECT_EQ(lists.items.size(), 3);
}

TEST_F(LoadCompletionListTest, MissingFileLeavesTheListsAsTheyWere) {
    // A missing file returns false and both marker lists survive untouched.
    EXPECT_FALSE(LoadCompletionList(folder.file(QStringLiteral("Autocompletado/NO_EXISTE.lat")), lists));
    EXPECT_EQ(lists.items, QStringList({"antes"}));
    EXPECT_EQ(lists.inserts, QStringList({"antes"}));
}

TEST_F(LoadCompletionListTest, EmptyFileEmptiesTheLists) {
    folder.writeFile(QStringLiteral("Autocompletado/VACIO.lat"), "");
    ASSERT_TRUE(LoadCompletionList(folder.file(QStringLiteral("Autocompletado/VACIO.lat")), lists));
    EXPECT_TRUE(lists.items.isEmpty());
    EXPECT_TRUE(lists.inserts.isEmpty());
}

TEST_F(LoadCompletionListTest, ReadsWindows1252Files) {
    // "AÑO" and "€" in Windows-1252: not valid UTF-8.
    folder.writeFile(QStringLiteral("Autocompletado/PAQ.lat"), "VARIABLE A\xD1O\nVARIABLE \x80\n");
    // The bytes still come out as the expected names, one entry per line.
    ASSERT_TRUE(LoadCompletionList(folder.file(QStringLiteral("Autocompletado/PAQ.lat")), lists));
    EXPECT_EQ(lists.inserts, QStringList({QStringLiteral("AÑO"), QStringLiteral("€")}));
}

class CompletionListFileTest : public ::testing::Test {
  protected:
    // ProgramFolder's path is global. It is set once the folder member exists and cleared in the
    // destructor body, which runs before the member is destroyed, so later tests see no stale
    // path.
    CompletionListFileTest() { config::ProgramFolder::setPath(folder.path()); }
    ~CompletionListFileTest() override { config::ProgramFolder::setPath(QString()); }

    // Builds the expected path of a list file from the same folder the fixture installed.
    QString listFile(const QString& name) const {
        return folder.file(QStringLiteral("Autocompletado/") + name);
    }

    test::TempProgramFolder folder;
};

TEST_F(CompletionListFileTest, NamesTheListOfTheWordOrTheDefaultList) {
    // An empty word falls back to Oracle.lat, and a word without a file still yields the path its
    // file would have.
    EXPECT_EQ(CompletionListFile(QString()), listFile(QStringLiteral("Oracle.lat")));
    EXPECT_EQ(CompletionListFile(QStringLiteral("NO_EXISTE")), listFile(QStringLiteral("NO_EXISTE.lat")));
}

TEST_F(CompletionListFileTest, FindsTheListWhateverTheCaseOfTheWord) {
    folder.writeFile(QStringLiteral("Autocompletado/DBMS_OUTPUT.lat"), "PROCEDURE NEW_LINE;\n");
    // The lookup finds an existing file whose name differs only in case and returns that file's
    // own spelling.
    EXPECT_EQ(CompletionListFile(QStringLiteral("dbms_output")), listFile(QStringLiteral("DBMS_OUTPUT.lat")));
    // An exact match wins over one that differs in case.
    folder.writeFile(QStringLiteral("Autocompletado/dbms_output.lat"), "");
    EXPECT_EQ(CompletionListFile(QStringLiteral("dbms_output")), listFile(QStringLiteral("dbms_output.lat")));
}

}  // namespace
}  // namespace orv::shell
