#include "interaction/zupdftexteditinteractable.h"

#include <QMutexLocker>
#include <QTransform>
#include <QtMath>

#include <cmath>

#include "interaction/zupdftexteditundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace {

using Record = ZuPDFPagePrivateData::TextDocument;

double length(const QPointF& p_v) {
  return std::hypot(p_v.x(), p_v.y());
}

QPointF unit(const QPointF& p_v) {
  const double l = length(p_v);
  return l > 0 ? p_v / l : QPointF();
}

double degrees(const QPointF& p_v) {
  return qRadiansToDegrees(std::atan2(p_v.y(), p_v.x()));
}

// The grips from the top-left corner P, the unit vectors R (along the top) and D (down the
// left side) and the side lengths: P, bottom-left, bottom-right, top-right, top middle, the
// rotation grip above it, top middle, P.
QPolygonF gripFrame(const QPointF& p_origin, const QPointF& p_right, const QPointF& p_down, double p_width,
                    double p_height) {
  const QPointF topRight = p_origin + p_right * p_width;
  const QPointF bottomLeft = p_origin + p_down * p_height;
  const QPointF top = p_origin + p_right * (p_width / 2);
  return QPolygonF(
      {p_origin, bottomLeft, bottomLeft + p_right * p_width, topRight, top, top - p_down * 10, top, p_origin});
}

}  // namespace

ZuPDFTextEditInteractable::ZuPDFTextEditInteractable(ZuPDFDocumentView* p_view, Record* p_record, int p_pageIndex)
    : ZuPDFBaseTextEditInteractable(p_view, p_record, p_pageIndex), m_record(p_record) {
  rebuildHandles();
}

ZuPDFTextEditInteractable::~ZuPDFTextEditInteractable() {
  finishEditing();
}

QSharedPointer<ZuPDFInteractable> ZuPDFTextEditInteractable::create(ZuPDFDocumentView* p_view, Record* p_record,
                                                                    int p_pageIndex) {
  if (!p_record)
    return {};
  return QSharedPointer<ZuPDFInteractable>(new ZuPDFTextEditInteractable(p_view, p_record, p_pageIndex),
                                           &QObject::deleteLater);
}

ZuPDFPagePrivateData::TextDocumentsItem* ZuPDFTextEditInteractable::itemOf(ZuPDFPage* p_page) {
  auto* data = p_page ? dynamic_cast<ZuPDFPagePrivateData*>(p_page->privateData()) : nullptr;
  return data ? data->textDocumentsItem() : nullptr;
}

QSharedPointer<ZuPDFInteractable> ZuPDFTextEditInteractable::atPoint(ZuPDFDocumentView* p_view, int p_pageIndex,
                                                                     const QPointF& p_point) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!document)
    return {};
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  const QSharedPointer<ZuPDFPage> page = document->page(p_pageIndex, true);
  ZuPDFPagePrivateData::TextDocumentsItem* item = itemOf(page.data());
  if (!item)
    return {};
  for (int i = item->textDocuments().size() - 1; i >= 0; --i) {
    Record* record = item->textDocuments().at(i);
    const ZuTextPlacement placement = record->placement(p_pageIndex, 0, 0, 0, 0, QSizeF());
    if (ZuPDFBasePrivateData::boxPolygon(placement).containsPoint(p_point, Qt::OddEvenFill))
      return create(p_view, record, p_pageIndex);
  }
  return {};
}

void ZuPDFTextEditInteractable::setHandlePositions(const QPolygonF& p_points, bool p_describe) {
  QList<ZuPDFInteractableHandle>& handles = gripList();
  if (p_describe) {
    handles.clear();
    for (int i = 0; i < 8; ++i) {
      const bool live = i == 0 || (i == 2 && sizeMode() == 0) || i == 5;
      const ZuCursor cursor = i == 0 || i == 7 ? ZuCursor::named(QStringLiteral("interactMove"))
                              : i == 2       ? ZuCursor::named(QStringLiteral("interactResize"))
                              : i == 5       ? ZuCursor::named(QStringLiteral("rotate"))
                                             : ZuCursor::shaped(Qt::ArrowCursor);
      handles.append(ZuPDFInteractableHandle(QPointF(), cursor, i, 1,
                                             i == 0   ? ZuPDFInteractableHandle::LineToNext
                                             : i == 7 ? ZuPDFInteractableHandle::LineFromPrevious
                                                      : ZuPDFInteractableHandle::BothLines,
                                             i == 5 ? 10.0 : 8.0, 10.0, live, live, false));
    }
  }
  for (int i = 0; i < handles.size() && i < p_points.size(); ++i)
    handles[i].position = p_points[i];
}

