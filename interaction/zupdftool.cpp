/*
 * Gives the view's tools their shared base behaviour, keeps the formatting that comment tools draw
 * with, and owns and switches the tools. The manager builds its tools and formattings once, and a
 * switch runs in a fixed order: the old tool is deactivated, the new one activated, the
 * formattings told, and the signals sent last. The comment formatting has two sources behind the
 * same getters and setters: its own stored values, or the selected comment while
 * followsSelection() holds. The recording helpers at the end hand undo commands and annotation
 * change reports to the document view.
 */
#include "interaction/zupdftool.h"

#include "interaction/zupdfacroformfieldtool.h"

#include "interaction/zupdfselectedcommentsformatting.h"
#include "view/zupdfdocumentview.h"

#include <QAction>

#include "commands/undo/zuundoredocmd.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "interaction/zupdfcommenttools.h"
#include "interaction/zupdfhandtool.h"
#include "interaction/zupdfimagetool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdflinkrecttool.h"
#include "interaction/zupdfmeasuretool.h"
#include "interaction/zupdftextedittool.h"
#include "interaction/zupdftextselecttool.h"
#include "interaction/zupdfviewtools.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zucolorpickmenu.h"

// ---- ZuPDFTool ----

ZuPDFTool::ZuPDFTool(int p_id, ZuPDFDocumentView* p_view) : m_id(p_id), m_view(p_view) {}

ZuPDFTool::~ZuPDFTool() = default;

// The flag changes before the hook runs, so activated() and deactivated() already see the new
// state. A repeated call with the same value does nothing, which keeps the hooks paired.
void ZuPDFTool::setActive(bool p_active) {
  if (p_active == m_active)
    return;
  m_active = p_active;
  if (p_active)
    activated();
  else
    deactivated();
}

// Null is ignored here, so a tool loses its view only through releaseSingleView(). The member is
// replaced before the hook, which gets both the old and the new view.
void ZuPDFTool::setSingleView(ZuPDFDocumentSingleView* p_view) {
  if (!p_view || p_view == m_singleView)
    return;
  ZuPDFDocumentSingleView* old = m_singleView;
  m_singleView = p_view;
  singleViewChanged(old, p_view);
}

// Only the view the tool holds now can be released. If the tool has moved from view A to view B, a
// late release of A leaves B in place.
void ZuPDFTool::releaseSingleView(ZuPDFDocumentSingleView* p_view) {
  if (!p_view || p_view != m_singleView)
    return;
  m_singleView = nullptr;
  singleViewChanged(p_view, nullptr);
}

// Null when there is no view or the view has no document, so callers have to check the result.
FPDF_DOCUMENT ZuPDFTool::documentHandle() const {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  return document ? document->handle() : nullptr;
}

// ---- Formattings ----

void ZuPDFToolFormatting::activeToolChanged(int, int) {}

namespace {

// The opacity replaces the colour's own alpha and is not multiplied with it: a colour with alpha
// 0.5 and an opacity of 0.5 gives 0.5, not 0.25. An invalid colour becomes transparent.
QColor withOpacity(QColor p_color, double p_opacity) {
  if (!p_color.isValid())
    return QColor(Qt::transparent);
  p_color.setAlphaF(qBound(0.0, p_opacity, 1.0));
  return p_color;
}

// The comparison is written so that NaN fails it and ends as 0, as negative values do; 1.7 becomes
// 1.
double clampedUnit(double p_value) {
  return p_value > 0 ? qMin(p_value, 1.0) : 0.0;
}

// The subtypes for which a stroke width counts. color() also uses this to treat a width of zero as
// no stroke colour.
bool isOutlined(int p_subtype) {
  return p_subtype == FPDF_ANNOT_LINE || p_subtype == FPDF_ANNOT_SQUARE ||
         p_subtype == FPDF_ANNOT_CIRCLE || p_subtype == FPDF_ANNOT_POLYGON ||
         p_subtype == FPDF_ANNOT_POLYLINE || p_subtype == FPDF_ANNOT_INK;
}

bool hasLineEndings(int p_subtype) {
  return p_subtype == FPDF_ANNOT_LINE || p_subtype == FPDF_ANNOT_POLYLINE;
}

// The outlined subtypes except ink. dashPatternApplies() uses the same set, so a change here also
// changes which comments offer a dash pattern.
bool takesFill(int p_subtype) {
  return p_subtype == FPDF_ANNOT_LINE || p_subtype == FPDF_ANNOT_SQUARE ||
         p_subtype == FPDF_ANNOT_CIRCLE || p_subtype == FPDF_ANNOT_POLYGON ||
         p_subtype == FPDF_ANNOT_POLYLINE;
}

// The result is a bit mask: 1 is no colour, 2 automatic, 4 an explicit colour. Only the closed
// shapes may go without a stroke colour; 0 means that the subtype offers no choice at all.
int strokeTypesOf(int p_subtype) {
  switch (p_subtype) {
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE:
    case FPDF_ANNOT_POLYGON:
      return 1 | 2 | 4;
    case FPDF_ANNOT_HIGHLIGHT:
    case FPDF_ANNOT_UNDERLINE:
    case FPDF_ANNOT_SQUIGGLY:
    case FPDF_ANNOT_STRIKEOUT:
    case FPDF_ANNOT_INK:
    case FPDF_ANNOT_TEXT:
    case FPDF_ANNOT_LINE:
    case FPDF_ANNOT_POLYLINE:
      return 2 | 4;
    default:
      return 0;
  }
}

// The first of automatic, explicit and none that the mask holds.
int firstTypeOf(int p_mask) {
  // The order of this list is the preference. A mask of 7 gives 2, a mask of 5 has no automatic
  // and gives 4, and an empty mask gives 0, which the colour setters ignore.
  for (int type : {2, 4, 1})
    if (p_mask & type)
      return type;
  return 0;
}

}  // namespace

