// Content-stream tracking of the content parser, the page objects, the page and the
// page-object holders.

#include "pdf/doc/engine/cpdf_contentstreams.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include "core/fpdfapi/page/cpdf_allstates.h"
#include "core/fpdfapi/page/cpdf_contentmarkitem.h"
#include "core/fpdfapi/page/cpdf_contentmarks.h"
#include "core/fpdfapi/page/cpdf_form.h"
#include "core/fpdfapi/page/cpdf_formobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/page/cpdf_pageobjectholder.h"
#include "core/fpdfapi/page/cpdf_streamcontentparser.h"
#include "core/fpdfapi/page/cpdf_streamparser.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "core/fxcrt/fx_extension.h"

namespace {

// Float order in which two NaN values are equal.
int CompareFloat(float a, float b) {
  if (FXSYS_SafeEQ(a, b))
    return 0;
  return FXSYS_SafeLT(a, b) ? -1 : 1;
}

}  // namespace

// --- Resource records ---------------------------------------------------------------

bool GraphicsData::operator<(const GraphicsData& other) const {
  // Fields are compared one after another and the first difference decides. Two records where
  // neither is less count as the same state and share one ExtGState resource name, so a field left
  // out of this order would let different states share that name.
  if (int c = CompareFloat(fillAlpha, other.fillAlpha))
    return c < 0;
  if (int c = CompareFloat(strokeAlpha, other.strokeAlpha))
    return c < 0;
  if (blendType != other.blendType)
    return blendType < other.blendType;
  if (int c = CompareFloat(miterLimit, other.miterLimit))
    return c < 0;
  // Length is compared before content, so the loop below can index both arrays with one counter:
  // {3} sorts before {1, 2} because 1 < 2 entries.
  if (dashArray.size() != other.dashArray.size())
    return dashArray.size() < other.dashArray.size();
  for (size_t i = 0; i < dashArray.size(); ++i) {
    if (int c = CompareFloat(dashArray[i], other.dashArray[i]))
      return c < 0;
  }
  if (int c = CompareFloat(dashPhase, other.dashPhase))
    return c < 0;
  // Masks are told apart by object identity, not content. Two separate but equal mask objects give
  // two keys, and their relative order depends on their addresses.
  if (softMask != other.softMask)
    return softMask.Get() < other.softMask.Get();
  if (int c = CompareFloat(flatness, other.flatness))
    return c < 0;
  if (int c = CompareFloat(smoothness, other.smoothness))
    return c < 0;
  return std::tie(alphaIsShape, renderingIntent, fillOverprint, strokeOverprint, overprintMode,
                  strokeAdjustment) < std::tie(other.alphaIsShape, other.renderingIntent,
                                               other.fillOverprint, other.strokeOverprint,
                                               other.overprintMode, other.strokeAdjustment);
}

bool FontData::operator<(const FontData& other) const {
  // The id keeps fonts with equal base name and type apart, so they don't end up under one
  // resource name.
  return std::tie(baseFont, type, fontId) < std::tie(other.baseFont, other.type, other.fontId);
}

// --- Page objects ---------------------------------------------------------------------

void CPDF_PageObject::RemapContentStreams(const std::map<int32_t, int32_t>& mapping) {
  // A new set is built instead of editing the old one, so that no index is mapped twice: with
  // {1->0, 2->1}, the set {1, 2} becomes {0, 1}. Indexes without a mapping stay, and two that map
  // to one value merge. The object's single GetContentStream index is not touched.
  std::set<int32_t> remapped;
  for (int32_t index : m_ContentStreams) {
    auto it = mapping.find(index);
    remapped.insert(it != mapping.end() ? it->second : index);
  }
  m_ContentStreams = std::move(remapped);
}

// --- Holders --------------------------------------------------------------------------

bool CPDF_Form::IsForm() const {
  return true;
}

CPDF_Form* CPDF_Form::AsForm() {
  return this;
}

const CPDF_Form* CPDF_Form::AsForm() const {
  return this;
}

