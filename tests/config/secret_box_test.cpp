/*
 * These tests cover SecretBox, which turns text into an "sb1:"-prefixed stored form using a key
 * file at a given path, and reads it back only with that same key. The key file, and its folder,
 * are made on the first protect call and never by unprotect. unprotect returns an empty string for
 * anything it cannot read back. A key file with the wrong content makes protect throw without
 * being replaced. A key file that group or others can read or write makes both calls throw
 * ExposedKeyError.
 */
#include "config/secret_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orv::config {
namespace {

class SecretBoxTest : public ::testing::Test {
  protected:
    // Each user name gets its own subfolder of the temporary folder, so two names mean two
    // separate key files.
    QString keyPath(const QString& user) const { return QDir(dir_.path()).filePath(user + "/secret.key"); }

    QTemporaryDir dir_;
};

TEST_F(SecretBoxTest, ProtectedTextReadsBackOnlyWithTheSameKey) {
    SecretBox box(keyPath("ana"));
    const QString secrets[] = {"tiger", QString::fromUtf8("contraseña €"), QString(500, QLatin1Char('x'))};
    for (const QString& secret : secrets) {
        QString stored = box.protect(secret);
        EXPECT_TRUE(stored.startsWith("sb1:"));
        EXPECT_FALSE(stored.contains(secret));
        EXPECT_EQ(box.unprotect(stored), secret);
        // A fresh SecretBox on the same key file reads the value back, so nothing needed is kept
        // only in memory.
        EXPECT_EQ(SecretBox(keyPath("ana")).unprotect(stored), secret);
        EXPECT_EQ(SecretBox(keyPath("luis")).unprotect(stored), "") << "another user's key";
    }
    // The same input protected twice gives different stored text.
    EXPECT_NE(box.protect("tiger"), box.protect("tiger")) << "each value has its own nonce";
    // Empty text stays empty, with no "sb1:" prefix.
    EXPECT_EQ(box.protect(""), "");
}

TEST_F(SecretBoxTest, AnythingThatIsNotAProtectedValueReadsBackEmpty) {
    SecretBox box(keyPath("ana"));
    QString stored = box.protect("tiger");
    QString tampered = stored;
    // One character near the end is swapped between 'A' and 'B', so the stored value is certainly
    // changed. The input list also holds a value with its last four characters cut off.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    const QString inputs[] = {
        "", "tiger", "sb1:", "sb1:%%%%", "sb1:AAAA", stored.left(stored.size() - 4), tampered};
    for (const QString& input : inputs)
        EXPECT_EQ(box.unprotect(input), "") << input.toStdString();
}

TEST_F(SecretBoxTest, TheKeyFileIsMadeOnFirstUseForItsOwnerOnly) {
    SecretBox box(keyPath("ana"));
    EXPECT_EQ(box.unprotect("sb1:AAAA"), "");
    EXPECT_FALSE(QFile::exists(keyPath("ana"))) << "reading never makes a key";

    box.protect("tiger");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath("ana")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The key's own folder is created with mode 0700.
    ASSERT_EQ(::stat(QFile::encodeName(QDir(dir_.path()).filePath("ana")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SecretBoxTest, AKeyFileThatIsNotAKeyIsNeitherUsedNorReplaced) {
    QDir(dir_.path()).mkpath("ana");
    QFile file(keyPath("ana"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();

    SecretBox box(keyPath("ana"));
    // A five-byte file named as the key makes protect throw, unprotect still returns empty, and
    // the file keeps its bytes.
    EXPECT_THROW(box.protect("tiger"), std::runtime_error);
    EXPECT_EQ(box.unprotect("sb1:AAAA"), "");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "short");
}

TEST_F(SecretBoxTest, AKeyFileOthersCanReadIsRefusedNamingTheFileAndTheMend) {
    SecretBox box(keyPath("ana"));
    const QString stored = box.protect("tiger");
    // Each mode gives the group or others either read or write access. Both protect and unprotect
    // refuse it, and the message names the key path and "chmod 600". Once the mode is set back to
    // 0600, the earlier stored value reads back.
    for (mode_t mode : {0644, 0640, 0604, 0620, 0602}) {
        ASSERT_EQ(::chmod(QFile::encodeName(keyPath("ana")).constData(), mode), 0);
        try {
            box.protect("tiger");
            ADD_FAILURE() << "mode " << std::oct << mode << " was used";
        } catch (const ExposedKeyError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(keyPath("ana").toStdString()), std::string::npos) << message;
            EXPECT_NE(message.find("chmod 600"), std::string::npos) << message;
        }
        EXPECT_THROW(box.unprotect(stored), ExposedKeyError);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(keyPath("ana")).constData(), 0600), 0);
    EXPECT_EQ(box.unprotect(stored), "tiger");
}

}  // namespace
}  // namespace orv::config
