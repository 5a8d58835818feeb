// The page edits a user makes, on pages whose content is out of the ordinary: blackening a
// word, a footer "Page N of M" on every page and a text area, written by the model's
// blackening and the program's text-box writer. Pages that share a content stream or a form
// XObject change only where each was edited; inline images, a page tree without /Type and an
// array operand cut by the end of a stream come through whole. Every saved file is read back
// by pdftotext, pdfimages, qpdf and poppler's renderer.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdftextblackener.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/text/fonttestutil.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextdocument.h"

namespace {

const char kFont[] = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

std::string Text(int x, int y, const std::string& text) {
  return "BT /F1 12 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + text +
         ") Tj ET\n";
}

QString run(const QString& p_program, const QStringList& p_arguments, QString* p_errors = nullptr) {
  QProcess process;
  process.start(p_program, p_arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << p_program.toStdString();
  if (p_errors)
    *p_errors = QString::fromUtf8(process.readAllStandardError());
  return QString::fromUtf8(process.readAllStandardOutput());
}

struct Edit {
  int page;             // 0-based
  const char* blacken;  // a word of the page's text to blacken, or null
};

class PageEdits : public ::testing::Test {
 protected:
  void SetUp() override { startedFontLibrary(); }

  // Opens |p_pdf|, blackens the words, writes the footer on every page and a text area
  // "Area ZXCV" on |p_areaPage|, and saves a copy; the saved file's path.
  QString editAndSave(const std::string& p_pdf,
                      const std::vector<Edit>& p_blacken,
                      int p_areaPage) {
    const QString source = dir.filePath(QStringLiteral("source.pdf"));
    EXPECT_TRUE(testpdf::WriteFile(source.toStdString(), p_pdf));
    ZuPDFDocument document(source, QString());
    EXPECT_EQ(document.status(), ZuPDFDocument::Loaded);
    for (const Edit& edit : p_blacken) {
      QSharedPointer<ZuPDFPage> page = document.page(edit.page);
      EXPECT_TRUE(page);
      if (!page)
        continue;
      const ZuEngineLock locker;
      ZuPDFPageText* text = page->pageText();
      QString chars;
      for (int i = 0; i < text->charCount(); ++i)
        chars.append(QChar(FPDFText_GetUnicode(text->textPage(), i)));
      const int first = chars.indexOf(QLatin1String(edit.blacken));
      EXPECT_GE(first, 0) << edit.blacken << " in " << chars.toStdString();
      text->setSelection(first, first + int(strlen(edit.blacken)) - 1, false);
      const ZuPDFTextBlackenResult result = page->blackenSelection(false, false);
      EXPECT_EQ(result.status, 1) << edit.blacken;
      EXPECT_EQ(result.boxCount, 1) << edit.blacken;
    }
    const int pages = document.pageCount();
    ZuPDFTextDocumentWriter writer;
    for (int i = 0; i < pages; ++i) {
      QSharedPointer<ZuPDFPage> page = document.page(i);
      write(&writer, page.data(), -1, QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages),
            QPointF(20, 30));
      if (i == p_areaPage)
        write(&writer, page.data(), 0, QStringLiteral("Area ZXCV"), QPointF(100, 60));
    }
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    EXPECT_EQ(document.save(saved, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
    return saved;
  }

  void write(ZuPDFTextDocumentWriter* p_writer,
             ZuPDFPage* p_page,
             int p_id,
             const QString& p_text,
             const QPointF& p_origin) {
    ZuTextDocument text;
    text.setDefaultCharFormat(fileFormat(dejaVuSans(), 9));
    text.setPlainText(p_text);
    text.setSizePt(QSizeF(120, 20));
    text.layout(true);
    EXPECT_GT(p_writer->writeTextDocument(p_page, p_id, &text, p_origin, 0, false, QSizeF(), false,
                                          nullptr, true, false, nullptr),
              0);
  }

  QString pageText(const QString& p_path, int p_page) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(p_page), QStringLiteral("-l"),
                QString::number(p_page), p_path, QStringLiteral("-")});
  }
  // Width x height of every image pdfimages lists.
  QStringList imageSizes(const QString& p_path) {
    QStringList sizes;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), p_path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 2; i < lines.size(); ++i) {
      const QStringList words = lines[i].simplified().split(QLatin1Char(' '));
      if (words.size() > 4)
        sizes.append(words[3] + QLatin1Char('x') + words[4]);
    }
    return sizes;
  }
  // qpdf's warnings and poppler's errors while it renders every page.
  QString complaints(const QString& p_path) {
    QString errors;
    const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), p_path}, &errors);
    QString rendered;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("10"), p_path, dir.filePath(QStringLiteral("r"))},
        &rendered);
    QString found;
    for (const QString& line : (check + errors).split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1String("WARNING")) || line.startsWith(QLatin1String("qpdf:")))
        found += line + QLatin1Char('\n');
    return found + rendered;
  }

  QTemporaryDir dir;
};

