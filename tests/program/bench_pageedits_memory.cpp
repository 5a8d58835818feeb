// Not a test: the resident memory of the running program over many page deletes and their
// undos in the pages panel of a large manual, beside the same program just after opening it
// and beside the raw engine drawing the same pages in a child process.
//   BENCH_PDF=manual.pdf BENCH_ROUNDS=60 bench_pageedits_memory
// (the command line is the program's own: it opens what it names). BENCH_KEEP_HEAP=1 ends the
// process before anything is closed, for a heap profiler's list of what was still held.
// The manual is R's refman.pdf when it is there (benchutil::manualPath), else 2,400 pages of
// text made here. Each round goes to a page, deletes ten pages there and undoes the delete,
// turns them and undoes that, drags them half the document away and undoes that; then a
// tenth as many rounds delete 200 pages at once and undo that.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commands/undo/zucmdbasedundoredohistory.h"
#include "fpdfview.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/common/bench_util.h"
#include "tests/common/text_pdf.h"
#include "tests/program/bench_gui_figures.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

namespace {

// VmRSS of this process in MB.
double residentMb();

// The heap in use (the allocator's arenas, without the memory they hold free) in MB.
double heapInUseMb() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / 1048576.0;
}

double residentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return -1;
}

void settle(int p_ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < p_ms)
    QTest::qWait(10);
}

// 2,400 pages of 50 lines of text each.
std::string largeDocument() {
  std::vector<std::string> contents;
  for (int p = 0; p < 2400; ++p) {
    std::string page;
    for (int line = 0; line < 50; ++line)
      page += texttest::Line(40, 760 - 14 * line,
                             "Page " + std::to_string(p + 1) + " line " + std::to_string(line + 1) +
                                 " of a long reference manual with words enough for one line",
                             10);
    contents.push_back(page);
  }
  return texttest::TextDocument(contents);
}

// The page each round goes to: spread over the document.
int roundPage(int p_round, int p_count) {
  return int((qint64(p_round) * 7919) % qMax(1, p_count - 20));
}

