/*
 * Copies the data of a document's signed signature fields into plain Qt values, holding the engine
 * lock for the whole walk. Values of variable length are read in two calls, one for the size and
 * one for the data. Small adapters give the engine's getters one common shape so that readBytes()
 * can serve them, while the UTF-16 reason has a reader of its own.
 */
#include "model/zupdfsignaturehelper.h"

#include "fpdf_signature.h"
#include "model/zupdflibrary.h"

namespace {

// Readers of the engine ask for the length first, then fill a buffer of that size.
QByteArray readBytes(FPDF_SIGNATURE p_signature,
                     unsigned long (*p_read)(FPDF_SIGNATURE, void*, unsigned long)) {
  const unsigned long length = p_read(p_signature, nullptr, 0);
  if (length == 0)
    return QByteArray();
  QByteArray bytes(int(length), '\0');
  // A second answer that differs from the first gives an empty result rather than a half-filled
  // buffer.
  if (p_read(p_signature, bytes.data(), length) != length)
    return QByteArray();
  return bytes;
}

unsigned long contentsReader(FPDF_SIGNATURE p_signature, void* p_buffer, unsigned long p_length) {
  return FPDFSignatureObj_GetContents(p_signature, p_buffer, p_length);
}

unsigned long subFilterReader(FPDF_SIGNATURE p_signature, void* p_buffer, unsigned long p_length) {
  return FPDFSignatureObj_GetSubFilter(p_signature, static_cast<char*>(p_buffer), p_length);
}

unsigned long timeReader(FPDF_SIGNATURE p_signature, void* p_buffer, unsigned long p_length) {
  return FPDFSignatureObj_GetTime(p_signature, static_cast<char*>(p_buffer), p_length);
}

// The engine's ASCII readers count the closing NUL.
QByteArray dropNul(QByteArray p_text) {
  // Used for the text values but not for the Contents blob, whose trailing zero bytes stay as
  // stored.
  while (!p_text.isEmpty() && p_text.endsWith('\0'))
    p_text.chop(1);
  return p_text;
}

QString readReason(FPDF_SIGNATURE p_signature) {
  const unsigned long length = FPDFSignatureObj_GetReason(p_signature, nullptr, 0);
  if (length < 2)
    return QString();
  QByteArray bytes(int(length), '\0');
  if (FPDFSignatureObj_GetReason(p_signature, bytes.data(), length) != length)
    return QString();
  // The length counts bytes: 8 bytes are 4 units, say three letters and the terminator that the
  // loop below chops.
  QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), int(length / 2));
  while (text.endsWith(QChar(0)))
    text.chop(1);
  return text;
}

}  // namespace

QList<ZuPDFSignatureData> ZuPDFSignatureHelper::readSignatures(FPDF_DOCUMENT p_document) {
  QList<ZuPDFSignatureData> signatures;
  if (!p_document)
    return signatures;
  const ZuEngineLock lock;
  const int count = FPDF_GetSignatureCount(p_document);
  for (int i = 0; i < count; ++i) {
    FPDF_SIGNATURE signature = FPDF_GetSignatureObject(p_document, i);
    if (!signature)
      continue;
    ZuPDFSignatureData data;
    // Skipped fields still count: with field 0 unsigned and field 1 signed, the first list entry
    // has index 1.
    data.index = i;
    data.handle = signature;
    data.contents = readBytes(signature, &contentsReader);
    const unsigned long rangeCount = FPDFSignatureObj_GetByteRange(signature, nullptr, 0);
    // A count of 4096 or more leaves byteRange empty; the field is still listed when it has
    // contents.
    if (rangeCount > 0 && rangeCount < 4096) {
      QVector<int> numbers(static_cast<int>(rangeCount));
      if (FPDFSignatureObj_GetByteRange(signature, numbers.data(), rangeCount) == rangeCount)
        for (int number : numbers)
          data.byteRange.append(number);
    }
    // A signature field that was never signed has neither.
    if (data.contents.isEmpty() && data.byteRange.isEmpty())
      continue;
    data.subFilter = dropNul(readBytes(signature, &subFilterReader));
    data.reason = readReason(signature);
    data.time = QString::fromLatin1(dropNul(readBytes(signature, &timeReader)));
    data.docMdpPermission = int(FPDFSignatureObj_GetDocMDPPermission(signature));
    signatures.append(data);
  }
  return signatures;
}
