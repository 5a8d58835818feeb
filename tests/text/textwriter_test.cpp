// The text-box page writer: glyph runs as marked text objects at the laid-out positions,
// decoration bars, the watermark image, the stacking order and removal.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "fpdf_annot.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentfontcache.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/text/fonttestutil.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextdocument.h"
#include "text/zutextline.h"

namespace {

// The format of one font file's face, in a red that shows in the written page.
ZuTextCharFormat formatOf(const QString& p_path, double p_size) {
  ZuTextCharFormat format = fileFormat(p_path, p_size);
  format.setColor(QColor(200, 10, 20));
  return format;
}

void fill(ZuTextDocument& p_document,
          const QString& p_text,
          const ZuTextCharFormat& p_format,
          const QSizeF& p_size = QSizeF(300, 200)) {
  p_document.setDefaultCharFormat(p_format);
  p_document.setPlainText(p_text);
  p_document.setSizePt(p_size);
  p_document.layout(true);
}

struct PageText {
  explicit PageText(FPDF_PAGE p_page) : text(FPDFText_LoadPage(p_page)) {}
  ~PageText() { FPDFText_ClosePage(text); }
  QString all() const {
    const int count = FPDFText_CountChars(text);
    QVector<ushort> buffer(count + 1);
    FPDFText_GetText(text, 0, count, buffer.data());
    return QString::fromUtf16(buffer.constData(), count);
  }
  QPointF origin(int p_index) const {
    double x = 0, y = 0;
    FPDFText_GetCharOrigin(text, p_index, &x, &y);
    return QPointF(x, y);
  }
  FPDF_TEXTPAGE text;
};

class TextWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    startedFontLibrary();
    document = std::make_unique<ZuPDFDocument>(QStringLiteral("writer"), 400, 500, 1);
    ASSERT_EQ(document->status(), ZuPDFDocument::Loaded);
    page = document->page(0);
    ASSERT_TRUE(page);
    locker = std::make_unique<ZuEngineLock>(__FILE__, __LINE__);
  }
  void TearDown() override {
    locker.reset();
    page.reset();
    document.reset();
  }
  FPDF_PAGE handle() const { return page->handle(); }
  // A save as a copy, with the test's lock let go first: the save lets go of the lock while
  // qpdf runs, which it can't under a caller's.
  ZuPDFDocument::SaveResult saveCopy(ZuPDFDocument& p_document, const QString& p_path) {
    locker->unlock();
    const ZuPDFDocument::SaveResult result = p_document.save(p_path, 0, nullptr, true, false, 4);
    locker->relock();
    return result;
  }
  int count() const { return FPDFPage_CountObjects(handle()); }
  FPDF_PAGEOBJECT object(int p_index) const { return FPDFPage_GetObject(handle(), p_index); }
  // A plain path on the page, not part of any box.
  FPDF_PAGEOBJECT addRect() {
    FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(10, 10, 20, 20);
    FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 0);
    FPDFPage_InsertObject(handle(), rect, 0);
    return rect;
  }

  std::unique_ptr<ZuPDFDocument> document;
  QSharedPointer<ZuPDFPage> page;
  std::unique_ptr<ZuEngineLock> locker;
  ZuPDFTextDocumentWriter writer;
};