// Five pages drawn by one content stream: a word blackened on page 1, "Page N of M" on
// every page, a text area on page 2. Each page reads its own number only, page 1 alone lost
// the word, page 2 alone has the area; no page names a resource its own resources lack.
TEST_F(PageEdits, PagesSharingOneContentStreamChangeOnlyWhereEdited) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2,
           std::string("<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] /Count 5 >>"));
  b.Stream(4, "", Text(20, 150, "Shared WQXJ words") + Text(20, 120, "Second KLMV line"));
  for (int i = 0; i < 5; ++i) {
    // Each page has resources of its own, as files that share content often do.
    b.Object(10 + i,
             std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                         "/Resources << ") +
                 kFont + " >> >>");
  }
  const QString saved = editAndSave(b.Build(), {{0, "WQXJ"}}, 1);
  EXPECT_EQ(complaints(saved), QString());
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    const QString text = pageText(saved, page);
    EXPECT_EQ(text.contains(QLatin1String("WQXJ")), page != 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("KLMV"))) << text.toStdString();
    EXPECT_EQ(text.contains(QLatin1String("ZXCV")), page == 2) << text.toStdString();
    for (int other = 1; other <= 5; ++other)
      EXPECT_EQ(text.contains(QStringLiteral("Page %1 of 5").arg(other)), other == page)
          << text.toStdString();
  }
}

// Three pages drawing one form XObject: a word of the form blackened on page 1 stays on
// pages 2 and 3.
TEST_F(PageEdits, FormSharedByThreePagesChangesOnlyOnTheEditedPage) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 >>");
  b.Stream(4, "", "q /Head Do Q\n" + Text(20, 100, "Body GHTY text"));
  b.Stream(5,
           std::string("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << ") + kFont +
               " >>",
           Text(20, 170, "Letter BNMQ head") + Text(20, 150, "Street RTYU road"));
  for (int i = 0; i < 3; ++i)
    b.Object(10 + i,
             std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                         "/Resources << ") +
                 kFont + " /XObject << /Head 5 0 R >> >> >>");
  const QString saved = editAndSave(b.Build(), {{0, "BNMQ"}}, 1);
  EXPECT_EQ(complaints(saved), QString());
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const QString text = pageText(saved, page);
    EXPECT_EQ(text.contains(QLatin1String("BNMQ")), page != 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("RTYU"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("GHTY"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page))) << text.toStdString();
  }
}

// One page dictionary listed twice in the page tree: a reader shows two pages, and so does
// every edit. The word blackened on page 1 stays on page 2, each footer names its own page.
TEST_F(PageEdits, APageListedTwiceIsEditedAsTwoPages) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>");
  b.Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                          "/Resources << ") +
                  kFont + " >> >>");
  b.Stream(4, "", Text(20, 150, "Twice HJKW here") + Text(20, 120, "Kept OPLK line"));
  const QString saved = editAndSave(b.Build(), {{0, "HJKW"}}, 1);
  EXPECT_EQ(complaints(saved), QString());
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const QString text = pageText(saved, page);
    EXPECT_EQ(text.contains(QLatin1String("HJKW")), page == 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("OPLK"))) << text.toStdString();
    EXPECT_EQ(text.contains(QLatin1String("ZXCV")), page == 2) << text.toStdString();
    for (int other = 1; other <= 2; ++other)
      EXPECT_EQ(text.contains(QStringLiteral("Page %1 of 2").arg(other)), other == page)
          << text.toStdString();
  }
}

// The content streams page |p_page| (from 1) of the file draws, in order, decoded.
std::vector<std::string> pageStreams(const QString& p_path, int p_page) {
  const std::string path = p_path.toStdString();
  const std::string pages = testpdf::RunCapture({"qpdf", "--show-pages", path}, nullptr, false);
  std::vector<std::string> streams;
  const size_t at = pages.find("page " + std::to_string(p_page) + ":");
  if (at == std::string::npos)
    return streams;
  size_t line = pages.find("content:", at);
  const size_t next = pages.find("page ", at + 5);
  while (line != std::string::npos) {
    line = pages.find('\n', line);
    if (line == std::string::npos || line + 1 >= pages.size() || line + 1 >= next)
      break;
    const size_t end = pages.find(" 0 R", line);
    if (end == std::string::npos || end > next)
      break;
    const std::string number =
        QString::fromStdString(pages.substr(line + 1, end - line - 1)).trimmed().toStdString();
    streams.push_back(testpdf::RunCapture(
        {"qpdf", "--show-object=" + number, "--filtered-stream-data", path}, nullptr, false));
    line = end;
  }
  return streams;
}

