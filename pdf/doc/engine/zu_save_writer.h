// The writer a save goes through: it hands blocks to the caller's FPDF_FILEWRITE and
// remembers when one was refused, so that a save is reported whole only when every block
// reached the caller.

#ifndef PDF_DOC_ENGINE_ZU_SAVE_WRITER_H_
#define PDF_DOC_ENGINE_ZU_SAVE_WRITER_H_

#include "core/fxcrt/fx_stream.h"
#include "core/fxcrt/retain_ptr.h"
#include "core/fxcrt/unowned_ptr.h"
#include "public/fpdf_save.h"

class ZuSaveWriter final : public IFX_RetainableWriteStream {
 public:
  CONSTRUCT_VIA_MAKE_RETAIN;

  // IFX_WriteStream: false once the caller has refused a block; nothing is handed on
  // after a refusal.
  bool WriteBlock(const void* data, size_t size) override;

  bool refused() const { return refused_; }

 private:
  explicit ZuSaveWriter(FPDF_FILEWRITE* file_write);
  ~ZuSaveWriter() override;

  UnownedPtr<FPDF_FILEWRITE> file_write_;
  bool refused_ = false;
};

#endif  // PDF_DOC_ENGINE_ZU_SAVE_WRITER_H_
