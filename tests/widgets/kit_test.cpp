/*
 * Checks the small reusable Qt widgets and their shared services against a running QApplication,
 * from pure geometry up to real windows, mouse clicks and posted events. The tests share no
 * fixture, but some of them touch process-wide state: the tool tip hook is set and cleared again,
 * and the deferred polishing stays switched on once requested. Where a widget's state depends on
 * layout, exposure or painting, a test first waits for the window, runs the event loop or calls
 * grab(), and reads the state after that. Icons are compared pixel by pixel with those Qt loads
 * from the same path.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "commands/framework/zuaction.h"
#include "services/zukithooks.h"
#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuorientablepushbutton.h"
#include "widgets/kit/zustackedwidget.h"
#include "widgets/kit/zutoolbarscrollwidget.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/kit/zutreewidget.h"
#include "widgets/kit/zuwidgetservices.h"

// placement() is given plain rectangles, so every edge case can be checked without a window or a
// real screen.
TEST(ZuMenuTest, PlacementOpensAwayFromTheScreenEdges) {
  const QRect screen(0, 0, 1000, 800);
  const QSize menu(200, 300);
  // QRect counts its last pixel as inside, so an anchor at y 100 with height 30 has its bottom at
  // 129, and a menu opening downwards starts on that same row. At x 900 a menu 200 wide would end
  // beyond 1000, so its right edge moves to the button's, 939, and its left edge to 740. At y 700
  // a menu 300 high would pass 800, so its last row becomes 700 and its top 401.
  const struct {
    const char* name;
    QRect anchor;
    QPoint expectedTopLeft;
  } cases[] = {
      {"room right and below", QRect(100, 100, 40, 30), QPoint(100, 129)},
      {"near the right edge", QRect(900, 100, 40, 30), QPoint(939 - 199, 129)},
      {"near the bottom edge", QRect(100, 700, 40, 30), QPoint(100, 700 - 300 + 1)},
      {"bottom right corner", QRect(900, 700, 40, 30), QPoint(740, 401)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect placed = ZuMenu::placement(c.anchor, screen, menu);
    // Turning the menu round must move it without shrinking it.
    EXPECT_EQ(placed.size(), menu);
    EXPECT_EQ(placed.topLeft(), c.expectedTopLeft);
  }
  // Right edge on the button's right edge, bottom edge on the button's top edge.
  const QRect corner = ZuMenu::placement(QRect(900, 700, 40, 30), screen, menu);
  EXPECT_EQ(corner.right(), 939);
  EXPECT_EQ(corner.bottom(), 700);
}

TEST(ZuMenuTest, MenuOfAToolButtonNearTheScreenCornerOpensUpAndLeft) {
  QWidget window;
  const QRect available = window.screen()->availableGeometry();
  window.setGeometry(available);
  auto* button = new QToolButton(&window);
  // Leaves 10 pixels between the button and the right and bottom edges of the window, far too
  // little for the menu to open right or down.
  button->setGeometry(available.width() - 40, available.height() - 30, 30, 20);
  auto* menu = new ZuMenu(button);
  menu->addAction("One");
  menu->addAction("Two with a long text");
  // This link is what ties the menu's position to the button. Being the button's child is not
  // enough, as the second menu below shows.
  button->setMenu(menu);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // The requested point lies in the opposite corner, so the expectations below can hold only if
  // the position comes from the button.
  menu->popup(QPoint(0, 0));
  QTest::qWait(20);
  // The menu is a window of its own with a geometry in screen coordinates, while the button's is
  // relative to its parent, so the button has to be mapped before the two can be compared.
  const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
  EXPECT_EQ(menu->geometry().right(), anchor.right());
  EXPECT_EQ(menu->geometry().bottom(), anchor.top());
  menu->hide();

  // A menu that isn't the button's keeps Qt's own position.
  auto* stranger = new ZuMenu(button);
  stranger->addAction("Three");
  stranger->popup(QPoint(10, 10));
  QTest::qWait(20);
  EXPECT_EQ(stranger->geometry().topLeft(), QPoint(10, 10));
  stranger->hide();
}

TEST(ZuAutoTextShorteningLabelTest, SplitTextAndPainting) {
  ZuAutoTextShorteningLabel label;
  // The text is cut at the first two separators and the rest stays whole, so "a|b|c|d" ends in the
  // suffix "c|d". With one separator the suffix is empty, and with none the whole text is the
  // middle.
  const struct {
    const char* text;
    const char* separator;
    const char* prefix;
    const char* middle;
    const char* suffix;
  } cases[] = {
      {"a|b|c", "|", "a", "b", "c"},
      {"abc", "|", "", "abc", ""},
      {"a|b", "|", "a", "b", ""},
      {"a|b|c|d", "|", "a", "b", "c|d"},
      {"x -- y -- z", " -- ", "x", "y", "z"},
      {"aXb", "x", "", "aXb", ""},  // case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // One label serves every row, so a call must also clear what the previous one left: "abc"
    // follows "a|b|c" and has to come out with an empty prefix and suffix.
    label.setSplitText(c.text, c.separator);
    EXPECT_EQ(label.prefixText(), c.prefix);
    EXPECT_EQ(label.text(), c.middle);
    EXPECT_EQ(label.suffixText(), c.suffix);
  }
  EXPECT_EQ(label.shorteningMode(), 2);
  EXPECT_EQ(label.alignment(), Qt::AlignLeft | Qt::AlignVCenter);

  label.resize(60, 20);
  label.setSplitText(QString(), "|");
  // The label is not shown in this test, so grab() is what makes it paint. isShortened() is asked
  // after such a paint each time, because the answer depends on the text and the width together.
  label.grab();
  EXPECT_FALSE(label.isShortened());
  label.setSplitText("Prefix: a very long middle part of the title that can't fit | (1)", "|");
  label.grab();
  EXPECT_TRUE(label.isShortened());
  label.resize(2000, 20);
  label.grab();
  EXPECT_FALSE(label.isShortened());

  QSignalSpy clicked(&label, &ZuAutoTextShorteningLabel::sClicked);
  QSignalSpy doubleClicked(&label, &ZuAutoTextShorteningLabel::sDoubleClicked);
  QTest::mouseClick(&label, Qt::LeftButton);
  QTest::mouseClick(&label, Qt::RightButton);
  // One left and one right click give a count of one, so the right button is ignored. The count is
  // read before the double clicks, which keeps any clicks they may bring with them out of it.
  EXPECT_EQ(clicked.count(), 1);
  QTest::mouseDClick(&label, Qt::LeftButton);
  QTest::mouseDClick(&label, Qt::RightButton);
  EXPECT_EQ(doubleClicked.count(), 1);
}

TEST(ZuKitTest, SmallWidgets) {
  ZuOrientablePushButton normal(ZuOrientablePushButton::Normal, "Bookmarks");
  ZuOrientablePushButton turned(ZuOrientablePushButton::Clockwise, "Bookmarks");
  ZuOrientablePushButton back(ZuOrientablePushButton::Anticlockwise, "Bookmarks");
  // A quarter turn either way swaps width and height: a hint of 90 by 24 would become 24 by 90.
  EXPECT_EQ(turned.sizeHint(), normal.sizeHint().transposed());
  EXPECT_EQ(back.sizeHint(), normal.sizeHint().transposed());
  turned.resize(turned.sizeHint());
  EXPECT_FALSE(turned.grab().isNull());

  ZuAction action(QIcon(), "Save");
  EXPECT_TRUE(action.isContextMenuAction());
  action.setShortcut(QKeySequence("Ctrl+S"));
  action.setRichToolTip();
  EXPECT_TRUE(action.toolTip().contains("Save"));
  EXPECT_TRUE(action.toolTip().contains("Ctrl+S"));
  // The mnemonic mark goes, a doubled "&" shows as one, and the text is escaped. The kit's
  // utilities install their rich tool tips when they are linked in; the plain built-in one is
  // what is checked here.
  ZuKitHooks::setActionToolTipFunction(nullptr);
  // In "Tom &&& Jerry" the first two marks give one visible "&", which is escaped to "&amp;", and
  // the third marks the space after it and goes. A mark at the very end has nothing to mark and
  // just disappears, leaving the space before it.
  const struct {
    const char* text;
    const char* tip;
  } mnemonics[] = {
      {"&Open file", "<b>Open file</b>"},        {"Save &as <copy>", "<b>Save as &lt;copy&gt;</b>"},
      {"Fit && &Zoom", "<b>Fit &amp; Zoom</b>"}, {"Tom &&& Jerry", "<b>Tom &amp; Jerry</b>"},
      {"Trailing &", "<b>Trailing </b>"},
  };
  for (const auto& c : mnemonics) {
    ZuAction plain(QIcon(), c.text);
    plain.setRichToolTip();
    EXPECT_EQ(plain.toolTip(), QString(c.tip)) << c.text;
  }
  // With a function installed, the plain bold markup is bypassed entirely: the function gets the
  // action and the title and sets the tip itself.
  ZuKitHooks::setActionToolTipFunction(
      [](QAction* p_action, const QString& p_title) { p_action->setToolTip("hook " + p_title); });
  action.setRichToolTip("Title");
  EXPECT_EQ(action.toolTip(), "hook Title");
  // The hook is static and would outlive this test, so it is taken out again before other actions
  // build their tips.
  ZuKitHooks::setActionToolTipFunction(nullptr);

  ZuStackedWidget stack;
  auto* small = new QWidget;
  auto* big = new QWidget;
  stack.addWidget(small);
  stack.addWidget(big);
  // The two flags stand for the horizontal and the vertical direction. An Ignored policy keeps a
  // page that isn't current from widening the stack, while the height policy stays Preferred
  // because the second flag is false.
  stack.setSizeToCurrent(true, false);
  EXPECT_EQ(small->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(big->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  EXPECT_EQ(big->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
  // Changing the page has to swap the policies, or the stack would keep the width of the page that
  // was current when the option was set.
  stack.setCurrentIndex(1);
  EXPECT_EQ(small->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  EXPECT_EQ(big->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
}

TEST(ZuToolbarScrollWidgetTest, ArrowsShowOnlyWhereThereIsMoreToSee) {
  auto* content = new QWidget;
  content->setFixedSize(100, 30);
  ZuToolbarScrollWidget scroller(nullptr, ZuToolbarScrollWidget::kHorizontal, content, false);
  QSignalSpy sizes(&scroller, &ZuToolbarScrollWidget::sSizeChanged);
  // 100 pixels of content in a width of 300 leave nothing to scroll to, so both arrows must stay
  // hidden.
  scroller.resize(300, 30);
  scroller.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroller));
  EXPECT_FALSE(scroller.backButton()->isVisible());
  EXPECT_FALSE(scroller.forwardButton()->isVisible());
  // Showing and laying out may resize the widget more than once, so only a lower bound is checked.
  EXPECT_GE(sizes.count(), 1);

  content->setFixedSize(1000, 30);
  // Gives the layout and the scroll bar's range the chance to follow the new content size before
  // the arrows are read.
  QApplication::processEvents();
  EXPECT_FALSE(scroller.backButton()->isVisible());
  EXPECT_TRUE(scroller.forwardButton()->isVisible());
  // The arrow reaches one pixel past the border: starting at 301 minus its size, its last column
  // is 300, while the scroller's own last column is 299.
  EXPECT_EQ(scroller.forwardButton()->geometry(),
            QRect(300 - ZuToolbarScrollWidget::kArrowSize + 1, 0, ZuToolbarScrollWidget::kArrowSize,
                  scroller.height()));

  // One click moves by exactly one step. Leaving the start makes the back arrow appear, and
  // reaching the maximum hides the forward arrow, so each arrow follows the scroll bar's value.
  QTest::mouseClick(scroller.forwardButton(), Qt::LeftButton);
  EXPECT_EQ(scroller.scrollBar()->value(), ZuToolbarScrollWidget::kScrollStep);
  EXPECT_TRUE(scroller.backButton()->isVisible());
  scroller.scrollBar()->setValue(scroller.scrollBar()->maximum());
  EXPECT_TRUE(scroller.backButton()->isVisible());
  EXPECT_FALSE(scroller.forwardButton()->isVisible());
  QTest::mouseClick(scroller.backButton(), Qt::LeftButton);
  EXPECT_EQ(scroller.scrollBar()->value(),
            scroller.scrollBar()->maximum() - ZuToolbarScrollWidget::kScrollStep);

  // Without content the scroller must still be usable. This orientation gives an upward back arrow
  // and works on the vertical scroll bar.
  ZuToolbarScrollWidget vertical(nullptr, 2, nullptr, true, "_side");
  vertical.resize(40, 200);
  EXPECT_EQ(vertical.backButton()->arrowType(), Qt::UpArrow);
  EXPECT_EQ(vertical.scrollBar(), vertical.scrollArea()->verticalScrollBar());
}

TEST(ZuTreeTest, SiblingsAndEditing) {
  ZuTreeWidget tree;
  auto* first = new QTreeWidgetItem(&tree, {"first"});
  auto* second = new QTreeWidgetItem(&tree, {"second"});
  auto* child1 = new QTreeWidgetItem(first, {"child 1"});
  auto* child2 = new QTreeWidgetItem(first, {"child 2"});
  // This item belongs to no tree and has no parent, so there is no list in which a sibling could
  // be looked up.
  QTreeWidgetItem loose({"loose"});
  EXPECT_EQ(ZuTreeWidget::nextSiblingItem(first), second);
  EXPECT_EQ(ZuTreeWidget::nextSiblingItem(second), nullptr);
  EXPECT_EQ(ZuTreeWidget::previousSiblingItem(second), first);
  EXPECT_EQ(ZuTreeWidget::previousSiblingItem(first), nullptr);
  EXPECT_EQ(ZuTreeWidget::nextSiblingItem(child1), child2);
  // The search stays within one parent: the first child has no previous sibling, even though its
  // parent's row comes before it in the tree.
  EXPECT_EQ(ZuTreeWidget::previousSiblingItem(child1), nullptr);
  EXPECT_EQ(ZuTreeWidget::nextSiblingItem(nullptr), nullptr);
  EXPECT_EQ(ZuTreeWidget::nextSiblingItem(&loose), nullptr);

  // A view doesn't own its model. Declared ahead of both views, the model is destroyed after them.
  QStandardItemModel model;
  auto* parent = new QStandardItem("parent");
  parent->appendRow(new QStandardItem("old"));
  model.appendRow(parent);
  ZuTreeView view;
  view.setModel(&model);
  view.expandAll();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // The edited row sits below another one, so expandAll() is needed to make it visible for its
  // editor.
  const QModelIndex nested = model.index(0, 0, model.index(0, 0));
  // Discarding has to come first, because it expects to find "old" still in the model and the
  // commit replaces that text.
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "discard");
    view.edit(nested);
    ASSERT_TRUE(ZuTreeView::isEditing(&view));
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(nested));
    ASSERT_NE(editor, nullptr);
    editor->setText(commit ? "committed" : "discarded");
    // The editor must be gone by the time this returns, since isEditing() is asked with no event
    // processing in between.
    ZuTreeView::finishEditing(&view, commit);
    EXPECT_FALSE(ZuTreeView::isEditing(&view));
    EXPECT_EQ(model.data(nested).toString(), commit ? "committed" : "old");
  }
  ZuTreeView::finishEditing(nullptr, true);
  ZuTreeView::finishEditing(&view, true);  // not editing: nothing happens

  // Drops are announced before and after the view handles them.
  struct ZuDropTreeView : ZuTreeView {
    using ZuTreeView::dropEvent;
  } dropView;
  dropView.setModel(&model);
  QList<QDropEvent*> pre;
  QList<QDropEvent*> post;
  QObject::connect(&dropView, &ZuTreeView::sPreDropEvent,
                   [&pre](QDropEvent* p_event) { pre.append(p_event); });
  QObject::connect(&dropView, &ZuTreeView::sPostDropEvent,
                   [&post](QDropEvent* p_event) { post.append(p_event); });
  QMimeData data;
  QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  dropView.dropEvent(&drop);
  // A null event must not be announced: both lists are expected to hold the one real drop and
  // nothing else.
  dropView.dropEvent(nullptr);
  EXPECT_EQ(pre, QList<QDropEvent*>({&drop}));
  EXPECT_EQ(post, QList<QDropEvent*>({&drop}));
}

// ---- icons and polish of the widget services ----

// An SVG icon of the shared loader draws exactly as Qt's own SVG icon of the file, in every
// mode and size, and draws each size once.
TEST(ZuWidgetServicesTest, SvgIconsDrawAsQtsOwnAndOncePerSize) {
  // Comes before the first ":img" path is used, because the icons are read from Qt resources.
  ZuWidgetServices::ensureResources();
  const QString path = QStringLiteral(":img/menu/tool_hand.svg");
  const QIcon ours = ZuWidgetServices::loadIcon(path);
  const QIcon qts(path);
  ASSERT_FALSE(ours.isNull());
  for (const QSize& size : {QSize(16, 16), QSize(24, 24), QSize(48, 48), QSize(40, 20)}) {
    EXPECT_EQ(ours.actualSize(size), qts.actualSize(size)) << size.width();
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
      const QImage image = ours.pixmap(size, mode).toImage();
      ASSERT_FALSE(image.isNull()) << size.width() << " " << mode;
      EXPECT_EQ(image, qts.pixmap(size, mode).toImage()) << size.width() << " " << mode;
    }
  }
  // Equal cache keys mean that two separately loaded icons hand out the same pixmap, not merely
  // equal pixels. This is the check for drawing each size once.
  EXPECT_EQ(ours.pixmap(24, 24).cacheKey(),
            ZuWidgetServices::loadIcon(path).pixmap(24, 24).cacheKey());
  // Every picture of the program, drawn twice at the sizes its buttons use.
  int files = 0;
  for (QDirIterator it(QStringLiteral(":img"), {QStringLiteral("*.svg")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString file = it.next();
    const QIcon icon = ZuWidgetServices::loadIcon(file);
    const QIcon reference(file);
    // The second round asks for sizes that were drawn before, so a kept pixmap is compared with
    // Qt's as well as a fresh one.
    for (int round = 0; round < 2; ++round) {
      for (int size : {16, 24, 48}) {
        EXPECT_EQ(icon.pixmap(size, size).toImage(), reference.pixmap(size, size).toImage())
            << file.toStdString() << " " << size << " round " << round;
      }
    }
    ++files;
  }
  // Without this the loop would also pass if the search found no pictures at all.
  EXPECT_GT(files, 100);
  QImage painted(30, 30, QImage::Format_ARGB32_Premultiplied);
  painted.fill(Qt::transparent);
  QPainter painter(&painted);
  ours.paint(&painter, QRect(3, 3, 24, 24));
  painter.end();
  // QImage's comparison takes the format into account, so Qt's picture is converted to the format
  // that was painted on. Painting at an offset of 3 also shows that the target rectangle's
  // position is respected.
  EXPECT_EQ(painted.copy(3, 3, 24, 24),
            qts.pixmap(24, 24).toImage().convertToFormat(painted.format()));
  // A file that isn't there draws nothing, as with Qt's icon.
  const QIcon missing = ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/no_such_icon.svg"));
  EXPECT_TRUE(missing.pixmap(24, 24).isNull());
  EXPECT_TRUE(missing.actualSize(QSize(24, 24)).isEmpty());
}

// A deferred icon is made at the first question that needs its pictures, once for all copies.
TEST(ZuWidgetServicesTest, DeferredIconsAreMadeOnceWhenFirstNeeded) {
  int made = 0;
  QPixmap square(24, 24);
  square.fill(Qt::red);
  // The factory counts its runs through a reference but holds its own copy of the pixmap. The last
  // argument is the answer isNull() gives before the icon exists, which is why asking it leaves
  // the count at 0.
  const QIcon icon = ZuWidgetServices::deferredIcon(
      [&made, square]() {
        ++made;
        QIcon result;
        result.addPixmap(square);
        return result;
      },
      false);
  const QIcon copy = icon;
  EXPECT_FALSE(copy.isNull());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(copy.availableSizes(), QList<QSize>({QSize(24, 24)}));
  EXPECT_EQ(made, 1);
  // The picture was made through the copy, and the original now uses it without a second run.
  EXPECT_EQ(icon.pixmap(24, 24).toImage().pixelColor(3, 3), QColor(Qt::red));
  // An icon built from a pixmap isn't scaled up, so asking for 48 yields the 24 it has.
  EXPECT_EQ(icon.actualSize(QSize(48, 48)), QSize(24, 24));
  EXPECT_EQ(made, 1);
  int none = 0;
  // Announced as null, this icon answers isNull() without running the factory. Asking for a pixmap
  // still runs it once, and its empty icon gives a null pixmap.
  const QIcon empty = ZuWidgetServices::deferredIcon(
      [&none]() {
        ++none;
        return QIcon();
      },
      true);
  EXPECT_TRUE(empty.isNull());
  EXPECT_EQ(none, 0);
  EXPECT_TRUE(empty.pixmap(24, 24).isNull());
  EXPECT_EQ(none, 1);
}

// Widgets that are hidden when their polish request arrives are polished when they show, are
// grabbed or their parent is polished; the shown ones as ever.
TEST(ZuWidgetServicesTest, HiddenWidgetsArePolishedWhenTheyShow) {
  ZuWidgetServices::polishHiddenWidgetsWhenShown();
  // The repeated call checks that switching this on twice leaves the behaviour unchanged.
  ZuWidgetServices::polishHiddenWidgetsWhenShown();
  QWidget window;
  // The unusual size serves as a marker: a label reports 31 pixels only after the style sheet has
  // been applied to it.
  window.setStyleSheet(QStringLiteral("QLabel { font-size: 31px; }"));
  auto* shown = new QLabel(QStringLiteral("a"), &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(shown->testAttribute(Qt::WA_WState_Polished));
  EXPECT_EQ(shown->font().pixelSize(), 31);
  // Children added to a window that is already visible stay hidden until they are shown
  // themselves, which makes these two candidates for the delay.
  auto* later = new QLabel(QStringLiteral("b"), &window);
  auto* grabbed = new QLabel(QStringLiteral("c"), &window);
  QWidget holder;  // never shown, with a child
  // The holder is not inside the window, so it needs the style sheet itself for its child to get
  // the marker size.
  holder.setStyleSheet(window.styleSheet());
  auto* child = new QLabel(QStringLiteral("d"), &holder);
  QMenu menu;
  // Posted polish requests are delivered here. The four widgets must still be unpolished
  // afterwards, which shows that the requests were held back and not just still waiting.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  for (QWidget* widget : {static_cast<QWidget*>(later), static_cast<QWidget*>(grabbed),
                          static_cast<QWidget*>(child), static_cast<QWidget*>(&menu)})
    EXPECT_FALSE(widget->testAttribute(Qt::WA_WState_Polished))
        << widget->metaObject()->className();
  later->show();
  // Checked without running the event loop: show() itself has to polish the label, or it could
  // first appear unstyled.
  EXPECT_TRUE(later->testAttribute(Qt::WA_WState_Polished));
  EXPECT_EQ(later->font().pixelSize(), 31);
  grabbed->grab();
  EXPECT_TRUE(grabbed->testAttribute(Qt::WA_WState_Polished));
  EXPECT_EQ(grabbed->font().pixelSize(), 31);
  // Polishing the parent has to reach the child although neither of them is shown.
  holder.ensurePolished();
  EXPECT_TRUE(child->testAttribute(Qt::WA_WState_Polished));
  EXPECT_EQ(child->font().pixelSize(), 31);
  menu.addAction(QStringLiteral("x"));
  menu.popup(QPoint(10, 10));
  EXPECT_TRUE(menu.testAttribute(Qt::WA_WState_Polished));
  menu.close();
}