ZuPDFCommentToolFormatting::ZuPDFCommentToolFormatting(ZuPDFDocumentView* p_view)
    : ZuPDFToolFormatting(p_view) {}

// A range check, so it relies on the ids of the comment tools lying together between these two.
bool ZuPDFCommentToolFormatting::isCommentTool(int p_toolId) {
  return p_toolId >= ZuPDFToolId::InkPen && p_toolId <= ZuPDFToolId::TextNote;
}

// Maps the tool to its annotation subtype and asks the helper for that subtype's colour, so both
// variants of a markup, such as 10 and 11, share one default. Tools without a subtype and subtypes
// without a valid default get black, so the result is a valid colour.
QColor ZuPDFCommentToolFormatting::defaultColorForTool(int p_toolId) {
  int subtype = -1;
  switch (p_toolId) {
    case 8:
    case 9:
      subtype = FPDF_ANNOT_HIGHLIGHT;
      break;
    case 10:
    case 11:
      subtype = FPDF_ANNOT_UNDERLINE;
      break;
    case 12:
    case 13:
      subtype = FPDF_ANNOT_SQUIGGLY;
      break;
    case 14:
    case 15:
      subtype = FPDF_ANNOT_STRIKEOUT;
      break;
    case ZuPDFToolId::InkPen:
      subtype = FPDF_ANNOT_INK;
      break;
    case ZuPDFToolId::Line:
    case ZuPDFToolId::Arrow:
      subtype = FPDF_ANNOT_LINE;
      break;
    case ZuPDFToolId::Rectangle:
      subtype = FPDF_ANNOT_SQUARE;
      break;
    case ZuPDFToolId::Ellipse:
      subtype = FPDF_ANNOT_CIRCLE;
      break;
    case ZuPDFToolId::Polygon:
      subtype = FPDF_ANNOT_POLYGON;
      break;
    case ZuPDFToolId::Polyline:
      subtype = FPDF_ANNOT_POLYLINE;
      break;
    case ZuPDFToolId::TextNote:
      subtype = FPDF_ANNOT_TEXT;
      break;
    default:
      break;
  }
  const QColor color = subtype < 0 ? QColor() : ZuPDFAnnotationHelper::defaultColor(subtype);
  return color.isValid() ? color : QColor(Qt::black);
}

// The interactable in use wins over the selection list. With several comments selected and none of
// them current, the first one stands for all, and its values are what the getters report.
FPDF_ZU_ANNOTATION ZuPDFCommentToolFormatting::currentComment() const {
  ZuPDFDocumentView* view = documentView();
  auto* manager =
      view ? qobject_cast<ZuPDFInteractionManager*>(view->interactionManager()) : nullptr;
  if (!manager)
    return nullptr;
  if (auto* comment = qobject_cast<ZuPDFCommentInteractable*>(manager->current().data()))
    return comment->annotation();
  const QList<QPair<int, FPDF_ZU_ANNOTATION>> selected = manager->selectedAnnotations();
  return selected.isEmpty() ? nullptr : selected.first().second;
}

