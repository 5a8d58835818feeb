// Helpers of font embedding: the program's identifier in font dictionaries and the
// charmap the widths and the ToUnicode map are read through.

#ifndef PDF_DOC_ENGINE_ZU_FONT_EMBED_H_
#define PDF_DOC_ENGINE_ZU_FONT_EMBED_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdint.h>

#include <map>

#include "core/fxcrt/bytestring.h"
#include "third_party/base/span.h"

class CPDF_Array;
class CPDF_Dictionary;

// Marks the font as one the program embedded (ZuMarkEmbeddedFont) and stores |id| as the
// hexadecimal string "ZUPDF_FontID"; no id for an empty one.
void ZuSetFontId(CPDF_Dictionary* font_dict, const ByteString& id);

// When the face has no charmap selected, selects the first that FreeType accepts of
// Unicode, MS Symbol, Apple Roman, Adobe Standard, Adobe Custom, Adobe Latin 1 and Adobe
// Expert.
void ZuSelectEmbeddingCharmap(FT_Face face);

// Appends the "W" entries of a CID font for |widths| (glyph -> width): the glyphs in
// ascending order form runs of consecutive glyph numbers; a run of one glyph c is written
// c [w], a run c to d of equal widths c d w, any other run c [w_c ... w_d]. A glyph that
// does not follow its predecessor starts a run of its own.
void ZuAppendCidWidths(CPDF_Array* array, const std::map<uint32_t, uint32_t>& widths);

// How a font program is stored, by what the program is rather than by the font type asked
// for, so that readers find the program the dictionaries announce: TrueType outlines go
// under FontFile2 in TrueType / CIDFontType2 fonts; a bare CFF program or an OpenType font
// with CFF outlines under FontFile3 (Subtype Type1C or CIDFontType0C, or OpenType) in
// Type1 / CIDFontType0 fonts; a Type 1 program under FontFile. A program FreeType names
// otherwise keeps the font type's choice.
struct ZuFontFileKind {
  const char* key;           // "FontFile", "FontFile2" or "FontFile3"
  const char* file_subtype;  // Subtype of a FontFile3 stream; null otherwise
  bool truetype;             // TrueType / CIDFontType2 dictionaries, else Type1 / CIDFontType0
};
ZuFontFileKind ZuGetFontFileKind(FT_Face face,
                                 pdfium::span<const uint8_t> data,
                                 bool type1,
                                 bool cid);

// A simple font over a Type 1 or CFF program draws its codes through the program's own
// encoding unless the dictionary says otherwise, and the codes written are the charmap's.
// Gives |font_dict| an Encoding whose Differences name, for every code from |first| to
// |last| that the charmap maps, the program's glyph for it; nothing when the program has
// no glyph names.
void ZuSetSimpleFontDifferences(CPDF_Dictionary* font_dict, FT_Face face, int first, int last);

#endif  // PDF_DOC_ENGINE_ZU_FONT_EMBED_H_
