// One libFuzzer target of the PDF layer; PDFQ_FUZZ_ENTRY names the entry point it drives.

#include <stddef.h>
#include <stdint.h>

#include "tests/pdf/fuzz/layer_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  layerfuzz::StartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  layerfuzz::PDFQ_FUZZ_ENTRY(data, size);
  return 0;
}
