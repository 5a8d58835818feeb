#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Image files the image tests write themselves: formats Qt's writer does not make (16-bit
// TIFF, CMYK JPEG), a JPEG with an EXIF orientation, a damaged and an oversized file.
namespace imagefixtures {

// An RGB TIFF of 16 bits a sample, uncompressed; left half p_left, right half p_right.
QByteArray tiff16(int p_width, int p_height, const QColor& p_left, const QColor& p_right);
// A CMYK JPEG (Adobe convention: a byte of 255 is no ink) whose left half shows p_left and
// right half p_right on screen.
QByteArray cmykJpeg(int p_width, int p_height, const QColor& p_left, const QColor& p_right);
// The JPEG with an EXIF block stating the orientation (6: turn 90 degrees clockwise).
QByteArray withExifOrientation(const QByteArray& p_jpeg, int p_orientation);
// A PNG header that announces p_width x p_height pixels and ends there.
QByteArray pngHeaderOnly(int p_width, int p_height);
// A whole PNG file (header, image data, end) that announces p_width x p_height pixels but holds
// one empty line of them.
QByteArray pngClaimingSize(int p_width, int p_height);
// Left half p_left, right half p_right.
QImage halves(int p_width,
              int p_height,
              const QColor& p_left,
              const QColor& p_right,
              QImage::Format p_format = QImage::Format_RGB32);
bool writeFile(const QString& p_path, const QByteArray& p_bytes);

}  // namespace imagefixtures
