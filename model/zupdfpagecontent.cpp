// What a page holds beyond its picture: its text and its images, for the converter.

#include "model/zupdfpage.h"

#include <algorithm>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpagetext.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_textpage.h"

namespace {

// The combining mark of a spacing accent that a page may draw as a glyph of its own over or
// under a letter (TeX does so); 0 for any other character.
uint combiningMarkOf(uint p_code) {
  switch (p_code) {
    case 0x60:
      return 0x300;  // grave
    case 0xB4:
      return 0x301;  // acute
    case 0x5E:
    case 0x2C6:
      return 0x302;  // circumflex
    case 0x7E:
    case 0x2DC:
      return 0x303;  // tilde
    case 0xAF:
    case 0x2C9:
      return 0x304;  // macron
    case 0x2D8:
      return 0x306;  // breve
    case 0x2D9:
      return 0x307;  // dot above
    case 0xA8:
      return 0x308;  // diaeresis
    case 0x2DA:
      return 0x30A;  // ring above
    case 0x2DD:
      return 0x30B;  // double acute
    case 0x2C7:
      return 0x30C;  // caron
    case 0xB8:
      return 0x327;  // cedilla
    case 0x2DB:
      return 0x328;  // ogonek
    default:
      return 0;
  }
}

// Whether the glyphs of characters |p_a| and |p_b| stand over one another: they share at
// least half of the narrower one's width.
bool stacked(FPDF_TEXTPAGE p_text, int p_a, int p_b) {
  double al = 0, ar = 0, ab = 0, at = 0, bl = 0, br = 0, bb = 0, bt = 0;
  if (!FPDFText_GetCharBox(p_text, p_a, &al, &ar, &ab, &at) ||
      !FPDFText_GetCharBox(p_text, p_b, &bl, &br, &bb, &bt))
    return false;
  const double shared = std::min(ar, br) - std::max(al, bl);
  const double narrower = std::min(ar - al, br - bl);
  return narrower > 0 && shared >= narrower / 2;
}

}  // namespace

QString ZuPDFPage::plainText() const {
  const ZuEngineLock locker;
  if (!isLoaded())
    return QString();
  const ZuScopedTextPage owned(FPDFText_LoadPage(m_page));
  FPDF_TEXTPAGE text = owned.get();
  if (!text)
    return QString();
  const int count = FPDFText_CountChars(text);
  QVector<uint> codes(qMax(count, 0));
  for (int i = 0; i < count; ++i)
    codes[i] = FPDFText_GetUnicode(text, i);
  // An accent drawn as a glyph of its own over a letter of the same line joins that letter,
  // as the reader sees one character there; the text page may have put it some characters
  // before or after the letter, with a blank of its own making.
  QVector<uint> marks(codes.size(), 0);
  QVector<bool> joined(codes.size(), false);
  constexpr int kNear = 8;
  for (int i = 0; i < count; ++i) {
    const uint mark = combiningMarkOf(codes[i]);
    if (!mark)
      continue;
    for (int distance = 1; distance <= kNear && !joined[i]; ++distance) {
      for (int j : {i - distance, i + distance}) {
        if (j < 0 || j >= count || marks[j] || !QChar::isLetter(codes[j]) || !stacked(text, i, j))
          continue;
        // Not across a line end.
        bool lineEnd = false;
        for (int k = std::min(i, j) + 1; k < std::max(i, j) && !lineEnd; ++k)
          lineEnd = codes[k] == '\r' || codes[k] == '\n';
        if (lineEnd)
          continue;
        marks[j] = mark;
        joined[i] = true;
        if (i > 0 && codes[i - 1] == ' ' &&
            FPDFText_GetCharType(text, i - 1) == FPDF_ZU_CHAR_GENERATED)
          joined[i - 1] = true;
        break;
      }
    }
  }
  QString result;
  for (int i = 0; i < count; ++i) {
    if (joined[i] || codes[i] == 0xFFFE)
      continue;
    const uint code = codes[i];
    result.append(QString::fromUcs4(&code, 1));
    if (marks[i])
      result.append(QChar(marks[i]));
  }
  // The engine marks generated line ends with CR LF; the text gets plain line breaks.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return result.normalized(QString::NormalizationForm_C);
}

ZuPDFPageText* ZuPDFPage::pageText() const {
  const ZuEngineLock locker;
  if (!isLoaded())
    return nullptr;
  if (!m_text)
    m_text = new ZuPDFPageText(const_cast<ZuPDFPage*>(this));
  return m_text;
}

void ZuPDFPage::invalidateText() {
  const ZuEngineLock locker;
  if (m_text)
    m_text->clearSelection();
}

void ZuPDFPage::resetText() {
  const ZuEngineLock locker;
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
  const ZuEngineLock locker;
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
      const ZuScopedBitmap bitmap(FPDFImageObj_GetBitmap(object));
      QImage image = bitmap ? copyBitmap(bitmap.get()) : QImage();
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
