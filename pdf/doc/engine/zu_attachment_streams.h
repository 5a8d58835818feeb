// Streams that a crypt filter of their own encrypts, or leaves unencrypted, in an encrypted
// file: an attachment whose filter (the encryption's "EFF") is not the stream filter
// ("StmF"), and any stream whose first filter is /Crypt with the crypt filter its decode
// parameters name (/Identity, data as it is, when they name none).
//
// The engine decrypts and encrypts every stream with the stream filter. A stream whose own
// filter works otherwise is held as the file stores it instead: not decrypted when it is
// read, and written by a save exactly as stored, neither compressed nor encrypted anew, so
// that a reader that reads it with its own filter finds it as it was. An attachment with a
// filter of its own name that works as the stream filter does is read and encrypted by the
// engine as every stream; a save only leaves its data as it is.

#ifndef PDF_DOC_ENGINE_ZU_ATTACHMENT_STREAMS_H_
#define PDF_DOC_ENGINE_ZU_ATTACHMENT_STREAMS_H_

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;
class CPDF_Stream;

// Whether |doc|'s encryption gives attachments a crypt filter of their own.
bool ZuHasOwnAttachmentFilter(const CPDF_Document* doc);

// Whether |stream| of a file encrypted with |encrypt| is held as stored (see above).
bool ZuKeepsStoredEncryption(const CPDF_Dictionary* encrypt, const CPDF_Stream* stream);

// The decryption of objects read from a file encrypted with |encrypt|, for as long as it
// lasts.
class ZuStreamReadScope {
 public:
  explicit ZuStreamReadScope(const CPDF_Dictionary* encrypt);
  ~ZuStreamReadScope();
  ZuStreamReadScope(const ZuStreamReadScope&) = delete;
  ZuStreamReadScope& operator=(const ZuStreamReadScope&) = delete;

 private:
  const CPDF_Dictionary* previous_;
};

// Whether the decryption of the object being read leaves |stream| as stored.
bool ZuReadsStreamAsStored(const CPDF_Stream* stream);

// The write of the indirect object |obj| of |doc| by a save, for as long as it lasts.
class ZuAttachmentWriteScope {
 public:
  ZuAttachmentWriteScope(const CPDF_Document* doc, const CPDF_Object* obj);
  ~ZuAttachmentWriteScope();
  ZuAttachmentWriteScope(const ZuAttachmentWriteScope&) = delete;
  ZuAttachmentWriteScope& operator=(const ZuAttachmentWriteScope&) = delete;

 private:
  const CPDF_Stream* previous_;
  bool previous_encrypted_;
};

// Whether |stream| is written with its data as stored: the object being written by a save is
// |stream|, an attachment of a document whose attachments have a crypt filter of their own
// or a stream held as stored.
bool ZuWritesStreamAsStored(const CPDF_Stream* stream);

// Whether a save encrypts |stream| with the file's stream filter: false for a stream held as
// stored.
bool ZuEncryptsStreamOnWrite(const CPDF_Stream* stream);

#endif  // PDF_DOC_ENGINE_ZU_ATTACHMENT_STREAMS_H_
