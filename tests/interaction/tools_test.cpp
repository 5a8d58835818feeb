// The tool manager's table and switching, and the road of one edit for every comment tool:
// activation by its command, creation through the single view's input, the record it leaves,
// the switch to the hand tool and a drag of the new comment with its undo.

#include "commands/framework/zupdftoolids.h"
#include "fpdf_doc.h"

#include <gtest/gtest.h>

#include "appcommands/zucommentformattingcommands.h"
#include "appcommands/zudocumentcommands.h"

#include <cmath>

#include "commands/framework/zucommandids.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "interaction/zupdfcommenttools.h"
#include "interaction/zupdfhandtool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "tests/interaction/interaction_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

using interactiontest::Tab;

namespace {

// Records the order of what a tool switch calls.
class LoggingTool : public ZuPDFTool {
 public:
  // The log is borrowed, not owned, so the list has to outlive the tool. The test below declares
  // the list first for that reason. The null second argument means the tool runs without a real
  // view behind it.
  LoggingTool(int p_id, QStringList* p_log) : ZuPDFTool(p_id, nullptr), m_log(p_log) {}
  void activated() override { m_log->append(QStringLiteral("activated %1").arg(id())); }
  void deactivated() override { m_log->append(QStringLiteral("deactivated %1").arg(id())); }

