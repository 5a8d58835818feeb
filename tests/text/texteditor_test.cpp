// The in-place text editor, driven by real key, mouse and input-method events through a widget
// that hands them on as the text boxes do.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "commands/undo/zuundoredodatacodec.h"
#include "services/zusettings.h"
#include "tests/common/testlocale.h"
#include "tests/text/fonttestutil.h"
#include "text/zupdftexteditor.h"
#include "text/zutextline.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuvaluechoosemenu.h"

namespace {

// A widget that shows one box at 2 pixels per point, shifted by (10, 20), the way a text box
// hands its widget's events to its editor.
class Host : public QWidget, public ZuPDFTextEditor::RepaintScedulable {
 public:
  // Keeps only the pointer, so the editor must outlive the host. The scale is applied to a point
  // before the shift: (5, 5) in the document is pixel (20, 30) on the widget.
  explicit Host(ZuPDFTextEditor* p_editor) : m_editor(p_editor) {
    resize(800, 600);
    // Qt widgets have to declare that they take input-method text.
    setAttribute(Qt::WA_InputMethodEnabled);
    QTransform transform;
    transform.translate(10, 20);
    transform.scale(2, 2);
    m_editor->setTransform(transform);
  }
  // Counts the requests instead of repainting, so a test can tell exactly how many an action
  // caused.
  void scheduleRepaint() override { ++repaints; }
  int repaints = 0;
  // Tells whether the editor took the last event. False means that it left the event to the host.
  bool lastAccepted = false;
  // Handed to the editor with each mouse release; when it is false, a right click stays with the
  // host.
  bool contextMenuAllowed = true;

  // A document point's pixel on this widget.
  QPoint at(const QPointF& p_point) const { return m_editor->transform().map(p_point).toPoint(); }

 public:
  // Passes the query on unchanged, so the tests see what an input method would be told about the
  // text and the caret.
  QVariant inputMethodQuery(Qt::InputMethodQuery p_query) const override {
    return m_editor->inputMethodQuery(p_query);
  }

 protected:
  void keyPressEvent(QKeyEvent* p_event) override {
    // Qt events start out accepted. Without ignore() first, lastAccepted would be true even for a
    // key the editor never touched; the other handlers do the same for this reason.
    p_event->ignore();
    m_editor->handleKeyPress(this, p_event);
    lastAccepted = p_event->isAccepted();
  }
  void mousePressEvent(QMouseEvent* p_event) override {
    p_event->ignore();
    m_editor->handleMousePress(this, p_event);
    lastAccepted = p_event->isAccepted();
  }
  void mouseMoveEvent(QMouseEvent* p_event) override {
    p_event->ignore();
    m_editor->handleMouseMove(this, p_event);
    lastAccepted = p_event->isAccepted();
  }
  void mouseReleaseEvent(QMouseEvent* p_event) override {
    p_event->ignore();
    // The release, not the press, carries the permission for the context menu.
    m_editor->handleMouseRelease(this, p_event, contextMenuAllowed);
    lastAccepted = p_event->isAccepted();
  }
  void mouseDoubleClickEvent(QMouseEvent* p_event) override {
    p_event->ignore();
    m_editor->handleMouseDoubleClick(this, p_event);
    lastAccepted = p_event->isAccepted();
  }
  void inputMethodEvent(QInputMethodEvent* p_event) override {
    p_event->ignore();
    m_editor->handleInputMethodEvent(this, p_event);
    lastAccepted = p_event->isAccepted();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    m_editor->paint(&painter);
  }

 private:
  ZuPDFTextEditor* m_editor;
};

ZuTextCharFormat dejaVu(double p_size) {
  ZuTextCharFormat format;
  format.setFontFace(ZuFTLibrary::instance()->face(fileFace(dejaVuSans()), true));
  format.setSize(p_size);
  return format;
}

// An editor holding the text in a 200 x 100 point box, its cursor at the end.
struct Fixture {
  // The order matters: the font library before the first face, the default format before the text,
  // and the layout before anything asks for a caret line.
  explicit Fixture(const QString& p_text, double p_width = 200) : host(&editor) {
    startedFontLibrary();
    editor.document()->setDefaultCharFormat(dejaVu(12));
    editor.document()->setPlainText(p_text);
    editor.setSize(QSizeF(p_width, 100));
    editor.document()->layout(true);
    // Makes the starting text the content that the first undo step goes back to.
    editor.resetUndoBaseline();
    editor.cursor()->movePosition(ZuTextCursor::End);
  }
  QString text() const { return editor.document()->toPlainText(); }
  void key(Qt::Key p_key,
           Qt::KeyboardModifiers p_modifiers = Qt::NoModifier,
           const QString& p_text = QString()) {
    // sendEvent() delivers at once, so the editor's state can be checked on the next line. The
    // host needn't be visible or have the focus.
    QKeyEvent event(QEvent::KeyPress, p_key, p_modifiers, p_text);
    QApplication::sendEvent(&host, &event);
  }
  void type(const QString& p_text) {
    // One key press per UTF-16 code unit, so a character outside the basic plane would arrive as
    // two halves. The key is unknown so that only the text counts and no shortcut can match.
    for (const QChar c : p_text)
      key(Qt::Key_unknown, Qt::NoModifier, QString(c));
  }
  // The pixel of a text position (on its caret, half way down the line).
  QPoint pixelOf(int p_position) const {
    // The shift of 0.2 points is 0.4 pixels at this scale. It puts the point just right of the
    // caret, so that rounding to whole pixels still hits this position and not the one before.
    const QLineF caret = editor.cursor()->caretLine(p_position, 0);
    return host.at(QPointF(caret.x1() + 0.2, (caret.y1() + caret.y2()) / 2));
  }
  // Declared before the host because members are built in this order and destroyed in reverse: the
  // host's constructor already uses the editor.
  ZuPDFTextEditor editor;
  Host host;
};

// One key press and its result. Without Shift the anchor follows the cursor, so both expected
// values are equal; with Shift the anchor stays at the start.
struct SelectionCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int start;
  int expectedPosition;
  int expectedAnchor;
};

