/*
 * Shows the pages of a document as a grid of thumbnails that can be selected, dragged and edited.
 * The view works out the grid from the panel's width and gives it to the scene, which keeps a
 * selection state for every page, while graphics items exist just for pages near the visible part
 * and are reused on scrolling. A thumbnail painted without a picture asks the view for one; the
 * view gathers such requests, passes them to a background renderer and accepts a result if the
 * cell has not changed meanwhile. Mouse and key input changes the scene's states and comes back to
 * the view as signals. The first relayout creates the scene, so other entry points do nothing
 * until it has run.
 */
#include "panels/zupdfpagesview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "panels/zupdfpagessidemenu.h"
#include "services/zuguiutils.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {

// Edge of the square cell for each thumbnail size index: index 3 gives 100. cellEdge clamps its
// index to 0..8, so a change in the number of entries needs a change of that bound too.
constexpr int kCellEdges[] = {40, 60, 80, 100, 120, 140, 160, 180, 200};
// Room between cells in edit mode. The insert buttons are 22 wide and high and fill this gap
// exactly, so the literal 22 and 11 in placeItems have to follow a change here.
constexpr int kGap = 22;
constexpr int kVisibleMargin = 50;
const QColor kSelectionColor(48, 96, 255);

// Both texts are escaped before they enter the markup, so a "<" in a translation shows as a
// character. The line breaks are replaced after the escaping; done earlier, the inserted tags
// would be escaped as well.
QString richToolTip(const QString& p_title, const QString& p_description) {
  QString description = p_description.toHtmlEscaped();
  description.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  return QStringLiteral("<b>%1</b><br/>%2").arg(p_title.toHtmlEscaped(), description);
}

// Normal and hover icon, indexed by the value of EditActionType. The rows must keep the order of
// that enum, which relayout also relies on when it turns 0 to 4 into action types.
const char* const kButtonIcons[][2] = {
    {":img/sidemenu/pages/delete.svg", ":img/sidemenu/pages/delete_h.svg"},
    {":img/sidemenu/pages/move_up.svg", ":img/sidemenu/pages/move_up_h.svg"},
    {":img/sidemenu/pages/move_down.svg", ":img/sidemenu/pages/move_down_h.svg"},
    {":img/sidemenu/pages/rotate_left.svg", ":img/sidemenu/pages/rotate_left_h.svg"},
    {":img/sidemenu/pages/rotate_right.svg", ":img/sidemenu/pages/rotate_right_h.svg"},
    {":img/sidemenu/pages/insert.svg", ":img/sidemenu/pages/insert_h.svg"},
};

}  // namespace

// ---- ZuPDFPageThumbnailGraphicItem ----

ZuPDFPageThumbnailGraphicItem::ZuPDFPageThumbnailGraphicItem(
    ZuPDFThumbnailRendererInterface* p_renderer,
    QGraphicsItem* p_parent)
    : QGraphicsRectItem(p_parent), m_renderer(p_renderer) {
  // The white, bordered rectangle stands for the page until its picture arrives.
  setPen(QPen(Qt::darkGray, 1));
  setBrush(Qt::white);
}

// The picture lies one unit inside the border: a rectangle of 60 by 80 gives 58 by 78. paint draws
// into the same inset, and onRenderJobFinished compares this size with the one it asked for, so
// the three must agree.
QSize ZuPDFPageThumbnailGraphicItem::pictureSize() const {
  const QRect r = rect().adjusted(1, 1, -1, -1).toAlignedRect();
  return r.size();
}

// The generation rises even when the page index stays the same. That is how a render started
// before the call is recognised as outdated and thrown away when it comes back.
void ZuPDFPageThumbnailGraphicItem::setPage(int p_pageIndex, int p_rotation, const QRectF& p_rect) {
  m_pageIndex = p_pageIndex;
  m_rotation = p_rotation;
  ++m_pageGeneration;
  setRect(p_rect);
  dropImage();
  update();
}

void ZuPDFPageThumbnailGraphicItem::setImage(const QImage& p_image) {
  m_image = p_image;
  update();
}

// Asks for no repaint: an item out of sight needs none, and when it is next painted the missing
// picture makes it request a new one.
void ZuPDFPageThumbnailGraphicItem::dropImage() {
  m_image = QImage();
}

void ZuPDFPageThumbnailGraphicItem::paint(QPainter* p_painter,
                                          const QStyleOptionGraphicsItem* p_option,
                                          QWidget* p_widget) {
  QGraphicsRectItem::paint(p_painter, p_option, p_widget);
  // Painting is what triggers a request, so cells that do not come on screen cost no rendering.
  // The call merely starts a timer in the view, which keeps painting quick, and repeated paints
  // before the picture arrives do no harm.
  if (m_image.isNull() && m_renderer && m_pageIndex >= 0)
    m_renderer->requestThumbnail(this);
  if (!m_image.isNull()) {
    p_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_painter->drawImage(rect().adjusted(1, 1, -1, -1), m_image);
  }
}

// ---- ZuPDFPageGraphicItem ----

ZuPDFPageGraphicItem::ZuPDFPageGraphicItem(ZuPDFThumbnailRendererInterface* p_renderer) {
  // The children have equal z values and so stack in the order they are created: the shadow lies
  // under the thumbnail and the frame above it. They belong to this item and are deleted with it.
  setPen(QPen(Qt::transparent, 0));
  setBrush(Qt::transparent);
  m_label = new QGraphicsSimpleTextItem(this);
  m_shadow = new QGraphicsRectItem(this);
  m_shadow->setPen(QPen(Qt::transparent, 0));
  m_shadow->setBrush(Qt::gray);
  m_thumbnail = new ZuPDFPageThumbnailGraphicItem(p_renderer, this);
  m_frame = new QGraphicsRectItem(this);
  m_frame->setPen(QPen(QColor(255, 150, 50), 2));
  m_frame->setBrush(Qt::transparent);
  m_frame->setVisible(false);
}

// The scene's state list is the authority for selection. With a scene and a valid page the state
// is stored there, and the scene calls showSelectionState back; without them just the colours of
// this item change.
void ZuPDFPageGraphicItem::setSelectionState(quint8 p_state) {
  auto* pages = qobject_cast<ZuPDFPagesScene*>(scene());
  if (pages && pageIndex() >= 0 && pageIndex() < pages->pageCount())
    pages->setSelectionState(pageIndex(), p_state);
  else
    showSelectionState(p_state);
}

// Colours the cell for a state without storing it in the scene: 1 is the main selected page with
// the stronger fill, 2 is a page selected along with it, and anything else is unselected.
void ZuPDFPageGraphicItem::showSelectionState(quint8 p_state) {
  if (p_state == m_selectionState)
    return;
  m_selectionState = p_state;
  QColor pen = kSelectionColor;
  QColor fill = kSelectionColor;
  switch (p_state) {
    case 1:
      pen.setAlpha(160);
      fill.setAlpha(80);
      setPen(QPen(pen, 1));
      setBrush(fill);
      break;
    case 2:
      pen.setAlpha(128);
      fill.setAlpha(32);
      setPen(QPen(pen, 1));
      setBrush(fill);
      break;
    default:
      setPen(QPen(Qt::transparent, 0));
      setBrush(Qt::transparent);
      break;
  }
  update();
}

