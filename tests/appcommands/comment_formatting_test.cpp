// The comment formatting commands run on a document view: by the active tool they change the
// tool's formatting or the selected comments, which are read back through the layer; every
// run on selected comments is one undo entry, undo restores, and the command data the view
// publishes follows the selection.

#include <gtest/gtest.h>

#include <QUuid>

#include <functional>
#include <memory>

#include "appcommands/zucommentformattingcommands.h"
#include "appcommands/zudocumentcommands.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "interaction/zupdfselectedcommentsformatting.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "services/zusettings.h"
#include "tests/common/enginelock.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"

using testengine::locked;

namespace {

using Property = ZuPDFCommentFormattingProperty;

// The hand tool is the one mode in which the formatting edits the selected comments; with the
// other two it keeps the values for the tool.
constexpr int kHandTool = 0;
constexpr int kRectangleTool = 25;
constexpr int kRubberTool = 22;

// ---- Stand-ins for the tool and interaction layers ----

// The interaction manager: a selection the test sets.
class Selection : public ZuPDFInteractionManagerBase {
 public:
  using ZuPDFInteractionManagerBase::ZuPDFInteractionManagerBase;
  QList<QPair<int, FPDF_ZU_ANNOTATION>> selectedAnnotations() const override { return selected; }
  // The signal is what makes the view publish the command data anew, so tests change the selection
  // through here and not by writing to the list.
  void select(const QList<QPair<int, FPDF_ZU_ANNOTATION>>& p_annotations) {
    selected = p_annotations;
    emit sSelectionChanged();
  }
  void clearSelection() override { selected.clear(); }
  QList<QPair<int, FPDF_ZU_ANNOTATION>> selected;
};

// The comment formatting: in hand-tool mode it edits the selection as the layer's formatting
// does, otherwise it keeps what it is given.
class Formatting : public ZuPDFCommentToolFormattingBase {
 public:
  // Keeps a pointer back to the tool manager that contains it, and asks it for the active tool and
  // the view at each call.
  explicit Formatting(ZuPDFToolManagerBase* p_tools) : m_tools(p_tools) {}
  bool handMode() const { return m_tools->activeToolId() == kHandTool; }
  // Goes through the product's own code for selected comments, so undo entries and layer changes
  // in these tests come from there and not from this class.
  void edit(Property p_property, const ZuPDFCommentFormattingValue& p_value) {
    ZuPDFSelectedCommentsFormatting::apply(m_tools->documentView(), p_property, p_value);
  }
  // Like the other setters, logs the call first, so the tests see what the command passed on even
  // where nothing changes. Only type 4 edits the selection; another type except 0 is kept as the
  // tool's own, in hand-tool mode too.
  void setColor(int p_type, const QColor& p_color, bool) override {
    calls << QStringLiteral("color %1 %2").arg(p_type).arg(p_color.name());
    if (handMode() && p_type == 4) {
      ZuPDFCommentFormattingValue value;
      value.color = p_color;
      edit(Property::StrokeColor, value);
    } else if (p_type != 0) {
      strokeType = p_type;
      strokeColor = p_color;
    }
  }
  void setFillColor(int p_type, const QColor& p_color, bool) override {
    calls << QStringLiteral("fill %1 %2").arg(p_type).arg(p_color.name());
    // Type 1 is the fill without a colour: the value goes out with hasColor false, which takes the
    // fill away. Outside hand-tool mode a fill is only logged.
    if (handMode() && (p_type == 4 || p_type == 1)) {
      ZuPDFCommentFormattingValue value;
      value.hasColor = p_type == 4;
      value.color = p_color;
      edit(Property::FillColor, value);
    }
  }
  void setOpacity(double p_opacity) override {
    number(QStringLiteral("opacity"), Property::Opacity, p_opacity, &opacity);
  }
  // Only logged: the tests check that the call arrives right after the one for the stroke.
  void setFillOpacity(double p_opacity) override {
    calls << QStringLiteral("fill opacity %1").arg(p_opacity);
  }
  void setStrokeWidth(double p_width) override {
    number(QStringLiteral("width"), Property::StrokeWidth, p_width, &width);
  }
  void setRubberWidth(double p_width) override {
    calls << QStringLiteral("rubber %1").arg(p_width);
    rubberWidth = p_width;
  }
  // An empty pattern logs as "dash " with nothing after it, which is what the tests expect for
  // unusable input.
  void setDashPattern(const QVector<float>& p_pattern) override {
    QStringList lengths;
    for (float length : p_pattern)
      lengths << QString::number(length);
    calls << QStringLiteral("dash ") + lengths.join(QLatin1Char(','));
    ZuPDFCommentFormattingValue value;
    value.pattern = p_pattern;
    if (handMode())
      edit(Property::DashPattern, value);
  }
  void setLineStartStyle(int p_style) override {
    code(QStringLiteral("start"), Property::LineStartStyle, p_style);
  }
  void setLineEndStyle(int p_style) override {
    code(QStringLiteral("end"), Property::LineEndStyle, p_style);
  }
  void setIcon(int p_icon) override { code(QStringLiteral("icon"), Property::Icon, p_icon); }

