// Image objects: reading back with mask, filters, the objects they consist of, and the
// image files the document model inserts as bitmaps.

#include "pdf/doc/fpdf_zu_image.h"

#include <png.h>
#include <string.h>
#include <tiffio.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/fpdfapi/page/cpdf_dib.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_image.h"
#include "core/fpdfapi/page/cpdf_imageobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pathobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fxcodec/flate/flatemodule.h"
#include "core/fxge/dib/cfx_dibitmap.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_image_check.h"

namespace {

// Reads image objects back as bitmaps with their masks, tells about their filters and streams,
// shares images between objects, and turns PNG and TIFF file bytes into bitmaps. The queries go
// from the page object to its image and on to its stream, and answer with a neutral value when a
// link is missing. Image files are sniffed for their format first, and their size is checked
// before a bitmap is made for them. A PNG meant for an image object is decoded in full, and then
// either its own compressed data or the decoded bitmap is stored, whichever suits a PDF and is
// smaller.
CPDF_ImageObject* CPDFImageObjectFromFPDFPageObject(FPDF_PAGEOBJECT object) {
  CPDF_PageObject* page_object = CPDFPageObjectFromFPDFPageObject(object);
  return page_object ? page_object->AsImage() : nullptr;
}

RetainPtr<CPDF_Image> ImageOf(FPDF_PAGEOBJECT object) {
  CPDF_ImageObject* image = CPDFImageObjectFromFPDFPageObject(object);
  return image ? image->GetImage() : nullptr;
}

// The pointer is borrowed from the image that the page object holds; callers do not release it.
CPDF_Stream* StreamOf(FPDF_PAGEOBJECT object) {
  RetainPtr<CPDF_Image> image = ImageOf(object);
  return image ? image->GetStream() : nullptr;
}

// Object number of the stream under |key| of the image dictionary; -1 for none.
int SubStreamObjNum(FPDF_PAGEOBJECT object, const char* key) {
  CPDF_Stream* stream = StreamOf(object);
  const CPDF_Stream* sub = stream ? stream->GetDict()->GetStreamFor(key) : nullptr;
  return sub ? static_cast<int>(sub->GetObjNum()) : -1;
}

// Widens a source to 8 bits where needed and hands out a bitmap the caller must destroy. With
// convert_one_bit_only only 1-bit sources change, so 24-bit pixels stay 24-bit. Without it the
// source is a mask, and anything but 8 bits becomes an 8-bit mask. Null when the conversion fails.
FPDF_BITMAP To8Bit(RetainPtr<CFX_DIBBase> source, bool convert_one_bit_only) {
  RetainPtr<CFX_DIBitmap> bitmap;
  if (source->GetBPP() == 1 || (!convert_one_bit_only && source->GetBPP() != 8))
    bitmap =
        source->ConvertTo(convert_one_bit_only ? FXDIB_Format::k8bppRgb : FXDIB_Format::k8bppMask);
  else
    bitmap = source->Realize();
  return bitmap ? FPDFBitmapFromCFXDIBitmap(bitmap.Leak()) : nullptr;
}

}  // namespace

