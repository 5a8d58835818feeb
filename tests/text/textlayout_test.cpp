/*
 * Lays out small documents and compares the positions of lines, units and runs with numbers worked
 * out separately from the same font files. Expected reads a face through FreeType and turns font
 * units into points; fill sets format, text and page size and runs the layout, after which the
 * blocks' lines and units are read back. Unit rectangles are ink boxes and y grows downwards, so
 * glyph bearings are added or taken off wherever a rectangle is compared with a pen position. A
 * test that changes a document after fill calls layout(true) again before reading it. The last
 * test looks at painted pixels instead.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <ft2build.h>
#include FT_OUTLINE_H

#include "tests/text/fonttestutil.h"
#include "text/zutextdocument.h"
#include "text/zutextline.h"

namespace {

// Expected numbers straight from FreeType: advances in whole thousandths of an em, unscaled
// kerning and the glyph outlines' boxes, at one size.
class Expected {
 public:
  Expected(const QString& p_path, double p_size) : m_face(p_path), m_size(p_size) {
    m_upem = m_face.face()->units_per_EM;
  }
  // Index 0 means that the face has no glyph for the character.
  int glyph(uint p_char) const { return int(FT_Get_Char_Index(m_face.face(), p_char)); }
  // The division is done in whole numbers and drops the remainder before scaling: 1255 units in an
  // em of 2048 give 612 thousandths, so 7.344 at size 12 and not 7.354. Computing in double all
  // the way would miss the layout's positions by far more than kEps.
  double advance(uint p_char) const {
    FT_Load_Glyph(m_face.face(), glyph(p_char), FT_LOAD_NO_SCALE);
    return double(long(m_face.face()->glyph->advance.x) * 1000 / m_upem) * m_size / 1000.0;
  }
  // The vector stays zero for a face without a kerning table, so callers can add the result
  // unconditionally.
  double kerning(uint p_left, uint p_right) const {
    FT_Vector k{0, 0};
    if (FT_HAS_KERNING(m_face.face()))
      FT_Get_Kerning(m_face.face(), glyph(p_left), glyph(p_right), FT_KERNING_UNSCALED, &k);
    return k.x * m_size / m_upem;
  }
  // Loading replaces the glyph in the face's single slot, so the box is copied out before another
  // glyph is loaded. It is in font units with y upwards from the baseline: yMin is negative for
  // ink that hangs below it.
  FT_BBox box(uint p_char) const {
    FT_Load_Glyph(m_face.face(), glyph(p_char), FT_LOAD_NO_SCALE);
    FT_BBox b;
    FT_Outline_Get_CBox(&m_face.face()->glyph->outline, &b);
    return b;
  }
  double left(uint p_char) const { return box(p_char).xMin * m_size / m_upem; }
  double top(uint p_char) const { return box(p_char).yMax * m_size / m_upem; }
  double bottom(uint p_char) const { return box(p_char).yMin * m_size / m_upem; }
  double ascender() const { return m_face.face()->ascender * m_size / m_upem; }
  double descender() const { return m_face.face()->descender * m_size / m_upem; }
  double lineGap() const {
    return (m_face.face()->height - m_face.face()->ascender + m_face.face()->descender) * m_size /
           m_upem;
  }
  // Pen positions of a text laid out from 0 with kerning.
  QVector<double> pens(const QString& p_text) const {
    // Holds one entry more than there are characters: entry i is the pen before character i with
    // its kerning applied, and the last entry is the end of the text. Indexes count code points,
    // which equal QString indexes as long as no character needs a surrogate pair.
    QVector<double> result;
    double x = 0;
    const QVector<uint> ucs4 = p_text.toUcs4();
    for (int i = 0; i < ucs4.size(); ++i) {
      if (i > 0)
        x += kerning(ucs4.at(i - 1), ucs4.at(i));
      result.append(x);
      x += advance(ucs4.at(i));
    }
    result.append(x);
    return result;
  }

 private:
  DirectFace m_face;
  double m_size;
  int m_upem = 0;
};

// Replaces the document's content and lays it out once at the given width. The height of 500
// leaves ample room below the few lines used here; the test of overflowing text sets a smaller
// size afterwards.
void fill(ZuTextDocument& p_document,
          const QString& p_text,
          const ZuTextCharFormat& p_format,
          double p_width) {
  p_document.setDefaultCharFormat(p_format);
  p_document.setPlainText(p_text);
  p_document.setSizePt(QSizeF(p_width, 500));
  p_document.layout(true);
}

// Absorbs only the rounding of double arithmetic; a wrong advance or a missed kerning pair is far
// larger.
constexpr double kEps = 1e-9;

TEST(TextLayout, LatinOnOneLineAtFreeTypesAdvancesAndKerning) {
  startedFontLibrary();
  ZuTextDocument document;
  const QString text = QStringLiteral("AVATAR Wave");
  fill(document, text, fileFormat(dejaVuSans(), 12), 1000);
  const Expected expected(dejaVuSans(), 12);
  const ZuTextBlock* block = document.blocks().first();
  ASSERT_EQ(block->lines().size(), 1);
  const QVector<double> pens = expected.pens(text);
  // Each later position is moved by the same amount, so the distances between glyphs stay those of
  // the pens.
  const double shift = expected.left('A');  // the line starts at the first glyph's ink
  // One unit per character is assumed, which holds for this plain Latin text. Spaces are passed
  // over, having no ink to compare.
  for (int i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char(' '))
      continue;
    SCOPED_TRACE(i);
    EXPECT_NEAR(block->unit(i)->rect().left(),
                pens[i] + expected.left(text.at(i).unicode()) - shift, kEps);
  }
  // Without this check a face that lost its kerning would let the comparison above pass with every
  // kerning term at zero.
  EXPECT_LT(expected.kerning('A', 'V'), 0);  // the table really kerns this pair
  // The baseline lies an ink ascent below the top: the face's ascender or a taller glyph.
  double ink = expected.ascender();
  for (const QChar c : text)
    ink = qMax(ink, expected.top(c.unicode()));
  const ZuTextLine* line = block->lines().first();
  EXPECT_NEAR(line->baseline(), ink, kEps);
  // Subtracting a bottom bearing moves down the page: a glyph with yMin below zero would end under
  // the baseline.
  EXPECT_NEAR(block->unit(0)->rect().bottom(), ink - expected.bottom('A'), kEps);
  EXPECT_NEAR(line->rect().height(), ink - qMin(expected.descender(), expected.bottom('W')), 1e-6);
}

TEST(TextLayout, WrappingJustificationAndLineSpacing) {
  startedFontLibrary();
  const Expected expected(dejaVuSans(), 10);
  const QString text = QStringLiteral("aaa bbb ccc");
  const QVector<double> pens = expected.pens(text);
  // The line starts at the ink of "a", so this bearing comes off each pen position on the first
  // line.
  const double lsb = expected.left('a');
  // Room for "aaa bbb" but not for the "c" after it.
  const double width = pens[7] - lsb + 1;
  ZuTextDocument document;
  fill(document, text, fileFormat(dejaVuSans(), 10), width);
  const ZuTextBlock* block = document.blocks().first();
  ASSERT_EQ(block->lines().size(), 2);
  EXPECT_EQ(block->lines()[0]->first(), 0);
  EXPECT_EQ(block->lines()[0]->last(), 7);  // the trailing space stays on the first line
  EXPECT_EQ(block->lines()[1]->first(), 8);
  // The ink descent is negative below the baseline, so subtracting it adds the depth. Ascent,
  // depth and gap together are the step between lines at spacing 1.
  const double lineHeight = block->lines()[0]->inkAscent() - block->lines()[0]->inkDescent() +
                            block->lines()[0]->lineGap();
  EXPECT_NEAR(block->lines()[1]->rect().top(), lineHeight, kEps);
  EXPECT_NEAR(block->unit(8)->rect().left(), 0, kEps);

  // Justified: the inner space of the first line takes all the room left; the last line stays.
  ZuTextBlockFormat justify;
  // Alignment 3 justifies; 2, used further down, aligns right.
  justify.setAlignment(3);
  document.setBlockFormatForAll(justify);
  document.layout(true);
  // Before: the ink of "aaa bbb" runs from 0 to T; the one inner space takes W - T.
  const double trimmed = pens[6] + expected.box('b').xMax * 10.0 / 2048 - lsb;
  EXPECT_NEAR(block->unit(6)->rect().right(), width, 1e-9);
  // Everything behind the inner space moves by the whole remainder, while unit 0 keeps its place.
  EXPECT_NEAR(block->unit(4)->rect().left(), pens[4] + expected.left('b') - lsb + (width - trimmed),
              1e-9);
  EXPECT_NEAR(block->unit(0)->rect().left(), 0, kEps);
  EXPECT_NEAR(block->unit(8)->rect().left(), 0, kEps);  // the last line is not stretched
  // Both units are a "c", so their left bearings cancel and the difference of the pens remains.
  EXPECT_NEAR(block->unit(10)->rect().left(), pens[10] - pens[8], kEps);

  // Line spacing 2 doubles the step from line to line.
  ZuTextBlockFormat spaced;
  spaced.setLineSpacing(2);
  document.setBlockFormatForAll(spaced);
  document.layout(true);
  EXPECT_NEAR(block->lines()[1]->rect().top(), 2 * lineHeight, kEps);
}

TEST(TextLayout, TabsReachTheNextStopAtLeastOnePointOn) {
  startedFontLibrary();
  const Expected expected(dejaVuSans(), 12);
  ZuTextDocument document;
  fill(document, QStringLiteral("a\tb\tc"), fileFormat(dejaVuSans(), 12), 1000);
  const ZuTextBlock* block = document.blocks().first();
  ASSERT_EQ(block->lines().size(), 1);
  // A tab puts the pen on the stop, so the bearing of "b" shows here, unlike at the line start
  // where the ink itself sits at 0. The default stops are 30 apart.
  EXPECT_NEAR(block->unit(2)->rect().left(), 30 + expected.left('b'), kEps);
  // "b" ends before 59: the second tab goes to 60.
  EXPECT_NEAR(block->unit(4)->rect().left(), 60 + expected.left('c'), kEps);
  document.setTabStopDistance(7);
  document.layout(true);
  // The end of "a" measured from the line's left edge, which is its ink and not its pen origin.
  const double afterA = expected.advance('a') - expected.left('a');
  // The one point is added before rounding up. Were "a" to end at 6.5, the stop at 7 would be too
  // near, and ceil(7.5 / 7) * 7 gives 14.
  const double stop = std::ceil((afterA + 1) / 7) * 7;
  EXPECT_NEAR(block->unit(2)->rect().left(), stop + expected.left('b'), kEps);
}

TEST(TextLayout, CjkBreaksBetweenIdeographs) {
  startedFontLibrary();
  const Expected expected(wqyZenHei(), 12);
  const QString text = QString::fromUtf8("中文字体排版测试");
  ZuTextDocument document;
  const double advance = expected.advance(text.at(0).unicode());
  EXPECT_DOUBLE_EQ(advance, 12);
  // Room for three ideographs of one em and half of a fourth: eight of them fall into lines of 3,
  // 3 and 2, with no space to break at.
  fill(document, text, fileFormat(wqyZenHei(), 12), 3.5 * advance);
  const ZuTextBlock* block = document.blocks().first();
  ASSERT_EQ(block->lines().size(), 3);
  EXPECT_EQ(block->lines()[0]->last(), 2);
  EXPECT_EQ(block->lines()[1]->first(), 3);
  EXPECT_EQ(block->lines()[2]->first(), 6);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(block->unit(i)->rect().left(),
                i * 12 + expected.left(text.at(i).unicode()) - expected.left(text.at(0).unicode()),
                kEps);
}

TEST(TextLayout, CombiningMarksAndScripts) {
  startedFontLibrary();
  const Expected expected(dejaVuSans(), 12);
  ZuTextDocument document;
  fill(document, QString::fromUtf8("e\xCC\x81x"), fileFormat(dejaVuSans(), 12), 1000);
  const ZuTextBlock* block = document.blocks().first();
  // The letter and its accent form one unit with two glyphs, so "x" is unit 1.
  ASSERT_EQ(block->unitCount(), 2);
  EXPECT_EQ(block->unit(0)->glyphs().size(), 2);
  // The mark's own advance counts, and the pair kerned with "x" is the mark, the glyph directly
  // before it.
  const double penX =
      expected.advance('e') + expected.advance(0x301) + expected.kerning(0x301, 'x');
  EXPECT_NEAR(block->unit(1)->rect().left(), penX + expected.left('x') - expected.left('e'), kEps);
  EXPECT_NEAR(block->unit(0)->rect().top(),
              block->lines().first()->baseline() - qMax(expected.top('e'), expected.top(0x301)),
              kEps);

  // A superscript at half size, raised by three quarters of the full size's cap height.
  ZuTextDocument scripts;
  fill(scripts, QStringLiteral("xX"), fileFormat(dejaVuSans(), 12), 1000);
  // Style 4 raises and style 5 lowers; the range 1 to 1 includes its end, so just the "X" changes
  // and the line splits into two runs.
  scripts.setStyle(4, true, 1, 1);
  scripts.layout(true);
  const ZuTextLine* line = scripts.blocks().first()->lines().first();
  ASSERT_EQ(line->runs().size(), 2);
  const ZuTextLine::Run* normal = line->runs()[0];
  const ZuTextLine::Run* super = line->runs()[1];
  EXPECT_EQ(super->glyphRun->size(), 6);
  // A smaller y is higher on the page. The shift comes from the cap height at 12, not from that of
  // the reduced 6.
  EXPECT_NEAR(super->baselineY, normal->baselineY - 0.75 * expected.top('X'), kEps);
  // The raised run lifts the line's ink ascent: the baseline moves down.
  const Expected half(dejaVuSans(), 6);
  EXPECT_NEAR(line->inkAscent(),
              qMax(expected.ascender(), half.ascender() + 0.75 * expected.top('X')), kEps);
  // Style 4 has not been switched off, so this also shows that the lowered style wins when it is
  // set second.
  scripts.setStyle(5, true, 1, 1);
  scripts.layout(true);
  const ZuTextLine* lowered = scripts.blocks().first()->lines().first();
  EXPECT_NEAR(lowered->runs()[1]->baselineY,
              lowered->runs()[0]->baselineY + 0.25 * expected.top('X'), kEps);
}

TEST(TextLayout, HitTestingAlignmentAndFitToContent) {
  startedFontLibrary();
  const Expected expected(dejaVuSans(), 10);
  const QString text = QStringLiteral("aaa bbb ccc");
  const QVector<double> pens = expected.pens(text);
  ZuTextDocument document;
  fill(document, text, fileFormat(dejaVuSans(), 10), pens[7] - expected.left('a') + 1);
  const ZuTextBlock* block = document.blocks().first();
  ASSERT_EQ(block->lines().size(), 2);
  const double firstLineY = block->lines()[0]->rect().center().y();
  // Right of a wrapped line: before its last unit; right of the last line: the paragraph end.
  EXPECT_EQ(document.positionAt(QPointF(500, firstLineY)), 7);
  EXPECT_EQ(document.positionAt(QPointF(500, block->lines()[1]->rect().center().y())), 11);
  // The middle of a unit's ink decides: a little to its right gives the position after the unit, a
  // little to its left the one before.
  EXPECT_EQ(document.positionAt(QPointF(block->unit(1)->rect().center().x() + 0.1, firstLineY)), 2);
  EXPECT_EQ(document.positionAt(QPointF(block->unit(1)->rect().center().x() - 0.1, firstLineY)), 1);
  EXPECT_EQ(document.positionAt(QPointF(5, -100)), 0);
  EXPECT_EQ(document.positionAt(QPointF(5, 400)), 11);

  // Right alignment puts the line's right edge at the width.
  ZuTextDocument right;
  fill(right, QStringLiteral("ab"), fileFormat(dejaVuSans(), 10), 200);
  right.setAlignment(2, 0, 2);
  right.layout(true);
  EXPECT_NEAR(right.blocks().first()->lines().first()->rect().right(), 200, kEps);

  // Fit to content: an empty document is a square one line high.
  ZuTextDocument empty;
  empty.setDefaultCharFormat(fileFormat(dejaVuSans(), 10));
  empty.setPlainText(QString());
  // Size mode 1 fits the document to its content, so no size is set beforehand. The line gap is
  // not part of the result.
  empty.setSizeMode(1);
  empty.layout(true);
  EXPECT_NEAR(empty.sizePt().width(), expected.ascender() - expected.descender(), kEps);
  EXPECT_NEAR(empty.sizePt().height(), expected.ascender() - expected.descender(), kEps);

  // Bottom alignment of overflowing text gives a negative offset.
  ZuTextDocument tall;
  fill(tall, QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"), fileFormat(dejaVuSans(), 12),
       100);
  // The text was laid out at a height of 500 by fill; twelve lines at size 12 do not fit into 100,
  // which makes the offset negative.
  tall.setSizePt(QSizeF(100, 100));
  tall.setVerticalTextAlignment(2);
  tall.layout(true);
  EXPECT_NEAR(tall.verticalOffset(), 100 - tall.occupiedSizePt().height(), kEps);
  EXPECT_LT(tall.verticalOffset(), 0);
}

TEST(TextLayout, PaintingDrawsInTheFormatsColour) {
  startedFontLibrary();
  ZuTextDocument document;
  ZuTextCharFormat format = fileFormat(dejaVuSans(), 20);
  format.setColor(QColor(200, 0, 0));
  fill(document, QStringLiteral("Hello"), format, 120);
  QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    // The painter is destroyed at the end of this scope, which ends painting before the pixels are
    // read.
    QPainter painter(&image);
    document.paint(&painter, QTransform());
  }
  // Counts pixels mostly covered by ink. On white, green falls as 255 * (1 - coverage), so below
  // 80 needs about 69 percent coverage; a half covered edge pixel has green near 127 and is left
  // out, as is the background.
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      red += qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 80 ? 1 : 0;
  EXPECT_GT(red, 50);
}

}  // namespace
