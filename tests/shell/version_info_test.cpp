/*
 * GetVersionString finds a version record inside a program file by its marker and format bytes,
 * and reads a value by key from the NUL-ended key and value strings that follow. The tests read
 * the built program's record and check that missing files, empty files and files without a record
 * give an empty string. They also check that a marker without a record is skipped and that a
 * record cut short is refused. The last test runs the program with "--version".
 */
#include "shell/logic/version_info.h"

#include "shell/logic/version_record_format.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace orv::shell {
namespace {

// The program path and the version come from build definitions.
const QString kProgramFile = QStringLiteral(ORVANE_PROGRAM_FILE);
const QString kProjectVersion = QStringLiteral(ORVANE_PROJECT_VERSION);

TEST(GetVersionStringTest, ReadsTheRecordOfTheProgramFile) {
    EXPECT_EQ(GetVersionString(kProgramFile, QStringLiteral("FileVersion")), kProjectVersion);
    EXPECT_EQ(GetVersionString(kProgramFile, QStringLiteral("ProductVersion")), kProjectVersion);
    EXPECT_EQ(GetVersionString(kProgramFile, QStringLiteral("ProductName")), QStringLiteral("Orvane"));
    EXPECT_FALSE(GetVersionString(kProgramFile, QStringLiteral("FileDescription")).isEmpty());
    // An unknown key and an empty key both give an empty string.
    EXPECT_EQ(GetVersionString(kProgramFile, QStringLiteral("NoSuchKey")), QString());
    EXPECT_EQ(GetVersionString(kProgramFile, QString()), QString());
}

TEST(GetVersionStringTest, EmptyForFilesWithoutARecord) {
    // This test program holds the reader, but no record.
    EXPECT_EQ(GetVersionString(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion")),
              QString());
    EXPECT_EQ(GetVersionString(QStringLiteral("no-such-program-file"), QStringLiteral("FileVersion")),
              QString());

    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("vacio"));
    // The file is opened for writing and closed when the temporary QFile is destroyed, which
    // leaves a zero-length file.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(GetVersionString(empty, QStringLiteral("FileVersion")), QString());
}

TEST(GetVersionStringTest, IgnoresBrokenRecordsAndFindsAWholeOne) {
    const QByteArray marker = QByteArray(ORV_VERSION_RECORD_MARKER_HEAD) + ORV_VERSION_RECORD_MARKER_TAIL;
    // sizeof minus one drops the literal's ending NUL, so only the format bytes are used.
    const QByteArray format(ORV_VERSION_RECORD_FORMAT, sizeof(ORV_VERSION_RECORD_FORMAT) - 1);
    // The explicit length is needed because of the embedded NULs: "FileVersion\0" is 12 bytes,
    // "9.1\0" is 4, and the final "\0" ending the list is 1, 17 in all.
    const QByteArray record = marker + format +
                              QByteArray(
                                  "FileVersion\0"
                                  "9.1\0"
                                  "\0",
                                  17);
    QTemporaryDir dir;
    // Each call overwrites the same file (Truncate) and returns its path.
    auto write = [&](const QByteArray& bytes) {
        QString path = dir.filePath(QStringLiteral("programa"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    };

    // A marker that is not followed by a record, then a real record.
    EXPECT_EQ(GetVersionString(write("\x01\x02" + marker + "basura" + record + "\x03"),
                               QStringLiteral("FileVersion")),
              QStringLiteral("9.1"));
    // A record cut short.
    EXPECT_EQ(GetVersionString(write(record.left(record.size() - 3)), QStringLiteral("FileVersion")),
              QString());
}

TEST(ProgramVersionOptionTest, PrintsTheVersionOfItsOwnFile) {
    QProcess program;
    program.start(kProgramFile, {QStringLiteral("--version")});
    // The run may take up to 30 seconds; the trimmed output must be "Orvane " followed by the
    // project version.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(),
              QStringLiteral("Orvane ") + kProjectVersion);
}

}  // namespace
}  // namespace orv::shell
