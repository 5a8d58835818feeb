/*
 * Turns mouse and key input into a text selection in the document and, for types other than plain
 * selecting, acts on that selection when the mouse is released. A gesture is held as two ends,
 * m_anchor and m_focus, from which applySelection() clears and rebuilds the document's selection.
 * Plain selecting adds a blinking caret, movement by keys and a toolbar whose actions also run
 * through applyToSelection(). The actions read the selection from the document, so
 * resetSelection() has to come after them. Blackening, reconstruction and headline marking make a
 * dry run before they change anything.
 */
#include "interaction/zupdftextselecttool.h"

#include <QAction>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undocmds/zupdfannotationcreateundoredocmds.h"
#include "commands/undocmds/zupdfheadlinemarkundoredocmd.h"
#include "commands/undocmds/zupdftextblackenundoredocmd.h"
#include "interaction/zupdftextreconstructundoredocmd.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdftextblackener.h"
#include "model/zupdftextreconstructresult.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zucolorpickmenu.h"
#include "widgets/kit/zumessagebox.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

using T = ZuTextSelectType;

// Text positions are doubles counted in characters. Added to the index of a page's last character,
// this gives the position at the end of the page's text, as in charCount() - 1 + kLastSide.
constexpr double kLastSide = ZuPDFPageText::RightSide;

// The tools of the text-select kind by their type, the markups also with a comment opened on
// them: the one table between the tool ids (stored in settings) and the types.
struct SelectToolKind {
  int toolId;
  ZuTextSelectType type;
  bool withComment;
};

// Each pair of type and comment flag occurs once, as does each tool id, so the lookups in both
// directions find one row at most. A new tool of this kind needs a row here, or create() returns
// nullptr for its id.
constexpr SelectToolKind kSelectToolKinds[] = {
    {ZuPDFToolId::TextSelect, T::Select, false},
    {ZuPDFToolId::Highlight, T::Highlight, false},
    {ZuPDFToolId::HighlightAndComment, T::Highlight, true},
    {ZuPDFToolId::Underline, T::Underline, false},
    {ZuPDFToolId::UnderlineAndComment, T::Underline, true},
    {ZuPDFToolId::Squiggly, T::Squiggly, false},
    {ZuPDFToolId::SquigglyAndComment, T::Squiggly, true},
    {ZuPDFToolId::StrikeOut, T::StrikeOut, false},
    {ZuPDFToolId::StrikeOutAndComment, T::StrikeOut, true},
    {ZuPDFToolId::TextLink, T::Link, false},
    {ZuPDFToolId::BlackenText, T::Blacken, false},
    {ZuPDFToolId::ReconstructText, T::Reconstruct, false},
    {ZuPDFToolId::MarkHeadline, T::MarkHeadline, false},
    {ZuPDFToolId::EraseHeadline, T::EraseHeadline, false},
};

}  // namespace

// For a type that cannot carry a comment the flag is dropped before the search, so the plain row
// is found instead of None.
int ZuPDFTextSelectTool::toolIdFor(ZuTextSelectType p_type, bool p_withComment) {
  const bool withComment = p_withComment && ZuTextSelectTypes::carriesComment(p_type);
  for (const SelectToolKind& kind : kSelectToolKinds) {
    if (kind.type == p_type && kind.withComment == withComment)
      return kind.toolId;
  }
  return ZuPDFToolId::None;
}

ZuPDFTextSelectTool* ZuPDFTextSelectTool::create(int p_toolId, ZuPDFDocumentView* p_view) {
  for (const SelectToolKind& kind : kSelectToolKinds) {
    if (kind.toolId == p_toolId)
      return new ZuPDFTextSelectTool(p_view, kind.type, kind.withComment);
  }
  return nullptr;
}

// The base class gets its id from the parameters, as the members are not yet set at that point.
// The comment flag is filtered as in toolIdFor(), so id and m_withComment agree. Headline marking
// alone selects whole objects and does not change pages while a drag scrolls; applySelection()
// also cuts its flowing selection to one page.
ZuPDFTextSelectTool::ZuPDFTextSelectTool(ZuPDFDocumentView* p_view,
                                         ZuTextSelectType p_type,
                                         bool p_withComment)
    : ZuPDFTool(toolIdFor(p_type, p_withComment), p_view),
      m_type(p_type),
      m_withComment(p_withComment && ZuTextSelectTypes::carriesComment(p_type)),
      m_wholeObjects(p_type == T::MarkHeadline),
      m_pageChangeWhileScrolling(p_type != T::MarkHeadline) {
  // The caret is on for half a second and off for half a second. The timer itself runs only
  // between activated() and deactivated().
  m_blinkTimer.setInterval(500);
  m_blinkTimer.setSingleShot(false);
  connect(&m_blinkTimer, &QTimer::timeout, this, &ZuPDFTextSelectTool::onBlinkTimerTimeout);
  if (m_type == T::Select && p_view) {
    ZuCommandManager* manager = p_view->commandManager();
    // The texts are only marked for translation in the table; the translation is looked up by tr()
    // when the actions are created.
    const struct {
      const char* text;
      int id;
      QKeySequence keys;
    } entries[] = {
        {QT_TR_NOOP("Select all"), ZuCommandIds::SelectAllText,
         QKeySequence(QKeySequence::SelectAll)},
        {QT_TR_NOOP("Deselect all"), ZuCommandIds::DeselectAllText, QKeySequence(tr("Ctrl+D"))},
        {QT_TR_NOOP("Copy"), ZuCommandIds::CopySelectedTextToClipboard,
         QKeySequence(QKeySequence::Copy)},
    };
    for (const auto& entry : entries) {
      ZuCommandAction* action = manager->createCommandAction(entry.id, QIcon(), tr(entry.text));
      if (!action)
        continue;
      action->setParent(this);
      action->setShortcut(entry.keys);
      // With this context a shortcut works only while the widget that holds the action has the
      // focus, so Ctrl+D or Copy elsewhere in the window is left alone.
      action->setShortcutContext(Qt::WidgetShortcut);
      actions().append(action);
    }
  }
}

ZuPDFTextSelectTool::~ZuPDFTextSelectTool() = default;

ZuPDFDocument* ZuPDFTextSelectTool::document() const {
  return documentView() ? documentView()->pdfDocument() : nullptr;
}

// Returns the text together with a shared pointer to its page. Without p_load only a page and a
// text that are already there are used, which suits updateToolbar(), as it runs on mere mouse
// moves. A missing document, a negative index or a page without text gives a holder that tests as
// false, which callers check before use.
ZuPDFTextSelectTool::HeldText ZuPDFTextSelectTool::pageTextOf(int p_pageIndex, bool p_load) const {
  HeldText held;
  ZuPDFDocument* doc = document();
  if (!doc || p_pageIndex < 0)
    return held;
  // The page text lives as long as its page: the caller holds the page while it works on
  // the text; the document keeps the selection when the page goes.
  held.page = doc->page(p_pageIndex, p_load);
  if (held.page)
    held.text = p_load ? held.page->pageText() : held.page->existingPageText();
  return held;
}

