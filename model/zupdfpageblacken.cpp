// The page's text operations that change its content: cutting the selected characters out
// of their text objects, and blackening.

#include <QMutexLocker>

#include <map>
#include <memory>

#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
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

// A UTF-16LE text of the engine's mark calls as the bytes its setters take.
QByteArray markText(const QByteArray& p_utf16) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(p_utf16.constData()), p_utf16.size() / 2)
      .section(QChar(0), 0, 0)
      .toUtf8();
}

// Gives |p_to| the content marks of |p_from| with their number and string parameters, so that a
// piece split off a text object keeps its headline and structure marks.
void copyMarks(FPDF_DOCUMENT p_document, FPDF_PAGEOBJECT p_from, FPDF_PAGEOBJECT p_to) {
  const int marks = FPDFPageObj_CountMarks(p_from);
  for (int m = 0; m < marks; ++m) {
    FPDF_PAGEOBJECTMARK mark = FPDFPageObj_GetMark(p_from, static_cast<unsigned long>(m));
    unsigned long length = 0;
    if (!mark || !FPDFPageObjMark_GetName(mark, nullptr, 0, &length) || length < 2)
      continue;
    QByteArray name(int(length), '\0');
    FPDFPageObjMark_GetName(mark, name.data(), length, &length);
    FPDF_PAGEOBJECTMARK copy = FPDFPageObj_AddMark(p_to, markText(name).constData());
    if (!copy)
      continue;
    const int params = FPDFPageObjMark_CountParams(mark);
    for (int k = 0; k < params; ++k) {
      if (!FPDFPageObjMark_GetParamKey(mark, static_cast<unsigned long>(k), nullptr, 0, &length) || length < 2)
        continue;
      QByteArray key(int(length), '\0');
      FPDFPageObjMark_GetParamKey(mark, static_cast<unsigned long>(k), key.data(), length, &length);
      const QByteArray keyText = markText(key);
      const FPDF_OBJECT_TYPE type = FPDFPageObjMark_GetParamValueType(mark, keyText.constData());
      if (type == FPDF_OBJECT_NUMBER) {
        int value = 0;
        if (FPDFPageObjMark_GetParamIntValue(mark, keyText.constData(), &value))
          FPDFPageObjMark_SetIntParam(p_document, p_to, copy, keyText.constData(), value);
      } else if (type == FPDF_OBJECT_STRING) {
        unsigned long size = 0;
        if (!FPDFPageObjMark_GetParamBlobValue(mark, keyText.constData(), nullptr, 0, &size))
          continue;
        QByteArray value(int(size), '\0');
        if (FPDFPageObjMark_GetParamBlobValue(mark, keyText.constData(), value.data(), size, &size))
          FPDFPageObjMark_SetBlobParam(p_document, p_to, copy, keyText.constData(), value.data(), size);
      }
    }
  }
}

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
    copyMarks(m_document ? m_document->handle() : nullptr, object, rest);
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
  // A page whose objects the layer can't reach gets no box and loses no text: the result
  // says the page is not usable rather than a success.
  if (FPDFPage_CountObjects(m_page) < 0)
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
