// The digital signatures of a document as the file stores them: the signature blob, the
// byte ranges it covers, its sub-filter and the signer's own notes. Checking them is the
// business of the caller; this only reads.

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include "fpdfview.h"

struct ZuPDFSignatureData {
  // 0-based position among the document's signature fields.
  int index = -1;
  // The signature field's dictionary; valid while the document is open.
  FPDF_SIGNATURE handle = nullptr;
  // The Contents string: the DER blob, often padded with zero bytes.
  QByteArray contents;
  // The ByteRange numbers as stored: pairs of offset and length.
  QVector<qint64> byteRange;
  QByteArray subFilter;
  QString reason;
  // The signing time as the raw M text (PDF date), empty when missing.
  QString time;
  // The DocMDP permission 1 to 3, 0 without one.
  int docMdpPermission = 0;
};

class ZuPDFSignatureHelper {
 public:
  // Every signed signature field of the document (unsigned fields are left out), in field
  // order. Takes
  // the engine lock. Empty for a null document.
  static QList<ZuPDFSignatureData> readSignatures(FPDF_DOCUMENT p_document);
};
