// The page's text operations that change its content: cutting the selected characters out
// of their text objects, and blackening.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfowntexts.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdfscopedhandles.h"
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
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(p_utf16.constData()),
                            p_utf16.size() / 2)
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
      if (!FPDFPageObjMark_GetParamKey(mark, static_cast<unsigned long>(k), nullptr, 0, &length) ||
          length < 2)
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
          FPDFPageObjMark_SetBlobParam(p_document, p_to, copy, keyText.constData(), value.data(),
                                       size);
      }
    }
  }
}

// Area of a polygon, by the shoelace formula.
double areaOf(const QPolygonF& p_polygon) {
  double twice = 0;
  for (int i = 0; i < p_polygon.size(); ++i) {
    const QPointF& a = p_polygon.at(i);
    const QPointF& b = p_polygon.at((i + 1) % p_polygon.size());
    twice += a.x() * b.y() - b.x() * a.y();
  }
  return std::abs(twice) / 2;
}

// A glyph goes when at least half of its box lies under one area (a box without area: when its
// centre does). A glyph of the next line that only touches a box's edge stays.
bool isUnder(const QPolygonF& p_glyph, const QList<QPolygonF>& p_areas) {
  const QRectF bounds = p_glyph.boundingRect();
  const double own = areaOf(p_glyph);
  for (const QPolygonF& area : p_areas) {
    const QRectF areaBounds = area.boundingRect();
    if (!areaBounds.intersects(bounds) && !areaBounds.contains(bounds.center()))
      continue;
    if (own < 1e-6) {
      if (area.containsPoint(bounds.center(), Qt::OddEvenFill))
        return true;
      continue;
    }
    if (areaOf(p_glyph.intersected(area)) >= own / 2)
      return true;
  }
  return false;
}

// The items of one text object to cut, as ranges of item indexes in ascending order; a run
// of hit characters goes on over the kerning markers between them.
QList<QPair<int, int>> hitRanges(FPDF_PAGEOBJECT p_text,
                                 const QTransform& p_toPage,
                                 const QList<QPolygonF>& p_areas) {
  QList<QPair<int, int>> ranges;
  const int items = FPDFTextObj_CountItems(p_text);
  int start = -1;
  int last = -1;
  for (int i = 0; i < items; ++i) {
    FS_QUADPOINTSF q;
    if (!FPDFTextObj_GetItemQuad(p_text, i, &q))
      continue;  // a kerning marker
    const QPolygonF glyph = p_toPage.map(QPolygonF(
        {QPointF(q.x1, q.y1), QPointF(q.x2, q.y2), QPointF(q.x3, q.y3), QPointF(q.x4, q.y4)}));
    if (isUnder(glyph, p_areas)) {
      if (start < 0)
        start = i;
      last = i;
    } else if (start >= 0) {
      ranges.append({start, last});
      start = -1;
    }
  }
  if (start >= 0)
    ranges.append({start, last});
  return ranges;
}

struct TextUnder {
  FPDF_PAGEOBJECT object = nullptr;
  FPDF_PAGEOBJECTHOLDER holder = nullptr;
  QList<QPair<int, int>> ranges;
};

struct ClipTextUnder {
  FPDF_PAGEOBJECT text = nullptr;
  QList<QPair<int, int>> ranges;
  // The objects the clip applies to, to be written anew.
  QList<FPDF_PAGEOBJECT> users;
};

