/*
 * Encrypts short secrets with libsodium's secretbox under a random per-user key kept in a file.
 * protect() loads the key, creating the file with owner-only permissions on first use, seals the
 * UTF-8 text under a fresh nonce and returns prefixed base64. unprotect() reverses this and gives
 * an empty text for anything it cannot decode or authenticate. Key bytes and plain buffers are
 * wiped after use.
 */
#include "config/secret_box.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <stdexcept>

#include "config/ini_file.h"

namespace orv::config {

namespace {

// Marks protected values; unprotect() treats any text without it as not protected.
const QString kPrefix = QStringLiteral("sb1:");

// The key, wiped from memory when it goes.
struct Key {
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

enum class KeyState { Missing, Loaded, Invalid };

// Refuses a key file that other users can read or write: whatever it
// protects would be theirs to read.
void refuseExposedKey(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return;
    // Any group or other permission bit refuses the key; a failed stat returns so that the
    // caller's own open decides.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) == 0) return;
    throw ExposedKeyError(
        QStringLiteral("Otros usuarios pueden leer el fichero de clave %1, que protege las contraseñas "
                       "guardadas: no se usa. Deje que solo lo lea su propietario (chmod 600 \"%1\") o "
                       "bórrelo para que se cree otro (las contraseñas guardadas se perderán).")
            .arg(path)
            .toStdString());
}

KeyState readKey(const QString& path, Key& key) {
    QFile file(path);
    if (!file.exists()) return KeyState::Missing;
    refuseExposedKey(path);
    if (!file.open(QIODevice::ReadOnly)) return KeyState::Invalid;
    // Reading one byte past the key size catches a longer file: with a 32-byte key, a 33-byte file
    // is Invalid rather than truncated.
    QByteArray content = file.read(key.bytes.size() + 1);
    bool valid = content.size() == static_cast<qsizetype>(key.bytes.size());
    if (valid) std::copy(content.begin(), content.end(), key.bytes.begin());
    sodium_memzero(content.data(), content.size());
    return valid ? KeyState::Loaded : KeyState::Invalid;
}

// Makes a new key file readable and writable by its owner only. Returns
// false when another process made the file first.
bool createKey(const QString& path, Key& key) {
    QFileInfo info(path);
    QDir folder = info.dir();
    if (!folder.exists()) {
        if (!QDir().mkpath(folder.path())) throw WriteError(path);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray nativePath = QFile::encodeName(path);
    // O_EXCL makes creation atomic: of two racing processes only one creates the file, and the
    // other gets EEXIST and reads that key.
    int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw WriteError(path);
    }
    randombytes_buf(key.bytes.data(), key.bytes.size());
    ssize_t written = ::write(fd, key.bytes.data(), key.bytes.size());
    bool ok = written == static_cast<ssize_t>(key.bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        // A partly written key would later read as Invalid, so the file is removed and the next
        // protect() can make a new one.
        QFile::remove(path);
        throw WriteError(path);
    }
    return true;
}

}  // namespace

SecretBox::SecretBox(QString keyFilePath) : keyFilePath_(std::move(keyFilePath)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

QString SecretBox::defaultKeyFilePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Orvane/secret.key"));
}

QString SecretBox::protect(const QString& secret) const {
    if (secret.isEmpty()) return {};
    Key key;
    KeyState state = readKey(keyFilePath_, key);
    if (state == KeyState::Missing) {
        // Another process may make the key between the two steps: then use its key.
        state = createKey(keyFilePath_, key) ? KeyState::Loaded : readKey(keyFilePath_, key);
    }
    // Invalid also covers a key file that the other process has made but not yet filled.
    if (state != KeyState::Loaded) {
        throw std::runtime_error("The key file " + keyFilePath_.toStdString() + " does not hold a key");
    }

    QByteArray plain = secret.toUtf8();
    // The nonce comes first, then the MAC and ciphertext written together; with libsodium's
    // 24-byte nonce and 16-byte MAC, a 5-byte secret seals to 45 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(), nonce,
                          key.bytes.data());
    sodium_memzero(plain.data(), plain.size());
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

QString SecretBox::unprotect(const QString& protectedText) const {
    if (!protectedText.startsWith(kPrefix)) return {};
    auto decoded = QByteArray::fromBase64Encoding(protectedText.mid(kPrefix.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QByteArray& sealed = *decoded;
    qsizetype headerSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Shorter data cannot hold a nonce and a MAC, so it is rejected before the key file is
    // touched.
    if (sealed.size() < headerSize) return {};

    Key key;
    // A missing or bad key gives an empty secret; unprotect() never creates a key file.
    if (readKey(keyFilePath_, key) != KeyState::Loaded) return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plain(sealed.size() - headerSize, '\0');
    // Opening fails for a value sealed with another key or altered; the length passed is the MAC
    // plus the ciphertext.
    int result = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
        sealed.size() - crypto_secretbox_NONCEBYTES, nonce, key.bytes.data());
    if (result != 0) return {};
    QString secret = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), plain.size());
    return secret;
}

}  // namespace orv::config
