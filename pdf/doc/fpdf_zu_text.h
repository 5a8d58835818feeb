// Text objects and fonts beside the engine's text calls (public/fpdf_edit.h,
// public/fpdf_text.h): text as segments with kerning between them, item counts, cutting
// item ranges out, moving the origin onto an item, copies, and fonts found again by the
// identifier they were embedded with. Every call is made under the engine lock.
//
// Items are the text object's character codes and its kerning markers; the item index
// of a character counts the markers before it.

#ifndef PDF_DOC_FPDF_ZU_TEXT_H_
#define PDF_DOC_FPDF_ZU_TEXT_H_

#include <stdint.h>

#include "fpdf_doc.h"
#include "fpdf_edit.h"
#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the object's items by the |count| NUL-terminated UTF-16 segments in the
// object's font, a kerning marker between each two holding kernings[i] (thousandths of a
// text space unit; zeros for null kernings). Positions are recomputed and the object
// marked changed by the FPDFPageObj_Transform that follows. 1 on success; 0 for a null
// or non-text object, a count below 1, a null segment array or an object without font.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_SetSegments(FPDF_PAGEOBJECT text_object,
                                                            int count,
                                                            const FPDF_WIDESTRING* segments,
                                                            const float* kernings);

// Number of items, markers included; 0 for a null or non-text object.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_CountItems(FPDF_PAGEOBJECT text_object);

// Removes the items *first to *last (both clamped, widened over neighbouring markers as
// asked, and written back) and returns how many the range holds; with |bCountOnly| only
// counts. 0 for a null or non-text object, null range pointers, an empty range or a lone
// marker. The range must leave at least one item.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_DeleteItems(FPDF_PAGEOBJECT text_object,
                                                      int* first,
                                                      int* last,
                                                      int bExtendFirst,
                                                      int bExtendLast,
                                                      int bCountOnly);

// Moves the object's origin onto the character item |index| without moving what is
// drawn. 1, also when the index names no such item; 0 for a null or non-text object.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_MoveOriginToItem(FPDF_PAGEOBJECT text_object,
                                                                 int index);

// A new text object in no list with the same states, items, positions, origin and bounds,
// without marks and in no content stream yet; null for a null or non-text object.
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFTextObj_Clone(FPDF_PAGEOBJECT text_object);

// The font embedded with identifier |id| (|length| bytes) that a font resource of a node
// of the page tree (its own resources, not inherited ones) refers to, with one reference
// for the caller; null when none or for a null id, a length of 0 or below or no document.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_FindFontById(FPDF_DOCUMENT document,
                                                          const char* id,
                                                          int length);

// A saved subset of the font embedded with identifier |id| (|length| bytes) among the fonts
// of |page|'s resources (its own or inherited) that draws every one of |count| characters:
// the composite font (Identity-H) reads characters[i] as the code glyphs[i] and its widths
// list that glyph, which its program therefore holds. One reference for the caller; null
// when no subset covers them all, for a count below 1 or a bad argument.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_FindSubsetFontOnPage(FPDF_PAGE page,
                                                                  const char* id,
                                                                  int length,
                                                                  const uint32_t* characters,
                                                                  const uint32_t* glyphs,
                                                                  int count);

// Sets the object's items to |count| character codes, each an item of its own, a kerning
// marker between each two holding kernings[i] as FPDFTextObj_SetSegments does. For fonts
// whose codes are chosen by the caller (FPDFText_LoadType1FontPart). 1 on success; 0 for a
// null or non-text object, a count below 1, null codes or an object without font.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_SetCharCodes(FPDF_PAGEOBJECT text_object,
                                                             int count,
                                                             const uint32_t* codes,
                                                             const float* kernings);

// A simple Type1 font over the whole Type 1 font program |data| (PFA or PFB; stored under
// FontFile in its binary form with Length1/2/3) whose code c (0 <= c < |count| <= 256) draws
// the glyph named |glyph_names|[c] (null or empty: unused) and reads as |unicodes|[c] (0:
// none) through its ToUnicode map; the Encoding's Differences name every used code, the
// Widths come from the program. A face with more glyphs than one font holds is embedded as
// several such parts: with |sibling| (an earlier part of the same program) the new part shares
// its font descriptor and program stream. |id| as for FPDFText_LoadFont. Null for a program
// that is not Type 1, no used code or a bad argument; the caller owns the font's reference.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_LoadType1FontPart(FPDF_DOCUMENT document,
                                                               const uint8_t* data,
                                                               uint32_t size,
                                                               const char* const* glyph_names,
                                                               const uint32_t* unicodes,
                                                               int count,
                                                               const char* id,
                                                               int id_length,
                                                               FPDF_FONT sibling);

