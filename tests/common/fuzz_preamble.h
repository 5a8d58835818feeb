#pragma once

// What the fuzz targets of the program's own readers share around the reader they drive: the
// Qt application the reader needs, started once with the fuzzer's command line; no Qt messages
// (a damaged input is the usual one, and its warning would be most of the run's work); and a
// folder of the target's own, where an input the reader takes as a file is written.

#include <stddef.h>
#include <stdint.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

namespace fuzzpreamble {

inline void silenceMessages() {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// For readers that need no screen.
inline void startCore(int* p_argc, char*** p_argv) {
  static QCoreApplication app(*p_argc, *p_argv);
  silenceMessages();
}

// For readers of the engine's documents, whose images and fonts need the GUI application:
// drawn off screen, since a fuzz run has no display.
inline void startGui(int* p_argc, char*** p_argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*p_argc, *p_argv);
  silenceMessages();
}

// Made at the first call, for the whole run.
inline QTemporaryDir& folder() {
  static auto* dir = new QTemporaryDir;
  return *dir;
}

// The input written whole to |p_name| in the folder, over what an earlier input left there;
// its path, or empty when the file could not be written.
inline QString writeInput(const QString& p_name, const uint8_t* p_data, size_t p_size) {
  const QString path = folder().filePath(p_name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return QString();
  file.write(reinterpret_cast<const char*>(p_data), qint64(p_size));
  return path;
}

}  // namespace fuzzpreamble
