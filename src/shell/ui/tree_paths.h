#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace orv::shell {

// The texts (first column) of a node and its ancestors, top-level ancestor
// first, joined with "/" so that the result is a relative path beneath the
// folder the tree shows. Empty for no node.
QString NodePath(const QTreeWidgetItem* node);

// NodePath of the tree's selected node (its current node when that is among
// several selected ones); empty when nothing is selected.
QString SelectedNodePath(const QTreeWidget& tree);

}  // namespace orv::shell
