#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "config/settings.h"
#include "oracle/session.h"
#include "session/logic/execution_mode.h"
#include "shell/logic/object_tree_panel.h"
#include "shell/logic/session_window.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace orv::shell {

class ActionBinding;

// The main window: menus, toolbars, the session tab strip over the
// multiple-document area, the left panel, the status bar with its clock, the
// recent files and the main session that only serves to obtain the first
// credentials. Session windows are made by the factory it is given and write
// into it through the public members below.
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    using SessionFactory = std::function<SessionWindow*(TFrmPrincipal&)>;

    static constexpr int kStatusPanelCount = 7;
    // Tab images of a saved and of a modified session text.
    static constexpr int kTabImageSaved = 13;
    static constexpr int kTabImageModified = 51;

    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    void setSessionFactory(SessionFactory factory) { factory_ = std::move(factory); }

    // Reads the window settings, the switches and the recent files (once).
    void loadSettings();

    // --- Sessions -------------------------------------------------------
    // "Nuevo": a new session window, through the logon dialog when no window
    // exists and the main session is not connected; nullptr when the logon
    // was cancelled or failed.
    SessionWindow* newSession();
    // "Abrir" and the recent files: a new session window with the file loaded.
    SessionWindow* openFile(const QString& path);
    SessionWindow* activeSession() const;
    // Session windows in creation order (the order of the tabs).
    std::vector<SessionWindow*> sessions() const;
    int sessionCount() const { return static_cast<int>(entries_.size()); }
    // Session windows front to back (the active one first).
    std::vector<SessionWindow*> sessionsFrontToBack() const;
    void activateSession(SessionWindow* window);

    // Called by a session window while it is being created: its window in the
    // multiple-document area and its tab. Returns its session number.
    int attachSession(SessionWindow* window);
    // Called by a session window when it is gone.
    void detachSession(SessionWindow* window);
    void setSessionCaption(SessionWindow* window, const QString& caption);
    void setSessionTabImage(SessionWindow* window, int image);
    int sessionTabImage(SessionWindow* window) const;
    QString sessionTabCaption(SessionWindow* window) const;
    QMdiSubWindow* subWindowOf(SessionWindow* window) const;

    int sessionCounter() const { return sessionCounter_; }
    QString lastTreeUser() const { return lastTreeUser_; }
    void setLastTreeUser(const QString& user) { lastTreeUser_ = user; }
    // The object tree of the left panel (not owned); nullptr for none.
    void setObjectTreePanel(ObjectTreePanel* panel) { objectTreePanel_ = panel; }
    ObjectTreePanel* objectTreePanel() const { return objectTreePanel_; }
    // Refreshes the object tree when there is one.
    void refreshObjectTree() {
        if (objectTreePanel_) objectTreePanel_->refresh();
    }
    void showObjectTree(bool visible);
    bool objectTreeVisible() const;
    void setTreeCaption(const QString& caption);

    // --- Main session and auto-login ------------------------------------
    oracle::Session& mainSession() { return mainSession_; }
    // The auto-login name and password and "Guardar password de auto-login
    // en ini", as the configuration holds them.
    config::OracleSettings& autoLogin() { return autoLogin_; }
    // Logs the main session on again with the credentials it last used.
    void logOnMainSessionAgain();

    // --- Items bound to the active session -----------------------------
    QAction* item(const QString& name) const;
    // Binds a main-window item to a session action (nullptr unbinds it).
    void bindItem(const QString& name, QAction* target);
    void unbindAllItems();
    session::ExecutionModeMemory& executionMode() { return executionMode_; }
    bool timeStatements() const;
    // The menus that need a session ("Ven&tanas", "&Edición", "Control de Transacciones").
    void setSessionMenusEnabled(bool enabled);
    void setWindowNavigationEnabled(bool enabled);

    // --- Status bar --------------------------------------------------------
    void setStatusPanel(int index, const QString& text);
    QString statusPanel(int index) const;
    void ResetStatusPanels();

    // --- Recent files and rollback drop-down ----------------------------
    void addRecentFile(const QString& path);
    const QStringList& recentFiles() const { return recentFiles_; }
    void rebuildRecentFilesMenu();
    QMenu* recentFilesMenu() const { return mruMenu_; }
    void openRecentFile(const QString& caption);

    void ResetRollbackMenu();
    void addRollbackEntry(const QString& caption);
    void removeLastRollbackEntry();
    QStringList rollbackMenuCaptions() const;
    int rollbackEntryCount() const;
    QMenu* rollbackMenu() const { return rollbackMenu_; }
    // "Crear" of "&Oracle": the builders' entries.
    QMenu* createMenu() const { return createMenu_; }

    // --- Commands of this window (also reachable through the items) -----
    void commitActive();
    void rollbackActive();
    void rollbackToSavepoint(const QString& caption);
    void openSavepointDialog();

  signals:
    // The gutter switch changed; session windows show or hide their gutter.
    void gutterVisibilityChanged(bool visible);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct SessionEntry {
        SessionWindow* window;
        QPointer<QMdiSubWindow> subWindow;
        int tabImage = kTabImageSaved;
    };

    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildCentralArea();
    void buildStatusBar();
    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& shortcut = {},
                        const QString& hint = {});
    int indexOf(SessionWindow* window) const;
    int indexOf(QMdiSubWindow* subWindow) const;
    void subWindowActivated(QMdiSubWindow* subWindow);
    void tabSelected(int index);
    void tabContextMenu(const QPoint& position);
    void moveSession(int step);
    void arrangeTiled(bool vertical);
    void fillWindowList();
    void chooseFileToOpen();
    void saveSettingsAtExit();
    void saveToolbarLayout();
    void loadToolbarLayout();
    void updateClock();

    SessionFactory factory_;
    std::vector<SessionEntry> entries_;
    SessionWindow* lastActivated_ = nullptr;
    int sessionCounter_ = 0;
    QString lastTreeUser_;
    ObjectTreePanel* objectTreePanel_ = nullptr;
    bool settingsLoaded_ = false;
    bool closing_ = false;

    oracle::Session mainSession_;
    config::OracleSettings autoLogin_;
    session::ExecutionModeMemory executionMode_;
    QStringList recentFiles_;
    int maxRecentFiles_ = 10;
    QString lastOpenedFile_;

    std::map<QString, QAction*> items_;
    std::map<QString, std::unique_ptr<ActionBinding>> bindings_;

    QMdiArea* mdiArea_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QGroupBox* treePanel_ = nullptr;
    QComboBox* objectFilter_ = nullptr;
    QToolButton* filterButton_ = nullptr;
    QTreeWidget* objectTree_ = nullptr;
    QLabel* panels_[kStatusPanelCount] = {};
    QTimer* clock_ = nullptr;
    QMenu* mruMenu_ = nullptr;
    QMenu* rollbackMenu_ = nullptr;
    QMenu* createMenu_ = nullptr;
    QMenu* executeMenu_ = nullptr;
    QMenu* tabMenu_ = nullptr;
    QMenu* windowsMenu_ = nullptr;
    QMenu* windowListMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* transactionMenu_ = nullptr;
    std::map<QString, QToolBar*> toolbars_;
};

}  // namespace orv::shell
