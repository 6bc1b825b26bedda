/*
 * NodePath joins item texts from the top level down with "/", and SelectedNodePath gives that path
 * for the selected item. The fixture builds SQL/Consultas/plantilla(1) plus a second top-level
 * item, Otra.
 */
#include "shell/ui/tree_paths.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

namespace orv::shell {
namespace {

class TreePathsTest : public ::testing::Test {
  protected:
    // Each item is made with its parent, so the tree owns it and deletes it with itself.
    TreePathsTest() {
        sql = new QTreeWidgetItem(&tree, {QStringLiteral("SQL")});
        consultas = new QTreeWidgetItem(sql, {QStringLiteral("Consultas")});
        plantilla = new QTreeWidgetItem(consultas, {QStringLiteral("plantilla(1)")});
        otra = new QTreeWidgetItem(&tree, {QStringLiteral("Otra")});
    }

    QTreeWidget tree;
    QTreeWidgetItem* sql;
    QTreeWidgetItem* consultas;
    QTreeWidgetItem* plantilla;
    QTreeWidgetItem* otra;
};

TEST_F(TreePathsTest, NodePathJoinsTheTextsFromTheTop) {
    // Item text such as "(1)" is kept as it is in the path.
    EXPECT_EQ(NodePath(plantilla), QStringLiteral("SQL/Consultas/plantilla(1)"));
    EXPECT_EQ(NodePath(sql), QStringLiteral("SQL"));
    EXPECT_EQ(NodePath(nullptr), QString());
}

TEST_F(TreePathsTest, SelectedNodePathFollowsTheSelection) {
    EXPECT_EQ(SelectedNodePath(tree), QString());
    tree.setCurrentItem(consultas);
    EXPECT_EQ(SelectedNodePath(tree), QStringLiteral("SQL/Consultas"));
    tree.setCurrentItem(otra);
    EXPECT_EQ(SelectedNodePath(tree), QStringLiteral("Otra"));
    // Clearing the selection empties the result even though the current item is still set, so the
    // path follows the selection and not only the current item.
    tree.clearSelection();
    EXPECT_EQ(SelectedNodePath(tree), QString());
}

}  // namespace
}  // namespace orv::shell