// Every character stands where the layout put its pen (kerning, spacing and justification
// included), the text is the document's, and every object carries the box's mark.
TEST_F(TextWriter, CharactersLandOnTheLaidOutPensWithKerningAndJustification) {
  struct Case {
    const char* name;
    QString text;
    int alignment;
    double spacing;
    QString font = dejaVuSans();
  };
  const Case cases[] = {
      {"kerned latin", QStringLiteral("AVATAR Wave To"), 0, 0},
      {"greek and cyrillic", QStringLiteral("Καλημέρα Привет"), 0, 0},
      {"character spacing", QStringLiteral("spaced out"), 0, 0.2},
      {"justified", QStringLiteral("aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn"), 3,
       0},
      {"cjk", QStringLiteral("汉字文本编辑"), 0, 0, wqyZenHei()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZuTextDocument text;
    ZuTextCharFormat format = formatOf(c.font, 12);
    format.setCharacterSpacing(c.spacing);
    fill(text, c.text, format, QSizeF(200, 300));
    ZuTextBlockFormat block;
    block.setAlignment(c.alignment);
    text.setBlockFormatForAll(block);
    text.layout(true);
    const int before = count();
    const QPointF origin(50, 450);
    const int written = writer.writeTextDocument(page.data(), 7, &text, origin, 0, false, QSizeF(),
                                                 false, nullptr, false, false, nullptr);
    EXPECT_GT(written, 0);
    for (int i = before; i < count(); ++i)
      EXPECT_EQ(writer.markedId(object(i)), 7);
    PageText pageText(handle());
    QString expected = c.text;
    // The engine's text page breaks the wrapped lines; compare without white space.
    EXPECT_EQ(pageText.all().remove(QRegularExpression(QStringLiteral("\\s"))),
              expected.remove(QRegularExpression(QStringLiteral("\\s"))));
    int charIndex = 0;
    const QString engineText = pageText.all();
    for (const ZuTextBlock* b : text.blocks()) {
      for (const ZuTextLine* line : b->lines()) {
        for (const ZuTextLine::Run* run : line->runs()) {
          for (const ZuFTLaidOutGlyph& glyph : run->glyphRun->glyphs()) {
            while (charIndex < engineText.size() && engineText.at(charIndex).isSpace() &&
                   glyph.index.codePoint != ' ')
              ++charIndex;  // line breaks the engine adds
            if (charIndex >= engineText.size())
              break;
            if (glyph.index.kind == 1) {
              const QPointF at = pageText.origin(charIndex);
              EXPECT_NEAR(at.x(), origin.x() + run->originX + glyph.pen.x(), 0.02) << charIndex;
              EXPECT_NEAR(at.y(), origin.y() - run->baselineY, 0.02) << charIndex;
            }
            ++charIndex;
          }
        }
      }
    }
    EXPECT_EQ(writer.removeObjects(page.data(), 7, false), count() - before);
    EXPECT_EQ(count(), before);
  }
}

// Rotation by 90 degrees: a run origin (px, py) lands at (ox + py + V, oy + px) with the text
// matrix (0, 1, -1, 0, that point); the underline bar stands beside the glyphs along (1, 0).
TEST_F(TextWriter, QuarterTurnMapsRunOriginsAndBars) {
  ZuTextDocument text;
  ZuTextCharFormat format = formatOf(dejaVuSans(), 10);
  format.setStyle(2, true);
  fill(text, QStringLiteral("Turn"), format, QSizeF(100, 60));
  text.setVerticalTextAlignment(2);
  text.layout(true);
  const double v = text.verticalOffset();
  ASSERT_GT(v, 1);
  const ZuTextLine::Run* run = text.blocks().first()->lines().first()->runs().first();
  const QPointF origin(100, 100);
  ASSERT_EQ(writer.writeTextDocument(page.data(), 1, &text, origin, 90, false, QSizeF(), false,
                                     nullptr, false, false, nullptr),
            1);
  ASSERT_EQ(count(), 2);
  FS_MATRIX m;
  ASSERT_TRUE(FPDFPageObj_GetMatrix(object(0), &m));
  EXPECT_NEAR(m.a, 0, 1e-5);
  EXPECT_NEAR(m.b, 1, 1e-5);
  EXPECT_NEAR(m.c, -1, 1e-5);
  EXPECT_NEAR(m.d, 0, 1e-5);
  EXPECT_NEAR(m.e, origin.x() + run->baselineY + v, 1e-3);
  EXPECT_NEAR(m.f, origin.y() + run->originX, 1e-3);
  EXPECT_EQ(FPDFPageObj_GetType(object(1)), FPDF_PAGEOBJ_PATH);
  const ZuFTDecoration bar = run->glyphRun->decoration(0);
  float left, bottom, right, top;
  ASSERT_TRUE(FPDFPageObj_GetBounds(object(1), &left, &bottom, &right, &top));
  // The bar's centre line lies g beyond the baseline along the page's x axis.
  EXPECT_NEAR((left + right) / 2, m.e + bar.offset, 0.05);
  EXPECT_NEAR(top - bottom, bar.length, 0.05);
}

// Superscript and subscript runs are written at half their size.
TEST_F(TextWriter, ScriptRunsAtHalfSize) {
  for (int style : {4, 5, 0}) {
    SCOPED_TRACE(style);
    ZuTextDocument text;
    ZuTextCharFormat format = formatOf(dejaVuSans(), 16);
    if (style)
      format.setStyle(style, true);
    fill(text, QStringLiteral("x2"), format);
    ASSERT_EQ(writer.writeTextDocument(page.data(), 2, &text, QPointF(10, 400), 0, false, QSizeF(),
                                       false, nullptr, false, false, nullptr),
              1);
    float size = 0;
    ASSERT_TRUE(FPDFTextObj_GetFontSize(object(count() - 1), &size));
    EXPECT_FLOAT_EQ(size, style ? 8 : 16);
    writer.removeObjects(page.data(), 2, false);
  }
}

// Text, strike-out and underline of one run follow each other; colours carry the opacity.
TEST_F(TextWriter, DecorationsFollowTheirTextAndAlphaCarriesOpacity) {
  ZuTextDocument text;
  ZuTextCharFormat format = formatOf(dejaVuSans(), 12);
  format.setStyle(2, true);
  format.setStyle(3, true);
  format.setOpacity(0.5);
  fill(text, QStringLiteral("bars"), format);
  ASSERT_EQ(writer.writeTextDocument(page.data(), 3, &text, QPointF(10, 400), 0, false, QSizeF(),
                                     false, nullptr, true, false, nullptr),
            1);
  ASSERT_EQ(count(), 3);
  EXPECT_EQ(FPDFPageObj_GetType(object(0)), FPDF_PAGEOBJ_TEXT);
  float l0, b0, r0, t0, l1, b1, r1, t1;
  ASSERT_TRUE(FPDFPageObj_GetBounds(object(1), &l0, &b0, &r0, &t0));
  ASSERT_TRUE(FPDFPageObj_GetBounds(object(2), &l1, &b1, &r1, &t1));
  FS_MATRIX m;
  ASSERT_TRUE(FPDFPageObj_GetMatrix(object(0), &m));
  EXPECT_GT(b0, m.f);  // strike-out above the baseline
  EXPECT_LT(t1, m.f);  // underline below it
  for (int i = 0; i < 3; ++i) {
    unsigned r, g, b, a;
    ASSERT_TRUE(FPDFPageObj_GetFillColor(object(i), &r, &g, &b, &a));
    EXPECT_EQ(r, 200u);
    EXPECT_EQ(a, unsigned(QColor::fromRgbF(0, 0, 0, 0.5).alpha()));
    EXPECT_EQ(writer.markedId(object(i)), 3);
  }
  struct Alpha {
    double opacity;
    int alpha;
  };
  for (const Alpha& a :
       {Alpha{0.5, 128}, Alpha{1.2, 255}, Alpha{-1, 0}, Alpha{1, 255}, Alpha{0, 0}})
    EXPECT_EQ(ZuPDFTextDocumentWriter::opacityToAlpha(a.opacity), a.alpha) << a.opacity;
}

// Insert after: right after an anchor on the page, at the bottom without one, on top for an
// anchor that isn't on the page; the box's place is found again.
TEST_F(TextWriter, InsertAfterAnchorsAndFindingTheObjectBefore) {
  ZuTextDocument text;
  fill(text, QStringLiteral("one"), formatOf(dejaVuSans(), 12));
  FPDF_PAGEOBJECT first = addRect();
  FPDF_PAGEOBJECT second = addRect();
  FPDF_PAGEOBJECT stray = FPDFPageObj_CreateNewRect(0, 0, 1, 1);

  writer.writeTextDocument(page.data(), 10, &text, QPointF(10, 400), 0, false, QSizeF(), true,
                           first, false, false, nullptr);
  EXPECT_EQ(writer.markedId(object(1)), 10);
  EXPECT_EQ(object(2), second);
  ZuPDFTextDocumentWriter::ObjectBefore where = writer.findObjectBefore(page.data(), 10);
  EXPECT_TRUE(where.found);
  EXPECT_EQ(where.before, first);

  writer.writeTextDocument(page.data(), 11, &text, QPointF(10, 300), 0, false, QSizeF(), true,
                           nullptr, false, false, nullptr);
  EXPECT_EQ(writer.markedId(object(0)), 11);
  where = writer.findObjectBefore(page.data(), 11);
  EXPECT_TRUE(where.found);
  EXPECT_EQ(where.before, nullptr);

  writer.writeTextDocument(page.data(), 12, &text, QPointF(10, 200), 0, false, QSizeF(), true,
                           stray, false, false, nullptr);
  EXPECT_EQ(writer.markedId(object(count() - 1)), 12);

  where = writer.findObjectBefore(page.data(), 99);
  EXPECT_FALSE(where.found);
  EXPECT_EQ(where.before, nullptr);
  FPDFPageObj_Destroy(stray);
}

// Unmarked text (empty mark names) is never found or removed; into an annotation's
// appearance nothing is marked either.
TEST_F(TextWriter, EmptyMarkNamesAndAnnotationAppearancesWriteUnmarkedText) {
  ZuTextDocument text;
  fill(text, QStringLiteral("contents"), formatOf(dejaVuSans(), 12));
  ZuPDFTextDocumentWriter plain;
  plain.setMarkNames(QString(), QString());
  ASSERT_EQ(plain.writeTextDocument(page.data(), 0, &text, QPointF(10, 400), 0, false, QSizeF(),
                                    false, nullptr, false, false, nullptr),
            1);
  EXPECT_EQ(FPDFPageObj_CountMarks(object(0)), 0);
  EXPECT_EQ(writer.markedId(object(0)), -1);
  EXPECT_FALSE(plain.findObjectBefore(page.data(), 0).found);
  EXPECT_EQ(plain.removeObjects(page.data(), 0, true), 0);
  EXPECT_EQ(writer.removeObjects(page.data(), 0, true), 0);
  EXPECT_EQ(count(), 1);

  FPDF_ANNOTATION stamp = FPDFPage_CreateAnnot(handle(), FPDF_ANNOT_STAMP);
  ASSERT_NE(stamp, nullptr);
  FS_RECTF rect{10, 200, 200, 100};
  FPDFAnnot_SetRect(stamp, &rect);
  FPDF_ZU_ANNOTATION dict = FPDFAnnot_GetAnnotDict(stamp);
  EXPECT_EQ(writer.writeTextDocument(page.data(), 5, &text, QPointF(10, 190), 0, false, QSizeF(),
                                     false, nullptr, false, true, nullptr),
            0);  // no annotation given
  EXPECT_EQ(writer.writeTextDocument(page.data(), 5, &text, QPointF(10, 190), 0, false, QSizeF(),
                                     false, nullptr, false, true, dict),
            1);
  EXPECT_EQ(count(), 1);  // nothing went into the page
  ASSERT_EQ(FPDFAnnot_GetObjectCount(stamp), 1);
  EXPECT_EQ(FPDFPageObj_CountMarks(FPDFAnnot_GetObject(stamp, 0)), 0);
  FPDFPage_CloseAnnot(stamp);
}

// The header's id is -1, the value an unmarked object reads as: the page's own objects are
// never found, moved or removed as the header's.
TEST_F(TextWriter, UnmarkedObjectsAreNoBoxOfIdMinusOne) {
  FPDF_PAGEOBJECT own = addRect();
  ZuTextDocument text;
  fill(text, QStringLiteral("header"), formatOf(dejaVuSans(), 12));
  EXPECT_FALSE(writer.carriesId(own, -1));
  EXPECT_FALSE(writer.findObjectBefore(page.data(), -1).found);
  EXPECT_EQ(writer.removeObjects(page.data(), -1, false), 0);
  EXPECT_EQ(count(), 1);
  ASSERT_EQ(writer.writeTextDocument(page.data(), -1, &text, QPointF(10, 480), 0, false, QSizeF(),
                                     false, nullptr, false, false, nullptr),
            1);
  EXPECT_TRUE(writer.carriesId(object(1), -1));
  const ZuPDFTextDocumentWriter::ObjectBefore before = writer.findObjectBefore(page.data(), -1);
  EXPECT_TRUE(before.found);
  EXPECT_EQ(before.before, own);
  EXPECT_EQ(writer.removeObjects(page.data(), -1, false), 1);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(object(0), own) << "the page's own rectangle stays";
}

// A given size lays the document out at that size while writing; the old size comes back.
TEST_F(TextWriter, GivenSizeHoldsOnlyWhileWriting) {
  ZuTextDocument text;
  fill(text, QStringLiteral("wrap these words please"), formatOf(dejaVuSans(), 12),
       QSizeF(400, 100));
  ASSERT_EQ(text.blocks().first()->lines().size(), 1);
  const int written =
      writer.writeTextDocument(page.data(), 4, &text, QPointF(10, 400), 0, true, QSizeF(40, 300),
                               false, nullptr, false, false, nullptr);
  EXPECT_GT(written, 2);  // one run per wrapped line
  EXPECT_EQ(text.sizePt(), QSizeF(400, 100));
  EXPECT_EQ(text.blocks().first()->lines().size(), 1);
}

// The watermark image: made once behind the text, moved and updated later, left in place when
// the box's text is removed, and removed with its streams on request.
TEST_F(TextWriter, BackgroundImageStaysWhenTheTextGoes) {
  QTemporaryDir dir;
  const QString imagePath = dir.filePath(QStringLiteral("mark.png"));
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(imagePath));
  addRect();
  EXPECT_FALSE(writer.writeImage(page.data(), 20, QString(), 0.5, picture.size(), QPointF(50, 300),
                                 0, QSizeF(200, 200), false, nullptr, false));
  ASSERT_TRUE(writer.writeImage(page.data(), 20, imagePath, 0.5, picture.size(), QPointF(50, 300),
                                0, QSizeF(200, 200), false, nullptr, false));
  FPDF_PAGEOBJECT image = writer.findImageObject(page.data(), 20);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(FPDFPage_GetObjectIndex(handle(), image), 1);
  unsigned r, g, b, a;
  ASSERT_TRUE(FPDFPageObj_GetFillColor(image, &r, &g, &b, &a));
  EXPECT_EQ(a, 128u);
  // Fitted into the box keeping its aspect ratio, centred: 200 x 100 in the middle.
  float left, bottom, right, top;
  ASSERT_TRUE(FPDFPageObj_GetBounds(image, &left, &bottom, &right, &top));
  EXPECT_NEAR(left, 50, 0.01);
  EXPECT_NEAR(right, 250, 0.01);
  EXPECT_NEAR(top, 250, 0.01);
  EXPECT_NEAR(bottom, 150, 0.01);

  ZuTextDocument text;
  ZuTextCharFormat format = formatOf(dejaVuSans(), 12);
  format.setStyle(2, true);
  fill(text, QStringLiteral("Draft"), format);
  writer.writeTextDocument(page.data(), 20, &text, QPointF(50, 300), 0, false, QSizeF(), true,
                           image, false, false, nullptr);
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(writer.markedId(object(2)), 20);

  // Rewriting moves the image to the bottom (insert after without anchor) and takes the new
  // opacity without reading the picture again.
  QFile::remove(imagePath);
  ASSERT_TRUE(writer.writeImage(page.data(), 20, imagePath, 1.2, picture.size(), QPointF(50, 300),
                                0, QSizeF(200, 200), true, nullptr, false));
  EXPECT_EQ(FPDFPage_GetObjectIndex(handle(), image), 0);
  ASSERT_TRUE(FPDFPageObj_GetFillColor(image, &r, &g, &b, &a));
  EXPECT_EQ(a, 255u);

  EXPECT_EQ(writer.removeObjects(page.data(), 20, true), 2);
  EXPECT_EQ(writer.removeObjects(page.data(), 20, true), 0);
  image = writer.findImageObject(page.data(), 20);
  ASSERT_NE(image, nullptr);
  const int streamNumber = FPDFImageObj_GetStreamObjNum(image);
  EXPECT_GT(streamNumber, 0);
  EXPECT_TRUE(writer.removeImageObject(page.data(), 20, true, true));
  EXPECT_EQ(writer.findImageObject(page.data(), 20), nullptr);
  EXPECT_FALSE(writer.removeImageObject(page.data(), 20, true, true));
  EXPECT_EQ(count(), 1);
}

