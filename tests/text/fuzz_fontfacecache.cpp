// The font-face cache over outside bytes, as the font scan reads the file it left in the
// user's cache folder at the last run: the file read whole, and the bytes read as one face's
// record, as an entry of an unchanged font file is.

#include <stddef.h>
#include <stdint.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "text/zuftfontdbface.h"
#include "text/zuftfontfacecache.h"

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
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  const QString path = g_dir->filePath(QStringLiteral("font-faces"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      abort();
    file.write(bytes);
  }
  ZuFTFontFaceCache cache(path);
  cache.load();
  ZuFTFileFontDBFace face(0, QStringLiteral("/nowhere/face.ttf"));
  if (face.readRecord(bytes))
    face.record();
  return 0;
}
