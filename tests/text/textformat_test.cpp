/*
 * Pins down how character formats, block formats and text blocks behave, with the emphasis on edge
 * values. The character format cases go from flags derived from a face, through value comparison
 * and record sharing, to looking up real faces. The block cases build text unit by unit, then
 * check ranges, marks and glyphs against hand-counted indexes. Cases that look up fonts by family
 * call startedFontLibrary() first, while the others need no font.
 */
#include <gtest/gtest.h>

#include "tests/text/fonttestutil.h"
#include "text/zutextblock.h"
#include "text/zutextcharformat.h"

namespace {

// A database entry of a chosen weight and bold flag, without a file behind it.
class WeightedFace : public ZuFTMemoryFontDBFace {
 public:
  WeightedFace(int p_weight, bool p_bold, bool p_italic)
      : ZuFTMemoryFontDBFace(0, nullptr, 0, false) {
    // Set in the body because C++ doesn't let a derived class name inherited members in its
    // initialiser list.
    m_weight = p_weight;
    m_bold = p_bold;
    m_italic = p_italic;
  }
};

TEST(TextCharFormat, BoldAndItalicComeFromTheFace) {
  const struct {
    int weight;
    bool boldFlag;
    bool italic;
    // Bits added to the preset 0x14: 0x01 for bold, 0x02 for italic. At weights 0 and 1200 the
    // bold flag decides, so 1200 without it gives no bold bit. With the flag off, 549 stays
    // regular and 550 counts as bold.
    int expected;
  } kCases[] = {{0, true, false, 0x01},    {1200, true, false, 0x01}, {0, false, false, 0},
                {1200, false, true, 0x02}, {550, false, false, 0x01}, {549, false, false, 0},
                {700, false, true, 0x03}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.weight << " " << c.boldFlag);
    // Declared before the face that points to it, so it is destroyed after that face.
    WeightedFace entry(c.weight, c.boldFlag, c.italic);
    ZuFTFace face(nullptr, &entry);
    ZuTextCharFormat format;
    format.setFlags(0x14);
    format.setFontFace(&face);
    EXPECT_EQ(format.flags(), 0x14 | c.expected);
    format.setFontFace(nullptr);
    EXPECT_EQ(format.flags(), 0x14);  // underline and the script bit stay
  }
  // A face with no database entry has no weight or slant to report, so bits 0x03 set beforehand
  // must survive, unlike with a null face.
  ZuFTFace withoutEntry(nullptr, nullptr);
  ZuTextCharFormat format;
  format.setFlags(0x03);
  format.setFontFace(&withoutEntry);
  EXPECT_EQ(format.flags(), 0x03);
}

TEST(TextCharFormat, StyleBitsOpacityEqualityAndSharing) {
  ZuTextCharFormat format;
  EXPECT_EQ(format.color(), QColor(0, 0, 0, 255));
  EXPECT_EQ(format.size(), 12.0);
  // Bits 4 and 5 exclude each other: setting both at once keeps bit 4, and setting bit 5 later
  // clears bit 4.
  format.setFlags(0x30);
  EXPECT_EQ(format.flags(), 0x10);
  format.setStyleBit(5, true);
  EXPECT_EQ(format.flags(), 0x20);
  // Styles 0 and 1 need a face to switch to, so without one the flags don't change. Style 2 works
  // without a face.
  format.setStyle(0, true);
  format.setStyle(1, true);
  EXPECT_EQ(format.flags(), 0x20);
  format.setStyle(2, true);
  EXPECT_TRUE(format.hasStyle(2));

  format.setOpacity(1.7);
  EXPECT_EQ(format.color().alpha(), 255);
  format.setOpacity(-0.2);
  EXPECT_EQ(format.color().alpha(), 0);
  // 0.5 * 255 = 127.5, which rounds to alpha 128. setRgb() must keep that alpha although the
  // colour passed in is opaque.
  format.setOpacity(0.5);
  format.setRgb(QColor(10, 20, 30));
  EXPECT_EQ(format.color(), QColor(10, 20, 30, 128));
  EXPECT_EQ(format.opaqueColor(), QColor(10, 20, 30, 255));

  ZuTextCharFormat a;
  ZuTextCharFormat b;
  // Sizes that differ in the third decimal compare equal, but a step of 0.01 counts as a
  // difference.
  a.setSize(12.001);
  b.setSize(12.004);
  EXPECT_TRUE(a == b);
  a.setSize(12.0);
  b.setSize(12.01);
  EXPECT_FALSE(a == b);
  a.setSize(10);
  b.setSize(20);
  a.setCharacterSpacing(0.1);
  b.setCharacterSpacing(0.05);
  // Makes the sizes match again, so the spacing alone makes the formats unequal.
  b.setSize(10);
  EXPECT_FALSE(a == b);

  // A copy shares its record until one side is written to; the write must detach it and leave the
  // source at size 10.
  ZuTextCharFormat copy = a;
  EXPECT_TRUE(copy.isSameRecord(a));
  copy.setSize(30);
  EXPECT_FALSE(copy.isSameRecord(a));
  EXPECT_EQ(a.size(), 10);
}