// Decodes the image afresh from its stream rather than taking a rendered copy. The outputs stay
// untouched when false is returned. A mask that fails to convert still gives true, with a null
// mask.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_GetBitmapAndMask(FPDF_PAGE page,
                                                                  FPDF_PAGEOBJECT image_object,
                                                                  FPDF_BITMAP* bitmap,
                                                                  FPDF_BITMAP* mask,
                                                                  int* maskInterpolate) {
  CPDF_Page* pPage = CPDFPageFromFPDFPage(page);
  if (!bitmap || !pPage || !pPage->GetDocument())
    return false;
  CPDF_Stream* stream = StreamOf(image_object);
  if (!stream)
    return false;
  auto dib = pdfium::MakeRetain<CPDF_DIB>(pPage->GetDocument(), stream);
  // The mask is asked for together with the pixels, so that it can be detached after loading. The
  // page's resources let a colour space given by name be found.
  CPDF_DIB::LoadState state = dib->StartLoadDIBBase(
      /*bHasMask=*/true, /*pFormResources=*/nullptr, pPage->GetPageResources(),
      /*bStdCS=*/false, CPDF_ColorSpace::Family::kUnknown, /*bLoadMask=*/true);
  // Loading may stop part way and ask to be continued; the pixels and mask are complete only once
  // the state leaves kContinue.
  while (state == CPDF_DIB::LoadState::kContinue)
    state = dib->ContinueLoadDIBBase(nullptr);
  if (state == CPDF_DIB::LoadState::kFail)
    return false;
  RetainPtr<CPDF_DIB> mask_dib = dib->DetachMask();
  FPDF_BITMAP pixels = To8Bit(dib, /*convert_one_bit_only=*/true);
  if (!pixels)
    return false;
  *bitmap = pixels;
  if (maskInterpolate)
    *maskInterpolate = 0;
  if (mask) {
    *mask = nullptr;
    if (mask_dib) {
      if (maskInterpolate) {
        const CPDF_Dictionary* dict = stream->GetDict();
        // A soft mask takes precedence over a stencil mask. A Mask entry that is a colour key
        // array is no stream, so the flag stays 0 for it.
        const CPDF_Stream* mask_stream = dict->GetStreamFor("SMask");
        if (!mask_stream)
          mask_stream = dict->GetStreamFor("Mask");
        *maskInterpolate = mask_stream && mask_stream->GetDict()->GetIntegerFor("Interpolate") != 0;
      }
      *mask = To8Bit(mask_dib, /*convert_one_bit_only=*/false);
    }
  }
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_HasSingleFilter(FPDF_PAGEOBJECT image_object,
                                                                 FPDF_BYTESTRING filter) {
  // The count of exactly one ensures that the Filter entry read below exists.
  if (!filter || FPDFImageObj_GetImageFilterCount(image_object) != 1)
    return false;
  const CPDF_Object* value = ImageOf(image_object)->GetDict()->GetDirectObjectFor("Filter");
  // One filter may be written as a plain name or as an array with one name; both forms compare
  // alike.
  const ByteString name = value->IsArray() ? value->AsArray()->GetStringAt(0) : value->GetString();
  return name == filter;
}

// Drops what the given pages have cached for the object's image, so that they draw it anew. False
// only when the object is no image; having no pages or no image to reset counts as done. Null
// pages in the array are skipped.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_ResetPageCaches(FPDF_PAGE* pages,
                                                                 int count,
                                                                 FPDF_PAGEOBJECT image_object) {
  CPDF_ImageObject* image = CPDFImageObjectFromFPDFPageObject(image_object);
  if (!image)
    return false;
  if (!pages || !image->GetImage())
    return true;
  for (int i = 0; i < count; ++i) {
    if (CPDF_Page* pPage = CPDFPageFromFPDFPage(pages[i]))
      image->GetImage()->ResetCache(pPage);
  }
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_IsSameImage(FPDF_PAGEOBJECT image1,
                                                             FPDF_PAGEOBJECT image2) {
  CPDF_ImageObject* a = CPDFImageObjectFromFPDFPageObject(image1);
  CPDF_ImageObject* b = CPDFImageObjectFromFPDFPageObject(image2);
  if (!a || !b)
    return false;
  if (a->GetImage() == b->GetImage())
    return true;
  // Writing the content gives an object whose image was new a fresh image record over the
  // same stream: the stream decides.
  const CPDF_Stream* sa = StreamOf(image1);
  const CPDF_Stream* sb = StreamOf(image2);
  // A stream that is not an indirect object has number 0, so two of those match only as the same
  // pointer, never by number.
  return sa && sb && (sa == sb || (sa->GetObjNum() != 0 && sa->GetObjNum() == sb->GetObjNum()));
}

// Afterwards both objects refer to one CPDF_Image, and no stream is copied. Sharing an object's
// image with itself succeeds without marking it dirty, so its page content is not rewritten for
// nothing.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_ShareImage(FPDF_PAGEOBJECT image_object,
                                                            FPDF_PAGEOBJECT source) {
  CPDF_ImageObject* target = CPDFImageObjectFromFPDFPageObject(image_object);
  CPDF_ImageObject* from = CPDFImageObjectFromFPDFPageObject(source);
  if (!target || !from || !from->GetImage())
    return false;
  if (target != from) {
    target->SetImage(from->GetImage());
    target->SetDirty(true);
  }
  return true;
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFImageObj_ZuNewFromStream(FPDF_DOCUMENT document,
                                                                       int objnum) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || objnum <= 0)
    return nullptr;
  const CPDF_Stream* stream =
      ToStream(doc->GetOrParseIndirectObject(static_cast<uint32_t>(objnum)));
  // Any stream can be named by number, for example a form or a font program; only one declared as
  // an image is accepted.
  if (!stream || !stream->GetDict() || stream->GetDict()->GetNameFor("Subtype") != "Image")
    return nullptr;
  auto object = std::make_unique<CPDF_ImageObject>();
  object->SetImage(CPDF_DocPageData::FromDocument(doc)->GetImage(static_cast<uint32_t>(objnum)));
  // The new object is on no page yet, and the caller takes ownership of it.
  return FPDFPageObjectFromCPDFPageObject(object.release());
}

FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_GetStreamObjNum(FPDF_PAGEOBJECT image_object) {
  CPDF_Stream* stream = StreamOf(image_object);
  // -1 means no image or no stream, while 0 means a stream that is not an indirect object, such as
  // an inline image's.
  return stream ? static_cast<int>(stream->GetObjNum()) : -1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_GetSMaskObjNum(FPDF_PAGEOBJECT image_object) {
  return SubStreamObjNum(image_object, "SMask");
}

FPDF_EXPORT int FPDF_CALLCONV FPDFImageObj_GetMetadataObjNum(FPDF_PAGEOBJECT image_object) {
  return SubStreamObjNum(image_object, "Metadata");
}

// Adds up the bytes as stored, before any filter is undone. An image of 1000 bytes with a soft
// mask of 200 and metadata of 50 gives 1250; a stencil under Mask is not counted.
FPDF_EXPORT uint64_t FPDF_CALLCONV FPDFImageObj_GetDataSize(FPDF_PAGEOBJECT image_object) {
  CPDF_Stream* stream = StreamOf(image_object);
  if (!stream)
    return 0;
  uint64_t size = stream->GetRawSize();
  for (const char* key : {"SMask", "Metadata"}) {
    if (const CPDF_Stream* sub = stream->GetDict()->GetStreamFor(key))
      size += sub->GetRawSize();
  }
  return size;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPath_SetMatrix(FPDF_PAGEOBJECT path,
                                                       const FS_MATRIX* matrix) {
  CPDF_PageObject* object = CPDFPageObjectFromFPDFPageObject(path);
  CPDF_PathObject* path_object = object ? object->AsPath() : nullptr;
  if (!path_object || !matrix)
    return false;
  path_object->SetPathMatrix(CFXMatrixFromFSMatrix(*matrix));
  // The bounding box is derived from the matrix, so it is worked out again after the new matrix is
  // set. The dirty mark then has the content written with it.
  path_object->CalcBoundingBox();
  path_object->SetDirty(true);
  return true;
}

namespace {

// PNG through libpng's simplified reader: the header (and every chunk before the image
// data, checksums included) is read first, the pixels only after the size check.
int CheckPng(const uint8_t* data, size_t size, png_image* image) {
  // libpng needs the structure zeroed and its version set before the first call. On kZuImageOk the
  // image still holds the reader's state, which the caller has to end with png_image_finish_read
  // or png_image_free.
  memset(image, 0, sizeof(*image));
  image->version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(image, data, size))
    return kZuImageDamaged;
  if (!ZuImageSizeAllowed(image->width, image->height)) {
    // Freeing ends the reader but leaves width and height in place, so a caller can still report
    // the size of an image that was refused.
    png_image_free(image);
    return kZuImageTooLarge;
  }
  return kZuImageOk;
}

// A BGR copy of a BGRA bitmap whose every pixel is opaque (the BGRA one is destroyed), so that
// the image goes into a document without a soft mask that hides nothing; else the bitmap.
FPDF_BITMAP WithoutOpaqueAlpha(FPDF_BITMAP bitmap) {
  // The caller gives up its bitmap here and goes on with the returned one, which may be the same.
  const int width = FPDFBitmap_GetWidth(bitmap);
  const int height = FPDFBitmap_GetHeight(bitmap);
  const int stride = FPDFBitmap_GetStride(bitmap);
  const auto* pixels = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      // Byte 3 of each pixel is alpha. The first one below 255 settles it, so a picture with real
      // transparency usually costs only part of a scan.
      if (row[4 * x + 3] != 255)
        return bitmap;
    }
  }
  FPDF_BITMAP opaque = FPDFBitmap_CreateEx(width, height, FPDFBitmap_BGR, nullptr, 0);
  // Without memory for the copy the BGRA bitmap is still correct, only larger, so it is returned
  // instead of an error.
  if (!opaque)
    return bitmap;
  auto* out = static_cast<uint8_t*>(FPDFBitmap_GetBuffer(opaque));
  const int outStride = FPDFBitmap_GetStride(opaque);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    uint8_t* to = out + static_cast<size_t>(y) * outStride;
    // Blue, green and red keep their order and only the alpha byte is left out: for x = 2, bytes 8
    // to 10 of the source row go to bytes 6 to 8. The two rows have different strides, so they are
    // stepped separately.
    for (int x = 0; x < width; ++x)
      memcpy(to + 3 * x, row + 4 * x, 3);
  }
  FPDFBitmap_Destroy(bitmap);
  return opaque;
}

