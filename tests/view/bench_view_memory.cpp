// Memory benchmark (not a test) of the running program: starts PDFQuillmark2 on a long
// document under a real X server, wheels through every page in the floating layout at two
// zooms (the complete page, then 100 %), down and back up each time, and prints the program's
// resident memory at the first page, after each pass, at its peak and at the end, beside the
// raw engine rendering the same pages at the same two zooms in a process of its own. Goal:
// the program's peak stays within 150 MB of its figure at the first page.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" bench_view_memory [PDF]
//
// The default document is R's reference manual as tools/bench/fetch-manuals.sh caches it.
// Input comes through xdotool: the wheel at the middle of the screen, where the document view
// is, and the zoom-in key (Ctrl++) three times to go from the complete page (65.77 % on that
// screen) to 100 %.

#include "tests/common/bench_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

QProcessEnvironment isolated(const QString& p_root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* sub : {"home", "data", "config", "cache", "tmp", "runtime"})
    QDir(p_root).mkpath(QString::fromLatin1(sub));
  QFile::setPermissions(p_root + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  env.insert("HOME", p_root + "/home");
  env.insert("XDG_DATA_HOME", p_root + "/data");
  env.insert("XDG_CONFIG_HOME", p_root + "/config");
  env.insert("XDG_CACHE_HOME", p_root + "/cache");
  env.insert("XDG_RUNTIME_DIR", p_root + "/runtime");
  env.insert("TMPDIR", p_root + "/tmp");
  env.insert("QT_LOGGING_RULES", "zu.startup.info=true");
  env.insert("QT_QPA_PLATFORM", "xcb");
  return env;
}

// The floating layout with the complete page, nothing restored from an earlier run.
bool writeSettings(const QString& p_root) {
  const QString folder = p_root + "/data/ZuSoftware/PDFQuillmark2";
  QDir().mkpath(folder);
  QFile file(folder + "/settings.json");
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(
      "{\"view/default_view_mode\": 1, \"view/default_zoom\": 1,"
      " \"view/restore_view_where_we_left_off\": false}\n");
  return true;
}

