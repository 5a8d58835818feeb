/*
 * Shows the pop-up notes of PDF comments in a page view and lets the user move, size, open, close
 * and edit them. A pop-up object reads its rectangle, open flag and text from the annotation
 * dictionaries when asked, paints itself and turns mouse input into requests sent as signals. The
 * manager builds these objects for the visible pages, passes input to them from top to bottom and
 * answers the requests by writing to the document, with an undo step where recording is on. One
 * text editor is shared: after each paint it is laid over the pop-up being edited. Typed text
 * waits on a timer, so it has to be committed before the edited pop-up or the view changes.
 */
#include "interaction/zupdfcommentpopup.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextOption>
#include <QtMath>

#include <cmath>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfcommentpopupundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdates.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zuwidgetservices.h"

namespace S = ZuPDFViewCoordSpace;

namespace {
// Milliseconds. A rectangle change at most this long after the last update of the newest undo step
// joins that step instead of making another; see onRequestChangeRect.
constexpr int kMergeMs = 500;
// The two minimum sizes serve in two units: updateGeometry applies them to the frame in widget
// pixels, mouseMove to the stored rectangle in points.
constexpr int kMinWidth = 60;
constexpr int kMinHeight = 60;
}  // namespace

// ---- ZuPDFCommentPopup ----

ZuPDFCommentPopup::ZuPDFCommentPopup(FPDF_DOCUMENT p_document,
                                     FPDF_ZU_ANNOTATION p_popup,
                                     FPDF_ZU_ANNOTATION p_parent,
                                     int p_pageIndex)
    : m_document(p_document), m_popup(p_popup), m_parent(p_parent), m_pageIndex(p_pageIndex) {
  // Single shot, so one pause in typing leads to one write, a second after the timer was last
  // started.
  m_textTimer.setInterval(1000);
  m_textTimer.setSingleShot(true);
  connect(&m_textTimer, &QTimer::timeout, this, &ZuPDFCommentPopup::onTextChangedDelayed);
  // The text as the document holds it now is kept as the starting point. plainText takes the
  // engine lock itself.
  m_text = plainText();
}

ZuPDFCommentPopup::~ZuPDFCommentPopup() = default;

// The stored text is read again only on the step from not editing to editing. A repeated call with
// true leaves m_text alone.
void ZuPDFCommentPopup::setEditing(bool p_editing) {
  if (p_editing && !m_editing)
    m_text = plainText();
  m_editing = p_editing;
}

// A pop-up shown by a search counts as open without its flag in the document being touched, so
// taking the search mark away brings back the stored state.
bool ZuPDFCommentPopup::isOpen() const {
  if (m_shownBySearch)
    return true;
  const ZuEngineLock lock;
  return FPDFAnnotDict_GetPopupOpen(m_popup);
}

// The flag goes into the pop-up's dictionary but the new date into the parent's. A caller that
// wants the old flag or date for an undo step has to read them first.
void ZuPDFCommentPopup::setOpen(bool p_open) {
  const ZuEngineLock lock;
  FPDFAnnotDict_SetPopupOpen(m_popup, p_open);
  ZuPDFAnnotationHelper::setModificationDate(m_parent, QDateTime::currentDateTime());
}

// The rectangle is in page points with its edges as stored, so callers sort them with qMin and
// qMax. It starts zeroed, so a read that writes nothing gives an empty rectangle.
FS_RECTF ZuPDFCommentPopup::rect() const {
  const ZuEngineLock lock;
  FS_RECTF r{};
  FPDFAnnotDict_GetRect(m_popup, &r);
  return r;
}

// Writes without an undo step or a change report; onRequestChangeRect and onDragFinished in the
// manager add those.
void ZuPDFCommentPopup::setRect(const FS_RECTF& p_rect) {
  const ZuEngineLock lock;
  FPDFAnnotDict_SetRect(m_popup, &p_rect);
  ZuPDFAnnotationHelper::setModificationDate(m_parent, QDateTime::currentDateTime());
}

// A markup comment keeps the text itself; for another kind of parent the pop-up holds it. richText
// and setContents choose by the same test, and the three have to agree or text would be written to
// one dictionary and read from the other.
QString ZuPDFCommentPopup::plainText() const {
  const ZuEngineLock lock;
  return ZuPDFAnnotationHelper::contents(ZuPDFAnnotationHelper::isMarkup(m_parent) ? m_parent
                                                                                   : m_popup);
}

QString ZuPDFCommentPopup::richText() const {
  const ZuEngineLock lock;
  return ZuPDFAnnotationHelper::richContents(ZuPDFAnnotationHelper::isMarkup(m_parent) ? m_parent
                                                                                       : m_popup);
}

// The plain text is always replaced, even by an empty string, but an empty p_rich leaves the rich
// text that is there unchanged. The date is passed in so that the undo step can record the same
// moment.
void ZuPDFCommentPopup::setContents(const QString& p_plain,
                                    const QString& p_rich,
                                    const QDateTime& p_date) {
  const ZuEngineLock lock;
  FPDF_ZU_ANNOTATION target = ZuPDFAnnotationHelper::isMarkup(m_parent) ? m_parent : m_popup;
  ZuPDFAnnotationHelper::setContents(target, p_plain);
  if (!p_rich.isEmpty())
    ZuPDFAnnotationHelper::setRichContents(target, p_rich);
  ZuPDFAnnotationHelper::setModificationDate(m_parent, p_date);
}

// setOpen, setRect and setContents overwrite this date, so the manager reads it before calling
// them.
QDateTime ZuPDFCommentPopup::parentModificationDate() const {
  const ZuEngineLock lock;
  return ZuPDFAnnotationHelper::modificationDate(m_parent, QDateTime());
}

int ZuPDFCommentPopup::parentSubtype() const {
  const ZuEngineLock lock;
  return FPDFAnnotDict_GetSubtype(m_parent);
}

// Works out m_frame, the pop-up's rectangle in widget pixels, for the view's present scroll
// position and zoom. editorRect, closeBox and the mouse handling rest on m_frame, so this has to
// run before they are used with another view or after scrolling.
void ZuPDFCommentPopup::updateGeometry(ZuPDFDocumentSingleView* p_view) {
  const FS_RECTF r = rect();
  // mapPoint takes the page by pointer, so it is given a copy and m_pageIndex stays as it is.
  int page = m_pageIndex;
  const QPointF corner = p_view->mapPoint(QPointF(qMin(r.left, r.right), qMax(r.top, r.bottom)),
                                          S::PdfPage, S::Widget, &page);
  // The pop-up keeps its size in points at every zoom.
  m_pixelsPerPoint = p_view->zoom() > 0 ? p_view->scale() / p_view->zoom() : 1.0;
  // With a scale of 3 at zoom 2 there are 1.5 pixels per point: a rectangle of 200 x 100 points
  // becomes 300 x 150 pixels. One 30 points high would come to 45 pixels and is raised to 60.
  const int w = qRound(std::abs(r.right - r.left) * m_pixelsPerPoint);
  const int h = qRound(std::abs(r.top - r.bottom) * m_pixelsPerPoint);
  m_frame = QRect(corner.toPoint(), QSize(qMax(w, kMinWidth), qMax(h, kMinHeight)));
}

// The white text area leaves 4 pixels at the left and right, 32 at the top for the header and 15
// at the bottom for the resize grips. A frame of 300 x 150 gives 292 x 103; the smallest frame, 60
// x 60, still gives 52 x 13.
QRect ZuPDFCommentPopup::editorRect() const {
  const int w = m_frame.width(), h = m_frame.height();
  return QRect(m_frame.topLeft() + QPoint(4, 32), QSize(w - 8, h - 47));
}

