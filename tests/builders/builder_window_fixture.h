#pragma once

// The main window with the object tree and the builders installed, on the
// demo database, and helpers to drive a builder by its controls.

#include <QPushButton>
#include <QString>

#include "builders/ui/builder_window.h"
#include "builders/ui/builder_windows.h"
#include "support/main_window_fixture.h"

namespace orv::browser {
class ObjectTree;
}

namespace orv::builders {

class BuilderWindowTest : public test::MainWindowTest {
  protected:
    void install(shell::TFrmPrincipal& main) override;

    // Triggers the "Crear" entry of that object name.
    void create(const char* entry);
    // Triggers "Nuevo ..." on the folder of a kind.
    void newObjectOn(browser::ObjectKind kind);
    // The open builder of a class.
    template <typename Window>
    Window* builder() const {
        return BuilderWindows::of(*main_).window<Window>();
    }
    // Presses a button of a window by its object name.
    static void click(QWidget* window, const char* button);
    // Presses "Aceptar" and waits until the statement (if one started) has
    // run; then lets a closed builder go.
    void accept(BuilderWindow* window);
    // The number of the active session's objects of that name and type.
    int objectCount(const char* name, const char* type);
    // Runs one statement on the active session (to drop what a test made).
    void runOnSession(const char* sql);

    browser::ObjectTree* tree_ = nullptr;
};

}  // namespace orv::builders
