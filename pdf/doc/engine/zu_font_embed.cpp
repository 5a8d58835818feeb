// Font embedding helpers.

#include "pdf/doc/engine/zu_font_embed.h"

#include <string.h>

#include <iterator>

#include FT_FONT_FORMATS_H

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "pdf/doc/engine/zu_font_subset.h"

void ZuSetFontId(CPDF_Dictionary* font_dict, const ByteString& id) {
  // Every font that gets here carries a program the program embedded: the write cuts it down
  // to the glyphs drawn.
  ZuMarkEmbeddedFont(font_dict);
  if (!id.IsEmpty())
    font_dict->SetNewFor<CPDF_String>("ZUPDF_FontID", id, /*bHex=*/true);
}

// A charmap already selected is left alone. The list is in order of preference, and when FreeType
// accepts none of it the face stays without a charmap.
void ZuSelectEmbeddingCharmap(FT_Face face) {
  if (!face || face->charmap)
    return;
  static const FT_Encoding kEncodings[] = {FT_ENCODING_UNICODE,      FT_ENCODING_MS_SYMBOL,
                                           FT_ENCODING_APPLE_ROMAN,  FT_ENCODING_ADOBE_STANDARD,
                                           FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_LATIN_1,
                                           FT_ENCODING_ADOBE_EXPERT};
  for (FT_Encoding encoding : kEncodings) {
    if (FT_Select_Charmap(face, encoding) == 0)
      return;
  }
}

// For example, widths 3:500, 4:500, 5:500, 8:250, 10:600, 11:700 are written as 3 5 500 8 [250] 10
// [600 700].
void ZuAppendCidWidths(CPDF_Array* array, const std::map<uint32_t, uint32_t>& widths) {
  auto it = widths.begin();
  while (it != widths.end()) {
    // The run of consecutive glyphs that starts here.
    auto end = std::next(it);
    bool equal = true;
    while (end != widths.end() && end->first == std::prev(end)->first + 1) {
      // Each width is compared with the run's first. One that differs turns the whole run into a
      // list; the run isn't split.
      equal = equal && end->second == it->second;
      ++end;
    }
    const uint32_t first = it->first;
    const uint32_t last = std::prev(end)->first;
    array->AppendNew<CPDF_Number>(static_cast<int>(first));
    if (last > first && equal) {
      array->AppendNew<CPDF_Number>(static_cast<int>(last));
      array->AppendNew<CPDF_Number>(static_cast<int>(it->second));
    } else {
      CPDF_Array* run = array->AppendNew<CPDF_Array>();
      for (; it != end; ++it)
        run->AppendNew<CPDF_Number>(static_cast<int>(it->second));
    }
    // The list form has already moved the iterator here, but the range form hasn't and would loop
    // forever without this.
    it = end;
  }
}

ZuFontFileKind ZuGetFontFileKind(FT_Face face,
                                 pdfium::span<const uint8_t> data,
                                 bool type1,
                                 bool cid) {
  const char* format = face ? FT_Get_Font_Format(face) : nullptr;
  if (format && !strcmp(format, "CFF")) {
    // FreeType reports "CFF" for bare programs and OpenType fonts alike, so the four-byte
    // signature tells them apart. The size test keeps the comparison inside the data.
    const bool opentype = data.size() >= 4 && !memcmp(data.data(), "OTTO", 4);
    if (opentype)
      return {"FontFile3", "OpenType", false};
    return {"FontFile3", cid ? "CIDFontType0C" : "Type1C", false};
  }
  if (format && !strcmp(format, "TrueType"))
    return {"FontFile2", nullptr, true};
  if (format && (!strcmp(format, "Type 1") || !strcmp(format, "CID Type 1")))
    return {"FontFile", nullptr, false};
  // Reached without a face or with another format name: the requested font type decides.
  return {type1 ? "FontFile" : "FontFile2", nullptr, !type1};
}

void ZuSetSimpleFontDifferences(CPDF_Dictionary* font_dict, FT_Face face, int first, int last) {
  if (!font_dict || !face || !FT_HAS_GLYPH_NAMES(face))
    return;
  auto differences = pdfium::MakeRetain<CPDF_Array>();
  // With codes 65, 66 and 68 mapped, the array becomes 65 /A /B 68 /D: a number is written only
  // after a gap.
  int expected = -1;  // the code the next name is for without a new start number
  for (int code = first; code <= last && code < 256; ++code) {
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    char name[128] = {};
    // FT_Get_Glyph_Name returns nonzero on failure. A skipped code leaves the expected code
    // behind, so the next name gets its own number.
    if (!glyph || FT_Get_Glyph_Name(face, glyph, name, sizeof(name)) || !name[0])
      continue;
    if (code != expected)
      differences->AppendNew<CPDF_Number>(code);
    differences->AppendNew<CPDF_Name>(name);
    expected = code + 1;
  }
  // With no names found, an Encoding the font already has is kept; otherwise it is replaced below.
  if (differences->IsEmpty())
    return;
  CPDF_Dictionary* encoding = font_dict->SetNewFor<CPDF_Dictionary>("Encoding");
  encoding->SetNewFor<CPDF_Name>("Type", "Encoding");
  encoding->SetFor("Differences", differences);
}
