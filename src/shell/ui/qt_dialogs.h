/*
 * Declares the Dialogs implementation that puts up real modal Qt windows; each override blocks
 * until the user answers and reports a cancel as Cancel, false, an empty string or nullopt.
 */
#pragma once

#include "shell/logic/dialogs.h"

namespace orv::shell {

// The service that shows real windows.
class QtDialogs : public Dialogs {
  public:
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
    // Asks twice and returns the text only when both entries agree and are non-empty.
    std::optional<QString> newPassword(const QString& title, const QString& text) override;
};

}  // namespace orv::shell
