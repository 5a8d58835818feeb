// The converter program and the export and import commands that run it.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "appcommands/zuapplicationcommands.h"
#include "appcommands/zupdfconverterhelper.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "services/zuappfolders.h"
#include "services/zuasynctask.h"
#include "services/zuownprograms.h"
#include "services/zuprivatetemp.h"
#include "tests/appcommands/appcommands_test_util.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/unprivileged.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfdocumentview.h"

namespace Ids = ZuCommandIds;
using apptest::BoxScript;
using apptest::clickOk;

namespace {

const QString kConverter = QStringLiteral(ZU_CONVERTER);

// A page with one 2 x 2 RGB image (red, green, blue, white) drawn 100 x 100.
std::string imageDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
           "/Resources << /XObject << /Im1 5 0 R >> >> >>");
  b.Stream(4, "", "q 100 0 0 100 50 50 cm /Im1 Do Q\n");
  b.Stream(5,
           "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
           "/BitsPerComponent 8",
           std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12));
  return b.Build();
}

struct ConverterRun {
  int status = -1;
  QString out;
  QString err;
};

ConverterRun runConverter(
    const QStringList& p_arguments,
    const QProcessEnvironment& p_env = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(p_env);
  process.start(kConverter, p_arguments);
  ConverterRun run;
  if (!process.waitForFinished(120000))
    return run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

QString readText(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of a PDF as the engine reads it, pages joined by form feeds.
QString engineText(const QString& p_path) {
  ZuPDFDocument document(p_path, QString());
  QStringList pages;
  for (int i = 0; i < document.pageCount(); ++i)
    pages << document.page(i)->plainText();
  return pages.join(QLatin1Char('\f'));
}

class ConverterProgramTest : public ::testing::Test {
 protected:
  QString write(const std::string& p_name, const std::string& p_data) {
    const std::string path = dir.File(p_name);
    EXPECT_TRUE(testpdf::WriteFile(path, p_data));
    return QString::fromStdString(path);
  }
  QString path(const QString& p_name) const {
    return QString::fromStdString(dir.path()) + '/' + p_name;
  }
  testpdf::TempDir dir;
};

TEST_F(ConverterProgramTest, ExportsTextAndPageImages) {
  const QString pdf = write("five.pdf", apptest::taggedDocument(5));
  ConverterRun txt = runConverter({"--in-fmt=PDF", "--out-fmt=TXT", pdf, path("five.txt")});
  ASSERT_EQ(txt.status, 0) << txt.err.toStdString();
  EXPECT_EQ(readText(path("five.txt")), engineText(pdf));
  EXPECT_TRUE(readText(path("five.txt")).contains(QStringLiteral("Page 4")));
  // One progress line per page, in the form the commands read.
  EXPECT_TRUE(txt.out.contains(QStringLiteral("Progress: 5 of 5 page(s) done.")));

  for (const char* suffix : {"png", "jpg", "bmp", "tif"}) {
    const QString out = path(QStringLiteral("pages.") + suffix);
    ConverterRun images = runConverter(
        {"--in-fmt=PDF", QStringLiteral("--out-fmt=") + QString(suffix).toUpper(), pdf, out});
    ASSERT_EQ(images.status, 0) << suffix << images.err.toStdString();
    ZuPDFDocument document(pdf, QString());
    for (int i = 0; i < 5; ++i) {
      const QImage image(path(QStringLiteral("pages_p%1.%2").arg(i + 1).arg(suffix)));
      ASSERT_FALSE(image.isNull()) << suffix << i;
      const QImage page = document.page(i)->render(150.0 / 72.0, 0, nullptr, true, false, false);
      EXPECT_EQ(image.size(), page.size()) << suffix << i;
      if (QString(suffix) == "png" || QString(suffix) == "bmp" || QString(suffix) == "tif") {
        // Lossless formats keep the page's pixels.
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
                  page.convertToFormat(QImage::Format_RGB32))
            << suffix << i;
      }
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("pages_p6.") + suffix)));
  }
}

