#pragma once

#include <QTreeWidget>

// A tree widget with sibling navigation helpers.
class ZuTreeWidget : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ZuTreeWidget(QWidget* p_parent = nullptr);

  // The next or previous item on the same level, or null.
  static QTreeWidgetItem* nextSiblingItem(QTreeWidgetItem* p_item);
  static QTreeWidgetItem* previousSiblingItem(QTreeWidgetItem* p_item);
};
