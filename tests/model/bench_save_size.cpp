// Prints the size of a file saved after one comment beside the size of the file read, for
// generated documents and for the real manuals where they are in the cache
// (tools/bench/fetch-manuals.sh fetches them from Debian's packages), with whether the saved
// file checks clean in qpdf and whether pdftotext reads the same text on every page. Then, for
// a generated 300-page text and R's reference manual, the file saved with a footer
// "Page {n} of {N}" on every page and saved again after the footer was taken off, beside
// qpdf's packing of the file read.
//
//   bench_save_size [FILE...]     these files instead of the generated ones and the manuals

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSharedPointer>

#include <cstdio>
#include <string>
#include <vector>

#include "fpdf_annot.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/common/bench_edits.h"
#include "tests/common/bench_util.h"
#include "tests/common/text_pdf.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/text/footertext.h"
#include "text/zuftstartup.h"

namespace {

// What pdftotext reads of the file: the pages' texts, each ended by a form feed.
QByteArray pageTexts(const QString& p_path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {p_path, QStringLiteral("-")});
  if (!process.waitForFinished(600000))
    return QByteArray();
  return process.readAllStandardOutput();
}

int qpdfCheck(const QString& p_path) {
  QProcess process;
  process.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), p_path});
  if (!process.waitForFinished(600000))
    return -1;
  return process.exitCode();
}

