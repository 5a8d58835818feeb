/*
 * Turns key, mouse, input method and clipboard events into operations on a text document and the
 * cursor bound to it, and paints the result through a transform set by the host. Handlers map
 * widget positions back with the inverse transform, check the permission, act through the cursor,
 * then show the caret again and request a repaint. Content changes reported by the document are
 * gathered by a restarting 500 ms timer. When it fires, the batch becomes one undo step, stored as
 * a delta against a baseline that moves along with the content. Undo and redo put content, cursor
 * and baseline back together, so later edits are measured from the state on screen.
 */
#include "text/zupdftexteditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextCharFormat>
#include <QWidget>

#include "commands/undo/zuundoredodatacodec.h"
#include "services/zusettings.h"
#include "text/zutextline.h"
#include "widgets/kit/zuvaluechoosemenu.h"

namespace {

// The function-local static is created on first use and shared by all editors in the process.
// Until a hook is set the function is empty, which requestRepaint() tests before calling it.
std::function<bool(QWidget*)>& viewRepaintHook() {
  static std::function<bool(QWidget*)> hook;
  return hook;
}

// Logical pixels in one typographic point: a 96 dpi screen gives 96 / 72 = 1.33. Without a screen
// the factor is 1, so callers still get a usable distance.
double pixelsPerPoint() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() / 72.0 : 1.0;
}

// Content set by undo and redo, or loaded by the host: never recorded as a step of its own.
constexpr int kUnrecordedCauses = UndoRedoCause | ExternalSetCause;

// One control character rejects the whole string, and so does an empty text, which is what a
// modifier key pressed alone delivers.
bool isTypedText(const QString& p_text) {
  if (p_text.isEmpty())
    return false;
  for (const QChar c : p_text) {
    // Control characters (Escape, the C0 codes of Ctrl combinations) are keys, not text; the
    // tabulator is text.
    if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
      return false;
  }
  return true;
}

}  // namespace

// The delta applies to uncompressed bytes, so the stored content is unpacked first and the result
// packed again. An empty result is returned as an empty array rather than compressed, because
// qCompress() of nothing is not empty and would defeat the isEmpty() tests made on such content.
QByteArray ZuPDFTextEditor::UndoRedoCmdData::newContent() const {
  const QByteArray previous =
      previousContent.isEmpty() ? QByteArray() : qUncompress(previousContent);
  const QByteArray next = ZuUndoRedoDataCodec::deltaDecode(previous, delta);
  return next.isEmpty() ? QByteArray() : qCompress(next);
}

// Replaces the hook for all editors at once; an empty function takes it away again. The hook
// returns true when it has dealt with the repaint of the widget it was given.
void ZuPDFTextEditor::setViewRepaintHook(const std::function<bool(QWidget*)>& p_hook) {
  viewRepaintHook() = p_hook;
}

ZuPDFTextEditor::ZuPDFTextEditor(QObject* p_parent)
    : QObject(p_parent), m_document(nullptr), m_cursor(&m_document, nullptr) {
  // Registration by name lets these types travel in signals over queued connections.
  qRegisterMetaType<ZuPDFTextEditor::UndoRedoCmdData>("ZuPDFTextEditor::UndoRedoCmdData");
  qRegisterMetaType<QMenu*>("QMenu*");
  connect(&m_document, &ZuTextDocument::sContentsChanged, this,
          &ZuPDFTextEditor::onDocumentContentChanged);
  connect(&m_document, &ZuTextDocument::sSizePtChanged, this, &ZuPDFTextEditor::onSizeChanged);
  connect(&m_document, &ZuTextDocument::sOccupiedSizePtChanged, this,
          &ZuPDFTextEditor::onOccupiedSizeChanged);
  connect(&m_document, &ZuTextDocument::sTabStopDistanceChanged, this,
          &ZuPDFTextEditor::onTabStopDistanceChanged);
  connect(&m_document, &ZuTextDocument::sVerticalTextAligmentChanged, this,
          &ZuPDFTextEditor::onVerticalTextAligmentChanged);
  connect(&m_cursor, &ZuTextCursor::changed, this, &ZuPDFTextEditor::onCursorChanged);

  // A flash time of 0 means a steady caret: the timer then never runs (an interval of 0 would
  // fire without pause).
  const int flash = QApplication::cursorFlashTime();
  m_blinkTimer.setSingleShot(false);
  // The flash time covers a full cycle, so the caret toggles at half of it: 1000 ms gives 500 ms
  // shown and 500 ms hidden.
  m_blinkTimer.setInterval(qMax(flash / 2, 1));
  connect(&m_blinkTimer, &QTimer::timeout, this, &ZuPDFTextEditor::onCursorBlinkTimerTimeout);
  if (flash > 0)
    m_blinkTimer.start();

  m_delayedChangeTimer.setSingleShot(true);
  // Restarted by each content change, so the timeout comes 500 ms after the last one and a burst
  // of typing ends up in a single undo step.
  m_delayedChangeTimer.setInterval(500);
  connect(&m_delayedChangeTimer, &QTimer::timeout, this,
          &ZuPDFTextEditor::onDelayedContentChangedTimerTimeout);
}

ZuPDFTextEditor::~ZuPDFTextEditor() {
  m_blinkTimer.stop();
  m_delayedChangeTimer.stop();
  // The cursor and document are members: cut the cursor's signal before they go.
  disconnect(&m_cursor, nullptr, this, nullptr);
  disconnect(&m_document, nullptr, this, nullptr);
}

// ---- Positions ----

QPoint ZuPDFTextEditor::toDocumentPoint(const QPoint& p_widgetPosition) const {
  // Mapping a QPoint rounds to whole document units: at a scale of 2, widget x 101 maps to 50.5
  // and becomes 51.
  return m_inverse.map(p_widgetPosition);
}

int ZuPDFTextEditor::hitTest(const QPoint& p_documentPoint) const {
  // Callers treat a negative result as no position and leave the cursor where it is.
  return m_document.positionAt(QPointF(p_documentPoint));
}

