/*
 * Runs the templates tree of the main window. It loads the folder "Plantillas" into nodes, one per
 * folder or template file, and keeps each node's file name in kFileNameRole. pathOf rebuilds a
 * node's disk path from the chain of those names. The context menu's commands change the disk
 * first and then add, rename or delete the matching node. loading_ is set while nodes are added in
 * code, and nodeRenamed then ignores the itemChanged signals, so only edits made by the user
 * rename files.
 */
#include "browser/ui/templates_tree.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

#include "browser/logic/item_files.h"
#include "browser/ui/frm_mod_plantilla.h"
#include "browser/ui/item_file_commands.h"
#include "config/program_folder.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/folder_operations.h"
#include "shell/logic/text_file.h"
#include "shell/ui/main_window.h"

namespace orv::browser {

namespace {

// Extension given to new templates and added back to a template's name when it is renamed.
const QString kTemplateExtension = QStringLiteral(".tpl");

// Top-level folders whose templates carry an icon of their own.
QIcon templateIcon(const QTreeWidgetItem* parent) {
    // Only templates directly inside a top-level folder can get a special icon, chosen by that
    // folder's displayed name. Each theme icon falls back to itemFileIcon when the theme lacks it.
    if (parent && !parent->parent()) {
        const QString folder = parent->text(0);
        if (folder == QStringLiteral("DML"))
            return QIcon::fromTheme(QStringLiteral("document-edit"), itemFileIcon());
        if (folder == QStringLiteral("Funciones SQL"))
            return QIcon::fromTheme(QStringLiteral("accessories-calculator"), itemFileIcon());
        if (folder == QStringLiteral("Manejo de errores"))
            return QIcon::fromTheme(QStringLiteral("dialog-error"), itemFileIcon());
        if (folder == QStringLiteral("Variables"))
            return QIcon::fromTheme(QStringLiteral("insert-text"), itemFileIcon());
        if (folder == QStringLiteral("Constantes"))
            return QIcon::fromTheme(QStringLiteral("insert-object"), itemFileIcon());
    }
    return itemFileIcon();
}

// A null node counts as not a folder.
bool isFolder(const QTreeWidgetItem* node) {
    return node && node->data(0, TemplatesTree::kFolderRole).toBool();
}

}  // namespace

TemplatesTree::TemplatesTree(shell::TFrmPrincipal& main)
    : QObject(&main),
      main_(main),
      tree_(main.findChild<QTreeWidget*>(QStringLiteral("cxTreeViewPlantillas"))) {
    // The constructor needs the main window to contain a tree with this object name.
    Q_ASSERT(tree_);
    menu_ = new QMenu(tree_);
    menu_->setObjectName(QStringLiteral("PpMnuPlantillas"));
    // Each action's object name is what entry later uses to find it, so those names must match.
    auto add = [this](const char* name, const QString& caption, const QString& hint) {
        QAction* a = menu_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        a->setToolTip(hint);
        return a;
    };
    QAction* insert = add("MIInsertarEditor", QStringLiteral("Insertar en el editor"),
                          QStringLiteral("Inserta la plantilla en el editor"));
    // The default action is the one the menu shows as its main choice.
    menu_->setDefaultAction(insert);
    connect(insert, &QAction::triggered, this, &TemplatesTree::insertIntoEditor);
    connect(add("MICrearSesion", QStringLiteral("Crear una nueva sesi\u00F3n"),
                QStringLiteral("Crea una ventana de edici\u00F3n")),
            &QAction::triggered, this, [this] { shell::runReportingErrors([this] { main_.newSession(); }); });
    menu_->addSeparator();
    connect(add("CrearCarpeta", QStringLiteral("Crear carpeta"),
                QStringLiteral("Crea una carpeta para almacenar plantillas")),
            &QAction::triggered, this, &TemplatesTree::createFolder);
    connect(
        add("CrearPlantilla", QStringLiteral("Crear plantilla"), QStringLiteral("Crea una plantilla nueva")),
        &QAction::triggered, this, &TemplatesTree::createTemplate);
    connect(add("Modificar", QStringLiteral("Modificar"), QStringLiteral("Modifica la plantilla")),
            &QAction::triggered, this, &TemplatesTree::modifyTemplate);
    QAction* rename =
        add("Renombrar", QStringLiteral("Renombrar"), QStringLiteral("Habilita/Deshabilita renombrar"));
    rename->setCheckable(true);
    // Renaming starts on, to match the setRenaming(true) call below.
    rename->setChecked(true);
    connect(rename, &QAction::toggled, this, &TemplatesTree::setRenaming);
    connect(add("Eliminar", QStringLiteral("Eliminar"), QStringLiteral("Elimina la carpeta o plantilla")),
            &QAction::triggered, this, &TemplatesTree::removeSelected);

    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking a node first makes it current, so the menu's state and the commands act on
    // the clicked node; a click on empty space keeps the current node.
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* node = tree_->itemAt(at)) tree_->setCurrentItem(node);
        updateMenu();
        menu_->popup(tree_->viewport()->mapToGlobal(at));
    });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        // A double click on a folder is left to the tree, which expands or collapses it.
        if (!isFolder(node)) insertIntoEditor();
    });
    // itemChanged also fires for icon changes, such as the ones made by expanding and collapsing,
    // so nodeRenamed must check whether the text really changed.
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) { nodeRenamed(node); });
    connect(tree_, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem* node) { node->setIcon(0, itemFolderIcon(true)); });
    connect(tree_, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* node) { node->setIcon(0, itemFolderIcon()); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, &TemplatesTree::updateMenu);
    tree_->installEventFilter(this);
    setRenaming(true);
    load();
}

