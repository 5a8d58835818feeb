// The engine side of a benchmark draws every page into one pixel buffer, grown to the largest
// page asked for, as the program's renderer reuses its images: the engine's figures then carry
// no allocation and page-fault cost per page that ours don't.

#pragma once

#include <cstdint>
#include <vector>

#include "fpdfview.h"

namespace testpdf {

class ReusedBitmap {
 public:
  ReusedBitmap() = default;
  ReusedBitmap(const ReusedBitmap&) = delete;
  ReusedBitmap& operator=(const ReusedBitmap&) = delete;
  ~ReusedBitmap() { release(); }

  // Lets the bitmap and the buffer go; call it before the library is destroyed.
  void clear() {
    release();
    std::vector<uint8_t>().swap(buffer_);
  }

  // A bitmap of the size over the shared buffer (BGRA with |alpha|, else BGRx); valid until
  // the next call. Null for an empty size.
  FPDF_BITMAP get(int width, int height, bool alpha) {
    release();
    if (width <= 0 || height <= 0)
      return nullptr;
    const size_t stride = size_t(width) * 4;
    if (stride * size_t(height) > buffer_.size())
      buffer_.resize(stride * size_t(height));
    bitmap_ = FPDFBitmap_CreateEx(width, height, alpha ? FPDFBitmap_BGRA : FPDFBitmap_BGRx,
                                  buffer_.data(), int(stride));
    return bitmap_;
  }

 private:
  void release() {
    if (bitmap_)
      FPDFBitmap_Destroy(bitmap_);  // the buffer stays
    bitmap_ = nullptr;
  }

  std::vector<uint8_t> buffer_;
  FPDF_BITMAP bitmap_ = nullptr;
};

}  // namespace testpdf
