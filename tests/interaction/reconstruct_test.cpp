// Text reconstruction through the reconstruct tool and the text-select toolbar of a real
// document view: the selected text becomes an editable page text box that shows the same
// characters at the same places (the engine's text positions within 1 pt), the old characters
// leave the content, and undo gives the content stream back byte for byte; on a generated
// paragraph and on a page of a real manual.

#include "fpdf_edit.h"
#include "fpdf_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

#include "appcommands/zudocumentcommands.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftextselecttool.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "model/zupdfpagetext.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_textpage.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/bench_util.h"
#include "tests/common/fontsetups.h"
#include "tests/common/progresstitles.h"
#include "tests/common/text_pdf.h"
#include "tests/interaction/interaction_test_util.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zupdftexteditsgenerator.h"
#include "text/zutextblock.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"

using interactiontest::Tab;
using texttest::Line;

namespace {

QString run(const QString& p_program, const QStringList& p_arguments) {
  QProcess process;
  process.start(p_program, p_arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << p_program.toStdString();
  return QString::fromLatin1(process.readAllStandardOutput());
}

// The decoded bytes of the content streams of page |p_page| (1-based), read by qpdf.
QByteArray contentOf(const QString& p_file, int p_page) {
  const QString pages = run(QStringLiteral("qpdf"), {QStringLiteral("--show-pages"), p_file});
  const int start =
      pages.indexOf(QRegularExpression(QStringLiteral("(^|\\n)page %1:").arg(p_page)));
  EXPECT_GE(start, 0);
  const int next =
      pages.indexOf(QRegularExpression(QStringLiteral("\\npage %1:").arg(p_page + 1)), start + 1);
  const QString block = pages.mid(start, next < 0 ? -1 : next - start);
  const int content = block.indexOf(QStringLiteral("content:"));
  QByteArray bytes;
  if (content < 0)
    return bytes;
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral("(\\d+) 0 R")).globalMatch(block.mid(content));
  while (it.hasNext()) {
    QProcess process;
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + it.next().captured(1),
                                           QStringLiteral("--filtered-stream-data"), p_file});
    EXPECT_TRUE(process.waitForFinished(120000));
    bytes += process.readAllStandardOutput();
  }
  return bytes;
}

struct Placed {
  uint code = 0;
  QPointF origin;
  bool own = false;
};

// The printing characters of a page text with their origins and whether a text box of the
// program drew them.
QList<Placed> placedChars(ZuPDFPageText* p_text, int p_first = 0, int p_last = -1) {
  const ZuEngineLock locker;
  QList<Placed> placed;
  FPDF_TEXTPAGE page = p_text->textPage();
  const int last = p_last < 0 ? FPDFText_CountChars(page) - 1 : p_last;
  for (int i = p_first; i <= last; ++i) {
    const uint code = FPDFText_GetUnicode(page, i);
    FPDF_PAGEOBJECT object = FPDFText_GetTextObject(page, i);
    if (!object || code <= 32)
      continue;
    Placed c;
    c.code = code;
    double x = 0, y = 0;
    FPDFText_GetCharOrigin(page, i, &x, &y);
    c.origin = QPointF(x, y);
    c.own = FPDFPageObj_FindMark(object, "XXZUPDF_TextFrag") != nullptr;
    placed.append(c);
  }
  return placed;
}

class ReconstructTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuDocumentCommands::install();
    ZuPDFPagePrivateData::install();
  }
  void open(const QString& p_path) { tab = std::make_unique<Tab>(0, p_path); }
  ZuPDFPageText* text(int p_page) {
    current = tab->document()->page(p_page);
    return current->pageText();
  }
  int boxCount(int p_page) {
    QSharedPointer<ZuPDFPage> page = tab->document()->page(p_page);
    auto* data = dynamic_cast<ZuPDFPagePrivateData*>(page->privateData());
    return data && data->textDocumentsItem() ? data->textDocumentsItem()->textDocuments().size()
                                             : -1;
  }
  QString save(const QString& p_name) {
    const QString saved = dir.filePath(p_name);
    EXPECT_EQ(tab->document()->save(saved, 0, nullptr, true, false, 0),
              ZuPDFDocument::SaveResult::Saved);
    return saved;
  }
  // Reconstructs characters |p_first| to |p_last| of page |p_page| from the selection tool's
  // toolbar and checks the box against what was there: same characters at the same places,
  // none of the old ones left; then undo and redo.
  void reconstructAndCompare(int p_page, int p_first, int p_last) {
    tab->activateTool(ZuPDFToolId::TextSelect);
    const QList<Placed> before = placedChars(text(p_page), p_first, p_last);
    ASSERT_GT(before.size(), 20);
    const QByteArray original = contentOf(tab->path(), p_page + 1);
    ASSERT_FALSE(original.isEmpty());
    text(p_page)->setSelection(p_first, p_last, false);
    ASSERT_TRUE(text(p_page)->hasSelection());
    const int entries = tab->historySize();
    {
      apptest::BoxAnswerer answerer;
      EXPECT_TRUE(
          tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Reconstruct));
      ASSERT_FALSE(answerer.texts.isEmpty()) << "the font mapping is shown";
      EXPECT_TRUE(answerer.texts.last().contains(
          QStringLiteral("The following font mapping will be applied:")));
    }
    EXPECT_EQ(tab->historySize(), entries + 1);
    EXPECT_EQ(boxCount(p_page), 1);
    EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::HandEditor) << "the new box is at hand";

    const QList<Placed> after = placedChars(text(p_page));
    QList<Placed> box;
    for (const Placed& c : after) {
      if (c.own)
        box.append(c);
    }
    // The same characters at the same places.
    QVector<bool> used(box.size(), false);
    int matched = 0;
    double worst = 0;
    for (const Placed& c : before) {
      int found = -1;
      double best = 1e9;
      for (int k = 0; k < box.size(); ++k) {
        if (used[k] || box[k].code != c.code)
          continue;
        const double d =
            std::hypot(box[k].origin.x() - c.origin.x(), box[k].origin.y() - c.origin.y());
        if (d < best) {
          best = d;
          found = k;
        }
      }
      if (found >= 0 && best <= 1.0) {
        used[found] = true;
        ++matched;
        worst = std::max(worst, best);
      } else {
        ADD_FAILURE() << "character " << QString(QChar(c.code)).toStdString() << " at "
                      << c.origin.x() << "," << c.origin.y() << " nearest " << best;
      }
    }
    EXPECT_EQ(matched, before.size()) << "worst distance " << worst;
    EXPECT_EQ(box.size(), before.size());
    // None of the old characters is left outside the box.
    for (const Placed& c : after) {
      if (c.own)
        continue;
      for (const Placed& old : before)
        EXPECT_FALSE(old.code == c.code && std::hypot(old.origin.x() - c.origin.x(),
                                                      old.origin.y() - c.origin.y()) < 0.01)
            << QString(QChar(c.code)).toStdString();
    }
    const QByteArray rebuilt = contentOf(save(QStringLiteral("rebuilt.pdf")), p_page + 1);

    {
      progresstest::TitleRecorder windows;
      tab->view()->undo();
      EXPECT_TRUE(windows.titles.contains(QStringLiteral("Undo text reconstruction ...")))
          << windows.titles.join('|').toStdString();
    }
    EXPECT_EQ(boxCount(p_page), 0);
    EXPECT_EQ(contentOf(save(QStringLiteral("undone.pdf")), p_page + 1), original)
        << "byte for byte";
    {
      progresstest::TitleRecorder windows;
      tab->view()->redo();
      EXPECT_TRUE(windows.titles.contains(QStringLiteral("Redo text reconstruction ...")))
          << windows.titles.join('|').toStdString();
    }
    EXPECT_EQ(boxCount(p_page), 1);
    EXPECT_EQ(contentOf(save(QStringLiteral("redone.pdf")), p_page + 1), rebuilt);
  }

  void reconstructTheFirstLines(int p_pageIndex);

  QTemporaryDir dir;
  std::unique_ptr<Tab> tab;
  QSharedPointer<ZuPDFPage> current;
};

}  // namespace

TEST_F(ReconstructTest, AParagraphOfAGeneratedPage) {
  const QString path = dir.filePath(QStringLiteral("paragraph.pdf"));
  testpdf::WriteFile(
      path.toStdString(),
      texttest::TextDocument({Line(40, 700, "Heading stays where it is", 18) +
                              Line(40, 650, "The quill was cut from a goose feather and") +
                              Line(40, 636, "dipped into oak gall ink; a good quill lasts") +
                              Line(40, 622, "a week of writing before it needs a fresh cut.")}));
  open(path);
  const QString all = [&]() {
    QString chars;
    const ZuEngineLock locker;
    FPDF_TEXTPAGE page = text(0)->textPage();
    for (int i = 0; i < FPDFText_CountChars(page); ++i)
      chars.append(QChar(FPDFText_GetUnicode(page, i)));
    return chars;
  }();
  const int first = all.indexOf(QStringLiteral("The quill"));
  const int last = all.indexOf(QStringLiteral("fresh cut.")) + 9;
  ASSERT_GT(first, 0);
  reconstructAndCompare(0, first, last);
  EXPECT_TRUE(placedChars(text(0)).first().code == 'H') << "the heading is not touched";
}

