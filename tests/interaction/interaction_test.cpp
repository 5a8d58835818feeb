// Ink strokes and the rubber, selecting several comments, moving and deleting them together,
// and the comment pop-ups: all through the single view's input.

#include "fpdf_doc.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QTest>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "tests/interaction/interaction_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

using interactiontest::Tab;

namespace {

// Gives one entry per ink annotation of the first page, so the list checks both the number of inks
// and how each is split: {1, 2, 1} means three inks, the second in two pieces.
QList<int> strokeCounts(Tab& p_tab) {
  QList<int> counts;
  for (FPDF_ZU_ANNOTATION ink : p_tab.annotations(0, FPDF_ANNOT_INK))
    counts.append(interactiontest::strokeCountOf(ink));
  return counts;
}

// Draws with the pen or rubs with the rubber, depending on the active tool. The points are in PDF
// space of the first page, where y grows upwards. The hover move comes first, so the view knows
// the position before the press.
void stroke(Tab& p_tab, QPointF p_from, QPointF p_to) {
  const QPoint a = p_tab.at(0, p_from), b = p_tab.at(0, p_to);
  p_tab.move(a, Qt::NoButton);
  p_tab.press(a);
  // Multiplying before dividing leaves the rounding to the end, and step 10 lands exactly on b. A
  // 300-pixel stroke moves 30 pixels at a time.
  for (int i = 1; i <= 10; ++i)
    p_tab.move(a + (b - a) * i / 10);
  p_tab.release(b);
}

// The lines lie 70 points apart and the rubber goes from y 700 to 660 at x 250, so it crosses only
// the line at 680; its ends stay 50 points from the lines at 750 and 610.
TEST(Ink, ThreeStrokesRubbedInTheMiddleSplitAndSurviveUndoRedoAndSaving) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::InkPen);
  stroke(tab, {100, 750}, {400, 750});
  stroke(tab, {100, 680}, {400, 680});
  stroke(tab, {100, 610}, {400, 610});
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::InkPen) << "the pen stays";
  // Each pen stroke makes an ink annotation of its own and a history entry of its own, instead of
  // joining the ink before it.
  ASSERT_EQ(strokeCounts(tab), (QList<int>{1, 1, 1}));
  EXPECT_EQ(tab.historySize(), 3);

  tab.activateTool(ZuPDFToolId::InkRubber);
  stroke(tab, {250, 700}, {250, 660});
  // The split adds a stroke to the same annotation: there are still three inks, and the rubbing
  // counts as one step.
  EXPECT_EQ(strokeCounts(tab), (QList<int>{1, 2, 1})) << "the middle stroke split in two";
  EXPECT_EQ(tab.historySize(), 4);
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::InkRubber);

  tab.view()->undo();
  EXPECT_EQ(strokeCounts(tab), (QList<int>{1, 1, 1}));
  tab.view()->redo();
  EXPECT_EQ(strokeCounts(tab), (QList<int>{1, 2, 1}));

  // The copy lies beside the test's own file, in the temporary directory of |tab|, so |tab| has to
  // outlive |reopened|. The declaration order sees to that.
  const QString saved = tab.path() + QStringLiteral(".saved.pdf");
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  // The page count 0 has no effect, as no test file is written when a path is given. The second
  // Tab also takes over the settings and view parts that all tabs share, so nothing more is asked
  // of the first one.
  Tab reopened(0, saved);
  EXPECT_EQ(strokeCounts(reopened), (QList<int>{1, 2, 1}));
}

// The rubber goes from x 90 to 150 over a line from 100 to 140, passing both ends by 10 points. An
// ink with no stroke left must not stay behind as an empty annotation.
TEST(Ink, RubbingOutAWholeStrokeDeletesTheInkAndUndoBringsItBack) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::InkPen);
  stroke(tab, {100, 700}, {140, 700});
  ASSERT_EQ(tab.annotations(0, FPDF_ANNOT_INK).size(), 1);
  tab.activateTool(ZuPDFToolId::InkRubber);
  stroke(tab, {90, 700}, {150, 700});
  EXPECT_TRUE(tab.annotations(0, FPDF_ANNOT_INK).isEmpty());
  tab.view()->undo();
  EXPECT_EQ(strokeCounts(tab), QList<int>{1});
}