TEST(TextEditor, MovementKeysMoveAndShiftSelects) {
  // Three lines of one paragraph at width 90, then a second paragraph.
  Fixture f(QStringLiteral("alpha beta gamma delta epsilon zeta\nomega"), 90);
  const ZuTextBlock* first = f.editor.document()->blocks().first();
  ASSERT_GE(first->lines().size(), 3);
  const int end = f.editor.document()->endPosition();
  // The first paragraph has 35 units, so the second starts at 36 and the document ends at 41.
  const int second = f.editor.document()->position(1, 0);
  const SelectionCase cases[] = {
      {"left", Qt::Key_Left, Qt::NoModifier, 3, 2, 2},
      {"shift right", Qt::Key_Right, Qt::ShiftModifier, 3, 4, 3},
      {"ctrl left to word start", Qt::Key_Left, Qt::ControlModifier, 8, 6, 6},
      {"ctrl right to next word", Qt::Key_Right, Qt::ControlModifier, 1, 6, 6},
      {"ctrl alt right to next block", Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 1,
       second, second},
      {"ctrl home to block start", Qt::Key_Home, Qt::ControlModifier, 8, 0, 0},
      {"ctrl alt end to document end", Qt::Key_End, Qt::ControlModifier | Qt::AltModifier, 2, end,
       end},
      {"shift up on the first line to the start", Qt::Key_Up, Qt::ShiftModifier, 3, 0, 3},
      {"shift down on the last line to the end", Qt::Key_Down, Qt::ShiftModifier, second + 1, end,
       second + 1},
      {"up on the first line stays", Qt::Key_Up, Qt::NoModifier, 3, 3, 3},
  };
  // Each case sets its own start without keeping the anchor, which also drops the selection of the
  // case before. The order of the cases therefore doesn't matter.
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    f.editor.cursor()->setPosition(c.start);
    f.key(c.key, c.modifiers);
    // A movement key counts as handled even if the cursor can't move, as with Up on the first
    // line, so the host must not act on it as well.
    EXPECT_TRUE(f.host.lastAccepted);
    EXPECT_EQ(f.editor.cursor()->position(), c.expectedPosition);
    EXPECT_EQ(f.editor.cursor()->anchor(), c.expectedAnchor);
  }
  // Down then up keeps the horizontal place of the first vertical move.
  f.editor.cursor()->setPosition(3);
  f.key(Qt::Key_Down);
  EXPECT_GT(f.editor.cursor()->position(), 3);
  f.key(Qt::Key_Up);
  EXPECT_EQ(f.editor.cursor()->position(), 3);

  // Ctrl+A and Ctrl+D.
  f.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f.editor.cursor()->selectionStart(), 0);
  EXPECT_EQ(f.editor.cursor()->selectionEnd(), end);
  // Select all leaves the cursor at the end. Deselecting drops only the anchor, so the cursor
  // stays there.
  f.key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(f.editor.cursor()->hasSelection());
  EXPECT_EQ(f.editor.cursor()->position(), end);
}