// A square of 12 pixels, 3 below the frame's top edge and ending 4 short of its right edge.
QRect ZuPDFCommentPopup::closeBox() const {
  return QRect(m_frame.topLeft() + QPoint(m_frame.width() - 16, 3), QSize(12, 12));
}

namespace {

// The position in this list is the icon index that paint gets from iconIndex, so changing the
// order would show wrong icons.
const char* const kIconFiles[] = {"check",        "circle", "comment",   "cross",
                                  "crosshairs",   "help",   "insert",    "key",
                                  "newparagraph", "note",   "paragraph", "rightarrow",
                                  "rightpointer", "star",   "uparrow",   "upleftarrow"};

// The sixteen note icons at 24 x 24, in icon index order.
const QVector<QPixmap>& noteIcons() {
  // Loaded on the first call and kept. Pixmaps need a running GUI application, so they can't be
  // made during static initialisation.
  static const QVector<QPixmap> icons = [] {
    QVector<QPixmap> list;
    for (const char* name : kIconFiles)
      list.append(ZuWidgetServices::loadIcon(
                      QStringLiteral(":img/text_annot/%1.svg").arg(QLatin1String(name)))
                      .pixmap(24, 24));
    return list;
  }();
  return icons;
}

// The wedge from the commented annotation's rectangle to the pop-up's frame: a triangle from
// the middle of the side facing the pop-up to its nearest corner, along the better edge.
QPolygonF wedge(const QRectF& p_parent, const QRectF& p_popup) {
  const QPointF pc = p_parent.center(), qc = p_popup.center();
  // The y difference is turned round because widget y grows downwards, so a positive angle means
  // the pop-up lies above. With the parent's centre at (100, 200) and the pop-up's at (200, 150)
  // this is atan2(50, 100), about 27 degrees, and the wedge starts at the right side.
  const double angle = qRadiansToDegrees(std::atan2(pc.y() - qc.y(), qc.x() - pc.x()));
  QPointF anchor;
  // Four sectors of 90 degrees, one for each side. The last branch takes both ends of the range,
  // from 135 up and below -135, which is the left side.
  if (angle >= -45 && angle < 45)
    anchor = QPointF(p_parent.right(), pc.y());
  else if (angle >= 45 && angle < 135)
    anchor = QPointF(pc.x(), p_parent.top());
  else if (angle >= -135 && angle < -45)
    anchor = QPointF(pc.x(), p_parent.bottom());
  else
    anchor = QPointF(p_parent.left(), pc.y());
  // The order matters: in the index, bit 0 stands for right and bit 1 for bottom. Flipping bit 0
  // gives the horizontal neighbour of a corner and flipping bit 1 the vertical one, which is used
  // below.
  const QPointF corners[] = {p_popup.topLeft(), p_popup.topRight(), p_popup.bottomLeft(),
                             p_popup.bottomRight()};
  int nearest = 0;
  // A negative value means that no corner has been measured yet. Squared distances are enough for
  // comparing, and on a tie the earlier corner stays.
  double best = -1;
  for (int i = 0; i < 4; ++i) {
    const QPointF d = corners[i] - anchor;
    const double distance = d.x() * d.x() + d.y() * d.y();
    if (best < 0 || distance < best) {
      best = distance;
      nearest = i;
    }
  }
  const QPointF c = corners[nearest];
  // E shares C's x (the vertical neighbour), D its y (the horizontal one).
  const QPointF e = corners[nearest ^ 2];
  const QPointF d = corners[nearest ^ 1];
  // The unsigned angle, seen from the anchor, between the nearest corner and p_to. Taking atan2 of
  // cross and dot product needs no unit vectors and no division, so a corner lying on the anchor
  // does no harm.
  const auto angleAt = [&](const QPointF& p_to) {
    const QPointF u = c - anchor, v = p_to - anchor;
    return std::abs(std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y()));
  };
  // The neighbour seen under the wider angle wins; along the other edge the wedge could shrink to
  // a sliver when the anchor is nearly in line with it.
  const QPointF other = angleAt(d) < angleAt(e) ? e : d;
  const QPointF edge = other - c;
  // An edge without length would lead to a division by zero below. The empty polygon tells paint
  // to draw no wedge.
  const double length = std::hypot(edge.x(), edge.y());
  if (length <= 0)
    return {};
  // The wedge's base is at most 30 pixels wide. On an edge of 60 pixels it ends halfway along, on
  // one of 20 it takes the whole edge.
  const double width = qMin(30.0, length);
  return QPolygonF({anchor, c, c + edge * (width / length)});
}

}  // namespace

