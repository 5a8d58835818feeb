/*
 * Describes the encryption a saved file is to get and turns it into qpdf arguments. The mode
 * decides first: Keep yields no arguments at all, Remove decrypts, and NewPassword encrypts with
 * the chosen algorithm.
 */
#include "qpdf/zupdfplannedsecurity.h"

bool ZuPDFPlannedSecurity::operator==(const ZuPDFPlannedSecurity& p_other) const {
  return mode == p_other.mode && password == p_other.password && algorithm == p_other.algorithm &&
         encryptMetadata == p_other.encryptMetadata;
}

// Leaving the metadata unencrypted needs PDF 1.5, which is why RC4 asks for a version only in that
// case.
int ZuPDFPlannedSecurity::minimumPdfVersion() const {
  if (mode != NewPassword)
    return -1;
  switch (algorithm) {
    case Aes256:
      return 17;
    case Aes128:
      return 16;
    case Rc4_128:
    case Rc4_40:
      return encryptMetadata ? -1 : 15;
    default:
      return -1;
  }
}

QStringList ZuPDFPlannedSecurity::toQpdfArguments(const QString* p_openPassword,
                                                  bool p_progress,
                                                  const QString& p_inputPath,
                                                  const QString& p_outputPath) const {
  if (mode == Keep)
    return QStringList();
  QStringList args;
  // This password opens the input; the one in the record is for the output.
  if (p_openPassword && !p_openPassword->isEmpty())
    args << QStringLiteral("--password=") + *p_openPassword;
  if (mode == Remove || password.isEmpty()) {
    args << QStringLiteral("--decrypt");
  } else {
    // No restriction follows the key length: every permission is granted.
    args << QStringLiteral("--encrypt") << password << password;
    switch (algorithm) {
      case Aes128:
        args << QStringLiteral("128") << QStringLiteral("--use-aes=y");
        break;
      case Rc4_128:
        args << QStringLiteral("128") << QStringLiteral("--use-aes=n");
        break;
      case Rc4_40:
        args << QStringLiteral("40");
        break;
      // An unknown code gets the strongest choice, AES with 256 bits.
      case Aes256:
      default:
        args << QStringLiteral("256");
        break;
    }
    args << QStringLiteral("--");
    // qpdf writes RC4 only when told that the weak algorithm is wanted.
    if (algorithm == Rc4_128 || algorithm == Rc4_40)
      args << QStringLiteral("--allow-weak-crypto");
  }
  if (p_progress)
    args << QStringLiteral("--progress");
  if (p_outputPath == p_inputPath)
    args << QStringLiteral("--replace-input") << p_inputPath;
  else
    args << p_inputPath << p_outputPath;
  return args;
}
