#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "oracle/connection.h"

class QWidget;

namespace orv::shell {

// The answer to a question with the buttons "Sí", "No" and "Cancelar".
enum class Answer { Yes, No, Cancel };

// The icon of an OK/Cancel confirmation.
enum class ConfirmIcon { Warning, Error, Question };

// What the logon dialog shows and gives back.
struct LogonRequest {
    oracle::LogonParams preset;                // user, database and role to start with (no password shown)
    std::vector<oracle::LogonParams> history;  // earlier logons, the most recent first
};

// What the logon dialog gives back: the values the user accepted and whether
// the password is to be kept in the logon history ("Guardar contraseña").
struct LogonAnswer {
    oracle::LogonParams params;
    bool savePassword = false;
};

// Every message box, question and file dialog of the program goes through this
// service: the program installs the Qt one, tests a scripted one.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    virtual void information(const QString& title, const QString& text) = 0;
    virtual void warning(const QString& title, const QString& text) = 0;
    virtual void error(const QString& title, const QString& text) = 0;
    // Sí / No / Cancelar.
    virtual Answer question(const QString& title, const QString& text) = 0;
    // OK / Cancel; true on OK.
    virtual bool confirm(const QString& title, const QString& text, ConfirmIcon icon) = 0;
    // A file to open or to save; empty when the user cancels.
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // The logon dialog: the values the user accepted, or nothing when cancelled.
    virtual std::optional<LogonAnswer> logon(const LogonRequest& request) = 0;
    // The colour dialog, set to `initial`; nothing when cancelled.
    virtual std::optional<QColor> colour(const QColor& initial) = 0;
    // A new password typed twice (hidden) after `text`; nothing when cancelled.
    virtual std::optional<QString> newPassword(const QString& title, const QString& text) = 0;
};

// The installed service. The program installs the Qt one (shell/ui/qt_dialogs.h)
// at start; until a service is installed, messages go to the standard error
// stream and every question is answered as if cancelled, so that nothing
// waits for a person who is not there.
Dialogs& dialogs();
// Installs a service and returns the one it replaces (none: back to the above).
std::unique_ptr<Dialogs> installDialogs(std::unique_ptr<Dialogs> service);

// The title of the program's message boxes.
inline constexpr const char* kApplicationTitle = "Orvane V 2.0";

}  // namespace orv::shell
