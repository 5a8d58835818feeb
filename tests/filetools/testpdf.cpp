/*
 * Builds a PDF in memory and writes it to a file. Object bodies are collected first and numbered
 * by their place in the list; the offsets noted while joining them then fill the cross-reference
 * table.
 */
#include "tests/filetools/testpdf.h"

#include <QFile>
#include <QVector>

QByteArray makeTestPdf(int p_pageCount) {
  QVector<QByteArray> objects;
  objects.append("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray kids;
  // Page i is object 3 + 2 * i and its content stream the next number, so two pages give kids 3
  // and 5 with streams 4 and 6. The appends below must keep this order.
  for (int i = 0; i < p_pageCount; ++i)
    kids += QByteArray::number(3 + 2 * i) + " 0 R ";
  objects.append("<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(p_pageCount) +
                 " >>");
  for (int i = 0; i < p_pageCount; ++i) {
    objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                   QByteArray::number(4 + 2 * i) + " 0 R >>");
    const QByteArray content = QByteArray("0 0 1 rg 10 10 100 100 re f\n").repeated(200);
    objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                   "\nendstream");
  }
  // Left over from an earlier edit: nothing refers to it any more.
  const QByteArray leftover = QByteArray("% no longer used\n").repeated(64);
  objects.append("<< /Length " + QByteArray::number(leftover.size()) + " >>\nstream\n" + leftover +
                 "\nendstream");

  QByteArray pdf = "%PDF-1.4\n";
  QVector<int> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    // Taken before the append, so that it points at the object's number.
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const int xref = pdf.size();
  // One more than the objects, for the free entry 0.
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  // Entries have a fixed length of 20 bytes, which the space before the newline completes.
  for (int offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

bool writeTestPdf(const QString& p_path, int p_pageCount) {
  QFile file(p_path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  const QByteArray pdf = makeTestPdf(p_pageCount);
  // A short write or -1 gives false.
  return file.write(pdf) == pdf.size();
}