// Brings m_frame up to date for this view first, which placeEditor relies on after the paint.
// p_ownView says whether the shared editor lives in this view; the edited text is left out only
// there.
void ZuPDFCommentPopup::paint(ZuPDFDocumentSingleView* p_view,
                              QPainter* p_painter,
                              bool p_ownView) {
  if (!isOpen())
    return;
  updateGeometry(p_view);
  // Yellow is used when the parent has no readable colour.
  QColor base(255, 255, 0);
  QString author, subject, dateText;
  int icon = -1;
  QRectF parentRect;
  {
    // The parent's values are copied into locals within this block, so that the lock is not held
    // during the drawing.
    const ZuEngineLock lock;
    if (m_parent) {
      unsigned r = 0, g = 0, b = 0, a = 255;
      if (FPDFAnnotDict_GetColor(m_parent, 0, &r, &g, &b, &a))
        base = QColor(int(r), int(g), int(b));
      author = ZuPDFAnnotationHelper::author(m_parent);
      subject = ZuPDFAnnotationHelper::subject(m_parent);
      const QString raw = ZuPDFAnnotationHelper::modificationDateString(m_parent);
      QDateTime date;
      // A date that can't be parsed is shown as it is stored.
      dateText =
          parsePdfDate(raw, date) ? date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : raw;
      // Only text comments have a note icon. For others the index stays at -1, which also moves
      // the title to the left.
      if (FPDFAnnotDict_GetSubtype(m_parent) == FPDF_ANNOT_TEXT)
        icon = ZuPDFAnnotationHelper::iconIndex(m_parent);
      FS_RECTF r2{};
      if (FPDFAnnotDict_GetRect(m_parent, &r2)) {
        int page = m_pageIndex;
        const QPointF a2 =
            p_view->mapPoint(QPointF(qMin(r2.left, r2.right), qMax(r2.top, r2.bottom)), S::PdfPage,
                             S::Widget, &page);
        // Set again, so that the second corner is mapped from the pop-up's own page whatever the
        // first call left here.
        page = m_pageIndex;
        const QPointF b2 =
            p_view->mapPoint(QPointF(qMax(r2.left, r2.right), qMin(r2.top, r2.bottom)), S::PdfPage,
                             S::Widget, &page);
        // Normalised because the mapped corners can change places on screen, for example on a
        // turned page.
        parentRect = QRectF(a2, b2).normalized();
      }
    }
  }
  const int alpha = m_editing ? 255 : 180;
  // Perceived brightness, with green weighing most. Yellow gives the root of 0.932, about 0.97,
  // and counts as bright, so it gets darker lines and a black title. Pure blue gives about 0.26
  // and gets lighter lines and a white title.
  const bool bright =
      std::sqrt(0.241 * base.redF() * base.redF() + 0.691 * base.greenF() * base.greenF() +
                0.068 * base.blueF() * base.blueF()) >= 0.5;
  const QColor border = bright ? base.darker(140) : base.lighter(160);
  const QColor cross = bright ? base.darker(220) : base.lighter(220);
  p_painter->save();
  p_painter->setRenderHint(QPainter::Antialiasing, true);
  // The wedge points from the comment to its pop-up while the pop-up is edited or hovered.
  if ((m_editing || m_hovered) && parentRect.isValid()) {
    // The wedge carries its transparency in its colour because it is drawn before the painter's
    // opacity is set. Drawn after that, it would be faded twice.
    QColor wedgeColor = base;
    wedgeColor.setAlpha(alpha);
    const QPolygonF triangle = wedge(parentRect.toAlignedRect(), QRectF(m_frame));
    if (!triangle.isEmpty()) {
      p_painter->setPen(Qt::NoPen);
      p_painter->setBrush(wedgeColor);
      p_painter->drawPolygon(triangle);
    }
  }
  p_painter->setOpacity(alpha / 255.0);
  const QRect whole = m_frame;
  const QRect text = editorRect();
  p_painter->setPen(QPen(border, 1));
  p_painter->setBrush(base);
  // One pixel smaller on the right and bottom, because a one pixel outline reaches that far beyond
  // the rectangle. This keeps the border inside the frame.
  p_painter->drawRect(whole.adjusted(0, 0, -1, -1));
  p_painter->setBrush(Qt::white);
  p_painter->drawRect(text);
  const QRect close = closeBox();
  p_painter->setBrush(base);
  p_painter->drawRoundedRect(close, 2, 2);
  p_painter->setPen(QPen(cross, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  p_painter->drawLine(close.topLeft() + QPoint(4, 4), close.bottomRight() - QPoint(3, 3));
  p_painter->drawLine(close.topRight() + QPoint(-3, 3), close.bottomLeft() + QPoint(4, -4));
  const bool note = icon >= 0;
  // An index beyond the loaded icons draws nothing, but the title still leaves room for an icon.
  if (note && icon < noteIcons().size())
    p_painter->drawPixmap(QRect(whole.topLeft() + QPoint(3, 3), QSize(24, 24)),
                          noteIcons().at(icon));
  // The date line is part of this block, so it appears only beside an author or a subject.
  if (!author.isEmpty() || !subject.isEmpty()) {
    const QString title = author.isEmpty()    ? subject
                          : subject.isEmpty() ? author
                                              : author + QStringLiteral(": ") + subject;
    // The text starts 32 pixels in beside an icon and 5 without one, and ends 5 before the close
    // box. The two lines of 12 pixels lie at 3 to 15 and 15 to 27, inside the header of 32.
    const int left = note ? 3 + 24 + 5 : 5;
    const QRect titleLine(whole.left() + left, whole.top() + 3,
                          close.left() - 5 - (whole.left() + left), 12);
    QFont font = p_painter->font();
    font.setPixelSize(11);
    p_painter->setFont(font);
    p_painter->setPen(bright ? Qt::black : Qt::white);
    p_painter->drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, title);
    p_painter->drawText(titleLine.translated(0, titleLine.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, dateText);
  }
  QFont font = p_painter->font();
  font.setPixelSize(12);
  p_painter->setFont(font);
  p_painter->setPen(Qt::black);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // In the editor's own view the edited text is left blank, since it would show twice under the
  // editor. Another view of the same page draws the text as last written to the document.
  p_painter->drawText(QRectF(text.adjusted(3, 2, -3, -2)),
                      m_editing && p_ownView ? QString() : plainText(), option);
  // The resize grip: three diagonal strokes in the lower right corner.
  const QRect grip(whole.topLeft() + QPoint(whole.width() - 10, whole.height() - 10), QSize(9, 9));
  // The strokes start 0, 3 and 6 pixels in from the corner of the 9 pixel square farthest from the
  // pop-up's own corner, so they get shorter. A second line one pixel higher in a contrasting
  // shade makes them look raised.
  for (int i = 0; i < 3; ++i) {
    const double f = i / 3.0;
    const QPointF from(grip.right(), grip.top() + grip.height() * f);
    const QPointF to(grip.left() + grip.width() * f, grip.bottom());
    p_painter->setPen(QPen(cross, 1));
    p_painter->drawLine(from, to);
    p_painter->setPen(QPen(bright ? base.lighter(160) : base.darker(160), 1));
    p_painter->drawLine(from - QPointF(0, 1), to - QPointF(0, 1));
  }
  p_painter->restore();
}

// Only a change is signalled, so that moving within one zone doesn't send the same cursor again
// and again.
void ZuPDFCommentPopup::setCursorWish(const ZuCursor& p_cursor) {
  if (p_cursor == m_cursor)
    return;
  m_cursor = p_cursor;
  emit sRequiredCursorChanged(p_cursor);
}

// Accepting the event is how the manager learns that this pop-up was hit. Other buttons are
// accepted too, without effect, so that such a press doesn't reach what lies below.
void ZuPDFCommentPopup::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (!isOpen())
    return;
  updateGeometry(p_view);
  const QPoint pos = p_event->pos();
  if (!m_frame.contains(pos))
    return;
  p_event->accept();
  if (p_event->button() != Qt::LeftButton)
    return;
  if (closeBox().contains(pos)) {
    emit sRequestOpen(this, false);
    return;
  }
  // Asked for before the drag zones are looked at, so a press on the header or a grip also starts
  // the editing.
  if (!m_editing)
    emit sRequestFocus(this);
  const int w = m_frame.width(), h = m_frame.height();
  const QPoint local = pos - m_frame.topLeft();
  // The starting values stay fixed during the drag and each move is worked out from them, so
  // rounding errors don't add up from step to step.
  m_dragStart = pos;
  m_dragTopLeft = m_frame.topLeft();
  m_dragRect = rect();
  // These zones are the same as in mouseMove: 9 pixel squares in the two lower corners, then the
  // header of 32 pixels. They have to change together, or the cursor would promise another action
  // than the press performs.
  if (QRect(1, h - 10, 9, 9).contains(local))
    m_drag = ResizeLeft;
  else if (QRect(w - 10, h - 10, 9, 9).contains(local))
    m_drag = ResizeRight;
  else if (local.y() < 32)
    m_drag = MoveDrag;
  else
    m_drag = NoDrag;
}

// Without a drag this follows the hover state and the cursor; with one it works out a new
// rectangle. A move outside the frame is left unaccepted, so that the manager offers it to the
// pop-up below.
void ZuPDFCommentPopup::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (!isOpen())
    return;
  if (m_drag == NoDrag) {
    updateGeometry(p_view);
    const bool hovered = m_frame.contains(p_event->pos());
    if (hovered != m_hovered) {
      // Repainted on a change only, because the wedge to the comment appears while the pop-up is
      // hovered.
      m_hovered = hovered;
      p_view->updateView(false, false);
    }
    if (!hovered) {
      setCursorWish(ZuCursor());
      return;
    }
    const QPoint local = p_event->pos() - m_frame.topLeft();
    const int w = m_frame.width(), h = m_frame.height();
    if (QRect(1, h - 10, 9, 9).contains(local))
      setCursorWish(ZuCursor::shaped(Qt::SizeBDiagCursor));
    else if (QRect(w - 10, h - 10, 9, 9).contains(local))
      setCursorWish(ZuCursor::shaped(Qt::SizeFDiagCursor));
    else if (local.y() < 32)
      setCursorWish(ZuCursor::shaped(Qt::SizeAllCursor));
    else
      setCursorWish(ZuCursor::shaped(Qt::IBeamCursor));
    p_event->accept();
    return;
  }
  if (!(p_event->buttons() & Qt::LeftButton))
    return;
  // Widget pixels to points; y grows downwards on screen and upwards in the page.
  const QPointF d = QPointF(p_event->pos() - m_dragStart) / m_pixelsPerPoint;
  FS_RECTF r = m_dragRect;
  // The stored edges may come in either order. Sorted like this, top is the larger y, as page
  // space has y upwards.
  const float left = qMin(r.left, r.right), right = qMax(r.left, r.right);
  const float top = qMax(r.top, r.bottom), bottom = qMin(r.top, r.bottom);
  FS_RECTF next{left, top, right, bottom};
  if (m_drag == MoveDrag) {
    // The top-left corner stays on the page; the rest may reach beyond it.
    int page = m_pageIndex;
    QPointF corner = p_view->mapPoint(QPointF(m_dragTopLeft + (p_event->pos() - m_dragStart)),
                                      S::Widget, S::PageNormYUp, &page);
    // In normalised page space the page reaches from 0 to 1 both ways, so the limit needs no page
    // size. The corner then goes back to points, and width and height are added unchanged.
    corner.setX(qBound(0.0, corner.x(), 1.0));
    corner.setY(qBound(0.0, corner.y(), 1.0));
    page = m_pageIndex;
    corner = p_view->mapPoint(corner, S::PageNormYUp, S::PdfPage, &page);
    const float width = right - left, height = top - bottom;
    next = FS_RECTF{float(corner.x()), float(corner.y()), float(corner.x() + width),
                    float(corner.y() - height)};
  } else if (m_drag == ResizeRight) {
    // The top-left corner stays put. At 1.5 pixels per point, a drag of 30 right and 15 down gives
    // d = (20, 10): the right edge grows by 20 and the bottom falls by 10. With left at 100, the
    // right edge can't go below 160.
    next.right = qMax(float(left + kMinWidth), float(right + d.x()));
    next.bottom = qMin(float(top - kMinHeight), float(bottom - d.y()));
  } else {
    // The mirror image: the right edge stays, and the left one stops 60 points before it.
    next.left = qMin(float(right - kMinWidth), float(left + d.x()));
    next.bottom = qMin(float(top - kMinHeight), float(bottom - d.y()));
  }
  // The pop-up doesn't write the rectangle itself. The manager does, because it also keeps the
  // undo step.
  emit sRequestChangeRect(this, next);
  p_event->accept();
}