// Records one point in three spaces, each for its own use: the widget position measures how far
// the mouse moved, the layout position spans rectangles over several pages, and the page position
// finds text and lets paint() follow scrolling. The nearest page is taken, so a point in the gap
// between pages still gets one. The text position is left for the caller to fill in.
ZuPDFTextSelectTool::SelectionEnd ZuPDFTextSelectTool::endAt(ZuPDFDocumentSingleView* p_view,
                                                             const QPointF& p_widgetPoint) const {
  SelectionEnd end;
  end.overText = m_overText;
  end.overSelection = m_overSelection;
  end.widgetPos = p_widgetPoint;
  end.layoutPos = p_view->mapPoint(p_widgetPoint, S::Widget, S::LayoutPx);
  int page = p_view->nearestPageIndexAt(p_widgetPoint);
  end.pageIndex = page;
  if (page >= 0)
    end.pagePos = p_view->mapPoint(p_widgetPoint, S::Widget, S::PdfPage, &page);
  return end;
}

// ---- Cursor ----

void ZuPDFTextSelectTool::applyCursor(ZuPDFDocumentSingleView* p_view) {
  if (!p_view)
    return;
  // During a drag the gesture decides the shape, not what lies under the mouse, so the cursor does
  // not flicker when a rectangle passes over text.
  Qt::CursorShape shape = m_overText ? Qt::IBeamCursor : Qt::ArrowCursor;
  if (m_dragging)
    shape = m_gesture == Gesture::Rectangle ? Qt::CrossCursor : Qt::IBeamCursor;
  p_view->setRequiredCursor(1, ZuCursor::shaped(shape));
}

void ZuPDFTextSelectTool::updateCursor(ZuPDFDocumentSingleView* p_view,
                                       const QPointF& p_widgetPoint) {
  if (!p_view)
    return;
  int page = p_view->pageIndexAt(p_widgetPoint);
  bool overText = false;
  bool overSelection = false;
  if (page >= 0) {
    const QPointF point = p_view->mapPoint(p_widgetPoint, S::Widget, S::PdfPage, &page);
    ZuPDFDocument* doc = document();
    // The page is held for as long as its text is being asked, since the text goes with the page.
    const QSharedPointer<ZuPDFPage> held = doc ? doc->page(page, true) : nullptr;
    if (ZuPDFPageText* text = held ? held->pageText() : nullptr) {
      overText = text->isPointOnText(point);
      overSelection = text->isPointInSelection(point);
    }
  }
  const bool changed = overText != m_overText || overSelection != m_overSelection;
  m_overText = overText;
  m_overSelection = overSelection;
  // Setting the cursor is skipped while nothing has changed. Clearing m_cursorApplied forces it
  // once, which mouse release and double click do because the end of a drag can change the shape
  // even with the same flags.
  if (changed || !m_cursorApplied) {
    m_cursorApplied = true;
    applyCursor(p_view);
  }
}

// ---- Lifecycle ----

void ZuPDFTextSelectTool::clearState() {
  // Resets only the tool's own state. The selection kept by the document is cleared by
  // resetSelection(), so callers run both.
  m_overText = m_overSelection = m_dragging = m_acted = false;
  m_gesture = Gesture::Flow;
  m_anchor = m_focus = SelectionEnd();
  m_caretShown = m_blinkOff = false;
  m_caretPage = -1;
  m_caretPos = -1;
  m_caretLine = QLineF();
  m_cursorApplied = false;
}

void ZuPDFTextSelectTool::activated() {
  resetSelection();
  clearState();
  m_blinkTimer.start();
  applyCursor(singleView());
}

void ZuPDFTextSelectTool::deactivated() {
  resetSelection();
  clearState();
  m_blinkTimer.stop();
}

void ZuPDFTextSelectTool::singleViewChanged(ZuPDFDocumentSingleView*,
                                            ZuPDFDocumentSingleView* p_new) {
  // An inactive tool has no selection of its own to drop here. For an active one the ends hold
  // widget and layout positions of the former view, so they are not carried over to the new one.
  if (!isActive())
    return;
  resetSelection();
  clearState();
  if (p_new)
    applyCursor(p_new);
}

void ZuPDFTextSelectTool::enter(ZuPDFDocumentSingleView* p_view, QEvent*) {
  applyCursor(p_view);
}

void ZuPDFTextSelectTool::viewChanged(ZuPDFDocumentSingleView* p_view, ZuPDFViewChangeCauses) {
  // There is no mouse position here, so updateToolbar() stays with the page number the view keeps
  // for its toolbar and computes the anchor again.
  updateToolbar(p_view, false, QPointF());
}

void ZuPDFTextSelectTool::onBlinkTimerTimeout() {
  if (m_type != T::Select)
    return;
  // The phase goes on changing while no caret is shown, but the view is repainted only when there
  // is a caret to draw. keyPress() sets the phase back to visible, so the caret does not vanish
  // just as it moves.
  m_blinkOff = !m_blinkOff;
  if (isActive() && singleView() && m_caretShown)
    singleView()->updateView(false, false);
}

// ---- Mouse ----

void ZuPDFTextSelectTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  // Refreshes m_overText for the exact press position, on which the choice of gesture below
  // depends: a press on text starts a flowing selection, a press elsewhere a rectangle.
  updateCursor(p_view, p_event->localPos());
  m_dragging = true;
  m_acted = false;
  m_gesture = m_overText ? Gesture::Flow : Gesture::Rectangle;
  m_anchor = endAt(p_view, p_event->localPos());
  // endAt() has taken the nearest page; the page really under the mouse takes precedence, and the
  // nearest one is only the fallback.
  m_anchor.pageIndex = p_view->pageIndexAt(p_event->localPos());
  if (m_anchor.pageIndex < 0)
    m_anchor.pageIndex = p_view->nearestPageIndexAt(p_event->localPos());
  m_anchor.textPos = -1;
  if (m_gesture == Gesture::Flow) {
    HeldText text = pageTextOf(m_anchor.pageIndex, true);
    m_anchor.textPos = text ? text->positionAt(m_anchor.pagePos, true, true, nullptr) : -1;
    // A flowing selection cannot start without a text position. Ending the drag here makes the
    // following moves and the release return early.
    if (m_anchor.textPos < 0)
      m_dragging = false;
  }
  // With both ends equal the range is empty: two ends at position 5 give a first character of 5
  // and a last of 4. The call thereby drops the former selection and, for plain selecting, puts
  // the caret at the click.
  m_focus = m_anchor;
  applySelection(p_view, true);
  applyCursor(p_view);
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFTextSelectTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView())
    return;
  if (p_event->buttons() == Qt::NoButton) {
    updateCursor(p_view, p_event->localPos());
    updateToolbar(p_view, true, p_event->localPos());
    return;
  }
  if (!(p_event->buttons() & Qt::LeftButton) || !m_dragging)
    return;
  // Tells a real drag from a simple click. Blackening and reconstruction do nothing unless this is
  // set.
  m_acted = true;
  const QPointF point = p_event->localPos();
  const QRectF area(QPointF(0, 0), QSizeF(p_view->size()));
  if (!area.contains(point)) {
    // The step is twice the larger movement since the last event. In a view 600 high, going from
    // (300, 580) to (310, 615) gives a delta of (10, 35) and g = 70, so the view scrolls by (0,
    // 70). Beyond a corner, outside in both directions, neither branch applies and nothing
    // scrolls.
    const QPointF delta = point - m_focus.widgetPos;
    const double g = 2 * std::max(std::fabs(delta.x()), std::fabs(delta.y()));
    QPointF scroll;
    if (point.x() >= area.left() && point.x() <= area.right())
      scroll = QPointF(0, point.y() > area.bottom() ? g : -g);
    else if (point.y() >= area.top() && point.y() <= area.bottom())
      scroll = QPointF(point.x() > area.right() ? g : -g, 0);
    if (!scroll.isNull()) {
      p_view->scrollBy(scroll, m_pageChangeWhileScrolling);
      p_view->updateActualPageNr();
    }
  }
  // endAt() builds a new end, so the last text position is saved and put back. Where the mouse is
  // between lines on the anchor's page, the selection then stays at the last position found
  // instead of collapsing. The two flags are those of the press, not of the current point.
  const double oldPos = m_focus.textPos;
  const bool overText = m_anchor.overText;
  const bool overSelection = m_anchor.overSelection;
  m_focus = endAt(p_view, point);
  m_focus.overText = overText;
  m_focus.overSelection = overSelection;
  m_focus.textPos = oldPos;
  if (m_gesture == Gesture::Flow) {
    HeldText text = pageTextOf(m_focus.pageIndex, true);
    const double position = text ? text->positionAt(m_focus.pagePos, true, true, nullptr) : -1;
    // Example for the last branch: with the anchor on page 2, a point between lines on page 4
    // gives position 0 there, and one on page 1 with 120 characters gives 119 + kLastSide, the end
    // of that page.
    if (position >= 0)
      m_focus.textPos = position;
    else if (m_focus.pageIndex != m_anchor.pageIndex && oldPos >= 0 && text) {
      // Between the lines of another page: the nearer end of that page's text.
      m_focus.textPos =
          m_focus.pageIndex > m_anchor.pageIndex ? 0 : text->charCount() - 1 + kLastSide;
    }
  }
  applySelection(p_view, true);
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFTextSelectTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_dragging)
    return;
  // Cleared before the cursor is updated, so that the shape is chosen for hovering again and no
  // longer for the gesture.
  m_dragging = false;
  m_cursorApplied = false;
  updateCursor(p_view, p_event->localPos());
  applyCursor(p_view);
  // The action has to run before m_acted is cleared below, because blackening and reconstruction
  // check it.
  if (m_type != T::Select)
    applyToSelection(false, m_type);
  m_acted = false;
  updateToolbar(p_view, true, p_event->localPos());
  p_view->updateView(m_type != T::Select, false);
  p_event->accept();
}

void ZuPDFTextSelectTool::mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  int page = p_view->pageIndexAt(p_event->localPos());
  if (page < 0)
    return;
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page);
  HeldText text = pageTextOf(page, true);
  if (!text)
    return;
  // The word is looked up before any state changes, so a double click that hits no word leaves the
  // selection as it is.
  const double position = text->positionAt(point, false, false, nullptr);
  double start = 0, end = 0;
  if (position < 0 || !text->wordAt(position, &start, &end))
    return;
  m_gesture = Gesture::Flow;
  // Fresh ends without layout positions are enough, since a flowing selection uses only the page
  // index and the text position.
  m_anchor = SelectionEnd();
  m_anchor.pageIndex = page;
  m_anchor.textPos = start;
  m_focus = SelectionEnd();
  m_focus.pageIndex = page;
  m_focus.textPos = end;
  applySelection(p_view, true);
  // The release that follows a double click finds no drag and returns, so the action below is not
  // applied a second time.
  m_dragging = false;
  m_cursorApplied = false;
  updateCursor(p_view, p_event->localPos());
  applyCursor(p_view);
  // Choosing a word counts as acting, although the mouse was not dragged; without this, blackening
  // and reconstruction would refuse the word.
  m_acted = true;
  if (m_type != T::Select)
    applyToSelection(false, m_type);
  m_acted = false;
  updateToolbar(p_view, true, p_event->localPos());
  p_view->updateView(m_type != T::Select, false);
  p_event->accept();
}

// ---- Keys ----

