// The text-document stream reader over outside bytes: read plain and as compressed data, and
// what was read written and read again.

#include <stddef.h>
#include <stdint.h>

#include <QByteArray>

#include "text/zutextdocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  ZuTextDocument document;
  if (document.fromByteArray(bytes, false, 0)) {
    const QByteArray written = document.toByteArray(false);
    ZuTextDocument again;
    if (!again.fromByteArray(written, false, 0) || again.toByteArray(false) != written)
      __builtin_trap();
    const int end = document.endPosition();
    if (end > 0)
      (void)document.toByteArray(end / 3, end - 1, true);
  }
  ZuTextDocument compressed;
  compressed.fromByteArray(bytes, true, 0);
  return 0;
}