// A press in the text area starts no drag, so its release is neither signalled nor accepted here;
// the manager accepts it for the grabbing pop-up.
void ZuPDFCommentPopup::mouseRelease(ZuPDFDocumentSingleView*, QMouseEvent* p_event) {
  if (m_drag == NoDrag)
    return;
  m_drag = NoDrag;
  emit sDragFinished(this);
  p_event->accept();
}

// Each text block becomes a paragraph and each run of equal format a span whose inline style names
// only the properties that are set. No document at all gives the same as an empty text: one
// paragraph with a line break.
QString ZuPDFCommentPopup::richTextOf(const QTextDocument* p_document) {
  if (!p_document)
    return richTextOf(QString());
  QString body;
  for (QTextBlock block = p_document->begin(); block.isValid(); block = block.next()) {
    QString paragraph;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid())
        continue;
      const QTextCharFormat format = fragment.charFormat();
      QStringList style;
      // The list of families goes before the single family, which serves only when the list is
      // empty.
      const QStringList families = format.fontFamilies().toStringList();
      const QString family = families.isEmpty() ? format.fontFamily() : families.first();
      // Single quotes are taken out because the name stands between single quotes in the style;
      // one left in would end it early.
      if (!family.isEmpty())
        style << QStringLiteral("font-family:'%1'").arg(QString(family).remove(QLatin1Char('\'')));
      // The point size is 0 when the run has none of its own, and then no size is written.
      if (format.fontPointSize() > 0)
        style << QStringLiteral("font-size:%1pt").arg(format.fontPointSize());
      // Anything heavier than normal is written as bold, so the weights in between are not told
      // apart.
      if (format.fontWeight() > QFont::Normal)
        style << QStringLiteral("font-weight:bold");
      if (format.fontItalic())
        style << QStringLiteral("font-style:italic");
      // Underline and strike-out are gathered into one property, since a second text-decoration in
      // the same style would replace the first.
      QStringList decoration;
      if (format.fontUnderline())
        decoration << QStringLiteral("underline");
      if (format.fontStrikeOut())
        decoration << QStringLiteral("line-through");
      if (!decoration.isEmpty())
        style << QStringLiteral("text-decoration:") + decoration.join(QLatin1Char(' '));
      // Written only when the run has a colour of its own, so that other text keeps the reader's
      // default.
      if (format.hasProperty(QTextFormat::ForegroundBrush))
        style << QStringLiteral("color:") + format.foreground().color().name();
      // Escaped before the line breaks go in; the other way round the break tags would be escaped
      // and show up as text.
      QString text = fragment.text().toHtmlEscaped();
      text.replace(QChar::LineSeparator, QStringLiteral("<br/>"));
      // Style and text are filled in by one call, so a percent sign followed by a digit in the
      // typed text is not taken for a placeholder.
      paragraph += style.isEmpty() ? text
                                   : QStringLiteral("<span style=\"%1\">%2</span>")
                                         .arg(style.join(QLatin1Char(';')), text);
    }
    // An empty block gets a line break inside its paragraph, so that the blank line isn't lost.
    body += paragraph.isEmpty() ? QStringLiteral("<p><br/></p>")
                                : QStringLiteral("<p>%1</p>").arg(paragraph);
  }
  return QStringLiteral(
             "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
             "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
             "xfa:spec=\"2.0.2\">%1</body>")
      .arg(body);
}

QString ZuPDFCommentPopup::richTextOf(const QString& p_plain) {
  QString body;
  // One paragraph for each line, without styles. Three lines with an empty one in the middle give
  // three paragraphs, the middle one holding a line break.
  for (const QString& line : p_plain.split(QLatin1Char('\n')))
    body += line.isEmpty() ? QStringLiteral("<p><br/></p>")
                           : QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
  return QStringLiteral(
             "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
             "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
             "xfa:spec=\"2.0.2\">%1</body>")
      .arg(body);
}

// ---- ZuPDFCommentPopupManager ----

ZuPDFCommentPopupManager::ZuPDFCommentPopupManager(ZuPDFDocumentView* p_view)
    : ZuPDFCommentPopupManagerBase(p_view) {
  // Made without a parent; placeEditor moves it into the current single view. A view that is
  // destroyed takes the editor with it, which is why m_editor is tested before use.
  m_editor = new QTextEdit;
  m_editor->setFrameShape(QFrame::NoFrame);
  m_editor->setAcceptRichText(true);
  m_editor->hide();
  QPalette palette = m_editor->palette();
  palette.setColor(QPalette::Highlight, QColor(100, 150, 255));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  m_editor->setPalette(palette);
  connect(m_editor, &QTextEdit::textChanged, this,
          &ZuPDFCommentPopupManager::onPopupTextEditTextChanged);
  connect(m_editor, &QTextEdit::cursorPositionChanged, this,
          &ZuPDFCommentPopupManager::onPopupTextEditCursorPositionChanged);
  connect(m_editor, &QTextEdit::currentCharFormatChanged, this,
          &ZuPDFCommentPopupManager::onPopupTextEditCursorPositionChanged);
}

ZuPDFCommentPopupManager::~ZuPDFCommentPopupManager() {
  clear();
  // The editor lives in a single view, which may be gone already (and the editor with it).
  if (m_editor) {
    // The signals are cut first, so that nothing the editor sends while it goes calls into a
    // manager that is being destroyed.
    m_editor->disconnect(this);
    m_editor->setParent(nullptr);
    delete m_editor.data();
  }
}

// Deletes the pop-ups together with the pointers to them. Typed text not yet written is dropped,
// so a caller that wants to keep it commits first, as releaseSingleView does.
void ZuPDFCommentPopupManager::clear() {
  qDeleteAll(m_popups);
  m_popups.clear();
  m_edited = nullptr;
  m_mouseGrabber = nullptr;
  m_editedPainted = false;
  if (m_editor)
    m_editor->hide();
}

// True only when the edited pop-up was part of the last paint of the own view and the editor
// really shows. The text format commands depend on this.
bool ZuPDFCommentPopupManager::editorActive() const {
  return m_edited && m_editedPainted && m_editor && m_editor->parentWidget() &&
         m_editor->isVisible();
}

