/*
 * Finds neighbours by index, in the parent item or, for top-level items, in the tree.
 */
#include "widgets/kit/zutreewidget.h"

namespace {
QTreeWidgetItem* siblingItem(QTreeWidgetItem* p_item, int p_step) {
  if (!p_item)
    return nullptr;
  // An index of -1 or one past the last child makes child() return null, which ends the
  // navigation.
  if (QTreeWidgetItem* parent = p_item->parent())
    return parent->child(parent->indexOfChild(p_item) + p_step);
  QTreeWidget* tree = p_item->treeWidget();
  // An item without parent or tree has no siblings to look up.
  if (!tree)
    return nullptr;
  return tree->topLevelItem(tree->indexOfTopLevelItem(p_item) + p_step);
}
}  // namespace

ZuTreeWidget::ZuTreeWidget(QWidget* p_parent) : QTreeWidget(p_parent) {}

QTreeWidgetItem* ZuTreeWidget::nextSiblingItem(QTreeWidgetItem* p_item) {
  return siblingItem(p_item, 1);
}

QTreeWidgetItem* ZuTreeWidget::previousSiblingItem(QTreeWidgetItem* p_item) {
  return siblingItem(p_item, -1);
}
