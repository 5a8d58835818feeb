// Start-up benchmark (not a test): the time from starting PDFQuillmark2 with a document on its
// command line until its main window is shown, and until the document's first page is painted,
// beside the raw engine's own start, open and first-page render of the same file in a process
// of its own. Medians of several runs.
//
//   bench_startup [runs] [pages]
//
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset); under xvfb-run it is the
// real X server.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include "tests/common/bench_util.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using benchutil::median;

QProcessEnvironment isolated(const QString& p_root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* sub : {"home", "data", "config", "cache", "tmp", "runtime"})
    QDir(p_root).mkpath(QString::fromLatin1(sub));
  QFile::setPermissions(p_root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
  env.insert("HOME", p_root + "/home");
  env.insert("XDG_DATA_HOME", p_root + "/data");
  env.insert("XDG_CONFIG_HOME", p_root + "/config");
  env.insert("XDG_CACHE_HOME", p_root + "/cache");
  env.insert("XDG_RUNTIME_DIR", p_root + "/runtime");
  env.insert("TMPDIR", p_root + "/tmp");
  env.insert("QT_LOGGING_RULES", "zu.startup.info=true");
  if (!env.contains("QT_QPA_PLATFORM"))
    env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

// Milliseconds until each marker appears in the program's log; -1 for one that never came.
std::vector<double> programRun(const QString& p_file, const QProcessEnvironment& p_env,
                               const QStringList& p_markers) {
  QProcess process;
  process.setProcessEnvironment(p_env);
  process.setProcessChannelMode(QProcess::MergedChannels);
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral(ZU_PROGRAM), {p_file});
  std::vector<double> times(p_markers.size(), -1);
  QString log;
  while (timer.elapsed() < 30000) {
    process.waitForReadyRead(5);
    log += QString::fromUtf8(process.readAll());
    bool all = true;
    for (int i = 0; i < p_markers.size(); ++i) {
      if (times[i] < 0 && log.contains(p_markers[i]))
        times[i] = timer.nsecsElapsed() / 1e6;
      all = all && times[i] >= 0;
    }
    if (all || process.state() == QProcess::NotRunning)
      break;
  }
  ::kill(pid_t(process.processId()), SIGTERM);
  process.waitForFinished(10000);
  return times;
}

double engineRun(const QString& p_file, bool p_withV8) {
  QProcess process;
  QElapsedTimer timer;
  timer.start();
  QStringList arguments = {p_file};
  if (p_withV8)
    arguments << "v8";
  process.start(QStringLiteral(ZU_ENGINE_BENCH), arguments);
  process.waitForFinished(30000);
  return process.exitCode() == 0 ? timer.nsecsElapsed() / 1e6 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  QTemporaryDir dir;
  const QString file = dir.filePath("bench.pdf");
  testpdf::WriteFile(file.toStdString(), modeltest::RichDocument(pages));
  const QProcessEnvironment env = isolated(dir.filePath("user"));

  std::vector<double> shown, painted, raw, rawV8;
  programRun(file, env, {"first page painted"});  // first run: settings file and caches made
  for (int i = 0; i < runs; ++i) {
    const std::vector<double> times = programRun(file, env, {"main window shown", "first page painted"});
    shown.push_back(times[0]);
    painted.push_back(times[1]);
    raw.push_back(engineRun(file, false));
    rawV8.push_back(engineRun(file, true));
  }
  const double rawMs = median(raw);
  const double rawV8Ms = median(rawV8);
  std::printf("document: %d pages, %lld bytes; %d runs, medians; platform %s\n", pages,
              static_cast<long long>(QFileInfo(file).size()), runs,
              qPrintable(env.value("QT_QPA_PLATFORM")));
  std::printf("PDFQuillmark2: start until the main window is shown:  %8.1f ms\n", median(shown));
  std::printf("PDFQuillmark2: start until the first page is painted: %8.1f ms\n", median(painted));
  std::printf("engine alone: start, open, first page:                %8.1f ms\n", rawMs);
  std::printf("engine with V8: start, open, first page:              %8.1f ms\n", rawV8Ms);
  if (rawV8Ms > 0)
    std::printf("first page painted / engine with V8: %.2fx (goal: under 1.5x)\n", median(painted) / rawV8Ms);
  return 0;
}