// The lock is held over both the lookup and the read, so the annotation handle is not used outside
// it. On false *p_values is left as it was, and each getter falls back to a value of its own.
bool ZuPDFCommentToolFormatting::readCurrent(ZuPDFCommentFormattingRead* p_values) const {
  const ZuEngineLock lock;
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  FPDF_ZU_ANNOTATION annotation =
      document && document->status() == ZuPDFDocument::Loaded ? currentComment() : nullptr;
  if (!annotation)
    return false;
  *p_values = ZuPDFCommentFormattingEdit::read(annotation);
  return true;
}

// ---- Getters ----

ZuPDFCommentToolFormatting::TypedColor ZuPDFCommentToolFormatting::color() const {
  if (!followsSelection())
    return {m_own.strokeColorType, m_own.strokeColor};
  ZuPDFCommentFormattingRead current;
  if (!readCurrent(&current))
    return {};
  // An outlined comment with a width of zero shows no visible stroke, so it is reported as type 1,
  // no colour, even when it stores a valid one.
  if ((isOutlined(current.subtype) && current.strokeWidth <= 0) || !current.strokeColor.isValid())
    return {1, QColor(Qt::transparent)};
  // A selected comment is reported with an explicit colour, never as automatic, even if its colour
  // equals the default.
  return {4, current.strokeColor};
}

int ZuPDFCommentToolFormatting::colorPossibleTypes() const {
  if (!followsSelection())
    return m_own.strokeColorPossibleTypes;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) ? strokeTypesOf(current.subtype) : 0;
}

ZuPDFCommentToolFormatting::TypedColor ZuPDFCommentToolFormatting::fillColor() const {
  if (!followsSelection())
    return {m_own.fillColorType, m_own.fillColor};
  ZuPDFCommentFormattingRead current;
  if (!readCurrent(&current))
    return {};
  if (!current.fillColor.isValid())
    return {1, QColor(Qt::transparent)};
  return {4, current.fillColor};
}

int ZuPDFCommentToolFormatting::fillColorPossibleTypes() const {
  if (!followsSelection())
    return m_own.fillColorPossibleTypes;
  ZuPDFCommentFormattingRead current;
  // 1 | 4 offers no fill or an explicit one. Automatic is not offered for fills, which matches the
  // 5 in the table of setActiveToolId().
  return readCurrent(&current) && takesFill(current.subtype) ? (1 | 4) : 0;
}

bool ZuPDFCommentToolFormatting::strokeOpacityApplies() const {
  if (!followsSelection())
    return m_own.strokeOpacityApplies;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current);
}

bool ZuPDFCommentToolFormatting::fillOpacityApplies() const {
  if (!followsSelection())
    return m_own.fillOpacityApplies;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current);
}

double ZuPDFCommentToolFormatting::opacity() const {
  if (!followsSelection())
    return m_own.opacity;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) ? current.opacity : 1.0;
}

QColor ZuPDFCommentToolFormatting::effectiveColor() const {
  if (followsSelection()) {
    ZuPDFCommentFormattingRead current;
    if (!readCurrent(&current))
      return QColor(Qt::black);
    // Goes through color() instead of using current.strokeColor, so that an outlined comment of
    // zero width comes out transparent here too.
    const TypedColor c = color();
    return c.type == ZuPDFColorTypeColor ? withOpacity(c.color, current.opacity)
                                         : QColor(Qt::transparent);
  }
  // Automatic and explicit both keep their actual colour in m_own.strokeColor, so they are handled
  // alike; the other types draw nothing.
  if (m_own.strokeColorType != ZuPDFColorTypeAutomatic &&
      m_own.strokeColorType != ZuPDFColorTypeColor)
    return QColor(Qt::transparent);
  return withOpacity(m_own.strokeColor, m_own.opacity);
}

QColor ZuPDFCommentToolFormatting::effectiveFillColor() const {
  if (followsSelection()) {
    ZuPDFCommentFormattingRead current;
    if (!readCurrent(&current))
      return QColor(Qt::black);
    // A comment has a single opacity, which serves for the fill as well. The tool's own values
    // keep a separate fillOpacity, used below.
    return current.fillColor.isValid() ? withOpacity(current.fillColor, current.opacity)
                                       : QColor(Qt::transparent);
  }
  if (m_own.fillColorType != ZuPDFColorTypeAutomatic && m_own.fillColorType != ZuPDFColorTypeColor)
    return QColor(Qt::transparent);
  return withOpacity(m_own.fillColor, m_own.fillOpacity);
}

double ZuPDFCommentToolFormatting::strokeWidth() const {
  if (!followsSelection())
    return m_own.strokeWidth;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) ? current.strokeWidth : 2.0;
}

