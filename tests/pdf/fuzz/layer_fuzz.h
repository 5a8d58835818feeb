// The PDF layer's entry points for outside bytes, each driven as one fuzzing step: the
// libFuzzer targets call them, and the seed test runs them over the seed corpus in every
// build.

#ifndef TESTS_PDF_FUZZ_LAYER_FUZZ_H_
#define TESTS_PDF_FUZZ_LAYER_FUZZ_H_

#include <stddef.h>
#include <stdint.h>

namespace layerfuzz {

// Starts V8 and the engine once for the process.
void StartEngine();

// A document from the bytes: load, page load and render of its first pages.
void FuzzDocumentLoad(const uint8_t* data, size_t size);
// The bytes as the content stream of a page with resources: parse, change, regenerate,
// save and reload.
void FuzzContent(const uint8_t* data, size_t size);
// A document from the bytes: its annotations listed, their appearances generated and
// regenerated (form fields in both UI styles and by the engine's widget writer), the page
// rendered with them.
void FuzzAnnotations(const uint8_t* data, size_t size);
// A document from the bytes: its pages imported into a new document, which is saved and
// reopened.
void FuzzImport(const uint8_t* data, size_t size);
// A document from the bytes: saved in full and incrementally, after a change, and the
// saves reopened.
void FuzzSave(const uint8_t* data, size_t size);

}  // namespace layerfuzz

#endif  // TESTS_PDF_FUZZ_LAYER_FUZZ_H_
