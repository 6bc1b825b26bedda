#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::browser {

// The templates tree cxTreeViewPlantillas of the main window's left panel:
// the folder "Plantillas" with its subfolders and template files, and the
// menu PpMnuPlantillas that inserts a template into the active session's
// editor and creates, edits, renames and deletes templates and folders.
// Names that would leave their folder ("..", "/", "\") are refused.
class TemplatesTree : public QObject {
    Q_OBJECT
  public:
    // Node data: whether the node is a folder, its file name on disk.
    static constexpr int kFolderRole = Qt::UserRole;
    static constexpr int kFileNameRole = Qt::UserRole + 1;

    explicit TemplatesTree(shell::TFrmPrincipal& main);

    static QString folder();
    QTreeWidget* tree() const { return tree_; }
    QMenu* menu() const { return menu_; }

    // Fills the tree from the folder, every node collapsed.
    void load();
    // The file or folder a node stands for.
    QString pathOf(const QTreeWidgetItem* node) const;

    // The menu's commands, on the selected node.
    void insertIntoEditor();  // cxTreeViewPlantillasDblClick, "Insertar en el editor"
    void createFolder();      // CrearCarpetaClick
    void createTemplate();    // CrearPlantillaClick
    void modifyTemplate();    // ModificarClick
    void removeSelected();    // EliminarClick
    // Enables the entries for the selection.
    void updateMenu();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void nodeRenamed(QTreeWidgetItem* node);
    void setRenaming(bool on);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& fileName, bool isFolder);
    QAction* entry(const char* name) const;

    shell::TFrmPrincipal& main_;
    QTreeWidget* tree_;
    QMenu* menu_;
    bool loading_ = false;
};

// Gives the main window its templates tree.
TemplatesTree& installTemplatesTree(shell::TFrmPrincipal& main);

}  // namespace orv::browser
