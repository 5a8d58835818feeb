#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>

#include <vector>

// A drop shadow under an opaque widget (one that paints its whole rectangle, as the
// quick-access tiles do): the same picture as QGraphicsDropShadowEffect gives, but the
// blurred shadow of the widget's rectangle is kept per size, and a repaint draws the kept
// shadow and then the widget straight onto the device, without a picture of the widget made
// first. A tile that changes its colour on hover or press keeps its shadow.
class ZuCachedShadowEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  ZuCachedShadowEffect(QObject* p_parent, qreal p_blurRadius, QPointF p_offset, QColor p_color);

  QRectF boundingRectFor(const QRectF& p_rect) const override;
  // How many shadows were made so far (a blur each); the rest were reused.
  int shadowsMade() const { return m_made; }

 protected:
  void draw(QPainter* p_painter) override;

 private:
  struct Entry {
    quint64 key = 0;
    QImage shadow;
  };
  QImage shadowFor(const QImage& p_source);

  qreal m_blurRadius;
  QPointF m_offset;
  QColor m_color;
  std::vector<Entry> m_cache;  // the last few outlines, newest last
  QImage m_shownShadow;        // the shadow of the widget at its present size
  quint64 m_shownKey = 0;
  int m_made = 0;
};
