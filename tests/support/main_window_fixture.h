#pragma once

// The main window with real session windows on the shared demo database, for
// window tests: controls are found by their object names and every dialog is
// answered by the scripted Dialogs service.

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "oracle/connection.h"
#include "shell/logic/scripted_dialogs.h"
#include "support/temp_program_folder.h"

namespace orv::shell {
class TFrmPrincipal;
}
namespace orv::session {
class TFrmEditor;
}

namespace orv::test {

oracle::LogonParams logonAs(const char* user, const char* password);
inline oracle::LogonParams scott() {
    return logonAs("SCOTT", "tiger");
}

// Waits, the event loop turning, until the window's run has ended; false when
// it has not ended within a generous time.
bool waitForRun(session::TFrmEditor* window);

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The dialog service the test answers through; a test may give its own.
    virtual std::unique_ptr<shell::ScriptedDialogs> makeDialogs();
    // Adds the parts a test needs to the main window before it is shown.
    virtual void install(shell::TFrmPrincipal& main) { (void)main; }

    // Makes and shows the main window (SetUp does it once).
    void openMainWindow();
    // "Nuevo" on the main window; the first one logs on with those credentials.
    session::TFrmEditor* newWindow(const oracle::LogonParams& params = scott());
    // The editor's text run in statement or script mode through the main
    // window's items; returns when the run has ended.
    void runStatement(session::TFrmEditor* window);
    void runScript(session::TFrmEditor* window);
    void setText(session::TFrmEditor* window, const char* text);

    template <typename T>
    static T* child(QObject* parent, const char* name) {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The lines of a pane ("RchEdtMensajes", "RchEdtErrores").
    static QStringList paneLines(session::TFrmEditor* window, const char* name);
    // The front tab of the lower pane.
    static QWidget* frontTab(session::TFrmEditor* window);
    QString panel(int index) const;

    TempProgramFolder folder_;
    shell::ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<shell::Dialogs> previous_;
    std::unique_ptr<shell::TFrmPrincipal> main_;
};

}  // namespace orv::test
