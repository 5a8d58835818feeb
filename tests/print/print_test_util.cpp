/*
 * Builds small PDFs, loads them as ZuPDFDocument, measures a PDF that the printer wrote, and
 * closes message boxes while a test runs. The bytes from PagesOfSizes go to OpenDocument, which
 * writes them to disk and loads that file; after a print, ReadPrinted reads the output through
 * PDFium directly. The grey painted on a source page comes back as centreGrey, and this is how a
 * test tells which page landed on which sheet.
 */
#include "tests/print/print_test_util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "tests/pdf/common/test_pdf.h"
#include "widgets/kit/zumessagebox.h"

namespace printtest {

// Objects 1 and 2 are the catalog and the page tree; page i takes object 3 + 2i and its content
// the number after it, so the second page is object 5 with content 6.
std::string PagesOfSizes(const QVector<QSizeF>& p_sizes) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  const int n = p_sizes.size();
  for (int i = 0; i < n; ++i) {
    const int page = 3 + 2 * i;
    const int content = page + 1;
    const double w = p_sizes[i].width();
    const double h = p_sizes[i].height();
    kids += std::to_string(page) + " 0 R ";
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(w) + " " +
                       std::to_string(h) + "] /Contents " + std::to_string(content) + " 0 R >>");
    // PDF greys run from 0 to 1, hence the division: page 1 gets 30 / 255 and reads back as 30.
    const double grey = (10 + 20 * i) / 255.0;
    b.Stream(content, "",
             std::to_string(grey) + " g 1 1 " + std::to_string(w - 2) + " " +
                 std::to_string(h - 2) + " re f");
  }
  // Written last because the list of kids is complete only after the loop.
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
  return b.Build();
}

// The file name is fixed, so a second call with the same folder overwrites the first file.
std::unique_ptr<ZuPDFDocument> OpenDocument(const std::string& p_pdf, const QString& p_folder) {
  const QString path = QDir(p_folder).filePath(QStringLiteral("in.pdf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return nullptr;
  file.write(p_pdf.data(), static_cast<qint64>(p_pdf.size()));
  file.close();
  auto document = std::make_unique<ZuPDFDocument>(path, QString());
  if (document->status() != ZuPDFDocument::Loaded)
    return nullptr;
  return document;
}

QVector<PrintedPage> ReadPrinted(const QString& p_path) {
  QVector<PrintedPage> pages;
  // Held to the end of the function because the calls below go straight to PDFium.
  const ZuEngineLock locker;
  FPDF_DOCUMENT doc = FPDF_LoadDocument(QFile::encodeName(p_path).constData(), nullptr);
  if (!doc)
    return pages;
  for (int i = 0; i < FPDF_GetPageCount(doc); ++i) {
    FPDF_PAGE page = FPDF_LoadPage(doc, i);
    PrintedPage printed;
    const double height = FPDF_GetPageHeightF(page);
    printed.size = QSizeF(FPDF_GetPageWidthF(page), height);
    for (int k = 0; k < FPDFPage_CountObjects(page); ++k) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, k);
      if (FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_IMAGE)
        continue;
      float left = 0, bottom = 0, right = 0, top = 0;
      FPDFPageObj_GetBounds(object, &left, &bottom, &right, &top);
      // PDF bounds count upwards from the bottom edge. On a page 300 high, a top of 290 becomes y
      // = 10.
      printed.images.append(QRectF(QPointF(left, height - top), QPointF(right, height - bottom)));
      if (printed.centreGrey < 0) {
        FPDF_BITMAP bitmap = FPDFImageObj_GetBitmap(object);
        if (bitmap) {
          const int w = FPDFBitmap_GetWidth(bitmap);
          const int h = FPDFBitmap_GetHeight(bitmap);
          const int stride = FPDFBitmap_GetStride(bitmap);
          const int format = FPDFBitmap_GetFormat(bitmap);
          // Bytes per pixel. A grey pixel has equal colour channels, so reading its first byte is
          // enough.
          const int bpp = format == FPDFBitmap_Gray ? 1 : format == FPDFBitmap_BGR ? 3 : 4;
          const auto* bytes = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bitmap));
          printed.centreGrey = bytes[(h / 2) * stride + (w / 2) * bpp];
          FPDFBitmap_Destroy(bitmap);
        }
      }
    }
    const int w = static_cast<int>(printed.size.width());
    const int h = static_cast<int>(height);
    FPDF_BITMAP sheet = FPDFBitmap_Create(w, h, 0);
    if (sheet) {
      FPDFBitmap_FillRect(sheet, 0, 0, w, h, 0xFFFFFFFF);
      FPDF_RenderPageBitmap(sheet, page, 0, 0, w, h, 0, 0);
      const auto* bytes = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(sheet));
      // The sheet is rendered at one pixel per point with 4 bytes per pixel, so the point is row
      // 150, column 100.
      printed.greyAt100x150 = bytes[150 * FPDFBitmap_GetStride(sheet) + 100 * 4];
      FPDFBitmap_Destroy(sheet);
    }
    pages.append(printed);
    FPDF_ClosePage(page);
  }
  FPDF_CloseDocument(doc);
  return pages;
}

QStringList CollectMessages(const std::function<void()>& p_run) {
  QStringList texts;
  QTimer timer;
  timer.setInterval(20);
  // The timer fires only while an event loop runs, and a modal box opened by |p_run| provides one.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      if (!box || !box->isVisible())
        continue;
      // A box holds several labels; the longest text is taken as its message.
      QString longest;
      for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text().size() > longest.size())
          longest = label->text();
      }
      texts.append(longest);
      box->close();
    }
  });
  timer.start();
  p_run();
  return texts;
}

}  // namespace printtest
