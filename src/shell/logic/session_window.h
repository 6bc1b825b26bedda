#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace orv::oracle {
class Session;
}
namespace orv::session {
class SessionEditor;
class TreeQueries;
}  // namespace orv::session

namespace orv::shell {

// What the main window asks of a session window. Session windows are made by
// the factory the main window is given; the main window holds them as
// children of its multiple-document area.
class SessionWindow {
  public:
    virtual ~SessionWindow() = default;

    virtual QWidget* widget() = 0;
    // The caption shared by the window, its tab and its window-list entry.
    virtual QString title() const = 0;
    virtual bool isModified() const = 0;
    virtual bool isConnected() const = 0;
    virtual QString userName() const = 0;
    // The window's own session.
    virtual oracle::Session& session() = 0;
    // The private queries of the object tree and the tools, on the session's
    // second data set.
    virtual session::TreeQueries& treeQueries() = 0;
    // The "Mensajes" pane: emptied, or given lines and brought to the front.
    virtual void clearMessages() = 0;
    virtual void showMessages(const QStringList& lines) = 0;

    // The steps run each time the window becomes the active one.
    virtual void activate() = 0;
    // Writes the main window's items for this window as the active one
    // (bind = true) or for the state without sessions (false).
    virtual void bindSessionControls(bool bind) = 0;
    // Loads a file into the editor; throws on a file that cannot be read.
    virtual void loadFile(const QString& path) = 0;

    // The window's editor: its text, selection and undo steps.
    virtual session::SessionEditor* editor() const = 0;
    // Writes the caption again (after the editor's modified state was set).
    virtual void RefreshTitle() = 0;
    // ActOracleConectarDesconectar: the logon dialog, or the log-off.
    virtual void connectSession() = 0;
    // ActOracleEjecutarConsulta: runs the selection, else the whole text; the
    // run goes on after the call returns.
    virtual void runStatement() = 0;
    // Runs a call on the session's worker and waits for it while the windows
    // keep painting under the wait cursor; rethrows what the call threw.
    // Throws while a statement of the window runs.
    virtual void runAndWait(const std::function<void()>& call) = 0;

    // Transactions of the window's session; errors propagate.
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void rollbackToSavepoint(int number, const QString& name) = 0;
    // Opens the savepoint dialog for this window's session.
    virtual void openSavepointDialog() = 0;

    // At exit: closes the result, logs the session off and closes the window
    // without questions.
    virtual void closeForExit() = 0;

    // True while a statement or script of the window runs.
    virtual bool isRunning() const = 0;
    // At exit, after the user agreed: breaks the running statement and waits
    // until the session is free.
    virtual void cancelRunForExit() = 0;
};

}  // namespace orv::shell
