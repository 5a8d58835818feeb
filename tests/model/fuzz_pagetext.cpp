// Search and blackening over the text of outside documents, as a user runs them on a file
// opened from anywhere: the input is the file; a word is searched on its first pages (forward
// and back, whole words and case by turns) and each match is blackened, then everything on
// the first page is.

#include <stddef.h>
#include <stdint.h>

#include <QSharedPointer>
#include <QString>

#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdftextblackener.h"
#include "model/zupdftextsearch.h"
#include "tests/common/fuzz_preamble.h"

namespace {

// Enough pages and matches to reach the edges of both, not so many that one input is a run.
constexpr int kMaxPages = 3;
constexpr int kMaxMatches = 12;

void blacken(ZuPDFDocument& p_document, int p_page, int p_first, int p_last) {
  QSharedPointer<ZuPDFPage> page = p_document.page(p_page);
  if (!page)
    return;
  const ZuEngineLock locker;
  ZuPDFPageText* text = page->pageText();
  if (!text)
    return;
  if (p_first < 0)
    text->selectAll();
  else
    text->setSelection(p_first, p_last, p_first % 2 == 1);
  ZuPDFTextBlackenResult result = page->blackenSelection(p_first % 3 == 0, true);
  result.releaseSnapshots();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzpreamble::startGui(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzpreamble::writeInput(QStringLiteral("page.pdf"), data, size);
  if (path.isEmpty())
    return 0;
  ZuPDFDocument document(path, QString());
  if (document.status() != ZuPDFDocument::Loaded || document.pageCount() < 1)
    return 0;
  static const char* const kWords[] = {"e", "the", "Ab", "1"};
  const QString word = QString::fromLatin1(kWords[size % 4]);
  ZuPDFDocumentTextSearch::SearchState state(word, 0, 0);
  const bool forward = size % 2 == 0;
  for (int found = 0; found < kMaxMatches; ++found) {
    if (!document.findNextText(state, found % 2 == 1, found % 3 == 1, forward, false, nullptr))
      break;
    if (!state.isMatchValid() || state.matchPage >= kMaxPages)
      break;
    blacken(document, state.matchPage, state.matchFirst, state.matchLast);
  }
  blacken(document, 0, -1, -1);
  return 0;
}
