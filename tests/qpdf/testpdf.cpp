/*
 * Builds a small PDF in memory with testpdf::Builder and can write the same bytes to a file.
 * Object numbers follow from the page index, so the page list can name pages that are added later.
 */
#include "tests/qpdf/testpdf.h"

#include <QFile>

#include <string>

#include "tests/pdf/common/test_pdf.h"

QByteArray makeTestPdf(int p_pageCount) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // Page i is object 3 + 2i and its content 4 + 2i: two pages take 3 to 6, and the leftover stream
  // 7.
  for (int i = 0; i < p_pageCount; ++i)
    kids += std::to_string(3 + 2 * i) + " 0 R ";
  b.Object(2,
           "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(p_pageCount) + " >>");
  std::string content;
  for (int r = 0; r < 200; ++r)
    content += "0 0 1 rg 10 10 100 100 re f\n";
  for (int i = 0; i < p_pageCount; ++i) {
    b.Object(3 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                            std::to_string(4 + 2 * i) + " 0 R >>");
    b.Stream(4 + 2 * i, "", content);
  }
  // Left over from an earlier edit: nothing refers to it any more.
  std::string leftover;
  for (int r = 0; r < 64; ++r)
    leftover += "% no longer used\n";
  b.Stream(3 + 2 * p_pageCount, "", leftover);
  const std::string pdf = b.Build();
  return QByteArray(pdf.data(), static_cast<int>(pdf.size()));
}

bool writeTestPdf(const QString& p_path, int p_pageCount) {
  QFile file(p_path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  const QByteArray pdf = makeTestPdf(p_pageCount);
  // A short write counts as a failure too.
  return file.write(pdf) == pdf.size();
}
