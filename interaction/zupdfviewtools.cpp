/*
 * Gives a PDF document view three kinds of mouse mode: zoom to a dragged rectangle, steer a
 * separate magnify window, and copy an image of the view to the clipboard. A factory maps tool ids
 * to these tools. Each tool gets mouse events from a single view, keeps a small drag state in
 * members, and asks that view to update, upon which paint draws the state as an overlay. Drags are
 * handled just for the current singleView(), and a drag runs press, move, release. The snapshot
 * tool also shows an overlay message with buttons and switches the save-to-file command on or off
 * to match whether it holds a snapshot.
 */
#include "interaction/zupdfviewtools.h"

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "commands/framework/zucommandids.h"
#include "mainwindow/zumainwidgetservices.h"
#include "services/zuguigeometry.h"
#include "view/zupdfdocumentmagnifyview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfmagnifywindow.h"
#include "widgets/kit/zuwidgetservices.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

QPen dottedPen(const QColor& p_color, int p_width) {
  QPen pen(p_color, p_width, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
  return pen;
}

constexpr int kSnapshotSound = 6;

}  // namespace

// Ids 31, 32 and 33 become snapshot modes 0, 1 and 2, and the snapshot tool's constructor adds 31
// again to recover its id, so both places must change together. An id not handled here gives null,
// which the caller has to expect.
ZuPDFTool* ZuCreatePDFViewTool(int p_toolId, ZuPDFDocumentView* p_view) {
  switch (p_toolId) {
    case ZuPDFToolId::ZoomToArea:
      return new ZuPDFZoomToAreaTool(p_view);
    case ZuPDFToolId::Magnifier:
      return new ZuPDFMagnifyWindowTool(p_view);
    case 31:
    case 32:
    case 33:
      return new ZuPDFSnapshotViewToClipboardTool(p_view, p_toolId - 31);
    default:
      return nullptr;
  }
}

// ---- ZuPDFZoomToAreaTool ----

ZuPDFZoomToAreaTool::ZuPDFZoomToAreaTool(ZuPDFDocumentView* p_view)
    : ZuPDFTool(ZuPDFToolId::ZoomToArea, p_view) {}

void ZuPDFZoomToAreaTool::showCursor(ZuPDFDocumentSingleView* p_view) {
  if (p_view)
    p_view->setRequiredCursor(1, ZuCursor::named(QStringLiteral("zoomToArea")));
}

// Computes which part of the view would fill the window after zooming to the selection. k is the
// scale that fits the selection into the view, and the view size divided by k, centred on the
// selection, is the result. If a 200 by 100 selection in an 800 by 600 view is fitted to 800 by
// 400, k is 4 and the preview is 200 by 150.
QRectF ZuPDFZoomToAreaTool::previewRect(const QRectF& p_selection, const QSize& p_viewSize) {
  const QRectF viewRect(QPointF(0, 0), QSizeF(p_viewSize));
  // An empty selection, such as a purely horizontal or vertical drag, has no scale and would
  // divide by zero below. The null rectangle tells paint to draw no preview.
  if (p_selection.height() <= 0 || p_selection.width() <= 0)
    return QRectF();
  const QRectF fitted = ZuGuiUtils::fitRectF(p_selection, viewRect, 1, true);
  const double k = fitted.height() / p_selection.height();
  if (k <= 0)
    return QRectF();
  QRectF preview(0, 0, viewRect.width() / k, viewRect.height() / k);
  preview.moveCenter(p_selection.center());
  return preview;
}

void ZuPDFZoomToAreaTool::activated() {
  showCursor(singleView());
}

void ZuPDFZoomToAreaTool::deactivated() {
  m_dragging = false;
  m_start = QPoint();
}

// The start point is in the old view's widget coordinates and means nothing in the new one, so a
// running drag is dropped even when the tool is inactive. Only the active tool may set the cursor.
void ZuPDFZoomToAreaTool::singleViewChanged(ZuPDFDocumentSingleView*,
                                            ZuPDFDocumentSingleView* p_new) {
  m_dragging = false;
  m_start = QPoint();
  if (isActive())
    showCursor(p_new);
}

void ZuPDFZoomToAreaTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    showCursor(p_view);
}

void ZuPDFZoomToAreaTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  m_dragging = true;
  // Both ends start at the press point, so a paint before the first move sees an empty selection
  // instead of one stretching to the end of an earlier drag.
  m_start = m_current = p_event->pos();
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFZoomToAreaTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !(p_event->buttons() & Qt::LeftButton) || !m_dragging)
    return;
  m_current = p_event->pos();
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFZoomToAreaTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_dragging)
    return;
  m_current = p_event->pos();
  if (m_current == m_start)
    return;
  // The drag may run in any direction. Normalizing swaps the edges where needed so that width and
  // height are not negative.
  const QRectF rect = QRectF(QPointF(m_start), QPointF(m_current)).normalized();
  // The drag state is cleared before zooming, so a repaint caused by the zoom no longer draws the
  // selection, whose widget coordinates belong to the old zoom.
  m_dragging = false;
  m_start = QPoint();
  p_view->zoomToRect(rect);
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFZoomToAreaTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (!m_dragging || p_view != singleView())
    return;
  const QRectF selection = QRectF(QPointF(m_start), QPointF(m_current)).normalized();
  const QRectF preview = previewRect(selection, p_view->size());
  p_painter->save();
  p_painter->setBrush(Qt::NoBrush);
  if (!preview.isNull()) {
    p_painter->setPen(dottedPen(QColor(255, 150, 50), 1));
    p_painter->drawRect(preview);
  }
  p_painter->setPen(dottedPen(QColor(100, 150, 255), 2));
  p_painter->drawRect(selection);
  p_painter->restore();
}

// ---- ZuPDFMagnifyWindowTool ----

ZuPDFMagnifyWindowTool::ZuPDFMagnifyWindowTool(ZuPDFDocumentView* p_view)
    : ZuPDFTool(ZuPDFToolId::Magnifier, p_view) {}

// Looks the window up on each call instead of keeping a pointer, so a window that has since been
// destroyed is not used. Callers must handle null, which means there is no window yet.
ZuPDFDocumentMagnifyView* ZuPDFMagnifyWindowTool::magnifyView() const {
  if (!documentView())
    return nullptr;
  // The main window owns the magnify window; it is its child while shown.
  QWidget* top = documentView()->window();
  ZuPDFMagnifyWindow* window = top ? top->findChild<ZuPDFMagnifyWindow*>() : nullptr;
  // A magnify window that is not a child of this view's window is searched for among the top-level
  // widgets. The cast assigns null for each widget of another class, so window is still null if
  // the loop ends without a match.
  if (!window)
    for (QWidget* widget : QApplication::topLevelWidgets())
      if ((window = qobject_cast<ZuPDFMagnifyWindow*>(widget)))
        break;
  return window ? window->magnifyView() : nullptr;
}

// Returns, in widget coordinates of the source view, the frame around the area the magnify view
// shows when centred on the page point. Its size is divided by the magnifier's zoom and multiplied
// by the source's: a magnify view 400 wide at zoom 4 covers 200 pixels of a source at zoom 2.
// Without a view, a page or a positive zoom the result is a null rectangle, which callers filter
// out with isValid().
QRectF ZuPDFMagnifyWindowTool::magnifierRect(const QPointF& p_pagePoint,
                                             int p_pageIndex,
                                             ZuPDFDocumentSingleView* p_source,
                                             ZuPDFDocumentMagnifyView* p_magnify) {
  if (!p_source || !p_magnify || p_pageIndex < 0 || p_magnify->zoom() <= 0)
    return QRectF();
  // mapPoint takes the page by pointer, so it gets a local copy of the parameter.
  int page = p_pageIndex;
  const QPointF centre = p_source->mapPoint(p_pagePoint, S::PagePt, S::Widget, &page, true);
  const double w = p_magnify->width() / p_magnify->zoom() * p_source->zoom();
  const double h = p_magnify->height() / p_magnify->zoom() * p_source->zoom();
  QRectF rect(0, 0, w, h);
  rect.moveCenter(centre);
  return rect;
}

void ZuPDFMagnifyWindowTool::showWindow() {
  if (documentView())
    documentView()->commandManager()->executeCommand(ZuCommandIds::ShowMagnifyWindow);
}

// The window is requested first, because updateCursor looks it up and picks the cursor from its
// lock state.
void ZuPDFMagnifyWindowTool::activated() {
  showWindow();
  updateCursor(singleView());
}

