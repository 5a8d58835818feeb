#pragma once

#include "view/zupdfdocumentsingleviewbase.h"

// The page view of the magnifier: shows the point under the magnify tool's cursor in the
// source view's rotation and view mode at its own zoom, without commands and without centring.
class ZuPDFDocumentMagnifyView : public ZuPDFDocumentSingleViewBase {
  Q_OBJECT

 public:
  explicit ZuPDFDocumentMagnifyView(QWidget* p_parent = nullptr);

  void setDocumentView(ZuPDFDocumentViewHost* p_documentView);
  void showPoint(const QPointF& p_pagePoint, int p_pageNr, int p_rotation, int p_viewMode);
  // 0 one step out, 1 to |p_value|, 2 one step in, 3 to 100 %; the focus point stays in place.
  void changeZoom(int p_kind, double p_value = 0);

  bool isLocked() const { return m_locked; }
  void setLocked(bool p_on) { m_locked = p_on; }
  QPointF focusPoint() const { return m_focusPoint; }
  int focusPageNr() const { return m_focusPageNr; }

 protected:
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  bool m_locked = false;
  QPointF m_focusPoint;
  int m_focusPageNr = -1;
};
