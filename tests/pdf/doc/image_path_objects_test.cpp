// Image and path objects: images from JPEG, PNG and TIFF files inserted, scaled, rotated,
// replaced and saved; the image's objects, filters, sizes and masks; damaged image files;
// path operations and fill rules through generation and save.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "fpdf_edit.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "tests/pdf/common/qpdf_check.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/image_files.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

using imagefiles::StringAccess;
using pagecontent::Doc;
using pagecontent::Pixel;
using pagecontent::Render;
using pagecontent::Save;

// Compares the low three bytes one at a time and ignores the top byte. The tolerance is inclusive
// and counts per channel: for 0x00C800 a green of 0xC0 differs by 8 and passes, 0xBF differs by 9
// and fails. The casts to int come before the subtraction because an unsigned difference would
// wrap instead of going negative.
bool Near(uint32_t pixel, uint32_t rgb, int tolerance = 8) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                 static_cast<int>((rgb >> shift) & 0xFF)) > tolerance)
      return false;
  }
  return true;
}

// The caller owns the returned bitmap and has to destroy it. |result| may be left out when only
// the bitmap matters.
FPDF_BITMAP Decode(const std::string& file, int* result = nullptr) {
  return FPDFBitmap_ZuLoadImageFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                    result);
}

// Asks for the verdict only; the two null arguments stand where the width and height would be
// returned.
int Check(const std::string& file) {
  return FPDF_ZuCheckImageFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), nullptr,
                               nullptr);
}

// 16 x 16 green, its left half opaque and its right half transparent.
std::string HalfTransparentPng() {
  // The transparent pixels keep the same green as the opaque ones, so a lost alpha channel would
  // show as green where the tests expect the white page.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x)
      rgba.insert(rgba.end(), {0, 200, 0, static_cast<uint8_t>(x < 8 ? 255 : 0)});
  }
  return imagefiles::Png(16, 16, rgba);
}

// Owns a new document with one empty page of 200 x 200 points. The page is closed before the
// document it belongs to. Don't copy a NewDoc: both copies would close the same two handles.
struct NewDoc {
  NewDoc() {
    doc = FPDF_CreateNewDocument();
    page = FPDFPage_New(doc, 0, 200, 200);
  }
  ~NewDoc() {
    FPDF_ClosePage(page);
    FPDF_CloseDocument(doc);
  }
  FPDF_DOCUMENT doc;
  FPDF_PAGE page;
};