// The first lines of a page, up to about 300 printing characters, reconstructed and compared.
void ReconstructTest::reconstructTheFirstLines(int p_pageIndex) {
  ASSERT_GT(tab->document()->pageCount(), p_pageIndex);
  const int count = text(p_pageIndex)->charCount();
  ASSERT_GT(count, 40);
  int last = 0;
  int printing = 0;
  {
    const ZuEngineLock locker;
    FPDF_TEXTPAGE page = text(p_pageIndex)->textPage();
    for (last = 0; last < count - 1 && printing < 300; ++last) {
      if (FPDFText_GetUnicode(page, last) > 32)
        ++printing;
    }
  }
  reconstructAndCompare(p_pageIndex, 0, last);
}

TEST_F(ReconstructTest, APageOfARealManual) {
  // r-doc-pdf (tools/setup.sh) installs the manual.
  const QString path = benchutil::installedManual(QStringLiteral("refman.pdf"));
  ASSERT_FALSE(path.isEmpty())
      << "R's reference manual is missing: tools/setup.sh installs r-doc-pdf";
  open(path);
  reconstructTheFirstLines(20);
}

// The mix of a manual in the standard fonts, which the document does not embed: serif text, a
// bold sans heading and code in a fixed face.
TEST_F(ReconstructTest, APageInTheStandardFonts) {
  const QString path = dir.filePath(QStringLiteral("standard.pdf"));
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(
      3,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << "
      "/T 5 0 R /C 6 0 R /B 7 0 R >> >> >>");
  b.Stream(
      4, "",
      "BT /B 14 Tf 72 720 Td (Usage) Tj ET\n"
      "BT /T 10 Tf 72 700 Td (Computes the arithmetic mean of a numeric vector, dropping) Tj ET\n"
      "BT /T 10 Tf 72 688 Td (missing values when asked to. The result is a number.) Tj ET\n"
      "BT /C 9 Tf 72 670 Td (mean\\(x, trim = 0, na.rm = FALSE\\)) Tj ET\n");
  b.Object(5,
           "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
  b.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
  b.Object(
      7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
  testpdf::WriteFile(path.toStdString(), b.Build());
  open(path);
  reconstructTheFirstLines(0);
}

// A line in a Times design whose font this machine lacks is mapped to an installed serif face,
// not to a sans serif one.
TEST_F(ReconstructTest, ATimesDesignLineMapsToASerifFace) {
  const QString path = dir.filePath(QStringLiteral("times.pdf"));
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(
      3,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << "
      "/N 5 0 R >> >> >>");
  b.Stream(4, "", "BT /N 11 Tf 72 700 Td (as Irish as the hills) Tj ET\n");
  b.Object(
      5,
      "<< /Type /Font /Subtype /TrueType /BaseFont /NimbusRomNo9L-Regu /FirstChar 32 /LastChar 126 "
      "/Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
  b.Object(6,
           "<< /Type /FontDescriptor /FontName /NimbusRomNo9L-Regu /Flags 34 /FontBBox [-168 -281 "
           "1000 924] "
           "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 >>");
  testpdf::WriteFile(path.toStdString(), b.Build());
  open(path);
  ZuPDFPageText* page = text(0);
  ASSERT_TRUE(page);
  int count = 0;
  {
    const ZuEngineLock locker;
    count = FPDFText_CountChars(page->textPage());
  }
  ASSERT_GT(count, 0);
  ZuPDFTextEditsFromFPDFTextReconstructor reconstructor(current.data(), {{0, count - 1}});
  reconstructor.prepare();
  const QMap<QString, QString> mapping = reconstructor.fontMapping();
  ASSERT_EQ(mapping.size(), 1);
  const QString face = mapping.first();
  EXPECT_TRUE(face.contains(QLatin1String("Serif")) || face.contains(QLatin1String("Roman")) ||
              face.contains(QLatin1String("Times")))
      << qPrintable(mapping.firstKey()) << " -> " << qPrintable(face);
  EXPECT_FALSE(face.contains(QLatin1String("Sans")) || face.contains(QLatin1String("Helvetica")))
      << qPrintable(face);
}

// Lines in fonts documents name without embedding them, reconstructed, a word typed over the
// last one and saved: the saved page reads every character of the line (a stand-in without
// them, such as a symbol face for a Segoe UI line, showed only the colon), under the font
// setup the process runs in (see the test below).
TEST_F(ReconstructTest, LinesInFontsThisMachineLacksKeepTheirCharacters) {
  const struct {
    const char* name;
    int flags;
  } fonts[] = {{"SegoeUI", 32},        {"Calibri", 32},
               {"Cambria", 34},        {"Consolas", 33},
               {"ArialMT", 32},        {"TimesNewRomanPSMT", 34},
               {"CourierNewPSMT", 35}, {"Verdana", 32},
               {"Georgia", 34},        {"ABCDEF+Inconsolata", 33},
               {"DejaVuSans", 32},     {"Calibri,Bold", 32}};
  for (const auto& font : fonts) {
    SCOPED_TRACE(font.name);
    const QString path = dir.filePath(QStringLiteral("line.pdf"));
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
             "/Font << /F 5 0 R >> >> >>");
    // "Quick: brown d\xe9j\xe0 fox" in WinAnsi.
    b.Stream(4, "", "BT /F 12 Tf 72 700 Td (Quick: brown d\xe9j\xe0 fox) Tj ET\n");
    b.Object(
        5, std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + font.name +
               " /FirstChar 32 /LastChar 255 /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    b.Object(6, std::string("<< /Type /FontDescriptor /FontName /") + font.name + " /Flags " +
                    std::to_string(font.flags) +
                    " /FontBBox [-200 -250 1100 950] /ItalicAngle 0 /Ascent 750 /Descent -250 "
                    "/CapHeight 700 /StemV 80 >>");
    testpdf::WriteFile(path.toStdString(), b.Build());
    open(path);
    tab->activateTool(ZuPDFToolId::TextSelect);
    int count = 0;
    {
      const ZuEngineLock locker;
      count = FPDFText_CountChars(text(0)->textPage());
    }
    ASSERT_GT(count, 0);
    text(0)->setSelection(0, count - 1, false);
    QString mapping;
    {
      apptest::BoxAnswerer answerer;
      ASSERT_TRUE(
          tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Reconstruct));
      mapping = answerer.texts.join(QLatin1Char('\n'));
    }
    SCOPED_TRACE(mapping.toStdString());
    ASSERT_EQ(boxCount(0), 1);
    const QList<Placed> rebuilt = placedChars(text(0));
    ASSERT_GE(rebuilt.size(), 3);
    const QPoint word = tab->at(0, rebuilt.at(rebuilt.size() - 2).origin + QPointF(1, 3));
    tab->click(word);
    tab->single()->repaint();
    tab->doubleClick(word);
    tab->single()->repaint();
    tab->key(Qt::Key_End);
    tab->type(QStringLiteral("es"));
    tab->click(tab->at(0, QPointF(300, 300)));
    tab->single()->repaint();
    const QString saved = save(QStringLiteral("line-saved.pdf"));
    tab.reset();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    // Every character, whatever gaps pdftotext reads between the stand-in's letters placed
    // where the page had them.
    EXPECT_EQ(QString::fromUtf8(pdftotext.readAllStandardOutput())
                  .remove(QRegularExpression(QStringLiteral("\\s")))
                  .toStdString(),
              "Quick:browndéjàfoxes");
  }
}

// The same lines under the machine's font setup and under one of Liberation and URW faces only.
TEST_F(ReconstructTest, LinesInFontsThisMachineLacksUnderTwoFontSetups) {
  fontsetups::runUnderBothSetups("ReconstructTest.LinesInFontsThisMachineLacksKeepTheirCharacters");
}

// A word added to a reconstructed line of a paragraph whose next line runs further right: the
// line grows to the right up to that edge of the page's text, and nothing of it is drawn over
// the next line, in the session and in the saved file. (A box as wide as its own text wrapped
// at the first letter typed.)
TEST_F(ReconstructTest, AWordAddedToALineDrawsNothingOverTheNextLine) {
  const QString path = dir.filePath(QStringLiteral("paragraph.pdf"));
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
           "/Font << /H 5 0 R >> >> >>");
  b.Stream(4, "",
           "BT /H 11 Tf 72 700 Td (The quick brown fox jumps over) Tj "
           "0 -13 Td (the lazy dog and runs into the woods where the other foxes wait.) Tj ET\n");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  testpdf::WriteFile(path.toStdString(), b.Build());
  open(path);
  tab->activateTool(ZuPDFToolId::TextSelect);
  int last = 0;
  {
    const ZuEngineLock locker;
    QString all;
    const int count = FPDFText_CountChars(text(0)->textPage());
    for (int i = 0; i < count; ++i)
      all += QChar(FPDFText_GetUnicode(text(0)->textPage(), i));
    last = all.indexOf(QLatin1String("over")) + 3;
  }
  ASSERT_GT(last, 10);
  const QList<Placed> nextLine = [&]() {
    QList<Placed> next;
    for (const Placed& c : placedChars(text(0), last + 1))
      next.append(c);
    return next;
  }();
  ASSERT_GT(nextLine.size(), 40);
  text(0)->setSelection(0, last, false);
  {
    apptest::BoxAnswerer answerer;
    ASSERT_TRUE(
        tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Reconstruct));
  }
  ASSERT_EQ(boxCount(0), 1);
  const QList<Placed> rebuilt = placedChars(text(0));
  const auto first =
      std::find_if(rebuilt.begin(), rebuilt.end(), [](const Placed& p_char) { return p_char.own; });
  ASSERT_NE(first, rebuilt.end());
  const QPoint word = tab->at(0, first->origin + QPointF(1, 3));
  tab->click(word);
  tab->single()->repaint();
  tab->doubleClick(word);
  tab->single()->repaint();
  tab->key(Qt::Key_Home);
  tab->type(QStringLiteral("Very "));
  tab->click(tab->at(0, QPointF(300, 300)));
  tab->single()->repaint();
  const QString saved = save(QStringLiteral("paragraph-saved.pdf"));
  for (const char* when : {"in the session", "in the saved file"}) {
    SCOPED_TRACE(when);
    if (QLatin1String(when) == QLatin1String("in the saved file"))
      open(saved);
    QString own;
    QList<Placed> others;
    for (const Placed& c : placedChars(text(0))) {
      if (c.own) {
        own += QChar(c.code);
        EXPECT_NEAR(c.origin.y(), 700, 0.5) << "the box's " << QString(QChar(c.code)).toStdString();
      } else {
        others.append(c);
      }
    }
    EXPECT_EQ(own.toStdString(), "VeryThequickbrownfoxjumpsover");
    // The next line is the page's own, where it was.
    ASSERT_EQ(others.size(), nextLine.size());
    for (int i = 0; i < others.size(); ++i) {
      EXPECT_EQ(others[i].code, nextLine[i].code);
      EXPECT_LT(std::hypot(others[i].origin.x() - nextLine[i].origin.x(),
                           others[i].origin.y() - nextLine[i].origin.y()),
                0.01);
    }
  }
}