// Gives a BGR or BGRA bitmap that the caller destroys, or null with the reason in result, which
// must not be null.
FPDF_BITMAP LoadPng(const uint8_t* data, size_t size, int* result) {
  png_image image;
  *result = CheckPng(data, size, &image);
  if (*result != kZuImageOk)
    return nullptr;
  // A file without alpha channel or transparent colour is read without alpha.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Setting the format between the two libpng calls makes it convert while reading, so palette,
  // grey and 16-bit files also arrive as 8-bit BGR or BGRA.
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  FPDF_BITMAP bitmap =
      FPDFBitmap_CreateEx(static_cast<int>(image.width), static_cast<int>(image.height),
                          alpha ? FPDFBitmap_BGRA : FPDFBitmap_BGR, nullptr, 0);
  // The header promised an allowed size, so a failed allocation is reported as too large, not as
  // damage.
  if (!bitmap) {
    png_image_free(&image);
    *result = kZuImageTooLarge;
    return nullptr;
  }
  // For 8-bit formats libpng counts the row stride in bytes, just as the bitmap does, so rows land
  // in the bitmap directly, padding included. Success also ends the reader.
  if (!png_image_finish_read(&image, nullptr, FPDFBitmap_GetBuffer(bitmap),
                             FPDFBitmap_GetStride(bitmap), nullptr)) {
    png_image_free(&image);
    FPDFBitmap_Destroy(bitmap);
    *result = kZuImageDamaged;
    return nullptr;
  }
  return alpha ? WithoutOpaqueAlpha(bitmap) : bitmap;
}

// A read position over bytes that belong to the caller; they must outlive the TIFF handle that
// reads through it.
struct MemoryFile {
  const uint8_t* data;
  uint64_t size;
  uint64_t pos;
};

tmsize_t TiffRead(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  // A seek may have put the position past the end. Testing that first keeps the subtraction below
  // from wrapping around.
  if (n < 0 || f->pos >= f->size)
    return 0;
  // A short count is how the end shows: with size 100 and position 90, a request for 20 yields 10
  // bytes.
  const uint64_t take = std::min<uint64_t>(static_cast<uint64_t>(n), f->size - f->pos);
  memcpy(buf, f->data + f->pos, take);
  f->pos += take;
  return static_cast<tmsize_t>(take);
}
// libtiff wants a write procedure even for a file opened for reading; this one reports that
// nothing was written.
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) {
  return 0;
}
toff_t TiffSeek(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
  // The offset is unsigned, so a step back arrives as a huge number and the addition wraps to the
  // right place: position 50 plus an offset of -10 gives 40. The position is not limited here;
  // TiffRead deals with one past the end.
  f->pos = base + off;
  return f->pos;
}
// There is nothing to close, since the bytes stay with the caller.
int TiffClose(thandle_t) {
  return 0;
}
toff_t TiffSize(thandle_t h) {
  return static_cast<MemoryFile*>(h)->size;
}
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) {
  return 1;  // handled: nothing goes to stderr
}