void ZuPDFTextEditInteractable::rebuildHandles() {
  setOutline(true, false);
  setFrame(false, 0);
  if (!m_record) {
    setHandlePositions(QPolygonF(8), true);
    return;
  }
  const double a = qDegreesToRadians(m_record->rotationValue());
  const QSizeF size = m_record->frameSize().isValid() ? m_record->frameSize() : QSizeF(0, 0);
  setHandlePositions(gripFrame(m_record->position(), QPointF(std::cos(a), std::sin(a)),
                               QPointF(std::sin(a), -std::cos(a)), size.width(), size.height()),
                     true);
}

void ZuPDFTextEditInteractable::boxAxes(QPointF* p_origin, QPointF* p_xEnd, QPointF* p_yEnd) const {
  const QList<ZuPDFInteractableHandle>& handles = grips();
  if (handles.size() < 4) {
    *p_origin = *p_xEnd = *p_yEnd = QPointF();
    return;
  }
  *p_origin = handles[0].position;
  *p_xEnd = handles[3].position;
  *p_yEnd = handles[1].position;
}

bool ZuPDFTextEditInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  auto* other = qobject_cast<const ZuPDFTextEditInteractable*>(p_other);
  return other && m_record && other->m_record == m_record && other->pageIndex() == pageIndex();
}

void ZuPDFTextEditInteractable::setGeometry(const QPointF& p_position, const QSizeF& p_size, double p_rotation) {
  if (!m_record)
    return;
  m_record->setPosition(p_position);
  m_record->setSize(p_size);
  m_record->setRotation(p_rotation);
  rebuildHandles();
}

void ZuPDFTextEditInteractable::gripDragMoved(ZuPDFDocumentSingleView*, int p_grip, const QPointF&, const QPointF&,
                                              Qt::KeyboardModifiers p_modifiers) {
  if (!m_record || grips().size() < 8)
    return;
  if (p_grip == 2 && sizeMode() == 1)
    return;
  if (p_grip != 0 && p_grip != 2 && p_grip != 5) {
    rebuildHandles();
    return;
  }
  // The box as the record has it: top-left, bottom-left, bottom-right, top-right.
  const double a = qDegreesToRadians(m_record->rotationValue());
  const QSizeF size = m_record->frameSize().isValid() ? m_record->frameSize() : QSizeF(0, 0);
  const QPointF right(std::cos(a), std::sin(a)), down(std::sin(a), -std::cos(a));
  const QPointF p0 = m_record->position();
  const QPolygonF q({p0, p0 + down * size.height(), p0 + down * size.height() + right * size.width(),
                     p0 + right * size.width()});
  const QPointF centre = (q[0] + q[1] + q[2] + q[3]) / 4;
  const double side = length(q[0] - q[1]);
  double u = side > 0 ? length(q[3] - q[0]) / side : 1;
  const double c = degrees(q[3] - q[0]);
  QTransform toBox, fromBox;
  toBox.rotate(-c);
  fromBox.rotate(c);
  QRectF box = toBox.map(q).boundingRect();
  const QPointF position = grips()[p_grip].position;
  const bool shift = p_modifiers & Qt::ShiftModifier, ctrl = p_modifiers & Qt::ControlModifier;
  if (p_grip == 5) {
    double theta = degrees(position - centre);
    if (shift)
      theta = std::round((theta + 180) / 22.5) * 22.5 - 180;
    theta -= 90;
    QTransform t;
    t.rotate(theta);
    const double r = qDegreesToRadians(theta);
    const QPointF corner = centre + t.map(QPointF(-box.width() / 2, box.height() / 2));
    setHandlePositions(gripFrame(corner, QPointF(std::cos(r), std::sin(r)), QPointF(std::sin(r), -std::cos(r)),
                                 box.width(), box.height()),
                       false);
    return;
  }
  if (p_grip == 0) {
    const QPointF m = toBox.map(position);
    box.moveTo(m.x(), m.y() - box.height());
  } else {
    QPointF g = toBox.map(position);
    const QPointF t = toBox.map(q[0]);
    if (shift && !ctrl)
      u = 1;
    if (shift || ctrl) {
      const double dx = g.x() - t.x(), dy = g.y() - t.y();
      if (std::abs(dx) > std::abs(dy))
        g.setX(t.x() + std::copysign(std::abs(dy) * u, dx));
      else if (std::abs(dx) < std::abs(dy))
        g.setY(t.y() + std::copysign(std::abs(dx) / u, dy));
    }
    g.setX(std::max(g.x(), t.x() + 0.1));
    g.setY(std::min(g.y(), t.y() - 0.1));
    box = QRectF(QPointF(t.x(), g.y()), QPointF(g.x(), t.y()));
  }
  box = box.normalized();
  // Back into page space: the top-left corner is the box's left edge at its largest y.
  const QPointF e0 = fromBox.map(QPointF(box.left(), box.bottom()));
  const QPointF e1 = fromBox.map(QPointF(box.left(), box.top()));
  const QPointF e3 = fromBox.map(QPointF(box.right(), box.bottom()));
  setHandlePositions(gripFrame(e0, unit(e3 - e0), unit(e1 - e0), length(e3 - e0), length(e1 - e0)), false);
}