TEST(TextEditor, TypingDeletingAndWhatIsNotText) {
  Fixture f(QStringLiteral("abc"));
  f.type(QStringLiteral("de"));
  EXPECT_EQ(f.text(), QStringLiteral("abcde"));
  EXPECT_TRUE(f.host.lastAccepted);
  f.key(Qt::Key_Backspace);
  EXPECT_EQ(f.text(), QStringLiteral("abcd"));
  f.key(Qt::Key_Return);
  f.type(QStringLiteral("x"));
  EXPECT_EQ(f.editor.document()->blocks().size(), 2);
  EXPECT_EQ(f.text(), QStringLiteral("abcd\nx"));
  // Ctrl+Home alone would stop at the start of the "x" paragraph. With Alt it reaches the
  // document's start, where Delete then takes the a.
  f.key(Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
  f.key(Qt::Key_Delete);
  EXPECT_EQ(f.text(), QStringLiteral("bcd\nx"));

  // Ctrl+letter inserts nothing (and Ctrl+B is left to the host); AltGr text comes without
  // Ctrl and is inserted; Escape's control character is no text.
  f.key(Qt::Key_B, Qt::ControlModifier, QStringLiteral("b"));
  EXPECT_FALSE(f.host.lastAccepted);
  // The cursor is still at 0 after that Delete, so this character and the letters below gather in
  // front of "bcd".
  f.key(Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"));
  EXPECT_TRUE(f.host.lastAccepted);
  f.key(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
  EXPECT_FALSE(f.host.lastAccepted);
  // A, D, C, X and V without Ctrl are letters.
  f.key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  f.key(Qt::Key_V, Qt::ShiftModifier, QStringLiteral("V"));
  EXPECT_EQ(f.text(), QStringLiteral("@aVbcd\nx"));

  // A selection is replaced by typing, Return and Backspace alike.
  f.editor.cursor()->setPosition(0);
  // Selects "@aV". The omega is a single code unit, so type() sends one key, and that key both
  // removes the selection and inserts the letter.
  f.editor.cursor()->setPosition(3, ZuTextCursor::KeepAnchor);
  f.type(QString::fromUtf8("\xCE\xA9"));  // Greek omega
  EXPECT_EQ(f.text(), QString::fromUtf8("\xCE\xA9"
                                        "bcd\nx"));
}

TEST(TextEditor, PermissionsGateEveryKindOfInput) {
  Fixture f(QStringLiteral("hello world"));
  f.editor.cursor()->setPosition(0);
  f.editor.cursor()->setPosition(5, ZuTextCursor::KeepAnchor);
  // Emptied first, so that "hello" can only have come from the Ctrl+C below.
  QApplication::clipboard()->clear();

  // Neither selecting nor changing: Ctrl+A is left to the host, Ctrl+C still copies, Ctrl+X
  // and typing do nothing.
  f.editor.setPermissions(0x1);
  f.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(f.host.lastAccepted);
  f.key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(f.host.lastAccepted);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
  // Without the right to change text, Ctrl+X is refused as a whole and doesn't fall back to
  // copying.
  f.key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_FALSE(f.host.lastAccepted);
  f.type(QStringLiteral("z"));
  EXPECT_FALSE(f.host.lastAccepted);
  f.key(Qt::Key_Left);
  EXPECT_FALSE(f.host.lastAccepted);
  EXPECT_EQ(f.text(), QStringLiteral("hello world"));
  // The selection has survived every refused key. The checks on formats below rely on it.
  EXPECT_EQ(f.editor.cursor()->anchor(), 0);

  // A click without 0x2 is left to the host.
  QTest::mouseClick(&f.host, Qt::LeftButton, Qt::NoModifier, f.pixelOf(8));
  EXPECT_FALSE(f.host.lastAccepted);
  EXPECT_EQ(f.editor.cursor()->position(), 5);

  // Formats only with their bits.
  f.editor.setPermissions(0x2 | 0x4);
  f.editor.setColor(Qt::red);
  f.editor.setStyleFlag(0, true);
  f.editor.setFontSize(30);
  // The selection still covers units 0 to 5, so unit 0 would show a change if a format call had
  // got through. It is kept as a value to compare after the permissions change.
  const ZuTextCharFormat unchanged = f.editor.document()->blocks().first()->unit(0)->charFormat();
  EXPECT_EQ(unchanged.opaqueColor(), QColor(Qt::black));
  EXPECT_DOUBLE_EQ(unchanged.size(), 12);
  // All bits of -1 are set, so every permission is given.
  f.editor.setPermissions(-1);
  f.editor.setColor(Qt::red);
  f.editor.setFontSize(30);
  const ZuTextCharFormat changed = f.editor.document()->blocks().first()->unit(0)->charFormat();
  EXPECT_EQ(changed.opaqueColor(), QColor(Qt::red));
  EXPECT_DOUBLE_EQ(changed.size(), 30);
  // Unit 6 is the w, outside the selection, and keeps its size.
  EXPECT_DOUBLE_EQ(f.editor.document()->blocks().first()->unit(6)->charFormat().size(), 12);
  EXPECT_FALSE(f.editor.selectionHasMixedFormats());
  // Units 3 and 4 now have size 30 and units 5 to 7 size 12, so this selection is mixed.
  f.editor.cursor()->setPosition(3);
  f.editor.cursor()->setPosition(8, ZuTextCursor::KeepAnchor);
  EXPECT_TRUE(f.editor.selectionHasMixedFormats());
  EXPECT_DOUBLE_EQ(f.editor.currentCharFormat().size(),
                   f.editor.cursor()->selectionCharFormat().size());

  // The whole document when asked.
  f.editor.setApplyToWholeDocument(true);
  // There is no selection here, yet the size reaches every unit, because the editor now formats
  // the document as a whole.
  f.editor.cursor()->setPosition(1);
  f.editor.setFontSize(8);
  for (const ZuTextBlock::Unit* unit : f.editor.document()->blocks().first()->units())
    EXPECT_DOUBLE_EQ(unit->charFormat().size(), 8);
}

TEST(TextEditor, MouseClickDragDoubleClickAndTextDrag) {
  Fixture f(QStringLiteral("one two three four"));
  // Click places the cursor, drag extends the selection.
  QTest::mousePress(&f.host, Qt::LeftButton, Qt::NoModifier, f.pixelOf(4));
  EXPECT_TRUE(f.host.lastAccepted);
  QTest::mouseRelease(&f.host, Qt::LeftButton, Qt::NoModifier, f.pixelOf(4));
  EXPECT_FALSE(f.host.lastAccepted);  // a plain click's release is the host's
  EXPECT_EQ(f.editor.cursor()->position(), 4);
  EXPECT_FALSE(f.editor.cursor()->hasSelection());
  QTest::mousePress(&f.host, Qt::LeftButton, Qt::NoModifier, f.pixelOf(4));
  // While the mouse moves, Qt reports the held button in the set of buttons and gives no single
  // button. The event is built that way so that it reads as a drag.
  QMouseEvent move(QEvent::MouseMove, f.pixelOf(7), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f.host, &move);
  QTest::mouseRelease(&f.host, Qt::LeftButton, Qt::NoModifier, f.pixelOf(7));
  EXPECT_EQ(f.editor.cursor()->anchor(), 4);
  EXPECT_EQ(f.editor.cursor()->position(), 7);

  // Outside the box the press is the host's.
  QTest::mousePress(&f.host, Qt::LeftButton, Qt::NoModifier, f.host.at(QPointF(-20, -20)));
  // The point (-20, -20) maps to pixel (-30, -20), to the left of the box and above it.
  EXPECT_FALSE(f.host.lastAccepted);
  QTest::mouseRelease(&f.host, Qt::LeftButton, Qt::NoModifier, f.host.at(QPointF(-20, -20)));

  // Double click selects the word under it, also on its first letter.
  QTest::mouseDClick(&f.host, Qt::LeftButton, Qt::NoModifier, f.pixelOf(8));
  // "three" begins at 8 and ends at 13.
  EXPECT_EQ(f.editor.cursor()->selectionStart(), 8);
  EXPECT_EQ(f.editor.cursor()->selectionEnd(), 13);
  QTest::mouseRelease(&f.host, Qt::LeftButton, Qt::NoModifier, f.pixelOf(8));

  // A drag of the selection shorter than 15 points on screen is a click inside it.
  f.editor.cursor()->setPosition(4);
  f.editor.cursor()->setPosition(7, ZuTextCursor::KeepAnchor);
  // Two pixels further right, so the press is clearly inside the selected "two" and not on an
  // edge.
  const QPoint inside = f.pixelOf(5) + QPoint(2, 0);
  QTest::mousePress(&f.host, Qt::LeftButton, Qt::NoModifier, inside);
  // A press on the selection leaves open whether a click or a drag follows. State 1 is this
  // waiting, and the selection must stay until it is decided.
  EXPECT_EQ(f.editor.mouseState(), 1);
  QMouseEvent nudge(QEvent::MouseMove, inside + QPoint(3, 0), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&f.host, &nudge);
  EXPECT_EQ(f.editor.mouseState(), 1);
  QTest::mouseRelease(&f.host, Qt::LeftButton, Qt::NoModifier, inside + QPoint(3, 0));
  EXPECT_EQ(f.editor.mouseState(), 0);
  // The release settles it as a click, which drops the selection and leaves the text alone.
  EXPECT_FALSE(f.editor.cursor()->hasSelection());
  EXPECT_EQ(f.text(), QStringLiteral("one two three four"));

  // Drags "two " to a position with real events. Selecting again each time lets the drops follow
  // one another, whatever the last one left selected.
  auto dragSelectionTo = [&](int p_drop) {
    f.editor.cursor()->setPosition(4);
    f.editor.cursor()->setPosition(8, ZuTextCursor::KeepAnchor);  // "two "
    const QPoint from = f.pixelOf(5) + QPoint(2, 0);
    const QPoint to = f.pixelOf(p_drop);
    QTest::mousePress(&f.host, Qt::LeftButton, Qt::NoModifier, from);
    // The first move goes 40 pixels below the target so that the drag starts even when the drop
    // lies close to the press, as with 8. The second move then sets the drop position.
    QMouseEvent far(QEvent::MouseMove, to + QPoint(0, 40), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&f.host, &far);
    QMouseEvent there(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.host, &there);
    EXPECT_EQ(f.editor.mouseState(), 2);
    EXPECT_EQ(f.editor.dropPosition(), p_drop);
    QTest::mouseRelease(&f.host, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(f.host.lastAccepted);
  };
  // Dropped right after the selection's end: nothing moves.
  dragSelectionTo(8);
  EXPECT_EQ(f.text(), QStringLiteral("one two three four"));
  // Dropped beyond it: the text moves and stays selected, the cursor at its start.
  dragSelectionTo(14);
  EXPECT_EQ(f.text(), QStringLiteral("one three two four"));
  // The four units leave their old place before they go in, so the drop at 14 lands at 14 - 4 = 10
  // and ends at 14.
  EXPECT_EQ(f.editor.cursor()->position(), 10);
  EXPECT_EQ(f.editor.cursor()->anchor(), 14);
  // Dropped before it.
  f.editor.document()->setPlainText(QStringLiteral("one two three four"));
  // The new text needs a layout before pixelOf() can ask for its caret lines.
  f.editor.document()->layout(true);
  dragSelectionTo(0);
  EXPECT_EQ(f.text(), QStringLiteral("two one three four"));
  // A drop in front of the selection needs no such correction: the text starts exactly at 0.
  EXPECT_EQ(f.editor.cursor()->position(), 0);
  EXPECT_EQ(f.editor.cursor()->anchor(), 4);
}

TEST(TextEditor, ClipboardKeepsFormatsAndPastesPlainForWholeDocumentBoxes) {
  Fixture f(QStringLiteral("plain bold"));
  f.editor.cursor()->setPosition(6);
  f.editor.cursor()->setPosition(10, ZuTextCursor::KeepAnchor);
  f.editor.setFontSize(20);
  f.key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QStringLiteral("bold"));
  // The clipboard holds the editor's own stream beside the plain text. That stream is what brings
  // size 20 back when pasting.
  EXPECT_FALSE(ZuTextDocumentMimeData::payloadOf(data).isEmpty());

  f.editor.cursor()->setPosition(0);
  f.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.text(), QStringLiteral("boldplain bold"));
  EXPECT_DOUBLE_EQ(f.editor.document()->blocks().first()->unit(0)->charFormat().size(), 20);

  // A box formatted as a whole takes the text in the format at the cursor.
  f.editor.setApplyToWholeDocument(true);
  // Position 8 lies between the i and the n of "plain", where the size is 12. The pasted letters
  // must take that size, not the copied 20.
  f.editor.cursor()->setPosition(8);
  f.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.text(), QStringLiteral("boldplaiboldn bold"));
  EXPECT_DOUBLE_EQ(f.editor.document()->blocks().first()->unit(8)->charFormat().size(), 12);

  // Cut, and text of another program.
  f.editor.setApplyToWholeDocument(false);
  f.editor.cursor()->setPosition(0);
  f.editor.cursor()->setPosition(4, ZuTextCursor::KeepAnchor);
  f.key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(f.text(), QStringLiteral("plaiboldn bold"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bold"));
  QApplication::clipboard()->setText(QString::fromUtf8("\xD0\x9C\xE4\xB8\xAD"));  // Cyrillic, CJK
  f.editor.cursor()->movePosition(ZuTextCursor::End);
  f.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(f.text().endsWith(QString::fromUtf8("\xD0\x9C\xE4\xB8\xAD")));
  // An empty clipboard pastes nothing.
  QApplication::clipboard()->clear();
  // Compared as a whole, so that a stray break or space from an empty paste would show as well.
  const QString before = f.text();
  f.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.text(), before);
}

TEST(TextEditor, InputMethodCommitsAndShowsPreedit) {
  Fixture f(QStringLiteral("ab"));
  // Text still being composed is kept apart from the document: it shows as preedit, and the
  // document stays "ab".
  QInputMethodEvent compose(QString::fromUtf8("ni"), {});
  QApplication::sendEvent(&f.host, &compose);
  EXPECT_TRUE(f.host.lastAccepted);
  EXPECT_EQ(f.editor.preeditText(), QStringLiteral("ni"));
  EXPECT_EQ(f.text(), QStringLiteral("ab"));
  // This event carries no preedit text of its own, so the commit also ends the composition.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("\xE4\xBD\xA0"));  // a CJK character
  QApplication::sendEvent(&f.host, &commit);
  EXPECT_EQ(f.text(), QString::fromUtf8("ab\xE4\xBD\xA0"));
  EXPECT_TRUE(f.editor.preeditText().isEmpty());
  // A commit that replaces the character before the cursor.
  QInputMethodEvent replace;
  // The start counts from the cursor: -1 with length 1 covers the character just inserted, and "c"
  // takes its place.
  replace.setCommitString(QStringLiteral("c"), -1, 1);
  QApplication::sendEvent(&f.host, &replace);
  EXPECT_EQ(f.text(), QStringLiteral("abc"));

  EXPECT_TRUE(f.host.inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(f.host.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("abc"));
  EXPECT_EQ(f.host.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
  const QRect caret = f.host.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_TRUE(caret.isValid());
  EXPECT_GT(caret.height(), 12);  // a line of 12 points at 2 pixels a point
  // With 0x2 alone the query reports that input is off. The commit below is sent all the same, to
  // show that the refusal doesn't depend on the input method asking first.
  f.editor.setPermissions(0x2);
  EXPECT_FALSE(f.host.inputMethodQuery(Qt::ImEnabled).toBool());
  QInputMethodEvent refused;
  refused.setCommitString(QStringLiteral("z"));
  QApplication::sendEvent(&f.host, &refused);
  EXPECT_EQ(f.text(), QStringLiteral("abc"));
}

TEST(TextEditor, DelayedNotificationRecordsOneStepPerBurst) {
  Fixture f(QStringLiteral("start"));
  QSignalSpy steps(&f.editor, &ZuPDFTextEditor::sRequestRecordUndoRedoCmd);
  QSignalSpy delayed(&f.editor, &ZuPDFTextEditor::sDelayedContentChanged);
  f.type(QStringLiteral(" one"));
  // Running the event loop between the two bursts gives a step that came too early the chance to
  // show itself.
  QCoreApplication::processEvents();
  f.type(QStringLiteral(" two"));
  // Nothing yet: the step comes 500 ms after the last key.
  EXPECT_TRUE(f.editor.isDelayedChangePending());
  EXPECT_EQ(steps.count(), 0);
  // wait() runs the event loop until the signal comes and fails after two seconds, far more than
  // the delay.
  ASSERT_TRUE(delayed.wait(2000));
  ASSERT_EQ(steps.count(), 1);
  EXPECT_EQ(delayed.count(), 1);
  // The collected causes are cleared once the change is reported, so the next burst starts from
  // none.
  EXPECT_EQ(f.editor.pendingChangeCauses(), 0);

  // A step holds the whole previous content, but only a delta for the new one. newContent() builds
  // the new content from the two.
  const auto step = steps.at(0).at(0).value<ZuPDFTextEditor::UndoRedoCmdData>();
  ZuTextDocument previous;
  ASSERT_TRUE(previous.fromByteArray(step.previousContent, true, 0));
  EXPECT_EQ(previous.toPlainText(), QStringLiteral("start"));
  // The cost covers the four byte arrays of the step: content, delta and both cursor states.
  EXPECT_EQ(step.cost(), step.previousContent.size() + step.delta.size() +
                             step.cursorStateBefore.size() + step.cursorStateAfter.size());
  ZuTextDocument next;
  ASSERT_TRUE(next.fromByteArray(step.newContent(), true, 0));
  EXPECT_EQ(next.toPlainText(), QStringLiteral("start one two"));

  // Undo, redo, then more typing: the new step starts from the redone text.
  f.editor.applyUndoRedoData(true, step);
  EXPECT_EQ(f.text(), QStringLiteral("start"));
  // Undo restores the cursor from before the typing, behind "start". Redo puts it at 13, behind
  // "start one two".
  EXPECT_EQ(f.editor.cursor()->position(), 5);
  f.editor.applyUndoRedoData(false, step);
  EXPECT_EQ(f.text(), QStringLiteral("start one two"));
  EXPECT_EQ(f.editor.cursor()->position(), 13);
  // The change is still reported after its delay, so a host hears of it, but it makes no step.
  ASSERT_TRUE(delayed.wait(2000));
  EXPECT_EQ(steps.count(), 1);  // undo and redo record nothing
  f.type(QStringLiteral("!"));
  ASSERT_TRUE(delayed.wait(2000));
  ASSERT_EQ(steps.count(), 2);
  const auto more = steps.at(1).at(0).value<ZuPDFTextEditor::UndoRedoCmdData>();
  // Redo has moved the baseline too. Otherwise this step would go back to "start" and undo more
  // than the "!".
  ASSERT_TRUE(previous.fromByteArray(more.previousContent, true, 0));
  EXPECT_EQ(previous.toPlainText(), QStringLiteral("start one two"));

  // Content a host loads (cause 16) records nothing; content set with cause 0 one step.
  ZuTextDocument loaded;
  loaded.setDefaultCharFormat(dejaVu(12));
  loaded.setPlainText(QStringLiteral("loaded"));
  // The flag given to toByteArray() is given to setContent() as well: true for both here, false
  // for both further down.
  f.editor.setContent(loaded.toByteArray(true), true, ExternalSetCause);
  ASSERT_TRUE(delayed.wait(2000));
  EXPECT_EQ(steps.count(), 2);
  // The modified mark and the undo baseline are separate, so a host that loads content resets
  // both.
  f.editor.resetUndoBaseline();
  f.editor.clearModified();
  EXPECT_FALSE(f.editor.isContentModified());
  loaded.setPlainText(QStringLiteral("set"));
  f.editor.setContent(loaded.toByteArray(false), false, 0);
  // The mark is set at once, while the step waits for the delay.
  EXPECT_TRUE(f.editor.isContentModified());
  ASSERT_TRUE(delayed.wait(2000));
  EXPECT_EQ(steps.count(), 3);

  // Without both text permissions, or with undo switched off, no step.
  f.editor.setPermissions(0x2);
  // The permissions don't stop this call, as the final text shows: the x is there. Only the undo
  // step is left out.
  f.editor.replaceAllText(QStringLiteral("x"));
  ASSERT_TRUE(delayed.wait(2000));
  EXPECT_EQ(steps.count(), 3);
  f.editor.setPermissions(-1);
  ZuSettings::application()->setValue(QStringLiteral("undo_redo/disabled"), true);
  f.type(QStringLiteral("y"));
  ASSERT_TRUE(delayed.wait(2000));
  // Switched back only after the wait, so the setting holds for the whole delay and doesn't reach
  // later tests.
  ZuSettings::application()->setValue(QStringLiteral("undo_redo/disabled"), false);
  EXPECT_EQ(steps.count(), 3);
  EXPECT_EQ(f.text(), QStringLiteral("xy"));
}

TEST(TextEditor, ContextMenuItemsAndRequests) {
  // The two spaces are there for the text processing entry at the end of the test.
  Fixture f(QStringLiteral("some  text"));
  f.editor.cursor()->setPosition(0);
  f.editor.cursor()->setPosition(4, ZuTextCursor::KeepAnchor);
  // Gives the Paste entry something to paste, as it is expected to be enabled.
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  QSignalSpy extra(&f.editor, &ZuPDFTextEditor::sRequestAddContextMenuOptionsExtraActions);
  std::unique_ptr<QMenu> menu(f.editor.createContextMenu(&f.host));
  QStringList texts;
  QList<bool> enabled;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      continue;
    // An action's text may carry its shortcut behind a tab, so only the part before it is
    // compared.
    texts << action->text().section(QLatin1Char('\t'), 0, 0);
    enabled << action->isEnabled();
  }
  EXPECT_EQ(texts,
            QStringList({"Select all", "Deselect all", "Cut", "Copy", "Paste", "Delete",
                         "Remove text area", "Dissolve text area", "Text processing", "Options"}));
  EXPECT_EQ(enabled, QList<bool>({true, true, true, true, true, true, true, true, true, true}));
  // Making the menu asks once for further entries, so a host can add its own.
  EXPECT_EQ(extra.count(), 1);
  EXPECT_TRUE(menu->actions().at(0)->text().endsWith(
      QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText)));
  menu.reset();

  // Read only and without selection: the editing entries are off, the box entries stay.
  f.editor.setPermissions(0x2);
  f.editor.cursor()->clearSelection();
  menu.reset(f.editor.createContextMenu(&f.host));
  enabled.clear();
  for (QAction* action : menu->actions())
    if (!action->isSeparator())
      enabled << action->isEnabled();
  // With 0x2 only "Select all" remains of the first six entries. The four after them don't depend
  // on the permissions tested here.
  EXPECT_EQ(enabled,
            QList<bool>({true, false, false, false, false, false, true, true, true, true}));
  menu.reset();
  f.editor.setTextAreaMenuShown(false);
  menu.reset(f.editor.createContextMenu(&f.host));
  // Switching the box entries off also takes "Text processing" and "Options" away, so the menu
  // ends with "Delete".
  EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("Delete"));
  menu.reset();
  f.editor.setTextAreaMenuShown(true);
  f.editor.setPermissions(-1);

  // Run modally through a right click: "Remove text area" asks for the removal after closing.
  QSignalSpy closed(&f.editor, &ZuPDFTextEditor::sContextMenuClosed);
  QSignalSpy remove(&f.editor, &ZuPDFTextEditor::sDeleteRequest);
  QSignalSpy dissolve(&f.editor, &ZuPDFTextEditor::sDissolveRequest);
  // The menu blocks the click that opens it, so the choice must be set up beforehand. The timer
  // fires inside the menu's own event loop. The text is captured by value because choose() has
  // returned by then.
  auto choose = [](const QString& p_text) {
    QTimer::singleShot(50, [p_text]() {
      auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!shown)
        return;
      for (QAction* action : shown->actions())
        if (action->text() == p_text) {
          action->trigger();
          break;
        }
      // trigger() doesn't close a menu. Without this line the click below would never return.
      shown->close();
    });
  };
  choose(QStringLiteral("Remove text area"));
  // Returns only when the menu has closed, so the signals can be counted right away.
  QTest::mouseClick(&f.host, Qt::RightButton, Qt::NoModifier, f.pixelOf(2));
  EXPECT_TRUE(f.host.lastAccepted);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(remove.count(), 1);
  EXPECT_EQ(dissolve.count(), 0);
  // Not allowed: the right click is the host's.
  f.host.contextMenuAllowed = false;
  // No choice is set up this time, because no menu may open.
  QTest::mouseClick(&f.host, Qt::RightButton, Qt::NoModifier, f.pixelOf(2));
  EXPECT_FALSE(f.host.lastAccepted);
  EXPECT_EQ(closed.count(), 1);

  // Text processing on the whole text without a selection; the tabulator width.
  menu.reset(f.editor.createContextMenu(&f.host));
  QMenu* processing = nullptr;
  QMenu* options = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == QStringLiteral("Text processing"))
      processing = action->menu();
    if (action->text() == QStringLiteral("Options"))
      options = action->menu();
  }
  ASSERT_TRUE(processing && options);
  // The third entry reduces the double space to one.
  processing->actions().at(2)->trigger();
  EXPECT_EQ(f.text(), QStringLiteral("some text"));
  auto* tabWidth = qobject_cast<ZuValueChooseMenu*>(options->actions().at(0)->menu());
  ASSERT_NE(tabWidth, nullptr);
  EXPECT_EQ(options->actions().at(0)->text(), QStringLiteral("Tabulator width"));
  QSignalSpy tab(&f.editor, &ZuPDFTextEditor::sTabStopDistanceChanged);
  // Sent by hand in place of a click. Of the two numbers the second, 40, becomes the distance.
  emit tabWidth->sValueChoosen(30, 40);
  EXPECT_DOUBLE_EQ(f.editor.document()->tabStopDistance(), 40);
  EXPECT_EQ(tab.count(), 1);
}

