// Helpers of font embedding: the program's identifier in font dictionaries and the
// charmap the widths and the ToUnicode map are read through.

#ifndef PDF_DOC_ENGINE_ZU_FONT_EMBED_H_
#define PDF_DOC_ENGINE_ZU_FONT_EMBED_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/fxcrt/bytestring.h"

class CPDF_Dictionary;

// Stores |id| as the hexadecimal string "ZUPDF_FontID"; nothing for an empty id.
void ZuSetFontId(CPDF_Dictionary* font_dict, const ByteString& id);

// When the face has no charmap selected, selects the first that FreeType accepts of
// Unicode, MS Symbol, Apple Roman, Adobe Standard, Adobe Custom, Adobe Latin 1 and Adobe
// Expert.
void ZuSelectEmbeddingCharmap(FT_Face face);

#endif  // PDF_DOC_ENGINE_ZU_FONT_EMBED_H_
