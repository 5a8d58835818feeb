#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>

// Pixel operations of the image editor on images in Format_Indexed8, Format_Grayscale8,
// Format_BGR888 or Format_ARGB32 (not premultiplied). Each reads a source and writes a
// destination of the same size and format (the same image may be both); other formats are
// refused. Parameters are named, compared without regard to case.
class ZuImageFilter {
 public:
  virtual ~ZuImageFilter() = default;

  // The common first step of every filter: false for a null source or an unsupported format
  // (nothing written); else the destination has the source's size and format (a new image,
  // holding the source's pixels, unless it had them already).
  virtual bool apply(const QImage& p_source, QImage& p_destination);
  virtual QVariant parameter(const QString& p_name) const;
  virtual void setParameter(const QString& p_name, const QVariant& p_value);
  virtual void resetParameter(const QString& p_name);

  static bool isSupportedFormat(QImage::Format p_format);

 protected:
  ZuImageFilter() = default;
  // An int parameter's new value from p_value: false when it is not a valid int.
  static bool intValue(const QVariant& p_value, int p_minimum, int p_maximum, int* p_result);
};

// A filter with a single int parameter, a delta of -255 ... 255 that resets to 0.
class ZuDeltaImageFilter : public ZuImageFilter {
 public:
  QVariant parameter(const QString& p_name) const override;
  void setParameter(const QString& p_name, const QVariant& p_value) override;
  void resetParameter(const QString& p_name) override;

 protected:
  ZuDeltaImageFilter(const char* p_name, int p_delta);
  ~ZuDeltaImageFilter() = default;
  int delta() const { return m_delta; }

 private:
  const char* m_name;
  int m_delta;
};

// Adds "delta_brightness" (-255 ... 255) to every colour channel.
class ZuBrightnessImageFilter : public ZuDeltaImageFilter {
 public:
  explicit ZuBrightnessImageFilter(int p_deltaBrightness);
  bool apply(const QImage& p_source, QImage& p_destination) override;
};

// Stretches every colour channel around the image's mean grey level by "delta_contrast"
// (-255 ... 255).
class ZuContrastImageFilter : public ZuDeltaImageFilter {
 public:
  explicit ZuContrastImageFilter(int p_deltaContrast);
  bool apply(const QImage& p_source, QImage& p_destination) override;
  // The mean of (11 red + 16 green + 5 blue) >> 5 over the pixels of an ARGB32 or BGR888
  // image, of the bytes of a Grayscale8 one; 0 for every other image.
  static double meanGrayLevel(const QImage& p_image);
};

// Shifts hue ("delta_hue", -359 ... 359), saturation and lightness ("delta_saturation",
// "delta_brightness", -255 ... 255) in the HSL model.
class ZuHueSaturationBrightnessImageFilter : public ZuImageFilter {
 public:
  ZuHueSaturationBrightnessImageFilter(int p_deltaHue,
                                       int p_deltaSaturation,
                                       int p_deltaBrightness);
  bool apply(const QImage& p_source, QImage& p_destination) override;
  QVariant parameter(const QString& p_name) const override;
  void setParameter(const QString& p_name, const QVariant& p_value) override;
  void resetParameter(const QString& p_name) override;

 private:
  int m_deltaHue;
  int m_deltaSaturation;
  int m_deltaBrightness;
};

// Replaces every colour channel value v by 255 - v.
class ZuInvertColorsImageFilter : public ZuImageFilter {
 public:
  ZuInvertColorsImageFilter() = default;
  bool apply(const QImage& p_source, QImage& p_destination) override;
};

// Gives every fully transparent pixel (or colour-table entry) "replacement_color".
class ZuReplaceFullTransparentPixelsWithColorImageFilter : public ZuImageFilter {
 public:
  ZuReplaceFullTransparentPixelsWithColorImageFilter() = default;
  void setReplacementColor(const QColor& p_color) { m_replacementColor = p_color; }
  bool apply(const QImage& p_source, QImage& p_destination) override;
  QVariant parameter(const QString& p_name) const override;
  void setParameter(const QString& p_name, const QVariant& p_value) override;
  void resetParameter(const QString& p_name) override;

 private:
  QColor m_replacementColor = Qt::black;
};