// A composite font over the program of |base| (a font FPDFText_LoadFont embedded as a Type0
// font of Identity-H codes, the glyph numbers, over a TrueType or OpenType program) in which
// the glyph glyphs[i] (0 <= i < |count| <= 65535, each glyph once) has the width widths[i]
// (thousandths of text space) and reads as unicodes[i] (0: none) through its ToUnicode map;
// other glyphs have width 0. So a glyph can be written with other widths than the program's,
// one font per width. It shares base's descriptor and program and has an identifier of its
// own (FPDFText_FindFontById never gives it for the face's). Text goes in with
// FPDFTextObj_SetCharCodes, the glyph numbers as codes. The caller owns the font's reference;
// null for another kind of font, a repeated or null glyph, a width below 0 or a bad argument.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_LoadFontWithGlyphWidths(FPDF_DOCUMENT document,
                                                                     FPDF_FONT base,
                                                                     const uint32_t* glyphs,
                                                                     const int* widths,
                                                                     const uint32_t* unicodes,
                                                                     int count);

// The standard font |name| (as FPDFText_LoadStandardFont takes it) with its font dictionary
// an indirect object of the document, so that every page drawing text in it refers to that
// one object (the stock font's inline dictionary gets a copy of its own in every page that
// content generation writes it into). The caller owns the font's reference; null for a name
// that is no standard font or no document.
FPDF_EXPORT FPDF_FONT FPDF_CALLCONV FPDFText_LoadSharedStandardFont(FPDF_DOCUMENT document,
                                                                    const char* name);

// Standard fonts by name (alternative names such as "Arial" included, any case): 1 when
// the name is one; its number 0 to 13 (-1 when none); its built-in font program, owned by
// the engine (each pointer written only when not null). 0 or -1 for a null name.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFFont_IsStandardFontName(const char* name);
FPDF_EXPORT int FPDF_CALLCONV FPDFFont_GetStandardFontIndex(const char* name);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFFont_GetStandardFontData(const char* name,
                                                                 const uint8_t** data,
                                                                 uint32_t* size);

// Names of a text object's font. With |fromProgram| from the font program (base font
// name, PostScript name or "Untitled", family name or the substitute's family), else from
// the font dictionary ("BaseFont", nothing, the descriptor's "FontFamily"). Each returns
// the length + 1 and copies the text with its NUL when |buffer| holds that many bytes; 0
// for a null or non-text object or one without font.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetBaseFontName(FPDF_PAGEOBJECT text_object,
                                                          int fromProgram,
                                                          char* buffer,
                                                          int length);
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontPsName(FPDF_PAGEOBJECT text_object,
                                                        int fromProgram,
                                                        char* buffer,
                                                        int length);
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontFamilyName(FPDF_PAGEOBJECT text_object,
                                                            int fromProgram,
                                                            char* buffer,
                                                            int length);

// 1 for a Type 1 font without embedded program that is one of the standard fonts.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_IsStandardFont(FPDF_PAGEOBJECT text_object);
// That standard font's number; -1 otherwise.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetStandardFontIndex(FPDF_PAGEOBJECT text_object);
// The descriptor's "FontWeight" when in 1..1000, else derived from its StemV; -1 for no
// font.
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontWeight(FPDF_PAGEOBJECT text_object);
// With |fromProgram|: 1 when the program is italic by its style flag or style name.
// Without: the italic bit of the descriptor's flags itself (64 or 0).
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_IsItalic(FPDF_PAGEOBJECT text_object, int fromProgram);

// What the object's embedded font program says of its design, as bits: 1 its glyphs are of
// one width (the program's fixed-pitch flag), 2 its style is bold, 4 it is italic, 8 always
// (there is a program). 0 for a font without embedded program (the substitute drawn in its place
// tells nothing of the font), a null or non-text object or one without font.
#define FPDF_ZU_PROGRAM_FIXED_PITCH 1
#define FPDF_ZU_PROGRAM_BOLD 2
#define FPDF_ZU_PROGRAM_ITALIC 4
#define FPDF_ZU_PROGRAM_EMBEDDED 8
FPDF_EXPORT int FPDF_CALLCONV FPDFTextObj_GetFontProgramTraits(FPDF_PAGEOBJECT text_object);

// Glyphs by place ------------------------------------------------------------------------

// The loose box of the character item |index| (the advance along the baseline, the font's
// descent to its ascent) as four corners in the space of the list that holds the object:
// (left, bottom), (right, bottom), (right, top), (left, top) of the box in text space, each
// through the text matrix. 1; 0 for a null or non-text object, an index outside its items,
// a kerning marker or an object without font.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFTextObj_GetItemQuad(FPDF_PAGEOBJECT text_object,
                                                            int index,
                                                            FS_QUADPOINTSF* quad);

// The texts of the object's clip path (text drawn in a clipping render mode clips what
// follows it): their number, and the text of one, null for the separators between groups.
// The texts are shared by every object the same clip applies to; a change to one shows in
// all of them, and is written once the objects are marked changed
// (FPDFPageObj_MarkContentChanged).
FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_CountClipTexts(FPDF_PAGEOBJECT page_object);
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPageObj_GetClipText(FPDF_PAGEOBJECT page_object,
                                                                  int index);
// Marks the object changed, so that the next content generation writes it anew.
FPDF_EXPORT void FPDF_CALLCONV FPDFPageObj_MarkContentChanged(FPDF_PAGEOBJECT page_object);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_TEXT_H_
