#pragma once

#include <QVariantHash>
#include <QWidget>

#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class ZuCommandManager;

// First, previous, page number with page count, next and last page (commands 100200-100204).
class ZuPageNrCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuPageNrCustomRibbonItem(QWidget* p_parent,
                           ZuCommandManager* p_rootManager,
                           bool p_showFirstLast);
  QWidget* widget() override { return this; }

  QLineEdit* pageNrLineEdit() const { return m_pageNrLineEdit; }
  QLabel* pageCountLabel() const { return m_pageCountLabel; }

 public slots:
  void onJumpToPageXCommandActionCustomDataApplied(QVariantHash p_data);
  void onPageNrLineEditEditingFinished();

 private:
  void fitWidthsTo(int p_pageCount);

  QLineEdit* m_pageNrLineEdit = nullptr;
  QLabel* m_pageCountLabel = nullptr;
};

// Zoom out, the zoom list with typed zoom, zoom in (commands 100400-100402).
class ZuViewScaleCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuViewScaleCustomRibbonItem(QWidget* p_parent, ZuCommandManager* p_rootManager);
  QWidget* widget() override { return this; }

  QComboBox* zoomComboBox() const { return m_zoomComboBox; }
  // The zoom list, scale factors with 1 = 100 %.
  static const QVector<double>& zoomList();
  // The factor as a percentage text: 0.0625 shows 6,25%, 1 shows 100%.
  static QString percentText(double p_scale);

 public slots:
  void onViewScaleToXCommandActionCustomDataApplied(QVariantHash p_data);
  void onZoomLineEditEditingFinished();
  void onZoomComboBoxCurrentIndexChanged(int p_index);
  // Escape in the box: the view's scale is shown again, and leaving the box sends nothing.
  void onZoomLineEditEscapePressed();

 private:
  QComboBox* m_zoomComboBox = nullptr;
  ZuComboSendGuard m_sendGuard;
  // The view's scale as last shown.
  QString m_shownScale;
};
