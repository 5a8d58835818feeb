/*
 * Lets C callers read, create, change, remove and restore page annotations by working directly on
 * their PDF dictionaries. FPDF_ZU_ANNOTATION handles resolve through AnnotDict and FPDF_ANNOTATION
 * handles through ContextDict; from there both kinds share the same helpers, which treat a null
 * dictionary as a failed call and return 0. The dictionary is the shared state, so a value set by
 * one function is seen by the next one that reads the key. The functions that edit an appearance
 * need an existing stream, which SetAP can create. A restorable removal hands out a record that
 * the caller must later restore, release or free.
 */
#include "pdf/annot/fpdf_zu_annot.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "constants/annotation_common.h"
#include "constants/annotation_flags.h"
#include "core/fpdfapi/page/cpdf_annotcontext.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfapi/parser/fpdf_parser_decode.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/engine/zu_annot_list.h"
#include "pdf/doc/engine/zu_object_store.h"
#include "pdf/doc/zu_handles.h"

namespace {

using Subtype = CPDF_Annot::Subtype;

// One key serves the whole annotation: the opacity setter and the colour setters for both colour
// types write this same entry.
constexpr char kOpacity[] = "CA";

// The memory cost an undo command counts for one removal record.
constexpr int kRemovedObjectRecordSize = 12;

// Annotation handles are dictionaries; any other object kind is refused.
CPDF_Dictionary* AnnotDict(FPDF_ZU_ANNOTATION annot) {
  return ZuDictFromHandle(annot);
}

FPDF_ZU_ANNOTATION ToHandle(CPDF_Dictionary* dict) {
  return ZuHandleFromDict<FPDF_ZU_ANNOTATION>(dict);
}

// The context belongs to an annotation opened through the public page API. A null context gives
// null, which the shared helpers below turn into a return value of 0.
CPDF_Dictionary* ContextDict(FPDF_ANNOTATION annot) {
  CPDF_AnnotContext* context = CPDFAnnotContextFromFPDFAnnotation(annot);
  return context ? context->GetAnnotDict() : nullptr;
}

// Turns the Subtype name into the engine's enum value. Values after XFAWIDGET are reported as 0,
// so callers see no code above that one.
int SubtypeCode(const CPDF_Dictionary* dict) {
  const int code = static_cast<int>(
      CPDF_Annot::StringToAnnotSubtype(dict->GetNameFor(pdfium::annotation::kSubtype)));
  return code > static_cast<int>(Subtype::XFAWIDGET) ? 0 : code;
}

// The set of markup subtypes is decided by ZuIsSupportedAnnotSubtype; this only supplies the code.
// Author, subject, rich text and creation date depend on the answer.
bool IsMarkup(const CPDF_Dictionary* dict) {
  return ZuIsSupportedAnnotSubtype(SubtypeCode(dict));
}

bool IsMarkupOrPopup(const CPDF_Dictionary* dict) {
  return IsMarkup(dict) || SubtypeCode(dict) == static_cast<int>(Subtype::POPUP);
}

// A range test that relies on the enum keeping the text markup subtypes next to each other, from
// HIGHLIGHT to STRIKEOUT. It takes a bare code so that the exported query can use it without an
// annotation.
bool IsTextMarkupCode(int code) {
  return code >= static_cast<int>(Subtype::HIGHLIGHT) &&
         code <= static_cast<int>(Subtype::STRIKEOUT);
}

// Finds the page's dictionary without loading the page. doc_out is optional and is written only
// after the document and the index have been accepted, so a caller must test the returned page
// before using it.
CPDF_Dictionary* PageDict(FPDF_DOCUMENT document, int page_index, CPDF_Document** doc_out) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || page_index < 0 || page_index >= doc->GetPageCount())
    return nullptr;
  if (doc_out)
    *doc_out = doc;
  return doc->GetPageDictionary(page_index);
}

// Returns the page's own Annots array, not a copy, so changes to it change the page. Null means a
// bad document or index, or a page that has no such array yet.
CPDF_Array* PageAnnots(FPDF_DOCUMENT document, int page_index, CPDF_Document** doc_out) {
  CPDF_Dictionary* page = PageDict(document, page_index, doc_out);
  return page ? page->GetArrayFor("Annots") : nullptr;
}

// Compares object identity after following references, so two annotations with equal contents are
// still told apart. If the same dictionary is listed twice, the first position is returned; -1
// means not found.
int IndexInAnnots(const CPDF_Array* annots, const CPDF_Dictionary* dict) {
  if (!annots || !dict)
    return -1;
  for (size_t i = 0; i < annots->size(); ++i) {
    if (annots->GetDirectObjectAt(i) == dict)
      return static_cast<int>(i);
  }
  return -1;
}

// Text in: UTF-16LE code units with a byte length. False for an odd length.
bool TextFromUTF16LE(const FPDF_WCHAR* text, unsigned long length, WideString* out) {
  // The length counts bytes and two bytes make one code unit: 4 bytes are 2 units, while 5 bytes
  // would cut a unit in half and are refused. A null text with an even length becomes an empty
  // string.
  if (length % 2)
    return false;
  *out = (text && length) ? WideString::FromUTF16LE(text, length / 2) : WideString();
  return true;
}

// Stores the text as a PDF string and replaces whatever was under the key. An empty text leaves an
// empty string there; it does not remove the key. Nothing is written when the dictionary is null
// or the length is odd.
FPDF_BOOL SetText(CPDF_Dictionary* dict,
                  const char* key,
                  const FPDF_WCHAR* text,
                  unsigned long length) {
  WideString value;
  if (!dict || !TextFromUTF16LE(text, length, &value))
    return 0;
  dict->SetNewFor<CPDF_String>(key, value.AsStringView());
  return 1;
}

// Returns the size needed in bytes, including the two-byte terminator, and copies only when the
// buffer is large enough. "Hi" needs 6. A missing key reads as empty text and returns 2, so 0 is
// left to mean that there was no usable annotation.
unsigned long GetText(const CPDF_Dictionary* dict,
                      const char* key,
                      FPDF_WCHAR* buffer,
                      unsigned long buflen) {
  if (!dict)
    return 0;
  return Utf16EncodeMaybeCopyAndReturnLength(dict->GetUnicodeTextFor(key), buffer, buflen);
}

// The mode comes from the caller as a plain int and is later cast to an enum and turned into a
// key, so the range is checked before either happens.
bool ValidMode(int mode) {
  return mode >= 0 && mode < FPDF_ANNOT_APPEARANCEMODE_COUNT;
}