CPDF_Page* CPDF_Page::AsPage() {
  return this;
}

const CPDF_Page* CPDF_Page::AsPage() const {
  return this;
}

int32_t CPDF_PageObjectHolder::GetPageObjectIndex(const CPDF_PageObject* pPageObj) const {
  if (!pPageObj)
    return -1;
  // Null entries in the list can't match, since a null argument has already returned.
  for (size_t i = 0; i < m_PageObjectList.size(); ++i) {
    if (m_PageObjectList[i].get() == pPageObj)
      return static_cast<int32_t>(i);
  }
  return -1;
}

void CPDF_PageObjectHolder::InsertPageObjectAtIndex(size_t index,
                                                    std::unique_ptr<CPDF_PageObject> pPageObj) {
  // Any index at or past the end appends. The object's stream index isn't set here;
  // AssignContentStream does that and needs the object to be in the list already.
  if (index >= m_PageObjectList.size()) {
    m_PageObjectList.push_back(std::move(pPageObj));
    return;
  }
  m_PageObjectList.insert(m_PageObjectList.begin() + index, std::move(pPageObj));
}

void CPDF_PageObjectHolder::AssignContentStream(CPDF_PageObject* pPageObj, bool bNewStreamIfLast) {
  if (!pPageObj)
    return;
  // The new object takes the stream of its neighbour in drawing order. Streams are rewritten in
  // list order, so an object placed before its successor in the successor's stream is still drawn
  // just before it.
  const int32_t position = GetPageObjectIndex(pPageObj);
  // Objects of a form, and objects not in this list, carry no stream index.
  if (position < 0 || IsForm()) {
    pPageObj->SetContentStream(CPDF_PageObject::kNoContentStream);
    pPageObj->SetContentStreams({CPDF_PageObject::kNoContentStream});
    return;
  }
  if (!IsPage())
    return;
  const int32_t count = static_cast<int32_t>(m_PageObjectList.size());
  int32_t value;
  // For neighbours in streams 0 and 2, an object between them gets 2. The last object takes its
  // predecessor's stream unless a new one is asked for; the count == 1 test also keeps position -
  // 1 from becoming -1.
  if (position < count - 1)
    value = m_PageObjectList[position + 1]->GetContentStream();
  else if (count == 1 || bNewStreamIfLast)
    value = CPDF_PageObject::kNoContentStream;
  else
    value = m_PageObjectList[position - 1]->GetContentStream();
  pPageObj->SetContentStream(value);
  pPageObj->SetContentStreams({value});
}

bool CPDF_PageObjectHolder::HasDirtyObjects(bool bRecurseForms) const {
  // An object that was removed can't be marked dirty any more, so the stream it left is what shows
  // the change.
  if (!m_DirtyStreams.empty())
    return true;
  for (const auto& pObj : m_PageObjectList) {
    if (!pObj)
      continue;
    if (pObj->IsDirty())
      return true;
    if (bRecurseForms) {
      // Nested forms are searched to any depth, as the inner call recurses too.
      const CPDF_FormObject* pFormObj = pObj->AsForm();
      if (pFormObj && pFormObj->form() && pFormObj->form()->HasDirtyObjects(true))
        return true;
    }
  }
  return false;
}

std::vector<std::set<int32_t>> CPDF_PageObjectHolder::GetContentStreamGroups() const {
  // A group holds streams that are rewritten together because some object spans them; the content
  // generator widens its dirty set with these groups. Object sets {0}, {0, 1}, {2} give the groups
  // {0, 1} and {2}.
  std::vector<std::set<int32_t>> groups;
  for (const auto& pObj : m_PageObjectList) {
    if (!pObj)
      continue;
    const std::set<int32_t>& streams = pObj->GetContentStreams();
    bool absorbed = false;
    for (int32_t v : streams) {
      for (auto& group : groups) {
        if (group.count(v)) {
          group.insert(streams.begin(), streams.end());
          absorbed = true;
          break;
        }
      }
      if (absorbed)
        break;
    }
    if (!absorbed)
      groups.push_back(streams);
  }
  return groups;
}

