/*
 * Runs the logon dialog through the Dialogs service in a loop until the session logs on or the
 * user cancels. Each accepted answer is first checked for a database file the logon would create,
 * then copied into the session and tried. An expired password (Oracle error 28001) brings up a
 * new-password prompt and a second attempt that changes the password. A successful logon is added
 * to the history; a failure there is reported and the logon still counts as done.
 */
#include "shell/logic/oracle_logon.h"

#include "oracle/oracle_error.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/logon_history.h"
#include "shell/logic/missing_database.h"

namespace orv::shell {

namespace {

constexpr int kPasswordExpired = 28001;

// Logs on; when the account's password has expired, asks for a new one and
// logs on changing it. Errors go to the standard error report.
bool logOnAskingForExpiredPassword(oracle::Session& session) {
    std::optional<oracle::OracleError> expired;
    // The expiry error is caught inside the command, so it is not reported here; `ran` is false
    // only when some other error was reported.
    bool ran = runReportingErrors([&] {
        try {
            session.logOn();
        } catch (const oracle::OracleError& error) {
            if (error.code() != kPasswordExpired) throw;
            expired = error;
        }
    });
    // Without an expiry, the first attempt's result stands.
    if (!expired) return ran;
    const QString text = QStringLiteral("La contraseña de %1 ha caducado.\nEscriba la nueva contraseña:")
                             .arg(QString::fromStdString(session.logonUsername()).toUpper());
    std::optional<QString> newPassword = dialogs().newPassword(QStringLiteral("Contraseña caducada"), text);
    if (!newPassword) {
        // Cancelling the prompt reports the original expiry error.
        reportError(*expired);
        return false;
    }
    return runReportingErrors([&] { session.logOnWithNewPassword(newPassword->toStdString()); });
}

}  // namespace

bool runLogonDialog(oracle::Session& session) {
    LogonHistory history = LogonHistory::inProgramFolder();
    LogonRequest request;
    request.preset.username = session.logonUsername();
    request.preset.database = session.logonDatabase();
    request.preset.connectAs = session.connectAs();
    // A history that cannot be read is reported, and the dialog opens without history.
    runReportingErrors([&] { request.history = history.load(); });
    for (;;) {
        std::optional<LogonAnswer> accepted = dialogs().logon(request);
        if (!accepted) return false;
        oracle::LogonParams* answer = &accepted->params;
        if (!confirmDatabaseCreation(answer->database)) {
            request.preset = *answer;
            // Declining the creation reopens the dialog with what the user typed, password
            // included.
            continue;
        }
        session.setLogonUsername(answer->username);
        session.setLogonPassword(answer->password);
        session.setLogonDatabase(answer->database);
        session.setConnectAs(answer->connectAs);
        if (logOnAskingForExpiredPassword(session)) {
            // The password is read back from the session so the history gets the changed one after
            // an expiry.
            answer->password = session.logonPassword();  // the new one after an expiry
            runReportingErrors([&] { history.remember(*answer, accepted->savePassword); });
            return true;
        }
        request.preset = *answer;
        // After a failed logon, the dialog reopens with the same values but an empty password.
        request.preset.password.clear();
    }
}

}  // namespace orv::shell