// Any mode other than rollover and down gives "N", which is why callers run ValidMode first: an
// invalid number would otherwise select the normal appearance.
const char* ModeKey(int mode) {
  return mode == FPDF_ANNOT_APPEARANCEMODE_ROLLOVER
             ? "R"
             : (mode == FPDF_ANNOT_APPEARANCEMODE_DOWN ? "D" : "N");
}

// Looks up the stream of exactly the mode asked for. Without the fallback, a missing rollover or
// down appearance gives null, so an edit meant for one of them cannot land in the normal stream.
CPDF_Stream* ModeStream(CPDF_Dictionary* dict, int mode) {
  return GetAnnotAPNoFallback(dict, static_cast<CPDF_Annot::AppearanceMode>(mode));
}

bool HasNormalStream(CPDF_Dictionary* dict) {
  return !!ModeStream(dict, FPDF_ANNOT_APPEARANCEMODE_NORMAL);
}

// Writes colour and opacity together. The ranges are checked before the first write, so a refused
// call leaves the dictionary untouched.
FPDF_BOOL WriteColor(CPDF_Dictionary* dict,
                     int type,
                     unsigned int R,
                     unsigned int G,
                     unsigned int B,
                     unsigned int A,
                     bool ignore_ap) {
  if (!dict || R > 255 || G > 255 || B > 255 || A > 255)
    return 0;
  // Viewers draw the normal stream rather than C or IC, so with such a stream a new colour would
  // not show. The call is refused unless the caller asks to ignore the stream.
  if (!ignore_ap && HasNormalStream(dict))
    return 0;
  // The opacity belongs to the annotation and not to one colour type, so setting the interior
  // colour with A = 128 also changes the border's opacity, to about 0.502.
  dict->SetNewFor<CPDF_Number>(kOpacity, A / 255.f);
  const char* key = type == FPDFANNOT_COLORTYPE_InteriorColor ? "IC" : pdfium::annotation::kC;
  CPDF_Array* color = dict->GetArrayFor(key);
  // An existing array is emptied and refilled, so a former gray or CMYK colour does not leave
  // extra components behind. The result has three numbers, which GetColor reads as RGB.
  if (color)
    color->Clear();
  else
    color = dict->SetNewFor<CPDF_Array>(key);
  color->AppendNew<CPDF_Number>(R / 255.f);
  color->AppendNew<CPDF_Number>(G / 255.f);
  color->AppendNew<CPDF_Number>(B / 255.f);
  return 1;
}

// A colour component as 0 to 255: rounded, so that the value a save writes (c/255 with six
// digits) reads back as the c that was set (truncating lost one on every save); clamped.
unsigned int Component(float value) {
  // Written as a negated comparison so that NaN ends here as well and never reaches the conversion
  // to an integer.
  if (!(value > 0))
    return 0;
  if (value >= 1)
    return 255;
  // For example 3/255 is saved as 0.0117647, which times 255 is 2.9999985. Rounding gives 3 again,
  // where truncation would give 2.
  return static_cast<unsigned int>(lroundf(value * 255.f));
}

// Opacity as 0 to 255 from CA: rounded, so that the value a save writes (A/255 with six
// decimals) reads back as the A that was set; clamped, 255 without CA.
unsigned int OpacityOf(const CPDF_Dictionary* dict) {
  // The key is tested first because a missing number reads as 0, and that would make an annotation
  // without CA look fully transparent.
  if (!dict->KeyExist(kOpacity))
    return 255;
  const float value = dict->GetNumberFor(kOpacity);
  if (!(value > 0))
    return 0;
  if (value >= 1)
    return 255;
  return static_cast<unsigned int>(lroundf(value * 255.f));
}

// Once BS exists, the border readers in these functions take width, dashes and style from it and
// no longer look at Border. Creating it therefore changes which entry counts, not just where the
// new value is stored.
CPDF_Dictionary* GetOrCreateBorderStyle(CPDF_Dictionary* dict) {
  CPDF_Dictionary* bs = dict->GetDictFor("BS");
  if (!bs) {
    bs = dict->SetNewFor<CPDF_Dictionary>("BS");
    bs->SetNewFor<CPDF_Name>("Type", "Border");
  }
  return bs;
}

// The border's dash array: BS/D for a dashed BS, else element 3 of Border when there is
// no BS.
const CPDF_Array* BorderDashes(const CPDF_Dictionary* dict) {
  // A BS that is not dashed ends the search with null, even if Border has a dash array. A dashed
  // BS without a D array gives null too.
  if (const CPDF_Dictionary* bs = dict->GetDictFor("BS"))
    return bs->GetNameFor("S") == "D" ? bs->GetArrayFor("D") : nullptr;
  const CPDF_Array* border = dict->GetArrayFor(pdfium::annotation::kBorder);
  if (border && border->size() >= 4)
    return border->GetArrayAt(3);
  return nullptr;
}

// Sets Rect and, for most subtypes, lets the bounding box of the normal appearance grow with it.
// The return value tells only that Rect was written; whether BBox changed is not reported.
FPDF_BOOL WriteRect(CPDF_Dictionary* dict, const FS_RECTF* rect) {
  if (!dict || !rect)
    return 0;
  const CFX_FloatRect new_rect = CFXFloatRectFromFSRectF(*rect);
  dict->SetRectFor(pdfium::annotation::kRect, new_rect);
  const int code = SubtypeCode(dict);
  // Links and text markup stop here, with their appearance left alone.
  if (code == static_cast<int>(Subtype::LINK) || IsTextMarkupCode(code))
    return 1;
  // A viewer scales BBox to fit Rect, so a larger Rect with the old BBox would stretch the
  // drawing. With BBox [10 10 60 30] and a new Rect [10 10 110 50], BBox becomes the new Rect and
  // the drawing keeps its size instead of doubling, provided the stream has no Matrix.
  if (CPDF_Stream* normal = ModeStream(dict, FPDF_ANNOT_APPEARANCEMODE_NORMAL)) {
    CFX_FloatRect normalized = new_rect;
    normalized.Normalize();
    CFX_FloatRect bbox = normal->GetDict()->GetRectFor("BBox");
    bbox.Normalize();
    // BBox is replaced only if the new rectangle covers it completely. A smaller or shifted
    // rectangle leaves it alone, so that no part of the drawing is clipped away here. Both are
    // normalized first because Contains compares edges.
    if (normalized.Contains(bbox))
      normal->GetDict()->SetRectFor("BBox", normalized);
  }
  return 1;
}

// Sets BBox in the stream's own dictionary and leaves the annotation's Rect alone. The rectangle
// is stored as given, without normalizing, and the stream must already exist.
FPDF_BOOL WriteAPBBox(CPDF_Dictionary* dict, int mode, const FS_RECTF* rect) {
  if (!dict || !rect || !ValidMode(mode))
    return 0;
  CPDF_Stream* stream = ModeStream(dict, mode);
  if (!stream)
    return 0;
  stream->GetDict()->SetRectFor("BBox", CFXFloatRectFromFSRectF(*rect));
  return 1;
}

