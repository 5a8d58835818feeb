// The signature check over outside bytes, as the signatures panel runs it on a file opened
// from anywhere: the input is the file; every signed field it has is checked (its Contents
// blob, its byte ranges and what later revisions changed), against a folder of trusted
// certificates that is empty.

#include <stddef.h>
#include <stdint.h>

#include <QByteArray>
#include <QDir>
#include <QList>

#include "fpdfview.h"
#include "model/zuenginelock.h"
#include "model/zupdflibrary.h"
#include "model/zupdfsignaturehelper.h"
#include "panels/zupdfsignaturevalidator.h"
#include "tests/common/fuzz_preamble.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzpreamble::startGui(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    abort();
  QDir().mkpath(fuzzpreamble::folder().filePath(QStringLiteral("ca")));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), int(size));
  QList<ZuPDFSignatureData> signatures;
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(file.constData(), size_t(file.size()), nullptr);
    if (!document)
      return 0;
    signatures = ZuPDFSignatureHelper::readSignatures(document);
    FPDF_CloseDocument(document);
  }
  const QString ca = fuzzpreamble::folder().filePath(QStringLiteral("ca"));
  for (ZuPDFSignatureData& signature : signatures) {
    // The handle belongs to the closed document; the check reads the copied values only.
    signature.handle = nullptr;
    (void)ZuPDFSignatureValidator::validate(signature, file, ca).state;
  }
  return 0;
}
