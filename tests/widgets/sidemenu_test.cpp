/*
 * Drives a ZuSideMenu through its public calls, button clicks and sent mouse events, then reads
 * back the fold state, the open page, the title and the panel width. The fixture builds a fresh
 * menu with three tabs for each parameterized test, which runs once with false and once with true
 * as the menu's second constructor argument. The last test builds its own menu, opens popups
 * inside a page and measures the grey contrast of the highlighted entry in a grabbed image.
 * Widgets are shown first, and events are processed or waited for before positions or pixels are
 * read.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/kit/zutoolbarscrollwidget.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"
#include "widgettesthelpers.h"

namespace {

class SideMenuTest : public ::testing::TestWithParam<bool> {
 protected:
  // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. The null
  // initial value of menu keeps that delete harmless.
  void SetUp() override {
    menu = new ZuSideMenu(nullptr, GetParam());
    for (const char* name : {"pages", "bookmarks", "comments"})
      ASSERT_TRUE(menu->addTab(name, QIcon(), QStringLiteral("tip %1").arg(name)));
    menu->resize(400, 500);
    menu->move(100, 50);
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  }
  void TearDown() override { delete menu; }

  // isVisibleTo() ignores whether the menu itself is on screen, but a hidden parent in between,
  // such as the folded panel, makes it false.
  bool pageShown(const char* p_name) const { return menu->tab(p_name)->isVisibleTo(menu); }

  ZuSideMenu* menu = nullptr;
};

TEST_P(SideMenuTest, PagesOpenFoldAndUnfold) {
  // A second tab with a used name is refused and adds no button, so the count stays at three.
  EXPECT_FALSE(menu->addTab("pages", QIcon(), "again"));
  EXPECT_EQ(menu->findChildren<ZuSideMenuTabButton*>().size(), 3);
  EXPECT_TRUE(menu->isFolded());
  // The first tab added is current even while the menu is folded.
  EXPECT_EQ(menu->currentTabName(), QStringLiteral("pages"));
  EXPECT_FALSE(menu->panel()->isVisibleTo(menu));

  menu->setTabTitle("bookmarks", "Bookmarks");
  menu->setTabOpen("bookmarks", true);
  EXPECT_FALSE(menu->isFolded());
  EXPECT_TRUE(pageShown("bookmarks"));
  EXPECT_EQ(menu->titleLabel()->text(), QStringLiteral("Bookmarks"));
  EXPECT_TRUE(menu->foldButton()->isVisibleTo(menu));
  EXPECT_FALSE(menu->unfoldButton()->isVisibleTo(menu));

  // An empty title shows the button's tool tip; only one page is open.
  menu->tabButton("comments")->click();
  EXPECT_EQ(menu->titleLabel()->text(), QStringLiteral("tip comments"));
  EXPECT_FALSE(pageShown("bookmarks"));
  EXPECT_FALSE(menu->tabButton("bookmarks")->isChecked());

  // Clicking the open page's button folds; the unfold button reopens that page.
  menu->tabButton("comments")->click();
  EXPECT_TRUE(menu->isFolded());
  EXPECT_FALSE(menu->panel()->isVisibleTo(menu));
  menu->unfoldButton()->click();
  EXPECT_FALSE(menu->isFolded());
  EXPECT_TRUE(pageShown("comments"));
  menu->foldButton()->click();
  EXPECT_TRUE(menu->isFolded());
}

TEST_P(SideMenuTest, DisablingTheOpenPage) {
  menu->setTabOpen("pages", true);
  // Disabling the open page moves on to another enabled one, here bookmarks, instead of folding.
  menu->setTabEnabled("pages", false);
  EXPECT_TRUE(pageShown("bookmarks"));
  EXPECT_FALSE(menu->tabButton("pages")->isEnabled());
  menu->setTabEnabled("comments", false);
  // The only enabled page left is disabled: the menu folds.
  menu->setTabEnabled("bookmarks", false);
  EXPECT_TRUE(menu->isFolded());
  EXPECT_FALSE(menu->tabButton("bookmarks")->isEnabled());
  // An unknown name must be tolerated; reaching the end of the test is the whole check.
  menu->setTabEnabled("nothing", false);
}

TEST_P(SideMenuTest, PageWidgetsAreReplaced) {
  auto* first = new QWidget;
  // QPointer turns null when its widget is destroyed, so the old page can be checked without
  // touching freed memory.
  QPointer<QWidget> guard(first);
  menu->tab("pages")->setWidget(first);
  EXPECT_EQ(first->parentWidget(), menu->tab("pages"));
  menu->tab("pages")->setWidget(new QWidget);
  flushDeferredDeletes();
  EXPECT_TRUE(guard.isNull());
}

TEST_P(SideMenuTest, GripResizesAndFolds) {
  const bool mirrored = GetParam();
  QWidget* grip = menu->resizeGrip();
  const QPoint gripPos = grip->mapToGlobal(grip->rect().center());
  const QPoint barPos = menu->buttonBarScrollArea()->mapToGlobal(QPoint(0, 0));
  // The grip is on the inner edge: right of the button bar, left of it when mirrored.
  EXPECT_EQ(gripPos.x() < barPos.x(), mirrored);

  menu->setTabOpen("pages", true);
  // Lets the layout settle after opening, so that the widths read next are real.
  QCoreApplication::processEvents();
  const int before = menu->panel()->widthHint();
  const int foldWidth = menu->foldButton()->width();
  // Widening: to the right, or to the left when mirrored.
  const int step = mirrored ? -60 : 60;
  sendMouse(grip, QEvent::MouseButtonPress, gripPos);
  sendMouse(grip, QEvent::MouseMove, gripPos + QPoint(step, 0), Qt::NoButton);
  const int wider = menu->panel()->widthHint();
  EXPECT_GT(wider, foldWidth);
  sendMouse(grip, QEvent::MouseButtonRelease, gripPos + QPoint(step, 0), Qt::LeftButton,
            Qt::NoButton);

  // Dragged narrower than the fold button: the menu folds and keeps the width it had.
  QCoreApplication::processEvents();
  // The panel's edge opposite the grip. A cursor 2 pixels inside it asks for a panel about 2
  // pixels wide, well under the fold button's width.
  const QPoint panelEdge = mirrored ? menu->buttonBarScrollArea()->mapToGlobal(QPoint(0, 0))
                                    : menu->panel()->mapToGlobal(QPoint(0, 0));
  const QPoint start = grip->mapToGlobal(grip->rect().center());
  sendMouse(grip, QEvent::MouseButtonPress, start);
  sendMouse(grip, QEvent::MouseMove, panelEdge + QPoint(mirrored ? -2 : 2, 5), Qt::NoButton);
  // Folding happens during the move, before the button is released.
  EXPECT_TRUE(menu->isFolded());
  EXPECT_EQ(menu->panel()->widthHint(), wider);
  sendMouse(grip, QEvent::MouseButtonRelease, panelEdge, Qt::LeftButton, Qt::NoButton);
  menu->unfoldButton()->click();
  EXPECT_FALSE(menu->isFolded());
  EXPECT_EQ(menu->panel()->widthHint(), wider);
  // Shows that the first drag did change the width; otherwise the checks that it is kept would
  // prove little.
  EXPECT_NE(before, wider);
}

INSTANTIATE_TEST_SUITE_P(LeftAndMirrored, SideMenuTest, ::testing::Bool());

}  // namespace

namespace {

// The darkest and the lightest grey of the image's rectangle.
QPair<int, int> greyRange(const QImage& p_image, const QRect& p_rect) {
  int darkest = 255, lightest = 0;
  for (int y = p_rect.top(); y <= p_rect.bottom(); ++y)
    for (int x = p_rect.left(); x <= p_rect.right(); ++x) {
      const int grey = qGray(p_image.pixel(x, y));
      darkest = qMin(darkest, grey);
      lightest = qMax(lightest, grey);
    }
  return {darkest, lightest};
}

}  // namespace

// The hovered entry of a menu and of a combo box's list inside a side-menu page is drawn in
// colours that can be told apart.
TEST(SideMenuPopupsTest, HoveredEntriesOfMenusAndListsCanBeRead) {
  ZuSideMenu menu(nullptr, false);
  menu.addTab(QStringLiteral("a"), QIcon(), QStringLiteral("A"));
  auto* page = new QWidget;
  menu.tab(QStringLiteral("a"))->setWidget(page);
  menu.setTabOpen(QStringLiteral("a"), true);
  menu.resize(300, 400);
  menu.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

  // The menu and the combo box are children of the page, so style sheets set on the side menu
  // reach them, and they are destroyed with it.
  auto* popup = new QMenu(page);
  popup->addAction(QStringLiteral("Accepted"));
  QAction* rejected = popup->addAction(QStringLiteral("Rejected"));
  popup->popup(page->mapToGlobal(QPoint(10, 10)));
  QTest::qWait(20);
  popup->setActiveAction(rejected);
  QTest::qWait(20);
  const QImage shown = popup->grab().toImage();
  // Two pixels are cut from each side to keep the entry's edge out of the measurement. Text of
  // grey 230 on 200 gives 30 and fails; 230 on 60 gives 170 and passes.
  const QPair<int, int> entry =
      greyRange(shown, popup->actionGeometry(rejected).adjusted(2, 2, -2, -2));
  EXPECT_GT(entry.second - entry.first, 100)
      << "menu entry " << entry.first << " to " << entry.second;
  popup->close();

  auto* combo = new QComboBox(page);
  combo->addItems({QStringLiteral("Status"), QStringLiteral("Rejected")});
  combo->show();
  combo->showPopup();
  QTest::qWait(20);
  QAbstractItemView* list = combo->view();
  // The current index and the selection are separate states in Qt, so both are set to row 1.
  list->setCurrentIndex(list->model()->index(1, 0));
  list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
  QTest::qWait(20);
  // visualRect() is in viewport coordinates, so the viewport is grabbed and not the whole view.
  const QImage listShown = list->viewport()->grab().toImage();
  const QPair<int, int> row =
      greyRange(listShown, list->visualRect(list->model()->index(1, 0)).adjusted(2, 2, -2, -2));
  EXPECT_GT(row.second - row.first, 100) << "list entry " << row.first << " to " << row.second;
  combo->hidePopup();
}
