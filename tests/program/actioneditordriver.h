// The editors of actions driven as a user drives them, for the road tests.
#pragma once

#include <QAction>
#include <QMenu>

#include <utility>

#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfformfieldactionseditor.h"

namespace programtest {

// The form field's actions editor, driven by |p_driver| as the user drives it once it shows;
// cleared when this goes, also when the test ends early.
struct ActionsEditorDriver {
  explicit ActionsEditorDriver(ZuPDFAcroFormFieldActionsEditWidget::Driver p_driver) {
    ZuPDFAcroFormFieldActionsEditWidget::setDriverForTests(std::move(p_driver));
  }
  ~ActionsEditorDriver() { ZuPDFAcroFormFieldActionsEditWidget::setDriverForTests(nullptr); }
  ActionsEditorDriver(const ActionsEditorDriver&) = delete;
  ActionsEditorDriver& operator=(const ActionsEditorDriver&) = delete;
};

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
