/*
 * Shows a text box record of a page as an object with eight grips and keeps record, grips and undo
 * history in step. The record holds position, size and rotation; rebuildHandles derives the grips
 * from it and runs after each change of these values here. A grip drag moves only the grips, and
 * its end writes them back into the record. Signals of the text editor update the record too, and
 * text that outgrows the box can lengthen it down to the next text on the page. Removal sets
 * m_record to null, which the handlers test before they use it.
 */
#include "interaction/zupdftexteditinteractable.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include "fpdf_edit.h"

#include "interaction/zupdfboxgrips.h"
#include "interaction/zupdftexteditundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "text/zupdftextdocumentwriter.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zumessagebox.h"

namespace {

using Record = ZuPDFPagePrivateData::TextDocument;
using ZuPDFBoxGrips::degrees;
using ZuPDFBoxGrips::length;

// The grips from the top-left corner P, the unit vectors R (along the top) and D (down the
// left side) and the side lengths: P, bottom-left, bottom-right, top-right, top middle, the
// rotation grip above it, top middle, P.
QPolygonF gripFrame(const QPointF& p_origin,
                    const QPointF& p_right,
                    const QPointF& p_down,
                    double p_width,
                    double p_height) {
  // With origin (100, 700), right (1, 0), down (0, -1), width 200 and height 50 the points are
  // (100, 700), (100, 650), (300, 650), (300, 700), (200, 700), (200, 710), (200, 700), (100,
  // 700). The order is fixed by its users: drags accept grips 0, 2 and 5, and points 0, 1 and 3
  // are read back as the corner and the ends of the left and top sides.
  const QPointF topRight = p_origin + p_right * p_width;
  const QPointF bottomLeft = p_origin + p_down * p_height;
  const QPointF top = p_origin + p_right * (p_width / 2);
  return QPolygonF({p_origin, bottomLeft, bottomLeft + p_right * p_width, topRight, top,
                    top - p_down * 10, top, p_origin});
}

QPolygonF gripFrame(const ZuPDFBoxGrips::Frame& p_frame) {
  return gripFrame(p_frame.origin, p_frame.right, p_frame.down, p_frame.width, p_frame.height);
}

}  // namespace

ZuPDFTextEditInteractable::ZuPDFTextEditInteractable(ZuPDFDocumentView* p_view,
                                                     Record* p_record,
                                                     int p_pageIndex)
    : ZuPDFBaseTextEditInteractable(p_view, p_record, p_pageIndex), m_record(p_record) {
  rebuildHandles();
}

ZuPDFTextEditInteractable::~ZuPDFTextEditInteractable() {
  // Editing ends here, while the members and overrides of this class still exist; from the base
  // destructor virtual calls would no longer reach them.
  finishEditing();
}

QSharedPointer<ZuPDFInteractable> ZuPDFTextEditInteractable::create(ZuPDFDocumentView* p_view,
                                                                    Record* p_record,
                                                                    int p_pageIndex) {
  if (!p_record)
    return {};
  // With deleteLater as the deleter, dropping the last reference inside one of the object's own
  // handlers does not destroy it under the running code; the event loop does that later.
  return QSharedPointer<ZuPDFInteractable>(
      new ZuPDFTextEditInteractable(p_view, p_record, p_pageIndex), &QObject::deleteLater);
}

ZuPDFPagePrivateData::TextDocumentsItem* ZuPDFTextEditInteractable::itemOf(ZuPDFPage* p_page) {
  auto* data = p_page ? dynamic_cast<ZuPDFPagePrivateData*>(p_page->privateData()) : nullptr;
  return data ? data->textDocumentsItem() : nullptr;
}

QSharedPointer<ZuPDFInteractable> ZuPDFTextEditInteractable::atPoint(ZuPDFDocumentView* p_view,
                                                                     int p_pageIndex,
                                                                     const QPointF& p_point) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!document)
    return {};
  const ZuEngineLock lock;
  const QSharedPointer<ZuPDFPage> page = document->page(p_pageIndex, true);
  ZuPDFPagePrivateData::TextDocumentsItem* item = itemOf(page.data());
  if (!item)
    return {};
  // Runs from the end of the list, so where two boxes overlap the later one is hit.
  for (int i = item->textDocuments().size() - 1; i >= 0; --i) {
    Record* record = item->textDocuments().at(i);
    const ZuTextPlacement placement = record->placement(p_pageIndex, 0, 0, 0, 0, QSizeF());
    if (ZuPDFBasePrivateData::boxPolygon(placement).containsPoint(p_point, Qt::OddEvenFill))
      return create(p_view, record, p_pageIndex);
  }
  return {};
}

