// Damaged files open as other readers show them: what the engine refuses is opened through
// qpdf's reconstruction, a page tree that yields no page is made of the pages the file holds,
// and a file with no page to show fails to open instead of opening empty. A save of a
// repaired document writes the whole file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

#include "fpdf_save.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "services/zuprogressreportinterface.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

const char kText[] = "BT /F1 12 Tf 20 100 Td (Rebuilt WQPD text) Tj ET";
const char kFont[] = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

std::string page(const std::string& p_extra = " /MediaBox [0 0 200 200] /Resources " +
                                              std::string(kFont)) {
  return "<< /Type /Page /Parent 2 0 R /Contents 4 0 R" + p_extra + " >>";
}

// Objects 1 (catalog), 2 (page tree root), 3 (page) and 4 (content), with a cross-reference
// table whose offsets are right or all wrong, after |p_prefix|.
std::string file(const std::string& p_catalog,
                 const std::string& p_pages,
                 const std::string& p_page,
                 bool p_rightOffsets,
                 const std::string& p_prefix = std::string()) {
  const std::string text = kText;
  const std::vector<std::string> bodies = {
      p_catalog, p_pages, p_page,
      "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t table = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (size_t i = 0; i < offsets.size(); ++i) {
    char entry[32];
    snprintf(entry, sizeof entry, "%010zu 00000 n \n", p_rightOffsets ? offsets[i] : 900 + i);
    pdf += entry;
  }
  pdf += "trailer << /Size 5 /Root 1 0 R >>\nstartxref\n" +
         std::to_string(p_rightOffsets ? table : 12345) + "\n%%EOF\n";
  return p_prefix + pdf;
}

const char kCatalog[] = "<< /Type /Catalog /Pages 2 0 R >>";
const char kTree[] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";

struct DamagedCase {
  const char* name;
  std::string bytes;
};

std::vector<DamagedCase> damagedCases() {
  const std::string junk(1500, '\n');
  return {
      // Bytes before the header, as a mail or download prefix leaves them: the engine looks
      // for the header only near the start.
      {"junk before the header", file(kCatalog, kTree, page(), true, junk)},
      {"junk before the header, broken table", file(kCatalog, kTree, page(), false, junk)},
      {"catalog without Pages", file("<< /Type /Catalog >>", kTree, page(), true)},
      {"catalog without Pages, broken table", file("<< /Type /Catalog >>", kTree, page(), false)},
      {"Pages names no object", file("<< /Type /Catalog /Pages 9 0 R >>", kTree, page(), true)},
      {"Pages names no object, broken table",
       file("<< /Type /Catalog /Pages 9 0 R >>", kTree, page(), false)},
      {"Kids missing", file(kCatalog, "<< /Type /Pages /Count 1 >>", page(), true)},
      {"Kids no array", file(kCatalog, "<< /Type /Pages /Kids 3 0 R /Count 1 >>", page(), true)},
      {"Kids empty", file(kCatalog, "<< /Type /Pages /Kids [] /Count 1 >>", page(), false)},
      {"Kids names nothing",
       file(kCatalog, "<< /Type /Pages /Kids [7 0 R] /Count 1 >>", page(), true)},
      // The page's box and fonts are its parent's: the new tree keeps them with the page.
      {"inherited entries, Kids empty",
       file(kCatalog,
            "<< /Type /Pages /Kids [] /Count 1 /MediaBox [0 0 200 200] /Resources " +
                std::string(kFont) + " >>",
            page(std::string()), true)},
  };
}

class DamagedOpenTest : public ::testing::Test {
 protected:
  // The rebuilt copies go to a temporary folder of the test's own, to be seen gone after.
  void SetUp() override {
    previousTemp_ = qgetenv("TMPDIR");
    temp_ = path("temp");
    QDir().mkpath(temp_);
    qputenv("TMPDIR", QFile::encodeName(temp_));
  }
  void TearDown() override { qputenv("TMPDIR", previousTemp_); }

  QString path(const char* p_name) const { return ToQ(dir_.File(p_name)); }
  QStringList tempFiles() const {
    return QDir(temp_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  testpdf::TempDir dir_;
  QByteArray previousTemp_;
  QString temp_;
};

// Each file opens with its one page, told as repaired; a save over it, asked for as an
// update, writes a whole file that qpdf finds clean and that shows the page's text.
TEST_F(DamagedOpenTest, DamagedFilesOpenWithTheirPageAndSaveWhole) {
  for (const DamagedCase& c : damagedCases()) {
    SCOPED_TRACE(c.name);
    const QString original = path("damaged.pdf");
    ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), c.bytes));
    {
      ZuPDFDocument doc(original, QString());
      ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded) << doc.failureText().toStdString();
      EXPECT_EQ(doc.pageCount(), 1);
      EXPECT_TRUE(doc.wasRepaired());
      EXPECT_EQ(doc.saveInPlace(FPDF_INCREMENTAL, nullptr), ZuPDFDocument::SaveResult::Saved);
    }
    const std::string saved = testpdf::ReadFile(original.toStdString());
    EXPECT_EQ(saved.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(testpdf::Run({"qpdf", "--check", original.toStdString()}), 0);
    EXPECT_NE(testpdf::RunCapture({"pdftotext", original.toStdString(), "-"}).find("WQPD"),
              std::string::npos);
    const std::string size = testpdf::RunCapture({"pdfinfo", original.toStdString()});
    EXPECT_NE(size.find("200 x 200 pts"), std::string::npos) << size;
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(QLatin1Char(' ')).toStdString();
  }
}