// The area in which a press or click counts as being in the text. In size mode 1 the set size
// alone decides; otherwise overflowing text stays clickable: a size of 100 x 50 with 80 x 70
// occupied gives 100 x 70.
QRectF ZuPDFTextEditor::contentRect() const {
  const QSizeF size = m_document.sizePt();
  if (m_document.sizeMode() == 1)
    return QRectF(QPointF(0, 0), size);
  const QSizeF occupied = m_document.occupiedSizePt();
  return QRectF(0, 0, qMax(size.width(), occupied.width()), qMax(size.height(), occupied.height()));
}

// Starting a running timer begins its interval anew, so the caret stays visible for a full half
// period after an action instead of vanishing in the middle of typing.
void ZuPDFTextEditor::restartBlink() {
  m_caretHidden = false;
  if (QApplication::cursorFlashTime() > 0)
    m_blinkTimer.start();
}

// Common end of the handlers that acted on an event. Handlers that refuse return before it and
// leave the event's accept flag as it came.
void ZuPDFTextEditor::afterAction(QEvent* p_event) {
  restartBlink();
  requestRepaint();
  if (p_event)
    p_event->accept();
}

// Tries three ways in order: the widget's own scheduling if it implements that interface, then the
// shared hook, then a plain update(). A hook that returns false passes the widget on to update().
// Before a handler has been given a widget there is nothing to repaint.
void ZuPDFTextEditor::requestRepaint() {
  QWidget* widget = m_lastWidget.data();
  if (!widget)
    return;
  if (auto* schedulable = dynamic_cast<RepaintScedulable*>(widget)) {
    schedulable->scheduleRepaint();
    return;
  }
  const auto& hook = viewRepaintHook();
  if (hook && hook(widget))
    return;
  widget->update();
}

// ---- Keys ----

bool ZuPDFTextEditor::handleMoveKey(QKeyEvent* p_event, int p_mode) {
  const Qt::KeyboardModifiers modifiers = p_event->modifiers();
  // Ctrl widens a step and Ctrl+Alt widens it further: Left moves by character, word or block.
  // Shift is already contained in p_mode and is read here just for the Up and Down fallback.
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool ctrlAlt = ctrl && (modifiers & Qt::AltModifier);
  const bool shift = modifiers & Qt::ShiftModifier;
  switch (p_event->key()) {
    case Qt::Key_Left:
      m_cursor.movePosition(ctrlAlt ? ZuTextCursor::PreviousBlock
                            : ctrl  ? ZuTextCursor::PreviousWord
                                    : ZuTextCursor::Left,
                            p_mode);
      return true;
    case Qt::Key_Right:
      m_cursor.movePosition(ctrlAlt ? ZuTextCursor::NextBlock
                            : ctrl  ? ZuTextCursor::NextWord
                                    : ZuTextCursor::Right,
                            p_mode);
      return true;
    case Qt::Key_Up:
      // When the cursor cannot go up, Shift+Up still extends the selection to the start of the
      // text; without Shift the cursor stays. Down mirrors this towards the end.
      if (!m_cursor.movePosition(ZuTextCursor::Up, p_mode) && shift)
        m_cursor.movePosition(ZuTextCursor::Start, ZuTextCursor::KeepAnchor);
      return true;
    case Qt::Key_Down:
      if (!m_cursor.movePosition(ZuTextCursor::Down, p_mode) && shift)
        m_cursor.movePosition(ZuTextCursor::End, ZuTextCursor::KeepAnchor);
      return true;
    case Qt::Key_Home:
      m_cursor.movePosition(ctrlAlt ? ZuTextCursor::Start
                            : ctrl  ? ZuTextCursor::StartOfBlock
                                    : ZuTextCursor::StartOfLine,
                            p_mode);
      return true;
    case Qt::Key_End:
      m_cursor.movePosition(ctrlAlt ? ZuTextCursor::End
                            : ctrl  ? ZuTextCursor::EndOfBlock
                                    : ZuTextCursor::EndOfLine,
                            p_mode);
      return true;
    default:
      return false;
  }
}

// Keys are tried in a fixed order: movement, Ctrl shortcuts, deleting and line breaks, and last
// typed text. A Ctrl combination not listed falls through to the later groups, so Ctrl+Backspace
// deletes like Backspace, while the check at the end keeps other Ctrl combinations from inserting
// text.
void ZuPDFTextEditor::handleKeyPress(QWidget* p_widget, QKeyEvent* p_event) {
  m_lastWidget = p_widget;
  if (!p_widget || !p_event)
    return;
  const int key = p_event->key();
  const Qt::KeyboardModifiers modifiers = p_event->modifiers();
  const bool ctrl = modifiers & Qt::ControlModifier;
  const int mode =
      (modifiers & Qt::ShiftModifier) ? ZuTextCursor::KeepAnchor : ZuTextCursor::MoveAnchor;

  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
      if (!allows(PermissionSelect))
        return;
      handleMoveKey(p_event, mode);
      afterAction(p_event);
      return;
    default:
      break;
  }
  if (ctrl) {
    switch (key) {
      case Qt::Key_A:
        if (!allows(PermissionSelect))
          return;
        // Selecting everything takes two moves: the first sets the anchor at the start, the second
        // keeps it there and carries the position to the end.
        if (m_cursor.movePosition(ZuTextCursor::Start))
          m_cursor.movePosition(ZuTextCursor::End, ZuTextCursor::KeepAnchor);
        afterAction(p_event);
        return;
      case Qt::Key_D:
        if (!allows(PermissionSelect))
          return;
        m_cursor.clearSelection();
        afterAction(p_event);
        return;
      case Qt::Key_C:
        copy();
        afterAction(p_event);
        return;
      case Qt::Key_X:
        if (!allows(PermissionChangeText))
          return;
        cut();
        afterAction(p_event);
        return;
      case Qt::Key_V:
        if (!allows(PermissionChangeText))
          return;
        paste();
        afterAction(p_event);
        return;
      default:
        break;
    }
  }
  switch (key) {
    case Qt::Key_Backspace:
      if (!allows(PermissionChangeText))
        return;
      // A selection is deleted as a whole; the neighbouring character goes only when nothing is
      // selected. Delete follows the same rule.
      if (m_cursor.hasSelection())
        m_cursor.removeSelectedText();
      else
        m_cursor.deletePreviousChar();
      afterAction(p_event);
      return;
    case Qt::Key_Delete:
      if (!allows(PermissionChangeText))
        return;
      if (m_cursor.hasSelection())
        m_cursor.removeSelectedText();
      else
        m_cursor.deleteChar();
      afterAction(p_event);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!allows(PermissionChangeText))
        return;
      // The text of a Return key event is a carriage return, which isTypedText() rejects as a
      // control character, so the line break is inserted explicitly.
      m_cursor.insertText(QStringLiteral("\n"));
      afterAction(p_event);
      return;
    default:
      break;
  }
  const QString text = p_event->text();
  if (ctrl || !isTypedText(text) || !allows(PermissionChangeText))
    return;
  m_cursor.insertText(text);
  afterAction(p_event);
}