// A rebuild describes the grips before it places them; a running drag passes false, as only their
// positions change.
void ZuPDFTextEditInteractable::setHandlePositions(const QPolygonF& p_points, bool p_describe) {
  if (p_describe)
    ZuPDFBoxGrips::describeGrips(&gripList(), sizeMode() == 0);
  ZuPDFBoxGrips::placeGrips(&gripList(), p_points);
}

void ZuPDFTextEditInteractable::rebuildHandles() {
  setOutline(true, false);
  setFrame(false, 0);
  if (!m_record) {
    // Eight points at (0, 0) keep the number of grips, so code that reads them by index still
    // finds them.
    setHandlePositions(QPolygonF(8), true);
    return;
  }
  // Page y grows upward, hence the minus in the down vector. At 0 degrees right is (1, 0) and down
  // (0, -1); at 90 degrees right is (0, 1) and down (1, 0), so the top side runs up the page. An
  // invalid frame size counts as 0 by 0, which puts every grip but the rotation grip on the
  // position.
  const double a = qDegreesToRadians(m_record->rotationValue());
  const QSizeF size = m_record->frameSize().isValid() ? m_record->frameSize() : QSizeF(0, 0);
  setHandlePositions(gripFrame(m_record->position(), QPointF(std::cos(a), std::sin(a)),
                               QPointF(std::sin(a), -std::cos(a)), size.width(), size.height()),
                     true);
}

// Reads the axes from the grips and not from the record, so during a drag they follow the dragged
// frame, which the record does not have yet. With fewer than four grips all three points are (0,
// 0).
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
  // The test of m_record keeps two interactables whose records are gone from counting as the same
  // object. One record shown on two page indexes counts as two objects.
  return other && m_record && other->m_record == m_record && other->pageIndex() == pageIndex();
}

// Sets the geometry without an undo command or a modified mark; gripDragFinished adds both for a
// drag.
void ZuPDFTextEditInteractable::setGeometry(const QPointF& p_position,
                                            const QSizeF& p_size,
                                            double p_rotation) {
  if (!m_record)
    return;
  m_record->setPosition(p_position);
  m_record->setSize(p_size);
  m_record->setRotation(p_rotation);
  rebuildHandles();
}

void ZuPDFTextEditInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                              int p_grip,
                                              const QPointF&,
                                              const QPointF&,
                                              Qt::KeyboardModifiers p_modifiers) {
  if (!m_record || grips().size() < 8)
    return;
  if (p_grip == 2 && sizeMode() == 1)
    return;
  // The dragged grip already stands at its new place in grips(), where the code below reads it.
  // For a grip that changes nothing, the rebuild puts it back where the record says.
  if (p_grip != 0 && p_grip != 2 && p_grip != 5) {
    rebuildHandles();
    return;
  }
  // The box as the record has it: top-left, bottom-left, bottom-right, top-right.
  const double a = qDegreesToRadians(m_record->rotationValue());
  // Each move starts again from the record, which stays as it was until the drag ends, so rounding
  // does not add up over many mouse moves.
  const QSizeF size = m_record->frameSize().isValid() ? m_record->frameSize() : QSizeF(0, 0);
  const QPointF right(std::cos(a), std::sin(a)), down(std::sin(a), -std::cos(a));
  const QPointF p0 = m_record->position();
  const QPolygonF q({p0, p0 + down * size.height(),
                     p0 + down * size.height() + right * size.width(), p0 + right * size.width()});
  ZuPDFBoxGrips::Frame frame;
  if (ZuPDFBoxGrips::draggedFrame(q, p_grip, grips()[p_grip].position, q[0], p_modifiers, nullptr,
                                  &frame))
    setHandlePositions(gripFrame(frame), false);
}

