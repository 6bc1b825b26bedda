/*
 * Runs the logon dialog for a session until the user cancels or logs on. The dialog starts from
 * the session's current user, database and connect-as, plus the stored history, and each answer is
 * written into the session before logOn.
 */
#include "shell/oracle_logon.h"

#include "shell/dialogs.h"
#include "shell/error_report.h"
#include "shell/logon_history.h"
#include "shell/missing_database.h"

namespace orv::shell {

bool runLogonDialog(oracle::Session& session) {
    LogonHistory history = LogonHistory::inProgramFolder();
    LogonRequest request;
    request.preset.username = session.logonUsername();
    request.preset.database = session.logonDatabase();
    request.preset.connectAs = session.connectAs();
    runReportingErrors([&] { request.history = history.load(); });
    for (;;) {
        std::optional<oracle::LogonParams> answer = dialogs().logon(request);
        if (!answer) return false;
        // Declining database creation reopens the dialog with the answer as given, password
        // included.
        if (!confirmDatabaseCreation(answer->database)) {
            request.preset = *answer;
            continue;
        }
        session.setLogonUsername(answer->username);
        session.setLogonPassword(answer->password);
        session.setLogonDatabase(answer->database);
        session.setConnectAs(answer->connectAs);
        if (runReportingErrors([&] { session.logOn(); })) {
            runReportingErrors([&] { history.remember(*answer); });
            return true;
        }
        // After a failed logon the dialog reopens with the same entries but an empty password;
        // history is stored only after a success.
        request.preset = *answer;
        request.preset.password.clear();
    }
}

}  // namespace orv::shell