// Replaces the content of an existing stream in place; its dictionary keeps BBox and Resources. An
// annotation that refers to the same stream object gets the new content too.
FPDF_BOOL WriteAPStreamData(CPDF_Dictionary* dict, int mode, FPDF_WIDESTRING content) {
  if (!dict || !content || !ValidMode(mode))
    return 0;
  CPDF_Dictionary* ap = dict->GetDictFor(pdfium::annotation::kAP);
  // The entry must itself be a stream. A dictionary of appearance states under the key is refused,
  // because there would be several streams to choose from.
  CPDF_Object* entry = ap ? ap->GetDirectObjectFor(ModeKey(mode)) : nullptr;
  CPDF_Stream* stream = entry ? entry->AsStream() : nullptr;
  if (!stream)
    return 0;
  // PDF_EncodeText gives one byte per character while the text fits PDFDocEncoding; otherwise the
  // whole text becomes UTF-16 with a byte order mark. Content operators therefore need to stay
  // within the first case.
  const ByteString data = PDF_EncodeText(WideStringFromFPDFWideString(content).AsStringView());
  // The new bytes are not compressed. An old Filter entry left in place would make readers try to
  // decode them.
  stream->SetDataAndRemoveFilter(data.raw_span());
  return 1;
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsTextMarkupSubtype(int subtype) {
  return IsTextMarkupCode(subtype);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetSubtype(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  return dict ? SubtypeCode(dict) : 0;
}

// ZuCreatePageAnnot receives the page's dictionary, so the page need not be loaded. It also
// decides which subtypes can be created.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFDoc_CreatePageAnnot(FPDF_DOCUMENT document,
                                                                     int page_index,
                                                                     int subtype) {
  CPDF_Document* doc = nullptr;
  CPDF_Dictionary* page = PageDict(document, page_index, &doc);
  if (!page)
    return nullptr;
  return ToHandle(ZuCreatePageAnnot(doc, page, subtype));
}

// Bridges the two handle kinds: the result refers to the same dictionary as the given annotation,
// so changes through one are seen through the other.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnot_GetAnnotDict(FPDF_ANNOTATION annot) {
  return ToHandle(ContextDict(annot));
}

// Counts the entries of Annots as they stand, including ones that are not dictionaries. A page
// without the array and an invalid page both give 0.
FPDF_EXPORT int FPDF_CALLCONV FPDFDoc_GetPageAnnotCount(FPDF_DOCUMENT document, int page_index) {
  const CPDF_Array* annots = PageAnnots(document, page_index, nullptr);
  return annots ? static_cast<int>(annots->size()) : 0;
}

FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFDoc_GetPageAnnot(FPDF_DOCUMENT document,
                                                                  int page_index,
                                                                  int index) {
  CPDF_Array* annots = PageAnnots(document, page_index, nullptr);
  if (!annots || index < 0 || static_cast<size_t>(index) >= annots->size())
    return nullptr;
  CPDF_Object* entry = annots->GetDirectObjectAt(index);
  // An entry that is not a dictionary has nothing to hand out, although the count includes it.
  // Code that loops over the count must expect null for such a position.
  return ToHandle(entry ? entry->AsDictionary() : nullptr);
}

// The position is worked out at the time of the call. Inserting or removing an annotation shifts
// later ones, so an index kept from before such a change may point to another annotation.
FPDF_EXPORT int FPDF_CALLCONV FPDFDoc_GetPageAnnotIndex(FPDF_DOCUMENT document,
                                                        int page_index,
                                                        FPDF_ZU_ANNOTATION annot) {
  return IndexInAnnots(PageAnnots(document, page_index, nullptr), AnnotDict(annot));
}

FPDF_EXPORT FPDF_ZU_HOLD FPDF_CALLCONV FPDFAnnotDict_Hold(FPDF_ZU_ANNOTATION annot) {
  return ZuHoldHandle(annot);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemovePageAnnot(FPDF_DOCUMENT document,
                                                            int page_index,
                                                            int index) {
  CPDF_Document* doc = nullptr;
  CPDF_Dictionary* page = PageDict(document, page_index, &doc);
  return page && ZuRemovePageAnnot(doc, page, index);
}

// Looks up the current index first, so the caller need not track positions. An annotation that is
// not on the page arrives at the removal as -1.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemovePageAnnotByDict(FPDF_DOCUMENT document,
                                                                  int page_index,
                                                                  FPDF_ZU_ANNOTATION annot) {
  return FPDFDoc_RemovePageAnnot(document, page_index,
                                 FPDFDoc_GetPageAnnotIndex(document, page_index, annot));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_RemoveAnnotByHandle(FPDF_PAGE page,
                                                                 FPDF_ANNOTATION annot) {
  if (!page || !annot)
    return 0;
  // Uses the public page functions, which work on the loaded page. An annotation of another page
  // is not found and gives index -1, which the removal refuses.
  return FPDFPage_RemoveAnnot(page, FPDFPage_GetAnnotIndex(page, annot));
}

// Takes the annotation out of both the document's object store and the page's array, and passes a
// record to the caller for a later restore. On failure the caller's record variable is not
// written.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemovePageAnnotRestorable(FPDF_DOCUMENT document,
                                                                      int page_index,
                                                                      int index,
                                                                      FPDF_REMOVEDOBJECT* removed) {
  CPDF_Document* doc = nullptr;
  CPDF_Array* annots = PageAnnots(document, page_index, &doc);
  if (!annots || !removed || index < 0 || static_cast<size_t>(index) >= annots->size())
    return 0;
  // The record identifies the annotation by object number, and one written directly into the array
  // has none. It is therefore made an indirect object first and the array entry becomes a
  // reference to it.
  if (!annots->GetObjectAt(index)->IsReference())
    annots->ConvertToIndirectObjectAt(index, doc);
  const CPDF_Reference* ref = ToReference(annots->GetObjectAt(index));
  // The store keeps only loaded objects: parse the annotation first.
  if (!ref || ref->GetObjList() != doc || !doc->GetOrParseIndirectObject(ref->GetRefObjNum()))
    return 0;
  // The store goes first: if it refuses, the array still lists the annotation. The reference also
  // has to be used before RemoveAt, because the array owns it.
  CPDF_RemovedObject* record = ZuRemoveObjectForRestore(doc, ref->GetRefObjNum());
  if (!record)
    return 0;
  annots->RemoveAt(index);
  *removed = FPDFRemovedObjectFromCPDFRemovedObject(record);
  return 1;
}