bool ZuPDFCommentToolFormatting::strokeWidthApplies() const {
  if (!followsSelection())
    return m_own.strokeWidthApplies;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) && isOutlined(current.subtype);
}

QVector<float> ZuPDFCommentToolFormatting::dashPattern() const {
  if (!followsSelection())
    return m_own.dashPattern;
  ZuPDFCommentFormattingRead current;
  // A pattern needs at least one dash and one gap. A stored pattern of one entry is returned as
  // empty, while {3, 2} is passed on as it is.
  if (!readCurrent(&current) || current.dashPattern.size() < 2)
    return {};
  return current.dashPattern;
}

bool ZuPDFCommentToolFormatting::dashPatternApplies() const {
  if (!followsSelection())
    return m_own.dashPatternApplies;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) && takesFill(current.subtype);
}

int ZuPDFCommentToolFormatting::lineStartStyle() const {
  if (!followsSelection())
    return m_own.lineStartStyle;
  ZuPDFCommentFormattingRead current;
  // Subtypes without line endings report 0 whatever the read values hold, so a stale or unused
  // code does not reach the controls.
  return readCurrent(&current) && hasLineEndings(current.subtype) ? current.lineStart : 0;
}

bool ZuPDFCommentToolFormatting::lineStartApplies() const {
  if (!followsSelection())
    return m_own.lineStartApplies;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) && hasLineEndings(current.subtype);
}

int ZuPDFCommentToolFormatting::lineEndStyle() const {
  if (!followsSelection())
    return m_own.lineEndStyle;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) && hasLineEndings(current.subtype) ? current.lineEnd : 0;
}

bool ZuPDFCommentToolFormatting::lineEndApplies() const {
  if (!followsSelection())
    return m_own.lineEndApplies;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) && hasLineEndings(current.subtype);
}

int ZuPDFCommentToolFormatting::icon() const {
  if (!followsSelection())
    return m_own.icon;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) && current.subtype == FPDF_ANNOT_TEXT ? current.icon : 9;
}

bool ZuPDFCommentToolFormatting::iconApplies() const {
  if (!followsSelection())
    return m_own.iconApplies;
  ZuPDFCommentFormattingRead current;
  return readCurrent(&current) && current.subtype == FPDF_ANNOT_TEXT;
}

// Collects everything through the getters, so the state follows the same source as they do. Each
// getter reads the selected comment anew under its own lock.
void ZuPDFCommentToolFormatting::fillState(ZuPDFCommentFormattingState* p_state) const {
  const TypedColor stroke = color();
  p_state->strokeColorType = stroke.type;
  p_state->strokeColor = stroke.color;
  p_state->strokeColorPossibleTypes = colorPossibleTypes();
  const TypedColor fill = fillColor();
  p_state->fillColorType = fill.type;
  p_state->fillColor = fill.color;
  p_state->fillColorPossibleTypes = fillColorPossibleTypes();
  p_state->opacity = opacity();
  // The state has one flag for opacity, so it is on only when stroke and fill both accept it.
  p_state->opacityApplies = strokeOpacityApplies() && fillOpacityApplies();
  p_state->strokeWidth = strokeWidth();
  p_state->strokeWidthApplies = strokeWidthApplies();
  p_state->eraserWidth = rubberWidth();
  p_state->eraserWidthApplies = rubberWidthApplies();
  p_state->dashPattern = dashPattern();
  p_state->dashPatternApplies = dashPatternApplies();
  p_state->lineStartStyle = lineStartStyle();
  p_state->lineStartApplies = lineStartApplies();
  p_state->lineEndStyle = lineEndStyle();
  p_state->lineEndApplies = lineEndApplies();
  p_state->icon = icon();
  p_state->iconApplies = iconApplies();
}

// ---- Tool switch ----

