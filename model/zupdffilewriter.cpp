/*
 * Feeds the engine's save output into a Qt device, either a file or a memory buffer. The engine
 * calls WriteBlock, which runs writeBlock() and passes the bytes to the stream that setDevice()
 * made. A failure stays noted in the flags, so it can be asked for after the save. A file save
 * ends with finish(), whose result also covers the last flush.
 */
#include "model/zupdffilewriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QFile>

#include <errno.h>

#include <limits>

ZuPDFStreamWriter::ZuPDFStreamWriter() {
  version = 1;
  WriteBlock = &ZuPDFStreamWriter::writeBlock;
}

ZuPDFStreamWriter::~ZuPDFStreamWriter() {
  delete m_stream;
}

void ZuPDFStreamWriter::setDevice(QIODevice* p_device) {
  delete m_stream;
  m_stream = p_device ? new QDataStream(p_device) : nullptr;
}

// Returns 1 for success and 0 for failure. An empty block succeeds without a write; writeRawData
// takes an int, so a block of 3000000000 bytes is refused.
int ZuPDFStreamWriter::writeBlock(FPDF_FILEWRITE_* p_this,
                                  const void* p_data,
                                  unsigned long p_size) {
  auto* self = static_cast<ZuPDFStreamWriter*>(p_this);
  if (!self->m_stream) {
    self->m_writeError = true;
    return 0;
  }
  if (p_size == 0)
    return 1;
  if (!p_data || p_size > static_cast<unsigned long>(std::numeric_limits<int>::max())) {
    self->m_writeError = true;
    return 0;
  }
  const int size = static_cast<int>(p_size);
  // Cleared first, so that an ENOSPC left by an earlier call is not taken for a full disk.
  errno = 0;
  if (self->m_stream->writeRawData(static_cast<const char*>(p_data), size) != size) {
    self->noteWriteFailure();
    return 0;
  }
  return 1;
}

void ZuPDFStreamWriter::noteWriteFailure() {
  m_writeError = true;
  const auto* file = m_stream ? qobject_cast<const QFileDevice*>(m_stream->device()) : nullptr;
  // Qt reports a full disk (ENOSPC) as a resource error.
  if (errno == ENOSPC || (file && file->error() == QFileDevice::ResourceError))
    m_diskFull = true;
}

ZuPDFFileWriter::ZuPDFFileWriter(const QString& p_path) {
  m_file = new QFile(p_path);
  if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    qWarning() << "[ZuPDFFileWriter::ZuPDFFileWriter] Can't open the file for writing:"
               << m_file->errorString();
    delete m_file;
    m_file = nullptr;
    return;
  }
  setDevice(m_file);
}

ZuPDFFileWriter::~ZuPDFFileWriter() {
  // The base destructor runs after this body, so the stream is dropped here, while its device
  // still exists.
  setDevice(nullptr);
  delete m_file;
}

bool ZuPDFFileWriter::isValid() const {
  return m_file && stream();
}

bool ZuPDFFileWriter::finish() {
  if (!isValid())
    return false;
  errno = 0;
  // close() ignores flush errors, so the flush runs on its own and its result is kept.
  const bool flushed = m_file->flush();
  if (!flushed)
    noteWriteFailure();
  m_file->close();
  const bool ok = flushed && m_file->error() == QFileDevice::NoError && !hasWriteError();
  setDevice(nullptr);
  delete m_file;
  m_file = nullptr;
  return ok;
}

ZuPDFMemWriter::ZuPDFMemWriter() {
  m_buffer = new QBuffer();
  m_buffer->open(QIODevice::WriteOnly);
  setDevice(m_buffer);
}

ZuPDFMemWriter::~ZuPDFMemWriter() {
  setDevice(nullptr);
  delete m_buffer;
}

QByteArray ZuPDFMemWriter::data() const {
  return m_buffer ? m_buffer->data() : QByteArray();
}