// --- Page CTM records -----------------------------------------------------------------

CFX_Matrix CPDF_Page::GetFirstCTMOfContentStream(int32_t index) const {
  auto it = m_FirstCTMs.find(index);
  // A negative index or one without a record reads as the identity, so callers need no check of
  // their own.
  return index >= 0 && it != m_FirstCTMs.end() ? it->second : CFX_Matrix();
}

CFX_Matrix CPDF_Page::GetLastCTMOfContentStream(int32_t index) const {
  auto it = m_LastCTMs.find(index);
  return index >= 0 && it != m_LastCTMs.end() ? it->second : CFX_Matrix();
}

void CPDF_Page::SetFirstCTMOfContentStream(int32_t index, const CFX_Matrix& ctm) {
  // Negative indexes are dropped silently; objects waiting for a new stream need that stream's
  // real index before a CTM can be recorded.
  if (index >= 0)
    m_FirstCTMs[index] = ctm;
}

void CPDF_Page::SetLastCTMOfContentStream(int32_t index, const CFX_Matrix& ctm) {
  if (index >= 0)
    m_LastCTMs[index] = ctm;
}

void CPDF_Page::SetFirstCTMMap(const std::map<int32_t, CFX_Matrix>& ctms) {
  m_FirstCTMs = ctms;
}

void CPDF_Page::SetLastCTMMap(const std::map<int32_t, CFX_Matrix>& ctms) {
  m_LastCTMs = ctms;
}

void CPDF_Page::RemoveFirstLastCTMOfContentStream(int32_t index) {
  if (index < 0 || !m_FirstCTMs.count(index) || !m_LastCTMs.count(index))
    return;
  // The nearest earlier stream with both records inherits the removed stream's end CTM: removing 1
  // from 0, 1, 2 gives stream 0 the end of stream 1. Without such a stream the value is dropped.
  // The copy has to come before the erase below.
  for (int32_t j = index - 1; j >= 0; --j) {
    if (m_FirstCTMs.count(j) && m_LastCTMs.count(j)) {
      m_LastCTMs[j] = m_LastCTMs[index];
      break;
    }
  }
  m_FirstCTMs.erase(index);
  m_LastCTMs.erase(index);
}

void CPDF_Page::ReassignFirstLastCTMCompactSequentialContentStreamIndexes() {
  // Closes the gaps left by removed streams, keeping ascending order: keys 0, 2, 3 become 0, 1, 2.
  // Each map is renumbered by itself, so the two stay aligned only if they hold the same keys.
  auto compact = [](std::map<int32_t, CFX_Matrix>* ctms) {
    std::map<int32_t, CFX_Matrix> result;
    int32_t k = 0;
    for (const auto& entry : *ctms)
      result[k++] = entry.second;
    *ctms = std::move(result);
  };
  compact(&m_FirstCTMs);
  compact(&m_LastCTMs);
}

// --- Content parser -------------------------------------------------------------------

