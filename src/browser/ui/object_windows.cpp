#include "browser/ui/object_windows.h"

#include "browser/ui/frm_describe.h"
#include "browser/ui/frm_informacion.h"
#include "browser/ui/frm_ver_codigo.h"
#include "session/ui/frm_editor.h"
#include "session/ui/secondary_editor_menu.h"
#include "shell/error_report.h"
#include "shell/form_geometry.h"
#include "shell/main_window.h"

namespace orv::browser {

namespace {

session::TFrmEditor* activeEditor(shell::TFrmPrincipal& main) {
    return dynamic_cast<session::TFrmEditor*>(main.activeSession());
}

}  // namespace

TFrmDescribe* openDescribeWindow(shell::TFrmPrincipal& main, const QString& nodeText) {
    session::TFrmEditor* editor = activeEditor(main);
    if (!editor) return nullptr;
    auto* window = new TFrmDescribe(&main);
    shell::runReportingErrors([&] { window->describe(editor->session(), nodeText); });
    shell::centreOnDesktop(*window);
    window->show();
    return window;
}

TFrmVerCodigo* openCodeViewer(shell::TFrmPrincipal& main, const QString& nodeText) {
    session::TFrmEditor* editor = activeEditor(main);
    if (!editor) return nullptr;
    auto* window = new TFrmVerCodigo(&main);
    session::installSecondaryEditorMenu(*window->viewer(), main);
    shell::centreOnDesktop(*window);
    window->show();
    shell::runReportingErrors([&] { window->showCode(editor->session(), nodeText); });
    return window;
}

TFrmInformacion* openSessionInformation(shell::TFrmPrincipal& main) {
    auto* window = new TFrmInformacion(&main);
    shell::centreOnDesktop(*window);
    window->show();
    if (session::TFrmEditor* editor = activeEditor(main))
        shell::runReportingErrors([&] { window->fill(editor->session()); });
    return window;
}

}  // namespace orv::browser
