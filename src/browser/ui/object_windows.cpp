/*
 * Opens the describe, code-viewer and session-information windows for the main window's active
 * session. Each window has the main window as its parent and is centred and shown without
 * blocking. The database work runs inside runReportingErrors, so a failure is reported rather than
 * passed on to the caller.
 */
#include "browser/ui/object_windows.h"

#include "browser/ui/frm_describe.h"
#include "browser/ui/frm_informacion.h"
#include "browser/ui/frm_ver_codigo.h"
#include "session/ui/secondary_editor_menu.h"
#include "shell/logic/error_report.h"
#include "shell/logic/session_window.h"
#include "shell/ui/form_geometry.h"
#include "shell/ui/main_window.h"

namespace orv::browser {

TFrmDescribe* openDescribeWindow(shell::TFrmPrincipal& main, const QString& nodeText) {
    shell::SessionWindow* active = main.activeSession();
    if (!active) return nullptr;
    auto* window = new TFrmDescribe(&main);
    // The describe window is filled before it is shown; the code viewer below is shown first and
    // filled afterwards.
    shell::runReportingErrors([&] { window->describe(active->session(), nodeText); });
    shell::centreOnDesktop(*window);
    window->show();
    return window;
}

TFrmVerCodigo* openCodeViewer(shell::TFrmPrincipal& main, const QString& nodeText) {
    shell::SessionWindow* active = main.activeSession();
    if (!active) return nullptr;
    auto* window = new TFrmVerCodigo(&main);
    // Gives the viewer the main window's secondary editor menu before the window appears.
    session::installSecondaryEditorMenu(*window->viewer(), main);
    shell::centreOnDesktop(*window);
    window->show();
    shell::runReportingErrors([&] { window->showCode(active->session(), nodeText); });
    return window;
}

TFrmInformacion* openSessionInformation(shell::TFrmPrincipal& main) {
    auto* window = new TFrmInformacion(&main);
    shell::centreOnDesktop(*window);
    window->show();
    // The window opens even when no session is active; it is only filled when one is.
    if (shell::SessionWindow* active = main.activeSession())
        shell::runReportingErrors([&] { window->fill(active->session()); });
    return window;
}

}  // namespace orv::browser
