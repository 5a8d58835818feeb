// The chain editor of actions driven as its "New" menu drives it, for the road tests.
#pragma once

#include <QAction>
#include <QMenu>

#include "panels/zupdfactiontreeeditwidget.h"

namespace programtest {

// What the chain editor's "New" menu does with its entry of |p_kind|; false when the menu
// offers no such entry.
inline bool addAction(ZuPDFActionTreeEditWidget* p_tree, int p_kind) {
  for (QAction* entry : p_tree->newActionMenu()->actions())
    if (entry->data().toInt() == p_kind && entry->isVisible()) {
      p_tree->on_newActionButton_triggered(entry);
      return true;
    }
  return false;
}

}  // namespace programtest