// ---- Input methods ----

void ZuPDFTextEditor::handleInputMethodEvent(QWidget* p_widget, QInputMethodEvent* p_event) {
  m_lastWidget = p_widget;
  if (!p_widget || !p_event)
    return;
  if (!allows(PermissionChangeText) || !m_cursor.isValid())
    return;
  const QString commit = p_event->commitString();
  // A commit with no text but a replacement length is a pure deletion, so both conditions have to
  // be looked at.
  if (!commit.isEmpty() || p_event->replacementLength() > 0) {
    if (p_event->replacementLength() > 0 && !m_cursor.hasSelection()) {
      // The range the input method replaces, relative to the cursor.
      const int from = qMax(0, m_cursor.position() + p_event->replacementStart());
      m_cursor.setPosition(from);
      m_cursor.setPosition(qMin(from + p_event->replacementLength(), m_document.endPosition()),
                           ZuTextCursor::KeepAnchor);
    }
    if (commit.isEmpty())
      m_cursor.removeSelectedText();
    else
      m_cursor.insertText(commit);
  }
  // The composed text never enters the document: paint() draws it over the content. Each event
  // replaces it, and an empty string ends the composition.
  m_preeditText = p_event->preeditString();
  afterAction(p_event);
}

QVariant ZuPDFTextEditor::inputMethodQuery(Qt::InputMethodQuery p_query, const QVariant&) const {
  switch (p_query) {
    case Qt::ImEnabled:
      return allows(PermissionChangeText);
    case Qt::ImHints:
      return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: {
      if (!m_cursor.isValid())
        return QRect();
      const QLineF caret = m_cursor.caretLine(m_cursor.position(), 1);
      // In Qt the left matrix of a product applies first, so the vertical offset is added in
      // document units before scaling or rotation. paint() builds the same matrix, which keeps the
      // input method's window at the drawn caret.
      const QTransform shifted =
          QTransform::fromTranslate(0, m_document.verticalOffset()) * m_transform;
      const QRectF area = shifted.map(QPolygonF() << caret.p1() << caret.p2()).boundingRect();
      // An upright caret line has no width; the extra unit keeps the rectangle from being empty.
      return area.adjusted(0, 0, 1, 0).toAlignedRect();
    }
    case Qt::ImFont:
      return QVariant();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText: {
      // The paragraph of the cursor, the positions counted in code units of its text.
      int block = 0, index = 0;
      if (!m_cursor.isValid() || !m_document.resolve(m_cursor.position(), &block, &index))
        return p_query == Qt::ImSurroundingText ? QVariant(QString()) : QVariant(0);
      const ZuTextBlock* paragraph = m_document.blocks().at(block);
      if (p_query == Qt::ImSurroundingText)
        return paragraph->text();
      const int position =
          p_query == Qt::ImCursorPosition ? m_cursor.position() : m_cursor.anchor();
      // The paragraph is the one holding the cursor. An anchor in another paragraph is clamped to
      // this one's start or end.
      const int local = qBound(0, position - m_document.position(block, 0), paragraph->unitCount());
      // Document positions count units, the input method counts UTF-16 code units, so the text
      // before the position is measured instead of returning the index. The end index of text() is
      // inclusive, hence local - 1.
      return paragraph->text(0, local - 1).size();
    }
    case Qt::ImCurrentSelection:
      // selectionEnd() lies one past the last selected unit while plainText() takes an inclusive
      // end, hence the - 1.
      return m_cursor.hasSelection()
                 ? m_document.plainText(m_cursor.selectionStart(), m_cursor.selectionEnd() - 1)
                 : QString();
    case Qt::ImMaximumTextLength:
      return QVariant();
    default:
      return QVariant();
  }
}

// ---- Mouse ----

void ZuPDFTextEditor::handleMousePress(QWidget* p_widget, QMouseEvent* p_event) {
  m_lastWidget = p_widget;
  if (!p_widget || !p_event)
    return;
  // Cleared first, so that a press refused further down cannot let the following moves select
  // text.
  m_pressAccepted = false;
  if (p_event->button() != Qt::LeftButton)
    return;
  const QPoint point = toDocumentPoint(p_event->pos());
  if (!contentRect().contains(QPointF(point)))
    return;
  bool insideSelection = false;
  if (m_cursor.hasSelection()) {
    QList<QRectF> rects;
    QList<QPolygonF> polygons;
    m_cursor.selectionShape(m_cursor.position(), m_cursor.anchor(), &rects, &polygons);
    // The selection shapes do not include the vertical offset of the text, so it is taken off the
    // point before comparing.
    const QPointF local(point.x(), point.y() - m_document.verticalOffset());
    for (const QRectF& rect : qAsConst(rects))
      insideSelection = insideSelection || rect.contains(local);
    for (const QPolygonF& polygon : qAsConst(polygons))
      insideSelection = insideSelection || polygon.containsPoint(local, Qt::OddEvenFill);
  }
  // A press inside the selection leaves the cursor alone, since moving it now would lose the text
  // about to be dragged. Whether it was a click or a drag is settled by the later move and
  // release.
  if (insideSelection && allows(PermissionChangeText | PermissionSelect)) {
    m_mouseState = 1;
    m_pressPosition = p_event->pos();
    m_dropPosition = -1;
    m_pressAccepted = true;
    p_event->accept();
    return;
  }
  if (!allows(PermissionSelect))
    return;
  const int position = hitTest(point);
  if (position >= 0)
    m_cursor.setPosition(position);
  m_pressAccepted = true;
  afterAction(p_event);
}