// A footer over a page's own content goes into a stream of its own: written, written again as
// a later run of the document-wide texts rewrites it (after the object that stood before it),
// and taken off, the page's own stream keeps its bytes; once the footer is off the page draws
// from the very stream it had.
TEST_F(PageEdits, AFooterLeavesThePageOwnStreamAsItWas) {
  const std::string own = Text(20, 150, "Own TRWQ words") + Text(20, 120, "Second line") +
                          "0 0 1 rg 100 20 40 40 re f\n";
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                          "/Resources << ") +
                  kFont + " >> >>");
  b.Stream(4, "", own);
  const QString source = dir.filePath(QStringLiteral("own.pdf"));
  ASSERT_TRUE(testpdf::WriteFile(source.toStdString(), b.Build()));
  ZuPDFDocument document(source, QString());
  ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
  QSharedPointer<ZuPDFPage> page = document.page(0);
  ASSERT_TRUE(page);
  ZuPDFTextDocumentWriter writer;
  constexpr int kFooter = -2;
  const auto saved = [&](const char* p_name) {
    const QString path = dir.filePath(QLatin1String(p_name));
    EXPECT_EQ(document.save(path, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
    return pageStreams(path, 1);
  };
  write(&writer, page.data(), kFooter, QStringLiteral("Page 1 of 1"), QPointF(20, 30));
  std::vector<std::string> streams = saved("footed.pdf");
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[0], own);

  // Written again where the earlier copy stood.
  const ZuPDFTextDocumentWriter::ObjectBefore before =
      writer.findObjectBefore(page.data(), kFooter);
  ASSERT_TRUE(before.found);
  EXPECT_GT(writer.removeObjects(page.data(), kFooter, false), 0);
  ZuTextDocument text;
  text.setDefaultCharFormat(fileFormat(dejaVuSans(), 9));
  text.setPlainText(QStringLiteral("Page 1 of 2"));
  text.setSizePt(QSizeF(120, 20));
  text.layout(true);
  EXPECT_GT(writer.writeTextDocument(page.data(), kFooter, &text, QPointF(20, 30), 0, false,
                                     QSizeF(), true, before.before, true, false, nullptr),
            0);
  streams = saved("footed-again.pdf");
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[0], own);

  EXPECT_GT(writer.removeObjects(page.data(), kFooter, true), 0);
  EXPECT_EQ(saved("unfooted.pdf"), std::vector<std::string>{own});
}

// Pages out of the ordinary, each blackened, footed and given a text area: every image
// pdfimages listed before is there after with its size, the word is gone, and neither qpdf
// nor poppler complains.
TEST_F(PageEdits, InlineImagesUntypedTreesAndCutOperandsComeThrough) {
  const std::string inlineImage =
      "q 40 0 0 40 120 120 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x80\xF0\x40 EI Q\n";
  struct Case {
    const char* name;
    std::string pdf;
    QStringList images;
  };
  std::vector<Case> cases;
  {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(
        3,
        std::string(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << ") +
            kFont + " >> >>");
    b.Stream(4, "",
             inlineImage + Text(20, 150, "Blacken QWPO here") + Text(20, 120, "Kept OPLK line"));
    cases.push_back({"inline image on the page", b.Build(), {QStringLiteral("2x2")}});
  }
  {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(
        3,
        std::string(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << ") +
            kFont + " /XObject << /Fm 5 0 R >> >> >>");
    b.Stream(4, "", "q /Fm Do Q\n" + Text(20, 120, "Kept OPLK line"));
    b.Stream(5,
             std::string("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << ") +
                 kFont + " >>",
             inlineImage + Text(20, 150, "Blacken QWPO here"));
    cases.push_back({"inline image in a form", b.Build(), {QStringLiteral("2x2")}});
  }
  {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Kids [3 0 R] /Count 1 >>");
    b.Object(
        3, std::string("<< /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << ") +
               kFont + " >> >>");
    b.Stream(4, "", Text(20, 150, "Blacken QWPO here") + Text(20, 120, "Kept OPLK line"));
    cases.push_back({"page tree without /Type", b.Build(), {}});
  }
  {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, std::string(
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R 5 0 R] "
                    "/Resources << ") +
                    kFont + " >> >>");
    b.Stream(4, "", "q " + Text(20, 150, "Blacken QWPO here") + "Q\n20 70 m 180 70 l S [3");
    b.Stream(5, "", " 2] 0 d 20 60 m 180 60 l S\n" + Text(20, 120, "Kept OPLK line"));
    cases.push_back({"dash array cut by the end of a stream", b.Build(), {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString saved = editAndSave(c.pdf, {{0, "QWPO"}}, 0);
    // The untyped tree draws qpdf's warnings about the tree already; the edits add none.
    const QString source = complaints(dir.filePath(QStringLiteral("source.pdf")));
    const QString after = complaints(saved);
    EXPECT_EQ(after.count(QLatin1Char('\n')), source.count(QLatin1Char('\n')))
        << after.toStdString();
    EXPECT_EQ(imageSizes(saved), c.images);
    const QString text = pageText(saved, 1);
    EXPECT_FALSE(text.contains(QLatin1String("QWPO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("OPLK"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Page 1 of 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("ZXCV"))) << text.toStdString();
  }
}

}  // namespace
