// Whole pages of real manuals set by TeX (octave's and gnuplot's, in Computer Modern faces the
// machine lacks under their own names) rebuilt into text boxes in the main window as the
// program wires it, and saved: pdftotext reads the same words on the saved page as on the
// original, and the page rendered from the saved file differs from the original only where
// the original draws its characters (the stand-in's glyph shapes), nowhere else. (The faces
// all became a sans serif face, and pdftotext read "doc_cache_f i l e", "l ookf or".) On a
// machine with the DejaVu faces only the glyphs are written with the widths they are laid out
// with, so that a reader measuring them by the font finds them where they stand.
// tools/setup.sh installs the manuals (octave-doc, gnuplot-doc).

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/framework/zupdftoolids.h"
#include "fpdf_text.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "model/zupdfpagetext.h"
#include "pdf/doc/fpdf_zu_textpage.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/bench_util.h"
#include "tests/common/fontsetups.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentview.h"

namespace {

using programtest::runTool;

// The words pdftotext reads on page |p_page| (1-based) of |p_file|, in reading order.
QStringList wordsOf(const QString& p_file, int p_page) {
  const QString page = QString::number(p_page);
  return QString::fromUtf8(
             runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), page, QStringLiteral("-l"),
                                                   page, p_file, QStringLiteral("-")}))
      .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The first place where two word lists part, for the failure message.
std::string firstDifference(const QStringList& p_a, const QStringList& p_b) {
  int i = 0;
  while (i < p_a.size() && i < p_b.size() && p_a[i] == p_b[i])
    ++i;
  return "at word " + std::to_string(i) + ": \"" +
         p_a.mid(std::max(0, i - 3), 7).join(' ').toStdString() + "\" against \"" +
         p_b.mid(std::max(0, i - 3), 7).join(' ').toStdString() + "\"";
}

// A character drawn on a page: its code, origin and box (y downwards from the top).
struct DrawnChar {
  unsigned code = 0;
  QPointF origin;
  QRectF box;
};

// The characters of |p_textPage| that a text object draws (the made-up spaces left out).
std::vector<DrawnChar> drawnChars(FPDF_TEXTPAGE p_textPage, double p_pageHeight) {
  std::vector<DrawnChar> chars;
  const int count = FPDFText_CountChars(p_textPage);
  for (int i = 0; i < count; ++i) {
    double l = 0, r = 0, b = 0, t = 0, x = 0, y = 0;
    if (!FPDFText_GetTextObject(p_textPage, i) ||
        !FPDFText_GetCharBox(p_textPage, i, &l, &r, &b, &t) ||
        !FPDFText_GetCharOrigin(p_textPage, i, &x, &y))
      continue;
    chars.push_back({FPDFText_GetUnicode(p_textPage, i), QPointF(x, p_pageHeight - y),
                     QRectF(QPointF(l, p_pageHeight - t), QPointF(r, p_pageHeight - b))});
  }
  return chars;
}

class ManualTextWiringTest : public programtest::MainWindowTest,
                             public ::testing::WithParamInterface<std::pair<const char*, int>> {
 protected:
  void SetUp() override {
    keepEverythingInside();
    startFontLibrary();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
  }
};