void ZuPDFTextEditInteractable::gripDragFinished(ZuPDFDocumentSingleView*, int, Qt::KeyboardModifiers) {
  if (!m_record || grips().size() < 8)
    return;
  const QPointF g0 = grips()[0].position, g1 = grips()[1].position, g3 = grips()[3].position;
  const QPointF oldPosition = m_record->position();
  const QSizeF oldSize = m_record->frameSize();
  const double oldRotation = m_record->rotationValue();
  const QPointF newPosition = g0;
  const QSizeF newSize(length(g3 - g0), length(g1 - g0));
  const double newRotation = degrees(g3 - g0);
  m_record->setPosition(newPosition);
  m_record->setSize(newSize);
  m_record->setRotation(newRotation);
  rebuildHandles();
  if (oldPosition != newPosition || oldSize != newSize || oldRotation != newRotation) {
    markDocumentModified();
    push(new ZuPDFTextEditTransformUndoRedoCmd(pageIndex(), m_record->id(), oldPosition, oldSize, oldRotation,
                                               newPosition, newSize, newRotation));
  }
}

void ZuPDFTextEditInteractable::push(ZuUndoRedoCmd* p_command) {
  if (documentView() && m_record && ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(documentView(), p_command);
  else
    delete p_command;
}

void ZuPDFTextEditInteractable::onTextEditorSizeChanged(QSizeF p_newSize) {
  if (m_record) {
    m_record->setSize(p_newSize);
    rebuildHandles();
  }
  ZuPDFBaseTextEditInteractable::onTextEditorSizeChanged(p_newSize);
}

void ZuPDFTextEditInteractable::onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize) {
  if (m_record)
    m_record->setContentSize(p_occupiedSize);
  ZuPDFBaseTextEditInteractable::onTextEditorOccupiedSizeChanged(p_occupiedSize);
}

void ZuPDFTextEditInteractable::onTextEditorTabStopDistanceChanged(double p_newDistance) {
  const double old = m_record ? m_record->tabStopDistance : 0;
  ZuPDFBaseTextEditInteractable::onTextEditorTabStopDistanceChanged(p_newDistance);
  if (m_record)
    push(new ZuPDFTextEditTabStopDistanceUndoRedoCmd(pageIndex(), m_record->id(), old, p_newDistance));
}

void ZuPDFTextEditInteractable::onTextEditorVerticalTextAligmentChanged(ZuTextAlignment p_newAlign) {
  const int old = m_record ? m_record->verticalAlignment : 0;
  ZuPDFBaseTextEditInteractable::onTextEditorVerticalTextAligmentChanged(p_newAlign);
  if (m_record)
    push(new ZuPDFTextEditVAlignUndoRedoCmd(pageIndex(), m_record->id(), old, p_newAlign));
}

void ZuPDFTextEditInteractable::onTextEditorRequestRecordUndoRedoCmd(ZuPDFTextEditor::UndoRedoCmdData p_data) {
  if (m_record)
    push(new ZuPDFTextEditContentUndoRedoCmd(pageIndex(), m_record->id(), p_data));
}

void ZuPDFTextEditInteractable::deleteOrDissolve(bool p_dissolve) {
  ZuPDFDocumentView* view = documentView();
  if (!view || !m_record)
    return;
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  if (p_dissolve) {
    storeEditorContent();
    writeTextIntoPage();
  }
  const QSharedPointer<ZuPDFPage> thePage = page();
  ZuPDFPagePrivateData::TextDocumentsItem* item = itemOf(thePage.data());
  if (!thePage || !item)
    return;
  // The editor may be the sender of the request: it goes when control is back in the loop.
  if (ZuPDFTextEditor* editor = takeEditor())
    editor->deleteLater();
  setEditState(2);
  Record* record = m_record;
  reportChange(ZuReportChangeDeleted);
  forgetTextDocument();
  m_record = nullptr;
  item->take(record);
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(view, new ZuPDFTextEditDeleteUndoRedoCmd(pageIndex(), record, thePage->handle(),
                                                                       zAnchor(), p_dissolve));
  delete record;
  markDocumentModified();
  view->updateViews(true, false);
  if (ZuPDFInteractionManagerBase* manager = view->interactionManager()) {
    manager->clearHovered();
    manager->clearSelection();
  }
}
