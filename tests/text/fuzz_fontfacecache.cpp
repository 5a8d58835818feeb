// The font-face cache over outside bytes, as the font scan reads the file it left in the
// user's cache folder at the last run: the file read whole, and the bytes read as one face's
// record, as an entry of an unchanged font file is.

#include <stddef.h>
#include <stdint.h>

#include <QByteArray>

#include <cstdlib>

#include "tests/common/fuzz_preamble.h"
#include "text/zuftfontdbface.h"
#include "text/zuftfontfacecache.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzpreamble::startCore(argc, argv);
  fuzzpreamble::folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  const QString path = fuzzpreamble::writeInput(QStringLiteral("font-faces"), data, size);
  if (path.isEmpty())
    abort();
  ZuFTFontFaceCache cache(path);
  cache.load();
  ZuFTFileFontDBFace face(0, QStringLiteral("/nowhere/face.ttf"));
  if (face.readRecord(bytes))
    face.record();
  return 0;
}
