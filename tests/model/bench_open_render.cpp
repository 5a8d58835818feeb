// Prints how long starting the PDF library, opening a document and rendering its first page
// at 150 dpi take, and how many pages per second render over a page range: ours beside the
// raw engine's, through its own public interface, from the same run. Each side runs in child
// processes of this program, so that it starts its library afresh; the two take turns for a
// few rounds and the median of each figure is printed. The file is read once before, so that
// both find it in the page cache. Beside them, when it is installed, `mutool draw` renders
// the same pages at 150 dpi without writing them: its start, open and first page is a run
// over the first page alone, its time per page the rest of a run over the whole range.
//
//   bench_open_render [FILE [RANGE]]     a file (tools/bench/fetch-manuals.sh fetches real
//                                        manuals) and a page range such as "1-50" (all pages)
//   bench_open_render --pages N [RANGE]  a generated document of N pages (2000), pages 1-200
//   bench_open_render --hash FILE RANGE  no times: fingerprints of our pictures of the pages
//                                        (as the bench renders them, opaque, and as the view
//                                        does, with alpha), to show that a change of the
//                                        rendering leaves the pixels as they were

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSharedPointer>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "qpdf/zupdfpagerange.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/reused_bitmap.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

constexpr double kScale = 150.0 / 72.0;

struct Figures {
  double startMs = 0;
  double openMs = 0;
  double firstMs = 0;
  double rangeSeconds = 0;
  int rendered = 0;
  bool ok = false;
};

double msSince(const QElapsedTimer& p_timer) {
  return p_timer.nsecsElapsed() / 1e6;
}

// The pages of |p_range| (all for an empty text) in a document of |p_count| pages.
QVector<int> pagesOf(const QString& p_range, int p_count) {
  QVector<int> pages;
  QVector<ZuPDFPageRange> ranges;
  QVector<ZuPDFPageRange::Run> runs;
  if (p_range.isEmpty() || !ZuPDFPageRange::parseList(p_range, ranges))
    ranges = {ZuPDFPageRange::parse(QStringLiteral("1-e"))};
  ZuPDFPageRange::expandList(ranges, p_count, runs);
  for (const ZuPDFPageRange::Run& run : runs) {
    const int step = run.first <= run.second ? 1 : -1;
    for (int page = run.first;; page += step) {
      pages.append(page);
      if (page == run.second)
        break;
    }
  }
  return pages;
}

// The engine alone: its plain start, its own file access, a white bitmap per page.
Figures engineFigures(const std::string& p_path, const QString& p_range, int* p_pageCount) {
  Figures f;
  QElapsedTimer timer;
  timer.start();
  FPDF_LIBRARY_CONFIG config{};
  config.version = 2;
  FPDF_InitLibraryWithConfig(&config);
  f.startMs = msSince(timer);
  timer.restart();
  // Opening includes the page count, which a viewer needs at once (ours reads it on open).
  FPDF_DOCUMENT doc = FPDF_LoadDocument(p_path.c_str(), nullptr);
  *p_pageCount = doc ? FPDF_GetPageCount(doc) : 0;
  f.openMs = msSince(timer);
  if (!doc)
    return f;
  testpdf::ReusedBitmap pixels;
  const auto renderPage = [doc, &pixels](int p_index) {
    FPDF_PAGE page = FPDF_LoadPage(doc, p_index);
    if (!page)
      return false;
    const int width = static_cast<int>(std::ceil(kScale * FPDF_GetPageWidthF(page)));
    const int height = static_cast<int>(std::ceil(kScale * FPDF_GetPageHeightF(page)));
    FPDF_BITMAP bitmap = pixels.get(width, height, false);
    FPDFBitmap_FillRect(bitmap, 0, 0, width, height, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT);
    FPDF_ClosePage(page);
    return true;
  };
  const QVector<int> pages = pagesOf(p_range, *p_pageCount);
  timer.restart();
  f.ok = !pages.isEmpty() && renderPage(pages.first());
  f.firstMs = msSince(timer);
  timer.restart();
  for (int page : pages)
    f.rendered += renderPage(page);
  f.rangeSeconds = timer.nsecsElapsed() / 1e9;
  pixels.clear();
  FPDF_CloseDocument(doc);
  FPDF_DestroyLibrary();
  return f;
}

