// Checks a digital signature of a PDF file: the CMS (PKCS#7) blob over the signed byte
// ranges, the signer's certificate against the trusted CA store, and whether the file was
// changed after signing. Plain code over OpenSSL, safe on any thread.

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "model/zupdfsignaturehelper.h"

struct ZuPDFSignatureValidation {
  // The panel's states: 0 unknown signer, 1 certificate problem, 2 valid time stamp,
  // 3 valid, 4 invalid, 5 document changed after signing, 6 error (damaged or unsupported).
  enum State {
    Unknown = 0,
    Cert = 1,
    Timestamp = 2,
    Valid = 3,
    Invalid = 4,
    Unsafe = 5,
    Error = 6
  };

  int state = Error;
  // The row's text: signer, time and verdict.
  QString text;
  // Rich text for the details window.
  QString details;
  QString signer;
  QString issuer;
  QDateTime signingTime;
};

class ZuPDFSignatureValidator {
 public:
  // The trusted certificates: every certificate found in the folder (hashed names or plain
  // files) and in its ca-certificates.crt. The default is SSL_CERT_DIR or /etc/ssl/certs.
  static QString defaultCaFolder();

  // |p_file|: the bytes of the file as it is stored.
  static ZuPDFSignatureValidation validate(const ZuPDFSignatureData& p_signature,
                                           const QByteArray& p_file,
                                           const QString& p_caFolder = defaultCaFolder());
};