void ZuPDFCommentPopupManager::loadEditor(ZuPDFCommentPopup* p_popup) {
  if (!m_editor)
    return;
  // setPlainText and setHtml send textChanged. This flag keeps that from starting the timer, which
  // would write back what has just been read.
  m_loading = true;
  QString rich = p_popup->richText().trimmed();
  // The XML declaration in front of the body is no HTML.
  if (rich.startsWith(QLatin1String("<?xml"))) {
    const int end = rich.indexOf(QLatin1String("?>"));
    // A declaration without an end leaves the rich text empty, and the plain text is loaded
    // instead.
    rich = end < 0 ? QString() : rich.mid(end + 2);
  }
  if (rich.trimmed().isEmpty())
    m_editor->setPlainText(p_popup->plainText());
  else
    m_editor->setHtml(rich);
  m_editor->moveCursor(QTextCursor::End);
  // The focus has to wait until placeEditor shows the editor, which may be only after the next
  // paint.
  m_focusOnShow = true;
  m_loading = false;
}

// Brings the editor's parent, place and visibility in line with m_singleView and m_edited. It runs
// after each paint of the own view and after the edited pop-up changes, so it acts only on
// differences.
void ZuPDFCommentPopupManager::placeEditor() {
  if (!m_editor)
    return;
  const bool wasVisible = m_editor->isVisible();
  if (m_editor->parentWidget() != m_singleView) {
    m_editor->hide();
    m_editor->setParent(m_singleView);
  }
  if (m_singleView && m_edited && m_editedPainted && m_edited->isOpen()) {
    const QRect area = m_edited->editorRect();
    // Compared first, since this runs at the end of a paint and a needless change of geometry
    // could ask for another one.
    if (m_editor->geometry() != area)
      m_editor->setGeometry(area);
    if (!m_editor->isVisible())
      m_editor->show();
    // Only once after loading, so that later paints don't pull the focus back into the editor.
    if (m_focusOnShow) {
      m_editor->setFocus();
      m_focusOnShow = false;
    }
  } else if (m_editor->isVisible()) {
    m_editor->hide();
  }
  // The format commands are switched only when the editor appears or goes, not on each paint.
  if (wasVisible != m_editor->isVisible())
    updatePopupTextCommands();
}

// The first call moves both ends of the selection, the second only the cursor. With 5 and 9 the
// four characters after position 5 are selected.
void ZuPDFCommentPopupManager::setEditorSelection(int p_anchor, int p_position) {
  if (!m_editor)
    return;
  QTextCursor cursor = m_editor->textCursor();
  cursor.setPosition(p_anchor);
  cursor.setPosition(p_position, QTextCursor::KeepAnchor);
  m_editor->setTextCursor(cursor);
}

void ZuPDFCommentPopupManager::onPopupTextEditTextChanged() {
  if (!m_loading && m_edited)
    m_edited->restartTextTimer();
}

void ZuPDFCommentPopupManager::onPopupTextEditCursorPositionChanged() {
  if (!m_applyingFormat)
    refreshPopupTextCommands();
}

// Enables or disables the format commands as a group; the refresh that follows returns at once
// while the editor isn't active.
void ZuPDFCommentPopupManager::updatePopupTextCommands() {
  ZuCommandManager* manager = m_view ? m_view->commandManager() : nullptr;
  if (!manager)
    return;
  const bool enabled = editorActive();
  for (int id : {ZuCommandIds::CommentPopupTextFont, ZuCommandIds::CommentPopupTextSize,
                 ZuCommandIds::commentPopupTextStyle(0), ZuCommandIds::commentPopupTextStyle(1),
                 ZuCommandIds::commentPopupTextStyle(2), ZuCommandIds::commentPopupTextStyle(3),
                 ZuCommandIds::CommentPopupTextColor})
    manager->setCommandEnabled(id, enabled);
  refreshPopupTextCommands();
}

// Shows the format at the cursor in the commands. Setting a command may call back into the setText
// functions, and m_updatingCommands makes those return, so that showing a format doesn't also
// apply it.
void ZuPDFCommentPopupManager::refreshPopupTextCommands() {
  ZuCommandManager* manager = m_view ? m_view->commandManager() : nullptr;
  if (!manager || !editorActive())
    return;
  m_updatingCommands = true;
  const QTextCharFormat format = m_editor->currentCharFormat();
  QString family = format.fontFamily();
  if (family.isEmpty())
    family = format.font().family();
  if (family.isEmpty())
    family = QStringLiteral("Arial");
  manager->setCommandCustomDataValue(ZuCommandIds::CommentPopupTextFont, ZuCommandDataKey::Font,
                                     family);
  // The size comes from the format, then from its font, then 10. Both steps are needed: a format
  // without a size gives 0, and a font sized in pixels gives -1.
  double size = format.fontPointSize();
  if (size <= 0)
    size = format.font().pointSizeF();
  if (size <= 0)
    size = 10;
  manager->setCommandCustomDataValue(ZuCommandIds::CommentPopupTextSize, ZuCommandDataKey::Size,
                                     size);
  manager->setCommandChecked(ZuCommandIds::commentPopupTextStyle(0),
                             format.fontWeight() == QFont::Bold);
  manager->setCommandChecked(ZuCommandIds::commentPopupTextStyle(1), format.fontItalic());
  manager->setCommandChecked(ZuCommandIds::commentPopupTextStyle(2), format.fontUnderline());
  manager->setCommandChecked(ZuCommandIds::commentPopupTextStyle(3), format.fontStrikeOut());
  manager->setCommandCustomData(ZuCommandIds::CommentPopupTextColor,
                                {{ZuCommandDataKey::ColorPossibleTypes, 4},
                                 {ZuCommandDataKey::ColorType, 4},
                                 {ZuCommandDataKey::Color, format.foreground().color()}});
  m_updatingCommands = false;
}

// Merging changes only the properties set in p_format and leaves the rest of the text's format.
// The editor's own signals are ignored meanwhile, and the commands are refreshed once at the end.
void ZuPDFCommentPopupManager::applyFormat(const QTextCharFormat& p_format) {
  m_applyingFormat = true;
  m_editor->mergeCurrentCharFormat(p_format);
  m_applyingFormat = false;
  // The commands show the format at the cursor again.
  refreshPopupTextCommands();
}

void ZuPDFCommentPopupManager::setTextColor(const QColor& p_color) {
  if (m_updatingCommands || !editorActive())
    return;
  QTextCharFormat format;
  format.setForeground(p_color);
  applyFormat(format);
}

void ZuPDFCommentPopupManager::setTextFontFamily(const QString& p_family) {
  if (m_updatingCommands || !editorActive() || p_family.isEmpty())
    return;
  QTextCharFormat format;
  // Both forms are set because richTextOf reads the list first; with the single family alone, an
  // older list would win.
  format.setFontFamily(p_family);
  format.setFontFamilies(QStringList{p_family});
  applyFormat(format);
}

void ZuPDFCommentPopupManager::setTextFontSize(double p_size) {
  // Written as a negation so that a value that is not a number is turned away as well.
  if (m_updatingCommands || !editorActive() || !(p_size > 0))
    return;
  QTextCharFormat format;
  format.setFontPointSize(p_size);
  applyFormat(format);
}

// The numbers are those of the style commands in refreshPopupTextCommands: 0 bold, 1 italic, 2
// underline, 3 strike-out. Others are ignored.
void ZuPDFCommentPopupManager::setTextStyle(int p_style, bool p_on) {
  if (m_updatingCommands || !editorActive() || p_style < 0 || p_style > 3)
    return;
  QTextCharFormat format;
  switch (p_style) {
    case 0:
      format.setFontWeight(p_on ? QFont::Bold : QFont::Normal);
      break;
    case 1:
      format.setFontItalic(p_on);
      break;
    case 2:
      format.setFontUnderline(p_on);
      break;
    default:
      format.setFontStrikeOut(p_on);
      break;
  }
  applyFormat(format);
}

