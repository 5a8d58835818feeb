#include "panels/zucachedshadoweffect.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

// Qt's own blur, the one its drop shadow uses (exported by Qt Widgets, declared in no public
// header): the same blur keeps the shadow looking as before.
Q_DECL_IMPORT void qt_blurImage(QPainter* p,
                                QImage& blurImage,
                                qreal radius,
                                bool quality,
                                bool alphaOnly,
                                int transposed = 0);

namespace {

constexpr size_t kKeptShadows = 6;  // a tile's states (plain, hovered, pressed, checked) and more

// The outline of a picture: its size, pixel ratio and alpha channel (FNV-1a).
quint64 outlineKey(const QImage& p_image) {
  quint64 hash = 1469598103934665603ull;
  const auto mix = [&hash](quint64 p_value) { hash = (hash ^ p_value) * 1099511628211ull; };
  mix(quint64(p_image.width()) << 32 | quint64(p_image.height()));
  mix(quint64(p_image.devicePixelRatio() * 1000));
  for (int y = 0; y < p_image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(p_image.constScanLine(y));
    for (int x = 0; x < p_image.width(); ++x)
      mix(qAlpha(line[x]));
  }
  return hash;
}

}  // namespace

ZuCachedShadowEffect::ZuCachedShadowEffect(QObject* p_parent,
                                           qreal p_blurRadius,
                                           QPointF p_offset,
                                           QColor p_color)
    : QGraphicsEffect(p_parent), m_blurRadius(p_blurRadius), m_offset(p_offset), m_color(p_color) {}

QRectF ZuCachedShadowEffect::boundingRectFor(const QRectF& p_rect) const {
  return p_rect.united(p_rect.translated(m_offset).adjusted(-m_blurRadius, -m_blurRadius,
                                                            m_blurRadius, m_blurRadius));
}

QImage ZuCachedShadowEffect::shadowFor(const QImage& p_source) {
  const quint64 key = outlineKey(p_source);
  for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
    if (it->key == key) {
      Entry hit = std::move(*it);
      m_cache.erase(it);
      m_cache.push_back(std::move(hit));
      return m_cache.back().shadow;
    }
  // As Qt's drop shadow makes it: the moved outline, its alpha blurred, filled with the colour.
  QImage moved(p_source.size(), QImage::Format_ARGB32_Premultiplied);
  moved.setDevicePixelRatio(p_source.devicePixelRatio());
  moved.fill(0);
  QPainter movedPainter(&moved);
  movedPainter.setCompositionMode(QPainter::CompositionMode_Source);
  movedPainter.drawImage(m_offset, p_source);
  movedPainter.end();
  QImage shadow(moved.size(), QImage::Format_ARGB32_Premultiplied);
  shadow.setDevicePixelRatio(p_source.devicePixelRatio());
  shadow.fill(0);
  QPainter blurPainter(&shadow);
  qt_blurImage(&blurPainter, moved, m_blurRadius, false, true);
  blurPainter.end();
  QPainter fillPainter(&shadow);
  fillPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  fillPainter.fillRect(shadow.rect(), m_color);
  fillPainter.end();
  ++m_made;
  if (m_cache.size() >= kKeptShadows)
    m_cache.erase(m_cache.begin());
  m_cache.push_back({key, shadow});
  return shadow;
}

void ZuCachedShadowEffect::draw(QPainter* p_painter) {
  // Where the shadow's picture lies on the device, as Qt pads the widget's picture for it.
  const QRectF source = p_painter->worldTransform().mapRect(
      QRectF(QPointF(0, 0), sourceBoundingRect(Qt::LogicalCoordinates).size()));
  const QRect padded = boundingRectFor(source).toAlignedRect();
  const qreal ratio = p_painter->device() ? p_painter->device()->devicePixelRatioF() : 1.0;
  const quint64 placeKey =
      quint64(padded.width()) << 40 | quint64(padded.height()) << 16 | quint64(ratio * 1000);
  if (m_shownShadow.isNull() || placeKey != m_shownKey) {
    // A new size: the shadow of the widget's rectangle, which it covers whole (the tiles paint
    // an opaque ground); the widget itself is never pictured for it.
    QImage outline(padded.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    outline.setDevicePixelRatio(ratio);
    outline.fill(0);
    QPainter outlinePainter(&outline);
    outlinePainter.fillRect(QRectF(source.topLeft() - QPointF(padded.topLeft()), source.size()),
                            Qt::black);
    outlinePainter.end();
    m_shownShadow = shadowFor(outline);
    m_shownKey = placeKey;
  }
  // The widget's outline stays as its size is (a tile's states change its colours, not its
  // shape): the kept shadow goes under it, and the widget draws itself straight onto the
  // device, without a picture of it made first.
  const QTransform restore = p_painter->worldTransform();
  p_painter->setWorldTransform(QTransform());
  p_painter->drawImage(padded.topLeft(), m_shownShadow);
  p_painter->setWorldTransform(restore);
  drawSource(p_painter);
}
