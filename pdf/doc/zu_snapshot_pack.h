// The packed form of a content in content snapshots: payload, the content's length as an
// unsigned 32-bit little-endian integer, one flag byte (1: the payload is a zlib stream,
// 0: the content itself).

#ifndef PDF_DOC_ZU_SNAPSHOT_PACK_H_
#define PDF_DOC_ZU_SNAPSHOT_PACK_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

// Compressed at zlib's strongest level when that makes the payload shorter.
std::string ZuPackContent(const uint8_t* data, size_t size);
// The content; empty for a string shorter than 6 bytes or a payload that fails to inflate.
std::string ZuUnpackContent(const std::string& packed);

#endif  // PDF_DOC_ZU_SNAPSHOT_PACK_H_