// Null and the present view change nothing. Pending text is written while the old view is still
// current, and the editor moves over with the next placeEditor.
void ZuPDFCommentPopupManager::setSingleView(ZuPDFDocumentSingleView* p_view) {
  if (p_view && p_view != m_singleView) {
    commitPendingText();
    m_singleView = p_view;
    m_dirty = true;
  }
}

// The commit has to come first, because clear forgets the edited pop-up and with it the way to its
// typed text.
void ZuPDFCommentPopupManager::releaseSingleView(ZuPDFDocumentSingleView* p_view) {
  if (p_view == m_singleView) {
    commitPendingText();
    m_singleView = nullptr;
    clear();
    m_dirty = true;
  }
}

void ZuPDFCommentPopupManager::processChangeReport(const ZuChangeReport* p_report) {
  if (!p_report)
    return;
  // Pages inserted, removed or moved: every pop-up names its page by an index that may now
  // be another page's; they are all found again.
  if (p_report->hasCategory(ZuReportCategoryPages)) {
    clear();
    m_pages.clear();
    m_dirty = true;
    return;
  }
  if (!p_report->hasCategory(ZuReportCategoryAnnotation))
    return;
  const int kind = p_report->kind();
  // The edited pop-up's text changed elsewhere (an undo, a redo): the editor shows it again.
  const auto* infos = dynamic_cast<const ZuAnnotationReportExtraInfos*>(p_report->extraInfos());
  const ZuAnnotationChanges text = ZuAnnotationChange::Contents | ZuAnnotationChange::RichContents;
  // Only a change that names the plain or rich contents reloads the editor; one to the rectangle
  // or the open flag leaves the typed text and the cursor alone.
  if (kind == ZuReportChangeChanged && m_edited && m_editor && infos && (infos->changes() & text)) {
    for (const ZuReportEntity* entity : p_report->entities()) {
      const auto* annotation = dynamic_cast<const ZuFPDFZuAnnotationReportEntity*>(entity);
      if (annotation && annotation->pageIndex() == m_edited->pageIndex() &&
          (annotation->annotation() == m_edited->parent() ||
           annotation->annotation() == m_edited->popup())) {
        // The pending timer would otherwise write again after the reload.
        m_edited->stopTextTimer();
        loadEditor(m_edited);
        // loadEditor asks for the focus, which is taken back here so that an undo made elsewhere
        // doesn't move it into the editor.
        m_focusOnShow = false;
        break;
      }
    }
  }
  if (kind == ZuReportChangeNew || kind == ZuReportChangeChanged || kind == ZuReportChangeDeleted ||
      kind == ZuReportChangePages) {
    // A deleted annotation takes its pop-up along; everything is found again.
    if (kind == ZuReportChangeDeleted) {
      // Set to null before placeEditor, so that this hides the editor, and before the pop-ups are
      // deleted, so that nothing refers to a deleted one.
      m_edited = nullptr;
      placeEditor();
      m_mouseGrabber = nullptr;
      qDeleteAll(m_popups);
      m_popups.clear();
    }
    // The objects are brought up to date at the next call of popups or find, not here.
    m_dirty = true;
  }
}

// Existing objects are matched by dictionary and page and kept, so their hover, drag and editing
// state lasts. When the pages go from 2 and 3 to 3 and 4, the pop-ups of 3 stay, those of 2 are
// deleted and those of 4 are made.
void ZuPDFCommentPopupManager::rebuild(ZuPDFDocumentSingleView* p_view) {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  if (!document || !document->handle() || !p_view)
    return;
  const QList<int> pages = p_view->visiblePages();
  // This runs on each paint and on many mouse events, so it ends here while neither the pages nor
  // the annotations have changed.
  if (!m_dirty && pages == m_pages)
    return;
  m_pages = pages;
  m_dirty = false;
  QList<ZuPDFCommentPopup*> kept;
  // Held for the whole search. The pop-up's constructor takes the lock again through plainText, so
  // it has to allow nesting on one thread.
  const ZuEngineLock lock;
  for (int page : pages) {
    QList<QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>> pairs;
    ZuPDFAnnotationHelper::popupPairs(document->handle(), page, pairs);
    for (const auto& pair : pairs) {
      FPDF_ZU_ANNOTATION popup = pair.first, parent = pair.second;
      if (!popup || !parent)
        continue;
      ZuPDFCommentPopup* existing = nullptr;
      for (ZuPDFCommentPopup* p : m_popups)
        if (p->popup() == popup && p->pageIndex() == page)
          existing = p;
      if (existing) {
        // What is found again moves from m_popups to kept, so m_popups holds just the pop-ups that
        // are gone when the loop ends.
        m_popups.removeOne(existing);
        kept.append(existing);
        continue;
      }
      auto* p = new ZuPDFCommentPopup(document->handle(), popup, parent, page);
      connect(p, &ZuPDFCommentPopup::sRequestChangeRect, this,
              &ZuPDFCommentPopupManager::onRequestChangeRect);
      connect(p, &ZuPDFCommentPopup::sRequestFocus, this,
              &ZuPDFCommentPopupManager::onRequestFocus);
      connect(p, &ZuPDFCommentPopup::sRequestOpen, this, &ZuPDFCommentPopupManager::onRequestOpen);
      connect(p, &ZuPDFCommentPopup::sRequiredCursorChanged, this,
              &ZuPDFCommentPopupManager::onRequiredCursorChanged);
      connect(p, &ZuPDFCommentPopup::sTextChangedDelayed, this,
              &ZuPDFCommentPopupManager::onTextChangedDelayed);
      connect(p, &ZuPDFCommentPopup::sDragFinished, this,
              &ZuPDFCommentPopupManager::onDragFinished);
      kept.append(p);
    }
  }
  for (ZuPDFCommentPopup* gone : m_popups) {
    // The pointers to the edited and the grabbing pop-up are cleared before the object is deleted.
    if (gone == m_edited)
      m_edited = nullptr;
    if (gone == m_mouseGrabber)
      m_mouseGrabber = nullptr;
    delete gone;
  }
  m_popups = kept;
}

// The order is that of painting, with the edited pop-up last and so on top. The mouse functions
// walk the list from its end, so the topmost is asked first.
QList<ZuPDFCommentPopup*> ZuPDFCommentPopupManager::popups(ZuPDFDocumentSingleView* p_view) {
  rebuild(p_view);
  QList<ZuPDFCommentPopup*> open;
  for (ZuPDFCommentPopup* p : m_popups)
    if (p != m_edited && p->isOpen())
      open.append(p);
  if (m_edited && m_edited->isOpen())
    open.append(m_edited);
  return open;
}

// After a left press that hit a pop-up, events go to that one alone until the release, even
// outside its frame, so a fast drag isn't lost. Otherwise they go from top to bottom until one
// accepts.
template <typename F>
void ZuPDFCommentPopupManager::route(ZuPDFDocumentSingleView* p_view,
                                     QMouseEvent* p_event,
                                     F p_call) {
  if (!p_view || p_view != m_singleView)
    return;
  if (m_mouseGrabber) {
    p_call(m_mouseGrabber);
    return;
  }
  const QList<ZuPDFCommentPopup*> order = popups(p_view);
  for (int i = order.size() - 1; i >= 0 && !p_event->isAccepted(); --i)
    p_call(order[i]);
}