// Accents a page draws as glyphs of their own over the letter (as TeX does), before or after
// the letter in the content: the exported text has the composed letters, as poppler reads
// them; an accent that stands beside no letter stays as it is.
TEST_F(ConverterProgramTest, ExportedTextJoinsAccentsDrawnOverTheirLetters) {
  // Helvetica at 12 points: "Br" is 12 points wide, "Caf" 18.672, "o" and "e" 6.672, the
  // diaeresis and the acute 3.996; each accent is centred over its letter.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
           "/Resources << /Font << /F1 5 0 R >> >> >>");
  b.Stream(4, "",
           "BT /F1 12 Tf 72 300 Td (Br) Tj ET\n"
           "BT /F1 12 Tf 85.338 300 Td (\\250) Tj ET\n"
           "BT /F1 12 Tf 84 300 Td (oker) Tj ET\n"
           "BT /F1 12 Tf 72 260 Td (Caf) Tj ET\n"
           "BT /F1 12 Tf 90.672 260 Td (e) Tj ET\n"
           "BT /F1 12 Tf 92.01 260 Td (\\264) Tj ET\n"
           "BT /F1 12 Tf 72 220 Td (2^3 and \\250 alone) Tj ET\n");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  const QString pdf = write("accents.pdf", b.Build());
  ConverterRun txt = runConverter({"--in-fmt=PDF", "--out-fmt=TXT", pdf, path("accents.txt")});
  ASSERT_EQ(txt.status, 0) << txt.err.toStdString();
  const QString ours = readText(path("accents.txt"));
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  // Poppler writes the letter and a combining accent: compared in composed form.
  const QString poppler =
      QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_C);
  const QStringList oursLines = ours.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QStringList popplerLines =
      poppler.split(QRegularExpression(QStringLiteral("[\n\f]")), Qt::SkipEmptyParts);
  EXPECT_EQ(oursLines, popplerLines);
  EXPECT_EQ(oursLines.value(0), QStringLiteral("Br\u00f6ker"));
  EXPECT_EQ(oursLines.value(1), QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(oursLines.value(2), QStringLiteral("2^3 and \u00a8 alone"));
}

