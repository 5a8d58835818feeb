// Documents and pages: the layer's additions to the engine's public document and page calls
// (public/fpdfview.h). Every call is made under the document model's engine lock.
//
// Results follow the engine's convention: 1 for success, 0 for failure.

#ifndef PDF_DOC_FPDF_ZU_DOC_H_
#define PDF_DOC_FPDF_ZU_DOC_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// Whether the trailer names an encryption ("Encrypt") that the engine could not take up (no
// dictionary it can read, so no security handler): the strings and streams were read as they
// are, and a save would write them, still encrypted, into a file without encryption.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_HasUnreadableEncryption(FPDF_DOCUMENT document);

// Whether the document's streams read as plain data as they are in the file: every stream
// whose first filter can be checked decodes through it (a JPEG starts as one), every page
// content and form stream stored without a filter reads as text, and at least one stream
// could be judged. For a document with unreadable encryption: when they do, the entry named
// an encryption that was never applied, and the streams can be written as they are.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_StreamsReadPlain(FPDF_DOCUMENT document);

// Whether the file the document was read from has a cross-reference stream (and so may keep
// its objects in object streams); 0 for a new document or a null one.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_HasCrossReferenceStream(FPDF_DOCUMENT document);

// While |twice| is set, the files this thread writes escape the '#' of their names' and
// dictionary keys' bytes twice (#2323): for a program that rewrites them and drops one escape
// of '#', so that what it writes holds each '#' escaped once. Content streams are written as
// always.
FPDF_EXPORT void FPDF_CALLCONV FPDF_SetNamesForPacker(FPDF_BOOL twice);

// Starts V8 for the engine: ICU, the default platform (|worker_threads| workers, 0 for one
// per core), the garbage collector's process state, the flags of
// FPDF_GetRecommendedV8Flags(), and V8 itself. Returns the platform for
// FPDF_LIBRARY_CONFIG::m_pPlatform, or null when V8 was started before in this process.
FPDF_EXPORT void* FPDF_CALLCONV ZUPDF_StartV8(int worker_threads);

// Stops V8 after FPDF_DestroyLibrary(). |platform| is the value ZUPDF_StartV8 returned;
// null is ignored. V8 cannot be started again in the same process.
FPDF_EXPORT void FPDF_CALLCONV ZUPDF_StopV8(void* platform);

// Quarter turns 0 to 3 of the page into |rotation|. 1 on success; 0 when the page or the
// out-pointer is null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_GetRotationEx(FPDF_PAGE page, int* rotation);

// Quarter turns 0 to 3 of the page dictionary at |page_index| (inherited "Rotate"), read
// without loading the page. 0 for a null document or out-pointer or an unknown index.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_GetPageRotationByIndex(FPDF_DOCUMENT document,
                                                                int page_index,
                                                                int* rotation);

// Bounding box (the crop box clipped to the media box) of the page dictionary at
// |page_index|, read without loading the page. 0 when any out-pointer or the document is
// null, or no page dictionary has that index.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_GetPageBoundingBoxByIndex(FPDF_DOCUMENT document,
                                                                   int page_index,
                                                                   double* left,
                                                                   double* top,
                                                                   double* right,
                                                                   double* bottom);

// 1 when the bitmap is 8-bit (gray or mask) and has a palette of 1 to 256 entries.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_HasPalette(FPDF_BITMAP bitmap);

// The palette's entry count when FPDFBitmap_HasPalette() holds, else 0.
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetPaletteSize(FPDF_BITMAP bitmap);

// Copies the palette's entries into |entries|. 1 on success; 0 when the buffer is null, the
// capacity is 0 or below the entry count, or the bitmap has no palette.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_GetPalette(FPDF_BITMAP bitmap,
                                                          unsigned int* entries,
                                                          int capacity);

// Installs a 256-entry palette whose first |count| entries are |entries| and whose others
// are 0. 1 on success; 0 when bitmap or entries are null, |count| is outside 1..256, or the
// bitmap is not 8-bit (gray or mask).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_SetPalette(FPDF_BITMAP bitmap,
                                                          const unsigned int* entries,
                                                          int count);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_DOC_H_