void ZuPDFTextEditInteractable::gripDragFinished(ZuPDFDocumentSingleView*,
                                                 int,
                                                 Qt::KeyboardModifiers) {
  if (!m_record || grips().size() < 8)
    return;
  // The three grips hold the whole result. With g0 (100, 700), g3 (100, 900) and g1 (150, 700) the
  // top side is 200 long and points straight up, so the box becomes 200 by 50 with a rotation of
  // 90 degrees.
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
  // A press and release that moves nothing leaves the values equal and so adds neither a modified
  // mark nor a history entry.
  if (oldPosition != newPosition || oldSize != newSize || oldRotation != newRotation) {
    markDocumentModified();
    push(new ZuPDFTextEditTransformUndoRedoCmd(pageIndex(), m_record->id(), oldPosition, oldSize,
                                               oldRotation, newPosition, newSize, newRotation));
  }
}

// Takes over the command: it is either handed on for recording or deleted, so callers pass a new
// one and must not touch it afterwards.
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

// The content size is what the text needs, the frame size what the box has; growToHold compares
// the two heights.
void ZuPDFTextEditInteractable::onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize) {
  if (m_record) {
    m_record->setContentSize(p_occupiedSize);
    growToHold(p_occupiedSize.height());
  }
  ZuPDFBaseTextEditInteractable::onTextEditorOccupiedSizeChanged(p_occupiedSize);
}

// Gives the height the box may take, at least its present one and otherwise at most p_wanted.
// Bounds are measured from the box's top-left corner along its own sides, so a rotated box works
// alike. For a 200 by 50 box that wants 120, text at x 20 to 80 and depth 70 to 82 limits it to
// 70, while text at x 210 to 260 lies beside it and is ignored. Without a page handle the box
// cannot grow. m_record must be set.
double ZuPDFTextEditInteractable::freeDepthBelow(double p_wanted) const {
  const QSizeF frame = m_record->frameSize();
  const QSharedPointer<ZuPDFPage> thePage = page();
  FPDF_PAGE handle = thePage ? thePage->handle() : nullptr;
  if (!handle)
    return frame.height();
  const double a = qDegreesToRadians(m_record->rotationValue());
  const QPointF right(std::cos(a), std::sin(a)), down(std::sin(a), -std::cos(a));
  const QPointF origin = m_record->position();
  double limit = p_wanted;
  const ZuEngineLock lock;
  const int count = FPDFPage_CountObjects(handle);
  for (int i = 0; i < count; ++i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(handle, i);
    // Only text objects hold the growth back; images and paths may end up under the box.
    if (FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_TEXT)
      continue;
    // The box's own text is off the page while it is edited; should any be left, it is no
    // obstacle to the box itself.
    if (FPDF_PAGEOBJECTMARK mark = FPDFPageObj_FindMark(object, "XXZUPDF_TextFrag")) {
      int id = 0;
      // Marked text with another DocId is still an obstacle.
      if (FPDFPageObjMark_GetParamIntValue(mark, "DocId", &id) && id == m_record->id())
        continue;
    }
    QRectF bounds;
    if (!ZuPDFTextDocumentWriter::boundsInBoxAxes(object, origin, right, down, &bounds))
      continue;
    if (bounds.right() > 0 && bounds.left() < frame.width() && bounds.bottom() > frame.height() &&
        bounds.top() < limit)
      limit = bounds.top();
  }
  // Text that straddles the lower edge, say at depth 40 to 60 in a box 50 high, brings the limit
  // to 40; the maximum keeps the box from shrinking.
  return std::max(limit, frame.height());
}

void ZuPDFTextEditInteractable::growToHold(double p_height) {
  const QSizeF frame = m_record->frameSize();
  // Reset first, so that text which has become short enough again clears an earlier lack of room.
  // The box is never made smaller here, and 0.01 absorbs rounding in the comparisons.
  m_lacksRoom = false;
  if (!frame.isValid() || p_height <= frame.height() + 0.01)
    return;
  // The box grows downward as far as the page is free of other text; what still runs past
  // its lower edge stays in the box, hidden at that edge, so that no text is drawn over the
  // page's own.
  const double depth = freeDepthBelow(p_height);
  if (depth > frame.height() + 0.01) {
    m_record->setSize(QSizeF(frame.width(), depth));
    rebuildHandles();
    markDocumentModified();
  }
  // If 120 is needed and only 70 is free, the box is now 70 high and the flag is set for
  // aboutToFinishEditing; with 120 free it stays false.
  m_lacksRoom = depth < p_height - 0.01;
}

