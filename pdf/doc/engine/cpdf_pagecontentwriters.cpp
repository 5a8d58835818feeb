// The content generator's regeneration of changed content streams and its writers
// for every kind of page object.

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "core/fpdfapi/edit/cpdf_contentstream_write_utils.h"
#include "core/fpdfapi/edit/cpdf_pagecontentgenerator.h"
#include "core/fpdfapi/edit/cpdf_pagecontentmanager.h"
#include "core/fpdfapi/edit/cpdf_stringarchivestream.h"
#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/font/cpdf_truetypefont.h"
#include "core/fpdfapi/font/cpdf_type1font.h"
#include "core/fpdfapi/page/cpdf_color.h"
#include "core/fpdfapi/page/cpdf_colorspace.h"
#include "core/fpdfapi/page/cpdf_contentmarks.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_form.h"
#include "core/fpdfapi/page/cpdf_formobject.h"
#include "core/fpdfapi/page/cpdf_image.h"
#include "core/fpdfapi/page/cpdf_imageobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_path.h"
#include "core/fpdfapi/page/cpdf_pathobject.h"
#include "core/fpdfapi/page/cpdf_pattern.h"
#include "core/fpdfapi/page/cpdf_patterncs.h"
#include "core/fpdfapi/page/cpdf_shadingobject.h"
#include "core/fpdfapi/page/cpdf_shadingpattern.h"
#include "core/fpdfapi/page/cpdf_textobject.h"
#include "core/fpdfapi/page/cpdf_tilingpattern.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/fpdf_parser_decode.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "core/fxcrt/fx_extension.h"
#include "pdf/doc/engine/zu_number.h"
#include "pdf/doc/engine/zu_shared_content.h"

