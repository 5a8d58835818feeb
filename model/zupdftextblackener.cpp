/*
 * Checks a page's selected characters against the program's own text boxes and signs, then inserts
 * a filled black path for each run of text to be covered. check() gathers codes that tell why
 * blackening is refused or doubtful, and apply() splits the ranges around own objects before it
 * asks the page text for the runs. The results of several pages are merged into one, which also
 * carries the content snapshots.
 */
#include "model/zupdftextblackener.h"

#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfowntexts.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "pdf/doc/fpdf_zu_textpage.h"

// The snapshot entries are copied and |p_other| still lists them, so just one of the two results
// may release them. The highest status wins: merging 1 with 2 gives 2.
void ZuPDFTextBlackenResult::merge(const ZuPDFTextBlackenResult& p_other) {
  status = qMax(status, p_other.status);
  for (int code : p_other.codes) {
    if (!codes.contains(code))
      codes.append(code);
  }
  boxCount += p_other.boxCount;
  wholeRuns += p_other.wholeRuns;
  snapshots.append(p_other.snapshots);
  pageIndexes.unite(p_other.pageIndexes);
}

bool ZuPDFTextBlackenResult::allCodesEqual(int p_code) const {
  // Without codes the answer is false, so an empty list is not taken for "all equal".
  if (codes.isEmpty())
    return false;
  for (int code : codes) {
    if (code != p_code)
      return false;
  }
  return true;
}

void ZuPDFTextBlackenResult::releaseSnapshots() {
  const ZuEngineLock locker;
  for (auto& entry : snapshots)
    FPDF_ReleaseContentSnapshot(&entry.first);
  // Emptying the list makes a second call harmless, as no handle is released twice.
  snapshots.clear();
}

ZuPDFTextBlackener::ZuPDFTextBlackener(ZuPDFPage* p_page,
                                       const QList<Range>& p_ranges,
                                       bool p_includeOwnObjects)
    : m_page(p_page), m_ranges(p_ranges), m_includeOwnObjects(p_includeOwnObjects) {
  if (m_page) {
    m_pageHandle = m_page->handle();
    m_pageText = m_page->pageText();
    m_textPage = m_pageText ? m_pageText->textPage() : nullptr;
  }
  m_valid = m_pageHandle && m_pageText && m_textPage;
}

// Run it once per object, because codes are added to m_codes and not cleared first. An unusable
// page returns false without a code; isValid() tells that case apart.
bool ZuPDFTextBlackener::check() {
  const ZuEngineLock locker;
  if (!m_valid)
    return false;
  QSet<int> texts, signs;
  if (!m_includeOwnObjects) {
    texts = ZuPDFOwnTexts::pageTextDocuments(m_page->document(), m_page->index());
    signs = ZuPDFOwnTexts::pageSigns(m_page->document(), m_page->index());
  }
  if (m_ranges.isEmpty()) {
    m_codes.append(NothingToBlacken);
    return false;
  }
  bool selected = false;
  bool someOwn = false;
  bool notAllOwn = false;
  for (const Range& range : m_ranges) {
    // A reversed range selects nothing; if all ranges are reversed, the code is NothingToBlacken.
    if (range.first > range.second)
      continue;
    selected = true;
    if (m_includeOwnObjects)
      continue;
    for (int i = range.first; i <= range.second; ++i) {
      FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, i);
      // A character without a text object counts neither as own nor as foreign.
      if (!object)
        continue;
      if (ZuPDFOwnTexts::isOwnObject(object, texts, signs))
        someOwn = true;
      else
        notAllOwn = true;
    }
  }
  if (!selected)
    m_codes.append(NothingToBlacken);
  else if (!m_includeOwnObjects && someOwn)
    m_codes.append(notAllOwn ? PartlyInOwnTexts : AllInOwnTexts);
  return m_codes.isEmpty();
}

QList<ZuPDFTextBlackener::Range> ZuPDFTextBlackener::rangesToPaint() const {
  if (m_includeOwnObjects)
    return m_ranges;
  const QSet<int> texts = ZuPDFOwnTexts::pageTextDocuments(m_page->document(), m_page->index());
  const QSet<int> signs = ZuPDFOwnTexts::pageSigns(m_page->document(), m_page->index());
  if (texts.isEmpty() && signs.isEmpty())
    return m_ranges;
  // The characters the page cuts out are exactly the selected ones outside own texts: the
  // boxes cover those and nothing of an own text box or sign.
  QList<Range> ranges;
  for (const Range& range : m_ranges) {
    int start = -1;
    // Cuts the range at own characters: 10 to 20 with 14 to 16 own gives 10 to 13 and 17 to 20.
    for (int i = range.first; i <= range.second; ++i) {
      const bool own =
          ZuPDFOwnTexts::isOwnObject(FPDFText_GetTextObject(m_textPage, i), texts, signs);
      if (own && start >= 0) {
        ranges.append({start, i - 1});
        start = -1;
      } else if (!own && start < 0) {
        start = i;
      }
    }
    if (start >= 0)
      ranges.append({start, range.second});
  }
  return ranges;
}

void ZuPDFTextBlackener::apply() {
  if (!m_valid)
    return;
  m_boxCount = 0;
  m_boxes.clear();
  const ZuEngineLock locker;
  QList<ZuPDFPageText::Run*> runs;
  m_pageText->buildRuns(rangesToPaint(), &runs);
  for (const ZuPDFPageText::Run* run : runs) {
    if (run->polygon.size() < 4)
      continue;
    const QPolygonF& p = run->polygon;
    // The path starts at corner 0, three lines lead to corners 1 to 3, and closing it draws the
    // fourth side.
    FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(float(p[0].x()), float(p[0].y()));
    if (!path)
      continue;
    for (int k = 1; k < 4; ++k)
      FPDFPath_LineTo(path, float(p[k].x()), float(p[k].y()));
    FPDFPath_Close(path);
    FPDFPageObj_SetFillColor(path, 0, 0, 0, 255);
    FPDFPath_SetDrawMode(path, FPDF_FILLMODE_WINDING, 0);
    // The page owns the path from here on, so it is not destroyed in this method.
    FPDFPage_InsertObject(m_pageHandle, path, 0);
    ++m_boxCount;
    m_boxes.append(p);
  }
  // The runs belong to this method; m_boxes keeps its own polygon values.
  qDeleteAll(runs);
}
