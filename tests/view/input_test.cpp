// Input routing of the single view (the view, the comment pop-ups, the active tool), the
// cursor wishes, wheel and keyboard navigation, the text-select toolbar and PDF actions.

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSharedPointer>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "fpdf_doc.h"

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfviewactionmodel.h"
#include "view/zupdfviewinputhandler.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

// A stage that logs what reaches it and accepts the kinds it is told to.
class Stage : public ZuPDFViewInputHandler {
 public:
  // The log is borrowed and shared by both stages of the fixture, so one list shows the order in
  // which events passed between them.
  Stage(const char* p_name, QStringList* p_log) : m_name(p_name), m_log(p_log) {}
  // Holds kind names as note() receives them, such as "press" or "tab". Empty means the stage lets
  // everything through.
  QSet<QString> accepts;

  // Enter and leave hand note() no event, so they are logged but can't be accepted, even if their
  // kind is in the set.
  void enter(ZuPDFDocumentSingleView*, QEvent*) override { note("enter", nullptr); }
  void leave(ZuPDFDocumentSingleView*, QEvent*) override { note("leave", nullptr); }
  void mousePress(ZuPDFDocumentSingleView*, QMouseEvent* e) override { note("press", e); }
  void mouseMove(ZuPDFDocumentSingleView*, QMouseEvent* e) override { note("move", e); }
  void mouseDoubleClick(ZuPDFDocumentSingleView*, QMouseEvent* e) override { note("double", e); }
  void mouseRelease(ZuPDFDocumentSingleView*, QMouseEvent* e) override { note("release", e); }
  void wheel(ZuPDFDocumentSingleView*, QWheelEvent* e) override { note("wheel", e); }
  void tabKeyPress(ZuPDFDocumentSingleView*, QKeyEvent* e) override { note("tab", e); }
  void keyPress(ZuPDFDocumentSingleView*, QKeyEvent* e) override { note("key", e); }
  void keyRelease(ZuPDFDocumentSingleView*, QKeyEvent* e) override { note("keyrelease", e); }

 private:
  // Logs before it looks at the set, so a stage that takes an event still appears in the log. An
  // event not taken keeps the accepted flag it came with, because nothing here calls ignore().
  void note(const QString& p_kind, QEvent* p_event) {
    m_log->append(m_name + ":" + p_kind);
    if (p_event && accepts.contains(p_kind))
      p_event->accept();
  }
  QString m_name;
  QStringList* m_log;
};

// Puts a shown 600 by 500 view over the mixed test document, with one logging stage in the place
// of the comment pop-ups and one in the place of the active tool.
struct InputFixture : public testing::Test {
  InputFixture()
      : open(viewtest::Document(viewtest::mixedPages())),
        host(open.document.get()),
        popups("popups", &log),
        tool("tool", &log) {
    // The navigation tests compute their expected positions with this gap of 10, so a change here
    // must be followed there.
    settings.set("view/page_gap", 10);
    settings.set("view/render_async", false);
    settings.set("view/default_zoom", 0);
    settings.set("view/default_view_mode", 1);
    // Settings and both stages are in place before the view is built, so nothing the view asks for
    // while it is constructed finds them missing.
    host.popups = &popups;
    host.tool = &tool;
    view.reset(new ZuPDFDocumentSingleView(nullptr, &host, &root));
    viewtest::showSized(view.get(), 600, 500);
    // Runs what showing the view has queued, so that a test does not receive those events in the
    // middle of its own steps.
    QCoreApplication::processEvents();
  }
  // Delivers synchronously: when it returns, the log and the scroll position already show the
  // result.
  void send(QEvent* p_event) { QCoreApplication::sendEvent(view.get(), p_event); }

  // Members die in reverse order of declaration: the view goes first, then the command manager,
  // the stages, the log, the host and the document it points to, and the settings last. Keep the
  // view at the end and the log before the stages.
  viewtest::SettingsScope settings;
  viewtest::OpenDocument open;
  viewtest::Host host;
  QStringList log;
  Stage popups;
  Stage tool;
  ZuCommandManager root;
  std::unique_ptr<ZuPDFDocumentSingleView> view;
};

