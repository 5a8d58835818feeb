/*
 * Lets a user edit, drag, delete or dissolve the texts a document repeats over its pages: header,
 * footer, page number and watermark. A shared base class holds the text record, the undo command
 * and the write-back, while three subclasses lay out eight handles and turn them into margins,
 * position, size and rotation. During a drag just the handles move; at its end commitHandles()
 * stores them in the record and rebuildHandles() lays them out again. writeTextIntoPage() then
 * carries the record to the pages and decides about the undo step. The record belongs to the
 * document's item and can vanish before the box.
 */
#include "interaction/zupdfdocumentwidetextinteractables.h"

#include <QActionGroup>
#include <QDataStream>
#include <QLineF>
#include <QMenu>
#include <QPainter>
#include <QtMath>

#include <cmath>
#include <functional>

#include "interaction/zupdfboxgrips.h"
#include "interaction/zupdfdocumentwidetextundoredocmds.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "text/zupdfdocumentwidetextpainter.h"
#include "text/zupdftextdocumentwriter.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"

using Private = ZuPDFDocumentPrivateData;
namespace S = ZuPDFViewCoordSpace;

namespace {

using ZuPDFBoxGrips::degrees;
using ZuPDFBoxGrips::length;

QPointF unit(const QPointF& p_vector) {
  return ZuPDFBoxGrips::unit(p_vector, QPointF(1, 0));
}

// The watermark's handle points: the corners, the middle of the top edge, the turning point
// ten units above it, the middle again and the first corner again.
QPolygonF watermarkPoints(const QPolygonF& p_corners) {
  // Callers index up to handle 7, so a missing polygon still yields eight points, all at (0, 0).
  if (p_corners.size() < 4)
    return QPolygonF(8);
  // Corners run top left, bottom left, bottom right, top right. With (0, 20), (0, 0), (100, 0),
  // (100, 20) the middle of the top edge is (50, 20), up is (0, 1) and the turning point lands at
  // (50, 30). Taking up from the box's own left edge keeps that point above the box when it is
  // turned.
  const QPointF top = (p_corners[0] + p_corners[3]) / 2;
  const QPointF up = unit(p_corners[0] - p_corners[1]);
  return QPolygonF({p_corners[0], p_corners[1], p_corners[2], p_corners[3], top, top + up * 10, top,
                    p_corners[0]});
}

// The anchors in the order the menus list them.
struct AnchorEntry {
  int anchor;
  const char* label;
};
const AnchorEntry kAnchors[] = {
    {Private::LeftTop, QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Left Top")},
    {Private::CenterTop, QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Center Top")},
    {Private::RightTop, QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Right Top")},
    {Private::LeftCenter,
     QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Left Center")},
    {Private::RightCenter,
     QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Right Center")},
    {Private::LeftBottom,
     QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Left Bottom")},
    {Private::CenterBottom,
     QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Center Bottom")},
    {Private::RightBottom,
     QT_TRANSLATE_NOOP("ZuPDFDocumentWideTextEditInteractable", "Right Bottom")},
};

// Translates when a menu is built, not when the static table is initialised, so the language in
// force at that moment counts. The context string has to equal the one in the QT_TRANSLATE_NOOP
// marks, or the lookup finds no translation.
QString anchorLabel(const char* p_label) {
  return QCoreApplication::translate("ZuPDFDocumentWideTextEditInteractable", p_label);
}

using Choices = QList<QPair<int, QString>>;

// The anchors as menu choices, the centre first when |p_withCenter|.
Choices anchorChoices(bool p_withCenter) {
  Choices choices;
  if (p_withCenter)
    choices.append({Private::Center, anchorLabel(QT_TRANSLATE_NOOP(
                                         "ZuPDFDocumentWideTextEditInteractable", "Center"))});
  for (const AnchorEntry& entry : kAnchors)
    choices.append({entry.anchor, anchorLabel(entry.label)});
  return choices;
}

// A submenu of choices of which one holds, |p_current| checked; choosing one calls |p_choose|
// with its value (|p_context| ends the connection).
void addChoiceMenu(QMenu* p_parent,
                   const QString& p_title,
                   const Choices& p_choices,
                   int p_current,
                   QObject* p_context,
                   const std::function<void(int)>& p_choose) {
  QMenu* menu = p_parent->addMenu(p_title);
  // The group is a child of the submenu and goes away with it. QActionGroup is exclusive by
  // default, which is what leaves one entry checked at a time.
  auto* group = new QActionGroup(menu);
  for (const auto& choice : p_choices) {
    QAction* action = menu->addAction(choice.second);
    action->setCheckable(true);
    action->setChecked(p_current == choice.first);
    group->addAction(action);
    // The connection outlives this loop and this call, so the lambda takes copies of the value and
    // of the callback; a reference to p_choose would dangle as soon as the function returns.
    // Setting the check mark above does not emit triggered(), so building the menu chooses
    // nothing.
    const int value = choice.first;
    QObject::connect(action, &QAction::triggered, p_context,
                     [p_choose, value]() { p_choose(value); });
  }
}

}  // namespace

// ---- shared ----

ZuPDFDocumentWideTextEditInteractable::ZuPDFDocumentWideTextEditInteractable(
    ZuPDFDocumentView* p_view,
    Private::TextDocument* p_textDocument,
    int p_pageIndex)
    : ZuPDFBaseTextEditInteractable(p_view, p_textDocument, p_pageIndex),
      m_record(p_textDocument),
      m_kind(p_textDocument ? p_textDocument->kind : 0),
      m_liveView(p_view) {
  // One undo step for everything the box changes while it is open.
  if (m_record) {
    // The snapshot is taken before the editor or a handle can touch the record;
    // writeTextIntoPage() later compares against it and can restore from it. A box without a
    // record has no undo command, so m_undo may be null everywhere else.
    m_undo = new ZuPDFDocumentWideTextEditContentUndoRedoCmd(m_record->kind);
    m_undo->setBefore(m_record);
  }
}

// Two ways out. With a living record the pending edits are flushed first, so that the write-back
// in finishEditing() sees them. With a dead one the pointer is dropped before anything could read
// through it, and the editor is deleted without storing its content.
ZuPDFDocumentWideTextEditInteractable::~ZuPDFDocumentWideTextEditInteractable() {
  // The subclass is gone: its handles are not laid out any more while the editor closes.
  m_closing = true;
  // The box may outlive its view or its text (a closed tab, an undone creation): then there is
  // nothing to write back.
  if (!recordAlive()) {
    m_record = nullptr;
    forgetTextDocument();
    delete m_undo;
    m_undo = nullptr;
    if (ZuPDFTextEditor* editor = takeEditor())
      delete editor;
    // Marks the box finished; the write-back below sees no text and does nothing.
    finishEditing();
    return;
  }
  // The order matters: flushing after finishEditing() would come too late for the undo step. If
  // the write-back has pushed the command, it has also set m_undo to null, so the delete below
  // frees just a command that nobody took over.
  flushPendingUndo();
  finishEditing();
  delete m_undo;
}

// Chooses the subclass by the record's dynamic type and returns a null pointer for a null record
// or any other type. The custom deleter postpones destruction to the event loop, so a box may be
// released from within one of its own slots; it also means the destructor can run after the record
// is gone.
QSharedPointer<ZuPDFInteractable> ZuPDFDocumentWideTextEditInteractable::create(
    ZuPDFDocumentView* p_view,
    ZuPDFBasePrivateData::BaseTextDocument* p_textDocument,
    int p_pageIndex) {
  ZuPDFInteractable* made = nullptr;
  if (auto* headerFooter = dynamic_cast<Private::HeaderFooterTextDocument*>(p_textDocument))
    made = new ZuPDFHeaderFooterTextEditInteractable(p_view, headerFooter, p_pageIndex);
  else if (auto* numbers = dynamic_cast<Private::AutoPageNumberingTextDocument*>(p_textDocument))
    made = new ZuPDFAutoPageNrTextEditInteractable(p_view, numbers, p_pageIndex);
  else if (auto* watermark = dynamic_cast<Private::WatermarkTextDocument*>(p_textDocument))
    made = new ZuPDFWatermarkTextEditInteractable(p_view, watermark, p_pageIndex);
  return made ? QSharedPointer<ZuPDFInteractable>(made, &QObject::deleteLater)
              : QSharedPointer<ZuPDFInteractable>();
}

// Finds the text under a point of a page and returns a fresh box for it, or null. The same text
// hit twice gives two objects, which isSameObject() recognises as equal. A text whose area
// contains the point but which is neither on the page nor open is passed over, and the search goes
// on with the one behind it.
QSharedPointer<ZuPDFInteractable> ZuPDFDocumentWideTextEditInteractable::atPoint(
    ZuPDFDocumentView* p_view,
    int p_pageIndex,
    const QPointF& p_point) {
  Private::TextDocumentsItem* item = ZuPDFDocumentWideTextUndo::textDocuments(p_view);
  if (!item)
    return {};
  // Held until the function returns, because the page is read both for its geometry and by the
  // writer's search in the loop.
  const ZuEngineLock lock;
  const QSharedPointer<ZuPDFPage> page = p_view->pdfDocument()->page(p_pageIndex, true);
  if (!page)
    return {};
  auto* manager = qobject_cast<ZuPDFInteractionManager*>(p_view->interactionManager());
  const QRectF box = page->box();
  ZuPDFTextDocumentWriter writer;
  // Front to back: the watermark lies over the others when it is in front.
  const QList<Private::TextDocument*> all = item->all();
  for (int i = all.size() - 1; i >= 0; --i) {
    Private::TextDocument* document = all[i];
    if (!document)
      continue;
    const ZuTextPlacement placement =
        document->placement(p_pageIndex, box.width(), box.height(), page->rotation(), 2, QSizeF());
    if (!ZuPDFBasePrivateData::boxPolygon(placement).containsPoint(p_point, Qt::OddEvenFill))
      continue;
    // Only where the page shows it, or where its box is open (its text lifted out).
    bool open = false;
    // An open box has had its text taken off the page, so searching the page's objects would miss
    // it. Record and page index must both match: the same header open on page 2 says nothing about
    // page 5.
    if (manager)
      for (ZuPDFInteractable* selected : manager->selectedInteractables()) {
        auto* edited = qobject_cast<ZuPDFDocumentWideTextEditInteractable*>(selected);
        open =
            open || (edited && edited->record() == document && edited->pageIndex() == p_pageIndex);
      }
    if (open || writer.findObjectBefore(page.data(), document->kind).found)
      return create(p_view, document, p_pageIndex);
  }
  return {};
}

// Registers both entry points with the factory: one makes a box for a known record, the other
// looks for a record under a point. Both end in create(), so the choice of subclass is made in one
// place.
void ZuPDFDocumentWideTextEditInteractable::install() {
  ZuPDFInteractableFactory::setDocumentWideTextFactory(
      &ZuPDFDocumentWideTextEditInteractable::create);
  ZuPDFInteractableFactory::setDocumentWideTextHitTest(
      &ZuPDFDocumentWideTextEditInteractable::atPoint);
}

// Tells whether the document still holds the very record this box was opened for. The item is
// asked by m_kind, a copy made in the constructor, and the result is compared as a pointer, so a
// record that may already be deleted is not dereferenced here.
bool ZuPDFDocumentWideTextEditInteractable::recordAlive() const {
  if (!m_record || !m_liveView)
    return false;
  Private::TextDocumentsItem* item = ZuPDFDocumentWideTextUndo::textDocuments(m_liveView.data());
  return item && item->textDocument(m_kind) == m_record;
}

// Gives the page size as the reader sees it, with rotation counted in quarter turns. A 600 x 800
// page with rotation 1 or 3 yields 800 x 600. Without a page all three results are 0. The pointers
// are written unconditionally and must not be null.
void ZuPDFDocumentWideTextEditInteractable::displayedSize(double* p_width,
                                                          double* p_height,
                                                          int* p_rotation) const {
  const QSharedPointer<ZuPDFPage> thePage = page();
  const QRectF box = thePage ? thePage->box() : QRectF();
  const int rotation = thePage ? thePage->rotation() : 0;
  const bool turned = rotation == 1 || rotation == 3;
  *p_width = turned ? box.height() : box.width();
  *p_height = turned ? box.width() : box.height();
  *p_rotation = rotation;
}

// Converts a page point to the page as seen, origin at the bottom left and y upwards. Here w and h
// are the displayed sizes, already swapped for quarter turns. A 600 x 800 page with rotation 1 has
// w = 800 and h = 600, so (100, 50) becomes (50, 500).
QPointF ZuPDFDocumentWideTextEditInteractable::toDisplayed(const QPointF& p_point) const {
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  switch (rotation) {
    case 1:
      return QPointF(p_point.y(), h - p_point.x());
    case 2:
      return QPointF(w - p_point.x(), h - p_point.y());
    case 3:
      return QPointF(w - p_point.y(), p_point.x());
    default:
      return p_point;
  }
}

// Exact inverse of toDisplayed(), and the two must be changed together. Continuing its example,
// (50, 500) with h = 600 gives (600 - 500, 50) = (100, 50). The half turn in case 2 is its own
// inverse, hence the same formula in both.
QPointF ZuPDFDocumentWideTextEditInteractable::fromDisplayed(const QPointF& p_point) const {
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  switch (rotation) {
    case 1:
      return QPointF(h - p_point.y(), p_point.x());
    case 2:
      return QPointF(w - p_point.x(), h - p_point.y());
    case 3:
      return QPointF(p_point.y(), w - p_point.x());
    default:
      return p_point;
  }
}

// Returns the anchor's place on the displayed page, measured with y downwards unless p_yUp asks
// for the direction toDisplayed() uses. On a 600 x 800 page RightBottom is (600, 800), or (600, 0)
// with p_yUp. LeftTop and unknown values fall to the default, the top left corner.
QPointF ZuPDFDocumentWideTextEditInteractable::anchorPoint(int p_anchor, bool p_yUp) const {
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  QPointF point;
  switch (p_anchor) {
    case Private::LeftCenter:
      point = QPointF(0, h / 2);
      break;
    case Private::LeftBottom:
      point = QPointF(0, h);
      break;
    case Private::CenterBottom:
      point = QPointF(w / 2, h);
      break;
    case Private::RightBottom:
      point = QPointF(w, h);
      break;
    case Private::RightCenter:
      point = QPointF(w, h / 2);
      break;
    case Private::RightTop:
      point = QPointF(w, 0);
      break;
    case Private::CenterTop:
      point = QPointF(w / 2, 0);
      break;
    case Private::Center:
      point = QPointF(w / 2, h / 2);
      break;
    default:
      point = QPointF(0, 0);
      break;
  }
  // The table above counts from the top edge, so the flip is done once here instead of in every
  // case.
  if (p_yUp)
    point.setY(h - point.y());
  return point;
}

// Builds the eight handles anew from the points a subclass computed. Indices in p_active can be
// grabbed; the others are still created, because the painting and drag code address handles by
// fixed index. The watermark gives these indices other meanings than the framed boxes do, which is
// why it is singled out by type.
void ZuPDFDocumentWideTextEditInteractable::setHandles(const QPolygonF& p_points,
                                                       const QList<int>& p_active,
                                                       int p_shape,
                                                       bool p_keepInside) {
  // The cast goes by the dynamic type, so it works from a subclass constructor's body but would
  // fail in this base class's constructor. That is why the subclasses make the first
  // rebuildHandles() call themselves.
  const bool watermark = qobject_cast<ZuPDFWatermarkTextEditInteractable*>(this) != nullptr;
  setOutline(true, !watermark);
  setFrame(false, 0);
  QList<ZuPDFInteractableHandle>& handles = gripList();
  handles.clear();
  for (int i = 0; i < 8; ++i) {
    const bool live = p_active.contains(i);
    ZuCursor cursor = ZuCursor::shaped(Qt::ArrowCursor);
    if (live || (watermark && i == 7))
      cursor = ZuCursor::named(QStringLiteral("interactMove"));
    if (watermark && i == 2)
      cursor = ZuCursor::named(QStringLiteral("interactResize"));
    if (watermark && i == 5)
      cursor = ZuCursor::named(QStringLiteral("rotate"));
    // The watermark's list is no closed ring: it starts at handle 0 and ends at handle 7, which
    // lies on the first corner again. The two ends therefore connect to one neighbour each, while
    // the other handles join to both.
    int connection = ZuPDFInteractableHandle::BothLines;
    if (watermark && i == 0)
      connection = ZuPDFInteractableHandle::LineToNext;
    if (watermark && i == 7)
      connection = ZuPDFInteractableHandle::LineFromPrevious;
    const double paintSize = watermark && i == 5 ? 10.0 : 8.0;
    handles.append(ZuPDFInteractableHandle(i < p_points.size() ? p_points[i] : QPointF(), cursor, i,
                                           p_shape, connection, paintSize, 10.0, live, live,
                                           p_keepInside));
  }
}

// Turns four corners into the eight handles of a framed box. The index order that the rest of the
// code relies on is 0 top left, 1 left, 2 bottom left, 3 bottom, 4 bottom right, 5 right, 6 top
// right, 7 top.
QPolygonF ZuPDFDocumentWideTextEditInteractable::framePoints(const QPolygonF& p_corners) {
  if (p_corners.size() < 4)
    return QPolygonF(8);
  return rectangleHandlePoints(
      p_corners[0], unit(p_corners[3] - p_corners[0]), unit(p_corners[1] - p_corners[0]),
      length(p_corners[3] - p_corners[0]), length(p_corners[1] - p_corners[0]));
}

void ZuPDFDocumentWideTextEditInteractable::boxAxes(QPointF* p_origin,
                                                    QPointF* p_xEnd,
                                                    QPointF* p_yEnd) const {
  const QList<ZuPDFInteractableHandle>& handles = grips();
  if (handles.size() < 8) {
    *p_origin = *p_xEnd = *p_yEnd = QPointF();
    return;
  }
  // The far ends of the top and left edges sit at different indices: 3 and 1 among the watermark's
  // corners, 6 and 2 where middle handles lie between the corners.
  const bool watermark = qobject_cast<const ZuPDFWatermarkTextEditInteractable*>(this) != nullptr;
  *p_origin = handles[0].position;
  *p_xEnd = handles[watermark ? 3 : 6].position;
  *p_yEnd = handles[watermark ? 1 : 2].position;
}

// Compares type, record and page instead of addresses, since create() makes a new object for every
// request. Boxes without a record equal nothing, not even each other.
bool ZuPDFDocumentWideTextEditInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  auto* other = qobject_cast<const ZuPDFDocumentWideTextEditInteractable*>(p_other);
  return other && other->metaObject() == metaObject() && m_record && other->m_record == m_record &&
         other->pageIndex() == pageIndex();
}

// Remembers that the text has left its page. writeTextIntoPage() must then put it back there even
// if nothing was edited, or the page would lose it.
void ZuPDFDocumentWideTextEditInteractable::contentEditingStarted() {
  m_lifted = true;
}

void ZuPDFDocumentWideTextEditInteractable::markModifiedByEditor() {
  // The editor lays its text out when the box opens: only an edit makes the document modified.
  if (editor() && editor()->isDocumentModified())
    markDocumentModified();
}

// Called after margins, position or a menu choice changed the record directly. The editor's own
// modified state does not cover such changes, so m_changed carries them to the write-back.
void ZuPDFDocumentWideTextEditInteractable::changedByHandles() {
  m_changed = true;
  markDocumentModified();
}

void ZuPDFDocumentWideTextEditInteractable::gripDragFinished(ZuPDFDocumentSingleView*,
                                                             int,
                                                             Qt::KeyboardModifiers) {
  if (!m_record || grips().size() < 8)
    return;
  // commitHandles() reads the dragged handle positions, and rebuildHandles() replaces them with
  // what the record now says. In the reverse order the drag would be lost.
  commitHandles();
  rebuildHandles(0, QSizeF());
  changedByHandles();
}

void ZuPDFDocumentWideTextEditInteractable::onTextEditorDelayedContentChanged() {
  ZuPDFBaseTextEditInteractable::onTextEditorDelayedContentChanged();
  // Set without comparing contents, so typing a letter and removing it still counts as an edit for
  // the write-back. Whether an undo step results is decided separately, by the before and after
  // snapshots.
  m_changed = true;
  if (!m_closing && m_record && editState() == 1 &&
      !qobject_cast<ZuPDFWatermarkTextEditInteractable*>(this))
    rebuildHandles(0, QSizeF());
}

// Relays the handles after the editor's frame changed. The tests keep this from running once
// destruction has begun, when the subclass's rebuildHandles() can no longer be called, and after
// the box has left edit state 1.
void ZuPDFDocumentWideTextEditInteractable::onTextEditorSizeChanged(QSizeF p_newSize) {
  ZuPDFBaseTextEditInteractable::onTextEditorSizeChanged(p_newSize);
  if (!m_closing && m_record && editState() == 1) {
    rebuildHandles(0, QSizeF());
    markModifiedByEditor();
  }
}

void ZuPDFDocumentWideTextEditInteractable::onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize) {
  ZuPDFBaseTextEditInteractable::onTextEditorOccupiedSizeChanged(p_occupiedSize);
  if (!m_closing && m_record && editState() == 1) {
    markModifiedByEditor();
    rebuildHandles(3, p_occupiedSize);
  }
}

void ZuPDFDocumentWideTextEditInteractable::onContextMenuClosed() {
  if (!m_closing && m_record && editState() == 1)
    rebuildHandles(0, QSizeF());
}

// Writes the record's kind either to every page or to the box's own page. False means the write
// was cancelled and the caller must roll back; having no view or record counts as success, since
// there is nothing to undo.
bool ZuPDFDocumentWideTextEditInteractable::writeToPages(bool p_allPages) {
  ZuPDFDocumentView* view = documentView();
  if (!view || !m_record)
    return true;
  if (p_allPages)
    return view->applyDocumentWideText(false, true,
                                       ZuPDFDocumentWideTextKinds::setOf(m_record->kind), false, -1,
                                       -1, false, {}, -1, true);
  return view->applyDocumentWideText(false, true, ZuPDFDocumentWideTextKinds::setOf(m_record->kind),
                                     false, -1, -1, true, {pageIndex()}, -1);
}

// Ends an edit: takes the after snapshot, writes to the pages, rolls back on cancel, then settles
// the undo command. A header opened and closed untouched gives edited = false and lifted = true:
// its text returns to the one page, no undo step is pushed and no change is reported, yet the
// views are refreshed.
void ZuPDFDocumentWideTextEditInteractable::writeTextIntoPage() {
  ZuPDFDocumentView* view = documentView();
  if (!view || !recordAlive())
    return;
  // Copied now because the rollback below needs the state from before the edit, whatever becomes
  // of the command.
  const QByteArray before = m_undo ? m_undo->before() : QByteArray();
  bool changed = false;
  if (m_undo)
    m_undo->setAfter(m_record, &changed);
  // The two flags differ: m_changed alone rewrites the pages, whereas pushing an undo step
  // requires that setAfter() reported a difference.
  const bool edited = changed || m_changed;
  // A changed text goes to every page (the user may cancel that); an unchanged one only back
  // where it was lifted, and nowhere when it never left its page.
  const bool lifted = m_lifted;
  m_lifted = false;
  if ((edited || lifted) && !writeToPages(edited)) {
    // Cancelled: every page is as it was, and so the text goes back to what they show.
    QDataStream stream(before);
    // The snapshot begins with the kind, followed by the record's data. The stream version has to
    // be set before the first read, and the kind must be consumed even though it serves just as a
    // check, since read() continues from the position after it.
    stream.setVersion(ZuPDFBasePrivateData::StreamVersion);
    qint32 kind = 0;
    stream >> kind;
    if (!before.isEmpty() && kind == m_kind && m_record->read(stream, true, false))
      m_record->contentChanged();
    changed = false;
    // Comes after the record was restored, so this page receives the old text. The other pages
    // were left alone by the cancelled write.
    writeToPages(false);
  }
  if (changed)
    markDocumentModified();
  if (m_undo) {
    // Either the recording takes over the command or it is deleted here. In both cases the pointer
    // is cleared, so the destructor cannot free it a second time.
    if (changed && ZuPDFEditRecording::isUndoRecordingEnabled())
      ZuPDFEditRecording::push(view, m_undo);
    else
      delete m_undo;
    m_undo = nullptr;
  }
  m_changed = false;
  // The box may be edited again while it lives: the next change is the next undo step.
  if (!m_closing) {
    // The new snapshot holds the record as just written or restored, so the next undo step starts
    // exactly where this one ended. While closing there is no next edit, and none is created.
    m_undo = new ZuPDFDocumentWideTextEditContentUndoRedoCmd(m_kind);
    m_undo->setBefore(m_record);
  }
  // A box closed as it was opened leaves the document as it was: no change to report.
  if (edited)
    reportChange(ZuReportChangeChanged);
  if (edited || lifted)
    view->updateViews(true, false);
}

// Removes the record from the document. Deleting also takes the text off the pages, whereas
// dissolving leaves it there as page content that no longer belongs to a record. Afterwards
// m_record is null, so recordAlive() is false and a later write-back or the destructor leaves the
// pages alone.
void ZuPDFDocumentWideTextEditInteractable::deleteOrDissolve(bool p_dissolve) {
  ZuPDFDocumentView* view = documentView();
  Private::TextDocumentsItem* item = ZuPDFDocumentWideTextUndo::textDocuments(view);
  if (!view || !recordAlive() || !item)
    return;
  if (p_dissolve) {
    // The pages keep the text: this page gets it back from the editor's content.
    storeEditorContent();
    writeToPages(false);
  } else {
    view->applyDocumentWideText(true, true, ZuPDFDocumentWideTextKinds::setOf(m_record->kind),
                                false, -1, -1, false, {}, -1);
  }
  if (ZuPDFTextEditor* editor = takeEditor())
    editor->deleteLater();
  setEditState(2);
  // The local pointer keeps the record reachable after the members are cleared. The change is
  // reported first, while the box still has its record.
  Private::TextDocument* record = m_record;
  reportChange(ZuReportChangeDeleted);
  forgetTextDocument();
  m_record = nullptr;
  delete m_undo;
  m_undo = nullptr;
  // The delete command is built from the record and must therefore come before the record is
  // freed. The pending content command was dropped above, so the removal forms a single undo step.
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(view,
                             new ZuPDFDocumentWideTextEditDeleteUndoRedoCmd(record, p_dissolve));
  // Taking the record out before deleting it keeps the item from holding a pointer to freed
  // memory.
  item->takeTextDocument(record);
  delete record;
  finishRemoval();
}

void ZuPDFDocumentWideTextEditInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                                  QPainter* p_painter,
                                                  bool p_isManagerView) {
  if (p_view && p_painter && interactionState() != 0 && m_record && grips().size() >= 8) {
    // A 70 x 15 point tab standing on the top edge at its left end, with the box's name.
    QPointF origin, xEnd, yEnd;
    boxAxes(&origin, &xEnd, &yEnd);
    // Here y runs down the box's left edge, so subtracting it goes above the box. For an upright
    // box with its top left corner at (50, 750) the tab is (50, 765), (50, 750), (120, 750), (120,
    // 765). A turned box carries its tab along, because both axes come from its handles.
    const QPointF x = unit(xEnd - origin), y = unit(yEnd - origin);
    const QPolygonF tab({origin - y * 15, origin, origin + x * 70, origin - y * 15 + x * 70});
    QPolygonF widget;
    for (const QPointF& point : tab) {
      // mapPoint() receives the page index through a pointer, so each call gets a freshly set
      // variable rather than what an earlier call may have left in it.
      int page = pageIndex();
      widget << p_view->mapPoint(point, S::PdfPage, S::Widget, &page);
    }
    p_painter->save();
    p_painter->setRenderHint(QPainter::Antialiasing);
    p_painter->setPen(Qt::NoPen);
    p_painter->setBrush(QColor(48, 96, 255).lighter(150));
    p_painter->drawPolygon(QPolygonF({widget[0], widget[1], widget[2], widget[3]}));
    p_painter->setPen(Qt::white);
    // The label is drawn in a coordinate system that starts at the tab's first corner and runs
    // along its top edge, so it turns with the box. Combining with the existing transform keeps
    // whatever the painter was already set up with.
    QTransform turn;
    turn.translate(widget[0].x(), widget[0].y());
    turn.rotate(degrees(widget[3] - widget[0]));
    p_painter->setTransform(turn, true);
    p_painter->drawText(QRectF(0, 0, length(widget[3] - widget[0]), length(widget[1] - widget[0])),
                        Qt::AlignCenter, tabLabel());
    p_painter->restore();
    // Dashed guides from the box to the page edges (or the anchor) it is measured from.
    p_painter->save();
    QPen pen(QColor(48, 96, 255));
    pen.setStyle(Qt::DashLine);
    // A cosmetic pen keeps its width whatever scale the painter applies.
    pen.setCosmetic(true);
    p_painter->setPen(pen);
    for (const QLineF& guide : guides()) {
      int page = pageIndex();
      const QPointF a = p_view->mapPoint(guide.p1(), S::PdfPage, S::Widget, &page);
      page = pageIndex();
      const QPointF b = p_view->mapPoint(guide.p2(), S::PdfPage, S::Widget, &page);
      p_painter->drawLine(a, b);
    }
    p_painter->restore();
  }
  ZuPDFBaseTextEditInteractable::paint(p_view, p_painter, p_isManagerView);
}

// Works in displayed coordinates, so top means the top the reader sees, and converts the end
// points back to the page. On a page 800 high a top handle at (300, 770) gives a line to (300,
// 800). Handles 7, 3, 1 and 5 are the middles of the top, bottom, left and right edges.
QList<QLineF> ZuPDFDocumentWideTextEditInteractable::edgeGuides(bool p_top,
                                                                bool p_bottom,
                                                                bool p_left,
                                                                bool p_right) const {
  // From the middle handles straight to the page's edges, in the page as seen.
  QList<QLineF> lines;
  if (grips().size() < 8)
    return lines;
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  const auto line = [this, &lines](int p_handle, const QPointF& p_edgePoint) {
    lines.append(QLineF(grips()[p_handle].position, fromDisplayed(p_edgePoint)));
  };
  const QPointF top = toDisplayed(grips()[7].position), bottom = toDisplayed(grips()[3].position);
  const QPointF left = toDisplayed(grips()[1].position), right = toDisplayed(grips()[5].position);
  if (p_top)
    line(7, QPointF(top.x(), h));
  if (p_bottom)
    line(3, QPointF(bottom.x(), 0));
  if (p_left)
    line(1, QPointF(0, left.y()));
  if (p_right)
    line(5, QPointF(w, right.y()));
  return lines;
}

// ---- header and footer ----

ZuPDFHeaderFooterTextEditInteractable::ZuPDFHeaderFooterTextEditInteractable(
    ZuPDFDocumentView* p_view,
    Private::HeaderFooterTextDocument* p_textDocument,
    int p_pageIndex)
    : ZuPDFDocumentWideTextEditInteractable(p_view, p_textDocument, p_pageIndex),
      m_headerFooter(p_textDocument) {
  rebuildHandles(0, QSizeF());
}

ZuPDFHeaderFooterTextEditInteractable::~ZuPDFHeaderFooterTextEditInteractable() = default;

bool ZuPDFHeaderFooterTextEditInteractable::isHeader() const {
  return m_headerFooter && m_headerFooter->kind == Private::HeaderKind;
}

QList<QLineF> ZuPDFHeaderFooterTextEditInteractable::guides() const {
  return edgeGuides(isHeader(), !isHeader(), true, true);
}

QString ZuPDFHeaderFooterTextEditInteractable::tabLabel() const {
  return isHeader() ? tr("Header") : tr("Footer");
}

void ZuPDFHeaderFooterTextEditInteractable::rebuildHandles(int p_mode, const QSizeF& p_size) {
  // Three handles are live: both sides, and the edge facing the page border the text is measured
  // from, which is 7 for a header and 3 for a footer.
  setHandles(framePoints(placedPolygon(p_mode, p_size)), {1, 5, isHeader() ? 7 : 3}, 0, true);
}

void ZuPDFHeaderFooterTextEditInteractable::configureEditor(ZuPDFTextEditor* p_editor) {
  ZuPDFDocumentWideTextPagePainter::ensureFace(p_editor->document());
  // Clears one bit and leaves the editor's other permissions as they were, unlike the page number
  // box, which replaces the whole set.
  p_editor->setPermissions(p_editor->permissions() & ~0x200);
}

// The height has to be noted before the first move. Later the dragged handle already stands at the
// pointer, so the distance between top and bottom no longer tells the box's height.
void ZuPDFHeaderFooterTextEditInteractable::gripDragStarted(ZuPDFDocumentSingleView*,
                                                            int,
                                                            Qt::KeyboardModifiers) {
  if (grips().size() >= 8)
    m_heightAtHandleStart =
        toDisplayed(grips()[7].position).y() - toDisplayed(grips()[3].position).y();
}

// Rebuilds the rectangle from the dragged handle and puts all eight handles on it. A side handle
// changes the width and stops at the opposite side: with the right edge at 550, dragging the left
// one to 600 leaves it at 550. The top or bottom handle shifts the box at constant height: with
// height 30, a top at 760 puts the bottom at 730.
void ZuPDFHeaderFooterTextEditInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                                          int p_grip,
                                                          const QPointF&,
                                                          const QPointF&,
                                                          Qt::KeyboardModifiers) {
  if (!m_headerFooter || grips().size() < 8)
    return;
  const bool header = isHeader();
  if (p_grip != 1 && p_grip != 5 && p_grip != (header ? 7 : 3)) {
    rebuildHandles(0, QSizeF());
    return;
  }
  double left = toDisplayed(grips()[1].position).x();
  double right = toDisplayed(grips()[5].position).x();
  double top = toDisplayed(grips()[7].position).y();
  double bottom = toDisplayed(grips()[3].position).y();
  const QPointF moved = toDisplayed(grips()[p_grip].position);
  if (p_grip == 1) {
    left = qMin(moved.x(), right);
    top = toDisplayed(grips()[7].position).y();
  } else if (p_grip == 5) {
    right = qMax(moved.x(), left);
  } else if (p_grip == 7) {
    top = moved.y();
    bottom = top - m_heightAtHandleStart;
  } else {
    bottom = moved.y();
    top = bottom + m_heightAtHandleStart;
  }
  // Corners go top left, bottom left, bottom right, top right, the order framePoints() expects.
  // Placing the handles from them also discards the part of the movement that does not count, such
  // as a sideways pull on the top handle.
  const QPolygonF corners({fromDisplayed(QPointF(left, top)), fromDisplayed(QPointF(left, bottom)),
                           fromDisplayed(QPointF(right, bottom)),
                           fromDisplayed(QPointF(right, top))});
  const QPolygonF points = framePoints(corners);
  ZuPDFBoxGrips::placeGrips(&gripList(), points);
}

// Stores distances to the page edges, in the order left, top, right, bottom. On a 600 x 800 page a
// header with handles at x = 50 and x = 550 and its top at y = 770 gets (50, 30, 50, 0). The
// height is not stored here.
void ZuPDFHeaderFooterTextEditInteractable::commitHandles() {
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  const double left = toDisplayed(grips()[1].position).x();
  const double right = w - toDisplayed(grips()[5].position).x();
  if (isHeader())
    m_headerFooter->setMargins(left, h - toDisplayed(grips()[7].position).y(), right, 0);
  else
    m_headerFooter->setMargins(left, 0, right, toDisplayed(grips()[3].position).y());
}

// ---- page numbers ----

ZuPDFAutoPageNrTextEditInteractable::ZuPDFAutoPageNrTextEditInteractable(
    ZuPDFDocumentView* p_view,
    Private::AutoPageNumberingTextDocument* p_textDocument,
    int p_pageIndex)
    : ZuPDFDocumentWideTextEditInteractable(p_view, p_textDocument, p_pageIndex),
      m_pageNumbering(p_textDocument) {
  rebuildHandles(0, QSizeF());
}

ZuPDFAutoPageNrTextEditInteractable::~ZuPDFAutoPageNrTextEditInteractable() = default;

// Shows the edges the anchor measures from: two guides for a corner such as RightTop, one for the
// middle of an edge such as CenterTop.
QList<QLineF> ZuPDFAutoPageNrTextEditInteractable::guides() const {
  const int a = m_pageNumbering ? m_pageNumbering->anchor : 0;
  const bool top = a == Private::LeftTop || a == Private::RightTop || a == Private::CenterTop;
  const bool bottom =
      a == Private::LeftBottom || a == Private::CenterBottom || a == Private::RightBottom;
  const bool left = a == Private::LeftTop || a == Private::LeftCenter || a == Private::LeftBottom;
  const bool right =
      a == Private::RightBottom || a == Private::RightCenter || a == Private::RightTop;
  return edgeGuides(top, bottom, left, right);
}

QString ZuPDFAutoPageNrTextEditInteractable::tabLabel() const {
  return tr("Page nr.");
}

void ZuPDFAutoPageNrTextEditInteractable::rebuildHandles(int p_mode, const QSizeF& p_size) {
  setHandles(framePoints(placedPolygon(p_mode, p_size)), {0}, 1, true);
}

void ZuPDFAutoPageNrTextEditInteractable::configureEditor(ZuPDFTextEditor* p_editor) {
  // Its text is always the page number: formats only, for the whole text.
  ZuPDFDocumentWideTextPagePainter::ensureFace(p_editor->document());
  p_editor->setSizeMode(1);
  p_editor->setPermissions(0x4FB);
  p_editor->setApplyToWholeDocument(true);
}

void ZuPDFAutoPageNrTextEditInteractable::gripDragStarted(ZuPDFDocumentSingleView*,
                                                          int,
                                                          Qt::KeyboardModifiers) {
  if (grips().size() < 8)
    return;
  const QPointF a = toDisplayed(grips()[0].position), b = toDisplayed(grips()[4].position);
  // Taken from two opposite corners in the page as seen, so on a page with a quarter turn width
  // and height already mean what the reader sees.
  m_sizeAtHandleStart = QSizeF(std::abs(b.x() - a.x()), std::abs(a.y() - b.y()));
}

// Handle 0 moves the box without resizing it. The record stays untouched until the drag ends, so
// placedPolygon() still gives the starting place. An anchor in the middle of an edge holds the
// coordinate along that edge at its start: CenterTop moves up and down, LeftCenter sideways.
void ZuPDFAutoPageNrTextEditInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                                        int p_grip,
                                                        const QPointF&,
                                                        const QPointF&,
                                                        Qt::KeyboardModifiers) {
  if (!m_pageNumbering || grips().size() < 8 || p_grip != 0) {
    rebuildHandles(0, QSizeF());
    return;
  }
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  const QPolygonF placed = placedPolygon(0, QSizeF());
  const QPointF start = placed.isEmpty() ? QPointF() : toDisplayed(placed[0]);
  const QPointF pointer = toDisplayed(grips()[0].position);
  const int anchor = m_pageNumbering->anchor;
  double x =
      anchor == Private::CenterBottom || anchor == Private::CenterTop ? start.x() : pointer.x();
  double y =
      anchor == Private::LeftCenter || anchor == Private::RightCenter ? start.y() : pointer.y();
  const double bw = m_sizeAtHandleStart.width(), bh = m_sizeAtHandleStart.height();
  // The box stays on the page.
  x = qBound(0.0, x, qMax(0.0, w - bw));
  y = qBound(qMin(bh, h), y, h);
  const QPolygonF corners({fromDisplayed(QPointF(x, y)), fromDisplayed(QPointF(x, y - bh)),
                           fromDisplayed(QPointF(x + bw, y - bh)),
                           fromDisplayed(QPointF(x + bw, y))});
  const QPolygonF points = framePoints(corners);
  ZuPDFBoxGrips::placeGrips(&gripList(), points);
}

// Measures the margins from the edges the anchor names. With a 600 x 800 page, top left (540, 780)
// and bottom right (580, 760), RightTop gives x = 600 - 580 = 20 and y = 800 - 780 = 20. A
// direction in which the anchor is centred keeps margin 0, matching the drag that does not move
// that way. Negative distances become 0.
void ZuPDFAutoPageNrTextEditInteractable::commitHandles() {
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  const QPointF topLeft = toDisplayed(grips()[0].position);
  const QPointF bottomRight = toDisplayed(grips()[4].position);
  // In the page as seen, y downwards.
  const double y0 = h - topLeft.y(), y4 = h - bottomRight.y();
  double x = 0, y = 0;
  switch (m_pageNumbering->anchor) {
    case Private::LeftTop:
    case Private::LeftCenter:
    case Private::LeftBottom:
      x = qMax(0.0, topLeft.x());
      break;
    case Private::RightBottom:
    case Private::RightCenter:
    case Private::RightTop:
      x = qMax(0.0, w - bottomRight.x());
      break;
    default:
      break;
  }
  switch (m_pageNumbering->anchor) {
    case Private::LeftTop:
    case Private::RightTop:
    case Private::CenterTop:
      y = qMax(0.0, y0);
      break;
    case Private::LeftBottom:
    case Private::CenterBottom:
    case Private::RightBottom:
      y = qMax(0.0, h - y4);
      break;
    default:
      break;
  }
  m_pageNumbering->setMargins(x, y);
}

void ZuPDFAutoPageNrTextEditInteractable::onRequestAddContextMenuOptionsExtraActions(
    QMenu* p_optionsMenu) {
  ZuPDFDocumentWideTextEditInteractable::onRequestAddContextMenuOptionsExtraActions(p_optionsMenu);
  if (!p_optionsMenu || !m_pageNumbering)
    return;
  addChoiceMenu(p_optionsMenu, tr("Number format"),
                {{Private::ArabicNumerals, tr("Arabic numerals")},
                 {Private::RomanNumerals, tr("Roman numerals")}},
                m_pageNumbering->numberFormat, this, [this](int p_value) {
                  // Choosing the entry that already holds changes nothing and must not mark the
                  // document modified.
                  if (m_pageNumbering && m_pageNumbering->numberFormat != p_value) {
                    m_pageNumbering->setNumberFormat(p_value);
                    changedByHandles();
                  }
                });
  addChoiceMenu(p_optionsMenu, tr("Anchoring"), anchorChoices(false), m_pageNumbering->anchor, this,
                [this](int p_value) {
                  if (m_pageNumbering && m_pageNumbering->anchor != p_value) {
                    m_pageNumbering->setAnchor(p_value);
                    changedByHandles();
                  }
                });
}

// A menu choice may have changed the number format or the anchor, so besides the handles the text
// in the editor is applied again. The base version does the handles alone.
void ZuPDFAutoPageNrTextEditInteractable::onContextMenuClosed() {
  if (!record() || editState() != 1)
    return;
  rebuildHandles(0, QSizeF());
  reapplyPlacedText();
}

// ---- watermark ----

ZuPDFWatermarkTextEditInteractable::ZuPDFWatermarkTextEditInteractable(
    ZuPDFDocumentView* p_view,
    Private::WatermarkTextDocument* p_textDocument,
    int p_pageIndex)
    : ZuPDFDocumentWideTextEditInteractable(p_view, p_textDocument, p_pageIndex),
      m_watermark(p_textDocument) {
  rebuildHandles(0, QSizeF());
  // Restarted by every opacity change, so a run of quick changes leads to one image write, 500
  // milliseconds after the last of them.
  m_imageTimer.setSingleShot(true);
  m_imageTimer.setInterval(500);
  connect(&m_imageTimer, &QTimer::timeout, this,
          &ZuPDFWatermarkTextEditInteractable::onDelayedUpdateBGImageOpacityTimerTimeout);
}

ZuPDFWatermarkTextEditInteractable::~ZuPDFWatermarkTextEditInteractable() {
  if (m_imageTimer.isActive()) {
    m_imageTimer.stop();
    writeBackgroundImage();
  }
}

// One guide, from the box's centre to its anchor point, because the position is stored as exactly
// that offset. The first four handles are the corners, so their mean is the centre at any
// rotation.
QList<QLineF> ZuPDFWatermarkTextEditInteractable::guides() const {
  if (!m_watermark || grips().size() < 8)
    return {};
  const QPointF centre =
      (grips()[0].position + grips()[1].position + grips()[2].position + grips()[3].position) / 4;
  return {QLineF(centre, fromDisplayed(anchorPoint(m_watermark->anchor, true)))};
}

void ZuPDFWatermarkTextEditInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                               QPainter* p_painter,
                                               bool p_isManagerView) {
  // The image is written once when the box is first shown as current.
  if (interactionState() != 0 && !m_imageWritten && m_watermark &&
      !m_watermark->imagePath.isEmpty())
    writeBackgroundImage();
  ZuPDFDocumentWideTextEditInteractable::paint(p_view, p_painter, p_isManagerView);
}

QString ZuPDFWatermarkTextEditInteractable::tabLabel() const {
  return tr("Watermark");
}

void ZuPDFWatermarkTextEditInteractable::rebuildHandles(int p_mode, const QSizeF& p_size) {
  // Handle 0 moves, 2 sizes and 5 turns the box. Unlike the other kinds, a watermark's handles are
  // not kept inside the page.
  setHandles(watermarkPoints(placedPolygon(p_mode, p_size)), {0, 2, 5}, 1, false);
}

void ZuPDFWatermarkTextEditInteractable::configureEditor(ZuPDFTextEditor* p_editor) {
  ZuPDFDocumentWideTextPagePainter::ensureFace(p_editor->document());
  p_editor->setApplyToWholeDocument(true);
}

void ZuPDFWatermarkTextEditInteractable::gripDragStarted(ZuPDFDocumentSingleView*,
                                                         int,
                                                         Qt::KeyboardModifiers) {
  const QPolygonF corners = placedPolygon(0, QSizeF());
  if (corners.size() >= 4)
    m_centreAtHandleStart = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
}

void ZuPDFWatermarkTextEditInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                                       int p_grip,
                                                       const QPointF&,
                                                       const QPointF&,
                                                       Qt::KeyboardModifiers p_modifiers) {
  // Each move starts from the box as stored, not from the handles the previous move placed, so
  // rounding and constraints do not add up during a drag. Just the dragged handle's current
  // position is taken from the handle list.
  const QPolygonF q = placedPolygon(0, QSizeF());
  if (!m_watermark || grips().size() < 8 || q.size() < 4)
    return;
  if (p_grip != 0 && p_grip != 2 && p_grip != 5) {
    rebuildHandles(0, QSizeF());
    return;
  }
  // Sizing keeps the centre the box had when the drag began.
  ZuPDFBoxGrips::Frame f;
  ZuPDFBoxGrips::draggedFrame(q, p_grip, grips()[p_grip].position, q[0], p_modifiers,
                              p_grip == 2 ? &m_centreAtHandleStart : nullptr, &f);
  const QPointF bottomLeft = f.origin + f.down * f.height;
  const QPolygonF corners(
      {f.origin, bottomLeft, bottomLeft + f.right * f.width, f.origin + f.right * f.width});
  const QPolygonF points = watermarkPoints(corners);
  ZuPDFBoxGrips::placeGrips(&gripList(), points);
}

