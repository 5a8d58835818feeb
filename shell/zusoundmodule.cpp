#include "shell/zusoundmodule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace ZuSoundModule {

QString modulePath() {
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/../" ZU_LIBDIR_NAME "/pdfquillmark2/libzu_sound.so");
}

bool play(const QString& p_url) {
  // Looked up once: a module that isn't there stays silent without asking again.
  static const PlayFunction function = [] {
    QLibrary module(modulePath());
    return module.load() ? reinterpret_cast<PlayFunction>(module.resolve(kPlayFunctionName))
                         : nullptr;
  }();
  return function && function(p_url.toUtf8().constData());
}

}  // namespace ZuSoundModule