  QStringList calls;
  int strokeType = 4;
  QColor strokeColor = Qt::red;
  double opacity = 1.0;
  double width = 2.0;
  double rubberWidth = 5.0;

 private:
  // Shared by opacity and stroke width. In hand-tool mode the tool's own number stays as it was;
  // otherwise only that number changes and the selection is left alone.
  void number(const QString& p_name, Property p_property, double p_number, double* p_own) {
    calls << QStringLiteral("%1 %2").arg(p_name).arg(p_number);
    ZuPDFCommentFormattingValue value;
    value.number = p_number;
    if (handMode())
      edit(p_property, value);
    else
      *p_own = p_number;
  }
  // Shared by the line ends and the icon. Other tools have no value of their own for these, so
  // there the call is only logged.
  void code(const QString& p_name, Property p_property, int p_code) {
    calls << QStringLiteral("%1 %2").arg(p_name).arg(p_code);
    ZuPDFCommentFormattingValue value;
    value.code = p_code;
    if (handMode())
      edit(p_property, value);
  }
  ZuPDFToolManagerBase* m_tools;
};

class Tools : public ZuPDFToolManagerBase {
 public:
  // The formatting gets this pointer while the object is still being built, which works because
  // its constructor just stores it.
  explicit Tools(ZuPDFDocumentView* p_view) : ZuPDFToolManagerBase(p_view), formatting(this) {}
  // The base method is const but hands out setters that change the formatting, hence the cast.
  ZuPDFCommentToolFormattingBase* commentFormattingSetters() const override {
    return const_cast<Formatting*>(&formatting);
  }
  // The selected comment's values in hand-tool mode, the tool's own otherwise.
  bool commentFormatting(ZuPDFCommentFormattingState* p_state) const override {
    // These values let a test see that a command changed the tool: the view publishes what is
    // filled in here.
    if (activeToolId() != kHandTool) {
      p_state->strokeColorType = formatting.strokeType;
      p_state->strokeColor = formatting.strokeColor;
      p_state->strokeColorPossibleTypes = 6;
      p_state->opacity = formatting.opacity;
      p_state->opacityApplies = true;
      p_state->strokeWidth = formatting.width;
      p_state->strokeWidthApplies = true;
      p_state->eraserWidth = formatting.rubberWidth;
      // Only the rubber shows its own width; with other tools the stroke width is the one that
      // counts.
      p_state->eraserWidthApplies = activeToolId() == kRubberTool;
      return true;
    }
    ZuPDFCommentFormattingRead values;
    // Without a current comment the state stays as the caller passed it, with nothing marked as
    // applying here, and the call still succeeds.
    if (!ZuPDFSelectedCommentsFormatting::current(documentView(), &values))
      return true;
    // Whether a property applies depends on the comment's subtype alone. These flags decide which
    // commands the view enables: a note takes an icon but no fill, a line takes line ends but no
    // icon.
    const auto takes = [&](Property p_property) {
      return ZuPDFCommentFormattingEdit::takes(values.subtype, p_property);
    };
    p_state->strokeColorType = 4;
    p_state->strokeColor = values.strokeColor;
    p_state->strokeColorPossibleTypes = takes(Property::StrokeColor) ? 4 : 0;
    // An invalid colour means that the comment has no fill, shown as type 1 in place of 4.
    p_state->fillColorType = values.fillColor.isValid() ? 4 : 1;
    p_state->fillColor = values.fillColor;
    // 5 is 4 plus 1, the two types for which setFillColor edits the selection.
    p_state->fillColorPossibleTypes = takes(Property::FillColor) ? 5 : 0;
    p_state->opacity = values.opacity;
    p_state->opacityApplies = takes(Property::Opacity);
    p_state->strokeWidth = values.strokeWidth;
    p_state->strokeWidthApplies = takes(Property::StrokeWidth);
    p_state->dashPattern = values.dashPattern;
    p_state->dashPatternApplies = takes(Property::DashPattern);
    p_state->lineStartStyle = values.lineStart;
    p_state->lineStartApplies = takes(Property::LineStartStyle);
    p_state->lineEndStyle = values.lineEnd;
    p_state->lineEndApplies = takes(Property::LineEndStyle);
    p_state->icon = values.icon;
    p_state->iconApplies = takes(Property::Icon);
    return true;
  }
  Formatting formatting;
};

// ---- What the layer stores, read straight from it ----

QString layerValue(FPDF_ZU_ANNOTATION p_annotation, Property p_property) {
  // Turns the stored value into text so that one comparison serves all properties. It asks the
  // layer itself and not the view, so a command that only updated the published data would be
  // caught.
  const ZuEngineLock lock;
  unsigned int r = 0, g = 0, b = 0, a = 0;
  switch (p_property) {
    case Property::StrokeColor:
    case Property::FillColor:
      // Index 0 is the stroke colour and 1 the fill. A failed read gives "none", which keeps a
      // missing colour apart from black.
      if (!locked([&] {
            return FPDFAnnotDict_GetColor(p_annotation, p_property == Property::StrokeColor ? 0 : 1,
                                          &r, &g, &b, &a);
          }))
        return QStringLiteral("none");
      return QColor(int(r), int(g), int(b)).name();
    case Property::Opacity:
      // The layer keeps opacity as a whole number up to 255, so 0.5 reads back as 127.
      locked([&] { return FPDFAnnotDict_GetOpacity(p_annotation, &a); });
      return QString::number(a);
    case Property::StrokeWidth:
      return QString::number(locked([&] { return FPDFAnnotDict_GetBorderWidth(p_annotation); }));
    case Property::DashPattern: {
      if (!locked([&] { return FPDFAnnotDict_IsBorderDashed(p_annotation); }))
        return QStringLiteral("solid");
      // The count has to be read first, because it sizes the buffer that the next call fills.
      QVector<float> dashes(locked([&] { return FPDFAnnotDict_GetBorderDashCount(p_annotation); }));
      locked([&] { return FPDFAnnotDict_GetBorderDashes(p_annotation, dashes.data()); });
      QStringList parts;
      for (float dash : dashes)
        parts << QString::number(dash);
      return parts.join(QLatin1Char(','));
    }
    case Property::LineStartStyle:
    case Property::LineEndStyle: {
      int start = -1, end = -1;
      // Lines and the other subtypes with line ends are read through different layer calls. For a
      // comment that has no line ends the result only serves to compare before and after.
      if (locked([&] { return FPDFAnnotDict_GetSubtype(p_annotation); }) == FPDF_ANNOT_LINE)
        locked([&] { return FPDFAnnotDict_GetLineEndings(p_annotation, &start, &end); });
      else
        locked([&] { return FPDFAnnotDict_GetPolyLineEndings(p_annotation, &start, &end); });
      return QString::number(p_property == Property::LineStartStyle ? start : end);
    }
    case Property::Icon:
      return QString::number(ZuPDFAnnotationHelper::iconIndex(p_annotation));
  }
  return QString();
}

// A fixed time, so that the comments don't depend on when the test runs.
const QDateTime kCreated(QDate(2026, 12, 1), QTime(10, 0, 0), Qt::UTC);

// Each test gets a one-page document with a square, a line and a note, and a view whose tool and
// interaction managers are the classes above. The three differ in which properties they take, so
// every command meets comments that take its property and comments that don't.
class CommentFormattingCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings, factories and commands have to be in place before the view is built below, since
    // the view makes its managers from these factories.
    ZuPDFViewServices::setSettings(&m_settings);
    ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
    parts.createToolManager = [](ZuPDFDocumentView* p_view) { return new Tools(p_view); };
    parts.createInteractionManager = [](ZuPDFDocumentView* p_view) {
      return new Selection(p_view);
    };
    ZuDocumentCommands::install();
    auto* document = new ZuPDFDocument(QStringLiteral("comments"), 595, 842, 1);
    ASSERT_EQ(document->status(), ZuPDFDocument::Loaded);
    {
      // The engine lock covers the creation of the comments and is released before the view is
      // built.
      const ZuEngineLock lock;
      FPDF_DOCUMENT handle = document->handle();
      const QString author = QStringLiteral("Tester");
      // Starts with a yellow fill and the dashes 3 and 2;
      // PublishedDataAndEnablingFollowTheSelection expects exactly these.
      square = ZuPDFAnnotationHelper::createSquareOrCircle(
          handle, 0, QUuid::createUuid(), author, kCreated, true, QRectF(50, 400, 120, 80),
          QColor(0, 120, 0), 1.5, QColor(255, 255, 0), {3, 2});
      // The last two arguments are the start and end style, 1 and 2, which differ so that a mix-up
      // of the two ends would show.
      line = ZuPDFAnnotationHelper::createLine(handle, 0, QUuid::createUuid(), author, kCreated,
                                               QPointF(60, 300), QPointF(250, 320),
                                               QColor(0, 0, 255), 1.0, QColor(), {}, 1, 2);
      note = ZuPDFAnnotationHelper::createNote(handle, 0, QUuid::createUuid(), author, kCreated,
                                               QPointF(400, 500), QColor(255, 200, 0), 0);
    }
    // A null handle here would make the later comparisons meaningless, so setup stops.
    ASSERT_TRUE(square && line && note);
    m_view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
    m_view->commandManager()->setEnabled(true);
  }
  // The view goes first, while its settings and factories still exist. Both are shared by the
  // whole process, so they are put back for the tests that follow.
  void TearDown() override {
    m_view.reset();
    ZuPDFDocumentViewParts::instance() = ZuPDFDocumentViewParts();
    ZuPDFViewServices::setSettings(nullptr);
  }

  // The casts here and in formatting() rely on the factories from SetUp; a test that replaces
  // those may not use them.
  Selection* selection() const { return static_cast<Selection*>(m_view->interactionManager()); }
  Formatting& formatting() const { return static_cast<Tools*>(m_view->toolManager())->formatting; }
  // The order matters: the view publishes the first selected comment's values.
  void selectAll() { selection()->select({{0, square}, {0, line}, {0, note}}); }
  ZuCommand* command(int p_id) const { return m_view->commandManager()->findCommand(p_id); }
  // Runs the command the way its ribbon action does: its data set, no arguments.
  int trigger(int p_id, const QVariantHash& p_data) {
    // The data stays in the command after the run, and only the given keys are overwritten. A test
    // that needs a key to be missing has to clear the data first.
    ZuCommand* found = command(p_id);
    EXPECT_NE(found, nullptr) << p_id;
    if (!found)
      return -1;
    for (auto it = p_data.begin(); it != p_data.end(); ++it)
      found->setCustomDataValue(it.key(), it.value());
    return found->run(nullptr, nullptr);
  }
  // The entries that undo can take back.
  int entries() const { return m_view->undoRedoHistory()->currentIndex(); }

  // The view is declared after the settings and the root manager, so it would be destroyed before
  // them even without TearDown.
  ZuSettings m_settings;
  ZuCommandManager m_root;
  std::unique_ptr<ZuPDFDocumentView> m_view;
  FPDF_ZU_ANNOTATION square = nullptr;
  FPDF_ZU_ANNOTATION line = nullptr;
  FPDF_ZU_ANNOTATION note = nullptr;
};

