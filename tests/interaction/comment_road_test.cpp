// Commenting in the program as a user meets it: the main widget and its document view wired
// by the program's own start-up registration, comments drawn with the mouse, the Style
// controls' actions read and triggered, undo and redo by the keyboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdfinteractable.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "tests/common/enginelock.h"
#include "tests/interaction/roadprogram.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/qpdf/testpdf.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using testengine::locked;

namespace {

namespace Key = ZuCommandDataKey;

using roadtest::settle;

// The program's main window with one document open.
class Program : public roadtest::RoadProgram {
 public:
  // Opens a two-page document, or the given PDF bytes.
  explicit Program(const QByteArray& p_pdf = QByteArray()) {
    // The bytes go to a file in the program's own directory, because the road starts from a path
    // as a user's would. Empty bytes select the generated two-page document. If the file can't be
    // opened nothing is written and start still runs, so each test asserts ready() before it uses
    // the program.
    const QString pdf = m_dir.filePath(QStringLiteral("comments.pdf"));
    if (p_pdf.isEmpty()) {
      writeTestPdf(pdf, 2);
    } else {
      QFile file(pdf);
      if (file.open(QIODevice::WriteOnly))
        file.write(p_pdf);
    }
    start(pdf, Fonts::NotStarted);
  }

  FPDF_DOCUMENT handle() const { return view()->pdfDocument()->handle(); }

  // The action of a Style control of the ribbon for the command.
  ZuCommandAction* ribbonAction(int p_id) const {
    // Both conditions are needed: the id picks the command, and the manager picks the action wired
    // to this main widget's command manager. The first match in the window's tree wins. Without a
    // match the result is null, which callers must test before using it.
    for (ZuCommandAction* action : m_window->findChildren<ZuCommandAction*>())
      if (action->commandId() == p_id && action->manager() == m_main->commandManager())
        return action;
    return nullptr;
  }
  // Sets the control's value as the ribbon item does and triggers it.
  void trigger(int p_id, const QVariantHash& p_data) {
    // ASSERT_TRUE leaves only this function, not the test that called it. A missing control is
    // recorded as a fatal failure, yet the caller runs on with its next line.
    ZuCommandAction* action = ribbonAction(p_id);
    ASSERT_TRUE(action) << p_id;
    // The data must be in place before the trigger, since triggering is what carries out the
    // command with it. The events are then processed so that later reads of the document and the
    // controls see the result.
    action->setCustomData(p_data);
    action->trigger();
    QCoreApplication::processEvents();
  }
  // Activates a tool through its action when there is an enabled one, as a user's click would.
  // Otherwise it runs the same command directly with the argument true, so a tool without a usable
  // action can be tested too. Nothing is returned: a test that depends on the switch has to check
  // activeToolId().
  void activateTool(int p_tool) {
    ZuCommandAction* action = ribbonAction(ZuCommandIds::activateTool(p_tool));
    if (action && action->isEnabled()) {
      action->trigger();
    } else {
      ZuActivateToolCommand::Arguments on(true);
      m_main->commandManager()->executeCommand(ZuCommandIds::activateTool(p_tool), &on);
    }
    QCoreApplication::processEvents();
  }