void ZuPDFTextEditor::handleMouseMove(QWidget* p_widget, QMouseEvent* p_event) {
  m_lastWidget = p_widget;
  if (!p_widget || !p_event)
    return;
  if (!(p_event->buttons() & Qt::LeftButton))
    return;
  const QPoint point = toDocumentPoint(p_event->pos());
  // m_mouseState is 0 while nothing is being dragged or a selection is being drawn, 1 after a
  // press inside the selection, and 2 once that press has become a drag of the selected text.
  switch (m_mouseState) {
    case 0: {
      // Only a drag that began in the text selects: a press the host took (a grip, the frame)
      // drags on without touching the text.
      if (!m_pressAccepted || !allows(PermissionSelect))
        return;
      const int position = hitTest(point);
      if (position >= 0)
        m_cursor.setPosition(position, ZuTextCursor::KeepAnchor);
      requestRepaint();
      p_event->accept();
      return;
    }
    case 1:
      // The threshold is 15 points in screen pixels: at 96 dpi that is 20, so a move of 12 across
      // and 9 down (21) starts the drag. The drop position is not set until the next move, and a
      // release before it moves nothing.
      if ((p_event->pos() - m_pressPosition).manhattanLength() > 15 * pixelsPerPoint() &&
          allows(PermissionChangeText | PermissionSelect))
        m_mouseState = 2;
      p_event->accept();
      return;
    case 2: {
      if (allows(PermissionChangeText | PermissionSelect)) {
        const int position = hitTest(point);
        // Repaints only when the drop mark lands on another position, not for each mouse move.
        if (position != m_dropPosition) {
          m_dropPosition = position;
          requestRepaint();
        }
      }
      p_event->accept();
      return;
    }
    default:
      return;
  }
}

// Moves the selection to the drop position by copying it, removing it and inserting the copy, then
// selects it again at its new place.
void ZuPDFTextEditor::moveDraggedText() {
  if (!m_cursor.hasSelection() || m_dropPosition == -1)
    return;
  const int s = m_cursor.selectionStart();
  const int e = m_cursor.selectionEnd();
  const int d = e - s;
  const int drop = m_dropPosition;
  // Dropping inside the selection or on either of its edges would change nothing, so it is left
  // selected.
  if (drop >= s && drop <= e)
    return;
  ZuTextDocument moved;
  moved.setDefaultCharFormat(m_document.defaultCharFormat());
  // The copy is made before anything is removed: if it cannot be read back, the document is still
  // untouched. The end index is inclusive, as in plainText().
  if (!moved.fromByteArray(m_document.toByteArray(s, e - 1, true), true, 0))
    return;
  m_cursor.removeSelectedText();
  // Removing the text shifts what follows it to the left. With 2 to 5 selected (d = 3) and a drop
  // at 9, the insertion goes to 9 - 3 = 6; a drop at 1 stays 1.
  m_cursor.setPosition(drop > e ? drop - d : drop);
  m_cursor.insertDocument(moved);
  // After the insertion the cursor stands behind the moved text, so going back by d with the
  // anchor kept selects it: in the example from 9 back to 6.
  m_cursor.setPosition(m_cursor.position() - d, ZuTextCursor::KeepAnchor);
}

void ZuPDFTextEditor::handleMouseRelease(QWidget* p_widget,
                                         QMouseEvent* p_event,
                                         bool p_contextMenuAllowed) {
  m_lastWidget = p_widget;
  if (!p_widget || !p_event)
    return;
  if (p_event->button() == Qt::RightButton) {
    if (!p_contextMenuAllowed)
      return;
    // The menu runs its own event loop and the editor may be gone when it returns, so nothing but
    // the event is touched afterwards.
    showContextMenu(p_widget, p_event->globalPos());
    p_event->accept();
    return;
  }
  if (p_event->button() != Qt::LeftButton)
    return;
  m_pressAccepted = false;
  const QPoint point = toDocumentPoint(p_event->pos());
  // In state 0 there is nothing to finish: a selection drawn by dragging is already complete from
  // the moves.
  if (m_mouseState == 0)
    return;
  if (m_mouseState == 1) {
    // The press inside the selection never became a drag, so it counts as a click: the cursor is
    // now placed there, which the press had put off.
    if (allows(PermissionSelect) && contentRect().contains(QPointF(point))) {
      const int position = hitTest(point);
      if (position >= 0)
        m_cursor.setPosition(position);
      afterAction(p_event);
    }
  } else if (m_mouseState == 2 && allows(PermissionChangeText | PermissionSelect)) {
    moveDraggedText();
    afterAction(p_event);
  }
  // Reset even if the permission was withdrawn during the drag; otherwise the next move would
  // continue a drag that has ended.
  m_mouseState = 0;
  m_dropPosition = -1;
  requestRepaint();
  p_event->accept();
}

void ZuPDFTextEditor::selectWord() {
  // The word at the cursor: from its start (the cursor may stand on it already) to its end.
  m_cursor.movePosition(ZuTextCursor::StartOfWord);
  m_cursor.movePosition(ZuTextCursor::EndOfWord, ZuTextCursor::KeepAnchor);
}

