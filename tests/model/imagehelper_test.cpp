// The image helper: Qt images to engine bitmaps and back (formats, palettes, masks), the colour
// kinds, pictures stored into image objects with their result codes, and readable file names.

#include <gtest/gtest.h>

#include <QImageReader>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_doc.h"

namespace {

using H = ZuPDFImageHelper;

// Owns an engine bitmap for one scope and accepts null. Keep it uncopied: a copy would destroy the
// same handle a second time.
struct Bitmap {
  explicit Bitmap(FPDF_BITMAP p_bitmap) : bitmap(p_bitmap) {}
  ~Bitmap() {
    if (bitmap)
      FPDFBitmap_Destroy(bitmap);
  }
  FPDF_BITMAP bitmap;
};

// A new QImage has uninitialised pixels, so the fill is what makes the comparisons below
// repeatable.
QImage filled(int p_width, int p_height, QImage::Format p_format, const QColor& p_colour) {
  QImage image(p_width, p_height, p_format);
  image.fill(p_colour);
  return image;
}

TEST(ImageHelper, BitmapFormatsBothWays) {
  QImage indexed(4, 2, QImage::Format_Indexed8);
  QVector<QRgb> table;
  // Sixteen different colours, from (0, 255, 7) to (240, 15, 7). None repeats, so a pixel that
  // comes back with the wrong index shows up as a wrong colour.
  for (int i = 0; i < 16; ++i)
    table << qRgb(i * 16, 255 - i * 16, 7);
  indexed.setColorTable(table);
  // On an indexed image setPixel() takes an index, not a colour. The eight pixels use entries 0 to
  // 7; entries 8 to 15 stay unused, and the table must still come back with all sixteen.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      indexed.setPixel(x, y, (x + 4 * y) % 16);
  // At one bit per pixel a row of 9 needs a second byte that holds a single pixel, which covers
  // the unpacking at a row's end.
  QImage mono(9, 3, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // Fills with index 1, white in the table above.
  mono.fill(1);
  // The format coming back is not always the one sent: it follows from the engine bitmap, so RGB32
  // goes out as three bytes per pixel and returns as BGR888.
  struct Case {
    const char* name;
    QImage image;
    int format;  // of the engine bitmap
    int bytesPerPixel;
    QImage::Format back;
  };
  const Case cases[] = {
      {"RGB32", filled(5, 3, QImage::Format_RGB32, QColor(10, 20, 30)), FPDFBitmap_BGR, 3,
       QImage::Format_BGR888},
      {"RGBA8888", filled(5, 3, QImage::Format_RGBA8888, QColor(10, 20, 30, 40)), FPDFBitmap_BGRA,
       4, QImage::Format_ARGB32},
      {"RGBX8888", filled(5, 3, QImage::Format_RGBX8888, QColor(10, 20, 30)), FPDFBitmap_BGRx, 4,
       QImage::Format_RGB32},
      {"Grayscale8", filled(5, 3, QImage::Format_Grayscale8, QColor(90, 90, 90)), FPDFBitmap_Gray,
       1, QImage::Format_Grayscale8},
      {"Mono keeps its two colours", mono, FPDFBitmap_Gray, 1, QImage::Format_Indexed8},
      {"Indexed8 with 16 colours", indexed, FPDFBitmap_Gray, 1, QImage::Format_Indexed8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap(H::toBitmap(c.image));
    ASSERT_TRUE(bitmap.bitmap);
    // Held to the end of this round for the direct engine calls. The lock is recursive, so helper
    // calls on this thread may take it again.
    const ZuEngineLock lock;
    EXPECT_EQ(FPDFBitmap_GetFormat(bitmap.bitmap), c.format);
    // Rows may be padded, so only a lower bound is checked: 5 pixels of 3 bytes need at least 15.
    EXPECT_GE(FPDFBitmap_GetStride(bitmap.bitmap), c.image.width() * c.bytesPerPixel);
    const QImage back = H::fromBitmap(bitmap.bitmap);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format(), c.back);
    EXPECT_EQ(back.size(), c.image.size());
    // pixelColor() gives the colour whatever the storage format, so images of different formats
    // can be compared, alpha included.
    for (int y = 0; y < back.height(); ++y)
      for (int x = 0; x < back.width(); ++x)
        EXPECT_EQ(back.pixelColor(x, y), c.image.pixelColor(x, y)) << x << "," << y;
    // Equal pixels alone would not show a shortened palette: the mono image must keep 2 entries
    // and the indexed one 16.
    if (c.back == QImage::Format_Indexed8) {
      EXPECT_EQ(back.colorTable().size(), c.image.colorTable().size());
    }
  }
  // A palette with translucent entries keeps its alpha as BGRA.
  QImage translucent = indexed;
  QVector<QRgb> alphaTable = table;
  // One entry with alpha 0 among sixteen is enough to turn the result from an 8-bit bitmap with a
  // palette into BGRA.
  alphaTable[3] = qRgba(1, 2, 3, 0);
  translucent.setColorTable(alphaTable);
  Bitmap kept(H::toBitmap(translucent));
  ASSERT_TRUE(kept.bitmap);
  EXPECT_EQ(FPDFBitmap_GetFormat(kept.bitmap), FPDFBitmap_BGRA);
  // Nothing for nothing.
  EXPECT_EQ(H::toBitmap(QImage()), nullptr);
  EXPECT_EQ(H::toBitmap(QImage(0, 10, QImage::Format_RGB32)), nullptr);
  EXPECT_TRUE(H::fromBitmap(nullptr).isNull());
}

TEST(ImageHelper, MasksBecomeAlpha) {
  const QImage grey = filled(8, 4, QImage::Format_Grayscale8, QColor(100, 100, 100));
  Bitmap image(H::toBitmap(grey));
  // Opaque everywhere: the grey image keeps its format.
  Bitmap opaque(H::toBitmap(filled(8, 4, QImage::Format_Grayscale8, Qt::white)));
  QImage result = H::fromBitmapWithMask(image.bitmap, opaque.bitmap, false);
  // A mask that is white everywhere adds nothing, so no alpha channel is made and the result stays
  // at one byte per pixel.
  EXPECT_EQ(result.format(), QImage::Format_Grayscale8);
  EXPECT_FALSE(result.hasAlphaChannel());
  // A half-size mask of alpha 128 is stretched over the whole image.
  Bitmap half(H::toBitmap(filled(4, 2, QImage::Format_Grayscale8, QColor(128, 128, 128))));
  // The mask is 4 x 2 and the image 8 x 4. A grey value of the mask becomes the alpha of the
  // pixels it covers.
  result = H::fromBitmapWithMask(image.bitmap, half.bitmap, true);
  ASSERT_EQ(result.format(), QImage::Format_ARGB32);
  // Points (7, 3) and (4, 2) lie outside the mask's own 4 x 2 pixels, so they get 128 only if it
  // is scaled. The mask has one value, so the way of scaling does not matter.
  for (const QPoint& p : {QPoint(0, 0), QPoint(7, 3), QPoint(4, 2)})
    EXPECT_EQ(qAlpha(result.pixel(p)), 128);
  // Without a mask, the image itself.
  EXPECT_EQ(H::fromBitmapWithMask(image.bitmap, nullptr, false).format(),
            QImage::Format_Grayscale8);
}

TEST(ImageHelper, ColourKindsAndTransparency) {
  QImage oneTranslucent = filled(3, 3, QImage::Format_ARGB32, QColor(20, 40, 60));
  oneTranslucent.setPixelColor(1, 1, QColor(20, 40, 60, 128));
  // The copy shares its pixels only until the next line changes it; oneTranslucent keeps no pixel
  // of alpha 0.
  QImage oneClear = oneTranslucent;
  oneClear.setPixelColor(2, 2, QColor(0, 0, 0, 0));
  struct Case {
    const char* name;
    QImage image;
    int kind;
    bool clear;
  };
  // Transparency goes before colour: a single pixel of alpha 128 makes an otherwise opaque
  // coloured picture ColorKindTransparent.
  const Case cases[] = {
      {"null", QImage(), H::ColorKindNull, false},
      {"opaque grey", filled(3, 3, QImage::Format_ARGB32, QColor(80, 80, 80)), H::ColorKindGrey,
       false},
      {"opaque colour", filled(3, 3, QImage::Format_ARGB32, QColor(80, 10, 80)), H::ColorKindColour,
       false},
      {"one pixel alpha 128", oneTranslucent, H::ColorKindTransparent, false},
      {"and one of alpha 0", oneClear, H::ColorKindTransparent, true},
      {"RGB32 has no alpha", filled(3, 3, QImage::Format_RGB32, QColor(1, 2, 3)),
       H::ColorKindColour, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(H::imageColorKind(c.image), c.kind);
    EXPECT_EQ(H::hasTransparency(c.image), c.kind == H::ColorKindTransparent);
    // Alpha 128 does not count here, only alpha 0 does.
    EXPECT_EQ(H::hasFullyTransparentPixels(c.image), c.clear);
  }
}

TEST(ImageHelper, StoringIntoAnImageObject) {
  // The test calls the engine directly from start to end, so it holds the lock throughout.
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = FPDF_CreateNewDocument();
  FPDF_PAGE page = FPDFPage_New(document, 0, 200, 200);
  FPDF_PAGEOBJECT object = FPDFPageObj_NewImageObj(document);
  FPDFPage_InsertObject(page, object, 0);
  const QImage picture = filled(10, 6, QImage::Format_RGB32, QColor(200, 30, 30));
  struct Case {
    const char* name;
    QImage image;
    bool jpeg;
    FPDF_PAGEOBJECT target;
    int result;
  };
  // The cases run in this order on one object. JPEG has to stay last, because the checks after the
  // loop look at what it stored.
  const Case cases[] = {
      {"no object", picture, false, nullptr, H::SetImageNoObject},
      {"null image", QImage(), false, object, H::SetImageNullImage},
      // Qt makes an image without pixels a null image.
      {"0 x 10 pixels", QImage(0, 10, QImage::Format_RGB32), false, object, H::SetImageNullImage},
      {"bitmap", picture, false, object, H::SetImageDone},
      {"JPEG", picture, true, object, H::SetImageDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(H::setImageObjectImage(c.image, c.jpeg, c.target, {page}), c.result);
  }
  // The single filter is that of the JPEG data stored by the last case.
  EXPECT_EQ(FPDFImageObj_GetImageFilterCount(object), 1);
  // An empty image left the stored one unchanged; the JPEG holds the picture.
  FPDF_BITMAP decoded = FPDFImageObj_GetBitmap(object);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(FPDFBitmap_GetWidth(decoded), 10);
  // The decoded bitmap belongs to the caller, unlike the image object, which goes with its page.
  FPDFBitmap_Destroy(decoded);
  EXPECT_FALSE(H::encodeJpeg(picture).isEmpty());
  // Empty data and data that is no JPEG have separate result codes. An empty page list is accepted
  // in both calls.
  EXPECT_EQ(H::setImageObjectJpegData(QByteArray(), object, {}), H::SetImageNoJpegData);
  EXPECT_EQ(H::setImageObjectJpegData(QByteArray("not a jpeg"), object, {}),
            H::SetImageJpegLoadFailed);
  // The page is closed before the document it belongs to.
  FPDF_ClosePage(page);
  FPDF_CloseDocument(document);
}

TEST(ImageHelper, ReadableFileNames) {
  // The checks below rest on Qt's list of readable formats, so PNG support is a precondition.
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("png"));
  // The file does not exist: the answer comes from the name alone, and case is ignored.
  EXPECT_TRUE(H::isReadableImageFile(QStringLiteral("/a/b/Picture.PNG")));
  // Only the last suffix counts, here txt.
  EXPECT_FALSE(H::isReadableImageFile(QStringLiteral("/a/b/picture.png.txt")));
  // A name without a dot has no suffix, even if it spells a format.
  EXPECT_FALSE(H::isReadableImageFile(QStringLiteral("png")));
  EXPECT_TRUE(H().getOpenImageFileName(nullptr).isEmpty());
}

}  // namespace