  // Sends one mouse event straight to the document view and returns when it has been handled.
  // p_pos is in the view's own pixels. p_button is the button that changed and p_buttons are those
  // held afterwards: a press has the left button in both, a held move only in p_buttons, a release
  // only in p_button.
  void mouse(QEvent::Type p_type,
             const QPoint& p_pos,
             Qt::MouseButton p_button,
             Qt::MouseButtons p_buttons,
             Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    QMouseEvent event(p_type, p_pos, single()->mapToGlobal(p_pos), p_button, p_buttons,
                      p_modifiers);
    QCoreApplication::sendEvent(single(), &event);
  }
  void press(const QPoint& p) {
    // A press on the page gives it the keyboard, as a user's click does.
    QApplication::setActiveWindow(m_window.get());
    // Focus is requested only when the view lacks it. The keyboard steps that follow a click, such
    // as Escape or Ctrl+Z, rely on the view having received it.
    if (!single()->hasFocus())
      single()->setFocus(Qt::MouseFocusReason);
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  }
  void moveHeld(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, m);
  }
  void hover(const QPoint& p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
  void release(const QPoint& p) {
    mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }
  // Takes a point in page coordinates, with y growing upwards, and at() turns it into a view
  // pixel. The move without buttons comes first, so the view has seen the pointer at the spot
  // before the press arrives.
  void click(const QPointF& p) {
    hover(at(p));
    press(at(p));
    release(at(p));
  }
  // Presses at the first point, visits each point in turn and releases at the last. Each point
  // gets four identical moves, the first one included, so two points give eight moves. The
  // modifiers go with the moves only; press and release carry none. The list must not be empty, as
  // first() and last() need an element.
  void drag(const QList<QPointF>& p_points, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    hover(at(p_points.first()));
    press(at(p_points.first()));
    for (const QPointF& p : p_points)
      for (int step = 1; step <= 4; ++step)
        moveHeld(at(p), p_modifiers);
    release(at(p_points.last()));
  }
  // Follows the order in which Qt delivers a double click: press, release, double-click event,
  // release. The double-click event takes the place of a second press.
  void doubleClick(const QPointF& p) {
    click(p);
    mouse(QEvent::MouseButtonDblClick, at(p), Qt::LeftButton, Qt::LeftButton);
    release(at(p));
  }

  // Lists the comments of the first page in the order of their index there, which the rubber test
  // relies on to tell its inks apart. A negative subtype takes them all, and null entries are left
  // out. The handles are raw, so tests call this again after an undo or redo instead of keeping
  // old ones.
  QList<FPDF_ZU_ANNOTATION> annotations(int p_subtype = -1) const {
    const ZuEngineLock lock;
    QList<FPDF_ZU_ANNOTATION> list;
    for (int i = 0; i < locked([&] { return FPDFDoc_GetPageAnnotCount(handle(), 0); }); ++i) {
      FPDF_ZU_ANNOTATION a = locked([&] { return FPDFDoc_GetPageAnnot(handle(), 0, i); });
      if (a && (p_subtype < 0 || locked([&] { return FPDFAnnotDict_GetSubtype(a); }) == p_subtype))
        list.append(a);
    }
    return list;
  }
  // The cast gives null both when nothing is selected and when the selected thing is not a
  // comment, so a null result covers the two cases alike.
  FPDF_ZU_ANNOTATION current() const {
    auto* comment = qobject_cast<ZuPDFCommentInteractable*>(interaction()->current().data());
    return comment ? comment->annotation() : nullptr;
  }
};

// ---- Readers of one comment, under the engine lock ----

struct Look {
  // The colours mean something only together with their flags: read fill after checking hasFill,
  // and stroke after hasStroke. The other defaults stand for entries that are not read: opacity 1,
  // no dashes, line ends 0 and an empty icon name.
  bool hasStroke = false;
  QColor stroke;
  bool hasFill = false;
  QColor fill;
  double opacity = 1.0;
  double width = 0;
  QVector<float> dashes;
  int lineStart = 0, lineEnd = 0;
  QString icon;
};

// Collects what the Style controls can change into one value, so that a look taken before a change
// can be compared after the comment has been altered. The colour variables serve both the stroke
// and the fill call, which is why the two flags are kept beside the colours.
Look lookOf(FPDF_ZU_ANNOTATION p_annotation) {
  const ZuEngineLock lock;
  Look look;
  unsigned r = 0, g = 0, b = 0, a = 0;
  look.hasStroke = locked([&] { return FPDFAnnotDict_GetColor(p_annotation, 0, &r, &g, &b, &a); });
  look.stroke = QColor(int(r), int(g), int(b));
  look.hasFill = locked([&] { return FPDFAnnotDict_GetColor(p_annotation, 1, &r, &g, &b, &a); });
  look.fill = QColor(int(r), int(g), int(b));
  unsigned alpha = 255;
  // Opacity is held in whole steps from 0 to 255. A requested 0.5 can therefore only come back as
  // 127/255 = 0.498 or 128/255 = 0.502, and comparisons with a requested value need a tolerance.
  if (locked([&] { return FPDFAnnotDict_GetOpacity(p_annotation, &alpha); }))
    look.opacity = alpha / 255.0;
  look.width = locked([&] { return FPDFAnnotDict_GetBorderWidth(p_annotation); });
  if (locked([&] { return FPDFAnnotDict_IsBorderDashed(p_annotation); })) {
    // The vector is given its size before its data pointer is handed over, because the reader
    // fills existing elements and does not grow the vector.
    look.dashes.resize(locked([&] { return FPDFAnnotDict_GetBorderDashCount(p_annotation); }));
    locked([&] { return FPDFAnnotDict_GetBorderDashes(p_annotation, look.dashes.data()); });
  }
  // Lines and polylines have separate readers for their ends. For other subtypes neither is called
  // and both ends stay 0.
  const int subtype = locked([&] { return FPDFAnnotDict_GetSubtype(p_annotation); });
  if (subtype == FPDF_ANNOT_LINE)
    locked(
        [&] { return FPDFAnnotDict_GetLineEndings(p_annotation, &look.lineStart, &look.lineEnd); });
  else if (subtype == FPDF_ANNOT_POLYLINE)
    locked([&] {
      return FPDFAnnotDict_GetPolyLineEndings(p_annotation, &look.lineStart, &look.lineEnd);
    });
  char name[64] = {};
  if (locked([&] { return FPDFAnnotDict_GetIcon(p_annotation, name, sizeof name); }) > 0)
    look.icon = QString::fromLatin1(name);
  return look;
}

// ---- The Style controls against each kind of comment ----

// Which controls a comment of the kind takes.
enum Control : int {
  // Each value is a bit of its own, so a kind's controls can be joined into one number and tested
  // with &. For example 1 + 4 + 8 = 13 means stroke colour, opacity and width, and 13 & 2 is 0, so
  // no fill colour.
  StrokeColor = 1,
  FillColor = 2,
  Opacity = 4,
  Width = 8,
  Dash = 16,
  LineEnds = 32,
  Icon = 64,
};

// One row of the test: which tool draws the comment, what subtype must come out and which controls
// apply to it. The draw function must leave the new comment selected and the hand tool active,
// because the test asserts both right after calling it.
struct Kind {
  const char* name;
  int tool;
  int subtype;
  int controls;
  std::function<void(Program&)> draw;
};

std::vector<Kind> kinds() {
  // The five bits add up to 31. The line, arrow and polyline rows add LineEnds for 63, ink has 13,
  // and the note has 1 + 4 + 64 = 69.
  const int shape = StrokeColor | FillColor | Opacity | Width | Dash;
  return {
      {"rectangle", 25, FPDF_ANNOT_SQUARE, shape,
       [](Program& p) {
         p.drag({{100, 700}, {220, 620}});
       }},
      {"ellipse", 26, FPDF_ANNOT_CIRCLE, shape,
       [](Program& p) {
         p.drag({{100, 700}, {220, 620}});
       }},
      {"line", 23, FPDF_ANNOT_LINE, shape | LineEnds,
       [](Program& p) {
         p.drag({{100, 700}, {220, 640}});
       }},
      {"arrow", 24, FPDF_ANNOT_LINE, shape | LineEnds,
       [](Program& p) {
         p.drag({{100, 700}, {220, 640}});
       }},
      {"polygon", 27, FPDF_ANNOT_POLYGON, shape,
       [](Program& p) {
         // Polygon and polyline are built from separate clicks, one for each corner, with a move
         // in between as a real pointer would make. Nothing in the clicks says which corner is the
         // last, so Escape ends the drawing.
         p.click({100, 700});
         p.hover(p.at({220, 700}));
         p.click({220, 700});
         p.hover(p.at({160, 600}));
         p.click({160, 600});
         p.keys(Qt::Key_Escape);
       }},
      {"polyline", 28, FPDF_ANNOT_POLYLINE, shape | LineEnds,
       [](Program& p) {
         p.click({100, 700});
         p.hover(p.at({220, 650}));
         p.click({220, 650});
         p.keys(Qt::Key_Escape);
       }},
      {"ink", 21, FPDF_ANNOT_INK, StrokeColor | Opacity | Width,
       [](Program& p) {
         // Unlike the other rows, this one switches to the hand tool itself and then clicks (130,
         // 680), a point of the stroke just drawn. That gives the state the test asks for: hand
         // tool active, ink selected.
         p.drag({{100, 700}, {130, 680}, {160, 700}, {190, 680}});
         p.activateTool(ZuPDFToolId::Hand);
         p.click({130, 680});
       }},
      {"note", 29, FPDF_ANNOT_TEXT, StrokeColor | Opacity | Icon,
       [](Program& p) {
         p.click({100, 700});
       }},
  };
}

class StyleControls : public ::testing::TestWithParam<Kind> {};

TEST_P(StyleControls, ShowTheSelectedCommentAndChangeItWithUndoAndBothRedoKeys) {
  const Kind& kind = GetParam();
  Program program;
  ASSERT_TRUE(program.ready());
  program.activateTool(kind.tool);
  // Checked before drawing, because with another tool active the same mouse movements would do
  // something else and the failure would show up far from its cause.
  ASSERT_EQ(program.view()->toolManager()->activeToolId(), kind.tool);
  kind.draw(program);
  ASSERT_EQ(program.view()->toolManager()->activeToolId(), ZuPDFToolId::Hand)
      << "the hand tool comes back";
  FPDF_ZU_ANNOTATION comment = program.current();
  ASSERT_TRUE(comment) << "the new comment is selected";
  {
    const ZuEngineLock lock;
    ASSERT_EQ(locked([&] { return FPDFAnnotDict_GetSubtype(comment); }), kind.subtype);
  }
  const Look look = lookOf(comment);

  // Every control shows the comment's own values, enabled exactly where the comment takes them.
  struct Shown {
    int id;
    int control;
  };
  // Walks over the eight control ids and compares each action's enabled state with the kind's bit.
  // Both line end controls hang on the one LineEnds bit. For ink, 13 & 32 is 0, so both must be
  // disabled; for a line, 63 & 32 is not 0, so both must be enabled.
  for (const Shown& shown : {Shown{ZuCommandIds::CommentStrokeColor, StrokeColor},
                             Shown{ZuCommandIds::CommentFillColor, FillColor},
                             Shown{ZuCommandIds::CommentOpacity, Opacity},
                             Shown{ZuCommandIds::CommentStrokeWidth, Width},
                             Shown{ZuCommandIds::CommentStrokeDashPattern, Dash},
                             Shown{ZuCommandIds::CommentLineStartStyle, LineEnds},
                             Shown{ZuCommandIds::CommentLineEndStyle, LineEnds},
                             Shown{ZuCommandIds::CommentIcon, Icon}}) {
    ZuCommandAction* action = program.ribbonAction(shown.id);
    ASSERT_TRUE(action) << "a Style control for " << shown.id;
    EXPECT_EQ(action->isEnabled(), (kind.controls & shown.control) != 0) << shown.id;
  }
  const QVariantHash strokeData =
      program.ribbonAction(ZuCommandIds::CommentStrokeColor)->customData();
  EXPECT_EQ(strokeData.value(Key::ColorType).toInt(), 4);
  // The colours are compared by name(), which holds red, green and blue but no alpha. Opacity has
  // a control of its own and is checked separately. Stroke colour and opacity need no guard here,
  // since each row of kinds() has both bits.
  EXPECT_EQ(strokeData.value(Key::Color).value<QColor>().name(), look.stroke.name());
  EXPECT_NE(strokeData.value(Key::ColorPossibleTypes).toInt(), 0);
  EXPECT_NEAR(program.ribbonAction(ZuCommandIds::CommentOpacity)
                  ->customData()
                  .value(Key::Opacity)
                  .toDouble(),
              look.opacity, 1e-6);
  if (kind.controls & Width) {
    EXPECT_NEAR(program.ribbonAction(ZuCommandIds::CommentStrokeWidth)
                    ->customData()
                    .value(Key::StrokeWidth)
                    .toDouble(),
                look.width, 1e-6);
  }
  if (kind.controls & FillColor) {
    const QVariantHash fill = program.ribbonAction(ZuCommandIds::CommentFillColor)->customData();
    // A comment with a fill shows type 4 along with its colour; one without shows type 1, and then
    // no colour is compared.
    EXPECT_EQ(fill.value(Key::ColorType).toInt(), look.hasFill ? 4 : 1);
    if (look.hasFill) {
      EXPECT_EQ(fill.value(Key::Color).value<QColor>().name(), look.fill.name());
    }
  }
  if (kind.controls & LineEnds) {
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentLineStartStyle)
                  ->customData()
                  .value(Key::Style)
                  .toInt(),
              look.lineStart);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentLineEndStyle)
                  ->customData()
                  .value(Key::Style)
                  .toInt(),
              look.lineEnd);
  }
  if (kind.controls & Icon) {
    EXPECT_EQ(look.icon, QStringLiteral("Note")) << "a new note carries the note icon's Name";
    EXPECT_EQ(
        program.ribbonAction(ZuCommandIds::CommentIcon)->customData().value(Key::Icon).toInt(), 9);
  }

  // Each control changes the comment in one undo step; undo puts it back; redo by Ctrl+Y,
  // then (after another undo) by Ctrl+Shift+Z.
  struct Change {
    // One change to try: the bit that says whether it applies, the command, the data handed to the
    // control, and a test on the resulting look. The test must be false before the change, because
    // the same function is used after an undo to show that the change is gone.
    int control;
    int id;
    QVariantHash data;
    std::function<bool(const Look&)> applied;
  };
  // The values have to differ from what a newly drawn comment has, or the check after undo would
  // fail. Only the end style of a line is changed; its start style is just shown. The dash text
  // "3|2" must arrive as the two numbers 3 and 2, and icon 2 as the name Comment.
  const std::vector<Change> changes = {
      {StrokeColor,
       ZuCommandIds::CommentStrokeColor,
       {{Key::ColorType, 4}, {Key::Color, QColor(10, 120, 230)}},
       [](const Look& l) { return l.stroke == QColor(10, 120, 230); }},
      {FillColor,
       ZuCommandIds::CommentFillColor,
       {{Key::ColorType, 4}, {Key::Color, QColor(0, 200, 0)}},
       [](const Look& l) { return l.hasFill && l.fill == QColor(0, 200, 0); }},
      {Opacity,
       ZuCommandIds::CommentOpacity,
       {{Key::Opacity, 0.5}},
       [](const Look& l) { return std::abs(l.opacity - 0.5) < 0.01; }},
      {Width,
       ZuCommandIds::CommentStrokeWidth,
       {{Key::StrokeWidth, 5.0}},
       [](const Look& l) { return l.width == 5.0; }},
      {Dash,
       ZuCommandIds::CommentStrokeDashPattern,
       {{Key::Pattern, QStringLiteral("3|2")}},
       [](const Look& l) {
         return l.dashes == QVector<float>({3, 2});
       }},
      {LineEnds,
       ZuCommandIds::CommentLineEndStyle,
       {{Key::Style, 5}},
       [](const Look& l) { return l.lineEnd == 5; }},
      {Icon,
       ZuCommandIds::CommentIcon,
       {{Key::Icon, 2}},
       [](const Look& l) { return l.icon == QLatin1String("Comment"); }},
  };
  for (const Change& change : changes) {
    // Changes the kind has no bit for are passed over. A note, for instance, goes through stroke
    // colour, opacity and icon only.
    if (!(kind.controls & change.control))
      continue;
    SCOPED_TRACE(change.id);
    // The selected comment is asked for anew in each round, because the round before ended with
    // undo and redo. The look and the history size are taken before the trigger, as the reference
    // for undo and for the count of one step.
    comment = program.current();
    ASSERT_TRUE(comment);
    const Look before = lookOf(comment);
    const int entries = program.historySize();
    program.trigger(change.id, change.data);
    ASSERT_TRUE(change.applied(lookOf(comment)));
    EXPECT_EQ(program.historySize(), entries + 1) << "one undo step";
    // The control shows the new value at once.
    if (change.id == ZuCommandIds::CommentStrokeWidth) {
      EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentStrokeWidth)
                    ->customData()
                    .value(Key::StrokeWidth)
                    .toDouble(),
                5.0);
    }

    // What the width, colour and opacity controls publish is the comment's look after every
    // step, not the value last set through them.
    auto controlsShow = [&](const Look& p_look, const char* p_step) {
      // The step's name is added to the messages of failures inside, since the same checks run
      // five times for each change.
      SCOPED_TRACE(p_step);
      if (kind.controls & StrokeColor) {
        const QVariantHash data =
            program.ribbonAction(ZuCommandIds::CommentStrokeColor)->customData();
        EXPECT_EQ(data.value(Key::Color).value<QColor>().name(), p_look.stroke.name());
      }
      if (kind.controls & Opacity) {
        // Half a step of 1/255 is allowed. The control may still hold the 0.5 that was set while
        // the comment holds 127 or 128 steps, and each of these is 0.5/255, about 0.002, away from
        // it.
        EXPECT_NEAR(program.ribbonAction(ZuCommandIds::CommentOpacity)
                        ->customData()
                        .value(Key::Opacity)
                        .toDouble(),
                    p_look.opacity, 0.5 / 255);
      }
      if (kind.controls & Width) {
        EXPECT_NEAR(program.ribbonAction(ZuCommandIds::CommentStrokeWidth)
                        ->customData()
                        .value(Key::StrokeWidth)
                        .toDouble(),
                    p_look.width, 1e-6);
      }
    };
    controlsShow(lookOf(comment), "set");

    program.keys(Qt::Key_Z, Qt::ControlModifier);
    // The comment is looked up again by its subtype, so the check does not depend on the old
    // handle outliving the undo. The document holds a single comment of the kind, so index 0 is
    // the right one. value(0) gives null on an empty list, where first() would not be allowed.
    comment = program.annotations(kind.subtype).value(0);
    ASSERT_TRUE(comment);
    EXPECT_FALSE(change.applied(lookOf(comment))) << "undone";
    EXPECT_EQ(lookOf(comment).stroke, before.stroke);
    controlsShow(before, "undone by Ctrl+Z");
    program.keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(change.applied(lookOf(program.annotations(kind.subtype).value(0))))
        << "Ctrl+Y redoes";
    controlsShow(lookOf(program.annotations(kind.subtype).value(0)), "redone by Ctrl+Y");
    // A second undo is needed before the other shortcut can be tried: after Ctrl+Y there is
    // nothing left to redo.
    program.keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(change.applied(lookOf(program.annotations(kind.subtype).value(0))));
    controlsShow(before, "undone again");
    program.keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(change.applied(lookOf(program.annotations(kind.subtype).value(0))))
        << "Ctrl+Shift+Z redoes";
    controlsShow(lookOf(program.annotations(kind.subtype).value(0)), "redone by Ctrl+Shift+Z");
    // Select it again for the next control: undo and redo went through the hand tool.
    if (!program.current()) {
      // Selects the comment by handing the view a selection report that names it on page 0,
      // without a mouse click. A click would need a different spot for each kind. The next round
      // starts by asserting that a comment is selected, so this has to happen before the loop goes
      // on.
      ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, 0),
                            ZuReportChangeSelection, ZuReportCategoryAnnotation);
      report.addEntity(
          new ZuFPDFZuAnnotationReportEntity(program.annotations(kind.subtype).value(0), 0));
      program.view()->processChangeReport(&report);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachKind,
                         StyleControls,
                         ::testing::ValuesIn(kinds()),
                         [](const testing::TestParamInfo<Kind>& p_info) {
                           // The kind's name becomes the end of the test's name. Such names must
                           // be unique and made of letters, digits and underscores, which a new
                           // row in kinds() has to respect.
                           return std::string(p_info.param.name);
                         });

