/*
 * Tests the folder helpers on files laid out in a scratch folder. The helpers find the first free
 * number for a new template or folder name, delete a folder tree, and copy a file, a folder or a
 * wildcard pattern to a destination. The fixture builds every path under its QTemporaryDir, which
 * removes the whole scratch folder when each test ends. Its helpers create parent folders as
 * needed, so a case can name nested paths directly.
 */
#include "shell/logic/folder_operations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orv::shell {
namespace {

// A scratch folder in which the tests lay out files and folders.
class FolderOperationsTest : public ::testing::Test {
  protected:
    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    // Parent folders are made first. A failed ASSERT here returns only from this helper, leaving
    // the test marked failed but still running.
    void makeFile(const QString& relative, const QByteArray& content = "x") const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }

    // A missing or unreadable file gives an empty array, so a comparison with the expected content
    // fails instead of stopping the test.
    QByteArray contentOf(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }

    QTemporaryDir dir;
};

// Numbering starts at 0 for the bare "plantilla.tpl", then goes 1, 2 and so on for
// "plantilla(n).tpl", taking the lowest gap. With (1) and (3) taken, 2 is free.
TEST_F(FolderOperationsTest, NextTemplateSuffixGivesTheFirstFreeNumber) {
    EXPECT_EQ(NextTemplateSuffix(path("plantilla")), 0);
    makeFile("plantilla.tpl");
    EXPECT_EQ(NextTemplateSuffix(path("plantilla")), 1);
    makeFile("plantilla(1).tpl");
    EXPECT_EQ(NextTemplateSuffix(path("plantilla")), 2);
    makeFile("plantilla(3).tpl");
    EXPECT_EQ(NextTemplateSuffix(path("plantilla")), 2);
    // Only the ".tpl" name counts.
    makeFile("otra");
    EXPECT_EQ(NextTemplateSuffix(path("otra")), 0);
}

TEST_F(FolderOperationsTest, NextFolderSuffixGivesTheFirstFreeNumber) {
    EXPECT_EQ(NextFolderSuffix(path("Nueva Carpeta")), 0);
    makeFolder("Nueva Carpeta");
    // An existing folder with the bare name gives 1, and with (1) and (2) also taken the answer is
    // 3.
    EXPECT_EQ(NextFolderSuffix(path("Nueva Carpeta")), 1);
    makeFolder("Nueva Carpeta(1)");
    makeFolder("Nueva Carpeta(2)");
    EXPECT_EQ(NextFolderSuffix(path("Nueva Carpeta")), 3);
}

TEST_F(FolderOperationsTest, NextFolderSuffixSkipsNamesTakenByFiles) {
    // A favourite is a file without extension: a new folder cannot take its name.
    makeFile("Nueva Carpeta");
    EXPECT_EQ(NextFolderSuffix(path("Nueva Carpeta")), 1);
}

TEST_F(FolderOperationsTest, DeleteFolderTreeRemovesEverythingBeneath) {
    makeFile("arbol/a.tpl");
    makeFile("arbol/sub/b.tpl");
    makeFolder("arbol/sub/vacia");
    // True comes back and no trace of the top folder remains, including the nested file and the
    // empty subfolder.
    EXPECT_TRUE(DeleteFolderTree(path("arbol")));
    EXPECT_FALSE(exists("arbol"));
}

TEST_F(FolderOperationsTest, DeleteFolderTreeLeavesFilesAndLinkedFoldersAlone) {
    makeFile("fichero.tpl");
    // Only a folder is deleted. A file path or an empty path returns false and leaves the file in
    // place.
    EXPECT_FALSE(DeleteFolderTree(path("fichero.tpl")));
    EXPECT_TRUE(exists("fichero.tpl"));
    EXPECT_FALSE(DeleteFolderTree(QString()));

    // A link inside the folder is removed, not followed.
    makeFile("fuera/conservar.tpl");
    makeFolder("arbol");
    ASSERT_TRUE(QFile::link(path("fuera"), path("arbol/enlace")));
    EXPECT_TRUE(DeleteFolderTree(path("arbol")));
    EXPECT_FALSE(exists("arbol"));
    EXPECT_TRUE(exists("fuera/conservar.tpl"));
}