// The frame is painted only on the current single view, so the old view has to update to lose it
// and the new one to show it.
void ZuPDFMagnifyWindowTool::singleViewChanged(ZuPDFDocumentSingleView* p_old,
                                               ZuPDFDocumentSingleView* p_new) {
  if (!isActive())
    return;
  if (p_old)
    p_old->updateView(false, false);
  if (p_new)
    p_new->updateView(false, false);
  updateCursor(p_new);
}

void ZuPDFMagnifyWindowTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    updateCursor(p_view);
}

// A locked magnifier gets the plain arrow, since the mouse then works on the frame and its
// handles. An unlocked or absent one gets the magnify cursor.
void ZuPDFMagnifyWindowTool::updateCursor(ZuPDFDocumentSingleView* p_view) {
  if (!p_view)
    return;
  ZuPDFDocumentMagnifyView* magnify = magnifyView();
  p_view->setRequiredCursor(1, magnify && magnify->isLocked()
                                   ? ZuCursor::shaped(Qt::ArrowCursor)
                                   : ZuCursor::named(QStringLiteral("magnify")));
}

// A negative page means the mouse position belongs to no page; the magnifier then keeps what it
// was showing. The view's rotation and mode are passed along with the point.
void ZuPDFMagnifyWindowTool::showPoint(ZuPDFDocumentSingleView* p_view,
                                       ZuPDFDocumentMagnifyView* p_magnify,
                                       const QPointF& p_point,
                                       int p_page) {
  if (p_page < 0)
    return;
  p_magnify->showPoint(p_point, p_page, p_view->viewRotation(), p_view->viewMode());
}

// Unlocked, a press shows the point under the mouse at once, in whichever single view it happened.
// Locked, it starts one of two drags on the current view: on a corner handle it changes the zoom,
// elsewhere it moves a pending frame that mouseRelease commits.
void ZuPDFMagnifyWindowTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  ZuPDFDocumentMagnifyView* magnify = magnifyView();
  if (!magnify || !p_view || p_event->button() != Qt::LeftButton)
    return;
  int page = -1;
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PagePt, &page, true);
  if (!magnify->isLocked()) {
    showWindow();
    magnify->setDocumentView(documentView());
    showPoint(p_view, magnify, point, page);
    p_event->accept();
    return;
  }
  if (p_view != singleView())
    return;
  showWindow();
  // m_hoveredHandle comes from the last move without buttons, which also stored the corner in
  // m_handleCentre. The press does no hit test of its own.
  if (m_hoveredHandle == 0) {
    m_pendingPoint = point;
    m_pendingPage = page;
    p_view->updateView(false, false);
  } else {
    // The zoom drag is computed from these values taken at the press, not from the previous move,
    // so rounding does not add up over many moves.
    m_dragging = true;
    m_dragStartCorner = m_handleCentre;
    m_pressPosition = p_event->localPos();
    m_zoomAtPress = magnify->zoom();
  }
  p_event->accept();
}

void ZuPDFMagnifyWindowTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  ZuPDFDocumentMagnifyView* magnify = magnifyView();
  if (!magnify || !p_view)
    return;
  magnify->setDocumentView(documentView());
  int page = -1;
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PagePt, &page, true);
  // An unlocked magnifier follows the mouse with or without a button held.
  if (!magnify->isLocked()) {
    showPoint(p_view, magnify, point, page);
    p_event->accept();
    return;
  }
  if (p_view != singleView())
    return;
  if (p_event->buttons() & Qt::LeftButton) {
    if (m_dragging) {
      int centrePage = magnify->focusPageNr();
      const QPointF c =
          p_view->mapPoint(magnify->focusPoint(), S::PagePt, S::Widget, &centrePage, true);
      // The corner moves by the mouse's offset from the press point, so grabbing a handle off its
      // centre does not make the frame jump.
      const QPointF corner = m_dragStartCorner + (p_event->localPos() - m_pressPosition);
      const double before = QLineF(m_dragStartCorner, c).length();
      const double after = QLineF(corner, c).length();
      // The frame's size is inversely proportional to the magnifier's zoom, so the zoom is scaled
      // by the old distance from centre to corner over the new one. At zoom 4, pulling a corner
      // from 100 to 200 pixels away gives 4 * 100 / 200 = 2, a frame twice as large. A zero
      // distance is skipped to avoid dividing by zero, and the result is kept between 0.01 and 80.
      if (after > 0)
        magnify->changeZoom(1, qBound(0.01, m_zoomAtPress * before / after, 80.0));
    } else {
      m_pendingPoint = point;
      m_pendingPage = page;
    }
    p_view->updateView(false, false);
    p_event->accept();
    return;
  }
  if (p_event->buttons() != Qt::NoButton)
    return;
  const QRectF rect = magnifierRect(magnify->focusPoint(), magnify->focusPageNr(), p_view, magnify);
  if (rect.isValid()) {
    // The order matters: index plus one becomes the handle number, with 0 for none. Handles 1 and
    // 3 lie on the top-left to bottom-right diagonal, 2 and 4 on the other, and the cursor below
    // is chosen by that.
    const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(),
                                rect.bottomLeft()};
    const QRectF mouse(p_event->localPos(), QSizeF(1, 1));
    int hovered = 0;
    for (int i = 0; i < 4; ++i)
      if (QRectF(corners[i] - QPointF(4, 4), QSizeF(8, 8)).intersects(mouse)) {
        hovered = i + 1;
        // Stored on each hit, not just when the handle changes, because the corner's position can
        // shift while the same handle stays hovered.
        m_handleCentre = corners[i];
        break;
      }
    if (hovered != m_hoveredHandle) {
      m_hoveredHandle = hovered;
      p_view->setCursor(hovered == 1 || hovered == 3   ? Qt::SizeFDiagCursor
                        : hovered == 2 || hovered == 4 ? Qt::SizeBDiagCursor
                                                       : Qt::ArrowCursor);
    }
  }
  p_event->accept();
}

void ZuPDFMagnifyWindowTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  ZuPDFDocumentMagnifyView* magnify = magnifyView();
  if (!magnify || !p_view || !magnify->isLocked() || p_view != singleView() ||
      p_event->button() != Qt::LeftButton)
    return;
  if (m_dragging) {
    m_dragging = false;
    // Forgetting the handle makes the next move without buttons test the corners afresh and set
    // the cursor again if one is still under the mouse.
    m_hoveredHandle = 0;
    p_view->setCursor(Qt::ArrowCursor);
  } else {
    // The tool finds the window rather than owning it, so it points the window at this document
    // view before showing a point in it.
    magnify->setDocumentView(documentView());
    showPoint(p_view, magnify, m_pendingPoint, m_pendingPage);
    m_pendingPoint = QPointF();
    // Page -1 marks that no frame is pending, and paint then leaves out the dotted one.
    m_pendingPage = -1;
    p_view->updateView(false, false);
  }
  p_event->accept();
}

// Draws only for a locked magnifier. The dotted frame marks where a drag would move it, and the
// solid frame with handles marks what it shows now.
void ZuPDFMagnifyWindowTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  ZuPDFDocumentMagnifyView* magnify = magnifyView();
  if (!magnify || p_view != singleView() || !magnify->isLocked())
    return;
  p_painter->save();
  p_painter->setBrush(Qt::NoBrush);
  if (m_pendingPage >= 0) {
    const QRectF rect = magnifierRect(m_pendingPoint, m_pendingPage, p_view, magnify);
    if (rect.isValid()) {
      p_painter->setPen(dottedPen(Qt::darkGray, 1));
      p_painter->drawRect(rect);
    }
  }
  if (magnify->focusPageNr() >= 0) {
    const QRectF rect =
        magnifierRect(magnify->focusPoint(), magnify->focusPageNr(), p_view, magnify);
    if (rect.isValid()) {
      p_painter->setPen(
          QPen(QColor(100, 150, 255), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
      p_painter->drawRect(rect);
      p_painter->setPen(
          QPen(QColor(100, 150, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
      // The white fill is set after the frame is drawn, so only the handles are filled and the
      // page stays visible inside the frame.
      p_painter->setBrush(Qt::white);
      for (const QPointF& corner :
           {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()})
        p_painter->drawRect(QRectF(corner - QPointF(4, 4), QSizeF(8, 8)));
    }
  }
  p_painter->restore();
}

// ---- ZuPDFSnapshotDocumentViewOverlayMessageWidget ----

ZuPDFSnapshotDocumentViewOverlayMessageWidget::ZuPDFSnapshotDocumentViewOverlayMessageWidget(
    QWidget* p_parent)
    : ZuPDFDocumentViewOverlayMessageWidget(p_parent,
                                            tr("Snapshot"),
                                            tr("A snapshot was taken. How to proceed with it?"),
                                            ZuOverlayInfo,
                                            QString(),
                                            QSize(350, 120),
                                            ZuAnchorTopCentre,
                                            10) {
  // The buttons go into the layout found on this widget. If that is not a vertical box layout, the
  // message stays without buttons.
  auto* column = qobject_cast<QVBoxLayout*>(layout());
  if (!column)
    return;
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  // The expanding spacer takes the free width and pushes the buttons to the right.
  row->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* clipboard = new QPushButton(
      ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/save_actual_snapshot_to_clipboard.svg")),
      tr("Save to clipboard"), this);
  auto* file = new QPushButton(
      ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/save_actual_snapshot_to_file.svg")),
      tr("Save to file"), this);
  clipboard->setObjectName(QStringLiteral("saveToClipboardButton"));
  file->setObjectName(QStringLiteral("saveToFileButton"));
  clipboard->setIconSize(QSize(24, 24));
  file->setIconSize(QSize(24, 24));
  row->addWidget(clipboard);
  row->addWidget(file);
  column->addLayout(row);
  // This button only closes the message, because takeSnapshot put the image on the clipboard
  // before the message appeared.
  connect(clipboard, &QPushButton::clicked, this, &QWidget::close);
  connect(file, &QPushButton::clicked, this,
          &ZuPDFSnapshotDocumentViewOverlayMessageWidget::onSaveToFileButtonClicked);
}

// The message closes only if the command returns 0; otherwise it stays open so that the user can
// try again or choose the other button. With a parent that is not a document view there is no
// command to run and it just closes.
void ZuPDFSnapshotDocumentViewOverlayMessageWidget::onSaveToFileButtonClicked() {
  if (auto* view = qobject_cast<ZuPDFDocumentView*>(parentWidget())) {
    if (view->commandManager()->executeCommand(ZuCommandIds::SaveSnapshotInClipboardToFile) != 0)
      return;
  }
  close();
}

// ---- ZuPDFSnapshotViewToClipboardTool ----

ZuPDFSnapshotViewToClipboardTool::ZuPDFSnapshotViewToClipboardTool(ZuPDFDocumentView* p_view,
                                                                   int p_mode)
    : ZuPDFTool(31 + p_mode, p_view), m_mode(p_mode) {}

void ZuPDFSnapshotViewToClipboardTool::showCursor(ZuPDFDocumentSingleView* p_view) {
  if (p_view)
    p_view->setRequiredCursor(1, ZuCursor::named(QStringLiteral("snapshotView")));
}

// The command belongs to the whole document view, so the single view passed in plays no part.
void ZuPDFSnapshotViewToClipboardTool::setSaveEnabled(ZuPDFDocumentSingleView*, bool p_on) {
  if (documentView())
    documentView()->commandManager()->setCommandEnabled(ZuCommandIds::SaveSnapshotInClipboardToFile,
                                                        p_on);
}

// Drops the tool's own drag and snapshot state. The image already on the clipboard stays there.
void ZuPDFSnapshotViewToClipboardTool::clearSnapshot() {
  m_dragging = false;
  m_press = QPoint();
  m_lastRect = QRect();
  m_lastImage = QImage();
}

void ZuPDFSnapshotViewToClipboardTool::closeSnapshotOverlays(ZuPDFDocumentView* p_view) {
  if (!p_view)
    return;
  // Only direct children of the document view are found, so a message has to be parented to it to
  // be closed here. findChildren returns a separate list, so closing messages does not disturb the
  // loop.
  for (auto* overlay : p_view->findChildren<ZuPDFSnapshotDocumentViewOverlayMessageWidget*>(
           QString(), Qt::FindDirectChildrenOnly))
    overlay->close();
}

void ZuPDFSnapshotViewToClipboardTool::activated() {
  showCursor(singleView());
}

void ZuPDFSnapshotViewToClipboardTool::deactivated() {
  clearSnapshot();
  setSaveEnabled(singleView(), false);
  closeSnapshotOverlays(documentView());
}

void ZuPDFSnapshotViewToClipboardTool::singleViewChanged(ZuPDFDocumentSingleView*,
                                                         ZuPDFDocumentSingleView* p_new) {
  clearSnapshot();
  // The snapshot tools for the three modes share one save command and the same messages, so an
  // inactive one must clear only its own state.
  if (!isActive())
    return;
  setSaveEnabled(p_new, false);
  closeSnapshotOverlays(documentView());
  showCursor(p_new);
}

// The marked rectangle is painted at fixed coordinates and would lie over other content once the
// view has changed, so the snapshot is dropped along with its message and the save command. A drag
// in progress is not affected, since mousePress has emptied m_lastRect.
void ZuPDFSnapshotViewToClipboardTool::viewChanged(ZuPDFDocumentSingleView* p_view,
                                                   ZuPDFViewChangeCauses) {
  if (m_lastRect.isNull() || m_lastRect.isEmpty())
    return;
  clearSnapshot();
  if (p_view)
    p_view->updateView(false, false);
  setSaveEnabled(p_view, false);
  closeSnapshotOverlays(documentView());
}

void ZuPDFSnapshotViewToClipboardTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    showCursor(p_view);
}

// Copies the image to the clipboard, remembers the area for paint and offers the follow-up
// message. It returns false before changing anything if there is no view, clipboard or image, so
// the earlier clipboard content survives a failure.
bool ZuPDFSnapshotViewToClipboardTool::takeSnapshot(ZuPDFDocumentSingleView* p_view,
                                                    const QRect& p_rect) {
  QClipboard* clipboard = QApplication::clipboard();
  if (!p_view || !clipboard)
    return false;
  const QImage image = p_view->snapshotImage(m_mode, p_rect);
  if (image.isNull())
    return false;
  clipboard->setImage(image);
  m_lastImage = image;
  m_lastRect = p_view->snapshotRect(m_mode, p_rect);
  // The sound service is optional, so it is called only if one has been set.
  if (const auto& play = ZuMainWidgetServices::instance().playSound)
    play(kSnapshotSound);
  // Old messages are closed before the new one opens so that they do not pile up. Mode 0 runs
  // straight from mousePress, which has just closed them.
  if (m_mode != 0)
    closeSnapshotOverlays(documentView());
  if (documentView())
    documentView()->showOverlayMessage(new ZuPDFSnapshotDocumentViewOverlayMessageWidget());
  setSaveEnabled(p_view, true);
  return true;
}

void ZuPDFSnapshotViewToClipboardTool::mousePress(ZuPDFDocumentSingleView* p_view,
                                                  QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  closeSnapshotOverlays(documentView());
  m_lastRect = QRect();
  m_lastImage = QImage();
  if (m_mode == 0) {
    // Mode 0 needs no drag: the snapshot is taken at the press with an empty rectangle, and the
    // save command follows its success.
    setSaveEnabled(p_view, takeSnapshot(p_view, QRect()));
  } else {
    m_dragging = true;
    m_press = m_current = p_event->pos();
    setSaveEnabled(p_view, false);
  }
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFSnapshotViewToClipboardTool::mouseMove(ZuPDFDocumentSingleView* p_view,
                                                 QMouseEvent* p_event) {
  if (p_view != singleView() || !(p_event->buttons() & Qt::LeftButton) || !m_dragging)
    return;
  m_current = p_event->pos();
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFSnapshotViewToClipboardTool::mouseRelease(ZuPDFDocumentSingleView* p_view,
                                                    QMouseEvent* p_event) {
  if (p_view != singleView() || !m_dragging)
    return;
  m_current = p_event->pos();
  // A click without movement takes no snapshot, and the save command stays off as mousePress left
  // it.
  if (m_current != m_press)
    takeSnapshot(p_view, QRect(m_press, m_current).normalized());
  m_dragging = false;
  m_press = QPoint();
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFSnapshotViewToClipboardTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (p_view != singleView())
    return;
  p_painter->save();
  // The taken snapshot stays marked in orange until it is cleared, and a running drag is drawn in
  // blue. An alpha of 50 out of 255 keeps the page readable under the fill.
  if (!m_lastRect.isNull() && !m_lastRect.isEmpty()) {
    p_painter->setPen(dottedPen(QColor(255, 150, 50), 2));
    p_painter->setBrush(QColor(255, 150, 50, 50));
    p_painter->drawRect(m_lastRect);
  }
  if (m_dragging) {
    // The dragged rectangle goes through snapshotRect with the same mode as in takeSnapshot, so
    // the preview follows the same rule as the final mark.
    const QRect rect =
        p_view->snapshotRect(m_mode, QRectF(QPointF(m_press), QPointF(m_current)).normalized());
    if (!rect.isNull()) {
      p_painter->setPen(dottedPen(QColor(100, 150, 255), 2));
      p_painter->setBrush(QColor(100, 150, 255, 50));
      p_painter->drawRect(rect);
    }
  }
  p_painter->restore();
}