 private:
  QStringList* m_log;
};

// Walks the ids from 0 up to Count and expects a tool object for each, whether or not it does
// anything yet. Id 30 is the gap in the list: it has an object, but isImplemented() is false for
// it. A newly built tool must be added to the expected list.
TEST(ToolManager, EveryIdHasItsToolAndOnlyTheBuiltOnesAct) {
  Tab tab;
  ZuPDFToolManager* tools = tab.tools();
  QList<int> implemented;
  for (int id = 0; id < ZuPDFToolId::Count; ++id) {
    // An assertion rather than an expectation, because the next lines dereference the pointer.
    ASSERT_TRUE(tools->tool(id)) << id;
    EXPECT_EQ(tools->tool(id)->id(), id);
    if (tools->tool(id)->isImplemented())
      implemented.append(id);
  }
  EXPECT_EQ(implemented, (QList<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                     28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
  // An id outside the table gives a null pointer here, so callers of tool() have to check, unlike
  // those of activeTool().
  EXPECT_EQ(tools->tool(-1), nullptr);
  EXPECT_EQ(tools->activeToolId(), ZuPDFToolId::Hand) << "the view starts with the hand";
  EXPECT_TRUE(qobject_cast<ZuPDFCommentToolFormatting*>(tools->toolFormatting(0)));
  EXPECT_TRUE(qobject_cast<ZuPDFTOCHeadlineToolFormatting*>(tools->toolFormatting(1)));
}

// The two lists are declared before the tab because the connected lambdas write to them by
// reference and stay connected as long as the manager lives. Connecting after the tab is built
// keeps its initial activation out of the records.
TEST(ToolManager, SwitchingSignalsInOrderAndUnknownIdsLeaveNoTool) {
  QList<QPair<int, int>> changed;
  QList<int> activated;
  Tab tab;
  ZuPDFToolManager* tools = tab.tools();
  QObject::connect(tools, &ZuPDFToolManagerBase::sActiveToolChanged, [&](int a, int b) {
    changed.append({a, b});
  });
  QObject::connect(tools, &ZuPDFToolManagerBase::sToolActivated,
                   [&](int a) { activated.append(a); });
  struct Case {
    int request;
    QList<QPair<int, int>> changes;
    QList<int> activations;
    int active;
  };
  // The rows form one sequence on one manager: each starts from the tool the row before it left
  // active. For example, {22, -1} in the fourth row holds only because the third row activated 22.
  // Moving or inserting a row changes the expected pairs of the next one.
  const Case cases[] = {
      {0, {}, {0}, 0},            // the active tool again: only the activation signal
      {21, {{0, 21}}, {21}, 21},  // a switch
      {22, {{21, 22}}, {22}, 22},
      {99, {{22, -1}}, {-1}, -1},  // no tool of that id: none active
      {-1, {}, {-1}, -1},          // none again
      {5, {{-1, 5}}, {5}, 5},      // an inactive tool can still be made the active one
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the lists hold just the signals of a single setActiveTool() call.
    changed.clear();
    activated.clear();
    tools->setActiveTool(c.request);
    EXPECT_EQ(changed, c.changes) << c.request;
    EXPECT_EQ(activated, c.activations) << c.request;
    EXPECT_EQ(tools->activeToolId(), c.active) << c.request;
    // This also holds for the rows that end with id -1: activeTool() still returns an object when
    // no tool is active, so code can call it without a null check.
    EXPECT_TRUE(tools->activeTool());
  }
  // Depends on the last row of the table, which leaves id 5 active. The formatting was never told
  // directly; it has to pick up the change from the manager.
  auto* formatting = qobject_cast<ZuPDFCommentToolFormatting*>(tools->toolFormatting(0));
  EXPECT_EQ(formatting->activeToolId(), ZuPDFToolId::MeasureAngle)
      << "formattings follow the active tool";
}

// setActive() calls the hooks only when the state changes, so the second setActive(true) adds
// nothing and three calls leave two log entries. Attaching or releasing a null view on a tool that
// has none must leave it with none.
TEST(ToolManager, ToolsStaySilentWhenAttachedTwiceOrReleasedFromAnotherView) {
  QStringList log;
  LoggingTool tool(21, &log);
  tool.setActive(true);
  tool.setActive(true);
  tool.setActive(false);
  EXPECT_EQ(log, (QStringList{"activated 21", "deactivated 21"}));
  tool.setSingleView(nullptr);
  tool.releaseSingleView(nullptr);
  EXPECT_EQ(tool.singleView(), nullptr);
}

TEST(CommentTools, PointHelpers) {
  // Shift on a line: the nearest multiple of 45 degrees, same length.
  const QPointF flat = ZuPDFCommentLineTool::snapped45({0, 0}, {10, 1});
  // The end (10, 1) lies about 6 degrees above the axis, so it turns to 0 degrees and keeps its
  // length, the square root of 10² + 1² = 101.
  EXPECT_NEAR(flat.x(), std::sqrt(101.0), 1e-9);
  EXPECT_NEAR(flat.y(), 0, 1e-9);
  // The end (10, 9) lies at about 42 degrees, which is nearer to 45 than to 0, so both coordinates
  // come out equal.
  const QPointF diagonal = ZuPDFCommentLineTool::snapped45({0, 0}, {10, 9});
  EXPECT_NEAR(diagonal.x(), diagonal.y(), 1e-9);
  // Shift on a rectangle: square about the first corner.
  EXPECT_EQ(ZuPDFCommentSquareEllipseTool::squared({0, 0}, {10, -4}), QPointF(4, -4));
  // The shorter side sets the size and each axis keeps its own direction: from (-3, 8) the side is
  // 3, going left in x and up in y. Taking the sign from one axis alone would flip the shape to
  // another quadrant.
  EXPECT_EQ(ZuPDFCommentSquareEllipseTool::squared({0, 0}, {-3, 8}), QPointF(-3, 3));
  // Clicks on one spot merge.
  EXPECT_EQ(ZuPDFCommentPolyTool::mergedVertices({{1, 1}, {1, 1}, {2, 2}, {2, 2}, {1, 1}}).size(),
            3);
  // Only neighbours merge. In the list above, the last (1, 1) stays because (2, 2) lies between it
  // and the first two, which gives 3 points. Here all the points are one spot, so a single vertex
  // is left.
  EXPECT_EQ(ZuPDFCommentPolyTool::mergedVertices({{1, 1}, {1, 1}}).size(), 1);
}

// One rubber step against a stroke of points 10 apart along the x axis; ink width 2.
struct RubberCase {
  // Becomes part of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  QVector<QVector<QPointF>> strokes;
  // The two ends of the path the rubber travels in this step. They may be equal, which is a rubber
  // standing still.
  QPointF from, to;
  double radius;
  bool hit;
  QList<int> sizes;  // point counts of the strokes left
};

class RubberStep : public ::testing::TestWithParam<RubberCase> {};

// Builds a horizontal stroke with both ends included: row(0, 100, 10) has 11 points. The small
// tolerance keeps the last point when repeated adding of the step lands slightly above p_to. The
// step must be positive, or the loop does not end.
QVector<QPointF> row(double p_from, double p_to, double p_step, double p_y = 0) {
  QVector<QPointF> points;
  for (double x = p_from; x <= p_to + 1e-9; x += p_step)
    points.append(QPointF(x, p_y));
  return points;
}

// Converts the points to the engine's float type, runs one rubber step and compares the point
// counts of what is left. The counts are compared in order, so the pieces of a cut stroke must
// stay in its place, ahead of later strokes.
TEST_P(RubberStep, CutsDropsAndKeeps) {
  const RubberCase& c = GetParam();
  QVector<ZuPDFCommentInkTool::Stroke> strokes;
  for (const auto& points : c.strokes) {
    ZuPDFCommentInkTool::Stroke stroke;
    for (const QPointF& p : points)
      stroke.append(FS_POINTF{float(p.x()), float(p.y())});
    strokes.append(stroke);
  }
  bool hit = false;
  const auto result = ZuPDFCommentInkTool::erased(strokes, c.from, c.to, c.radius, 1.0, &hit);
  EXPECT_EQ(hit, c.hit);
  QList<int> sizes;
  for (const auto& stroke : result)
    sizes.append(stroke.size());
  EXPECT_EQ(sizes, c.sizes);
}

// With points 10 apart and a radius of 3, a rubber crossing at x = 50 reaches only that point,
// which leaves 0 to 40 and 60 to 100, five points each. With points 100 apart, a crossing at x =
// 150 reaches no point, yet the segment must still break. In the three-point row this would leave
// 200 on its own, and such a leftover is dropped, whereas a stroke that was a dot from the start
// survives until it is touched.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RubberStep,
    ::testing::Values(
        RubberCase{"through_the_middle", {row(0, 100, 10)}, {50, -20}, {50, 20}, 3, true, {5, 5}},
        RubberCase{"at_one_end", {row(0, 100, 10)}, {0, -20}, {0, 20}, 3, true, {10}},
        RubberCase{"along_all_of_it", {row(0, 100, 10)}, {-5, 0}, {105, 0}, 3, true, {}},
        RubberCase{"far_away", {row(0, 100, 10)}, {0, 50}, {0, 50}, 3, false, {11}},
        // Across a segment between two points farther apart than the rubber: cut, both stay.
        RubberCase{"long_segment_cut", {row(0, 300, 100)}, {150, -20}, {150, 20}, 3, true, {2, 2}},
        RubberCase{"long_segment_cut_leaves_no_dot",
                   {row(0, 200, 100)},
                   {150, -20},
                   {150, 20},
                   3,
                   true,
                   {2}},
        // A dot (one-point stroke) the rubber never touches stays, beside a touched stroke too.
        RubberCase{"untouched_dot", {{QPointF(300, 300)}}, {0, 0}, {10, 0}, 3, false, {1}},
        RubberCase{"untouched_dot_beside_a_cut",
                   {row(0, 100, 10), {QPointF(300, 300)}},
                   {50, -20},
                   {50, 20},
                   3,
                   true,
                   {5, 5, 1}},
        RubberCase{"dot_rubbed_out", {{QPointF(300, 300)}}, {300, 295}, {300, 305}, 3, true, {}}),
    [](const testing::TestParamInfo<RubberCase>& p_info) {
      return std::string(p_info.param.name);
    });

// ---- The road of one edit ----

struct ToolCase {
  const char* name;
  // Kept apart from the subtype because one subtype can serve two tools: line and arrow both make
  // an FPDF_ANNOT_LINE.
  int tool;
  int subtype;
  // The gesture in PDF points of page 0, then a point on the new comment to grab it by.
  std::function<void(Tab&)> gesture;
  // Must lie on something visible of the new comment, since the outlined shapes are grabbed by
  // their stroke here and not by their middle. It has to be worked out again whenever the gesture
  // changes.
  QPointF grab;
  int created;  // annotations the tool makes (the note brings its pop-up)
};

// Takes page points and converts them to widget points, so the cases do not depend on zoom or
// scroll position.
void dragBetween(Tab& p_tab, QPointF p_a, QPointF p_b) {
  p_tab.drag(p_tab.at(0, p_a), p_tab.at(0, p_b));
}

// The list is a static inside the function, so it is built on the first call and is ready whenever
// the test registration asks for it, regardless of the order in which globals are initialised.
const std::vector<ToolCase>& toolCases() {
  static const std::vector<ToolCase> cases = {
      {"line",
       23,
       FPDF_ANNOT_LINE,
       [](Tab& t) {
         // The grab point is the middle of this line: (100 + 300) / 2 = 200 and (700 + 650) / 2 =
         // 675.
         dragBetween(t, {100, 700}, {300, 650});
       },
       {200, 675},
       1},
      {"arrow",
       24,
       FPDF_ANNOT_LINE,
       [](Tab& t) {
         dragBetween(t, {100, 600}, {300, 600});
       },
       {200, 600},
       1},
      {"rectangle",
       25,
       FPDF_ANNOT_SQUARE,
       [](Tab& t) {
         dragBetween(t, {100, 700}, {250, 600});
       },
       {100, 670},
       1},
      {"ellipse",
       26,
       FPDF_ANNOT_CIRCLE,
       [](Tab& t) {
         // The ellipse has its centre at (175, 650) and radii of 75 and 50. At x = 150 the upper
         // edge is at 650 + 50 · √(1 − (25/75)²) ≈ 697.1, which is the grab point. A corner of the
         // dragged box would miss the curve.
         dragBetween(t, {100, 700}, {250, 600});
       },
       {150, 697.1},
       1},
      {"polygon",
       27,
       FPDF_ANNOT_POLYGON,
       [](Tab& t) {
         // Each click adds a vertex, and the move without a button is the hover between clicks.
         // Escape completes the polygon rather than discarding it, as the test expects the
         // annotation to exist afterwards.
         t.click(t.at(0, {100, 700}));
         t.click(t.at(0, {250, 700}));
         t.move(t.at(0, {200, 600}), Qt::NoButton);
         t.click(t.at(0, {200, 600}));
         t.key(Qt::Key_Escape);
       },
       {175, 700},
       1},
      {"polyline",
       28,
       FPDF_ANNOT_POLYLINE,
       [](Tab& t) {
         t.click(t.at(0, {100, 700}));
         t.move(t.at(0, {250, 650}), Qt::NoButton);
         t.click(t.at(0, {250, 650}));
         // A right click is the other way to finish a multi-click shape. It falls on the last
         // vertex and must not add a further one of its own.
         t.press(t.at(0, {250, 650}), Qt::NoModifier, Qt::RightButton);
         t.release(t.at(0, {250, 650}), Qt::RightButton);
       },
       {175, 675},
       1},
      {"note",
       29,
       FPDF_ANNOT_TEXT,
       [](Tab& t) {
         t.click(t.at(0, {100, 700}));
       },
       {110, 690},
       2},
  };
  return cases;
}

class RoadOfOneEdit : public ::testing::TestWithParam<ToolCase> {};

// The stages build on each other: the drag sends no tool activation of its own, so it works only
// if creation has switched to the hand, and the undo steps at the end rely on exactly two entries,
// the creation and the move.
TEST_P(RoadOfOneEdit, CreatesRecordsReportsSwitchesAndMovesWithUndo) {
  const ToolCase& c = GetParam();
  Tab tab;
  tab.activateTool(c.tool);
  ASSERT_EQ(tab.tools()->activeToolId(), c.tool);
  const int before = tab.historySize();
  // Counted over all subtypes, so that side products such as the note's pop-up show up in the
  // comparison after the gesture.
  const int allBefore = tab.annotations(0).size();
  c.gesture(tab);

  const QList<FPDF_ZU_ANNOTATION> made = tab.annotations(0, c.subtype);
  // The test has to stop here on failure, because first() must not be called on an empty list.
  ASSERT_EQ(made.size(), 1);
  FPDF_ZU_ANNOTATION annotation = made.first();
  EXPECT_EQ(tab.annotations(0).size(), allBefore + c.created);
  const auto* formatting = tab.tools()->commentToolFormatting();
  // An automatic colour: the default colour of the tool's subtype.
  EXPECT_EQ(interactiontest::strokeColorOf(annotation).name(),
            ZuPDFCommentToolFormatting::defaultColorForTool(c.tool).name());
  // The colours are compared by name(), which holds only red, green and blue, so a difference in
  // alpha does not matter.
  EXPECT_EQ(formatting->values().strokeColor.name(),
            ZuPDFCommentToolFormatting::defaultColorForTool(c.tool).name());
  // The note is left out, as it is an icon without an outline of the set width. The block limits
  // the engine lock to this one direct read.
  if (c.subtype != FPDF_ANNOT_TEXT) {
    const ZuEngineLock lock;
    EXPECT_FLOAT_EQ(FPDFAnnotDict_GetBorderWidth(annotation), formatting->values().strokeWidth);
  }
  EXPECT_GE(interactiontest::idOf(annotation), 0) << "marked";
  // Kept for the comparison after the undo, which must bring back this exact content and not
  // merely a similar drawing.
  const QString appearance = interactiontest::appearanceOf(annotation);
  EXPECT_FALSE(appearance.isEmpty()) << "generated appearance";
  EXPECT_EQ(tab.historySize(), before + 1) << "one undo entry";
  EXPECT_EQ(tab.reports().count(ZuReportChangeNew), 1) << "one creation report";
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::Hand) << "back to the hand";
  EXPECT_EQ(tab.currentAnnotation(), annotation) << "the new comment is the current one";
  EXPECT_TRUE(tab.document()->isModified());

  // Drag it with the hand tool.
  const FS_RECTF rect = interactiontest::rectOf(annotation);
  const int beforeMove = tab.historySize();
  // PDF y grows upwards, so -30 moves the comment down. The drag goes through whole widget pixels,
  // which is why the checks below allow 1.5 points of difference.
  tab.drag(tab.at(0, c.grab), tab.at(0, c.grab + QPointF(40, -30)));
  const FS_RECTF movedRect = interactiontest::rectOf(annotation);
  EXPECT_NEAR(movedRect.left - rect.left, 40, 1.5);
  EXPECT_NEAR(movedRect.top - rect.top, -30, 1.5);
  // Makes sure the current entry examined next is the move and not the earlier creation.
  ASSERT_EQ(tab.historySize(), beforeMove + 1);
  ZuUndoRedoHistoryEntry* entry = tab.view()->currentUndoRedoCmd();
  ASSERT_EQ(entry->commands().size(), 1);
  auto* transform = dynamic_cast<ZuPDFAnnotationsTransformUndoRedoCmd*>(entry->commands().first());
  ASSERT_TRUE(transform) << "one transform command";
  // One record: the drag moved just the one comment and took nothing else along.
  EXPECT_EQ(transform->recordCount(), 1);
  const QString movedAppearance = interactiontest::appearanceOf(annotation);
  {
    // Regenerated: a fresh generation from the moved geometry gives the same stream.
    const ZuEngineLock lock;
    ZuPDFAnnotationHelper::regenerateAppearance(tab.handle(), annotation, true);
  }
  EXPECT_EQ(interactiontest::appearanceOf(annotation), movedAppearance);

  tab.view()->undo();
  // Looked up again instead of reusing the earlier handle, so the check does not depend on undo
  // keeping the same object. value(0) gives null for an empty list, which the assertion then
  // catches.
  FPDF_ZU_ANNOTATION back = tab.annotations(0, c.subtype).value(0);
  ASSERT_TRUE(back);
  EXPECT_TRUE(interactiontest::sameRect(interactiontest::rectOf(back), rect));
  EXPECT_EQ(interactiontest::appearanceOf(back), appearance) << "appearance bytes put back";
  tab.view()->undo();
  EXPECT_TRUE(tab.annotations(0, c.subtype).isEmpty()) << "undoing the creation removes it";
  // One redo replays the creation only; the move remains undone.
  tab.view()->redo();
  EXPECT_EQ(tab.annotations(0, c.subtype).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(EachCommentTool,
                         RoadOfOneEdit,
                         ::testing::ValuesIn(toolCases()),
                         [](const testing::TestParamInfo<ToolCase>& p_info) {
                           return std::string(p_info.param.name);
                         });

struct NoCreation {
  const char* name;
  int tool;
  std::function<void(Tab&)> gesture;
};

class NothingMade : public ::testing::TestWithParam<NoCreation> {};

// The reverse of the test above: a gesture that yields no usable shape must leave no annotation,
// undo entry or change report, and must not switch to the hand, so the user can try again straight
// away.
TEST_P(NothingMade, LeavesTheToolActiveAndTheHistoryAlone) {
  Tab tab;
  tab.activateTool(GetParam().tool);
  GetParam().gesture(tab);
  EXPECT_TRUE(tab.annotations(0).isEmpty());
  EXPECT_EQ(tab.historySize(), 0);
  EXPECT_EQ(tab.reports().kinds, QList<int>{});
  EXPECT_EQ(tab.tools()->activeToolId(), GetParam().tool);
}

INSTANTIATE_TEST_SUITE_P(Gestures,
                         NothingMade,
                         ::testing::Values(NoCreation{"line_click", 23,
                                                      [](Tab& tab) {
                                                        // Press and release on the same point give a line of
                                                        // no length.
                                                        tab.click(tab.at(0, {100, 700}));
                                                      }},
                                           NoCreation{"rectangle_click", 25,
                                                      [](Tab& tab) {
                                                        tab.click(tab.at(0, {100, 700}));
                                                      }},
                                           NoCreation{"polyline_one_spot", 28,
                                                      [](Tab& tab) {
                                                        // Both clicks merge into a single vertex, as in the
                                                        // point helper test, and Escape then finds too few
                                                        // points for a line. The tool still stays active.
                                                        tab.click(tab.at(0, {100, 700}));
                                                        tab.click(tab.at(0, {100, 700}));
                                                        tab.key(Qt::Key_Escape);
                                                      }},
                                           NoCreation{"outside_page", 25,
                                                      [](Tab& tab) {
                                                        // These are raw widget pixels, not page points
                                                        // passed through at(). They lie in the corner of the
                                                        // view, off the page, so the press has no page to
                                                        // start on.
                                                        tab.drag(QPoint(2, 2), QPoint(6, 6));
                                                      }}),
                         [](const testing::TestParamInfo<NoCreation>& p_info) {
                           return std::string(p_info.param.name);
                         });

TEST(CommentTools, DragsStayOnTheirPage) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::Line);
  // From inside the page to far beyond its left edge: the end stops on the edge.
  tab.drag(tab.at(0, {100, 700}), tab.at(0, {-300, 700}));
  const auto lines = tab.annotations(0, FPDF_ANNOT_LINE);
  ASSERT_EQ(lines.size(), 1);
  // Held to the end of the test for the direct engine call. As it is declared after the tab, it is
  // released before the tab is torn down.
  const ZuEngineLock lock;
  FS_POINTF start{}, end{};
  FPDFAnnotDict_GetLine(lines.first(), &start, &end);
  EXPECT_NEAR(end.x, 0, 0.5);
  EXPECT_NEAR(start.x, 100, 1);
}

TEST(CommentTools, InvisibleOutlineStillDrawsAFilledRectangle) {
  Tab tab;
  ZuPDFCommentToolFormatting* formatting = tab.tools()->commentToolFormatting();
  tab.activateTool(ZuPDFToolId::Rectangle);
  // This is a copy: changes take effect only when it is handed back through setValues().
  auto values = formatting->values();
  values.opacity = 0;
  values.fillColorType = 4;
  values.fillColor = QColor(0, 200, 0);
  formatting->setValues(values);
  tab.drag(tab.at(0, {100, 700}), tab.at(0, {200, 600}));
  EXPECT_EQ(tab.annotations(0, FPDF_ANNOT_SQUARE).size(), 1);
  // With the fill gone too, the press is ignored.
  tab.activateTool(ZuPDFToolId::Rectangle);
  // Read again so that only the fill opacity changes. The outline opacity is still 0 from the
  // first half, which leaves nothing to draw.
  values = formatting->values();
  values.fillOpacity = 0;
  formatting->setValues(values);
  tab.drag(tab.at(0, {300, 700}), tab.at(0, {400, 600}));
  EXPECT_EQ(tab.annotations(0, FPDF_ANNOT_SQUARE).size(), 1);
  // The hand would be active if a second rectangle had been made.
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::Rectangle);
}

