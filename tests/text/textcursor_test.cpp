/*
 * Checks how a text cursor moves, selects, deletes, formats, copies and pastes in a rich-text
 * document. Positions count grapheme units, and each paragraph break takes one more place. Every
 * test starts the font library, fills a document and lays it out before it makes a cursor, because
 * line moves, caret lines and selection shapes rest on laid-out lines. What the cursor changes is
 * then read back from the document itself.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/text/fonttestutil.h"
#include "text/zutextcursor.h"
#include "text/zutextdocument.h"
#include "text/zutextline.h"

namespace {

ZuTextCharFormat dejaVu(double p_size) {
  ZuTextCharFormat format;
  format.setFontFace(ZuFTLibrary::instance()->face(fileFace(dejaVuSans()), true));
  format.setSize(p_size);
  return format;
}

// The default format comes before the text so that the new units take its size of 12. The layout
// comes last, when text and width are both known; p_width decides where lines wrap.
void fill(ZuTextDocument& p_document, const QString& p_text, double p_width) {
  p_document.setDefaultCharFormat(dejaVu(12));
  p_document.setPlainText(p_text);
  p_document.setSizePt(QSizeF(p_width, 400));
  p_document.layout(true);
}

TEST(TextCursor, MovesByGraphemeOverMarksAndEmojiSequences) {
  startedFontLibrary();
  ZuTextDocument document;
  // e + acute, a family emoji joined by zero-width joiners, a flag of two regional indicators.
  const QString text = QString::fromUtf8(
      "e\xCC\x81"
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
      "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
      "x");
  fill(document, text, 1000);
  // Fifteen UTF-16 code units make four positions: 2 for the accented e, 8 for the family, 4 for
  // the flag and 1 for the x.
  ASSERT_EQ(document.blocks().first()->unitCount(), 4);
  ZuTextCursor cursor(&document);
  QSignalSpy changed(&cursor, &ZuTextCursor::changed);
  EXPECT_TRUE(cursor.setPosition(0));
  EXPECT_FALSE(cursor.movePosition(ZuTextCursor::Left));
  // Counted after the successful setPosition(), so the refused move that follows must add no
  // signal of its own.
  const int emitted = changed.count();
  EXPECT_FALSE(cursor.movePosition(ZuTextCursor::PreviousCharacter));
  EXPECT_EQ(changed.count(), emitted);
  for (int expected = 1; expected <= 4; ++expected) {
    EXPECT_TRUE(cursor.movePosition(ZuTextCursor::NextCharacter));
    EXPECT_EQ(cursor.position(), expected);
  }
  EXPECT_FALSE(cursor.movePosition(ZuTextCursor::Right));
  // Two steps left from 4 with the anchor kept: the selection runs from 2 to 4.
  EXPECT_TRUE(cursor.movePosition(ZuTextCursor::Left, ZuTextCursor::KeepAnchor, 2));
  EXPECT_EQ(cursor.anchor(), 4);
  EXPECT_EQ(cursor.position(), 2);
  cursor.deletePreviousChar();  // the selection goes: the emoji flag and the x
  // left() counts code units, not graphemes: 2 for the accented e and 8 for the family, which is
  // three surrogate pairs and two joiners.
  EXPECT_EQ(document.toPlainText(), text.left(2 + 8));
  cursor.deletePreviousChar();  // the whole family sequence at once
  EXPECT_EQ(document.toPlainText(), QString::fromUtf8("e\xCC\x81"));
  EXPECT_EQ(cursor.position(), 1);
}

TEST(TextCursor, WordsLinesAndVerticalMoves) {
  startedFontLibrary();
  ZuTextDocument document;
  // A width of 90 forces at least three lines. The words start at 0, 6 and 11, with spaces at 5
  // and 10.
  fill(document, QStringLiteral("alpha beta gamma delta epsilon zeta"), 90);
  const ZuTextBlock* block = document.blocks().first();
  ASSERT_GE(block->lines().size(), 3);
  ZuTextCursor cursor(&document);
  cursor.setPosition(2);
  EXPECT_TRUE(cursor.movePosition(ZuTextCursor::StartOfWord));
  EXPECT_EQ(cursor.position(), 0);
  EXPECT_TRUE(cursor.movePosition(ZuTextCursor::EndOfWord));
  EXPECT_EQ(cursor.position(), 5);
  // From the space at 5 the first step reaches 6, "beta", and the second 11.
  EXPECT_TRUE(cursor.movePosition(ZuTextCursor::NextWord, ZuTextCursor::MoveAnchor, 2));
  EXPECT_EQ(cursor.position(), 11);  // "gamma"
  EXPECT_TRUE(cursor.movePosition(ZuTextCursor::PreviousWord));
  EXPECT_EQ(cursor.position(), 6);
  cursor.setPosition(5);
  EXPECT_FALSE(cursor.movePosition(ZuTextCursor::EndOfWord));  // on the space: no word
  cursor.setPosition(6);
  EXPECT_FALSE(cursor.movePosition(ZuTextCursor::StartOfWord));  // the unit before is a space

  // End of a wrapped line: before its last unit; of the last line: the paragraph end.
  const ZuTextLine* first = block->lines().first();
  cursor.setPosition(1);
  EXPECT_TRUE(cursor.movePosition(ZuTextCursor::EndOfLine));
  // The place behind a wrapped line's last unit is also the start of the next line, so the caret
  // stops one unit earlier.
  EXPECT_EQ(cursor.position(), first->last());
  cursor.setPosition(block->unitCount() - 1);
  EXPECT_TRUE(cursor.movePosition(ZuTextCursor::EndOfLine));
  EXPECT_EQ(cursor.position(), block->unitCount());
  EXPECT_FALSE(cursor.movePosition(ZuTextCursor::Down));

  // Down and up keep the x of the first vertical move; a move sideways forgets it.
  cursor.setPosition(3);
  const double x = cursor.caretLine(3, 0).x1();
  ASSERT_TRUE(cursor.movePosition(ZuTextCursor::Down));
  const int below = cursor.position();
  EXPECT_GE(below, block->lines()[1]->first());
  EXPECT_LE(below, block->lines()[1]->last());
  // Each landing rounds to a unit of its own line. Two moves down and two up return to 3 only
  // because the first x is remembered, not the x of each stop.
  ASSERT_TRUE(cursor.movePosition(ZuTextCursor::Down));
  ASSERT_TRUE(cursor.movePosition(ZuTextCursor::Up, ZuTextCursor::MoveAnchor, 2));
  EXPECT_EQ(cursor.position(), 3);
  EXPECT_NEAR(cursor.caretLine(cursor.position(), 0).x1(), x, 1e-9);
  cursor.movePosition(ZuTextCursor::StartOfNextLine);
  EXPECT_EQ(cursor.position(), block->lines()[1]->first());

  cursor.setPosition(8);
  // Position 8 lies inside "beta", so 3 selects that word, 6 to 10; 0 selects the whole document.
  cursor.select(3);
  EXPECT_EQ(cursor.anchor(), 6);
  EXPECT_EQ(cursor.position(), 10);
  cursor.select(0);
  EXPECT_EQ(cursor.anchor(), 0);
  EXPECT_EQ(cursor.position(), document.endPosition());
}

TEST(TextCursor, SelectionFormatsShapeAndState) {
  startedFontLibrary();
  ZuTextDocument document;
  fill(document, QStringLiteral("ab\ncd"), 300);
  // The last position is inclusive, so only the b at 1 gets size 14. Selecting "ab" then mixes 12
  // and 14, which reads as -1, while the face stays the same.
  document.setFontSize(14, 1, 1);
  document.layout(true);
  ZuTextCursor cursor(&document);
  cursor.setPosition(0);
  cursor.setPosition(2, ZuTextCursor::KeepAnchor);
  EXPECT_EQ(cursor.selectionCharFormat().size(), -1);
  EXPECT_FALSE(cursor.isSelectionFaceMixed());
  cursor.setPosition(3);
  cursor.setPosition(5, ZuTextCursor::KeepAnchor);
  EXPECT_EQ(cursor.selectionCharFormat().size(), 12);
  EXPECT_EQ(cursor.insertionCharFormat().size(), 12);
  // The selection is still 3 to 5, so only "cd" grows and the first paragraph keeps 12.
  cursor.setFontSize(20, false);
  EXPECT_EQ(document.blocks()[1]->unit(1)->charFormat().size(), 20);
  EXPECT_EQ(document.blocks()[0]->unit(0)->charFormat().size(), 12);

  // The second line follows closely: a selection from the first line's end part to the
  // second line's start makes two rectangles.
  QList<QRectF> rects;
  QList<QPolygonF> polygons;
  cursor.selectionShape(2, 4, &rects, &polygons);
  EXPECT_EQ(rects.size(), 2);
  EXPECT_EQ(polygons.size(), 2);
  ZuTextBlockFormat spaced;
  spaced.setLineSpacing(3);
  document.setBlockFormatForAll(spaced);
  document.layout(true);
  // The lists are passed in again still filled. The polygon count falls from 2 to 1, so the call
  // replaces their content instead of adding to it.
  cursor.selectionShape(2, 4, &rects, &polygons);
  EXPECT_EQ(rects.size(), 3);
  EXPECT_EQ(polygons.size(), 1);

  ZuTextCursor restored(&document);
  QSignalSpy changed(&restored, &ZuTextCursor::changed);
  QByteArray state;
  // The state is two 32-bit integers, the anchor first and the position second; toByteArray() must
  // give the same bytes back.
  QDataStream(&state, QIODevice::WriteOnly) << qint32(3) << qint32(5);
  ASSERT_TRUE(restored.fromByteArray(state));
  EXPECT_EQ(restored.anchor(), 3);
  EXPECT_EQ(restored.position(), 5);
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(restored.toByteArray(), state);
}

TEST(TextCursor, ClipboardPayloadPastesBackTheSameRange) {
  startedFontLibrary();
  ZuTextDocument document;
  fill(document, QString::fromUtf8("Hello w\xC3\xB6rld\nsecond line\nthird"), 300);
  document.setStyle(2, true, 2, 8);
  // The range 4 to 14 overlaps the style's 2 to 8 and crosses the break at 11, so the copied part
  // holds several formats in two paragraphs.
  document.setFontSize(18, 4, 14);
  document.layout(true);
  ZuTextCursor cursor(&document);
  EXPECT_EQ(cursor.createMimeData(), nullptr);
  cursor.setPosition(2);
  cursor.setPosition(16, ZuTextCursor::KeepAnchor);
  std::unique_ptr<ZuTextDocumentMimeData> data(cursor.createMimeData());
  ASSERT_NE(data, nullptr);
  // The selection ends before position 16, but plainText() and toByteArray() include their last
  // position, hence 15.
  EXPECT_EQ(data->text(), document.plainText(2, 15));
  EXPECT_TRUE(data->hasHtml());
  EXPECT_TRUE(data->hasFormat(ZuTextDocumentMimeData::mimeType()));
  const QByteArray source = document.toByteArray(2, 15, false);

  // Pasted into an empty document, the stream of what arrived equals the copied range.
  ZuTextDocument target;
  target.setDefaultCharFormat(dejaVu(12));
  target.setPlainText(QString());
  ZuTextCursor paste(&target);
  paste.setPosition(0);
  paste.paste(data.get());
  EXPECT_EQ(target.toPlainText(), data->text());
  // Comparing the streams checks the formats along with the text. The end position lies behind the
  // last unit, so the inclusive end is one less.
  EXPECT_EQ(target.toByteArray(0, target.endPosition() - 1, false), source);

  // Data from another program: its text.
  QMimeData plain;
  plain.setText(QStringLiteral("xyz"));
  paste.paste(&plain);
  EXPECT_TRUE(target.toPlainText().endsWith(QStringLiteral("xyz")));
}

}  // namespace
