/*
 * Keeps a tree widget in step with the favourites folder on disk and lets the user create, rename,
 * delete and edit favourite files from it. refresh rebuilds the whole tree from a scan of the
 * folder. The create, rename and delete commands change the disk through the browser helpers first
 * and touch the tree only when that step succeeded. Selecting a node loads a file's lines into the
 * statement editor and records its caption in oldName_, which renameSelected uses as the on-disk
 * name. Paths are rebuilt from a node's place in the tree joined to the favourites folder, so node
 * captions must match the names on disk.
 */
#include "config/ui/favourites_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "browser/logic/item_files.h"
#include "browser/ui/item_file_commands.h"
#include "config/program_folder.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/folder_operations.h"
#include "shell/ui/tree_paths.h"

namespace orv::config {

namespace {
// Data role, read in column 0, that marks a node as a folder; it sits above Qt::UserRole so it
// cannot clash with the roles Qt itself uses.
constexpr int kFolderRole = Qt::UserRole + 1;

void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<browser::ItemFileNode>& nodes);

// Builds a detached node and leaves attaching it to the caller; the folder flag is stored under
// kFolderRole and also picks the icon.
QTreeWidgetItem* makeNode(const QString& name, bool isFolder) {
    auto* node = new QTreeWidgetItem(QStringList{name});
    node->setData(0, kFolderRole, isFolder);
    node->setIcon(0, isFolder ? browser::itemFolderIcon() : browser::itemFileIcon());
    return node;
}

// Recursively mirrors a scan result, depth first: a null parent puts the nodes at the top level of
// tree, otherwise under parent, and each entry's children go under its own node. Nodes keep the
// scan's order; refresh sorts them afterwards.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<browser::ItemFileNode>& nodes) {
    for (const browser::ItemFileNode& entry : nodes) {
        QTreeWidgetItem* node = makeNode(entry.name, entry.folder);
        if (parent)
            parent->addChild(node);
        else
            tree->addTopLevelItem(node);
        addNodes(node, tree, entry.children);
    }
}
}  // namespace

// A null node counts as not a folder, so callers may pass currentItem() without checking it.
bool isFolderNode(const QTreeWidgetItem* node) {
    return node && node->data(0, kFolderRole).toBool();
}

// The page is parented to the tree, so it is deleted along with that widget.
FavouritesPage::FavouritesPage(const FavouritesPageControls& controls)
    : QObject(controls.tree), c_(controls) {
    connect(c_.tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { nodeSelected(node); });
    // Both currentItemChanged and itemClicked reach nodeSelected, so clicking the node that is
    // already current reloads its file into the editor and drops edits that were not applied.
    connect(c_.tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { nodeSelected(node); });
    connect(c_.name, &QLineEdit::textEdited, this, &FavouritesPage::nameEdited);
    connect(c_.newItem, &QToolButton::clicked, this, &FavouritesPage::newItem);
    connect(c_.newFolder, &QToolButton::clicked, this, &FavouritesPage::newFolder);
    connect(c_.remove, &QToolButton::clicked, this, &FavouritesPage::removeSelected);
    connect(c_.rename, &QToolButton::clicked, this, &FavouritesPage::renameSelected);
    connect(c_.apply, &QToolButton::clicked, this, &FavouritesPage::applyStatement);
    connect(c_.clear, &QToolButton::clicked, this, &FavouritesPage::clearStatement);
    connect(c_.expand, &QToolButton::clicked, c_.tree, &QTreeWidget::expandAll);
    connect(c_.collapse, &QToolButton::clicked, c_.tree, &QTreeWidget::collapseAll);
    // Any change to the editor text enables Apply, including the load that nodeSelected performs;
    // nodeSelected disables it again after loading.
    connect(c_.editor, &QsciScintilla::textChanged, this, [this] { c_.apply->setEnabled(true); });
    // The filter gives the tree its Delete, keypad plus and keypad minus keys; see eventFilter.
    c_.tree->installEventFilter(this);
    c_.rename->setEnabled(false);
    c_.apply->setEnabled(false);
    // Starts in the no-selection state: the name field is empty and the editor and its label are
    // disabled.
    nodeSelected(nullptr);
}

QString FavouritesPage::folder() {
    return ProgramFolder::file(QStringLiteral("Favoritos"));
}

void FavouritesPage::refresh() {
    // Signals are blocked while the tree is cleared and refilled, so nodeSelected does not run for
    // the removed and added nodes; the name field and editor keep what they held.
    const QSignalBlocker block(c_.tree);
    c_.tree->clear();
    addNodes(nullptr, c_.tree, browser::scanItemFolder(folder()));
    c_.tree->collapseAll();
    // Sorts by the caption in column 0, ascending.
    c_.tree->sortItems(0, Qt::AscendingOrder);
}

