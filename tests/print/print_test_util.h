// Documents and a print source for the printing tests.

#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <string>

#include "print/zupdfprintsource.h"

class ZuPDFDocument;

namespace printtest {

// A document whose pages have the given sizes in points. Page i is filled with a grey of its
// own (10 + 20 i) up to 1 point from its edges.
std::string PagesOfSizes(const QVector<QSizeF>& p_sizes);

// Opens |p_pdf| written to a file under |p_folder|; null when it does not open.
std::unique_ptr<ZuPDFDocument> OpenDocument(const std::string& p_pdf, const QString& p_folder);

// A document view as printing sees it.
class Source : public ZuPDFPrintSource {
 public:
  explicit Source(ZuPDFDocument* p_document, int p_current = 0)
      : m_document(p_document), m_current(p_current) {}
  ZuPDFDocument* pdfDocument() const override { return m_document; }
  int actualPageNr() const override { return m_current; }
  const ZuPDFFormEnvironment* formEnvironment() const override { return nullptr; }
  void setCurrent(int p_current) { m_current = p_current; }

 private:
  ZuPDFDocument* m_document;
  int m_current;
};

// One page of a PDF the printer wrote: its size and the bounds of its images, in points with
// the origin at the top-left corner.
struct PrintedPage {
  QSizeF size;
  QVector<QRectF> images;
  // The grey of the pixel at the middle of the first image (0..255), -1 without image.
  int centreGrey = -1;
  // The grey of the sheet, rendered, at 100 x 150 points from its top-left corner.
  int greyAt100x150 = -1;
};
QVector<PrintedPage> ReadPrinted(const QString& p_path);

// Presses OK on every message box that shows while |p_run| runs; returns their texts.
QStringList CollectMessages(const std::function<void()>& p_run);

}  // namespace printtest