// One case per command: its data, the property it changes, the value each comment that takes
// it shows afterwards, and the key and value the view then publishes for the first selected.
struct Case {
  const char* name;
  int id;
  QVariantHash data;
  Property property;
  // In the form that layerValue returns, such as "#0a141e" for the colour 10, 20, 30.
  QString expected;
  QString key;
  // What the view publishes under the key, which can differ from the data passed in: opacity goes
  // in as 0.5 and comes back as 127 / 255, about 0.498.
  QVariant published;
};

// Each value differs from the one that SetUp gives the comments, so a command that changed nothing
// would be noticed. The list is built once and shared by the tests.
const QList<Case>& cases() {
  static const QList<Case> table = {
      {"stroke colour",
       ZuCommandIds::CommentStrokeColor,
       {{"color", QColor(10, 20, 30)}, {"color_type", 4}},
       Property::StrokeColor,
       "#0a141e",
       "color",
       QColor(10, 20, 30)},
      {"fill colour",
       ZuCommandIds::CommentFillColor,
       {{"color", QColor(1, 2, 3)}, {"color_type", 4}},
       Property::FillColor,
       "#010203",
       "color",
       QColor(1, 2, 3)},
      {"opacity",
       ZuCommandIds::CommentOpacity,
       {{"opacity", 0.5}},
       Property::Opacity,
       "127",
       "opacity",
       127 / 255.0},
      {"stroke width",
       ZuCommandIds::CommentStrokeWidth,
       {{"stroke_width", 4.5}},
       Property::StrokeWidth,
       "4.5",
       "stroke_width",
       4.5},
      {"dash pattern",
       ZuCommandIds::CommentStrokeDashPattern,
       {{"pattern", "5|1.5"}},
       Property::DashPattern,
       "5,1.5",
       "pattern",
       "5|1.5"},
      {"line start",
       ZuCommandIds::CommentLineStartStyle,
       {{"style", 5}},
       Property::LineStartStyle,
       "5",
       "style",
       5},
      {"line end",
       ZuCommandIds::CommentLineEndStyle,
       {{"style", 9}},
       Property::LineEndStyle,
       "9",
       "style",
       9},
      {"icon", ZuCommandIds::CommentIcon, {{"icon", 3}}, Property::Icon, "3", "icon", 3},
  };
  return table;
}