TEST_F(ConverterProgramTest, ExtractsTheDocumentsImages) {
  const QString pdf = write("image.pdf", imageDocument());
  ConverterRun run =
      runConverter({"--in-fmt=PDF", "--out-fmt=PNG", "--extract-images", pdf, path("img.png")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QImage image(path("img_p1_i1.png"));
  ASSERT_EQ(image.size(), QSize(2, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_FALSE(QFileInfo::exists(path("img_p1_i2.png")));
}

TEST_F(ConverterProgramTest, OfficeFormatsThroughLibreOffice) {
  const QString pdf = write("five.pdf", apptest::taggedDocument(3));
  // A failed conversion shows the converter's message, which holds LibreOffice's own output.
  for (const char* format : {"DOCX", "RTF", "XLS"}) {
    const ConverterRun run =
        runConverter({"--in-fmt=PDF", QStringLiteral("--out-fmt=") + format, pdf,
                      path(QStringLiteral("five.") + QString(format).toLower())});
    ASSERT_EQ(run.status, 0) << format << ": " << run.err.toStdString();
  }
  EXPECT_TRUE(readText(path("five.rtf")).startsWith(QStringLiteral("{\\rtf1")));
  QFile xls(path("five.xls"));
  ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
  // An OLE compound file, as Excel 97 writes.
  EXPECT_TRUE(xls.read(4) == QByteArray("\xD0\xCF\x11\xE0", 4));

  // Imports: the DOCX made above, an RTF and a plain text file, each a PDF with the words.
  {
    QFile rtf(path("letter.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write(
        "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\pard Dear reader of rtf\\par}\n");
  }
  {
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Plain notes \xc3\xa4\xc3\xb6\xc3\xbc\nsecond line\n");
  }
  const struct {
    const char* format;
    const char* source;
    const char* words;
  } imports[] = {{"DOCX", "five.docx", "Page 2"},
                 {"RTF", "letter.rtf", "Dear reader of rtf"},
                 {"TXT", "notes.txt", "Plain notes \xc3\xa4\xc3\xb6\xc3\xbc"}};
  for (const auto& c : imports) {
    const QString out = path(QStringLiteral("%1.pdf").arg(c.format));
    ConverterRun run = runConverter(
        {QStringLiteral("--in-fmt=") + c.format, "--out-fmt=PDF", path(c.source), out});
    ASSERT_EQ(run.status, 0) << c.format << run.err.toStdString();
    EXPECT_TRUE(engineText(out).contains(QString::fromUtf8(c.words)))
        << c.format << engineText(out).toStdString();
  }
}

// A first start of LibreOffice with a new profile can end before it converts anything (seen on a
// freshly installed system: "Unspecified Application Error" at 0.2 s). The converter starts it
// once more with another new profile; a second failure is reported with both messages. Here a
// program in front of LibreOffice on the search path fails the first start, or every start.
TEST_F(ConverterProgramTest, AnOfficeStartThatEndsBeforeConvertingIsTriedOnceMore) {
  const QString office = ZuOwnPrograms::findSystem(QStringLiteral("soffice"));
  ASSERT_FALSE(office.isEmpty());
  const QString pdf = write("five.pdf", apptest::taggedDocument(2));
  const struct {
    const char* name;
    int failingStarts;
    int status;
  } cases[] = {{"first_start_fails", 1, 0}, {"every_start_fails", 1000, 75}};
  for (const auto& c : cases) {
    const QString bin = path(QStringLiteral("bin-") + c.name);
    const QString starts = path(QStringLiteral("starts-") + c.name);
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile script(bin + QStringLiteral("/soffice"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo x >> '%1'\n"
                                "if [ $(wc -l < '%1') -le %2 ]; then\n"
                                "  echo 'Unspecified Application Error' >&2; exit 81\n"
                                "fi\n"
                                "exec '%3' \"$@\"\n")
                     .arg(starts)
                     .arg(c.failingStarts)
                     .arg(office)
                     .toUtf8());
    script.close();
    ASSERT_EQ(chmod(QFile::encodeName(script.fileName()).constData(), 0755), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
    const QString out = path(QStringLiteral("%1.docx").arg(c.name));
    const ConverterRun run = runConverter({"--in-fmt=PDF", "--out-fmt=DOCX", pdf, out}, env);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err.toStdString();
    EXPECT_EQ(readText(starts).count(QLatin1Char('x')), 2) << c.name;
    EXPECT_TRUE(run.err.contains(QStringLiteral("Unspecified Application Error"))) << c.name;
    EXPECT_TRUE(run.err.contains(QStringLiteral("Tried again with a new profile"))) << c.name;
    EXPECT_EQ(QFileInfo::exists(out), c.status == 0) << c.name;
  }
}

// Lines of a document that would start a formula become text cells of the spreadsheet, never
// live formulas; numbers stay numbers. LibreOffice reads the sheet back: text cells quoted,
// numbers bare, formulas as their results.
TEST_F(ConverterProgramTest, XlsCellsThatWouldStartAFormulaStayText) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
           "/Resources << /Font << /F1 5 0 R >> >> >>");
  b.Stream(4, "",
           "BT /F1 12 Tf 50 350 Td (=1+1) Tj 0 -30 Td (+2+3) Tj 0 -30 Td (@SUM\\(1\\)) Tj "
           "0 -30 Td (-4) Tj 0 -30 Td (12) Tj 0 -30 Td (=HYPERLINK\\(\"x\"\\)) Tj ET\n");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const QString pdf = write("cells.pdf", b.Build());
  const ConverterRun run = runConverter({"--in-fmt=PDF", "--out-fmt=XLS", pdf, path("cells.xls")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();

  // Read back by LibreOffice itself; its first start with a new profile may end early, as the
  // converter knows, and is tried once more here too.
  QString officeErrors;
  for (const QString& profile : {QStringLiteral("profile"), QStringLiteral("profile-again")}) {
    QProcess office;
    office.start(ZuOwnPrograms::findSystem(QStringLiteral("soffice")),
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(path(profile)).toString(),
                  "--headless", "--norestore", "--convert-to",
                  "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,true,false", "--outdir",
                  path("back"), path("cells.xls")});
    ASSERT_TRUE(office.waitForFinished(120000));
    if (office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0)
      break;
    officeErrors += QString::fromLocal8Bit(office.readAllStandardError());
  }
  ASSERT_TRUE(QFileInfo::exists(path("back/cells.csv"))) << officeErrors.toStdString();
  EXPECT_EQ(readText(path("back/cells.csv")).split('\n', Qt::SkipEmptyParts),
            (QStringList{"\"=1+1\"", "\"+2+3\"", "\"@SUM(1)\"", "-4", "12",
                         "\"=HYPERLINK(\"\"x\"\")\""}));
}

TEST_F(ConverterProgramTest, ExitCodesAndOverwriting) {
  const QString pdf = write("one.pdf", apptest::taggedDocument(1));
  const int inputNotOpened = static_cast<int>(ZuPDFConverterHelper::Exit::InputNotOpened) & 0xFF;
  const int outputNotCreated =
      static_cast<int>(ZuPDFConverterHelper::Exit::OutputNotCreated) & 0xFF;
  const int conversionError = static_cast<int>(ZuPDFConverterHelper::Exit::ConversionError) & 0xFF;
  EXPECT_EQ(
      runConverter({"--in-fmt=PDF", "--out-fmt=TXT", path("missing.pdf"), path("a.txt")}).status,
      inputNotOpened);
  EXPECT_EQ(
      runConverter({"--in-fmt=TXT", "--out-fmt=PDF", path("missing.txt"), path("a.pdf")}).status,
      inputNotOpened);
  EXPECT_EQ(
      runConverter({"--in-fmt=PDF", "--out-fmt=TXT", pdf, path("no/such/folder/a.txt")}).status,
      outputNotCreated);
  EXPECT_NE(runConverter({"--in-fmt=PDF", "--out-fmt=GIF", pdf, path("a.gif")}).status, 0);
  EXPECT_NE(runConverter({"--in-fmt=PDF", pdf}).status, 0);

  // Without --overwrite an existing output stays as it is.
  QFile existing(path("kept.txt"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("old");
  existing.close();
  EXPECT_EQ(runConverter({"--in-fmt=PDF", "--out-fmt=TXT", pdf, path("kept.txt")}).status,
            outputNotCreated);
  EXPECT_EQ(readText(path("kept.txt")), QStringLiteral("old"));
  EXPECT_EQ(
      runConverter({"--in-fmt=PDF", "--out-fmt=TXT", "--overwrite", pdf, path("kept.txt")}).status,
      0);
  EXPECT_TRUE(readText(path("kept.txt")).contains(QStringLiteral("Page 0")));

  // Without LibreOffice the office formats fail naming the package; the others still work.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ZU_SOFFICE"), path("no-office"));
  ConverterRun noOffice =
      runConverter({"--in-fmt=PDF", "--out-fmt=DOCX", pdf, path("a.docx")}, env);
  EXPECT_EQ(noOffice.status, conversionError);
  EXPECT_TRUE(noOffice.err.contains(QStringLiteral("libreoffice-writer-nogui")))
      << noOffice.err.toStdString();
  EXPECT_EQ(runConverter({"--in-fmt=PDF", "--out-fmt=TXT", pdf, path("b.txt")}, env).status, 0);
}

// A killed converter (a cancelled export) takes LibreOffice and its helpers with it and leaves
// no temporary files.
TEST_F(ConverterProgramTest, KilledConverterEndsLibreOfficeAndCleansUp) {
  const QString pdf = write("one.pdf", apptest::taggedDocument(1));
  const QString pids = path("office.pids");
  const QString office = path("slow-office");
  {
    QFile script(office);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\necho $$ >> \"$ZU_TEST_PIDS\"\nsleep 60 &\necho $! >> "
        "\"$ZU_TEST_PIDS\"\nwait\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QDir().mkpath(path("tmp"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ZU_SOFFICE"), office);
  env.insert(QStringLiteral("ZU_TEST_PIDS"), pids);
  env.insert(QStringLiteral("TMPDIR"), path("tmp"));
  QProcess converter;
  converter.setProcessEnvironment(env);
  converter.start(kConverter, {"--in-fmt=PDF", "--out-fmt=DOCX", pdf, path("out.docx")});
  ASSERT_TRUE(converter.waitForStarted());
  QStringList lines;
  for (int i = 0; i < 200 && lines.size() < 2; ++i) {
    QTest::qWait(20);
    lines = readText(pids).split('\n', Qt::SkipEmptyParts);
  }
  ASSERT_EQ(lines.size(), 2);
  EXPECT_FALSE(QDir(path("tmp")).entryList({"ZuPDFConverter-*"}, QDir::Dirs).isEmpty());
  converter.kill();
  converter.waitForFinished();
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    QTest::qWait(20);
    gone = true;
    for (const QString& pid : lines)
      if (::kill(pid.toInt(), 0) == 0)
        gone = false;
    gone = gone && QDir(path("tmp")).entryList({"ZuPDFConverter-*"}, QDir::Dirs).isEmpty();
  }
  EXPECT_TRUE(gone);
  EXPECT_FALSE(QFileInfo::exists(path("out.docx")));
}

TEST(ConverterProgressTest, ProgressLines) {
  ZuAsyncTask task(QStringLiteral("true"), {});
  ZuPDFConverterAsyncTaskProgressImplementation parser;
  QSignalSpy spy(&parser, &ZuAsyncTaskProgressInterface::sProgressMade);
  const struct {
    const char* line;
    double progress;  // -1: not a progress line
  } lines[] = {
      {"Progress: 3 of 10 page(s) done.", 0.3},  {"Progress:  1 of 4  page(s) done.", 0.25},
      {"Progress: 12 of 10 page(s) done.", 1.0}, {"Progress: -2 of 10 page(s) done.", 0.0},
      {"Progress: 3 of 0 page(s) done.", -1},    {"progress: 3 of 10 page(s) done.", -1},
      {"Progress: 3 10 page(s) done.", -1},      {"Progress: a of 10 page(s) done.", -1},
      {"Progress: 3 of 10 pages done.", -1},
  };
  for (const auto& c : lines) {
    spy.clear();
    EXPECT_EQ(parser.parseProgressLine(&task, QString::fromLatin1(c.line)), c.progress >= 0)
        << c.line;
    if (c.progress >= 0) {
      ASSERT_EQ(spy.size(), 1) << c.line;
      EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), c.progress) << c.line;
    }
  }
  EXPECT_FALSE(
      parser.parseProgressLine(nullptr, QStringLiteral("Progress: 3 of 10 page(s) done.")));

  // Two lines in one chunk after earlier output: the newest first, so the older one is the
  // last reported. Text before the first line break of the whole output is never read.
  spy.clear();
  const QString earlier = QStringLiteral("Progress: 1 of 9 page(s) done.\n");
  const QString chunk =
      QStringLiteral("Progress: 1 of 4 page(s) done.\nProgress: 2 of 4 page(s) done.\n");
  parser.handleStdout(&task, earlier, earlier);
  EXPECT_EQ(spy.size(), 0);
  parser.handleStdout(&task, earlier + chunk, chunk);
  ASSERT_EQ(spy.size(), 2);
  EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 0.25);
  // A line still open at the end is read too.
  spy.clear();
  const QString open = QStringLiteral("Progress: 3 of 4 page(s) done.");
  parser.handleStdout(&task, earlier + chunk + open, open);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 0.75);
}

TEST(ConverterHelperTest, NamesAndCommandLines) {
  EXPECT_EQ(ZuPDFConverterHelper::suggestedName("/a/Report.PDF", "T", "docx"),
            QStringLiteral("/a/Report.docx"));
  EXPECT_EQ(ZuPDFConverterHelper::suggestedName("", "Unnamed", "txt"),
            QStringLiteral("Unnamed.txt"));
  EXPECT_EQ(
      ZuPDFConverterHelper::exportArguments("jpg", false, false, "/t/tmp.0.pdf.idt", "/o/scan.jpg"),
      (QStringList{"--in-fmt=PDF", "--out-fmt=JPG", "/t/tmp.0.pdf.idt", "/o/scan.jpg"}));
  EXPECT_EQ(ZuPDFConverterHelper::exportArguments("png", true, true, "/t/x", "/o/y.png"),
            (QStringList{"--in-fmt=PDF", "--out-fmt=PNG", "--overwrite", "--extract-images", "/t/x",
                         "/o/y.png"}));
  EXPECT_EQ(ZuPDFConverterHelper::importArguments("docx", "/s/a.docx", "/t/tmp.3.pdf.idt"),
            (QStringList{"--in-fmt=DOCX", "--out-fmt=PDF", "/s/a.docx", "/t/tmp.3.pdf.idt"}));
}

// The export and import commands as the program registers them, running the real converter.
class ConverterCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuAppCommandServices::install();
    auto& services = ZuAppCommandServices::instance();
    services.addRecentFile = [this](const QString& p_path) { recent.prepend(p_path); };
    services.getSaveFileName = [this](QWidget*, const QString&, const QString& p_proposed,
                                      const QString&) {
      proposed << p_proposed;
      return saveAnswer;
    };
    services.tempFilePath = [this](const QString& p_name) { return path("temp/" + p_name); };
    QDir().mkpath(path("temp"));
    // The commands look for the converter in tools/ZuPDFConverter of the program's folder.
    ZuOwnPrograms::setProgramFolder(QFileInfo(kConverter).absolutePath() +
                                    QStringLiteral("/../.."));
    oldCurrent = QDir::currentPath();
    mw = std::make_unique<ZuMainWidget>();
    mw->resize(1000, 700);
    mw->show();
    QTest::qWait(10);
  }
  void TearDown() override {
    for (ZuDocumentGroupView* group : mw->documentGroupViews())
      for (ZuPDFDocumentViewInterface* pdf : group->pdfViewInterfaces())
        if (pdf->pdfDocument())
          pdf->pdfDocument()->setModified(false);
    mw.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZuAppCommandServices::instance() = ZuAppCommandServices();
    ZuOwnPrograms::setProgramFolder(QString());
    QDir::setCurrent(oldCurrent);
  }
  QString path(const QString& p_name) const {
    return QString::fromStdString(dir.path()) + '/' + p_name;
  }
  int run(int p_id, ZuCommandArguments* p_args = nullptr) {
    return mw->commandManager()->executeCommand(p_id, p_args, nullptr);
  }
  ZuPDFDocument* activeDocument() {
    ZuPDFDocumentView* view = mw->activePDFDocumentView();
    return view ? view->pdfDocument() : nullptr;
  }
  int tabCount() {
    int count = 0;
    for (ZuDocumentGroupView* group : mw->documentGroupViews())
      count += group->pdfViewInterfaces().size();
    return count;
  }

  testpdf::TempDir dir;
  std::unique_ptr<ZuMainWidget> mw;
  QStringList recent;
  QStringList proposed;
  QString saveAnswer;
  QString oldCurrent;
};

