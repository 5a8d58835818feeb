// Start-up benchmark (not a test): the time from starting PDFQuillmark2 with a document on its
// command line until its main window is shown, and until the document's first page is painted,
// beside the raw engine's own start, open and first-page render of the same file in a process
// of its own, and the CPU time each has spent by then (all threads). Medians of several runs.
//
//   bench_startup [runs] [pages]
//
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset); under xvfb-run it is the
// real X server.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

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
  QFile::setPermissions(p_root + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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

// The CPU time (user and system, all threads) a running process has used so far, in ms; -1
// when it can't be read.
double processCpuMs(qint64 p_pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(p_pid));
  if (!stat.open(QIODevice::ReadOnly))
    return -1;
  const QByteArray line = stat.readAll();
  // The fields after the command name, which is in parentheses and may hold blanks.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13)
    return -1;
  const double ticks = fields[11].toDouble() + fields[12].toDouble();  // utime, stime
  return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The CPU time of the children waited for so far, in ms.
double childrenCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Milliseconds until each marker appears in the program's log; -1 for one that never came.
// With p_cpuMs, the program's CPU time when the last marker appeared.
std::vector<double> programRun(const QString& p_file,
                               const QProcessEnvironment& p_env,
                               const QStringList& p_markers,
                               double* p_cpuMs = nullptr) {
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
    if (all && p_cpuMs)
      *p_cpuMs = processCpuMs(process.processId());
    if (all || process.state() == QProcess::NotRunning)
      break;
  }
  ::kill(pid_t(process.processId()), SIGTERM);
  process.waitForFinished(10000);
  return times;
}

// The raw engine's start, open and first page in a process of its own: the wall time, and
// with p_cpuMs its CPU time.
double engineRun(const QString& p_file, bool p_withV8, double* p_cpuMs = nullptr) {
  const double cpuBefore = childrenCpuMs();
  QProcess process;
  QElapsedTimer timer;
  timer.start();
  QStringList arguments = {p_file};
  if (p_withV8)
    arguments << "v8";
  process.start(QStringLiteral(ZU_ENGINE_BENCH), arguments);
  process.waitForFinished(30000);
  const double wall = timer.nsecsElapsed() / 1e6;
  if (p_cpuMs)
    *p_cpuMs = process.exitCode() == 0 ? childrenCpuMs() - cpuBefore : -1;
  return process.exitCode() == 0 ? wall : -1;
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

  std::vector<double> shown, painted, raw, rawV8, cpu, rawCpu, rawV8Cpu;
  programRun(file, env, {"first page painted"});  // first run: settings file and caches made
  for (int i = 0; i < runs; ++i) {
    double cpuMs = -1, rawCpuMs = -1, rawV8CpuMs = -1;
    const std::vector<double> times =
        programRun(file, env, {"main window shown", "first page painted"}, &cpuMs);
    shown.push_back(times[0]);
    painted.push_back(times[1]);
    cpu.push_back(cpuMs);
    raw.push_back(engineRun(file, false, &rawCpuMs));
    rawV8.push_back(engineRun(file, true, &rawV8CpuMs));
    rawCpu.push_back(rawCpuMs);
    rawV8Cpu.push_back(rawV8CpuMs);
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
    std::printf("first page painted / engine with V8: %.2fx (goal: under 1.5x)\n",
                median(painted) / rawV8Ms);
  // The CPU time spent before the first page: what a busy machine has to find for the start.
  const double cpuMs = median(cpu);
  const double rawCpuMs = median(rawCpu);
  const double rawV8CpuMs = median(rawV8Cpu);
  std::printf("PDFQuillmark2: CPU time until the first page is painted: %8.1f ms\n", cpuMs);
  std::printf("engine alone: CPU time of start, open, first page:      %8.1f ms\n", rawCpuMs);
  std::printf("engine with V8: CPU time of start, open, first page:    %8.1f ms\n", rawV8CpuMs);
  if (rawV8CpuMs > 0 && cpuMs > 0)
    std::printf("CPU to the first page / engine with V8: %.2fx\n", cpuMs / rawV8CpuMs);
  return 0;
}
