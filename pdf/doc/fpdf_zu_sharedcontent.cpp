// Content streams that several pages draw, named in each page's "Contents".

#include "pdf/doc/fpdf_zu_sharedcontent.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_image.h"
#include "core/fpdfapi/page/cpdf_imageobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/page/cpdf_streamparser.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_shared_content.h"
#include "pdf/doc/zu_page_check.h"

namespace {

// The object numbers of the page's "Contents": a stream named on its own, or the streams of
// the array; 0 for an entry of the array that names no stream.
std::vector<uint32_t> ContentNumbers(const CPDF_Dictionary* dict) {
  std::vector<uint32_t> numbers;
  const CPDF_Object* contents = dict ? dict->GetObjectFor("Contents") : nullptr;
  if (!contents)
    return numbers;
  // The entry is read unresolved, because the reference itself supplies the number when it names a
  // stream. A reference to an array falls through to the array branch below.
  if (const CPDF_Reference* ref = contents->AsReference()) {
    const CPDF_Object* direct = ref->GetDirect();
    if (direct && direct->IsStream()) {
      numbers.push_back(ref->GetRefObjNum());
      return numbers;
    }
  }
  const CPDF_Object* direct = contents->GetDirect();
  const CPDF_Array* array = direct ? direct->AsArray() : nullptr;
  if (!array)
    return numbers;
  // Each array entry yields one number, so a position in this vector is also a position in
  // "Contents". With 5 and 7 as streams, [5 0 R 7 0 R null] gives {5, 7, 0}. Dropping the 0 would
  // shift the indexes that callers receive and pass back.
  for (size_t i = 0; i < array->size(); ++i) {
    const CPDF_Reference* ref = ToReference(array->GetObjectAt(i));
    numbers.push_back(ref && ref->GetDirect() && ref->GetDirect()->IsStream() ? ref->GetRefObjNum()
                                                                              : 0);
  }
  return numbers;
}

// Writes |numbers| as the page's "Contents": one stream named on its own, several as the
// page's own array, none as no entry.
void SetContentNumbers(CPDF_Dictionary* dict,
                       CPDF_Document* doc,
                       const std::vector<uint32_t>& numbers) {
  // An array of its own that other pages may name as well stays as it is for them.
  const CPDF_Reference* old = ToReference(dict->GetObjectFor("Contents"));
  // This page is about to stop naming the separate array object, so one use fewer is reported for
  // it. It has to happen before "Contents" is replaced below, since |old| belongs to the
  // dictionary and does not outlive its entry.
  if (old && old->GetDirect() && old->GetDirect()->IsArray())
    ZuNoteContentsUse(doc, old->GetRefObjNum(), -1);
  if (numbers.empty()) {
    dict->RemoveFor("Contents");
    return;
  }
  if (numbers.size() == 1) {
    dict->SetNewFor<CPDF_Reference>("Contents", doc, numbers.front());
    return;
  }
  // The new array is a direct value inside the page dictionary, so later edits of this page's list
  // touch no other page.
  CPDF_Array* array = dict->SetNewFor<CPDF_Array>("Contents");
  for (uint32_t number : numbers)
    array->AppendNew<CPDF_Reference>(doc, number);
}

// Whether every entry of the page's "Contents" is a stream: only such a list is rewritten.
bool AllStreams(const std::vector<uint32_t>& numbers) {
  // A 0 stands for an entry without a stream number, which could not be written back as a
  // reference. An empty list passes, which lets a page without content receive its first stream.
  for (uint32_t number : numbers) {
    if (number == 0)
      return false;
  }
  return true;
}

}  // namespace

// The stream is stored without a filter and no page names it yet. Its use is first noted when
// FPDFPage_ZuInsertContentStream puts it into a page. Empty data is refused, so no object is made
// for it.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuNewContentStream(FPDF_DOCUMENT document,
                                                      const char* data,
                                                      unsigned long size) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !data || size == 0)
    return 0;
  CPDF_Stream* stream = doc->NewIndirect<CPDF_Stream>();
  stream->SetDataAndRemoveFilter({reinterpret_cast<const uint8_t*>(data), size});
  return static_cast<int>(stream->GetObjNum());
}