// Words set apart by a gap narrower than half a space of the face keep the space the page's
// text has between them: the rebuilt line reads as the page did.
TEST_F(ReconstructTest, NarrowWordGapsStaySpaces) {
  const QString path = dir.filePath(QStringLiteral("narrow.pdf"));
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(
      3,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << "
      "/H 5 0 R >> >> >>");
  // A narrow face (0.3 em letters, a 0.15 em space) this machine lacks: the substitute's space
  // is about twice as wide.
  b.Stream(4, "",
           "BT /H 11 Tf 72 700 Td [(as) -250 (Irish) -250 (as) -250 (the) -250 (hills)] TJ ET\n");
  std::string widths = "150";
  for (int code = 33; code <= 126; ++code)
    widths += " 300";
  b.Object(5,
           "<< /Type /Font /Subtype /TrueType /BaseFont /QuillNarrowSans /FirstChar 32 /LastChar "
           "126 /Widths [" +
               widths + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
  b.Object(6,
           "<< /Type /FontDescriptor /FontName /QuillNarrowSans /Flags 32 /FontBBox [-100 -200 "
           "1000 900] "
           "/ItalicAngle 0 /Ascent 700 /Descent -200 /CapHeight 700 /StemV 80 >>");
  testpdf::WriteFile(path.toStdString(), b.Build());
  open(path);
  ZuPDFPageText* page = text(0);
  ASSERT_TRUE(page);
  int count = 0;
  QString original;
  {
    const ZuEngineLock locker;
    count = FPDFText_CountChars(page->textPage());
    for (int i = 0; i < count; ++i)
      original += QChar(FPDFText_GetUnicode(page->textPage(), i));
  }
  ASSERT_EQ(original.simplified(), QStringLiteral("as Irish as the hills"))
      << "the page's own text";
  ZuPDFTextEditsFromFPDFTextReconstructor reconstructor(current.data(), {{0, count - 1}});
  reconstructor.prepare();
  reconstructor.generate();
  ASSERT_EQ(reconstructor.generatedTextDocuments().size(), 1);
  ZuTextDocument rebuilt;
  ASSERT_TRUE(
      rebuilt.fromByteArray(reconstructor.generatedTextDocuments().first()->content(), true, 0));
  EXPECT_EQ(rebuilt.toPlainText().simplified().toStdString(), original.simplified().toStdString());
}

// A line set with letter spacing: the rebuilt letters carry that spacing, which keeps them
// where the page had them. A word typed over one of them has the face's own widths and stays
// inside the box.
TEST_F(ReconstructTest, AReplacedWordHasTheFacesNaturalWidth) {
  const QString path = dir.filePath(QStringLiteral("spaced.pdf"));
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(
      3,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << "
      "/H 5 0 R >> >> >>");
  // 1.2 pt between letters: less than half a space, so no letter gap becomes a space.
  b.Stream(4, "", "BT /H 11 Tf 1.2 Tc 72 700 Td (as Irish as the hills) Tj ET\n");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  testpdf::WriteFile(path.toStdString(), b.Build());
  open(path);
  tab->activateTool(ZuPDFToolId::TextSelect);
  int count = 0;
  {
    const ZuEngineLock locker;
    count = FPDFText_CountChars(text(0)->textPage());
  }
  ASSERT_GT(count, 0);
  text(0)->setSelection(0, count - 1, false);
  {
    apptest::BoxAnswerer answerer;
    ASSERT_TRUE(
        tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Reconstruct));
  }
  ASSERT_EQ(boxCount(0), 1);
  // The width of "hill" (the pen of "h" to the pen of the last "s"), as a reader of the page
  // finds the last word.
  auto lastWord = [this]() {
    const QList<Placed> placed = placedChars(text(0));
    return placed.size() >= 5
               ? placed.at(placed.size() - 1).origin.x() - placed.at(placed.size() - 5).origin.x()
               : -1.0;
  };
  const double fitted = lastWord();
  const QList<Placed> rebuilt = placedChars(text(0));
  ASSERT_GE(rebuilt.size(), 5);
  const QPoint word = tab->at(0, rebuilt.at(rebuilt.size() - 4).origin + QPointF(1, 3));
  tab->click(word);
  tab->single()->repaint();
  tab->doubleClick(word);
  tab->single()->repaint();
  tab->type(QStringLiteral("hills"));
  tab->click(tab->at(0, QPointF(300, 300)));
  tab->single()->repaint();
  ASSERT_EQ(boxCount(0), 1);
  auto* data = dynamic_cast<ZuPDFPagePrivateData*>(tab->document()->page(0)->privateData());
  ASSERT_TRUE(data && data->textDocumentsItem());
  ZuTextDocument box;
  ASSERT_TRUE(
      box.fromByteArray(data->textDocumentsItem()->textDocuments().first()->content(), true, 0));
  const QString saved = save(QStringLiteral("replaced.pdf"));
  open(saved);
  ASSERT_EQ(box.toPlainText().simplified(), QStringLiteral("as Irish as the hills"));
  ZuTextBlock* line = box.blocks().last();
  ZuTextCharFormat natural = line->unit(line->unitCount() - 1)->charFormat();
  ASSERT_TRUE(natural.fontFace());
  natural.setCharacterSpacing(0);
  ZuTextDocument reference;
  reference.setSizeMode(1);
  reference.setPlainText(QStringLiteral("hills"));
  reference.setCharFormatForAll(natural);
  reference.layout(true);
  const ZuTextBlock* alone = reference.blocks().first();
  const double width = alone->unit(4)->rect().left() - alone->unit(0)->rect().left();
  ASSERT_GT(fitted, width + 5) << "the rebuilt letters are spaced wider than the face sets them";
  // Within half a point: the face's widths as laid out and as the page's font gives them
  // differ by less than that, the rebuilt spacing adds 1.2 pt to every letter.
  EXPECT_NEAR(lastWord(), width, 0.5) << "the rebuilt word was " << fitted << " pt wide";
}