void ZuPDFTextSelectTool::keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  // Keys need a caret position to start from, and the caret is set only for plain selecting. It
  // may be hidden: after a drag m_caretPos still marks the end from which Shift extends the
  // selection.
  if (p_view != singleView() || m_type != T::Select || m_dragging || m_caretPage < 0 ||
      m_caretPos < 0)
    return;
  ZuPDFDocument* doc = document();
  HeldText text = pageTextOf(m_caretPage, true);
  if (!doc || !text)
    return;
  const bool ctrl = p_event->modifiers() & Qt::ControlModifier;
  const bool shift = p_event->modifiers() & Qt::ShiftModifier;
  bool edge = false;
  double position = -1;
  switch (p_event->key()) {
    case Qt::Key_Right:
      position = ctrl ? text->nextWordPosition(m_caretPos, &edge)
                      : text->nextCharPosition(m_caretPos, &edge);
      break;
    case Qt::Key_Left:
      position = ctrl ? text->previousWordPosition(m_caretPos, &edge)
                      : text->previousCharPosition(m_caretPos, &edge);
      break;
    case Qt::Key_Down:
      position = text->nextLinePosition(m_caretPos, &edge);
      break;
    case Qt::Key_Up:
      position = text->previousLinePosition(m_caretPos, &edge);
      break;
    default:
      return;
  }
  // From here on the key counts as handled, even if the caret is already at the first or last text
  // of the document and cannot move.
  p_event->accept();
  const bool forward = p_event->key() == Qt::Key_Right || p_event->key() == Qt::Key_Down;
  int page = m_caretPage;
  // A negative position with edge set means that the page's text ends in this direction, so the
  // caret moves to the next or previous page that has text. Without edge the key has no effect.
  if (position < 0) {
    if (!edge)
      return;
    const int other =
        forward ? doc->nextPageWithText(m_caretPage) : doc->previousPageWithText(m_caretPage);
    if (other < 0)
      return;
    page = other;
    // Going back, the caret lands just short of the character count: for 120 characters 119.99999,
    // which is still within the last character but rounds to 120, the end of the text.
    position = forward ? 0 : doc->pageTextCharCount(other) - 0.00001;
  }
  if (shift) {
    // Shift starts a new range at the present caret if nothing is selected yet, or if the
    // selection was a rectangle, which has no text position to extend from. Otherwise the anchor
    // stays, so repeated keys grow or shrink the same range. This must happen before the caret is
    // moved below.
    if (m_caretShown || m_gesture == Gesture::Rectangle) {
      m_gesture = Gesture::Flow;
      m_anchor = SelectionEnd();
      m_anchor.pageIndex = m_caretPage;
      m_anchor.textPos = m_caretPos;
      m_focus = m_anchor;
    }
  } else {
    // Moving without Shift gives up the selection. The ends are left as they are; as the caret is
    // shown afterwards, the next Shift step sets them anew.
    clearAllSelections();
    updateCommands(false);
  }
  m_caretPage = page;
  m_caretPos = position;
  m_caretShown = true;
  m_blinkOff = false;
  updateCaretLine();
  if (shift) {
    m_focus.pageIndex = m_caretPage;
    m_focus.textPos = m_caretPos;
    // Positions are compared rounded, as applySelection() rounds them too: 4.6 and 5.2 both become
    // 5, so no character lies between them and the caret is shown instead of a selection.
    m_caretShown = m_anchor.pageIndex == m_focus.pageIndex && m_anchor.textPos >= 0 &&
                   m_focus.textPos >= 0 && qRound(m_anchor.textPos) == qRound(m_focus.textPos);
    // The caret has just been placed by the key, so applySelection() must not derive it again from
    // the ends.
    applySelection(p_view, false);
  }
  // The page is changed before the caret is scrolled into view, so that the second step works on
  // the page that holds the caret.
  if (!p_view->isFloatingViewMode() && p_view->actualPageNr() != m_caretPage)
    p_view->goToPage(2, m_caretPage, false, true, false);
  if (!m_caretLine.isNull()) {
    int caretPage = m_caretPage;
    const QPointF a = p_view->mapPoint(m_caretLine.p1(), S::PdfPage, S::LayoutPx, &caretPage);
    const QPointF b = p_view->mapPoint(m_caretLine.p2(), S::PdfPage, S::LayoutPx, &caretPage);
    // An upright caret line makes a rectangle of zero width; the margin of 2 gives it an area and
    // keeps the caret off the border of the view.
    p_view->ensureRectVisible(QRectF(a, b).normalized().adjusted(-2, -2, 2, 2));
  }
  p_view->updateView(false, false);
}

// ---- Selection ----

void ZuPDFTextSelectTool::clearAllSelections() {
  if (ZuPDFDocument* doc = document())
    doc->invalidatePageTexts();
}

// Rebuilds the selection from the two ends instead of adjusting the present one, so it can run on
// each mouse move without old parts remaining. If an end has no page, it stops after the clearing.
// Pass p_resetCaret as false when the caret has already been set by the caller.
void ZuPDFTextSelectTool::applySelection(ZuPDFDocumentSingleView* p_view, bool p_resetCaret) {
  if (p_resetCaret) {
    m_caretShown = false;
    m_caretPage = -1;
    m_caretPos = -1;
    m_caretLine = QLineF();
  }
  clearAllSelections();
  updateCommands(false);
  ZuPDFDocument* doc = document();
  if (!doc || !p_view || m_anchor.pageIndex < 0 || m_focus.pageIndex < 0)
    return;
  // The ends stay in the order of the drag; only local copies are sorted. With the anchor at 40
  // and the focus at 12 on the same page, start is 12 and end is 40. On one page the order is
  // compared only if both text positions are valid.
  bool reversed = m_focus.pageIndex < m_anchor.pageIndex ||
                  (m_focus.pageIndex == m_anchor.pageIndex && m_anchor.textPos >= 0 &&
                   m_focus.textPos >= 0 && m_focus.textPos < m_anchor.textPos);
  SelectionEnd start = reversed ? m_focus : m_anchor;
  SelectionEnd end = reversed ? m_anchor : m_focus;
  // A flowing headline stays on the page where the sorted range starts. If it runs from page 2 to
  // page 3 and page 2 has 80 characters, it ends at 79 + kLastSide on page 2.
  if (m_type == T::MarkHeadline && start.pageIndex != end.pageIndex) {
    end.pageIndex = start.pageIndex;
    end.textPos = doc->pageTextCharCount(start.pageIndex) - 1 + kLastSide;
  }
  if (m_gesture == Gesture::Rectangle) {
    // The band is built in layout coordinates because these are common to the pages; page
    // coordinates start anew on each page and could not describe a rectangle over two of them.
    const QRectF band = QRectF(m_anchor.layoutPos, m_focus.layoutPos).normalized();
    const ZuPDFPageGridLayout& layout = p_view->layout();
    const int from = std::min(m_anchor.pageIndex, m_focus.pageIndex);
    const int to = std::max(m_anchor.pageIndex, m_focus.pageIndex);
    for (int i = from; i <= to && i < layout.pages.size(); ++i) {
      const QRectF part = band.intersected(layout.pages[i].rect);
      // Drops pages the band does not touch. A press without movement gives a band without width
      // and height, so it selects nothing either.
      if (!part.isValid())
        continue;
      // The corners are mapped one by one and bounded again, so the result is an upright rectangle
      // with positive sides even where the mapping turns or flips the page.
      QPolygonF corners;
      for (const QPointF& corner :
           {part.topLeft(), part.topRight(), part.bottomRight(), part.bottomLeft()}) {
        int page = i;
        corners << p_view->mapPoint(corner, S::LayoutPx, S::PdfPage, &page);
      }
      if (HeldText text = pageTextOf(i, true))
        text->selectInRect(corners.boundingRect(), m_wholeObjects);
    }
  } else if (start.textPos >= 0 && end.textPos >= 0) {
    // The pages between the two ends are selected whole: the document keeps that without
    // loading them.
    if (end.pageIndex - start.pageIndex > 1)
      doc->selectAllTextOfPages(start.pageIndex + 1, end.pageIndex - 1);
    // A range within one page gets a single entry here, so that page is set once, with both
    // limits.
    QList<int> ends{start.pageIndex};
    if (end.pageIndex > start.pageIndex)
      ends.append(end.pageIndex);
    for (int i : ends) {
      HeldText text = pageTextOf(i, true);
      if (!text)
        continue;
      // From page 2 at 30.4 to page 5 at 7.6, page 2 is selected from character 30 to its end,
      // pages 3 and 4 whole by the call above, and page 5 from character 0 to 7.
      const double from = i == start.pageIndex ? start.textPos : 0;
      const double to = i == end.pageIndex ? end.textPos : text->charCount() - 1 + kLastSide;
      // Rounding turns a position into the nearest gap between characters, and the second argument
      // is the last character included, hence the minus one: 4.6 to 9.2 selects the characters 5
      // to 8.
      text->setSelection(qRound(from), qRound(to) - 1, m_wholeObjects);
    }
  }
  if (m_type == T::Select && p_resetCaret) {
    HeldText startText = pageTextOf(start.pageIndex, true);
    HeldText endText = pageTextOf(end.pageIndex, true);
    const bool startHas = startText && startText->hasSelection();
    const bool endHas = endText && endText->hasSelection();
    // The caret goes by the characters really selected where there are some, and by the drag's own
    // positions otherwise.
    double caretAtEnd = endHas ? endText->selectionLast() + kLastSide : end.textPos;
    double caretAtStart = startHas ? startText->selectionFirst() : start.textPos;
    // The ends of a rectangle are points, not text positions. A page on which it selected nothing
    // therefore offers no place for the caret, and -1 makes keyPress() ignore the keys.
    if (m_gesture == Gesture::Rectangle && (!startHas || !endHas)) {
      caretAtEnd = endHas ? caretAtEnd : -1;
      caretAtStart = startHas ? caretAtStart : -1;
    }
    // The caret stands where the drag ended, so at the start of the text after a backward drag.
    // For a rectangle it is put at the start in either case.
    const bool toStart = reversed || m_gesture == Gesture::Rectangle;
    m_caretPage = toStart ? start.pageIndex : end.pageIndex;
    m_caretPos = toStart ? caretAtStart : caretAtEnd;
    // The caret is drawn only for an empty flowing range, as after a click. Otherwise its position
    // is kept, but hidden, as the starting point for the keys.
    m_caretShown = start.pageIndex == end.pageIndex && start.textPos >= 0 && end.textPos >= 0 &&
                   qRound(start.textPos) == qRound(end.textPos) && m_gesture == Gesture::Flow;
    updateCaretLine();
  }
  // A rectangle can lie over an area without text, so the document is asked whether any text was
  // selected. For a flowing selection the hidden caret is sign enough, which saves collecting the
  // text.
  updateCommands(!m_caretShown && (m_gesture == Gesture::Flow || doc->selectedText().size() > 0));
}