// Walks the pop-ups itself instead of using route, because it has to know which one took the
// press.
void ZuPDFCommentPopupManager::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (!p_view || p_view != m_singleView)
    return;
  ZuPDFCommentPopup* hit = nullptr;
  const QList<ZuPDFCommentPopup*> order = popups(p_view);
  for (int i = order.size() - 1; i >= 0 && !p_event->isAccepted(); --i) {
    order[i]->mousePress(p_view, p_event);
    if (p_event->isAccepted())
      hit = order[i];
  }
  if (!hit && m_edited && p_event->button() == Qt::LeftButton) {
    // A press elsewhere ends the editing.
    commitPendingText();
    m_edited->setEditing(false);
    m_edited = nullptr;
    placeEditor();
    p_view->updateView(false, false);
  }
  // Only the left button grabs, since only that one starts a drag. A press that hit nothing also
  // ends an earlier grab.
  m_mouseGrabber = hit && p_event->button() == Qt::LeftButton ? hit : nullptr;
}

void ZuPDFCommentPopupManager::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  route(p_view, p_event, [&](ZuPDFCommentPopup* p) { p->mouseMove(p_view, p_event); });
  // No pop-up took the move, so the cursor they asked for is withdrawn, in the same slot 4 that
  // onRequiredCursorChanged sets.
  if (!p_event->isAccepted() && p_view == m_singleView)
    p_view->setRequiredCursor(4, ZuCursor());
}

void ZuPDFCommentPopupManager::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  route(p_view, p_event, [&](ZuPDFCommentPopup* p) { p->mouseRelease(p_view, p_event); });
  if (m_mouseGrabber) {
    // Accepted even when no drag was running, so that the release of a click in a pop-up doesn't
    // reach the page without its press.
    p_event->accept();
    m_mouseGrabber = nullptr;
  }
}

void ZuPDFCommentPopupManager::mouseDoubleClick(ZuPDFDocumentSingleView* p_view,
                                                QMouseEvent* p_event) {
  if (!p_view || p_view != m_singleView)
    return;
  // A double click on an open pop-up does nothing, but is accepted so that it isn't taken as one
  // on the page below.
  for (ZuPDFCommentPopup* p : popups(p_view))
    if (p->frame().contains(p_event->pos()))
      p_event->accept();
}

void ZuPDFCommentPopupManager::keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (!m_edited || p_view != m_singleView)
    return;
  // Every key typed while a pop-up is edited stays in it: Delete and the arrows never reach
  // the comment under it.
  p_event->accept();
  if (p_event->key() == Qt::Key_Escape) {
    // Escape keeps the typed text, as endPopupEditing commits it.
    endPopupEditing();
    return;
  }
  // Keys that reach the view (the editor not shown yet, or without the focus) go to it; a key
  // the editor leaves comes back to the view, its parent, and ends here.
  if (m_editor && !m_forwardingKey) {
    if (m_editor->isVisible())
      m_editor->setFocus();
    QKeyEvent copy(p_event->type(), p_event->key(), p_event->modifiers(), p_event->text(),
                   p_event->isAutoRepeat(), p_event->count());
    // sendEvent returns only after the key was handled. If the editor leaves it and it comes back
    // here through the view, this flag keeps it from being sent round again.
    m_forwardingKey = true;
    QCoreApplication::sendEvent(m_editor, &copy);
    m_forwardingKey = false;
  }
}

void ZuPDFCommentPopupManager::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (!p_view)
    return;
  const bool own = p_view == m_singleView;
  // Cleared before the loop and set again only if the edited pop-up is really drawn, so
  // placeEditor hides the editor when the pop-up is no longer among those shown.
  if (own)
    m_editedPainted = false;
  for (ZuPDFCommentPopup* p : popups(p_view)) {
    p->paint(p_view, p_painter, own);
    if (own && p == m_edited)
      m_editedPainted = true;
  }
  if (own)
    placeEditor();
}

// The undo commands name a comment by this id and not by its handle, so one is assigned if needed.
// On -1 the callers still make the change but record no undo step.
int ZuPDFCommentPopupManager::parentId(ZuPDFCommentPopup* p_popup) const {
  const ZuEngineLock lock;
  const ZuPDFAnnotationIdMarking marking =
      ZuPDFAnnotationIdMarking::topLevel(FPDFAnnotDict_GetSubtype(p_popup->parent()));
  if (!marking.assignId(p_popup->document(), p_popup->pageIndex(), p_popup->parent(), false, -1))
    return -1;
  return marking.idOf(p_popup->parent());
}

// The order counts: the pending text is read from the shared editor, so it has to be written while
// m_edited is still the old pop-up and before loadEditor replaces the contents.
void ZuPDFCommentPopupManager::onRequestFocus(ZuPDFCommentPopup* p_sender) {
  if (m_edited == p_sender)
    return;
  commitPendingText();
  if (m_edited)
    m_edited->setEditing(false);
  m_edited = p_sender;
  p_sender->setEditing(true);
  loadEditor(p_sender);
  placeEditor();
  if (m_singleView) {
    m_singleView->setFocus();
    m_singleView->updateView(false, false);
  }
}