// Stores the dragged box as an offset of its centre from the anchor, a size and an angle. On a 600
// x 800 page with the anchor in the centre, a box centred on (300, 500) gets position (0, 100).
void ZuPDFWatermarkTextEditInteractable::commitHandles() {
  double w = 0, h = 0;
  int rotation = 0;
  displayedSize(&w, &h, &rotation);
  const QPointF g0 = grips()[0].position, g1 = grips()[1].position, g2 = grips()[2].position,
                g3 = grips()[3].position;
  const QPointF centre = toDisplayed((g0 + g1 + g2 + g3) / 4);
  m_watermark->setPosition(centre - anchorPoint(m_watermark->anchor, true));
  m_watermark->setFrameSize(QSizeF(length(g3 - g0), length(g1 - g0)));
  // The handles are in page coordinates while the stored angle refers to the page as seen. With
  // page rotation 1, a top edge that looks level runs along (0, 1), which is 90 degrees, and 90 -
  // 90 stores 0.
  m_watermark->setRotation(degrees(g3 - g0) - rotation * 90);
  // Comes last, since the image is placed by the position, size and rotation just stored.
  writeBackgroundImage();
}

// Puts the image on the box's own page at the watermark's current placement, and does nothing
// without an image path or page. The engine lock spans reading the page and writing to it.
void ZuPDFWatermarkTextEditInteractable::writeBackgroundImage() {
  if (!m_watermark || m_watermark->imagePath.isEmpty())
    return;
  const ZuEngineLock lock;
  const QSharedPointer<ZuPDFPage> thePage = page();
  if (!thePage)
    return;
  const QRectF box = thePage->box();
  const ZuTextPlacement placement = m_watermark->placement(pageIndex(), box.width(), box.height(),
                                                           thePage->rotation(), 0, QSizeF());
  ZuPDFTextDocumentWriter writer;
  writer.writeImage(thePage.data(), Private::WatermarkKind, m_watermark->imagePath,
                    m_watermark->opacity, m_watermark->imageSize, placement.position,
                    placement.rotation, placement.size,
                    m_watermark->arrangement == Private::BehindContent, nullptr, true);
  m_imageWritten = true;
}

