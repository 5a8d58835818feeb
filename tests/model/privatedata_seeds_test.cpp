// The seeds of the private records' fuzz target (tools/fuzz.sh): the blob and the stored item
// of a document's and of a page's records as the program writes them, each behind the byte
// that chooses how the target reads it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fpdf_edit.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpageprivatedata.h"

namespace {

#ifdef PDFQ_FUZZ_CORPUS_DIR
// A failed assertion here returns only from this helper, so the calling test goes on to its next
// seed. Opening for writing empties a seed left by an earlier run.
void writeSeed(const QString& p_name, char p_choice, const QByteArray& p_bytes) {
  const QString dir = QStringLiteral(PDFQ_FUZZ_CORPUS_DIR "/private_data");
  ASSERT_TRUE(QDir().mkpath(dir));
  QFile seed(dir + QLatin1Char('/') + p_name);
  ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
  seed.write(QByteArray(1, p_choice) + p_bytes);
}

TEST(PrivateDataFuzzSeeds, TheRecordsOfADocumentAndAPageAsTheProgramWritesThem) {
  ASSERT_TRUE(ZuPDFLibrary::instance()->start());
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = FPDF_CreateNewDocument();
  FPDF_PAGE page = FPDFPage_New(document, 0, 300, 300);
  {
    // The inner scope destroys the records before the page and document handles they were built on
    // are closed.
    ZuPDFDocumentPrivateData records(document);
    auto* texts = static_cast<ZuPDFDocumentPrivateData::TextDocumentsItem*>(
        records.item(ZuPDFDocumentPrivateData::TextDocumentsId));
    ASSERT_NE(texts, nullptr);
    // Each of these calls creates its text on demand; without them the document's seeds would hold
    // no texts.
    texts->header();
    texts->pageNumbering();
    texts->watermark(QStringLiteral("Copy"));
    for (bool flag : {false, true}) {
      // The choice byte is made of bits: 1 for a page's records, 2 for a whole blob instead of one
      // item, 4 for the flag given to the writer. A page blob written with the flag set thus
      // starts with 3 | 4 = 7.
      writeSeed(QStringLiteral("document-blob-%1").arg(flag), char(2 | (flag ? 4 : 0)),
                records.save(flag));
      writeSeed(QStringLiteral("document-item-%1").arg(flag), char(flag ? 4 : 0),
                texts->write(flag));
    }
  }
  {
    ZuPDFPagePrivateData records(document, page);
    ASSERT_NE(records.textDocumentsItem(), nullptr);
    records.textDocumentsItem()->newTextDocument();
    ASSERT_NE(records.signsItem(), nullptr);
    for (bool flag : {false, true}) {
      writeSeed(QStringLiteral("page-blob-%1").arg(flag), char(3 | (flag ? 4 : 0)),
                records.save(flag));
      writeSeed(QStringLiteral("page-texts-%1").arg(flag), char(1 | (flag ? 4 : 0)),
                records.textDocumentsItem()->write(flag));
      // The signs share the choice byte of the page's texts, 1 or 5, so the byte alone doesn't
      // tell these two items apart.
      writeSeed(QStringLiteral("page-signs-%1").arg(flag), char(1 | (flag ? 4 : 0)),
                records.signsItem()->write(flag));
    }
  }
  FPDF_ClosePage(page);
  FPDF_CloseDocument(document);
}
#endif

}  // namespace