TEST_P(ManualTextWiringTest, ARebuiltPageReadsTheSameWordsAndLooksTheSame) {
  const QString manual = benchutil::installedManual(QLatin1String(GetParam().first));
  ASSERT_FALSE(manual.isEmpty()) << GetParam().first
                                 << " is missing: tools/setup.sh installs it (octave-doc, "
                                    "gnuplot-doc, r-doc-pdf)";
  const int pageNumber = GetParam().second;
  path = manual.toStdString();
  ASSERT_NO_FATAL_FAILURE(handOverPath());
  document = view->pdfDocument();
  ASSERT_TRUE(document);

  // Every character of the page, with the boxes the original draws them in.
  QSharedPointer<ZuPDFPage> page = document->page(pageNumber - 1);
  ASSERT_TRUE(page);
  double pageHeight = 0;
  std::vector<QRectF> inked;
  std::vector<DrawnChar> originalChars;
  {
    const ZuEngineLock locker;
    pageHeight = FPDF_GetPageHeightF(page->handle());
    FPDF_TEXTPAGE textPage = page->pageText()->textPage();
    const int count = FPDFText_CountChars(textPage);
    ASSERT_GT(count, 200);
    for (int i = 0; i < count; ++i) {
      double l = 0, r = 0, b = 0, t = 0;
      // Line-end hyphens read as a code of their own; the text page's made-up spaces have no
      // object.
      if (FPDFText_GetTextObject(textPage, i) && FPDFText_GetCharBox(textPage, i, &l, &r, &b, &t))
        inked.push_back(QRectF(QPointF(l, pageHeight - t), QPointF(r, pageHeight - b)));
    }
    originalChars = drawnChars(textPage, pageHeight);
    view->setActiveTool(ZuPDFToolId::TextSelect);
    page->pageText()->setSelection(0, count - 1, false);
  }
  QString mapping;
  {
    apptest::BoxAnswerer answerer;
    ASSERT_TRUE(view->applyTextSelectionMarkup(single, ZuTextSelectType::Reconstruct));
    ASSERT_FALSE(answerer.texts.isEmpty()) << "the font mapping is shown";
    mapping = answerer.texts.join('|');
  }
  // The mapping as the user read it, in the failure messages.
  SCOPED_TRACE(mapping.toStdString());
  ZuPDFPagePrivateData::TextDocumentsItem* item =
      dynamic_cast<ZuPDFPagePrivateData*>(page->privateData())->textDocumentsItem();
  ASSERT_TRUE(item && !item->textDocuments().isEmpty());

  const QString saved = QString::fromStdString(dir.File("saved.pdf"));
  ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
  const QStringList before = wordsOf(manual, pageNumber);
  const QStringList after = wordsOf(saved, pageNumber);
  ASSERT_GT(before.size(), 50);
  EXPECT_TRUE(after == before) << firstDifference(after, before);

  // The saved page differs from the original only within the characters' boxes (a point of
  // slack around each for the stand-in's wider strokes and the anti-aliased edge): the boxes
  // of the original's glyphs, and those of the stand-in's glyphs that stand where a glyph of
  // the original stood, within a point of its baseline and of its pen or box, the slack the
  // boxes have (a taller or wider face draws beyond the original's boxes, in its own; a
  // ligature's letters stand in its box).
  std::vector<DrawnChar> savedChars;
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT savedDocument = FPDF_LoadDocument(saved.toUtf8().constData(), nullptr);
    ASSERT_TRUE(savedDocument);
    FPDF_PAGE savedPage = FPDF_LoadPage(savedDocument, pageNumber - 1);
    FPDF_TEXTPAGE savedText = savedPage ? FPDFText_LoadPage(savedPage) : nullptr;
    if (savedText)
      savedChars = drawnChars(savedText, FPDF_GetPageHeightF(savedPage));
    if (savedText)
      FPDFText_ClosePage(savedText);
    if (savedPage)
      FPDF_ClosePage(savedPage);
    FPDF_CloseDocument(savedDocument);
  }
  int standingWhereTheyStood = 0;
  for (const DrawnChar& drawn : savedChars) {
    const bool matches =
        std::any_of(originalChars.begin(), originalChars.end(), [&](const DrawnChar& p_original) {
          return std::abs(p_original.origin.y() - drawn.origin.y()) < 1 &&
                 drawn.origin.x() > std::min(p_original.origin.x(), p_original.box.left()) - 1 &&
                 drawn.origin.x() < std::max(p_original.origin.x(), p_original.box.right()) + 1;
        });
    if (matches) {
      inked.push_back(drawn.box);
      ++standingWhereTheyStood;
    }
  }
  ASSERT_GT(standingWhereTheyStood, int(originalChars.size()) / 2)
      << "cannot judge: the saved page's characters are not where the original's were";
  const QString stem = QString::fromStdString(dir.File("page"));
  const QImage original =
      programtest::renderedPage(manual, pageNumber, stem + QStringLiteral("-before"));
  const QImage rebuilt =
      programtest::renderedPage(saved, pageNumber, stem + QStringLiteral("-after"));
  ASSERT_FALSE(original.isNull());
  ASSERT_EQ(rebuilt.size(), original.size());
  QImage allowed(original.size(), QImage::Format_Grayscale8);
  allowed.fill(0);
  for (const QRectF& box : inked) {
    const QRect pixels = box.adjusted(-1.5, -1.5, 1.5, 1.5).toAlignedRect() & allowed.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
      for (int x = pixels.left(); x <= pixels.right(); ++x)
        allowed.setPixel(x, y, 255);
  }
  int outside = 0;
  QPoint first;
  for (int y = 0; y < original.height(); ++y) {
    for (int x = 0; x < original.width(); ++x) {
      if (original.pixel(x, y) != rebuilt.pixel(x, y) && qGray(allowed.pixel(x, y)) == 0 &&
          outside++ == 0)
        first = QPoint(x, y);
    }
  }
  EXPECT_EQ(outside, 0) << "first at " << first.x() << "," << first.y();
}

INSTANTIATE_TEST_SUITE_P(
    Manuals,
    ManualTextWiringTest,
    ::testing::Values(std::make_pair("refman.pdf", 1647),
                      std::make_pair("octave.pdf", 40),
                      std::make_pair("gnuplot.pdf", 12),
                      std::make_pair("gnuplot.pdf", 40)),
    [](const auto& p_info) {
      return QFileInfo(QLatin1String(p_info.param.first)).baseName().toStdString() + "Page" +
             std::to_string(p_info.param.second);
    });

// The same pages under the machine's font setup and under one of Liberation and URW faces only
// (no Latin Modern: the stand-ins are faces of the design, not redrawings of the fonts).
TEST(ManualTextWiringSetups, ARebuiltPageReadsTheSameWordsUnderTwoFontSetups) {
  fontsetups::runUnderBothSetups("Manuals/ManualTextWiringTest.*");
}

// A machine with the DejaVu faces only: every stand-in's glyphs are wider or narrower than the
// font's (CMR10's "/" is half an em, DejaVu Serif's a third), and the saved page still reads
// the same words ("pi/ 2" was read where the original says "pi/2").
TEST(ManualTextWiringSetups, ARebuiltPageReadsTheSameWordsWithDejaVuFacesOnly) {
  fontsetups::runUnderSetup(fontsetups::Setup::DejaVu, "Manuals/ManualTextWiringTest.*");
}

}  // namespace