// Takes each command through a run, an undo and a redo on all three comments. The comments that
// take the property are worked out by subtype, so the table doesn't have to list them.
TEST_F(CommentFormattingCommands, EachCommandChangesEverySelectedCommentAsOneUndoEntry) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    m_view->setActiveTool(kHandTool);
    selectAll();
    QList<FPDF_ZU_ANNOTATION> taking;
    QMap<FPDF_ZU_ANNOTATION, QString> before;
    for (FPDF_ZU_ANNOTATION annotation : {square, line, note}) {
      // Kept for all three comments, because those that don't take the property are checked too.
      before.insert(annotation, layerValue(annotation, c.property));
      if (ZuPDFCommentFormattingEdit::takes(
              locked([&] { return FPDFAnnotDict_GetSubtype(annotation); }), c.property))
        taking << annotation;
    }
    // The code below uses the first of them, and with none the test would pass without checking
    // anything.
    ASSERT_FALSE(taking.isEmpty());
    const int entriesBefore = entries();

    EXPECT_EQ(trigger(c.id, c.data), ZuCommandResult::Done);

    // One run adds one entry, however many comments it changed; inside the entry there is one
    // command for each comment that took the property.
    EXPECT_EQ(entries(), entriesBefore + 1);
    ASSERT_NE(m_view->currentUndoRedoCmd(), nullptr);
    EXPECT_EQ(m_view->currentUndoRedoCmd()->commands().size(), taking.size());
    for (FPDF_ZU_ANNOTATION annotation : {square, line, note}) {
      // A comment that doesn't take the property has to keep its old value.
      const QString expected = taking.contains(annotation) ? c.expected : before.value(annotation);
      EXPECT_EQ(layerValue(annotation, c.property), expected)
          << locked([&] { return FPDFAnnotDict_GetSubtype(annotation); });
    }
    // The view shows the first selected comment that takes the property.
    selection()->select({{0, taking.first()}});
    // Read after the selection changed to a single comment, so the value comes from that comment
    // and not from what trigger put into the command.
    const QVariant published = command(c.id)->customData().value(c.key);
    // The same lengths can be written in more than one way, such as with a leading bar, so the
    // patterns are compared after parsing.
    if (c.key == QLatin1String("pattern"))
      // What the view publishes reads back as the same lengths.
      EXPECT_EQ(ZuCommentStrokeDashPatternCommand::parsePattern(published.toString()),
                ZuCommentStrokeDashPatternCommand::parsePattern(c.published.toString()))
          << published.toString().toStdString();
    else if (c.published.userType() == QMetaType::Double)
      EXPECT_NEAR(published.toDouble(), c.published.toDouble(), 1e-6);
    else
      EXPECT_EQ(published, c.published) << published.toString().toStdString();
    EXPECT_TRUE(command(c.id)->isEnabled());

    // Undo has to bring back all three comments, redo only those that took the change.
    m_view->undo();
    for (FPDF_ZU_ANNOTATION annotation : {square, line, note})
      EXPECT_EQ(layerValue(annotation, c.property), before.value(annotation));
    m_view->redo();
    for (FPDF_ZU_ANNOTATION annotation : taking)
      EXPECT_EQ(layerValue(annotation, c.property), c.expected);
    // Leaves the comments as SetUp made them, so the next case starts from the same values.
    m_view->undo();
  }
}