void ZuPDFCommentToolFormatting::setActiveToolId(int p_toolId) {
  // Must come first: the setColor() calls below look up the default colour through activeToolId().
  ZuPDFToolFormatting::setActiveToolId(p_toolId);
  // The hand tool leaves the stored values and flags of the last tool untouched, so they are still
  // there when the next tool is chosen.
  if (p_toolId == ZuPDFToolId::Hand)
    return;
  // Stroke types, fill types, opacity, stroke width, rubber width, dash, icon; the line
  // endings of the line tools are their own, so those controls stay off for every tool.
  struct Row {
    // Both are masks with the bits of strokeTypesOf(): 6 is automatic or explicit, 7 adds no
    // colour, and 5 is no colour or explicit.
    int stroke, fill;
    bool opacity, width, rubber, dash, icon;
  };
  // A tool that matches no branch keeps this row, which turns all the controls off.
  Row row{0, 0, false, false, false, false, false};
  if (p_toolId >= ZuPDFToolId::Highlight && p_toolId <= ZuPDFToolId::StrikeOutAndComment)
    row = {6, 0, true, false, false, false, false};
  else if (p_toolId == ZuPDFToolId::TextNote)
    row = {6, 0, true, false, false, false, true};
  else if (p_toolId == ZuPDFToolId::InkPen)
    row = {6, 0, true, true, false, false, false};
  else if (p_toolId == ZuPDFToolId::InkRubber)
    row = {0, 0, false, false, true, false, false};
  else if (p_toolId == ZuPDFToolId::Rectangle || p_toolId == ZuPDFToolId::Ellipse ||
           p_toolId == ZuPDFToolId::Polygon)
    row = {7, 5, true, true, false, true, false};
  else if (p_toolId == ZuPDFToolId::Line || p_toolId == ZuPDFToolId::Arrow ||
           p_toolId == ZuPDFToolId::Polyline)
    row = {6, 5, true, true, false, true, false};
  m_own.strokeColorPossibleTypes = row.stroke;
  m_own.fillColorPossibleTypes = row.fill;
  m_own.strokeOpacityApplies = m_own.fillOpacityApplies = row.opacity;
  m_own.strokeWidthApplies = row.width;
  m_own.rubberWidthApplies = row.rubber;
  m_own.dashPatternApplies = row.dash;
  m_own.lineStartApplies = m_own.lineEndApplies = false;
  m_own.iconApplies = row.icon;
  // A type that the new tool does not offer is replaced by its first allowed one. Going from a
  // rectangle without outline (type 1) to a line (mask 6), 1 & 6 is 0, so the stroke becomes type
  // 2, automatic.
  if (row.stroke != 0 && (m_own.strokeColorType == 0 || !(m_own.strokeColorType & row.stroke)))
    setColor(firstTypeOf(row.stroke), m_own.strokeColor, true);
  // With the fill mask 5, a stored automatic type (2) fails the test and becomes 4, which keeps
  // the present fill colour. Tools without a fill leave the stored type alone.
  if (row.fill != 0 && (m_own.fillColorType == 0 || !(m_own.fillColorType & row.fill)))
    setFillColor(firstTypeOf(row.fill), m_own.fillColor, true);
  // An automatic colour becomes the new tool's default.
  setColor(m_own.strokeColorType, m_own.strokeColor, true);
  setFillColor(m_own.fillColorType, m_own.fillColor, true);
}

// ---- Setters ----

void ZuPDFCommentToolFormatting::editSelection(ZuPDFCommentFormattingProperty p_property,
                                               const ZuPDFCommentFormattingValue& p_value) {
  if (ZuPDFDocumentView* view = documentView())
    ZuPDFSelectedCommentsFormatting::apply(view, p_property, p_value);
}

void ZuPDFCommentToolFormatting::setColor(int p_type,
                                          const QColor& p_color,
                                          bool p_useToolDefault) {
  // Type 0 means that no type is known, so neither the stored values nor the selection may change.
  if (p_type == 0)
    return;
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    if (p_type == ZuPDFColorTypeAutomatic || p_type == ZuPDFColorTypeColor) {
      value.color = p_color;
      ZuPDFCommentFormattingRead current;
      // The default comes from the subtype of the comment that currentComment() picks, and this
      // one colour goes into the whole edit. If no comment can be read, the colour passed in is
      // used.
      if (p_type == ZuPDFColorTypeAutomatic && p_useToolDefault && readCurrent(&current))
        value.color = ZuPDFAnnotationHelper::defaultColor(current.subtype);
      if (!value.color.isValid())
        return;
    } else {
      // Type 1 reaches the comments as a cleared flag, not as a transparent colour.
      value.hasColor = false;
    }
    editSelection(ZuPDFCommentFormattingProperty::StrokeColor, value);
    return;
  }
  m_own.strokeColorType = p_type;
  // With p_useToolDefault false the caller supplies the automatic colour itself. An invalid colour
  // changes only the type, and the last valid colour stays stored, as it also does when the type
  // is none.
  if (p_type == ZuPDFColorTypeColor || (p_type == ZuPDFColorTypeAutomatic && !p_useToolDefault)) {
    if (p_color.isValid())
      m_own.strokeColor = p_color;
  } else if (p_type == ZuPDFColorTypeAutomatic) {
    m_own.strokeColor = defaultColorForTool(activeToolId());
  }
}