// The font cache embeds a face once per document and hands the same font out again; a
// standard face is loaded by name.
TEST_F(TextWriter, FontCacheEmbedsOncePerFace) {
  const ZuTextCharFormat format = formatOf(dejaVuSans(), 12);
  FPDF_FONT font = ZuPDFTextDocumentWriter::fontForFace(document.get(), format.fontFace(), true);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(ZuPDFTextDocumentWriter::fontForFace(document.get(), format.fontFace(), true), font);
  EXPECT_EQ(document->fontCache()->count(), 1);
  EXPECT_EQ(ZuPDFTextDocumentWriter::fontForFace(document.get(), nullptr, true), nullptr);
  const ZuFTFontDBFace* helvetica = ZuFTLibrary::instance()->database()->standardFaces().value(4);
  ASSERT_NE(helvetica, nullptr);
  EXPECT_NE(ZuPDFTextDocumentWriter::fontForFace(
                document.get(), ZuFTLibrary::instance()->face(helvetica, true), false),
            nullptr);
  EXPECT_EQ(document->fontCache()->count(), 2);
}

// A standard face by name encodes WinAnsi only: a run with other characters gets the face's
// program embedded, so that no character is written as a wrong one.
TEST_F(TextWriter, StandardFaceBeyondWinAnsiIsEmbedded) {
  const ZuFTFontDBFace* helvetica = ZuFTLibrary::instance()->database()->standardFaces().value(4);
  ASSERT_NE(helvetica, nullptr);
  ZuTextCharFormat format;
  format.setFontFace(ZuFTLibrary::instance()->face(helvetica, true));
  format.setSize(12);
  struct Case {
    QString text;
    int fonts;
  };
  for (const Case& c : {Case{QStringLiteral("plain caf\u00e9 \u20ac"), 1},
                        Case{QStringLiteral("\u0141\u00f3d\u017a \u0151"), 2}}) {
    ZuTextDocument text;
    fill(text, c.text, format);
    ASSERT_EQ(writer.writeTextDocument(page.data(), 30, &text, QPointF(10, 400), 0, false, QSizeF(),
                                       false, nullptr, false, false, nullptr),
              1);
    PageText pageText(handle());
    QString expected = c.text;
    for (int i = 0; i < expected.size(); ++i) {
      // Characters the face has no glyph for are left out, never replaced.
      if (!pageText.all().contains(expected.at(i))) {
        EXPECT_FALSE(pageText.all().contains(QChar(0xFF))) << i;
      }
    }
    for (const QChar ch : c.text)
      if (ch.unicode() < 0x80 && ch.isLetter()) {
        EXPECT_TRUE(pageText.all().contains(ch)) << qPrintable(pageText.all());
      }
    EXPECT_EQ(document->fontCache()->count(), c.fonts);
    writer.removeObjects(page.data(), 30, false);
  }
}

