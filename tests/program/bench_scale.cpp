// Not a test: the cost of a long document at start. For generated documents of 1,000, 10,000
// and 50,000 pages (or the counts given), the running program (its main window as the program
// wires it) from the start of its process until the first page is painted, its peak resident
// memory then, and the longest time its GUI thread did not come back to its event loop from the
// window shown until two seconds after the first page (a timer every 5 ms, its lateness); then the
// pages panel opened, with its longest block and the peak after it. Beside it, each from a process
// of its own in the same run, the raw engine's start, open and first page with its peak resident
// memory. Goal: no block over 200 ms at start, at most 6 KB a page above the raw engine.
//   bench_scale [pages...]
//   bench_scale --write PAGES FILE     (the generated document only, to profile a child with
//   bench_scale --program FILE          or --engine FILE)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/bench_gui_figures.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

namespace {

QElapsedTimer g_sinceStart;
bool g_firstPagePainted = false;
QtMessageHandler g_previousHandler = nullptr;

// VmHWM or VmRSS of this process in KB.
double statusKb(const char* p_key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(p_key))
      return line.mid(int(qstrlen(p_key))).trimmed().split(' ').first().toDouble();
  return -1;
}

// Pages of three short lines each: a text page costs the engine what a real one does to open.
std::string generated(int p_pages) {
  std::vector<std::string> contents;
  contents.reserve(size_t(p_pages));
  for (int p = 0; p < p_pages; ++p) {
    std::string page;
    for (int line = 0; line < 3; ++line)
      page += texttest::Line(72, 720 - 16 * line,
                             "Page " + std::to_string(p + 1) + ", line " +
                                 std::to_string(line + 1) + " of a generated document",
                             11);
    contents.push_back(page);
  }
  return texttest::TextDocument(contents);
}

// The raw engine: start, open, the first page rendered to fit 1280 x 760 pixels.
int engineChild(const char* p_file) {
  FPDF_InitLibrary();
  FPDF_DOCUMENT doc = FPDF_LoadDocument(p_file, nullptr);
  FPDF_PAGE page = doc ? FPDF_LoadPage(doc, 0) : nullptr;
  if (!page)
    return 3;
  const double width = FPDF_GetPageWidthF(page);
  const double height = FPDF_GetPageHeightF(page);
  const double scale = std::min(1240.0 / width, 720.0 / height);
  const int w = int(width * scale);
  const int h = int(height * scale);
  FPDF_BITMAP bitmap = FPDFBitmap_Create(w, h, 1);
  FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bitmap, page, 0, 0, w, h, 0, FPDF_ANNOT);
  const double ms = g_sinceStart.nsecsElapsed() / 1e6;
  std::printf("first_page_ms %.1f\npeak_kb %.0f\n", ms, statusKb("VmHWM:"));
  FPDFBitmap_Destroy(bitmap);
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  FPDF_DestroyLibrary();
  return 0;
}

void noteFirstPage(QtMsgType p_type, const QMessageLogContext& p_context, const QString& p_text) {
  if (p_text == QLatin1String("first page painted")) {
    g_firstPagePainted = true;
    return;
  }
  if (g_previousHandler)
    g_previousHandler(p_type, p_context, p_text);
}

