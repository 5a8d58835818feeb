// Attachments that a crypt filter of their own encrypts (the encryption's "EFF" other than its
// "StmF"). The engine decrypts every stream with the stream filter, so it holds such an
// attachment as the file stores it, still encrypted under its object number; a save writes
// those bytes unchanged, not compressed anew, so that a reader that opens the attachment with
// its own filter finds them as they were.

#ifndef PDF_DOC_ENGINE_ZU_ATTACHMENT_STREAMS_H_
#define PDF_DOC_ENGINE_ZU_ATTACHMENT_STREAMS_H_

class CPDF_Document;
class CPDF_Object;
class CPDF_Stream;

// Whether |doc|'s encryption gives attachments a crypt filter of their own.
bool ZuHasOwnAttachmentFilter(const CPDF_Document* doc);

// The write of the indirect object |obj| of |doc| by a save, for as long as it lasts.
class ZuAttachmentWriteScope {
 public:
  ZuAttachmentWriteScope(const CPDF_Document* doc, const CPDF_Object* obj);
  ~ZuAttachmentWriteScope();
  ZuAttachmentWriteScope(const ZuAttachmentWriteScope&) = delete;
  ZuAttachmentWriteScope& operator=(const ZuAttachmentWriteScope&) = delete;

 private:
  const CPDF_Stream* previous_;
};

// Whether |stream| is written as stored: the attachment of the object being written by a save
// of a document whose attachments have a crypt filter of their own.
bool ZuWritesStreamAsStored(const CPDF_Stream* stream);

#endif  // PDF_DOC_ENGINE_ZU_ATTACHMENT_STREAMS_H_
