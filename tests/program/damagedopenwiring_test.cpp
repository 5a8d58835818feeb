// Damaged files opened as the user opens them, through the program's wiring: a file the engine
// can't read alone opens repaired and says so, its save writes a whole, clean file that shows
// the page; a file with no page to show fails to open with its reason.

#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "tests/program/mainwindowtest.h"

namespace {

using programtest::MainWindowTest;

// One page whose text is drawn in Helvetica, with |p_kids| as its tree's kids and count, a broken
// cross-reference table, after |p_prefix|.
std::string damagedFile(const std::string& p_prefix, const std::string& p_kids) {
  const std::string text = "BT /F1 24 Tf 20 100 Td (Rebuilt WQPD text) Tj ET";
  std::string pdf = p_prefix + "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
  pdf += "2 0 obj << /Type /Pages /Kids " + p_kids + " >> endobj\n";
  pdf +=
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources "
      "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> endobj\n";
  pdf += "4 0 obj << /Length " + std::to_string(text.size()) + " >> stream\n" + text +
         "\nendstream endobj\n";
  pdf +=
      "xref\n0 5\n0000000000 65535 f \n0000000999 00000 n \n0000000998 00000 n \n"
      "0000000997 00000 n \n0000000996 00000 n \ntrailer << /Size 5 /Root 1 0 R >>\n"
      "startxref\n12345\n%%EOF\n";
  return pdf;
}

class DamagedOpenWiring : public MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(900, 700)));
  }
};

// Bytes before the header and a broken table: the engine alone refuses the file.
TEST_F(DamagedOpenWiring, ADamagedFileOpensRepairedAndSavesWhole) {
  closeMessageBoxes();
  ASSERT_NO_FATAL_FAILURE(
      openDocument("damaged.pdf", damagedFile(std::string(1500, '\n'), "[3 0 R] /Count 1"), 100));
  EXPECT_EQ(document->pageCount(), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("repaired"))) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QString::fromStdString(path))) << messages[0].toStdString();

  ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
  (void)QTest::qWaitFor([&] { return !document->isModified(); }, 5000);
  EXPECT_EQ(testpdf::ReadFile(path).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(testpdf::Run({"qpdf", "--check", path}), 0);
  EXPECT_NE(testpdf::RunCapture({"pdftotext", path, "-"}).find("WQPD"), std::string::npos);
  // The page as a reader shows it: dark text on the white page.
  const std::string image = dir.File("page");
  ASSERT_EQ(testpdf::Run({"pdftoppm", "-gray", "-r", "36", "-singlefile", path, image}), 0);
  const QImage page(QString::fromStdString(image + ".pgm"));
  ASSERT_FALSE(page.isNull());
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 20);
}

// The same damage in an encrypted file: qpdf can't rebuild it without its password, so the
// open asks for it, and then opens the file repaired.
TEST_F(DamagedOpenWiring, ADamagedEncryptedFileAsksForItsPasswordAndOpensRepaired) {
  closeMessageBoxes();
  answerPasswordQuestions(QStringLiteral("user"));
  const std::string sound = dir.File("sound.pdf");
  ASSERT_TRUE(testpdf::WriteFile(sound, damagedFile(std::string(), "[3 0 R] /Count 1")));
  const std::string encrypted = dir.File("encrypted.pdf");
  ASSERT_EQ(testpdf::Run({"qpdf", "--encrypt", "user", "owner", "256", "--", sound, encrypted}), 3);
  path = dir.File("damaged.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, std::string(1500, '\n') + testpdf::ReadFile(encrypted)));
  ZuOpenDocumentsArguments args;
  args.paths = QStringList{QString::fromStdString(path)};
  mainWidget->commandManager()->executeCommand(ZuCommandIds::OpenPDFDocumentsFromArguments, &args);
  (void)QTest::qWaitFor([&] { return passwordQuestions > 0; }, 5000);
  EXPECT_EQ(passwordQuestions, 1);
  view = mainWidget->findChild<ZuPDFDocumentView*>();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->pdfDocument()->pageCount(), 1);
  EXPECT_TRUE(view->pdfDocument()->wasRepaired());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("repaired"))) << messages[0].toStdString();
}

// A tree of no page, in a file whose only page object is no page: nothing to show, so no
// empty document is opened.
TEST_F(DamagedOpenWiring, AFileWithNoPageToShowFailsToOpenWithItsReason) {
  closeMessageBoxes();
  std::string bytes = damagedFile(std::string(), "[] /Count 0");
  bytes.replace(bytes.find("/Type /Page /Parent"), 10, "/Type /Font");
  path = dir.File("nopage.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, bytes));
  ZuOpenDocumentsArguments args;
  args.paths = QStringList{QString::fromStdString(path)};
  mainWidget->commandManager()->executeCommand(ZuCommandIds::OpenPDFDocumentsFromArguments, &args);
  (void)QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000);
  EXPECT_FALSE(mainWidget->findChild<ZuPDFDocumentView*>());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("could not be restored")))
      << messages[0].toStdString();
  EXPECT_EQ(testpdf::ReadFile(path), bytes);
}

}  // namespace