// A selection that lies only on one of the program's own text boxes is refused with its
// message and changes nothing; subset tags and merged reports follow their rules.
TEST_F(ReconstructTest, OwnTextBoxesAreRefusedAndNamesAndReportsFollowTheirRules) {
  const QString path = dir.filePath(QStringLiteral("own.pdf"));
  testpdf::WriteFile(
      path.toStdString(),
      texttest::TextDocument({"/XXZUPDF_TextFrag << /DocId 0 >> BDC BT /F1 12 Tf 40 700 Td (Framed "
                              "words of a box) Tj ET EMC\n"}));
  open(path);
  {
    QSharedPointer<ZuPDFPage> page = tab->document()->page(0);
    auto* data = dynamic_cast<ZuPDFPagePrivateData*>(page->privateData());
    ASSERT_TRUE(data && data->textDocumentsItem());
    ASSERT_EQ(data->textDocumentsItem()->newTextDocument()->id(), 0);
    page->writePrivateData();
  }
  tab->activateTool(ZuPDFToolId::TextSelect);
  text(0)->setSelection(0, 10, false);
  const int entries = tab->historySize();
  {
    apptest::BoxAnswerer answerer;
    tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Reconstruct);
    EXPECT_EQ(answerer.texts,
              QStringList{QStringLiteral("The selection belongs to a text area already.")});
  }
  EXPECT_EQ(tab->historySize(), entries);
  EXPECT_EQ(boxCount(0), 1);
  EXPECT_FALSE(text(0)->hasSelection());

  const struct {
    const char* name;
    const char* stripped;
  } names[] = {{"ABCDEF+Garamond", "Garamond"},
               {"ABCdEF+Garamond", "ABCdEF+Garamond"},
               {"ABCDE+Garamond", "ABCDE+Garamond"},
               {"ABCDEF+", ""}};
  for (const auto& n : names)
    EXPECT_EQ(ZuPDFTextEditsFromFPDFTextReconstructor::stripSubsetPrefix(QLatin1String(n.name)),
              QLatin1String(n.stripped));

  ZuPDFTextReconstructResult merged;
  merged.status = 1;
  merged.reports = {{2, 0x20}};
  merged.fontMapping.insert(QStringLiteral("F"), QStringLiteral("a"));
  ZuPDFTextReconstructResult other;
  other.status = 2;
  other.reports = {{2, 0x8}, {5, 0}};
  other.fontMapping.insert(QStringLiteral("F"), QStringLiteral("b"));
  merged.merge(other);
  EXPECT_EQ(merged.status, 2);
  EXPECT_EQ(merged.reports, (QList<ZuPDFTextReconstructResult::Report>{{2, 0x28}, {5, 0}}));
  EXPECT_EQ(merged.fontMapping.value(QStringLiteral("F")), QStringLiteral("b"));
  EXPECT_FALSE(merged.allReportsHaveCode(2));
  EXPECT_FALSE(ZuPDFTextReconstructResult().allReportsHaveCode(0));
}