void ZuPDFTextEditor::handleMouseDoubleClick(QWidget* p_widget, QMouseEvent* p_event) {
  m_lastWidget = p_widget;
  if (!p_widget || !p_event)
    return;
  const QPoint point = toDocumentPoint(p_event->pos());
  if (allows(PermissionSelect) && contentRect().contains(QPointF(point))) {
    const int position = hitTest(point);
    if (position >= 0) {
      m_cursor.setPosition(position);
      const Qt::KeyboardModifiers modifiers = p_event->modifiers();
      // A plain double click takes the word, Ctrl calls select(2) and Ctrl+Alt calls select(1).
      if (!(modifiers & Qt::ControlModifier))
        selectWord();
      else if (modifiers & Qt::AltModifier)
        m_cursor.select(1);
      else
        m_cursor.select(2);
    }
    afterAction(p_event);
  }
  p_event->accept();
}

// ---- Painting and blinking ----

void ZuPDFTextEditor::paint(QPainter* p_painter) {
  if (!p_painter)
    return;
  // With a selection the cursor is handed over regardless of the blink phase, otherwise the
  // highlight would flash along with the caret.
  const bool withCursor = m_cursor.hasSelection() || !m_caretHidden;
  m_document.paint(p_painter, m_transform, withCursor ? &m_cursor : nullptr,
                   m_mouseState == 2 ? m_dropPosition : -1);
  if (m_preeditText.isEmpty() || !m_cursor.isValid())
    return;
  // The text an input method composes, underlined at the caret until it is committed.
  const QTransform shifted =
      QTransform::fromTranslate(0, m_document.verticalOffset()) * m_transform;
  const QLineF caret = m_cursor.caretLine(m_cursor.position(), 1);
  const double height = std::abs(caret.y2() - caret.y1());
  if (height <= 0)
    return;
  p_painter->save();
  p_painter->setTransform(shifted, true);
  QFont font = p_painter->font();
  // The font is sized from the caret height, as a caret 20 units high gives 16 pixels. The lower
  // bound of 1 is needed because Qt rejects a pixel size of 0.
  font.setPixelSize(qMax(1, qRound(height * 0.8)));
  font.setUnderline(true);
  p_painter->setFont(font);
  p_painter->setPen(m_cursor.insertionCharFormat().opaqueColor());
  // The very wide area keeps a long composition from being wrapped or cut at the right.
  const QRectF area(caret.x1(), qMin(caret.y1(), caret.y2()), 1e6, height);
  QRectF drawn;
  // A nearly opaque white strip, as wide as the composed text, keeps it readable above the
  // document text that it overlaps.
  p_painter->fillRect(
      QRectF(area.topLeft(), QSizeF(QFontMetricsF(font).horizontalAdvance(m_preeditText), height)),
      QColor(255, 255, 255, 220));
  p_painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_preeditText, &drawn);
  p_painter->restore();
}

void ZuPDFTextEditor::onCursorBlinkTimerTimeout() {
  // The phase keeps toggling during a selection, but as paint() ignores it then, the repaint is
  // saved.
  m_caretHidden = !m_caretHidden;
  if (!m_cursor.hasSelection())
    requestRepaint();
}

// ---- Settings passed to the document ----

void ZuPDFTextEditor::setTransform(const QTransform& p_transform) {
  // m_inverse has to change together with m_transform, since the mouse handlers and
  // setCursorToViewPoint() map through it. A transform that cannot be inverted, such as a scale of
  // 0, leaves the identity in its place.
  m_transform = p_transform;
  bool invertible = false;
  m_inverse = p_transform.inverted(&invertible);
  if (!invertible)
    m_inverse = QTransform();
}

void ZuPDFTextEditor::setSize(const QSizeF& p_size) {
  // This setter and the four below it are for the host and ask for no permission. Changes come
  // back through the document's signals, which are passed on and trigger the repaint.
  m_document.setSizePt(p_size);
}

void ZuPDFTextEditor::setSizeMode(int p_mode) {
  m_document.setSizeMode(p_mode);
}

void ZuPDFTextEditor::setClipMode(int p_mode) {
  m_document.setClipMode(p_mode);
}

void ZuPDFTextEditor::setTabStopDistance(double p_distance) {
  m_document.setTabStopDistance(p_distance);
}

void ZuPDFTextEditor::setVerticalTextAlignment(int p_alignment) {
  m_document.setVerticalTextAlignment(p_alignment);
}

// ---- Formatting ----

void ZuPDFTextEditor::setColor(const QColor& p_color) {
  // Without the permission the call is silently ignored. m_applyToWholeDocument goes along with
  // each cursor format call, so that the cursor can choose between the selection and the whole
  // text.
  if (allows(PermissionColor))
    m_cursor.setColor(p_color, m_applyToWholeDocument);
}

void ZuPDFTextEditor::setOpacity(double p_opacity) {
  if (allows(PermissionOpacity))
    m_cursor.setOpacity(p_opacity, m_applyToWholeDocument);
}

void ZuPDFTextEditor::setFontFace(const ZuFTFontDBFace* p_face) {
  if (p_face && allows(PermissionFontFace))
    m_cursor.setFontFace(p_face, m_applyToWholeDocument);
}

void ZuPDFTextEditor::setFontSize(double p_size) {
  if (allows(PermissionFontSize))
    m_cursor.setFontSize(p_size, m_applyToWholeDocument);
}

void ZuPDFTextEditor::setStyleFlag(int p_style, bool p_on) {
  if (allows(PermissionStyle))
    m_cursor.setStyle(p_style, p_on, m_applyToWholeDocument);
}

void ZuPDFTextEditor::setAlignment(int p_alignment) {
  if (allows(PermissionAlignment))
    m_cursor.setAlignment(p_alignment, m_applyToWholeDocument);
}

