// Text pages beside the engine's text-page calls (public/fpdf_text.h): per character its
// kind, its four-corner outline, its width along the baseline, and the way back to the
// text object, the item inside it and the object list that holds it. FPDFText_
// GetLooseCharBox follows a scaled placement in width and height. Every call is made
// under the engine lock; a text page must be built again after its page changes.

#ifndef PDF_DOC_FPDF_ZU_TEXTPAGE_H_
#define PDF_DOC_FPDF_ZU_TEXTPAGE_H_

#include "fpdf_text.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"

#ifdef __cplusplus
extern "C" {
#endif

// Character kinds.
#define FPDF_ZU_CHAR_NORMAL 0
#define FPDF_ZU_CHAR_GENERATED 1    // a space or line break the text page inserts
#define FPDF_ZU_CHAR_NOT_UNICODE 2  // without Unicode mapping
#define FPDF_ZU_CHAR_HYPHEN 3
#define FPDF_ZU_CHAR_PIECE 4  // one of the letters a ligature is split into

// The character's kind; -1 for a bad handle or index.
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetCharType(FPDF_TEXTPAGE text_page, int index);

// The glyph box's corners (left, top), (right, top), (right, bottom), (left, bottom),
// each transformed into page space. 0 for a bad index or a null pointer.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharQuad(FPDF_TEXTPAGE text_page,
                                                         int index,
                                                         FS_POINTF* p1,
                                                         FS_POINTF* p2,
                                                         FS_POINTF* p3,
                                                         FS_POINTF* p4);

// The advance of the character in page units, scaled by its placement. 0 for a bad index
// or a null pointer.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharWidth(FPDF_TEXTPAGE text_page,
                                                          int index,
                                                          double* width);

// The text object that drew the character and the list that holds it; null for a bad
// index and for generated characters.
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFText_GetTextObject(FPDF_TEXTPAGE text_page,
                                                                 int index);
FPDF_EXPORT FPDF_PAGEOBJECTHOLDER FPDF_CALLCONV
FPDFText_GetTextObjectHolder(FPDF_TEXTPAGE text_page, int index);

// The index of the item (markers counted) that drew the character in its text object;
// -1 for generated characters and a bad index.
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetTextObjectItemIndex(FPDF_TEXTPAGE text_page, int index);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_TEXTPAGE_H_
