// What a page holds beyond its picture: its text and its images, for the converter.

#include "model/zupdfpage.h"

#include <QMutexLocker>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpagetext.h"

QString ZuPDFPage::plainText() const {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  if (!isLoaded())
    return QString();
  FPDF_TEXTPAGE text = FPDFText_LoadPage(m_page);
  if (!text)
    return QString();
  QString result;
  const int count = FPDFText_CountChars(text);
  if (count > 0) {
    QVector<unsigned short> units(count + 1, 0);
    const int written = FPDFText_GetText(text, 0, count, units.data());
    // The count includes the terminator.
    if (written > 1)
      result = QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                                  written - 1);
  }
  FPDFText_ClosePage(text);
  // The engine marks generated line ends with CR LF; the text gets plain line breaks.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(QChar(0xFFFE), QString());
  return result;
}

ZuPDFPageText* ZuPDFPage::pageText() const {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  if (!isLoaded())
    return nullptr;
  if (!m_text)
    m_text = new ZuPDFPageText(const_cast<ZuPDFPage*>(this));
  return m_text;
}

void ZuPDFPage::invalidateText() {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  if (m_text)
    m_text->clearSelection();
}

void ZuPDFPage::resetText() {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  if (!m_text)
    return;
  // The engine's search handle on the old text page goes first.
  if (m_document && m_document->textSearchCursor().page.data() == this)
    m_document->textSearchCursor().close();
  m_text->clearSelection();
  m_text->clearHighlight();
  delete m_text;
  m_text = nullptr;
}

int ZuPDFPage::textCharCount() const {
  ZuPDFPageText* text = pageText();
  return text ? std::max(text->charCount(), 0) : 0;
}

void ZuPDFPage::selectAllText() {
  if (ZuPDFPageText* text = pageText())
    text->selectAll();
}

namespace {

// The pixels of an engine bitmap as an image of their own; a null image for a format the
// engine gives that isn't one of the four known ones.
QImage copyBitmap(FPDF_BITMAP p_bitmap) {
  const int width = FPDFBitmap_GetWidth(p_bitmap);
  const int height = FPDFBitmap_GetHeight(p_bitmap);
  const int stride = FPDFBitmap_GetStride(p_bitmap);
  const auto* bits = static_cast<const uchar*>(FPDFBitmap_GetBuffer(p_bitmap));
  if (width <= 0 || height <= 0 || !bits)
    return QImage();
  switch (FPDFBitmap_GetFormat(p_bitmap)) {
    case FPDFBitmap_Gray:
      return QImage(bits, width, height, stride, QImage::Format_Grayscale8).copy();
    case FPDFBitmap_BGR: {
      // BGR byte order: Qt's RGB888 swapped.
      return QImage(bits, width, height, stride, QImage::Format_RGB888).rgbSwapped();
    }
    case FPDFBitmap_BGRx:
      return QImage(bits, width, height, stride, QImage::Format_RGB32).copy();
    case FPDFBitmap_BGRA:
      return QImage(bits, width, height, stride, QImage::Format_ARGB32).copy();
    default:
      return QImage();
  }
}

}  // namespace

QList<QImage> ZuPDFPage::images(qint64 p_maxPixels, int* p_skipped) const {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  QList<QImage> result;
  int skipped = 0;
  if (isLoaded()) {
    const int count = FPDFPage_CountObjects(m_page);
    for (int i = 0; i < count; ++i) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(m_page, i);
      if (!object || FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_IMAGE)
        continue;
      // The size is read from the image's dictionary before anything is decoded.
      FPDF_IMAGEOBJ_METADATA meta{};
      if (!FPDFImageObj_GetImageMetadata(object, m_page, &meta) || meta.width == 0 ||
          meta.height == 0 || qint64(meta.width) * qint64(meta.height) > p_maxPixels) {
        ++skipped;
        continue;
      }
      FPDF_BITMAP bitmap = FPDFImageObj_GetBitmap(object);
      QImage image = bitmap ? copyBitmap(bitmap) : QImage();
      if (bitmap)
        FPDFBitmap_Destroy(bitmap);
      if (image.isNull())
        ++skipped;
      else
        result.append(image);
    }
  }
  if (p_skipped)
    *p_skipped = skipped;
  return result;
}
