/*
 * Draws a ruler along a page view, with its zero at the start of the current page row. Nothing
 * about the scale is stored: a view change or mouse event only asks for a repaint, and paintEvent
 * reads unit, zoom and origin afresh. scaleFor picks the spacing, paintEvent draws the ticks from
 * it, and marks supplies the labels at the same positions. View coordinates are used as ruler
 * coordinates, so ruler and view have to start at the same pixel.
 */
#include "view/zupdfdocumentrulerview.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfviewservices.h"

namespace {
constexpr int kPointUnit = 4;

// Keep these even and above 2: paintEvent puts the half tick at n / 2, and scaleFor multiplies by
// n / 2, which must exceed 1 for its loops to end.
int subdivisionsOf(int p_unit) {
  return (p_unit == 4 || p_unit == 5) ? 12 : (p_unit == 3 ? 8 : 10);
}
}  // namespace

ZuPDFDocumentRulerView::ZuPDFDocumentRulerView(QWidget* p_parent,
                                               int p_kind,
                                               ZuPDFDocumentSingleView* p_singleView)
    : QWidget(p_parent), m_kind(p_kind), m_singleView(p_singleView) {
  switch (p_kind) {
    case ZuPDFRulerKind::Horizontal:
      setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      setFixedHeight(Thickness);
      break;
    case ZuPDFRulerKind::Vertical:
      setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
      setFixedWidth(Thickness);
      break;
    default:
      setFixedSize(Thickness, Thickness);
      break;
  }
  if (m_singleView) {
    connect(m_singleView, &ZuPDFDocumentSingleViewBase::sViewChanged, this,
            &ZuPDFDocumentRulerView::onSingleViewViewChanged);
    m_singleView->installEventFilter(this);
  }
}

void ZuPDFDocumentRulerView::onSingleViewViewChanged() {
  update();
}

// Only watches: returning false lets the view handle its events as usual.
bool ZuPDFDocumentRulerView::eventFilter(QObject* p_watched, QEvent* p_event) {
  if (p_watched == m_singleView) {
    const QEvent::Type type = p_event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
      m_mouseOverView = true;
      update();
    } else if (type == QEvent::Leave) {
      m_mouseOverView = false;
      update();
    }
  }
  return false;
}

// Chooses how many units lie between two full ticks. With 10 subdivisions a unit of 200 pixels is
// over 60, so the step becomes 0.2 units, 40 pixels long; a unit of 2 pixels grows by fives to 25
// units, 50 pixels long.
ZuPDFDocumentRulerView::Scale ZuPDFDocumentRulerView::scaleFor(int p_unit,
                                                               double p_zoom,
                                                               double p_pixelsPerPoint) {
  Scale scale;
  scale.subdivisions = subdivisionsOf(p_unit);
  const double n = scale.subdivisions;
  scale.unitLength = p_pixelsPerPoint * ZuMeasureUnit::convert(1, p_unit, kPointUnit) * p_zoom;
  double m = 1;
  // A length of zero or less would keep the second loop running for ever. The step length then
  // stays at zero or below, and marks and paintEvent stop on that.
  if (scale.unitLength > 0) {
    while (m * scale.unitLength > 6 * n)
      m /= n / 2;
    // Runs last, so small ticks are at least 3 pixels apart, while a step may end above 6 * n: 100
    // pixels with n = 10 shrink to 20 and go back to 100.
    while (m * scale.unitLength < 3 * n)
      m *= n / 2;
  }
  scale.step = m;
  scale.stepLength = m * scale.unitLength;
  // Such an overlong step has room for a second label in its middle.
  scale.halfLabels = scale.stepLength > 6 * n;
  return scale;
}

// Drops the sign, so distances count upwards on both sides of the zero.
QString ZuPDFDocumentRulerView::label(double p_value) {
  return ZuGuiUtils::formatShownNumber(std::abs(p_value), 'h', 4);
}

// Position of the zero in the view's widget coordinates; it is negative once the row's start is
// scrolled out. Measuring from the row and not from the page gives pages side by side a common
// zero.
double ZuPDFDocumentRulerView::origin() const {
  if (!m_singleView)
    return 0;
  const ZuPDFPageGridLayout& l = m_singleView->layout();
  const int actual = m_singleView->actualPageNr();
  if (actual < 0 || actual >= l.pageCount)
    return 0;
  const ZuPDFPageGridLayout::RowEntry& row = l.rows[l.pages[actual].row];
  const QRectF r = m_singleView->isFloatingViewMode() ? row.rect : row.centredRect;
  const QPointF p = m_singleView->mapPoint(r.topLeft(), ZuPDFViewCoordSpace::LayoutPx,
                                           ZuPDFViewCoordSpace::Widget);
  return m_kind == ZuPDFRulerKind::Vertical ? p.y() : p.x();
}