// TIFF through libtiff's RGBA reader, the first directory only.
class TiffFile {
 public:
  // libtiff keeps the address of file_, so the object must stay where it was built while the
  // handle is open.
  TiffFile(const uint8_t* data, size_t size) : file_{data, size, 0} {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
    // In the mode, r is for reading and m turns memory mapping off, which is why the two mapping
    // procedures can be null.
    tiff_ = TIFFClientOpenExt("image", "rm", &file_, TiffRead, TiffWrite, TiffSeek, TiffClose,
                              TiffSize, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
  }
  ~TiffFile() {
    // Opening fails on bytes that are no TIFF, and the handle then stays null. Otherwise it is
    // closed here, while file_ still exists.
    if (tiff_)
      TIFFClose(tiff_);
  }
  TIFF* get() const { return tiff_; }

  // Reads the dimensions, then tests the size, then asks libtiff whether it can render this kind
  // of file. Width and height are filled in as far as they were read, whatever the result, so a
  // file that is too large still reports its size.
  int Check(uint32_t* width, uint32_t* height) const {
    if (!tiff_ || !TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, width) ||
        !TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, height)) {
      return kZuImageDamaged;
    }
    // A zero side fails the size check as well, but is reported as damage: 0 by 500 is a broken
    // file, not a large one.
    if (!ZuImageSizeAllowed(*width, *height))
      return *width == 0 || *height == 0 ? kZuImageDamaged : kZuImageTooLarge;
    // libtiff writes its reason into this buffer and expects room for 1024 characters. The text is
    // not used.
    char message[1024];
    return TIFFRGBAImageOK(tiff_, message) ? kZuImageOk : kZuImageDamaged;
  }

 private:
  MemoryFile file_;
  TIFF* tiff_ = nullptr;
};

FPDF_BITMAP LoadTiff(const uint8_t* data, size_t size, int* result) {
  TiffFile tiff(data, size);
  uint32_t width = 0;
  uint32_t height = 0;
  *result = tiff.Check(&width, &height);
  if (*result != kZuImageOk)
    return nullptr;
  // The RGBA reader fills 32-bit pixels, so the bitmap's own buffer serves as its raster.
  FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(static_cast<int>(width), static_cast<int>(height),
                                           FPDFBitmap_BGRA, nullptr, 0);
  // libtiff writes rows of exactly width times 4 bytes with no padding, so a bitmap with any other
  // stride cannot serve as the raster.
  if (!bitmap || FPDFBitmap_GetStride(bitmap) != static_cast<int>(width) * 4) {
    FPDFBitmap_Destroy(bitmap);
    *result = kZuImageTooLarge;
    return nullptr;
  }
  auto* pixels = static_cast<uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  // The orientation asks for the top row first, which is the bitmap's order; libtiff's plain RGBA
  // reader would begin at the bottom.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, reinterpret_cast<uint32_t*>(pixels),
                                 ORIENTATION_TOPLEFT, 0)) {
    FPDFBitmap_Destroy(bitmap);
    *result = kZuImageDamaged;
    return nullptr;
  }
  // R G B A with premultiplied colour into B G R A with straight colour.
  const uint64_t count = uint64_t{width} * height;
  // Red and blue change places, then colour is divided by alpha: 64 at alpha 128 becomes 64 * 255
  // / 128 = 127. The cap catches colour greater than its alpha, where 200 at alpha 100 would give
  // 510. At alpha 0 the colour is set to 0, which also avoids dividing by zero.
  for (uint64_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + 4 * i;
    std::swap(p[0], p[2]);
    const uint8_t a = p[3];
    if (a != 255) {
      for (int c = 0; c < 3; ++c)
        p[c] = a ? static_cast<uint8_t>(std::min(255, p[c] * 255 / a)) : 0;
    }
  }
  return WithoutOpaqueAlpha(bitmap);
}

