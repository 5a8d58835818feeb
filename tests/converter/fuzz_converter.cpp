// The converter's readers of a PDF over outside bytes: the text of every page (to TXT) and the
// images every page holds (extracted as PNG files), as an export from the program runs them.

#include <stddef.h>
#include <stdint.h>

#include <QDir>

#include <cstdlib>

#include "converter/zupdfconverter.h"
#include "model/zupdflibrary.h"
#include "tests/common/fuzz_preamble.h"

namespace {

void clearFolder() {
  QDir dir(fuzzpreamble::folder().path());
  for (const QString& name : dir.entryList(QDir::Files))
    dir.remove(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzpreamble::startGui(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    abort();
  fuzzpreamble::folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clearFolder();
  const QString input = fuzzpreamble::writeInput(QStringLiteral("in.pdf"), data, size);
  if (input.isEmpty())
    return 0;
  ZuPDFConverter::Request request;
  request.inFormat = QStringLiteral("PDF");
  request.input = input;
  request.overwrite = true;
  QString error;
  request.outFormat = QStringLiteral("TXT");
  request.output = fuzzpreamble::folder().filePath(QStringLiteral("out.txt"));
  ZuPDFConverter::run(request, &error);
  request.outFormat = QStringLiteral("PNG");
  request.extractImages = true;
  request.output = fuzzpreamble::folder().filePath(QStringLiteral("out.png"));
  ZuPDFConverter::run(request, &error);
  return 0;
}