QString TemplatesTree::folder() {
    return config::ProgramFolder::file(QStringLiteral("Plantillas"));
}

QAction* TemplatesTree::entry(const char* name) const {
    return menu_->findChild<QAction*>(QString::fromLatin1(name));
}

// A template node's text comes from templateNodeText, while a folder shows its file name
// unchanged. The name on disk is kept in kFileNameRole either way.
QTreeWidgetItem* TemplatesTree::addNode(QTreeWidgetItem* parent, const QString& fileName, bool folderNode) {
    auto* node = new QTreeWidgetItem(QStringList{folderNode ? fileName : templateNodeText(fileName)});
    node->setData(0, kFolderRole, folderNode);
    node->setData(0, kFileNameRole, fileName);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setIcon(0, folderNode ? itemFolderIcon() : templateIcon(parent));
    if (parent)
        parent->addChild(node);
    else
        tree_->addTopLevelItem(node);
    return node;
}

// loading_ is held for the whole rebuild, so the itemChanged signals raised while nodes are added
// do not reach nodeRenamed as renames.
void TemplatesTree::load() {
    loading_ = true;
    tree_->clear();
    // A std::function, so that the lambda can call itself for each folder's children.
    std::function<void(QTreeWidgetItem*, const std::vector<ItemFileNode>&)> fill =
        [&](QTreeWidgetItem* parent, const std::vector<ItemFileNode>& nodes) {
            for (const ItemFileNode& entry : nodes) {
                QTreeWidgetItem* node = addNode(parent, entry.name, entry.folder);
                fill(node, entry.children);
            }
        };
    fill(nullptr, scanItemFolder(folder()));
    tree_->sortItems(0, Qt::AscendingOrder);
    tree_->collapseAll();
    loading_ = false;
}

// Prepends the file names from the node up to the root. For example, template "a.tpl" inside
// folder "DML" gives folder() + "/DML/a.tpl".
QString TemplatesTree::pathOf(const QTreeWidgetItem* node) const {
    QStringList parts;
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        parts.prepend(n->data(0, kFileNameRole).toString());
    return QDir(folder()).filePath(parts.join(QLatin1Char('/')));
}

void TemplatesTree::updateMenu() {
    QTreeWidgetItem* node = tree_->currentItem();
    const bool folderNode = isFolder(node);
    // With nothing selected, only creating a top-level folder and renaming are offered. A template
    // can only be created inside a folder, and a folder can't be created inside a template.
    const bool templateNode = node && !folderNode;
    entry("MIInsertarEditor")->setEnabled(templateNode);
    entry("CrearCarpeta")->setEnabled(!templateNode);
    entry("CrearPlantilla")->setEnabled(folderNode);
    entry("Modificar")->setEnabled(templateNode);
    entry("Eliminar")->setEnabled(node != nullptr);
    if (!node) entry("Renombrar")->setEnabled(true);
}