// The tabulator widths of the context menu are points shown in the user's unit, in the user's
// number format. (They read "0 cm" all five: the menu took them for lengths of no unit.)
TEST(TextEditor, TabulatorWidthsShowInTheUsersUnit) {
  Fixture f(QStringLiteral("tabs"));
  // Settings local to this test, handed on by pointer. They are taken back at the end, before this
  // object goes away.
  ZuSettings settings{QString()};
  settings.setValue(QStringLiteral("measure/unit"), 1);  // cm
  ZuKitUtils::setSettings(&settings);
  // A point is 2.54 / 72 cm, so 10 points are 0.353 cm and 50 points 1.764 cm. The German row
  // differs only in the decimal comma.
  const struct {
    QLocale locale;
    QStringList texts;
  } cases[] = {
      {ZuTestLocale::english(), {"0.353 cm", "0.706 cm", "1.058 cm", "1.411 cm", "1.764 cm"}},
      {ZuTestLocale::german(), {"0,353 cm", "0,706 cm", "1,058 cm", "1,411 cm", "1,764 cm"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    // Made before the menu and kept until the end of the pass, so that all its texts are written
    // in this locale.
    const ZuTestLocale locale(c.locale);
    std::unique_ptr<QMenu> menu(f.editor.createContextMenu(&f.host));
    QMenu* options = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == QStringLiteral("Options"))
        options = action->menu();
    }
    ASSERT_TRUE(options);
    auto* tabWidth = qobject_cast<ZuValueChooseMenu*>(options->actions().at(0)->menu());
    ASSERT_TRUE(tabWidth);
    // Sends the signal that Qt gives before a menu opens, so the entries get their texts without a
    // popup on the screen.
    emit tabWidth->aboutToShow();
    QStringList texts;
    for (QAction* action : tabWidth->actions()) {
      // Separators and entries without a text are no widths.
      if (!action->isSeparator() && !action->text().isEmpty())
        texts << action->text();
    }
    EXPECT_EQ(texts.join('|').toStdString(), c.texts.join('|').toStdString());
  }
  ZuKitUtils::setSettings(nullptr);
}

