#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSharedPointer>
#include <QWidget>

#include "images/zuimagefilter.h"
#include "widgets/ribbon/zuribbon.h"

class QComboBox;
class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;

// The scale steps of the image editor's view and zoom control (1.0 is 100 %).
extern const QList<double> ZuImageEditorScaleSteps;

// The image editor's scene: the working image over a checkerboard, the preview of pending
// filters and the shading of the cut-out rectangle.
class ZuPDFImageEditorGraphicsScene : public QGraphicsScene {
  Q_OBJECT

 public:
  ZuPDFImageEditorGraphicsScene(QObject* p_parent, const QImage& p_image);

  void setImageFormat(QImage::Format p_format, QWidget* p_dialogParent);
  void setPreviewFilters(const QList<QSharedPointer<ZuImageFilter>>& p_filters);
  void updatePreview();
  void applyPreviewFilters();
  void setCutoutRect(const QRect& p_rect);
  void applyCutout();
  void setCheckerboardViewTransform(const QTransform& p_viewTransform);

  QImage image;
  QRect cutoutRect;
  QList<QSharedPointer<ZuImageFilter>> previewFilters;

 private:
  void showImage(const QImage& p_image);

  QGraphicsPixmapItem* m_pixmapItem = nullptr;
  QGraphicsRectItem* m_checkerboardItem = nullptr;
  QGraphicsRectItem* m_shadeItems[4] = {};
  QGraphicsLineItem* m_edgeItems[4] = {};
  QBrush m_checkerboardBrush;
};

// The view: Ctrl + wheel zooms in steps, dragging moves the view (hand mode) or draws the
// cut-out rectangle (cut-out mode).
class ZuPDFImageEditorGraphicsView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit ZuPDFImageEditorGraphicsView(QWidget* p_parent);
  int mode = 0;  // 0 hand, 1 cut out

 signals:
  void sViewScaleChanged();
  void sCutoutRectChanged(QRect p_cutoutRect);
  void sCurrentSceneCursorPosChanged(bool p_valid, QPointF p_currentSceneCursorPos);

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;
  void wheelEvent(QWheelEvent* p_event) override;

 private:
  bool m_dragging = false;
  QPoint m_lastMousePos;
  QPointF m_cutoutAnchor;
};

// The zoom control of the editor's ribbon: zoom out, an editable list of steps, zoom in.
class ZuPDFImageEditorViewScaleCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  explicit ZuPDFImageEditorViewScaleCustomRibbonItem(QWidget* p_parent);
  QWidget* widget() override { return this; }
  void setScale(double p_scale);
  static double parseScale(const QString& p_text);
  static QString scaleText(double p_scale);
  QComboBox* comboBox() const { return m_comboBox; }

 signals:
  void sScaleViewRequest(double p_scale);

 public slots:
  void onZoomLineEditEditingFinished();
  void onZoomComboBoxCurrentIndexChanged(int p_index);
  void onScaleDownButtonClicked();
  void onScaleUpButtonClicked();

 private:
  QComboBox* m_comboBox = nullptr;
};
