/*
 * Helpers that the table tools share for reaching the main window's active session window.
 * activeEditor narrows the active session window to a TFrmEditor. runOnActiveSession hands that
 * window's session to the work inside runAndWait, under the standard error report.
 * openTextInNewSession opens a fresh session window and loads generated lines into its editor.
 */
#include "tabletools/ui/table_tool_windows.h"

#include <QStringList>

#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/error_report.h"
#include "shell/ui/main_window.h"

namespace orv::tabletools {

session::TFrmEditor* activeEditor(shell::TFrmPrincipal& main) {
    return dynamic_cast<session::TFrmEditor*>(main.activeSession());
}

bool runOnActiveSession(shell::TFrmPrincipal& main, const std::function<void(oracle::Session&)>& work) {
    shell::SessionWindow* window = main.activeSession();
    if (!window || !window->isConnected()) return false;
    return shell::runReportingErrors([&] {
        oracle::Session& session = window->session();
        window->runAndWait([&] { work(session); });
    });
}

session::TFrmEditor* openTextInNewSession(shell::TFrmPrincipal& main, const std::vector<std::string>& lines) {
    auto* window = dynamic_cast<session::TFrmEditor*>(main.newSession());
    if (!window) return nullptr;
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    // The lines are joined with '\n', so {"a", "b"} becomes "a\nb". The cursor is then put back at
    // row 0, column 0 so the text shows from its start.
    window->editor()->setText(text.join(QLatin1Char('\n')));
    window->editor()->setCursorPosition(0, 0);
    return window;
}

}  // namespace orv::tabletools
