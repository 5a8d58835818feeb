#include "pdf/doc/engine/zu_attachment_streams.h"

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_parser.h"
#include "core/fpdfapi/parser/cpdf_stream.h"

namespace {

// The attachment stream whose object a save is writing on this thread; null otherwise.
thread_local const CPDF_Stream* g_stored_attachment = nullptr;

}  // namespace

bool ZuHasOwnAttachmentFilter(const CPDF_Document* doc) {
  const CPDF_Parser* parser = doc ? doc->GetParser() : nullptr;
  const CPDF_Dictionary* encrypt = parser ? parser->GetEncryptDict() : nullptr;
  if (!encrypt || !encrypt->KeyExist("EFF"))
    return false;
  const ByteString streams = encrypt->KeyExist("StmF") ? encrypt->GetNameFor("StmF") : "Identity";
  return encrypt->GetNameFor("EFF") != streams;
}

ZuAttachmentWriteScope::ZuAttachmentWriteScope(const CPDF_Document* doc, const CPDF_Object* obj)
    : previous_(g_stored_attachment) {
  const CPDF_Stream* stream = obj ? obj->AsStream() : nullptr;
  const bool attachment =
      stream && stream->GetDict() && stream->GetDict()->GetNameFor("Type") == "EmbeddedFile";
  g_stored_attachment = attachment && ZuHasOwnAttachmentFilter(doc) ? stream : nullptr;
}

ZuAttachmentWriteScope::~ZuAttachmentWriteScope() {
  g_stored_attachment = previous_;
}

bool ZuWritesStreamAsStored(const CPDF_Stream* stream) {
  return stream && stream == g_stored_attachment;
}
