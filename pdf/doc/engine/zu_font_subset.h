// Subsets of the font programs that the program embeds, made when a document is written.
//
// Text boxes, stamps, headers and field appearances embed whole faces (a CJK face is many
// megabytes) so that more characters can be drawn in them later. The file only needs the
// glyphs its content draws: while a document is written, every TrueType or OpenType
// program embedded in this session by FPDFText_LoadFont is written as the subset of the
// glyphs that the content streams of the document draw in its font, glyph numbers kept (so
// that the codes of the content and the widths stay valid), with the subset tag in its
// names and its ToUnicode and width entries cut to those glyphs. The document in memory
// keeps the whole face, so further typing in this session finds every glyph; a saved
// subset is known by its tagged name and taken again only for text whose every glyph it
// holds (FPDFText_FindSubsetFontOnPage). Fonts over one program (the same glyphs under other
// widths) are cut together, to the glyphs any of them draws.
//
// A font that a default appearance (DA) names stays whole: a reader types new text of a
// field in that font.

#ifndef PDF_DOC_ENGINE_ZU_FONT_SUBSET_H_
#define PDF_DOC_ENGINE_ZU_FONT_SUBSET_H_

#include <stdint.h>

#include "core/fxcrt/bytestring.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;

// Key of a font dictionary whose program the program embedded (boolean true).
extern const char kZuEmbeddedFontKey[];

// Marks |font_dict| as one whose program the program embedded.
void ZuMarkEmbeddedFont(CPDF_Dictionary* font_dict);

// True for the name of a subset: six capital letters, then "+".
bool ZuIsSubsetFontName(const ByteString& name);

// Computes the subsets for a write of |doc| that starts now; replaces those of an earlier
// write that was not forgotten.
void ZuPrepareFontSubsets(CPDF_Document* doc);

// What the write puts for the indirect object |objnum|: its subset form when it has one,
// else |object|.
const CPDF_Object* ZuFontSubsetObject(CPDF_Document* doc,
                                      uint32_t objnum,
                                      const CPDF_Object* object);

// Drops what ZuPrepareFontSubsets computed for |doc|.
void ZuForgetFontSubsets(CPDF_Document* doc);

#endif  // PDF_DOC_ENGINE_ZU_FONT_SUBSET_H_