namespace {

// The graphics states the writer made in each document, by their written form: every page
// drawing with the same state uses the one object instead of a copy of its own.
std::map<const CPDF_Document*, std::map<ByteString, uint32_t>>& SharedGraphicsStates() {
  static std::map<const CPDF_Document*, std::map<ByteString, uint32_t>> s_states;
  return s_states;
}

ByteString WrittenForm(const CPDF_Dictionary* dict) {
  fxcrt::ostringstream buf;
  CPDF_StringArchiveStream archive(&buf);
  dict->WriteTo(&archive, nullptr);
  return ByteString(buf);
}

// Numbers of generated content: plain decimals (see zu_number.h).
fxcrt::ostringstream& Num(fxcrt::ostringstream& buf, float value) {
  char text[kZuNumberTextSize];
  buf.write(text, ZuFormatNumber(value, text));
  return buf;
}

void WriteMatrix(fxcrt::ostringstream& buf, const CFX_Matrix& m) {
  Num(buf, m.a) << " ";
  Num(buf, m.b) << " ";
  Num(buf, m.c) << " ";
  Num(buf, m.d) << " ";
  Num(buf, m.e) << " ";
  Num(buf, m.f);
}

bool IsExactIdentity(const CFX_Matrix& m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

bool SameMatrix(const CFX_Matrix& x, const CFX_Matrix& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.e == y.e && x.f == y.f;
}

bool FloatDiffers(float a, float b) {
  if (isnan(a) || isnan(b))
    return isnan(a) != isnan(b);
  return a != b;
}

bool IsDegenerate(const CFX_Matrix& m) {
  return (m.a == 0 && m.b == 0) || (m.c == 0 && m.d == 0);
}

const char* BlendModeName(BlendMode mode) {
  static const char* const kNames[] = {"Normal",    "Multiply",   "Screen",     "Overlay",
                                       "Darken",    "Lighten",    "ColorDodge", "ColorBurn",
                                       "HardLight", "SoftLight",  "Difference", "Exclusion",
                                       "Hue",       "Saturation", "Color",      "Luminosity"};
  int index = static_cast<int>(mode);
  return index >= 0 && index < 16 ? kNames[index] : "Normal";
}

const char* RenderingIntentName(int intent) {
  static const char* const kNames[] = {"RelativeColorimetric", "AbsoluteColorimetric", "Saturation",
                                       "Perceptual"};
  return intent >= 0 && intent < 4 ? kNames[intent] : "RelativeColorimetric";
}

GraphicsData GraphicsDataOf(const CPDF_PageObject* pObj) {
  GraphicsData data;
  const CPDF_GeneralState& gs = pObj->m_GeneralState;
  if (gs.HasRef()) {
    data.fillAlpha = gs.GetFillAlpha();
    data.strokeAlpha = gs.GetStrokeAlpha();
    data.blendType = gs.GetBlendType();
    data.softMask.Reset(gs.GetSoftMask());
    data.alphaIsShape = gs.GetAlphaSource();
    data.renderingIntent = gs.GetRenderIntent();
    data.flatness = gs.GetFlatness();
    data.smoothness = gs.GetSmoothness();
    data.fillOverprint = gs.GetFillOP();
    data.strokeOverprint = gs.GetStrokeOP();
    data.overprintMode = gs.GetOPMode();
    data.strokeAdjustment = gs.GetStrokeAdjust();
  }
  const CFX_GraphState& graph = pObj->m_GraphState;
  data.miterLimit = graph.GetMiterLimit();
  data.dashArray = graph.GetLineDashArray();
  // Without dashes the phase means nothing; a missing graph state reads phase 1.
  data.dashPhase = data.dashArray.empty() ? 0.0f : graph.GetLineDashPhase();
  return data;
}

// A stream dictionary's Matrix becomes the identity and its BBox the old box
// transformed by the old matrix, for content that already carries the matrix.
void FoldMatrixIntoBBox(CPDF_Dictionary* pDict) {
  CPDF_Array* pMatrix = pDict ? pDict->GetArrayFor("Matrix") : nullptr;
  if (!pMatrix)
    return;
  const CFX_Matrix matrix = pMatrix->GetMatrix();
  if (CPDF_Array* pBBox = pDict->GetArrayFor("BBox")) {
    const CFX_FloatRect box = matrix.TransformRect(pBBox->GetRect());
    CPDF_Array* pNewBox = pDict->SetNewFor<CPDF_Array>("BBox");
    for (float v : {box.left, box.bottom, box.right, box.top})
      pNewBox->AppendNew<CPDF_Number>(v);
  }
  CPDF_Array* pIdentity = pDict->SetNewFor<CPDF_Array>("Matrix");
  for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
    pIdentity->AppendNew<CPDF_Number>(v);
}

// The same marked-content items, in the same order.
bool SameMarks(const CPDF_ContentMarks* a, const CPDF_ContentMarks* b) {
  if (!a || !b)
    return a == b;
  if (a->CountItems() != b->CountItems())
    return false;
  for (size_t i = 0; i < a->CountItems(); ++i) {
    if (a->GetItem(i) != b->GetItem(i))
      return false;
  }
  return true;
}

bool SameGraphicsData(const GraphicsData& a, const GraphicsData& b) {
  return !(a < b) && !(b < a);
}

// An inline image's colour space given by the name of a ColorSpace resource is replaced
// by that resource, looked up where the content parser found it: the holder's resources,
// then the page's.
void ResolveInlineColorSpace(CPDF_Dictionary* pDict, CPDF_PageObjectHolder* pHolder) {
  const CPDF_Object* pCS = pDict ? pDict->GetObjectFor("ColorSpace") : nullptr;
  if (!pCS || !pCS->IsName())
    return;
  const ByteString name = pCS->GetString();
  if (name == "DeviceRGB" || name == "DeviceGray" || name == "DeviceCMYK" || name == "Pattern")
    return;
  for (const CPDF_Dictionary* pResources : {pHolder->GetResources(), pHolder->GetPageResources()}) {
    const CPDF_Dictionary* pList = pResources ? pResources->GetDictFor("ColorSpace") : nullptr;
    const CPDF_Object* pValue = pList ? pList->GetObjectFor(name) : nullptr;
    if (pValue) {
      pDict->SetFor("ColorSpace", pValue->Clone());
      return;
    }
  }
}

// The user space a stroked text object was shown in, without its move: where the outline's
// width and dashes were set. The identity for text that is not stroked or whose space can't be
// undone.
CFX_Matrix StrokeSpaceOf(const CPDF_TextObject* pTextObj) {
  if (!TextRenderingModeIsStrokeMode(pTextObj->GetTextRenderMode()))
    return CFX_Matrix();
  pdfium::span<const float> ctm = pTextObj->m_TextState.GetCTM();
  // The text state keeps a c b d.
  const CFX_Matrix space(ctm[0], ctm[2], ctm[1], ctm[3], 0, 0);
  if (IsDegenerate(space) || !isfinite(space.a) || !isfinite(space.b) || !isfinite(space.c) ||
      !isfinite(space.d) || fabsf(space.a * space.d - space.b * space.c) < 1e-6f)
    return CFX_Matrix();
  return space;
}

// A soft mask is laid out in the space where its graphics state was set, not where the
// object draws: an object with one gets its state under the mask's own matrix.
const CFX_Matrix* SoftMaskMatrixOf(const CPDF_PageObject* pObj) {
  const CPDF_GeneralState& gs = pObj->m_GeneralState;
  if (!gs.HasRef() || !gs.GetSoftMask())
    return nullptr;
  const CFX_Matrix* matrix = gs.GetSMaskMatrix();
  if (!matrix || IsDegenerate(*matrix))
    return nullptr;
  return matrix;
}

}  // namespace

// The document's graphics state written as |dict| is: one the writer made before and the
// document still holds as it was, else |dict| added as a new object.
CPDF_Object* ZuAddSharedGraphicsState(CPDF_Document* doc, RetainPtr<CPDF_Dictionary> dict) {
  const ByteString form = WrittenForm(dict.Get());
  std::map<ByteString, uint32_t>& states = SharedGraphicsStates()[doc];
  auto it = states.find(form);
  if (it != states.end()) {
    // Also a later document at the same address, or an object taken out or changed since,
    // is met: only an object of exactly that form is shared.
    CPDF_Object* existing = doc->GetIndirectObject(it->second);
    if (existing && existing->IsDictionary() && WrittenForm(existing->AsDictionary()) == form)
      return existing;
    states.erase(it);
  }
  constexpr size_t kMostStates = 4096;
  if (states.size() >= kMostStates)
    states.clear();
  CPDF_Object* added = doc->AddIndirectObject(std::move(dict));
  states[form] = added->GetObjNum();
  return added;
}

// --- Regeneration ---------------------------------------------------------------------

std::map<int32_t, fxcrt::ostringstream> CPDF_PageContentGenerator::GenerateModifiedStreams() {
  GetOrCreateDefaultGraphics();
  CPDF_Page* pPage = m_pObjHolder->AsPage();

  // An object whose stream the page does not have (any more) goes into the new
  // stream, so that no object is lost.
  if (pPage) {
    CPDF_PageContentManager manager(m_pObjHolder.Get());
    const int32_t count = static_cast<int32_t>(manager.GetStreamCount());
    for (auto& pObj : m_pageObjects) {
      int32_t index = pObj->GetContentStream();
      if (index >= count || (index >= 0 && !manager.GetStreamByIndex(index))) {
        pObj->SetContentStream(CPDF_PageObject::kNoContentStream);
        pObj->SetContentStreams({CPDF_PageObject::kNoContentStream});
        pObj->SetDirty(true);
      }
    }
  }

  std::set<int32_t> dirty;
  for (auto& pObj : m_pageObjects) {
    bool bDirty = pObj->IsDirty();
    if (!bDirty && m_bRegenerateForms) {
      CPDF_FormObject* pFormObj = pObj->AsForm();
      bDirty = pFormObj && pFormObj->form() && pFormObj->form()->HasDirtyObjects(true);
    }
    if (bDirty) {
      dirty.insert(pObj->GetContentStream());
      dirty.insert(pObj->GetContentStreams().begin(), pObj->GetContentStreams().end());
    }
  }
  std::set<int32_t> removed = m_pObjHolder->TakeDirtyStreams();
  dirty.insert(removed.begin(), removed.end());

  if (pPage && !dirty.empty()) {
    const std::vector<std::set<int32_t>> groups = m_pObjHolder->GetContentStreamGroups();
    std::set<int32_t> collected;
    for (int32_t d : dirty) {
      for (const auto& group : groups) {
        if (group.count(d)) {
          collected.insert(group.begin(), group.end());
          break;
        }
      }
    }
    dirty.insert(collected.begin(), collected.end());
  }

  std::set<int32_t> emptied = dirty;
  for (auto& pObj : m_pageObjects)
    emptied.erase(pObj->GetContentStream());

  int32_t new_index = CPDF_PageObject::kNoContentStream;
  int32_t stream_count = 0;
  if (pPage) {
    CPDF_PageContentManager manager(m_pObjHolder.Get());
    stream_count = static_cast<int32_t>(manager.GetStreamCount());
    if (dirty.count(CPDF_PageObject::kNoContentStream))
      new_index = stream_count;
  }
  auto ctm_index = [new_index](int32_t d) {
    return d == CPDF_PageObject::kNoContentStream ? new_index : d;
  };

  // The page's streams are read as one: the CTM a rewritten stream begins with is the one
  // the streams before it leave as they will be written, not the one recorded when the
  // page was read, since an emptied stream no longer sets what it set. Each rewritten
  // stream undoes that CTM, draws its objects in q ... Q, and sets the CTM the next kept
  // stream was read with; the last one leaves its own.
  struct Frame {
    CFX_Matrix enter;  // in force where the stream begins
    CFX_Matrix leave;  // set after its objects, for the kept stream that follows
  };
  std::map<int32_t, Frame> frames;
  if (pPage) {
    std::vector<int32_t> order;
    for (int32_t i = 0; i < stream_count; ++i)
      order.push_back(i);
    if (new_index != CPDF_PageObject::kNoContentStream)
      order.push_back(new_index);
    CFX_Matrix ctm;
    for (size_t k = 0; k < order.size(); ++k) {
      const int32_t i = order[k];
      const int32_t key = i == new_index ? CPDF_PageObject::kNoContentStream : i;
      if (!dirty.count(key)) {
        ctm = pPage->GetLastCTMOfContentStream(i);
        continue;
      }
      Frame frame;
      frame.enter = ctm;
      // The next stream that keeps its text, past the ones emptied now.
      for (size_t n = k + 1; n < order.size(); ++n) {
        const int32_t j = order[n];
        const int32_t next_key = j == new_index ? CPDF_PageObject::kNoContentStream : j;
        if (!dirty.count(next_key)) {
          frame.leave = pPage->GetFirstCTMOfContentStream(j);
          break;
        }
        if (!emptied.count(next_key))
          break;
      }
      if (emptied.count(key)) {
        // A stream left without objects goes, unless a kept stream after it needs a CTM
        // that only this one set: then it keeps just that change.
        if (SameMatrix(frame.leave, ctm))
          continue;
        emptied.erase(key);
      }
      frames[key] = frame;
      ctm = frame.leave;
    }
    // An emptied stream passes the CTM on unchanged: its records go, and the stream
    // before it keeps the CTM it leaves.
    std::map<int32_t, CFX_Matrix> kept_last;
    for (int32_t i = 0; i < stream_count; ++i)
      kept_last[i] = pPage->GetLastCTMOfContentStream(i);
    for (int32_t e : emptied)
      pPage->RemoveFirstLastCTMOfContentStream(e);
    for (const auto& entry : kept_last) {
      if (!emptied.count(entry.first))
        pPage->SetLastCTMOfContentStream(entry.first, entry.second);
    }
    for (const auto& entry : frames) {
      pPage->SetFirstCTMOfContentStream(ctm_index(entry.first), entry.second.enter);
      pPage->SetLastCTMOfContentStream(ctm_index(entry.first), entry.second.leave);
    }
  }

  std::map<int32_t, fxcrt::ostringstream> streams;
  auto empty_marks = std::make_unique<CPDF_ContentMarks>();
  std::map<int32_t, const CPDF_ContentMarks*> current_marks;
  for (int32_t d : dirty) {
    fxcrt::ostringstream buf;
    if (!emptied.count(d)) {
      auto it = frames.find(d);
      if (it != frames.end() && !IsExactIdentity(it->second.enter)) {
        WriteMatrix(buf, it->second.enter.GetInverse());
        buf << " cm\n";
      }
      buf << "q\n";
      ProcessDefaultGraphics(&buf);
    }
    streams[d] = std::move(buf);
    current_marks[d] = empty_marks.get();
  }

  // Runs of text in one state share a text object, as a page's own text mostly comes:
  // within the marks they were read in.
  std::map<int32_t, TextRun> runs;
  for (auto& pObj : m_pageObjects) {
    const int32_t d = pObj->GetContentStream();
    auto it = streams.find(d);
    if (it == streams.end())
      continue;
    TextRun& run = runs[d];
    if (!SameMarks(pObj->GetContentMarks(), current_marks[d]))
      CloseTextRun(&it->second, &run);
    current_marks[d] = ProcessContentMarks(&it->second, pObj.Get(), current_marks[d]);
    if (CPDF_TextObject* pTextObj = pObj->AsText()) {
      ProcessTextRun(&it->second, pTextObj, &run);
    } else {
      CloseTextRun(&it->second, &run);
      ProcessPageObject(&it->second, pObj.Get());
    }
    pObj->SetContentStreams({d});
  }

  for (int32_t d : dirty) {
    fxcrt::ostringstream* buf = &streams[d];
    if (emptied.count(d)) {
      buf->str("");
      continue;
    }
    CloseTextRun(buf, &runs[d]);
    FinishMarks(buf, current_marks[d]);
    *buf << "Q\n";
    auto it = frames.find(d);
    if (it != frames.end() && !IsExactIdentity(it->second.leave)) {
      WriteMatrix(*buf, it->second.leave);
      *buf << " cm\n";
    }
  }
  return streams;
}

void CPDF_PageContentGenerator::UpdateContentStreams(
    std::map<int32_t, fxcrt::ostringstream>&& new_stream_data) {
  if (new_stream_data.empty())
    return;

  // Streams and arrays that other pages draw too are copied for this page first; the
  // manager then sees the page's own ones.
  if (CPDF_Page* pPage = m_pObjHolder->AsPage()) {
    std::set<int32_t> rewritten;
    bool array_changes = false;
    for (auto& pair : new_stream_data) {
      if (pair.first == CPDF_PageObject::kNoContentStream || pair.second.tellp() <= 0)
        array_changes = true;
      else
        rewritten.insert(pair.first);
    }
    ZuUnsharePageContents(pPage, rewritten, array_changes);
  }

  CPDF_PageContentManager manager(m_pObjHolder.Get());
  for (auto& pair : new_stream_data) {
    const int32_t index = pair.first;
    fxcrt::ostringstream* buf = &pair.second;
    if (index == CPDF_PageObject::kNoContentStream) {
      UpdateStreamlessPageObjects(static_cast<int>(manager.AddStream(buf)));
      continue;
    }
    // An index can outlive its stream in an object's stream set; such an index has
    // nothing to take text and nothing to remove.
    CPDF_Stream* pStream = manager.GetStreamByIndex(index);
    if (!pStream)
      continue;
    if (buf->tellp() <= 0)
      manager.ScheduleRemoveStreamByIndex(index);
    else
      pStream->SetDataFromStringstreamAndRemoveFilter(buf);
  }
  manager.ExecuteScheduledRemovals();
  if (CPDF_Page* pPage = m_pObjHolder->AsPage())
    pPage->ReassignFirstLastCTMCompactSequentialContentStreamIndexes();
}

void CPDF_PageContentGenerator::UpdateStreamlessPageObjects(int new_content_stream_index) {
  for (auto& pObj : m_pageObjects) {
    if (pObj->GetContentStream() == CPDF_PageObject::kNoContentStream) {
      pObj->SetContentStream(new_content_stream_index);
      pObj->SetContentStreams({new_content_stream_index});
    }
  }
}

void CPDF_PageContentGenerator::RegenerateFormContent(CPDF_Form* pForm) {
  if (!pForm || !pForm->GetMutableStream())
    return;
  // A form that other pages draw too is copied for the holder that draws it here.
  if (m_pObjHolder.Get() != pForm)
    ZuUnshareForm(m_pObjHolder.Get(), pForm);
  CPDF_PageContentGenerator generator(pForm, m_bRegenerateForms);
  fxcrt::ostringstream buf;
  generator.ProcessPageObjects(&buf);

  // The whole form is written: the streams its removed objects left are no longer dirty.
  pForm->TakeDirtyStreams();

  CPDF_Stream* pStream = pForm->GetMutableStream();
  FoldMatrixIntoBBox(pStream->GetDict());
  pStream->SetDataFromStringstreamAndRemoveFilter(&buf);
}

// --- Resources ------------------------------------------------------------------------

absl::optional<ByteString> CPDF_PageContentGenerator::FindResourceName(
    const CPDF_Object* pResource,
    const ByteString& bsType) const {
  if (!pResource || !m_pObjHolder->GetResources())
    return absl::nullopt;
  const CPDF_Dictionary* pList = m_pObjHolder->GetResources()->GetDictFor(bsType);
  if (!pList)
    return absl::nullopt;
  CPDF_DictionaryLocker locker(pList);
  for (const auto& it : locker) {
    const CPDF_Object* pValue = it.second.Get();
    if (pValue == pResource)
      return it.first;
    const CPDF_Reference* pRef = pValue ? pValue->AsReference() : nullptr;
    if (pRef && pResource->GetObjNum() && pRef->GetRefObjNum() == pResource->GetObjNum())
      return it.first;
  }
  return absl::nullopt;
}

ByteString CPDF_PageContentGenerator::RealizeResource(const CPDF_Object* pResource,
                                                      const ByteString& bsType) const {
  if (!m_pObjHolder->GetResources()) {
    m_pObjHolder->SetResources(m_pDocument->NewIndirect<CPDF_Dictionary>());
    m_pObjHolder->GetDict()->SetNewFor<CPDF_Reference>("Resources", m_pDocument.Get(),
                                                       m_pObjHolder->GetResources()->GetObjNum());
  }
  absl::optional<ByteString> existing = FindResourceName(pResource, bsType);
  if (existing.has_value())
    return existing.value();

  CPDF_Dictionary* pList = GetOrCreateDict(m_pObjHolder->GetResources(), bsType);
  ByteString name;
  for (int n = 1;; ++n) {
    name = ByteString::Format("FX%c%d", bsType[0], n);
    if (!pList->KeyExist(name))
      break;
  }
  uint32_t objnum = pResource->GetObjNum();
  if (!objnum)
    objnum = m_pDocument->AddIndirectObject(pResource->Clone())->GetObjNum();
  pList->SetNewFor<CPDF_Reference>(name, m_pDocument.Get(), objnum);
  return name;
}

ByteString CPDF_PageContentGenerator::GetOrCreateDefaultGraphics() const {
  const GraphicsData defaults;
  absl::optional<ByteString> maybe_name = m_pObjHolder->GraphicsMapSearch(defaults);
  if (maybe_name.has_value())
    return maybe_name.value();

  auto pDict = pdfium::MakeRetain<CPDF_Dictionary>();
  pDict->SetNewFor<CPDF_Name>("Type", "ExtGState");
  pDict->SetNewFor<CPDF_Number>("ca", 1);
  pDict->SetNewFor<CPDF_Number>("CA", 1);
  pDict->SetNewFor<CPDF_Name>("BM", "Normal");
  pDict->SetNewFor<CPDF_Number>("ML", 10);
  CPDF_Array* pDash = pDict->SetNewFor<CPDF_Array>("D");
  pDash->AppendNew<CPDF_Array>();
  pDash->AppendNew<CPDF_Number>(0);
  pDict->SetNewFor<CPDF_Boolean>("AIS", false);
  pDict->SetNewFor<CPDF_Name>("RI", "RelativeColorimetric");
  pDict->SetNewFor<CPDF_Number>("FL", 1);
  pDict->SetNewFor<CPDF_Number>("SM", 0);
  pDict->SetNewFor<CPDF_Boolean>("op", false);
  pDict->SetNewFor<CPDF_Boolean>("OP", false);
  pDict->SetNewFor<CPDF_Number>("OPM", 0);
  pDict->SetNewFor<CPDF_Boolean>("SA", false);
  CPDF_Object* pIndirect = ZuAddSharedGraphicsState(m_pDocument.Get(), pDict);
  ByteString name = RealizeResource(pIndirect, "ExtGState");
  m_pObjHolder->GraphicsMapInsert(defaults, name);
  return name;
}

// --- Writers --------------------------------------------------------------------------

void CPDF_PageContentGenerator::ProcessPageObject(fxcrt::ostringstream* buf,
                                                  CPDF_PageObject* pPageObj) {
  if (CPDF_ImageObject* pImageObj = pPageObj->AsImage())
    ProcessImage(buf, pImageObj);
  else if (CPDF_FormObject* pFormObj = pPageObj->AsForm())
    ProcessForm(buf, pFormObj);
  else if (CPDF_PathObject* pPathObj = pPageObj->AsPath())
    ProcessPath(buf, pPathObj);
  else if (CPDF_TextObject* pTextObj = pPageObj->AsText())
    ProcessText(buf, pTextObj);
  else if (CPDF_ShadingObject* pShadingObj = pPageObj->AsShading())
    ProcessShading(buf, pShadingObj);
  pPageObj->SetDirty(false);
}

void CPDF_PageContentGenerator::ProcessColor(fxcrt::ostringstream* buf,
                                             const CPDF_Color* pColor,
                                             bool bStroke) {
  if (!pColor || pColor->IsNull())
    return;
  const char* op_rgb = bStroke ? "RG" : "rg";
  const char* op_cs = bStroke ? "CS" : "cs";
  const char* op_scn = bStroke ? "SCN" : "scn";
  const char* op_cmyk = bStroke ? "K" : "k";
  const char* op_gray = bStroke ? "G" : "g";
  const RetainPtr<CPDF_ColorSpace>& pCS = pColor->GetColorSpace();

  if (pColor->IsPattern()) {
    CPDF_Pattern* pPattern = pColor->GetPattern();
    if (pPattern && pPattern->pattern_obj()) {
      CPDF_TilingPattern* pTiling = pPattern->AsTilingPattern();
      if (!pTiling || pTiling->colored()) {
        ByteString name = RealizeResource(pPattern->pattern_obj(), "Pattern");
        *buf << "/Pattern " << op_cs << " /" << PDF_NameEncode(name) << " " << op_scn << " ";
        return;
      }
      // An uncoloured tiling pattern is painted in the colour given in the pattern
      // space's base space.
      const CPDF_PatternCS* pPatternCS = pCS ? pCS->AsPatternCS() : nullptr;
      const CPDF_ColorSpace* pBase = pPatternCS ? pPatternCS->GetBaseCS() : nullptr;
      const PatternValue* pValue = pColor->GetPatternValue();
      if (pBase && pCS->GetArray() && pValue &&
          pValue->GetComps().size() >= pBase->CountComponents()) {
        ByteString cs_name = RealizeResource(pCS->GetArray(), "ColorSpace");
        ByteString name = RealizeResource(pPattern->pattern_obj(), "Pattern");
        *buf << "/" << PDF_NameEncode(cs_name) << " " << op_cs << " ";
        for (uint32_t i = 0; i < pBase->CountComponents(); ++i)
          Num(*buf, pValue->GetComps()[i]) << " ";
        *buf << "/" << PDF_NameEncode(name) << " " << op_scn << " ";
        return;
      }
    }
  } else if (pCS) {
    const std::vector<float>& values = pColor->GetValues();
    const uint32_t comps = pCS->CountComponents();
    switch (pCS->GetFamily()) {
      case CPDF_ColorSpace::Family::kDeviceRGB:
        if (values.size() >= 3) {
          for (int i = 0; i < 3; ++i)
            Num(*buf, values[i]) << " ";
          *buf << op_rgb << " ";
          return;
        }
        break;
      case CPDF_ColorSpace::Family::kDeviceCMYK:
        if (values.size() >= 4) {
          for (int i = 0; i < 4; ++i)
            Num(*buf, values[i]) << " ";
          *buf << op_cmyk << " ";
          return;
        }
        break;
      case CPDF_ColorSpace::Family::kDeviceGray:
        if (values.size() >= 1) {
          Num(*buf, values[0]) << " " << op_gray << " ";
          return;
        }
        break;
      default: {
        const CPDF_Array* pArray = pCS->GetArray();
        if (pArray && values.size() >= comps) {
          ByteString name = RealizeResource(pArray, "ColorSpace");
          *buf << "/" << PDF_NameEncode(name) << " " << op_cs << " ";
          for (uint32_t i = 0; i < comps; ++i)
            Num(*buf, values[i]) << " ";
          *buf << op_scn << " ";
          return;
        }
        break;
      }
    }
  }
  int r = 0, g = 0, b = 0;
  if (!pColor->GetRGB(&r, &g, &b))
    return;
  Num(*buf, r / 255.0f) << " ";
  Num(*buf, g / 255.0f) << " ";
  Num(*buf, b / 255.0f) << " " << op_rgb << " ";
}

void CPDF_PageContentGenerator::ProcessGraphics(fxcrt::ostringstream* buf,
                                                CPDF_PageObject* pPageObj) {
  *buf << "q ";
  ProcessColor(buf, pPageObj->m_ColorState.GetFillColor(), false);
  ProcessColor(buf, pPageObj->m_ColorState.GetStrokeColor(), true);
  const float width = pPageObj->m_GraphState.GetLineWidth();
  if (isnan(width) || width != 1.0f)
    Num(*buf, width) << " w ";
  const CFX_GraphStateData::LineCap cap = pPageObj->m_GraphState.GetLineCap();
  if (cap != CFX_GraphStateData::LineCap::kButt)
    *buf << static_cast<int>(cap) << " J ";
  const CFX_GraphStateData::LineJoin join = pPageObj->m_GraphState.GetLineJoin();
  if (join != CFX_GraphStateData::LineJoin::kMiter)
    *buf << static_cast<int>(join) << " j ";

  const CPDF_ClipPath& clip = pPageObj->m_ClipPath;
  if (clip.HasRef()) {
    for (size_t i = 0; i < clip.GetPathCount(); ++i) {
      CPDF_Path path = clip.GetPath(i);
      ProcessPathPoints(buf, &path);
      *buf << (clip.GetClipType(i) == CFX_FillRenderOptions::FillType::kEvenOdd ? " W* " : " W ");
      *buf << "n ";
    }
  }
  ProcessTextClips(buf, pPageObj);
}

void CPDF_PageContentGenerator::ProcessExtGState(fxcrt::ostringstream* buf,
                                                 CPDF_PageObject* pPageObj) {
  const GraphicsData data = GraphicsDataOf(pPageObj);
  const GraphicsData defaults;
  if (SameGraphicsData(data, defaults))
    return;

  ByteString name;
  absl::optional<ByteString> maybe_name = m_pObjHolder->GraphicsMapSearch(data);
  if (maybe_name.has_value()) {
    name = maybe_name.value();
  } else {
    auto pDict = pdfium::MakeRetain<CPDF_Dictionary>();
    pDict->SetNewFor<CPDF_Name>("Type", "ExtGState");
    if (FloatDiffers(data.fillAlpha, defaults.fillAlpha))
      pDict->SetNewFor<CPDF_Number>("ca", data.fillAlpha);
    if (FloatDiffers(data.strokeAlpha, defaults.strokeAlpha))
      pDict->SetNewFor<CPDF_Number>("CA", data.strokeAlpha);
    if (data.blendType != defaults.blendType)
      pDict->SetNewFor<CPDF_Name>("BM", BlendModeName(data.blendType));
    if (FloatDiffers(data.miterLimit, defaults.miterLimit))
      pDict->SetNewFor<CPDF_Number>("ML", data.miterLimit);
    bool dash_differs = !data.dashArray.empty() || FloatDiffers(data.dashPhase, defaults.dashPhase);
    if (dash_differs) {
      CPDF_Array* pDash = pDict->SetNewFor<CPDF_Array>("D");
      CPDF_Array* pValues = pDash->AppendNew<CPDF_Array>();
      for (float v : data.dashArray)
        pValues->AppendNew<CPDF_Number>(v);
      pDash->AppendNew<CPDF_Number>(data.dashPhase);
    }
    if (data.softMask && data.softMask->IsDictionary())
      pDict->SetFor("SMask", data.softMask->Clone());
    if (data.alphaIsShape)
      pDict->SetNewFor<CPDF_Boolean>("AIS", true);
    if (data.renderingIntent != defaults.renderingIntent)
      pDict->SetNewFor<CPDF_Name>("RI", RenderingIntentName(data.renderingIntent));
    if (FloatDiffers(data.flatness, defaults.flatness))
      pDict->SetNewFor<CPDF_Number>("FL", data.flatness);
    if (FloatDiffers(data.smoothness, defaults.smoothness))
      pDict->SetNewFor<CPDF_Number>("SM", data.smoothness);
    if (data.fillOverprint)
      pDict->SetNewFor<CPDF_Boolean>("op", true);
    if (data.strokeOverprint)
      pDict->SetNewFor<CPDF_Boolean>("OP", true);
    if (data.overprintMode != defaults.overprintMode)
      pDict->SetNewFor<CPDF_Number>("OPM", data.overprintMode);
    if (data.strokeAdjustment)
      pDict->SetNewFor<CPDF_Boolean>("SA", true);
    CPDF_Object* pIndirect = ZuAddSharedGraphicsState(m_pDocument.Get(), pDict);
    name = RealizeResource(pIndirect, "ExtGState");
    m_pObjHolder->GraphicsMapInsert(data, name);
  }
  *buf << "/" << PDF_NameEncode(name) << " gs ";
}

void CPDF_PageContentGenerator::ProcessMaskedExtGState(fxcrt::ostringstream* buf,
                                                       CPDF_PageObject* pPageObj) {
  const CFX_Matrix* mask = SoftMaskMatrixOf(pPageObj);
  if (!mask || IsExactIdentity(*mask)) {
    ProcessExtGState(buf, pPageObj);
    return;
  }
  WriteMatrix(*buf, *mask);
  *buf << " cm ";
  ProcessExtGState(buf, pPageObj);
  WriteMatrix(*buf, mask->GetInverse());
  *buf << " cm ";
}

// The object's matrix and its graphics state: the state after the matrix, as the engine
// always wrote it, but before it for an object with a soft mask.
void CPDF_PageContentGenerator::ProcessMatrixAndExtGState(fxcrt::ostringstream* buf,
                                                          CPDF_PageObject* pPageObj,
                                                          const CFX_Matrix& matrix) {
  const bool masked = SoftMaskMatrixOf(pPageObj);
  if (masked)
    ProcessMaskedExtGState(buf, pPageObj);
  WriteMatrix(*buf, matrix);
  *buf << " cm ";
  if (!masked)
    ProcessExtGState(buf, pPageObj);
}

void CPDF_PageContentGenerator::ProcessPath(fxcrt::ostringstream* buf, CPDF_PathObject* pPathObj) {
  ProcessGraphics(buf, pPathObj);
  ProcessMatrixAndExtGState(buf, pPathObj, pPathObj->matrix());
  ProcessPathPoints(buf, &pPathObj->path());
  if (pPathObj->has_no_filltype())
    *buf << (pPathObj->stroke() ? " S" : " n");
  else if (pPathObj->has_winding_filltype())
    *buf << (pPathObj->stroke() ? " B" : " f");
  else if (pPathObj->has_alternate_filltype())
    *buf << (pPathObj->stroke() ? " B*" : " f*");
  *buf << " Q\n";
}

void CPDF_PageContentGenerator::ProcessImage(fxcrt::ostringstream* buf,
                                             CPDF_ImageObject* pImageObj) {
  if (IsDegenerate(pImageObj->matrix()))
    return;
  RetainPtr<CPDF_Image> pImage = pImageObj->GetImage();
  if (!pImage)
    return;
  CPDF_Stream* pStream = pImage->GetStream();
  if (!pStream)
    return;
  // An inline image becomes an image XObject below; its dictionary may name a colour
  // space of the resources, which an XObject must hold itself.
  if (pStream->IsInline())
    ResolveInlineColorSpace(pStream->GetDict(), m_pObjHolder.Get());

  FoldMatrixIntoBBox(pStream->GetDict());

  ProcessGraphics(buf, pImageObj);
  ProcessMatrixAndExtGState(buf, pImageObj, pImageObj->matrix());

  const bool bWasInline = pStream->IsInline();
  if (bWasInline)
    pImage->ConvertStreamToIndirectObject();
  ByteString name = RealizeResource(pStream, "XObject");
  if (bWasInline) {
    auto* pPageData = CPDF_DocPageData::FromDocument(m_pDocument.Get());
    pImageObj->SetImage(pPageData->GetImage(pStream->GetObjNum()));
  }
  *buf << "/" << PDF_NameEncode(name) << " Do Q\n";
}

void CPDF_PageContentGenerator::ProcessForm(fxcrt::ostringstream* buf, CPDF_FormObject* pFormObj) {
  if (IsDegenerate(pFormObj->form_matrix()))
    return;
  CPDF_Form* pForm = const_cast<CPDF_Form*>(pFormObj->form());
  if (!pForm || !pForm->GetStream())
    return;

  ProcessGraphics(buf, pFormObj);
  ProcessMatrixAndExtGState(buf, pFormObj, pFormObj->form_matrix());
  ByteString name = RealizeResource(pForm->GetStream(), "XObject");
  *buf << "/" << PDF_NameEncode(name) << " Do Q\n";

  if (m_bRegenerateForms && pForm->HasDirtyObjects(true))
    RegenerateFormContent(pForm);
}

void CPDF_PageContentGenerator::ProcessShading(fxcrt::ostringstream* buf,
                                               CPDF_ShadingObject* pShadingObj) {
  if (IsDegenerate(pShadingObj->matrix()))
    return;
  const CPDF_ShadingPattern* pShading = pShadingObj->pattern();
  if (!pShading || !pShading->GetShadingObject())
    return;

  ProcessGraphics(buf, pShadingObj);
  ProcessMatrixAndExtGState(buf, pShadingObj, pShadingObj->matrix());
  ByteString name = RealizeResource(pShading->GetShadingObject(), "Shading");
  *buf << "/" << PDF_NameEncode(name) << " sh Q\n";
}

ByteString CPDF_PageContentGenerator::ProcessTextFont(CPDF_TextObject* pTextObj,
                                                      RetainPtr<CPDF_Font>* ppFont) {
  RetainPtr<CPDF_Font> pFont(pTextObj->GetFont());
  if (!pFont)
    pFont = CPDF_Font::GetStockFont(m_pDocument.Get(), "Helvetica");
  *ppFont = pFont;

  ByteString dictName;
  absl::optional<ByteString> existing;
  if (pFont->GetFontDict())
    existing = FindResourceName(pFont->GetFontDict(), "Font");
  if (existing.has_value()) {
    dictName = existing.value();
  } else {
    FontData data;
    const CPDF_FontEncoding* pEncoding = nullptr;
    if (pFont->IsType1Font()) {
      data.type = "Type1";
      pEncoding = pFont->AsType1Font()->GetEncoding();
    } else if (pFont->IsTrueTypeFont()) {
      data.type = "TrueType";
      pEncoding = pFont->AsTrueTypeFont()->GetEncoding();
    } else if (pFont->IsCIDFont()) {
      data.type = "Type0";
    }
    data.baseFont = pFont->GetBaseFontName();
    data.fontId = pFont->GetZuFontId();
    if (!data.type.IsEmpty()) {
      absl::optional<ByteString> maybe_name = m_pObjHolder->FontsMapSearch(data);
      if (maybe_name.has_value()) {
        dictName = maybe_name.value();
      } else {
        CPDF_Object* pIndirectFont = pFont->GetFontDict();
        if (!pIndirectFont || pIndirectFont->IsInline()) {
          auto pFontDict = pdfium::MakeRetain<CPDF_Dictionary>();
          pFontDict->SetNewFor<CPDF_Name>("Type", "Font");
          pFontDict->SetNewFor<CPDF_Name>("Subtype", data.type);
          pFontDict->SetNewFor<CPDF_Name>("BaseFont", data.baseFont);
          if (pEncoding)
            pFontDict->SetFor("Encoding", pEncoding->Realize(m_pDocument->GetByteStringPool()));
          pIndirectFont = m_pDocument->AddIndirectObject(pFontDict);
        }
        dictName = RealizeResource(pIndirectFont, "Font");
        m_pObjHolder->FontsMapInsert(data, dictName);
      }
    }
  }
  return dictName;
}

namespace {

// The text itself with Tj, or with TJ when kerned.
void WriteShow(fxcrt::ostringstream* buf, CPDF_TextObject* pTextObj, CPDF_Font* pFont) {
  const std::vector<uint32_t>& codes = pTextObj->GetCharCodes();
  const std::vector<float>& positions = pTextObj->GetCharPositions();
  bool kerned = false;
  for (size_t i = 1; i < codes.size(); ++i) {
    if (codes[i] == CPDF_Font::kInvalidCharCode && i - 1 < positions.size() &&
        (isnan(positions[i - 1]) || positions[i - 1] != 0)) {
      kerned = true;
      break;
    }
  }
  if (!kerned) {
    ByteString text;
    for (uint32_t code : codes) {
      if (code != CPDF_Font::kInvalidCharCode)
        pFont->AppendChar(&text, code);
    }
    *buf << PDF_HexEncodeString(text.AsStringView()) << " Tj";
  } else {
    *buf << "[";
    ByteString segment;
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] != CPDF_Font::kInvalidCharCode) {
        pFont->AppendChar(&segment, codes[i]);
        continue;
      }
      const float kerning = i > 0 && i - 1 < positions.size() ? positions[i - 1] : 0;
      if (kerning == 0)
        continue;
      *buf << " " << PDF_HexEncodeString(segment.AsStringView()) << " ";
      Num(*buf, kerning);
      segment.clear();
    }
    *buf << " " << PDF_HexEncodeString(segment.AsStringView()) << " ]";
    *buf << " TJ";
  }
}