// What an outside program prints for the arguments; empty when it fails.
QString runTool(const QString& p_program, const QStringList& p_arguments) {
  QProcess process;
  process.start(p_program, p_arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Text in a standard face written on every page of a document is one font object that all
// pages refer to, in the saved file and again once that file is opened and written into (the
// content writer gave every page a copy of its own, which each page's reading made a font of
// again).
TEST_F(TextWriter, AStandardFaceIsOneFontObjectForEveryPage) {
  const ZuFTFontDBFace* helvetica = ZuFTLibrary::instance()->database()->standardFaces().value(4);
  ASSERT_NE(helvetica, nullptr);
  ZuTextCharFormat format;
  format.setFontFace(ZuFTLibrary::instance()->face(helvetica, true));
  format.setSize(12);
  const auto writeOnEveryPage = [&](ZuPDFDocument* p_document, int p_id, const QString& p_word,
                                    double p_top) {
    for (int i = 0; i < p_document->pageCount(); ++i) {
      const QSharedPointer<ZuPDFPage> sheet = p_document->page(i, true);
      ASSERT_TRUE(sheet);
      ZuTextDocument text;
      fill(text, p_word + QString::number(i + 1), format);
      ASSERT_EQ(writer.writeTextDocument(sheet.data(), p_id, &text, QPointF(10, p_top), 0, false,
                                         QSizeF(), false, nullptr, false, false, nullptr),
                1);
      ZuPDFTextDocumentWriter::regeneratePage(sheet.data());
    }
  };
  // The object numbers of the Helvetica fonts pdffonts lists.
  const auto helveticaObjects = [](const QString& p_file) {
    QSet<QString> objects;
    const QStringList rows =
        runTool(QStringLiteral("pdffonts"), {p_file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& row : rows.mid(2)) {
      const QStringList fields = row.simplified().split(QLatin1Char(' '));
      if (row.startsWith(QLatin1String("Helvetica")) && fields.size() >= 2)
        objects.insert(fields.at(fields.size() - 2));
    }
    return objects;
  };
  QTemporaryDir dir;
  constexpr int kSheets = 30;
  const QString first = dir.filePath(QStringLiteral("first.pdf"));
  {
    ZuPDFDocument sheets(QStringLiteral("sheets"), 400, 500, kSheets);
    ASSERT_NO_FATAL_FAILURE(writeOnEveryPage(&sheets, 30, QStringLiteral("Sheet "), 450));
    ASSERT_EQ(saveCopy(sheets, first), ZuPDFDocument::SaveResult::Saved);
  }
  const QSet<QString> written = helveticaObjects(first);
  EXPECT_EQ(written.size(), 1)
      << QStringList(written.values()).join(QLatin1Char(' ')).toStdString();
  const QString second = dir.filePath(QStringLiteral("second.pdf"));
  {
    ZuPDFDocument reopened(first, QString());
    ASSERT_EQ(reopened.status(), ZuPDFDocument::Loaded);
    ASSERT_NO_FATAL_FAILURE(writeOnEveryPage(&reopened, 31, QStringLiteral("Leaf "), 150));
    ASSERT_EQ(saveCopy(reopened, second), ZuPDFDocument::SaveResult::Saved);
  }
  EXPECT_EQ(helveticaObjects(second), written) << "the font the pages have is found again";
  const QString text = runTool(QStringLiteral("pdftotext"), {second, QStringLiteral("-")});
  for (int i : {1, kSheets / 2, kSheets})
    EXPECT_TRUE(text.contains(QStringLiteral("Sheet %1").arg(i)) &&
                text.contains(QStringLiteral("Leaf %1").arg(i)))
        << i;
}

// Share of the dark pixels of either picture with no dark pixel near them in the other: the
// same glyphs in the same places agree up to their edges.
double darkMismatch(const QImage& p_a, const QImage& p_b) {
  const QImage a = p_a.convertToFormat(QImage::Format_Grayscale8);
  const QImage b = p_b.convertToFormat(QImage::Format_Grayscale8);
  if (a.size() != b.size() || a.isNull())
    return 1.0;
  auto dark = [](const QImage& p_image, int p_x, int p_y) {
    return p_x >= 0 && p_y >= 0 && p_x < p_image.width() && p_y < p_image.height() &&
           p_image.constScanLine(p_y)[p_x] < 128;
  };
  auto near = [&](const QImage& p_image, int p_x, int p_y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (dark(p_image, p_x + dx, p_y + dy))
          return true;
    return false;
  };
  qint64 darkCount = 0, lonely = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (dark(a, x, y)) {
        ++darkCount;
        lonely += !near(b, x, y);
      }
      if (dark(b, x, y)) {
        ++darkCount;
        lonely += !near(a, x, y);
      }
    }
  }
  return darkCount ? double(lonely) / double(darkCount) : 1.0;
}

// A Type 1 face (the URW fonts as PFB and as PFA) is embedded as simple Type1 fonts over its
// whole program, one per 255 distinct glyphs: a composite font would need a CFF program.
// TrueType and OpenType-CFF faces, and a standard face's own program, are composite fonts over
// their programs. The saved file's
// fonts are valid for other readers, its text reads back, and the engine, poppler and MuPDF
// draw the same glyphs; reopened, the fonts are found again.
TEST_F(TextWriter, EmbeddedFacesOfEveryKindAreValidAndEveryReaderDrawsThemAlike) {
  QString many;
  for (uint u = 0x21; u <= 0x17F; ++u)
    if (u < 0x7F || u > 0xA0)
      many += QChar(u);
  for (uint u = 0x410; u <= 0x44F; ++u)
    many += QChar(u);
  struct Case {
    QString path;
    QString text;
    int parts;     // fonts the box's text needs
    QString type;  // pdffonts' type and encoding of each
    bool subset;   // TrueType and OpenType programs are written as subsets
  };
  const QString latin = QStringLiteral(
      "Gr\u00fc\u00dfe aus K\u00f6ln, caf\u00e9 \u2014 na\u00efve \u00c5se \u0141\u00f3d\u017a");
  const QString winAnsi = QStringLiteral(
      "Gr\u00fc\u00dfe aus K\u00f6ln \u2014 \u201ecaf\u00e9\u201c f\u00fcr 5 \u20ac");
  const QString type1 = QStringLiteral("Type 1\\s+Custom");
  const Case cases[] = {
      {urwType1("NimbusSans-Regular.pfb"), winAnsi, 1, type1, false},
      {urwType1("NimbusSans-Regular.pfb"), latin, 2, type1, false},
      {QStringLiteral("/usr/share/fonts/type1/urw-base35/C059-Roman.t1"), latin, 2, type1, false},
      {urwType1("NimbusSans-Regular.pfb"), many, 2, type1, false},
      {dejaVuSans(), latin, 1, QStringLiteral("CID TrueType\\s+Identity-H"), true},
      {urwOpenType("NimbusSans-Regular.otf"), latin, 1,
       QStringLiteral("CID Type 0C \\(OT\\)\\s+Identity-H"), true},
      {QString(), QStringLiteral("\u0141\u00f3dka und Stra\u00dfe f\u00fcr 5 \u20ac"), 1,
       QStringLiteral("CID Type 0C\\s+Identity-H"), false},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.text.size()));
    ++n;
    document = std::make_unique<ZuPDFDocument>(QStringLiteral("writer"), 400, 500, 1);
    page = document->page(0);
    ASSERT_TRUE(page);
    ZuTextCharFormat format;
    if (c.path.isEmpty()) {
      // A standard face with characters beyond WinAnsi: its own program is embedded.
      format.setFontFace(ZuFTLibrary::instance()->face(
          ZuFTLibrary::instance()->database()->standardFaces().value(4), true));
      format.setSize(14);
    } else {
      format = formatOf(c.path, 14);
    }
    ASSERT_TRUE(format.fontFace());
    ZuTextDocument text;
    fill(text, c.text, format, QSizeF(360, 460));
    ASSERT_GT(writer.writeTextDocument(page.data(), 40, &text, QPointF(20, 480), 0, false, QSizeF(),
                                       false, nullptr, true, false, nullptr),
              0);
    // WinAnsi text needs one font; the other glyphs fill its free codes and further fonts.
    const int parts = document->fontCache()->count();
    if (c.text == many)
      EXPECT_GE(parts, c.parts);
    else
      EXPECT_EQ(parts, c.parts);
    const QString saved = dir.filePath(QStringLiteral("type1_%1.pdf").arg(n));
    ASSERT_EQ(saveCopy(*document, saved), ZuPDFDocument::SaveResult::Saved);

    // Every font embedded with its characters, as the kind its program makes: a TrueType or
    // OpenType program as the subset of the glyphs drawn, its name tagged; a Type 1 or bare
    // CFF program, which the subsetter doesn't read, whole.
    const QString fonts = runTool(QStringLiteral("pdffonts"), {saved});
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), parts) << fonts.toStdString();
    const QString sub = c.subset ? QStringLiteral("yes") : QStringLiteral("no");
    for (const QString& row : rows) {
      EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("\\s") + c.type +
                                                  QStringLiteral("\\s+yes\\s+") + sub +
                                                  QStringLiteral("\\s+yes\\s"))))
          << row.toStdString();
      EXPECT_EQ(row.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+"))), c.subset)
          << row.toStdString();
    }
    // The text reads back in poppler and MuPDF.
    const QString popplerText = runTool(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")});
    const QString mupdfText =
        runTool(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"),
                                           QStringLiteral("-F"), QStringLiteral("txt"), saved});
    for (const QString& word : c.text.split(QLatin1Char(' '))) {
      if (c.text == many)
        break;
      EXPECT_TRUE(popplerText.contains(word))
          << word.toStdString() << " in " << popplerText.toStdString();
      EXPECT_TRUE(mupdfText.contains(word))
          << word.toStdString() << " in " << mupdfText.toStdString();
    }
    if (c.text == many) {
      const QString compact =
          QString(popplerText).remove(QRegularExpression(QStringLiteral("\\s")));
      EXPECT_EQ(compact, QString(many).remove(QRegularExpression(QStringLiteral("\\s"))));
    }

    // The engine, poppler and MuPDF draw the same.
    FPDF_DOCUMENT reopened = FPDF_LoadDocument(saved.toUtf8().constData(), nullptr);
    ASSERT_TRUE(reopened);
    FPDF_PAGE reopenedPage = FPDF_LoadPage(reopened, 0);
    QImage engine(800, 1000, QImage::Format_ARGB32);
    engine.fill(Qt::white);
    FPDF_BITMAP bitmap =
        FPDFBitmap_CreateEx(800, 1000, FPDFBitmap_BGRA, engine.bits(), engine.bytesPerLine());
    FPDF_RenderPageBitmap(bitmap, reopenedPage, 0, 0, 800, 1000, 0, FPDF_ANNOT);
    FPDFBitmap_Destroy(bitmap);
    // The engine reads the text back too.
    {
      const QString engineText = PageText(reopenedPage).all();
      const QString compact = QString(engineText).remove(QRegularExpression(QStringLiteral("\\s")));
      EXPECT_EQ(compact, QString(c.text).remove(QRegularExpression(QStringLiteral("\\s"))))
          << engineText.toStdString();
    }
    FPDF_ClosePage(reopenedPage);
    FPDF_CloseDocument(reopened);
    const QString base = dir.filePath(QStringLiteral("poppler_%1").arg(n));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), saved, base});
    const QString mupdfPng = dir.filePath(QStringLiteral("mupdf_%1.png").arg(n));
    runTool(QStringLiteral("mutool"),
            {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
             QStringLiteral("144"), QStringLiteral("-o"), mupdfPng, saved});
    const QImage poppler(base + QStringLiteral(".png"));
    const QImage mupdf(mupdfPng);
    ASSERT_FALSE(poppler.isNull());
    ASSERT_FALSE(mupdf.isNull());
    EXPECT_LT(darkMismatch(engine, poppler), 0.03);
    EXPECT_LT(darkMismatch(engine, mupdf), 0.03);
    EXPECT_LT(darkMismatch(poppler, mupdf), 0.03);
    // Reopened, the same box written again finds the fonts embedded before: one program in
    // the file. A whole font is taken again through the document's font cache; a subset holds
    // every glyph of the same text, so the box is written in it and the face is not embedded
    // again (text with a glyph the subset lacks embeds the face anew).
    {
      ZuPDFDocument again(saved, QString());
      ASSERT_EQ(again.status(), ZuPDFDocument::Loaded);
      QSharedPointer<ZuPDFPage> againPage = again.page(0);
      ASSERT_TRUE(againPage);
      ASSERT_GT(writer.writeTextDocument(againPage.data(), 41, &text, QPointF(20, 240), 0, false,
                                         QSizeF(), false, nullptr, true, false, nullptr),
                0);
      EXPECT_EQ(again.fontCache()->count(), c.subset ? 0 : parts);
      const int programs = 1;
      const QString resaved = dir.filePath(QStringLiteral("type1_%1_again.pdf").arg(n));
      ASSERT_EQ(saveCopy(again, resaved), ZuPDFDocument::SaveResult::Saved);
      // Read out of the object streams the save packs the descriptors into.
      EXPECT_EQ(QByteArray::fromStdString(testpdf::ReadExpanded(resaved.toStdString()))
                    .count("/FontFile"),
                programs);
      EXPECT_EQ(runTool(QStringLiteral("pdffonts"), {resaved})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                    .size(),
                parts * programs + 2);
      const QString againText =
          runTool(QStringLiteral("pdftotext"), {resaved, QStringLiteral("-")});
      EXPECT_EQ(againText.count(c.text.left(3)), 2) << againText.toStdString();
    }
    if (qEnvironmentVariableIsSet("ZU_KEEP")) {
      QFile::copy(saved, qEnvironmentVariable("ZU_KEEP") + QStringLiteral("/type1_%1.pdf").arg(n));
      engine.save(qEnvironmentVariable("ZU_KEEP") + QStringLiteral("/engine_%1.png").arg(n));
    }
    page.reset();
  }
}

}  // namespace

