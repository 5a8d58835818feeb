/*
 * Changes the colours of an image by running a small function over its channels, pixels or colour
 * table. Each filter's apply first calls the base apply, which checks the format and prepares the
 * destination, and then usually hands its formula to mapChannels or mapColours, which know the
 * memory layouts. Source and destination may be the same image, so a pixel is read in full before
 * it is overwritten. Parameters are set by name, limited to their range, and take effect at the
 * next apply.
 */
#include "images/zuimagefilter.h"

#include <QVector>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Limits a sum to a byte; a plain cast would wrap, turning 270 into 14 instead of 255.
inline uchar clamp255(int p_value) {
  return uchar(p_value < 0 ? 0 : p_value > 255 ? 255 : p_value);
}

bool is(const QString& p_name, const char* p_parameter) {
  return p_name.compare(QLatin1String(p_parameter), Qt::CaseInsensitive) == 0;
}

// Runs p_rgb (red, green, blue in; a colour out, its alpha unused) over every ARGB32 / BGR888
// pixel and every colour-table entry of an Indexed8 image, p_gray over every Grayscale8 byte;
// alpha stays as it was.
template <typename Rgb, typename Gray>
void mapColours(const QImage& p_source, QImage& p_destination, Rgb p_rgb, Gray p_gray) {
  const int width = p_source.width();
  switch (p_source.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_BGR888: {
      // Both formats hold blue, green, red in that byte order here, and ARGB32 adds alpha as a
      // fourth byte. That is why red is read from pixel[2] and one loop serves both.
      const int step = p_source.format() == QImage::Format_ARGB32 ? 4 : 3;
      for (int y = 0; y < p_source.height(); ++y) {
        const uchar* in = p_source.constScanLine(y);
        uchar* out = p_destination.scanLine(y);
        for (int x = 0; x < width; ++x) {
          const uchar* pixel = in + x * step;
          uchar* target = out + x * step;
          // The new colour is complete before the first write, which keeps in-place filtering
          // correct.
          const QRgb colour = p_rgb(pixel[2], pixel[1], pixel[0]);
          if (step == 4)
            target[3] = pixel[3];
          target[0] = uchar(qBlue(colour));
          target[1] = uchar(qGreen(colour));
          target[2] = uchar(qRed(colour));
        }
      }
      break;
    }
    case QImage::Format_Grayscale8:
      for (int y = 0; y < p_source.height(); ++y) {
        const uchar* in = p_source.constScanLine(y);
        uchar* out = p_destination.scanLine(y);
        for (int x = 0; x < width; ++x)
          out[x] = p_gray(in[x]);
      }
      break;
    // Only the colour table changes, at most 256 entries; the pixel indices are not touched. Each
    // entry keeps its own alpha.
    case QImage::Format_Indexed8: {
      QVector<QRgb> table = p_source.colorTable();
      for (QRgb& entry : table) {
        const QRgb colour = p_rgb(uchar(qRed(entry)), uchar(qGreen(entry)), uchar(qBlue(entry)));
        entry = qRgba(qRed(colour), qGreen(colour), qBlue(colour), qAlpha(entry));
      }
      p_destination.setColorTable(table);
      break;
    }
    default:
      break;
  }
}

// Runs p_channel over red, green and blue (or the gray byte) of every pixel alike.
template <typename Channel>
void mapChannels(const QImage& p_source, QImage& p_destination, Channel p_channel) {
  // The same function serves both paths: three times per colour, once per gray byte.
  mapColours(
      p_source, p_destination,
      [&p_channel](uchar p_red, uchar p_green, uchar p_blue) {
        return qRgb(p_channel(p_red), p_channel(p_green), p_channel(p_blue));
      },
      p_channel);
}

}  // namespace

bool ZuImageFilter::isSupportedFormat(QImage::Format p_format) {
  return p_format == QImage::Format_Indexed8 || p_format == QImage::Format_Grayscale8 ||
         p_format == QImage::Format_BGR888 || p_format == QImage::Format_ARGB32;
}

