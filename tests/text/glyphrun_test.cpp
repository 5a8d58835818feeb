/*
 * Lays out mapped glyphs as runs and checks their positions, bounds, decorations and painting.
 * Text goes through mapped() to glyph indices, an iterator hands these to ZuFTGlyphRun with a face
 * and a size, and the finished run is measured or painted by the library. Expected values come
 * from ZuFTFaceMetrics at the same size or from the run's own glyphs.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "tests/text/fonttestutil.h"
#include "text/zuftglyphrun.h"

namespace {

ZuFTFace* faceOf(const QString& p_path) {
  return ZuFTLibrary::instance()->face(fileFace(p_path), true);
}

// Every glyph gets the same extra spacing, counted in font sizes and not in points: -10 at size 20
// asks for -200.
QVector<ZuFTGlyphIndex> mapped(ZuFTFace* p_face, const QString& p_text, double p_spacing = 0) {
  QVector<ZuFTGlyphIndex> glyphs;
  p_face->mapString(p_text, glyphs, nullptr);
  for (ZuFTGlyphIndex& g : glyphs)
    g.spacing = p_spacing;
  return glyphs;
}

TEST(FTGlyphRun, KerningAndCharacterSpacing) {
  ZuFTFace* face = faceOf(liberation("LiberationSans-Regular.ttf"));
  // The face must have kerning data FreeType can read, or the checks on the pair below would mean
  // nothing.
  ASSERT_TRUE(FT_HAS_KERNING(face->ftFace()));
  const QVector<ZuFTGlyphIndex> av = mapped(face, QStringLiteral("AV"));
  ZuFTVectorGlyphIndexIterator it(av);
  const ZuFTGlyphRun run(&it, face, 20);
  ASSERT_EQ(run.glyphs().size(), 2);
  const double sum = run.glyphs()[0].advance.x() + run.glyphs()[1].advance.x();
  EXPECT_LT(run.glyphs()[1].kerning, 0);
  EXPECT_LT(run.advance().x(), sum);
  // The kerning of a pair is kept on its second glyph and is not part of either advance, so the
  // run's width is the sum of the advances plus that value.
  EXPECT_DOUBLE_EQ(run.advance().x(), sum + run.glyphs()[1].kerning);

  // Ten font sizes back: each glyph's extra advance stops at its own origin.
  const QVector<ZuFTGlyphIndex> pulled = mapped(face, QStringLiteral("HH"), -10);
  ZuFTVectorGlyphIndexIterator it2(pulled);
  const ZuFTGlyphRun tight(&it2, face, 20);
  // The -200 asked for is cut to minus the glyph's own advance, so the pen never moves left of
  // where a glyph started and the whole run has width 0.
  for (const ZuFTLaidOutGlyph& g : tight.glyphs())
    EXPECT_DOUBLE_EQ(g.spacing.x(), -g.advance.x());
  EXPECT_DOUBLE_EQ(tight.advance().x(), 0);
}

TEST(FTGlyphRun, TabsSpacesAndBounds) {
  ZuFTFace* face = faceOf(dejaVuSans());
  // Four glyphs, by index: 0 is the a, 1 the tab, 2 the b and 3 the trailing space.
  const QVector<ZuFTGlyphIndex> glyphs = mapped(face, QStringLiteral("a\tb "));
  ZuFTVectorGlyphIndexIterator it(glyphs);
  const ZuFTGlyphRun run(&it, face, 12);
  ASSERT_EQ(run.glyphs().size(), 4);
  const ZuFTLaidOutGlyph& tab = run.glyphs()[1];
  EXPECT_FALSE(tab.visible);
  EXPECT_EQ(tab.advance, QPointF());
  // A tab has no width in the run, but its box keeps a height of 1 above the baseline.
  EXPECT_EQ(tab.box, QRectF(0, -1, 0, 1));
  const ZuFTLaidOutGlyph& space = run.glyphs()[3];
  EXPECT_FALSE(space.visible);
  EXPECT_GT(space.advance.x(), 0);
  EXPECT_DOUBLE_EQ(space.box.width(), space.advance.x());
  EXPECT_GT(run.bounds().right(), run.boundsWithoutTrailingBlanks().right());
  // Boxes are relative to each glyph's pen position, so the b's box is moved there before its
  // right edge is compared.
  EXPECT_DOUBLE_EQ(run.boundsWithoutTrailingBlanks().right(),
                   (run.glyphs()[2].box.translated(run.glyphs()[2].pen)).right());
  const ZuFTFaceMetrics metrics(face, 12);
  EXPECT_DOUBLE_EQ(run.ascender(), metrics.ascender());
  EXPECT_DOUBLE_EQ(run.lineGap(), metrics.lineGap());
  EXPECT_GE(run.inkAscent(), run.ascender());

  // A character without glyph takes the "?" box and advance.
  const QVector<ZuFTGlyphIndex> missing = mapped(face, QString::fromUtf8("中"));
  ZuFTVectorGlyphIndexIterator it2(missing);
  const ZuFTGlyphRun substitute(&it2, face, 12);
  ASSERT_EQ(substitute.glyphs().size(), 1);
  EXPECT_FALSE(substitute.glyphs()[0].hasGlyph);
  EXPECT_TRUE(substitute.glyphs()[0].visible);
  QRectF box;
  QPointF advance;
  metrics.placeholderGlyph(false, &box, &advance);
  EXPECT_EQ(substitute.glyphs()[0].box, box);
  EXPECT_DOUBLE_EQ(substitute.advance().x(), advance.x());

  // A null face gives a null rectangle, and further down a run without face or glyphs gives an
  // invalid decoration.
  EXPECT_TRUE(ZuFTLibrary::instance()->textBounds(QStringLiteral("x"), nullptr, 12).isNull());
  EXPECT_FALSE(ZuFTLibrary::instance()->textBounds(QStringLiteral("x"), face, 12).isEmpty());
  ZuFTVectorGlyphIndexIterator none(QVector<ZuFTGlyphIndex>{});
  EXPECT_FALSE(ZuFTGlyphRun(&none, nullptr, 12).decoration(0).valid);
}

TEST(FTGlyphRun, UnderlineAndStrikeOut) {
  ZuFTFace* face = faceOf(dejaVuSans());
  const QVector<ZuFTGlyphIndex> glyphs = mapped(face, QStringLiteral("Text"));
  ZuFTVectorGlyphIndexIterator it(glyphs);
  const ZuFTGlyphRun run(&it, face, 10);
  const ZuFTFaceMetrics metrics(face, 10);
  const ZuFTDecoration underline = run.decoration(0);
  ASSERT_TRUE(underline.valid);
  // Offsets count downwards from the baseline while the font's underline position counts upwards,
  // hence the minus sign.
  EXPECT_DOUBLE_EQ(underline.offset, -metrics.underlinePosition());
  EXPECT_DOUBLE_EQ(underline.thickness, metrics.underlineThickness());
  EXPECT_DOUBLE_EQ(underline.length, run.advance().x());
  const ZuFTDecoration strike = run.decoration(1, &metrics);
  // The strike-out lies half the x-height above the baseline: an x-height of 6 would give -3.
  EXPECT_DOUBLE_EQ(strike.offset, -0.5 * metrics.xHeight());
}

TEST(FTGlyphRun, PaintingDrawsTheGlyphsAndKeepsTheColourTable) {
  ZuFTFace* face = faceOf(dejaVuSans());
  const QVector<ZuFTGlyphIndex> glyphs = mapped(face, QStringLiteral("Hg"));
  ZuFTVectorGlyphIndexIterator it(glyphs);
  const ZuFTGlyphRun run(&it, face, 24);
  QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  ZuFTLibrary* library = ZuFTLibrary::instance();
  {
    // The painter lives in a block of its own so that it has finished with the image before the
    // pixels are read.
    QPainter painter(&image);
    library->paintGlyphRun(&painter, run, QPointF(4, 4), QColor(0, 0, 255), QTransform(), false,
                           true, false);
    // Read after the first paint has set up the table for this blue. Painting in the same colour
    // must not build it again, while a change of alpha alone must, exactly once.
    const int builds = library->colourTableBuilds();
    library->paintGlyphRun(&painter, run, QPointF(4, 4), QColor(0, 0, 255), QTransform(), false,
                           false, false);
    EXPECT_EQ(library->colourTableBuilds(), builds);
    library->paintGlyphRun(&painter, run, QPointF(4, 4), QColor(0, 0, 255, 128), QTransform(),
                           false, false, false);
    EXPECT_EQ(library->colourTableBuilds(), builds + 1);
  }
  EXPECT_EQ(library->colourTable().size(), 256);
  // The last entry carries the full alpha of the colour painted last, here 128.
  EXPECT_EQ(qAlpha(library->colourTable().at(255)), 128);
  int blue = 0;
  // White pixels have full blue as well, so a low red value is what tells the glyphs from the
  // background.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      blue += (qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 60) ? 1 : 0;
  EXPECT_GT(blue, 40);
  // Nothing lands left of or above the origin: the run's bounds start there.
  for (int y = 0; y < image.height(); ++y)
    EXPECT_EQ(image.pixel(1, y), qRgb(255, 255, 255));

  // Looking up the same database entry in the cache's own list must return the existing face, not
  // open a second one.
  QList<ZuFTFace*>& faces = library->cache()->faces();
  EXPECT_EQ(ZuFTLibrary::face(faces, face->dbFace(), true), face);
  EXPECT_EQ(ZuFTLibrary::face(faces, nullptr, true), nullptr);
}

}  // namespace