namespace {

// The words pdftotext reads in |p_file| with the right edge of each (-bbox), in reading order.
QVector<QPair<QString, double>> wordsWithRightEdges(const QString& p_file) {
  QVector<QPair<QString, double>> words;
  const QString html =
      runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), p_file, QStringLiteral("-")});
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"[^\"]+\" xMax=\"([^\"]+)\" yMax=\"[^\"]+\">"
                     "([^<]*)</word>"));
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    words.append({match.captured(2), match.captured(1).toDouble()});
  }
  return words;
}

// The font dictionaries pdffonts lists for the page whose names end with |p_name|.
int fontsNamed(const QString& p_file, const QString& p_name) {
  int found = 0;
  const QStringList rows =
      runTool(QStringLiteral("pdffonts"), {p_file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& row : rows.mid(2)) {
    const QString name = row.section(QLatin1Char(' '), 0, 0);
    if (name.endsWith(p_name))
      ++found;
  }
  return found;
}

}  // namespace

// Text rebuilt from a page stands where the page had each character, in a stand-in of other
// widths: every glyph carries letter spacing that places the next one. The glyphs are written
// with the widths they stand at, so that a reader that measures them by the font's widths
// finds the words of the layout (pdftotext read "pi/ 2" where DejaVu's slash is a third of an
// em narrower than the half em it stands in). A glyph standing at two widths is written in two
// fonts over the one program; text without such spacing keeps the face's own font.
TEST_F(TextWriter, GlyphsPlacedApartFromTheirAdvanceAreWrittenWithTheWidthsTheyStandAt) {
  struct Face {
    const char* name;
    QString path;
    QString pdfName;  // the font name pdffonts lists, after the subset tag
  };
  const Face faces[] = {
      {"TrueType", dejaVuSans(), QStringLiteral("DejaVuSans")},
      {"OpenType with CFF outlines", urwOpenType("NimbusRoman-Regular.otf"),
       QStringLiteral("NimbusRoman-Regular")},
  };
  // Characters and the advance each stands at, in ems (a TeX font's): the two slashes at two.
  const QString line = QStringLiteral("pi/2 x/y");
  const double advances[] = {0.556, 0.278, 0.5, 0.5, 0.333, 0.528, 0.45, 0.528};
  constexpr double kSize = 20;
  for (const Face& face : faces) {
    SCOPED_TRACE(face.name);
    QTemporaryDir dir;
    for (const bool spaced : {true, false}) {
      SCOPED_TRACE(spaced ? "placed apart" : "own advances");
      ZuPDFDocument sheet(QStringLiteral("sheet"), 400, 500, 1);
      const QSharedPointer<ZuPDFPage> leaf = sheet.page(0, true);
      ASSERT_TRUE(leaf);
      ZuTextDocument text;
      const ZuTextCharFormat base = formatOf(face.path, kSize);
      text.setDefaultCharFormat(base);
      text.setSizePt(QSizeF(380, 100));
      const ZuFTFaceMetrics metrics(base.fontFace(), kSize);
      double expectedEnd = 0;
      for (int i = 0; i < line.size(); ++i) {
        ZuTextCharFormat format = base;
        const uint code = line.at(i).unicode();
        const int glyph = int(FT_Get_Char_Index(base.fontFace()->ftFace(), code));
        ASSERT_GT(glyph, 0);
        const double own = metrics.advance(glyph, true).x() / kSize;
        if (spaced)
          format.setFittedCharacterSpacing(advances[i] - own);
        text.insertPlainText(text.endPosition(), QString(line.at(i)), format, ZuTextBlockFormat());
        if (i < 4)
          expectedEnd += spaced ? advances[i] : own;
      }
      text.layout(true);
      const QPointF origin(20, 450);
      ASSERT_GT(writer.writeTextDocument(leaf.data(), 3, &text, origin, 0, false, QSizeF(), false,
                                         nullptr, false, false, nullptr),
                0);
      ZuPDFTextDocumentWriter::regeneratePage(leaf.data());
      const QString saved =
          dir.filePath(spaced ? QStringLiteral("spaced.pdf") : QStringLiteral("own.pdf"));
      ASSERT_EQ(saveCopy(sheet, saved), ZuPDFDocument::SaveResult::Saved);

      const QVector<QPair<QString, double>> words = wordsWithRightEdges(saved);
      ASSERT_EQ(words.size(), 2)
          << runTool(QStringLiteral("pdftotext"), {saved, "-"}).toStdString();
      EXPECT_EQ(words.at(0).first, QStringLiteral("pi/2"));
      EXPECT_EQ(words.at(1).first, QStringLiteral("x/y"));
      // The first word ends where the layout puts the space after it: the last glyph's width
      // is the one it stands at.
      const ZuTextLine::Run* firstRun = text.blocks().first()->lines().first()->runs().first();
      const double start =
          origin.x() + firstRun->originX + firstRun->glyphRun->glyphs().first().pen.x();
      if (spaced) {
        EXPECT_NEAR(words.at(0).second, start + expectedEnd * kSize, 0.01 * kSize);
      }
      EXPECT_EQ(fontsNamed(saved, face.pdfName), spaced ? 2 : 1)
          << runTool(QStringLiteral("pdffonts"), {saved}).toStdString();
    }
  }
}
