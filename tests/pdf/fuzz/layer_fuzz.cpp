/*
 * Feeds arbitrary bytes to the PDF engine and the layer over it, checking results only where the
 * next call needs them; the steps exist to be run, not to compare output. Four entry points parse
 * the input as a whole PDF, while FuzzContent wraps it into a generated one. Those that change a
 * document write it out with testpdf::SaveToString and parse the result again, so the writer's
 * output passes through the loader and renderer too. StartEngine has to run first, because no
 * entry point initialises the engine itself.
 */
#include "tests/pdf/fuzz/layer_fuzz.h"

#include <algorithm>
#include <string>

#include "fpdf_annot.h"
#include "fpdf_edit.h"
#include "fpdf_formfill.h"
#include "fpdf_ppo.h"
#include "fpdf_save.h"
#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "tests/pdf/common/page_with_resources.h"
#include "tests/pdf/common/saved_pdf.h"

namespace layerfuzz {

namespace {

// Enough pages to reach the page tree's edges without spending a whole run on one input.
constexpr int kMaxPages = 4;
// Limits the work per page and is also the size of the widget array in FieldAppearances.
constexpr int kMaxAnnots = 24;

// A document over the input bytes, closed at the end of the scope.
class Doc {
 public:
  // The engine keeps reading from this buffer while the document is open, so |data| must outlive
  // the Doc. Input that doesn't parse leaves a null handle, which callers find through get().
  Doc(const uint8_t* data, size_t size) : Doc(FPDF_LoadMemDocument64(data, size, nullptr)) {}
  explicit Doc(FPDF_DOCUMENT doc) : doc_(doc) {}
  // Keeps its own copy of the bytes for as long as the document is open, so a temporary such as a
  // fresh save can be passed in.
  explicit Doc(const std::string& bytes) : bytes_(bytes) {
    doc_ = FPDF_LoadMemDocument64(bytes_.data(), bytes_.size(), nullptr);
  }
  // Runs before the members are destroyed, so the document closes while bytes_ still holds what it
  // reads.
  ~Doc() {
    if (doc_)
      FPDF_CloseDocument(doc_);
  }
  // A copy would close the same handle a second time.
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  FPDF_DOCUMENT get() const { return doc_; }
  // A document of 1000 pages gives 4, a null one 0.
  int PageCount() const { return doc_ ? std::min(FPDF_GetPageCount(doc_), kMaxPages) : 0; }

