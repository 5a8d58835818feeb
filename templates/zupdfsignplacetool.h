#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QString>

#include "interaction/zupdfcommenttools.h"

class ZuPDFSignTemplateManager;

// Placing a sign chosen from the sign menu: while armed, the sign's outline follows the mouse
// over the pages, turned and kept inside the page as it will be placed; a left click on a page
// places it there, centred at the click, as one undo step, and the hand editor takes over with
// the new sign selected. Escape, a right click or another tool ends it without placing.
class ZuPDFSignPlaceTool : public ZuPDFCommentTool {
  Q_OBJECT

 public:
  explicit ZuPDFSignPlaceTool(ZuPDFDocumentView* p_view);

  // Makes the tool active with the template |p_name| of the manager |p_managers| gives;
  // already active, it only takes the new template (nothing is placed by arming again).
  void arm(const QString& p_name, ZuPDFSignTemplateManager* (*p_managers)());
  QString templateName() const { return m_name; }
  // Back to the tool that was active before arming.
  void cancel();

  // Where the armed sign would land for the mouse at |p_widgetPoint|: its page, and its
  // corners in PdfPage space (P0 top-left, P1 bottom-left, P2 bottom-right, P3 top-right);
  // page -1 off the pages or without the template.
  struct Landing {
    int page = -1;
    QPolygonF corners;
  };
  Landing landingAt(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint) const;

  void resetCreation() override;
  void deactivated() override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void leave(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  ZuPDFSignTemplateManager* manager() const { return m_managers ? m_managers() : nullptr; }

  QString m_name;
  ZuPDFSignTemplateManager* (*m_managers)() = nullptr;
  int m_returnTool = ZuPDFToolId::Hand;
  QPointF m_mouse;
  bool m_hasMouse = false;
};