void ZuPDFCommentToolFormatting::setFillColor(int p_type,
                                              const QColor& p_color,
                                              bool p_useDefault) {
  if (p_type == 0)
    return;
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    value.hasColor = p_type == ZuPDFColorTypeAutomatic || p_type == ZuPDFColorTypeColor;
    // The automatic fill is white for every subtype, unlike the stroke, whose default depends on
    // the tool or comment.
    value.color = p_type == ZuPDFColorTypeAutomatic && p_useDefault ? QColor(Qt::white) : p_color;
    if (value.hasColor && !value.color.isValid())
      return;
    editSelection(ZuPDFCommentFormattingProperty::FillColor, value);
    return;
  }
  m_own.fillColorType = p_type;
  if (p_type == ZuPDFColorTypeColor || (p_type == ZuPDFColorTypeAutomatic && !p_useDefault)) {
    if (p_color.isValid())
      m_own.fillColor = p_color;
  } else if (p_type == ZuPDFColorTypeAutomatic) {
    m_own.fillColor = Qt::white;
  }
}

void ZuPDFCommentToolFormatting::setOpacity(double p_opacity) {
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    value.number = clampedUnit(p_opacity);
    editSelection(ZuPDFCommentFormattingProperty::Opacity, value);
    return;
  }
  m_own.opacity = clampedUnit(p_opacity);
}

void ZuPDFCommentToolFormatting::setFillOpacity(double p_opacity) {
  // A comment keeps one opacity, which the stroke's change has set already.
  if (followsSelection())
    return;
  m_own.fillOpacity = clampedUnit(p_opacity);
}

void ZuPDFCommentToolFormatting::setStrokeWidth(double p_width) {
  // Negative widths and NaN both become 0, for the tool and for the selection alike.
  const double width = p_width > 0 ? p_width : 0.0;
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    value.number = width;
    editSelection(ZuPDFCommentFormattingProperty::StrokeWidth, value);
    return;
  }
  m_own.strokeWidth = width;
}

// The rubber is not a property of a comment, so this sets the tool's own value even while the
// selection is followed.
void ZuPDFCommentToolFormatting::setRubberWidth(double p_width) {
  m_own.rubberWidth = p_width > 0 ? p_width : 0.0;
}

void ZuPDFCommentToolFormatting::setDashPattern(const QVector<float>& p_pattern) {
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    value.pattern = p_pattern;
    editSelection(ZuPDFCommentFormattingProperty::DashPattern, value);
    return;
  }
  m_own.dashPattern = p_pattern;
}

void ZuPDFCommentToolFormatting::setLineStartStyle(int p_style) {
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    value.code = p_style;
    editSelection(ZuPDFCommentFormattingProperty::LineStartStyle, value);
    return;
  }
  m_own.lineStartStyle = p_style;
}

void ZuPDFCommentToolFormatting::setLineEndStyle(int p_style) {
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    value.code = p_style;
    editSelection(ZuPDFCommentFormattingProperty::LineEndStyle, value);
    return;
  }
  m_own.lineEndStyle = p_style;
}

void ZuPDFCommentToolFormatting::setIcon(int p_icon) {
  if (followsSelection()) {
    ZuPDFCommentFormattingValue value;
    value.code = p_icon;
    editSelection(ZuPDFCommentFormattingProperty::Icon, value);
    return;
  }
  m_own.icon = p_icon;
}

// ---- ZuPDFToolManager ----