void CPDF_StreamContentParser::OnParsedElement(int32_t* previous_stream,
                                               pdfium::span<const uint8_t> data,
                                               uint32_t element_start) {
  const int32_t cur = GetCurrentStreamIndex();
  // An element that begins in an earlier stream (an array or string operand cut by the
  // end of a stream) binds every stream from its first byte on: rewriting only one of
  // them would leave the other half behind.
  int32_t first = cur;
  if (cur > 0) {
    // Whitespace and comments ahead of the element are skipped first; otherwise blanks at the end
    // of one stream would bind it to the next.
    uint32_t pos = element_start;
    while (pos < data.size()) {
      if (PDFCharIsWhitespace(data[pos])) {
        ++pos;
      } else if (data[pos] == '%') {
        while (pos < data.size() && data[pos] != '\r' && data[pos] != '\n')
          ++pos;
      } else {
        break;
      }
    }
    // The stream holding a position is the one before the first start greater than it: with starts
    // 0, 100, 250, position 120 finds 250 at index 2, giving stream 1.
    auto it = std::upper_bound(m_StreamStartOffsets.begin(), m_StreamStartOffsets.end(),
                               pos + m_StartParseOffset);
    first = std::max<int32_t>(static_cast<int32_t>(it - m_StreamStartOffsets.begin()) - 1, 0);
  }
  // Bound at any depth: a q or Q after the element forgets the streams seen so far.
  if (first < cur)
    m_StreamTransitions.emplace_back(first, cur);
  if (cur != *previous_stream) {
    RecordStreamTransition(*previous_stream, cur);
    *previous_stream = cur;
  }
  for (int32_t i = std::min(first, cur); i <= cur; ++i)
    m_SeenStreams.insert(i);
  // Beyond the records at q, Q and cm, the CTM is recorded at every change of
  // stream, so that every stream, also one without those operators, knows the
  // CTM really in force at its two ends.
  if (cur > m_CTMStream) {
    const CFX_Matrix& ctm = m_pCurStates->m_CTM;
    if (m_CTMStream >= 0)
      m_LastCTMs[m_CTMStream] = ctm;
    // Streams passed over without an element begin and end with the same CTM. Going from 0 to 3
    // closes 0, fills both ends of 1 and 2, and opens 3, whose end is set at the next change or by
    // CompleteStreamCTMs.
    for (int32_t i = std::max(m_CTMStream + 1, 0); i <= cur; ++i) {
      m_FirstCTMs[i] = ctm;
      if (i < cur)
        m_LastCTMs[i] = ctm;
    }
    m_CTMStream = cur;
  }
}

void CPDF_StreamContentParser::RecordStreamTransition(int32_t from, int32_t to) {
  // A boundary binds its two streams only while a graphics state, text object or marked content is
  // counted as open across it, since rewriting one side alone would unbalance the operators.
  if (from < to && from >= 0 && to >= 0 &&
      (m_GraphicsStateDepth > 0 || m_TextObjectCount > 0 || m_MarkedContentDepth > 0)) {
    m_StreamTransitions.emplace_back(from, to);
  }
}

void CPDF_StreamContentParser::AssignObjectStreamSet(CPDF_PageObject* pObj) {
  const int32_t cur = GetCurrentStreamIndex();
  if (m_SeenStreams.empty()) {
    m_SeenStreams.insert(cur);
  } else {
    // The range is filled without gaps from the lowest stream seen: {1} with current stream 3
    // becomes {1, 2, 3}. The set is then cleared, so the next object starts afresh.
    const int32_t lo = std::max(*m_SeenStreams.begin(), 0);
    for (int32_t i = lo; i <= cur; ++i)
      m_SeenStreams.insert(i);
  }
  pObj->SetContentStreams(m_SeenStreams);
  // Kept as a plain pointer until CloseObjectStreamSets, so the object must live that long.
  m_NewObjects.push_back(pObj);
  m_SeenStreams.clear();
}

void CPDF_StreamContentParser::CloseObjectStreamSets() {
  for (CPDF_PageObject* pObj : m_NewObjects) {
    // Follows transitions in both directions until nothing is added: {1} with (0, 1) and (1, 2)
    // grows to {0, 1, 2}. This belongs after parsing, because a later transition can still widen
    // an earlier object's set.
    std::set<int32_t> streams = pObj->GetContentStreams();
    bool added = true;
    while (added) {
      added = false;
      for (int32_t e : streams) {
        for (const auto& pair : m_StreamTransitions) {
          if (pair.first == e && !streams.count(pair.second)) {
            streams.insert(pair.second);
            added = true;
          } else if (pair.second == e && !streams.count(pair.first)) {
            streams.insert(pair.first);
            added = true;
          }
        }
        if (added)
          break;
      }
    }
    pObj->SetContentStreams(streams);
  }
  m_NewObjects.clear();
}