void ZuPDFTextEditInteractable::aboutToFinishEditing() {
  flushPendingUndo();
  if (!m_lacksRoom || m_toldNoRoom)
    return;
  // Set before the message is queued, so ending the editing again does not queue another one.
  m_toldNoRoom = true;
  // Told as the text goes back into the page, not while it is typed: a message that came up
  // under the typing hands would take the keys meant for the box. The interactable may be on
  // its way out, so the window carries the message.
  ZuPDFDocumentView* view = documentView();
  QPointer<QWidget> parent = view ? view->window() : nullptr;
  QObject* context = parent ? static_cast<QObject*>(parent.data()) : qApp;
  // The window is also the timer's context: if it is destroyed first, the call is dropped. Without
  // a window the application takes that role and the message has no parent. The lambda captures
  // only the guarded window pointer, not this object.
  QTimer::singleShot(0, context, [parent]() {
    if (ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(
            parent, tr("Information"),
            tr("The text no longer fits into its box: the page has other text right below it. "
               "All of the text is kept, but what runs past the lower edge of the box is hidden "
               "until the box is made larger or the text shorter."),
            ZuMessageBox::Ok, ZuMessageBox::Information, QSize(500, 0)))
      box->setAttribute(Qt::WA_DeleteOnClose);
  });
}

void ZuPDFTextEditInteractable::onTextEditorTabStopDistanceChanged(double p_newDistance) {
  // The old value is read before the base class handles the signal, as it could be overwritten
  // there. The vertical alignment below keeps the same order.
  const double old = m_record ? m_record->tabStopDistance : 0;
  ZuPDFBaseTextEditInteractable::onTextEditorTabStopDistanceChanged(p_newDistance);
  if (m_record)
    push(new ZuPDFTextEditTabStopDistanceUndoRedoCmd(pageIndex(), m_record->id(), old,
                                                     p_newDistance));
}

void ZuPDFTextEditInteractable::onTextEditorVerticalTextAligmentChanged(
    ZuTextAlignment p_newAlign) {
  const int old = m_record ? m_record->verticalAlignment : 0;
  ZuPDFBaseTextEditInteractable::onTextEditorVerticalTextAligmentChanged(p_newAlign);
  if (m_record)
    push(new ZuPDFTextEditVAlignUndoRedoCmd(pageIndex(), m_record->id(), old, p_newAlign));
}

void ZuPDFTextEditInteractable::onTextEditorRequestRecordUndoRedoCmd(
    ZuPDFTextEditor::UndoRedoCmdData p_data) {
  // The editor supplies the content change; page index and record id tell the command which box it
  // belongs to. It goes through push like moves and resizes.
  if (m_record)
    push(new ZuPDFTextEditContentUndoRedoCmd(pageIndex(), m_record->id(), p_data));
}

// Removes the box from the page's list. Dissolving first writes its text into the page, deleting
// does not. The order matters: text and report need the record, so it is detached after them and
// freed last.
void ZuPDFTextEditInteractable::deleteOrDissolve(bool p_dissolve) {
  ZuPDFDocumentView* view = documentView();
  if (!view || !m_record)
    return;
  const ZuEngineLock lock;
  if (p_dissolve) {
    // The editor's text has to reach the record before the page is written, and both must happen
    // before the editor is taken away below.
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
  // The local pointer keeps the record reachable once m_record is null. From then on late handler
  // calls find no record and leave it alone.
  Record* record = m_record;
  reportChange(ZuReportChangeDeleted);
  forgetTextDocument();
  m_record = nullptr;
  item->take(record);
  // Recorded directly, because the member push deletes a command when m_record is null, as it is
  // by now.
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(
        view, new ZuPDFTextEditDeleteUndoRedoCmd(pageIndex(), record, thePage->handle(), zAnchor(),
                                                 p_dissolve));
  // Off the list, the record is freed here, after the undo command was built from it. The command
  // must not use that pointer later.
  delete record;
  finishRemoval();
}