void ZuPDFCommentPopupManager::onRequestOpen(ZuPDFCommentPopup* p_sender, bool p_opened) {
  if (p_sender == m_edited) {
    commitPendingText();
    m_edited->setEditing(false);
    m_edited = nullptr;
    placeEditor();
  }
  m_mouseGrabber = nullptr;
  if (p_sender->isShownBySearch() && !p_opened) {
    // Closing what the search showed: back as it was, nothing written.
    p_sender->setShownBySearch(false);
    if (m_singleView)
      m_singleView->updateView(false, false);
    return;
  }
  const bool was = p_sender->isOpen();
  // Nothing is recorded or reported when the state is already the wanted one.
  if (was == p_opened)
    return;
  // Read before setOpen, which stamps the parent with the present time; the undo step needs the
  // old date.
  const QDateTime oldDate = p_sender->parentModificationDate();
  const int subtype = p_sender->parentSubtype();
  p_sender->setOpen(p_opened);
  const int id = parentId(p_sender);
  if (id >= 0 && ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(m_view, new ZuPDFCommentPopupOpenCloseUndoRedoCmd(
                                         p_sender->pageIndex(), id, subtype, oldDate,
                                         QDateTime::currentDateTime(), was, p_opened));
  ZuPDFEditRecording::report(m_view, ZuChangeReportOrigin::CommentPopups, -1, ZuReportChangeChanged,
                             p_sender->pageIndex(), {p_sender->parent(), p_sender->popup()});
  if (m_singleView)
    m_singleView->updateView(false, false);
}

// Called for each mouse move of a drag. No change report is sent from here; onDragFinished sends
// one for the whole drag.
void ZuPDFCommentPopupManager::onRequestChangeRect(ZuPDFCommentPopup* p_sender, FS_RECTF p_rect) {
  const FS_RECTF old = p_sender->rect();
  const QDateTime oldDate = p_sender->parentModificationDate();
  const int subtype = p_sender->parentSubtype();
  p_sender->setRect(p_rect);
  const QDateTime now = QDateTime::currentDateTime();
  const int id = parentId(p_sender);
  if (id >= 0 && ZuPDFEditRecording::isUndoRecordingEnabled()) {
    // Steps of one drag, and steps close together, are one undo step.
    ZuUndoRedoHistoryEntry* entry = m_view->currentUndoRedoCmd();
    // Only an entry with a single command, of this kind and for the same comment, can take the new
    // rectangle. A move 300 ms after its last update joins it, one after 700 ms starts a new step.
    ZuPDFCommentPopupTransformUndoRedoCmd* last =
        entry && entry->commands().size() == 1
            ? dynamic_cast<ZuPDFCommentPopupTransformUndoRedoCmd*>(entry->commands().first())
            : nullptr;
    if (last && last->pageIndex() == p_sender->pageIndex() && last->annotId() == id &&
        last->lastUpdateTime().msecsTo(now) <= kMergeMs) {
      last->update(now, p_rect);
    } else {
      ZuPDFEditRecording::push(
          m_view, new ZuPDFCommentPopupTransformUndoRedoCmd(p_sender->pageIndex(), id, subtype,
                                                            oldDate, now, old, p_rect));
    }
  }
  if (m_singleView)
    m_singleView->updateView(false, false);
}

void ZuPDFCommentPopupManager::onDragFinished(ZuPDFCommentPopup* p_sender) {
  ZuPDFEditRecording::report(m_view, ZuChangeReportOrigin::CommentPopups, -1, ZuReportChangeChanged,
                             p_sender->pageIndex(), {p_sender->parent(), p_sender->popup()});
}

void ZuPDFCommentPopupManager::onRequiredCursorChanged(ZuCursor p_cursor) {
  if (m_singleView)
    m_singleView->setRequiredCursor(4, p_cursor);
}

void ZuPDFCommentPopupManager::endPopupEditing() {
  // Text typed and not yet written goes into the comment first: the pop-ups are found anew
  // once the pages have changed, and their editor with them.
  commitPendingText();
  m_mouseGrabber = nullptr;
  if (m_edited) {
    m_edited->setEditing(false);
    m_edited = nullptr;
    placeEditor();
    if (m_singleView)
      m_singleView->updateView(false, false);
  }
}

void ZuPDFCommentPopupManager::commitPendingText() {
  if (m_edited && m_edited->hasPendingText()) {
    // Stopped before writing, so that the timer doesn't fire for the same text later.
    m_edited->stopTextTimer();
    onTextChangedDelayed(m_edited);
  }
}

// Reached from the pop-up's timer and from commitPendingText. It writes the text, records both old
// and new versions for undo and reports the change.
void ZuPDFCommentPopupManager::onTextChangedDelayed(ZuPDFCommentPopup* p_sender) {
  const QString oldText = p_sender->plainText();
  const QString oldRich = p_sender->richText();
  // The edited pop-up's text is in the shared editor.
  const bool inEditor = p_sender == m_edited && m_editor && m_edited->isEditing();
  const QString newText = inEditor ? m_editor->toPlainText() : p_sender->editedText();
  const QString newRich = inEditor ? ZuPDFCommentPopup::richTextOf(m_editor->document())
                                   : ZuPDFCommentPopup::richTextOf(newText);
  // In the editor a change of format alone counts, so the rich text is compared too. Outside it
  // the rich text is made from the plain text without styles, and a difference there means
  // nothing.
  if (oldText == newText && (!inEditor || oldRich == newRich))
    return;
  const QDateTime oldDate = p_sender->parentModificationDate();
  const int subtype = p_sender->parentSubtype();
  const QDateTime now = QDateTime::currentDateTime();
  // The rich text follows the typed text, so that readers showing RC show the new text.
  p_sender->setContents(newText, newRich, now);
  const int id = parentId(p_sender);
  if (id >= 0 && ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(m_view, new ZuPDFCommentPopupContentChangeUndoRedoCmd(
                                         p_sender->pageIndex(), id, subtype, oldDate, now, true,
                                         oldText, newText, true, oldRich, newRich));
  ZuPDFEditRecording::report(m_view, ZuChangeReportOrigin::CommentPopups, -1, ZuReportChangeChanged,
                             p_sender->pageIndex(), {p_sender->parent(), p_sender->popup()});
}

// Forces a new search, since the annotation may have been added just now. The pointer is good only
// until the pop-ups are next rebuilt or cleared.
ZuPDFCommentPopup* ZuPDFCommentPopupManager::find(ZuPDFDocumentSingleView* p_view,
                                                  FPDF_ZU_ANNOTATION p_popup,
                                                  int p_pageIndex) {
  if (!p_view || !p_popup)
    return nullptr;
  m_dirty = true;
  rebuild(p_view);
  for (ZuPDFCommentPopup* popup : m_popups)
    if (popup->popup() == p_popup && popup->pageIndex() == p_pageIndex)
      return popup;
  return nullptr;
}

void ZuPDFCommentPopupManager::showPopup(ZuPDFDocumentSingleView* p_view,
                                         FPDF_ZU_ANNOTATION p_popup,
                                         int p_pageIndex) {
  if (!p_view || !p_popup || p_pageIndex < 0)
    return;
  // A view in floating mode is not sent to the page first; there, a pop-up whose page isn't
  // visible is not found.
  if (!p_view->isFloatingViewMode() && p_view->actualPageNr() != p_pageIndex)
    p_view->goToPage(2, p_pageIndex, true, false, true);
  ZuPDFCommentPopup* popup = find(p_view, p_popup, p_pageIndex);
  if (!popup || !popup->isOpen())
    return;
  // Done after the change of page, because the frame depends on where the view now stands.
  popup->updateGeometry(p_view);
  const QRect frame = popup->frame();
  int page = p_pageIndex;
  // ensureRectVisible is given layout pixels, so both corners of the frame are mapped from widget
  // pixels.
  const QPointF a = p_view->mapPoint(QPointF(frame.topLeft()), S::Widget, S::LayoutPx, &page);
  page = p_pageIndex;
  const QPointF b = p_view->mapPoint(QPointF(frame.bottomRight()), S::Widget, S::LayoutPx, &page);
  p_view->ensureRectVisible(QRectF(a, b).normalized());
  p_view->updateView(false, false);
}

void ZuPDFCommentPopupManager::showSearchMatch(ZuPDFDocumentSingleView* p_view,
                                               FPDF_ZU_ANNOTATION p_popup,
                                               int p_pageIndex,
                                               int p_start,
                                               int p_end) {
  // The last match is cleared even if the new one turns out not to be usable.
  clearSearchMatch();
  if (!p_view || !p_popup || p_pageIndex < 0)
    return;
  if (!p_view->isFloatingViewMode() && p_view->actualPageNr() != p_pageIndex)
    p_view->goToPage(2, p_pageIndex, true, false, true);
  ZuPDFCommentPopup* popup = find(p_view, p_popup, p_pageIndex);
  if (!popup)
    return;
  // Has to come before showPopup, which does nothing for a closed pop-up.
  popup->setShownBySearch(true);
  showPopup(p_view, p_popup, p_pageIndex);
  if (p_view == m_singleView) {
    onRequestFocus(popup);
    // Has to follow onRequestFocus, because loading the editor puts the cursor at the end and
    // would undo the selection.
    setEditorSelection(p_start, p_end);
  }
}

// Pop-ups that only the search had opened close again, as their stored flag was never changed. If
// one is being edited, its text is written first.
void ZuPDFCommentPopupManager::clearSearchMatch() {
  bool changed = false;
  for (ZuPDFCommentPopup* popup : m_popups) {
    if (!popup->isShownBySearch())
      continue;
    if (popup == m_edited) {
      commitPendingText();
      m_edited->setEditing(false);
      m_edited = nullptr;
      placeEditor();
    }
    popup->setShownBySearch(false);
    changed = true;
  }
  if (changed && m_singleView)
    m_singleView->updateView(false, false);
}

// A closed pop-up is opened through onRequestOpen, so this makes an undo step like a user's own
// opening. Without p_openIfClosed it stays closed and gets no focus.
void ZuPDFCommentPopupManager::focusPopup(FPDF_ZU_ANNOTATION p_popup,
                                          int p_pageIndex,
                                          bool p_openIfClosed) {
  ZuPDFCommentPopup* popup = find(m_singleView, p_popup, p_pageIndex);
  if (!popup)
    return;
  if (!popup->isOpen() && p_openIfClosed)
    onRequestOpen(popup, true);
  if (popup->isOpen() && popup != m_edited)
    onRequestFocus(popup);
}