// Undoes a restorable removal. When it succeeds, the record is freed and the caller's variable set
// to null, so one record restores once. When it returns null because of a failed check or restore,
// the record remains the caller's to release.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFDoc_RestorePageAnnot(FPDF_DOCUMENT document,
                                                                      int page_index,
                                                                      int position,
                                                                      FPDF_REMOVEDOBJECT* record) {
  CPDF_Document* doc = nullptr;
  CPDF_Array* annots = PageAnnots(document, page_index, &doc);
  if (!annots || !record || !*record)
    return nullptr;
  CPDF_RemovedObject* removed = CPDFRemovedObjectFromFPDFRemovedObject(*record);
  // A record of another document cannot come back into this one.
  if (removed->store.Get() != doc)
    return nullptr;
  // The number is copied out now because it is needed for the new reference after the restore.
  const uint32_t objnum = removed->objnum;
  // The object must be back in the store before the array refers to its number; otherwise the new
  // entry would point to nothing.
  if (!ZuRestoreRemovedObject(removed))
    return nullptr;
  // A negative position means the end, and one past the end is cut back to it. With 3 entries, -1
  // and 7 both insert at 3, while 1 moves the later entries up.
  const size_t at = position < 0 ? annots->size()
                                 : std::min<size_t>(static_cast<size_t>(position), annots->size());
  annots->InsertNewAt<CPDF_Reference>(at, doc, objnum);
  // Freed only after the insertion, so the failure paths above leave the record usable.
  ZuFreeRemovedObjectRecord(removed);
  *record = nullptr;
  return ToHandle(annots->GetDictAt(at));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_ReleaseRemovedObject(FPDF_REMOVEDOBJECT* record) {
  return FPDF_ReleaseRemovedObject(record);
}

// Disposes of the record with the same call that a successful restore uses, and clears the
// caller's variable so that it cannot be passed in again by mistake.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_FreeRemovedObjectRecord(FPDF_REMOVEDOBJECT* record) {
  if (!record || !*record)
    return 0;
  ZuFreeRemovedObjectRecord(CPDFRemovedObjectFromFPDFRemovedObject(*record));
  *record = nullptr;
  return 1;
}

// The size is a fixed amount for any non-null record and does not depend on how large the removed
// annotation is.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetRemovedObjectSize(FPDF_REMOVEDOBJECT record) {
  return record ? kRemovedObjectRecordSize : 0;
}

// Keys of any kind ---------------------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasKey(FPDF_ZU_ANNOTATION annot,
                                                         FPDF_BYTESTRING key) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  return dict && key && dict->KeyExist(key);
}

// The entry is examined without following a reference, so an indirect value is reported as a
// reference and not as the type of its target. FPDF_OBJECT_UNKNOWN covers a missing key as well as
// a null argument.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetValueType(FPDF_ZU_ANNOTATION annot,
                                                         FPDF_BYTESTRING key) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  const CPDF_Object* value = dict && key ? dict->GetObjectFor(key) : nullptr;
  return value ? static_cast<int>(value->GetType()) : FPDF_OBJECT_UNKNOWN;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetStringValue(FPDF_ZU_ANNOTATION annot,
                                                                     FPDF_BYTESTRING key,
                                                                     FPDF_WCHAR* buffer,
                                                                     unsigned long buflen) {
  return key ? GetText(AnnotDict(annot), key, buffer, buflen) : 0;
}

// Compares the text after decoding, so the way the string is encoded in the PDF makes no
// difference. A missing key reads as empty text and therefore equals an empty value.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_StringValueEquals(FPDF_ZU_ANNOTATION annot,
                                                                    FPDF_BYTESTRING key,
                                                                    FPDF_WIDESTRING value) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !key || !value)
    return 0;
  return dict->GetUnicodeTextFor(key) == WideStringFromFPDFWideString(value);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetBooleanValue(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_BYTESTRING key,
                                                                  int* value) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !key || !value)
    return 0;
  // The value must be a boolean stored directly under the key; numbers and strings are not
  // converted. On failure the caller's variable keeps its old content, which lets it be preset
  // with a default.
  const CPDF_Boolean* stored = ToBoolean(dict->GetObjectFor(key));
  if (!stored)
    return 0;
  *value = stored->GetInteger() ? 1 : 0;
  return 1;
}

// Replaces an entry of whatever type was there. Any non-zero value is stored as true.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBooleanValue(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_BYTESTRING key,
                                                                  int value) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !key)
    return 0;
  dict->SetNewFor<CPDF_Boolean>(key, value != 0);
  return 1;
}

// Follows a key that leads to another annotation, for example Popup. The reference is resolved
// first, so both direct and indirect targets work.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnotDict_GetLinkedAnnot(FPDF_ZU_ANNOTATION annot,
                                                                          FPDF_BYTESTRING key) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !key)
    return nullptr;
  CPDF_Object* value = dict->GetDirectObjectFor(key);
  CPDF_Dictionary* linked = value ? value->AsDictionary() : nullptr;
  // The target must name itself an annotation through its Type. A key such as P, which leads to
  // the page, thus gives null instead of a handle that the annotation functions would accept.
  if (!linked || linked->GetNameFor(pdfium::annotation::kType) != "Annot")
    return nullptr;
  return ToHandle(linked);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasLinkedAnnot(FPDF_ZU_ANNOTATION annot,
                                                                 FPDF_BYTESTRING key) {
  return !!FPDFAnnotDict_GetLinkedAnnot(annot, key);
}

FPDF_EXPORT FPDF_LINK FPDF_CALLCONV FPDFAnnotDict_GetLink(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || SubtypeCode(dict) != static_cast<int>(Subtype::LINK))
    return nullptr;
  // A link handle is the same dictionary under another type, so it stays valid only as long as the
  // annotation does. The subtype check keeps other annotations from being treated as links.
  return FPDFLinkFromCPDFDictionary(dict);
}

// An annotation without F has no flags set and gives 0, the same result as an invalid handle.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetFlags(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  return dict ? dict->GetIntegerFor(pdfium::annotation::kF) : 0;
}

// Replaces the whole set of flags. To change one bit, read the flags first and combine: with 4
// stored, adding bit 2 means passing 6.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetFlags(FPDF_ZU_ANNOTATION annot, int flags) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict)
    return 0;
  dict->SetNewFor<CPDF_Number>(pdfium::annotation::kF, flags);
  return 1;
}

