#pragma once

#include <QPoint>
#include <QPointF>

class QMimeData;

#include "interaction/zupdftool.h"

class ZuPDFInteractionManager;

// The hand (mode 0, id 0) and the hand editor (mode 1, id 1): every event goes to the
// interaction manager first, then (plain hand only) to the form fields; a left press nobody
// took pans the view.
class ZuPDFHandTool : public ZuPDFTool {
  Q_OBJECT

 public:
  ZuPDFHandTool(ZuPDFDocumentView* p_view, int p_mode);
  bool isImplemented() const override { return true; }
  bool isPanning() const { return m_panning; }

  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;

  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void tabKeyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void keyRelease(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void wheel(ZuPDFDocumentSingleView* p_view, QWheelEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

  // The hand editor's context menu on an empty place of the page: "Paste" of the clipboard's
  // files, image or text at the position; false (no menu) in the plain hand.
  bool showPasteMenu(ZuPDFDocumentSingleView* p_view, const QPoint& p_globalPos);
  // Whether the data can be pasted: files, an image, or text while the text box tool works.
  bool canPaste(const QMimeData* p_data) const;

 public slots:
  // Hands the clipboard to the main widget's paste at the menu's position (or the mouse
  // cursor's for the shortcut): images go to the image tool, text to the text box tool.
  bool pasteClipboard();

 private:
  ZuPDFInteractionManager* manager() const;
  // The form fields' input stage; null in the editor mode or without form fields.
  ZuPDFViewInputHandler* forms() const;
  void resetSelection();
  void showCue(bool p_closed);

  bool m_panning = false;
  QPoint m_pressPosition;
  QPointF m_pressScroll;
};
