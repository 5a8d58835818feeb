// Documents with a bookmark, and their first bookmark read back by the engine, for the road
// tests that edit bookmarks.
#pragma once

#include <QString>
#include <QVector>

#include <string>

#include "fpdf_doc.h"
#include "fpdfview.h"
#include "tests/common/enginelock.h"
#include "tests/pdf/common/test_pdf.h"

namespace programtest {

// |p_pages| empty pages of 300 x 400 points and one bookmark "One" to the first page.
inline std::string outlinedDocument(int p_pages) {
  testpdf::Builder b;
  const int outlines = 3 + p_pages;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines " + std::to_string(outlines) + " 0 R >>");
  std::string kids;
  for (int i = 0; i < p_pages; ++i)
    kids += (i ? " " : "") + std::to_string(3 + i) + " 0 R";
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_pages) + " >>");
  for (int i = 0; i < p_pages; ++i)
    b.Object(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
  const std::string item = std::to_string(outlines + 1) + " 0 R";
  b.Object(outlines, "<< /Type /Outlines /First " + item + " /Last " + item + " /Count 1 >>");
  b.Object(outlines + 1,
           "<< /Title (One) /Parent " + std::to_string(outlines) + " 0 R /Dest [3 0 R /Fit] >>");
  return b.Build();
}

// The title of the file's first bookmark as the engine reads it, and in *p_page (when given)
// the index of the page it goes to (-1 for none); "<not opened>" or "<no bookmark>" instead.
inline QString firstBookmarkTitle(const std::string& p_file, int* p_page = nullptr) {
  using testengine::locked;
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = locked([&] { return FPDF_LoadDocument(p_file.c_str(), nullptr); });
  if (!document)
    return QStringLiteral("<not opened>");
  QString title = QStringLiteral("<no bookmark>");
  if (FPDF_BOOKMARK bookmark =
          locked([&] { return FPDFBookmark_GetFirstChild(document, nullptr); })) {
    const unsigned long bytes = locked([&] { return FPDFBookmark_GetTitle(bookmark, nullptr, 0); });
    QVector<unsigned short> units(int(bytes / 2 + 1), 0);
    locked([&] { return FPDFBookmark_GetTitle(bookmark, units.data(), bytes); });
    title = QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()));
    if (p_page) {
      FPDF_DEST dest = locked([&] { return FPDFBookmark_GetDest(document, bookmark); });
      *p_page = dest ? locked([&] { return FPDFDest_GetDestPageIndex(document, dest); }) : -1;
    }
  }
  locked([&] { return FPDF_CloseDocument(document); });
  return title;
}

}  // namespace programtest