// Texts --------------------------------------------------------------------------------

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetContents(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_WCHAR* buffer,
                                                                  unsigned long buflen) {
  return GetText(AnnotDict(annot), pdfium::annotation::kContents, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetContents(FPDF_ZU_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length) {
  return SetText(AnnotDict(annot), pdfium::annotation::kContents, text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetUniqueName(FPDF_ANNOTATION annot,
                                                            const FPDF_WCHAR* text,
                                                            unsigned long length) {
  // The text is stored as given, and this function does not compare it with the names of other
  // annotations. Keeping names unique is up to the caller.
  return SetText(ContextDict(annot), pdfium::annotation::kNM, text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetUniqueName(FPDF_ZU_ANNOTATION annot,
                                                                const FPDF_WCHAR* text,
                                                                unsigned long length) {
  return SetText(AnnotDict(annot), pdfium::annotation::kNM, text, length);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetModifiedDate(FPDF_ZU_ANNOTATION annot,
                                                                      FPDF_WCHAR* buffer,
                                                                      unsigned long buflen) {
  return GetText(AnnotDict(annot), pdfium::annotation::kM, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetModifiedDate(FPDF_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length) {
  return SetText(ContextDict(annot), pdfium::annotation::kM, text, length);
}

// The date is stored as plain text without parsing or checking, so the caller supplies it in PDF
// date form. Other setters here do not update it, so it has to be set after an edit.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetModifiedDate(FPDF_ZU_ANNOTATION annot,
                                                                  const FPDF_WCHAR* text,
                                                                  unsigned long length) {
  return SetText(AnnotDict(annot), pdfium::annotation::kM, text, length);
}

namespace {

// The texts gated by subtype: author, subject and rich text for markup and pop-up
// annotations, the creation date for markup annotations.
CPDF_Dictionary* MarkupOrPopup(CPDF_Dictionary* dict) {
  // Gives null for an unsuitable subtype, so the null check inside GetText and SetText doubles as
  // the subtype check. A getter then returns 0, and a setter returns 0 without writing.
  return dict && IsMarkupOrPopup(dict) ? dict : nullptr;
}

// Narrower than the gate above: a pop-up is turned away, so it can have an author but no creation
// date through these functions.
CPDF_Dictionary* Markup(CPDF_Dictionary* dict) {
  return dict && IsMarkup(dict) ? dict : nullptr;
}

constexpr char kAuthor[] = "T";
constexpr char kSubject[] = "Subj";
constexpr char kRichText[] = "RC";
constexpr char kCreationDate[] = "CreationDate";

}  // namespace

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetAuthor(FPDF_ZU_ANNOTATION annot,
                                                                FPDF_WCHAR* buffer,
                                                                unsigned long buflen) {
  return GetText(MarkupOrPopup(AnnotDict(annot)), kAuthor, buffer, buflen);
}

// Like its counterpart for dictionary handles, this ends in the same gate and the same writer, so
// the two kinds of handle accept the same subtypes.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetAuthor(FPDF_ANNOTATION annot,
                                                        const FPDF_WCHAR* text,
                                                        unsigned long length) {
  return SetText(MarkupOrPopup(ContextDict(annot)), kAuthor, text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAuthor(FPDF_ZU_ANNOTATION annot,
                                                            const FPDF_WCHAR* text,
                                                            unsigned long length) {
  return SetText(MarkupOrPopup(AnnotDict(annot)), kAuthor, text, length);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetSubject(FPDF_ZU_ANNOTATION annot,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen) {
  return GetText(MarkupOrPopup(AnnotDict(annot)), kSubject, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetSubject(FPDF_ANNOTATION annot,
                                                         const FPDF_WCHAR* text,
                                                         unsigned long length) {
  return SetText(MarkupOrPopup(ContextDict(annot)), kSubject, text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetSubject(FPDF_ZU_ANNOTATION annot,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length) {
  return SetText(MarkupOrPopup(AnnotDict(annot)), kSubject, text, length);
}

// Tests for the key and not for its content, so an empty rich text still counts as present. For an
// unsuitable subtype the answer is 0 even if the key exists.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasRichText(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = MarkupOrPopup(AnnotDict(annot));
  return dict && dict->KeyExist(kRichText);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetRichText(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_WCHAR* buffer,
                                                                  unsigned long buflen) {
  // A stream's decoded data is read as text as well.
  return GetText(MarkupOrPopup(AnnotDict(annot)), kRichText, buffer, buflen);
}

// Writes a string even if the old value was a stream. Contents is not changed along with it, so a
// caller who wants both texts to agree sets both.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetRichText(FPDF_ZU_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length) {
  return SetText(MarkupOrPopup(AnnotDict(annot)), kRichText, text, length);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetCreationDate(FPDF_ZU_ANNOTATION annot,
                                                                      FPDF_WCHAR* buffer,
                                                                      unsigned long buflen) {
  return GetText(Markup(AnnotDict(annot)), kCreationDate, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetCreationDate(FPDF_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length) {
  return SetText(Markup(ContextDict(annot)), kCreationDate, text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetCreationDate(FPDF_ZU_ANNOTATION annot,
                                                                  const FPDF_WCHAR* text,
                                                                  unsigned long length) {
  return SetText(Markup(AnnotDict(annot)), kCreationDate, text, length);
}

// Icon ---------------------------------------------------------------------------------

namespace {

// Icon names are offered for text notes alone; another subtype gives null here, so both icon
// functions return 0 for it.
CPDF_Dictionary* TextNote(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  return dict && SubtypeCode(dict) == static_cast<int>(Subtype::TEXT) ? dict : nullptr;
}

}  // namespace

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetIcon(FPDF_ZU_ANNOTATION annot,
                                                              char* buffer,
                                                              unsigned long buflen) {
  const CPDF_Dictionary* dict = TextNote(annot);
  if (!dict)
    return 0;
  // The length includes the terminating zero: "Note" gives 5. A text note without a Name gives 1,
  // so 0 still means that the annotation is not a text note.
  return NulTerminateMaybeCopyAndReturnLength(dict->GetNameFor("Name"), buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetIcon(FPDF_ZU_ANNOTATION annot,
                                                          FPDF_BYTESTRING icon) {
  CPDF_Dictionary* dict = TextNote(annot);
  if (!dict || !icon)
    return 0;
  // The name is stored without comparing it to a list of known icons. An existing appearance
  // stream is not redrawn by this.
  dict->SetNewFor<CPDF_Name>("Name", icon);
  return 1;
}

// Rectangle ----------------------------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetRect(FPDF_ZU_ANNOTATION annot,
                                                          const FS_RECTF* rect) {
  return WriteRect(AnnotDict(annot), rect);
}

// Writes an all-zero Rect rather than removing the key. SetAP refuses to build an appearance for
// it until a rectangle with some width and height has been set.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_ResetRect(FPDF_ZU_ANNOTATION annot) {
  const FS_RECTF empty = {0, 0, 0, 0};
  return WriteRect(AnnotDict(annot), &empty);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_ResetRect(FPDF_ANNOTATION annot) {
  const FS_RECTF empty = {0, 0, 0, 0};
  return WriteRect(ContextDict(annot), &empty);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetRect(FPDF_ZU_ANNOTATION annot,
                                                          FS_RECTF* rect) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !rect)
    return 0;
  CFX_FloatRect value = dict->GetRectFor(pdfium::annotation::kRect);
  // The stored corners may come in either order, so they are sorted before being returned: [100 50
  // 20 10] is reported with left 20 and right 100. A missing Rect reads as zeros and still returns
  // 1.
  value.Normalize();
  *rect = FSRectFFromCFXFloatRect(value);
  return 1;
}

// Colours and opacity ------------------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetColor(FPDF_ZU_ANNOTATION annot,
                                                           int type,
                                                           unsigned int R,
                                                           unsigned int G,
                                                           unsigned int B,
                                                           unsigned int A) {
  return WriteColor(AnnotDict(annot), type, R, G, B, A, /*ignore_ap=*/false);
}

// For callers who replace or remove the appearance themselves: the entries change even while a
// normal stream exists, and that stream keeps its old look.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetColorIgnoringAP(FPDF_ZU_ANNOTATION annot,
                                                                     int type,
                                                                     unsigned int R,
                                                                     unsigned int G,
                                                                     unsigned int B,
                                                                     unsigned int A) {
  return WriteColor(AnnotDict(annot), type, R, G, B, A, /*ignore_ap=*/true);
}

// Removing the key means no fill, which differs from setting a fill colour. The opacity is left
// alone, since the border uses it as well. Removing an absent key also succeeds.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RemoveInteriorColor(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict)
    return 0;
  dict->RemoveFor("IC");
  return 1;
}

// Reports colour as RGB whatever colour space the array uses. The opacity is filled in before the
// colour is looked up, so A is valid even when 0 is returned for a missing colour; R, G and B are
// then untouched.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetColor(FPDF_ZU_ANNOTATION annot,
                                                           int type,
                                                           unsigned int* R,
                                                           unsigned int* G,
                                                           unsigned int* B,
                                                           unsigned int* A) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !R || !G || !B || !A)
    return 0;
  *A = OpacityOf(dict);
  const CPDF_Array* color =
      dict->GetArrayFor(type == FPDFANNOT_COLORTYPE_InteriorColor ? "IC" : pdfium::annotation::kC);
  if (!color)
    return 0;
  // The number of components tells the colour space: 1 is gray, 3 is RGB and 4 is CMYK.
  switch (color->size()) {
    case 1:
      *R = *G = *B = Component(color->GetNumberAt(0));
      break;
    case 3:
      *R = Component(color->GetNumberAt(0));
      *G = Component(color->GetNumberAt(1));
      *B = Component(color->GetNumberAt(2));
      break;
    case 4: {
      // Black darkens each channel in proportion. With C = 0.2 and K = 0.5, red is 0.8 * 0.5 =
      // 0.4, which gives 102.
      const float k = 1.f - color->GetNumberAt(3);
      *R = Component((1.f - color->GetNumberAt(0)) * k);
      *G = Component((1.f - color->GetNumberAt(1)) * k);
      *B = Component((1.f - color->GetNumberAt(2)) * k);
      break;
    }
    // Other sizes, including an empty array, are reported as black with a return of 1, so the
    // result alone does not tell them apart from a stored black.
    default:
      *R = *G = *B = 0;
      break;
  }
  return 1;
}

// Unlike SetColor this does not ask whether a normal stream exists. It changes the entry and not
// the stream; SetAP copies the value into a stream when it builds one, so opacity should be set
// before that call.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetOpacity(FPDF_ZU_ANNOTATION annot,
                                                             unsigned int A) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || A > 255)
    return 0;
  dict->SetNewFor<CPDF_Number>(kOpacity, A / 255.f);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetOpacity(FPDF_ZU_ANNOTATION annot,
                                                             unsigned int* A) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !A)
    return 0;
  *A = OpacityOf(dict);
  return 1;
}

// Border -------------------------------------------------------------------------------

FPDF_EXPORT float FPDF_CALLCONV FPDFAnnotDict_GetBorderWidth(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict)
    return 0;
  // A BS without W gives 0 here, as does an annotation with neither BS nor Border. Border is
  // consulted only when BS is absent.
  if (const CPDF_Dictionary* bs = dict->GetDictFor("BS"))
    return bs->GetNumberFor("W");
  const CPDF_Array* border = dict->GetArrayFor(pdfium::annotation::kBorder);
  if (border && border->size() >= 3)
    return border->GetNumberAt(2);
  return 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBorderWidth(FPDF_ZU_ANNOTATION annot,
                                                                 float width) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  // The negated comparison refuses NaN together with negative widths. A width of 0 is accepted and
  // means no border.
  if (!dict || !(width >= 0))
    return 0;
  GetOrCreateBorderStyle(dict)->SetNewFor<CPDF_Number>("W", width);
  return 1;
}

// Builds a fresh three-element array, so a dash pattern that was its fourth element is gone. BS is
// not touched, and while it exists the width set here is not the one that GetBorderWidth returns.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBorderArray(FPDF_ZU_ANNOTATION annot,
                                                                 float horizontalRadius,
                                                                 float verticalRadius,
                                                                 float width) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !(width >= 0) || !(horizontalRadius >= 0) || !(verticalRadius >= 0))
    return 0;
  CPDF_Array* border = dict->SetNewFor<CPDF_Array>(pdfium::annotation::kBorder);
  border->AppendNew<CPDF_Number>(horizontalRadius);
  border->AppendNew<CPDF_Number>(verticalRadius);
  border->AppendNew<CPDF_Number>(width);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsBorderDashed(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict)
    return 0;
  // With BS the style name alone decides, so a dashed border without a D array gives 1 here and a
  // dash count of 0. Without BS, an array as the fourth element of Border is what counts.
  if (const CPDF_Dictionary* bs = dict->GetDictFor("BS"))
    return bs->GetNameFor("S") == "D";
  return !!BorderDashes(dict);
}

// Call this before GetBorderDashes to learn how many floats to allocate.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetBorderDashCount(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  const CPDF_Array* dashes = dict ? BorderDashes(dict) : nullptr;
  return dashes ? static_cast<int>(dashes->size()) : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetBorderDashes(FPDF_ZU_ANNOTATION annot,
                                                                  float* values) {
  const CPDF_Dictionary* dict = AnnotDict(annot);
  const CPDF_Array* dashes = dict ? BorderDashes(dict) : nullptr;
  if (!dashes || !values)
    return 0;
  // No capacity is passed in, so the caller's array must have room for the number that
  // GetBorderDashCount returned, with no change to the border in between.
  for (size_t i = 0; i < dashes->size(); ++i)
    values[i] = dashes->GetNumberAt(i);
  return 1;
}

// Style 1 is dashed and any other value is solid. A dashed style needs at least one dash length,
// and that is checked before BS is created, so a refused call leaves no half-made entry.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBorderStyle(FPDF_ZU_ANNOTATION annot,
                                                                 int style,
                                                                 int count,
                                                                 const float* dashes) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  const bool dashed = style == 1;
  if (!dict || (dashed && (count <= 0 || !dashes)))
    return 0;
  CPDF_Dictionary* bs = GetOrCreateBorderStyle(dict);
  bs->SetNewFor<CPDF_Name>("S", dashed ? "D" : "S");
  // An older D array may stay behind for a solid border. It has no effect, because the readers
  // look at S first.
  if (!dashed)
    return 1;
  CPDF_Array* pattern = bs->GetArrayFor("D");
  // The old pattern is cleared before the new one is added; otherwise [3 2] followed by [5] would
  // become [3 2 5].
  if (pattern)
    pattern->Clear();
  else
    pattern = bs->SetNewFor<CPDF_Array>("D");
  for (int i = 0; i < count; ++i)
    pattern->AppendNew<CPDF_Number>(dashes[i]);
  return 1;
}

// Appearance streams -------------------------------------------------------------------

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetAP(FPDF_ZU_ANNOTATION annot,
                                                            int mode,
                                                            FPDF_WCHAR* buffer,
                                                            unsigned long buflen) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !ValidMode(mode))
    return 0;
  CPDF_Stream* stream = ModeStream(dict, mode);
  // A valid annotation without a stream for this mode yields empty text and returns 2 for the
  // terminator, while 0 means a bad handle or mode.
  return Utf16EncodeMaybeCopyAndReturnLength(stream ? stream->GetUnicodeText() : WideString(),
                                             buffer, buflen);
}

