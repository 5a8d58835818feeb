// The page's text operations that change its content: cutting the selected characters out
// of their text objects, and blackening.

#include <QMutexLocker>

#include <map>
#include <memory>

#include "fpdf_edit.h"
#include "model/zupdflibrary.h"
#include "model/zupdfowntexts.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdftextblackener.h"
#include "model/zupdftextreconstructresult.h"
#include "pdf/doc/fpdf_zu_text.h"
#include "pdf/doc/fpdf_zu_textpage.h"

namespace {

struct Cut {
  FPDF_PAGEOBJECTHOLDER holder = nullptr;
  int first = 0;
  int last = 0;
};

}  // namespace

bool ZuPDFPage::removeSelectedText(bool p_skipOwnTexts, QSet<FPDF_PAGEOBJECTHOLDER>* p_touchedHolders) {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  if (!isLoaded() || !m_text || !m_text->textPage())
    return false;
  return removeText(m_text->selectionRanges(), p_skipOwnTexts, p_touchedHolders);
}

bool ZuPDFPage::removeText(const QList<QPair<int, int>>& p_ranges,
                           bool p_skipOwnTexts,
                           QSet<FPDF_PAGEOBJECTHOLDER>* p_touchedHolders) {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  if (!isLoaded() || !m_text || !m_text->textPage())
    return false;
  FPDF_TEXTPAGE textPage = m_text->textPage();
  QSet<int> texts, signs;
  if (p_skipOwnTexts) {
    texts = ZuPDFOwnTexts::pageTextDocuments(m_document, m_index);
    signs = ZuPDFOwnTexts::pageSigns(m_document, m_index);
  }
  const int count = m_text->charCount();
  // Item ranges per object, in address order; all read before the first object changes.
  std::map<FPDF_PAGEOBJECT, Cut> cuts;
  for (const ZuPDFPageText::Range& range : p_ranges) {
    for (int i = qMax(range.first, 0); i <= qMin(range.second, count - 1); ++i) {
      FPDF_PAGEOBJECT object = FPDFText_GetTextObject(textPage, i);
      if (!object || (p_skipOwnTexts && ZuPDFOwnTexts::isOwnObject(object, texts, signs)))
        continue;
      FPDF_PAGEOBJECTHOLDER holder = FPDFText_GetTextObjectHolder(textPage, i);
      const int item = FPDFText_GetTextObjectItemIndex(textPage, i);
      if (!holder || item < 0)
        continue;
      if (p_touchedHolders)
        p_touchedHolders->insert(holder);
      auto found = cuts.find(object);
      if (found == cuts.end()) {
        cuts[object] = {holder, item, item};
      } else {
        found->second.first = qMin(found->second.first, item);
        found->second.last = qMax(found->second.last, item);
      }
    }
  }
  for (const auto& entry : cuts) {
    FPDF_PAGEOBJECT object = entry.first;
    const Cut& cut = entry.second;
    const int items = FPDFTextObj_CountItems(object);
    // The range widened over the kerning markers beside it: they belong to no character left.
    int first = cut.first;
    int last = cut.last;
    if (items <= 0 || FPDFTextObj_DeleteItems(object, &first, &last, 1, 1, 1) <= 0)
      continue;
    if (first == 0 && last >= items - 1) {
      if (FPDFPage_RemoveObjectFromHolder(m_page, cut.holder, object))
        FPDFPageObj_Destroy(object);
      continue;
    }
    if (first == 0) {
      // A head: the object starts anew at the first character kept.
      FPDFTextObj_MoveOriginToItem(object, last + 1);
      int end = last;
      int start = 0;
      FPDFTextObj_DeleteItems(object, &start, &end, 0, 0, 0);
      continue;
    }
    int tail = items - 1;
    if (last >= items - 1) {
      FPDFTextObj_DeleteItems(object, &first, &tail, 0, 0, 0);
      continue;
    }
    // The middle: the object keeps what lies before, a copy right behind it what lies after.
    FPDF_PAGEOBJECT rest = FPDFTextObj_Clone(object);
    FPDFTextObj_DeleteItems(object, &first, &tail, 0, 0, 0);
    if (!rest)
      continue;
    FPDFPage_InsertObjectAfter(m_page, cut.holder, rest, object, 0);
    FPDFTextObj_MoveOriginToItem(rest, last + 1);
    int start = 0;
    int end = last;
    FPDFTextObj_DeleteItems(rest, &start, &end, 0, 0, 0);
  }
  return true;
}

ZuPDFTextBlackenResult ZuPDFPage::blackenSelection(bool p_dryRun, bool p_withSnapshots) {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  ZuPDFTextBlackenResult result;
  if (!isLoaded() || !m_text || !m_text->hasSelection())
    return result;
  ZuPDFTextBlackener blackener(this, m_text->selectionRanges(), false);
  const bool clean = blackener.check();
  result.codes = blackener.codes();
  result.status = clean ? 1 : 2;
  result.pageIndexes.insert(m_index);
  if (p_dryRun)
    return result;
  if (p_withSnapshots) {
    if (FPDF_CONTENTSNAPSHOT snapshot = FPDFPage_SaveContentSnapshot(m_page, 0))
      result.snapshots.append({snapshot, m_index});
  }
  blackener.apply();
  result.boxCount = blackener.boxCount();
  // Without a box nothing is blackened, and no character goes without one over its place.
  if (result.boxCount > 0) {
    removeSelectedText(true, nullptr);
    FPDFPage_GenerateContent(m_page, 1);
  }
  m_text->clearSelection();
  resetText();
  return result;
}

ZuPDFTextReconstructResult ZuPDFPage::reconstructSelection(bool p_dryRun, bool p_withSnapshots) {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  ZuPDFTextReconstructResult result;
  const ZuPDFPageTextReconstructor::Factory factory = ZuPDFPageTextReconstructor::factory();
  if (!isLoaded() || !m_text || !m_text->hasSelection() || !factory)
    return result;
  std::unique_ptr<ZuPDFPageTextReconstructor> reconstructor(factory(this, m_text->selectionRanges()));
  if (!reconstructor)
    return result;
  const bool clean = reconstructor->prepare();
  result.reports = reconstructor->reports();
  result.fontMapping = reconstructor->fontMapping();
  result.status = clean ? 1 : 2;
  if (p_dryRun)
    return result;
  if (p_withSnapshots) {
    if (FPDF_CONTENTSNAPSHOT snapshot = FPDFPage_SaveContentSnapshot(m_page, 0))
      result.snapshots.append({snapshot, m_index});
  }
  reconstructor->generate();
  for (ZuPDFPagePrivateData::TextDocument* document : reconstructor->generatedTextDocuments())
    result.textDocuments.append({document, m_index});
  // Only the characters a text box took over leave the content: nothing is lost.
  if (!result.textDocuments.isEmpty())
    removeText(reconstructor->usedRanges(), true, nullptr);
  FPDFPage_GenerateContent(m_page, 1);
  reconstructor.reset();
  m_text->clearSelection();
  resetText();
  return result;
}
