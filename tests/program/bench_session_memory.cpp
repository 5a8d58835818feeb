// Not a test: the resident memory the program keeps once every document is closed, over a
// working session: ten rounds of opening the same document of 1,000 generated pages (or a
// given file), writing a header on every page, highlighting its text, saving it under
// another name and closing it. The resident memory with no document open is printed after
// each round beside the figure before the first open. Goal: after round 10 at most 5 MB above
// its value after round 1 (no growth from round to round).
//   [PDFQ_BENCH_PDF=file.pdf] [PDFQ_BENCH_ROUNDS=n] bench_session_memory

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include "tests/common/bench_util.h"
#include "tests/program/bench_program.h"

using benchprogram::allocatedMb;
using benchprogram::residentMb;
using benchprogram::settle;

int main(int argc, char** argv) {
  benchutil::offscreenUnlessAsked();
  QApplication qapp(argc, argv);
  QTemporaryDir home;
  const QString file = benchprogram::documentToOpen(home);
  const int rounds = benchprogram::rounds(2, 10);
  if (file.isEmpty())
    return 2;
  if (!benchprogram::startEngine())
    return 2;

  benchprogram::Program program(home);
  ZuMainWidget* mainWidget = program.mainWidget();
  settle(1000);
  const double idle = residentMb();

  std::printf("%s, %d rounds of open, header, highlight, save, close\n",
              qPrintable(QFileInfo(file).fileName()), rounds);
  std::printf("%-36s %9.1f MB, allocated %.1f MB\n", "idle, before the first open", idle,
              allocatedMb());
  double afterFirst = 0;
  double afterLast = 0;
  for (int round = 1; round <= rounds; ++round) {
    ZuPDFDocumentView* view = program.open(file);
    if (!view) {
      std::printf("%s did not open\n", qPrintable(file));
      return 3;
    }
    benchprogram::writeDocumentWideText(view, 0, QStringLiteral("Session header {n}"));
    benchprogram::highlightAllText(view);
    benchprogram::saveAs(mainWidget, view, home.filePath(QStringLiteral("saved.pdf")));
    mainWidget->commandManager()->executeCommand(ZuCommandIds::CloseCurrentDocument);
    settle(700);
    const double now = residentMb();
    if (round == 1)
      afterFirst = now;
    afterLast = now;
    std::printf("%-36s %9.1f MB (idle %+.1f, round 1 %+.1f), allocated %.1f MB\n",
                qPrintable(QStringLiteral("all closed after round %1").arg(round)), now, now - idle,
                now - afterFirst, allocatedMb());
  }
  std::printf("after round %d: %+.1f MB over round 1 (goal <= 5), %+.1f MB over idle\n", rounds,
              afterLast - afterFirst, afterLast - idle);

  program.quit();
  benchprogram::stopEngine();
  return afterLast - afterFirst <= 5 ? 0 : 1;
}