// ---- The controls with a tool active ----

TEST(StyleControlsOfTools, FollowTheToolTableAndShareTheirValues) {
  Program program;
  ASSERT_TRUE(program.ready());
  struct Row {
    // The flags stand in the order in which the checks below read them: stroke, fill, opacity,
    // width, dash, line ends, icon. Both line end controls are compared with the one lineEnds
    // flag.
    int tool;
    bool stroke, fill, opacity, width, dash, lineEnds, icon;
  };
  // What a tool offers is not the same as what its finished comment offers. With tools 23, 24 and
  // 28 active the line ends are disabled, although the kinds drawn with these tools have them
  // enabled once the comment is selected. Tool 22 offers the width alone and tool 1 nothing.
  for (const Row& row : {Row{21, true, false, true, true, false, false, false},
                         Row{22, false, false, false, true, false, false, false},
                         Row{23, true, true, true, true, true, false, false},
                         Row{24, true, true, true, true, true, false, false},
                         Row{25, true, true, true, true, true, false, false},
                         Row{28, true, true, true, true, true, false, false},
                         Row{29, true, false, true, false, false, false, true},
                         Row{1, false, false, false, false, false, false, false}}) {
    SCOPED_TRACE(row.tool);
    program.activateTool(row.tool);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentStrokeColor)->isEnabled(), row.stroke);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentFillColor)->isEnabled(), row.fill);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentOpacity)->isEnabled(), row.opacity);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentStrokeWidth)->isEnabled(), row.width);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentStrokeDashPattern)->isEnabled(), row.dash);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentLineStartStyle)->isEnabled(), row.lineEnds);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentLineEndStyle)->isEnabled(), row.lineEnds);
    EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentIcon)->isEnabled(), row.icon);
  }
  // The rubber's own width, 5 points until changed.
  program.activateTool(ZuPDFToolId::InkRubber);
  EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentStrokeWidth)
                ->customData()
                .value(Key::StrokeWidth)
                .toDouble(),
            5.0);

  // Automatic colour: each tool's default; an explicit colour carries over to the next tool.
  program.activateTool(ZuPDFToolId::Rectangle);
  QVariantHash stroke = program.ribbonAction(ZuCommandIds::CommentStrokeColor)->customData();
  // Type 2 is the automatic colour, where the control shows the tool's default. The possible types
  // are bits: 7 is 1 + 2 + 4, so none, automatic and an explicit colour can all be chosen here.
  EXPECT_EQ(stroke.value(Key::ColorType).toInt(), 2);
  EXPECT_EQ(stroke.value(Key::Color).value<QColor>().name(),
            ZuPDFCommentToolFormatting::defaultColorForTool(25).name());
  EXPECT_EQ(stroke.value(Key::ColorPossibleTypes).toInt(), 7);
  // The blue is set while the rectangle tool is active and then read with the ellipse tool.
  // Finding type 4 and the same blue there shows that the value is shared and not kept for each
  // tool.
  program.trigger(ZuCommandIds::CommentStrokeColor,
                  {{Key::ColorType, 4}, {Key::Color, QColor(0, 0, 255)}});
  program.activateTool(ZuPDFToolId::Ellipse);
  stroke = program.ribbonAction(ZuCommandIds::CommentStrokeColor)->customData();
  EXPECT_EQ(stroke.value(Key::ColorType).toInt(), 4);
  EXPECT_EQ(stroke.value(Key::Color).value<QColor>(), QColor(0, 0, 255));

  // Stroke "none" with the rectangle tool: a filled rectangle without outline.
  program.activateTool(ZuPDFToolId::Rectangle);
  // Type 1 goes in with a colour beside it, and the type must win: the control has to report 1
  // afterwards. Both values are set before the drag, as the new rectangle takes its look from
  // them.
  program.trigger(ZuCommandIds::CommentStrokeColor,
                  {{Key::ColorType, 1}, {Key::Color, QColor(0, 0, 255)}});
  program.trigger(ZuCommandIds::CommentFillColor,
                  {{Key::ColorType, 4}, {Key::Color, QColor(0, 200, 0)}});
  EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentStrokeColor)
                ->customData()
                .value(Key::ColorType)
                .toInt(),
            1);
  program.drag({{100, 700}, {200, 600}});
  const auto squares = program.annotations(FPDF_ANNOT_SQUARE);
  // Asserted and not merely expected, because first() on the next line needs an element.
  ASSERT_EQ(squares.size(), 1);
  EXPECT_TRUE(lookOf(squares.first()).hasFill);
  // The selected square shows stroke type none.
  EXPECT_EQ(program.ribbonAction(ZuCommandIds::CommentStrokeColor)
                ->customData()
                .value(Key::ColorType)
                .toInt(),
            1);
}