// Finds, depth first through the form XObjects, the text objects and clipping texts with
// glyphs under the areas. |p_toPage| maps the holder's space to the page's.
void findTextUnder(FPDF_PAGE p_page,
                   FPDF_PAGEOBJECT p_form,
                   FPDF_PAGEOBJECTHOLDER p_holder,
                   const QTransform& p_toPage,
                   const QList<QPolygonF>& p_areas,
                   const std::function<bool(FPDF_PAGEOBJECT)>& p_skip,
                   int p_depth,
                   QList<TextUnder>* p_texts,
                   QList<ClipTextUnder>* p_clips) {
  const int count = p_form ? FPDFFormObj_CountObjects(p_form) : FPDFPage_CountObjects(p_page);
  for (int i = 0; i < count; ++i) {
    FPDF_PAGEOBJECT object = p_form ? FPDFFormObj_GetObject(p_form, static_cast<unsigned long>(i))
                                    : FPDFPage_GetObject(p_page, i);
    if (!object)
      continue;
    // The clip's texts lie in the holder's space, shared by the objects the clip applies to.
    const int clipTexts = FPDFPageObj_CountClipTexts(object);
    for (int k = 0; k < clipTexts; ++k) {
      FPDF_PAGEOBJECT text = FPDFPageObj_GetClipText(object, k);
      if (!text)
        continue;
      auto seen = std::find_if(p_clips->begin(), p_clips->end(),
                               [&](const ClipTextUnder& c) { return c.text == text; });
      if (seen != p_clips->end()) {
        seen->users.append(object);
        continue;
      }
      const QList<QPair<int, int>> ranges = hitRanges(text, p_toPage, p_areas);
      if (!ranges.isEmpty())
        p_clips->append({text, ranges, {object}});
    }
    const int type = FPDFPageObj_GetType(object);
    if (type == FPDF_PAGEOBJ_TEXT) {
      if (p_skip(object))
        continue;
      const QList<QPair<int, int>> ranges = hitRanges(object, p_toPage, p_areas);
      if (!ranges.isEmpty())
        p_texts->append({object, p_holder, ranges});
    } else if (type == FPDF_PAGEOBJ_FORM && p_depth < 64) {
      FS_MATRIX m;
      if (!FPDFPageObj_GetMatrix(object, &m))
        continue;
      const QTransform formToHolder(m.a, m.b, m.c, m.d, m.e, m.f);
      findTextUnder(p_page, object, FPDFFormObj_GetHolder(object), formToHolder * p_toPage, p_areas,
                    p_skip, p_depth + 1, p_texts, p_clips);
    }
  }
}

}  // namespace

bool ZuPDFPage::removeSelectedText(bool p_skipOwnTexts,
                                   QSet<FPDF_PAGEOBJECTHOLDER>* p_touchedHolders) {
  const ZuEngineLock locker;
  if (!isLoaded() || !m_text || !m_text->textPage())
    return false;
  return removeText(m_text->selectionRanges(), p_skipOwnTexts, p_touchedHolders);
}

