// Stamps whose colours are not opaque: the appearance selects graphics states with the
// opacities, and the engine, poppler and MuPDF all blend the stamp with the page beneath.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <string>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "templates/zupdfstampappearance.h"
#include "templates/zupdfstampshape.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zutemplateparts.h"
#include "tests/common/enginerender.h"
#include "tests/interaction/interaction_test_util.h"
#include "tests/pdf/common/test_pdf.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"

using interactiontest::Tab;

namespace {

// One page of 612 x 792 points whose left half is black.
QByteArray halfBlackPdf() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
  // The rectangle ends at x = 306, the middle of the page, and the right half is left unpainted,
  // which renders as white. The blending test samples 50 points to either side of this edge, so
  // moving it would break that test's expected colours.
  b.Stream(4, "", "0 0 0 rg 0 0 306 792 re f\n");
  const std::string pdf = b.Build();
  // QByteArray copies the bytes, so the result outlives the local string. The size is passed
  // because a PDF may hold zero bytes, at which a plain C string would end.
  return QByteArray(pdf.data(), static_cast<int>(pdf.size()));
}

// Builds a 200 x 100 stamp of one filled shape without an outline and one small text. The alpha of
// p_fill and that of p_text are independent, so a caller can give shape and text different
// opacities.
ZuPDFStampTemplate filledStamp(const QString& p_name, const QColor& p_fill, const QColor& p_text) {
  ZuPDFStampTemplate stamp(p_name, 1);
  stamp.setSize(QSizeF(200, 100));
  ZuPDFStampShape area;
  area.fromPath(createStampPolygonShape(QSizeF(200, 100), 4, 45, 0, 0, false, 0, Qt::transparent,
                                        true, p_fill, 0),
                1.0);
  stamp.setShapes({area});
  ZuPDFStampTextItem text;
  text.text = QStringLiteral("x");
  // The small letter near the corner stays clear of the pixels that the blending test samples,
  // which lie on the stamp's middle row, 50 points from its centre.
  text.position = QPointF(4, 2);
  text.fontSize = 8;
  text.color = p_text;
  // A face from a font file of the system, so that the text has outlines to draw.
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  // The first family found wins. If none is found, the font id keeps its default value.
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"})
    if (const ZuFTFontDBFace* face =
            database ? database->faceByFamily(QLatin1String(family), 1) : nullptr) {
      text.fontId = face->key();
      break;
    }
  stamp.setTexts({text});
  return stamp;
}