namespace {

using Generator = ZuPDFBaseTextEditsGenerator;

// A run of characters of the standard Helvetica at 10 points, each at its own origin.
Generator::Run runOf(const QString& p_text, const QList<QPointF>& p_origins) {
  ZuFTFace* face =
      ZuFTLibrary::instance()->face(ZuFTLibrary::instance()->database()->faceById(4), true);
  Generator::Run run;
  run.face = face;
  const ZuFTFaceMetrics metrics(face, 10);
  for (int i = 0; i < p_text.size(); ++i) {
    Generator::Char c;
    c.index = i;
    c.code = p_text.at(i).unicode();
    c.x = c.alignedX = p_origins[i].x();
    c.y = c.alignedY = p_origins[i].y();
    c.color = Qt::black;
    c.face = face;
    c.size = 10;
    c.ascent = metrics.ascender();
    c.descent = metrics.descender();
    c.lineHeight = metrics.height();
    c.lineGap = metrics.lineGap();
    QVector<ZuFTGlyphIndex> mapped;
    face->mapText(QVector<uint>{c.code}, mapped, nullptr);
    Generator::Glyph glyph;
    glyph.index = quint32(mapped.first().glyphIndex);
    const QRectF box = metrics.glyphBox(mapped.first().glyphIndex);
    glyph.box = QRectF(QPointF(box.left(), -box.bottom()), QPointF(box.right(), -box.top()));
    glyph.advance = metrics.advance(mapped.first().glyphIndex).x();
    c.glyphs = {glyph};
    c.advance = glyph.advance;
    face->mapText(QVector<uint>{32u}, mapped, nullptr);
    c.spaceAdvance = metrics.advance(mapped.first().glyphIndex).x();
    run.chars.append(c);
  }
  return run;
}

class TestGenerator : public Generator {
 public:
  using Generator::Generator;
  bool prepare() override { return true; }
  void generate() override {}
  QList<ZuPDFTextReconstructResult::Report> reports() const override { return {}; }
  QMap<QString, QString> fontMapping() const override { return {}; }
  QList<Range> usedRanges() const override { return {}; }
};

}  // namespace

