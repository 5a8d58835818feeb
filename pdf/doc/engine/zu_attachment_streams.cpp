#include "pdf/doc/engine/zu_attachment_streams.h"

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_parser.h"
#include "core/fpdfapi/parser/cpdf_stream.h"

namespace {

// The stream whose object a save is writing on this thread when its data is written as
// stored; null otherwise. |g_kept_encryption|: it is held as stored, not encrypted anew.
thread_local const CPDF_Stream* g_stored_stream = nullptr;
thread_local bool g_kept_encryption = false;

// The encryption of the file whose object is being decrypted on this thread.
thread_local const CPDF_Dictionary* g_read_encryption = nullptr;

bool IsAttachment(const CPDF_Stream* stream) {
  return stream && stream->GetDict() && stream->GetDict()->GetNameFor("Type") == "EmbeddedFile";
}

// What the crypt filter |name| of |encrypt| does: its method and key length ("None" for the
// identity filter and for one that is not listed).
struct CryptMethod {
  ByteString method;
  int length = 0;
  bool operator==(const CryptMethod& other) const {
    return method == other.method && length == other.length;
  }
};

CryptMethod MethodOf(const CPDF_Dictionary* encrypt, const ByteString& name) {
  CryptMethod result{"None", 0};
  if (name == "Identity")
    return result;
  const CPDF_Dictionary* filters = encrypt->GetDictFor("CF");
  const CPDF_Dictionary* filter = filters ? filters->GetDictFor(name) : nullptr;
  if (!filter)
    return result;
  if (filter->KeyExist("CFM"))
    result.method = filter->GetNameFor("CFM");
  result.length = filter->GetIntegerFor("Length");
  return result;
}

// The stream's first filter, when it has any.
ByteString FirstFilter(const CPDF_Dictionary* dict) {
  const CPDF_Object* filter = dict->GetDirectObjectFor("Filter");
  if (const CPDF_Array* filters = filter ? filter->AsArray() : nullptr)
    return filters->IsEmpty() ? ByteString() : filters->GetStringAt(0);
  return filter && filter->IsName() ? filter->GetString() : ByteString();
}

}  // namespace

bool ZuHasOwnAttachmentFilter(const CPDF_Document* doc) {
  const CPDF_Parser* parser = doc ? doc->GetParser() : nullptr;
  const CPDF_Dictionary* encrypt = parser ? parser->GetEncryptDict() : nullptr;
  if (!encrypt || !encrypt->KeyExist("EFF"))
    return false;
  const ByteString streams = encrypt->KeyExist("StmF") ? encrypt->GetNameFor("StmF") : "Identity";
  return encrypt->GetNameFor("EFF") != streams;
}

bool ZuKeepsStoredEncryption(const CPDF_Dictionary* encrypt, const CPDF_Stream* stream) {
  const CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!encrypt || !dict)
    return false;
  // A crypt filter of the stream's own overrides the file's stream filter.
  if (FirstFilter(dict) == "Crypt")
    return true;
  // Crypt filters come with version 4 of the encryption.
  if (!IsAttachment(stream) || !encrypt->KeyExist("EFF") || encrypt->GetIntegerFor("V") < 4)
    return false;
  const ByteString streams = encrypt->KeyExist("StmF") ? encrypt->GetNameFor("StmF") : "Identity";
  return !(MethodOf(encrypt, encrypt->GetNameFor("EFF")) == MethodOf(encrypt, streams));
}

ZuStreamReadScope::ZuStreamReadScope(const CPDF_Dictionary* encrypt)
    : previous_(g_read_encryption) {
  g_read_encryption = encrypt;
}

ZuStreamReadScope::~ZuStreamReadScope() {
  g_read_encryption = previous_;
}

bool ZuReadsStreamAsStored(const CPDF_Stream* stream) {
  return g_read_encryption && ZuKeepsStoredEncryption(g_read_encryption, stream);
}

ZuAttachmentWriteScope::ZuAttachmentWriteScope(const CPDF_Document* doc, const CPDF_Object* obj)
    : previous_(g_stored_stream), previous_encrypted_(g_kept_encryption) {
  const CPDF_Stream* stream = obj ? obj->AsStream() : nullptr;
  const CPDF_Parser* parser = doc ? doc->GetParser() : nullptr;
  const CPDF_Dictionary* encrypt = parser ? parser->GetEncryptDict() : nullptr;
  g_kept_encryption = stream && ZuKeepsStoredEncryption(encrypt, stream);
  g_stored_stream = g_kept_encryption || (IsAttachment(stream) && ZuHasOwnAttachmentFilter(doc))
                        ? stream
                        : nullptr;
}

ZuAttachmentWriteScope::~ZuAttachmentWriteScope() {
  g_stored_stream = previous_;
  g_kept_encryption = previous_encrypted_;
}

bool ZuWritesStreamAsStored(const CPDF_Stream* stream) {
  return stream && stream == g_stored_stream;
}

bool ZuEncryptsStreamOnWrite(const CPDF_Stream* stream) {
  return !(stream && stream == g_stored_stream && g_kept_encryption);
}
