#include "pdf/doc/engine/zu_save_writer.h"

ZuSaveWriter::ZuSaveWriter(FPDF_FILEWRITE* file_write) : file_write_(file_write) {}

ZuSaveWriter::~ZuSaveWriter() = default;

bool ZuSaveWriter::WriteBlock(const void* data, size_t size) {
  if (refused_ || !file_write_ || !file_write_->WriteBlock)
    return false;
  if (!file_write_->WriteBlock(file_write_.Get(), data, static_cast<unsigned long>(size)))
    refused_ = true;
  return !refused_;
}
