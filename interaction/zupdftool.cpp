#include "interaction/zupdftool.h"

#include "interaction/zupdfacroformfieldtool.h"

#include "interaction/zupdfselectedcommentsformatting.h"
#include "view/zupdfdocumentview.h"

#include <QAction>

#include "services/zusettings.h"
#include "commands/undo/zuundoredocmd.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "interaction/zupdfcommenttools.h"
#include "interaction/zupdfhandtool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

// ---- ZuPDFTool ----

ZuPDFTool::ZuPDFTool(int p_id, ZuPDFDocumentView* p_view) : m_id(p_id), m_view(p_view) {}

ZuPDFTool::~ZuPDFTool() = default;

void ZuPDFTool::setActive(bool p_active) {
  if (p_active == m_active)
    return;
  m_active = p_active;
  if (p_active)
    activated();
  else
    deactivated();
}

void ZuPDFTool::setSingleView(ZuPDFDocumentSingleView* p_view) {
  if (!p_view || p_view == m_singleView)
    return;
  ZuPDFDocumentSingleView* old = m_singleView;
  m_singleView = p_view;
  singleViewChanged(old, p_view);
}

void ZuPDFTool::releaseSingleView(ZuPDFDocumentSingleView* p_view) {
  if (!p_view || p_view != m_singleView)
    return;
  m_singleView = nullptr;
  singleViewChanged(p_view, nullptr);
}

FPDF_DOCUMENT ZuPDFTool::documentHandle() const {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  return document ? document->handle() : nullptr;
}

// ---- Formattings ----

void ZuPDFToolFormatting::activeToolChanged(int, int) {}

ZuPDFCommentToolFormatting::ZuPDFCommentToolFormatting(ZuPDFDocumentView* p_view)
    : ZuPDFToolFormatting(p_view) {
  const auto set = [this](int p_tool, int p_subtype, bool p_fill, double p_width) {
    Values v;
    v.strokeColor = ZuPDFAnnotationHelper::defaultColor(p_subtype);
    if (!v.strokeColor.isValid())
      v.strokeColor = QColor(255, 0, 0);
    if (p_fill)
      v.fillColor = ZuPDFAnnotationHelper::defaultInteriorColor(p_subtype);
    v.strokeWidth = p_width;
    m_values.insert(p_tool, v);
  };
  set(ZuPDFToolId::InkPen, FPDF_ANNOT_INK, false, 2.0);
  set(ZuPDFToolId::InkRubber, FPDF_ANNOT_INK, false, 10.0);
  set(ZuPDFToolId::Line, FPDF_ANNOT_LINE, false, 2.0);
  set(ZuPDFToolId::Arrow, FPDF_ANNOT_LINE, false, 2.0);
  set(ZuPDFToolId::Rectangle, FPDF_ANNOT_SQUARE, true, 2.0);
  set(ZuPDFToolId::Ellipse, FPDF_ANNOT_CIRCLE, true, 2.0);
  set(ZuPDFToolId::Polygon, FPDF_ANNOT_POLYGON, true, 2.0);
  set(ZuPDFToolId::Polyline, FPDF_ANNOT_POLYLINE, false, 2.0);
  set(ZuPDFToolId::TextNote, FPDF_ANNOT_TEXT, false, 1.0);
  m_defaults = m_values;
}

bool ZuPDFCommentToolFormatting::editSelection(ZuPDFCommentFormattingProperty p_property,
                                               const ZuPDFCommentFormattingValue& p_value) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFToolManagerBase* tools = view ? view->toolManager() : nullptr;
  if (!tools || !tools->isHandTool(tools->activeToolId()))
    return false;
  // With the hand tool, the selected comments change, recorded as one history entry.
  ZuPDFSelectedCommentsFormatting::apply(view, p_property, p_value);
  return true;
}

void ZuPDFCommentToolFormatting::changeActive(const std::function<void(Values&)>& p_change) {
  const int tool = activeToolId();
  if (!m_values.contains(tool))
    return;
  p_change(m_values[tool]);
}

void ZuPDFCommentToolFormatting::setColor(int p_type, const QColor& p_color, bool p_useToolDefault) {
  ZuPDFCommentFormattingValue value;
  value.color = p_color;
  if (p_type == 4 && p_color.isValid() && editSelection(ZuPDFCommentFormattingProperty::StrokeColor, value))
    return;
  const Values defaults = m_defaults.value(activeToolId());
  changeActive([&](Values& p_values) {
    if (p_type == 4 && p_color.isValid())
      p_values.strokeColor = p_color;
    else if (p_type == 2 && p_useToolDefault)
      p_values.strokeColor = defaults.strokeColor;
  });
}

void ZuPDFCommentToolFormatting::setFillColor(int p_type, const QColor& p_color, bool p_useDefault) {
  ZuPDFCommentFormattingValue value;
  value.hasColor = p_type != 1;
  value.color = p_color;
  if ((p_type == 1 || (p_type == 4 && p_color.isValid())) &&
      editSelection(ZuPDFCommentFormattingProperty::FillColor, value))
    return;
  const Values defaults = m_defaults.value(activeToolId());
  changeActive([&](Values& p_values) {
    if (p_type == 1)
      p_values.fillColor = QColor();
    else if (p_type == 4 && p_color.isValid())
      p_values.fillColor = p_color;
    else if (p_type == 2 && p_useDefault)
      p_values.fillColor = defaults.fillColor;
  });
}

