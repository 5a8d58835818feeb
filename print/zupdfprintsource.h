#pragma once

class ZuPDFDocument;
class ZuPDFFormEnvironment;

// What printing needs of the document view it prints: its document, the page it shows and the
// form-fill environment that draws its form fields. The document view implements it.
class ZuPDFPrintSource {
 public:
  virtual ~ZuPDFPrintSource() = default;
  // The view's PDF document; null when it shows none.
  virtual ZuPDFDocument* pdfDocument() const = 0;
  // 0-based index of the page the active single view shows; -1 when there is none.
  virtual int actualPageNr() const = 0;
  // The environment that draws form fields; null when the document has none.
  virtual const ZuPDFFormEnvironment* formEnvironment() const = 0;
};
