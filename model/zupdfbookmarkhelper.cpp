// The outline-item accessors that write through the PDF layer's outline calls.

#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "model/zupdftext_p.h"
#include "pdf/doc/fpdf_zu_bookmark.h"

namespace ZuPDFBookmarkHelper {

void setTitle(FPDF_BOOKMARK p_bookmark, const QString& p_title) {
  if (!p_bookmark)
    return;
  const ZuEngineLock locker;
  // The converted title must outlive the call that takes its pointer. The length is passed in
  // bytes, not characters.
  const ZuPDFText::Utf16 title(p_title);
  FPDFBookmark_SetTitle(p_bookmark, title.wide(), title.byteLength());
}

QColor color(FPDF_BOOKMARK p_bookmark) {
  if (!p_bookmark)
    return QColor(Qt::black);
  const ZuEngineLock locker;
  float red = 0, green = 0, blue = 0;
  // A bookmark whose colour can't be read shows black, the same as a null one.
  if (!FPDFBookmark_GetColor(p_bookmark, &red, &green, &blue))
    return QColor(Qt::black);
  // Files may hold any numbers; QColor takes fractions.
  auto fraction = [](float p_value) { return qBound(0.0, static_cast<qreal>(p_value), 1.0); };
  // Clamping turns 1.5 into 1 and -0.2 into 0. Alpha is fixed at 1 because only three components
  // are read.
  return QColor::fromRgbF(fraction(red), fraction(green), fraction(blue), 1.0);
}

void setColor(FPDF_BOOKMARK p_bookmark, const QColor& p_color) {
  if (!p_bookmark)
    return;
  const ZuEngineLock locker;
  // Alpha is dropped, so a half-transparent colour comes back opaque from color().
  FPDFBookmark_SetColor(p_bookmark, static_cast<float>(p_color.redF()),
                        static_cast<float>(p_color.greenF()), static_cast<float>(p_color.blueF()));
}

QString namedDestination(FPDF_BOOKMARK p_bookmark) {
  if (!p_bookmark)
    return QString();
  const ZuEngineLock locker;
  // The lambda runs inside this call, while the lock is still held.
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDFBookmark_GetNamedDest(p_bookmark, p_buffer, p_length);
  });
}

void setDestination(FPDF_DOCUMENT p_document,
                    FPDF_BOOKMARK p_bookmark,
                    const ZuPDFDestination& p_destination) {
  if (!p_document || !p_bookmark)
    return;
  const ZuEngineLock locker;
  int hasValue[4];
  float values[4];
  // This sets all four entries of both arrays, which is why they start uninitialised. FitR gives a
  // count of 4, Fit gives 0.
  const int count = p_destination.layerParameters(hasValue, values);
  FPDFBookmark_SetDest(p_document, p_bookmark, p_destination.pageIndex, p_destination.viewType,
                       count, hasValue, values);
}

}  // namespace ZuPDFBookmarkHelper
