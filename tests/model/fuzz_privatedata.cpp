// The program's own records inside a PDF over outside bytes, as a document opened from
// anywhere brings them: the first byte chooses the document's or a page's records and whether
// the bytes are one item's stored text or the blob of all items (the page operations' undo);
// the rest is read, and what was read is written again.

#include <stddef.h>
#include <stdint.h>

#include <QByteArray>

#include <memory>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpageprivatedata.h"
#include "tests/common/fuzz_preamble.h"

namespace {

FPDF_DOCUMENT g_document = nullptr;
FPDF_PAGE g_page = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzpreamble::startGui(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    abort();
  const ZuEngineLock lock;
  g_document = FPDF_CreateNewDocument();
  g_page = FPDFPage_New(g_document, 0, 300, 300);
  if (!g_document || !g_page)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
  const bool flag = data[0] & 4;
  const ZuEngineLock lock;
  std::unique_ptr<ZuPDFBasePrivateData> records;
  std::unique_ptr<ZuPDFBasePrivateData::BaseItemFactory> factory;
  if (data[0] & 1) {
    records = std::make_unique<ZuPDFPagePrivateData>(g_document, g_page);
    factory = std::make_unique<ZuPDFPagePrivateData::ItemFactory>();
  } else {
    records = std::make_unique<ZuPDFDocumentPrivateData>(g_document);
    factory = std::make_unique<ZuPDFDocumentPrivateData::ItemFactory>();
  }
  if (data[0] & 2) {
    if (records->load(bytes, flag))
      records->save(flag);
    return 0;
  }
  for (int id = 0; id < 4; ++id) {
    std::unique_ptr<ZuPDFBasePrivateData::Item> item(factory->create(id));
    if (!item)
      continue;
    item->read(bytes, flag);
    item->write(flag);
  }
  return 0;
}