 private:
  std::string bytes_;
  FPDF_DOCUMENT doc_ = nullptr;
};

void RenderPage(FPDF_PAGE page, int flags) {
  FPDF_BITMAP bitmap = FPDFBitmap_Create(48, 64, 1);
  if (!bitmap)
    return;
  // A new bitmap's pixels are not initialised; the fill gives the renderer a defined background to
  // blend onto.
  FPDFBitmap_FillRect(bitmap, 0, 0, 48, 64, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bitmap, page, 0, 0, 48, 64, 0, flags);
  FPDFBitmap_Destroy(bitmap);
}

void LoadAndRender(FPDF_DOCUMENT doc, int index, int flags) {
  FPDF_PAGE page = FPDF_LoadPage(doc, index);
  if (!page)
    return;
  FPDF_GetPageWidth(page);
  RenderPage(page, flags);
  FPDF_ClosePage(page);
}

// Every widget of the page gets its appearance from the layer in both UI styles, then
// from the engine's widget stream writer through a form-fill environment, which also
// draws the page.
void FieldAppearances(FPDF_DOCUMENT doc, int index) {
  FPDF_ZU_ACROFORM_FIELD widgets[kMaxAnnots];
  // The second bound keeps both loops inside the array, whatever count is reported.
  const int count = std::min(FPDFDoc_GetPageWidgets(doc, index, widgets, kMaxAnnots), kMaxAnnots);
  for (int i = 0; i < count; ++i) {
    FPDFField_SetUIStyle(widgets[i], 1);
    FPDFField_RegenerateAP(doc, widgets[i], 1);
    // Widget 0 goes from style 1 to style 0, widget 1 is regenerated in style 1 twice: one covers
    // a change, the other a repeat.
    FPDFField_SetUIStyle(widgets[i], i % 2);
    FPDFField_RegenerateAP(doc, widgets[i], 1);
  }
  if (count == 0)
    return;
  // The form environment goes on using this structure, so it must stay in scope until the
  // environment is closed below.
  FPDF_FORMFILLINFO info = {};
  info.version = 2;
  FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc, &info);
  if (!form)
    return;
  FPDF_PAGE page = FPDF_LoadPage(doc, index);
  if (page) {
    FORM_OnAfterLoadPage(page, form);
    for (int i = 0; i < count; ++i)
      FORM_ResetFieldAppearance(form, widgets[i]);
    FPDF_BITMAP bitmap = FPDFBitmap_Create(48, 64, 1);
    if (bitmap) {
      FPDFBitmap_FillRect(bitmap, 0, 0, 48, 64, 0xFFFFFFFF);
      FPDF_FFLDraw(form, bitmap, page, 0, 0, 48, 64, 0, FPDF_ANNOT);
      FPDFBitmap_Destroy(bitmap);
    }
    // The form environment has to let go of the page before it closes, and the environment itself
    // ends before the caller's Doc closes the document.
    FORM_OnBeforeClosePage(page, form);
    FPDF_ClosePage(page);
  }
  FPDFDOC_ExitFormFillEnvironment(form);
}

}  // namespace

void StartEngine() {
  static bool started = false;
  if (started)
    return;
  started = true;
  FPDF_LIBRARY_CONFIG config = {};
  config.version = 3;
  // The engine takes the V8 platform from its configuration, so V8 has to be started before the
  // library is initialised.
  config.m_pPlatform = ZUPDF_StartV8(1);
  FPDF_InitLibraryWithConfig(&config);
}

void FuzzDocumentLoad(const uint8_t* data, size_t size) {
  Doc doc(data, size);
  if (!doc.get())
    return;
  FPDF_GetFormType(doc.get());
  for (int i = 0; i < doc.PageCount(); ++i) {
    double w = 0, h = 0;
    FPDF_GetPageSizeByIndex(doc.get(), i, &w, &h);
    LoadAndRender(doc.get(), i, 0);
  }
}

void FuzzContent(const uint8_t* data, size_t size) {
  const std::string pdf =
      testpdf::PageWithResources(std::string(reinterpret_cast<const char*>(data), size));
  Doc doc(pdf);
  if (!doc.get())
    return;
  FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
  if (!page)
    return;
  RenderPage(page, 0);
  const int count = FPDFPage_CountObjects(page);
  // Change every other object, remove the last one and add a new one, then regenerate the
  // page and its forms.
  for (int i = 0; i < count; i += 2)
    FPDFPageObj_SetFillColor(FPDFPage_GetObject(page, i), 10, 200, 30, 128);
  // With three objects, 0 and 2 were recoloured and 2 is now taken out. Removal hands the object
  // to the caller, who must destroy it; if it fails, the page still owns it.
  if (count > 0) {
    FPDF_PAGEOBJECT last = FPDFPage_GetObject(page, count - 1);
    if (FPDFPage_RemoveObject(page, last))
      FPDFPageObj_Destroy(last);
  }
  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(5, 5, 20, 20);
  FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 1);
  // The page owns the rectangle from here on, so it is not destroyed here.
  FPDFPage_InsertObject(page, rect, 1);
  FPDFPage_GenerateContent(page, 1);
  // Runs over content that was just regenerated, with no edit in between.
  FPDFPage_GenerateContent(page, 1);
  const std::string saved = testpdf::SaveToString(doc.get());
  FPDF_ClosePage(page);
  Doc reopened(saved);
  if (reopened.get())
    LoadAndRender(reopened.get(), 0, 0);
}