// ---- The rubber ----

FPDF_ZU_ANNOTATION makeInk(Program& p_program, const QList<QVector<QPointF>>& p_strokes) {
  // Puts an ink straight into the first page without tool or mouse, which allows shapes a drag
  // could not give exactly, such as a stroke of one point. The view is not told about it, so the
  // caller has to update the views before using the mouse on it.
  const ZuEngineLock lock;
  FPDF_ZU_ANNOTATION ink = ZuPDFAnnotationHelper::createInk(
      p_program.handle(), 0, QUuid::createUuid(), QStringLiteral("Tester"),
      QDateTime::currentDateTime(), QColor(255, 0, 0), 2.0);
  for (const auto& points : p_strokes) {
    QVector<FS_POINTF> stroke;
    for (const QPointF& p : points)
      stroke.append(FS_POINTF{float(p.x()), float(p.y())});
    locked([&] { return FPDFAnnotDict_AddInkStroke(ink, stroke.constData(), stroke.size()); });
  }
  // The order matters: the rectangle is computed from the strokes, so they must be complete by
  // now, and the appearance is made last, from the finished strokes and rectangle.
  locked([&] { return FPDFAnnotDict_UpdateInkRect(ink); });
  ZuPDFAnnotationHelper::regenerateAppearance(p_program.handle(), ink, false);
  return ink;
}

// Gives the number of points of each stroke, in order. This is enough to see a cut: one stroke of
// four points cut in its middle segment turns from {4} into {2, 2}.
QList<int> strokeSizes(FPDF_ZU_ANNOTATION p_ink) {
  const ZuEngineLock lock;
  QList<int> sizes;
  for (int i = 0; i < locked([&] { return FPDFAnnotDict_GetInkStrokeCount(p_ink); }); ++i)
    sizes.append(locked([&] { return FPDFAnnotDict_GetInkStrokePointCount(p_ink, i); }));
  return sizes;
}

