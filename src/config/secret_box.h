#pragma once

#include <QString>

namespace orv::config {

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
    // Throws WriteError when the key file cannot be made, std::runtime_error
    // when the existing key file is not a key.
    QString protect(const QString& secret) const;
    // The secret back; empty for an empty text, a text that is not a protected
    // value, or one protected with another key (another user's, another
    // machine's) — never anything else.
    QString unprotect(const QString& protectedText) const;

  private:
    QString keyFilePath_;
};

}  // namespace orv::config
