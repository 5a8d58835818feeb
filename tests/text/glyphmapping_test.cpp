/*
 * Checks how the library turns text into glyph indices and how it measures those glyphs, with
 * FreeType's own answers for the same file as the reference. A DirectFace supplies these, set to
 * the charmap that the library's face uses, so that both sides look a character up in the same
 * table. The mapping works on the charmap currently selected on the library's shared face, so a
 * test that selects another one puts the Unicode charmap back at its end.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_OUTLINE_H

#include "tests/text/fonttestutil.h"

namespace {

// The charmap the mapping chose, selected on a directly opened face of the same file.
bool selectSame(FT_Face p_direct, FT_Face p_cached) {
  // Without a charmap on the library's face there is nothing to match, and the caller's
  // ASSERT_TRUE stops the test.
  if (!p_cached->charmap)
    return false;
  // An FT_CharMap belongs to the FT_Face it came from, so the library's pointer can't be set on
  // the direct face. The counterpart is found by encoding, platform and encoding id together,
  // since a face may have several charmaps with the same encoding.
  for (int i = 0; i < p_direct->num_charmaps; ++i) {
    const FT_CharMap c = p_direct->charmaps[i];
    if (c->encoding == p_cached->charmap->encoding &&
        c->platform_id == p_cached->charmap->platform_id &&
        c->encoding_id == p_cached->charmap->encoding_id)
      return FT_Set_Charmap(p_direct, c) == 0;
  }
  return false;
}

TEST(FTGlyphMapping, ScriptsMapAsFreeTypeLooksThemUp) {
  // With allFound false, every character but a space is expected to map to glyph 0.
  struct Row {
    const char* script;
    QString path;
    QString text;
    bool allFound;
  };
  const Row kRows[] = {
      {"Latin", dejaVuSans(), QStringLiteral("Hello, Wörld!"), true},
      {"Greek", dejaVuSans(), QString::fromUtf8("αβγδ Ωμέγα"), true},
      {"Cyrillic", dejaVuSans(), QString::fromUtf8("Жизнь и Ёж"), true},
      {"CJK", wqyZenHei(), QString::fromUtf8("中文字體漢字"), true},
      {"CJK beyond the face", dejaVuSans(), QString::fromUtf8("中文"), false},
      {"Symbol", urwType1("StandardSymbolsPS.pfb"), QString::fromUtf8("αβ∑∞≠"), true},
      {"Dingbats", urwType1("D050000L.pfb"), QString::fromUtf8("✁✂✈"), true},
      {"Latin in a CFF face", urwOpenType("NimbusSans-Regular.otf"), QStringLiteral("fi-ffl"),
       true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.script);
    const ZuFTFontDBFace* dbFace = fileFace(row.path);
    ASSERT_NE(dbFace, nullptr);
    ZuFTFace* face = ZuFTLibrary::instance()->face(dbFace, true);
    QVector<ZuFTGlyphIndex> glyphs;
    // Only the address of this variable matters: each glyph must carry it back as its owner.
    int owner = 0;
    face->mapString(row.text, glyphs, &owner);
    // The mapping gives one glyph entry per code point, so the comparison uses UCS-4 and not the
    // UTF-16 length.
    const QVector<uint> ucs4 = row.text.toUcs4();
    ASSERT_EQ(glyphs.size(), ucs4.size());
    FT_Face cached = face->ftFace();
    ASSERT_NE(cached, nullptr);
    ASSERT_NE(cached->charmap, nullptr);
    EXPECT_EQ(cached->charmap->encoding, FT_ENCODING_UNICODE);
    DirectFace direct(row.path);
    ASSERT_TRUE(selectSame(direct.face(), cached));
    for (int i = 0; i < glyphs.size(); ++i) {
      const ZuFTGlyphIndex& g = glyphs.at(i);
      EXPECT_EQ(g.codePoint, int(ucs4.at(i)));
      EXPECT_EQ(g.charCode, int(ucs4.at(i)));
      EXPECT_EQ(g.glyphIndex, int(FT_Get_Char_Index(direct.face(), ucs4.at(i)))) << i;
      EXPECT_EQ(g.owner, &owner);
      EXPECT_EQ(g.spacing, 0);
      // Kind 2 is a space, 1 a character with a glyph, 0 one without. The space is tested first,
      // as it keeps kind 2 whatever the row says.
      const int kind = ucs4.at(i) == ' ' ? 2 : row.allFound ? 1 : 0;
      EXPECT_EQ(g.kind, kind);
      EXPECT_EQ(g.glyphIndex != 0, row.allFound || ucs4.at(i) == ' ');
    }
  }
}

TEST(FTGlyphMapping, NonUnicodeCharmapsGoThroughTheCodeTables) {
  // The Adobe Standard charmap of a Type 1 face, selected before mapping, stays in use.
  const ZuFTFontDBFace* dbFace = fileFace(urwType1("URWBookman-Light.pfb"));
  ASSERT_NE(dbFace, nullptr);
  ZuFTFace* face = ZuFTLibrary::instance()->face(dbFace, true);
  FT_Face cached = face->ftFace();
  // Selected on the shared face itself, since mapText looks characters up through whichever
  // charmap is active there.
  ASSERT_EQ(FT_Select_Charmap(cached, FT_ENCODING_ADOBE_STANDARD), 0);
  EXPECT_EQ(ZuFTFace::encodingNameOf(cached->charmap), QStringLiteral("AdobeStandardEncoding"));
  QVector<ZuFTGlyphIndex> glyphs;
  face->mapText({0xFB01, 0x20AC, 0x41}, glyphs, nullptr);
  ASSERT_EQ(glyphs.size(), 3);
  DirectFace direct(urwType1("URWBookman-Light.pfb"));
  ASSERT_EQ(FT_Select_Charmap(direct.face(), FT_ENCODING_ADOBE_STANDARD), 0);
  // The code point is translated to the charmap's own code before the lookup: U+FB01 becomes 0xAE,
  // while 0x41 stays 0x41.
  EXPECT_EQ(glyphs[0].charCode, 0xAE);
  EXPECT_EQ(glyphs[0].glyphIndex, int(FT_Get_Char_Index(direct.face(), 0xAE)));
  EXPECT_NE(glyphs[0].glyphIndex, 0);
  EXPECT_EQ(glyphs[1].charCode, 0);  // the euro is not in the table
  EXPECT_EQ(glyphs[1].glyphIndex, 0);
  EXPECT_EQ(glyphs[1].kind, 0);
  EXPECT_EQ(glyphs[2].charCode, 0x41);
  EXPECT_EQ(glyphs[2].glyphIndex, int(FT_Get_Char_Index(direct.face(), 0x41)));

  // The Adobe Custom charmap of the symbol face.
  const ZuFTFontDBFace* symbolDb = fileFace(urwType1("StandardSymbolsPS.pfb"));
  ZuFTFace* symbol = ZuFTLibrary::instance()->face(symbolDb, true);
  FT_Face symbolFace = symbol->ftFace();
  ASSERT_EQ(FT_Select_Charmap(symbolFace, FT_ENCODING_ADOBE_CUSTOM), 0);
  symbol->mapText({0x41, 0x2022}, glyphs, nullptr);
  DirectFace directSymbol(urwType1("StandardSymbolsPS.pfb"));
  ASSERT_EQ(FT_Select_Charmap(directSymbol.face(), FT_ENCODING_ADOBE_CUSTOM), 0);
  EXPECT_EQ(glyphs[0].glyphIndex, int(FT_Get_Char_Index(directSymbol.face(), 0x41)));
  // The bullet U+2022 has code 0x80 in this charmap, so the glyph must be the one FreeType finds
  // for 0x80.
  EXPECT_EQ(glyphs[1].charCode, 0x80);
  EXPECT_EQ(glyphs[1].glyphIndex, int(FT_Get_Char_Index(directSymbol.face(), 0x80)));
  // The faces outlive this test in the library's cache, and the script test expects a Unicode
  // charmap on them.
  FT_Select_Charmap(cached, FT_ENCODING_UNICODE);
  FT_Select_Charmap(symbolFace, FT_ENCODING_UNICODE);
}

TEST(FTGlyphMapping, KindsEmptyTextsAndFacesThatDontOpen) {
  ZuFTFace* face = ZuFTLibrary::instance()->face(fileFace(dejaVuSans()), true);
  QVector<ZuFTGlyphIndex> glyphs;
  face->mapText({9, 0x20, 0x41, 0x4E00}, glyphs, nullptr);
  ASSERT_EQ(glyphs.size(), 4);
  EXPECT_EQ(glyphs[0].kind, 3);  // a tab, with or without glyph
  EXPECT_EQ(glyphs[1].kind, 2);
  EXPECT_EQ(glyphs[2].kind, 1);
  EXPECT_EQ(glyphs[3].kind, 0);
  EXPECT_EQ(glyphs[3].glyphIndex, 0);
  // An empty text must clear the four glyphs left from the call before.
  face->mapText({}, glyphs, nullptr);
  EXPECT_TRUE(glyphs.isEmpty());

  ZuFTFileFontDBFace missing(0, QStringLiteral("/nonexistent/font.ttf"));
  QList<ZuFTFace*> faces;
  // This overload takes the list to keep the face in, so the broken face stays out of the
  // library's cache and is deleted here through the local list.
  ZuFTFace* broken = ZuFTLibrary::face(faces, &missing, true);
  // Filled beforehand, so that an empty result proves the failed mapping cleared the vector.
  glyphs.resize(3);
  broken->mapString(QStringLiteral("abc"), glyphs, nullptr);
  EXPECT_TRUE(glyphs.isEmpty());
  EXPECT_EQ(broken->ftFace(), nullptr);
  const ZuFTFaceMetrics metrics(broken, 12);
  EXPECT_EQ(metrics.scale(), 1);
  EXPECT_EQ(metrics.ascender(), 0);
  QRectF box;
  QPointF advance;
  EXPECT_FALSE(metrics.placeholderGlyph(false, &box, &advance));
  qDeleteAll(faces);
  EXPECT_EQ(ZuFTLibrary::face(faces, nullptr, true), nullptr);
}

TEST(FTGlyphMapping, AdvancesBoxesAndTheFallbackPlaceholder) {
  ZuFTFace* face = ZuFTLibrary::instance()->face(fileFace(dejaVuSans()), true);
  DirectFace direct(dejaVuSans());
  const ZuFTFaceMetrics metrics(face, 12);
  for (uint c : {uint('A'), uint('g'), uint('W'), 0x416u}) {
    SCOPED_TRACE(c);
    const int glyph = int(FT_Get_Char_Index(direct.face(), c));
    // FT_LOAD_NO_SCALE leaves the metrics and the outline in font units, which the lines below
    // scale to 12 points themselves.
    ASSERT_EQ(FT_Load_Glyph(direct.face(), glyph, FT_LOAD_NO_SCALE), 0);
    const long ux = direct.face()->glyph->metrics.horiAdvance;
    const int upem = direct.face()->units_per_EM;
    // With true the advance is first cut to whole thousandths of the em, with false it is scaled
    // exactly. For 1401 units in an em of 2048, 1401 * 1000 / 2048 gives 684 and so 8.208 points,
    // against 8.20898 points unrounded.
    EXPECT_DOUBLE_EQ(metrics.advance(glyph, true).x(), double(ux * 1000 / upem) * 12 / 1000.0);
    EXPECT_DOUBLE_EQ(metrics.advance(glyph, false).x(), ux * 12.0 / upem);
    FT_BBox cbox;
    FT_Outline_Get_CBox(&direct.face()->glyph->outline, &cbox);
    const QRectF box = metrics.glyphBox(glyph);
    EXPECT_DOUBLE_EQ(box.left(), cbox.xMin * 12.0 / upem);
    // FreeType's y axis points up and the box's points down, so the signs flip and yMax becomes
    // the top edge.
    EXPECT_DOUBLE_EQ(box.top(), -cbox.yMax * 12.0 / upem);
    EXPECT_DOUBLE_EQ(box.bottom(), -cbox.yMin * 12.0 / upem);
  }
  EXPECT_GT(metrics.capHeight(), metrics.xHeight());
  EXPECT_GT(metrics.xHeight(), 0);
  EXPECT_TRUE(metrics.glyphBox(0).isEmpty() || metrics.glyphBox(0).isNull());

  // A character the face lacks is drawn as its "?".
  QRectF box;
  QPointF advance;
  ASSERT_TRUE(metrics.placeholderGlyph(false, &box, &advance));
  const int question = int(FT_Get_Char_Index(direct.face(), '?'));
  EXPECT_EQ(box, metrics.glyphBox(question));
  // The placeholder's advance is the rounded form, the one asked for with true.
  EXPECT_EQ(advance, metrics.advance(question, true));
}

}  // namespace
