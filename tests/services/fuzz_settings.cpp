// The settings file over outside bytes, as the program reads settings.json at start: the file
// read, every value brought into its bounds, and written again.

#include <stddef.h>
#include <stdint.h>

#include <cstdlib>

#include "services/zusettings.h"
#include "tests/common/fuzz_preamble.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzpreamble::startCore(argc, argv);
  fuzzpreamble::folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzpreamble::writeInput(QStringLiteral("settings.json"), data, size);
  if (path.isEmpty())
    abort();
  ZuSettings settings(path);
  if (settings.load()) {
    settings.normalize();
    settings.save();
  }
  return 0;
}