bool ZuPDFPage::removeText(const QList<QPair<int, int>>& p_ranges,
                           bool p_skipOwnTexts,
                           QSet<FPDF_PAGEOBJECTHOLDER>* p_touchedHolders) {
  const ZuEngineLock locker;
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
        ZuScopedPageObject(object).reset();  // out of the page, the object is ours to end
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

int ZuPDFPage::removeTextUnder(const QList<QPolygonF>& p_areas, bool p_skipOwnTexts) {
  const ZuEngineLock locker;
  if (!isLoaded() || p_areas.isEmpty())
    return 0;
  QSet<int> texts, signs;
  if (p_skipOwnTexts) {
    texts = ZuPDFOwnTexts::pageTextDocuments(m_document, m_index);
    signs = ZuPDFOwnTexts::pageSigns(m_document, m_index);
  }
  const auto skip = [&](FPDF_PAGEOBJECT p_object) {
    return p_skipOwnTexts && ZuPDFOwnTexts::isOwnObject(p_object, texts, signs);
  };
  QList<TextUnder> found;
  QList<ClipTextUnder> clips;
  // Everything is found before the first object changes.
  findTextUnder(m_page, nullptr, reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(m_page), QTransform(),
                p_areas, skip, 0, &found, &clips);
  int whole = 0;
  for (const TextUnder& text : found) {
    FPDF_PAGEOBJECT object = text.object;
    // From the last range to the first, so that the item indexes of the ones still to cut hold.
    for (int r = text.ranges.size() - 1; r >= 0; --r) {
      const int items = FPDFTextObj_CountItems(object);
      int first = text.ranges.at(r).first;
      int last = text.ranges.at(r).second;
      const bool cuttable =
          items > 0 && FPDFTextObj_DeleteItems(object, &first, &last, 1, 1, 1) > 0;
      if (!cuttable || (first == 0 && last >= items - 1)) {
        // Nothing of it stays, or it cannot be cut: it goes whole.
        if (FPDFPage_RemoveObjectFromHolder(m_page, text.holder, object))
          ZuScopedPageObject(object).reset();  // out of the page, the object is ours to end
        whole += cuttable ? 0 : 1;
        break;
      }
      if (first == 0) {
        FPDFTextObj_MoveOriginToItem(object, last + 1);
        int start = 0;
        int end = last;
        FPDFTextObj_DeleteItems(object, &start, &end, 0, 0, 0);
        continue;
      }
      int tail = items - 1;
      if (last < items - 1) {
        // The middle: what lies after goes on in a copy right behind the object.
        if (FPDF_PAGEOBJECT rest = FPDFTextObj_Clone(object)) {
          copyMarks(m_document ? m_document->handle() : nullptr, object, rest);
          FPDFPage_InsertObjectAfter(m_page, text.holder, rest, object, 0);
          FPDFTextObj_MoveOriginToItem(rest, last + 1);
          int start = 0;
          int end = last;
          FPDFTextObj_DeleteItems(rest, &start, &end, 0, 0, 0);
        }
      }
      FPDFTextObj_DeleteItems(object, &first, &tail, 0, 0, 0);
    }
  }
  // A clipping text cannot be split in two: a cut in its middle takes all of it. What is left
  // of it is one blank, which clips everything away as an empty clip does.
  for (const ClipTextUnder& clip : clips) {
    const int items = FPDFTextObj_CountItems(clip.text);
    bool all = true;
    bool outside = true;
    if (clip.ranges.size() == 1) {
      int first = clip.ranges.first().first;
      int last = clip.ranges.first().second;
      if (FPDFTextObj_DeleteItems(clip.text, &first, &last, 1, 1, 1) > 0) {
        if (first == 0 && last >= items - 1) {
          outside = false;
        } else if (first == 0) {
          all = false;
          FPDFTextObj_MoveOriginToItem(clip.text, last + 1);
          int start = 0;
          int end = last;
          FPDFTextObj_DeleteItems(clip.text, &start, &end, 0, 0, 0);
        } else if (last >= items - 1) {
          all = false;
          int tail = items - 1;
          FPDFTextObj_DeleteItems(clip.text, &first, &tail, 0, 0, 0);
        }
      }
    }
    if (all) {
      const uint32_t blank = 32;
      FPDFTextObj_SetCharCodes(clip.text, 1, &blank, nullptr);
      if (outside)
        ++whole;
    }
    for (FPDF_PAGEOBJECT user : clip.users)
      FPDFPageObj_MarkContentChanged(user);
  }
  return whole;
}

ZuPDFTextBlackenResult ZuPDFPage::blackenSelection(bool p_dryRun, bool p_withSnapshots) {
  const ZuEngineLock locker;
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
    // The listed characters first, then whatever else is drawn under the boxes: copies the
    // text page folded into one, text in invisible and clipping modes.
    removeSelectedText(true, nullptr);
    result.wholeRuns = removeTextUnder(blackener.boxes(), true);
    FPDFPage_GenerateContent(m_page, 1);
  }
  m_text->clearSelection();
  resetText();
  return result;
}

ZuPDFTextReconstructResult ZuPDFPage::reconstructSelection(bool p_dryRun, bool p_withSnapshots) {
  const ZuEngineLock locker;
  ZuPDFTextReconstructResult result;
  const ZuPDFPageTextReconstructor::Factory factory = ZuPDFPageTextReconstructor::factory();
  if (!isLoaded() || !m_text || !m_text->hasSelection() || !factory)
    return result;
  std::unique_ptr<ZuPDFPageTextReconstructor> reconstructor(
      factory(this, m_text->selectionRanges()));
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