// Creates a new form stream for the mode, or removes the appearance when the content is null.
// Removal needs no document, so that case is handled before the document is checked.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAP(FPDF_DOCUMENT document,
                                                        FPDF_ZU_ANNOTATION annot,
                                                        int mode,
                                                        FPDF_WIDESTRING content) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !ValidMode(mode))
    return 0;
  const char* key = ModeKey(mode);
  if (!content) {
    // Without a normal appearance the other two have nothing to belong to, so the whole AP goes.
    // For rollover or down just that one entry is removed.
    if (mode == FPDF_ANNOT_APPEARANCEMODE_NORMAL) {
      dict->RemoveFor(pdfium::annotation::kAP);
    } else if (CPDF_Dictionary* ap = dict->GetDictFor(pdfium::annotation::kAP)) {
      ap->RemoveFor(key);
    }
    return 1;
  }
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CFX_FloatRect rect = dict->GetRectFor(pdfium::annotation::kRect);
  rect.Normalize();
  constexpr float kMinSize = 0.000001f;
  // Rect becomes BBox, and scaling an empty box to the page is not possible, so a flat rectangle
  // is refused. The check comes before NewIndirect so that a refused call adds no unused object to
  // the document.
  if (!doc || rect.Width() < kMinSize || rect.Height() < kMinSize)
    return 0;

  // Streams must be indirect objects in a PDF, so the document owns this one and AP receives a
  // reference to it. A stream used before for the mode is replaced in AP, not edited.
  CPDF_Stream* stream = doc->NewIndirect<CPDF_Stream>();
  const ByteString data = PDF_EncodeText(WideStringFromFPDFWideString(content).AsStringView());
  stream->SetData(data.raw_span());
  CPDF_Dictionary* stream_dict = stream->GetDict();
  stream_dict->SetNewFor<CPDF_Name>("Type", "XObject");
  stream_dict->SetNewFor<CPDF_Name>("Subtype", "Form");
  stream_dict->SetRectFor("BBox", rect);
  if (dict->KeyExist(kOpacity)) {
    const float opacity = dict->GetNumberFor(kOpacity);
    // Full opacity needs no graphics state. For less, both the stroke and the fill alpha are set,
    // but they act only if the content selects the state with "/GS gs".
    if (opacity < 1) {
      CPDF_Dictionary* gs = stream_dict->SetNewFor<CPDF_Dictionary>("Resources")
                                ->SetNewFor<CPDF_Dictionary>("ExtGState")
                                ->SetNewFor<CPDF_Dictionary>("GS");
      gs->SetNewFor<CPDF_Name>("Type", "ExtGState");
      gs->SetNewFor<CPDF_Number>("CA", opacity);
      gs->SetNewFor<CPDF_Number>("ca", opacity);
      gs->SetNewFor<CPDF_Boolean>("AIS", false);
      gs->SetNewFor<CPDF_Name>("BM", "Normal");
    }
  }
  // AP is reused if it exists, so setting one mode keeps the streams of the others.
  GetOrCreateDict(dict, pdfium::annotation::kAP)
      ->SetNewFor<CPDF_Reference>(key, doc, stream->GetObjNum());
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RemoveAP(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict)
    return 0;
  dict->RemoveFor(pdfium::annotation::kAP);
  return 1;
}

