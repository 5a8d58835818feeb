// Content streams that several pages draw: one stored stream, named in the "Contents" of
// each page, instead of a copy of the same operators in every page's own content. The calls
// change the stored page only; the loaded page reads its content anew afterwards (the
// document model's reloadPageContent). Every call is made under the engine lock.

#ifndef PDF_DOC_FPDF_ZU_SHAREDCONTENT_H_
#define PDF_DOC_FPDF_ZU_SHAREDCONTENT_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new stream object of the document holding the content |data| (|size| bytes); its object
// number, 0 without document or data.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuNewContentStream(FPDF_DOCUMENT document,
                                                      const char* data,
                                                      unsigned long size);

// The decoded bytes of stream |objnum| into |buffer| when |length| suffices; the length they
// need, 0 for a number that is no stream.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_ZuGetStreamData(FPDF_DOCUMENT document,
                                                             int objnum,
                                                             char* buffer,
                                                             unsigned long length);

// Stores the image object's picture as an indirect image stream (an image that is not yet
// one becomes one, as content generation does); its object number, 0 on failure.
FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_ZuStoreStream(FPDF_DOCUMENT document,
                                                         FPDF_PAGEOBJECT image_object);

// The object numbers of the page's content streams in "Contents" order into |objnums| (the
// first |max| of them); how many the page has. 0 on a failed page check.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_ZuGetContentStreams(FPDF_PAGE page, int* objnums, int max);

// The position in the page's "Contents" of the stream that holds the operator drawing the
// loaded |page_object| (state set in earlier streams may reach it); -1 for an object changed
// or written since the page was read.
FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_ZuGetContentStreamIndex(FPDF_PAGEOBJECT page_object);

// Names stream |objnum| in the page's "Contents" before position |index| (0 first; beyond
// the end or negative: last). A "Contents" array that is an object of its own becomes the
// page's own copy first, so that no other page changes with it. 1 on success.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuInsertContentStream(FPDF_PAGE page,
                                                                   int objnum,
                                                                   int index);

// Takes the position |index| out of the page's "Contents"; a single stream left is named on
// its own, as a page with one stream names it. 1 on success.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuRemoveContentStream(FPDF_PAGE page, int index);

// Names object |objnum| as |name| in the |category| dictionary ("XObject", "ExtGState") of
// the page's resources (the dictionary is made when missing). 1 when the name names that
// object afterwards (also when it did before); 0 when the name names another object, or the
// page has no resources of its own (it inherits them).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuAddResource(FPDF_PAGE page,
                                                           FPDF_BYTESTRING category,
                                                           FPDF_BYTESTRING name,
                                                           int objnum);

// The document's graphics state object with the fill and stroke opacity |alpha| (0..1): the
// one the content writer or an earlier call made, when the document still holds it as it was,
// else a new one; its object number, 0 without document or for an alpha outside 0..1.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuNewOpacityState(FPDF_DOCUMENT document, float alpha);

// 1 when the page's stored content leaves the graphics state as it found it for what an
// image drawn after it needs: every "q" restored, no text object or marked content open, and
// no transformation, clip, extended graphics state or rendering intent set outside them. 0
// otherwise, also for content that holds inline images or more than a few megabytes. The
// |count| positions of "Contents" in |skipped| are left out.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuContentEndsInInitialState(FPDF_PAGE page,
                                                                         const int* skipped,
                                                                         int count);

// The fill opacity (0..1) the object is drawn with, also for an image read from content
// (whose colours the engine does not keep); -1 for null.
FPDF_EXPORT float FPDF_CALLCONV FPDFPageObj_ZuGetFillAlpha(FPDF_PAGEOBJECT page_object);

// 1 when the loaded page holds changes that content generation has not written yet.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ZuHasChanges(FPDF_PAGE page);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_SHAREDCONTENT_H_