// Used when the real size of a page becomes known after its item was laid out. The other arguments
// are those remembered from the last layout, and since no refresh is forced, the picture survives
// if the new size gives the same rectangle.
void ZuPDFPageGraphicItem::updatePageSize(const QSizeF& p_pageSize) {
  if (p_pageSize != m_pageSize && pageIndex() >= 0)
    layoutPage(p_pageSize, pageIndex(), m_frame->isVisible(), m_cell, m_viewRotation, false);
}

// Fits page, shadow, frame and number into a cell. With a cell of 100 by 100 at the origin and a
// label 13 high, the content area is 94 by 77; a page of 300 by 400 becomes 57.75 by 77 and is
// rounded to 58 by 77, centred, with the number 4 units below it.
void ZuPDFPageGraphicItem::layoutPage(const QSizeF& p_pageSize,
                                      int p_pageIndex,
                                      bool p_isActualPage,
                                      const QRectF& p_cell,
                                      int p_viewRotation,
                                      bool p_refresh) {
  m_pageSize = p_pageSize;
  m_cell = p_cell;
  m_viewRotation = p_viewRotation;
  double w = p_pageSize.width(), h = p_pageSize.height();
  // A size that is not known yet arrives empty or negative and is shown as a square, which keeps
  // the scaling below valid.
  if (w <= 0 || h <= 0)
    w = h = 1;
  // Rotations count quarter turns, so 1 and 3 lay the page on its side.
  if (p_viewRotation == 1 || p_viewRotation == 3)
    std::swap(w, h);
  setRect(p_cell);
  m_label->setText(QString::number(p_pageIndex + 1));
  // The text has to be set before this measurement, because the label's height decides how much
  // room is left for the picture.
  const QRectF labelRect = m_label->sceneBoundingRect();
  const QRectF content = p_cell.adjusted(3, 3, -3, -7 - labelRect.height());
  QSizeF size(w, h);
  size.scale(content.size(), Qt::KeepAspectRatio);
  QRectF picture(QPointF(0, 0), size);
  picture.moveCenter(content.center());
  // Whole coordinates keep the picture size equal to the painted area and make the exact
  // comparison below dependable.
  picture = QRectF(picture.toRect());
  m_shadow->setRect(picture.translated(2, 2));
  // setPage throws the picture away, so it is called just when rectangle, rotation or page differ,
  // or when the caller knows that the page's content changed although its geometry did not.
  if (m_thumbnail->rect() != picture || m_thumbnail->rotation() != p_viewRotation ||
      m_thumbnail->pageIndex() != p_pageIndex || p_refresh)
    m_thumbnail->setPage(p_pageIndex, p_viewRotation, picture);
  m_label->setPos(p_cell.center().x() - labelRect.width() * 0.5, picture.bottom() + 4);
  m_frame->setRect(picture.adjusted(1, 1, -1, -1));
  m_frame->setVisible(p_isActualPage);
}

void ZuPDFPageGraphicItem::setActualPage(bool p_on) {
  m_frame->setVisible(p_on);
}

// ---- ZuPDFPageEditActionButtonGraphicItem ----

ZuPDFPageEditActionButtonGraphicItem::ZuPDFPageEditActionButtonGraphicItem(EditActionType p_type)
    : m_actionType(p_type) {
  // Graphics items get no hover events unless they ask for them, and the hover icon depends on
  // these.
  setAcceptHoverEvents(true);
  setPen(QPen(Qt::transparent, 0));
  setBrush(Qt::transparent);
  m_icon = ZuWidgetServices::loadIcon(QString::fromLatin1(kButtonIcons[p_type][0]));
  m_hoverIcon = ZuWidgetServices::loadIcon(QString::fromLatin1(kButtonIcons[p_type][1]));
}

void ZuPDFPageEditActionButtonGraphicItem::setGeometry(int p_pageNr,
                                                       const QRectF& p_rect,
                                                       bool p_turned) {
  m_pageNr = p_pageNr;
  // Compares size and turn but not position. A button that merely moves while the view scrolls
  // keeps its pixmaps; a new size or turn drops them, and the next paint makes them again.
  if (qFuzzyCompare(p_rect.width(), rect().width()) &&
      qFuzzyCompare(p_rect.height(), rect().height()) && p_turned == m_turned) {
    setRect(p_rect);
    return;
  }
  m_turned = p_turned;
  setRect(p_rect);
  m_pixmap = QPixmap();
  m_hoverPixmap = QPixmap();
  update();
}

void ZuPDFPageEditActionButtonGraphicItem::paint(QPainter* p_painter,
                                                 const QStyleOptionGraphicsItem* p_option,
                                                 QWidget* p_widget) {
  QGraphicsRectItem::paint(p_painter, p_option, p_widget);
  const QRectF target = rect().adjusted(1, 1, -1, -1);
  const QSize size = target.toAlignedRect().size();
  // Turning by -90 degrees makes an upward arrow point left and a downward one point right, so one
  // pair of icons serves both the single column and the several column layout.
  auto make = [&](const QIcon& p_icon) {
    QPixmap pixmap = p_icon.pixmap(size, QIcon::Normal, QIcon::Off);
    if (m_turned && !pixmap.isNull())
      pixmap = pixmap.transformed(QTransform().rotate(-90));
    return pixmap;
  };
  if (m_pixmap.isNull())
    m_pixmap = make(m_icon);
  if (m_hoverPixmap.isNull())
    m_hoverPixmap = make(m_hoverIcon);
  // If no hover pixmap could be made, the normal one stays in use under the mouse.
  const QPixmap& shown = m_hovered && !m_hoverPixmap.isNull() ? m_hoverPixmap : m_pixmap;
  if (!shown.isNull())
    p_painter->drawPixmap(target, shown, QRectF(shown.rect()));
}

void ZuPDFPageEditActionButtonGraphicItem::hoverEnterEvent(QGraphicsSceneHoverEvent* p_event) {
  m_hovered = true;
  update();
  QGraphicsRectItem::hoverEnterEvent(p_event);
}

void ZuPDFPageEditActionButtonGraphicItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* p_event) {
  m_hovered = false;
  update();
  QGraphicsRectItem::hoverLeaveEvent(p_event);
}

// ---- ZuPDFPagesScene ----

ZuPDFPagesScene::ZuPDFPagesScene(QObject* p_parent) : QGraphicsScene(p_parent) {
  // Registration lets Qt copy the enum as a signal argument, as queued connections need.
  qRegisterMetaType<ZuPDFPageEditActionButtonGraphicItem::EditActionType>();
  // A few hundred items at most: going through them is quicker than keeping an index up to
  // date while they move with the view.
  setItemIndexMethod(QGraphicsScene::NoIndex);
}

QList<ZuPDFPageGraphicItem*> ZuPDFPagesScene::pageItems() const {
  return m_pageItems;
}

// The items must stand for consecutive pages starting at p_firstPage, because pageItem finds an
// item by subtracting that number. Adding items to the scene and deleting them is left to the
// view's placeItems.
void ZuPDFPagesScene::setPageItems(int p_firstPage, const QList<ZuPDFPageGraphicItem*>& p_items) {
  m_firstItemPage = p_firstPage;
  m_pageItems = p_items;
}

// Covers selected pages that have an item at the moment. Selected pages far from the visible part
// are missing here; selectedPageIndices gives the whole selection.
QList<ZuPDFPageGraphicItem*> ZuPDFPagesScene::selectedPageItems() const {
  QList<ZuPDFPageGraphicItem*> selected;
  for (ZuPDFPageGraphicItem* item : m_pageItems)
    if (item->selectionState() != 0)
      selected.append(item);
  return selected;
}

