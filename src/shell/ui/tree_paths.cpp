/*
 * Builds slash-joined paths from tree items by walking parent links.
 */
#include "shell/ui/tree_paths.h"

#include <QStringList>
#include <QTreeWidget>

namespace orv::shell {

QString NodePath(const QTreeWidgetItem* node) {
    QStringList texts;
    // Prepending while climbing puts the top-level text first: item "b" under "a" yields "a/b".
    for (; node != nullptr; node = node->parent())
        texts.prepend(node->text(0));
    return texts.join(u'/');
}

QString SelectedNodePath(const QTreeWidget& tree) {
    const QList<QTreeWidgetItem*> selected = tree.selectedItems();
    if (selected.isEmpty()) return {};
    QTreeWidgetItem* current = tree.currentItem();
    return NodePath(selected.contains(current) ? current : selected.first());
}

}  // namespace orv::shell