// Selects one comment at a time and runs no command, so enabling and data can only come from the
// change of selection.
TEST_F(CommentFormattingCommands, PublishedDataAndEnablingFollowTheSelection) {
  m_view->setActiveTool(kHandTool);
  selection()->select({{0, note}});
  EXPECT_TRUE(command(ZuCommandIds::CommentIcon)->isEnabled());
  EXPECT_FALSE(command(ZuCommandIds::CommentFillColor)->isEnabled());
  EXPECT_FALSE(command(ZuCommandIds::CommentLineEndStyle)->isEnabled());
  selection()->select({{0, line}});
  EXPECT_FALSE(command(ZuCommandIds::CommentIcon)->isEnabled());
  EXPECT_TRUE(command(ZuCommandIds::CommentLineEndStyle)->isEnabled());
  // The styles are the 2 and 1 that SetUp gave the line's end and start.
  EXPECT_EQ(command(ZuCommandIds::CommentLineEndStyle)->customData().value("style"), QVariant(2));
  EXPECT_EQ(command(ZuCommandIds::CommentLineStartStyle)->customData().value("style"), QVariant(1));
  selection()->select({{0, square}});
  // The square's dashes 3 and 2 are published with a leading bar. Reading them back drops the
  // empty first part.
  EXPECT_EQ(command(ZuCommandIds::CommentStrokeDashPattern)->customData().value("pattern"),
            QVariant(QStringLiteral("|3|2")));
  EXPECT_EQ(command(ZuCommandIds::CommentFillColor)->customData().value("color"),
            QVariant(QColor(255, 255, 0)));
}