// Reads the state list and not the items, so pages without an item are included. The result is
// ascending.
QList<int> ZuPDFPagesScene::selectedPageIndices() const {
  QList<int> pages;
  for (int i = 0; i < m_states.size(); ++i)
    if (m_states[i] != 0)
      pages.append(i);
  return pages;
}

bool ZuPDFPagesScene::hasSelection() const {
  return std::any_of(m_states.cbegin(), m_states.cend(), [](quint8 p_state) { return p_state; });
}

// Gives -1 when no page is the main one. The search takes the first 1 in the list, so whoever
// makes a page the main one has to demote the former one to 2 or 0 first, as the mouse and key
// handlers below do.
int ZuPDFPagesScene::mainSelectedPage() const {
  const int found = int(m_states.indexOf(1));
  return found;
}

ZuPDFPageGraphicItem* ZuPDFPagesScene::mainSelectedItem() const {
  return pageItem(mainSelectedPage());
}

quint8 ZuPDFPagesScene::selectionState(int p_pageIndex) const {
  return p_pageIndex >= 0 && p_pageIndex < m_states.size() ? m_states[p_pageIndex] : 0;
}

void ZuPDFPagesScene::setSelectionState(int p_pageIndex, quint8 p_state) {
  if (p_pageIndex < 0 || p_pageIndex >= m_states.size())
    return;
  m_states[p_pageIndex] = p_state;
  if (ZuPDFPageGraphicItem* item = pageItem(p_pageIndex))
    item->showSelectionState(p_state);
}

// To be called after m_states was written directly, since such writes do not reach the items by
// themselves.
void ZuPDFPagesScene::showStates() {
  for (ZuPDFPageGraphicItem* item : m_pageItems)
    item->showSelectionState(selectionState(item->pageIndex()));
}

// With items starting at page 12, page 15 is the fourth of them. Null means that the page has no
// item now, not that the page does not exist; use cellRect for its position in that case.
ZuPDFPageGraphicItem* ZuPDFPagesScene::pageItem(int p_pageIndex) const {
  const int k = p_pageIndex - m_firstItemPage;
  if (p_pageIndex < 0 || k < 0 || k >= m_pageItems.size())
    return nullptr;
  ZuPDFPageGraphicItem* item = m_pageItems[k];
  return item->pageIndex() == p_pageIndex ? item : nullptr;
}

// States belong to page indices: when the page count grows the new pages start unselected, and
// when it shrinks the states past the end are lost, including that of the main page.
void ZuPDFPagesScene::setGrid(const Grid& p_grid) {
  m_grid = p_grid;
  m_states.resize(p_grid.pageCount);
}

// Gives the place of any page, with or without an item. Outside edit mode the cells touch: with
// three columns of edge 100, page 7 is at (100, 200). The scene rectangle in relayout is computed
// from the same terms, so both have to be changed together.
QRectF ZuPDFPagesScene::cellRect(int p_pageIndex) const {
  const Grid& g = m_grid;
  const int columns = qMax(1, g.columns);
  const int i = p_pageIndex / columns;
  const int j = p_pageIndex % columns;
  const int s = g.edge;
  const bool hasMain = g.mainRow >= 0;
  if (!g.edit)
    return QRectF(j * s, i * s, s, s);
  // In one column the action buttons stand left and right of the main cell, so every cell moves
  // right by one button width. The gaps lie between the rows: with edge 100 and gap 22, page 2
  // starts at 3 * 22 + 200 = 266.
  if (columns == 1)
    return QRectF(hasMain ? g.button : 0, (i + 1) * g.gap + i * s, s, s);
  // With several columns the action buttons need a strip above and one below the main row. Rows
  // before it stay, the main row moves down by one button and later rows by two: with three
  // columns, edge 100, gap and button 22 and main row 1, page 7 is at (144, 244).
  const int d = !hasMain || i < g.mainRow ? 0 : (i == g.mainRow ? g.button : 2 * g.button);
  return QRectF((j + 1) * g.gap + j * s, i * s + d, s, s);
}

void ZuPDFPagesScene::bringNear(int p_pageIndex) {
  if (p_pageIndex < 0 || p_pageIndex >= pageCount())
    return;
  // Scrolling goes first, because it normally makes the view place items around the new position.
  // The item maker is needed if the page still has none afterwards. Items may be reused or deleted
  // in here, so item pointers fetched before the call must not be used after it.
  const QRectF cell = cellRect(p_pageIndex);
  for (QGraphicsView* view : views())
    view->ensureVisible(cell, kVisibleMargin, kVisibleMargin);
  if (!pageItem(p_pageIndex) && m_itemMaker)
    m_itemMaker(p_pageIndex);
}

// The silent form is for callers that set a new main page and signal that themselves, so listeners
// do not see a moment without selection.
void ZuPDFPagesScene::clearSelection(bool p_silent) {
  const bool changed = hasSelection();
  m_states.fill(0);
  showStates();
  if (changed && !p_silent)
    emit sMainSelectedChanged(nullptr);
}

// An index out of range leaves nothing selected, and the signal then carries null.
void ZuPDFPagesScene::selectPage(int p_pageIndex, bool p_silent) {
  clearSelection(true);
  ZuPDFPageGraphicItem* item = nullptr;
  if (p_pageIndex >= 0 && p_pageIndex < pageCount()) {
    setSelectionState(p_pageIndex, 1);
    bringNear(p_pageIndex);
    item = pageItem(p_pageIndex);
    if (item)
      item->showSelectionState(1);
  }
  if (!p_silent)
    emit sMainSelectedChanged(item);
}

// Leaves the other states alone; callers clear or demote them beforehand. The page number is read
// first because bringNear may give p_item to another page or delete it.
void ZuPDFPagesScene::makeMain(ZuPDFPageGraphicItem* p_item) {
  const int page = p_item->pageIndex();
  setSelectionState(page, 1);
  bringNear(page);
  // The view may have given the page another item while it scrolled.
  if (ZuPDFPageGraphicItem* item = pageItem(page))
    p_item = item;
  emit sMainSelectedChanged(p_item);
}

// Returns the index before which dropped pages go, from 0 to the page count, which means the end.
// If page 4 spans x 144 to 244 and the pointer is level with its centre at x 230, the left edge is
// 86 away and the right edge 14, so the result is 5. In one column the top and bottom edges are
// compared instead.
int ZuPDFPagesScene::dropPosition(const QPointF& p_scenePos) const {
  // The nearest gap between two cells in reading order.
  // Only the items near the view count: a drop lands where the pointer is, in sight.
  const QList<ZuPDFPageGraphicItem*> pages = pageItems();
  int best = pageCount();
  double bestDistance = -1;
  for (ZuPDFPageGraphicItem* item : pages) {
    const QRectF cell = item->rect();
    const int index = item->pageIndex();
    if (index < 0)
      continue;
    const bool oneColumn = columns() <= 1;
    const QPointF before = oneColumn ? QPointF(cell.center().x(), cell.top())
                                     : QPointF(cell.left(), cell.center().y());
    const QPointF after = oneColumn ? QPointF(cell.center().x(), cell.bottom())
                                    : QPointF(cell.right(), cell.center().y());
    const double d1 = QLineF(before, p_scenePos).length();
    const double d2 = QLineF(after, p_scenePos).length();
    if (bestDistance < 0 || d1 < bestDistance) {
      bestDistance = d1;
      best = index;
    }
    if (d2 < bestDistance) {
      bestDistance = d2;
      best = index + 1;
    }
  }
  return best;
}

