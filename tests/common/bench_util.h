// Helpers of the benchmark programs (bench_*.cpp, not run by ctest).

#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace benchutil {

// The middle one of the times (0 without any).
inline double median(std::vector<double> p_values) {
  std::sort(p_values.begin(), p_values.end());
  return p_values.empty() ? 0 : p_values[p_values.size() / 2];
}

// Draws off screen unless a platform is asked for.
inline void offscreenUnlessAsked() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Where setup installs the real manuals: R's refman.pdf (r-doc-pdf), octave's (octave-doc) and
// gnuplot's (gnuplot-doc). Empty when the package isn't there. Tests use only these.
inline QString installedManual(const QString& p_name) {
  QString installed;
  if (p_name == QLatin1String("refman.pdf"))
    installed = QStringLiteral("/usr/share/R/doc/manual/refman.pdf");
  else if (p_name == QLatin1String("octave.pdf"))
    installed = QStringLiteral("/usr/share/doc/octave/octave.pdf");
  else if (p_name == QLatin1String("gnuplot.pdf"))
    installed = QStringLiteral("/usr/share/doc/gnuplot/gnuplot.pdf");
  return !installed.isEmpty() && QFileInfo(installed).isFile() ? installed : QString();
}

// For the benchmarks: the installed manual, else the copy tools/bench/fetch-manuals.sh keeps in
// the cache (a machine where the packages can't be installed). Empty when neither is there.
inline QString manualPath(const QString& p_name) {
  const QString installed = installedManual(p_name);
  if (!installed.isEmpty())
    return installed;
  QString cache = qEnvironmentVariable("PDFQ_CACHE");
  if (cache.isEmpty()) {
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    cache = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : xdg) +
            QStringLiteral("/pdfquillmark2");
  }
  const QString cached = cache + QStringLiteral("/manuals/") + p_name;
  return QFileInfo(cached).isFile() ? cached : QString();
}

}  // namespace benchutil