// Meant to be called twice: once with a null buffer for the length, then with a buffer of that
// size. A buffer that is too short receives nothing, not a part, and the returned length tells the
// caller so. A stream that decodes to nothing also returns 0, the same as a failure.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_ZuGetStreamData(FPDF_DOCUMENT document,
                                                             int objnum,
                                                             char* buffer,
                                                             unsigned long length) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || objnum <= 0)
    return 0;
  const CPDF_Stream* stream =
      ToStream(doc->GetOrParseIndirectObject(static_cast<uint32_t>(objnum)));
  if (!stream)
    return 0;
  auto access = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  access->LoadAllDataFiltered();
  const unsigned long size = static_cast<unsigned long>(access->GetSize());
  if (buffer && length >= size && size > 0)
    memcpy(buffer, access->GetData(), size);
  return size;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_ZuStoreStream(FPDF_DOCUMENT document,
                                                         FPDF_PAGEOBJECT image_object) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_PageObject* object = CPDFPageObjectFromFPDFPageObject(image_object);
  CPDF_ImageObject* image_obj = object ? object->AsImage() : nullptr;
  if (!doc || !image_obj)
    return 0;
  RetainPtr<CPDF_Image> image = image_obj->GetImage();
  CPDF_Stream* stream = image ? image->GetStream() : nullptr;
  if (!stream)
    return 0;
  // A stream without an object number cannot be named from a page's resources, so it is made an
  // indirect object first. An image that already has a number skips this and keeps it.
  if (stream->IsInline()) {
    image->ConvertStreamToIndirectObject();
    if (!stream->GetObjNum())
      return 0;
    // The image object is switched to the image that the document's page data gives for the new
    // number, so that it goes through the same lookup as other users of that stream. |stream| is
    // still read afterwards, as an indirect object of the document.
    image_obj->SetImage(CPDF_DocPageData::FromDocument(doc)->GetImage(stream->GetObjNum()));
  }
  return static_cast<int>(stream->GetObjNum());
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_ZuGetContentStreams(FPDF_PAGE page, int* objnums, int max) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  if (!pPage)
    return 0;
  const std::vector<uint32_t> numbers = ContentNumbers(pPage->GetDict());
  // A null |objnums| or a |max| of 0 or less writes nothing and still gives the count. Entries
  // that name no stream are written as 0 and counted, which keeps the positions in step with
  // "Contents".
  for (size_t i = 0; objnums && i < numbers.size() && static_cast<int>(i) < max; ++i)
    objnums[i] = static_cast<int>(numbers[i]);
  return static_cast<int>(numbers.size());
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_ZuGetContentStreamIndex(FPDF_PAGEOBJECT page_object) {
  CPDF_PageObject* object = CPDFPageObjectFromFPDFPageObject(page_object);
  // The stored index describes the content as it was parsed, so a dirty object no longer has a
  // dependable position. Negative indexes are all reported as -1.
  if (!object || object->IsDirty())
    return -1;
  const int32_t index = object->GetContentStream();
  return index >= 0 ? index : -1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuInsertContentStream(FPDF_PAGE page,
                                                                   int objnum,
                                                                   int index) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  CPDF_Document* doc = pPage ? pPage->GetDocument() : nullptr;
  if (!doc || objnum <= 0 ||
      !ToStream(doc->GetOrParseIndirectObject(static_cast<uint32_t>(objnum))))
    return false;
  std::vector<uint32_t> numbers = ContentNumbers(pPage->GetDict());
  // An entry without a stream number would be lost in the rewrite, so the page is left untouched
  // and the call fails.
  if (!AllStreams(numbers))
    return false;
  // With two streams, index 0 puts the new one first and 1 puts it between them, while 2, 5 and -1
  // all put it last.
  const size_t at =
      index < 0 || static_cast<size_t>(index) > numbers.size() ? numbers.size() : index;
  // Uses are noted per page, not per entry, so this has to be asked before the insertion.
  // Inserting 9 at 0 into {4, 9} gives {9, 4, 9} and notes nothing, since the page named 9
  // already.
  const bool named = std::find(numbers.begin(), numbers.end(), objnum) != numbers.end();
  numbers.insert(numbers.begin() + at, static_cast<uint32_t>(objnum));
  SetContentNumbers(pPage->GetDict(), doc, numbers);
  if (!named)
    ZuNoteContentsUse(doc, static_cast<uint32_t>(objnum), 1);
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuRemoveContentStream(FPDF_PAGE page, int index) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  CPDF_Document* doc = pPage ? pPage->GetDocument() : nullptr;
  if (!doc || index < 0)
    return false;
  std::vector<uint32_t> numbers = ContentNumbers(pPage->GetDict());
  if (!AllStreams(numbers) || static_cast<size_t>(index) >= numbers.size())
    return false;
  // The number is kept before the erase because the use can only be judged on the shortened list.
  // Taking position 0 out of {9, 4, 9} leaves 9 named and notes nothing; taking position 1 out of
  // the remaining {4, 9} drops its last mention and notes one use fewer.
  const uint32_t objnum = numbers[index];
  numbers.erase(numbers.begin() + index);
  SetContentNumbers(pPage->GetDict(), doc, numbers);
  if (std::find(numbers.begin(), numbers.end(), objnum) == numbers.end())
    ZuNoteContentsUse(doc, objnum, -1);
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuAddResource(FPDF_PAGE page,
                                                           FPDF_BYTESTRING category,
                                                           FPDF_BYTESTRING name,
                                                           int objnum) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  CPDF_Document* doc = pPage ? pPage->GetDocument() : nullptr;
  if (!doc || !category || !*category || !name || !*name || objnum <= 0)
    return false;
  // A page without resources of its own draws with those it inherits, which its siblings
  // share: none are added to them.
  CPDF_Dictionary* resources = pPage->GetDict()->GetDictFor("Resources");
  // The page's own entry must also be the dictionary the loaded page draws with; otherwise a name
  // added here would not be found when its content is drawn.
  if (!resources || resources != pPage->GetResources())
    return false;
  CPDF_Dictionary* list = resources->GetDictFor(category);
  if (!list)
    list = resources->SetNewFor<CPDF_Dictionary>(category);
  const CPDF_Object* value = list->GetObjectFor(name);
  // A name already in use is never redirected, because existing content may draw with it. A direct
  // value under the name also fails, even if its content would be equal. On 0 the caller can try
  // another name.
  if (value) {
    const CPDF_Reference* ref = value->AsReference();
    return ref && ref->GetRefObjNum() == static_cast<uint32_t>(objnum);
  }
  list->SetNewFor<CPDF_Reference>(name, doc, static_cast<uint32_t>(objnum));
  return true;
}