long statusKb(qint64 p_pid, const char* p_key) {
  QFile file(QStringLiteral("/proc/%1/status").arg(p_pid));
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (const QByteArray& line : lines) {
    if (line.startsWith(p_key))
      return line.mid(int(qstrlen(p_key))).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

bool xdotool(const QStringList& p_arguments) {
  return QProcess::execute(QStringLiteral("xdotool"), p_arguments) == 0;
}

// |p_notches| wheel notches, down (button 5) or up (button 4), in chunks.
void wheel(bool p_down, int p_notches) {
  const QString button = p_down ? QStringLiteral("5") : QStringLiteral("4");
  while (p_notches > 0) {
    const int n = std::min(p_notches, 2000);
    xdotool({"click", "--repeat", QString::number(n), "--delay", "1", button});
    p_notches -= n;
  }
}

double mb(long p_kb) {
  return p_kb / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1])
                               : benchutil::manualPath(QStringLiteral("refman.pdf"));
  if (!QFileInfo::exists(pdf)) {
    std::fprintf(stderr, "%s: not there (tools/bench/fetch-manuals.sh fetches it)\n",
                 qPrintable(pdf));
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "needs an X server: run under xvfb-run\n");
    return 2;
  }
  // The complete page on a 1280 x 900 screen, then 100 %.
  const double zooms[] = {0.6577, 1.0};

  // The raw engine, same pages and zooms.
  QProcess raw;
  raw.start(QStringLiteral(ZU_ENGINE_BENCH),
            {pdf, QString::number(zooms[0]), QString::number(zooms[1])});
  raw.waitForFinished(-1);
  const QString rawOut = QString::fromUtf8(raw.readAllStandardOutput());
  long rawFirst = -1, rawPeak = -1, rawFinal = -1;
  int pages = 0;
  double heightPt = 0;
  std::sscanf(rawOut.toUtf8().constData(), "first %ld peak %ld final %ld\npages %d height %lf",
              &rawFirst, &rawPeak, &rawFinal, &pages, &heightPt);
  if (pages <= 0) {
    std::fprintf(stderr, "the engine could not read %s\n", qPrintable(pdf));
    return 1;
  }

  QTemporaryDir dir;
  const QString root = dir.filePath("user");
  const QProcessEnvironment env = isolated(root);
  if (!writeSettings(root))
    return 1;
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(ZU_PROGRAM), {pdf});
  QElapsedTimer clock;
  clock.start();
  QString log;
  while (!log.contains("first page painted") && clock.elapsed() < 60000 &&
         program.state() != QProcess::NotRunning) {
    program.waitForReadyRead(20);
    log += QString::fromUtf8(program.readAll());
  }
  if (!log.contains("first page painted")) {
    std::fprintf(stderr, "the program painted no page:\n%s\n", qPrintable(log));
    return 1;
  }
  const qint64 pid = program.processId();
  QThread::msleep(1500);
  program.readAll();
  const long first = statusKb(pid, "VmRSS:");

  // Peak, sampled (VmHWM also counts the start).
  std::atomic<bool> sampling{true};
  std::atomic<long> peak{first};
  std::thread sampler([&] {
    while (sampling) {
      const long now = statusKb(pid, "VmRSS:");
      if (now > peak)
        peak = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });

  xdotool({"mousemove", "640", "450"});
  // The keys go to the program's window.
  QProcess search;
  search.start(QStringLiteral("xdotool"),
               {"search", "--onlyvisible", "--pid", QString::number(pid)});
  search.waitForFinished(10000);
  const QString window =
      QString::fromUtf8(search.readAllStandardOutput()).split('\n').value(0).trimmed();
  if (!window.isEmpty())
    xdotool({"windowfocus", "--sync", window});
  const double ppp = 96.0 / 72.0;
  std::printf(
      "document: %s, %d pages; platform xcb; complete page (%.2f%% on 1280 x 900), then 100%%\n",
      qPrintable(QFileInfo(pdf).fileName()), pages, zooms[0] * 100);
  std::printf("%-44s %10s %10s\n", "", "program", "engine");
  std::printf("%-44s %7.1f MB %7.1f MB\n", "resident at the first page", mb(first), mb(rawFirst));
  QElapsedTimer passClock;
  for (int z = 0; z < 2; ++z) {
    // Enough for the whole document at 100 %: more notches at the end do nothing.
    const int notches = int(std::ceil((heightPt * ppp + 10.0 * pages) / 75.0)) + 50;
    for (bool down : {true, false}) {
      passClock.start();
      wheel(down, notches);
      QThread::msleep(2000);
      program.readAll();
      const long now = statusKb(pid, "VmRSS:");
      const QString what = QStringLiteral("after wheeling %1, %2 (%3 s)")
                               .arg(down ? "down" : "up")
                               .arg(z == 0 ? "complete page" : "100 %")
                               .arg(passClock.elapsed() / 1000.0, 0, 'f', 0);
      std::printf("%-44s %7.1f MB\n", qPrintable(what), mb(now));
      std::fflush(stdout);
    }
    if (z == 0)  // 65.77 % -> 66.7 % -> 75 % -> 100 %
      xdotool({"key", "--delay", "300", "ctrl+plus", "ctrl+plus", "ctrl+plus"});
  }
  sampling = false;
  sampler.join();
  const long final = statusKb(pid, "VmRSS:");
  std::printf("%-44s %7.1f MB %7.1f MB\n", "peak", mb(peak), mb(rawPeak));
  std::printf("%-44s %7.1f MB %7.1f MB\n", "final", mb(final), mb(rawFinal));
  std::printf("peak over the first page: %+.1f MB (goal: at most +150 MB); engine %+.1f MB\n",
              mb(peak - first), mb(rawPeak - rawFirst));
  ::kill(pid_t(pid), SIGTERM);
  program.waitForFinished(20000);
  return 0;
}