// PNG stores its numbers with the high byte first: 0, 0, 1, 0 reads as 256. Each byte is widened
// before the shift, since a shift by 24 could overflow a signed int. Four bytes must be readable
// at p.
uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The parts of a PNG file whose compressed image data a PDF reader decodes to the very pixels
// the file shows: the image data chunks joined, for a file of 8 bits a sample, grey or RGB,
// not interlaced, without a transparent colour and without a gamma other than the screen's.
struct KeptPng {
  uint32_t width = 0;
  uint32_t height = 0;
  // Samples per pixel: 1 for grey, 3 for RGB. It picks the colour space and sets the predictor's
  // Colors.
  int colors = 0;
  // The bodies of the image data chunks in file order, without lengths, types or checksums.
  // Joined, they form one zlib stream.
  std::vector<uint8_t> data;
};

// Walks the chunks and gives true only on reaching the end chunk with image data collected. False
// is no verdict on the file, only that its data can't be taken over as it is; png may then be
// partly filled. Checksums are not compared here.
bool ReadKeptPng(const uint8_t* data, size_t size, KeptPng* png) {
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (size < 8 || memcmp(data, kSignature, 8) != 0)
    return false;
  size_t pos = 8;
  bool header = false;
  // Twelve bytes are the least a chunk takes: length, type and checksum, 4 each. The position
  // never passes size, so the subtraction can't wrap.
  while (size - pos >= 12) {
    const uint32_t length = ReadBe32(data + pos);
    // The length comes from the file. Comparing it with what remains, rather than adding it to the
    // position, keeps a huge value from overflowing.
    if (length > size - pos - 12)
      return false;
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = data + pos + 8;
    if (!header) {
      // The header must be the first chunk and is exactly 13 bytes long, which makes the reads up
      // to body[12] below valid.
      if (memcmp(type, "IHDR", 4) != 0 || length != 13)
        return false;
      // Kind 0 is grey and 2 is RGB. Palette files (3) and those with an alpha channel (4 and 6)
      // are turned away, because their samples don't match the plain grey or RGB image that
      // StorePngData describes.
      const uint8_t depth = body[8], kind = body[9];
      // Compression 0, filter method 0 and no interlacing are what the predictor decodes.
      if (depth != 8 || (kind != 0 && kind != 2) || body[10] || body[11] || body[12])
        return false;
      png->width = ReadBe32(body);
      png->height = ReadBe32(body + 4);
      png->colors = kind == 0 ? 1 : 3;
      header = true;
    } else if (memcmp(type, "IDAT", 4) == 0) {
      // An encoder may split the compressed data at any byte, so the pieces mean something only
      // when joined without gaps.
      png->data.insert(png->data.end(), body, body + length);
    } else if (memcmp(type, "tRNS", 4) == 0) {
      return false;
    } else if (memcmp(type, "gAMA", 4) == 0) {
      // 1/2.2, as sRGB: the decoder leaves such pixels as they are.
      if (length != 4 || ReadBe32(body) != 45455)
        return false;
    } else if (memcmp(type, "IEND", 4) == 0) {
      // Whatever follows the end chunk is not looked at.
      return !png->data.empty();
    }
    // Chunks of other types are stepped over in the same way. The header at position 8 leads to 8
    // + 12 + 13 = 33.
    pos += 12 + size_t{length};
  }
  // The bytes ran out before an end chunk, so the file counts as incomplete.
  return false;
}

