// Text-object editing and fonts found by their identifier.

#include "pdf/doc/fpdf_zu_text.h"

#include <string.h>

#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fxge/cfx_font.h"
#include "core/fxge/cfx_fontmapper.h"
#include "core/fxge/cfx_fontmgr.h"
#include "core/fxge/fx_font.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_textobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdfsdk/cpdfsdk_helpers.h"

namespace {

CPDF_TextObject* TextObjectOf(FPDF_PAGEOBJECT object) {
  CPDF_PageObject* page_object = CPDFPageObjectFromFPDFPageObject(object);
  return page_object ? page_object->AsText() : nullptr;
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_SetSegments(FPDF_PAGEOBJECT text_object,
                                                            int count,
                                                            const FPDF_WIDESTRING* segments,
                                                            const float* kernings) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text || count < 1 || !segments)
    return false;
  RetainPtr<CPDF_Font> font = text->GetFont();
  if (!font)
    return false;
  std::vector<ByteString> codes(count);
  size_t total = 0;
  for (int i = 0; i < count; ++i) {
    for (const FPDF_WCHAR* unit = segments[i]; unit && *unit; ++unit)
      font->AppendChar(&codes[i], font->CharCodeFromUnicode(*unit));
    total += codes[i].GetLength();
  }
  // The engine's setter needs at least one item; count = 1 with an empty segment has none.
  if (count == 1 && total == 0)
    return false;
  std::vector<float> kerns(count - 1, 0.0f);
  if (kernings)
    kerns.assign(kernings, kernings + count - 1);
  text->SetSegments(codes.data(), kerns, count);
  return true;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_CountItems(FPDF_PAGEOBJECT text_object) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  return text ? static_cast<int>(text->CountItems()) : 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_DeleteItems(FPDF_PAGEOBJECT text_object,
                                                      int* first,
                                                      int* last,
                                                      int bExtendFirst,
                                                      int bExtendLast,
                                                      int bCountOnly) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text || !first || !last)
    return 0;
  return text->DeleteItems(first, last, !!bExtendFirst, !!bExtendLast, !!bCountOnly);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_MoveOriginToItem(FPDF_PAGEOBJECT text_object,
                                                                 int index) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text)
    return false;
  text->MoveOriginToItem(index);
  return true;
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFTextObj_Clone(FPDF_PAGEOBJECT text_object) {
  CPDF_TextObject* text = TextObjectOf(text_object);
  if (!text)
    return nullptr;
  std::unique_ptr<CPDF_TextObject> copy = text->Clone();
  copy->SetContentStream(CPDF_PageObject::kNoContentStream);
  copy->SetContentStreams({});
  copy->SetDirty(true);
  return FPDFPageObjectFromCPDFPageObject(copy.release());
}

FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_FindFontById(FPDF_DOCUMENT document,
                                                          const char* id,
                                                          int length) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !id || length <= 0 || !doc->GetRoot())
    return nullptr;
  const ByteString wanted(id, length);
  // The page tree breadth first, each node once.
  std::deque<CPDF_Dictionary*> queue;
  std::set<CPDF_Dictionary*> seen;
  if (CPDF_Dictionary* root = doc->GetRoot()->GetDictFor("Pages")) {
    queue.push_back(root);
    seen.insert(root);
  }
  while (!queue.empty()) {
    CPDF_Dictionary* node = queue.front();
    queue.pop_front();
    CPDF_Dictionary* resources = node->GetDictFor("Resources");
    CPDF_Dictionary* fonts = resources ? resources->GetDictFor("Font") : nullptr;
    if (fonts) {
      CPDF_DictionaryLocker locker(fonts);
      for (const auto& it : locker) {
        CPDF_Dictionary* font_dict = ToDictionary(it.second->GetDirect());
        const CPDF_String* value =
            font_dict ? ToString(font_dict->GetDirectObjectFor("ZUPDF_FontID")) : nullptr;
        if (value && value->GetString() == wanted) {
          RetainPtr<CPDF_Font> font = CPDF_DocPageData::FromDocument(doc)->GetFont(font_dict);
          if (font)
            return FPDFFontFromCPDFFont(font.Leak());
        }
      }
    }
    if (CPDF_Array* kids = node->GetArrayFor("Kids")) {
      for (size_t i = 0; i < kids->size(); ++i) {
        CPDF_Dictionary* kid = kids->GetDictAt(i);
        if (kid && seen.insert(kid).second)
          queue.push_back(kid);
      }
    }
  }
  return nullptr;
}

