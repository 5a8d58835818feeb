#pragma once

#include <memory>

#include "model/zupdfdocumentwidetext.h"
#include "text/zupdftextdocumentwriter.h"

class ZuTextDocument;

// Writes the document-wide texts into the pages through the text-box page writer: the
// earlier copy goes, the text is written again at its placement for the page in the place it
// had in the drawing order (a watermark image first, the text right after it), and the page
// content is regenerated once per page.
class ZuPDFDocumentWideTextPagePainter : public ZuPDFDocumentWideTextPainter {
 public:
  ZuPDFDocumentWideTextPagePainter();
  ~ZuPDFDocumentWideTextPagePainter() override;

  void begin(ZuPDFDocumentPrivateData::TextDocument* p_textDocument, int p_mode) override;
  void paintPage(ZuPDFPage* p_page, int p_pageIndex, int p_pageCount) override;
  void end() override;
  bool hasCopy(ZuPDFPage* p_page, int p_kind) override;
  bool hasNumberFields(const ZuPDFDocumentPrivateData::TextDocument* p_textDocument) override;

  // Fills the number fields of a header or footer in |p_text| for the page, keeping the format
  // of each field's first character.
  static void expandFields(ZuTextDocument* p_text, int p_pageIndex, int p_pageCount);

  static ZuPDFDocumentWideTextPagePainter* instance();
  // The standard Helvetica as the default format's face when it has none.
  static void ensureFace(ZuTextDocument* p_text);
  // The standard Helvetica for text stored without a face.
  static void fillMissingFace(ZuTextDocument* p_text);

 private:
  ZuPDFTextDocumentWriter m_writer;
  ZuPDFDocumentPrivateData::TextDocument* m_textDocument = nullptr;
  ZuPDFDocumentPrivateData::WatermarkTextDocument* m_watermark = nullptr;
  std::unique_ptr<ZuTextDocument> m_text;
  int m_mode = 0;
  bool m_hasFields = false;
  // Whether other pages were looked at for the watermark's stored picture in this run.
  bool m_imageLookedFor = false;
};
