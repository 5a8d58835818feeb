#pragma once

#include <functional>

// The engine's patched document header comes first: the annotation header would otherwise
// pull in the plain one beside it.
#include "fpdf_doc.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QVector>

#include "pdf/annot/fpdf_zu_annot.h"
#include "commands/undocmds/zupdfcommentformattingedit.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewinputhandler.h"

class QAction;
class QMimeData;
class ZuChangeReport;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentView;
class ZuUndoRedoCmd;

// The 43 mouse tools of a document view; -1 is no tool.
namespace ZuPDFToolId {
enum : int {
  None = -1,
  Hand = 0,
  HandEditor = 1,
  ZoomToArea = 2,
  Magnifier = 3,
  MeasureDistance = 4,
  MeasureAngle = 5,
  MeasureArea = 6,
  TextSelect = 7,
  InkPen = 21,
  InkRubber = 22,
  Line = 23,
  Arrow = 24,
  Rectangle = 25,
  Ellipse = 26,
  Polygon = 27,
  Polyline = 28,
  TextNote = 29,
  Stamp = 30,
  LinkRect = 34,
  TextBox = 35,
  Image = 36,
  TextField = 42,
  Count = 43,
};
}

// A mouse mode of a document view. Input reaches it through the single view's input stages;
// every operation does nothing in the base.
class ZuPDFTool : public QObject, public ZuPDFViewInputHandler {
  Q_OBJECT

 public:
  ZuPDFTool(int p_id, ZuPDFDocumentView* p_view);
  ~ZuPDFTool() override;

  int id() const { return m_id; }
  bool isActive() const { return m_active; }
  ZuPDFDocumentView* documentView() const { return m_view; }
  ZuPDFDocumentSingleView* singleView() const { return m_singleView; }
  // False for the tools of this table whose behaviour is not built yet: they are registered
  // under their id and can be made active, but they do nothing.
  virtual bool isImplemented() const { return false; }

  void setActive(bool p_active);
  void setSingleView(ZuPDFDocumentSingleView* p_view);
  void releaseSingleView(ZuPDFDocumentSingleView* p_view);

  virtual void activated() {}
  virtual void deactivated() {}
  virtual void singleViewChanged(ZuPDFDocumentSingleView*, ZuPDFDocumentSingleView*) {}
  QList<QAction*>& actions() { return m_actions; }
  virtual bool pasteMimeData(const QMimeData*, ZuPDFDocumentSingleView*, const QPoint&) {
    return false;
  }

 protected:
  // The engine document of the view's PDF document; null without one.
  FPDF_DOCUMENT documentHandle() const;

 private:
  int m_id;
  bool m_active = false;
  ZuPDFDocumentView* m_view;
  ZuPDFDocumentSingleView* m_singleView = nullptr;
  QList<QAction*> m_actions;
};

// A formatting the tool manager keeps beside its tools (key 0 comments, key 1 headlines).
class ZuPDFToolFormatting : public QObject {
  Q_OBJECT