// The counterpart of the hand tool: the same commands now change the tool's values, and the
// comments and the history stay untouched.
TEST_F(CommentFormattingCommands, OtherToolsKeepTheValueAndRecordNothing) {
  m_view->setActiveTool(kRectangleTool);
  // Comments are selected on purpose; without a selection the unchanged colour below would prove
  // nothing.
  selectAll();
  const QString colour = layerValue(square, Property::StrokeColor);
  const int entriesBefore = entries();
  EXPECT_EQ(
      trigger(ZuCommandIds::CommentStrokeColor, {{"color", QColor(10, 20, 30)}, {"color_type", 4}}),
      ZuCommandResult::Done);
  EXPECT_EQ(trigger(ZuCommandIds::CommentOpacity, {{"opacity", 0.25}}), ZuCommandResult::Done);
  EXPECT_EQ(trigger(ZuCommandIds::CommentStrokeWidth, {{"stroke_width", 7.0}}),
            ZuCommandResult::Done);
  EXPECT_EQ(formatting().strokeColor, QColor(10, 20, 30));
  EXPECT_DOUBLE_EQ(formatting().opacity, 0.25);
  EXPECT_DOUBLE_EQ(formatting().width, 7.0);
  EXPECT_EQ(entries(), entriesBefore);
  EXPECT_EQ(layerValue(square, Property::StrokeColor), colour);
  // The view shows the tool's new values.
  EXPECT_EQ(command(ZuCommandIds::CommentStrokeColor)->customData().value("color"),
            QVariant(QColor(10, 20, 30)));
  EXPECT_EQ(command(ZuCommandIds::CommentStrokeWidth)->customData().value("stroke_width"),
            QVariant(7.0));
  // Opacity goes to the stroke, then to the fill.
  EXPECT_TRUE(formatting().calls.contains("opacity 0.25"));
  // The fill call has to come directly after the stroke call in the log, so the positions are
  // compared and not just the presence.
  EXPECT_EQ(formatting().calls.indexOf("opacity 0.25") + 1,
            formatting().calls.indexOf("fill opacity 0.25"));
}

// One command serves two widths: with the rubber active, 12 goes to the rubber and the stroke
// width keeps its initial 2. The view publishes the rubber's width under the same key.
TEST_F(CommentFormattingCommands, RubberTakesTheWidthAndTheViewShowsIt) {
  m_view->setActiveTool(kRubberTool);
  EXPECT_EQ(trigger(ZuCommandIds::CommentStrokeWidth, {{"stroke_width", 12.0}}),
            ZuCommandResult::Done);
  EXPECT_DOUBLE_EQ(formatting().rubberWidth, 12.0);
  EXPECT_DOUBLE_EQ(formatting().width, 2.0);
  EXPECT_EQ(command(ZuCommandIds::CommentStrokeWidth)->customData().value("stroke_width"),
            QVariant(12.0));
  EXPECT_TRUE(command(ZuCommandIds::CommentStrokeWidth)->isEnabled());
}