ZuPDFToolManager::ZuPDFToolManager(ZuPDFDocumentView* p_view)
    : ZuPDFToolManagerBase(p_view), m_nullTool(ZuPDFToolId::None, nullptr) {
  // Each id gets one tool. The factories are asked in turn, and a later one only when those before
  // it returned null, so the order decides which wins if two accept the same id.
  for (int id = 0; id < ZuPDFToolId::Count; ++id) {
    ZuPDFTool* tool = nullptr;
    if (id == ZuPDFToolId::Hand || id == ZuPDFToolId::HandEditor)
      tool = new ZuPDFHandTool(p_view, id);
    else if (id >= ZuPDFToolId::TextSelect && id <= ZuPDFTextSelectTool::LastBuiltToolId)
      tool = ZuPDFTextSelectTool::create(id, p_view);
    else
      tool = ZuPDFCommentTool::create(id, p_view);
    if (!tool)
      tool = ZuCreatePDFViewTool(id, p_view);
    if (!tool && id == ZuPDFToolId::Image)
      tool = new ZuPDFImageTool(p_view);
    if (!tool && id == ZuPDFToolId::LinkRect)
      tool = new ZuPDFLinkRectTool(p_view);
    if (!tool && id == ZuPDFToolId::TextBox)
      tool = new ZuPDFTextEditTool(p_view);
    if (!tool)
      tool = ZuPDFMeasureTool::create(id, p_view);
    if (!tool)
      tool = ZuPDFAcroFormFieldTool::create(id, p_view);
    // The plain base tool fills the ids that no factory builds, so a lookup of any id below Count
    // finds a tool.
    if (!tool)
      tool = new ZuPDFTool(id, p_view);
    m_tools.insert(id, tool);
  }
  // The passing modes that features above this folder bring.
  if (ZuPDFTool* placing = ZuPDFCommentTool::create(ZuPDFToolId::PlaceSign, p_view))
    m_tools.insert(ZuPDFToolId::PlaceSign, placing);
  // These keys are fixed: commentToolFormatting() looks up 0 and headlineTag() looks up 1, and
  // both cast to the class stored here.
  m_formattings.insert(0, new ZuPDFCommentToolFormatting(p_view));
  m_formattings.insert(1, new ZuPDFTOCHeadlineToolFormatting(p_view));
}

ZuPDFToolManager::~ZuPDFToolManager() {
  // Must run before the deletes: the active tool gets its deactivated() call, and the formattings
  // hear of the switch, while all of them still exist.
  setActiveTool(ZuPDFToolId::None);
  for (ZuPDFTool* tool : m_tools)
    delete tool;
  m_tools.clear();
  for (ZuPDFToolFormatting* formatting : m_formattings)
    delete formatting;
  m_formattings.clear();
}

// Returns false when another tool, or none, is active, so the caller knows that nothing was
// marked. The cast gives null for a null tool as well.
bool ZuPDFToolManager::applyTextSelectionMarkup(ZuTextSelectType p_type) {
  auto* tool = qobject_cast<ZuPDFTextSelectTool*>(m_activeTool);
  if (!tool || tool->markupType() != ZuTextSelectType::Select)
    return false;
  tool->applyFromToolbar(p_type);
  return true;
}

bool ZuPDFToolManager::selectAllWithTextTool(bool p_select) {
  auto* tool = qobject_cast<ZuPDFTextSelectTool*>(m_activeTool);
  if (!tool || tool->id() != ZuPDFToolId::TextSelect)
    return false;
  if (p_select)
    tool->selectAll();
  else
    tool->resetSelection();
  return true;
}

// No active tool is stored as null, but callers get m_nullTool instead and can use the result
// without a check. The cast is needed because this method is const.
ZuPDFTool* ZuPDFToolManager::activeTool() const {
  return m_activeTool ? m_activeTool : const_cast<ZuPDFTool*>(&m_nullTool);
}

int ZuPDFToolManager::activeToolId() const {
  return activeTool()->id();
}

ZuPDFCommentToolFormatting* ZuPDFToolManager::commentToolFormatting() const {
  return qobject_cast<ZuPDFCommentToolFormatting*>(toolFormatting(0));
}

void ZuPDFToolManager::setActiveTool(int p_toolId) {
  // Choosing the active tool again does not restart it, so its state survives; only sToolActivated
  // is sent, so that listeners can bring their display back in line.
  if ((p_toolId == ZuPDFToolId::None && !m_activeTool) ||
      (m_activeTool && m_activeTool->id() == p_toolId)) {
    emit sToolActivated(p_toolId);
    return;
  }
  const int oldId = activeToolId();
  // An id that is not in m_tools gives null and therefore ends with no active tool.
  ZuPDFTool* next = p_toolId == ZuPDFToolId::None ? nullptr : m_tools.value(p_toolId);
  // A markup tool chosen while text is selected marks that text first, wherever it was chosen
  // from (ribbon, quick access): the selection would go with the select tool. The variants
  // that open a comment as well wait for the user's own selection.
  auto* selecting = qobject_cast<ZuPDFTextSelectTool*>(m_activeTool);
  auto* marking = qobject_cast<ZuPDFTextSelectTool*>(next);
  if (selecting && marking && selecting->markupType() == ZuTextSelectType::Select &&
      !marking->withComment() && ZuTextSelectTypes::isMarkup(marking->markupType()))
    selecting->applyFromToolbar(marking->markupType());
  if (m_activeTool)
    m_activeTool->setActive(false);
  // Set between the two hooks: during deactivated() the manager still reports the old tool, and
  // during activated() already the new one.
  m_activeTool = next;
  if (next)
    next->setActive(true);
  // Read back from the tool and not taken from p_toolId, because an unknown id leaves no tool
  // active and must be announced as such.
  const int newId = activeToolId();
  // Every formatting hears of the change before any of them receives the new id, so
  // activeToolChanged() runs while the old tool's values are still stored.
  if (oldId != newId)
    for (ZuPDFToolFormatting* formatting : m_formattings)
      formatting->activeToolChanged(oldId, newId);
  for (ZuPDFToolFormatting* formatting : m_formattings)
    formatting->setActiveToolId(newId);
  // Sent after the formattings are updated, so a listener that calls commentFormatting() gets the
  // values of the new tool.
  if (oldId != newId)
    emit sActiveToolChanged(oldId, newId);
  emit sToolActivated(newId);
}

