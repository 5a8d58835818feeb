// The update news over outside bytes, as the updater downloads them into updateNews.xml: the
// news of a language read and put in order by version, and each compared with the running
// version, as the news window does.

#include <stddef.h>
#include <stdint.h>

#include <QCoreApplication>
#include <QString>

#include "services/zuupdateversion.h"
#include "shell/zuupdatenewshelper.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
  const std::optional<ZuUpdateVersion> running =
      ZuUpdateVersion::parse(ZuUpdateVersion::currentText());
  for (const char* tag : {"en", "de"}) {
    for (const auto& news : ZuUpdateNewsHelper::parseNews(xml, QString::fromLatin1(tag))) {
      if (running)
        ZuUpdateVersion::compare(news->version, *running);
      (void)(news->header + news->body);
    }
  }
  return 0;
}
