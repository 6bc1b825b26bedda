/*
 * These tests cover the settings-file layer. IniDocument parses text into sections and keys, reads
 * typed values with defaults, and writes changes while keeping the layout, comments and line
 * breaks it found. decodeUtf8OrWindows1252 turns raw file bytes into text, and IniFile loads a
 * path through it and, on update or save, writes the whole document back as UTF-8. The file tests
 * run in a temporary folder so they can check real bytes, permission bits and write failures.
 * ProgramFolder holds a process-wide path, so its test resets it when done.
 */
#include "config/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "config/program_folder.h"
#include "config/text_encoding.h"

namespace orv::config {
namespace {

// The value is trimmed and may carry a sign, or use a 0x or 0X prefix for hexadecimal. Hexadecimal
// spans 32 bits, so 0xFFFFFFFF reads as -1, and 33 bits fall back to the default. Decimal must fit
// an int, so 2147483648 is refused while -2147483648 is kept. Empty values, trailing text and
// fractions give the default of 77.
TEST(IniDocumentTest, IntegerValuesAreDecimalOrHexadecimalElseTheDefault) {
    struct Case {
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"12", 12},
        {" 42 ", 42},
        {"-5", -5},
        {"+3", 3},
        {"0x1F", 31},
        {"0XFF", 255},
        {"0xFFFFFFFF", -1},
        {"-2147483648", INT32_MIN},
        {"abc", 77},
        {"12abc", 77},
        {"", 77},
        {"0x", 77},
        {"0x1FFFFFFFF", 77},
        {"1.5", 77},
        {"99999999999", 77},
        {"2147483648", 77},
    };
    for (const Case& c : cases) {
        IniDocument ini = IniDocument::parse(QStringLiteral("[S]\nN=") + QString::fromUtf8(c.stored) + "\n");
        EXPECT_EQ(ini.readInteger("S", "N", 77), c.expected) << "stored value '" << c.stored << "'";
    }
    // A document with no sections at all also yields the default.
    EXPECT_EQ(IniDocument().readInteger("S", "N", 77), 77);
}

// Booleans go through the integer rules, so "yes" is not a number and gives the default, false.
// "true" and "" also give the default, which is true in those two cases. "0x0" is zero and so
// reads false.
TEST(IniDocumentTest, BooleansAreIntegersAndAnyNonZeroIsTrue) {
    struct Case {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {"1", false, true},   {"0", true, false},    {"2", false, true},   {"-1", false, true},
        {"0x0", true, false}, {"yes", false, false}, {"true", true, true}, {"", true, true},
    };
    for (const Case& c : cases) {
        IniDocument ini = IniDocument::parse(QStringLiteral("[S]\nB=") + QString::fromUtf8(c.stored) + "\n");
        EXPECT_EQ(ini.readBool("S", "B", c.defaultValue), c.expected) << "stored value '" << c.stored << "'";
    }
    IniDocument written;
    written.writeBool("S", "On", true);
    written.writeBool("S", "Off", false);
    // Booleans are written as the integers 1 and 0.
    EXPECT_EQ(written.toText(), "[S]\nOn=1\nOff=0\n");
}

TEST(IniDocumentTest, SectionAndKeyNamesCompareCaseInsensitively) {
    IniDocument ini = IniDocument::parse("[conf.editor]\nTAB=7\nmostrarnumlineas?=0\n");
    EXPECT_EQ(ini.readInteger("CONF.EDITOR", "Tab", 2), 7);
    EXPECT_FALSE(ini.readBool("CONF.EDITOR", "MostrarNumLineas?", true));
    // The "?" is part of the name.
    EXPECT_TRUE(ini.readBool("CONF.EDITOR", "MostrarNumLineas", true));

    // Writing updates the existing line, keeping its spelling, instead of
    // adding a second section.
    ini.writeInteger("Conf.Editor", "tab", 4);
    // The key keeps its stored case, "TAB", and the section keeps its header "[conf.editor]", even
    // though the write named them differently.
    EXPECT_EQ(ini.toText(), "[conf.editor]\nTAB=4\nmostrarnumlineas?=0\n");
}

// Only the first [A] section and the first K in it are seen. L lives in the second [A], so it
// reads as the default 0. readSection lists the first section's lines, duplicate keys included.
TEST(IniDocumentTest, FirstSectionAndFirstKeyOfANameWin) {
    IniDocument ini = IniDocument::parse("[A]\nK=1\nK=2\n[B]\nK=3\n[A]\nK=4\nL=5\n");
    EXPECT_EQ(ini.readInteger("A", "K", 0), 1);
    EXPECT_EQ(ini.readInteger("B", "K", 0), 3);
    EXPECT_EQ(ini.readInteger("A", "L", 0), 0);
    EXPECT_EQ(ini.readSection("A"), (QList<QPair<QString, QString>>{{"K", "1"}, {"K", "2"}}));
}

// Spaces around both the key and the value are dropped. A 3000-character value reads back as 2047
// characters through both readString and readSection.
TEST(IniDocumentTest, ValuesAreTrimmedAndCutTo2047Characters) {
    QString longValue(3000, QLatin1Char('x'));
    IniDocument ini = IniDocument::parse("[S]\n  Key  =  some text  \nLong=" + longValue + "\n");
    EXPECT_EQ(ini.readString("S", "Key"), "some text");
    EXPECT_EQ(ini.readString("S", "Long").size(), 2047);
    EXPECT_EQ(ini.readSection("S").at(1).second.size(), 2047);
    EXPECT_EQ(ini.readString("S", "Missing", "fallback"), "fallback");
    EXPECT_EQ(ini.readString("Nope", "Key", "fallback"), "fallback");
}

TEST(IniDocumentTest, WritesKeepOrderCommentsAndUnknownLines) {
    const QString original = QStringLiteral(
        "; made by hand\n"
        "stray line\n"
        "[A]\n"
        "X=1\n"
        "# note\n"
        "\n"
        "[B]\n"
        "Y=2\n");
    IniDocument ini = IniDocument::parse(original);
    // Parsing then printing with no writes gives back the exact input, stray lines included.
    EXPECT_EQ(ini.toText(), original);

    // The new key Z goes after the last non-blank line of [A], which is "# note", and before the
    // blank line. The new section [C] is added at the end after a blank separator line.
    ini.writeString("A", "X", "one");
    ini.writeString("A", "Z", "new");
    ini.writeString("C", "W", "3");
    EXPECT_EQ(ini.toText(),
              "; made by hand\n"
              "stray line\n"
              "[A]\n"
              "X=one\n"
              "# note\n"
              "Z=new\n"
              "\n"
              "[B]\n"
              "Y=2\n"
              "\n"
              "[C]\n"
              "W=3\n");
}

// Added lines take the document's own CRLF line breaks.
TEST(IniDocumentTest, KeepsWindowsLineBreaks) {
    IniDocument ini = IniDocument::parse("[A]\r\nX=1\r\n");
    ini.writeString("A", "Y", "2");
    EXPECT_EQ(ini.toText(), "[A]\r\nX=1\r\nY=2\r\n");
}

// Each line break in a value becomes one space, a CRLF pair included, so the value stays on a
// single line and cannot open a new section.
TEST(IniDocumentTest, AValueWithLineBreaksCannotAddLines) {
    IniDocument ini;
    ini.writeString("S", "Usuario", "Ana\n[CONF.EDITOR]\r\nTab=9");
    EXPECT_FALSE(ini.hasSection("CONF.EDITOR"));
    EXPECT_EQ(ini.readString("S", "Usuario"), "Ana [CONF.EDITOR] Tab=9");
}

// A byte-order mark picks UTF-16 in either byte order, and a UTF-8 mark is dropped. Without a mark
// the choice is made line by line: a line that is valid UTF-8 stays UTF-8, otherwise it is read as
// Windows-1252. 0x81, which that code page leaves undefined, becomes U+0081.
TEST(TextEncodingTest, ReadsUtf16WithItsMarkElseEachLineAsUtf8OrWindows1252) {
    struct Case {
        QByteArray bytes;
        const char* text;  // UTF-8
    };
    const Case cases[] = {
        {"Jos\xc3\xa9 \xe2\x82\xac", "José €"},
        {"\xef\xbb\xbf[A]", "[A]"},
        {"Jos\xe9 \x80 \x96\x9c\x81", "José € –œ\u0081"},
        // A UTF-8 sequence cut short at the end is not UTF-8.
        {"Caf\xc3", "CafÃ"},
        // One Windows-1252 line leaves the UTF-8 lines as they are.
        {"A=a\xc3\xb1o\r\nB=Jos\xe9\r\nC=\xe2\x82\xac\n", "A=año\r\nB=José\r\nC=€\n"},
        {"\xef\xbb\xbf[S]\nX=ca\xf1\xf3n\nY=\xc3\xb1", "[S]\nX=cañón\nY=ñ"},
        // UTF-16 with its byte-order mark, either byte order.
        {QByteArray("\xff\xfe[\0S\0]\0\n\0X\0=\0\xf1\0", 16), "[S]\nX=ñ"},
        {QByteArray("\xfe\xff\0[\0S\0]\0\n\0X\0=\x20\xac", 16), "[S]\nX=€"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8OrWindows1252(c.bytes), QString::fromUtf8(c.text)) << c.text;
}

// readString cuts a value to 2047 characters but readWholeString does not. Writing back exactly
// the cut prefix of the stored value leaves the longer value whole, while a different value
// replaces it.
TEST(IniDocumentTest, ALongValueIsWrittenWholeAndNotCutByWritingBackWhatWasRead) {
    const QString longValue(3000, QLatin1Char('x'));
    IniDocument ini;
    ini.writeString("CONF.PROGS", "1", longValue);
    EXPECT_TRUE(ini.toText().contains(longValue));
    // A group saved from what it loaded writes back the first 2047 characters.
    ini.writeString("CONF.PROGS", "1", ini.readString("CONF.PROGS", "1"));
    EXPECT_EQ(ini.readWholeString("CONF.PROGS", "1"), longValue);
    ini.writeString("CONF.PROGS", "1", "corto");
    EXPECT_EQ(ini.readWholeString("CONF.PROGS", "1"), "corto");
}

// Each test gets its own temporary folder, with helpers that reach files in it by name as raw
// bytes.
class IniFileTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readBytes(const QString& name) const {
        QFile f(path(name));
        // A file that cannot be opened reads as empty bytes, so a missing file compares equal to
        // "".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

// Loading a missing file gives an empty document and does not create the file. The first update
// writes it as UTF-8 with LF line breaks.
TEST_F(IniFileTest, AMissingFileIsEmptyAndTheFirstSaveCreatesIt) {
    IniFile file(path("Orvane2.ini"));
    EXPECT_FALSE(file.load().hasSection("CONF.EDITOR"));
    EXPECT_FALSE(QFile::exists(file.path()));

    file.update(
        [](IniDocument& ini) { ini.writeString("CONF.PREV&IMP", "Usuario", QString::fromUtf8("Begoña")); });
    EXPECT_EQ(readBytes("Orvane2.ini"),
              "[CONF.PREV&IMP]\nUsuario=Bego\xc3\xb1"
              "a\n");
}

// The Windows-1252 bytes are decoded on load. The update rewrites every line as UTF-8 and keeps
// the file's CRLF breaks.
TEST_F(IniFileTest, AWindows1252FileIsReadAndRewrittenAsUtf8) {
    writeBytes("Orvane2.ini",
               "[CONF.ORACLE]\r\nDocumentacion=C:\\Documentaci\xf3n\\\xedndice.htm\r\n"
               "[CONF.PREV&IMP]\r\nUsuario=Jos\xe9 Mu\xf1oz \x80\r\n");
    IniFile file(path("Orvane2.ini"));
    EXPECT_EQ(file.load().readString("CONF.ORACLE", "Documentacion"),
              QString::fromUtf8("C:\\Documentación\\índice.htm"));

    file.update([](IniDocument& ini) { ini.writeInteger("CONF.EDITOR", "Tab", 4); });
    QByteArray rewritten = readBytes("Orvane2.ini");
    EXPECT_TRUE(rewritten.contains("Usuario=Jos\xc3\xa9 Mu\xc3\xb1oz \xe2\x82\xac\r\n"));
    EXPECT_EQ(file.load().readString("CONF.PREV&IMP", "Usuario"), QString::fromUtf8("José Muñoz €"));
}

// Only the Windows-1252 line changes bytes. The UTF-8 line is written back unchanged, and the new
// section is appended with LF breaks.
TEST_F(IniFileTest, AWindows1252LineDoesNotCorruptTheUtf8Settings) {
    writeBytes("Orvane2.ini",
               "[CONF.PREV&IMP]\nUsuario=A\xc3\xb1o nuevo\n[CONF.ORACLE]\nDocumentacion=Jos\xe9\n");
    IniFile file(path("Orvane2.ini"));
    file.update([](IniDocument& ini) { ini.writeInteger("CONF.EDITOR", "Tab", 4); });
    EXPECT_EQ(readBytes("Orvane2.ini"),
              "[CONF.PREV&IMP]\nUsuario=A\xc3\xb1o nuevo\n[CONF.ORACLE]\nDocumentacion=Jos\xc3\xa9\n"
              "\n[CONF.EDITOR]\nTab=4\n");
}

// The settings and the logon history hold protected passwords: a file the
// program makes is its owner's alone, and a rewrite keeps the file's mode.
TEST_F(IniFileTest, NewFilesAreTheOwnersAloneAndRewritesKeepTheirMode) {
    // The lambda returns only the permission bits, or 0 when stat fails, so a missing file fails
    // the comparison instead of crashing.
    auto mode = [this](const QString& name) {
        struct stat status {};
        return ::stat(QFile::encodeName(path(name)).constData(), &status) == 0 ? status.st_mode & 0777 : 0u;
    };
    IniFile file(path("Logons"));
    file.update([](IniDocument& ini) { ini.writeString("Logon0", "Usuario", "SCOTT"); });
    EXPECT_EQ(mode("Logons"), 0600u);
    file.update([](IniDocument& ini) { ini.writeString("Logon0", "BD", "demo.odb"); });
    EXPECT_EQ(mode("Logons"), 0600u);
    // After a manual chmod to 0640 a save keeps 0640 instead of forcing 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(path("Logons")).constData(), 0640), 0);
    file.save(file.load());
    EXPECT_EQ(mode("Logons"), 0640u);
}

// The error's message is "Unable to write to " followed by the path, and path() returns the same
// path. A missing parent folder is enough to trigger it.
TEST_F(IniFileTest, AFailedWriteRaisesUnableToWriteWithThePath) {
    IniFile file(path("no such folder/Orvane2.ini"));
    try {
        file.update([](IniDocument& ini) { ini.writeInteger("CONF.EDITOR", "Tab", 4); });
        FAIL() << "the write did not fail";
    } catch (const WriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.path().toStdString());
        EXPECT_EQ(error.path(), file.path());
    }
    // A folder where the file should be cannot be written either.
    QDir(dir_.path()).mkdir("Orvane2.ini");
    EXPECT_THROW(IniFile(path("Orvane2.ini")).save(IniDocument()), WriteError);
}

// setPath accepts a trailing slash and path() returns the cleaned folder. Setting an empty path
// restores the application's own folder, which keeps this process-wide state from leaking into
// later tests.
TEST(ProgramFolderTest, FilesAreJoinedToTheFolderSetForTests) {
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path() + "/");
    EXPECT_EQ(ProgramFolder::path(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(settingsFilePath(), QDir(dir.path()).filePath("Orvane2.ini"));
    EXPECT_EQ(ProgramFolder::file("Consultas DD/ALL_TABLES.SQL"),
              QDir(dir.path()).filePath("Consultas DD/ALL_TABLES.SQL"));
    ProgramFolder::setPath({});
    EXPECT_EQ(ProgramFolder::path(), QCoreApplication::applicationDirPath());
}

}  // namespace
}  // namespace orv::config