TEST(CommentTools, NoteAtThePageCornerMovesInside) {
  Tab tab;
  tab.activateTool(ZuPDFToolId::TextNote);
  // The page is 612 points wide and the icon 20, so an icon starting at 611 would reach 631. It is
  // shifted left to span 592 to 612 instead.
  tab.click(tab.at(0, {611, 300}));
  const auto notes = tab.annotations(0, FPDF_ANNOT_TEXT);
  ASSERT_EQ(notes.size(), 1);
  const FS_RECTF r = interactiontest::rectOf(notes.first());
  // The smaller and larger values are picked explicitly, so the check does not rely on how the
  // rectangle orders its sides.
  EXPECT_LE(qMax(r.left, r.right), 612.5);
  EXPECT_NEAR(qMin(r.left, r.right), 592, 1);
}

TEST(CommentTools, WithoutUndoRecordingTheEditStillHappens) {
  Tab tab;
  // Set before the drag, since it is the finished gesture that would record an entry.
  ZuPDFViewServices::settings()->setValue(QStringLiteral("undo_redo/disabled"), true);
  tab.activateTool(ZuPDFToolId::Ellipse);
  tab.drag(tab.at(0, {100, 700}), tab.at(0, {200, 600}));
  EXPECT_EQ(tab.annotations(0, FPDF_ANNOT_CIRCLE).size(), 1);
  EXPECT_EQ(tab.historySize(), 0);
  EXPECT_EQ(tab.tools()->activeToolId(), ZuPDFToolId::Hand);
  // The change report does not hang on the undo entry: it must arrive even when the history stays
  // empty.
  EXPECT_EQ(tab.reports().count(ZuReportChangeNew), 1);
}

}  // namespace