TEST_F(ConverterCommandsTest, ImportOpensAModifiedUntitledTab) {
  {
    QFile text(path("Notes.TXT"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Imported words\n");
  }
  ZuImportDocumentArguments args;
  args.path = path("Notes.TXT");
  ASSERT_EQ(run(Ids::ImportPDFDocumentBase + 2, &args), 0);
  ASSERT_EQ(tabCount(), 1);
  ZuPDFDocument* document = activeDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->title(), QStringLiteral("Notes.txt"));
  EXPECT_TRUE(document->isModified());
  EXPECT_TRUE(document->page(0)->plainText().contains(QStringLiteral("Imported words")));
  EXPECT_EQ(recent, QStringList{path("Notes.TXT")});
  // The document holds the converted PDF in memory; detaching it from the file lets the
  // temporary copy go.
  EXPECT_FALSE(QFileInfo::exists(path("temp/tmp.0.pdf.idt")));

  // A file the converter can't read: the message names it, no tab, no temporary file left.
  args.path = path("missing.txt");
  BoxScript boxes({clickOk()});
  EXPECT_EQ(run(Ids::ImportPDFDocumentBase + 2, &args), 1);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Import failed. Unable to open file.")))
      << boxes.texts[0].toStdString();
  EXPECT_EQ(tabCount(), 1);
  EXPECT_TRUE(QDir(path("temp")).entryList(QDir::Files).isEmpty());
}

// A file whose content is not of the kind its name says is refused with a message naming it,
// not imported as whatever it holds.
TEST_F(ConverterCommandsTest, ImportRefusesAFileThatIsNotWhatItsNameSays) {
  struct Case {
    int format;
    const char* name;
    const char* kind;
  };
  for (const Case& c : {Case{0, "Letter.docx", "DOCX"}, Case{1, "Letter.rtf", "RTF"}}) {
    SCOPED_TRACE(c.name);
    {
      QFile text(path(c.name));
      ASSERT_TRUE(text.open(QIODevice::WriteOnly));
      text.write("Just some words, no document\n");
    }
    ZuImportDocumentArguments args;
    args.path = path(c.name);
    BoxScript boxes({clickOk()});
    EXPECT_EQ(run(Ids::ImportPDFDocumentBase + c.format, &args), 1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Import failed. Conversion error.")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(path(c.name) + QStringLiteral(" is not a ") + c.kind +
                                        QStringLiteral(" document")))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(tabCount(), 0);
    EXPECT_TRUE(QDir(path("temp")).entryList(QDir::Files).isEmpty());
  }
}

