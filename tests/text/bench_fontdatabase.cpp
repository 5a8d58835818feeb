// Faces per second of the font database's scan and the time until the first window shows,
// with 2,000 and more faces installed, beside the bare fc-list on the same fonts.
//   bench_fontdatabase [copies]   (default 20 copies of every installed font file)
// The faces are links to the installed font files in ~/.fonts of a fresh home, so that both
// fontconfig and the database see them; nothing outside that home is touched.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include <unistd.h>

#include "model/zupdflibrary.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontfacecache.h"
#include "text/zuftlibrary.h"

namespace {

QTextStream& out() {
  static QTextStream s_out(stdout);
  return s_out;
}

// Runs fc-list and returns its wall time in milliseconds and the number of faces it listed.
QPair<qint64, int> runFcList() {
  QElapsedTimer timer;
  timer.start();
  QProcess process;
  process.start(QStringLiteral("fc-list"),
                {QStringLiteral("--format"), QStringLiteral("%{file}:%{index}\\n")});
  process.waitForFinished(600000);
  const qint64 ms = timer.elapsed();
  return {ms, process.readAllStandardOutput().count('\n')};
}

// From the start of the font library to the first shown window.
qint64 timeToFirstWindow(bool p_scanNow, int* p_faces) {
  QElapsedTimer timer;
  timer.start();
  ZuFTLibrary::instance()->init(nullptr, p_scanNow);
  QWidget window;
  window.resize(400, 300);
  window.show();
  QCoreApplication::processEvents();
  const qint64 shown = timer.elapsed();
  ZuFTLibrary::instance()->waitForFontDatabase();
  *p_faces = ZuFTLibrary::instance()->database()->fileFaces().size();
  ZuFTLibrary::instance()->deinit();
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  const int copies = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  QTemporaryDir home;
  const QString fonts = home.path() + QStringLiteral("/.fonts");
  QDir().mkpath(fonts);
  setenv("HOME", qPrintable(home.path()), 1);
  setenv("XDG_CACHE_HOME", qPrintable(home.path() + QStringLiteral("/.cache")), 1);
  setenv("XDG_DATA_HOME", qPrintable(home.path() + QStringLiteral("/data")), 1);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QStringList installed;
  QDirIterator it(QStringLiteral("/usr/share/fonts"),
                  {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc"),
                   QStringLiteral("*.pfb")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    installed.append(it.next());
  int links = 0;
  for (int copy = 0; copy < copies; ++copy) {
    for (const QString& file : installed) {
      const QString link =
          QStringLiteral("%1/c%2-%3").arg(fonts).arg(copy).arg(QFileInfo(file).fileName());
      if (symlink(qPrintable(file), qPrintable(link)) == 0)
        ++links;
    }
  }

  QApplication app(argc, argv);
  ZuPDFLibrary::instance()->start();

  const QPair<qint64, int> fcCold = runFcList();
  const QPair<qint64, int> fcWarm = runFcList();

  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  QElapsedTimer timer;
  timer.start();
  const QList<ZuFTFontDBFace*> faces = ZuFTFontDatabase::scanDirectories(
      library, ZuFTFontDatabase::fontDirectories(), nullptr, nullptr);
  const qint64 scanMs = std::max<qint64>(1, timer.elapsed());
  const int faceCount = faces.size();
  qDeleteAll(faces);
  // The scan as the program's start makes it: the first time it fills the cache, from then on
  // it reads only the files that changed (here none).
  QTemporaryDir cacheDir;
  const QString cacheFile = cacheDir.filePath(QStringLiteral("font-faces"));
  qint64 cachedMs[2] = {0, 0};
  for (qint64& ms : cachedMs) {
    ZuFTFontFaceCache cache(cacheFile);
    timer.restart();
    cache.load();
    qDeleteAll(ZuFTFontDatabase::scanDirectories(library, ZuFTFontDatabase::fontDirectories(),
                                                 nullptr, nullptr, &cache));
    cache.save();
    ms = timer.elapsed();
  }
  FT_Done_FreeType(library);

  int asyncFaces = 0;
  int syncFaces = 0;
  const qint64 asyncShown = timeToFirstWindow(false, &asyncFaces);
  const qint64 syncShown = timeToFirstWindow(true, &syncFaces);

  out() << "font files linked: " << links << " (" << installed.size() << " installed x " << copies
        << ")\n";
  out() << "fc-list, first run (builds its cache): " << fcCold.first << " ms, " << fcCold.second
        << " faces\n";
  out() << "fc-list, cached: " << fcWarm.first << " ms, " << fcWarm.second << " faces\n";
  out() << "database scan: " << faceCount << " faces in " << scanMs
        << " ms = " << qRound64(faceCount * 1000.0 / scanMs)
        << " faces/s (every file read whole for its digest)\n";
  out() << "database scan filling its cache: " << cachedMs[0]
        << " ms; with the cache of the last run: " << cachedMs[1] << " ms\n";
  out() << "first window shown, scan on the worker thread: " << asyncShown << " ms (" << asyncFaces
        << " faces later)\n";
  out() << "first window shown, scan before it: " << syncShown << " ms (" << syncFaces
        << " faces)\n";
  out().flush();
  ZuPDFLibrary::instance()->stop();
  return 0;
}