// A destination that already fits is left with its present pixels and memory. This is also what
// lets a caller pass the source itself as the destination.
bool ZuImageFilter::apply(const QImage& p_source, QImage& p_destination) {
  if (p_source.isNull() || !isSupportedFormat(p_source.format()))
    return false;
  if (!p_destination.isNull() && p_destination.size() == p_source.size() &&
      p_destination.format() == p_source.format())
    return true;
  // A new destination starts as a copy, so that what a filter leaves alone (the indices of
  // an indexed image) is the source's.
  p_destination = p_source.copy();
  return true;
}

// The base class has no parameters: reading gives an invalid QVariant, and setting or resetting
// does nothing. Filters without parameters, such as the inverting one, inherit this.
QVariant ZuImageFilter::parameter(const QString& p_name) const {
  Q_UNUSED(p_name);
  return QVariant();
}

void ZuImageFilter::setParameter(const QString& p_name, const QVariant& p_value) {
  Q_UNUSED(p_name);
  Q_UNUSED(p_value);
}

void ZuImageFilter::resetParameter(const QString& p_name) {
  Q_UNUSED(p_name);
}

// Accepts only a QVariant that really holds an int; a double or a string is refused, not
// converted, and *p_result stays as it was. Out-of-range values are limited: 300 with a range of
// -255 to 255 becomes 255.
bool ZuImageFilter::intValue(const QVariant& p_value, int p_minimum, int p_maximum, int* p_result) {
  if (!p_value.isValid() || p_value.isNull() || p_value.type() != QVariant::Int)
    return false;
  *p_result = qBound(p_minimum, p_value.toInt(), p_maximum);
  return true;
}

// ---- One delta parameter ----

ZuDeltaImageFilter::ZuDeltaImageFilter(const char* p_name, int p_delta)
    : m_name(p_name), m_delta(qBound(-255, p_delta, 255)) {}

// An unknown name gives an invalid QVariant, which differs from a valid value of 0.
QVariant ZuDeltaImageFilter::parameter(const QString& p_name) const {
  return is(p_name, m_name) ? QVariant(m_delta) : QVariant();
}

// An unknown name or a value that is not an int leaves the delta unchanged, without any report to
// the caller.
void ZuDeltaImageFilter::setParameter(const QString& p_name, const QVariant& p_value) {
  if (is(p_name, m_name))
    intValue(p_value, -255, 255, &m_delta);
}

void ZuDeltaImageFilter::resetParameter(const QString& p_name) {
  if (is(p_name, m_name))
    m_delta = 0;
}

// ---- Brightness ----

ZuBrightnessImageFilter::ZuBrightnessImageFilter(int p_deltaBrightness)
    : ZuDeltaImageFilter("delta_brightness", p_deltaBrightness) {}

// With a delta of 40 a channel of 200 becomes 240 and one of 230 stops at 255. Values that hit a
// limit lose their differences, so applying -40 afterwards does not restore them.
bool ZuBrightnessImageFilter::apply(const QImage& p_source, QImage& p_destination) {
  if (!ZuImageFilter::apply(p_source, p_destination))
    return false;
  const int d = delta();
  mapChannels(p_source, p_destination, [d](uchar p_v) { return clamp255(p_v + d); });
  return true;
}

// ---- Contrast ----

ZuContrastImageFilter::ZuContrastImageFilter(int p_deltaContrast)
    : ZuDeltaImageFilter("delta_contrast", p_deltaContrast) {}