void ZuPDFTextEditor::changeVerticalTextAlignment(int p_alignment) {
  // The user's counterpart of setVerticalTextAlignment(), which asks for no permission. It is a
  // property of the document, so the cursor and m_applyToWholeDocument play no part.
  if (allows(PermissionVerticalAlignment))
    m_document.setVerticalTextAlignment(p_alignment);
}

void ZuPDFTextEditor::setCharacterSpacing(double p_spacing) {
  if (allows(PermissionCharacterSpacing))
    m_cursor.setCharacterSpacing(p_spacing, m_applyToWholeDocument);
}

void ZuPDFTextEditor::setLineSpacing(double p_factor) {
  if (allows(PermissionLineSpacing))
    m_cursor.setLineSpacing(p_factor, m_applyToWholeDocument);
}

ZuTextCharFormat ZuPDFTextEditor::currentCharFormat() const {
  // Without a selection the format reported is the insertion format, the one paint() also uses for
  // the colour of composed text.
  return m_cursor.hasSelection() ? m_cursor.selectionCharFormat() : m_cursor.insertionCharFormat();
}

ZuTextBlockFormat ZuPDFTextEditor::currentBlockFormat() const {
  return m_cursor.hasSelection() ? m_cursor.selectionBlockFormat()
                                 : m_cursor.insertionBlockFormat();
}

// Compares each selected unit with the first one and stops at the first difference. No selection,
// or one that covers no units, counts as uniform.
bool ZuPDFTextEditor::selectionHasMixedFormats() const {
  if (!m_cursor.hasSelection())
    return false;
  int startBlock = 0, startIndex = 0, endBlock = 0, endIndex = 0;
  if (!m_document.resolve(m_cursor.selectionStart(), &startBlock, &startIndex) ||
      !m_document.resolve(m_cursor.selectionEnd(), &endBlock, &endIndex))
    return false;
  const ZuTextCharFormat* first = nullptr;
  for (int b = startBlock; b <= endBlock; ++b) {
    const ZuTextBlock* block = m_document.blocks().at(b);
    // For a selection from index 3 of block 0 to index 1 of block 2, this visits block 0 from 3
    // on, all of block 1, and unit 0 of block 2.
    const int from = b == startBlock ? startIndex : 0;
    const int to = b == endBlock ? endIndex : block->unitCount();
    for (int i = from; i < to && i < block->unitCount(); ++i) {
      const ZuTextCharFormat& format = block->unit(i)->charFormat();
      // Sharing a record settles equality cheaply; the full comparison runs only for units with
      // different records.
      if (!first)
        first = &format;
      else if (!first->isSameRecord(format) && *first != format)
        return true;
    }
  }
  return false;
}

// ---- Content ----

bool ZuPDFTextEditor::setContent(const QByteArray& p_content, bool p_compressed, int p_causes) {
  // The undo baseline is not touched here: call resetUndoBaseline() after loading, or the next
  // recorded step is measured against the earlier content. Layout and clamping run even when
  // reading fails, and the caller learns of that from the result.
  const bool read = m_document.fromByteArray(p_content, p_compressed, p_causes);
  m_document.layout(true);
  clampCursor();
  return read;
}

void ZuPDFTextEditor::clampCursor() {
  // Positions beyond the new text would leave the cursor on nothing.
  if (m_cursor.position() < 0)
    return;
  const int end = m_document.endPosition();
  if (m_cursor.isValid() && m_cursor.position() <= end && m_cursor.anchor() <= end)
    return;
  // With a new end of 4, position 9 and anchor 2 become position 4 and anchor 2. A missing anchor
  // takes the clamped position, which leaves no selection.
  const int anchor =
      m_cursor.anchor() < 0 ? qMin(m_cursor.position(), end) : qMin(m_cursor.anchor(), end);
  const int position = qMin(m_cursor.position(), end);
  // The anchor is set first, because a plain setPosition() moves both ends; the second call then
  // draws the position away from it.
  m_cursor.setPosition(anchor);
  m_cursor.setPosition(position, ZuTextCursor::KeepAnchor);
}

void ZuPDFTextEditor::replaceAllText(const QString& p_text) {
  // Selects everything so that the insertion replaces it, using the same cursor path as typing.
  if (m_cursor.movePosition(ZuTextCursor::Start))
    m_cursor.movePosition(ZuTextCursor::End, ZuTextCursor::KeepAnchor);
  m_cursor.insertText(p_text);
  m_cursor.clearSelection();
}

void ZuPDFTextEditor::setCursorToDocumentPoint(const QPointF& p_point) {
  if (!allows(PermissionSelect))
    return;
  // The hit test works on laid out lines, so the layout is brought up to date before the point is
  // looked up.
  m_document.layout(true);
  const int position = m_document.positionAt(p_point);
  if (position >= 0)
    m_cursor.setPosition(position);
  restartBlink();
}

void ZuPDFTextEditor::setCursorToViewPoint(const QPointF& p_point) {
  setCursorToDocumentPoint(m_inverse.map(p_point));
}

// ---- Change notification and undo ----

void ZuPDFTextEditor::onDocumentContentChanged(ZuTextDocumentChangeCauses p_causes) {
  m_contentModified = true;
  // Causes add up until the timer fires, because several changes can share one timeout.
  m_pendingChangeCauses |= p_causes;
  m_delayedChangeTimer.start();
}

void ZuPDFTextEditor::onDelayedContentChangedTimerTimeout() {
  // One unrecorded cause is enough to keep the whole batch from becoming a step. Listeners are
  // told of the change either way, after the step has been recorded.
  if (!(m_pendingChangeCauses & kUnrecordedCauses))
    recordUndo();
  emit sDelayedContentChanged();
  m_pendingChangeCauses = 0;
}