void ZuPDFCommentToolFormatting::setOpacity(double p_opacity) {
  ZuPDFCommentFormattingValue value;
  value.number = qBound(0.0, p_opacity, 1.0);
  if (editSelection(ZuPDFCommentFormattingProperty::Opacity, value))
    return;
  changeActive([&](Values& p_values) { p_values.strokeOpacity = value.number; });
}

void ZuPDFCommentToolFormatting::setFillOpacity(double p_opacity) {
  // A comment keeps one opacity, which the stroke's change has set already.
  ZuPDFToolManagerBase* tools = documentView() ? documentView()->toolManager() : nullptr;
  if (tools && tools->isHandTool(tools->activeToolId()))
    return;
  changeActive([&](Values& p_values) { p_values.fillOpacity = qBound(0.0, p_opacity, 1.0); });
}

void ZuPDFCommentToolFormatting::setStrokeWidth(double p_width) {
  if (!(p_width > 0))
    return;
  ZuPDFCommentFormattingValue value;
  value.number = p_width;
  if (editSelection(ZuPDFCommentFormattingProperty::StrokeWidth, value))
    return;
  changeActive([&](Values& p_values) { p_values.strokeWidth = p_width; });
}

void ZuPDFCommentToolFormatting::setRubberWidth(double p_width) {
  if (p_width > 0 && m_values.contains(ZuPDFToolId::InkRubber))
    m_values[ZuPDFToolId::InkRubber].strokeWidth = p_width;
}

void ZuPDFCommentToolFormatting::setDashPattern(const QVector<float>& p_pattern) {
  ZuPDFCommentFormattingValue value;
  value.pattern = p_pattern;
  if (editSelection(ZuPDFCommentFormattingProperty::DashPattern, value))
    return;
  changeActive([&](Values& p_values) { p_values.dashPattern = p_pattern; });
}

void ZuPDFCommentToolFormatting::setLineStartStyle(int p_style) {
  ZuPDFCommentFormattingValue value;
  value.code = p_style;
  editSelection(ZuPDFCommentFormattingProperty::LineStartStyle, value);
}

void ZuPDFCommentToolFormatting::setLineEndStyle(int p_style) {
  ZuPDFCommentFormattingValue value;
  value.code = p_style;
  editSelection(ZuPDFCommentFormattingProperty::LineEndStyle, value);
}

void ZuPDFCommentToolFormatting::setIcon(int p_icon) {
  ZuPDFCommentFormattingValue value;
  value.code = p_icon;
  if (editSelection(ZuPDFCommentFormattingProperty::Icon, value))
    return;
  changeActive([&](Values& p_values) { p_values.icon = p_icon; });
}

bool ZuPDFCommentToolFormatting::isCommentTool(int p_toolId) {
  return p_toolId >= ZuPDFToolId::InkPen && p_toolId <= ZuPDFToolId::TextNote;
}

ZuPDFCommentToolFormatting::Values ZuPDFCommentToolFormatting::values(int p_toolId) const {
  return m_values.value(p_toolId);
}

void ZuPDFCommentToolFormatting::setValues(int p_toolId, const Values& p_values) {
  if (isCommentTool(p_toolId))
    m_values.insert(p_toolId, p_values);
}

namespace {
QColor withOpacity(QColor p_color, double p_opacity) {
  if (!p_color.isValid())
    return QColor(0, 0, 0, 0);
  p_color.setAlphaF(qBound(0.0, p_opacity, 1.0));
  return p_color;
}
}  // namespace

QColor ZuPDFCommentToolFormatting::effectiveColor() const {
  const Values v = values(activeToolId());
  return withOpacity(v.strokeColor, v.strokeOpacity);
}

QColor ZuPDFCommentToolFormatting::effectiveFillColor() const {
  const Values v = values(activeToolId());
  return withOpacity(v.fillColor, v.fillOpacity);
}

double ZuPDFCommentToolFormatting::strokeWidth() const {
  return values(activeToolId()).strokeWidth;
}

QVector<float> ZuPDFCommentToolFormatting::dashPattern() const {
  return values(activeToolId()).dashPattern;
}

int ZuPDFCommentToolFormatting::icon() const {
  return values(activeToolId()).icon;
}

