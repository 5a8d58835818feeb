#pragma once

#include <QLineF>
#include <QPointF>
#include <QSharedPointer>
#include <QTimer>

#include "interaction/zupdftool.h"
#include "model/zupdftextselecttype.h"

class ZuPDFDocument;
class ZuPDFPage;
class ZuPDFPageText;

// One tool class for the text tools: Select selects text (drag, rectangle, double-click word,
// caret keys with Shift, copy, select all) and shows the text-select toolbar beside the
// selection; the other types end each selection gesture with a highlight, underline, zig-zag
// underline, strike-out (each with or without a comment) or a link over the selected text,
// blacken it, rebuild it as editable text boxes, or mark or erase table-of-contents headlines
// on the selected text objects. The selection itself lives in the page texts; the tool keeps
// the two ends of the gesture.
class ZuPDFTextSelectTool : public ZuPDFTool {
  Q_OBJECT

 public:
  // Tools 7 to 20: selection, the four markups with and without comment, the link,
  // blackening, reconstruction, marking and erasing headlines.
  static constexpr int LastBuiltToolId = 20;

  struct SelectionEnd {
    bool overText = false;
    bool overSelection = false;
    QPointF widgetPos;
    QPointF layoutPos;
    QPointF pagePos;
    int pageIndex = -1;
    double textPos = -1;
  };

  // The comment is kept only for the types that carry one.
  ZuPDFTextSelectTool(ZuPDFDocumentView* p_view, ZuTextSelectType p_type, bool p_withComment);
  ~ZuPDFTextSelectTool() override;

  // The tool for id 7 to 20; null for other ids.
  static ZuPDFTextSelectTool* create(int p_toolId, ZuPDFDocumentView* p_view);
  static int toolIdFor(ZuTextSelectType p_type, bool p_withComment);

  bool isImplemented() const override { return true; }
  ZuTextSelectType markupType() const { return m_type; }
  bool withComment() const { return m_withComment; }

  void selectAll();
  void resetSelection();
  // The Select tool runs the action of |p_type| on its selection, as the toolbar asks.
  void applyFromToolbar(ZuTextSelectType p_type);
  void applyToSelection(bool p_override, ZuTextSelectType p_type);

  // For tests and the view: the caret.
  bool isCaretShown() const { return m_caretShown; }
  int caretPage() const { return m_caretPage; }
  double caretPosition() const { return m_caretPos; }

  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;

  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;
  void viewChanged(ZuPDFDocumentSingleView* p_view, ZuPDFViewChangeCauses p_causes) override;

 private slots:
  void onBlinkTimerTimeout();

 private:
  ZuPDFDocument* document() const;
  // A page text with its page held for as long as the value lives.
  struct HeldText {
    QSharedPointer<ZuPDFPage> page;
    ZuPDFPageText* text = nullptr;
    ZuPDFPageText* operator->() const { return text; }
    explicit operator bool() const { return text != nullptr; }
  };
  HeldText pageTextOf(int p_pageIndex, bool p_load) const;
  SelectionEnd endAt(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint) const;
  void applyCursor(ZuPDFDocumentSingleView* p_view);
  void updateCursor(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint);
  void applySelection(ZuPDFDocumentSingleView* p_view, bool p_resetCaret);
  void clearAllSelections();
  void updateCommands(bool p_hasSelection, bool p_everything = false);
  void updateCaretLine();
  void updateToolbar(ZuPDFDocumentSingleView* p_view, bool p_atPoint, const QPointF& p_widgetPoint);
  void clearState();
  void annotate(ZuTextSelectType p_type, bool p_override);
  void markHeadline(bool p_erase);
  void blackenSelection();
  void reconstructSelection();

  bool m_overText = false;
  bool m_overSelection = false;
  bool m_dragging = false;
  bool m_acted = false;
  // How the gesture selects: along the text from a point on it, or by the rectangle dragged
  // from a point beside the text.
  enum class Gesture { Flow, Rectangle };
  Gesture m_gesture = Gesture::Flow;
  SelectionEnd m_anchor;
  SelectionEnd m_focus;
  bool m_caretShown = false;
  bool m_blinkOff = false;
  int m_caretPage = -1;
  double m_caretPos = -1;
  QLineF m_caretLine;
  QTimer m_blinkTimer;
  ZuTextSelectType m_type;
  bool m_withComment;
  bool m_wholeObjects;
  bool m_pageChangeWhileScrolling;
  bool m_cursorApplied = false;
};