// The size the bitmap's pixels take once the save compresses them as they are stored for
// FPDFImageObj_SetBitmap (RGB rows without padding); 0 when that can't be worked out.
uint32_t StoredBitmapSize(FPDF_BITMAP bitmap) {
  const int width = FPDFBitmap_GetWidth(bitmap);
  const int height = FPDFBitmap_GetHeight(bitmap);
  const int stride = FPDFBitmap_GetStride(bitmap);
  // A bitmap that kept its alpha is BGRA and gives 0, which makes FPDFImageObj_ZuLoadPngFile store
  // the bitmap.
  if (FPDFBitmap_GetFormat(bitmap) != FPDFBitmap_BGR || width < 1 || height < 1)
    return 0;
  const auto* pixels = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  // Rows are packed without padding: a width of 5 takes 15 bytes here, though the bitmap's stride
  // may be 16. The cast comes first so that the product is worked out in size_t.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3 * height);
  uint8_t* to = rgb.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x, to += 3) {
      // The bitmap has blue first and the stored image red first. The order matters here because
      // it changes what the compressor finds to shorten.
      to[0] = row[3 * x + 2];
      to[1] = row[3 * x + 1];
      to[2] = row[3 * x];
    }
  }
  std::unique_ptr<uint8_t, FxFreeDeleter> encoded;
  uint32_t encodedSize = 0;
  // The data is compressed only to learn its size; the buffer is freed on return.
  if (!fxcodec::FlateModule::Encode(rgb, &encoded, &encodedSize))
    return 0;
  return encodedSize;
}

// |png|'s data as the image of |object|: a new image stream compressed with Flate and the
// PNG predictor, drawn by this object only (others showing its former image keep it).
bool StorePngData(FPDF_PAGE* pages, int count, CPDF_ImageObject* object, KeptPng* png) {
  // Holding the former image keeps it alive until the end, after the object has let it go. It also
  // supplies the document, so an object without an image can't take PNG data.
  RetainPtr<CPDF_Image> former = object->GetImage();
  CPDF_Document* doc = former ? former->GetDocument() : nullptr;
  if (!doc)
    return false;
  // The pages drop their cached rendering of the former image while the object still shows it. A
  // null page list means there is nothing to drop.
  for (int i = 0; pages && i < count; ++i) {
    if (CPDF_Page* page = CPDFPageFromFPDFPage(pages[i]))
      former->ResetCache(page);
  }
  auto dict = pdfium::MakeRetain<CPDF_Dictionary>(doc->GetByteStringPool());
  dict->SetNewFor<CPDF_Name>("Type", "XObject");
  dict->SetNewFor<CPDF_Name>("Subtype", "Image");
  dict->SetNewFor<CPDF_Number>("Width", static_cast<int>(png->width));
  dict->SetNewFor<CPDF_Number>("Height", static_cast<int>(png->height));
  dict->SetNewFor<CPDF_Name>("ColorSpace", png->colors == 1 ? "DeviceGray" : "DeviceRGB");
  dict->SetNewFor<CPDF_Number>("BitsPerComponent", 8);
  dict->SetNewFor<CPDF_Name>("Filter", "FlateDecode");
  CPDF_Dictionary* parms = dict->SetNewFor<CPDF_Dictionary>("DecodeParms");
  // Predictor 15 says that each row begins with a byte naming its PNG filter, just as PNG data is
  // laid out. The decoder finds the rows from Colors, BitsPerComponent and Columns: RGB at width
  // 100 takes 1 + 300 bytes a row. A wrong value would shift every row after the first.
  parms->SetNewFor<CPDF_Number>("Predictor", 15);
  parms->SetNewFor<CPDF_Number>("Colors", png->colors);
  parms->SetNewFor<CPDF_Number>("BitsPerComponent", 8);
  parms->SetNewFor<CPDF_Number>("Columns", static_cast<int>(png->width));
  CPDF_Stream* stream = doc->NewIndirect<CPDF_Stream>(png->data, std::move(dict));
  // The image is fetched by object number below, so the stream must have become an indirect
  // object.
  if (!stream || !stream->GetObjNum())
    return false;
  object->SetImage(CPDF_DocPageData::FromDocument(doc)->GetImage(stream->GetObjNum()));
  object->SetDirty(true);
  return true;
}

}  // namespace