TEST_F(FolderOperationsTest, CopiesAFolderContentThroughAPattern) {
    makeFile("origen/a.tpl", "A");
    makeFile("origen/sin_extension", "F");
    makeFile("origen/sub/b.tpl", "B");
    makeFolder("destino");
    // The pattern copy recurses: the subfolder and its file are copied too, and the source stays
    // where it was.
    EXPECT_EQ(ShellCopyFiles(path("origen/*.*"), path("destino")), kCopyDone);
    EXPECT_EQ(contentOf("destino/a.tpl"), "A");
    EXPECT_EQ(contentOf("destino/sin_extension"), "F");  // "*.*" also takes names without a dot
    EXPECT_EQ(contentOf("destino/sub/b.tpl"), "B");
    EXPECT_TRUE(exists("origen/sub/b.tpl"));
}

TEST_F(FolderOperationsTest, PatternSelectsNamesAndCreatesTheDestination) {
    makeFile("origen/a.tpl");
    makeFile("origen/b.sql");
    // A missing destination is created together with its parent, and only names matching "*.tpl"
    // are copied.
    EXPECT_EQ(ShellCopyFiles(path("origen/*.tpl"), path("nuevo/destino")), kCopyDone);
    EXPECT_TRUE(exists("nuevo/destino/a.tpl"));
    EXPECT_FALSE(exists("nuevo/destino/b.sql"));
}

TEST_F(FolderOperationsTest, CopyReplacesExistingFilesWithoutAsking) {
    makeFile("origen/a.tpl", "nuevo");
    makeFile("destino/a.tpl", "viejo");
    EXPECT_EQ(ShellCopyFiles(path("origen/*.*"), path("destino")), kCopyDone);
    EXPECT_EQ(contentOf("destino/a.tpl"), "nuevo");
}

TEST_F(FolderOperationsTest, CopiesSingleFilesAndFolders) {
    makeFile("a.tpl", "A");
    makeFile("carpeta/b.tpl", "B");
    makeFolder("destino");
    // Onto an existing folder: inside it, under the same name.
    EXPECT_EQ(ShellCopyFiles(path("a.tpl"), path("destino")), kCopyDone);
    EXPECT_EQ(contentOf("destino/a.tpl"), "A");
    EXPECT_EQ(ShellCopyFiles(path("carpeta"), path("destino")), kCopyDone);
    EXPECT_EQ(contentOf("destino/carpeta/b.tpl"), "B");
    // To a new path: that path is the copy.
    EXPECT_EQ(ShellCopyFiles(path("a.tpl"), path("otro/c.tpl")), kCopyDone);
    EXPECT_EQ(contentOf("otro/c.tpl"), "A");
    EXPECT_EQ(ShellCopyFiles(path("carpeta"), path("copia")), kCopyDone);
    EXPECT_EQ(contentOf("copia/b.tpl"), "B");
}

TEST_F(FolderOperationsTest, CopyFailuresAreReported) {
    // A missing file and a pattern inside a missing folder both report kCopySourceMissing. A
    // folder copied into its own subfolder reports kCopyIntoItself.
    EXPECT_EQ(ShellCopyFiles(path("no_existe.tpl"), path("destino")), kCopySourceMissing);
    EXPECT_EQ(ShellCopyFiles(path("no_existe/*.*"), path("destino")), kCopySourceMissing);
    makeFile("carpeta/b.tpl");
    EXPECT_EQ(ShellCopyFiles(path("carpeta"), path("carpeta/dentro")), kCopyIntoItself);
    EXPECT_EQ(ShellCopyFiles(path("carpeta/*.*"), path("carpeta")), kCopyFailed);  // each file onto itself
}

TEST_F(FolderOperationsTest, PatternMatchingNothingCopiesNothing) {
    makeFolder("vacia");
    // A pattern with no match is not an error: the result is kCopyDone and no file reaches the
    // destination.
    EXPECT_EQ(ShellCopyFiles(path("vacia/*.*"), path("destino")), kCopyDone);
    EXPECT_TRUE(QDir(path("destino")).isEmpty());
}

}  // namespace
}  // namespace orv::shell