// An encrypted file with bytes before its header: without its password the open asks for
// one, with it the file opens repaired and its save keeps the encryption.
TEST_F(DamagedOpenTest, DamagedEncryptedFileAsksForItsPassword) {
  const QString sound = path("sound.pdf");
  ASSERT_TRUE(testpdf::WriteFile(sound.toStdString(), file(kCatalog, kTree, page(), true)));
  const QString encrypted = path("encrypted.pdf");
  ASSERT_EQ(testpdf::Run({"qpdf", "--encrypt", "user", "owner", "256", "--", sound.toStdString(),
                          encrypted.toStdString()}),
            0);
  const QString original = path("damaged.pdf");
  ASSERT_TRUE(
      testpdf::WriteFile(original.toStdString(),
                         std::string(1500, '\n') + testpdf::ReadFile(encrypted.toStdString())));
  for (const char* wrong : {"", "other"}) {
    SCOPED_TRACE(wrong);
    ZuPDFDocument doc(original, QString::fromLatin1(wrong));
    EXPECT_EQ(doc.status(), ZuPDFDocument::PasswordWrong);
  }
  {
    ZuPDFDocument doc(original, QStringLiteral("user"));
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded) << doc.failureText().toStdString();
    EXPECT_TRUE(doc.wasRepaired());
    EXPECT_EQ(doc.saveInPlace(FPDF_INCREMENTAL, nullptr), ZuPDFDocument::SaveResult::Saved);
  }
  EXPECT_EQ(testpdf::Run({"qpdf", "--check", "--password=user", original.toStdString()}), 0);
  EXPECT_EQ(testpdf::Run({"qpdf", "--requires-password", original.toStdString()}), 0);
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(QLatin1Char(' ')).toStdString();
}

// A file that holds no page at all fails to open, and says why, instead of opening as an
// empty document that a save would write over it.
TEST_F(DamagedOpenTest, FileWithoutAnyPageFailsToOpen) {
  const QString original = path("nopages.pdf");
  const std::string bytes =
      file(kCatalog, "<< /Type /Pages /Kids [] /Count 0 >>", "<< /Type /Font >>", false);
  ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), bytes));
  ZuPDFDocument doc(original, QString());
  EXPECT_EQ(doc.status(), ZuPDFDocument::InvalidFormat);
  EXPECT_TRUE(doc.failureText().contains(QStringLiteral("could not be restored")))
      << doc.failureText().toStdString();
  EXPECT_EQ(testpdf::ReadFile(original.toStdString()), bytes);
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(QLatin1Char(' ')).toStdString();
}

// A tree of |p_pages| pages of which the cross-reference table places page |p_lost| (from 0)
// where another object stands: the engine reads no page there, qpdf's reconstruction finds it.
std::string longFileWithLostPage(int p_pages, int p_lost) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  std::string kids;
  for (int i = 0; i < p_pages; ++i)
    kids += std::to_string(3 + i) + " 0 R ";
  offsets.push_back(pdf.size());
  pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  offsets.push_back(pdf.size());
  pdf += "2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_pages) +
         " >>\nendobj\n";
  for (int i = 0; i < p_pages; ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(3 + i) +
           " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n";
  }
  const size_t table = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t i = 0; i < offsets.size(); ++i) {
    char entry[32];
    snprintf(entry, sizeof entry, "%010zu 00000 n \n",
             i == size_t(2 + p_lost) ? offsets[0] : offsets[i]);
    pdf += entry;
  }
  pdf += "trailer << /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(table) + "\n%%EOF\n";
  return pdf;
}

// Notes each question whether to cancel, and whether the engine lock was held at it.
class QuestionsSeen : public ZuProgressReportInterface {
 public:
  QuestionsSeen() : ZuProgressReportInterface(1) {}
  bool isCancelRequested() override {
    ++questions;
    underLock += ZuEngineMutex::isHeldByThisThread();
    return false;
  }
  int questions = 0;
  int underLock = 0;
};

// The pages of a long tree are checked in steps, between which the progress is asked (with the
// engine free, so that its events may use it); a page lost in a late step is found as in one
// go, and the file opens repaired with all its pages.
TEST_F(DamagedOpenTest, LongTreeIsCheckedInStepsAndALatePageLostIsFound) {
  constexpr int Pages = 2500;
  const QString original = path("long.pdf");
  ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), longFileWithLostPage(Pages, 2300)));
  for (const bool withProgress : {false, true}) {
    SCOPED_TRACE(withProgress ? "with a progress" : "without");
    QuestionsSeen progress;
    ZuPDFDocument doc(original, QString(), nullptr, withProgress ? &progress : nullptr);
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded) << doc.failureText().toStdString();
    EXPECT_TRUE(doc.wasRepaired());
    EXPECT_EQ(doc.pageCount(), Pages);
    if (withProgress) {
      EXPECT_GE(progress.questions, 3);
      EXPECT_EQ(progress.underLock, 0);
    }
  }
}

// A sound file is no repaired one: its update stays an update.
TEST_F(DamagedOpenTest, SoundFileIsNotRepaired) {
  const QString original = path("sound.pdf");
  ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), file(kCatalog, kTree, page(), true)));
  ZuPDFDocument doc(original, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  EXPECT_FALSE(doc.wasRepaired());
  EXPECT_FALSE(doc.savesWholeFile(FPDF_INCREMENTAL, false));
}

}  // namespace
