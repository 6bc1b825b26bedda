#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "browser/logic/context_menu.h"
#include "browser/logic/folder_query.h"
#include "browser/logic/object_kinds.h"
#include "browser/logic/sql_text.h"
#include "shell/logic/object_tree_panel.h"

class QAction;
class QComboBox;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::shell {
class SessionWindow;
class TFrmPrincipal;
}  // namespace orv::shell
namespace orv::session {
class TFrmEditor;
}
namespace orv::oracle {
class DataSet;
}

namespace orv::browser {

class TFrmPersonFiltro;

// The object tree TVObjetos of the main window's left panel with its filter
// combo CBObjetos, the personalised filter dialog and the context menu
// PpMnuObjetos. Folders are filled on their first expansion by a query run
// on the active session window's second data set (its TreeQueries), on the
// session's worker: the window keeps painting and Escape breaks the query.
class ObjectTree : public QObject, public shell::ObjectTreePanel {
    Q_OBJECT
  public:
    // Node data: the state index (kUnfilled, kFilled) and the image index.
    static constexpr int kStateRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;
    // An object node's owner (empty when the node shows the name alone) and name.
    static constexpr int kOwnerRole = Qt::UserRole + 2;
    static constexpr int kNameRole = Qt::UserRole + 3;
    static constexpr int kUnfilled = 0;
    static constexpr int kFilled = 2;

    // Takes over the main window's tree, combo and filter button; the
    // personalised filter is read from the settings.
    explicit ObjectTree(shell::TFrmPrincipal& main);
    ~ObjectTree() override;

    // --- shell::ObjectTreePanel ---------------------------------------------
    void refresh() override;  // RefrescarClick
    void saveSettings() override;

    QTreeWidget* tree() const { return tree_; }
    QComboBox* filterCombo() const { return combo_; }
    TFrmPersonFiltro* personalFilterDialog() const { return personalDialog_; }
    QMenu* contextMenu() const { return menu_; }
    // The filter the combo shows.
    ObjectFilter filter() const;

    // The kind of the selected node; nothing when no node is selected or the
    // node has no kind.
    std::optional<NodeKind> SelectedObjectKind() const;
    // The display text of the selected node (empty when none is).
    QString selectedText() const;
    // The object the selected node stands for: the owner and name the
    // dictionary gave, or its display text read as OWNER.NAME.
    QualifiedName selectedObject() const;
    // The folder node of a kind.
    QTreeWidgetItem* folder(ObjectKind kind) const;

    // --- Tree events ------------------------------------------------------
    void TVObjetosExpanded(QTreeWidgetItem* node);
    void TVObjetosDblClick(QTreeWidgetItem* node);
    void CBObjetosChange(int index);
    void TLBFiltroClick();
    // Runs the lines on the active session's second data set and gives it,
    // open with the rows; errors propagate.
    oracle::DataSet& ActConsultaTree(const std::vector<std::string>& lines);

    // --- Context menu and commands ------------------------------------------
    // Sets the caption of "Nuevo ..." and the visible entries for the
    // selected node.
    void PpMnuObjetosPopup();
    void Contraertodos1Click();
    void MostrarTodosClick();
    void BorrarClick();
    // The menu item of an entry; nullptr for a separator or an entry whose
    // command is not available.
    QAction* menuEntry(TreeMenuEntry entry) const;
    // Gives an entry of the menu its command; entries without one are left
    // out of the menu.
    void setCommand(TreeMenuEntry entry, std::function<void()> command);
    // Gives "Nuevo ..." its builder for one kind of object: on a folder or an
    // object of that kind the entry opens it. Kinds without one leave the
    // entry out of the menu.
    void setNewObjectCommand(ObjectKind kind, std::function<void()> command);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();
    void rebuildFolders();
    void fillFolder(QTreeWidgetItem* node, ObjectKind kind);
    void showContextMenu(const QPoint& position);
    // The active session window; throws when there is none.
    shell::SessionWindow& activeSession() const;
    session::TFrmEditor& activeEditor() const;
    void applyPersonalFilterName(const QString& name);

    shell::TFrmPrincipal& main_;
    QTreeWidget* tree_ = nullptr;
    QComboBox* combo_ = nullptr;
    QToolButton* filterButton_ = nullptr;
    TFrmPersonFiltro* personalDialog_ = nullptr;
    QMenu* menu_ = nullptr;
    // Counts the rebuilds of the folders: a fill whose query outlived a
    // rebuild leaves the new folders alone.
    int rebuilds_ = 0;
    std::map<TreeMenuEntry, QAction*> entries_;
    std::map<TreeMenuEntry, std::function<void()>> commands_;
    std::map<ObjectKind, std::function<void()>> newObjectCommands_;
    bool sized_ = false;
};

// Gives the main window its object tree (owned by the main window).
ObjectTree* installObjectTree(shell::TFrmPrincipal& main);

}  // namespace orv::browser