// The text state after the font, and the text itself.
void WriteTextShow(fxcrt::ostringstream* buf,
                   CPDF_TextObject* pTextObj,
                   CPDF_Font* pFont,
                   int mode) {
  Num(*buf, pTextObj->GetFontSize()) << " Tf ";
  Num(*buf, pTextObj->m_TextState.GetCharSpace()) << " Tc ";
  Num(*buf, pTextObj->m_TextState.GetWordSpace()) << " Tw ";
  *buf << mode << " Tr ";
  WriteShow(buf, pTextObj, pFont);
}

int WrittenRenderMode(const CPDF_TextObject* pTextObj) {
  const int mode = static_cast<int>(pTextObj->GetTextRenderMode());
  return mode < 0 || mode > 7 ? 0 : mode;
}

}  // namespace

void CPDF_PageContentGenerator::ProcessTextRun(fxcrt::ostringstream* buf,
                                               CPDF_TextObject* pTextObj,
                                               TextRun* run) {
  // What stands before BT: the graphics state, and the space of a stroked outline.
  fxcrt::ostringstream prefix_buf;
  ProcessGraphics(&prefix_buf, pTextObj);
  ProcessMaskedExtGState(&prefix_buf, pTextObj);
  CFX_Matrix text_matrix = pTextObj->GetTextMatrix();
  const CFX_Matrix stroke_space = StrokeSpaceOf(pTextObj);
  if (!IsExactIdentity(stroke_space)) {
    WriteMatrix(prefix_buf, stroke_space);
    prefix_buf << " cm ";
    text_matrix.Concat(stroke_space.GetInverse());
  }
  const ByteString prefix(prefix_buf);
  RetainPtr<CPDF_Font> pFont;
  const ByteString dictName = ProcessTextFont(pTextObj, &pFont);
  if (dictName.IsEmpty()) {
    // A font that can be named neither by the resources nor by its kind: the text object is
    // closed without text, which keeps BT/ET and q/Q balanced.
    CloseTextRun(buf, run);
    *buf << prefix << "BT ";
    WriteMatrix(*buf, text_matrix);
    *buf << " Tm ET Q\n";
    pTextObj->SetDirty(false);
    return;
  }
  // Vertical text keeps its horizontal scaling as a Tz of its own: readers shift each glyph
  // by its vertical origin in unscaled text space, so the scaling folded into the matrix
  // would move the glyphs sideways.
  float horz_scale = 1;
  if (pFont->IsVertWriting() && pTextObj->GetHorzScale() > 0 &&
      FloatDiffers(pTextObj->GetHorzScale(), 1)) {
    horz_scale = pTextObj->GetHorzScale();
    CFX_Matrix unfolded(1 / horz_scale, 0, 0, 1, 0, 0);
    unfolded.Concat(text_matrix);
    text_matrix = unfolded;
  }
  const float size = pTextObj->GetFontSize();
  const float char_space = pTextObj->m_TextState.GetCharSpace();
  const float word_space = pTextObj->m_TextState.GetWordSpace();
  const int mode = WrittenRenderMode(pTextObj);
  // Text in the same state as the text before it goes on in the same text object; only the
  // parts of the text state that change are written again.
  const bool goes_on = run->open && run->prefix == prefix;
  if (!goes_on) {
    CloseTextRun(buf, run);
    *buf << prefix << "BT ";
    run->open = true;
    run->prefix = prefix;
  }
  WriteMatrix(*buf, text_matrix);
  *buf << " Tm ";
  if (!goes_on || run->font != dictName || FloatDiffers(run->size, size)) {
    *buf << "/" << PDF_NameEncode(dictName) << " ";
    Num(*buf, size) << " Tf ";
  }
  if (!goes_on || FloatDiffers(run->char_space, char_space))
    Num(*buf, char_space) << " Tc ";
  if (!goes_on || FloatDiffers(run->word_space, word_space))
    Num(*buf, word_space) << " Tw ";
  if (!goes_on || run->mode != mode)
    *buf << mode << " Tr ";
  // A new text object starts in the unscaled state of its q.
  if (goes_on ? FloatDiffers(run->horz_scale, horz_scale) : FloatDiffers(horz_scale, 1))
    Num(*buf, horz_scale * 100) << " Tz ";
  WriteShow(buf, pTextObj, pFont.Get());
  *buf << " ";
  run->horz_scale = horz_scale;
  run->font = dictName;
  run->size = size;
  run->char_space = char_space;
  run->word_space = word_space;
  run->mode = mode;
  pTextObj->SetDirty(false);
}