// Angle groups and lines: keys by two degrees, lines within 2.0 of a line's y.
TEST_F(ReconstructTest, RunsGroupByAngleAndIntoLines) {
  EXPECT_EQ(Generator::angleKey(0.9), 0);
  EXPECT_EQ(Generator::angleKey(1.1), 1);
  EXPECT_EQ(Generator::angleKey(1.0), 1);
  EXPECT_EQ(Generator::angleKey(2.9), 1);
  EXPECT_EQ(Generator::angleKey(359.5), 180);

  QVector<Generator::Run> runs = {runOf("c", {{60, 98.0}}), runOf("a", {{10, 100}}),
                                  runOf("d", {{10, 95.99}}), runOf("b", {{30, 97.995}})};
  TestGenerator generator(nullptr);
  QList<Generator::Run*> group;
  for (Generator::Run& run : runs)
    group.append(&run);
  const QVector<Generator::Line> lines = generator.groupIntoLines(group);
  ASSERT_EQ(lines.size(), 2) << "2.0 apart share a line, 2.01 apart do not";
  EXPECT_DOUBLE_EQ(lines[0].y, 98.0) << "the line the first run opened, at the top";
  ASSERT_EQ(lines[0].runs.size(), 3);
  EXPECT_EQ(lines[0].runs[0]->chars.first().code, uint('a')) << "runs left to right";
  EXPECT_EQ(lines[0].runs[1]->chars.first().code, uint('b'));
  EXPECT_EQ(lines[0].runs[2]->chars.first().code, uint('c'));
  EXPECT_EQ(lines[1].runs.first()->chars.first().code, uint('d'));
}