// Three rectangles, the first with a pop-up and a reply.
class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes boxes 100 wide at a pitch of 150: x 80 to 180, 230 to 330 and 380 to 480, all with y
    // 640 to 720. edgeOf() relies on these numbers. The tool is activated for each box, so the
    // loop does not depend on it staying active.
    for (double x : {80.0, 230.0, 380.0}) {
      tab.activateTool(ZuPDFToolId::Rectangle);
      tab.drag(tab.at(0, {x, 720}), tab.at(0, {x + 100, 640}));
    }
    squares = tab.annotations(0, FPDF_ANNOT_SQUARE);
    // The tests index |squares| freely; a fatal failure in SetUp keeps the test body from running.
    ASSERT_EQ(squares.size(), 3);
    // The helpers work on the annotations directly and not through the view, so the lock is held
    // here until SetUp returns.
    const ZuEngineLock lock;
    ZuPDFAnnotationHelper::createPopup(tab.handle(), 0, squares[0], QDateTime::currentDateTime(),
                                       false);
    ZuPDFAnnotationHelper::createResponse(tab.handle(), squares[0], 0, QUuid::createUuid(),
                                          QStringLiteral("Reviewer"), QDateTime::currentDateTime(),
                                          QStringLiteral("agreed"));
  }
  // A point of the left edge away from its grips.
  QPoint edgeOf(int p_index) { return tab.at(0, {80.0 + 150 * p_index, 700}); }

  Tab tab;
  // In the order drawn, which is left to right, so index i belongs to edgeOf(i).
  QList<FPDF_ZU_ANNOTATION> squares;
};

TEST_F(Selection, CtrlClicksGatherMoveAndDeleteTogetherInOneStepEach) {
  tab.click(edgeOf(0));
  tab.click(edgeOf(1), Qt::ControlModifier);
  tab.click(edgeOf(2), Qt::ControlModifier);
  EXPECT_EQ(tab.selectedAnnotations().size(), 3);
  EXPECT_EQ(tab.currentAnnotation(), squares[2]);
  // Ctrl+click on the current one takes it out; the last remaining becomes current.
  tab.click(edgeOf(2), Qt::ControlModifier);
  EXPECT_EQ(tab.selectedAnnotations().size(), 2);
  EXPECT_EQ(tab.currentAnnotation(), squares[1]);
  // Adds the third box again, so that the drag and the deletion below work on all three.
  tab.click(edgeOf(2), Qt::ControlModifier);

  QList<FS_RECTF> before;
  for (FPDF_ZU_ANNOTATION s : squares)
    before.append(interactiontest::rectOf(s));
  const int history = tab.historySize();
  // The press carries no Ctrl and falls on a comment that is already selected: it must keep the
  // whole selection and move it, not reduce it to the pressed one.
  tab.drag(edgeOf(0), edgeOf(0) + QPoint(20, 30));
  ASSERT_EQ(tab.historySize(), history + 1);
  // Three boxes moved together make one command with three records, not three commands, so a
  // single undo takes all of them back.
  ZuUndoRedoHistoryEntry* entry = tab.view()->currentUndoRedoCmd();
  ASSERT_EQ(entry->commands().size(), 1);
  auto* transform = dynamic_cast<ZuPDFAnnotationsTransformUndoRedoCmd*>(entry->commands().first());
  ASSERT_TRUE(transform);
  EXPECT_EQ(transform->recordCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const FS_RECTF r = interactiontest::rectOf(squares[i]);
    // Widget y grows downwards and PDF y upwards, so 30 pixels down is -30 in |top|. The tolerance
    // of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(r.left - before[i].left, 20, 1) << i;
    EXPECT_NEAR(r.top - before[i].top, -30, 1) << i;
  }

  const int all = tab.annotations(0).size();
  EXPECT_EQ(all, 5) << "three squares, a pop-up and a reply";
  tab.key(Qt::Key_Delete);
  EXPECT_TRUE(tab.annotations(0).isEmpty())
      << "the dependents go with them: " << tab.annotations(0).size() << " left, "
      << tab.annotations(0, FPDF_ANNOT_SQUARE).size() << " squares";
  EXPECT_EQ(tab.historySize(), history + 2) << "one entry for the deletion";
  EXPECT_TRUE(tab.selectedAnnotations().isEmpty());

  // The steps come back in reverse: this undo restores the deleted comments, the next one the
  // positions before the drag. The squares are read afresh after it, so the check does not rely on
  // handles from before the deletion.
  tab.view()->undo();
  EXPECT_EQ(tab.annotations(0).size(), all);
  EXPECT_EQ(tab.annotations(0, FPDF_ANNOT_POPUP).size(), 1);
  EXPECT_EQ(tab.annotations(0, FPDF_ANNOT_TEXT).size(), 1) << "the reply is back";
  tab.view()->undo();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(interactiontest::sameRect(
        interactiontest::rectOf(tab.annotations(0, FPDF_ANNOT_SQUARE)[i]), before[i]));
}

