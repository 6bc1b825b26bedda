#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "oracle/data_set.h"
#include "oracle/session.h"
#include "session/logic/editor_marks.h"
#include "session/logic/savepoints.h"
#include "session/logic/session_runner.h"
#include "session/logic/text_search.h"
#include "session/logic/tree_queries.h"
#include "shell/logic/session_window.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTimer;

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::session {

class CompletionProposal;
class DatabaseLabel;
class ExecutionBuffer;
class ResultGridModel;
class ResultGridView;
class SessionEditor;

// A session window: one Oracle session, its SQL editor, the statement and
// script runners with the "Resultados", "Mensajes" and "Errores" panes, and its
// savepoints. It lives in the main window's multiple-document area and binds
// the main window's items to its own actions while it is the active one.
//
// Statements and scripts run on the session runner's worker thread: the
// window keeps painting, shows that it is busy (the elapsed time in the
// status bar, the SQL-wait cursor over itself), refuses a second run until
// the first ends, and applies the run's effects (errors, marks, "Mensajes",
// the buffer entry, the timing message, the grid) when it ends. Escape or
// "Cancelar" breaks the run.
class TFrmEditor : public QWidget, public shell::SessionWindow {
    Q_OBJECT
  public:
    explicit TFrmEditor(shell::TFrmPrincipal& main);
    ~TFrmEditor() override;

    // --- shell::SessionWindow ----------------------------------------------
    QWidget* widget() override { return this; }
    QString title() const override { return title_; }
    bool isModified() const override;
    bool isConnected() const override { return session_.connected(); }
    QString userName() const override;
    void activate() override;
    void bindSessionControls(bool bind) override;
    void loadFile(const QString& path) override;
    void commit() override;
    void rollback() override;
    void rollbackToSavepoint(int number, const QString& name) override;
    void openSavepointDialog() override;
    void closeForExit() override;
    bool isRunning() const override { return running_; }
    void cancelRunForExit() override;

    // --- Commands -------------------------------------------------------------
    void connectSession() override;  // ActOracleConectarDesconectar
    void reconnectSession();         // ActOracleReconectar
    // ActOracleEjecutarConsulta: the selection when there is one, else the
    // whole text. The run goes on after the call returns (runFinished).
    void runStatement() override;
    void runScript();  // ActOracleEjecutarScript
    // Ctrl+Enter: statement mode on the statement under the caret.
    void runCurrentStatement();
    // ActOracleCancelar: breaks the running statement or script.
    void cancelRun();
    bool save();      // ActArchivoGuardar; false when nothing was written
    bool saveAs();    // ActArchivoGuardarComo
    void saveFile();  // writes the editor to the file name
    // Puts back a journalled text: the file it belonged to is loaded first
    // (when it still exists), so the text stays modified against it.
    void restoreText(const QString& fileName, const QString& text);
    // Sets a savepoint named so (the savepoint dialog's "Aceptar").
    void setSavepoint(const QString& name);

    // --- Editor facilities ------------------------------------------------------
    void openFindDialog();       // ActEdicionBuscar
    void openReplaceDialog();    // ActEdicionReemplazar
    void findNext();             // ActEdicionBuscarSiguiente
    void findPrevious();         // ActEdicionBuscarAnterior
    void showExecutionBuffer();  // ActEdicionBuffer
    void toggleBookmark(int n);  // MIConmutarMarca0..9
    void gotoBookmark(int n);    // MIGotoMarca0..9
    void clearBookmarks();       // MILimpiarMarcas
    // A click in the gutter on a 0-based line: the gutter marker goes there.
    void gutterClicked(int line);
    void ShowOffsetPanel();
    // Ctrl+J: expands the code template named before the caret.
    bool expandCodeTemplate();
    // "Lista de autocompletado": attaches the proposal and opens it.
    void openCompletionList();
    // F2: opens the configured documentation.
    void openDocumentation();

    void RefreshTitle() override;
    void SetMainCaption();
    void ClearMarks(int image);
    void PlaceMark(int line, int image);
    // 1-based lines that carry a mark of that image.
    std::vector<int> markedLines(int image) const;

    int sessionNumber() const { return sessionNumber_; }
    const QString& fileName() const { return fileName_; }
    bool disconnectedFlag() const { return disconnected_; }
    oracle::Session& session() override { return session_; }
    oracle::DataSet& dataSet() { return dataSet_; }
    SessionEditor* editor() const override { return editor_; }
    QAction* action(const QString& name) const;
    const SavepointCaptions& savepointCaptions() const { return savepoints_; }
    // The runs of this window.
    const ExecutionBuffer& executionBuffer() const { return *buffer_; }
    const EditorSearch& editorSearch() const { return search_; }
    CompletionProposal* completionProposal() const { return proposal_; }
    // The editor's context menu.
    QMenu* editorMenu() const { return editorMenu_; }

    // --- Private queries of the object tree and the tools ---------------------
    // The second data set of this window's session; its queries run on the
    // session's worker while the window keeps painting (and can be
    // cancelled). Refused while a statement of the window runs.
    TreeQueries& treeQueries() override { return *treeQueries_; }
    SessionRunner& runner() { return *runner_; }
    // Runs a call on the session's worker (the tools' dictionary look-ups and
    // scripts) and waits for it, the event loop turning meanwhile; rethrows
    // what the call threw. Refused while a statement of the window runs.
    void runAndWait(const std::function<void()>& call) override;
    // --- Statements of the object builders -------------------------------------
    // How a builder's statement ended: the database's error (none when the
    // statement ran), or failed when something else stopped it (already shown
    // by the standard error report).
    struct BuilderRunEnd {
        std::optional<RunError> error;
        bool failed = false;
    };
    // Runs the lines of an object builder's statement, as the builder gives
    // them, on the result data set, in the background like any run. A
    // database error, or the warning of a unit created with compilation
    // errors, is appended to "Errores" as an error line and that page comes
    // to front. done is called on this window's thread when the run has
    // ended (not when the window closes meanwhile). Throws while a run is on.
    // lineOffset: the lines of the builder's text before these (the error's
    // line counts them).
    void runBuilderStatement(std::vector<std::string> lines, std::function<void(const BuilderRunEnd&)> done,
                             int lineOffset = 0);

    // The navigator's "Actualizar": runs the result's query again.
    void refreshResult();
    // Empties the "Mensajes" pane.
    void clearMessages() override;
    // Writes lines to the "Mensajes" pane and brings it to front.
    void showMessages(const QStringList& lines) override;
    // Runs lines that a tool wrote (not the editor's text) as a script on the
    // session: "Mensajes" and "Errores" emptied first, each failing command
    // written to "Errores" (no gutter marks: the lines are not the editor's),
    // the run recorded in the buffer with the editor's text and whether
    // "Errores" ended at the front with lines, the output appended to
    // "Mensajes". `finished` is told that flag once the effects are applied.
    void runToolScript(std::vector<std::string> lines, std::function<void(bool failed)> finished);

  signals:
    // A run of the window has ended and its effects are applied.
    void runFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape in the editor while a run is on: the editor would take it as its
    // own command before any shortcut sees it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildActions();
    void buildLayout();
    void buildEditorActions();
    void buildEditorMenu();
    void openSearchDialog(bool replace);
    void searchAgain(bool backwards);
    void recordRun(std::vector<std::string> lines, bool error);
    void runStatementLines(std::vector<std::string> typed);
    // Runs work on the worker; apply runs on this thread when it has ended.
    void startRun(std::function<void()> work, std::function<void()> apply);
    void refuseWhileRunning() const;
    void setBusy(bool busy);
    void finishStatement(StatementRun& run, bool timed);
    // A cancelled query that had fetched rows: they replace the grid's if
    // the user says so.
    void keepRowsIfAsked(StatementRun& run);
    // A stored unit created with compilation errors: Oracle's warning in
    // "Mensajes", its errors in "Errores", each marked on its line.
    void showUnitWarning(std::vector<RunError> errors);
    void finishRefresh(StatementRun& run, bool timed);
    // The effects of a script run; returns whether it failed. A run of the
    // editor's own text also marks its error lines and binds "Ejecutar".
    bool finishScript(ScriptRun& run, bool timed, bool editorRun = true);
    void updateSearchActions();
    QAction* makeAction(const QString& name, const QString& caption, const QString& hint,
                        const QKeySequence& shortcut = {});
    bool isActive() const;
    void editorChanged();
    void showModifiedState();
    void updateEditActions();
    void showStatusPanels();
    void ShowCaretPanel();
    void ShowKeyboardPanel();
    void ShowConnectionPanel();
    void ShowRowsPanel();
    void showBusyPanel();
    void RebuildRollbackMenu();
    void rememberTreeUser();
    void showElapsedTime(long long milliseconds);
    void appendPaneLine(QPlainTextEdit* pane, const QString& line);
    void openDroppedFiles(const QStringList& paths);
    void closeSession(bool exiting);

    shell::TFrmPrincipal& main_;
    oracle::Session session_;
    oracle::DataSet dataSet_;
    std::unique_ptr<SessionRunner> runner_;
    std::unique_ptr<TreeQueries> treeQueries_;
    bool running_ = false;
    int runFirstLine_ = 0;  // the editor line (0-based) where the running text starts
    bool closeAfterRun_ = false;
    bool closed_ = false;
    QElapsedTimer runClock_;
    QTimer* busyTicker_ = nullptr;
    std::vector<int> listenerIds_;

    int sessionNumber_ = 0;
    QString fileName_;
    QString title_;
    bool disconnected_ = false;
    bool pendingConnection_ = true;
    bool loading_ = false;
    bool exiting_ = false;
    bool detached_ = false;
    SavepointCaptions savepoints_;
    std::unique_ptr<ExecutionBuffer> buffer_;
    EditorSearch search_;
    CompletionProposal* proposal_ = nullptr;
    QMenu* editorMenu_ = nullptr;
    std::array<QAction*, kBookmarkCount> toggleBookmarkEntries_{};

    SessionEditor* editor_ = nullptr;
    QTabWidget* lowerPane_ = nullptr;
    DatabaseLabel* databaseLabel_ = nullptr;
    QWidget* resultsTab_ = nullptr;
    QWidget* messagesTab_ = nullptr;
    QWidget* errorsTab_ = nullptr;
    ResultGridView* grid_ = nullptr;
    ResultGridModel* gridModel_ = nullptr;
    QPlainTextEdit* messages_ = nullptr;
    QPlainTextEdit* errors_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    std::map<QString, QAction*> actions_;
};

// Makes the main window create session windows of this kind.
void installSessionWindows(shell::TFrmPrincipal& main);

}  // namespace orv::session
