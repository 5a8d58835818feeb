/*
 * Checks the rich-text document as a list of paragraphs addressed by one running position, in
 * which a paragraph break takes a place of its own. Ranges include their last position, so
 * removing a break alone joins two paragraphs. Edits and formats are tested without fonts or a
 * layout. The measuring of header and watermark texts needs both, and hands content to the layout
 * service in serialized form.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/text/fonttestutil.h"
#include "text/zutextdocument.h"

namespace {

// Gives one string per paragraph without its break, so an empty paragraph shows up as an empty
// string.
QStringList paragraphs(const ZuTextDocument& p_document) {
  QStringList list;
  for (const ZuTextBlock* block : p_document.blocks())
    list.append(block->text());
  return list;
}

TEST(TextDocument, PositionsAndPlainText) {
  ZuTextDocument document;
  // A new document already holds one empty paragraph, and its end position is 0.
  ASSERT_EQ(document.blocks().size(), 1);
  EXPECT_EQ(document.endPosition(), 0);
  document.setPlainText(QStringLiteral("ab\ncd"));
  EXPECT_EQ(document.endPosition(), 5);
  EXPECT_EQ(document.position(1, 0), 3);
  // An index past the paragraph is cut to its end: the second one starts at 3 and has 2 units, so
  // 9 gives 5. A paragraph that doesn't exist gives -1 instead.
  EXPECT_EQ(document.position(1, 9), 5);
  EXPECT_EQ(document.position(2, 0), -1);
  int block = -1, index = -1;
  // Position 2 is the break, and it resolves to the end of the first paragraph rather than the
  // start of the second.
  ASSERT_TRUE(document.resolve(2, &block, &index));
  EXPECT_EQ(block, 0);
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(document.resolve(6, &block, &index));
  EXPECT_EQ(document.plainText(1, 3), QStringLiteral("b\nc"));
  EXPECT_EQ(document.plainText(1, 4), QStringLiteral("b\ncd"));
  // Unlike an index, an end that doesn't resolve is not cut: the result is empty.
  EXPECT_EQ(document.plainText(0, 9), QString());
  // A carriage return and line feed count as one break, and the break at the end opens an empty
  // third paragraph.
  document.setPlainText(QStringLiteral("a\r\nb\n"));
  EXPECT_EQ(paragraphs(document),
            QStringList({QStringLiteral("a"), QStringLiteral("b"), QString()}));
  document.setPlainText(QString::fromUtf8("e\xCC\x81"));
  EXPECT_EQ(document.blocks().first()->unitCount(), 1);
}

TEST(TextDocument, FormatsByRangeReachTheNextParagraphsOwnFormat) {
  ZuTextDocument document;
  document.setPlainText(QStringLiteral("ab\ncd"));
  QSignalSpy changed(&document, &ZuTextDocument::sContentsChanged);
  // The range holds the b and the break. The break carries the next paragraph's own format, so
  // that turns red while the c at position 3 stays black.
  document.setColor(QColor(255, 0, 0), 1, 2);
  EXPECT_EQ(document.blocks()[0]->unit(0)->charFormat().color(), QColor(0, 0, 0));
  EXPECT_EQ(document.blocks()[0]->unit(1)->charFormat().color(), QColor(255, 0, 0));
  EXPECT_EQ(document.blocks()[1]->charFormat().color(), QColor(255, 0, 0));
  EXPECT_EQ(document.blocks()[1]->unit(0)->charFormat().color(), QColor(0, 0, 0));
  EXPECT_EQ(changed.count(), 1);
  // A null face changes nothing and sends no signal.
  document.setFontFace(nullptr, 0, 4);
  EXPECT_EQ(changed.count(), 1);
  document.setFontSize(20, 9, 4);  // an end that doesn't resolve: nothing, but a signal
  EXPECT_EQ(changed.count(), 2);
  document.setStyle(3, true, 0, 4);
  EXPECT_TRUE(document.blocks()[1]->unit(1)->charFormat().hasStyle(3));

  // Start 4 picks the paragraph, although the last position, 3, comes before it.
  document.setAlignment(2, 4, 3);  // the empty range inside the second paragraph
  EXPECT_EQ(document.blocks()[0]->blockFormat().alignment(), 0);
  EXPECT_EQ(document.blocks()[1]->blockFormat().alignment(), 2);
  // Setting the spacing leaves the other paragraph properties alone, so the second paragraph keeps
  // its alignment.
  document.setLineSpacing(1.5, 0, 4);
  EXPECT_EQ(document.blocks()[0]->blockFormat().lineSpacing(), 1.5);
  EXPECT_EQ(document.blocks()[1]->blockFormat().alignment(), 2);
}

TEST(TextDocument, RemoveJoinsParagraphs) {
  ZuTextDocument document;
  document.setPlainText(QStringLiteral("ab\ncd"));
  document.setFontSize(30, 0, 0);
  // The last unit is at 4. A range that reaches the end position 5, or one that runs backwards, is
  // refused.
  EXPECT_FALSE(document.remove(0, 5));
  EXPECT_FALSE(document.remove(3, 2));
  ASSERT_TRUE(document.remove(2, 2));
  EXPECT_EQ(paragraphs(document), QStringList({QStringLiteral("abcd")}));
  document.setPlainText(QStringLiteral("ab\ncd"));
  document.setFontSize(30, 0, 0);
  ASSERT_TRUE(document.remove(0, 4));
  ASSERT_EQ(document.blocks().size(), 1);
  EXPECT_EQ(document.blocks().first()->unitCount(), 0);
  // The emptied paragraph keeps size 30, which only the first removed unit had, so text typed next
  // can go on in it.
  EXPECT_EQ(document.blocks().first()->charFormat().size(), 30);
  EXPECT_TRUE(document.clearText());
  EXPECT_EQ(document.blocks().size(), 1);
}

TEST(TextDocument, InsertDocumentSplitsTheParagraph) {
  ZuTextDocument document;
  document.setPlainText(QStringLiteral("XY"));
  ZuTextDocument source;
  source.setPlainText(QStringLiteral("one\ntwo\nthree"));
  // The first inserted paragraph joins the X and the last one takes the Y. The returned position
  // lies behind "three": 5 + 4 + 5 = 14.
  const int end = document.insertDocument(1, source);
  EXPECT_EQ(paragraphs(document),
            QStringList({QStringLiteral("Xone"), QStringLiteral("two"), QStringLiteral("threeY")}));
  EXPECT_EQ(end, document.position(2, 5));
  EXPECT_EQ(document.plainText(end, end), QStringLiteral("Y"));

  ZuTextDocument single;
  single.setPlainText(QStringLiteral("abc"));
  ZuTextCharFormat big;
  big.setSize(40);
  const int after = single.insertPlainText(2, QStringLiteral("--"), big, ZuTextBlockFormat());
  EXPECT_EQ(paragraphs(single), QStringList({QStringLiteral("ab--c")}));
  EXPECT_EQ(after, 4);
  EXPECT_EQ(single.blocks().first()->unit(2)->charFormat().size(), 40);
  // A position that doesn't resolve inserts nothing and comes back unchanged.
  EXPECT_EQ(single.insertDocument(99, source), 99);
}

TEST(TextDocument, ProcessTextAndProperties) {
  ZuTextDocument document;
  document.setPlainText(QStringLiteral("a\nb"));
  // Mode 1 turns breaks into spaces, mode 0 drops them, and mode 2 reduces a run of spaces to one
  // but leaves tabs alone. The end position is accepted as the end here.
  document.processText(0, document.endPosition(), 1);
  EXPECT_EQ(paragraphs(document), QStringList({QStringLiteral("a b")}));
  document.setPlainText(QStringLiteral("a\nb\nc"));
  document.processText(0, document.endPosition(), 0);
  EXPECT_EQ(paragraphs(document), QStringList({QStringLiteral("abc")}));
  document.setPlainText(QStringLiteral("a   b\t\tc"));
  document.processText(0, document.endPosition(), 2);
  EXPECT_EQ(paragraphs(document), QStringList({QStringLiteral("a b\t\tc")}));

  QSignalSpy tabs(&document, &ZuTextDocument::sTabStopDistanceChanged);
  // A negative distance becomes 0. The second call finds 0 already set, so the signal comes only
  // once.
  document.setTabStopDistance(-5);
  EXPECT_EQ(document.tabStopDistance(), 0);
  document.setTabStopDistance(-5);
  EXPECT_EQ(tabs.count(), 1);
  document.setSizeMode(1);
  // In size mode 1 a request for 5 x 5 leaves 100 x 100; mode 0 takes it as given.
  document.setSizePt(QSizeF(5, 5));
  EXPECT_EQ(document.sizePt(), QSizeF(100, 100));
  document.setSizeMode(0);
  document.setSizePt(QSizeF(5, 5));
  EXPECT_EQ(document.sizePt(), QSizeF(5, 5));
}

}  // namespace

#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdftextlayout.h"

namespace {

// The document model's texts laid out by the rich-text model, as the program's start installs it.
TEST(TextDocumentLayoutForTheModel, HeaderAndWatermarkTextsGetTheirSizes) {
  startedFontLibrary();
  const ZuPDFTextLayout* layout = ZuPDFTextLayout::instance();
  ASSERT_NE(layout, nullptr);
  ZuTextDocument text;
  ZuTextCharFormat format;
  format.setFontFace(ZuFTLibrary::instance()->face(fileFace(dejaVuSans()), true));
  text.setDefaultCharFormat(format);
  text.setPlainText(QStringLiteral("one two three four five six seven eight nine ten"));
  const QByteArray content = text.toByteArray(true);
  const double wide = layout->occupiedHeight(content, 2000, 30);
  const double narrow = layout->occupiedHeight(content, 60, 30);
  EXPECT_GT(wide, 10);
  EXPECT_GT(narrow, 3 * wide);  // wrapped into several lines
  // The content gives the format and the second argument the text. A width under 20 shows that
  // "12" was measured, not the ten words.
  const QSizeF number = layout->occupiedSizeWithText(content, QStringLiteral("12"), 30);
  EXPECT_GT(number.width(), 5);
  EXPECT_LT(number.width(), 20);

  const ZuPDFTextLayout::LaidOutText watermark = layout->watermarkText(QStringLiteral("DRAFT"));
  ZuTextDocument read;
  ASSERT_TRUE(read.fromByteArray(watermark.content, true, 0));
  EXPECT_EQ(read.toPlainText(), QStringLiteral("DRAFT"));
  EXPECT_EQ(read.blocks().first()->unit(0)->charFormat().size(), 40);
  // The tolerance accepts an opacity rounded to a byte: 64 / 255 is 0.251.
  EXPECT_NEAR(read.blocks().first()->unit(0)->charFormat().opacity(), 0.25, 0.01);
  EXPECT_GT(watermark.size.width(), 100);

  ZuPDFDocumentPrivateData::TextDocumentsItem item;
  // The document model's own way to a watermark must fill in both the content and the frame size.
  ZuPDFDocumentPrivateData::WatermarkTextDocument* made = item.watermark(QStringLiteral("DRAFT"));
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->content().isEmpty());
  EXPECT_GT(made->frameSize.width(), 100);
}

}  // namespace
