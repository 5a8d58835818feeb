// The image file check over outside bytes, as every image the program decodes passes it first
// (watermarks, stamps and signs, new documents from images, replace, paste): the header read,
// and where it lets the image through, the decoder; a decoded image is never larger than the
// check allows.

#include <stddef.h>
#include <stdint.h>

#include <QByteArray>
#include <QImage>

#include "model/zuimagefileprobe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  const ZuImageFileProbe probe = ZuImageFileProbe::probeBytes(bytes);
  if (!probe.ok)
    return 0;
  if (!ZuImageFileProbe::sizeAllowed(probe.size))
    __builtin_trap();
  QImage image;
  if (image.loadFromData(bytes) && !ZuImageFileProbe::sizeAllowed(image.size()))
    __builtin_trap();
  return 0;
}