void ZuPDFTextSelectTool::updateCommands(bool p_hasSelection, bool p_everything) {
  // The commands are created by the plain select tool alone, so the other types leave their state
  // untouched.
  if (m_type != T::Select || !documentView())
    return;
  ZuCommandManager* manager = documentView()->commandManager();
  manager->setCommandEnabled(ZuCommandIds::SelectAllText, !p_everything);
  manager->setCommandEnabled(ZuCommandIds::DeselectAllText, p_hasSelection);
  manager->setCommandEnabled(ZuCommandIds::CopySelectedTextToClipboard, p_hasSelection);
}

void ZuPDFTextSelectTool::updateCaretLine() {
  if (m_type != T::Select)
    return;
  // The line is emptied first and stays null if the page or the position has no caret line;
  // paint() then draws nothing and keyPress() does not scroll to it.
  m_caretLine = QLineF();
  if (m_caretPage < 0 || m_caretPos < 0)
    return;
  if (HeldText text = pageTextOf(m_caretPage, true)) {
    QLineF line;
    if (text->caretLine(m_caretPos, &line))
      m_caretLine = line;
  }
}

void ZuPDFTextSelectTool::selectAll() {
  ZuPDFDocumentSingleView* view = singleView();
  ZuPDFDocument* doc = document();
  if (!isActive() || !view || !doc)
    return;
  // The pages are loaded first because the last page's text and character count are needed for the
  // focus.
  documentView()->loadAllPages();
  const int count = doc->pageCount();
  if (count < 1 || !pageTextOf(count - 1, true))
    return;
  m_gesture = Gesture::Flow;
  m_anchor = SelectionEnd();
  m_anchor.pageIndex = 0;
  m_anchor.textPos = 0;
  m_focus = SelectionEnd();
  m_focus.pageIndex = count - 1;
  m_focus.textPos = doc->pageTextCharCount(count - 1) - 1 + kLastSide;
  applySelection(view, true);
  view->updateView(false, false);
  // Has to come after applySelection(), which sets the commands itself and knows nothing of
  // everything being selected.
  updateCommands(true, true);
}

void ZuPDFTextSelectTool::resetSelection() {
  // Ends without a page make applySelection() stop after clearing, so this removes selection and
  // caret together. Without a view there is no caret or toolbar to update, but the document's
  // selection is still cleared.
  m_anchor = m_focus = SelectionEnd();
  m_gesture = Gesture::Flow;
  if (ZuPDFDocumentSingleView* view = singleView()) {
    applySelection(view, true);
    view->updateView(false, false);
    view->setTextSelectToolbarRequested(false);
  } else {
    clearAllSelections();
  }
}

// ---- Toolbar ----

void ZuPDFTextSelectTool::updateToolbar(ZuPDFDocumentSingleView* p_view,
                                        bool p_atPoint,
                                        const QPointF& p_widgetPoint) {
  if (m_type != T::Select || !p_view)
    return;
  // The event came from another view than the tool's own; the toolbar is withdrawn from both, so
  // that it does not stay behind in either.
  if (p_view != singleView()) {
    if (singleView())
      singleView()->setTextSelectToolbarRequested(false);
    p_view->setTextSelectToolbarRequested(false);
    return;
  }
  const int page =
      p_atPoint ? p_view->pageIndexAt(p_widgetPoint) : p_view->textSelectToolbarPageNr();
  HeldText text = page >= 0 ? pageTextOf(page, false) : HeldText();
  // At a mouse position the toolbar is shown only if the page under the mouse has a selection, so
  // it goes away when the mouse moves to a page without one.
  if (!text || !text->hasSelection()) {
    p_view->setTextSelectToolbarRequested(false);
    return;
  }
  // Looks for the greatest y among the runs' corners and keeps the greatest x met on the way.
  // Corners (200, 100) and then (150, 120) give (200, 120); a later (300, 90) is passed over
  // because its y is smaller. The negative start lets the first run replace it.
  QPointF anchor(-1000, -1000);
  for (const ZuPDFPageText::Run* run : text->selectionPolygons()) {
    const QPointF corner = run->bounds.bottomRight();
    if (corner.y() >= anchor.y()) {
      anchor.setY(corner.y());
      anchor.setX(std::max(corner.x(), anchor.x()));
    }
  }
  p_view->setTextSelectToolbarAnchor(page, anchor);
  p_view->setTextSelectToolbarRequested(true);
}

// ---- Painting ----

void ZuPDFTextSelectTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (p_view != singleView() || !p_painter)
    return;
  if (m_dragging && m_gesture == Gesture::Rectangle && m_anchor.pageIndex >= 0 &&
      m_focus.pageIndex >= 0) {
    int a = m_anchor.pageIndex;
    int f = m_focus.pageIndex;
    // The band is mapped from page positions, not taken from the stored widget positions, so its
    // fixed corner stays on its place in the page while the drag scrolls the view.
    const QRectF band(p_view->mapPoint(m_anchor.pagePos, S::PdfPage, S::Widget, &a),
                      p_view->mapPoint(m_focus.pagePos, S::PdfPage, S::Widget, &f));
    p_painter->save();
    p_painter->setPen(QPen(QColor(100, 150, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p_painter->setBrush(Qt::NoBrush);
    p_painter->drawRect(band.normalized());
    p_painter->restore();
  }
  // The caret line is stored in page coordinates and mapped on each painting, so it stays right
  // after scrolling or zooming.
  if (m_type == T::Select && m_caretShown && !m_blinkOff && !m_caretLine.isNull()) {
    int page = m_caretPage;
    const QPointF a = p_view->mapPoint(m_caretLine.p1(), S::PdfPage, S::Widget, &page);
    const QPointF b = p_view->mapPoint(m_caretLine.p2(), S::PdfPage, S::Widget, &page);
    p_painter->save();
    p_painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p_painter->drawLine(a, b);
    p_painter->restore();
  }
}

// ---- Actions ----

void ZuPDFTextSelectTool::applyFromToolbar(ZuTextSelectType p_type) {
  // The toolbar belongs to the plain select tool; asking for T::Select would be no action, so it
  // is turned away here as well.
  if (m_type != T::Select || p_type == T::Select)
    return;
  applyToSelection(true, p_type);
  if (singleView())
    singleView()->updateView(true, false);
}

void ZuPDFTextSelectTool::applyToSelection(bool p_override, ZuTextSelectType p_type) {
  const ZuTextSelectType type = p_override ? p_type : m_type;
  if (type == T::Select)
    return;
  const ZuTextSelectType ownType = m_type;
  // For a toolbar action the tool takes on the other type while the action runs, and its own type
  // is put back after the switch. Cases must therefore break and not return, or the tool would
  // keep the borrowed type.
  if (p_override)
    m_type = type;
  switch (type) {
    case T::Highlight:
    case T::Underline:
    case T::Squiggly:
    case T::StrikeOut:
    case T::Link:
      annotate(type, p_override);
      break;
    case T::MarkHeadline:
    case T::EraseHeadline:
      markHeadline(type == T::EraseHeadline);
      break;
    case T::Blacken:
      // A choice from the toolbar follows a finished selection, for which m_acted has already been
      // cleared on release. It is set again here, as blackenSelection() would otherwise only reset
      // the selection.
      if (p_override)
        m_acted = true;
      blackenSelection();
      break;
    case T::Reconstruct:
      if (p_override)
        m_acted = true;
      reconstructSelection();
      break;
    case T::Select:
      break;
  }
  m_type = ownType;
}

void ZuPDFTextSelectTool::annotate(ZuTextSelectType p_type, bool p_override) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* doc = document();
  // Transparent stands for no colour found. Without a formatting object it stays so, the alpha
  // check below fails, and the method only resets the selection. Links do not depend on the
  // formatting, because they get opaque black.
  QColor colour = Qt::transparent;
  auto* manager = view ? qobject_cast<ZuPDFToolManager*>(view->toolManager()) : nullptr;
  if (ZuPDFCommentToolFormatting* formatting =
          manager ? manager->commentToolFormatting() : nullptr) {
    colour = formatting->effectiveColor();
    // The toolbar's markup with the automatic colour takes each kind's own default.
    if (p_override && ZuTextSelectTypes::isMarkup(p_type) &&
        formatting->color().type == ZuPDFColorTypeAutomatic)
      colour = ZuPDFAnnotationHelper::defaultColor(ZuTextSelectTypes::annotationSubtype(p_type));
  }
  if (p_type == T::Link)
    colour = QColor(0, 0, 0);
  const bool withComment = p_override ? false : m_withComment;
  QList<ZuPDFPageText::Annotated> made;
  ZuPDFAnnotateSelectedTextCreateUndoRedoCmd* command = nullptr;
  if (colour.alpha() > 0 && view && doc) {
    const QString author = ZuSettings::application()->commentAuthor();
    const QDateTime time = QDateTime::currentDateTime();
    // Without recording the command stays null. The annotations are made and reported all the
    // same, but no ids are assigned.
    const bool recording = ZuPDFEditRecording::isUndoRecordingEnabled();
    if (recording)
      command =
          new ZuPDFAnnotateSelectedTextCreateUndoRedoCmd(author, time, p_type, colour, withComment);
    const ZuEngineLock locker;
    const ZuPDFAnnotationIdMarking marking =
        ZuPDFAnnotationIdMarking::topLevel(ZuTextSelectTypes::annotationSubtype(p_type));
    // Every page with a selection, one loaded at a time: the annotations live in the document.
    doc->visitTextSelection([&](ZuPDFPage*, ZuPDFPageText* text) {
      ZuPDFPageText::Annotated annotated;
      if (!text->annotateSelection(p_type, withComment, colour, author, time, &annotated))
        return;
      made.append(annotated);
      if (!command)
        return;
      // The command keeps ids and not pointers to the annotations. An entry is added only if the
      // annotation got its id and, with a comment, its popup got one too.
      const bool marked =
          marking.assignId(doc->handle(), annotated.pageIndex, annotated.annotation, false, -1);
      const bool popupMarked =
          !withComment ||
          (annotated.popup && ZuPDFAnnotationIdMarking::popups().assignId(
                                  doc->handle(), annotated.pageIndex, annotated.popup, false, -1));
      const int id = marked ? marking.idOf(annotated.annotation) : -1;
      const int popupId = withComment && popupMarked
                              ? ZuPDFAnnotationIdMarking::popups().idOf(annotated.popup)
                              : -1;
      if (marked && popupMarked && id >= 0)
        command->addEntry(annotated.pageIndex, id, popupId, annotated.uuid, annotated.rect,
                          annotated.quads);
    });
  }
  // Reports are sent after the block above has released the engine lock, and with the complete
  // list of what was made.
  if (!made.isEmpty()) {
    for (const ZuPDFPageText::Annotated& annotated : made) {
      QList<FPDF_ZU_ANNOTATION> annotations{annotated.annotation};
      if (annotated.popup)
        annotations.append(annotated.popup);
      ZuPDFEditRecording::report(view, ZuChangeReportOrigin::Tool, id(), ZuReportChangeNew,
                                 annotated.pageIndex, annotations);
    }
    if (command)
      ZuPDFEditRecording::push(view, command);
  } else {
    // The command was never handed over, so it is deleted here; a null command is fine for delete.
    delete command;
  }
  resetSelection();
  if (view && !made.isEmpty()) {
    // Links and commented markups leave this tool, while plain markups keep it active for the next
    // selection. The selection report follows the change of tool, so that it reaches the view when
    // the new tool is already in place.
    if (p_type == T::Link)
      view->setActiveTool(ZuPDFToolId::HandEditor);
    else if (withComment)
      view->setActiveTool(ZuPDFToolId::Hand);
    if (p_type == T::Link || withComment)
      ZuPDFEditRecording::report(view, ZuChangeReportOrigin::Tool, id(), ZuReportChangeSelection,
                                 made.last().pageIndex, {made.last().annotation});
  }
}

// ---- Blackening ----

namespace {

// The widget a long step of the tool shows its progress window over.
QWidget* progressParentOf(ZuPDFDocumentView* p_view) {
  QWidget* parent = p_view->activeSingleView();
  return parent ? parent : p_view;
}

// A run over the selection of the document (a dry one first, to check it) under a progress
// window titled |p_title|; its result.
template <typename Result>
Result runOnSelection(QWidget* p_parent,
                      const QString& p_title,
                      ZuPDFDocument* p_document,
                      Result (ZuPDFDocument::*p_run)(bool, bool, ZuProgressReportInterface*),
                      bool p_dryRun,
                      bool p_withSnapshots) {
  // The reporter lives on the stack, so the progress window's lifetime ends with the run, before
  // the caller shows a message box. The result type is deduced from the method passed, which lets
  // blackening and reconstruction share this helper.
  ZuGeneralProgressReporter reporter(p_parent, p_title, -1, 500.0, 33, false, p_title);
  return (p_document->*p_run)(p_dryRun, p_withSnapshots, &reporter);
}

}  // namespace

void ZuPDFTextSelectTool::blackenSelection() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* doc = document();
  // A click without a drag arrives here with m_acted false and ends without a message.
  if (!view || !doc || !m_acted) {
    resetSelection();
    return;
  }
  QWidget* progressParent = progressParentOf(view);
  // The dry run asks for no snapshots; its result only decides which question or message is shown.
  ZuPDFTextBlackenResult check = runOnSelection(progressParent, tr("Prepare text blackening ..."),
                                                doc, &ZuPDFDocument::blackenSelection, true, false);
  // Status 1 goes straight on to the real run. Otherwise, nothing to blacken or a selection wholly
  // in text areas ends with a message, and a mixture leaves the choice to the user.
  if (check.status != 1) {
    QWidget* parent = view->window();
    const QString hint =
        tr("Hint: Dissolve the text area in order\nto be able to blacken the text of it.");
    if (check.status == 0 || check.allCodesEqual(ZuPDFTextBlackener::NothingToBlacken)) {
      ZuMessageBox::showMessage(
          parent, tr("Information"),
          tr("The selection does not contain any content to blacken.") + "\n" +
              tr("Try to mark the text you want to blacken by selecting it\nwith the mouse "
                 "or dragging a rectangle over it."),
          ZuMessageBox::Ok, ZuMessageBox::Information);
      resetSelection();
      return;
    }
    if (check.allCodesEqual(ZuPDFTextBlackener::AllInOwnTexts)) {
      ZuMessageBox::showMessage(parent, tr("Information"),
                                tr("The selection belongs to a text area.") + "\n\n" + hint,
                                ZuMessageBox::Ok, ZuMessageBox::Information);
      resetSelection();
      return;
    }
    const int answer = ZuMessageBox::showMessage(
        parent, tr("Warning"),
        tr("Some parts of the selected text belongs to a text area.\nThe concerned parts will be "
           "skipped and not "
           "blackened.") +
            "\n\n" + hint + "\n\n" + tr("Do you still want to continue?"),
        ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Warning);
    // Cancel or closing the box counts as No, since only Yes goes on.
    if (answer != ZuMessageBox::Yes) {
      resetSelection();
      return;
    }
  }
  const bool recording = ZuPDFEditRecording::isUndoRecordingEnabled();
  ZuPDFTextBlackenResult result =
      runOnSelection(progressParent, tr("Blacken text ..."), doc, &ZuPDFDocument::blackenSelection,
                     false, recording);
  // Nothing was blackened, so there is nothing to undo and the snapshots are released at once.
  if (result.boxCount < 1) {
    result.releaseSnapshots();
  } else {
    QList<int> pages = result.pageIndexes.values();
    // The page numbers come from a set without a fixed order; sorting makes the report go through
    // the pages in ascending order.
    std::sort(pages.begin(), pages.end());
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, id()),
                          ZuReportChangeChanged, ZuReportCategoryPageText);
    for (int index : pages)
      report.addEntity(new ZuPageAssociatedReportEntity(index));
    view->processChangeReport(&report);
    // The snapshots have one owner on either path: this method releases them when nothing is
    // recorded, otherwise the result goes to the undo command.
    if (!recording)
      result.releaseSnapshots();
    else
      ZuPDFEditRecording::push(view, new ZuPDFTextBlackenUndoRedoCmd(result));
  }
  resetSelection();
  view->updateViews(true, true);
}