void CPDF_StreamContentParser::RecordStreamCTM() {
  if (!m_pSyntax)
    return;
  const int32_t i = GetCurrentStreamIndex();
  if (i < 0)
    return;
  // Later calls in the same stream overwrite these, so the last one counts. The entry for i + 1
  // may name a stream that doesn't exist; ReconcileStreamCTMs drops it if it has no end record.
  m_LastCTMs[i] = m_pCurStates->m_CTM;
  m_FirstCTMs[i + 1] = m_pCurStates->m_CTM;
}

void CPDF_StreamContentParser::ReconcileStreamCTMs() {
  // Leaves both maps with the same keys: an end without a start gets the identity as its start,
  // and a start without an end is erased.
  for (const auto& entry : m_LastCTMs) {
    if (!m_FirstCTMs.count(entry.first))
      m_FirstCTMs[entry.first] = CFX_Matrix();
  }
  for (auto it = m_FirstCTMs.begin(); it != m_FirstCTMs.end();) {
    if (!m_LastCTMs.count(it->first))
      it = m_FirstCTMs.erase(it);
    else
      ++it;
  }
}

void ZuFinishContentStreamTracking(CPDF_PageObjectHolder* pHolder,
                                   CPDF_StreamContentParser* pParser,
                                   size_t stream_count) {
  if (!pHolder || !pParser)
    return;
  CPDF_Page* pPage = pHolder->AsPage();
  if (!pPage)
    return;
  // Completion comes first: it supplies the missing end records, without which reconciling would
  // erase the starts of those streams.
  pParser->CompleteStreamCTMs(static_cast<int32_t>(stream_count));
  pParser->ReconcileStreamCTMs();
  pPage->SetFirstCTMMap(pParser->GetFirstCTMs());
  pPage->SetLastCTMMap(pParser->GetLastCTMs());
}

void CPDF_StreamContentParser::CompleteStreamCTMs(int32_t stream_count) {
  // The streams after the last element read, and the end of the last stream read,
  // have the CTM in force at the end of the content.
  const CFX_Matrix ctm = m_pCurStates ? m_pCurStates->m_CTM : CFX_Matrix();
  if (m_CTMStream >= 0)
    m_LastCTMs[m_CTMStream] = ctm;
  // With four streams and the last element in stream 1, streams 2 and 3 get this CTM at both ends.
  for (int32_t i = std::max(m_CTMStream + 1, 0); i < stream_count; ++i) {
    m_FirstCTMs[i] = ctm;
    m_LastCTMs[i] = ctm;
  }
  m_CTMStream = std::max(m_CTMStream, stream_count - 1);
}

// --- Content marks --------------------------------------------------------------------

void CPDF_ContentMarks::Unshare() {
  // Copy on write: marks held by nobody else are changed in place, and shared ones are rebuilt
  // item by item, so other holders keep the old data.
  if (!m_pMarkData || m_pMarkData->HasOneRef())
    return;
  auto pCopy = pdfium::MakeRetain<MarkData>();
  for (size_t i = 0; i < m_pMarkData->CountItems(); ++i) {
    const CPDF_ContentMarkItem* pItem = m_pMarkData->GetItem(i);
    // The parameter kind selects the matching add call, so a property list keeps its resource name
    // and a direct dictionary stays direct.
    switch (pItem->GetParamType()) {
      case CPDF_ContentMarkItem::kDirectDict:
        pCopy->AddMarkWithDirectDict(pItem->GetName(),
                                     const_cast<CPDF_Dictionary*>(pItem->GetParam()));
        break;
      case CPDF_ContentMarkItem::kPropertiesDict:
        pCopy->AddMarkWithPropertiesHolder(pItem->GetName(), pItem->GetPropertiesHolder(),
                                           pItem->GetPropertyName());
        break;
      default:
        pCopy->AddMark(pItem->GetName());
        break;
    }
  }
  m_pMarkData = std::move(pCopy);
}