// The raw engine in a child process: the file opened and, for each round, the pages the view
// shows around the round's page drawn at the view's size and closed. Its VmRSS in MB.
double rawEngineMb(const QString& p_file, int p_rounds, int p_count) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    FPDF_InitLibrary();
    double mb = -1;
    if (FPDF_DOCUMENT document =
            FPDF_LoadDocument(QFile::encodeName(p_file).constData(), nullptr)) {
      for (int round = 0; round < p_rounds; ++round) {
        const int first = roundPage(round, p_count);
        for (int index = first; index < first + 3 && index < p_count; ++index) {
          FPDF_PAGE page = FPDF_LoadPage(document, index);
          if (!page)
            continue;
          const int width = 1100;
          const int height = int(width * FPDF_GetPageHeightF(page) / FPDF_GetPageWidthF(page));
          FPDF_BITMAP bitmap = FPDFBitmap_Create(width, height, 0);
          FPDFBitmap_FillRect(bitmap, 0, 0, width, height, 0xFFFFFFFF);
          FPDF_RenderPageBitmap(bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT);
          FPDFBitmap_Destroy(bitmap);
          FPDF_ClosePage(page);
        }
      }
      mb = residentMb();
      FPDF_CloseDocument(document);
    }
    FPDF_DestroyLibrary();
    if (write(pipeEnds[1], &mb, sizeof mb) != sizeof mb)
      _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  double mb = -1;
  if (child < 0 || read(pipeEnds[0], &mb, sizeof mb) != sizeof mb)
    mb = -1;
  close(pipeEnds[0]);
  if (child > 0)
    waitpid(child, nullptr, 0);
  return mb;
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::offscreenUnlessAsked();
  QApplication qapp(argc, argv);
  QTemporaryDir home;
  QString manual = qEnvironmentVariable("BENCH_PDF");
  if (manual.isEmpty())
    manual = benchutil::manualPath(QStringLiteral("refman.pdf"));
  const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS")
                         ? qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"))
                         : 60;
  if (manual.isEmpty() || !QFileInfo::exists(manual)) {
    manual = home.filePath(QStringLiteral("large.pdf"));
    QFile file(manual);
    const std::string pdf = largeDocument();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(pdf.data(), qint64(pdf.size())) != qint64(pdf.size())) {
      std::printf("could not write %s\n", qPrintable(manual));
      return 2;
    }
  }
  // The engine's figure first, before this process starts it.
  int pageCount = 0;
  {
    FPDF_InitLibrary();
    if (FPDF_DOCUMENT document =
            FPDF_LoadDocument(QFile::encodeName(manual).constData(), nullptr)) {
      pageCount = FPDF_GetPageCount(document);
      FPDF_CloseDocument(document);
    }
    FPDF_DestroyLibrary();
  }
  if (pageCount < 30) {
    std::printf("%s: %d pages, too few\n", qPrintable(manual), pageCount);
    return 2;
  }
  const double engineMb = rawEngineMb(manual, rounds, pageCount);

  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuMainWidgetAdapter::registerServices();
  const benchgui::MessageBoxesToOutput boxes;
  auto app = std::make_unique<ZuApplication>();
  auto* settings = new ZuSettings(home.filePath(QStringLiteral("settings.json")));
  app->adoptSettings(settings);
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ZuMainWidget* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1400, 1000);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    std::printf("the window was not shown\n");
  ZuPDFDocumentView* view = benchgui::openHandedOver(app.get(), mainWidget, manual);
  if (!view) {
    std::printf("the manual did not open\n");
    return 3;
  }
  view->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true);
  settle(1500);
  auto* panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
  if (!panel || !panel->pagesView()->pagesScene()) {
    std::printf("no pages panel\n");
    return 5;
  }
  panel->editAction()->trigger();
  settle(1000);
  const double freshMb = residentMb();
  ZuPDFPagesScene* scene = panel->pagesView()->pagesScene();
  ZuPDFDocument* document = view->pdfDocument();
  const int count = document->pageCount();

  std::printf(
      "%s, %d pages; each round: go to a page, delete, turn and drag ten pages "
      "there, each undone\n",
      qPrintable(QFileInfo(manual).fileName()), count);
  std::printf("%-34s %10s %12s\n", "", "VmRSS MB", "heap in use");
  std::printf("%-34s %10.0f %12.0f\n", "program, just opened", freshMb, heapInUseMb());
  QElapsedTimer clock;
  clock.start();
  for (int round = 0; round < rounds; ++round) {
    const int page = roundPage(round, count);
    if (ZuPDFDocumentSingleView* single = view->activeSingleView())
      single->goToPage(0, page, true, false, true);
    settle(150);
    scene->clearSelection(true);
    for (int k = 1; k < 10; ++k)
      if (ZuPDFPageGraphicItem* item = scene->pageItem(page + k))
        item->setSelectionState(2);
    emit scene->sPageEditActionButtonClicked(ZuPDFPageEditActionButtonGraphicItem::Delete, page);
    settle(150);
    view->undo();
    settle(150);
    // The same pages turned, and dragged far, each undone.
    scene->clearSelection(true);
    for (int k = 1; k < 10; ++k)
      if (ZuPDFPageGraphicItem* item = scene->pageItem(page + k))
        item->setSelectionState(2);
    emit scene->sPageEditActionButtonClicked(ZuPDFPageEditActionButtonGraphicItem::RotateRight,
                                             page);
    settle(150);
    view->undo();
    settle(100);
    QList<int> dragged;
    for (int k = 0; k < 10; ++k)
      dragged << page + k;
    emit scene->sPagesDropped(dragged, (page + count / 2) % count);
    settle(150);
    view->undo();
    settle(100);
    if ((round + 1) % qMax(1, rounds / 4) == 0 || round + 1 == rounds) {
      char label[64];
      std::snprintf(label, sizeof label, "program, after %d rounds", round + 1);
      std::printf("%-34s %10.0f %12.0f\n", label, residentMb(), heapInUseMb());
      std::fflush(stdout);
    }
  }
  // Then a few large deletes: 200 pages at once, undone.
  const int bulkRounds = qMax(1, rounds / 10);
  for (int round = 0; round < bulkRounds; ++round) {
    const int page = roundPage(round + rounds, count - 200);
    scene->clearSelection(true);
    for (int k = 1; k < 200; ++k)
      if (ZuPDFPageGraphicItem* item = scene->pageItem(page + k))
        item->setSelectionState(2);
    emit scene->sPageEditActionButtonClicked(ZuPDFPageEditActionButtonGraphicItem::Delete, page);
    settle(300);
    view->undo();
    settle(300);
  }
  char bulkLabel[64];
  std::snprintf(bulkLabel, sizeof bulkLabel, "program, and %d of 200 pages", bulkRounds);
  std::printf("%-34s %10.0f %12.0f\n", bulkLabel, residentMb(), heapInUseMb());
  if (document->pageCount() != count)
    std::printf("page count %d after the undos, %d before\n", document->pageCount(), count);
  std::printf("%-34s %10.0f\n", "raw engine, the same pages drawn", engineMb);
  std::printf("(%d rounds in %.1f s)\n", rounds, clock.elapsed() / 1000.0);

  // With BENCH_KEEP_HEAP set the process ends here: a heap profiler then lists as not freed
  // what the program still held.
  if (qEnvironmentVariableIsSet("BENCH_KEEP_HEAP")) {
    std::fflush(stdout);
    std::exit(0);
  }
  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  ZuPDFLibrary::instance()->stop();
  return 0;
}
