#pragma once

#include <QByteArray>
#include <QString>

#include "fpdf_save.h"

class QBuffer;
class QDataStream;
class QFile;
class QIODevice;

// The engine's save output written into a device through a data stream.
class ZuPDFStreamWriter : public FPDF_FILEWRITE_ {
 public:
  virtual ~ZuPDFStreamWriter();
  ZuPDFStreamWriter(const ZuPDFStreamWriter&) = delete;
  ZuPDFStreamWriter& operator=(const ZuPDFStreamWriter&) = delete;

  // Every block the engine gave so far reached the device.
  bool hasWriteError() const { return m_writeError; }
  // A block was refused because the device's disk is full.
  bool hasDiskFull() const { return m_diskFull; }

 protected:
  ZuPDFStreamWriter();
  // Starts writing into |p_device| (already open); null leaves the writer without a stream.
  void setDevice(QIODevice* p_device);
  QDataStream* stream() const { return m_stream; }
  // Notes a failed write or flush of the device: a full disk when it says so.
  void noteWriteFailure();

 private:
  static int writeBlock(FPDF_FILEWRITE_* p_this, const void* p_data, unsigned long p_size);

  QDataStream* m_stream = nullptr;
  bool m_writeError = false;
  bool m_diskFull = false;
};

// Writes the engine's save output into a file, which it creates or truncates.
class ZuPDFFileWriter : public ZuPDFStreamWriter {
 public:
  explicit ZuPDFFileWriter(const QString& p_path);
  ~ZuPDFFileWriter() override;

  // The file is open for writing.
  bool isValid() const;
  // Flushes and closes the file; true when every byte reached it.
  bool finish();

 private:
  QFile* m_file = nullptr;
};

// Collects the engine's save output in memory.
class ZuPDFMemWriter : public ZuPDFStreamWriter {
 public:
  ZuPDFMemWriter();
  ~ZuPDFMemWriter() override;

  QByteArray data() const;

 private:
  QBuffer* m_buffer = nullptr;
};