double ZuContrastImageFilter::meanGrayLevel(const QImage& p_image) {
  if (p_image.isNull() || p_image.width() <= 0 || p_image.height() <= 0)
    return 0;
  double sum = 0;
  const int width = p_image.width();
  switch (p_image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_BGR888: {
      const int step = p_image.format() == QImage::Format_ARGB32 ? 4 : 3;
      for (int y = 0; y < p_image.height(); ++y) {
        const uchar* line = p_image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
          const uchar* pixel = line + x * step;
          // The weights add up to 32, so the shift by 5 divides by their sum and white stays 255.
          // Pure red of 255 gives 2805 >> 5 = 87. The fraction is dropped for each pixel, before
          // the sum.
          sum += (11 * pixel[2] + 16 * pixel[1] + 5 * pixel[0]) >> 5;
        }
      }
      break;
    }
    case QImage::Format_Grayscale8:
      for (int y = 0; y < p_image.height(); ++y) {
        const uchar* line = p_image.constScanLine(y);
        for (int x = 0; x < width; ++x)
          sum += line[x];
      }
      break;
    default:
      return 0;
  }
  return sum / (double(width) * p_image.height());
}

bool ZuContrastImageFilter::apply(const QImage& p_source, QImage& p_destination) {
  if (p_source.isNull() || !isSupportedFormat(p_source.format()))
    return false;
  // The mean has to be taken before any pixel is written, because the destination may be the
  // source.
  const double mean = meanGrayLevel(p_source);
  if (!ZuImageFilter::apply(p_source, p_destination))
    return false;
  const int d = delta();
  // A delta of 0 gives factor 1, 85 gives 340 / 170 = 2, and -255 gives 0, which moves every
  // channel to the mean. At 255 the divisor would be 0, so infinity is set explicitly.
  const double factor =
      d < 255 ? (255.0 + d) / (255.0 - d) : std::numeric_limits<double>::infinity();
  mapChannels(p_source, p_destination, [mean, factor](uchar p_v) {
    // With mean 100 and factor 2, a value of 120 becomes 140 and one of 40 becomes -20, stored as
    // 0.
    double x = (p_v - mean) * factor + mean;
    if (x > 255)
      x = 255;
    // With an infinite factor, a value equal to the mean gives 0 times infinity, which is not a
    // number. It fails both comparisons and so ends as 0 and never reaches the cast to int.
    return uchar(x > 0 ? int(x) : 0);
  });
  return true;
}

// ---- Hue, saturation, brightness ----

ZuHueSaturationBrightnessImageFilter::ZuHueSaturationBrightnessImageFilter(int p_deltaHue,
                                                                           int p_deltaSaturation,
                                                                           int p_deltaBrightness)
    : m_deltaHue(qBound(-359, p_deltaHue, 359)),
      m_deltaSaturation(qBound(-255, p_deltaSaturation, 255)),
      m_deltaBrightness(qBound(-255, p_deltaBrightness, 255)) {}

// Each colour goes to HSL, is shifted and goes back to RGB. Hue wraps around, while saturation and
// lightness stop at 0 and 255. A gray byte has no hue or saturation, so only the lightness delta
// is added to it.
bool ZuHueSaturationBrightnessImageFilter::apply(const QImage& p_source, QImage& p_destination) {
  if (!ZuImageFilter::apply(p_source, p_destination))
    return false;
  const int dh = m_deltaHue, ds = m_deltaSaturation, dl = m_deltaBrightness;
  auto shift = [dh, ds, dl](int p_red, int p_green, int p_blue) {
    int h = 0, s = 0, l = 0;
    QColor(p_red, p_green, p_blue).getHsl(&h, &s, &l);
    // One correction by 360 is enough because the delta stays within -359 to 359: 300 + 100 = 400
    // becomes 40. QColor reports hue -1 for greys, and even -1 - 359 = -360 comes back as 0, a hue
    // fromHsl accepts.
    h += dh;
    if (h < 0)
      h += 360;
    else if (h >= 360)
      h -= 360;
    return QColor::fromHsl(h, clamp255(s + ds), clamp255(l + dl), 255);
  };
  mapColours(
      p_source, p_destination,
      [&shift](uchar p_red, uchar p_green, uchar p_blue) {
        return shift(p_red, p_green, p_blue).rgb();
      },
      [dl](uchar p_v) { return clamp255(p_v + dl); });
  return true;
}