// A page that fails the check gives 0, the same answer as a page without changes.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuHasChanges(FPDF_PAGE page) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  return pPage && pPage->HasDirtyObjects(true);
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuNewOpacityState(FPDF_DOCUMENT document, float alpha) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!doc || !(alpha >= 0 && alpha <= 1))
    return 0;
  // Written as the content writer writes an opacity state, so that both share one object.
  auto state = pdfium::MakeRetain<CPDF_Dictionary>();
  state->SetNewFor<CPDF_Name>("Type", "ExtGState");
  state->SetNewFor<CPDF_Number>("ca", alpha);
  state->SetNewFor<CPDF_Number>("CA", alpha);
  return static_cast<int>(ZuAddSharedGraphicsState(doc, std::move(state))->GetObjNum());
}

// Joins the decoded streams that are not skipped and scans their operators once, keeping counts of
// open "q", text objects and marked content. Anything it cannot read or judge gives 0, so a 1 can
// be relied on while a 0 may just mean undecided. A page with no streams left to scan gives 1.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuContentEndsInInitialState(FPDF_PAGE page,
                                                                         const int* skipped,
                                                                         int count) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  CPDF_Document* doc = pPage ? pPage->GetDocument() : nullptr;
  if (!doc)
    return false;
  // Larger content is not read for this: it is taken as leaving any state.
  constexpr size_t kMostBytes = 4 << 20;
  std::vector<uint8_t> data;
  const std::vector<uint32_t> numbers = ContentNumbers(pPage->GetDict());
  for (size_t i = 0; i < numbers.size(); ++i) {
    // |skipped| holds positions in "Contents", not object numbers. A negative |count| is taken as
    // 0, which keeps the end of the searched range from lying before its start.
    if (skipped && std::find(skipped, skipped + std::max(count, 0), static_cast<int>(i)) !=
                       skipped + std::max(count, 0))
      continue;
    const uint32_t number = numbers[i];
    const CPDF_Stream* stream = number ? ToStream(doc->GetOrParseIndirectObject(number)) : nullptr;
    if (!stream)
      return false;
    auto access = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
    access->LoadAllDataFiltered();
    // The limit of 4 << 20, or 4,194,304 bytes, applies to the decoded total and is tested before
    // appending, so one huge stream is not copied first.
    if (data.size() + access->GetSize() > kMostBytes)
      return false;
    data.insert(data.end(), access->GetData(), access->GetData() + access->GetSize());
    // The line break keeps the last word of one stream apart from the first of the next: "Q"
    // followed by "q" would otherwise read as the single word "Qq".
    data.push_back('\n');
  }
  CPDF_StreamParser parser(data);
  int depth = 0;
  int text = 0;
  int marked = 0;
  for (int type = parser.ParseNextElement(); type != CPDF_StreamParser::kEndOfData;
       type = parser.ParseNextElement()) {
    // Operands are passed over, so a "q" inside a text string such as (q) does not count as an
    // operator.
    if (type != CPDF_StreamParser::kKeyword)
      continue;
    const ByteStringView word = parser.GetWord();
    if (word == "q") {
      ++depth;
    } else if (word == "Q") {
      // Checked at every step, not just at the end: "Q q" adds up to 0, yet its "Q" restores a
      // state that this content never saved.
      if (--depth < 0)
        return false;
    } else if (word == "BT") {
      ++text;
    } else if (word == "ET") {
      --text;
    } else if (word == "BDC" || word == "BMC") {
      ++marked;
    } else if (word == "EMC") {
      --marked;
    } else if (word == "BI") {
      // Inline image data is not read as operators here.
      return false;
    } else if (depth == 0 &&
               (word == "cm" || word == "W" || word == "W*" || word == "gs" || word == "ri")) {
      // The transformation, the clip, an extended graphics state or the rendering intent
      // left set for whatever follows.
      return false;
    }
  }
  // For example, "q 1 0 0 1 5 5 cm Q" passes, because the "cm" is met at depth 1 and undone by the
  // "Q". The same "cm" without the pair has already returned 0 above, and a "q" left open fails
  // here.
  return depth == 0 && text == 0 && marked == 0;
}

FPDF_EXPORT float FPDF_CALLCONV FPDFPageObj_ZuGetFillAlpha(FPDF_PAGEOBJECT page_object) {
  CPDF_PageObject* object = CPDFPageObjectFromFPDFPageObject(page_object);
  if (!object)
    return -1;
  // An object without a general state has had no opacity set and counts as opaque. The -1 for null
  // lies outside 0..1, so it cannot be mistaken for an opacity.
  return object->m_GeneralState.HasRef() ? object->m_GeneralState.GetFillAlpha() : 1.0f;
}