TEST_F(ConverterCommandsTest, ExportWritesTheChosenFormat) {
  const std::string pdf = dir.File("Report.pdf");
  ASSERT_TRUE(testpdf::WriteFile(pdf, apptest::taggedDocument(2)));
  auto* view = new ZuPDFDocumentView(
      nullptr, new ZuPDFDocument(QString::fromStdString(pdf), QString()), mw->commandManager());
  ASSERT_TRUE(mw->addDocumentView(view));
  view->afterFirstShown();

  saveAnswer = path("out.txt");
  ASSERT_EQ(run(Ids::ExportPDFDocumentBase + 2), 0);
  EXPECT_EQ(proposed.value(0), path("Report.txt"));
  EXPECT_EQ(readText(path("out.txt")), engineText(QString::fromStdString(pdf)));
  EXPECT_TRUE(QDir(path("temp")).entryList(QDir::Files).isEmpty());

  // Page images to a JPG name pass the JPG format.
  saveAnswer = path("scan.jpg");
  ASSERT_EQ(run(Ids::ExportPDFDocumentBase + 4), 0);
  EXPECT_FALSE(QImage(path("scan_p1.jpg")).isNull());
  EXPECT_FALSE(QImage(path("scan_p2.jpg")).isNull());

  // A GIF name is refused with the format message.
  {
    saveAnswer = path("scan.gif");
    BoxScript boxes({clickOk()});
    EXPECT_EQ(run(Ids::ExportPDFDocumentBase + 4), 1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Image format not supported.")))
        << boxes.texts[0].toStdString();
  }
  // An existing output, "No" to overwriting: the converter runs without --overwrite and
  // leaves the file; "Cancel" does nothing.
  {
    saveAnswer = path("out.txt");
    QFile::remove(path("out.txt"));
    QFile old(path("out.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    BoxScript boxes({[](QWidget* p_box, const QString&) {
                       qobject_cast<ZuMessageBox*>(p_box)->button(ZuMessageBox::No)->click();
                     },
                     clickOk()});
    EXPECT_EQ(run(Ids::ExportPDFDocumentBase + 2), 1);
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(
        boxes.texts[0].contains(QStringLiteral("The output file already exists, override it?")));
    EXPECT_TRUE(
        boxes.texts[1].contains(QStringLiteral("Export failed. Unable to create output file.")));
    EXPECT_EQ(readText(path("out.txt")), QStringLiteral("old"));
  }
  {
    BoxScript boxes({[](QWidget* p_box, const QString&) {
      qobject_cast<ZuMessageBox*>(p_box)->button(ZuMessageBox::Yes)->click();
    }});
    EXPECT_EQ(run(Ids::ExportPDFDocumentBase + 2), 0);
    EXPECT_TRUE(readText(path("out.txt")).contains(QStringLiteral("Page 1")));
  }
}

