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

#include "commands/framework/zupdftoolids.h"
#include "commands/undo/zuundoredocontext.h"
#include "commands/undocmds/zupdfcommentformattingedit.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewinputhandler.h"

class QAction;
class QMimeData;
class ZuChangeReport;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentView;
class ZuUndoRedoCmd;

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

// The formatting the comment tools create with, and with the hand tool (id 0) the formatting
// of the current comment. One set of values serves every tool: switching from the rectangle
// to the ellipse keeps an explicit colour; an automatic colour (type 2) becomes the new
// tool's default colour. Colour types: 1 none, 2 automatic, 4 explicit colour; possible types
// are masks of the same bits. The "applies" flags say whether the ribbon control is enabled.
class ZuPDFCommentToolFormatting : public ZuPDFToolFormatting,
                                   public ZuPDFCommentToolFormattingBase {
  Q_OBJECT

 public:
  struct Values {
    int strokeColorPossibleTypes = 6;
    int strokeColorType = 2;
    QColor strokeColor = Qt::black;
    bool strokeOpacityApplies = true;
    double opacity = 1.0;
    int fillColorPossibleTypes = 5;
    int fillColorType = 1;
    QColor fillColor = Qt::white;
    bool fillOpacityApplies = true;
    double fillOpacity = 1.0;
    bool strokeWidthApplies = true;
    double strokeWidth = 2.0;
    bool rubberWidthApplies = true;
    double rubberWidth = 5.0;
    bool dashPatternApplies = false;
    QVector<float> dashPattern;
    bool lineStartApplies = false;
    int lineStartStyle = 0;
    bool lineEndApplies = false;
    int lineEndStyle = 0;
    bool iconApplies = false;
    int icon = 9;
  };
  // A colour with its type.
  struct TypedColor {
    int type = 4;
    QColor color = Qt::black;
  };

  explicit ZuPDFCommentToolFormatting(ZuPDFDocumentView* p_view);

  // Whether the tool takes this formatting (the ink, line, shape, polygon and note tools).
  static bool isCommentTool(int p_toolId);
  // The default colour of the annotation subtype the tool makes; black for other tools.
  static QColor defaultColorForTool(int p_toolId);

  // The own values, whatever tool is active.
  const Values& values() const { return m_own; }
  void setValues(const Values& p_values) { m_own = p_values; }

  // With the hand tool these read the current comment (fallbacks when there is none);
  // otherwise the own values.
  TypedColor color() const;
  int colorPossibleTypes() const;
  TypedColor fillColor() const;
  int fillColorPossibleTypes() const;
  bool strokeOpacityApplies() const;
  bool fillOpacityApplies() const;
  double opacity() const;
  // The stroke and fill colours with their opacity as alpha; transparent for type none.
  QColor effectiveColor() const;
  QColor effectiveFillColor() const;
  double strokeWidth() const;
  bool strokeWidthApplies() const;
  double rubberWidth() const { return m_own.rubberWidth; }
  bool rubberWidthApplies() const { return m_own.rubberWidthApplies; }
  QVector<float> dashPattern() const;
  bool dashPatternApplies() const;
  int lineStartStyle() const;
  bool lineStartApplies() const;
  int lineEndStyle() const;
  bool lineEndApplies() const;
  int icon() const;
  bool iconApplies() const;

  void fillState(ZuPDFCommentFormattingState* p_state) const;

  // Sets the possible types and "applies" flags of the new tool and makes an automatic
  // colour that tool's default colour.
  void setActiveToolId(int p_toolId) override;

  // With the hand tool the selected comments change, recorded as one history entry (nothing
  // without a selection); with any other tool the own values.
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
  // The hand tool follows the current comment.
  bool followsSelection() const { return activeToolId() == ZuPDFToolId::Hand; }
  // The current comment's annotation (else the first selected comment's); null without one.
  FPDF_ZU_ANNOTATION currentComment() const;
  // The current comment's values read under the engine lock; false without one.
  bool readCurrent(ZuPDFCommentFormattingRead* p_values) const;
  void editSelection(ZuPDFCommentFormattingProperty p_property,
                     const ZuPDFCommentFormattingValue& p_value);

  Values m_own;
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
  bool pasteMimeData(const QMimeData* p_data,
                     ZuPDFDocumentSingleView* p_view,
                     const QPoint& p_position) override;
  bool applyTextSelectionMarkup(ZuTextSelectType p_type) override;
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
void report(ZuPDFDocumentView* p_view,
            int p_originKind,
            int p_originId,
            int p_kind,
            int p_pageIndex,
            const QList<FPDF_ZU_ANNOTATION>& p_annotations);
// The context undo commands run with in this view.
ZuUndoRedoContext context(ZuPDFDocumentView* p_view);
}  // namespace ZuPDFEditRecording