TEST(TextEditor, CaretBlinksAndRepaintsGoToTheHost) {
  Fixture f(QStringLiteral("blink"));
  EXPECT_TRUE(f.editor.blinkTimer().isActive());
  // The flash time is a full cycle of shown and hidden, so each half takes one timeout.
  EXPECT_EQ(f.editor.blinkTimer().interval(), QApplication::cursorFlashTime() / 2);
  f.type(QStringLiteral("s"));
  EXPECT_FALSE(f.editor.isCaretHidden());
  // Taken after the typing, which asks for repaints itself. From here on only the difference
  // counts.
  const int repaints = f.host.repaints;
  EXPECT_GT(repaints, 0);
  // Called directly instead of waiting for the timer, so the test doesn't depend on timing.
  f.editor.onCursorBlinkTimerTimeout();
  EXPECT_TRUE(f.editor.isCaretHidden());
  EXPECT_EQ(f.host.repaints, repaints + 1);
  // With a selection the blink repaints nothing (the selection shows anyway).
  f.editor.cursor()->setPosition(0, ZuTextCursor::KeepAnchor);
  f.editor.onCursorBlinkTimerTimeout();
  EXPECT_EQ(f.host.repaints, repaints + 1);
  // A key shows the caret again.
  f.editor.cursor()->clearSelection();
  f.editor.onCursorBlinkTimerTimeout();
  EXPECT_TRUE(f.editor.isCaretHidden());
  // A blink that left the caret hidden must not keep it hidden while the user moves: the key shows
  // it at once.
  f.key(Qt::Key_Right);
  EXPECT_FALSE(f.editor.isCaretHidden());

  // Painting draws the text where the transform puts it.
  QImage image(400, 200, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    f.editor.paint(&painter);
  }
  bool dark = false;
  // The search starts at (10, 20), where the transform puts the box's corner, and stops at the
  // first dark pixel. It checks the place of the text, not its shape.
  for (int y = 20; y < 60 && !dark; ++y)
    for (int x = 10; x < 120 && !dark; ++x)
      dark = qGray(image.pixel(x, y)) < 128;
  EXPECT_TRUE(dark);

  // A point placed through the view: the position there, the caret shown.
  f.editor.onCursorBlinkTimerTimeout();
  // Takes pixels of the view, as a mouse event does, and maps them back to the document.
  f.editor.setCursorToViewPoint(f.pixelOf(2));
  EXPECT_EQ(f.editor.cursor()->position(), 2);
  EXPECT_FALSE(f.editor.isCaretHidden());
  // The content's size is in points and has no part of the transform: 200 x 100, not 400 x 200.
  EXPECT_EQ(f.editor.contentRect(), QRectF(0, 0, 200, 100));
}

}  // namespace
