/*
 * Shows real font files in the font inspector widget and compares its charmap list and character
 * rows with what FreeType says of the same file. The expected values come from a DirectFace, a
 * second FT_Face on that file, because counting characters means selecting a charmap, and the
 * tests also check that the inspector leaves the charmap of the library's shared face alone. The
 * font library has to be started and its database filled before a face can be looked up by path.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include "tests/text/fonttestutil.h"
#include "text/zuftfontinspector.h"
#include "widgets/kit/zuftfontfacechooser.h"

namespace {

// Counts the characters by walking the charmap. The walk ends at glyph index 0, not at character
// code 0, which is how FreeType marks the end. The charmap stays selected on the face afterwards,
// so callers pass a face of their own, not the library's.
int charCount(FT_Face p_face, FT_CharMap p_charmap) {
  FT_Set_Charmap(p_face, p_charmap);
  int n = 0;
  FT_UInt glyph = 0;
  for (FT_ULong c = FT_Get_First_Char(p_face, &glyph); glyph != 0;
       c = FT_Get_Next_Char(p_face, c, &glyph))
    ++n;
  return n;
}

TEST(FTFontInspector, CharmapsAndCharactersOfAFace) {
  startedFontLibrary();
  // The inspector is made without a parent, so the unique_ptr is its owner.
  std::unique_ptr<QWidget> widget(ZuFTStartup::createFontInspector(nullptr));
  auto* inspector = qobject_cast<ZuFTFontInspector*>(widget.get());
  ASSERT_NE(inspector, nullptr);
  EXPECT_EQ(inspector->size(), QSize(850, 600));
  EXPECT_EQ(inspector->glyphTable()->columnCount(), 9);
  EXPECT_EQ(inspector->glyphTable()->headerItem()->text(8), QStringLiteral("Glyph cbox"));

  const ZuFTFontDBFace* zenHei = fileFace(wqyZenHei());
  inspector->showFace(zenHei);
  EXPECT_EQ(inspector->faceChooser()->familyButton()->text(), QStringLiteral("WenQuanYi Zen Hei"));
  FT_Face face = ZuFTLibrary::instance()->face(zenHei, true)->ftFace();
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(inspector->charmapComboBox()->count(), face->num_charmaps);
  EXPECT_EQ(inspector->charmapComboBox()->itemText(0).toStdString(),
            "1. unicode (apple_unicode unicode_2_0 -1)");
  // Taken after showFace and compared again after the charmap is switched and after a row is
  // selected.
  const FT_CharMap before = face->charmap;
  DirectFace direct(wqyZenHei());
  EXPECT_EQ(inspector->glyphTable()->topLevelItemCount(),
            charCount(direct.face(), direct.face()->charmaps[0]));
  QTreeWidgetItem* first = inspector->glyphTable()->topLevelItem(0);
  FT_Set_Charmap(direct.face(), direct.face()->charmaps[0]);
  FT_UInt glyph = 0;
  const FT_ULong code = FT_Get_First_Char(direct.face(), &glyph);
  EXPECT_EQ(first->text(ZuFTFontInspector::DecColumn), QString::number(code));
  EXPECT_EQ(first->text(ZuFTFontInspector::HexColumn),
            QStringLiteral("0x") + QString::number(code, 16));
  EXPECT_EQ(first->text(ZuFTFontInspector::GlyphIndexColumn), QString::number(glyph));
  // Eight hexadecimal digits padded with zeros: code 0x20 reads U+00000020.
  EXPECT_EQ(first->text(ZuFTFontInspector::UnicodeColumn),
            QStringLiteral("U+%1").arg(code, 8, 16, QLatin1Char('0')));

  // The legacy Chinese charmap has no code table: no Unicode, but the glyph still shows.
  int prc = -1;
  // The combo box lists the charmaps in the face's order, so the index found here also selects the
  // entry. It stays -1 when the face has no such charmap.
  for (int i = 0; i < face->num_charmaps; ++i)
    prc = face->charmaps[i]->encoding == FT_ENCODING_PRC ? i : prc;
  ASSERT_GE(prc, 0);
  EXPECT_TRUE(
      inspector->charmapComboBox()->itemText(prc).contains(QStringLiteral("prc (microsoft  prc")));
  inspector->charmapComboBox()->setCurrentIndex(prc);
  EXPECT_EQ(face->charmap, before);  // the face's own charmap is kept
  ASSERT_GT(inspector->glyphTable()->topLevelItemCount(), 100);
  QTreeWidgetItem* row = inspector->glyphTable()->topLevelItem(65);
  EXPECT_EQ(row->text(ZuFTFontInspector::UnicodeColumn), QStringLiteral("--no support--"));
  inspector->glyphTable()->setCurrentItem(row);
  EXPECT_TRUE(inspector->characterLabel()->text().isEmpty());
  EXPECT_FALSE(inspector->glyphImageLabel()->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(face->charmap, before);
  // Finishing the rows first keeps the icon check from depending on how far the rendering has got.
  inspector->finishRenderingRows();
  EXPECT_FALSE(row->icon(ZuFTFontInspector::RenderedColumn).isNull());
}

TEST(FTFontInspector, Type1CharmapsDecodeThroughTheirTables) {
  startedFontLibrary();
  ZuFTFontInspector inspector;
  inspector.showFace(fileFace(urwType1("URWBookman-Light.pfb")));
  int adobe = -1;
  for (int i = 0; i < inspector.charmapComboBox()->count(); ++i)
    adobe = inspector.charmapComboBox()->itemText(i).contains(QStringLiteral("adobe_standard"))
                ? i
                : adobe;
  ASSERT_GE(adobe, 0);
  inspector.charmapComboBox()->setCurrentIndex(adobe);
  // Without this flag the test would pass even if no row had code 174.
  bool sawFi = false;
  for (int i = 0; i < inspector.glyphTable()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = inspector.glyphTable()->topLevelItem(i);
    if (row->text(ZuFTFontInspector::DecColumn) == QLatin1String("174")) {
      // Code 174 is 0xAE, or octal 256 (2*64 + 5*8 + 6), where Adobe's standard encoding has the
      // fi ligature, U+FB01.
      EXPECT_EQ(row->text(ZuFTFontInspector::UnicodeColumn), QStringLiteral("U+0000fb01"));
      EXPECT_EQ(row->text(ZuFTFontInspector::GlyphNameColumn), QStringLiteral("fi"));
      EXPECT_EQ(row->text(ZuFTFontInspector::OctColumn), QStringLiteral("0o256"));
      sawFi = true;
      inspector.glyphTable()->setCurrentItem(row);
      EXPECT_EQ(inspector.characterLabel()->text(), QString(QChar(0xFB01)));
    }
  }
  EXPECT_TRUE(sawFi);
  // A null face empties both lists.
  inspector.showFace(nullptr);
  EXPECT_EQ(inspector.charmapComboBox()->count(), 0);
  EXPECT_EQ(inspector.glyphTable()->topLevelItemCount(), 0);
}

}  // namespace