// The press that selects a comment must not also start moving it, even when the mouse travels 50
// pixels before the release.
TEST_F(Selection, PressOnAnUnselectedCommentSelectsButDoesNotMoveIt) {
  tab.click(QPoint(5, 5));  // empty space: nothing selected
  EXPECT_TRUE(tab.selectedAnnotations().isEmpty());
  const FS_RECTF before = interactiontest::rectOf(squares[1]);
  tab.drag(edgeOf(1), edgeOf(1) + QPoint(50, 0));
  EXPECT_TRUE(interactiontest::sameRect(interactiontest::rectOf(squares[1]), before));
  EXPECT_EQ(tab.currentAnnotation(), squares[1]);
  // A plain click elsewhere replaces the selection; on empty space it clears it once.
  int selectionSignals = 0;
  // Connected only now, so the signals of the drag above are not counted.
  const QMetaObject::Connection counting =
      QObject::connect(tab.interaction(), &ZuPDFInteractionManagerBase::sSelectionChanged,
                       [&] { ++selectionSignals; });
  // The point lies right of and below all three boxes. The first click clears the selection; the
  // second finds nothing selected and must not signal again, hence the count of 1.
  tab.click(tab.at(0, {550, 300}));
  tab.click(tab.at(0, {550, 300}));
  EXPECT_TRUE(tab.selectedAnnotations().isEmpty());
  EXPECT_EQ(selectionSignals, 1);
  // The lambda refers to a local counter, while the fixture's tab lives on after the test body; a
  // later signal would write to a counter that is gone.
  QObject::disconnect(counting);
}

TEST_F(Selection, ResizingARectangleByItsCornerGripIsOneUndoableStep) {
  // The box is selected by a click of its own first, since a press on an unselected comment only
  // selects it.
  tab.click(edgeOf(1));
  ASSERT_EQ(tab.currentAnnotation(), squares[1]);
  const FS_RECTF before = interactiontest::rectOf(squares[1]);
  // The bottom-right grip (grip 4) of the box.
  const QPoint corner = tab.at(0, {330, 640});
  // The second box ends at x 330 and y 640. Going 40 right and 20 down moves the right edge by +40
  // and the bottom by -20, while the left edge has to stay.
  tab.drag(corner, corner + QPoint(40, 20));
  const FS_RECTF after = interactiontest::rectOf(squares[1]);
  EXPECT_NEAR(after.right - before.right, 40, 1.5);
  EXPECT_NEAR(after.bottom - before.bottom, -20, 1.5);
  EXPECT_NEAR(after.left, before.left, 0.5);
  tab.view()->undo();
  EXPECT_TRUE(interactiontest::sameRect(interactiontest::rectOf(squares[1]), before));
}

// ---- Pop-ups ----

ZuPDFCommentPopup* popupOf(Tab& p_tab, FPDF_ZU_ANNOTATION p_parent) {
  // The manager lists the pop-ups shown in the view, so null means that the parent has none open
  // there.
  for (ZuPDFCommentPopup* popup : p_tab.popups()->popups(p_tab.single()))
    if (popup->parent() == p_parent)
      return popup;
  return nullptr;
}

TEST(Popups, OpenTypeResizeAndClose) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::TextNote);
  tab.click(tab.at(0, {60, 760}));
  const auto notes = tab.annotations(0, FPDF_ANNOT_TEXT);
  ASSERT_EQ(notes.size(), 1);
  ZuPDFCommentPopup* popup = popupOf(tab, notes.first());
  ASSERT_TRUE(popup) << "a new note's pop-up is open";
  // Brings the pop-up's rectangles up to date with the view before they serve as click targets.
  popup->updateGeometry(tab.single());

  tab.click(popup->editorRect().center());
  EXPECT_TRUE(popup->isEditing());
  // Taken before the typing, so the counts below start with the text.
  const int history = tab.historySize();
  tab.type(QStringLiteral("Hello"));
  tab.key(Qt::Key_Backspace);
  EXPECT_TRUE(popup->hasPendingText());
  // qWait keeps the event loop running, which a timer needs in order to fire; 1100 ms leaves a
  // margin of 100 ms.
  QTest::qWait(1100);  // the text is written a second after the last key
  {
    // The lock has a block of its own, so the input sent afterwards is handled without the test
    // holding it.
    const ZuEngineLock lock;
    EXPECT_EQ(ZuPDFAnnotationHelper::contents(notes.first()), QStringLiteral("Hell"));
  }
  // Six key presses, five letters and a Backspace, make one entry.
  EXPECT_EQ(tab.historySize(), history + 1);

  const FS_RECTF before = popup->rect();
  const QRect frame = popup->frame();
  // A point 5 pixels inside the bottom-right corner, where the frame is taken hold of for
  // resizing.
  const QPoint corner = frame.topLeft() + QPoint(frame.width() - 5, frame.height() - 5);
  tab.drag(corner, corner + QPoint(40, 30));
  const FS_RECTF after = popup->rect();
  // Compares sizes, not edges. With y growing upwards the height is top minus bottom, and dragging
  // 30 pixels down makes it 30 larger.
  EXPECT_NEAR((after.right - after.left) - (before.right - before.left), 40, 1);
  EXPECT_NEAR((after.top - after.bottom) - (before.top - before.bottom), 30, 1);
  EXPECT_EQ(tab.historySize(), history + 2) << "the steps of one resize merge";

  popup->updateGeometry(tab.single());
  tab.click(popup->closeBox().center());
  // The list is walked again by parent, so the check does not ask anything of the pop-up that was
  // just closed.
  ZuPDFCommentPopup* closed = nullptr;
  for (ZuPDFCommentPopup* p : tab.popups()->popups(tab.single()))
    if (p->parent() == notes.first())
      closed = p;
  EXPECT_EQ(closed, nullptr) << "closed pop-ups are not shown";
  EXPECT_EQ(tab.historySize(), history + 3);
  tab.view()->undo();
  EXPECT_TRUE(popupOf(tab, notes.first())) << "undo opens it again";
}