// A format number no export has is a failure, said as one: nothing is asked and nothing
// written. Import takes only the office and text formats; the spreadsheet and image numbers
// fail there too. The numbers the commands use map to their formats and suffixes.
TEST_F(ConverterCommandsTest, AFormatNumberWithoutAFormatFails) {
  const std::string pdf = dir.File("Report.pdf");
  ASSERT_TRUE(testpdf::WriteFile(pdf, apptest::taggedDocument(1)));
  auto* view = new ZuPDFDocumentView(
      nullptr, new ZuPDFDocument(QString::fromStdString(pdf), QString()), mw->commandManager());
  ASSERT_TRUE(mw->addDocumentView(view));
  view->afterFirstShown();
  saveAnswer = path("out.txt");
  ZuPDFConverterHelper helper;
  for (int number : {-1, 6, 99}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(helper.exportDocument(view->pdfDocument(), view, number, mw.get()));
    EXPECT_FALSE(helper.importDocument(number, mw.get(), true, path("none.txt")));
  }
  for (int number : {3, 4, 5})
    EXPECT_FALSE(helper.importDocument(number, mw.get(), true, path("none.txt"))) << number;
  EXPECT_TRUE(proposed.isEmpty()) << "no save dialog for a format that isn't there";
  EXPECT_FALSE(QFileInfo::exists(path("out.txt")));
  EXPECT_EQ(tabCount(), 1);

  using F = ZuPDFConverterHelper::Format;
  const struct {
    int number;
    F format;
    const char* suffix;
    bool imports;
  } formats[] = {{0, F::Docx, "docx", true},       {1, F::Rtf, "rtf", true},
                 {2, F::Txt, "txt", true},         {3, F::Xls, "xls", false},
                 {4, F::PageImages, "png", false}, {5, F::DocumentImages, "png", false}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.number);
    F format = F::Txt;
    ASSERT_TRUE(ZuPDFConverterHelper::formatOf(f.number, false, &format));
    EXPECT_EQ(format, f.format);
    EXPECT_EQ(ZuPDFConverterHelper::suffixOf(format), QLatin1String(f.suffix));
    EXPECT_EQ(ZuPDFConverterHelper::formatOf(f.number, true, &format), f.imports);
  }
}