TEST(ImageObjects, InsertScaleRotateReplaceSaveAndReopen) {
  NewDoc d;
  // JPEG, scaled to 60 x 40 at (10, 10).
  FPDF_PAGEOBJECT jpeg = FPDFPageObj_NewImageObj(d.doc);
  // The access record has to stay in place while the load runs, because its m_Param points at the
  // record itself and the read callback finds the bytes through it.
  StringAccess access(imagefiles::Jpeg(16, 16, 255, 0, 0));
  ASSERT_TRUE(FPDFImageObj_LoadJpegFileInline(&d.page, 1, jpeg, &access));
  EXPECT_TRUE(FPDFImageObj_HasSingleFilter(jpeg, "DCTDecode"));
  // An image fills the unit square, so this matrix spreads it over x 10..70 and y 10..50. The
  // pixel checked later at (40, 30) is its centre.
  ASSERT_TRUE(FPDFImageObj_SetMatrix(jpeg, 60, 0, 0, 40, 10, 10));
  // From here on the page owns the object, so it is not destroyed by the test. Objects that are
  // never inserted must be.
  FPDFPage_InsertObject(d.page, jpeg, 0);

  // PNG with alpha, rotated by 90 degrees onto 100..150 x 100..150: the image's opaque
  // left half lands in the lower half.
  FPDF_BITMAP png = Decode(HalfTransparentPng());
  ASSERT_TRUE(png);
  FPDF_PAGEOBJECT rotated = FPDFPageObj_NewImageObj(d.doc);
  ASSERT_TRUE(FPDFImageObj_SetBitmap(&d.page, 1, rotated, png));
  // The bitmap is released before content is generated or rendered, so the image object has to
  // manage without the caller's handle.
  FPDFBitmap_Destroy(png);
  // A point (x, y) of the unit square goes to (150 - 50y, 100 + 50x). The opaque half, x 0..0.5,
  // therefore covers y 100..125: the check at (125, 110) falls on x = 0.2 and sees green, the one
  // at (125, 140) on x = 0.8 and sees the white page.
  ASSERT_TRUE(FPDFImageObj_SetMatrix(rotated, 0, 50, -50, 0, 150, 100));
  EXPECT_GT(FPDFImageObj_GetSMaskObjNum(rotated), 0);
  FPDFPage_InsertObject(d.page, rotated, 0);

  // 16-bit TIFF.
  int result = -1;
  // Full blue at 16 bits per sample must come out as full blue at 8 bits; the check at (35, 135)
  // compares it with 0x0000FF.
  FPDF_BITMAP tiff = Decode(imagefiles::Tiff16(8, 8, 0, 0, 65535), &result);
  ASSERT_TRUE(tiff);
  EXPECT_EQ(result, FPDF_ZU_IMAGE_OK);
  FPDF_PAGEOBJECT blue = FPDFPageObj_NewImageObj(d.doc);
  ASSERT_TRUE(FPDFImageObj_SetBitmap(&d.page, 1, blue, tiff));
  FPDFBitmap_Destroy(tiff);
  ASSERT_TRUE(FPDFImageObj_SetMatrix(blue, 30, 0, 0, 30, 20, 120));
  FPDFPage_InsertObject(d.page, blue, 0);
  // Writes the inserted objects into the page's content stream. Without this step the saved file
  // would lack them, and the reopened page could not match.
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));

  const std::vector<uint32_t> before = Render(d.page);
  // JPEG is lossy, so red gets a wider tolerance than the other colours. The last of these points,
  // (90, 60), lies outside all three images and has to stay white.
  EXPECT_TRUE(Near(Pixel(before, 40, 30), 0xFF0000, 24));
  EXPECT_TRUE(Near(Pixel(before, 125, 110), 0x00C800));
  EXPECT_TRUE(Near(Pixel(before, 125, 140), 0xFFFFFF));
  EXPECT_TRUE(Near(Pixel(before, 35, 135), 0x0000FF));
  EXPECT_TRUE(Near(Pixel(before, 90, 60), 0xFFFFFF));

  const std::string saved = Save(d.doc);
  EXPECT_EQ(testpdf::QpdfCheck(saved), 0);
  Doc reopened(saved);
  ASSERT_TRUE(reopened.page);
  // No tolerance here: saving and reopening must not change a single pixel.
  EXPECT_EQ(Render(reopened.page), before);

  // Replace the JPEG's pixels by a yellow bitmap in the reopened document.
  FPDF_PAGEOBJECT first = FPDFPage_GetObject(reopened.page, 0);
  ASSERT_EQ(FPDFPageObj_GetType(first), FPDF_PAGEOBJ_IMAGE);
  FPDF_BITMAP yellow = FPDFBitmap_Create(4, 4, 0);
  // The colour is ARGB, opaque yellow. The bitmap was created without alpha, so no transparency
  // comes into play.
  FPDFBitmap_FillRect(yellow, 0, 0, 4, 4, 0xFFFFFF00);
  ASSERT_TRUE(FPDFImageObj_SetBitmap(&reopened.page, 1, first, yellow));
  FPDFBitmap_Destroy(yellow);
  // The new pixels replace the JPEG data, so the stream must no longer claim to be DCT-encoded.
  // The matrix is not set again, which is why the yellow is looked for at the same (40, 30).
  EXPECT_FALSE(FPDFImageObj_HasSingleFilter(first, "DCTDecode"));
  ASSERT_TRUE(FPDFPage_GenerateContent(reopened.page, 0));
  const std::vector<uint32_t> replaced = Render(reopened.page);
  EXPECT_TRUE(Near(Pixel(replaced, 40, 30), 0xFFFF00));
  EXPECT_TRUE(Near(Pixel(replaced, 35, 135), 0x0000FF));
  Doc again(Save(reopened.doc));
  ASSERT_TRUE(again.page);
  EXPECT_EQ(Render(again.page), replaced);
}

