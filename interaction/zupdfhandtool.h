#pragma once

#include <QPoint>
#include <QPointF>

#include "interaction/zupdftool.h"

class ZuPDFInteractionManager;

// The hand (mode 0, id 0) and the hand editor (mode 1, id 1): every event goes to the
// interaction manager first; a left press nobody took pans the view.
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
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  ZuPDFInteractionManager* manager() const;
  // The form environment's input stage while this is the hand; null for the hand editor.
  ZuPDFViewInputHandler* formInput() const;
  void resetSelection();
  void showCue(bool p_closed);

  bool m_panning = false;
  QPoint m_pressPosition;
  QPointF m_pressScroll;
};
