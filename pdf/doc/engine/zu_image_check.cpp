// Image file checks before decoding.

#include "pdf/doc/engine/zu_image_check.h"

#include <string.h>

#include <algorithm>
#include <vector>

bool ZuImageSizeAllowed(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kZuMaxImageSide && height <= kZuMaxImageSide &&
         width * height <= kZuMaxImagePixels;
}

ZuImageFormat ZuSniffImageFormat(const uint8_t* data, size_t size) {
  if (!data)
    return ZuImageFormat::kUnknown;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && memcmp(data, kPng, 8) == 0)
    return ZuImageFormat::kPng;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return ZuImageFormat::kJpeg;
  if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                    (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42) ||
                    (data[0] == 'I' && data[1] == 'I' && data[2] == 43 && data[3] == 0) ||
                    (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 43))) {
    return ZuImageFormat::kTiff;
  }
  return ZuImageFormat::kUnknown;
}

namespace {

bool IsStartOfFrame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// How far back from the end of the file the end-of-image marker is looked for (some
// writers pad the file after it).
constexpr uint64_t kTailWindow = 1024;

}  // namespace

ZuImageCheck ZuCheckJpeg(const ZuImageReader& read, uint64_t size, int* width, int* height) {
  uint8_t head[4];
  if (size < 4 || !read(0, head, 3) || head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF)
    return size < 4 ? kZuImageDamaged : kZuImageUnknownFormat;
  uint64_t pos = 2;
  bool have_frame = false;
  uint32_t w = 0;
  uint32_t h = 0;
  for (;;) {
    uint8_t marker[2];
    if (pos + 2 > size || !read(pos, marker, 2) || marker[0] != 0xFF)
      return kZuImageDamaged;
    if (marker[1] == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    pos += 2;
    if (marker[1] == 0xD8 || marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD7))
      continue;  // markers without a length
    if (marker[1] == 0xD9)
      return kZuImageDamaged;  // end of image before any scan
    uint8_t len_bytes[2];
    if (pos + 2 > size || !read(pos, len_bytes, 2))
      return kZuImageDamaged;
    const uint32_t length = (len_bytes[0] << 8) | len_bytes[1];
    if (length < 2 || pos + length > size)
      return kZuImageDamaged;
    if (IsStartOfFrame(marker[1])) {
      uint8_t frame[5];
      if (length < 7 || !read(pos + 2, frame, 5))
        return kZuImageDamaged;
      h = (frame[1] << 8) | frame[2];
      w = (frame[3] << 8) | frame[4];
      have_frame = true;
      if (width)
        *width = static_cast<int>(w);
      if (height)
        *height = static_cast<int>(h);
      if (!ZuImageSizeAllowed(w, h))
        return h == 0 || w == 0 ? kZuImageDamaged : kZuImageTooLarge;
    }
    pos += length;
    if (marker[1] == 0xDA)  // start of scan: the entropy-coded data follows
      break;
  }
  if (!have_frame)
    return kZuImageDamaged;
  // Entropy-coded data cannot hold FF D9 (an FF there is followed by 00 or a restart
  // marker), so a file cut short shows by a missing end marker at its end.
  const uint64_t tail_start = std::max(pos, size > kTailWindow ? size - kTailWindow : 0);
  std::vector<uint8_t> tail(static_cast<size_t>(size - tail_start));
  if (tail.size() < 2 || !read(tail_start, tail.data(), tail.size()))
    return kZuImageDamaged;
  for (size_t i = tail.size() - 1; i > 0; --i) {
    if (tail[i - 1] == 0xFF && tail[i] == 0xD9)
      return kZuImageOk;
  }
  return kZuImageDamaged;
}