// A negative position hides the marker. It is created at first use and then belongs to the scene.
void ZuPDFPagesScene::showDropMarker(int p_position) {
  if (!m_dropMarker) {
    m_dropMarker = new QGraphicsLineItem;
    m_dropMarker->setPen(QPen(kSelectionColor, 3));
    m_dropMarker->setZValue(10);
    addItem(m_dropMarker);
  }
  if (p_position < 0) {
    m_dropMarker->setVisible(false);
    return;
  }
  const int n = pageCount();
  const bool after = p_position >= n;
  if (n <= 0) {
    m_dropMarker->setVisible(false);
    return;
  }
  // The end position has no cell of its own and is drawn at the far side of the last page. Other
  // positions are drawn at the near side of their page: with three columns, position 3 shows at
  // the start of the second row even if the pointer is beside the end of the first.
  const QRectF cell = cellRect(after ? n - 1 : p_position);
  if (columns() <= 1) {
    const double y = after ? cell.bottom() : cell.top();
    m_dropMarker->setLine(cell.left(), y, cell.right(), y);
  } else {
    const double x = after ? cell.right() : cell.left();
    m_dropMarker->setLine(x, cell.top(), x, cell.bottom());
  }
  m_dropMarker->setVisible(true);
}

// The press just remembers what was hit. Selection changes at the release, so pressing on one of
// several selected pages and dragging moves them all.
void ZuPDFPagesScene::mousePressEvent(QGraphicsSceneMouseEvent* p_event) {
  QGraphicsScene::mousePressEvent(p_event);
  m_pressItem = nullptr;
  m_pressButton = nullptr;
  m_dragging = false;
  if (p_event->button() != Qt::LeftButton)
    return;
  QGraphicsItem* item = itemAt(p_event->scenePos(), QTransform());
  // The hit is usually a child such as the thumbnail or the number; the page item or button is its
  // topmost parent.
  if (item)
    item = item->topLevelItem();
  if (item && item->type() == ZuPDFPageEditActionButtonGraphicItem::Type)
    m_pressButton = item;
  if (item && item->type() == ZuPDFPageGraphicItem::Type) {
    m_pressItem = static_cast<ZuPDFPageGraphicItem*>(item);
    m_pressPos = p_event->scenePos();
  }
}

void ZuPDFPagesScene::mouseMoveEvent(QGraphicsSceneMouseEvent* p_event) {
  QGraphicsScene::mouseMoveEvent(p_event);
  if (!m_dragEnabled || !m_pressItem || !(p_event->buttons() & Qt::LeftButton))
    return;
  // Small movements of the hand during a click must not become a drag, hence the system's start
  // distance. Once dragging has begun the distance is not checked again, so the pointer may return
  // to its start.
  if (!m_dragging &&
      QLineF(m_pressPos, p_event->scenePos()).length() < QApplication::startDragDistance())
    return;
  if (!m_dragging) {
    m_dragging = true;
    // Dragging an unselected page drags that page alone.
    if (m_pressItem->selectionState() == 0) {
      clearSelection(true);
      makeMain(m_pressItem);
    }
  }
  showDropMarker(dropPosition(p_event->scenePos()));
  p_event->accept();
}

void ZuPDFPagesScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* p_event) {
  QGraphicsScene::mouseReleaseEvent(p_event);
  if (p_event->button() != Qt::LeftButton)
    return;
  // A drag ends here and does not count as a click. The drag state is reset and the marker hidden
  // before the signal, whose receivers may rearrange the pages.
  if (m_dragging) {
    m_dragging = false;
    m_pressItem = nullptr;
    showDropMarker(-1);
    const QList<int> pages = selectedPageIndices();
    if (!pages.isEmpty())
      emit sPagesDropped(pages, dropPosition(p_event->scenePos()));
    p_event->accept();
    return;
  }
  m_pressItem = nullptr;
  // Kept for comparing addresses with the item under the pointer, without being read through.
  QGraphicsItem* pressButton = m_pressButton;
  m_pressButton = nullptr;
  QGraphicsItem* item = itemAt(p_event->scenePos(), QTransform());
  if (!item)
    return;
  item = item->topLevelItem();
  if (item->type() == ZuPDFPageEditActionButtonGraphicItem::Type) {
    // A click is pressed and let go on the same button.
    if (item != pressButton)
      return;
    auto* button = static_cast<ZuPDFPageEditActionButtonGraphicItem*>(item);
    emit sPageEditActionButtonClicked(button->actionType(), button->pageNr());
    return;
  }
  if (item->type() != ZuPDFPageGraphicItem::Type)
    return;
  auto* page = static_cast<ZuPDFPageGraphicItem*>(item);
  const int main = mainSelectedPage();
  // Ctrl adds the clicked page: the old main page and the others stay selected as 2. It is tested
  // first, so Ctrl together with Shift acts like Ctrl alone.
  if (p_event->modifiers() & Qt::ControlModifier) {
    for (quint8& state : m_states)
      if (state)
        state = 2;
    showStates();
  } else if ((p_event->modifiers() & Qt::ShiftModifier) && main >= 0) {
    // The range runs from the old main page to the clicked one and replaces the former selection.
    // With main page 3 and a click on 7, pages 3 to 7 become 2, and makeMain then raises 7 to 1,
    // so the next range starts from 7.
    const int from = qMin(main, page->pageIndex());
    const int to = qMax(main, page->pageIndex());
    for (int p = 0; p < m_states.size(); ++p)
      m_states[p] = p >= from && p <= to ? 2 : 0;
    showStates();
  } else {
    clearSelection(true);
  }
  makeMain(page);
  p_event->accept();
}

void ZuPDFPagesScene::keyReleaseEvent(QKeyEvent* p_event) {
  QGraphicsScene::keyReleaseEvent(p_event);
  const int c = mainSelectedPage();
  const int key = p_event->key();
  // Takes the same path as the delete button, with the main page as its argument.
  if (key == Qt::Key_Delete) {
    if (c >= 0)
      emit sPageEditActionButtonClicked(ZuPDFPageEditActionButtonGraphicItem::Delete, c);
    return;
  }
  if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
    return;
  p_event->accept();
  const int n = pageCount();
  if (n <= 0)
    return;
  const int columns = this->columns();
  // Targets are clamped to the document: with three columns, Up from page 1 gives page 0, and Down
  // from page 8 of 10 gives page 9.
  auto targetOf = [&](int p_current) {
    switch (key) {
      case Qt::Key_Left:
        return qMax(p_current - 1, 0);
      case Qt::Key_Right:
        return qMin(p_current + 1, n - 1);
      case Qt::Key_Up:
        return qMax(p_current - columns, 0);
      default:
        return qMin(p_current + columns, n - 1);
    }
  };
  if ((p_event->modifiers() & Qt::ShiftModifier) && c >= 0) {
    auto selected = [this](int p_page) { return selectionState(p_page) != 0; };
    // The anchor is the far end of the selected run that touches the main page. With pages 3 to 5
    // selected and 5 as main page it is 3: Right extends the run to 3..6, Left shrinks it to 3..4.
    // States outside the document read as 0, which ends both loops.
    int anchor = c;
    if (selected(c - 1)) {
      while (selected(anchor - 1))
        --anchor;
    } else {
      while (selected(anchor + 1))
        ++anchor;
    }
    const int target = targetOf(c);
    const int from = qMin(anchor, target);
    const int to = qMax(anchor, target);
    for (int p = 0; p < m_states.size(); ++p)
      m_states[p] = p >= from && p <= to ? 2 : 0;
    // The states must be complete before bringNear, because items placed during the scrolling take
    // their colours from them. showStates then updates the items that were already there.
    m_states[target] = 1;
    bringNear(target);
    showStates();
    emit sMainSelectedChanged(pageItem(target));
    return;
  }
  // Without a main page any arrow key starts at the first page.
  selectPage(c >= 0 ? targetOf(c) : 0, false);
}

