/*
 * Exercises the ribbon widgets from the inside out: single items and their sizes, the grid that
 * places them, collapsible categories, tabs that fold and shrink, and the main menu with its
 * submenus. Sizes are the bits 1, 2 and 4, and an item carries a mask of the ones it may take, so
 * the layout and fitting checks are arithmetic on those bits. Grid positions can be read once
 * relayout has run, and tab widths follow calls to fitTab with a new and a previous width. The
 * main menu checks drive hovering, clicking and the pending entry, and watch the signals of the
 * menus involved.
 */
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "widgets/kit/zutoolbarscrollwidget.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbon/zuribbonmainmenu.h"

namespace {

// ---- items and content layout ----

TEST(RibbonItem, StartsAtTheLargestAllowedSizeAndRefusesOthers) {
  // The start size is the highest bit set in the mask: 5 is 4 + 1 and gives 4, 3 is 2 + 1 and
  // gives 2. A mask of 0 allows nothing and falls back to 1, so an item has a usable size in that
  // case too.
  struct Case {
    int mask;
    int largest;
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {0, 1}};
  for (const Case& c : cases) {
    ZuRibbonToolButton button(nullptr, c.mask);
    EXPECT_EQ(button.largestAllowedSize(), c.largest) << c.mask;
    // The class qualifier is needed because the button has two size() methods: the ribbon size
    // asked for here, and the widget's size in pixels, which is read through QToolButton further
    // down.
    EXPECT_EQ(button.ZuRibbonItem::size(), c.largest) << c.mask;
  }
  // Mask 5 leaves out the middle size, so setSize(2) is refused and the item stays at 4 instead of
  // moving to a neighbour. Zero is refused the same way, while 1 is in the mask and is taken
  // together with its style and fixed pixel size.
  ZuRibbonToolButton button(nullptr, 5);
  button.setSize(2);
  EXPECT_EQ(button.ZuRibbonItem::size(), 4);
  button.setSize(0);
  EXPECT_EQ(button.ZuRibbonItem::size(), 4);
  button.setSize(1);
  EXPECT_EQ(button.ZuRibbonItem::size(), 1);
  EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(button.QToolButton::size(), QSize(28, 28));
  button.setSize(4);
  EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(button.iconSize(), QSize(48, 48));
  EXPECT_EQ(button.minimumSize(), QSize(78, 78));
  EXPECT_EQ(ZuRibbonSize::larger(1), 2);
  EXPECT_EQ(ZuRibbonSize::larger(2), 4);
  EXPECT_EQ(ZuRibbonSize::smaller(2), 1);
  EXPECT_EQ(ZuRibbonSize::smaller(4), 2);
}

struct Cell {
  int row, column, rowSpan;
};

// Reads back where the content's grid put a widget. The cast relies on the content's layout being
// a QGridLayout, and a widget that is not in the grid gives row and column -1 with span 0, which
// matches no expected cell.
Cell cellOf(ZuRibbonCategoryContent* p_content, QWidget* p_widget) {
  auto* grid = static_cast<QGridLayout*>(p_content->layout());
  const int index = grid->indexOf(p_widget);
  Cell cell{-1, -1, 0};
  if (index >= 0) {
    int rowSpan = 0, columnSpan = 0;
    // getItemPosition writes through four pointers, so the column span needs a variable although
    // the caller gets no use of it.
    grid->getItemPosition(index, &cell.row, &cell.column, &rowSpan, &columnSpan);
    cell.rowSpan = rowSpan;
  }
  return cell;
}

// The column advances whenever the next item can't share it. The two small buttons fill rows 0 and
// 1 of column 0, the large one needs three rows and opens column 1, the medium one starts column
// 2, the separator spans column 3, and the last button, whose mask 3 makes it medium, begins
// column 4.
TEST(RibbonCategoryContent, SmallAndMediumStackThreeToAColumnLargeTakesAColumn) {
  ZuRibbonCategory category(nullptr, QStringLiteral("c"), QStringLiteral("C"), QIcon());
  ZuRibbonCategoryContent* content = category.content();
  auto* a = new ZuRibbonToolButton(nullptr, 1);
  auto* b = new ZuRibbonToolButton(nullptr, 1);
  auto* large = new ZuRibbonToolButton(nullptr, 4);
  auto* medium = new ZuRibbonToolButton(nullptr, 2);
  auto* separator = new ZuRibbonSeparator;
  auto* last = new ZuRibbonToolButton(nullptr, 3);
  for (ZuRibbonItem* item :
       std::initializer_list<ZuRibbonItem*>{a, b, large, medium, separator, last})
    ASSERT_TRUE(content->addItem(item));
  EXPECT_FALSE(content->addItem(nullptr));
  content->relayout();
  struct Expect {
    QWidget* widget;
    Cell cell;
  } expected[] = {{a, {0, 0, 1}},      {b, {1, 0, 1}},         {large, {0, 1, 3}},
                  {medium, {0, 2, 1}}, {separator, {0, 3, 3}}, {last, {0, 4, 1}}};
  for (const Expect& e : expected) {
    const Cell cell = cellOf(content, e.widget);
    EXPECT_EQ(cell.row, e.cell.row);
    EXPECT_EQ(cell.column, e.cell.column);
    EXPECT_EQ(cell.rowSpan, e.cell.rowSpan);
  }
  // The buttons were made without a parent, so this also settles ownership: as a child of the
  // content the button is deleted with it, and the test must not delete it.
  EXPECT_EQ(large->parentWidget(), content);
}

TEST(RibbonCategoryContent, TheLimitRoundsUpToTheNextAllowedSize) {
  ZuRibbonCategory category(nullptr, QStringLiteral("c"), QStringLiteral("C"), QIcon());
  // Mask 5 has no size 2, so a limit of 2 gives 4 and not 1: the item would rather exceed the
  // limit than drop below it. A limit of 1 is met exactly.
  auto* item = new ZuRibbonToolButton(nullptr, 5);
  category.addItem(item);
  struct Case {
    int limit;
    int size;
  } cases[] = {{4, 4}, {2, 4}, {1, 1}};
  for (const Case& c : cases) {
    category.content()->setSizeLimit(c.limit);
    category.content()->relayout();
    EXPECT_EQ(item->ZuRibbonItem::size(), c.size) << c.limit;
  }
}

TEST(RibbonCategory, CollapsedContentLivesInThePopupAtItsLargestSizes) {
  ZuRibbonCategory category(nullptr, QStringLiteral("c"), QStringLiteral("Title"), QIcon());
  auto* item = new ZuRibbonToolButton(nullptr, 7);
  category.addItem(item);
  // The limit is set before collapsing so that two things can be told apart: the popup ignores it
  // and shows the item at 4, and expanding applies the remembered limit of 1 again.
  category.content()->setSizeLimit(1);
  category.content()->relayout();
  EXPECT_EQ(item->ZuRibbonItem::size(), 1);
  category.setCollapsed(true);
  EXPECT_TRUE(category.isCollapsed());
  EXPECT_EQ(category.content()->parentWidget(), category.popupHolder());
  EXPECT_EQ(item->ZuRibbonItem::size(), 4);
  EXPECT_FALSE(category.titleLabel()->isEnabled());
  EXPECT_FALSE(category.collapsedButton()->isHidden());
  EXPECT_EQ(category.collapsedButton()->text(), QStringLiteral("Title"));
  category.setCollapsed(false);
  EXPECT_EQ(category.content()->parentWidget(), &category);
  EXPECT_EQ(item->ZuRibbonItem::size(), 1);
  EXPECT_TRUE(category.titleLabel()->isEnabled());
  EXPECT_TRUE(category.collapsedButton()->isHidden());
}

// ---- tabs and the ribbon ----

TEST(RibbonMenu, NamesAreUniqueAcrossTabsAndTabBarItems) {
  // The main button takes the name "main" in the same name space as the tabs, which is why a tab
  // of that name is refused later on. A second main button is refused whatever its text.
  ZuRibbonMenu ribbon;
  EXPECT_TRUE(ribbon.addMainButton(QStringLiteral("File")));
  EXPECT_FALSE(ribbon.addMainButton(QStringLiteral("Again")));
  EXPECT_TRUE(ribbon.addTab(QStringLiteral("a"), QStringLiteral("A")));
  EXPECT_FALSE(ribbon.addTab(QStringLiteral("a"), QStringLiteral("A2")));
  EXPECT_FALSE(ribbon.addTab(QStringLiteral("main"), QStringLiteral("Main")));
  // Positions out of range append: 99 puts b after a, and -1 puts c after b. Position 1 then lands
  // in front of a, so with the main button present the tabs count from 1, and the order becomes
  // first, a, b, c.
  EXPECT_TRUE(ribbon.insertTab(99, QStringLiteral("b"), QStringLiteral("B")));
  EXPECT_TRUE(ribbon.insertTab(-1, QStringLiteral("c"), QStringLiteral("C")));
  EXPECT_TRUE(ribbon.insertTab(1, QStringLiteral("first"), QStringLiteral("First")));
  QStringList order;
  for (ZuRibbonTab* tab : ribbon.tabs())
    order << tab->objectName();
  EXPECT_EQ(order, (QStringList{"first", "a", "b", "c"}));
  ZuRibbonTab* tab = ribbon.tab(QStringLiteral("a"));
  EXPECT_TRUE(tab->addCategory(QStringLiteral("x"), QStringLiteral("X")));
  EXPECT_FALSE(tab->addCategory(QStringLiteral("x"), QStringLiteral("X2")));
  EXPECT_TRUE(tab->insertCategory(0, QStringLiteral("y"), QStringLiteral("Y")));
  EXPECT_EQ(tab->categories().size(), 2);
  EXPECT_EQ(ribbon.mainButton()->objectName(), QStringLiteral("main"));
}

// Activating a tab works as a toggle. A different tab becomes current and unchecks the former one,
// while activating the current tab again folds the ribbon, leaving currentTab null and the tab
// area hidden.
TEST(RibbonMenu, StartsFoldedAndTheActiveTabButtonFoldsIt) {
  ZuRibbonMenu ribbon;
  ribbon.addTab(QStringLiteral("a"), QStringLiteral("A"));
  ribbon.addTab(QStringLiteral("b"), QStringLiteral("B"));
  ribbon.resize(800, 122);
  ribbon.show();
  EXPECT_EQ(ribbon.currentTab(), nullptr);
  EXPECT_TRUE(ribbon.foldButton()->isHidden());
  ribbon.activateTab(QStringLiteral("a"));
  EXPECT_EQ(ribbon.currentTab(), ribbon.tab(QStringLiteral("a")));
  EXPECT_FALSE(ribbon.foldButton()->isHidden());
  ribbon.activateTab(QStringLiteral("b"));
  EXPECT_EQ(ribbon.currentTab(), ribbon.tab(QStringLiteral("b")));
  EXPECT_FALSE(ribbon.tab(QStringLiteral("a"))->tabButton()->isChecked());
  ribbon.activateTab(QStringLiteral("b"));
  EXPECT_EQ(ribbon.currentTab(), nullptr);
  EXPECT_TRUE(ribbon.tabAreaScroller()->isHidden());
  // The ribbon was just folded, so the tab has to be opened again before the fold button has
  // something to fold.
  ribbon.activateTab(QStringLiteral("b"));
  ribbon.foldButton()->click();
  EXPECT_EQ(ribbon.currentTab(), nullptr);
}

// Three categories of six buttons that may show in any size.
void fill(ZuRibbonTab* p_tab) {
  for (const char* name : {"one", "two", "three"}) {
    p_tab->addCategory(QLatin1String(name), QLatin1String(name));
    for (int i = 0; i < 6; ++i) {
      // Mask 7 allows every size, so the fitting code can take these buttons through 4, 2 and 1
      // before it has to collapse their category.
      auto* button = new ZuRibbonToolButton(nullptr, 7);
      button->setText(QStringLiteral("Entry %1").arg(i));
      p_tab->category(QLatin1String(name))->addItem(button);
    }
  }
}

TEST(RibbonMenu, NarrowingShrinksFromTheRightThenCollapsesWideningRestoresFromTheLeft) {
  ZuRibbonMenu ribbon;
  ribbon.addTab(QStringLiteral("t"), QStringLiteral("T"));
  ZuRibbonTab* tab = ribbon.tab(QStringLiteral("t"));
  fill(tab);
  ribbon.show();
  ribbon.activateTab(QStringLiteral("t"));
  const QList<ZuRibbonCategory*> categories = tab->categories();
  // The second argument is the width now available and the third the width before. 5000 after 4999
  // counts as widening, with ample room, so the limits end at 4 and the tab's natural width can be
  // measured.
  ribbon.fitTab(tab, 5000, 4999);
  for (ZuRibbonCategory* category : categories)
    EXPECT_EQ(category->content()->sizeLimit(), 4);
  const int wide = tab->width();

  // The tab must end 5 pixels below the width it is given: with wide - 40 available it may take up
  // to wide - 45. The rightmost category gives way first, and here that is enough for the leftmost
  // to keep its limit of 4.
  ribbon.fitTab(tab, wide - 40, wide + 100);
  EXPECT_LE(tab->width(), wide - 45);
  EXPECT_LT(categories[2]->content()->sizeLimit(), 4);
  EXPECT_EQ(categories[0]->content()->sizeLimit(), 4);

  ribbon.fitTab(tab, 120, wide);
  EXPECT_TRUE(categories[2]->isCollapsed());
  EXPECT_TRUE(categories[1]->isCollapsed());
  for (ZuRibbonCategory* category : categories) {
    // Collapsing is the last resort, so a category that is still open at this width must already
    // be down to the smallest limit.
    if (!category->isCollapsed()) {
      EXPECT_EQ(category->content()->sizeLimit(), 1);
    }
  }

  // Widening must undo both stages, the collapsing and the lowered limits. The same margin of 5
  // holds: wide + 10 available allows at most wide + 5.
  ribbon.fitTab(tab, wide + 10, 120);
  for (ZuRibbonCategory* category : categories) {
    EXPECT_FALSE(category->isCollapsed());
    EXPECT_EQ(category->content()->sizeLimit(), 4);
  }
  EXPECT_LE(tab->width(), wide + 5);
  ribbon.fitTab(tab, -1, 10);  // negative widths do nothing
}

// ---- main menu ----

TEST(RibbonMainMenu, HoveringShowsTheSubmenuOnTheRight) {
  ZuRibbonMainMenu menu;
  auto* plain = new QAction(QStringLiteral("Plain"));
  auto* withSubmenu = new QAction(QStringLiteral("Open"));
  QMenu submenu;
  QAction* headline = submenu.addAction(QStringLiteral("Headline"));
  // The custom_type property decides what the action becomes on the right side: a headline, a
  // label with link text, or a plain button when it is not set.
  headline->setProperty("custom_type", QStringLiteral("headline"));
  submenu.addSeparator();
  QAction* label = submenu.addAction(QStringLiteral("<a href=\"x\">link</a>"));
  label->setProperty("custom_type", QStringLiteral("label"));
  QAction* nested = submenu.addAction(QStringLiteral("Nested"));
  nested->setMenu(new QMenu(&submenu));
  QAction* entry = submenu.addAction(QStringLiteral("Entry"));
  entry->setProperty("custom_icon_size", QSize(17, 17));
  entry->setProperty("use_fixed_height", 21);
  withSubmenu->setMenu(&submenu);
  QMenu defaults;
  defaults.addAction(QStringLiteral("Default entry"));
  menu.setDefaultSubmenu(&defaults);
  menu.addAction(plain);
  menu.addSeparator();
  menu.addAction(withSubmenu);
  ASSERT_EQ(menu.entryButtons().size(), 2);
  EXPECT_EQ(menu.entryButtons()[0]->width(), 200);

  // The spy has to exist before the hover. The submenu's own aboutToShow must fire although its
  // entries appear inside the main menu, so that a menu filled in that signal has its entries in
  // time.
  QSignalSpy shown(&submenu, &QMenu::aboutToShow);
  menu.onButtonHoveredAWhile(menu.entryButtons()[1]);
  EXPECT_EQ(shown.size(), 1);
  auto* right = menu.rightContent();
  EXPECT_EQ(right->findChildren<ZuRibbonMainMenuHeadline*>().size(), 1);
  EXPECT_EQ(right->findChildren<ZuRibbonMainMenuSeparator*>().size(), 1);
  const QList<ZuRibbonMainMenuButton*> buttons = right->findChildren<ZuRibbonMainMenuButton*>();
  ASSERT_EQ(buttons.size(), 1);  // the nested submenu is left out
  EXPECT_EQ(buttons[0]->iconSize(), QSize(17, 17));
  EXPECT_EQ(buttons[0]->height(), 21);
  QList<QLabel*> labels;
  for (QLabel* l : right->findChildren<QLabel*>()) {
    // findChildren returns subclasses of QLabel as well, so headlines and separators are filtered
    // out and the one entry of type "label" remains.
    if (!qobject_cast<ZuRibbonMainMenuHeadline*>(l) && !qobject_cast<ZuRibbonMainMenuSeparator*>(l))
      labels << l;
  }
  ASSERT_EQ(labels.size(), 1);

  // An entry without a submenu shows the default one and closes the menu when triggered.
  menu.onButtonHoveredAWhile(menu.entryButtons()[0]);
  // Pending events run first because the widgets of the former submenu must be gone: the count
  // below expects a single button, not the old entry next to the default one.
  QCoreApplication::processEvents();
  const QList<ZuRibbonMainMenuButton*> defaultsShown =
      right->findChildren<ZuRibbonMainMenuButton*>();
  ASSERT_EQ(defaultsShown.size(), 1);
  EXPECT_EQ(defaultsShown[0]->defaultAction()->text(), QStringLiteral("Default entry"));
  QSignalSpy close(&menu, &ZuRibbonMainMenu::sCloseRequest);
  menu.entryButtons()[0]->click();
  EXPECT_EQ(close.size(), 1);
}

// The entry is clicked in the main button's real drop-down: the click is not a choice (the
// drop-down stays open, the action is not triggered) and shows the entry's submenu at once.
TEST(RibbonMainMenu, EntriesWithASubmenuShowItOnAClickAndHoverWaitsAQuarterSecond) {
  ZuRibbonMenu ribbon;
  ribbon.addMainButton(QStringLiteral("File"));
  auto* menu = new ZuRibbonMainMenu;
  auto* action = new QAction(QStringLiteral("Open"));
  QMenu submenu;
  submenu.addAction(QStringLiteral("Inside"));
  action->setMenu(&submenu);
  menu->addAction(action);
  QMenu defaults;
  defaults.addAction(QStringLiteral("Default entry"));
  menu->setDefaultSubmenu(&defaults);
  ribbon.mainButton()->setMainMenu(menu);
  ribbon.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));
  ZuRibbonMainMenuButton* button = menu->entryButtons()[0];
  QSignalSpy close(menu, &ZuRibbonMainMenu::sCloseRequest);
  QSignalSpy triggered(action, &QAction::triggered);
  bool openAfterClick = false;
  QStringList shownAfterClick;
  // showMenu below doesn't return while the drop-down is open, so the click and its checks run
  // from a timer inside the menu's own event loop. The captured locals stay valid because the test
  // function is still waiting in showMenu.
  QTimer::singleShot(300, [&]() {
    QMenu* dropDown = ribbon.mainButton()->menu();
    EXPECT_TRUE(dropDown && dropDown->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    openAfterClick = dropDown && dropDown->isVisible();
    for (ZuRibbonMainMenuButton* shown :
         menu->rightContent()->findChildren<ZuRibbonMainMenuButton*>())
      shownAfterClick << shown->text();
    // Closing the drop-down is what lets showMenu return; without it the test would wait forever.
    if (dropDown)
      dropDown->close();
  });
  ribbon.mainButton()->showMenu();
  EXPECT_TRUE(openAfterClick);
  EXPECT_EQ(shownAfterClick, QStringList({"Inside"}));
  EXPECT_EQ(triggered.size(), 0);
  EXPECT_EQ(close.size(), 0);
  QSignalSpy hovered(button, &ZuRibbonMainMenuButton::sHoveredAWhile);
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(button, &enter);
  EXPECT_EQ(button->hoverTimer()->interval(), 250);
  EXPECT_TRUE(button->hoverTimer()->isActive());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(button, &leave);
  EXPECT_FALSE(button->hoverTimer()->isActive());
  // Leaving has stopped the timer, so a second enter must start it afresh. The wait of up to 1000
  // ms leaves plenty of room for the 250 ms delay.
  QCoreApplication::sendEvent(button, &enter);
  EXPECT_TRUE(hovered.wait(1000));
}