void ZuPDFWatermarkTextEditInteractable::setTextOpacity(double p_opacity) {
  ZuPDFDocumentWideTextEditInteractable::setTextOpacity(p_opacity);
  // The tolerance ignores differences that are mere floating point noise, so setting the same
  // opacity again starts no image write.
  if (m_watermark && std::abs(m_watermark->opacity - p_opacity) > 1e-9) {
    m_watermark->setOpacity(p_opacity);
    m_imageTimer.start();
  }
}

void ZuPDFWatermarkTextEditInteractable::onDelayedUpdateBGImageOpacityTimerTimeout() {
  writeBackgroundImage();
  if (ZuPDFDocumentView* view = documentView())
    view->updateViews(true, true);
}

void ZuPDFWatermarkTextEditInteractable::onTextEditorSizeChanged(QSizeF p_newSize) {
  // The frame size goes into the record first, because the base call lays out the handles from the
  // record's placement.
  if (m_watermark && editState() == 1)
    m_watermark->setFrameSize(p_newSize);
  ZuPDFDocumentWideTextEditInteractable::onTextEditorSizeChanged(p_newSize);
}

// Stores how much room the text takes without calling the base version, which would lay the
// handles around the text. A watermark's handles follow its frame size instead.
void ZuPDFWatermarkTextEditInteractable::onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize) {
  if (m_watermark && editState() == 1) {
    m_watermark->setContentSize(p_occupiedSize);
    markModifiedByEditor();
  }
}