// ---- ZuPDFPagesView ----

int ZuPDFPagesView::cellEdge(int p_sizeIndex) {
  return kCellEdges[qBound(0, p_sizeIndex, 8)];
}

ZuPDFPagesView::ZuPDFPagesView(ZuPDFPagesSideMenu* p_sideMenu)
    : QGraphicsView(p_sideMenu), m_sideMenu(p_sideMenu) {
  setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  setStyleSheet(ZuWidgetServices::styleSheet(QStringLiteral(":style/graphicsview.qss")));
  setContextMenuPolicy(Qt::ActionsContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  // An interval of zero fires when control is back in the event loop, so the requests made during
  // one paint end up in one group.
  m_requestTimer.setSingleShot(true);
  m_requestTimer.setInterval(0);
  connect(&m_requestTimer, &QTimer::timeout, this, &ZuPDFPagesView::onRequestTimer);
  m_pageGeometryTimer.setInterval(100);
  connect(&m_pageGeometryTimer, &QTimer::timeout, this, &ZuPDFPagesView::onPageGeometryTimer);
  m_autoScrollTimer.setInterval(30);
  connect(&m_autoScrollTimer, &QTimer::timeout, this, &ZuPDFPagesView::onAutoScrollTimer);
  // While a box or dialog runs its own loop the renders come back empty: the cells left
  // without a picture ask again as soon as it has gone.
  connect(ZuPDFLibrary::instance(), &ZuPDFLibrary::sViewRenderUnblocked, this,
          [this] { viewport()->update(); });
}

namespace {
// How near the edge a drag starts scrolling, in pixels.
constexpr int kAutoScrollEdge = 24;
}  // namespace

// The scene handles the move first, so isDragging already tells whether this move began a drag.
// The nearer to the edge, or beyond it, the larger the step: at y 23 it is -2, at y 4 it is -12,
// and at 0 or above it stays at -14.
void ZuPDFPagesView::mouseMoveEvent(QMouseEvent* p_event) {
  QGraphicsView::mouseMoveEvent(p_event);
  const int y = p_event->pos().y();
  const int height = viewport()->height();
  m_autoScrollStep = 0;
  if (m_scene && m_scene->isDragging()) {
    if (y < kAutoScrollEdge)
      m_autoScrollStep = -(kAutoScrollEdge - qMax(y, 0)) / 2 - 2;
    else if (y > height - kAutoScrollEdge)
      m_autoScrollStep = (kAutoScrollEdge - qMax(height - y, 0)) / 2 + 2;
  }
  // Kept for the timer, which repeats the move at this position while the mouse rests.
  m_autoScrollPos = p_event->pos();
  if (m_autoScrollStep == 0)
    m_autoScrollTimer.stop();
  else if (!m_autoScrollTimer.isActive())
    m_autoScrollTimer.start();
}

void ZuPDFPagesView::mouseReleaseEvent(QMouseEvent* p_event) {
  // Scrolling ends before the scene turns the release into a drop and signals it.
  m_autoScrollTimer.stop();
  m_autoScrollStep = 0;
  QGraphicsView::mouseReleaseEvent(p_event);
}

void ZuPDFPagesView::onAutoScrollTimer() {
  QScrollBar* bar = verticalScrollBar();
  if (!m_scene || !m_scene->isDragging() || m_autoScrollStep == 0 || !bar) {
    m_autoScrollTimer.stop();
    return;
  }
  const int before = bar->value();
  bar->setValue(before + m_autoScrollStep);
  // At the end of the scroll range nothing moved, so the marker is still right.
  if (bar->value() == before)
    return;
  // The drop marker follows the pages moving under the resting mouse.
  QMouseEvent move(QEvent::MouseMove, m_autoScrollPos, viewport()->mapToGlobal(m_autoScrollPos),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // The event passes through mouseMoveEvent again, which computes the same step from the same
  // position and keeps the timer running. It reports the left button as held, without which the
  // scene would ignore it.
  QCoreApplication::sendEvent(viewport(), &move);
}

ZuPDFPagesView::~ZuPDFPagesView() {
  // The renderer's thread stops before the scene and the document go.
  stopRenderer();
}

// Clearing the pending jobs makes any late result unknown to onRenderJobFinished. Finished
// pictures stay, and the next request creates a new renderer.
void ZuPDFPagesView::stopRenderer() {
  m_requestTimer.stop();
  m_pendingJobs.clear();
  delete m_renderer;
  m_renderer = nullptr;
}

// A hidden panel needs no render thread. When it is shown again, painting makes the cells without
// a picture ask anew.
void ZuPDFPagesView::hideEvent(QHideEvent* p_event) {
  QGraphicsView::hideEvent(p_event);
  stopRenderer();
}

ZuPDFDocument* ZuPDFPagesView::document() const {
  ZuPDFDocumentView* view = m_sideMenu ? m_sideMenu->documentView() : nullptr;
  return view ? view->pdfDocument() : nullptr;
}

// Polls for page sizes that became known since the last look and corrects the items on show. Cells
// are square whatever the page size, so the grid itself needs no new layout.
void ZuPDFPagesView::onPageGeometryTimer() {
  ZuPDFDocument* doc = document();
  if (!doc || !m_scene) {
    m_pageGeometryTimer.stop();
    return;
  }
  // Pages that changed start the geometry afresh; the relayout that follows them comes anyway.
  if (doc->isPageGeometryDirty() || doc->pageGeometryGeneration() == m_pageGeometryGeneration)
    return;
  // What is read is at hand without waiting: the geometry is only taken up to that count.
  const ZuPDFPageGeometry& geometry = doc->pageGeometryUpTo(doc->readPageGeometryCount());
  m_pageGeometryGeneration = doc->pageGeometryGeneration();
  if (doc->isPageGeometryComplete())
    m_pageGeometryTimer.stop();
  const QList<ZuPDFPageGraphicItem*> items = m_scene->pageItems();
  for (ZuPDFPageGraphicItem* item : items) {
    const int index = item->pageIndex();
    if (index >= 0 && index < geometry.pages.size())
      item->updatePageSize(geometry.pages[index].size);
  }
}

// Rebuilds the grid, the action buttons and the layout of the items. It is needed when panel
// width, thumbnail size, edit mode, pages or, in edit mode, the main page change; scrolling gets
// by with placeItems. p_refresh names pages whose pictures are outdated although their place is
// the same, and may be null.
void ZuPDFPagesView::relayout(const QSet<int>* p_refresh) {
  ZuPDFDocumentView* view = m_sideMenu ? m_sideMenu->documentView() : nullptr;
  ZuPDFDocument* doc = document();
  if (!view || !doc)
    return;
  // Held until the method returns; the thumbnail threads need the same lock and wait meanwhile.
  const ZuEngineLock locker;
  const bool edit = m_sideMenu->isEditMode();
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  if (!m_scene) {
    m_scene = new ZuPDFPagesScene(this);
    m_scene->setItemMaker([this](int p_page) { placeItems(nullptr, false, p_page); });
    setScene(m_scene);
    connect(m_scene, &ZuPDFPagesScene::sMainSelectedChanged, this,
            &ZuPDFPagesView::onPagesSceneMainSelectedChanged);
    connect(m_scene, &ZuPDFPagesScene::sPageEditActionButtonClicked, this,
            &ZuPDFPagesView::sPageEditActionButtonClicked);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this]() { placeItems(nullptr, false); });
  }
  m_scene->setDragEnabled(edit);
  const int n = doc->pageCount();
  const int m = m_scene->mainSelectedPage();
  // The scene still has the states of the former page count here, so after pages were removed the
  // main page can lie past the end.
  const bool hasMain = m >= 0 && m < n;

  const int s = cellEdge(m_sideMenu->thumbnailSizeIndex());
  const int b = s < 60 ? 14 : 22;
  const int g = kGap;
  const int available = m_sideMenu->width() - 16;
  // With 300 available and edge 100 there are three columns outside edit mode. In edit mode three
  // would need 300 + 4 * 22 = 388, so it goes down to two, which need 266. One column is kept even
  // if it does not fit.
  int columns = qMax(1, available / s);
  if (edit)
    while (columns > 1 && available < columns * s + (columns + 1) * g)
      --columns;
  // Rounded up: 10 pages in three columns take 4 rows.
  const int rows = (n + columns - 1) / columns;
  const int mainRow = hasMain ? m / columns : -1;

  // Must enclose what cellRect gives. Four rows of edge 100 in one edit column need 400 + 5 * 22 =
  // 510, which leaves a gap below the last cell for the insert button at the end.
  QRectF sceneRect;
  if (!edit)
    sceneRect = QRectF(0, 0, columns * s, rows * s);
  else if (columns == 1)
    sceneRect = QRectF(0, 0, hasMain ? s + 2 * b : s, rows * s + (rows + 1) * g);
  else
    sceneRect =
        QRectF(0, 0, columns * s + (columns + 1) * g, hasMain ? rows * s + 2 * b : rows * s);
  ZuPDFPagesScene::Grid grid;
  grid.columns = columns;
  grid.rows = rows;
  grid.pageCount = n;
  grid.edge = s;
  grid.button = b;
  grid.gap = g;
  grid.edit = edit;
  grid.mainRow = mainRow;
  // The grid goes in before the scene rectangle: a new rectangle can move the scroll bar, whose
  // signal runs placeItems, and that reads the grid.
  m_scene->setGrid(grid);
  m_scene->setSceneRect(sceneRect);

  // Action buttons exist just while a main page is selected in edit mode. A button's index in the
  // list is its action type, so they are added and removed at the end, and the tips and places
  // below use the same order.
  const int actionCount = edit && hasMain ? 5 : 0;
  while (m_actionButtons.size() > actionCount) {
    ZuPDFPageEditActionButtonGraphicItem* item = m_actionButtons.takeLast();
    m_scene->removeItem(item);
    delete item;
  }
  while (m_actionButtons.size() < actionCount) {
    auto* item = new ZuPDFPageEditActionButtonGraphicItem(
        static_cast<ZuPDFPageEditActionButtonGraphicItem::EditActionType>(m_actionButtons.size()));
    m_scene->addItem(item);
    m_actionButtons.append(item);
  }
  if (actionCount > 0) {
    QString rotationNote;
    int rotation = 0;
    // The rotation is counted in quarter turns, so 1 is shown as 90 degrees.
    if (doc->pageRotation(m, &rotation))
      rotationNote =
          QStringLiteral("\n\n") + tr("Actual page rotation: %1° clockwise").arg(rotation * 90);
    const QString tips[5][2] = {
        {tr("Delete page(s)"), tr("Delete one or multiple selected pages.")},
        {columns == 1 ? tr("Move up") : tr("Move left"),
         tr("Moves the selected page from the current page number one number lower.")},
        {columns == 1 ? tr("Move down") : tr("Move right"),
         tr("Moves the selected page from the current page number one number higher.")},
        {tr("Rotate left"), tr("Rotate the selected page 90° counterclockwise.") + rotationNote},
        {tr("Rotate right"), tr("Rotate the selected page 90° clockwise.") + rotationNote},
    };
    for (int k = 0; k < 5; ++k)
      m_actionButtons[k]->setToolTip(richToolTip(tips[k][0], tips[k][1]));
  }

  // Both values are kept because placeItems needs them again for items it makes while scrolling.
  m_viewRotation = single ? single->viewRotation() : 0;
  m_markedPage = single ? single->actualPageNr() : -1;
  placeItems(p_refresh, true);

  if (actionCount > 0) {
    const QRectF q = m_scene->cellRect(m);
    const bool several = columns > 1;
    // With several columns the buttons lie in the strips that cellRect leaves above and below the
    // main row; in one column they lie in the strips left and right of the cell.
    const QPointF places[5] = {
        several ? QPointF(q.right() - b, q.top() - b) : QPointF(q.right(), q.top()),
        several ? QPointF(q.left(), q.bottom()) : QPointF(q.left() - b, q.top()),
        several ? QPointF(q.right() - b, q.bottom()) : QPointF(q.left() - b, q.bottom() - b),
        several ? QPointF(q.left(), q.top() - b) : QPointF(q.right(), q.bottom() - 2 * b),
        several ? QPointF(q.left() + b, q.top() - b) : QPointF(q.right(), q.bottom() - b),
    };
    for (int a = 0; a < 5; ++a)
      m_actionButtons[a]->setGeometry(m, QRectF(places[a], QSizeF(b, b)),
                                      several && (a == 1 || a == 2));
  }
  viewport()->update();
}