// Sends one synthetic event for each row and compares the whole log, so a missing, extra or
// reordered delivery fails the row.
TEST_F(InputFixture, AnAcceptedEventReachesNoLaterStage) {
  // The type is what Qt sends and the kind is the word a stage accepts. The two need not match:
  // one double click row accepts "press".
  struct Case {
    QEvent::Type type;
    const char* kind;
    bool popupAccepts;
    bool toolAccepts;
    QStringList expected;
  };
  // A double click is offered as a press and then as a double, each with its own pass through the
  // stages. When the pop-ups take only the press, the tool misses the press but still gets the
  // double: popups:press, popups:double, tool:double. The wheel goes to the tool alone, so
  // accepting it in the pop-ups changes nothing.
  const QList<Case> cases = {
      {QEvent::MouseButtonPress, "press", false, false, {"popups:press", "tool:press"}},
      {QEvent::MouseButtonPress, "press", true, false, {"popups:press"}},
      {QEvent::MouseButtonPress, "press", false, true, {"popups:press", "tool:press"}},
      {QEvent::MouseMove, "move", false, false, {"popups:move", "tool:move"}},
      {QEvent::MouseMove, "move", true, false, {"popups:move"}},
      {QEvent::MouseButtonRelease, "release", false, false, {"popups:release", "tool:release"}},
      {QEvent::MouseButtonRelease, "release", true, true, {"popups:release"}},
      {QEvent::MouseButtonDblClick,
       "double",
       false,
       false,
       {"popups:press", "tool:press", "popups:double", "tool:double"}},
      {QEvent::MouseButtonDblClick,
       "press",
       true,
       false,
       {"popups:press", "popups:double", "tool:double"}},
      {QEvent::Wheel, "wheel", true, false, {"tool:wheel"}},
      {QEvent::Wheel, "wheel", false, true, {"tool:wheel"}},
      {QEvent::KeyPress, "key", false, false, {"popups:key", "tool:key"}},
      {QEvent::KeyPress, "key", true, false, {"popups:key"}},
      {QEvent::KeyRelease, "keyrelease", false, false, {"popups:keyrelease", "tool:keyrelease"}},
      {QEvent::KeyRelease, "keyrelease", true, false, {"popups:keyrelease"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.type << " " << c.kind << " " << c.popupAccepts << c.toolAccepts);
    // Clearing the log and assigning both sets anew keeps one row from leaking into the next.
    log.clear();
    popups.accepts = c.popupAccepts ? QSet<QString>{c.kind} : QSet<QString>{};
    tool.accepts = c.toolAccepts ? QSet<QString>{c.kind} : QSet<QString>{};
    const QPointF at(100, 100);
    if (c.type == QEvent::Wheel) {
      QWheelEvent e(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
      send(&e);
    } else if (c.type == QEvent::KeyPress || c.type == QEvent::KeyRelease) {
      QKeyEvent e(c.type, Qt::Key_A, Qt::NoModifier, "a");
      send(&e);
    } else {
      // In Qt the buttons state of a release no longer holds the button that was let go, hence
      // NoButton for that type alone.
      QMouseEvent e(c.type, at, Qt::LeftButton,
                    c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
      send(&e);
    }
    EXPECT_EQ(log, c.expected);
  }
}

// Enter and leave reach both stages in the same order as mouse events. Tab has its own stage
// method, so it is logged as "tab" and not as "key".
TEST_F(InputFixture, EnterLeaveAndTab) {
  QEvent enter(QEvent::Enter);
  send(&enter);
  QEvent leave(QEvent::Leave);
  send(&leave);
  EXPECT_EQ(log, (QStringList{"popups:enter", "tool:enter", "popups:leave", "tool:leave"}));
  // A Tab the tool takes stops there; one nobody takes goes on to Qt's focus handling.
  log.clear();
  tool.accepts = {"tab"};
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  // event() is public in QObject but protected in QWidget, so the call goes through the base
  // pointer. Calling it directly gives the view's own return value, where true means that the Tab
  // was consumed.
  EXPECT_TRUE(static_cast<QObject*>(view.get())->event(&tab));
  EXPECT_EQ(log, (QStringList{"popups:tab", "tool:tab"}));
  log.clear();
  // Shift+Tab arrives as Key_Backtab and must not be offered to the tool as a Tab. Only that is
  // checked, not what else the log holds.
  QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  send(&backtab);
  EXPECT_FALSE(log.contains("tool:tab"));
}

// Each numbered slot holds one cursor wish. Slot 4 wins in both states. With the hand tool on, 3
// beats 2 and 2 beats 1; with it off, the tool's own cursor in slot 1 beats 2 and 3.
TEST_F(InputFixture, CursorFollowsTheOrderOfTheSources) {
  const ZuCursor toolCursor = ZuCursor::shaped(Qt::CrossCursor);
  const ZuCursor objectCursor = ZuCursor::shaped(Qt::SizeAllCursor);
  const ZuCursor fieldCursor = ZuCursor::shaped(Qt::IBeamCursor);
  const ZuCursor popupCursor = ZuCursor::shaped(Qt::PointingHandCursor);
  for (bool hand : {true, false}) {
    // Set before the wishes, so each choice of cursor below is made with the new state. Both
    // rounds start with empty slots because the previous one clears them all.
    host.handTool = hand;
    view->setRequiredCursor(1, toolCursor);
    view->setRequiredCursor(2, objectCursor);
    EXPECT_EQ(view->cursor().shape(), hand ? Qt::SizeAllCursor : Qt::CrossCursor);
    view->setRequiredCursor(3, fieldCursor);
    EXPECT_EQ(view->cursor().shape(), hand ? Qt::IBeamCursor : Qt::CrossCursor);
    view->setRequiredCursor(4, popupCursor);
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    // A default ZuCursor withdraws the wish of its slot. With 4, 3 and 2 withdrawn, slot 1 shows
    // in both states, and once that is gone the plain arrow returns.
    view->setRequiredCursor(4, ZuCursor());
    view->setRequiredCursor(3, ZuCursor());
    view->setRequiredCursor(2, ZuCursor());
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    view->setRequiredCursor(1, ZuCursor());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  }
}

// The steps build on each other: the zoom and scroll position left by one part are the start of
// the next.
TEST_F(InputFixture, WheelScrollsAndZoomsAtTheMouse) {
  const QPointF start = view->scrollPosition();
  // An angle delta of 120 is one notch of an ordinary wheel, and the negative sign means towards
  // the user. One notch scrolls 75 pixels down.
  QWheelEvent down(QPointF(100, 100), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  send(&down);
  EXPECT_EQ(view->scrollPosition(), start + QPointF(0, 75));
  // Ctrl: one zoom step in, the page point under the mouse stays.
  const QPointF mouse(250, 120);
  // The first mapping fills in the page it hit, and the reverse mapping reads it, so both use the
  // same page even if zooming changes what lies near the mouse.
  int page = -1;
  const QPointF before = view->mapPoint(mouse, S::Widget, S::PageViewPt, &page, true);
  QWheelEvent zoomIn(mouse, QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
  send(&zoomIn);
  EXPECT_DOUBLE_EQ(view->zoom(), 1.25);
  const QPointF after = view->mapPoint(before, S::PageViewPt, S::Widget, &page);
  EXPECT_NEAR(after.x(), mouse.x(), 1e-6);
  EXPECT_NEAR(after.y(), mouse.y(), 1e-6);
  // Shift: sideways by 75.
  const QPointF here = view->scrollPosition();
  QWheelEvent sideways(mouse, QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                       Qt::NoScrollPhase, false);
  send(&sideways);
  EXPECT_EQ(view->scrollPosition(), here + QPointF(75, 0));
  // With a button held nothing moves.
  QWheelEvent held(mouse, QPointF(), QPoint(), QPoint(0, -120), Qt::LeftButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  send(&held);
  // Still the 75 from the Shift step, so the wheel with the left button down added nothing.
  EXPECT_EQ(view->scrollPosition(), here + QPointF(75, 0));
  // Over the gap between pages the nearest page's point stays under the mouse.
  const QRectF first = view->layout().pages[0].rect;
  // Puts the bottom of the first page 250 pixels below the top of the 500 pixel high view, so the
  // gap after it is in sight.
  view->setScrollPosition(QPointF(view->scrollPosition().x(), first.bottom() - 250));
  // Three pixels into a gap of 10: on no page, but closer to the first page than to the second.
  const QPointF gap =
      view->mapPoint(QPointF(first.center().x(), first.bottom() + 3), S::LayoutPx, S::Widget);
  page = -1;
  const QPointF gapPoint = view->mapPoint(gap, S::Widget, S::PageViewPt, &page, true);
  QWheelEvent zoomOut(gap, QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
  send(&zoomOut);
  // One notch back undoes the earlier step from 1.0 to 1.25.
  EXPECT_DOUBLE_EQ(view->zoom(), 1.0);
  const QPointF back = view->mapPoint(gapPoint, S::PageViewPt, S::Widget, &page);
  EXPECT_NEAR(back.x(), gap.x(), 1e-6);
  EXPECT_NEAR(back.y(), gap.y(), 1e-6);
}

// Walks down and up, then right and left, so each expected position depends on the keys before it.
TEST_F(InputFixture, ArrowsAndPageKeys) {
  const QPointF start = view->scrollPosition();
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(view->scrollPosition(), start + QPointF(0, 75));
  QTest::keyClick(view.get(), Qt::Key_Up);
  EXPECT_EQ(view->scrollPosition(), start);
  // With Ctrl the view itself does nothing.
  QTest::keyClick(view.get(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(view->scrollPosition(), start);
  QTest::keyClick(view.get(), Qt::Key_Right);
  EXPECT_EQ(view->actualPageNr(), 1);
  const QRectF second = view->layout().pages[1].rect;
  // Going to a page leaves the gap of 10 visible above it instead of putting its edge at the very
  // top.
  EXPECT_EQ(view->scrollPosition().y(), second.top() - 10);
  QTest::keyClick(view.get(), Qt::Key_Left);
  // The second Left is pressed on the first page and has nowhere to go: page and position stay at
  // 0.
  QTest::keyClick(view.get(), Qt::Key_Left);
  EXPECT_EQ(view->actualPageNr(), 0);
  EXPECT_EQ(view->scrollPosition().y(), 0);
  // A key the tool takes does not move the view.
  tool.accepts = {"key"};
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(view->scrollPosition().y(), 0);
}

// Every key of the view's navigation table, through key events, from the second page's top in
// the floating layout and in the single-page layout.
TEST_F(InputFixture, EveryNavigationKey) {
  // Mode 1 is the floating layout and mode 0 the single-page one. The page is a zero-based index.
  struct Case {
    int mode;
    Qt::Key key;
    // The actual page afterwards (-1: not checked) and, for the scrolling keys in the
    // floating layout, the distance scrolled.
    int page;
    double deltaY;
    const char* name;
  };
  const double h = 500;  // the view's height
  // Each row starts on page index 1, so Right gives 2 and Left gives 0. In the floating layout the
  // page after Page Down is left open, while in the single-page layout the same key must turn to
  // index 2.
  const Case cases[] = {
      {1, Qt::Key_Down, -1, 75, "down"},
      {1, Qt::Key_Up, -1, -75, "up"},
      {1, Qt::Key_PageDown, -1, h, "page down"},
      {1, Qt::Key_PageUp, 0, -h, "page up"},
      {1, Qt::Key_Right, 2, 0, "right"},
      {1, Qt::Key_Left, 0, 0, "left"},
      {1, Qt::Key_Home, 0, 0, "home"},
      {1, Qt::Key_End, 6, 0, "end"},
      {0, Qt::Key_Home, 0, 0, "home, single page"},
      {0, Qt::Key_End, 6, 0, "end, single page"},
      {0, Qt::Key_PageDown, 2, 0, "page down turns the page, single page"},
  };
  // The End rows name index 6 outright, so a change in the number of test pages stops the test
  // here, before it gives misleading row failures.
  const int last = open.document->pageCount() - 1;
  ASSERT_EQ(last, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the same start for each row, because the previous row left another page, position
    // and perhaps mode. The jump comes last, so that it is made in the final layout at zoom 0.5.
    view->setViewMode(c.mode);
    view->setViewConstraint(0);
    view->changeZoom(1, 0.5, nullptr, false);
    view->goToPage(2, 1, true, true, false);
    ASSERT_EQ(view->actualPageNr(), 1);
    const QPointF start = view->scrollPosition();
    QTest::keyClick(view.get(), c.key);
    const ZuPDFPageGridLayout& l = view->layout();
    const double gap = 10;
    switch (c.key) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: {
        if (c.mode == 1) {
          // The furthest the view can scroll, or 0 if the layout is shorter than the view. The
          // expected position is kept inside that range: Up from 40 would give -35 and is expected
          // at 0.
          const double maxY = qMax(0.0, l.size.height() - view->viewSize().height());
          EXPECT_DOUBLE_EQ(view->scrollPosition().y(), qBound(0.0, start.y() + c.deltaY, maxY));
        }
        // The actual page follows the view centre.
        EXPECT_EQ(view->actualPageNr(),
                  view->nearestPageIndex(view->mapPoint(
                      QPointF(view->viewSize().width() / 2.0, view->viewSize().height() / 2.0),
                      S::Widget, S::LayoutPx)));
        if (c.page >= 0) {
          EXPECT_EQ(view->actualPageNr(), c.page);
        }
        break;
      }
      // Home, End, Left and Right jump to a page, so the position comes from that page's top less
      // the gap. The bounds matter at both ends: a top of 10 gives 0, and a last page shorter than
      // the view can't be scrolled to the top.
      default:
        EXPECT_EQ(view->actualPageNr(), c.page);
        EXPECT_DOUBLE_EQ(view->scrollPosition().y(),
                         qBound(0.0, l.pages[c.page].rect.top() - gap,
                                qMax(0.0, l.size.height() - view->viewSize().height())));
        break;
    }
    // With a modifier held the view leaves every key to the shortcuts.
    const QPointF here = view->scrollPosition();
    const int herePage = view->actualPageNr();
    QTest::keyClick(view.get(), c.key, Qt::ControlModifier);
    EXPECT_EQ(view->scrollPosition(), here);
    EXPECT_EQ(view->actualPageNr(), herePage);
  }
  // At the end Page Down scrolls no further; at the start Page Up stays on the first page.
  view->setViewMode(1);
  QTest::keyClick(view.get(), Qt::Key_End);
  EXPECT_EQ(view->actualPageNr(), last);
  const QPointF end = view->scrollPosition();
  QTest::keyClick(view.get(), Qt::Key_PageDown);
  EXPECT_EQ(view->scrollPosition(), end);
  QTest::keyClick(view.get(), Qt::Key_Home);
  QTest::keyClick(view.get(), Qt::Key_PageUp);
  EXPECT_EQ(view->actualPageNr(), 0);
  EXPECT_EQ(view->scrollPosition().y(), 0);
}

// Being requested and being visible are separate: scrolling the page away hides the toolbar but
// keeps the request, while the command clears it.
TEST_F(InputFixture, TextSelectToolbarFollowsItsPageAndStaysInside) {
  QToolBar* toolbar = view->textSelectToolbar();
  ASSERT_NE(toolbar, nullptr);
  // 449: highlight, reconstruct, copy text, add bookmark.
  EXPECT_EQ(toolbar->actions().size(), 4);
  // The anchor is a point on page 0, close enough to an edge that the toolbar has to be pushed
  // back into the view.
  view->setTextSelectToolbarAnchor(0, QPointF(600, 700));  // near the right edge
  view->setTextSelectToolbarRequested(true);
  EXPECT_TRUE(toolbar->isVisible());
  // QRect::right() is x + width - 1, so the last pixel column inside the view is width() - 1.
  EXPECT_LE(toolbar->geometry().right(), view->width() - 1);
  EXPECT_GE(toolbar->x(), 0);
  EXPECT_GE(toolbar->y(), 0);
  // Its page scrolls out of the visible list: hidden; back: shown.
  view->goToPage(2, 6, true, true, false);
  // View changes are collected and delivered from the event loop, so the toolbar reacts only once
  // the events have run.
  QCoreApplication::processEvents();
  EXPECT_FALSE(toolbar->isVisible());
  view->goToPage(2, 0, true, true, false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(toolbar->isVisible());
  // A markup button while no text selection tool is active only hides the toolbar.
  ASSERT_EQ(root.executeCommand(ZuCommandIds::TextSelectToolbarBase), 0);
  EXPECT_FALSE(view->isTextSelectToolbarRequested());
  EXPECT_FALSE(toolbar->isVisible());
}

// ---- actions ----

// Actions made up by the test: the handle is the address of a record.
struct FakeAction {
  // One of the kinds of ZuPDFViewActionModel. It decides whether the text is used as a path, a URI
  // or the name of an action.
  int kind;
  QString text;
  // Plain pointers to records owned by the test. They may form a ring, which is how the chain test
  // makes a loop.
  QList<FakeAction*> next;
  int page = -1;
};

// Answers the view's questions from FakeAction records. The handles are not PDFium objects, so
// they may be read only through this model and must not be given to a PDFium function.
class FakeActionModel : public ZuPDFViewActionModel {
 public:
  static FakeAction* of(FPDF_ACTION p_action) { return reinterpret_cast<FakeAction*>(p_action); }
  int kind(FPDF_DOCUMENT, FPDF_ACTION a) const override { return of(a)->kind; }
  QList<FPDF_ACTION> nextActions(FPDF_DOCUMENT, FPDF_ACTION a) const override {
    QList<FPDF_ACTION> list;
    for (FakeAction* n : of(a)->next)
      list.append(reinterpret_cast<FPDF_ACTION>(n));
    return list;
  }
  // No fake action has a destination, so a GoTo always takes the path for a location that is not
  // found.
  FPDF_DEST destination(FPDF_DOCUMENT, FPDF_ACTION) const override { return nullptr; }
  QString filePath(FPDF_ACTION a) const override { return of(a)->text; }
  QString uri(FPDF_DOCUMENT, FPDF_ACTION a) const override { return of(a)->text; }
  QString namedActionName(FPDF_ACTION a) const override { return of(a)->text; }
};

// Swaps in the fake model and a collector for warnings. Both are static settings that outlast a
// test, so the destructor has to take them back.
struct ActionFixture : public InputFixture {
  ActionFixture() {
    ZuPDFViewActionModel::setInstance(&model);
    ZuPDFDocumentSingleView::setWarningPresenter(
        [this](QWidget*, const QString& p_text) { warnings.append(p_text); });
  }
  // This body runs before the members are destroyed, so the model and the list are unhooked while
  // they still exist. The view belongs to the base class and is destroyed after both.
  ~ActionFixture() override {
    ZuPDFViewActionModel::setInstance(nullptr);
    ZuPDFDocumentSingleView::setWarningPresenter(nullptr);
  }
  void run(FakeAction* p_action) {
    view->executeActions(reinterpret_cast<FPDF_ACTION>(p_action), ZuPDFActionSource());
  }
  FakeActionModel model;
  QStringList warnings;
};

// Covers a ring of four actions of which only one can do anything.
TEST_F(ActionFixture, ChainsRunEachActionOnceAndReportUnsupportedOnce) {
  // GoTo (no destination) -> Movie -> SubmitForm -> Named NextPage, with the last pointing back.
  FakeAction named{ZuPDFViewActionModel::Named, "NextPage", {}};
  FakeAction submit{ZuPDFViewActionModel::SubmitForm, "", {&named}};
  FakeAction movie{ZuPDFViewActionModel::Unsupported, "", {&submit}};
  FakeAction go{ZuPDFViewActionModel::GoTo, "", {&movie}};
  // The ring can be closed only now, because each record needs the address of the one that follows
  // it.
  named.next = {&go};
  run(&go);
  // NextPage ran once, from 0 to 1. A second trip round the ring would have moved further.
  EXPECT_EQ(view->actualPageNr(), 1);
  // GoTo reports its own failure at once. Movie and SubmitForm are both unsupported but share a
  // single message, which comes last.
  EXPECT_EQ(
      warnings,
      (QStringList{
          "An action could not be executed. The location within the current document is not found.",
          "Some actions are currently not supported and could not be executed."}));
  // Kind 5 is a named action. It is the only entry, so the failed GoTo and the two unsupported
  // actions asked for no permission.
  EXPECT_EQ(host.permissionKinds, QList<int>{5});
  EXPECT_EQ(host.permissionTexts, QStringList{"Jump to next page."});
}

TEST_F(ActionFixture, NamedActions) {
  // Page index 4 leaves room on both sides: PrevPage must give 3, and the denied LastPage would be
  // seen as a move to 6.
  view->goToPage(2, 4, true, true, true);
  FakeAction prev{ZuPDFViewActionModel::Named, "PrevPage", {}};
  run(&prev);
  EXPECT_EQ(view->actualPageNr(), 3);
  FakeAction quit{ZuPDFViewActionModel::Named, "Quit", {}};
  run(&quit);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(
      warnings[0],
      "An action could not be executed. The named application task is not supported:\n\nQuit");
  // Denied: nothing happens and nothing is reported.
  host.allowActions = false;
  FakeAction last{ZuPDFViewActionModel::Named, "LastPage", {}};
  run(&last);
  EXPECT_EQ(view->actualPageNr(), 3);
  // The one warning is still the one from Quit; a refusal adds none.
  EXPECT_EQ(warnings.size(), 1);
}

// A relative launch path is resolved against the folder of the document, not the working directory
// of the test.
TEST_F(ActionFixture, LaunchPathsRelativeToTheDocumentAndUris) {
  // The document lies in the test's folder; sub/report.pdf exists only beside it.
  QDir(QString::fromStdString(open.dir.path())).mkpath("sub");
  testpdf::WriteFile(open.dir.File("sub/report.pdf"), testpdf::SimpleDocument(1));
  host.allowActions = false;  // ask, but open nothing
  FakeAction launch{ZuPDFViewActionModel::Launch, "sub/report.pdf", {}};
  run(&launch);
  ASSERT_EQ(host.permissionKinds, QList<int>{4});
  // The user is asked about the full, cleaned path and not about the relative text stored in the
  // action.
  EXPECT_EQ(host.permissionTexts[0],
            QDir::cleanPath(QString::fromStdString(open.dir.File("sub/report.pdf"))));
  EXPECT_TRUE(warnings.isEmpty());
  // A missing file ends in a warning that names the reason, whatever the host would have answered.
  FakeAction missing{ZuPDFViewActionModel::Launch, "sub/none.pdf", {}};
  run(&missing);
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].startsWith("An action could not be executed. File not found:\n\n"));
  FakeAction badUri{ZuPDFViewActionModel::Uri, "", {}};
  run(&badUri);
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_TRUE(
      warnings[1].startsWith("An action could not be executed. URI of the website is not valid:"));
  // The space does not make the URI invalid: it gets as far as the permission question, kind 3,
  // and adds no warning. The host refuses, so no browser opens.
  FakeAction uri{ZuPDFViewActionModel::Uri, "https://example.org/a b", {}};
  run(&uri);
  EXPECT_EQ(host.permissionKinds.last(), 3);
  EXPECT_EQ(warnings.size(), 2);
}

TEST(ViewHostDefaults, WithoutAPromptOnlyMovesInsideTheDocument) {
  viewtest::Host* none = nullptr;
  Q_UNUSED(none);
  // Overrides nothing but the document, so the answers below are the defaults of the base class.
  class Plain : public ZuPDFDocumentViewHost {
   public:
    ZuPDFDocument* pdfDocument() const override { return nullptr; }
  } plain;
  using P = ZuPDFActionPermission;
  // Of these six kinds only GoTo and Named are allowed by default. The others could leave the
  // document or change form data, and need a host that asks.
  for (P kind : {P::GoTo, P::RemoteGoTo, P::Uri, P::Launch, P::Named, P::ResetForm})
    EXPECT_EQ(plain.askActionPermission(nullptr, kind, QString()),
              kind == P::GoTo || kind == P::Named)
        << static_cast<int>(kind);
}

}  // namespace

namespace {

// Uses no fixture, so no fake model is installed and the chain is read from a real PDF through
// PDFium.
TEST(RealActions, ALinksChainRunsThroughTheLayersActionModel) {
  viewtest::SettingsScope settings;
  settings.set("view/render_async", false);
  settings.set("view/default_view_mode", 1);
  // A link whose Named action "NextPage" is followed by "LastPage", which points back to it.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [6 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  // The rectangle covers 10 to 100 in both directions, so the lookup at (50, 50) below hits the
  // link.
  b.Object(6, "<< /Type /Annot /Subtype /Link /Rect [10 10 100 100] /A 7 0 R >>");
  // Next is a single reference here and an array in the following object. PDF allows both forms,
  // so the chain reader has to cope with each.
  b.Object(7, "<< /Type /Action /S /Named /N /NextPage /Next 8 0 R >>");
  b.Object(8, "<< /Type /Action /S /Named /N /LastPage /Next [7 0 R] >>");
  viewtest::OpenDocument open(b.Build());
  viewtest::Host host(open.document.get());
  ZuCommandManager root;
  ZuPDFDocumentSingleView view(nullptr, &host, &root);
  viewtest::showSized(&view, 300, 300);
  FPDF_ACTION action = nullptr;
  {
    QSharedPointer<ZuPDFPage> page = open.document->page(0, true);
    // The engine lock is held around the direct PDFium calls and released at the end of the block,
    // before the view runs the action. The page is declared first and is therefore let go after
    // the lock.
    const ZuEngineLock locker;
    FPDF_LINK link = FPDFLink_GetLinkAtPoint(page->handle(), 50, 50);
    ASSERT_NE(link, nullptr);
    action = FPDFLink_GetAction(link);
  }
  ASSERT_NE(action, nullptr);
  // Two entries although the second points back to the first: an action already in the chain is
  // not added again.
  EXPECT_EQ(ZuPDFDocumentSingleView::actionChain(open.document->handle(), action).size(), 2);
  view.executeActions(action, ZuPDFActionSource());
  EXPECT_EQ(host.permissionKinds, (QList<int>{5, 5}));
  EXPECT_EQ(host.permissionTexts, (QStringList{"Jump to next page.", "Jump to last page."}));
  // NextPage led to index 1 and LastPage then to index 2, the last of three pages. Had the order
  // been reversed, the permission texts above would show it.
  EXPECT_EQ(view.actualPageNr(), 2);
}

}  // namespace