// An image file whose every pixel is opaque goes in without a soft mask, also when the file
// has an alpha channel; one transparent pixel keeps the mask.
TEST(ImageObjects, OpaqueFilesGoInWithoutSoftMask) {
  std::vector<uint8_t> opaque;
  for (int i = 0; i < 16 * 16; ++i)
    opaque.insert(opaque.end(), {10, 20, 200, 255});
  std::vector<uint8_t> oneClear = opaque;
  // Clears the alpha byte of pixel 37, which is column 5 of row 2 (2 * 16 + 5). One such pixel is
  // enough to require the mask.
  oneClear[4 * 37 + 3] = 0;
  const struct {
    const char* name;
    std::string file;
    bool masked;
  } cases[] = {{"opaque PNG with alpha channel", imagefiles::Png(16, 16, opaque), false},
               {"PNG with one transparent pixel", imagefiles::Png(16, 16, oneClear), true},
               {"half transparent PNG", HalfTransparentPng(), true},
               {"16-bit TIFF", imagefiles::Tiff16(8, 8, 0, 0, 65535), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewDoc d;
    FPDF_BITMAP bitmap = Decode(c.file);
    ASSERT_TRUE(bitmap);
    // The decision shows already in the decoded bitmap: it has an alpha channel only when some
    // pixel needs it.
    EXPECT_EQ(FPDFBitmap_GetFormat(bitmap), c.masked ? FPDFBitmap_BGRA : FPDFBitmap_BGR);
    FPDF_PAGEOBJECT image = FPDFPageObj_NewImageObj(d.doc);
    ASSERT_TRUE(FPDFImageObj_SetBitmap(&d.page, 1, image, bitmap));
    FPDFBitmap_Destroy(bitmap);
    ASSERT_TRUE(FPDFImageObj_SetMatrix(image, 50, 0, 0, 50, 10, 10));
    FPDFPage_InsertObject(d.page, image, 0);
    ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
    const std::string saved = Save(d.doc);
    // A plain text search works because a stream's dictionary is not itself compressed, so an
    // image with a mask shows the key in the saved bytes.
    EXPECT_EQ(saved.find("/SMask") != std::string::npos, c.masked);
    if (!c.masked) {
      Doc reopened(saved);
      ASSERT_TRUE(reopened.page);
      const std::vector<uint32_t> pixels = Render(reopened.page);
      // The first byte tells the cases apart: a TIFF starts with 'I' or 'M' for its byte order and
      // is blue here, while the PNG has the colour 10, 20, 200, that is 0x0A14C8.
      EXPECT_TRUE(
          Near(Pixel(pixels, 30, 30), c.file[0] == 'I' || c.file[0] == 'M' ? 0x0000FF : 0x0A14C8));
    }
  }
}

TEST(ImageObjects, StreamNumbersAndStoredSize) {
  NewDoc d;
  FPDF_PAGEOBJECT image = FPDFPageObj_NewImageObj(d.doc);
  // The stream number goes through three states in this test: -1 while the image has no stream, 0
  // once it has one that is not yet a numbered object, and a positive number after content
  // generation.
  EXPECT_EQ(FPDFImageObj_GetStreamObjNum(image), -1);
  EXPECT_EQ(FPDFImageObj_GetDataSize(image), 0u);
  FPDF_BITMAP png = Decode(HalfTransparentPng());
  ASSERT_TRUE(FPDFImageObj_SetBitmap(&d.page, 1, image, png));
  FPDFBitmap_Destroy(png);
  EXPECT_EQ(FPDFImageObj_GetStreamObjNum(image), 0);
  // Unlike the image stream, the soft mask has its object number right after the bitmap is set.
  const int smask = FPDFImageObj_GetSMaskObjNum(image);
  ASSERT_GT(smask, 0);
  EXPECT_EQ(FPDFImageObj_GetMetadataObjNum(image), -1);
  FPDFImageObj_SetMatrix(image, 50, 0, 0, 50, 0, 0);
  FPDFPage_InsertObject(d.page, image, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  const int num = FPDFImageObj_GetStreamObjNum(image);
  ASSERT_GT(num, 0);
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(d.doc);
  // The stored size is the raw, still encoded length of the image stream plus that of its mask,
  // not the size of the decoded pixels. It is compared after generation, when both streams can be
  // fetched by number.
  const uint64_t expected = ToStream(doc->GetIndirectObject(num))->GetRawSize() +
                            ToStream(doc->GetIndirectObject(smask))->GetRawSize();
  EXPECT_EQ(FPDFImageObj_GetDataSize(image), expected);
  EXPECT_GT(ToStream(doc->GetIndirectObject(smask))->GetRawSize(), 0u);

  // On an object that is not an image the getters answer as for an image without a stream, and the
  // two yes/no calls refuse. The path never goes into a page, so it is destroyed at the end.
  FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewRect(0, 0, 5, 5);
  EXPECT_EQ(FPDFImageObj_GetStreamObjNum(path), -1);
  EXPECT_EQ(FPDFImageObj_GetSMaskObjNum(path), -1);
  EXPECT_EQ(FPDFImageObj_GetDataSize(path), 0u);
  EXPECT_FALSE(FPDFImageObj_IsSameImage(image, path));
  EXPECT_FALSE(FPDFImageObj_ResetPageCaches(&d.page, 1, path));
  // An empty page list is accepted for an image; what made the call before this one fail was the
  // object's type.
  EXPECT_TRUE(FPDFImageObj_ResetPageCaches(nullptr, 0, image));
  EXPECT_TRUE(FPDFImageObj_ResetPageCaches(&d.page, 1, image));
  FPDFPageObj_Destroy(path);
}

// Two pages: Im1 (2 x 2 RGB, with metadata) on both, Im2 with a soft mask that asks for
// interpolation, and three images whose filters are only looked at.
std::string ImagesDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  const std::string res =
      "/Resources << /XObject << /Im1 6 0 R /Im2 7 0 R /F1 9 0 R /F2 10 0 R /F3 11 0 R >> >>";
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R " + res + " >>");
  b.Object(4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 12 0 R " + res + " >>");
  // The drawing order fixes the object indexes the test uses: Im1 is 0, Im2 is 1, F1 is 2, F2 is 3
  // and F3 is 4.
  b.Stream(5, "",
           "q 50 0 0 50 0 0 cm /Im1 Do Q q 50 0 0 50 60 0 cm /Im2 Do Q "
           "q 10 0 0 10 0 100 cm /F1 Do Q q 10 0 0 10 20 100 cm /F2 Do Q "
           "q 10 0 0 10 40 100 cm /F3 Do Q");
  const std::string rgb2x2 =
      "/Type /XObject /Subtype /Image /Width 2 /Height 2 "
      "/ColorSpace /DeviceRGB /BitsPerComponent 8";
  // The data is 2 x 2 pixels of 3 bytes. The length of 12 is passed because the bytes include
  // zeros, and a string made from the literal alone would end at the first one.
  b.Stream(6, rgb2x2 + " /Metadata 13 0 R",
           std::string("\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF", 12));
  b.Stream(7, rgb2x2 + " /SMask 8 0 R", std::string(12, '\x80'));
  b.Stream(8,
           "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
           "/BitsPerComponent 8 /Interpolate true",
           std::string("\x00\x40\x80\xFF", 4));
  // The three filter entries take different forms: an array of two names, an array of one, and a
  // bare name.
  b.Stream(9, rgb2x2 + " /Filter [/FlateDecode /DCTDecode]", "x");
  b.Stream(10, rgb2x2 + " /Filter [/DCTDecode]", "x");
  b.Stream(11, rgb2x2 + " /Filter /JPXDecode", "x");
  b.Stream(12, "", "q 50 0 0 50 0 0 cm /Im1 Do Q");
  b.Stream(13, "/Type /Metadata /Subtype /XML", "<x:xmpmeta/>");
  return b.Build();
}

TEST(ImageObjects, SameImageFiltersAndMasks) {
  Doc d(ImagesDocument());
  ASSERT_TRUE(d.page);
  FPDF_PAGE second = FPDF_LoadPage(d.doc, 1);
  ASSERT_TRUE(second);
  FPDF_PAGEOBJECT im1 = FPDFPage_GetObject(d.page, 0);
  FPDF_PAGEOBJECT im2 = FPDFPage_GetObject(d.page, 1);
  FPDF_PAGEOBJECT im1Again = FPDFPage_GetObject(second, 0);
  // The two page objects come from different pages but draw the same stream, and that is what
  // makes them the same image.
  EXPECT_TRUE(FPDFImageObj_IsSameImage(im1, im1Again));
  EXPECT_FALSE(FPDFImageObj_IsSameImage(im1, im2));
  EXPECT_FALSE(FPDFImageObj_IsSameImage(im1, nullptr));
  EXPECT_EQ(FPDFImageObj_GetStreamObjNum(im1), 6);
  EXPECT_EQ(FPDFImageObj_GetMetadataObjNum(im1), 13);
  EXPECT_EQ(FPDFImageObj_GetSMaskObjNum(im2), 8);
  // Metadata counts towards the size: 12 bytes of pixels plus the 12 characters of the XML. For
  // Im2 it is 12 bytes of pixels plus 4 of the mask.
  EXPECT_EQ(FPDFImageObj_GetDataSize(im1), 12u + 12u);
  EXPECT_EQ(FPDFImageObj_GetDataSize(im2), 12u + 4u);

  struct {
    int index;
    const char* filter;
    bool expected;
  } filters[] = {{2, "DCTDecode", false}, {2, "FlateDecode", false}, {3, "DCTDecode", true},
                 {3, "DCT", false},       {4, "JPXDecode", true},    {4, "DCTDecode", false},
                 {0, "DCTDecode", false}};
  for (const auto& f : filters) {
    EXPECT_EQ(!!FPDFImageObj_HasSingleFilter(FPDFPage_GetObject(d.page, f.index), f.filter),
              f.expected)
        << f.index << " " << f.filter;
  }

  // Without a mask pointer only the bitmap comes back; an image without mask gives a
  // null mask.
  FPDF_BITMAP bitmap = nullptr;
  // Starts as a non-null value that is never used as a bitmap, so the null check below proves that
  // the call wrote to it. The 7 in |interpolate| does the same for the flag.
  FPDF_BITMAP mask = reinterpret_cast<FPDF_BITMAP>(1);
  int interpolate = 7;
  ASSERT_TRUE(FPDFImageObj_GetBitmapAndMask(d.page, im1, &bitmap, nullptr, nullptr));
  EXPECT_EQ(FPDFBitmap_GetWidth(bitmap), 2);
  FPDFBitmap_Destroy(bitmap);
  ASSERT_TRUE(FPDFImageObj_GetBitmapAndMask(d.page, im1, &bitmap, &mask, &interpolate));
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(interpolate, 0);
  const uint8_t* px = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  EXPECT_EQ(px[2], 0xFF);  // first pixel red (B G R order)
  EXPECT_EQ(px[0], 0x00);
  FPDFBitmap_Destroy(bitmap);

  ASSERT_TRUE(FPDFImageObj_GetBitmapAndMask(d.page, im2, &bitmap, &mask, &interpolate));
  ASSERT_TRUE(mask);
  EXPECT_EQ(interpolate, 1);
  EXPECT_EQ(FPDFBitmap_GetFormat(mask), FPDFBitmap_Gray);
  const uint8_t* m = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(mask));
  EXPECT_EQ(m[0], 0x00);
  EXPECT_EQ(m[1], 0x40);
  // Second row, second column. Rows are stepped by the stride, which may be wider than the two
  // pixels of a row.
  EXPECT_EQ(m[FPDFBitmap_GetStride(mask) + 1], 0xFF);
  FPDFBitmap_Destroy(bitmap);
  FPDFBitmap_Destroy(mask);

  EXPECT_FALSE(FPDFImageObj_GetBitmapAndMask(d.page, im1, nullptr, &mask, nullptr));
  EXPECT_FALSE(FPDFImageObj_GetBitmapAndMask(nullptr, im1, &bitmap, &mask, nullptr));
  FPDF_ClosePage(second);
}

// The checksum PNG uses for its chunks. The caller must keep |from| + |length| within the data;
// nothing is checked here.
uint32_t Crc(const std::string& data, size_t from, size_t length) {
  return crc32(0, reinterpret_cast<const Bytef*>(data.data() + from), length);
}

// Overwrites four existing bytes, highest first: 100000 is 0x000186A0 and is written as 00 01 86
// A0. The string must already reach to |at| + 4.
void PutU32BE(std::string* data, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    (*data)[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

TEST(ImageFiles, DamagedAndHugeFilesAreRefused) {
  const std::string jpeg = imagefiles::Jpeg(32, 32, 10, 20, 30);
  std::string hugeJpeg = jpeg;
  const size_t sof = hugeJpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // After the frame marker come two bytes of length and one of sample precision, so the height and
  // width, two bytes each, start 5 bytes in.
  hugeJpeg.replace(sof + 5, 4, "\xEA\x60\xEA\x60");  // 60000 x 60000

  const std::string png = HalfTransparentPng();
  std::string badIhdr = png;
  // The chunk data starts at byte 16 with the width, so byte 20 is the top byte of the height. The
  // height now reads 16777232 instead of 16, yet the expected answer is damaged and not too large,
  // because the checksum no longer fits.
  badIhdr[20] ^= 1;  // inside IHDR, checksum unchanged
  std::string badIdat = png;
  const size_t idat = badIdat.find("IDAT");
  // The search finds the chunk's type, whose 4 letters come before the data, so this changes the
  // third data byte and leaves the stored checksum as it was.
  badIdat[idat + 6] ^= 0x5A;
  std::string hugePng = png;
  PutU32BE(&hugePng, 16, 100000);
  PutU32BE(&hugePng, 20, 100000);
  // The checksum covers the 4 type bytes and 13 data bytes from byte 12 and is stored right behind
  // them, at 29. It has to be computed after both sizes are written; otherwise the file would
  // count as damaged before its size mattered.
  PutU32BE(&hugePng, 29, Crc(hugePng, 12, 17));

  // The two verdicts differ on purpose. For PNG and TIFF the check accepts files whose pixel data
  // is broken or cut short, and only loading finds that out: a 64 x 64 gray TIFF needs 4096 bytes
  // and has 16. For JPEG the check itself must report a cut file.
  const struct {
    const char* what;
    std::string data;
    int check;
    int load;  // -1: not a file for the bitmap loader (JPEG)
  } cases[] = {
      {"jpeg", jpeg, FPDF_ZU_IMAGE_OK, -1},
      {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), FPDF_ZU_IMAGE_DAMAGED, -1},
      {"jpeg without end marker", jpeg.substr(0, jpeg.size() - 2), FPDF_ZU_IMAGE_DAMAGED, -1},
      {"huge jpeg", hugeJpeg, FPDF_ZU_IMAGE_TOO_LARGE, -1},
      {"jpeg header only", jpeg.substr(0, 3), FPDF_ZU_IMAGE_DAMAGED, -1},
      {"png", png, FPDF_ZU_IMAGE_OK, FPDF_ZU_IMAGE_OK},
      {"png with bad header checksum", badIhdr, FPDF_ZU_IMAGE_DAMAGED, FPDF_ZU_IMAGE_DAMAGED},
      {"png with bad data checksum", badIdat, FPDF_ZU_IMAGE_OK, FPDF_ZU_IMAGE_DAMAGED},
      {"truncated png", png.substr(0, png.size() - 20), FPDF_ZU_IMAGE_OK, FPDF_ZU_IMAGE_DAMAGED},
      {"huge png", hugePng, FPDF_ZU_IMAGE_TOO_LARGE, FPDF_ZU_IMAGE_TOO_LARGE},
      {"tiff", imagefiles::TiffHeader(4, 4, 16), FPDF_ZU_IMAGE_OK, FPDF_ZU_IMAGE_OK},
      {"huge tiff", imagefiles::TiffHeader(100000, 100000, 16), FPDF_ZU_IMAGE_TOO_LARGE,
       FPDF_ZU_IMAGE_TOO_LARGE},
      {"tiff of zero width", imagefiles::TiffHeader(0, 4, 16), FPDF_ZU_IMAGE_DAMAGED,
       FPDF_ZU_IMAGE_DAMAGED},
      {"tiff with missing data", imagefiles::TiffHeader(64, 64, 16), FPDF_ZU_IMAGE_OK,
       FPDF_ZU_IMAGE_DAMAGED},
      {"text", "hello, world", FPDF_ZU_IMAGE_UNKNOWN_FORMAT, FPDF_ZU_IMAGE_UNKNOWN_FORMAT},
      {"empty", "", FPDF_ZU_IMAGE_UNKNOWN_FORMAT, FPDF_ZU_IMAGE_UNKNOWN_FORMAT},
  };
  NewDoc d;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.data), c.check);
    if (c.load >= 0) {
      // Rows that get here expect a code of 0 or more, so a loader that never set the result would
      // fail the comparison.
      int result = -1;
      FPDF_BITMAP bitmap = Decode(c.data, &result);
      EXPECT_EQ(result, c.load);
      EXPECT_EQ(bitmap != nullptr, c.load == FPDF_ZU_IMAGE_OK);
      FPDFBitmap_Destroy(bitmap);
      continue;
    }
    // The inline JPEG load refuses what the check refuses and leaves the image as it was.
    FPDF_PAGEOBJECT image = FPDFPageObj_NewImageObj(d.doc);
    StringAccess access(c.data);
    EXPECT_EQ(!!FPDFImageObj_LoadJpegFileInline(&d.page, 1, image, &access),
              c.check == FPDF_ZU_IMAGE_OK);
    EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(image)->IsDirty(), c.check == FPDF_ZU_IMAGE_OK);
    // A loaded image has a stream without a number yet, hence 0; a refused one still has none,
    // hence -1.
    EXPECT_EQ(FPDFImageObj_GetStreamObjNum(image), c.check == FPDF_ZU_IMAGE_OK ? 0 : -1);
    FPDFPageObj_Destroy(image);
  }
  int width = 0;
  int height = 0;
  // The dimensions are reported even though the file is refused as too large.
  EXPECT_EQ(FPDF_ZuCheckImageFile(reinterpret_cast<const uint8_t*>(hugeJpeg.data()),
                                  hugeJpeg.size(), &width, &height),
            FPDF_ZU_IMAGE_TOO_LARGE);
  EXPECT_EQ(width, 60000);
  EXPECT_EQ(height, 60000);

  // A file of length 0 leaves the changed flag clear.
  FPDF_PAGEOBJECT image = FPDFPageObj_NewImageObj(d.doc);
  StringAccess empty("");
  EXPECT_FALSE(FPDFImageObj_LoadJpegFileInline(nullptr, 0, image, &empty));
  EXPECT_FALSE(CPDFPageObjectFromFPDFPageObject(image)->IsDirty());
  EXPECT_FALSE(FPDFImageObj_LoadJpegFileInline(nullptr, 0, image, nullptr));
  FPDFPageObj_Destroy(image);
}

