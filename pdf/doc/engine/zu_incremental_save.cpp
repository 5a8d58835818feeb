/*
 * Each live object is compared with the file by serialising it and a fresh parse of its number to
 * bytes, so an edit that was undone costs nothing. Numbers deleted from the file are then merged
 * in, and the result stays sorted throughout.
 */
#include "pdf/doc/engine/zu_incremental_save.h"

#include <algorithm>
#include <string>

#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_object.h"
#include "core/fpdfapi/parser/cpdf_parser.h"
#include "core/fxcrt/fx_stream.h"

namespace {

class StringArchive final : public IFX_ArchiveStream {
 public:
  bool WriteBlock(const void* data, size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
    return true;
  }
  FX_FILESIZE CurrentOffset() const override { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::string Written(const CPDF_Object* obj) {
  StringArchive archive;
  obj->WriteTo(&archive, nullptr);
  return archive.bytes();
}

bool InFile(CPDF_Parser* parser, uint32_t objnum) {
  return parser->IsValidObjectNumber(objnum) && !parser->IsObjectFree(objnum);
}

}  // namespace

std::vector<uint32_t> ZuCollectIncrementalObjNums(CPDF_Document* doc) {
  std::vector<uint32_t> result;
  CPDF_Parser* parser = doc->GetParser();
  for (const auto& pair : *doc) {
    const uint32_t objnum = pair.first;
    const CPDF_Object* obj = pair.second.Get();
    if (!obj || obj->GetObjNum() == CPDF_Object::kInvalidObjNum)
      continue;
    // With no parser, as for a new document, every valid live object is listed. One that fails to
    // parse again is listed too.
    if (parser && InFile(parser, objnum)) {
      RetainPtr<CPDF_Object> original = parser->ParseIndirectObject(objnum);
      if (original && Written(original.Get()) == Written(obj))
        continue;
    }
    result.push_back(objnum);  // the live map is ordered, so this stays ascending
  }
  if (parser && !parser->IsXRefStream()) {
    for (uint32_t objnum : doc->GetDeletedObjNums()) {
      // A deleted number that is live again was already judged above. Insertion keeps the order: 5
      // into {3, 9} gives {3, 5, 9}.
      if (InFile(parser, objnum) && !doc->GetIndirectObject(objnum))
        result.insert(std::lower_bound(result.begin(), result.end(), objnum), objnum);
    }
  }
  return result;
}