// Emits one step that leads from the baseline to the current content, then makes the current
// content the baseline. For contents A, B and C the steps are A with delta A to B, and B with
// delta B to C. With undo disabled or the permission missing, it returns and the baseline stays.
void ZuPDFTextEditor::recordUndo() {
  if (ZuSettings* settings = ZuSettings::application())
    if (settings->value(QStringLiteral("undo_redo/disabled")).toBool())
      return;
  if (!allows(PermissionSelect | PermissionChangeText))
    return;
  const QByteArray current = m_document.toByteArray(false);
  const QByteArray previous =
      m_undoBaselineContent.isEmpty() ? QByteArray() : qUncompress(m_undoBaselineContent);
  const QByteArray delta = ZuUndoRedoDataCodec::deltaEncode(previous, current);
  const QByteArray cursorState = m_cursor.toByteArray();
  // An empty delta for content that is not empty means the encoding failed. The step is dropped,
  // but the baseline still moves on, so the next step starts from what is really in the document.
  if (delta.isEmpty() && !current.isEmpty()) {
    qWarning("[ZuPDFTextEditor::recordUndo] the change could not be encoded; no undo step");
  } else {
    UndoRedoCmdData data;
    data.previousContent = m_undoBaselineContent;
    data.delta = delta;
    data.cursorStateBefore = m_undoBaselineCursorState;
    data.cursorStateAfter = cursorState;
    emit sRequestRecordUndoRedoCmd(data);
  }
  m_undoBaselineContent = qCompress(current);
  m_undoBaselineCursorState = cursorState;
}

void ZuPDFTextEditor::resetUndoBaseline() {
  // The baseline is held compressed, the form in which recordUndo() unpacks it and copies it into
  // a step.
  m_undoBaselineContent = m_document.toByteArray(true);
  m_undoBaselineCursorState = m_cursor.toByteArray();
}

// Undo loads the stored earlier content directly; redo rebuilds the later content from it and the
// delta. Both pass causes that recordUndo() is not run for, otherwise the restored content would
// be recorded as a new step.
void ZuPDFTextEditor::applyUndoRedoData(bool p_undo, const UndoRedoCmdData& p_data) {
  if (p_undo) {
    m_document.fromByteArray(p_data.previousContent, true, kUnrecordedCauses);
    m_document.layout(true);
    // The cursor state belongs to the restored text, so it is read after the content and layout
    // are in place, and clamped in case it does not fit.
    m_cursor.fromByteArray(p_data.cursorStateBefore);
    clampCursor();
    // The baseline has to match what is now shown, so that the next edit is encoded against this
    // state and not against the one just undone.
    m_undoBaselineContent = p_data.previousContent;
    m_undoBaselineCursorState = p_data.cursorStateBefore;
  } else {
    const QByteArray previous =
        p_data.previousContent.isEmpty() ? QByteArray() : qUncompress(p_data.previousContent);
    const QByteArray next = ZuUndoRedoDataCodec::deltaDecode(previous, p_data.delta);
    // Checked before the document is touched, so a step that cannot be decoded leaves content,
    // cursor and baseline as they were.
    if (next.isEmpty() && !p_data.delta.isEmpty()) {
      qWarning("[ZuPDFTextEditor::applyUndoRedoData] damaged undo step; content kept");
      return;
    }
    m_document.fromByteArray(next, false, kUnrecordedCauses);
    m_document.layout(true);
    m_cursor.fromByteArray(p_data.cursorStateAfter);
    clampCursor();
    m_undoBaselineContent = qCompress(next);
    m_undoBaselineCursorState = p_data.cursorStateAfter;
  }
  requestRepaint();
}

// ---- Document signals passed on ----

void ZuPDFTextEditor::onSizeChanged(QSizeF p_newSize) {
  emit sSizeChanged(p_newSize);
  requestRepaint();
}

void ZuPDFTextEditor::onOccupiedSizeChanged(QSizeF p_newOccupiedSize) {
  emit sOccupiedSizeChanged(p_newOccupiedSize);
  requestRepaint();
}

void ZuPDFTextEditor::onTabStopDistanceChanged(double p_newDistance) {
  emit sTabStopDistanceChanged(p_newDistance);
  requestRepaint();
}

void ZuPDFTextEditor::onVerticalTextAligmentChanged(ZuTextAlignment p_newAlign) {
  emit sVerticalTextAligmentChanged(p_newAlign);
  requestRepaint();
}

void ZuPDFTextEditor::onCursorChanged(int p_oldPosition,
                                      int p_oldAnchor,
                                      int p_newPosition,
                                      int p_newAnchor) {
  emit sCursorChanged(p_oldPosition, p_oldAnchor, p_newPosition, p_newAnchor);
}

// ---- Clipboard ----

void ZuPDFTextEditor::copyOrCut(bool p_cut) {
  if (p_cut)
    cut();
  else
    copy();
}

void ZuPDFTextEditor::copy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!m_cursor.hasSelection() || !clipboard)
    return;
  if (ZuTextDocumentMimeData* data = m_cursor.createMimeData())
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

void ZuPDFTextEditor::cut() {
  // The permission is checked here as well as in the key handler, because the context menu calls
  // this directly.
  if (!allows(PermissionChangeText) || !m_cursor.hasSelection())
    return;
  // The copy has to come first, as the removal takes away the selection it is made from.
  copy();
  m_cursor.removeSelectedText();
}

void ZuPDFTextEditor::paste() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!allows(PermissionChangeText) || !clipboard || !m_cursor.isValid())
    return;
  const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
  if (!data)
    return;
  // The editor's own format is preferred; if it is absent or cannot be read, the plain text of the
  // clipboard is used.
  const QByteArray payload = ZuTextDocumentMimeData::payloadOf(data);
  if (!payload.isEmpty()) {
    ZuTextDocument source;
    source.setDefaultCharFormat(m_cursor.insertionCharFormat());
    if (source.fromByteArray(payload, true, 0)) {
      // When formats apply to the whole document, only the text is taken over, so that pasted
      // pieces do not bring in formats of their own.
      if (m_applyToWholeDocument)
        m_cursor.insertText(source.toPlainText());
      else
        m_cursor.insertDocument(source);
      return;
    }
  }
  const QString text = data->text();
  if (!text.isEmpty())
    m_cursor.insertText(text);
}