// Lists labels outwards from the origin in both directions. With origin 50, step length 40 and
// ruler length 200 the first loop gives 50, 90, 130 and 170, the second 10. Positions can lie
// outside the ruler when the origin does.
QList<ZuPDFDocumentRulerView::Mark> ZuPDFDocumentRulerView::marks() const {
  QList<Mark> result;
  if (m_kind == ZuPDFRulerKind::Corner)
    return result;
  const int unit = ZuPDFViewServices::setting(QStringLiteral("measure/unit")).toInt();
  const Scale s = scaleFor(unit, m_singleView ? m_singleView->zoom() : 1.0,
                           ZuPDFViewServices::pixelsPerPoint());
  if (s.stepLength <= 0)
    return result;
  const double length = m_kind == ZuPDFRulerKind::Vertical ? height() : width();
  const double o = origin();
  for (int k = 0;; ++k) {
    const double pos = o + k * s.stepLength;
    if (pos >= length)
      break;
    result.append({pos, label(k * s.step), false});
    if (s.halfLabels)
      result.append({pos + s.stepLength / 2, label(k * s.step + s.step / 2), true});
  }
  for (int k = 0;; --k) {
    const double pos = o + k * s.stepLength;
    if (pos <= 0)
      break;
    // The first loop has already added the zero; only the half mark before it is still needed.
    if (k != 0)
      result.append({pos, label(k * s.step), false});
    if (s.halfLabels)
      result.append({pos - s.stepLength / 2, label(k * s.step - s.step / 2), true});
  }
  return result;
}

void ZuPDFDocumentRulerView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_kind == ZuPDFRulerKind::Corner) {
    painter.fillRect(rect(), QColor(230, 230, 230));
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    return;
  }
  const bool vertical = m_kind == ZuPDFRulerKind::Vertical;
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  if (vertical) {
    painter.drawLine(0, 0, 0, height());
    painter.drawLine(width() - 1, 0, width() - 1, height());
  } else {
    painter.drawLine(0, 0, width(), 0);
    painter.drawLine(0, height() - 1, width(), height() - 1);
  }
  if (m_singleView && m_mouseOverView) {
    // Asks for the cursor position at paint time, in the view's coordinates, so no position has to
    // be stored by eventFilter.
    const QPoint mouse = m_singleView->mapFromGlobal(QCursor::pos());
    painter.setPen(QPen(QColor(100, 150, 255), 2, Qt::DotLine));
    if (vertical)
      painter.drawLine(QPointF(0, mouse.y()), QPointF(width(), mouse.y()));
    else
      painter.drawLine(QPointF(mouse.x(), 0), QPointF(mouse.x(), height()));
    painter.setPen(Qt::black);
  }

  const int unit = ZuPDFViewServices::setting(QStringLiteral("measure/unit")).toInt();
  // Must be the same call as in marks(), or the labels would no longer sit at their ticks.
  const Scale s = scaleFor(unit, m_singleView ? m_singleView->zoom() : 1.0,
                           ZuPDFViewServices::pixelsPerPoint());
  if (s.stepLength <= 0)
    return;
  const double thickness = vertical ? width() : height();
  const double length = vertical ? height() : width();
  const int n = s.subdivisions;
  // Ticks from the edge next to the view inwards.
  auto tick = [&](double pos, int i) {
    // Full thickness at a step, half in its middle, a fifth elsewhere; with n = 10 the half tick
    // is i = 5.
    const double f = i == 0 ? 1.0 : (i == n / 2 ? 0.5 : 0.2);
    if (vertical)
      painter.drawLine(QPointF(thickness, pos), QPointF(thickness - f * thickness, pos));
    else
      painter.drawLine(QPointF(pos, thickness), QPointF(pos, thickness - f * thickness));
  };
  const double o = origin();
  for (int k = 0; o + k * s.stepLength < length; ++k) {
    for (int i = 0; i < n; ++i)
      tick(o + k * s.stepLength + i * s.stepLength / n, i);
  }
  // Subtracting i mirrors the ticks around the zero, so the pattern counts outwards on this side
  // as well.
  for (int k = 0; o + k * s.stepLength > 0; --k) {
    for (int i = 0; i < n; ++i)
      tick(o + k * s.stepLength - i * s.stepLength / n, i);
  }

  QFont labelFont = painter.font();
  labelFont.setPixelSize(9);
  QFont halfFont = painter.font();
  halfFont.setPixelSize(8);
  // The label rectangles only fix where the text starts; without clipping a longer label may run
  // past them.
  const int flags = Qt::TextSingleLine | Qt::TextDontClip;
  for (const Mark& mark : marks()) {
    painter.setFont(mark.half ? halfFont : labelFont);
    if (vertical) {
      // Needs the mark's font to be set already, since full and half labels differ in size.
      const double textWidth = QFontMetricsF(painter.font()).horizontalAdvance(mark.label);
      painter.save();
      painter.translate(2, mark.position + 2);
      // After this turn the text runs upwards, and starting at -textWidth makes it end 2 pixels
      // below the tick. A label 18 pixels wide at position 100 covers 102 to 120.
      painter.rotate(-90);
      painter.drawText(QRectF(-textWidth, 0, width(), width()), flags, mark.label);
      // Without this the shift and turn would add up from label to label.
      painter.restore();
    } else {
      painter.drawText(QRectF(mark.position + 2, 2, height(), height()), flags, mark.label);
    }
  }
}
