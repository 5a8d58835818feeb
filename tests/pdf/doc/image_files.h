// Image files for the image tests, written with the system's codecs: JPEG, PNG with alpha
// and 16-bit TIFF of solid colours, and hand-made headers of damaged files.

#ifndef TESTS_PDF_DOC_IMAGE_FILES_H_
#define TESTS_PDF_DOC_IMAGE_FILES_H_

#include <jpeglib.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <tiffio.h>

#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "tests/pdf/common/test_pdf.h"

namespace imagefiles {

// A width x height JPEG of one RGB colour.
inline std::string Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(width * 3);
  for (int x = 0; x < width; ++x) {
    row[3 * x] = r;
    row[3 * x + 1] = g;
    row[3 * x + 2] = b;
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string data(reinterpret_cast<char*>(out), out_size);
  jpeg_destroy_compress(&cinfo);
  free(out);
  return data;
}

// A PNG of RGBA pixels (row by row, 4 bytes each).
inline std::string Png(int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string data(size, '\0');
  png_image_write_to_memory(&image, &data[0], &size, 0, rgba.data(), 0, nullptr);
  data.resize(size);
  return data;
}

// A 16-bit-per-sample RGB TIFF of one colour (components 0 to 65535).
inline std::string Tiff16(int width, int height, uint16_t r, uint16_t g, uint16_t b) {
  testpdf::TempDir dir;
  const std::string path = dir.File("image.tif");
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  std::vector<uint16_t> row(width * 3);
  for (int x = 0; x < width; ++x) {
    row[3 * x] = r;
    row[3 * x + 1] = g;
    row[3 * x + 2] = b;
  }
  for (int y = 0; y < height; ++y)
    TIFFWriteScanline(tif, row.data(), y, 0);
  TIFFClose(tif);
  return testpdf::ReadFile(path);
}

// A little-endian TIFF header and directory of an 8-bit gray image of the given size
// whose pixel data is |data_size| zero bytes (fewer than the size asks for when small).
inline std::string TiffHeader(uint32_t width, uint32_t height, uint32_t data_size) {
  std::string out("II*\0\x08\0\0\0", 8);
  auto u16 = [&out](uint16_t v) { out.append({char(v & 0xFF), char(v >> 8)}); };
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  const uint16_t entries = 9;
  const uint32_t data_offset = 8 + 2 + entries * 12 + 4;
  u16(entries);
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    u16(tag);
    u16(type);
    u32(1);
    if (type == 3) {
      u16(static_cast<uint16_t>(value));
      u16(0);
    } else {
      u32(value);
    }
  };
  entry(256, 4, width);
  entry(257, 4, height);
  entry(258, 3, 8);
  entry(259, 3, 1);
  entry(262, 3, 1);
  entry(273, 4, data_offset);
  entry(277, 3, 1);
  entry(278, 4, height);
  entry(279, 4, data_size);
  u32(0);
  out.append(data_size, '\0');
  return out;
}

// A read record over a string for FPDFImageObj_LoadJpegFileInline.
struct StringAccess : FPDF_FILEACCESS {
  explicit StringAccess(const std::string& bytes) : data(bytes) {
    m_FileLen = data.size();
    m_Param = this;
    m_GetBlock = [](void* param, unsigned long pos, unsigned char* buf, unsigned long size) {
      auto* self = static_cast<StringAccess*>(param);
      if (pos + size > self->data.size())
        return 0;
      memcpy(buf, self->data.data() + pos, size);
      return 1;
    };
  }
  std::string data;
};

}  // namespace imagefiles

#endif  // TESTS_PDF_DOC_IMAGE_FILES_H_