// The program: the main window made and shown, the file handed to it as a start with it on the
// command line does; the lateness of a 5 ms timer all along.
int programChild(int argc, char** argv, const char* p_file) {
  benchutil::offscreenUnlessAsked();
  QLoggingCategory::setFilterRules(QStringLiteral("zu.startup.info=true"));
  g_previousHandler = qInstallMessageHandler(noteFirstPage);
  QApplication qapp(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  QTemporaryDir home;
  ZuMainWidgetAdapter::registerServices();
  benchgui::commandLineWithoutFiles();
  const benchgui::MessageBoxesToOutput boxes;

  double longestBlock = 0;
  qint64 longestBlockEnd = 0;
  qint64 last = g_sinceStart.elapsed();
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&]() {
    const qint64 now = g_sinceStart.elapsed();
    if (double(now - last) - 5 > longestBlock) {
      longestBlock = double(now - last) - 5;
      longestBlockEnd = now;
    }
    last = now;
  });

  auto app = std::make_unique<ZuApplication>();
  app->adoptSettings(new ZuSettings(home.filePath(QStringLiteral("settings.json"))));
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ZuMainWidget* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1400, 1000);
  // From the window shown on: what the user sees answer or not.
  window->show();
  last = g_sinceStart.elapsed();
  tick.start();
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromLocal8Bit(p_file)});
  while (!g_firstPagePainted && g_sinceStart.elapsed() < 120000)
    QTest::qWait(2);
  const double firstPageMs = g_sinceStart.nsecsElapsed() / 1e6;
  const double peakAtFirstPage = statusKb("VmHWM:");
  // What the start left to do after the first page (the rest of the page geometry, the
  // panels) is part of the start too.
  QTest::qWait(2000);
  const double startBlock = longestBlock;
  const qint64 startBlockEnd = longestBlockEnd;
  const double peakSettled = statusKb("VmHWM:");
  auto* view = mainWidget->findChild<ZuPDFDocumentView*>();
  if (!g_firstPagePainted || !view || !view->pdfDocument()) {
    std::printf("the document did not open\n");
    return 3;
  }
  const benchgui::Figures panel = benchgui::measured(
      [&]() { view->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true); }, 1000);
  auto* pages = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
  if (!pages)
    pages = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(true, QStringLiteral("pages")));
  const int items = pages && pages->pagesView()->pagesScene()
                        ? pages->pagesView()->pagesScene()->items().size()
                        : -1;
  std::printf(
      "first_page_ms %.1f\npeak_kb %.0f\nsettled_peak_kb %.0f\nstart_block_ms %.1f\n"
      "start_block_end_ms %lld\n",
      firstPageMs, peakAtFirstPage, peakSettled, startBlock, static_cast<long long>(startBlockEnd));
  std::printf("panel_block_ms %.1f\npanel_peak_kb %.0f\npanel_items %d\n", panel.longestBlockMs,
              statusKb("VmHWM:"), items);
  std::fflush(stdout);
  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  return 0;
}

// The figures a child printed, by name; empty when it failed.
QHash<QString, double> runChild(const QStringList& p_arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(QCoreApplication::applicationFilePath(), p_arguments);
  process.waitForFinished(300000);
  QHash<QString, double> figures;
  const QByteArray output = process.readAllStandardOutput();
  for (const QByteArray& line : output.split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 2)
      figures.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    else if (!line.isEmpty())
      std::printf("  (%s)\n", line.constData());
  }
  if (process.exitCode() != 0)
    figures.clear();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  g_sinceStart.start();
  if (argc == 3 && std::strcmp(argv[1], "--engine") == 0)
    return engineChild(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--program") == 0)
    return programChild(argc, argv, argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--write") == 0)
    return testpdf::WriteFile(argv[3], generated(std::max(1, std::atoi(argv[2])))) ? 0 : 1;

  QCoreApplication app(argc, argv);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i)
    counts.push_back(std::max(1, std::atoi(argv[i])));
  if (counts.empty())
    counts = {1000, 10000, 50000};
  QTemporaryDir dir;
  std::printf("%7s | %9s %9s %6s | %9s %9s %9s %8s | %9s %9s %9s %6s\n", "pages", "ours ms",
              "engine ms", "ratio", "ours MB", "settled", "engine MB", "KB/page", "start blk",
              "panel blk", "panel MB", "items");
  for (int count : counts) {
    const QString file = dir.filePath(QStringLiteral("scale-%1.pdf").arg(count));
    testpdf::WriteFile(file.toStdString(), generated(count));
    const QHash<QString, double> engine = runChild({QStringLiteral("--engine"), file});
    const QHash<QString, double> ours = runChild({QStringLiteral("--program"), file});
    if (engine.isEmpty() || ours.isEmpty()) {
      std::printf("%7d | a run failed\n", count);
      continue;
    }
    const double engineMb = engine["peak_kb"] / 1024;
    const double perPageKb = (ours["settled_peak_kb"] - engine["peak_kb"]) / count;
    std::printf("%7d | %9.1f %9.1f %6.2f | %9.1f %9.1f %9.1f %8.2f | %9.1f %9.1f %9.1f %6.0f\n",
                count, ours["first_page_ms"], engine["first_page_ms"],
                ours["first_page_ms"] / std::max(0.1, engine["first_page_ms"]),
                ours["peak_kb"] / 1024, ours["settled_peak_kb"] / 1024, engineMb, perPageKb,
                ours["start_block_ms"], ours["panel_block_ms"], ours["panel_peak_kb"] / 1024,
                ours["panel_items"]);
    std::fflush(stdout);
  }
  std::printf(
      "KB/page: (our settled peak - the engine's peak) / pages, the program's own fixed cost "
      "included;\nblk: the longest time the GUI thread stayed away from its event loop. Goals: "
      "start blk <= 200 ms, at most 6 KB a page above the engine.\n");
  return 0;
}