// The program's way: the library with its JavaScript engine, the document with its page
// cache, pages rendered into images.
Figures ourFigures(const QString& p_path, const QString& p_range, int* p_pageCount) {
  Figures f;
  QElapsedTimer timer;
  timer.start();
  if (!ZuPDFLibrary::instance()->start())
    return f;
  f.startMs = msSince(timer);
  {
    timer.restart();
    ZuPDFDocument doc(p_path, QString());
    f.openMs = msSince(timer);
    if (doc.status() == ZuPDFDocument::Loaded) {
      *p_pageCount = doc.pageCount();
      const QVector<int> pages = pagesOf(p_range, doc.pageCount());
      timer.restart();
      f.ok = !pages.isEmpty() &&
             !doc.page(pages.first())->render(kScale, 0, nullptr, true, false, false).isNull();
      f.firstMs = msSince(timer);
      timer.restart();
      for (int page : pages) {
        // Let each page go after its render, as a view scrolling through does.
        doc.unloadPage(page);
        QSharedPointer<ZuPDFPage> held = doc.page(page);
        f.rendered += held && !held->render(kScale, 0, nullptr, true, false, false).isNull();
      }
      f.rangeSeconds = timer.nsecsElapsed() / 1e9;
    } else {
      std::fprintf(stderr, "open failed: %s\n",
                   qPrintable(ZuPDFDocument::statusText(doc.status())));
    }
  }
  ZuPDFLibrary::instance()->stop();
  return f;
}

// FNV-1a over the rows of |p_image|, continuing |p_hash|.
quint64 fingerprint(const QImage& p_image, quint64 p_hash) {
  const int rowBytes = p_image.width() * p_image.depth() / 8;
  for (int y = 0; y < p_image.height(); ++y) {
    const uchar* row = p_image.constScanLine(y);
    for (int x = 0; x < rowBytes; ++x)
      p_hash = (p_hash ^ row[x]) * 1099511628211ull;
  }
  return p_hash;
}

// Prints the fingerprints of the pages of |p_range| rendered at 150 dpi as render() and as
// renderInto() make them; false when the file doesn't open.
bool printFingerprints(const QString& p_path, const QString& p_range) {
  if (!ZuPDFLibrary::instance()->start())
    return false;
  bool ok = false;
  {
    ZuPDFDocument doc(p_path, QString());
    if (doc.status() == ZuPDFDocument::Loaded) {
      quint64 opaque = 1469598103934665603ull;
      quint64 alpha = opaque;
      QImage target;
      const QVector<int> pages = pagesOf(p_range, doc.pageCount());
      for (int page : pages) {
        QSharedPointer<ZuPDFPage> held = doc.page(page);
        if (!held)
          continue;
        opaque = fingerprint(held->render(kScale, 0, nullptr, true, false, false), opaque);
        if (held->renderInto(&target, kScale, 0, nullptr, true, false, false))
          alpha = fingerprint(target, alpha);
        doc.unloadPage(page);
      }
      std::printf("%d pages: opaque %016llx, with alpha %016llx\n", int(pages.size()),
                  static_cast<unsigned long long>(opaque), static_cast<unsigned long long>(alpha));
      ok = !pages.isEmpty();
    }
  }
  ZuPDFLibrary::instance()->stop();
  return ok;
}

void printRow(const char* p_name,
              double p_ours,
              double p_engine,
              double p_mutool,
              bool p_withMutool) {
  std::printf("%-28s %10.2f %10.2f", p_name, p_ours, p_engine);
  if (p_mutool > 0)
    std::printf(" %10.2f", p_mutool);
  else if (p_withMutool)
    std::printf(" %10s", "-");
  std::printf(" ms   %5.2fx", p_engine > 0 ? p_ours / p_engine : 0.0);
  if (p_mutool > 0)
    std::printf("   %5.2fx", p_ours / p_mutool);
  std::printf("\n");
}

// One side's figures on one line, as its child process prints them.
void printFigures(const Figures& p_figures, int p_pageCount) {
  std::printf("%.4f %.4f %.4f %.6f %d %d %d\n", p_figures.startMs, p_figures.openMs,
              p_figures.firstMs, p_figures.rangeSeconds, p_figures.rendered, p_figures.ok ? 1 : 0,
              p_pageCount);
}

// Runs one side in a child process; false when it failed.
bool runSide(const char* p_side,
             const QString& p_path,
             const QString& p_range,
             Figures* p_figures,
             int* p_pageCount) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QString::fromLatin1(p_side), p_path, p_range});
  child.waitForFinished(-1);
  const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split(' ');
  if (values.size() != 7 || values.at(5) != "1")
    return false;
  p_figures->startMs = values.at(0).toDouble();
  p_figures->openMs = values.at(1).toDouble();
  p_figures->firstMs = values.at(2).toDouble();
  p_figures->rangeSeconds = values.at(3).toDouble();
  p_figures->rendered = values.at(4).toInt();
  p_figures->ok = true;
  *p_pageCount = values.at(6).toInt();
  return true;
}

