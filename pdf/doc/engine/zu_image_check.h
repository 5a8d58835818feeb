// Checks of image files before anything is decoded or allocated for their pixels: the
// format, the structure that tells a whole file from a damaged one, and the dimensions
// against the limit of the images we accept.

#ifndef PDF_DOC_ENGINE_ZU_IMAGE_CHECK_H_
#define PDF_DOC_ENGINE_ZU_IMAGE_CHECK_H_

#include <stddef.h>
#include <stdint.h>

#include <functional>

// Results; the values are those of the layer's FPDF_ZU_IMAGE_* codes.
enum ZuImageCheck : int {
  kZuImageOk = 0,
  kZuImageUnknownFormat = 1,
  kZuImageDamaged = 2,
  kZuImageTooLarge = 3,
};

enum class ZuImageFormat { kUnknown, kJpeg, kPng, kTiff };

// Largest side and largest pixel count of an image we accept.
constexpr uint32_t kZuMaxImageSide = 32768;
constexpr uint64_t kZuMaxImagePixels = uint64_t{1} << 27;

bool ZuImageSizeAllowed(uint64_t width, uint64_t height);

// The format from the first bytes (at least 8 are looked at when there are).
ZuImageFormat ZuSniffImageFormat(const uint8_t* data, size_t size);

// Reads |length| bytes at |offset| into |buffer|; false when it cannot.
using ZuImageReader = std::function<bool(uint64_t offset, uint8_t* buffer, size_t length)>;

// Walks a JPEG file's markers up to its scan, reads the frame size, and checks that the
// file ends with the end-of-image marker. |width| and |height| (when given) receive the
// frame size when it was found.
ZuImageCheck ZuCheckJpeg(const ZuImageReader& read, uint64_t size, int* width, int* height);

#endif  // PDF_DOC_ENGINE_ZU_IMAGE_CHECK_H_
