// The file of reading positions over outside bytes, as the program reads it at start: the
// input is the file; what was read is written back and read again, and the second read must
// find every entry the first one kept.

#include <stddef.h>
#include <stdint.h>

#include <QFile>
#include <QString>

#include <cstdlib>

#include "tests/common/fuzz_preamble.h"
#include "view/zupdfviewstatestore.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzpreamble::startCore(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzpreamble::writeInput(QStringLiteral("CWYLO.db"), data, size);
  if (path.isEmpty())
    return 0;
  // A damaged file is set aside beside it; the next input starts without it.
  QFile::remove(path + QStringLiteral(".damaged"));
  ZuPDFViewStateStore store;
  if (loadViewDatabase(store, path) == ZuViewDatabaseLoadResult::NoFile)
    return 0;
  const QString again = fuzzpreamble::folder().filePath(QStringLiteral("again.db"));
  if (!saveViewDatabase(store, again))
    return 0;
  ZuPDFViewStateStore reread;
  if (loadViewDatabase(reread, again) != ZuViewDatabaseLoadResult::Complete ||
      reread.count() != store.count())
    abort();
  return 0;
}