void ZuPDFPagesView::removePageItem(ZuPDFPageGraphicItem* p_item) {
  // The thumbnail is deleted together with its item, so it must leave this list first, or
  // trimImages would read a deleted object.
  m_imageOrder.removeAll(p_item->thumbnail());
  m_scene->removeItem(p_item);
  delete p_item;
}

// Makes sure the pages around the visible part have items. p_all lays out every item again, as a
// new grid requires; otherwise just pages that newly get an item are laid out. p_near names a page
// that must have an item even if it is out of sight.
void ZuPDFPagesView::placeItems(const QSet<int>* p_refresh, bool p_all, int p_near) {
  ZuPDFDocument* doc = document();
  if (!m_scene || !doc)
    return;
  const ZuPDFPagesScene::Grid& grid = m_scene->grid();
  const int n = grid.pageCount;
  const int columns = qMax(1, grid.columns);
  const int rows = grid.rows;
  // Rows by the scene's height: in edit mode gaps and the main row's buttons stretch them a
  // little, which the margin covers.
  const double rowHeight = rows > 0 ? qMax(1.0, m_scene->sceneRect().height() / rows) : 1.0;
  const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
  auto rowAt = [&](double p_y) { return qBound(0, int(p_y / rowHeight), qMax(0, rows - 1)); };
  int seenFirst = rowAt(visible.top());
  int seenLast = rowAt(visible.bottom());
  // A wanted page out of sight takes the place of the visible rows, so the items gather around it
  // until the next scrolling.
  if (p_near >= 0 && p_near < n && (p_near / columns < seenFirst || p_near / columns > seenLast))
    seenFirst = seenLast = p_near / columns;
  const int have = m_scene->firstItemPage();
  const int haveEnd = have + m_scene->pageItems().size();
  // Most scroll steps end here. With three columns and items for pages 0 to 59, rows 5 to 9 need
  // pages 15 to 29, which are there already.
  if (!p_all && seenFirst * columns >= have && qMin(n, (seenLast + 1) * columns) <= haveEnd)
    return;
  // The rows in sight and a view's height above and below, at least kMinItems pages.
  const int marginRows = int(viewport()->height() / rowHeight) + 1;
  int firstRow = qMax(0, seenFirst - marginRows);
  int lastRow = qMin(rows - 1, seenLast + marginRows);
  const int minRows = (kMinItems + columns - 1) / columns;
  // Grows at both ends until there are enough rows or the document is covered, so near the start
  // or end the other side makes up for what is missing.
  while (lastRow - firstRow + 1 < minRows && (firstRow > 0 || lastRow < rows - 1)) {
    if (firstRow > 0)
      --firstRow;
    if (lastRow < rows - 1)
      ++lastRow;
  }
  const int first = rows > 0 ? firstRow * columns : 0;
  const int last = rows > 0 ? qMin(n, (lastRow + 1) * columns) : 0;

  // Items keep their pages where they can: their pictures stay.
  const QList<ZuPDFPageGraphicItem*> old = m_scene->pageItems();
  QList<ZuPDFPageGraphicItem*> items;
  items.reserve(last - first);
  for (int p = first; p < last; ++p)
    items.append(nullptr);
  QList<ZuPDFPageGraphicItem*> spare;
  for (int k = 0; k < old.size(); ++k) {
    const int page = have + k;
    if (page >= first && page < last && old[k]->pageIndex() == page)
      items[page - first] = old[k];
    else
      spare.append(old[k]);
  }
  // What the document has read of the page geometry is at hand; the pages in sight are read
  // when few are missing, the others take the size of the last page read until
  // onPageGeometryTimer sees theirs.
  const int read = doc->readPageGeometryCount();
  const int wanted = qMin(n, (seenLast + 1) * columns);
  const ZuPDFPageGeometry& geometry =
      doc->pageGeometryUpTo(wanted - read <= kMinItems ? wanted : qMax(read, 1));
  // Past the end of the known sizes this gives an empty size, which layoutPage shows as a square.
  auto pageSizeOf = [&geometry](int p_index) {
    return p_index < geometry.pages.size() ? geometry.pages[p_index].size : QSizeF();
  };
  m_pageGeometryGeneration = doc->pageGeometryGeneration();
  if (doc->isPageGeometryComplete())
    m_pageGeometryTimer.stop();
  else if (!m_pageGeometryTimer.isActive())
    m_pageGeometryTimer.start();
  for (int p = first; p < last; ++p) {
    ZuPDFPageGraphicItem*& item = items[p - first];
    const bool fresh = !item;
    if (fresh) {
      if (spare.isEmpty()) {
        item = new ZuPDFPageGraphicItem(this);
        m_scene->addItem(item);
      } else {
        item = spare.takeLast();
      }
    }
    // An item that kept its page already has the right layout unless the grid changed. A reused
    // one loses its old picture, because its page index differs.
    if (fresh || p_all)
      item->layoutPage(pageSizeOf(p), p, p == m_markedPage, m_scene->cellRect(p), m_viewRotation,
                       p_refresh && p_refresh->contains(p));
    // Done for kept items too, and needed for reused ones, which still wear the colours of their
    // former page.
    item->showSelectionState(m_scene->selectionState(p));
  }
  for (ZuPDFPageGraphicItem* item : spare)
    removePageItem(item);
  // Until this line the scene's list describes the old items, some of them just deleted, so
  // nothing before it may ask the scene for a page item after the removal.
  m_scene->setPageItems(first, items);

  // Insert buttons for the pages with items: before each, and after the last of each row.
  struct Place {
    // Index before which new pages go; the page count stands for the end.
    int position;
    QRectF square;
  };
  QVector<Place> places;
  if (grid.edit) {
    const int s = grid.edge;
    const int g = grid.gap;
    if (columns == 1) {
      const int x0 = grid.mainRow >= 0 ? grid.button : 0;
      // The square fills the gap above its cell: with gap 22 and edge 100, the one for page 2
      // covers y 244 to 266, where the cell begins.
      for (int r = first; r < last; ++r)
        places.append({r, QRectF(s / 2 + x0 - 11, r * (g + s), 22, 22)});
      if (last == n)
        places.append({n, QRectF(s / 2 + x0 - 11, n * (g + s), 22, 22)});
    } else {
      for (int r = first; r < last; ++r) {
        const QRectF cell = m_scene->cellRect(r);
        const QRectF square(cell.left() - g, cell.top() + s / 2 - 11, 22, 22);
        places.append({r, square});
        // The end of a row and the start of the next are the same position. With three columns,
        // position 3 has a button right of page 2 and another left of page 3.
        if (r % columns == columns - 1 || r == n - 1)
          places.append({r + 1, square.translated(s + g, 0)});
      }
    }
  }
  // All these buttons have the same type and tip, so any of them can serve any place and just the
  // number has to fit.
  while (m_insertButtons.size() > places.size()) {
    ZuPDFPageEditActionButtonGraphicItem* item = m_insertButtons.takeLast();
    m_scene->removeItem(item);
    delete item;
  }
  while (m_insertButtons.size() < places.size()) {
    auto* item =
        new ZuPDFPageEditActionButtonGraphicItem(ZuPDFPageEditActionButtonGraphicItem::Insert);
    item->setToolTip(richToolTip(
        tr("New page"), tr("Create one or multiple new pages at this position in the document.")));
    m_scene->addItem(item);
    m_insertButtons.append(item);
  }
  for (int k = 0; k < places.size(); ++k)
    m_insertButtons[k]->setGeometry(places[k].position, places[k].square, false);
}