// Needs a stream for the given mode; with none it returns 0 instead of creating one.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPBBox(FPDF_ZU_ANNOTATION annot,
                                                            int mode,
                                                            const FS_RECTF* rect) {
  return WriteAPBBox(AnnotDict(annot), mode, rect);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetAPBBox(FPDF_ANNOTATION annot,
                                                        int mode,
                                                        const FS_RECTF* rect) {
  return WriteAPBBox(ContextDict(annot), mode, rect);
}

// Changes the drawing operators alone. Resources they name must already be in the stream's
// dictionary, and BBox is not adapted to the new content.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPStreamData(FPDF_ZU_ANNOTATION annot,
                                                                  int mode,
                                                                  FPDF_WIDESTRING content) {
  return WriteAPStreamData(AnnotDict(annot), mode, content);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetAPStreamData(FPDF_ANNOTATION annot,
                                                              int mode,
                                                              FPDF_WIDESTRING content) {
  return WriteAPStreamData(ContextDict(annot), mode, content);
}

namespace {

// A name the content can select without escapes: printable ASCII without white space,
// delimiters or "#".
bool UsableResourceName(const char* name) {
  if (!name || !*name)
    return false;
  for (const char* c = name; *c; ++c) {
    const unsigned char ch = static_cast<unsigned char>(*c);
    // A "#" starts a hexadecimal escape in a PDF name, and a space or delimiter would end the name
    // early. "GS1" passes, while "GS 1" and "A/B" are refused.
    if (ch <= 0x20 || ch >= 0x7f || strchr("()<>[]{}/%#", ch))
      return false;
  }
  return true;
}

float ClampedAlpha(float alpha) {
  if (!(alpha >= 0))  // also NaN
    return 0;
  return alpha > 1 ? 1 : alpha;
}

}  // namespace

namespace {

// The dictionary under |key| of |parent|, made its own: a shared (referenced) dictionary is
// copied first and anything else under the key is replaced, so that only |parent| changes;
// created empty when there is none.
CPDF_Dictionary* OwnDict(CPDF_Dictionary* parent, const ByteString& key) {
  // Fetched without following a reference, because whether the entry is a reference is exactly
  // what has to be known.
  CPDF_Object* object = parent->GetObjectFor(key);
  if (object && object->IsReference()) {
    CPDF_Dictionary* shared = object->GetDict();
    // The copy becomes a direct part of the parent. References nested inside it still lead to
    // shared objects, so a caller going one level deeper has to call OwnDict for that level too.
    if (shared)
      parent->SetFor(key, shared->Clone());
    else
      parent->RemoveFor(key);
  } else if (object && !object->IsDictionary()) {
    parent->RemoveFor(key);
  }
  return GetOrCreateDict(parent, key);
}

// The resources of the stream's dictionary, made its own.
CPDF_Dictionary* OwnResources(CPDF_Dictionary* stream_dict) {
  return OwnDict(stream_dict, "Resources");
}

}  // namespace

// Gives the stream resources that can be changed without affecting other users of the same
// dictionary. The stream itself remains the same object, and its resources are created empty if it
// had none.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPOwnResources(FPDF_ZU_ANNOTATION annot,
                                                                    int mode) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !ValidMode(mode))
    return 0;
  CPDF_Stream* stream = ModeStream(dict, mode);
  CPDF_Dictionary* stream_dict = stream ? stream->GetDict() : nullptr;
  if (!stream_dict)
    return 0;
  return OwnResources(stream_dict) ? 1 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPExtGState(FPDF_ZU_ANNOTATION annot,
                                                                 int mode,
                                                                 FPDF_BYTESTRING name,
                                                                 float stroke_alpha,
                                                                 float fill_alpha) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!dict || !ValidMode(mode) || !UsableResourceName(name))
    return 0;
  CPDF_Stream* stream = ModeStream(dict, mode);
  CPDF_Dictionary* stream_dict = stream ? stream->GetDict() : nullptr;
  if (!stream_dict)
    return 0;
  // Both levels are made separate: copying Resources alone would leave an ExtGState reference
  // pointing to a dictionary that other streams may use.
  CPDF_Dictionary* states = OwnDict(OwnResources(stream_dict), "ExtGState");
  // A state already stored under this name is replaced as a whole, so settings it had beyond those
  // written below are lost. Other names are kept. The content has to select the name before the
  // alphas have an effect.
  CPDF_Dictionary* gs = states->SetNewFor<CPDF_Dictionary>(name);
  gs->SetNewFor<CPDF_Name>("Type", "ExtGState");
  gs->SetNewFor<CPDF_Number>("CA", ClampedAlpha(stroke_alpha));
  gs->SetNewFor<CPDF_Number>("ca", ClampedAlpha(fill_alpha));
  gs->SetNewFor<CPDF_Boolean>("AIS", false);
  gs->SetNewFor<CPDF_Name>("BM", "Normal");
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetAPExtGState(FPDF_ZU_ANNOTATION annot,
                                                                 int mode,
                                                                 FPDF_BYTESTRING name,
                                                                 float* stroke_alpha,
                                                                 float* fill_alpha) {
  CPDF_Dictionary* dict = AnnotDict(annot);
  // The name needs only to be non-empty here, unlike in the setter, so states written by other
  // programs under unusual names can be read too.
  if (!dict || !ValidMode(mode) || !name || !*name || !stroke_alpha || !fill_alpha)
    return 0;
  CPDF_Stream* stream = ModeStream(dict, mode);
  CPDF_Dictionary* stream_dict = stream ? stream->GetDict() : nullptr;
  CPDF_Dictionary* resources = stream_dict ? stream_dict->GetDictFor("Resources") : nullptr;
  CPDF_Dictionary* states = resources ? resources->GetDictFor("ExtGState") : nullptr;
  CPDF_Dictionary* gs = states ? states->GetDictFor(name) : nullptr;
  // Reached with null when a step on the way from the stream to the named state is missing. The
  // outputs are not written then, and nothing is created by reading.
  if (!gs)
    return 0;
  *stroke_alpha = gs->KeyExist("CA") ? gs->GetNumberFor("CA") : 1.0f;
  *fill_alpha = gs->KeyExist("ca") ? gs->GetNumberFor("ca") : 1.0f;
  return 1;
}

