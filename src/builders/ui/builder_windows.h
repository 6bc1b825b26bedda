#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

#include "browser/logic/object_kinds.h"

class QAction;
class QDialog;
class QPushButton;

namespace orv::shell {
class SessionWindow;
class TFrmPrincipal;
}  // namespace orv::shell

namespace orv::builders {

// The builder windows of the main window: at most one of each kind, made on
// first use and shown again, as it was left, on later uses; a builder that
// closes is freed, so the next use starts from an empty form. It also keeps
// the presets "Nuevo ..." of the object tree leaves for the next opening
// from "Crear".
class BuilderWindows : public QObject {
    Q_OBJECT
  public:
    explicit BuilderWindows(shell::TFrmPrincipal& main);

    // The registry of the main window, made on first use.
    static BuilderWindows& of(shell::TFrmPrincipal& main);

    // The open window of a builder class; nullptr when none is open.
    template <typename Window>
    Window* window() const {
        auto found = windows_.find(QString::fromLatin1(Window::staticMetaObject.className()));
        return found == windows_.end() ? nullptr : qobject_cast<Window*>(found->second.data());
    }
    // The window of a builder class, made (Window(main)) when none is open;
    // prepare (when given) runs on it, then it is shown and brought to front.
    template <typename Window>
    Window* show(const std::function<void(Window&)>& prepare = {}) {
        Window* w = window<Window>();
        if (!w) {
            w = new Window(main_);
            windows_[QString::fromLatin1(Window::staticMetaObject.className())] = w;
        }
        if (prepare) prepare(*w);
        bringToFront(w);
        return w;
    }

    // The kind of routine of the procedure-or-function builder (0
    // "Procedimiento", 1 "Función") and the kind of view of the view builder
    // (0 "No materializada", 1 "Materializada"), as last preset.
    int routineKind = 0;
    int viewKind = 0;

  private:
    static void bringToFront(QWidget* window);

    shell::TFrmPrincipal& main_;
    std::map<QString, QPointer<QWidget>> windows_;
};

// A plain message box of a builder (check messages and the like).
void tellUser(const QString& text);

// Makes a dialog a builder window: not modal, on top of the main window
// (its parent), of fixed size, and freed once it is closed in any way
// (accept, reject, Escape, the title bar).
void makeBuilderDialog(QDialog& dialog);

// Sets up a builder without an SQL view once its form is built: a builder
// dialog with its help keyword; its accept button runs accept (errors to the
// standard error report), its cancel button closes it.
void setUpPlainBuilder(QDialog& dialog, const QString& helpKeyword, QPushButton* ok, QPushButton* cancel,
                       std::function<void()> accept);

// The active session window; nullptr, after telling the user, when none is.
shell::SessionWindow* activeSessionOrTell(shell::TFrmPrincipal& main);

// Puts an entry into "Crear" of "&Oracle" (and so into the Oracle toolbar's
// "Crear" drop-down) that runs open, errors going to the standard error
// report. Returns the entry.
QAction* addBuilderEntry(shell::TFrmPrincipal& main, const QString& name, const QString& caption,
                         std::function<void()> open);

// Gives the object tree's "Nuevo ..." on a folder or object of that kind its
// command (errors go to the standard error report), when the main window has
// an object tree.
void setNewObjectCommand(shell::TFrmPrincipal& main, browser::ObjectKind kind, std::function<void()> open);

// The Oracle toolbar's "Crear" drop-down (TlBtnCrear): the "Crear" menu
// itself, so it holds every builder entry. Added once.
void addCreateDropDown(shell::TFrmPrincipal& main);

}  // namespace orv::builders
