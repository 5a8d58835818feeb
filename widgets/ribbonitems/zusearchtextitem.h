/*
 * Puts the search controls into one widget that is also a ribbon item, and gives other code access
 * to the typed text.
 */
#pragma once

#include <QWidget>

#include "widgets/ribbon/zuribbon.h"

class QLineEdit;
class ZuCommandManager;

// The search box of the start tab: text field, reset, previous, next and search options.
class ZuSearchTextCustomRibbonToolButton : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuSearchTextCustomRibbonToolButton(QWidget* p_parent, ZuCommandManager* p_rootManager);
  QWidget* widget() override { return this; }

  void clearSearchText();
  void focusSearchText();
  QString searchText() const;
  QLineEdit* searchLineEdit() const { return m_searchLineEdit; }

 public slots:
  void onOptionMatchWholeWordsToggled(bool p_checked);
  void onOptionMatchCaseToggled(bool p_checked);
  void onOptionSearchDocTextToggled(bool p_checked);
  void onOptionSearchAnnotTextToggled(bool p_checked);
  void onSearchTextLineEditReturnPressed();

 private:
  // Kept for the Return key; may be null, in which case the item still shows but runs nothing.
  ZuCommandManager* m_rootManager;
  // Created in the constructor as a child of this widget.
  QLineEdit* m_searchLineEdit = nullptr;
};
