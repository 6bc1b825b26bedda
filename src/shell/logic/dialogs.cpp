/*
 * Owns the one process-wide Dialogs service behind dialogs() and installDialogs(). A
 * function-local static holds the current service and starts as a fallback that prints each
 * message to standard error and answers every question, confirmation, file, logon, colour and
 * password request as cancelled. installDialogs moves the old owner out before storing the new one
 * and hands it back, so a caller can put it back later.
 */
#include "shell/logic/dialogs.h"

#include <QTextStream>

namespace orv::shell {

namespace {
// Used while no service is installed: writes what it would show to the
// standard error stream and cancels every question.
class UnattendedDialogs : public Dialogs {
  public:
    void information(const QString& title, const QString& text) override { write(title, text); }
    void warning(const QString& title, const QString& text) override { write(title, text); }
    void error(const QString& title, const QString& text) override { write(title, text); }
    Answer question(const QString& title, const QString& text) override {
        write(title, text);
        return Answer::Cancel;
    }
    bool confirm(const QString& title, const QString& text, ConfirmIcon) override {
        write(title, text);
        return false;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<LogonAnswer> logon(const LogonRequest&) override { return std::nullopt; }
    std::optional<QColor> colour(const QColor&) override { return std::nullopt; }
    std::optional<QString> newPassword(const QString&, const QString&) override { return std::nullopt; }

  private:
    static void write(const QString& title, const QString& text) {
        QTextStream(stderr) << title << ": " << text << "\n";
    }
};

// The static is built on the first call, so the fallback is in place before any installDialogs
// call and dialogs() has a service to return.
std::unique_ptr<Dialogs>& installed() {
    static std::unique_ptr<Dialogs> service = std::make_unique<UnattendedDialogs>();
    return service;
}
}  // namespace

Dialogs& dialogs() {
    return *installed();
}

std::unique_ptr<Dialogs> installDialogs(std::unique_ptr<Dialogs> service) {
    std::unique_ptr<Dialogs> previous = std::move(installed());
    // A null service puts a fresh fallback in the slot instead of leaving it empty; the old
    // service has already been moved into `previous`.
    installed() = service ? std::move(service) : std::make_unique<UnattendedDialogs>();
    return previous;
}

}  // namespace orv::shell
