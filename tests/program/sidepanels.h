// The document view's side panels driven as a user drives them, for the road tests.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QStackedWidget>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zusidemenu.h"

namespace programtest {

// Opens the links panel of |p_view|, chooses the first link of the first page row and opens its
// properties page with the panel's "Edit", |p_settleMs| given to the view after each click;
// *p_page is the properties page then shown.
inline void openFirstLinkProperties(ZuPDFDocumentView* p_view,
                                    int p_settleMs,
                                    ZuPDFLinkPropertiesSideMenu** p_page) {
  *p_page = nullptr;
  p_view->leftSideMenu()->setTabOpen(QStringLiteral("links"), true);
  QTest::qWait(p_settleMs);
  auto* panel =
      qobject_cast<ZuPDFLinksSideMenu*>(p_view->sidePanel(false, QStringLiteral("links")));
  ASSERT_TRUE(panel);
  QTreeWidget* tree = panel->treeWidget();
  for (int i = 0; i < 50 && tree->topLevelItemCount() == 0; ++i)
    QTest::qWait(20);
  ASSERT_GT(tree->topLevelItemCount(), 0);
  ASSERT_GT(tree->topLevelItem(0)->childCount(), 0);
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  QAction* edit = panel->action(QStringLiteral("edit"));
  ASSERT_TRUE(edit && edit->isEnabled());
  edit->trigger();
  QTest::qWait(p_settleMs);
  auto* stack = qobject_cast<QStackedWidget*>(p_view->sidePanel(true, QStringLiteral("props")));
  ASSERT_TRUE(stack);
  *p_page = qobject_cast<ZuPDFLinkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_TRUE(*p_page);
}

}  // namespace programtest
