// The texts file over outside bytes, as the program reads texts.json from its own folder and
// the user's data folder at start: each text taken by its key, later files over earlier ones.

#include <stddef.h>
#include <stdint.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include "shell/zuapplication.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  QHash<QString, QString> texts;
  ZuApplication::readTexts(bytes, &texts);
  ZuApplication::readTexts(bytes.left(bytes.size() / 2), &texts);
  for (auto it = texts.cbegin(); it != texts.cend(); ++it)
    (void)it.value().size();
  return 0;
}
