#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "shell/logic/dialogs.h"

namespace orv::shell {

// A Dialogs service that answers from a script and records what was asked:
// used by tests and by unattended runs. Each call pops the next queued answer
// of its kind; with none queued it answers Cancel, false, an empty file name
// or a cancelled logon.
class ScriptedDialogs : public Dialogs {
  public:
    struct Shown {
        QString kind;  // "information", "warning", "error", "question", "confirm", "open", "save", "logon",
                       // "colour", "newPassword"
        QString title;
        QString text;
    };

    void queueAnswer(Answer answer) { answers_.push_back(answer); }
    void queueConfirm(bool ok) { confirms_.push_back(ok); }
    void queueFileName(const QString& path) { fileNames_.push_back(path); }
    // savePassword: "Guardar contraseña" ticked.
    void queueLogon(std::optional<oracle::LogonParams> params, bool savePassword = false) {
        if (params)
            logons_.push_back(LogonAnswer{std::move(*params), savePassword});
        else
            logons_.push_back(std::nullopt);
    }
    // Nothing queued for the colour dialog: it answers as cancelled.
    void queueColour(std::optional<QColor> colour) { colours_.push_back(std::move(colour)); }
    // Nothing queued for the new-password prompt: it answers as cancelled.
    void queueNewPassword(std::optional<QString> password) { newPasswords_.push_back(std::move(password)); }

    const std::deque<Shown>& shown() const { return shown_; }
    // How many times a kind of dialog was shown.
    int count(const QString& kind) const;
    // The texts of the shown dialogs of one kind, in order.
    QStringList texts(const QString& kind) const;
    void clearShown() { shown_.clear(); }

    void information(const QString& title, const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    Answer question(const QString& title, const QString& text) override;
    bool confirm(const QString& title, const QString& text, ConfirmIcon icon) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    std::optional<LogonAnswer> logon(const LogonRequest& request) override;
    std::optional<QColor> colour(const QColor& initial) override;
    std::optional<QString> newPassword(const QString& title, const QString& text) override;

    // The last logon request the dialog was given.
    const std::optional<LogonRequest>& lastLogonRequest() const { return lastLogon_; }

  private:
    std::deque<Shown> shown_;
    std::deque<Answer> answers_;
    std::deque<bool> confirms_;
    std::deque<QString> fileNames_;
    std::deque<std::optional<LogonAnswer>> logons_;
    std::deque<std::optional<QColor>> colours_;
    std::deque<std::optional<QString>> newPasswords_;
    std::optional<LogonRequest> lastLogon_;
};

}  // namespace orv::shell
