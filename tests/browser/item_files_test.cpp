// The files behind the templates tree and the favourites.
#include "browser/logic/item_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "config/ini_file.h"
#include "support/temp_program_folder.h"

using namespace orv;
using browser::ItemFileNode;

// Writes three lines and expects them back unchanged: one is empty, and one has double quotes and
// spaces at both ends. It then opens the file as an ini document to check where the title and the
// line count are stored.
TEST(ItemFilesTest, AFavouriteOfThreeLinesReadsBackAsThreeLinesWithTheirBlanks) {
    test::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Favoritos/Sub/consulta"));
    const QStringList lines{QStringLiteral("select *"), QString(), QStringLiteral("  from \"EMP\" ")};
    browser::writeFavouriteFile(path, QStringLiteral("consulta"), lines);
    EXPECT_EQ(browser::readFavouriteFile(path), lines);
    const config::IniDocument doc = config::IniFile(path).load();
    EXPECT_EQ(doc.readString(QStringLiteral("INFO"), QStringLiteral("Titulo")), QStringLiteral("consulta"));
    // The default of -1 makes a missing Lineas key fail the check instead of reading as a count.
    EXPECT_EQ(doc.readInteger(QStringLiteral("INFO"), QStringLiteral("Lineas"), -1), 3);

    // Writing again replaces the file: no line of the longer text is left.
    browser::writeFavouriteFile(path, QStringLiteral("consulta"), {QStringLiteral("\"EMP\"")});
    EXPECT_EQ(browser::readFavouriteFile(path), QStringList{QStringLiteral("\"EMP\"")});
}

TEST(ItemFilesTest, AFavouriteWithAMissingLineKeyGivesAnEmptyLine) {
    test::TempProgramFolder folder;
    // Lineas says 3 but SQL holds only keys 0 and 2. The count drives the read, so the result has
    // three entries, with the absent key 1 read as an empty string.
    folder.writeFile(QStringLiteral("fav"), "[INFO]\nTitulo=fav\nLineas=3\n[SQL]\n0=a\n2=c\n");
    EXPECT_EQ(browser::readFavouriteFile(folder.file(QStringLiteral("fav"))),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
}

TEST(ItemFilesTest, ScanningSortsEachLevelAndSkipsDotNames) {
    test::TempProgramFolder folder;
    // Two files, a dot file, a subfolder z holding x.y.tpl and a dot folder. Expected result:
    // A.tpl, b.tpl, then folder z with its one child, with both dot names left out.
    for (const char* file : {"T/b.tpl", "T/A.tpl", "T/.oculto", "T/z/x.y.tpl", "T/.git/config"})
        folder.writeFile(QString::fromLatin1(file), "");
    const std::vector<ItemFileNode> nodes = browser::scanItemFolder(folder.file(QStringLiteral("T")));
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].name, QStringLiteral("A.tpl"));
    EXPECT_EQ(nodes[1].name, QStringLiteral("b.tpl"));
    EXPECT_TRUE(nodes[2].folder);
    ASSERT_EQ(nodes[2].children.size(), 1u);
    // templateNodeText of x.y.tpl gives x, so the shown text stops at the first dot, not the last
    // one.
    EXPECT_EQ(browser::templateNodeText(nodes[2].children[0].name), QStringLiteral("x"));
    // A folder that does not exist scans to an empty list instead of failing.
    EXPECT_TRUE(browser::scanItemFolder(folder.file(QStringLiteral("Falta"))).empty());
}

TEST(ItemFilesTest, FreeNamesTakeTheSmallestFreeSuffix) {
    test::TempProgramFolder folder;
    const QString dir = folder.file(QStringLiteral("Favoritos"));
    QDir().mkpath(dir);
    EXPECT_EQ(browser::freeItemName(dir, QStringLiteral("nuevo")), QStringLiteral("nuevo"));
    folder.writeFile(QStringLiteral("Favoritos/nuevo"), "x");
    folder.writeFile(QStringLiteral("Favoritos/nuevo(1)"), "y");
    // With nuevo and nuevo(1) taken, the smallest free suffix is 2. The read that follows shows
    // that the search leaves the taken files as they were.
    EXPECT_EQ(browser::freeItemName(dir, QStringLiteral("nuevo")), QStringLiteral("nuevo(2)"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Favoritos/nuevo(1)")), QByteArray("y"));
}

// Empty, blank and dot-only names are refused, as is any name with a forward or backward slash. A
// leading .. with no separator, inner dots, and spaces with parentheses all pass.
TEST(ItemFilesTest, NamesThatWouldLeaveTheirFolderAreNotSafe) {
    for (const char* name : {"", " ", ".", "..", "a/b", "../x", "a\\b"})
        EXPECT_FALSE(browser::isSafeItemName(QString::fromLatin1(name))) << name;
    for (const char* name : {"consulta", "..a", "mi consulta (2)", "a.b"})
        EXPECT_TRUE(browser::isSafeItemName(QString::fromLatin1(name))) << name;
}