TEST(TextCharFormat, FacesByFamilyKeyAndStyle) {
  startedFontLibrary();
  ZuTextCharFormat format;
  EXPECT_FALSE(format.setFontFamily(QStringLiteral("No Such Family")));
  EXPECT_EQ(format.fontFace(), nullptr);
  ASSERT_TRUE(format.setFontFamily(QStringLiteral("Liberation Sans")));
  ASSERT_NE(format.fontFace(), nullptr);
  ZuFTFace* bold = format.styledFace(0, true);
  ASSERT_NE(bold, nullptr);
  EXPECT_TRUE(bold->dbFace()->isBold());
  format.setFontFace(bold);
  EXPECT_TRUE(format.hasStyle(0));
  // Starts from the bold face, so adding italic must keep bold.
  ZuFTFace* boldItalic = format.styledFace(1, true);
  ASSERT_NE(boldItalic, nullptr);
  EXPECT_TRUE(boldItalic->dbFace()->isItalic() && boldItalic->dbFace()->isBold());
  EXPECT_EQ(format.styledFace(2, true), nullptr);
  const QByteArray key = bold->dbFace()->key();
  ZuTextCharFormat byKey;
  ASSERT_TRUE(byKey.setFontFaceByKey(key));
  EXPECT_EQ(byKey.fontFace(), bold);
  // A failed lookup returns false and leaves the current face in place.
  EXPECT_FALSE(byKey.setFontFaceByKey(QByteArray::fromHex("02")));
  EXPECT_EQ(byKey.fontFace(), bold);
}

TEST(TextBlockFormat, EqualityAndBytes) {
  ZuTextBlockFormat a;
  ZuTextBlockFormat b;
  // Both spacings round to 1.000 at three decimals, while 1.0006 rounds to 1.001 and so differs.
  a.setLineSpacing(1.0004);
  b.setLineSpacing(1.0001);
  EXPECT_TRUE(a == b);
  a.setLineSpacing(1.0006);
  EXPECT_FALSE(a == b);
  a.setAlignment(3);
  a.setLineSpacing(1.5);
  const QByteArray bytes = a.toByteArray();
  EXPECT_EQ(bytes.size(), 12);
  ZuTextBlockFormat read;
  ASSERT_TRUE(read.fromByteArray(bytes));
  EXPECT_EQ(read.alignment(), 3);
  EXPECT_EQ(read.lineSpacing(), 1.5);
  // Truncated input is refused and the values read earlier stay.
  EXPECT_FALSE(read.fromByteArray(bytes.left(7)));
  EXPECT_EQ(read.alignment(), 3);
}