void ZuPDFWatermarkTextEditInteractable::onRequestAddContextMenuOptionsExtraActions(
    QMenu* p_optionsMenu) {
  ZuPDFDocumentWideTextEditInteractable::onRequestAddContextMenuOptionsExtraActions(p_optionsMenu);
  if (!p_optionsMenu || !m_watermark)
    return;
  addChoiceMenu(p_optionsMenu, tr("Arrangement"),
                {{Private::InFrontOfContent, tr("In front of the page content")},
                 {Private::BehindContent, tr("Behind page content")}},
                m_watermark->arrangement, this, [this](int p_value) {
                  if (m_watermark && m_watermark->arrangement != p_value) {
                    m_watermark->setArrangement(p_value);
                    changedByHandles();
                  }
                });
  addChoiceMenu(p_optionsMenu, tr("Anchoring"), anchorChoices(true), m_watermark->anchor, this,
                [this](int p_value) {
                  // Leaving early also protects the position, which would otherwise be recomputed
                  // for an anchor that did not change.
                  if (!m_watermark || m_watermark->anchor == p_value)
                    return;
                  // The watermark stays where it is on the page.
                  m_watermark->setPosition(m_watermark->position +
                                           anchorPoint(m_watermark->anchor, true) -
                                           anchorPoint(p_value, true));
                  // Set after the position, whose formula still needs the old anchor. On a 600 x
                  // 800 page, position (0, 100) from the centre (300, 400) becomes (300, -300)
                  // from LeftTop at (0, 800); both put the watermark's centre at (300, 500).
                  m_watermark->setAnchor(p_value);
                  changedByHandles();
                });
}
