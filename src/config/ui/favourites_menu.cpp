/*
 * Builds a menu from a folder tree: one submenu per folder and one action per file, each action
 * passing the file's full path to open. A rebuild discards the old submenus and entries before
 * scanning the folder again.
 */
#include "config/ui/favourites_menu.h"

#include <QDir>
#include <QMenu>

#include "browser/logic/item_files.h"
#include "browser/ui/item_file_commands.h"

namespace orv::config {

namespace {
void addEntries(QMenu& menu, const QString& folder, const std::vector<browser::ItemFileNode>& nodes,
                const std::function<void(const QString&)>& open) {
    for (const browser::ItemFileNode& node : nodes) {
        // Paths are joined level by level, so folder "F", subfolder "A" and file "x" give "F/A/x".
        const QString path = QDir(folder).filePath(node.name);
        if (node.folder) {
            QMenu* sub = menu.addMenu(node.name);
            sub->setIcon(browser::itemFolderIcon());
            addEntries(*sub, path, node.children, open);
            continue;
        }
        QAction* entry = menu.addAction(node.name);
        entry->setObjectName(QStringLiteral("MIFavorito"));
        entry->setStatusTip(path);
        entry->setToolTip(path);
        // The lambda keeps its own copies of the callback and path, and the menu as context ends
        // the connection with the menu.
        QObject::connect(entry, &QAction::triggered, &menu, [open, path] { open(path); });
    }
}
}  // namespace

void rebuildFavouritesMenu(QMenu& menu, const QString& folder,
                           const std::function<void(const QString&)>& open) {
    // clear() removes the menu's actions while the submenus remain its child objects, so each
    // direct submenu is scheduled for deletion; deleteLater keeps it alive until control returns
    // to the event loop.
    for (QMenu* sub : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    menu.clear();
    addEntries(menu, folder, browser::scanItemFolder(folder), open);
}

}  // namespace orv::config