 public:
  explicit ZuPDFToolFormatting(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  virtual void activeToolChanged(int p_oldToolId, int p_newToolId);
  virtual void setActiveToolId(int p_toolId) { m_activeToolId = p_toolId; }
  int activeToolId() const { return m_activeToolId; }
  ZuPDFDocumentView* documentView() const { return m_view; }

 private:
  ZuPDFDocumentView* m_view;
  int m_activeToolId = -1;
};

// The formatting each comment tool creates with: one record per tool id.
class ZuPDFCommentToolFormatting : public ZuPDFToolFormatting,
                                   public ZuPDFCommentToolFormattingBase {
  Q_OBJECT

 public:
  struct Values {
    QColor strokeColor;
    double strokeOpacity = 1.0;
    QColor fillColor;  // invalid: no fill
    double fillOpacity = 1.0;
    double strokeWidth = 1.0;
    QVector<float> dashPattern;
    int icon = 0;
  };

  explicit ZuPDFCommentToolFormatting(ZuPDFDocumentView* p_view);

  // Whether the tool takes this formatting (the ink, line, shape, polygon and note tools).
  static bool isCommentTool(int p_toolId);
  Values values(int p_toolId) const;
  void setValues(int p_toolId, const Values& p_values);

  // The active tool's values; the stroke and fill colours carry their opacity as alpha, a
  // missing fill is transparent.
  QColor effectiveColor() const;
  QColor effectiveFillColor() const;
  double strokeWidth() const;
  QVector<float> dashPattern() const;
  int icon() const;

  void fillState(ZuPDFCommentFormattingState* p_state) const;

  // The formatting commands change the active comment tool's values (the rubber's width
  // belongs to the rubber), or with the hand tool the selected comments. Line endings are
  // not kept per tool.
  void setColor(int p_type, const QColor& p_color, bool p_useToolDefault) override;
  void setFillColor(int p_type, const QColor& p_color, bool p_useDefault) override;
  void setOpacity(double p_opacity) override;
  void setFillOpacity(double p_opacity) override;
  void setStrokeWidth(double p_width) override;
  void setRubberWidth(double p_width) override;
  void setDashPattern(const QVector<float>& p_pattern) override;
  void setLineStartStyle(int p_style) override;
  void setLineEndStyle(int p_style) override;
  void setIcon(int p_icon) override;

 private:
  // Changes the values of the active comment tool; nothing for other tools.
  void changeActive(const std::function<void(Values&)>& p_change);
  // With the hand tool active the selected comments take the value (true); otherwise false.
  bool editSelection(ZuPDFCommentFormattingProperty p_property,
                     const ZuPDFCommentFormattingValue& p_value);

  QMap<int, Values> m_values;
  QMap<int, Values> m_defaults;
};

class ZuPDFTOCHeadlineToolFormatting : public ZuPDFToolFormatting {
  Q_OBJECT

 public:
  using ZuPDFToolFormatting::ZuPDFToolFormatting;
  int headlineTag() const { return m_tag; }
  void setHeadlineTag(int p_tag) { m_tag = p_tag; }

 private:
  int m_tag = 1;
};

// Creates every tool of a document view at once and keeps one of them (or none) active.
class ZuPDFToolManager : public ZuPDFToolManagerBase {
  Q_OBJECT

 public:
  explicit ZuPDFToolManager(ZuPDFDocumentView* p_view);
  ~ZuPDFToolManager() override;

  void setActiveTool(int p_toolId) override;
  int activeToolId() const override;
  bool hasTool(int p_toolId) const override { return m_tools.contains(p_toolId); }
  QObject* toolObject(int p_toolId) override { return tool(p_toolId); }
  QList<QAction*> toolActions(int p_toolId) const override;
  ZuPDFViewInputHandler* activeToolHandler() const override { return activeTool(); }
  void setSingleView(ZuPDFDocumentSingleView* p_view) override;
  void releaseSingleView(ZuPDFDocumentSingleView* p_view) override;
  bool commentFormatting(ZuPDFCommentFormattingState* p_state) const override;
  ZuPDFCommentToolFormattingBase* commentFormattingSetters() const override {
    return commentToolFormatting();
  }
  bool headlineTag(int* p_tag) const override;
  bool pasteMimeData(const QMimeData* p_data, ZuPDFDocumentSingleView* p_view,
                     const QPoint& p_position) override;
  bool applyTextSelectionMarkup(int p_kind) override;
  bool selectAllWithTextTool(bool p_select) override;

  // Never null: the null tool (id -1) when none is active.
  ZuPDFTool* activeTool() const;
  ZuPDFTool* tool(int p_toolId) const { return m_tools.value(p_toolId); }
  ZuPDFToolFormatting* toolFormatting(int p_key) const { return m_formattings.value(p_key); }
  ZuPDFCommentToolFormatting* commentToolFormatting() const;

 private:
  QMap<int, ZuPDFTool*> m_tools;
  QMap<int, ZuPDFToolFormatting*> m_formattings;
  ZuPDFTool* m_activeTool = nullptr;
  ZuPDFTool m_nullTool;
};

// The steps every edit of the tools, the interaction layer and the pop-ups shares.
namespace ZuPDFEditRecording {
// False while the setting "undo_redo/disabled" is on.
bool isUndoRecordingEnabled();
// Puts the command, already applied, into a new history entry of the view.
void push(ZuPDFDocumentView* p_view, ZuUndoRedoCmd* p_command);
// Sends a report about annotations of one page to the view.
void report(ZuPDFDocumentView* p_view, int p_originKind, int p_originId, int p_kind,
            int p_pageIndex, const QList<FPDF_ZU_ANNOTATION>& p_annotations);
// The context undo commands run with in this view.
QVariantHash context(ZuPDFDocumentView* p_view);
}  // namespace ZuPDFEditRecording
