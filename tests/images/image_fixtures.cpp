/*
 * Builds small test images in memory, mostly as raw file bytes. The TIFF, EXIF and PNG builders
 * append fields to a QByteArray through the byte-order helpers, while the CMYK JPEG goes through
 * libjpeg. The two-colour builders split at half the width, so a test can sample one point per
 * side. Byte builders return their data and leave saving to writeFile; withExifOrientation takes a
 * finished JPEG and pngClaimingSize extends the output of pngHeaderOnly.
 */
#include "tests/images/image_fixtures.h"

#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace imagefixtures {

namespace {
void le16(QByteArray* p_out, quint16 p_value) {
  p_out->append(char(p_value & 0xFF));
  p_out->append(char(p_value >> 8));
}
// The low half goes first, and le16 puts its low byte first, so 0x01020304 is stored as 04 03 02
// 01.
void le32(QByteArray* p_out, quint32 p_value) {
  le16(p_out, quint16(p_value & 0xFFFF));
  le16(p_out, quint16(p_value >> 16));
}
void be32(QByteArray* p_out, quint32 p_value) {
  p_out->append(char(p_value >> 24));
  p_out->append(char((p_value >> 16) & 0xFF));
  p_out->append(char((p_value >> 8) & 0xFF));
  p_out->append(char(p_value & 0xFF));
}
}  // namespace

QImage halves(int p_width,
              int p_height,
              const QColor& p_left,
              const QColor& p_right,
              QImage::Format p_format) {
  // A fresh QImage has undefined pixels, but the loops set each one. An odd width gives the middle
  // column to the right: with width 5, columns 0 and 1 are left and 2 to 4 right.
  QImage image(p_width, p_height, p_format);
  for (int y = 0; y < p_height; ++y) {
    for (int x = 0; x < p_width; ++x)
      image.setPixelColor(x, y, x < p_width / 2 ? p_left : p_right);
  }
  return image;
}

bool writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  // A failed open or a short write gives false. WriteOnly replaces the content of an existing
  // file.
  return file.open(QIODevice::WriteOnly) && file.write(p_bytes) == p_bytes.size();
}

QByteArray tiff16(int p_width, int p_height, const QColor& p_left, const QColor& p_right) {
  const int entries = 10;
  const quint32 ifdOffset = 8;
  const quint32 ifdSize = 2 + entries * 12 + 4;
  // The offsets follow the order of the appends below: header 0 to 7, directory of 2 + 120 + 4 =
  // 126 bytes from 8, sample depths from 134, pixels from 140. Changing the number of entries
  // moves what follows.
  const quint32 bitsOffset = ifdOffset + ifdSize;
  const quint32 dataOffset = bitsOffset + 6;
  const quint32 dataSize = quint32(p_width) * p_height * 6;
  QByteArray out("II*\0", 4);
  le32(&out, ifdOffset);
  le16(&out, entries);
  auto entry = [&out](quint16 p_tag, quint16 p_type, quint32 p_count, quint32 p_value) {
    le16(&out, p_tag);
    le16(&out, p_type);
    le32(&out, p_count);
    // A single SHORT sits in the first two bytes of the four-byte value field, so it is padded
    // after the value. Other entries use the whole field, for a LONG or for an offset.
    if (p_type == 3 && p_count == 1) {
      le16(&out, quint16(p_value));
      le16(&out, 0);
    } else {
      le32(&out, p_value);
    }
  };
  // TIFF wants tags in ascending order, and their number must match entries.
  entry(256, 3, 1, p_width);
  entry(257, 3, 1, p_height);
  // Three SHORTs take 6 bytes and do not fit the value field, so this entry points to them.
  entry(258, 3, 3, bitsOffset);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 2);
  entry(273, 4, 1, dataOffset);
  entry(277, 3, 1, 3);
  // Rows per strip equals the height, so one strip offset and one byte count describe the whole
  // image.
  entry(278, 3, 1, p_height);
  entry(279, 4, 1, dataSize);
  entry(284, 3, 1, 1);
  le32(&out, 0);
  le16(&out, 16);
  le16(&out, 16);
  le16(&out, 16);
  for (int y = 0; y < p_height; ++y) {
    for (int x = 0; x < p_width; ++x) {
      const QColor& c = x < p_width / 2 ? p_left : p_right;
      // Multiplying by 257 repeats the byte in both halves: 255 becomes 65535 and 128 becomes
      // 0x8080.
      le16(&out, quint16(c.red() * 257));
      le16(&out, quint16(c.green() * 257));
      le16(&out, quint16(c.blue() * 257));
    }
  }
  return out;
}

