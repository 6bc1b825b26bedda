#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::session {
class SessionEditor;
}

namespace orv::config {

// The controls of the "Favoritos" page.
struct FavouritesPageControls {
    QTreeWidget* tree;
    QLineEdit* name;
    QLabel* statementsLabel;
    session::SessionEditor* editor;
    QToolButton* newItem;
    QToolButton* newFolder;
    QToolButton* remove;
    QToolButton* rename;
    QToolButton* apply;
    QToolButton* clear;
    QToolButton* expand;
    QToolButton* collapse;
};

// The favourite statements kept in the folder "Favoritos": a tree of its
// subfolders and files, the selected favourite's text, and the commands that
// create, rename, delete and write them. Every change is on disk at once.
// Names that would leave their folder ("..", "/", "\") are refused.
class FavouritesPage : public QObject {
    Q_OBJECT
  public:
    explicit FavouritesPage(const FavouritesPageControls& controls);

    // The folder of the favourites.
    static QString folder();

    // Fills the tree from the folder, every node collapsed.
    void refresh();
    // Puts a text in the statement editor (as "Agregar a favoritos" does).
    void setStatementText(const QString& text);
    void clearStatement();

    // The buttons' commands.
    void newItem();
    void newFolder();
    void removeSelected();
    void renameSelected();
    void applyStatement();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void nodeSelected(QTreeWidgetItem* node);
    void nameEdited(const QString& text);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& name, bool isFolder);
    QString filePathOf(const QTreeWidgetItem* node) const;
    // The folder a new entry goes into: the selected folder, or the top level
    // when nothing is selected; nothing when a file is selected.
    std::optional<QString> targetFolder(QTreeWidgetItem** parentNode) const;

    FavouritesPageControls c_;
    QString oldName_;
};

// Whether a node of the favourites tree stands for a folder.
bool isFolderNode(const QTreeWidgetItem* node);

}  // namespace orv::config