// The types of the values are taken strictly: the whole number 3 isn't accepted as a width, so the
// default 2 is used, and 2.0 isn't accepted as an icon, so 9 is used. In a pattern, spaces and
// empty parts are skipped (" 4||1 " gives 4 and 1), but one bad length, such as a word, "nan" or a
// negative number, empties the whole pattern.
TEST_F(CommentFormattingCommands, MissingOrForeignDataGivesTheDefaults) {
  // Outside hand-tool mode the setters just log or keep the value, so the logged text shows what
  // the command made of its data.
  m_view->setActiveTool(kRectangleTool);
  struct DataCase {
    int id;
    QVariantHash data;
    const char* call;
  };
  const QList<DataCase> table = {
      {ZuCommandIds::CommentStrokeColor, {}, "color 4 #000000"},
      {ZuCommandIds::CommentFillColor, {}, "fill 4 #ffffff"},
      // A value of another type than the key's is not taken.
      {ZuCommandIds::CommentStrokeColor,
       {{"color", "#ff0000"}, {"color_type", 2.0}},
       "color 4 #000000"},
      {ZuCommandIds::CommentStrokeWidth, {{"stroke_width", 3}}, "width 2"},
      {ZuCommandIds::CommentIcon, {{"icon", 2.0}}, "icon 9"},
      {ZuCommandIds::CommentLineEndStyle, {}, "end 0"},
      {ZuCommandIds::CommentStrokeDashPattern, {{"pattern", "3|2"}}, "dash 3,2"},
      {ZuCommandIds::CommentStrokeDashPattern, {{"pattern", " 4||1 "}}, "dash 4,1"},
      {ZuCommandIds::CommentStrokeDashPattern, {{"pattern", "3|x"}}, "dash "},
      {ZuCommandIds::CommentStrokeDashPattern, {{"pattern", ""}}, "dash "},
      {ZuCommandIds::CommentStrokeDashPattern, {{"pattern", "nan|2"}}, "dash "},
      {ZuCommandIds::CommentStrokeDashPattern, {{"pattern", "-3|2"}}, "dash "},
  };
  for (const DataCase& c : table) {
    SCOPED_TRACE(c.call);
    ZuCommand* found = command(c.id);
    // Removes what the view published and what the previous case left, so that a missing key is
    // really missing.
    found->setCustomData({});
    formatting().calls.clear();
    EXPECT_EQ(trigger(c.id, c.data), ZuCommandResult::Done);
    // value(0) gives an empty string when nothing was logged, so a command that made no call fails
    // the comparison instead of reading past the end.
    EXPECT_EQ(formatting().calls.value(0), QString::fromLatin1(c.call));
  }
}

// Passes arguments directly instead of through the command's data, then tries the arguments of
// another command and a context that isn't a document view.
TEST_F(CommentFormattingCommands, ArgumentsAndContextAreChecked) {
  ZuCommentIconCommand::Arguments icon;
  icon.icon = 4;
  m_view->setActiveTool(kRectangleTool);
  EXPECT_EQ(command(ZuCommandIds::CommentIcon)->run(&icon, nullptr), ZuCommandResult::Done);
  EXPECT_EQ(formatting().calls.value(0), QStringLiteral("icon 4"));
  // A valid arguments object, but of the opacity command; the icon command has to tell the type
  // apart.
  ZuCommentOpacityCommand::Arguments foreign;
  EXPECT_EQ(command(ZuCommandIds::CommentIcon)->run(&foreign, nullptr),
            ZuCommandResult::WrongArguments);

  class OtherContext : public ZuCommandContext {
  } other;
  // Built on its own and not found through the view, so that it can have the foreign context.
  ZuCommentIconCommand detached(&other);
  EXPECT_EQ(detached.run(nullptr, nullptr), ZuCommandResult::WrongContext);
  // Arguments are checked before the context.
  EXPECT_EQ(detached.run(&foreign, nullptr), ZuCommandResult::WrongArguments);
  // Only the first run reached the formatting; the three refused ones logged nothing.
  EXPECT_EQ(formatting().calls.size(), 1);
}

// An empty selection isn't an error: the commands report Done but change no comment and leave the
// history empty.
TEST_F(CommentFormattingCommands, HandToolWithoutSelectionChangesNothing) {
  m_view->setActiveTool(kHandTool);
  selection()->select({});
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const QString before = layerValue(square, c.property);
    EXPECT_EQ(trigger(c.id, c.data), ZuCommandResult::Done);
    EXPECT_EQ(layerValue(square, c.property), before);
  }
  EXPECT_EQ(entries(), 0);
}

