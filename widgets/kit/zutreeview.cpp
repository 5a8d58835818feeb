/*
 * Sends a signal on either side of the standard drop handling, and ends editing in an item view by
 * walking its model and closing the editor found at each index.
 */
#include "widgets/kit/zutreeview.h"

#include <QDropEvent>

namespace {
// Reaches the view's protected editing state and editor slots through member pointers.
struct ZuItemViewAccess : QAbstractItemView {
  using QAbstractItemView::closeEditor;
  using QAbstractItemView::commitData;
  using QAbstractItemView::state;
};

// Visits the cells below p_parent depth first, in all columns, as each cell may have children of
// its own.
void finishEditors(QAbstractItemView* p_view,
                   QAbstractItemModel* p_model,
                   const QModelIndex& p_parent,
                   bool p_commit) {
  const int rows = p_model->rowCount(p_parent);
  const int columns = p_model->columnCount(p_parent);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const QModelIndex index = p_model->index(row, column, p_parent);
      if (QWidget* editor = p_view->indexWidget(index)) {
        // The data must be committed while the editor still exists; closing gives it up.
        if (p_commit)
          (p_view->*(&ZuItemViewAccess::commitData))(editor);
        (p_view->*(&ZuItemViewAccess::closeEditor))(editor, QAbstractItemDelegate::NoHint);
      }
      if (p_model->hasChildren(index))
        finishEditors(p_view, p_model, index, p_commit);
    }
  }
}
}  // namespace

ZuTreeView::ZuTreeView(QWidget* p_parent) : QTreeView(p_parent) {}

bool ZuTreeView::isEditing(QAbstractItemView* p_view) {
  // The member pointer has QAbstractItemView as its class, so it applies to views that are not a
  // ZuItemViewAccess.
  return p_view && (p_view->*(&ZuItemViewAccess::state))() == QAbstractItemView::EditingState;
}

void ZuTreeView::finishEditing(QAbstractItemView* p_view, bool p_commit) {
  if (!p_view || !p_view->model() || !isEditing(p_view))
    return;
  finishEditors(p_view, p_view->model(), p_view->rootIndex(), p_commit);
}

void ZuTreeView::dropEvent(QDropEvent* p_event) {
  if (!p_event)
    return;
  // Directly connected slots run here before the drop has changed the model.
  emit sPreDropEvent(p_event);
  QTreeView::dropEvent(p_event);
  emit sPostDropEvent(p_event);
}
