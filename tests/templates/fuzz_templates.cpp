// The stamp, sign and watermark template files over outside bytes, read as the program reads
// them at start: the first byte chooses the kind of file, the rest is the file. Each manager
// reads its file (a damaged one is set aside); what it kept is then used as the lists and the
// editors use it: a stamp drawn, a sign written and read again, a watermark made into its text
// document and laid out.

#include <stddef.h>
#include <stdint.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "model/zupdflibrary.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zupdfwatermarktemplate.h"
#include "text/zuftlibrary.h"

namespace {

QTemporaryDir* g_dir = nullptr;

QString freshFile(const uint8_t* p_data, size_t p_size) {
  QDir dir(g_dir->path());
  for (const QString& name : dir.entryList(QDir::Files))
    dir.remove(name);
  const QString path = dir.filePath(QStringLiteral("user.tmpl"));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(reinterpret_cast<const char*>(p_data), qint64(p_size));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  static QApplication app(*argc, *argv);
  // A damaged file is the usual input here: its warning would be most of the run's work.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  if (!ZuPDFLibrary::instance()->start() || !ZuFTLibrary::instance()->init(nullptr, true))
    abort();
  ZuFTLibrary::instance()->waitForFontDatabase();
  g_dir = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const QString path = freshFile(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      ZuPDFStampTemplateManager stamps(path);
      for (const ZuPDFStampTemplate& stamp : stamps.templates())
        if (stamp.kind() == 1)
          stamp.toImage(0.5, Qt::white, 0.8);
      break;
    }
    case 1: {
      ZuPDFSignTemplateManager signs(path);
      for (const ZuPDFSignTemplate* sign : signs.templates())
        std::unique_ptr<ZuPDFSignTemplate>(ZuPDFSignTemplate::fromByteArray(sign->toByteArray()));
      break;
    }
    default: {
      ZuPDFWatermarkTemplateManager watermarks(path);
      for (const ZuPDFWatermarkTemplateManager::Template& entry : watermarks.templates())
        if (entry.kind == 1)
          delete watermarks.createWatermarkDocument(entry.name);
      break;
    }
  }
  return 0;
}
