#pragma once

#include <QString>
#include <vector>

#include "config/secret_box.h"
#include "oracle/connection.h"

namespace orv::shell {

// The history of logons offered by the logon dialog, kept in the file "Logons"
// of the program folder. Passwords are stored only in protected form.
class LogonHistory {
  public:
    static constexpr int kMaxEntries = 20;

    LogonHistory(QString path, config::SecretBox secretBox);
    // "Logons" in the program folder, with the user's key file.
    static LogonHistory inProgramFolder();

    const QString& path() const { return path_; }
    // The entries, the most recent first; a password that cannot be recovered
    // reads as empty. A missing file is an empty history.
    std::vector<oracle::LogonParams> load() const;
    // Puts a logon at the top, replacing an entry of the same user, database
    // and role; its password is kept (protected) only when savePassword is
    // set, so an entry remembered without it loses a password kept before.
    // Throws config::WriteError when the file cannot be written.
    void remember(const oracle::LogonParams& logon, bool savePassword) const;

  private:
    QString path_;
    config::SecretBox secretBox_;
};

// How the history names a role in its file and in the dialog.
QString connectAsText(oracle::ConnectAs role);
oracle::ConnectAs connectAsFromText(const QString& text);

}  // namespace orv::shell