void ZuPDFPagesView::resizeEvent(QResizeEvent* p_event) {
  QGraphicsView::resizeEvent(p_event);
  // A taller view may uncover rows without items. The number of columns is left as it is; that is
  // relayout's work.
  placeItems(nullptr, false);
}

void ZuPDFPagesView::updateActualPageMarks() {
  if (!m_scene)
    return;
  ZuPDFDocumentView* view = m_sideMenu ? m_sideMenu->documentView() : nullptr;
  ZuPDFDocumentSingleView* single = view ? view->activeSingleView() : nullptr;
  const int actual = single ? single->actualPageNr() : -1;
  // Only the page that had the frame and the page that gets it change: a long document's
  // thousands of items are not gone through for each page turn.
  if (m_markedPage != actual) {
    if (ZuPDFPageGraphicItem* old = m_scene->pageItem(m_markedPage)) {
      old->setActualPage(false);
      old->update();
    }
    // Set before the scrolling below, because placeItems compares with it when it lays out items
    // for newly visible pages.
    m_markedPage = actual;
  }
  if (actual < 0 || actual >= m_scene->pageCount())
    return;
  // Scrolled to first, the page has its item with the frame; else it gets one here.
  ensureVisible(m_scene->cellRect(actual), kVisibleMargin, kVisibleMargin);
  placeItems(nullptr, false, actual);
  // If the page already had an item, placeItems left its layout alone, so the frame is switched on
  // here.
  if (ZuPDFPageGraphicItem* item = m_scene->pageItem(actual)) {
    item->setActualPage(true);
    item->update();
  }
}

void ZuPDFPagesView::ensureMainSelectedVisible() {
  if (!m_scene)
    return;
  const int main = m_scene->mainSelectedPage();
  if (main >= 0 && main < m_scene->pageCount())
    ensureVisible(m_scene->cellRect(main), kVisibleMargin, kVisibleMargin);
}

