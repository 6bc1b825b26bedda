#pragma once

#include <QString>
#include <stdexcept>

namespace orv::config {

// A key file that other users can read or write; what() says which file and
// how to mend it.
class ExposedKeyError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Keeps short secrets (stored passwords) in protected form: encrypted with a
// key of the current user, kept in a key file only its owner can read, and
// written as text. The key file is made on the first protect().
class SecretBox {
  public:
    explicit SecretBox(QString keyFilePath);

    // The user's key file, in the user's own configuration folder.
    static QString defaultKeyFilePath();

    const QString& keyFilePath() const { return keyFilePath_; }

    // The protected text of a secret: a "sb1:" prefix and the base64 of the
    // nonce and the encrypted bytes. An empty secret gives an empty text.
    // Throws WriteError when the key file cannot be made, ExposedKeyError when
    // others can read it, std::runtime_error when it is not a key.
    QString protect(const QString& secret) const;
    // The secret back; empty for an empty text, a text that is not a protected
    // value, or one protected with another key (another user's, another
    // machine's) — never anything else. Throws ExposedKeyError when others
    // can read the key file.
    QString unprotect(const QString& protectedText) const;

  private:
    QString keyFilePath_;
};

}  // namespace orv::config