// Draws the first page at 72 dpi, so that one pixel is one point. Returns a null image when the
// program does not start, takes longer than a minute or reports an error, and callers must check
// for that.
QImage renderWith(const QString& p_reader, const QString& p_pdf, const QString& p_dir) {
  const QString base = QStringLiteral("%1/%2").arg(p_dir, p_reader);
  QProcess process;
  // With -singlefile, pdftoppm adds the .png ending itself, so it gets the bare base name, while
  // mutool takes the complete file name. Both pictures end up at the path that is read below.
  if (p_reader == QLatin1String("pdftoppm"))
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), p_pdf, base});
  else
    process.start(
        QStringLiteral("mutool"),
        {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("72"),
         QStringLiteral("-o"), base + QStringLiteral(".png"), p_pdf, QStringLiteral("1")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return QImage();
  return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(StampOpacity, TheAppearanceSelectsAGraphicsStateForEveryColourThatIsNotOpaque) {
  ZuPDFStampAppearance::GraphicsStates states;
  const ZuPDFStampTemplate stamp =
      filledStamp(QStringLiteral("Half"), QColor(255, 0, 0, 128), QColor(0, 0, 0, 64));
  const QString drawing = ZuPDFStampAppearance::drawing(stamp, &states);
  // The name is made of the two alphas, stroke after "s" and fill after "f". A fill alpha of 128
  // with no outline gives s255f128, and the state has to be selected before the fill colour is
  // used.
  EXPECT_TRUE(drawing.contains(QStringLiteral("/ZuGSs255f128 gs\n1 0 0 rg")))
      << drawing.left(120).toStdString();
  // There is one state although the text has alpha 64: drawing() covers the shapes, and the text
  // brings its own state only when the stamp is created below.
  ASSERT_EQ(states.size(), 1);
  EXPECT_EQ(states.value("ZuGSs255f128"), qMakePair(255, 128));

  // The text is written when the stamp is made, under a state of its own opacity.
  Tab tab(1);
  FPDF_ZU_ANNOTATION annot = ZuPDFStampAppearance::createStampFromTemplate(
      tab.document()->page(0).data(), QUuid::createUuid(), QStringLiteral("Tester"),
      QDateTime::currentDateTime(), QPointF(300, 400), &stamp);
  ASSERT_TRUE(annot);
  const QString appearance = interactiontest::appearanceOf(annot);
  const int text = appearance.indexOf(QStringLiteral("BT "));
  ASSERT_GT(text, 0) << appearance.toStdString();
  EXPECT_GT(text, appearance.lastIndexOf(QStringLiteral("/ZuGSs255f64 gs\n"), text))
      << "the text's opacity";
  // Together with the check above, this puts the text's state between the fill operator of the
  // shape and the start of the text, so the shape is not drawn with the text's opacity. It also
  // fails when the state is missing, since lastIndexOf then gives -1.
  EXPECT_GT(appearance.lastIndexOf(QStringLiteral("/ZuGSs255f64 gs\n"), text),
            appearance.indexOf(QStringLiteral(" f\n")))
      << "after the shape";
  {
    // The lock covers the direct engine call and is released at the end of this block, before the
    // drawing calls that follow.
    const ZuEngineLock lock;
    float strokeAlpha = 0, fillAlpha = 0;
    ASSERT_TRUE(FPDFAnnotDict_GetAPExtGState(annot, 0, "ZuGSs255f64", &strokeAlpha, &fillAlpha));
    EXPECT_NEAR(fillAlpha, 64 / 255.0, 1e-4);
  }

  // Opaque colours select nothing.
  states.clear();
  const QString opaque = ZuPDFStampAppearance::drawing(
      filledStamp(QStringLiteral("Full"), Qt::red, Qt::black), &states);
  EXPECT_FALSE(opaque.contains(QStringLiteral(" gs\n")));
  EXPECT_TRUE(states.isEmpty());

  // An outline of its own opacity beside an opaque fill.
  ZuPDFStampTemplate framed(QStringLiteral("Framed"), 1);
  ZuPDFStampShape frame;
  // The outline has alpha 200 and the fill 255. Both go into one state, s200f255, instead of one
  // state each.
  frame.fromPath(createStampPolygonShape(QSizeF(150, 50), 4, 45, 0, 0, true, 3,
                                         QColor(0, 0, 255, 200), true, QColor(0, 255, 0), 0),
                 1.0);
  framed.setShapes({frame});
  states.clear();
  EXPECT_TRUE(ZuPDFStampAppearance::drawing(framed, &states)
                  .contains(QStringLiteral("/ZuGSs200f255 gs\n")));
  EXPECT_EQ(states.keys(), QList<QByteArray>({"ZuGSs200f255"}));
}

TEST(StampOpacity, TheLayerKeepsAnAppearancesGraphicsStatesAndRefusesUnusableNames) {
  Tab tab(1);
  const ZuPDFStampTemplate stamp =
      filledStamp(QStringLiteral("Half"), QColor(255, 0, 0, 128), Qt::black);
  FPDF_ZU_ANNOTATION annot = ZuPDFStampAppearance::createStampFromTemplate(
      tab.document()->page(0).data(), QUuid::createUuid(), QStringLiteral("Tester"),
      QDateTime::currentDateTime(), QPointF(300, 400), &stamp);
  ASSERT_TRUE(annot);
  const ZuEngineLock lock;
  float strokeAlpha = 0, fillAlpha = 0;
  ASSERT_TRUE(FPDFAnnotDict_GetAPExtGState(annot, 0, "ZuGSs255f128", &strokeAlpha, &fillAlpha));
  EXPECT_FLOAT_EQ(strokeAlpha, 1.0f);
  EXPECT_NEAR(fillAlpha, 128 / 255.0, 1e-4);
  // The getter fails for a name that the resources do not hold, and in the next check for an
  // appearance that the annotation does not have. Index 0 is the normal appearance and 1 the
  // rollover one.
  EXPECT_FALSE(FPDFAnnotDict_GetAPExtGState(annot, 0, "Other", &strokeAlpha, &fillAlpha));
  EXPECT_FALSE(FPDFAnnotDict_GetAPExtGState(annot, 1, "ZuGSs255f128", &strokeAlpha, &fillAlpha))
      << "no rollover appearance";

  struct Case {
    const char* name;
    float stroke, fill;
    bool ok;
    float storedStroke, storedFill;
  };
  // Opacities outside 0 to 1 are clamped, not refused: A2 asks for -1 and 3 and reads back 0 and
  // 1. The refused names are the empty one and those with a space, slash, hash or parenthesis,
  // which have a meaning of their own in PDF syntax.
  const Case cases[] = {
      {"A1", 0.25f, 0.5f, true, 0.25f, 0.5f}, {"A2", -1.0f, 3.0f, true, 0.0f, 1.0f},
      {"", 0.5f, 0.5f, false, 0, 0},          {"Has Space", 0.5f, 0.5f, false, 0, 0},
      {"Slash/In", 0.5f, 0.5f, false, 0, 0},  {"Hash#23", 0.5f, 0.5f, false, 0, 0},
      {"Paren(", 0.5f, 0.5f, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bool(FPDFAnnotDict_SetAPExtGState(annot, 0, c.name, c.stroke, c.fill)), c.ok);
    // Both start at -1, which no stored opacity can be, so a getter that reports success without
    // writing the values is noticed.
    float s = -1, f = -1;
    EXPECT_EQ(bool(FPDFAnnotDict_GetAPExtGState(annot, 0, c.name, &s, &f)), c.ok);
    if (c.ok) {
      EXPECT_FLOAT_EQ(s, c.storedStroke);
      EXPECT_FLOAT_EQ(f, c.storedFill);
    }
  }
  // The earlier state is still there next to the new ones.
  EXPECT_TRUE(FPDFAnnotDict_GetAPExtGState(annot, 0, "ZuGSs255f128", &strokeAlpha, &fillAlpha));
  // Making the resources its own again keeps what they hold.
  EXPECT_TRUE(FPDFAnnotDict_SetAPOwnResources(annot, 0));
  EXPECT_TRUE(FPDFAnnotDict_GetAPExtGState(annot, 0, "A1", &strokeAlpha, &fillAlpha));
  EXPECT_FALSE(FPDFAnnotDict_SetAPOwnResources(nullptr, 0));
  // Neither 7 nor the absent rollover appearance is accepted. The calls below check in the same
  // way that a null annotation, a bad index and a null name are reported as failure.
  EXPECT_FALSE(FPDFAnnotDict_SetAPOwnResources(annot, 7));
  EXPECT_FALSE(FPDFAnnotDict_SetAPOwnResources(annot, 1)) << "no rollover appearance";
  EXPECT_FALSE(FPDFAnnotDict_SetAPExtGState(nullptr, 0, "A3", 1, 1));
  EXPECT_FALSE(FPDFAnnotDict_SetAPExtGState(annot, 7, "A3", 1, 1));
  EXPECT_FALSE(FPDFAnnotDict_SetAPExtGState(annot, 0, nullptr, 1, 1));
}

TEST(StampOpacity, EveryReaderBlendsATransparentStampWithThePageBeneath) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("halfblack.pdf"));
  {
    // The block closes the file, and so flushes it, before the tab opens it.
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(halfBlackPdf());
  }
  Tab tab(0, source);
  struct Case {
    int alpha;
    double y;  // centre of the stamp, PDF space
  };
  // The stamps are 100 points high, so centres 250 points apart keep them from overlapping: they
  // cover y 600 to 700, 350 to 450 and 100 to 200.
  const Case cases[] = {{255, 650}, {128, 400}, {64, 150}};
  for (const Case& c : cases) {
    const ZuPDFStampTemplate stamp = filledStamp(
        QStringLiteral("Red%1").arg(c.alpha), QColor(255, 0, 0, c.alpha), QColor(0, 0, 0, c.alpha));
    // The centre at x = 306 sits on the edge between black and white, so each stamp covers both
    // backgrounds.
    ASSERT_TRUE(ZuPDFStampAppearance::createStampFromTemplate(
        tab.document()->page(0).data(), QUuid::createUuid(), QStringLiteral("Tester"),
        QDateTime::currentDateTime(), QPointF(306, c.y), &stamp));
  }
  const QString saved = dir.filePath(QStringLiteral("stamped.pdf"));
  ASSERT_EQ(tab.document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  Tab reopened(0, saved);

  const QList<QPair<QString, QImage>> pictures = {
      {QStringLiteral("engine"), testengine::renderPageWithEngine(reopened.handle(), 0)},
      {QStringLiteral("poppler"), renderWith(QStringLiteral("pdftoppm"), saved, dir.path())},
      {QStringLiteral("mupdf"), renderWith(QStringLiteral("mutool"), saved, dir.path())},
  };
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.first.toStdString());
    const QImage& image = picture.second;
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(612, 792));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.alpha);
      // Blending gives alpha times the stamp plus (1 - alpha) times the page. For alpha 128, a is
      // 0.502: red over black becomes about 128, and over white red stays 255 while green and blue
      // fall to about 127. For alpha 255 the page no longer shows.
      const double a = c.alpha / 255.0;
      // Image rows count downwards and PDF y upwards, so the stamp at y = 650 is sampled in row
      // 142.
      const int row = int(792 - c.y);
      const QRgb overBlack = image.pixel(306 - 50, row), overWhite = image.pixel(306 + 50, row);
      EXPECT_NEAR(qRed(overBlack), 255 * a, 8);
      EXPECT_NEAR(qGreen(overBlack), 0, 8);
      EXPECT_NEAR(qRed(overWhite), 255, 8);
      EXPECT_NEAR(qGreen(overWhite), 255 * (1 - a), 8);
      EXPECT_NEAR(qBlue(overWhite), 255 * (1 - a), 8);
    }
  }
}