void FuzzAnnotations(const uint8_t* data, size_t size) {
  Doc doc(data, size);
  if (!doc.get())
    return;
  for (int p = 0; p < doc.PageCount(); ++p) {
    const int count = std::min(FPDFDoc_GetPageAnnotCount(doc.get(), p), kMaxAnnots);
    for (int i = 0; i < count; ++i) {
      FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(doc.get(), p, i);
      if (!annot)
        continue;
      FPDFAnnotDict_GetSubtype(annot);
      FS_RECTF rect;
      FPDFAnnotDict_GetRect(annot, &rect);
      // Half of them get a new appearance, the other half have theirs rewritten.
      if (i % 2 == 0) {
        FPDFAnnotDict_RemoveAP(annot);
        FPDFAnnotDict_HasGeneratedAP(doc.get(), annot);
      } else {
        FPDFAnnotDict_SetHasGeneratedAP(doc.get(), annot);
      }
      FPDFAnnotDict_RegenerateAP(doc.get(), annot);
    }
    // Comes after the loop above, so widgets among the annotations get their appearances written
    // again before the page is drawn.
    FieldAppearances(doc.get(), p);
    LoadAndRender(doc.get(), p, FPDF_ANNOT);
  }
  Doc reopened(testpdf::SaveToString(doc.get()));
  if (reopened.get() && FPDF_GetPageCount(reopened.get()) > 0)
    LoadAndRender(reopened.get(), 0, FPDF_ANNOT);
}

void FuzzImport(const uint8_t* data, size_t size) {
  Doc src(data, size);
  if (!src.get())
    return;
  Doc dest(FPDF_CreateNewDocument());
  FPDF_PAGE first = FPDFPage_New(dest.get(), 0, 200, 200);
  if (first)
    FPDF_ClosePage(first);
  // Nine source pages give "1-4"; a source without pages still gives "1-1", a range it can't fill.
  const std::string range = "1-" + std::to_string(std::max(src.PageCount(), 1));
  int created = 0, fields = 0;
  FPDF_ImportPages(dest.get(), src.get(), range.c_str(), 1, &created, &fields);
  // Once more in front, so that the destination holds two copies that share nothing.
  FPDF_ImportPages(dest.get(), src.get(), "1", 0, &created, &fields);
  // With three source pages and both imports done, the destination holds page 1, the blank page,
  // then pages 1 to 3: five, of which four are drawn.
  const int pages = std::min(FPDF_GetPageCount(dest.get()), kMaxPages);
  for (int i = 0; i < pages; ++i)
    LoadAndRender(dest.get(), i, FPDF_ANNOT);
  Doc reopened(testpdf::SaveToString(dest.get()));
  if (reopened.get())
    LoadAndRender(reopened.get(), 0, 0);
}

void FuzzSave(const uint8_t* data, size_t size) {
  Doc doc(data, size);
  if (!doc.get())
    return;
  // Taken before the change below, so the two saves differ in content as well as in kind.
  const std::string full = testpdf::SaveToString(doc.get(), 0);
  // A change to the page tree and a new object, then an incremental update.
  if (FPDF_GetPageCount(doc.get()) > 1)
    FPDFPage_Move(doc.get(), 0, FPDF_GetPageCount(doc.get()));
  FPDF_PAGE page = FPDFPage_New(doc.get(), 0, 100, 100);
  if (page)
    FPDF_ClosePage(page);
  const std::string update = testpdf::SaveToString(doc.get(), FPDF_INCREMENTAL);
  for (const std::string* saved : {&full, &update}) {
    Doc reopened(*saved);
    if (reopened.get() && FPDF_GetPageCount(reopened.get()) > 0)
      LoadAndRender(reopened.get(), 0, 0);
  }
}

}  // namespace layerfuzz