TEST(Rubber, ErasesWhileDraggingCutsLongSegmentsAndKeepsWhatItNeverTouched) {
  Program program;
  ASSERT_TRUE(program.ready());
  // The three inks are made in the order dot, long, dense, and the later indexes 0, 1 and 2 rely
  // on it.
  FPDF_ZU_ANNOTATION dot = makeInk(program, {{QPointF(400, 500)}});
  FPDF_ZU_ANNOTATION longOne =
      makeInk(program, {{{100, 500}, {200, 500}, {300, 500}, {400, 500.5}}});
  Q_UNUSED(longOne);
  FPDF_ZU_ANNOTATION dense = makeInk(program, {[] {
                                       QVector<QPointF> points;
                                       // Runs from 100 to 300 in steps of 5, which makes 200 / 5 +
                                       // 1 = 41 points. That is the count expected again after the
                                       // undo.
                                       for (int x = 100; x <= 300; x += 5)
                                         points.append(QPointF(x, 700));
                                       return points;
                                     }()});
  program.view()->updateViews(true, true);
  program.activateTool(ZuPDFToolId::InkRubber);
  const int entries = program.historySize();

  // Pressed and moving across the dense stroke: cut before the release.
  program.hover(program.at({200, 720}));
  // The press lies 20 points above the dense stroke at y 700, well beyond a rubber of width 5, so
  // it is the movement that erases. The moves go down by 2 points at a time, less than the
  // rubber's width, and x 200 runs through one of the stroke's points.
  program.press(program.at({200, 720}));
  for (int y = 718; y >= 680; y -= 2)
    program.moveHeld(program.at({200, double(y)}));
  EXPECT_EQ(strokeSizes(dense).size(), 2) << "erased while dragging";
  // On across the long segment between 200 and 300, far from both points.
  for (int y = 680; y >= 480; y -= 2)
    program.moveHeld(program.at({250, double(y)}));
  // The way from x 200 to x 250 was made at y 680, below the dense stroke and above the long one.
  // The button stays down for both crossings, so they count as one rubber stroke and must give one
  // undo step.
  program.release(program.at({250, 480}));
  EXPECT_EQ(program.historySize(), entries + 1) << "one undo step for the rubber stroke";

  QList<FPDF_ZU_ANNOTATION> inks = program.annotations(FPDF_ANNOT_INK);
  ASSERT_EQ(inks.size(), 3) << "nothing emptied";
  EXPECT_EQ(strokeSizes(dot), QList<int>{1}) << "the untouched one-point ink stays";
  // The long ink has points at x 100, 200, 300 and 400. The rubber crosses at 250, so no point is
  // hit, and yet the segment must go. What stays is 100 and 200 in one stroke, 300 and 400 in the
  // other.
  EXPECT_EQ(strokeSizes(inks[1]), (QList<int>{2, 2})) << "the long segment cut in two";
  EXPECT_EQ(program.view()->toolManager()->activeToolId(), ZuPDFToolId::InkRubber);

  // A single Ctrl+Z has to bring back both inks changed by the one rubber stroke: four points in
  // the long one and 41 in the dense one.
  program.keys(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(strokeSizes(program.annotations(FPDF_ANNOT_INK)[1]), QList<int>{4});
  EXPECT_EQ(strokeSizes(program.annotations(FPDF_ANNOT_INK)[2]), QList<int>{41});
  program.keys(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(strokeSizes(program.annotations(FPDF_ANNOT_INK)[1]), (QList<int>{2, 2}));

  // Rubbing out a whole ink keeps it until the release, then it goes; undo brings it back.
  program.hover(program.at({400, 510}));
  program.press(program.at({400, 510}));
  for (int y = 508; y >= 490; y -= 2)
    program.moveHeld(program.at({400, double(y)}));
  // The moves have already passed over the dot at y 500, but the button is still down. The ink is
  // only taken from the page on release, so the count must still be three.
  EXPECT_EQ(program.annotations(FPDF_ANNOT_INK).size(), 3);
  program.release(program.at({400, 490}));
  EXPECT_EQ(program.annotations(FPDF_ANNOT_INK).size(), 2) << "the dot rubbed out";
  program.keys(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(program.annotations(FPDF_ANNOT_INK).size(), 3);
}

// ---- Pop-ups, resizing ----

TEST(NotePopup, KeepsItsKeysWritesRichTextAndItsCornerStaysOnThePage) {
  Program program;
  ASSERT_TRUE(program.ready());
  program.activateTool(ZuPDFToolId::TextNote);
  program.click({100, 700});
  // The new note's pop-up takes the typing at once; Escape leaves it, and the test writes the
  // old words behind it.
  program.keys(Qt::Key_Escape);
  const auto notes = program.annotations(FPDF_ANNOT_TEXT);
  ASSERT_EQ(notes.size(), 1);
  FPDF_ZU_ANNOTATION note = notes.first();
  {
    // The lock has a block of its own so that it is given back before the view is updated. Plain
    // and rich text are both written, as the pop-up's editor is expected to show the rich text and
    // the later checks read both.
    const ZuEngineLock lock;
    ZuPDFAnnotationHelper::setContents(note, QStringLiteral("old words"));
    ZuPDFAnnotationHelper::setRichContents(note, QStringLiteral("<body><p>old words</p></body>"));
  }
  auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(program.view()->commentPopupManager());
  ASSERT_TRUE(popups);
  program.view()->updateViews(true, true);
  QList<ZuPDFCommentPopup*> open = popups->popups(program.single());
  ASSERT_EQ(open.size(), 1) << "the new note's pop-up is open";
  ZuPDFCommentPopup* popup = open.first();
  // The geometry is brought up to date first, because the point to click is taken from the
  // editor's rectangle in the view's pixels.
  popup->updateGeometry(program.single());
  const QPoint inText = popup->editorRect().center();
  program.hover(inText);
  program.press(inText);
  program.release(inText);
  ASSERT_TRUE(popup->isEditing());
  // The editor shows the rich text; the user selects it all in the editor and types over it.
  ASSERT_TRUE(popups->editor());
  EXPECT_EQ(popups->editor()->toPlainText(), QStringLiteral("old words"));
  QTest::keyClick(popups->editor(), Qt::Key_A, Qt::ControlModifier);
  // The letter keys have consecutive codes, so Key_A plus the distance from 'A' gives the key: for
  // N that is 13. No Shift is sent, hence the small letters of the "new" expected below. The first
  // key replaces the text selected by Ctrl+A.
  for (const char* key : {"N", "E", "W"})
    program.keys(Qt::Key_A + (key[0] - 'A'));
  // The cursor stands at the end of the typed word, so Delete has nothing to remove in the text.
  // The point is that the key stays in the editor and does not remove the selected note.
  program.keys(Qt::Key_Delete);
  EXPECT_EQ(program.annotations(FPDF_ANNOT_TEXT).size(), 1)
      << "Delete in the pop-up keeps the note";
  // The typed text is written to the note before it is read back. Without this the checks below
  // could still see the old words.
  popups->commitPendingText();
  {
    const ZuEngineLock lock;
    EXPECT_EQ(ZuPDFAnnotationHelper::contents(note), QStringLiteral("new"));
    const QString rich = ZuPDFAnnotationHelper::richContents(note);
    // The angle brackets are part of the check: the word must be the whole text between two tags,
    // not a piece of something longer.
    EXPECT_TRUE(rich.contains(QStringLiteral(">new<"))) << rich.toStdString();
    EXPECT_FALSE(rich.contains(QStringLiteral("old words")));
  }
  program.keys(Qt::Key_Z, Qt::ControlModifier);
  {
    const ZuEngineLock lock;
    EXPECT_TRUE(ZuPDFAnnotationHelper::richContents(note).contains(QStringLiteral("old words")))
        << "undo brings the old rich text back";
  }

  // Dragged by its title far beyond the page's right and lower edge: the corner stays on it.
  program.keys(Qt::Key_Escape);
  // The pop-up is fetched again after the undo and Escape, so the pointer from before is not used
  // any further.
  popup = popups->popups(program.single()).value(0);
  ASSERT_TRUE(popup);
  popup->updateGeometry(program.single());
  // A spot 40 pixels right of and 10 pixels below the frame's upper left corner lies in the title,
  // which is the part a pop-up is dragged by.
  const QPoint title = popup->frame().topLeft() + QPoint(40, 10);
  program.hover(title);
  program.press(title);
  program.moveHeld(title + QPoint(3000, 3000));
  program.release(title + QPoint(3000, 3000));
  const FS_RECTF r = popup->rect();
  // The page is 612 points wide and y 0 is its lower edge. However far the mouse goes, the
  // pop-up's upper left corner may at most reach the page's lower right corner. The smaller x and
  // the larger y are taken, so it does not matter in which order the rectangle's edges are stored.
  EXPECT_NEAR(qMin(r.left, r.right), 612, 0.5) << "left edge on the page's right edge";
  EXPECT_NEAR(qMax(r.top, r.bottom), 0, 0.5) << "top edge on the page's bottom edge";
}

TEST(SquareResize, ToNoWidthWritesNothingAndShiftKeepsASquare) {
  Program program;
  ASSERT_TRUE(program.ready());
  program.activateTool(ZuPDFToolId::Rectangle);
  program.drag({{100, 700}, {200, 600}});
  FPDF_ZU_ANNOTATION square = program.current();
  ASSERT_TRUE(square);
  // Read in a function called on the spot, so the lock ends with it and is not held during the
  // mouse work below.
  const FS_RECTF before = [&] {
    const ZuEngineLock lock;
    FS_RECTF r{};
    locked([&] { return FPDFAnnotDict_GetRect(square, &r); });
    return r;
  }();
  auto* interactable = program.interaction()->current().data();
  ASSERT_TRUE(interactable);
  // The grip in the middle of the right edge, dragged onto the left edge.
  int right = -1, corner = -1;
  // Looks among the first eight grips for the two the drags will use, by their place in page
  // points. With y growing upwards, the lower right corner of the box from (100, 700) to (200,
  // 600) is (200, 600). The indexes only prove that the grips are there; the drags go by
  // coordinates.
  for (int i = 0; i < 8 && i < interactable->grips().size(); ++i) {
    const QPointF p = interactable->grips()[i].position;
    if (std::abs(p.x() - 200) < 1 && std::abs(p.y() - 650) < 1)
      right = i;
    if (std::abs(p.x() - 200) < 1 && std::abs(p.y() - 600) < 1)
      corner = i;
  }
  ASSERT_GE(right, 0);
  ASSERT_GE(corner, 0);
  const int entries = program.historySize();
  program.drag({{200, 650}, {150, 650}, {100, 650}});
  FS_RECTF after{};
  {
    const ZuEngineLock lock;
    locked([&] { return FPDFAnnotDict_GetRect(square, &after); });
  }
  // The right edge ended on the left one, which would leave a width of zero. Such a box must not
  // be written, and a resize that writes nothing must not leave an undo step either.
  EXPECT_EQ(program.historySize(), entries) << "nothing recorded";
  EXPECT_FLOAT_EQ(after.left, before.left);
  EXPECT_FLOAT_EQ(after.right, before.right);

  // The lower right corner pulled to a wide box with Shift: a square.
  program.drag({{200, 600}, {260, 580}, {300, 570}}, Qt::ShiftModifier);
  {
    const ZuEngineLock lock;
    locked([&] { return FPDFAnnotDict_GetRect(square, &after); });
  }
  // Without Shift the box would span x 100 to 300 and y 570 to 700, so 200 by 130. With Shift the
  // two sides must agree. The entry count is still measured from before the first drag, since that
  // one added nothing.
  EXPECT_NEAR(std::abs(after.right - after.left), std::abs(after.top - after.bottom), 0.5);
  EXPECT_EQ(program.historySize(), entries + 1);
}

// A box whose edge is pulled onto the opposite edge with the mouse at some zoom: the mouse
// lands on a whole pixel, so the edges differ by a fraction of a pixel in page points.
struct Collapse {
  double zoom;
  bool width;  // the right edge onto the left one, else the top edge onto the bottom one
  int tool;
};

class CollapsedBox : public ::testing::TestWithParam<Collapse> {};

TEST_P(CollapsedBox, NarrowerOrLowerThanAPixelWritesAndRecordsNothing) {
  // Draws a box, zooms, proves with a plain resize that the grip really follows the mouse, and
  // then pulls the edge onto the opposite one. The proof matters: a drag that missed the grip
  // would also write nothing, and the test would pass for the wrong reason.
  const Collapse c = GetParam();
  Program program;
  ASSERT_TRUE(program.ready());
  program.activateTool(c.tool);
  program.drag({{100, 700}, {200, 600}});
  FPDF_ZU_ANNOTATION box = program.current();
  ASSERT_TRUE(box);
  program.single()->changeZoom(1, c.zoom, nullptr, false);
  program.single()->setScrollPosition(QPointF(0, 0));
  settle(50);
  // The pixel sizes below are worked out from the scale, so the view has to be at the asked zoom
  // before any of them is used.
  ASSERT_NEAR(program.single()->zoom(), c.zoom, 1e-9);
  const auto rectOf = [&] {
    const ZuEngineLock lock;
    FS_RECTF r{};
    locked([&] { return FPDFAnnotDict_GetRect(box, &r); });
    // In page coordinates y grows upwards, in a QRectF downwards. Built this way, bottom() is the
    // larger y and so the box's upper edge on the page, while top() is the lower edge. The grip
    // chosen for the height case follows from this.
    return QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
  };
  const QRectF drawn = rectOf();
  // The moving edge's middle grip and the page point where the opposite edge lies.
  const QPointF grip = c.width ? QPointF(drawn.right(), drawn.center().y())
                               : QPointF(drawn.center().x(), drawn.bottom());
  const QPointF pulled = grip + (c.width ? QPointF(30, 0) : QPointF(0, 30));
  const int entries = program.historySize();
  // A plain resize first: the grip follows the mouse at this zoom.
  program.drag({grip, pulled});
  const QRectF resized = rectOf();
  ASSERT_NE(resized, drawn) << "the grip was dragged";
  ASSERT_EQ(program.historySize(), entries + 1);
  // The mouse can only reach whole pixels, so the edge may miss the aimed point by one pixel. One
  // pixel is 1 / scale page points, and the small extra covers rounding.
  EXPECT_NEAR(c.width ? resized.right() : resized.bottom(), c.width ? pulled.x() : pulled.y(),
              1 / program.single()->scale() + 1e-3);

  // Then onto the opposite edge, on the nearest whole pixel.
  const QPointF opposite = c.width ? QPointF(resized.left(), resized.center().y())
                                   : QPointF(resized.center().x(), resized.top());
  int page = 0;
  // Sends the opposite edge's point to the nearest pixel and back to the page. The result is where
  // the edge would really land, which is needed to know how far the collapsed box is from having
  // no width at all.
  const QPointF landed =
      program.single()->mapPoint(QPointF(program.at(opposite)), ZuPDFViewCoordSpace::Widget,
                                 ZuPDFViewCoordSpace::PdfPage, &page);
  const double off = c.width ? landed.x() - opposite.x() : landed.y() - opposite.y();
  // An offset of exactly zero would test the simple case of equal edges, which SquareResize
  // covers. Here the box must keep a remainder that is not zero but, as the next line asserts,
  // smaller than one device pixel.
  ASSERT_NE(off, 0.0) << "the mouse lands beside the edge, not on it";
  ASSERT_LT(std::abs(off) * program.single()->scale() * program.single()->devicePixelRatioF(), 1);
  const QPointF from = c.width ? QPointF(resized.right(), resized.center().y())
                               : QPointF(resized.center().x(), resized.bottom());
  program.drag({from, (from + opposite) / 2, opposite});
  EXPECT_EQ(rectOf(), resized) << "nothing written";
  EXPECT_EQ(program.historySize(), entries + 1) << "nothing recorded";
  auto* interactable = program.interaction()->current().data();
  ASSERT_TRUE(interactable);
  ASSERT_GE(interactable->grips().size(), 8);
  QPolygonF grips;
  for (int i = 0; i < 8; ++i)
    grips << interactable->grips()[i].position;
  // The comment is unchanged, but its grips moved along during the drag. They must return as well,
  // or the next drag would start from a box that does not exist.
  EXPECT_EQ(grips.boundingRect(), resized) << "the grips went back";
}

std::vector<Collapse> collapses() {
  std::vector<Collapse> list;
  // Three zooms, two directions and two tools give 12 cases.
  for (double zoom : {0.7, 1.3, 2.45})
    for (bool width : {true, false})
      for (int tool : {25, 26})
        list.push_back({zoom, width, tool});
  return list;
}

INSTANTIATE_TEST_SUITE_P(ThreeZooms,
                         CollapsedBox,
                         ::testing::ValuesIn(collapses()),
                         [](const ::testing::TestParamInfo<Collapse>& p_info) {
                           const Collapse& c = p_info.param;
                           // Puts together names such as RectangleNoWidthAt70. The zoom is written
                           // as a rounded whole percentage because a test name can't hold a
                           // decimal point.
                           return QStringLiteral("%1%2At%3")
                               .arg(QLatin1String(c.tool == 25 ? "Rectangle" : "Ellipse"),
                                    QLatin1String(c.width ? "NoWidth" : "NoHeight"))
                               .arg(int(std::lround(c.zoom * 100)))
                               .toStdString();
                         });

// ---- Comments another program made ----

// A comment as another program writes it: the dictionary without our marks, dates or names,
// and with or without an appearance stream.
struct Foreign {
  // The dictionary entries go into the file as they stand, so they must be valid PDF syntax. The
  // click point is in page coordinates and has to hit something visible: a border, a fill, a line
  // or a marked area.
  const char* name;
  int subtype;
  const char* dictionary;  // the entries after /Type /Annot
  const char* appearance;  // the drawing of its normal appearance over the Rect
  QPointF click;           // a point on the comment as it shows
  bool movable;
};

std::vector<Foreign> foreignKinds() {
  // The click points follow from the shapes. A square with a 2 point border has the middle of its
  // left side at x 101, hence (101, 625). The circle of width 3 has the radius 50 - 1.5 = 48.5
  // around (150, 650), and (115.7, 684.3) lies 34.3 to each side, which is 48.5 away. The filled
  // square is clicked in its middle, where only the fill can be hit.
  return {
      {"SquareBorder",
       FPDF_ANNOT_SQUARE,
       "/Subtype /Square /Rect [100 600 200 700] /C [1 0 0] /BS << /W 2 >>",
       "1 0 0 RG 2 w 101 601 98 98 re S",
       {101, 625},
       true},
      {"FilledSquareMiddle",
       FPDF_ANNOT_SQUARE,
       "/Subtype /Square /Rect [100 600 200 700] /C [1 0 0] /IC [0 0 1]",
       "0 0 1 rg 1 0 0 RG 100.5 600.5 99 99 re B",
       {150, 650},
       true},
      {"SquareWithoutBorderEntry",
       FPDF_ANNOT_SQUARE,
       "/Subtype /Square /Rect [100 600 200 700] /C [0 0 0]",
       "0 G 100.5 600.5 99 99 re S",
       {100.5, 675},
       true},
      {"Circle",
       FPDF_ANNOT_CIRCLE,
       "/Subtype /Circle /Rect [100 600 200 700] /C [0 1 0] /BS << /W 3 >>",
       "0 1 0 RG 3 w 150 601.5 m 177 601.5 198.5 623 198.5 650 c 198.5 677 177 698.5 150 698.5 c "
       "123 698.5 101.5 677 101.5 650 c 101.5 623 123 601.5 150 601.5 c S",
       {115.7, 684.3},
       true},
      {"Line",
       FPDF_ANNOT_LINE,
       "/Subtype /Line /Rect [98 598 202 702] /L [100 600 200 700] /C [0 0 1] /BS << /W 2 >>",
       "0 0 1 RG 2 w 100 600 m 200 700 l S",
       {150, 650},
       true},
      {"Ink",
       FPDF_ANNOT_INK,
       "/Subtype /Ink /Rect [98 598 202 652] /InkList [[100 600 150 650 200 600]] /C [0 0 1] "
       "/BS << /W 2 >>",
       "0 0 1 RG 2 w 100 600 m 150 650 l 200 600 l S",
       {125, 625},
       true},
      {"Note",
       FPDF_ANNOT_TEXT,
       "/Subtype /Text /Rect [100 680 120 700] /C [1 1 0] /Name /Comment /Contents (Seen)",
       "1 1 0 rg 100 680 20 20 re f",
       {110, 690},
       true},
      {"Highlight",
       FPDF_ANNOT_HIGHLIGHT,
       "/Subtype /Highlight /Rect [100 680 200 700] /QuadPoints [100 700 200 700 100 680 200 680] "
       "/C [1 1 0]",
       "1 1 0 rg 100 680 100 20 re f",
       {150, 690},
       false},
  };
}

struct ForeignCase {
  Foreign kind;
  bool withAppearance;
};

class ForeignComment : public ::testing::TestWithParam<ForeignCase> {};

// Builds a file with one page and one comment. Object 6, the appearance, exists only when the case
// asks for it, and the reference to it is added under the same condition. The comment itself,
// object 5, is written last because its text is not complete before that.
QByteArray foreignPdf(const ForeignCase& p_case) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(
      3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [5 0 R] >>");
  b.Stream(4, "", "0.8 g 300 300 100 100 re f");
  std::string annotation = std::string("<< /Type /Annot ") + p_case.kind.dictionary;
  if (p_case.withAppearance) {
    annotation += " /AP << /N 6 0 R >>";
    b.Stream(6, "/Type /XObject /Subtype /Form /BBox [0 0 612 792]", p_case.kind.appearance);
  }
  b.Object(5, annotation + " >>");
  const std::string pdf = b.Build();
  return QByteArray(pdf.data(), int(pdf.size()));
}

TEST_P(ForeignComment, IsSelectedByAClickMovedAndTheMoveUndone) {
  const ForeignCase c = GetParam();
  Program program(foreignPdf(c));
  ASSERT_TRUE(program.ready());
  const QList<FPDF_ZU_ANNOTATION> found = program.annotations(c.kind.subtype);
  ASSERT_EQ(found.size(), 1);
  FPDF_ZU_ANNOTATION comment = found.first();
  // Where it lies: the ends of a line, the points of an ink stroke, else the corners of
  // its Rect (the Rect of a line or ink follows its points when its appearance is made anew).
  const auto geometry = [&] {
    const ZuEngineLock lock;
    QPolygonF points;
    if (c.kind.subtype == FPDF_ANNOT_LINE) {
      FS_POINTF a{}, b{};
      locked([&] { return FPDFAnnotDict_GetLine(comment, &a, &b); });
      points << QPointF(a.x, a.y) << QPointF(b.x, b.y);
    } else if (c.kind.subtype == FPDF_ANNOT_INK) {
      // The vector is created with the stroke's point count, as the reader fills the elements that
      // are there.
      QVector<FS_POINTF> stroke(
          locked([&] { return FPDFAnnotDict_GetInkStrokePointCount(comment, 0); }));
      locked([&] { return FPDFAnnotDict_GetInkStrokePoints(comment, 0, stroke.data()); });
      for (const FS_POINTF& p : stroke)
        points << QPointF(p.x, p.y);
    } else {
      FS_RECTF r{};
      locked([&] { return FPDFAnnotDict_GetRect(comment, &r); });
      points << QPointF(r.left, r.bottom) << QPointF(r.right, r.top);
    }
    return points;
  };
  // Compares two point lists with the expected one shifted by p_by. A zero shift therefore means
  // "in the same place". The ASSERT on the sizes leaves only this function, but it keeps the loop
  // from reading past the shorter list.
  const auto expectAt = [&](const QPolygonF& p_points, const QPolygonF& p_expected,
                            const QPointF& p_by, double p_tolerance, const char* p_what) {
    ASSERT_EQ(p_points.size(), p_expected.size()) << p_what;
    for (int i = 0; i < p_points.size(); ++i) {
      EXPECT_NEAR(p_points[i].x(), p_expected[i].x() + p_by.x(), p_tolerance) << p_what << " " << i;
      EXPECT_NEAR(p_points[i].y(), p_expected[i].y() + p_by.y(), p_tolerance) << p_what << " " << i;
    }
  };
  const QPolygonF before = geometry();
  ASSERT_FALSE(before.isEmpty());
  program.activateTool(ZuPDFToolId::Hand);
  program.click(c.kind.click);
  ASSERT_EQ(program.current(), comment) << "selected by the click";

  const int entries = program.historySize();
  // In page points, so the move goes 40 to the right and 30 down. The drag passes the halfway
  // point first, like a real movement.
  const QPointF by(40, -30);
  program.drag({c.kind.click, c.kind.click + by / 2, c.kind.click + by});
  // Marked text is selected like the others but must not follow the mouse. Neither its place nor
  // the history may change, and the rest of the test does not apply to it.
  if (!c.kind.movable) {
    expectAt(geometry(), before, QPointF(), 1e-3, "marked text stays with its text");
    EXPECT_EQ(program.historySize(), entries);
    return;
  }
  // The whole comment moved by the mouse's way, to the pixel, its size kept.
  const double pixel = 1 / program.single()->scale() + 1e-3;
  const QPolygonF after = geometry();
  ASSERT_EQ(after.size(), before.size());
  const QPointF went = after.first() - before.first();
  // Two pixels are allowed, as both the press and the release are rounded to whole pixels.
  EXPECT_NEAR(went.x(), by.x(), 2 * pixel);
  EXPECT_NEAR(went.y(), by.y(), 2 * pixel);
  // The distance the first point really went is used as the shift for the others. With the tight
  // tolerance this shows that the points moved together, so the comment kept its size and shape.
  expectAt(after, before, went, 1e-3, "moved");
  ASSERT_EQ(program.historySize(), entries + 1) << "the move recorded";
  EXPECT_EQ(program.current(), comment) << "still selected after the move";

  program.keys(Qt::Key_Z, Qt::ControlModifier);
  expectAt(geometry(), before, QPointF(), 0.01, "undone");
  // Selectable again where it was.
  program.click(c.kind.click);
  EXPECT_EQ(program.current(), comment);
}

std::vector<ForeignCase> foreignCases() {
  // Eight kinds, each without and with an appearance stream, give 16 cases. The two must behave
  // alike, since a click has to find the comment either way.
  std::vector<ForeignCase> list;
  for (const Foreign& kind : foreignKinds())
    for (bool appearance : {false, true})
      list.push_back({kind, appearance});
  return list;
}

INSTANTIATE_TEST_SUITE_P(FromAnotherProgram,
                         ForeignComment,
                         ::testing::ValuesIn(foreignCases()),
                         [](const ::testing::TestParamInfo<ForeignCase>& p_info) {
                           return std::string(p_info.param.kind.name) + (p_info.param.withAppearance
                                                                             ? "WithAppearance"
                                                                             : "WithoutAppearance");
                         });

}  // namespace

namespace {

// ---- Line grips, pop-ups by double click, the comment's menu ----

TEST(LineGrips, ShiftKeepsTheDraggedEndOnMultiplesOf45Degrees) {
  // The distance is kept and only the direction is rounded. From (100, 100) to (190, 130) is (90,
  // 30), 94.868 long at about 18 degrees, which goes to 0 degrees: x 194.868, y 100. The second,
  // (60, 50), is 78.102 long at about 40 degrees and goes to 45, so both coordinates grow by
  // 55.227.
  EXPECT_NEAR(ZuPDFCommentInteractable::snapped45({100, 100}, {190, 130}).x(), 194.868, 1e-3);
  EXPECT_NEAR(ZuPDFCommentInteractable::snapped45({100, 100}, {190, 130}).y(), 100, 1e-3);
  EXPECT_NEAR(ZuPDFCommentInteractable::snapped45({100, 100}, {160, 150}).x(), 155.227, 1e-3);
  EXPECT_NEAR(ZuPDFCommentInteractable::snapped45({100, 100}, {160, 150}).y(), 155.227, 1e-3);

  Program program;
  ASSERT_TRUE(program.ready());
  program.activateTool(ZuPDFToolId::Line);
  program.drag({{100, 600}, {200, 600}});
  FPDF_ZU_ANNOTATION line = program.current();
  ASSERT_TRUE(line);
  // The end grip pulled to (190, 630) with Shift: the end stays on the horizontal.
  program.drag({{200, 600}, {195, 620}, {190, 630}}, Qt::ShiftModifier);
  FS_POINTF start{}, end{};
  {
    const ZuEngineLock lock;
    locked([&] { return FPDFAnnotDict_GetLine(line, &start, &end); });
  }
  EXPECT_NEAR(end.y, 600, 1.0);
  // The same (90, 30) as in the first calculation, now dragged with the mouse: the end belongs at
  // 100 + 94.87 = 194.87. The tolerance allows for the mouse's whole pixels.
  EXPECT_NEAR(end.x, 100 + std::hypot(90.0, 30.0), 1.5);
}

TEST(CommentPopups, DoubleClickMakesAndOpensThePopupWithUndo) {
  Program program;
  ASSERT_TRUE(program.ready());
  program.activateTool(ZuPDFToolId::Rectangle);
  program.drag({{100, 700}, {200, 600}});
  FPDF_ZU_ANNOTATION square = program.current();
  ASSERT_TRUE(square);
  // Asks the document again at each call, because creating, undoing and redoing the pop-up changes
  // the answer. Null means the comment has none.
  const auto popupOf = [&]() {
    const ZuEngineLock lock;
    return ZuPDFAnnotationHelper::popupOfAnnotation(program.handle(), 0, square);
  };
  const auto isOpen = [&](FPDF_ZU_ANNOTATION p_popup) {
    const ZuEngineLock lock;
    return bool(locked([&] { return FPDFAnnotDict_GetPopupOpen(p_popup); }));
  };
  ASSERT_FALSE(popupOf());
  const int entries = program.historySize();
  program.doubleClick({100, 650});
  FPDF_ZU_ANNOTATION popup = popupOf();
  ASSERT_TRUE(popup) << "a pop-up made";
  EXPECT_TRUE(isOpen(popup));
  // Creating the pop-up and opening it count as one step, so that a single Ctrl+Z can take both
  // back.
  EXPECT_EQ(program.historySize(), entries + 1);
  auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(program.view()->commentPopupManager());
  ASSERT_TRUE(popups);
  EXPECT_EQ(popups->popups(program.single()).size(), 1) << "shown";
  // The pop-up opened over the square's edge: a double click on the square where it shows
  // leaves the open pop-up open and the document as it is (its close button closes it;
  // UserRun.noteopen opens a closed one with real clicks).
  program.doubleClick({200, 620});
  EXPECT_TRUE(isOpen(popupOf())) << "still open";
  EXPECT_EQ(program.historySize(), entries + 1);
  program.keys(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(popupOf()) << "undoing the creation takes it away";
  program.keys(Qt::Key_Y, Qt::ControlModifier);
  // Asserted first, because isOpen on the next line needs a pop-up to ask. The redo must restore
  // its open state too, not just the pop-up.
  ASSERT_TRUE(popupOf());
  EXPECT_TRUE(isOpen(popupOf()));
}

TEST(CommentMenu, RightClickOnTheCurrentCommentOffersRemove) {
  Program program;
  ASSERT_TRUE(program.ready());
  program.activateTool(ZuPDFToolId::Ellipse);
  program.drag({{100, 700}, {200, 600}});
  ASSERT_EQ(program.annotations(FPDF_ANNOT_CIRCLE).size(), 1);
  QStringList shown;
  // The timer is started before the right click because an open menu runs its own event loop and
  // keeps the mouse call from returning. The timer fires inside that loop, where the menu can be
  // read and used. It works on local variables by reference, so it has to run before the test
  // ends.
  QTimer::singleShot(200, [&] {
    // Without an open menu there is nothing to read: the list stays empty and the comparison below
    // fails.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
      return;
    for (QAction* action : menu->actions())
      shown << action->text() + QLatin1Char('|') + action->shortcut().toString();
    if (!menu->actions().isEmpty())
      menu->actions().first()->trigger();
    // Triggering an action from code does not close its menu. Closing it here ends the menu's
    // event loop and lets the test go on.
    menu->close();
  });
  const int entries = program.historySize();
  const QPoint inside = program.at({150, 650});
  program.mouse(QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
  program.mouse(QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::NoButton);
  QCoreApplication::processEvents();
  // Text and shortcut are joined by a bar, and the whole list is compared, so the menu must offer
  // exactly this one action. Since the timer triggered it, the ellipse must be gone by now, with
  // one undo step to bring it back.
  EXPECT_EQ(shown, QStringList{QStringLiteral("Remove|Del")});
  EXPECT_TRUE(program.annotations(FPDF_ANNOT_CIRCLE).isEmpty()) << "removed";
  EXPECT_EQ(program.historySize(), entries + 1);
  program.keys(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(program.annotations(FPDF_ANNOT_CIRCLE).size(), 1);
}

}  // namespace
