// Owners of the engine handles that code above the PDF layer opens and closes: each closes
// its handle when it goes out of scope, so that no early return forgets to. The close takes
// the engine lock itself (the lock is recursive: an owner inside a locked scope closes under
// that lock, one outside takes it for the close alone), so it is never made without the lock.
// The lock is never held longer than the close: owners are fine across event loops.
// release() hands the handle on (to the engine, or to a caller that owns it from then on).

#pragma once

#include <memory>

#include "fpdf_annot.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdf_transformpage.h"
#include "fpdfview.h"
#include "model/zuenginelock.h"

namespace ZuScopedDetail {

template <typename Handle, void (*Close)(Handle)>
struct LockedClose {
  void operator()(Handle p_handle) const {
    const ZuEngineLock lock;
    Close(p_handle);
  }
};

template <typename Handle, void (*Close)(Handle)>
using Owner = std::unique_ptr<std::remove_pointer_t<Handle>, LockedClose<Handle, Close>>;

inline void closeDocument(FPDF_DOCUMENT p_document) {
  FPDF_CloseDocument(p_document);
}
inline void closePage(FPDF_PAGE p_page) {
  FPDF_ClosePage(p_page);
}
inline void closeTextPage(FPDF_TEXTPAGE p_text) {
  FPDFText_ClosePage(p_text);
}
inline void closeFind(FPDF_SCHHANDLE p_find) {
  FPDFText_FindClose(p_find);
}
inline void destroyBitmap(FPDF_BITMAP p_bitmap) {
  FPDFBitmap_Destroy(p_bitmap);
}
inline void destroyPageObject(FPDF_PAGEOBJECT p_object) {
  FPDFPageObj_Destroy(p_object);
}
inline void closeAnnotation(FPDF_ANNOTATION p_annotation) {
  FPDFPage_CloseAnnot(p_annotation);
}
inline void closeFont(FPDF_FONT p_font) {
  FPDFFont_Close(p_font);
}
inline void destroyClipPath(FPDF_CLIPPATH p_clip) {
  FPDF_DestroyClipPath(&p_clip);
}

}  // namespace ZuScopedDetail

using ZuScopedDocument = ZuScopedDetail::Owner<FPDF_DOCUMENT, ZuScopedDetail::closeDocument>;
using ZuScopedPage = ZuScopedDetail::Owner<FPDF_PAGE, ZuScopedDetail::closePage>;
using ZuScopedTextPage = ZuScopedDetail::Owner<FPDF_TEXTPAGE, ZuScopedDetail::closeTextPage>;
using ZuScopedTextFind = ZuScopedDetail::Owner<FPDF_SCHHANDLE, ZuScopedDetail::closeFind>;
using ZuScopedBitmap = ZuScopedDetail::Owner<FPDF_BITMAP, ZuScopedDetail::destroyBitmap>;
// A page object that is not (yet) in a page: release() it once the page took it.
using ZuScopedPageObject =
    ZuScopedDetail::Owner<FPDF_PAGEOBJECT, ZuScopedDetail::destroyPageObject>;
using ZuScopedAnnotation = ZuScopedDetail::Owner<FPDF_ANNOTATION, ZuScopedDetail::closeAnnotation>;
using ZuScopedFont = ZuScopedDetail::Owner<FPDF_FONT, ZuScopedDetail::closeFont>;
// A clip path made or copied for a page object: release() it once an object or a command took it.
using ZuScopedClipPath = ZuScopedDetail::Owner<FPDF_CLIPPATH, ZuScopedDetail::destroyClipPath>;