QList<QAction*> ZuPDFToolManager::toolActions(int p_toolId) const {
  ZuPDFTool* t = tool(p_toolId);
  return t ? t->actions() : QList<QAction*>();
}

// All tools get the view, not just the active one, so a tool chosen later already knows it when it
// is activated.
void ZuPDFToolManager::setSingleView(ZuPDFDocumentSingleView* p_view) {
  for (ZuPDFTool* tool : m_tools)
    tool->setSingleView(p_view);
}

void ZuPDFToolManager::releaseSingleView(ZuPDFDocumentSingleView* p_view) {
  for (ZuPDFTool* tool : m_tools)
    tool->releaseSingleView(p_view);
}

bool ZuPDFToolManager::commentFormatting(ZuPDFCommentFormattingState* p_state) const {
  ZuPDFCommentToolFormatting* formatting = commentToolFormatting();
  if (!formatting || !p_state)
    return false;
  formatting->fillState(p_state);
  return true;
}

bool ZuPDFToolManager::headlineTag(int* p_tag) const {
  auto* formatting = qobject_cast<ZuPDFTOCHeadlineToolFormatting*>(toolFormatting(1));
  if (!formatting || !p_tag)
    return false;
  *p_tag = formatting->headlineTag();
  return true;
}

bool ZuPDFToolManager::pasteMimeData(const QMimeData* p_data,
                                     ZuPDFDocumentSingleView* p_view,
                                     const QPoint& p_position) {
  // With no active tool the call goes to m_nullTool and so to the base class.
  return activeTool()->pasteMimeData(p_data, p_view, p_position);
}

// ---- Recording ----

bool ZuPDFEditRecording::isUndoRecordingEnabled() {
  // Recording is on unless the setting is explicitly true: missing settings or an unset key, which
  // reads as false, leave it enabled.
  ZuSettings* settings = ZuPDFViewServices::settings();
  return !(settings && settings->value(QStringLiteral("undo_redo/disabled")).toBool());
}

// Each command gets a history entry of its own. The caller gives the command away: without a view
// it is deleted here, so the pointer must not be used after the call.
void ZuPDFEditRecording::push(ZuPDFDocumentView* p_view, ZuUndoRedoCmd* p_command) {
  if (!p_command)
    return;
  if (!p_view) {
    delete p_command;
    return;
  }
  auto* entry = new ZuUndoRedoHistoryEntry();
  entry->addCmd(p_command);
  p_view->pushUndoRedoCmd(entry);
}

void ZuPDFEditRecording::report(ZuPDFDocumentView* p_view,
                                int p_originKind,
                                int p_originId,
                                int p_kind,
                                int p_pageIndex,
                                const QList<FPDF_ZU_ANNOTATION>& p_annotations) {
  if (!p_view)
    return;
  // The report lives on the stack and ends with this call, so a receiver must not keep its
  // address.
  ZuChangeReport report(ZuChangeReportOrigin(p_originKind, p_originId), p_kind,
                        ZuReportCategoryAnnotation);
  // Null handles are skipped. The report is still sent when no annotation remains, so a receiver
  // has to accept one without entities.
  for (FPDF_ZU_ANNOTATION annotation : p_annotations)
    if (annotation)
      report.addEntity(new ZuFPDFZuAnnotationReportEntity(annotation, p_pageIndex));
  p_view->processChangeReport(&report);
}

ZuUndoRedoContext ZuPDFEditRecording::context(ZuPDFDocumentView* p_view) {
  return p_view ? p_view->undoRedoContext() : ZuUndoRedoContext();
}