// Only key presses on the tree are taken, and a handled key returns true so the tree does not
// process it as well. Plus and minus count only from the keypad; the main-row keys pass on to the
// tree.
bool FavouritesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == c_.tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        if (key->key() == Qt::Key_Delete) {
            removeSelected();
            return true;
        }
        if (keypad && key->key() == Qt::Key_Plus) {
            c_.tree->expandAll();
            return true;
        }
        if (keypad && key->key() == Qt::Key_Minus) {
            c_.tree->collapseAll();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Joins the path that shell::NodePath builds for the node onto the favourites folder, so a caption
// edited but not yet renamed on disk yields a path that does not exist.
QString FavouritesPage::filePathOf(const QTreeWidgetItem* node) const {
    return QDir(folder()).filePath(shell::NodePath(node));
}

void FavouritesPage::setStatementText(const QString& text) {
    c_.editor->setText(text);
}

void FavouritesPage::clearStatement() {
    c_.editor->clear();
}

// The name field and oldName_ take the node's caption, and Rename waits for an edit. Only a file
// node enables the editor. For a folder or a null node the editor is disabled but keeps its text,
// so text placed by setStatementText survives a refresh.
void FavouritesPage::nodeSelected(QTreeWidgetItem* node) {
    c_.name->setText(node ? node->text(0) : QString());
    oldName_ = c_.name->text();
    c_.rename->setEnabled(false);
    const bool file = node && !isFolderNode(node);
    c_.editor->setEnabled(file);
    c_.statementsLabel->setEnabled(file);
    if (!file) return;
    c_.editor->clear();
    // The file's lines are joined with newlines. Setting the text fires textChanged, which is why
    // Apply is disabled again afterwards.
    c_.editor->setText(browser::readFavouriteFile(filePathOf(node)).join(QLatin1Char('\n')));
    c_.apply->setEnabled(false);
}

// The caption changes in the tree at once, before the disk. renameSelected later renames oldName_
// to the field's text, or puts oldName_ back if that fails.
void FavouritesPage::nameEdited(const QString& text) {
    if (QTreeWidgetItem* node = c_.tree->currentItem()) node->setText(0, text);
    c_.rename->setEnabled(true);
}

// *parentNode is set to the selection in every case. Example: with nothing selected the result is
// folder() with a null parent, so the new node goes to the top level; with a file selected the
// result is nullopt and the command does nothing.
std::optional<QString> FavouritesPage::targetFolder(QTreeWidgetItem** parentNode) const {
    QTreeWidgetItem* selected = c_.tree->currentItem();
    *parentNode = selected;
    if (!selected) return folder();
    if (!isFolderNode(selected)) return std::nullopt;
    return filePathOf(selected);
}

// The parent is expanded so that the new node is visible when it becomes current.
QTreeWidgetItem* FavouritesPage::addNode(QTreeWidgetItem* parent, const QString& name, bool isFolder) {
    QTreeWidgetItem* node = makeNode(name, isFolder);
    if (parent) {
        parent->addChild(node);
        parent->setExpanded(true);
    } else {
        c_.tree->addTopLevelItem(node);
    }
    return node;
}

void FavouritesPage::newItem() {
    QTreeWidgetItem* parent = nullptr;
    const std::optional<QString> target = targetFolder(&parent);
    if (!target) return;
    // The target folder is created, with any missing parents, before a free name is looked for in
    // it.
    QDir().mkpath(*target);
    const QString name = browser::freeItemName(*target, QStringLiteral("nuevo"));
    if (!browser::createEmptyItemFile(QDir(*target).filePath(name))) return;
    QTreeWidgetItem* node = addNode(parent, name, false);
    // Making the node current runs nodeSelected, which loads the new empty file into the editor.
    c_.tree->setCurrentItem(node);
}

void FavouritesPage::newFolder() {
    QTreeWidgetItem* parent = nullptr;
    const std::optional<QString> target = targetFolder(&parent);
    if (!target) return;
    const QString name = browser::freeItemName(*target, QStringLiteral("Nueva Carpeta"));
    if (!browser::createItemFolder(QDir(*target).filePath(name))) return;
    c_.tree->setCurrentItem(addNode(parent, name, true));
}

// The tree node is deleted only when browser::confirmAndRemoveItem reports success. Afterwards
// nodeSelected runs for whatever is current now, which may be null.
void FavouritesPage::removeSelected() {
    QTreeWidgetItem* node = c_.tree->currentItem();
    if (!node) return;
    if (!browser::confirmAndRemoveItem(filePathOf(node), isFolderNode(node))) return;
    delete node;
    nodeSelected(c_.tree->currentItem());
}

// Renames on disk inside the parent's folder, or inside the favourites folder for a top-level
// node, from oldName_ (the caption at selection) to the field's text. On failure both the tree
// caption and the field go back to oldName_.
void FavouritesPage::renameSelected() {
    QTreeWidgetItem* node = c_.tree->currentItem();
    if (!node) return;
    const QString newName = c_.name->text();
    if (!browser::renameItem(node->parent() ? filePathOf(node->parent()) : folder(), oldName_, newName)) {
        node->setText(0, oldName_);
        c_.name->setText(oldName_);
        return;
    }
    node->setText(0, newName);
    oldName_ = newName;
    c_.rename->setEnabled(false);
}

void FavouritesPage::applyStatement() {
    QTreeWidgetItem* node = c_.tree->currentItem();
    if (!node || isFolderNode(node)) return;
    // A name edited and not yet changed on disk is changed first.
    if (c_.rename->isEnabled()) renameSelected();
    // The editor's lines are converted one by one and written to the node's file together with its
    // caption; filePathOf is read after the rename above, so the write goes to the new name.
    QStringList lines;
    for (const std::string& line : c_.editor->lineTexts())
        lines << QString::fromStdString(line);
    browser::writeFavouriteFile(filePathOf(node), node->text(0), lines);
    c_.apply->setEnabled(false);
}

}  // namespace orv::config