// ---- Context menu ----

QMenu* ZuPDFTextEditor::createContextMenu(QWidget* p_parent) {
  // Left over choices would make showContextMenu() send a request nobody picked this time.
  m_removeChosen = false;
  m_dissolveChosen = false;
  auto* menu = new QMenu(p_parent);
  const bool select = allows(PermissionSelect);
  const bool change = allows(PermissionChangeText);
  const bool selection = m_cursor.hasSelection();
  auto withShortcut = [](const QString& p_text, const QString& p_shortcut) {
    // QMenu shows what follows a tab in its shortcut column. This is display only: the keys
    // themselves are handled in handleKeyPress().
    return p_shortcut.isEmpty() ? p_text : p_text + QLatin1Char('\t') + p_shortcut;
  };

  QString selectAllKeys = QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText);
  if (selectAllKeys.isEmpty())
    selectAllKeys = QStringLiteral("Ctrl+A");
  QAction* selectAll = menu->addAction(withShortcut(tr("Select all"), selectAllKeys));
  selectAll->setEnabled(select);
  connect(selectAll, &QAction::triggered, this, [this]() {
    // The enabled state dates from when the menu was built, so the permission is asked again when
    // the entry is triggered. The other changing entries do the same.
    if (allows(PermissionSelect) && m_cursor.movePosition(ZuTextCursor::Start))
      m_cursor.movePosition(ZuTextCursor::End, ZuTextCursor::KeepAnchor);
  });
  QAction* deselect = menu->addAction(withShortcut(tr("Deselect all"), QStringLiteral("Ctrl+D")));
  deselect->setEnabled(selection && select);
  connect(deselect, &QAction::triggered, this, [this]() {
    if (allows(PermissionSelect))
      m_cursor.clearSelection();
  });

  menu->addSeparator();
  QAction* cutAction = menu->addAction(withShortcut(tr("Cut"), QStringLiteral("Ctrl+X")));
  cutAction->setEnabled(selection && change);
  connect(cutAction, &QAction::triggered, this, &ZuPDFTextEditor::cut);
  QAction* copyAction = menu->addAction(withShortcut(tr("Copy"), QStringLiteral("Ctrl+C")));
  copyAction->setEnabled(selection);
  connect(copyAction, &QAction::triggered, this, &ZuPDFTextEditor::copy);
  QAction* pasteAction = menu->addAction(withShortcut(tr("Paste"), QStringLiteral("Ctrl+V")));
  bool pastable = false;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    pastable =
        data && (!ZuTextDocumentMimeData::payloadOf(data).isEmpty() || !data->text().isEmpty());
  }
  pasteAction->setEnabled(change && pastable);
  connect(pasteAction, &QAction::triggered, this, &ZuPDFTextEditor::paste);
  QAction* deleteAction = menu->addAction(tr("Delete"));
  deleteAction->setEnabled(selection && change);
  connect(deleteAction, &QAction::triggered, this, [this]() {
    if (allows(PermissionChangeText))
      m_cursor.removeSelectedText();
  });

  if (!m_textAreaMenuShown)
    return menu;
  menu->addSeparator();
  connect(menu->addAction(tr("Remove text area")), &QAction::triggered, this,
          [this]() { m_removeChosen = true; });
  connect(menu->addAction(tr("Dissolve text area")), &QAction::triggered, this,
          [this]() { m_dissolveChosen = true; });
  menu->addSeparator();
  QMenu* processing = menu->addMenu(tr("Text processing"));
  const QString processingTexts[] = {tr("Remove all manual line breaks"),
                                     tr("Replace all manual line breaks with spaces"),
                                     tr("Remove all consecutive spaces")};
  // The index in the list of texts is also the mode given to processText(), so the order of the
  // entries must match its modes.
  for (int mode = 0; mode < 3; ++mode) {
    QAction* action = processing->addAction(processingTexts[mode]);
    action->setEnabled(change);
    connect(action, &QAction::triggered, this, [this, mode]() {
      if (allows(PermissionChangeText))
        m_cursor.processText(mode);
    });
  }
  menu->addSeparator();
  QMenu* options = menu->addMenu(tr("Options"));
  options->setObjectName(QStringLiteral("options"));
  // Points (unit 4), shown in the user's unit.
  auto* tabWidth = new ZuValueChooseMenu(options, m_document.tabStopDistance(), 3,
                                         {10, 20, 30, 40, 50}, true, true, 1, 1000, true, 4);
  tabWidth->setTitle(tr("Tabulator width"));
  options->addMenu(tabWidth);
  tabWidth->menuAction()->setEnabled(change);
  connect(tabWidth, &ZuValueChooseMenu::sValueChoosen, this, [this](double, double p_newValue) {
    if (allows(PermissionChangeText))
      m_document.setTabStopDistance(p_newValue);
  });
  // Receivers have to add their entries during this call, since the menu is returned for display
  // right after it. It is sent only when the text area entries are shown.
  emit sRequestAddContextMenuOptionsExtraActions(options);
  return menu;
}

void ZuPDFTextEditor::showContextMenu(QWidget* p_widget, const QPoint& p_globalPosition) {
  if (p_widget)
    m_lastWidget = p_widget;
  QMenu* menu = createContextMenu(p_widget);
  // exec() runs a nested event loop in which the editor can be destroyed. The guarded pointer is a
  // local, so it can still be asked afterwards, before any member is used.
  QPointer<ZuPDFTextEditor> alive(this);
  menu->exec(p_globalPosition);
  delete menu;
  if (!alive)
    return;
  // The choices are copied and cleared before the signals go out, so a receiver that opens the
  // menu again starts without them.
  const bool remove = m_removeChosen;
  const bool dissolve = m_dissolveChosen;
  m_removeChosen = m_dissolveChosen = false;
  emit sContextMenuClosed();
  requestRepaint();
  if (remove)
    emit sDeleteRequest();
  if (dissolve)
    emit sDissolveRequest();
}