namespace {

absl::optional<CFX_FontMapper::StandardFont> StandardFontOf(const char* name) {
  if (!name)
    return absl::nullopt;
  ByteString copy(name);
  return CFX_FontMapper::GetStandardFontName(&copy);
}

RetainPtr<CPDF_Font> FontOf(FPDF_PAGEOBJECT object) {
  CPDF_TextObject* text = TextObjectOf(object);
  return text ? text->GetFont() : nullptr;
}

int CopyOut(const ByteString& text, char* buffer, int length) {
  const int needed = static_cast<int>(text.GetLength()) + 1;
  if (buffer && length >= needed)
    memcpy(buffer, text.c_str(), needed);
  return needed;
}

// One of the font's names, from its program or from its dictionary (0 when |from_dict|
// is null), copied out with its NUL.
int CopyFontName(FPDF_PAGEOBJECT object,
                 int from_program,
                 char* buffer,
                 int length,
                 ByteString (CFX_Font::*program_name)() const,
                 ByteString (*from_dict)(const CPDF_Font&)) {
  RetainPtr<CPDF_Font> font = FontOf(object);
  if (!font || (!from_program && !from_dict))
    return 0;
  return CopyOut(from_program ? (font->GetFont()->*program_name)() : from_dict(*font), buffer,
                 length);
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFFont_IsStandardFontName(const char* name) {
  return StandardFontOf(name).has_value();
}

FPDF_EXPORT int FPDF_CALLCONV FPDFFont_GetStandardFontIndex(const char* name) {
  absl::optional<CFX_FontMapper::StandardFont> font = StandardFontOf(name);
  return font.has_value() ? static_cast<int>(font.value()) : -1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFFont_GetStandardFontData(const char* name,
                                                                 const uint8_t** data,
                                                                 uint32_t* size) {
  absl::optional<CFX_FontMapper::StandardFont> font = StandardFontOf(name);
  if (!font.has_value())
    return false;
  pdfium::span<const uint8_t> program = CFX_FontMgr::GetStandardFont(font.value());
  if (program.empty())
    return false;
  if (data)
    *data = program.data();
  if (size)
    *size = static_cast<uint32_t>(program.size());
  return true;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetBaseFontName(FPDF_PAGEOBJECT text_object,
                                                          int fromProgram,
                                                          char* buffer,
                                                          int length) {
  return CopyFontName(text_object, fromProgram, buffer, length, &CFX_Font::GetBaseFontName,
                      [](const CPDF_Font& font) { return font.GetBaseFontName(); });
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontPsName(FPDF_PAGEOBJECT text_object,
                                                        int fromProgram,
                                                        char* buffer,
                                                        int length) {
  // The dictionary has no PostScript name: 0 without |fromProgram|.
  return CopyFontName(text_object, fromProgram, buffer, length, &CFX_Font::GetPsName, nullptr);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontFamilyName(FPDF_PAGEOBJECT text_object,
                                                            int fromProgram,
                                                            char* buffer,
                                                            int length) {
  return CopyFontName(text_object, fromProgram, buffer, length, &CFX_Font::GetFamilyName,
                      [](const CPDF_Font& font) { return font.GetZuFontFamily(); });
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_IsStandardFont(FPDF_PAGEOBJECT text_object) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  return font && font->IsStandardFont();
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetStandardFontIndex(FPDF_PAGEOBJECT text_object) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  if (!font || !font->IsStandardFont())
    return -1;
  return FPDFFont_GetStandardFontIndex(font->GetBaseFontName().c_str());
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontWeight(FPDF_PAGEOBJECT text_object) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  return font ? font->GetZuFontWeight() : -1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_IsItalic(FPDF_PAGEOBJECT text_object, int fromProgram) {
  RetainPtr<CPDF_Font> font = FontOf(text_object);
  if (!font)
    return 0;
  if (fromProgram)
    return font->GetFont()->IsItalic() ? 1 : 0;
  return font->GetFontFlags() & FXFONT_ITALIC;
}
