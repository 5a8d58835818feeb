/*
 * Passes input to the interaction manager and the form fields, and pans the view or pastes the
 * clipboard with what they leave. The event's accepted flag links the stages: each one runs only
 * if the flag is still clear. A left press nobody took starts a pan, and until it ends mouse
 * moves, double clicks and releases are kept from the other stages. The pan is described by
 * m_panning together with the pointer and scroll positions of the press, which are set and cleared
 * as a group.
 */
#include "interaction/zupdfhandtool.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include "interaction/zupdfinteractionmanager.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocumenthelpers.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

ZuPDFHandTool::ZuPDFHandTool(ZuPDFDocumentView* p_view, int p_mode)
    : ZuPDFTool(p_mode == 1 ? ZuPDFToolId::HandEditor : ZuPDFToolId::Hand, p_view) {}

// Null without a document view or when its manager is of another type, so callers test the result
// each time.
ZuPDFInteractionManager* ZuPDFHandTool::manager() const {
  return documentView()
             ? qobject_cast<ZuPDFInteractionManager*>(documentView()->interactionManager())
             : nullptr;
}

void ZuPDFHandTool::resetSelection() {
  if (!singleView())
    return;
  if (ZuPDFInteractionManager* m = manager())
    m->clearSelection();
  singleView()->updateView(true, true);
}

void ZuPDFHandTool::showCue(bool p_closed) {
  if (singleView())
    singleView()->setRequiredCursor(
        1, ZuCursor::shaped(p_closed ? Qt::ClosedHandCursor : Qt::OpenHandCursor));
}

void ZuPDFHandTool::activated() {
  m_panning = false;
  showCue(false);
}

// Drops the selection as well as the pan, so neither carries over to the next tool.
void ZuPDFHandTool::deactivated() {
  resetSelection();
  m_panning = false;
  m_pressPosition = QPoint();
  m_pressScroll = QPointF();
}

// The stored press and scroll positions belong to the view the pan began in, so they are cleared
// even while the tool is inactive. The selection and the cursor are touched only while it is
// active.
void ZuPDFHandTool::singleViewChanged(ZuPDFDocumentSingleView*, ZuPDFDocumentSingleView* p_new) {
  if (isActive())
    resetSelection();
  m_panning = false;
  m_pressPosition = QPoint();
  m_pressScroll = QPointF();
  if (isActive() && p_new)
    showCue(false);
}

void ZuPDFHandTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (ZuPDFInteractionManager* m = manager())
    m->enterEvent(p_view, p_event);
  if (p_view == singleView())
    showCue(m_panning);
}

ZuPDFViewInputHandler* ZuPDFHandTool::forms() const {
  // The form fields take input from the plain hand; the editor moves objects instead.
  if (id() != ZuPDFToolId::Hand || !documentView())
    return nullptr;
  ZuPDFViewFormEnvironment* environment = documentView()->formFieldHandler();
  return environment ? environment->inputHandler() : nullptr;
}

// Expects the event to arrive unaccepted. Qt creates events with the flag set, and one that is
// still accepted after the manager's turn reaches neither the form fields nor the pan.
void ZuPDFHandTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (ZuPDFInteractionManager* m = manager())
    m->mousePressEvent(p_view, p_event);
  if (!p_event->isAccepted())
    if (ZuPDFViewInputHandler* f = forms())
      f->mousePress(p_view, p_event);
  if (p_event->isAccepted() || p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  m_panning = true;
  m_pressPosition = p_event->pos();
  m_pressScroll = p_view->scrollPosition();
  showCue(true);
  p_event->accept();
}

void ZuPDFHandTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (!m_panning) {
    if (ZuPDFInteractionManager* m = manager())
      m->mouseMoveEvent(p_view, p_event);
    if (!p_event->isAccepted())
      if (ZuPDFViewInputHandler* f = forms())
        f->mouseMove(p_view, p_event);
    return;
  }
  // During a pan, moves from another view or without the left button are ignored, not passed on.
  if (p_view != singleView() || !(p_event->buttons() & Qt::LeftButton))
    return;
  // Computed from the press, not from the previous move, so nothing adds up over a long drag.
  // Pressed at y = 300 with the scroll at 1000, a pointer now at 250 gives 1050: the page follows
  // the pointer up.
  p_view->setScrollPosition(m_pressScroll + QPointF(m_pressPosition - p_event->pos()));
  p_view->updateActualPageNr();
  p_event->accept();
}

void ZuPDFHandTool::mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (m_panning)
    return;
  if (ZuPDFInteractionManager* m = manager())
    m->mouseDoubleClickEvent(p_view, p_event);
  if (!p_event->isAccepted())
    if (ZuPDFViewInputHandler* f = forms())
      f->mouseDoubleClick(p_view, p_event);
}

void ZuPDFHandTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (!m_panning) {
    if (ZuPDFInteractionManager* m = manager())
      m->mouseReleaseEvent(p_view, p_event);
    if (!p_event->isAccepted())
      if (ZuPDFViewInputHandler* f = forms())
        f->mouseRelease(p_view, p_event);
    // On a release, buttons() no longer contains the released button, so NoButton means that no
    // other one is still held. The menu comes last, after the manager and the form fields have
    // left the event alone.
    if (!p_event->isAccepted() && p_view && p_view == singleView() &&
        p_event->button() == Qt::RightButton && p_event->buttons() == Qt::NoButton &&
        showPasteMenu(p_view, p_event->globalPos()))
      p_event->accept();
    return;
  }
  // Releasing another button during a pan neither ends it nor reaches the other stages.
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  m_panning = false;
  m_pressPosition = QPoint();
  m_pressScroll = QPointF();
  showCue(false);
  p_event->accept();
}

void ZuPDFHandTool::tabKeyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (ZuPDFInteractionManager* m = manager())
    m->tabKeyEvent(p_view, p_event);
  if (!p_event->isAccepted())
    if (ZuPDFViewInputHandler* f = forms())
      f->tabKeyPress(p_view, p_event);
}

void ZuPDFHandTool::keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (ZuPDFInteractionManager* m = manager())
    m->keyPressEvent(p_view, p_event);
  if (!p_event->isAccepted())
    if (ZuPDFViewInputHandler* f = forms())
      f->keyPress(p_view, p_event);
  if (!p_event->isAccepted() && p_view && p_view == singleView() &&
      id() == ZuPDFToolId::HandEditor && p_event->matches(QKeySequence::Paste)) {
    // Accepted before the paste, so the shortcut counts as handled even if the clipboard holds
    // nothing usable.
    p_event->accept();
    pasteClipboard();
  }
}

bool ZuPDFHandTool::canPaste(const QMimeData* p_data) const {
  if (!p_data)
    return false;
  // Files and images need no further check; text alone depends on the tool manager having a text
  // box tool that is implemented.
  if (!p_data->urls().isEmpty() || p_data->hasImage())
    return true;
  if (!p_data->hasText())
    return false;
  // Text becomes a text box: only while the text box tool can take it.
  auto* tools = documentView() ? documentView()->toolManager() : nullptr;
  auto* textTool =
      tools ? qobject_cast<ZuPDFTool*>(tools->toolObject(ZuPDFToolId::TextBox)) : nullptr;
  return textTool && textTool->isImplemented();
}

// Returns true once the menu was shown, even if it was closed without a choice, so that
// mouseRelease() accepts the event.
bool ZuPDFHandTool::showPasteMenu(ZuPDFDocumentSingleView* p_view, const QPoint& p_globalPos) {
  if (id() != ZuPDFToolId::HandEditor || !p_view)
    return false;
  const QClipboard* clipboard = QApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  // The menu's loop runs without the engine lock: a paste chosen in it takes the lock where it
  // reaches the engine, as a paste from the keyboard does.
  QMenu menu(p_view);
  QAction* paste = menu.addAction(tr("Paste"));
  paste->setShortcut(QKeySequence::Paste);
  // With nothing to paste the entry is shown but disabled.
  paste->setEnabled(canPaste(data));
  // Travels with the action, since triggered() carries no position; pasteClipboard() reads it back
  // through sender().
  paste->setProperty("global-pos", p_globalPos);
  connect(paste, &QAction::triggered, this, &ZuPDFHandTool::pasteClipboard);
  menu.exec(p_globalPos);
  return true;
}

// Called directly from keyPress() there is no sending action, so the mouse cursor's position is
// used. The clipboard is read and checked again here, as its content may have changed while the
// menu was open.
bool ZuPDFHandTool::pasteClipboard() {
  auto* action = qobject_cast<QAction*>(sender());
  const QPoint position = action ? action->property("global-pos").toPoint() : QCursor::pos();
  const QClipboard* clipboard = QApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!canPaste(data))
    return false;
  ZuMainWidget* mainWidget = nullptr;
  // Climbs from the document view through its parents to the nearest main widget; without one the
  // paste fails with false.
  for (QWidget* widget = documentView(); widget && !mainWidget; widget = widget->parentWidget())
    mainWidget = qobject_cast<ZuMainWidget*>(widget);
  return mainWidget && mainWidget->openFiles(data, position, true);
}

void ZuPDFHandTool::keyRelease(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (ZuPDFInteractionManager* m = manager())
    m->keyReleaseEvent(p_view, p_event);
  if (!p_event->isAccepted())
    if (ZuPDFViewInputHandler* f = forms())
      f->keyRelease(p_view, p_event);
}

// Offered to the form fields alone, so in the editor mode the event is left untouched.
void ZuPDFHandTool::wheel(ZuPDFDocumentSingleView* p_view, QWheelEvent* p_event) {
  if (ZuPDFViewInputHandler* f = forms())
    f->wheel(p_view, p_event);
}

// The form fields are painted first, so what the manager draws lies on top of them.
void ZuPDFHandTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (ZuPDFViewInputHandler* form = forms())
    form->paint(p_view, p_painter);
  if (ZuPDFInteractionManager* m = manager())
    m->paint(p_view, p_painter);
}
