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
void ReleasePageView(CPDFSDK_FormFillEnvironment* env, IPDF_Page* page, CPDFSDK_PageView* view) {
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

// Releases the views of a page of |context|: its PDF page's view, and the view that the
// form-fill environment keeps under the XFA page itself, which would otherwise outlive
// the page it points to.
void ReleaseXFAPageViews(CPDFXFA_Context* context, CPDFXFA_Page* page) {
  ReleasePDFPageView(page->AsPDFPage());
  CPDFSDK_FormFillEnvironment* env = context ? context->GetFormFillEnv() : nullptr;
  if (env)
    ReleasePageView(env, page, env->GetPageView(page));
}

}  // namespace

bool CPDFXFA_Context::ClosePage(int page_index) {
  if (page_index < 0 || static_cast<size_t>(page_index) >= m_XFAPageList.size())
    return false;
  RetainPtr<CPDFXFA_Page> page = m_XFAPageList[page_index];
  if (!page)
    return false;
  m_XFAPageList[page_index].Reset();
  ReleaseXFAPageViews(this, page.Get());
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
    // Only the slot that holds this page is emptied: a page that left the cache (deleted,
    // unlinked, or new and never entered) keeps an index that may name another page now.
    if (context && context->GetXFAPage(xfa_page->GetPageIndex()).Get() == xfa_page) {
      context->ClosePage(xfa_page->GetPageIndex());
      return;
    }
    ReleaseXFAPageViews(context, xfa_page);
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