// Gaps become spaces and letter spacing; the box is one point larger than its text.
TEST_F(ReconstructTest, GapsBecomeSpacesAndLetterSpacing) {
  const QString path = dir.filePath(QStringLiteral("empty.pdf"));
  testpdf::WriteFile(path.toStdString(), texttest::TextDocument({Line(40, 700, "x")}));
  open(path);
  QSharedPointer<ZuPDFPage> page = tab->document()->page(0);
  Generator::Run probe = runOf("ab", {{0, 0}, {0, 0}});
  const double a = probe.chars[0].advance;
  const double space = probe.chars[0].spaceAdvance;
  // 1.4 spaces after "a", 0.4 spaces after "b".
  const double bx = 100 + a + 1.4 * space;
  const double cx = bx + probe.chars[1].advance + 0.4 * space;
  QVector<Generator::Run> runs = {runOf("abc", {{100, 500}, {bx, 500}, {cx, 500}})};
  TestGenerator generator(page.data());
  ASSERT_TRUE(generator.isValid());
  generator.buildTextBoxes(runs);
  ASSERT_EQ(generator.generatedTextDocuments().size(), 1);
  ZuTextDocument document;
  ASSERT_TRUE(
      document.fromByteArray(generator.generatedTextDocuments().first()->content(), true, 0));
  EXPECT_EQ(document.toPlainText(), QStringLiteral("a bc"));
  const ZuTextBlock* block = document.blocks().first();
  ASSERT_EQ(block->unitCount(), 4);
  EXPECT_NEAR(block->unit(1)->charFormat().characterSpacing(), 0.4 * space / 10, 1e-6)
      << "on the space";
  EXPECT_NEAR(block->unit(2)->charFormat().characterSpacing(), 0.4 * space / 10, 1e-6) << "on b";
  EXPECT_NEAR(block->unit(0)->charFormat().characterSpacing(), 0, 1e-9);
  document.layout(true);
  EXPECT_NEAR(generator.generatedTextDocuments().first()->frameSize().width(),
              document.occupiedSizePt().width() + 1, 0.01);
}