// The pages as mutool names them: 1-based runs such as "1-200,300".
QString mutoolPages(const QVector<int>& p_pages) {
  QStringList runs;
  for (int i = 0; i < p_pages.size();) {
    int j = i;
    while (j + 1 < p_pages.size() && p_pages.at(j + 1) == p_pages.at(j) + 1)
      ++j;
    runs << (i == j ? QString::number(p_pages.at(i) + 1)
                    : QStringLiteral("%1-%2").arg(p_pages.at(i) + 1).arg(p_pages.at(j) + 1));
    i = j + 1;
  }
  return runs.join(QLatin1Char(','));
}

// Milliseconds of one `mutool draw` over |p_pages|, rendered and not written; -1 when it
// failed.
double mutoolMs(const QString& p_mutool, const QString& p_path, const QString& p_pages) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer timer;
  timer.start();
  child.start(p_mutool, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                         QStringLiteral("150"), p_path, p_pages});
  child.waitForFinished(-1);
  const double ms = msSince(timer);
  return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 ? ms : -1;
}

double median(QVector<double> p_values) {
  std::sort(p_values.begin(), p_values.end());
  return p_values.isEmpty() ? 0 : p_values.at(p_values.size() / 2);
}

}  // namespace

int main(int argc, char** argv) {
  // One side, in a child: "--engine FILE RANGE" or "--ours FILE RANGE".
  if (argc == 4 && std::strcmp(argv[1], "--engine") == 0) {
    int pageCount = 0;
    const Figures f = engineFigures(argv[2], QString::fromLocal8Bit(argv[3]), &pageCount);
    printFigures(f, pageCount);
    return f.ok ? 0 : 1;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--ours") == 0) {
    int pageCount = 0;
    const Figures f =
        ourFigures(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), &pageCount);
    printFigures(f, pageCount);
    return f.ok ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "--hash") == 0)
    return printFingerprints(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0
                                                                                               : 1;
  const QStringList args = app.arguments().mid(1);

  testpdf::TempDir dir;
  QString path;
  QString range;
  if (args.value(0) == QLatin1String("--pages") || args.isEmpty()) {
    const int pages = args.size() > 1 ? args.at(1).toInt() : 2000;
    range = args.value(2, QStringLiteral("1-200"));
    path = modeltest::ToQ(dir.File("generated.pdf"));
    testpdf::WriteFile(path.toStdString(), modeltest::RichDocument(pages));
  } else {
    path = args.at(0);
    range = args.value(1);
  }
  {
    QFile warm(path);
    if (!warm.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "can't read %s\n", qPrintable(path));
      return 1;
    }
    while (!warm.read(1 << 20).isEmpty()) {
    }
  }

  const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
  constexpr int kRounds = 5;
  QVector<double> figures[3][5];
  int rendered[2] = {0, 0};
  int pageCount = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (int side = 0; side < 2; ++side) {
      Figures f;
      if (!runSide(side == 0 ? "--ours" : "--engine", path, range, &f, &pageCount)) {
        std::fprintf(stderr, "the %s run failed\n", side == 0 ? "program's" : "engine's");
        return 1;
      }
      figures[side][0].append(f.startMs);
      figures[side][1].append(f.openMs);
      figures[side][2].append(f.firstMs);
      figures[side][3].append(f.startMs + f.openMs + f.firstMs);
      figures[side][4].append(f.rangeSeconds * 1000 / qMax(1, f.rendered));
      rendered[side] = f.rendered;
    }
    if (!mutool.isEmpty()) {
      const QVector<int> pages = pagesOf(range, pageCount);
      const double first = mutoolMs(mutool, path, mutoolPages(pages.mid(0, 1)));
      const double all = mutoolMs(mutool, path, mutoolPages(pages));
      if (first > 0 && all > 0) {
        figures[2][3].append(first);
        figures[2][4].append(pages.size() > 1 ? (all - first) / (pages.size() - 1) : first);
      }
    }
  }
  std::printf(
      "%s: %d pages, %lld bytes; range \"%s\", %d pages rendered at 150 dpi; "
      "medians of %d rounds\n",
      qPrintable(path), pageCount, static_cast<long long>(QFile(path).size()),
      qPrintable(range.isEmpty() ? QStringLiteral("1-e") : range), rendered[0], kRounds);
  const bool withMutool = !figures[2][4].isEmpty();
  if (withMutool)
    std::printf("%-28s %10s %10s %10s      %-8s %s\n", "", "ours", "engine", "mutool", "/engine",
                "/mutool");
  else
    std::printf("%-28s %10s %10s      %s\n", "", "ours", "engine", "ratio");
  const char* const names[] = {"start", "open", "first page", "start + open + first page",
                               "range, per page"};
  for (int i = 0; i < 5; ++i)
    printRow(names[i], median(figures[0][i]), median(figures[1][i]), median(figures[2][i]),
             withMutool);
  if (!withMutool)
    std::printf("(mutool is not installed: no column of its own)\n");
  return rendered[0] == rendered[1] ? 0 : 1;
}