// ---- Reconstruction ----

void ZuPDFTextSelectTool::reconstructSelection() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* doc = document();
  if (!view || !doc || !m_acted) {
    resetSelection();
    return;
  }
  QWidget* progressParent = progressParentOf(view);
  QWidget* parent = view->window();
  ZuPDFTextReconstructResult check =
      runOnSelection(progressParent, tr("Prepare text reconstruction ..."), doc,
                     &ZuPDFDocument::reconstructSelection, true, false);
  if (check.status != 1) {
    // A status of 0, or nothing but reports of code 0, ends here, as does nothing but code 3
    // below. Other mixtures are listed as problems, and the user decides.
    if (check.status == 0 || check.allReportsHaveCode(0)) {
      ZuMessageBox::showMessage(
          parent, tr("Information"),
          tr("The selection does not contain any content to reconstruct.") + "\n" +
              tr("Try to mark the text you want to reconstruct by selecting it\nwith the "
                 "mouse or dragging a rectangle over it."),
          ZuMessageBox::Ok, ZuMessageBox::Information);
      resetSelection();
      return;
    }
    if (check.allReportsHaveCode(3)) {
      ZuMessageBox::showMessage(parent, tr("Information"),
                                tr("The selection belongs to a text area already."),
                                ZuMessageBox::Ok, ZuMessageBox::Information);
      resetSelection();
      return;
    }
    QString text = QStringLiteral("<strong>") +
                   tr("The following problems can impair the result of the text reconstruction:") +
                   QStringLiteral("</strong><br/><br/>");
    int shown = 0;
    for (const ZuPDFTextReconstructResult::Report& report : check.reports) {
      // Keeps the message box at a readable size: of 14 reports 11 are gone through, and the line
      // after the loop names 3 more problems.
      if (shown == 11)
        break;
      ++shown;
      switch (report.code) {
        case 1:
          text += tr("Some characters are not decodable to human readable text.") + "<br/>";
          break;
        case 2:
          text += tr("Fetching crucial information for the reconstruction failed for some "
                     "characters.") +
                  " (" + QString::number(report.detail) + ")<br/>";
          break;
        // Code 3 appears here only beside other codes, since a selection with nothing else has
        // already been turned away above. It shares its text with code 4.
        case 3:
        case 4:
          text += tr("Some characters are skipped because they belong to a text area already.") +
                  "<br/>";
          break;
        case 5:
          text += tr("Some characters are not present in the mapped font.") + "<br/>";
          break;
        case 6:
          text += tr("All selected characters are not present in the mapped font.") + "<br/>";
          break;
        default:
          break;
      }
    }
    if (check.reports.size() > 11)
      text += "( " + tr("%1 more problems").arg(check.reports.size() - 11) + " ... )<br/>";
    text += "<br/>" + tr("Do you still want to continue?");
    if (ZuMessageBox::showMessage(parent, tr("Warning"), text,
                                  ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel,
                                  ZuMessageBox::Warning) != ZuMessageBox::Yes) {
      check.releaseSnapshots();
      resetSelection();
      return;
    }
  }
  // This question is independent of the status, so it also comes up when the check found no
  // problems.
  if (!check.fontMapping.isEmpty()) {
    QString text =
        "<strong>" + tr("The following font mapping will be applied:") + "</strong>" + "<br/>" +
        "(" + tr("Note: the mapping is highly dependent on the installed system fonts.") + ")" +
        "<br/>" + "<br/>" +
        QStringLiteral("<table><tr><th>%1</th><th>%2</th><th>%3</th></tr>")
            .arg(tr("PDF font"), QStringLiteral("&nbsp;&nbsp;&nbsp;"), tr("Application font"));
    int rows = 0;
    for (auto it = check.fontMapping.constBegin(); it != check.fontMapping.constEnd(); ++it) {
      // At most 21 rows are shown: with 30 mappings the table ends with a row that names 9 more.
      if (rows == 21)
        break;
      ++rows;
      text += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                  .arg(it.key().toHtmlEscaped(), QStringLiteral("&nbsp;&nbsp;&nbsp;"),
                       it.value().toHtmlEscaped());
    }
    if (check.fontMapping.size() > 21)
      text += QStringLiteral("<tr><td>( %1 ... )</td><td></td><td></td></tr>")
                  .arg(tr("%1 more mappings").arg(check.fontMapping.size() - 21));
    text += "</table><br/><br/>" + tr("Do you want to continue?");
    if (ZuMessageBox::showMessage(parent, tr("Information"), text,
                                  ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel,
                                  ZuMessageBox::Information, QSize(500, 0), false,
                                  Qt::RichText) != ZuMessageBox::Yes) {
      resetSelection();
      return;
    }
  }
  const bool recording = ZuPDFEditRecording::isUndoRecordingEnabled();
  // The real run works on the same selection as the check, which is why the selection is not reset
  // until the end.
  ZuPDFTextReconstructResult result =
      runOnSelection(progressParent, tr("Reconstruct text ..."), doc,
                     &ZuPDFDocument::reconstructSelection, false, recording);
  // Noted before the result is handed to the undo command, because the choice of tool at the end
  // still depends on it.
  const bool made = !result.textDocuments.isEmpty();
  if (!made) {
    result.releaseSnapshots();
  } else {
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, id()), ZuReportChangeNew,
                          ZuReportCategoryTextDocument);
    for (const auto& box : result.textDocuments)
      report.addEntity(
          new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(box.first, box.second));
    view->processChangeReport(&report);
    // The undo command empties the result's snapshot list and releases the snapshots in its
    // destructor. Without a command that duty stays here.
    if (!recording)
      result.releaseSnapshots();
    else
      ZuPDFEditRecording::push(view, new ZuPDFTextEditReconstructUndoRedoCmd(result));
  }
  resetSelection();
  view->updateViews(true, true);
  // The new text boxes are worked on with the other tool, so it is activated only if there are
  // any; otherwise this tool stays for another try.
  if (made)
    view->setActiveTool(ZuPDFToolId::HandEditor);
}

