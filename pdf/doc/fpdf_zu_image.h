// Image and path objects beside the engine's calls (public/fpdf_edit.h): reading an image
// back with its mask, its filters, the indirect objects it consists of and their stored
// size, and turning PNG and TIFF files into bitmaps for FPDFImageObj_SetBitmap. Every
// call is made under the engine lock.

#ifndef PDF_DOC_FPDF_ZU_IMAGE_H_
#define PDF_DOC_FPDF_ZU_IMAGE_H_

#include <stddef.h>
#include <stdint.h>

#include "fpdf_edit.h"
#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// Results of the image file calls.
#define FPDF_ZU_IMAGE_OK 0
#define FPDF_ZU_IMAGE_UNKNOWN_FORMAT 1  // neither JPEG, PNG nor TIFF
#define FPDF_ZU_IMAGE_DAMAGED 2         // cut short, bad checksum, unreadable structure
#define FPDF_ZU_IMAGE_TOO_LARGE 3       // a side above 32768 or more than 2^27 pixels

// The decoded pixels of the image without mask (a 1-bit image as 8 bits a pixel) into
// |bitmap|; when |mask| is given, the decoded soft or stencil mask at 8 bits a pixel, or
// null when the image has none, and |maskInterpolate| (when given) 1 when the mask asks
// for interpolation. The bitmaps belong to the caller. 1 on success; 0 for a null bitmap
// pointer, a page without document, a non-image object or one without stream, or a failed
// decode.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_GetBitmapAndMask(FPDF_PAGE page,
                                                                  FPDF_PAGEOBJECT image_object,
                                                                  FPDF_BITMAP* bitmap,
                                                                  FPDF_BITMAP* mask,
                                                                  int* maskInterpolate);

// 1 when the image has exactly one filter and it is |filter| ("DCTDecode", "JPXDecode").
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_HasSingleFilter(FPDF_PAGEOBJECT image_object,
                                                                 FPDF_BYTESTRING filter);

// Resets the image's render cache of each of the |count| pages (pages may be null).
// 0 for a non-image object.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_ResetPageCaches(FPDF_PAGE* pages,
                                                                 int count,
                                                                 FPDF_PAGEOBJECT image_object);

// 1 when both image objects draw the same image (also on different pages): the same image
// record or the same image stream.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_IsSameImage(FPDF_PAGEOBJECT image1,
                                                             FPDF_PAGEOBJECT image2);

// Makes |image_object| draw the very image record of |source| (both then change together)
// and marks it changed. 1 on success; 0 when either is not an image object.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_ShareImage(FPDF_PAGEOBJECT image_object,
                                                            FPDF_PAGEOBJECT source);

// A new image object drawing the document's image stream |objnum| (an indirect image
// XObject), so that many objects on many pages draw one stored image; the caller inserts it
// into a page or destroys it. Null when |objnum| is no image stream of the document.
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFImageObj_ZuNewFromStream(FPDF_DOCUMENT document,
                                                                       int objnum);

// Object numbers of the image stream, its "SMask" and its "Metadata" stream: 0 for a
// stream that is not an indirect object yet, -1 for none or a non-image object.
FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_GetStreamObjNum(FPDF_PAGEOBJECT image_object);
FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_GetSMaskObjNum(FPDF_PAGEOBJECT image_object);
FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_GetMetadataObjNum(FPDF_PAGEOBJECT image_object);

// The stored (encoded) size of the image stream plus its soft mask and metadata streams.
FPDF_EXPORT uint64_t FPDF_CALLCONV FPDFImageObj_GetDataSize(FPDF_PAGEOBJECT image_object);

// Sets the path object's matrix and recomputes its bounds. 1 on success; 0 when either
// argument is null or the object is not a path.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPath_SetMatrix(FPDF_PAGEOBJECT path,
                                                       const FS_MATRIX* matrix);

// Checks an image file (JPEG, PNG or TIFF) without decoding its pixels: its structure
// and its size against the limit. |width| and |height| (when given) receive the size
// when it could be read. One of the FPDF_ZU_IMAGE_* results.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuCheckImageFile(const uint8_t* data,
                                                    size_t size,
                                                    int* width,
                                                    int* height);

// Decodes a PNG or TIFF file (8 or 16 bits a sample, with or without alpha) into a new
// bitmap for the caller: BGRA when some pixel is not fully opaque, else BGR; null on
// failure with |result| (when given) one of the FPDF_ZU_IMAGE_* results. The size is checked before
// any pixel memory is allocated.
FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_ZuLoadImageFile(const uint8_t* data,
                                                                 size_t size,
                                                                 int* result);

// Puts a PNG file into |image_object|, the image caches of the |count| pages (may be null)
// reset. Where the file's own compressed data can be kept (8 bits a sample, grey or RGB, not
// interlaced, no transparent colour, no gamma of its own) and takes no more room than its
// pixels compressed anew, the object draws a new image stream of that data with the PNG
// predictor; otherwise the decoded pixels go in as FPDFImageObj_SetBitmap stores them (alpha
// as a soft mask). The file is decoded in full first. 1 on success; 0 with |result| (when
// given) the FPDF_ZU_IMAGE_* reason the file was refused, or FPDF_ZU_IMAGE_OK when the
// engine failed.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_ZuLoadPngFile(FPDF_PAGE* pages,
                                                               int count,
                                                               FPDF_PAGEOBJECT image_object,
                                                               const uint8_t* data,
                                                               size_t size,
                                                               int* result);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_IMAGE_H_