TEST(TextBlock, UnitsTextAndTheCodeUnitMap) {
  ZuTextBlock block;
  block.insertText(0, QStringLiteral("a"));
  block.insertText(1, QString::fromUtf8("e\xCC\x81"));         // e + combining acute: one unit
  block.insertText(2, QString::fromUtf8("\xF0\x9F\x98\x80"));  // one emoji, two code units
  ASSERT_EQ(block.unitCount(), 3);
  // Inserting before the emoji shifts its first code unit from 3 to 4. The code units are now a=0,
  // e=1, accent=2, x=3, emoji=4 and 5.
  block.insertText(2, QStringLiteral("x"));
  EXPECT_EQ(block.text(), QString::fromUtf8("ae\xCC\x81x\xF0\x9F\x98\x80"));
  EXPECT_EQ(block.unitOfCodeUnit(3), 2);
  EXPECT_EQ(block.unit(3)->first(), 4);
  EXPECT_EQ(block.unitOfCodeUnit(4), 3);
  EXPECT_EQ(block.unitOfCodeUnit(5), 3);
  EXPECT_EQ(block.text(1, 2), QString::fromUtf8("e\xCC\x81x"));
  EXPECT_EQ(block.text(5, 9), QString());
  // An index past the end and an empty string are both ignored, so the count stays at 4.
  block.insertText(9, QStringLiteral("z"));
  block.insertText(1, QString());
  EXPECT_EQ(block.unitCount(), 4);
  // Both ends are inclusive: the accented e and the x go, and the emoji now starts at code unit 1.
  block.removeUnits(1, 2);
  EXPECT_EQ(block.text(), QString::fromUtf8("a\xF0\x9F\x98\x80"));
  EXPECT_EQ(block.unit(1)->first(), 1);
  EXPECT_EQ(block.unitOfCodeUnit(2), 1);
  // A negative start is clamped to 0, so this removes the first unit. The reversed range further
  // down removes nothing.
  block.removeUnits(-5, 0);
  EXPECT_EQ(block.unitCount(), 1);
  block.removeUnits(3, 1);
  EXPECT_EQ(block.unitCount(), 1);
}

TEST(TextBlock, FragmentsWordsBreaksAndGlyphs) {
  startedFontLibrary();
  ZuTextCharFormat plain;
  ASSERT_TRUE(plain.setFontFamily(QStringLiteral("DejaVu Sans")));
  ZuTextCharFormat underlined = plain;
  underlined.setStyleBit(2, true);
  ZuTextBlock block;
  // Unit indexes: a0 b1 tab2 c3 d4 space5 e6 f7.
  const QString text = QStringLiteral("ab\tcd ef");
  for (const QChar c : text)
    block.insertText(block.unitCount(), QString(c));
  block.setUnitCharFormat(plain, 0, 7);
  block.setUnitCharFormat(underlined, 6, 7);
  const QList<ZuTextFragment> fragments = block.fragments(0, 7);
  ASSERT_EQ(fragments.size(), 4);
  EXPECT_EQ(fragments[0].first, 0);
  EXPECT_EQ(fragments[0].last, 1);
  EXPECT_EQ(fragments[1].first, 2);  // the tab alone
  EXPECT_EQ(fragments[1].last, 2);
  // The space stays in the run with "cd"; the run ends at 5 because the underline starts at 6.
  EXPECT_EQ(fragments[2].last, 5);
  EXPECT_TRUE(fragments[3].format.hasStyle(2));
  EXPECT_TRUE(block.fragments(5, 2).isEmpty());

  block.markWords();
  block.markLineBreakOpportunities();
  const int kWord[] = {1, 1, 0, 1, 1, 0, 1, 1};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(block.unit(i)->flags() & 0x01, kWord[i]) << i;
  EXPECT_TRUE(block.unit(3)->flags() & 0x04);  // after the tab
  EXPECT_TRUE(block.unit(6)->flags() & 0x04);  // after the space
  EXPECT_FALSE(block.unit(1)->flags() & 0x04);

  // The caller owns the iterator. It yields one glyph per unit in order, tab and space included,
  // and owner points back to the unit.
  std::unique_ptr<ZuFTGlyphIndexIterator> it(block.glyphIndexIterator(0, 7));
  EXPECT_EQ(it->count(), 8);
  int n = 0;
  while (it->hasNext()) {
    const ZuFTGlyphIndex* glyph = it->next();
    EXPECT_EQ(glyph->owner, block.unit(n));
    ++n;
  }
  EXPECT_EQ(n, 8);
  // No format with a face was set on this unit, so there is no glyph to yield.
  ZuTextBlock bare;
  bare.insertText(0, QStringLiteral("q"));
  std::unique_ptr<ZuFTGlyphIndexIterator> none(bare.glyphIndexIterator(0, 0));
  EXPECT_FALSE(none->hasNext());
  EXPECT_EQ(none->count(), 0);
}

}  // namespace