// The shared temporary folder prepared by another account before the program starts: the
// program's folder of that name made first, open to all, with dangling links of the names the
// decrypted copy of an export gets. The export of an encrypted document leaves nothing that
// account can read, and the copy lies, while the converter reads it, in a folder of the user's
// own (0700) as a file of mode 0600.
TEST_F(ConverterCommandsTest, ExportCopyOfAnEncryptedDocumentStaysPrivate) {
  const QString shared = path("shared");
  QDir().mkpath(shared);
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  letOthersReach(shared);
  const QString planted = shared + "/PDFQuillmark2";
  const int prepared = runUnprivileged([&]() {
    if (::mkdir(QFile::encodeName(planted).constData(), 0777) != 0 ||
        ::chmod(QFile::encodeName(planted).constData(), 0777) != 0)
      return 1;
    for (int i = 0; i < 3; ++i) {
      const QByteArray link = QFile::encodeName(planted + QStringLiteral("/tmp.%1.pdf.idt").arg(i));
      const QByteArray target = QFile::encodeName(planted + QStringLiteral("/stolen%1.pdf").arg(i));
      if (::symlink(target.constData(), link.constData()) != 0)
        return 2;
    }
    return 0;
  });
  ASSERT_EQ(prepared, 0);

  // The program's folders as it finds them at start, in that shared temporary folder.
  const ZuAppFolders folders = ZuAppFolders::fromLocations(path("data/PDFQuillmark2"), path("docs"),
                                                           shared, path("desktop"));
  EXPECT_NE(QDir::cleanPath(folders.temp), QDir::cleanPath(planted));
  EXPECT_TRUE(ZuPrivateTemp::isPrivateFolder(folders.temp)) << folders.temp.toStdString();
  ZuAppCommandServices::instance().tempFilePath = [&](const QString& p_name) {
    return QDir(folders.temp).filePath(p_name);
  };

  // A stand-in converter notes the copy it is given: its mode and owner, and its folder's.
  const QString program = path("program");
  const QString record = path("record.txt");
  {
    QDir().mkpath(program + "/tools/ZuPDFConverter");
    QFile script(program + "/tools/ZuPDFConverter/ZuPDFConverter");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nstat -c '%a %u %F' \"$3\" \"$(dirname \"$3\")\" > '" +
                 QFile::encodeName(record) + "'\necho \"$3\" >> '" + QFile::encodeName(record) +
                 "'\ncp \"$3\" \"$4\"\n");
    script.close();
    QFile::setPermissions(script.fileName(),
                          QFile::permissions(script.fileName()) | QFileDevice::ExeOwner);
  }
  ZuOwnPrograms::setProgramFolder(program);

  const QString plain = path("plain.pdf");
  ASSERT_TRUE(testpdf::WriteFile(plain.toStdString(), apptest::taggedDocument(2)));
  const QString secret = path("secret.pdf");
  ASSERT_EQ(testpdf::Run({"qpdf", "--encrypt", "pw", "pw", "256", "--", plain.toStdString(),
                          secret.toStdString()}),
            0);
  auto* view = new ZuPDFDocumentView(nullptr, new ZuPDFDocument(secret, QStringLiteral("pw")),
                                     mw->commandManager());
  ASSERT_TRUE(mw->addDocumentView(view));
  view->afterFirstShown();
  saveAnswer = path("out.txt");
  ASSERT_EQ(run(Ids::ExportPDFDocumentBase + 2), 0);

  QFile noted(record);
  ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(noted.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  const QString uid = QString::number(::geteuid());
  EXPECT_EQ(lines[0], "600 " + uid + " regular file");
  EXPECT_EQ(lines[1], "700 " + uid + " directory");
  EXPECT_FALSE(lines[2].startsWith(planted)) << lines[2].toStdString();
  // The copy is the decrypted document; it and its folder are gone.
  EXPECT_TRUE(readText(path("out.txt")).startsWith("%PDF"));
  EXPECT_FALSE(QFileInfo::exists(lines[2]));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(lines[2]).absolutePath()));

  // The other account finds nothing it can read: no file behind its links, none of ours.
  const int found = runUnprivileged([&]() {
    int readable = 0;
    QDirIterator it(shared, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString entry = it.next();
      QFile file(entry);
      if (QFileInfo(entry).isFile() && file.open(QIODevice::ReadOnly))
        ++readable;
    }
    return qMin(readable, 100);
  });
  EXPECT_EQ(found, 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(QFileInfo::exists(planted + QStringLiteral("/stolen%1.pdf").arg(i)));
}

TEST_F(ConverterCommandsTest, MissingConverterIsSaid) {
  ZuOwnPrograms::setProgramFolder(path(""));
  ZuImportDocumentArguments args;
  args.path = path("a.txt");
  BoxScript boxes({clickOk()});
  EXPECT_EQ(run(Ids::ImportPDFDocumentBase + 2, &args), 1);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(
      boxes.texts[0].contains(QStringLiteral("Failed to import PDF. Missing dependency. (1)")));
}

}  // namespace