// Tells format and size without decoding pixels. Width and height may be null.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuCheckImageFile(const uint8_t* data,
                                                    size_t size,
                                                    int* width,
                                                    int* height) {
  switch (ZuSniffImageFormat(data, size)) {
    case ZuImageFormat::kJpeg:
      return ZuCheckJpeg(
          [data, size](uint64_t offset, uint8_t* buffer, size_t length) {
            // Testing the offset first keeps size - offset from wrapping; the second test is then
            // exact for any length.
            if (offset > size || length > size - offset)
              return false;
            memcpy(buffer, data + offset, length);
            return true;
          },
          size, width, height);
    case ZuImageFormat::kPng: {
      png_image image;
      const int result = CheckPng(data, size, &image);
      // A damaged PNG leaves width and height as they were, while one that is too large still
      // reports them.
      if (result == kZuImageDamaged)
        return result;
      if (width)
        *width = static_cast<int>(image.width);
      if (height)
        *height = static_cast<int>(image.height);
      // CheckPng has already freed the reader for a file that is too large; only an accepted one
      // is still open.
      if (result == kZuImageOk)
        png_image_free(&image);
      return result;
    }
    case ZuImageFormat::kTiff: {
      TiffFile tiff(data, size);
      uint32_t w = 0;
      uint32_t h = 0;
      // For a TIFF both sizes are written even when it is damaged, as 0 where the field could not
      // be read.
      const int result = tiff.Check(&w, &h);
      if (width)
        *width = static_cast<int>(w);
      if (height)
        *height = static_cast<int>(h);
      return result;
    }
    case ZuImageFormat::kUnknown:
      break;
  }
  return kZuImageUnknownFormat;
}

FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_ZuLoadImageFile(const uint8_t* data,
                                                                 size_t size,
                                                                 int* result) {
  int local = kZuImageUnknownFormat;
  // The loaders write their result without a null test, so a local stands in when the caller wants
  // none.
  int* out = result ? result : &local;
  *out = kZuImageUnknownFormat;
  switch (ZuSniffImageFormat(data, size)) {
    case ZuImageFormat::kPng:
      return LoadPng(data, size, out);
    case ZuImageFormat::kTiff:
      return LoadTiff(data, size, out);
    // A JPEG ends here too: it is recognised but not decoded, and gets the same result as an
    // unknown format.
    default:
      return nullptr;
  }
}

// The result tells how the decoding went, the return value whether the image was stored. If
// storing fails after a good decode, false comes with kZuImageOk.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_ZuLoadPngFile(FPDF_PAGE* pages,
                                                               int count,
                                                               FPDF_PAGEOBJECT image_object,
                                                               const uint8_t* data,
                                                               size_t size,
                                                               int* result) {
  int local = kZuImageOk;
  int* out = result ? result : &local;
  *out = kZuImageUnknownFormat;
  CPDF_ImageObject* object = CPDFImageObjectFromFPDFPageObject(image_object);
  if (!object || !data || ZuSniffImageFormat(data, size) != ZuImageFormat::kPng)
    return false;
  // Decoded in full first: a file whose data does not decode is refused, not stored.
  FPDF_BITMAP bitmap = LoadPng(data, size, out);
  if (!bitmap)
    return false;
  KeptPng png;
  bool stored = false;
  // The sizes read from the chunks must agree with the bitmap libpng made, since they become the
  // image's Width and Height.
  if (ReadKeptPng(data, size, &png) && png.width == uint32_t(FPDFBitmap_GetWidth(bitmap)) &&
      png.height == uint32_t(FPDFBitmap_GetHeight(bitmap))) {
    const uint32_t anew = StoredBitmapSize(bitmap);
    // The file's own data wins when it is no larger: 40000 bytes against 55000 are kept, 60000 are
    // not. A size of 0 means that no comparison was possible.
    if (anew > 0 && png.data.size() <= anew)
      stored = StorePngData(pages, count, object, &png);
  }
  // Reached when the data does not qualify, is larger, or could not be stored; the decoded pixels
  // then go in instead.
  if (!stored)
    stored = FPDFImageObj_SetBitmap(pages, count, image_object, bitmap);
  // The bitmap is destroyed on either way of storing, since it was made here only for decoding and
  // comparing.
  FPDFBitmap_Destroy(bitmap);
  return stored;
}