TEST(RibbonMainButton, HoldsOneMenuAndPreselectsThePendingEntry) {
  ZuRibbonMenu ribbon;
  ribbon.addMainButton(QStringLiteral("File"));
  ZuRibbonMainButton* button = ribbon.mainButton();
  auto* first = new ZuRibbonMainMenu;
  button->setMainMenu(first);
  EXPECT_EQ(button->mainMenu(), first);
  // A null menu is ignored: the button keeps the menu it holds rather than being left without one.
  button->setMainMenu(nullptr);
  EXPECT_EQ(button->mainMenu(), first);
  auto* second = new ZuRibbonMainMenu;
  QPointer<ZuRibbonMainMenu> old = first;
  button->setMainMenu(second);
  EXPECT_EQ(button->mainMenu(), second);
  // The replaced menu is deleted through deleteLater, and no event loop runs here, so the deferred
  // deletions are dispatched by hand. The QPointer turning null shows that the button disposed of
  // the old menu.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());

  auto* action = new QAction(QStringLiteral("Recently"));
  QMenu recent;
  recent.addAction(QStringLiteral("a.pdf"));
  action->setMenu(&recent);
  second->addAction(action);
  // The pending entry is used once. When the main menu is about to show, its submenu is displayed
  // as if it had been chosen, and the mark is cleared so that a later opening starts normally.
  second->setPendingButton(action);
  ASSERT_NE(second->pendingButton(), nullptr);
  QSignalSpy recentShown(&recent, &QMenu::aboutToShow);
  button->onMenuAboutToShow();
  QCoreApplication::processEvents();
  EXPECT_EQ(recentShown.size(), 1);
  EXPECT_EQ(second->pendingButton(), nullptr);
  QSignalSpy closed(second, &ZuRibbonMainMenu::sCloseRequest);
  emit second->sCloseRequest();
}

}  // namespace