struct Segment {
  int type;
  float x, y;
  bool close;
  // Coordinates may differ by just under 0.01, because saving writes them as text and reopening
  // parses them back.
  bool operator==(const Segment& o) const {
    return type == o.type && std::abs(x - o.x) < 0.01f && std::abs(y - o.y) < 0.01f &&
           close == o.close;
  }
};

// The path's segments; a closing line back to the figure's start counts as the close
// mark of the segment before it, as the content parser reads "h" after a line.
std::vector<Segment> Segments(FPDF_PAGEOBJECT path) {
  std::vector<Segment> out;
  size_t start = 0;
  for (int i = 0; i < FPDFPath_CountSegments(path); ++i) {
    FPDF_PATHSEGMENT seg = FPDFPath_GetPathSegment(path, i);
    Segment s;
    FPDFPathSegment_GetPoint(seg, &s.x, &s.y);
    s.type = FPDFPathSegment_GetType(seg);
    s.close = FPDFPathSegment_GetClose(seg);
    if (s.type == FPDF_SEGMENT_MOVETO)
      start = out.size();
    // A reopened square may read as move (2, 2), lines to (38, 2), (38, 38), (2, 38) and a closing
    // line to (2, 2). That last line is dropped and (2, 38) gets the close mark, which gives the
    // same four segments as the path first built. A line back to the start without a close mark is
    // kept, and so is one that directly follows the move.
    if (s.close && s.type == FPDF_SEGMENT_LINETO && out.size() > start + 1 &&
        (Segment{s.type, out[start].x, out[start].y, true} == s)) {
      out.back().close = true;
      continue;
    }
    out.push_back(s);
  }
  return out;
}

