// Not a test: the page-text search on a large file, ours beside the raw engine's
// FPDFText_FindStart/FindNext loop over the same pages and beside mutool's text output
// counted line by line as grep does. Also the time to the first match and the longest time
// the GUI thread went without its event loop while our search ran with its progress window.
//   bench_textsearch [--ours] [file.pdf] [word...]
// Defaults: R's refman.pdf, a word only on its last page and a word of about 5,000 matches.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdftext_p.h"
#include "model/zupdftextsearch.h"

namespace {

struct Figure {
  int matches = 0;
  double ms = 0;
  double firstMs = -1;
};

// The raw engine on the file, or (|p_fromMemory|) on its bytes read into memory first, the way
// the model opens files below 10 MB.
Figure raw(const QString& p_path, const QString& p_word, bool p_fromMemory = false) {
  Figure figure;
  const ZuEngineLock locker;
  QByteArray bytes;
  if (p_fromMemory) {
    QFile file(p_path);
    if (file.open(QIODevice::ReadOnly))
      bytes = file.readAll();
  }
  FPDF_DOCUMENT document =
      p_fromMemory ? FPDF_LoadMemDocument64(bytes.constData(), size_t(bytes.size()), nullptr)
                   : FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr);
  // The search only: opening the file is not counted, on either side.
  QElapsedTimer clock;
  clock.start();
  const ZuPDFText::Utf16 pattern(p_word);
  const int pages = FPDF_GetPageCount(document);
  for (int i = 0; i < pages; ++i) {
    FPDF_PAGE page = FPDF_LoadPage(document, i);
    FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
    FPDF_SCHHANDLE find = FPDFText_FindStart(text, pattern.wide(), 0, 0);
    while (FPDFText_FindNext(find)) {
      if (figure.firstMs < 0)
        figure.firstMs = clock.nsecsElapsed() / 1e6;
      ++figure.matches;
    }
    FPDFText_FindClose(find);
    FPDFText_ClosePage(text);
    FPDF_ClosePage(page);
  }
  figure.ms = clock.nsecsElapsed() / 1e6;
  FPDF_CloseDocument(document);
  return figure;
}

// Ours: one match per call, as the search command runs it. With |p_parent| the search runs
// off the GUI thread behind its progress window, and |p_longestGap| gets the longest stretch
// the GUI thread's event loop did not run.
Figure ours(const QString& p_path, const QString& p_word, QWidget* p_parent, double* p_longestGap) {
  Figure figure;
  ZuPDFDocument document(p_path, QString());
  QElapsedTimer clock;
  clock.start();
  ZuPDFDocumentTextSearch::SearchState state(p_word, 0, 0);
  QElapsedTimer gap;
  double longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&]() {
    longest = std::max(longest, gap.nsecsElapsed() / 1e6);
    gap.restart();
  });
  if (p_parent) {
    gap.start();
    ticker.start();
  }
  while (document.findNextText(state, false, false, true, p_parent != nullptr, p_parent)) {
    if (figure.firstMs < 0)
      figure.firstMs = clock.nsecsElapsed() / 1e6;
    ++figure.matches;
    if (p_parent)
      QCoreApplication::processEvents();
  }
  ticker.stop();
  figure.ms = clock.nsecsElapsed() / 1e6;
  if (p_longestGap)
    *p_longestGap = longest;
  return figure;
}

Figure mutool(const QString& p_path, const QString& p_word) {
  Figure figure;
  QElapsedTimer clock;
  clock.start();
  QProcess process;
  process.start(QStringLiteral("mutool"),
                {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                 QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), p_path});
  process.waitForFinished(-1);
  const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
  const QByteArray word = p_word.toLower().toUtf8();
  for (const QByteArray& line : lines) {
    if (line.toLower().contains(word))
      ++figure.matches;  // lines, as grep -c -i counts them
  }
  figure.ms = clock.nsecsElapsed() / 1e6;
  return figure;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 1;
  QStringList args = app.arguments().mid(1);
  // "--ours": only our search on the calling thread (for a profiler).
  const bool oursOnly = args.value(0) == QLatin1String("--ours");
  if (oursOnly)
    args.removeFirst();
  const QString path =
      args.isEmpty() ? QStringLiteral("/usr/share/R/doc/manual/refman.pdf") : args.takeFirst();
  QStringList words = args;
  if (words.isEmpty())
    words << QStringLiteral("xtfrm.numeric_version") << QStringLiteral("with");
  QWidget parent;
  parent.resize(400, 300);
  parent.show();
  for (const QString& word : words) {
    if (oursOnly) {
      const Figure plain = ours(path, word, nullptr, nullptr);
      std::printf("\"%s\" ours %d matches %.1f ms\n", qPrintable(word), plain.matches, plain.ms);
      continue;
    }
    const Figure engine = raw(path, word);
    const Figure engineMemory = raw(path, word, true);
    const Figure plain = ours(path, word, nullptr, nullptr);
    double longestGap = 0;
    const Figure threaded = ours(path, word, &parent, &longestGap);
    const Figure text = mutool(path, word);
    std::printf("\"%s\"\n", qPrintable(word));
    std::printf("  raw engine loop      %5d matches  %9.1f ms  first %8.1f ms\n", engine.matches,
                engine.ms, engine.firstMs);
    std::printf("  raw engine, memory   %5d matches  %9.1f ms  first %8.1f ms\n",
                engineMemory.matches, engineMemory.ms, engineMemory.firstMs);
    std::printf(
        "  ours, calling thread %5d matches  %9.1f ms  first %8.1f ms  (%.2fx the engine)\n",
        plain.matches, plain.ms, plain.firstMs, plain.ms / std::max(engine.ms, 0.001));
    std::printf(
        "  ours, off GUI thread %5d matches  %9.1f ms  first %8.1f ms  longest GUI gap %.1f ms\n",
        threaded.matches, threaded.ms, threaded.firstMs, longestGap);
    std::printf("  mutool txt + count   %5d lines    %9.1f ms\n", text.matches, text.ms);
  }
  ZuPDFLibrary::instance()->stop();
  return 0;
}
