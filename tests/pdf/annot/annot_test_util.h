// Helpers of the annotation tests: documents held in memory, direct access to annotation
// dictionaries, UTF-16LE texts and rendering of a page area.

#ifndef TESTS_PDF_ANNOT_ANNOT_TEST_UTIL_H_
#define TESTS_PDF_ANNOT_ANNOT_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace annottest {

// A document loaded from bytes that stay alive as long as the document.
class MemDoc {
 public:
  explicit MemDoc(std::string data) : data_(std::move(data)) {
    doc_ = FPDF_LoadMemDocument64(data_.data(), data_.size(), nullptr);
  }
  ~MemDoc() {
    if (doc_)
      FPDF_CloseDocument(doc_);
  }
  MemDoc(const MemDoc&) = delete;
  MemDoc& operator=(const MemDoc&) = delete;
  FPDF_DOCUMENT get() const { return doc_; }
  CPDF_Document* engine() const { return CPDFDocumentFromFPDFDocument(doc_); }
  // Saves with FPDF_SaveAsCopy and opens the result.
  std::unique_ptr<MemDoc> SaveAndReopen() const {
    return std::make_unique<MemDoc>(testpdf::SaveToString(doc_));
  }

 private:
  std::string data_;
  FPDF_DOCUMENT doc_ = nullptr;
};

inline CPDF_Dictionary* Dict(FPDF_ZU_ANNOTATION annot) {
  return reinterpret_cast<CPDF_Dictionary*>(annot);
}

// Puts a new array of |values| under |key|.
inline void SetNumbers(CPDF_Dictionary* dict, const char* key, const std::vector<float>& values) {
  CPDF_Array* array = dict->SetNewFor<CPDF_Array>(key);
  for (float v : values)
    array->AppendNew<CPDF_Number>(v);
}

// One empty 400 by 400 page (objects 1 to 3) with |page_entries| in its dictionary; the
// caller adds the objects they refer to.
inline testpdf::Builder OnePage(const std::string& page_entries = "") {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] " + page_entries + " >>");
  return b;
}

// The annotation's normal appearance stream, or null.
inline CPDF_Stream* NormalStream(FPDF_ZU_ANNOTATION annot) {
  return GetAnnotAPNoFallback(Dict(annot), CPDF_Annot::AppearanceMode::kNormal);
}

inline void SetRect(FPDF_ZU_ANNOTATION annot, float l, float b, float r, float t) {
  const FS_RECTF rect = {l, t, r, b};
  ASSERT_TRUE(FPDFAnnotDict_SetRect(annot, &rect));
}

inline std::vector<FPDF_WCHAR> U16(const std::u16string& text) {
  std::vector<FPDF_WCHAR> out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

// Bytes of |text| without the terminator, as the setters take it.
inline unsigned long ByteLength(const std::u16string& text) {
  return static_cast<unsigned long>(text.size() * 2);
}

// Reads a text through a copy-out call in two steps.
template <typename Getter>
std::u16string ReadText(Getter getter) {
  const unsigned long needed = getter(nullptr, 0);
  if (needed < 2)
    return u"<none>";
  std::vector<FPDF_WCHAR> buf(needed / 2);
  EXPECT_EQ(getter(buf.data(), needed), needed);
  return std::u16string(buf.begin(), buf.end() - 1);
}

inline std::string NormalAP(FPDF_ZU_ANNOTATION annot) {
  std::u16string text = ReadText([&](FPDF_WCHAR* b, unsigned long n) {
    return FPDFAnnotDict_GetAP(annot, FPDF_ANNOT_APPEARANCEMODE_NORMAL, b, n);
  });
  return std::string(text.begin(), text.end());
}

// The number of pixels that are not white in the page rectangle (page space, points)
// when page |index| is rendered at 72 dpi with or without annotations.
int InkedPixels(FPDF_DOCUMENT doc,
                int index,
                float left,
                float bottom,
                float right,
                float top,
                bool with_annots);

}  // namespace annottest

#endif  // TESTS_PDF_ANNOT_ANNOT_TEST_UTIL_H_
