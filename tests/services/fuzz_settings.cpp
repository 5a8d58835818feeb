// The settings file over outside bytes, as the program reads settings.json at start: the file
// read, every value brought into its bounds, and written again.

#include <stddef.h>
#include <stdint.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "services/zusettings.h"

namespace {

QTemporaryDir* g_dir = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  g_dir = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = g_dir->filePath(QStringLiteral("settings.json"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  ZuSettings settings(path);
  if (settings.load()) {
    settings.normalize();
    settings.save();
  }
  return 0;
}