void CPDF_PageContentGenerator::CloseTextRun(fxcrt::ostringstream* buf, TextRun* run) {
  if (!run->open)
    return;
  *buf << "ET Q\n";
  run->open = false;
  run->prefix.clear();
}

void CPDF_PageContentGenerator::ProcessText(fxcrt::ostringstream* buf, CPDF_TextObject* pTextObj) {
  TextRun run;
  ProcessTextRun(buf, pTextObj, &run);
  CloseTextRun(buf, &run);
}

void CPDF_PageContentGenerator::ProcessTextClips(fxcrt::ostringstream* buf,
                                                 CPDF_PageObject* pPageObj) {
  const CPDF_ClipPath& clip = pPageObj->m_ClipPath;
  if (!clip.HasRef())
    return;
  // The clip keeps its texts in groups, each ended by a null entry: one group is what one
  // BT ... ET block added to the clip.
  bool open = false;
  for (size_t i = 0; i < clip.GetTextCount(); ++i) {
    CPDF_TextObject* pText = clip.GetText(i);
    if (!pText) {
      if (open)
        *buf << "ET ";
      open = false;
      continue;
    }
    RetainPtr<CPDF_Font> pFont;
    const ByteString dictName = ProcessTextFont(pText, &pFont);
    if (dictName.IsEmpty())
      continue;
    if (!open)
      *buf << "BT ";
    open = true;
    WriteMatrix(*buf, pText->GetTextMatrix());
    *buf << " Tm /" << PDF_NameEncode(dictName) << " ";
    WriteTextShow(buf, pText, pFont.Get(), 7);
    *buf << " ";
  }
  if (open)
    *buf << "ET ";
}