// Null means that nothing is selected: the document stays where it is, but in edit mode the
// relayout still removes the action buttons. With a new main page the relayout moves the buttons
// and the room kept for them to its row.
void ZuPDFPagesView::onPagesSceneMainSelectedChanged(ZuPDFPageGraphicItem* p_mainSelected) {
  ZuPDFDocumentView* view = m_sideMenu ? m_sideMenu->documentView() : nullptr;
  ZuPDFDocumentSingleView* single = view ? view->activeSingleView() : nullptr;
  if (p_mainSelected && p_mainSelected->pageIndex() >= 0 && single)
    single->goToPage(2, p_mainSelected->pageIndex(),
                     single->actualPageNr() != p_mainSelected->pageIndex(), false, false);
  if (m_sideMenu && m_sideMenu->isEditMode())
    relayout(nullptr);
  if (m_sideMenu)
    m_sideMenu->updatePrintAction();
}

// Renders at once in the calling thread under the engine lock, unlike the queued way below. A bad
// index, a missing document or page, or an empty size gives a null image.
QImage ZuPDFPagesView::renderThumbnail(int p_pageIndex, const QSize& p_size, int p_rotation) {
  ZuPDFDocument* doc = document();
  if (p_pageIndex < 0 || !doc || p_size.isEmpty())
    return QImage();
  const ZuEngineLock locker;
  QSharedPointer<ZuPDFPage> page = doc->page(p_pageIndex, true);
  if (!page)
    return QImage();
  // Odd quarter turns put the page's height across. A picture 60 wide of a page 600 wide gives the
  // scale 0.1.
  const double width = (p_rotation & 1) ? page->height() : page->width();
  if (width <= 0)
    return QImage();
  return page->render(p_size.width() / width, p_rotation, nullptr, true, false, false,
                      doc->formField());
}

// The item passed in is not needed: onRequestTimer looks up the visible cells without a picture
// itself.
void ZuPDFPagesView::requestThumbnail(ZuPDFPageThumbnailGraphicItem*) {
  // The request is gathered with those of the same paint: every visible cell without picture
  // goes to the renderer as one group, which drops the queued cells scrolled out of sight.
  if (!m_requestTimer.isActive())
    m_requestTimer.start();
}

void ZuPDFPagesView::onRequestTimer() {
  ZuPDFDocument* doc = document();
  // While rendering is blocked nothing is queued; the repaint on sViewRenderUnblocked starts the
  // requests again.
  if (!doc || !m_scene || ZuPDFLibrary::instance()->isViewRenderBlocked())
    return;
  const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
  QList<ZuPDFAsyncPageRenderer::RenderJob> jobs;
  QHash<qint64, PendingJob> pending;
  const double ppp = ZuPDFViewServices::pixelsPerPoint();
  for (QGraphicsItem* item :
       m_scene->items(visible, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
    if (item->type() != ZuPDFPageGraphicItem::Type)
      continue;
    ZuPDFPageThumbnailGraphicItem* thumb = static_cast<ZuPDFPageGraphicItem*>(item)->thumbnail();
    if (thumb->hasImage() || thumb->pageIndex() < 0)
      continue;
    const QSize size = thumb->pictureSize();
    double w = 0, h = 0;
    if (size.isEmpty() || !doc->pageSize(thumb->pageIndex(), &w, &h) || w <= 0 || h <= 0)
      continue;
    const double width = (thumb->rotation() & 1) ? h : w;
    ZuPDFAsyncPageRenderer::RenderJob job;
    job.pageNr = thumb->pageIndex();
    // The scale relates the picture to the page's width in pixels: 60 for a page 600 wide is 0.1
    // at one pixel per point and 0.05 at two.
    job.scale = size.width() / (width * ppp);
    job.rotation = thumb->rotation();
    job.clip = false;
    job.normRect = QRectF(0, 0, 1, 1);
    job.formEnvironment = doc->formField();
    job.reuseAllowed = false;
    job.keepResult = false;
    jobs.append(job);
    // Records what the cell looked like when asked. No item pointer is kept, since the item may
    // show another page or be gone by the time the result arrives.
    pending.insert(job.id, PendingJob{job.pageNr, job.rotation, size, thumb->pageGeneration()});
  }
  if (jobs.isEmpty())
    return;
  if (!m_renderer) {
    m_renderer = new ZuPDFAsyncPageRenderer(doc);
    connect(m_renderer, &ZuPDFAsyncPageRenderer::sRenderJobFinished, this,
            &ZuPDFPagesView::onRenderJobFinished);
  }
  // Replaces the former group, whose late results are then ignored. Nothing visible is lost,
  // because cells still without a picture are in the new group as well. It is set before the jobs
  // are handed over, so each result finds its entry.
  m_pendingJobs = pending;
  m_renderer->addJobs(jobs, true);
}

void ZuPDFPagesView::onRenderJobFinished(ZuPDFAsyncPageRenderer::RenderJob p_job) {
  const auto found = m_pendingJobs.constFind(p_job.id);
  if (found == m_pendingJobs.constEnd())
    return;
  // Copied before the entry is erased, which would leave the iterator invalid.
  const PendingJob pending = *found;
  m_pendingJobs.erase(found);
  if (!m_scene || !p_job.valid || p_job.image.isNull())
    return;
  ZuPDFPageGraphicItem* item = m_scene->pageItem(pending.pageIndex);
  if (!item)
    return;
  ZuPDFPageThumbnailGraphicItem* thumb = item->thumbnail();
  // A cell that changed while its picture was made waits for its next paint; so does one whose
  // page was shown afresh since (its content changed): the picture shows the page as it was.
  if (thumb->hasImage() || thumb->rotation() != pending.rotation ||
      thumb->pictureSize() != pending.size || thumb->pageGeneration() != pending.pageGeneration)
    return;
  // The copy gives the thumbnail pixels of its own, independent of the job's image.
  thumb->setImage(p_job.image.copy());
  noteImage(thumb, 0);
}

// Keeps the list ordered by when pictures were set, oldest first. Removing the item before adding
// it prevents a double entry, whose bytes would be counted twice.
void ZuPDFPagesView::noteImage(ZuPDFPageThumbnailGraphicItem* p_item, qint64) {
  m_imageOrder.removeAll(p_item);
  m_imageOrder.append(p_item);
  trimImages();
}

void ZuPDFPagesView::trimImages() {
  // Summed afresh because setPage can drop a picture without telling this list; such an entry
  // counts as 0 bytes.
  qint64 bytes = 0;
  for (ZuPDFPageThumbnailGraphicItem* item : m_imageOrder)
    bytes += item->image().sizeInBytes();
  if (bytes > kImageBudget) {
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    for (int i = 0; i < m_imageOrder.size() && bytes > kImageBudget;) {
      ZuPDFPageThumbnailGraphicItem* item = m_imageOrder.at(i);
      // Visible pictures stay even over the budget: dropped, they would be requested again at the
      // next paint and dropped once more. The kept total can therefore exceed the budget.
      if (item->sceneBoundingRect().intersects(visible)) {
        ++i;
        continue;
      }
      bytes -= item->image().sizeInBytes();
      item->dropImage();
      // The following entry moves to index i, so i is not increased here. The item returns to the
      // list when it gets a new picture.
      m_imageOrder.removeAt(i);
    }
  }
  m_keptBytes = bytes;
}