bool TemplatesTree::eventFilter(QObject* watched, QEvent* event) {
    // While a name is being edited the keys go to the editor, not to the tree.
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The Delete key on the tree removes the current node; the event is consumed so the tree
        // does not handle it as well.
        removeSelected();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TemplatesTree::setRenaming(bool on) {
    tree_->setEditTriggers(on ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                              : QAbstractItemView::NoEditTriggers);
}

void TemplatesTree::insertIntoEditor() {
    QTreeWidgetItem* node = tree_->currentItem();
    shell::SessionWindow* window = main_.activeSession();
    // Without a session the message appears only when a template is selected, because with a
    // folder or nothing selected there would be nothing to insert.
    if (!window) {
        if (node && !isFolder(node))
            shell::dialogs().information(
                QString::fromUtf8(shell::kApplicationTitle),
                QStringLiteral("Cree una nueva sesi\u00F3n para insertar la plantilla."));
        return;
    }
    if (!node || isFolder(node)) return;
    // A file that can't be read inserts nothing.
    const std::optional<QStringList> lines = shell::ReadTextFileLines(pathOf(node));
    if (!lines) return;
    session::SessionEditor* editor = window->editor();
    for (const QString& line : *lines) {
        const QString text = editor->text();
        // A line break is put before the line unless the editor is empty or already ends in one,
        // so each template line starts on a line of its own.
        editor->append(
            (text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + line);
    }
}

void TemplatesTree::createFolder() {
    QTreeWidgetItem* node = tree_->currentItem();
    // Folders are created inside the selected folder, or at the top level when nothing is
    // selected; a selected template blocks it.
    if (node && !isFolder(node)) return;
    const QString parent = node ? pathOf(node) : folder();
    const QString name = freeItemName(parent, QStringLiteral("Nueva Carpeta"));
    // The folder is made on disk before its node is added, so a failure leaves the tree unchanged.
    if (!createItemFolder(QDir(parent).filePath(name))) return;
    loading_ = true;
    QTreeWidgetItem* created = addNode(node, name, true);
    loading_ = false;
    // The parent is expanded so that the new node, which becomes current, can be seen.
    if (node) node->setExpanded(true);
    tree_->setCurrentItem(created);
}

void TemplatesTree::createTemplate() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!isFolder(node)) return;
    const QString parent = pathOf(node);
    // A suffix of 0 gives "plantilla.tpl" and any other value n gives "plantilla(n).tpl", for
    // example "plantilla(2).tpl".
    const int suffix = shell::NextTemplateSuffix(QDir(parent).filePath(QStringLiteral("plantilla")));
    const QString base =
        suffix == 0 ? QStringLiteral("plantilla") : QStringLiteral("plantilla(%1)").arg(suffix);
    if (!createEmptyItemFile(QDir(parent).filePath(base + kTemplateExtension))) return;
    loading_ = true;
    QTreeWidgetItem* created = addNode(node, base + kTemplateExtension, false);
    loading_ = false;
    node->setExpanded(true);
    tree_->setCurrentItem(created);
}

void TemplatesTree::modifyTemplate() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node || isFolder(node)) return;
    // Opens a modal editor on the template's file and waits until it is closed.
    TFrmModPlantilla dialog(pathOf(node), &main_);
    dialog.exec();
}

void TemplatesTree::removeSelected() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node) return;
    // The node is deleted only when confirmAndRemoveItem reports success, so a cancelled or failed
    // removal keeps it.
    if (confirmAndRemoveItem(pathOf(node), isFolder(node))) delete node;
}

void TemplatesTree::nodeRenamed(QTreeWidgetItem* node) {
    if (loading_) return;
    const QString oldFile = node->data(0, kFileNameRole).toString();
    const bool folderNode = isFolder(node);
    // Rebuilds the text the node showed before the edit, to compare it with the new text.
    const QString oldText = folderNode ? oldFile : templateNodeText(oldFile);
    const QString text = node->text(0);
    if (text == oldText) return;
    const QString extension = folderNode ? QString() : kTemplateExtension;
    const QString parent = node->parent() ? pathOf(node->parent()) : folder();
    if (!renameItem(parent, oldFile, text, extension)) {
        // Signals are blocked so that restoring the old text does not fire itemChanged and call
        // this method again.
        const QSignalBlocker block(tree_);
        node->setText(0, oldText);
        return;
    }
    // A template renamed to "abc" is now stored as the file "abc.tpl".
    node->setData(0, kFileNameRole, text + extension);
}

TemplatesTree& installTemplatesTree(shell::TFrmPrincipal& main) {
    // QObject(&main) in the constructor makes the main window the owner of this object, so the new
    // object is not leaked.
    return *new TemplatesTree(main);
}

}  // namespace orv::browser