TEST(PathObjects, OperationsAndFillRulesSurviveGenerationAndSave) {
  // Each path: an outer and an inner square drawn the same way round, placed by its
  // matrix in its own 40-point column.
  const struct {
    int fillmode;
    int stroke;
    int expectedFill;
    // The centre lies inside both squares. The alternate rule counts two crossings, an even
    // number, and leaves it empty; the winding rule adds two turns in the same direction and fills
    // it. The ring lies inside the outer square only, so both rules fill it. The value 3 in the
    // last row has to read back as no fill.
    bool centreFilled;
    bool ringFilled;
  } modes[] = {
      {FPDF_FILLMODE_NONE, 1, FPDF_FILLMODE_NONE, false, false},
      {FPDF_FILLMODE_ALTERNATE, 0, FPDF_FILLMODE_ALTERNATE, false, true},
      {FPDF_FILLMODE_WINDING, 0, FPDF_FILLMODE_WINDING, true, true},
      {FPDF_FILLMODE_WINDING, 1, FPDF_FILLMODE_WINDING, true, true},
      {3, 1, FPDF_FILLMODE_NONE, false, false},
  };
  NewDoc d;
  std::vector<std::vector<Segment>> expected;
  for (size_t i = 0; i < std::size(modes); ++i) {
    FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(2, 2);
    ASSERT_TRUE(FPDFPath_LineTo(path, 38, 2));
    ASSERT_TRUE(FPDFPath_LineTo(path, 38, 38));
    ASSERT_TRUE(FPDFPath_LineTo(path, 2, 38));
    ASSERT_TRUE(FPDFPath_Close(path));
    ASSERT_TRUE(FPDFPath_MoveTo(path, 14, 14));
    ASSERT_TRUE(FPDFPath_LineTo(path, 26, 14));
    ASSERT_TRUE(FPDFPath_LineTo(path, 26, 26));
    ASSERT_TRUE(FPDFPath_LineTo(path, 14, 26));
    ASSERT_TRUE(FPDFPath_Close(path));
    ASSERT_TRUE(FPDFPath_SetDrawMode(path, modes[i].fillmode, modes[i].stroke));
    FPDFPageObj_SetFillColor(path, 0, 0, 0, 255);
    FPDFPageObj_SetStrokeColor(path, 0, 0, 0, 255);
    const FS_MATRIX m = {1, 0, 0, 1, 40.0f * i, 10};
    ASSERT_TRUE(FPDFPath_SetMatrix(path, &m));
    // Taken after the matrix is set, in the path's own coordinates. The reopened path must give
    // the same points, so the offset has to survive as a matrix and not be worked into them.
    expected.push_back(Segments(path));
    FPDFPage_InsertObject(d.page, path, 0);
  }
  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(10, 150, 30, 20);
  FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 0);
  FPDFPage_InsertObject(d.page, rect, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  const std::string saved = Save(d.doc);
  EXPECT_EQ(testpdf::QpdfCheck(saved), 0);

  Doc reopened(saved);
  ASSERT_TRUE(reopened.page);
  ASSERT_EQ(FPDFPage_CountObjects(reopened.page), static_cast<int>(std::size(modes)) + 1);
  const std::vector<uint32_t> pixels = Render(reopened.page);
  for (size_t i = 0; i < std::size(modes); ++i) {
    SCOPED_TRACE(i);
    FPDF_PAGEOBJECT path = FPDFPage_GetObject(reopened.page, static_cast<int>(i));
    int fill = -1;
    FPDF_BOOL stroke = -1;
    ASSERT_TRUE(FPDFPath_GetDrawMode(path, &fill, &stroke));
    EXPECT_EQ(fill, modes[i].expectedFill);
    EXPECT_EQ(!!stroke, !!modes[i].stroke);
    EXPECT_EQ(Segments(path), expected[i]);
    FS_MATRIX m;
    ASSERT_TRUE(FPDFPageObj_GetMatrix(path, &m));
    EXPECT_FLOAT_EQ(m.e, 40.0f * i);
    EXPECT_FLOAT_EQ(m.f, 10);
    const int x0 = 40 * static_cast<int>(i);
    // With the offset taken off, the first point is (20, 20), within the inner square's 14..26,
    // and the second is (8, 20), between the outer edge at 2 and the inner one at 14. Both are far
    // enough from the lines for a stroke not to colour them.
    EXPECT_EQ(Pixel(pixels, x0 + 20, 30) == 0, modes[i].centreFilled);
    EXPECT_EQ(Pixel(pixels, x0 + 8, 30) == 0, modes[i].ringFilled);
  }
  FPDF_PAGEOBJECT r = FPDFPage_GetObject(reopened.page, static_cast<int>(std::size(modes)));
  const std::vector<Segment> rectSegments = Segments(r);
  // The rectangle comes down to its four corners once Segments has folded a closing line. Index 2
  // is the corner opposite the start: 10 + 30 and 150 + 20.
  ASSERT_EQ(rectSegments.size(), 4u);
  EXPECT_EQ(rectSegments[0], (Segment{FPDF_SEGMENT_MOVETO, 10, 150, false}));
  EXPECT_EQ(rectSegments[2], (Segment{FPDF_SEGMENT_LINETO, 40, 170, false}));
  EXPECT_TRUE(rectSegments.back().close);
  EXPECT_EQ(Pixel(pixels, 25, 160), 0u);

  // Bad arguments.
  const FS_MATRIX identity = {1, 0, 0, 1, 0, 0};
  EXPECT_FALSE(FPDFPath_SetMatrix(nullptr, &identity));
  EXPECT_FALSE(FPDFPath_SetMatrix(r, nullptr));
  FPDF_PAGEOBJECT image = FPDFPageObj_NewImageObj(d.doc);
  // The path calls must refuse an image object as well as null.
  EXPECT_FALSE(FPDFPath_SetMatrix(image, &identity));
  EXPECT_FALSE(FPDFPath_LineTo(image, 1, 1));
  FPDFPageObj_Destroy(image);
}

}  // namespace
