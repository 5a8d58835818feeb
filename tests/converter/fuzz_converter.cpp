// The converter's readers of a PDF over outside bytes: the text of every page (to TXT) and the
// images every page holds (extracted as PNG files), as an export from the program runs them.

#include <stddef.h>
#include <stdint.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "converter/zupdfconverter.h"
#include "model/zupdflibrary.h"

namespace {

QTemporaryDir* g_dir = nullptr;

void clearFolder() {
  QDir dir(g_dir->path());
  for (const QString& name : dir.entryList(QDir::Files))
    dir.remove(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  if (!ZuPDFLibrary::instance()->start())
    abort();
  g_dir = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clearFolder();
  const QString input = g_dir->filePath(QStringLiteral("in.pdf"));
  {
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
      return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  ZuPDFConverter::Request request;
  request.inFormat = QStringLiteral("PDF");
  request.input = input;
  request.overwrite = true;
  QString error;
  request.outFormat = QStringLiteral("TXT");
  request.output = g_dir->filePath(QStringLiteral("out.txt"));
  ZuPDFConverter::run(request, &error);
  request.outFormat = QStringLiteral("PNG");
  request.extractImages = true;
  request.output = g_dir->filePath(QStringLiteral("out.png"));
  ZuPDFConverter::run(request, &error);
  return 0;
}
