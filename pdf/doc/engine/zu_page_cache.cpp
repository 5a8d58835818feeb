#include "pdf/doc/engine/zu_page_cache.h"

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/cpdfsdk_pageview.h"
#include "fpdfsdk/fpdfxfa/cpdfxfa_context.h"
#include "fpdfsdk/fpdfxfa/cpdfxfa_page.h"
#include "pdf/doc/engine/cpdf_pagegeometry.h"

namespace {

// Hands the page view of |page| over or tears it down. A locked view (one that is busy
// in a callback) takes ownership of the page instead of being destroyed.
void ReleasePageView(CPDFSDK_FormFillEnvironment* env,
                     IPDF_Page* page,
                     CPDFSDK_PageView* view) {
  if (!view || view->IsBeingDestroyed())
    return;
  if (view->IsLocked()) {
    view->TakePageOwnership();
    return;
  }
  // Destroys the view; it must go before the page because it resets the page's view.
  view->GetFormFillEnv()->RemovePageView(page);
  (void)env;
}

void ReleasePDFPageView(CPDF_Page* pdf_page) {
  if (!pdf_page)
    return;
  auto* view = static_cast<CPDFSDK_PageView*>(pdf_page->GetView());
  if (view)
    ReleasePageView(view->GetFormFillEnv(), pdf_page, view);
}

}  // namespace

bool CPDFXFA_Context::ClosePage(int page_index) {
  if (page_index < 0 || static_cast<size_t>(page_index) >= m_XFAPageList.size())
    return false;
  RetainPtr<CPDFXFA_Page> page = m_XFAPageList[page_index];
  if (!page)
    return false;
  m_XFAPageList[page_index].Reset();
  ReleasePDFPageView(page->AsPDFPage());
  // Views of XFA pages are kept by the form-fill environment under the XFA page itself;
  // leaving one behind would outlive the page it points to.
  CPDFSDK_FormFillEnvironment* env = GetFormFillEnv();
  if (env)
    ReleasePageView(env, page.Get(), env->GetPageView(page.Get()));
  return true;
}

void ZuClosePage(FPDF_PAGE page) {
  if (!page)
    return;
  // Take the caller's reference back and hold it for the rest of this function.
  RetainPtr<IPDF_Page> held;
  held.Unleak(IPDFPageFromFPDFPage(page));

  if (CPDFXFA_Page* xfa_page = held->AsXFAPage()) {
    auto* context = static_cast<CPDFXFA_Context*>(xfa_page->GetDocument()->GetExtension());
    if (context)
      context->ClosePage(xfa_page->GetPageIndex());
    return;
  }
  ReleasePDFPageView(held->AsPDFPage());
}

int ZuGetPageSizeByIndex(FPDF_DOCUMENT document, int page_index, double* width, double* height) {
  if (!width || !height)
    return 0;
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || page_index < 0)
    return 0;
  const CPDF_Dictionary* dict = doc->GetPageDictionary(page_index);
  if (!dict)
    return 0;
  CFX_SizeF size = GetPageSizeFromDict(dict);
  *width = size.width;
  *height = size.height;
  return 1;
}
