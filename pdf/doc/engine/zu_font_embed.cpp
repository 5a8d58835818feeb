// Font embedding helpers.

#include "pdf/doc/engine/zu_font_embed.h"

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_string.h"

void ZuSetFontId(CPDF_Dictionary* font_dict, const ByteString& id) {
  if (!id.IsEmpty())
    font_dict->SetNewFor<CPDF_String>("ZUPDF_FontID", id, /*bHex=*/true);
}

void ZuSelectEmbeddingCharmap(FT_Face face) {
  if (!face || face->charmap)
    return;
  static const FT_Encoding kEncodings[] = {
      FT_ENCODING_UNICODE,        FT_ENCODING_MS_SYMBOL,     FT_ENCODING_APPLE_ROMAN,
      FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_ADOBE_CUSTOM,  FT_ENCODING_ADOBE_LATIN_1,
      FT_ENCODING_ADOBE_EXPERT};
  for (FT_Encoding encoding : kEncodings) {
    if (FT_Select_Charmap(face, encoding) == 0)
      return;
  }
}
