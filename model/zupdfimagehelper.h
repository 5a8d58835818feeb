#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTransform>
#include <QVector>

#include "fpdfview.h"

class QWidget;

// Turns Qt images into engine bitmaps and back, puts pictures into image objects of a PDF
// document, answers questions about their pixels and asks the user for an image file. It
// holds no data: every function is static, and an instance only gives the open dialog its
// translation context.
class ZuPDFImageHelper : public QObject {
  Q_OBJECT

 public:
  // Results of setImageObjectImage and setImageObjectJpegData.
  enum SetImageResult {
    SetImageDone = 0,
    SetImageNoObject = 1,
    SetImageNullImage = 2,
    SetImageEmptySize = 3,
    SetImageBitmapFailed = 4,
    SetImageSetFailed = 5,
    SetImageNoJpegData = 6,
    SetImageJpegLoadFailed = 7,
    // setImageObjectFile: the file's own data can't be kept; its decoded pixels are to go in.
    SetImageNotKept = 8,
    // setImageObjectFile: the layer refused the file (damaged or too large).
    SetImageFileRefused = 9,
  };

  // Kinds of imageColorKind.
  enum ColorKind {
    ColorKindNull = 0,
    ColorKindGrey = 1,
    ColorKindColour = 2,
    ColorKindTransparent = 4
  };

  ZuPDFImageHelper() = default;

  // The matrix of a page object (the identity for a null object or one without a matrix),
  // and an image object given a matrix. The caller holds the engine lock.
  static QTransform objectMatrix(FPDF_PAGEOBJECT p_object);
  static void setImageMatrix(FPDF_PAGEOBJECT p_image, const QTransform& p_matrix);

  // A new engine bitmap of the image's pixels (gray 8 bits, with the colour table as palette
  // for an indexed image; BGR; BGRx; BGRA), null for a null or empty image. The caller
  // destroys it with FPDFBitmap_Destroy. Takes the engine lock.
  static FPDF_BITMAP toBitmap(const QImage& p_image);
  // A QImage with its own copy of the bitmap's pixels; null on failure. Takes the engine lock.
  static QImage fromBitmap(FPDF_BITMAP p_bitmap);
  // The bitmap with the mask as alpha channel (the mask stretched to the image's size,
  // smoothly when p_smooth is set); an image whose mask is opaque everywhere keeps its format.
  static QImage fromBitmapWithMask(FPDF_BITMAP p_bitmap, FPDF_BITMAP p_mask, bool p_smooth);

  // ColorKindNull for a null image; ColorKindTransparent when the image has an alpha channel
  // and some colour is not fully opaque; else ColorKindGrey when every colour is grey, else
  // ColorKindColour.
  static int imageColorKind(const QImage& p_image);
  static bool hasTransparency(const QImage& p_image);
  // True when some colour (for an indexed image, some colour-table entry) has alpha 0.
  static bool hasFullyTransparentPixels(const QImage& p_image);
  // The JPEG file bytes at the writer's default quality; empty without a JPEG writer or when
  // writing fails.
  static QByteArray encodeJpeg(const QImage& p_image);

  // Stores the image into the image object: as JPEG bytes when p_asJpeg is set, else as a
  // bitmap of its pixels (an indexed image keeps its indices and colour table). The image
  // caches of p_pages are reset. The caller holds the engine lock. One of SetImageResult.
  static int setImageObjectImage(const QImage& p_image,
                                 bool p_asJpeg,
                                 FPDF_PAGEOBJECT p_object,
                                 const QVector<FPDF_PAGE>& p_pages);
  // Stores JPEG file bytes into the image object unchanged (no decoding, no re-encoding).
  // SetImageNoJpegData for empty bytes, SetImageJpegLoadFailed when the engine refuses them.
  static int setImageObjectJpegData(const QByteArray& p_jpeg,
                                    FPDF_PAGEOBJECT p_object,
                                    const QVector<FPDF_PAGE>& p_pages);
  // Stores an image file into the image object keeping its own compression: a JPEG that a
  // PDF reader shows as it stands (8 bits a sample; grey, YCbCr or Adobe CMYK; upright) as
  // its DCT data unchanged, a PNG through the layer (its compressed data with the PNG
  // predictor where that can be kept and is no larger, else its pixels). SetImageNotKept for
  // any other file: the caller stores the decoded picture. The caller holds the engine lock.
  static int setImageObjectFile(const QByteArray& p_file,
                                FPDF_PAGEOBJECT p_object,
                                const QVector<FPDF_PAGE>& p_pages);
  // The picture file at |p_path| into the image object: its own data where
  // setImageObjectFile keeps it, else the checked, decoded picture (as JPEG when it is
  // opaque, as pixels with a soft mask when it is not). SetImageNullImage with |p_refusal|
  // set when the file can't be read. The caller holds the engine lock.
  static int setImageObjectFromPath(const QString& p_path,
                                    FPDF_PAGEOBJECT p_object,
                                    const QVector<FPDF_PAGE>& p_pages,
                                    QString* p_refusal = nullptr);
  // The block reader of the file-access record over a QByteArray (p_param).
  static int readBlock(void* p_param,
                       unsigned long p_position,
                       unsigned char* p_buffer,
                       unsigned long p_size);

  // True when the path ends, in any case, with "." and a format Qt's image readers support.
  static bool isReadableImageFile(const QString& p_path);
  // The image file the user chose; empty when cancelled or without a parent.
  QString getOpenImageFileName(QWidget* p_parent);
};