// The comment formatting commands reach the active tool's formatting, and with the hand tool
// the selected comments, each change in one undo entry.
TEST(CommentTools, FormattingCommandsChangeTheToolAndThenTheSelection) {
  // The commands are run by id through the view's manager below, so they are installed before the
  // tab is created.
  ZuDocumentCommands::install();
  Tab tab;
  tab.activateTool(ZuPDFToolId::Rectangle);
  ZuCommentStrokeColorCommand::Arguments blue;
  blue.color = QColor(0, 0, 255);
  ASSERT_EQ(tab.view()->commandManager()->executeCommand(ZuCommandIds::CommentStrokeColor, &blue),
            0);
  // With a drawing tool active the command changes the stored values, which the next drag then
  // uses for the new square.
  EXPECT_EQ(tab.tools()->commentToolFormatting()->values().strokeColor, QColor(0, 0, 255));
  tab.drag(tab.at(0, {100, 700}), tab.at(0, {200, 600}));
  const auto squares = tab.annotations(0, FPDF_ANNOT_SQUARE);
  ASSERT_EQ(squares.size(), 1);
  EXPECT_EQ(interactiontest::strokeColorOf(squares.first()), QColor(0, 0, 255));

  // The hand tool is active again with the new square selected: red goes to the square.
  ASSERT_EQ(tab.selectedAnnotations().size(), 1);
  // Taken after the square was created, so the difference counts the recolouring alone.
  const int before = tab.historySize();
  ZuCommentStrokeColorCommand::Arguments red;
  red.color = QColor(255, 0, 0);
  ASSERT_EQ(tab.view()->commandManager()->executeCommand(ZuCommandIds::CommentStrokeColor, &red),
            0);
  // The handle from before the command is used on purpose: the colour changes on the existing
  // annotation.
  EXPECT_EQ(interactiontest::strokeColorOf(squares.first()), QColor(255, 0, 0));
  EXPECT_EQ(tab.historySize(), before + 1);
  EXPECT_EQ(tab.tools()->commentToolFormatting()->values().strokeColor, QColor(0, 0, 255))
      << "the tools keep their own colour";
}