void ZuPDFCommentToolFormatting::fillState(ZuPDFCommentFormattingState* p_state) const {
  const int tool = activeToolId();
  const Values v = values(tool);
  p_state->strokeColorType = v.strokeColor.isValid() ? 4 : 1;
  p_state->strokeColor = v.strokeColor;
  p_state->strokeColorPossibleTypes = 1 | 4;
  const bool fills = tool == ZuPDFToolId::Rectangle || tool == ZuPDFToolId::Ellipse ||
                     tool == ZuPDFToolId::Polygon;
  p_state->fillColorType = v.fillColor.isValid() ? 4 : 1;
  p_state->fillColor = v.fillColor;
  p_state->fillColorPossibleTypes = fills ? (1 | 4) : 0;
  p_state->opacity = v.strokeOpacity;
  p_state->opacityApplies = isCommentTool(tool);
  p_state->strokeWidth = v.strokeWidth;
  p_state->strokeWidthApplies = isCommentTool(tool) && tool != ZuPDFToolId::TextNote &&
                                tool != ZuPDFToolId::InkRubber;
  p_state->eraserWidth = values(ZuPDFToolId::InkRubber).strokeWidth;
  p_state->eraserWidthApplies = tool == ZuPDFToolId::InkRubber;
  p_state->dashPattern = v.dashPattern;
  p_state->dashPatternApplies = tool >= ZuPDFToolId::Line && tool <= ZuPDFToolId::Polyline;
  p_state->lineStartApplies = p_state->lineEndApplies =
      tool == ZuPDFToolId::Line || tool == ZuPDFToolId::Arrow;
  p_state->lineEndStyle = tool == ZuPDFToolId::Arrow ? 4 : 0;
  p_state->icon = v.icon;
  p_state->iconApplies = tool == ZuPDFToolId::TextNote;
}

// ---- ZuPDFToolManager ----

ZuPDFToolManager::ZuPDFToolManager(ZuPDFDocumentView* p_view)
    : ZuPDFToolManagerBase(p_view), m_nullTool(ZuPDFToolId::None, nullptr) {
  for (int id = 0; id < ZuPDFToolId::Count; ++id) {
    ZuPDFTool* tool = nullptr;
    if (id == ZuPDFToolId::Hand || id == ZuPDFToolId::HandEditor)
      tool = new ZuPDFHandTool(p_view, id);
    else
      tool = ZuPDFCommentTool::create(id, p_view);
    if (!tool)
      tool = ZuPDFAcroFormFieldTool::create(id, p_view);
    if (!tool)
      tool = new ZuPDFTool(id, p_view);
    m_tools.insert(id, tool);
  }
  m_formattings.insert(0, new ZuPDFCommentToolFormatting(p_view));
  m_formattings.insert(1, new ZuPDFTOCHeadlineToolFormatting(p_view));
}

ZuPDFToolManager::~ZuPDFToolManager() {
  setActiveTool(ZuPDFToolId::None);
  for (ZuPDFTool* tool : m_tools)
    delete tool;
  m_tools.clear();
  for (ZuPDFToolFormatting* formatting : m_formattings)
    delete formatting;
  m_formattings.clear();
}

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
  if ((p_toolId == ZuPDFToolId::None && !m_activeTool) ||
      (m_activeTool && m_activeTool->id() == p_toolId)) {
    emit sToolActivated(p_toolId);
    return;
  }
  const int oldId = activeToolId();
  if (m_activeTool)
    m_activeTool->setActive(false);
  ZuPDFTool* next = p_toolId == ZuPDFToolId::None ? nullptr : m_tools.value(p_toolId);
  m_activeTool = next;
  if (next)
    next->setActive(true);
  const int newId = activeToolId();
  if (oldId != newId)
    for (ZuPDFToolFormatting* formatting : m_formattings)
      formatting->activeToolChanged(oldId, newId);
  for (ZuPDFToolFormatting* formatting : m_formattings)
    formatting->setActiveToolId(newId);
  if (oldId != newId)
    emit sActiveToolChanged(oldId, newId);
  emit sToolActivated(newId);
}

QList<QAction*> ZuPDFToolManager::toolActions(int p_toolId) const {
  ZuPDFTool* t = tool(p_toolId);
  return t ? t->actions() : QList<QAction*>();
}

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

bool ZuPDFToolManager::pasteMimeData(const QMimeData* p_data, ZuPDFDocumentSingleView* p_view,
                                     const QPoint& p_position) {
  return activeTool()->pasteMimeData(p_data, p_view, p_position);
}

// ---- Recording ----

bool ZuPDFEditRecording::isUndoRecordingEnabled() {
  ZuSettings* settings = ZuPDFViewServices::settings();
  return !(settings && settings->value(QStringLiteral("undo_redo/disabled")).toBool());
}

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

void ZuPDFEditRecording::report(ZuPDFDocumentView* p_view, int p_originKind, int p_originId,
                                int p_kind, int p_pageIndex,
                                const QList<FPDF_ZU_ANNOTATION>& p_annotations) {
  if (!p_view)
    return;
  ZuChangeReport report(ZuChangeReportOrigin(p_originKind, p_originId), p_kind,
                        ZuReportCategoryAnnotation);
  for (FPDF_ZU_ANNOTATION annotation : p_annotations)
    if (annotation)
      report.addEntity(new ZuFPDFZuAnnotationReportEntity(annotation, p_pageIndex));
  p_view->processChangeReport(&report);
}

QVariantHash ZuPDFEditRecording::context(ZuPDFDocumentView* p_view) {
  return p_view ? p_view->undoRedoContext() : QVariantHash();
}