// ---- Headline marks ----

void ZuPDFTextSelectTool::markHeadline(bool p_erase) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* doc = document();
  if (!view || !doc) {
    resetSelection();
    return;
  }
  auto* manager = qobject_cast<ZuPDFToolManager*>(view->toolManager());
  auto* formatting =
      manager ? qobject_cast<ZuPDFTOCHeadlineToolFormatting*>(manager->toolFormatting(1)) : nullptr;
  // Without the headline formatting the mark gets level 1.
  const int level = formatting ? formatting->headlineTag() : 1;
  view->loadAllPages();
  const bool recording = ZuPDFEditRecording::isUndoRecordingEnabled();
  // Read before the dry run below, which asks for a new headline id. The undo command needs the
  // number as it was before the change.
  const int oldId = doc->lastHeadlineId();
  // The whole headline groups the selection touches go first.
  const QSet<QPair<int, int>> groups = doc->selectedTextTags();
  QSet<int> touched;
  // With true this only collects the pages that would change, so that snapshots can be taken
  // before anything is written.
  doc->eraseTextTags(groups, true, &touched);
  if (!p_erase) {
    const int id = doc->nextHeadlineId();
    QSet<int> marked;
    doc->tagSelectedText(level, id, true, &marked);
    touched.unite(marked);
    // The dry run must not use up an id: the counter goes back to its old value, and the real
    // marking below asks for the next id from there.
    doc->setLastHeadlineId(oldId);
  }
  // Neither an old group nor new text is affected, so the method ends before the document counts
  // as modified or a command is pushed.
  if (touched.isEmpty()) {
    resetSelection();
    return;
  }
  QList<QPair<int, FPDF_CONTENTSNAPSHOT>> snapshots;
  QList<int> pages = touched.values();
  std::sort(pages.begin(), pages.end());
  {
    const ZuEngineLock locker;
    // The snapshots must be taken before the erasing below, or an undo would bring back pages that
    // have already lost their old marks. One lock spans both, so the content cannot change in
    // between through other users of the engine lock.
    if (recording) {
      for (int index : pages) {
        const QSharedPointer<ZuPDFPage> page = doc->page(index, true);
        if (page && page->handle())
          snapshots.append({index, FPDFPage_SaveContentSnapshot(page->handle(), 0)});
      }
    }
    // The old groups go first and the new mark is written after them. The group set was collected
    // at the start, so the new mark is not among those erased.
    doc->eraseTextTags(groups, false, nullptr);
    if (!p_erase)
      doc->tagSelectedText(level, doc->nextHeadlineId(), false, nullptr);
  }
  resetSelection();
  // The pages' content was written anew: their texts are read again.
  for (int index : pages) {
    // Pages that are not loaded are left alone, as they have no text in memory to renew.
    if (const QSharedPointer<ZuPDFPage> page = doc->page(index, false))
      page->resetText();
  }
  doc->setModified(true);
  // Read after the marking, so a redo can set the counter to the value reached here, while an undo
  // goes back to oldId.
  const int newId = doc->lastHeadlineId();
  if (recording)
    ZuPDFEditRecording::push(view, new ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd(
                                       !p_erase, oldId, newId, snapshots));
  view->updateViews(true, true);
}
