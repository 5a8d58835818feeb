#pragma once

#include <QTreeView>

// A tree view that announces drops before and after handling them, with helpers to end
// editing in any item view.
class ZuTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit ZuTreeView(QWidget* p_parent = nullptr);

  // Closes every open editor of the view, committing its data first when p_commit is set.
  static void finishEditing(QAbstractItemView* p_view, bool p_commit);
  static bool isEditing(QAbstractItemView* p_view);

 signals:
  void sPreDropEvent(QDropEvent* p_event);
  void sPostDropEvent(QDropEvent* p_event);

 protected:
  void dropEvent(QDropEvent* p_event) override;
};