// Generated appearances ----------------------------------------------------------------

namespace {

// Runs |op| on the engine's annotation over the dictionary, which first generates a missing
// normal appearance of an annotation that is not hidden.
template <typename Op>
FPDF_BOOL WithEngineAnnot(FPDF_DOCUMENT document, FPDF_ZU_ANNOTATION annot, Op op) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* dict = AnnotDict(annot);
  if (!doc || !dict)
    return 0;
  // The engine object lives just for this call, so the operation must not keep a reference to it.
  // What is meant to last has to end up in the dictionary.
  CPDF_Annot engine_annot(dict, doc);
  return op(engine_annot);
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RegenerateAP(FPDF_DOCUMENT document,
                                                               FPDF_ZU_ANNOTATION annot) {
  return WithEngineAnnot(document, annot,
                         [](CPDF_Annot& a) { return a.RegenerateAPIfGenerated(); });
}

// Although it reads like a plain query, it can change the dictionary, because setting up the
// engine's annotation may generate an appearance first.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasGeneratedAP(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot) {
  return WithEngineAnnot(document, annot, [](CPDF_Annot& a) { return a.HasGeneratedAP(); });
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetHasGeneratedAP(FPDF_DOCUMENT document,
                                                                    FPDF_ZU_ANNOTATION annot) {
  return WithEngineAnnot(document, annot, [](CPDF_Annot& a) {
    a.SetHasGeneratedAP();
    // The engine call supplies no result to pass on, so a return of 1 means that the document and
    // the annotation were both valid.
    return true;
  });
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetHasGeneratedAP(FPDF_DOCUMENT document,
                                                                FPDF_ANNOTATION annot) {
  // Converts to the dictionary handle and reuses the function above, so both kinds of handle go
  // through the same checks.
  return FPDFAnnotDict_SetHasGeneratedAP(document, ToHandle(ContextDict(annot)));
}
