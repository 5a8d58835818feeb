#include "pdf/doc/engine/zu_trailer_size.h"

#include <algorithm>

#include "core/fpdfapi/parser/cpdf_parser.h"

uint32_t ZuTrailerSize(const CPDF_Parser* parser,
                       bool incremental,
                       const std::map<uint32_t, FX_FILESIZE>& offsets) {
  uint32_t size = offsets.empty() ? 1 : offsets.rbegin()->first + 1;
  // The file's cross-reference data stays in force under the update's, with every number
  // it lists (its free ones too, up to its own /Size).
  if (incremental && parser)
    size = std::max(size, parser->GetLastObjNum() + 1);
  return size;
}