TEST(Popups, PagesThatChangeEndTheEditingAndThePopupsFollowThem) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::TextNote);
  tab.click(tab.at(0, {60, 760}));
  const auto notes = tab.annotations(0, FPDF_ANNOT_TEXT);
  ASSERT_EQ(notes.size(), 1);
  ZuPDFCommentPopup* popup = popupOf(tab, notes.first());
  ASSERT_TRUE(popup);
  popup->updateGeometry(tab.single());
  tab.click(popup->editorRect().center());
  ASSERT_TRUE(popup->isEditing());
  ASSERT_EQ(popup->pageIndex(), 0);
  tab.type(QStringLiteral("Note"));
  ASSERT_TRUE(popup->hasPendingText());

  // What a page command does before it changes the pages: the typed text is kept.
  ZuPDFCommentPopupManagerBase* manager = tab.view()->commentPopupManager();
  // Called without waiting for the delay after the last key: the pending text has to be written at
  // once.
  manager->endPopupEditing();
  EXPECT_FALSE(popup->isEditing());
  EXPECT_EQ(tab.popups()->editedPopup(), nullptr);
  {
    const ZuEngineLock lock;
    EXPECT_EQ(ZuPDFAnnotationHelper::contents(notes.first()), QStringLiteral("Note"));
  }
  tab.view()->interactionManager()->clearHovered();
  EXPECT_FALSE(tab.interaction()->hovered());

  // The first page goes behind the second: the note's pop-up is found on its new page.
  ASSERT_TRUE(tab.document()->movePage(0, 2));
  // The page was moved in the document directly, not by a command, so the test itself hands the
  // view the report that makes it follow.
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangePages, ZuReportCategoryPages, {},
                        new ZuPDFPageCountOrOrderChangedReportExtraInfos({0, 1}, -1));
  tab.view()->processChangeReport(&report);
  ZuPDFCommentPopup* moved = popupOf(tab, notes.first());
  ASSERT_TRUE(moved) << "the pop-up is shown on the page the note went to";
  // In a document of two pages the target 2 means behind the last one: with page 0 taken out, the
  // note's page ends up at index 1.
  EXPECT_EQ(moved->pageIndex(), 1);
}

// The notes lie only 10 points apart each way, so their pop-ups open on top of each other.
TEST(Popups, OverlappingPopupsTakeInputTopmostFirst) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::TextNote);
  tab.click(tab.at(0, {60, 760}));
  tab.activateTool(ZuPDFToolId::TextNote);
  tab.click(tab.at(0, {70, 750}));
  const auto notes = tab.annotations(0, FPDF_ANNOT_TEXT);
  ASSERT_EQ(notes.size(), 2);
  ZuPDFCommentPopup* first = popupOf(tab, notes[0]);
  ZuPDFCommentPopup* second = popupOf(tab, notes[1]);
  ASSERT_TRUE(first && second);
  first->updateGeometry(tab.single());
  second->updateGeometry(tab.single());
  // Uses the editors and not the whole frames, so the click would start editing in either pop-up
  // and only the stacking decides.
  const QRect overlap = first->editorRect().intersected(second->editorRect());
  ASSERT_FALSE(overlap.isEmpty());
  tab.click(overlap.center());
  EXPECT_TRUE(second->isEditing()) << "the later one lies on top";
  EXPECT_FALSE(first->isEditing());
  // The edited one is painted last and so takes the next press in the overlap.
  EXPECT_EQ(tab.popups()->popups(tab.single()).last(), second);
  tab.click(tab.at(0, {500, 200}));
  EXPECT_FALSE(second->isEditing()) << "a press elsewhere ends the editing";
}

}  // namespace
