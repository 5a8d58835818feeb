// Pages for the content tests: a page whose Contents is an array of given streams, the
// document that keeps it open, stream data, rendering and saving.

#ifndef TESTS_PDF_DOC_PAGE_CONTENT_UTIL_H_
#define TESTS_PDF_DOC_PAGE_CONTENT_UTIL_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace pagecontent {

// One page whose Contents is an array of the given streams (objects 4, 5, ...).
inline std::string PageWithStreams(const std::vector<std::string>& streams,
                                   const std::string& resources = "") {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::string refs;
  for (size_t i = 0; i < streams.size(); ++i) {
    refs += std::to_string(4 + i) + " 0 R ";
    b.Stream(static_cast<int>(4 + i), "", streams[i]);
  }
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [" + refs + "] " +
                  resources + " >>");
  return b.Build();
}

struct Doc {
  explicit Doc(const std::string& pdf) : data(pdf) {
    doc = FPDF_LoadMemDocument64(data.data(), data.size(), nullptr);
    if (doc)
      page = FPDF_LoadPage(doc, 0);
  }
  ~Doc() {
    if (page)
      FPDF_ClosePage(page);
    if (doc)
      FPDF_CloseDocument(doc);
  }
  CPDF_Page* Page() const { return CPDFPageFromFPDFPage(page); }
  std::string data;
  FPDF_DOCUMENT doc = nullptr;
  FPDF_PAGE page = nullptr;
};

inline CPDF_Array* ContentsArray(CPDF_Page* page) {
  return page->GetDict()->GetArrayFor("Contents");
}

inline std::string StreamData(const CPDF_Stream* stream) {
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  acc->LoadAllDataFiltered();
  return std::string(reinterpret_cast<const char*>(acc->GetData()), acc->GetSize());
}

// Renders the page into 200 x 200 BGRA pixels.
inline std::vector<uint32_t> Render(FPDF_PAGE page) {
  FPDF_BITMAP bitmap = FPDFBitmap_Create(200, 200, 1);
  FPDFBitmap_FillRect(bitmap, 0, 0, 200, 200, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bitmap, page, 0, 0, 200, 200, 0, 0);
  const uint32_t* buf = static_cast<const uint32_t*>(FPDFBitmap_GetBuffer(bitmap));
  std::vector<uint32_t> pixels(buf, buf + 200 * 200);
  FPDFBitmap_Destroy(bitmap);
  return pixels;
}

inline uint32_t Pixel(const std::vector<uint32_t>& pixels, int x, int y_from_bottom) {
  return pixels[(199 - y_from_bottom) * 200 + x] & 0xFFFFFF;
}

// A page whose content "q /X1 Do Q" draws form X1 (object 5: BBox 0 0 100 100, Matrix
// moving it by 50, 50, and |extra_form_entries|) of |form_content|.
inline std::string PageWithForm(const std::string& form_content,
                                const std::string& extra_form_entries = "") {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
           "/Resources << /XObject << /X1 5 0 R >> >> >>");
  b.Stream(4, "", "q /X1 Do Q");
  b.Stream(5,
           "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 50 50] " +
               extra_form_entries,
           form_content);
  return b.Build();
}

// A full save that must succeed.
inline std::string Save(FPDF_DOCUMENT doc) {
  bool ok = false;
  std::string saved = testpdf::SaveToString(doc, 0, &ok);
  EXPECT_TRUE(ok);
  return saved;
}

}  // namespace pagecontent

#endif  // TESTS_PDF_DOC_PAGE_CONTENT_UTIL_H_