TEST_F(CommentFormattingCommands, UndoSwitchedOffChangesButRecordsNothing) {
  // Set after the view was built, so the setting has to be looked up later than that to have an
  // effect here.
  m_settings.setValue(QStringLiteral("undo_redo/disabled"), true);
  m_view->setActiveTool(kHandTool);
  selectAll();
  EXPECT_EQ(trigger(ZuCommandIds::CommentStrokeWidth, {{"stroke_width", 6.0}}),
            ZuCommandResult::Done);
  // Both comments change although nothing is recorded: the switch affects the history and not the
  // edit.
  EXPECT_EQ(layerValue(square, Property::StrokeWidth), QStringLiteral("6"));
  EXPECT_EQ(layerValue(line, Property::StrokeWidth), QStringLiteral("6"));
  EXPECT_EQ(entries(), 0);
}

// Repeated changes of the same property on the same selection share one entry, which keeps the
// value from before the first of them. The history then grows as opacity (1), width (2), colour
// (3), opacity (4).
TEST_F(CommentFormattingCommands, QuickOpacityAndWidthRunsFoldIntoOneEntry) {
  m_view->setActiveTool(kHandTool);
  selection()->select({{0, square}, {0, line}});
  // Taken from the square alone, but compared with the line's opacity as well further down, so
  // both have to start with the same opacity.
  const QString opacity = layerValue(square, Property::Opacity);
  const QString width = layerValue(line, Property::StrokeWidth);
  for (double value : {0.9, 0.6, 0.3})
    trigger(ZuCommandIds::CommentOpacity, {{"opacity", value}});
  EXPECT_EQ(entries(), 1);
  // The last of the three values counts: 0.3 * 255 = 76.5, stored as 76.
  EXPECT_EQ(layerValue(square, Property::Opacity), QStringLiteral("76"));
  for (double value : {3.0, 4.0})
    trigger(ZuCommandIds::CommentStrokeWidth, {{"stroke_width", value}});
  EXPECT_EQ(entries(), 2);
  // A colour change between two opacity changes ends the run.
  trigger(ZuCommandIds::CommentStrokeColor, {{"color", QColor(9, 9, 9)}, {"color_type", 4}});
  trigger(ZuCommandIds::CommentOpacity, {{"opacity", 0.2}});
  EXPECT_EQ(entries(), 4);

  // These three take back the opacity of 0.2, the colour and both width changes. What remains is
  // the first opacity entry, so the square shows 76 again.
  m_view->undo();
  m_view->undo();
  m_view->undo();
  EXPECT_EQ(layerValue(line, Property::StrokeWidth), width);
  EXPECT_EQ(layerValue(square, Property::Opacity), QStringLiteral("76"));
  // A single undo goes past 0.3, 0.6 and 0.9 to the opacity from before the run.
  m_view->undo();
  EXPECT_EQ(layerValue(square, Property::Opacity), opacity);
  EXPECT_EQ(layerValue(line, Property::Opacity), opacity);

  // Right after an undo the next opacity change is a new entry: nothing is left to redo that
  // would write an older value over it.
  m_view->redo();
  // One entry is applied again and three wait for redo, so the next change has something to
  // discard.
  ASSERT_TRUE(m_view->undoRedoHistory()->canRedo());
  trigger(ZuCommandIds::CommentOpacity, {{"opacity", 0.8}});
  // The redone entry plus a new one. Had the change been folded into the redone entry, there would
  // be 1.
  EXPECT_EQ(entries(), 2);
  EXPECT_FALSE(m_view->undoRedoHistory()->canRedo());
  // 0.8 * 255 = 204.
  EXPECT_EQ(layerValue(square, Property::Opacity), QStringLiteral("204"));
  m_view->undo();
  // Back to the 76 of the redone entry, which shows that this entry still holds its own value.
  EXPECT_EQ(layerValue(square, Property::Opacity), QStringLiteral("76"));
}

// Builds a second view without the tool manager used elsewhere, so there is no formatting to pass
// the values to. The commands still have to be found and report Done.
TEST_F(CommentFormattingCommands, WithoutAFormattingTheCommandsDoNothing) {
  // The view from SetUp goes before its factory is taken away. From here on formatting() may not
  // be called, because its cast no longer fits.
  m_view.reset();
  ZuPDFDocumentViewParts::instance().createToolManager = nullptr;
  auto* document = new ZuPDFDocument(QStringLiteral("plain"), 595, 842, 1);
  m_view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
  for (const Case& c : cases())
    EXPECT_EQ(trigger(c.id, c.data), ZuCommandResult::Done) << c.name;
  EXPECT_EQ(entries(), 0);
}

}  // namespace