void measure(const QString& p_name, const QString& p_path) {
  const qint64 input = QFileInfo(p_path).size();
  const QString saved = QDir::temp().filePath(QStringLiteral("bench_save_size.pdf"));
  QFile::remove(saved);
  QElapsedTimer timer;
  timer.start();
  ZuPDFDocument::SaveResult code = ZuPDFDocument::SaveResult::NotLoaded;
  {
    ZuPDFDocument document(p_path, QString());
    if (document.status() != ZuPDFDocument::Loaded || !benchutil::addComment(&document)) {
      std::printf("%-28s can't be opened\n", qPrintable(p_name));
      return;
    }
    code = document.save(saved, 0, nullptr, true, false, 0);
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (code != ZuPDFDocument::SaveResult::Saved) {
    std::printf("%-28s save failed (%s)\n", qPrintable(p_name),
                qPrintable(ZuPDFDocument::saveResultMessage(code)));
    return;
  }
  const qint64 output = QFileInfo(saved).size();
  const bool sameText = pageTexts(p_path) == pageTexts(saved);
  std::printf("%-28s input %11lld  ours %11lld  %5.3fx  qpdf --check %d  text %s  %.1f s\n",
              qPrintable(p_name), static_cast<long long>(input), static_cast<long long>(output),
              double(output) / double(input), qpdfCheck(saved), sameText ? "equal" : "DIFFERS",
              seconds);
  QFile::remove(saved);
}

// The size of |p_path| as qpdf packs it (streams compressed, objects in object streams); -1
// when qpdf fails.
qint64 qpdfPacked(const QString& p_path) {
  const QString packed = QDir::temp().filePath(QStringLiteral("bench_save_size_qpdf.pdf"));
  QProcess process;
  process.start(QStringLiteral("qpdf"),
                {QStringLiteral("--compress-streams=y"),
                 QStringLiteral("--object-streams=generate"), p_path, packed});
  if (!process.waitForFinished(600000) || (process.exitCode() != 0 && process.exitCode() != 3))
    return -1;
  const qint64 size = QFileInfo(packed).size();
  QFile::remove(packed);
  return size;
}

// The footer written on every page and saved, then taken off and saved, beside qpdf's
// packing of the file read.
void measureFooter(const QString& p_name, const QString& p_path) {
  const qint64 packed = qpdfPacked(p_path);
  const QString saved = QDir::temp().filePath(QStringLiteral("bench_save_size_footer.pdf"));
  ZuPDFDocument document(p_path, QString());
  if (packed <= 0 || document.status() != ZuPDFDocument::Loaded) {
    std::printf("%-28s can't be opened or packed\n", qPrintable(p_name));
    return;
  }
  benchfooter::setFooter(&document, QStringLiteral("Page {n} of {N}"));
  const ZuPDFDocumentWideTextKindSet kinds{ZuPDFDocumentWideTextKind::Footer};
  QElapsedTimer timer;
  timer.start();
  qint64 sizes[2] = {-1, -1};
  for (int mode = 0; mode < 2; ++mode) {
    document.applyDocumentWideText(nullptr, mode, true, &kinds, false, -1, -1, false, nullptr, -1);
    document.prepareSave();
    const ZuPDFDocument::SaveResult code = document.save(saved, 0, nullptr, true, false, 4);
    document.finishSave();
    if (code == ZuPDFDocument::SaveResult::Saved)
      sizes[mode] = QFileInfo(saved).size();
  }
  const bool sameText = pageTexts(p_path) == pageTexts(saved);
  std::printf(
      "%-28s qpdf %11lld  footer %11lld  %5.3fx  off again %11lld  %5.3fx  qpdf --check %d  "
      "text %s  %.1f s\n",
      qPrintable(p_name), static_cast<long long>(packed), static_cast<long long>(sizes[0]),
      double(sizes[0]) / double(packed), static_cast<long long>(sizes[1]),
      double(sizes[1]) / double(packed), qpdfCheck(saved), sameText ? "equal" : "DIFFERS",
      timer.nsecsElapsed() / 1e9);
  QFile::remove(saved);
}

// |p_pages| pages of lines set as a typesetter sets them: kerned runs moved by Td.
std::string typesetText(int p_pages) {
  std::vector<std::string> contents;
  for (int p = 0; p < p_pages; ++p) {
    std::string page = "BT /F1 9.9626 Tf 72 740 Td\n";
    for (int line = 0; line < 45; ++line) {
      page += "[(P)28(age)-333(" + std::to_string(p + 1) + ")-333(line)-333(" +
              std::to_string(line + 1) + ")-333(of)-333(a)-333(t)28(yp)-28(eset)-333(te)-28(xt)]TJ";
      page += line % 9 == 8 ? " 0 -22 Td\n" : " 0 -14 Td\n";
    }
    contents.push_back(page + "ET\n");
  }
  return texttest::TextDocument(contents);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start() || !ZuFTStartup::startFontLibrary(nullptr))
    return 1;
  std::printf("one comment, saved: the file read beside ours\n");
  const QStringList given = app.arguments().mid(1);
  if (!given.isEmpty()) {
    for (const QString& path : given)
      measure(QFileInfo(path).fileName(), path);
  } else {
    testpdf::TempDir dir;
    std::vector<std::string> contents;
    for (int p = 0; p < 500; ++p) {
      std::string page;
      for (int line = 0; line < 40; ++line)
        page +=
            texttest::Line(72, 740 - 16 * line,
                           "Page " + std::to_string(p + 1) + " line " + std::to_string(line + 1) +
                               " of a generated document, written plain");
      contents.push_back(page);
    }
    const std::string plain = texttest::TextDocument(contents);
    const std::string plainPath = dir.File("generated-plain.pdf");
    const std::string packedPath = dir.File("generated-objstm.pdf");
    testpdf::WriteFile(plainPath, plain);
    testpdf::WriteFile(packedPath, testpdf::WithObjectStreams(plain));
    measure(QStringLiteral("generated, 500 pages"), QString::fromStdString(plainPath));
    measure(QStringLiteral("generated, object streams"), QString::fromStdString(packedPath));
    const QString cache = qEnvironmentVariable(
        "PDFQ_CACHE",
        qEnvironmentVariable("XDG_CACHE_HOME", QDir::homePath() + QStringLiteral("/.cache")) +
            QStringLiteral("/pdfquillmark2"));
    for (const char* manual : {"refman.pdf", "octave.pdf", "gnuplot.pdf"}) {
      const QString path = cache + QStringLiteral("/manuals/") + QLatin1String(manual);
      if (QFileInfo::exists(path))
        measure(QLatin1String(manual), path);
      else
        std::printf("%-28s not there (tools/bench/fetch-manuals.sh fetches it); skipped\n", manual);
    }
    std::printf("\na footer on every page, saved; taken off, saved: beside qpdf's packing\n");
    const std::string typesetPath = dir.File("typeset-300.pdf");
    testpdf::WriteFile(typesetPath, typesetText(300));
    measureFooter(QStringLiteral("typeset text, 300 pages"), QString::fromStdString(typesetPath));
    const QString refman = benchutil::manualPath(QStringLiteral("refman.pdf"));
    if (QFileInfo::exists(refman))
      measureFooter(QStringLiteral("refman.pdf"), refman);
    else
      std::printf("%-28s not there (tools/bench/fetch-manuals.sh fetches it); skipped\n",
                  "refman.pdf");
  }
  ZuPDFLibrary::instance()->stop();
  return 0;
}