QByteArray cmykJpeg(int p_width, int p_height, const QColor& p_left, const QColor& p_right) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself, and the caller has to free it.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(p_width);
  cinfo.image_height = JDIMENSION(p_height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  // The defaults depend on the input colour space, so that is set first; quality comes after, or
  // the defaults would reset it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(size_t(p_width) * 4);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < p_width; ++x) {
      // Pure red gives 255, 0, 0, 255: no cyan, full magenta and yellow, no black.
      const QColor& c = x < p_width / 2 ? p_left : p_right;
      // Inverted CMYK with no black: each byte is the light left of that ink.
      row[size_t(x) * 4] = uchar(c.red());
      row[size_t(x) * 4 + 1] = uchar(c.green());
      row[size_t(x) * 4 + 2] = uchar(c.blue());
      row[size_t(x) * 4 + 3] = 255;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The pointer and size are final after jpeg_finish_compress. QByteArray copies the bytes, so the
  // buffer can be freed next.
  QByteArray bytes(reinterpret_cast<const char*>(buffer), int(size));
  std::free(buffer);
  return bytes;
}

QByteArray withExifOrientation(const QByteArray& p_jpeg, int p_orientation) {
  // Big-endian TIFF block: one IFD entry, Orientation (0x0112), SHORT, 1.
  QByteArray tiff("MM\0*", 4);
  tiff.append("\x00\x00\x00\x08", 4);
  tiff.append("\x00\x01", 2);
  tiff.append("\x01\x12\x00\x03\x00\x00\x00\x01", 8);
  tiff.append(char(0));
  tiff.append(char(p_orientation));
  // The SHORT fills the first half of the value field; these two bytes pad it to four.
  tiff.append("\x00\x00", 2);
  tiff.append("\x00\x00\x00\x00", 4);
  QByteArray app1("Exif\0\0", 6);
  app1 += tiff;
  QByteArray segment("\xFF\xE1", 2);
  // A JPEG segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34 here.
  const int length = app1.size() + 2;
  segment.append(char(length >> 8));
  segment.append(char(length & 0xFF));
  segment += app1;
  // The segment goes right after the two-byte start-of-image marker, so p_jpeg must begin with it.
  return p_jpeg.left(2) + segment + p_jpeg.mid(2);
}

namespace {

// A PNG chunk: length, type and data, checksum.
void appendChunk(QByteArray* p_out, const char* p_type, const QByteArray& p_data) {
  // The checksum covers type and data but not the length, hence the joined body. Empty data still
  // gives a checksum over the four type bytes.
  QByteArray body(p_type, 4);
  body += p_data;
  be32(p_out, quint32(p_data.size()));
  *p_out += body;
  be32(p_out,
       quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

}  // namespace

QByteArray pngHeaderOnly(int p_width, int p_height) {
  QByteArray out("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr;
  be32(&ihdr, quint32(p_width));
  be32(&ihdr, quint32(p_height));
  ihdr.append("\x08\x02\x00\x00\x00", 5);
  appendChunk(&out, "IHDR", ihdr);
  return out;
}

QByteArray pngClaimingSize(int p_width, int p_height) {
  QByteArray out = pngHeaderOnly(p_width, p_height);
  // One compressed scan line of nothing: far too little for the size claimed.
  const Bytef line[1] = {0};
  Bytef compressed[32];
  // compress reads length as the buffer's capacity and overwrites it with the number of bytes
  // produced.
  uLongf length = sizeof(compressed);
  compress(compressed, &length, line, sizeof(line));
  appendChunk(&out, "IDAT", QByteArray(reinterpret_cast<const char*>(compressed), int(length)));
  appendChunk(&out, "IEND", QByteArray());
  return out;
}

}  // namespace imagefixtures
