#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "builders/logic/statement_to_send.h"

class QPushButton;
class QStackedWidget;

namespace orv::shell {
class TFrmPrincipal;
}
namespace orv::session {
class SessionEditor;
class TFrmEditor;
}  // namespace orv::session

namespace orv::builders {

// The message when a builder is asked to run with no session window open.
inline constexpr const char* kNoActiveSession =
    "No hay ninguna ventana de sesión activa: abra una sesión antes de crear el objeto.";
// The message when the SQL view holds nothing to run.
inline constexpr const char* kEmptyStatement = "No hay ninguna sentencia que ejecutar.";
// The question before a modified SQL view is left.
inline constexpr const char* kLeaveModifiedSql =
    "La sentencia ha sido modificada, si cambia al modo de constructor visual perderá los cambios, ¿está "
    "seguro?";

// The window of an object builder with an SQL view: the builder's form (the
// constructor view) and, over it on request, the SQL view Panel1 with its
// editor SynEdit; the buttons BitBtnOk ("Aceptar"), a cancel button and
// btVerSQL ("Ver SQL" / "Ver constructor"). A builder gives its checks and
// its generator; this class does the rest:
//  - "Ver SQL" generates into the editor and shows it; back to the form, a
//    modified text is given up only after the user agrees;
//  - "Aceptar" checks the form (not in the SQL view), generates, and runs the
//    text in the active session window (trailing empty lines removed; a plain
//    statement also loses one final ";") in the background with the wait
//    cursor. A database error goes to the session's "Errores" pane as an
//    error line and is marked on its line of SynEdit; the builder then stays
//    open, and the next switch to the SQL view shows the text that ran with
//    its mark. Without error the builder closes.
// The window is not modal and stays on top of the main window; it is freed
// when it closes.
class BuilderWindow : public QDialog {
    Q_OBJECT
  public:
    BuilderWindow(shell::TFrmPrincipal& main, StatementShape shape);
    ~BuilderWindow() override;

    // btVerSQL: the constructor view to the SQL view and back.
    void btVerSQLClick();
    // BitBtnOk.
    void BitBtnOkClick();

    bool sqlViewShown() const;
    session::SessionEditor* sqlEditor() const { return editor_; }
    // True while the builder's statement runs in the session.
    bool isRunning() const { return running_; }
    // The 1-based lines of SynEdit that carry an error mark.
    std::vector<int> errorLines() const;

  signals:
    // The statement has run (or failed) and its effects are applied.
    void runEnded();

  protected:
    // Called by the builder once its form is set up: the input area that the
    // SQL view covers and the three buttons.
    void setUpBuilder(QWidget* inputArea, QPushButton* ok, QPushButton* cancel, QPushButton* viewSql);
    // The first check the form fails, as the message to show; empty when none.
    virtual QString check() const = 0;
    // The statement's lines as the form describes it.
    virtual QStringList generate() const = 0;
    // Whether leaving a modified SQL view asks first.
    virtual bool asksBeforeLeavingSqlView() const { return true; }
    // Called after the view changed.
    virtual void viewChanged(bool sqlView) { (void)sqlView; }
    // Called when the database rejected the statement: after the session's
    // "Errores" line is written and before the line is marked in SynEdit.
    virtual void databaseErrorReported() {}

    shell::TFrmPrincipal& mainWindow() const { return main_; }
    // The configured tab width: the indent of generated text.
    static int tabWidth();
    // A plain message box of the builder.
    static void tell(const QString& text);

  private:
    void fillEditor(const QStringList& lines);
    QStringList editorLines() const;
    // Runs the parts in turn, from the index-th on, stopping at a failure.
    void run(session::TFrmEditor& window, std::vector<TextPart> parts, std::size_t index = 0);
    // databaseError: the database rejected the statement (rather than the
    // run failing in another way).
    void finishRun(int errorLine, bool succeeded, bool databaseError);
    void setWaiting(bool waiting);

    shell::TFrmPrincipal& main_;
    StatementShape shape_;
    QStackedWidget* views_ = nullptr;
    QWidget* inputArea_ = nullptr;
    QWidget* panel_ = nullptr;
    session::SessionEditor* editor_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* viewSql_ = nullptr;
    bool running_ = false;
    // The editor holds the text of a failed run, to be shown as it is.
    bool keepRunText_ = false;
};

}  // namespace orv::builders