QVariant ZuHueSaturationBrightnessImageFilter::parameter(const QString& p_name) const {
  if (is(p_name, "delta_hue"))
    return m_deltaHue;
  if (is(p_name, "delta_saturation"))
    return m_deltaSaturation;
  if (is(p_name, "delta_brightness"))
    return m_deltaBrightness;
  return QVariant();
}

void ZuHueSaturationBrightnessImageFilter::setParameter(const QString& p_name,
                                                        const QVariant& p_value) {
  if (is(p_name, "delta_hue"))
    intValue(p_value, -359, 359, &m_deltaHue);
  else if (is(p_name, "delta_saturation"))
    intValue(p_value, -255, 255, &m_deltaSaturation);
  else if (is(p_name, "delta_brightness"))
    intValue(p_value, -255, 255, &m_deltaBrightness);
}

void ZuHueSaturationBrightnessImageFilter::resetParameter(const QString& p_name) {
  if (is(p_name, "delta_hue"))
    m_deltaHue = 0;
  else if (is(p_name, "delta_saturation"))
    m_deltaSaturation = 0;
  else if (is(p_name, "delta_brightness"))
    m_deltaBrightness = 0;
}

// ---- Invert ----

bool ZuInvertColorsImageFilter::apply(const QImage& p_source, QImage& p_destination) {
  if (!ZuImageFilter::apply(p_source, p_destination))
    return false;
  // Alpha is not part of the mapping, so transparency survives. Applying the filter twice gives
  // the first image back.
  mapChannels(p_source, p_destination, [](uchar p_v) { return uchar(255 - p_v); });
  return true;
}

// ---- Replacing fully transparent pixels ----

bool ZuReplaceFullTransparentPixelsWithColorImageFilter::apply(const QImage& p_source,
                                                               QImage& p_destination) {
  if (!ZuImageFilter::apply(p_source, p_destination))
    return false;
  // Only alpha 0 counts as fully transparent; a pixel with alpha 1 stays as it is. The two formats
  // without alpha pass through unchanged and still return true.
  const QColor c = m_replacementColor;
  if (p_source.format() == QImage::Format_ARGB32) {
    for (int y = 0; y < p_source.height(); ++y) {
      const uchar* in = p_source.constScanLine(y);
      uchar* out = p_destination.scanLine(y);
      for (int x = 0; x < p_source.width(); ++x) {
        const uchar* pixel = in + x * 4;
        uchar* target = out + x * 4;
        if (pixel[3] != 0) {
          // Source and destination may be the same memory, which memmove allows and memcpy does
          // not.
          std::memmove(target, pixel, 4);
        } else {
          target[0] = uchar(c.blue());
          target[1] = uchar(c.green());
          target[2] = uchar(c.red());
          // The replacement brings its own alpha, so a colour that is itself transparent leaves
          // the pixel transparent.
          target[3] = uchar(c.alpha());
        }
      }
    }
  } else if (p_source.format() == QImage::Format_Indexed8) {
    QVector<QRgb> table = p_source.colorTable();
    for (QRgb& entry : table) {
      if (qAlpha(entry) == 0)
        entry = c.rgba();
    }
    p_destination.setColorTable(table);
  }
  return true;
}

QVariant ZuReplaceFullTransparentPixelsWithColorImageFilter::parameter(
    const QString& p_name) const {
  return is(p_name, "replacement_color") ? QVariant(m_replacementColor) : QVariant();
}

// Takes the colour as an unsigned QRgb including alpha; a QVariant holding a QColor or a signed
// int is ignored.
void ZuReplaceFullTransparentPixelsWithColorImageFilter::setParameter(const QString& p_name,
                                                                      const QVariant& p_value) {
  if (!is(p_name, "replacement_color") || !p_value.isValid() || p_value.isNull() ||
      p_value.type() != QVariant::UInt)
    return;
  m_replacementColor = QColor::fromRgba(p_value.toUInt());
}

void ZuReplaceFullTransparentPixelsWithColorImageFilter::resetParameter(const QString& p_name) {
  if (is(p_name, "replacement_color"))
    m_replacementColor = Qt::black;
}
