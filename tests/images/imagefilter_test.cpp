// The image editor's filters against tables of expected pixels.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QVector>

#include <functional>
#include <memory>

#include "images/zuimagefilter.h"

namespace {

// The colour of hue p_hue after the hue filter's shift by p_delta, from the hue that the input
// colour really has once it is stored as 8-bit channels.
QRgb shiftedHue(int p_hue, int p_delta) {
  // Start from the colour after its trip through 8-bit channels, because rounding there can move
  // the hue slightly away from p_hue.
  int h = 0, s = 0, l = 0;
  QColor(QColor::fromHsl(p_hue, 255, 128).rgb()).getHsl(&h, &s, &l);
  h += p_delta;
  // One turn is added or taken away, enough for shifts below 360: 5 - 10 = -5 becomes 355, and 355
  // + 10 = 365 becomes 5.
  h = h < 0 ? h + 360 : h >= 360 ? h - 360 : h;
  return QColor::fromHsl(h, s, l).rgb();
}

// Builds a one-row image, so row padding never matters to the tables. The cast to uchar wraps, so
// table values have to stay within 0 to 255.
QImage grey(const QVector<int>& p_values) {
  QImage image(p_values.size(), 1, QImage::Format_Grayscale8);
  for (int i = 0; i < p_values.size(); ++i)
    image.scanLine(0)[i] = uchar(p_values[i]);
  return image;
}

QVector<int> greyValues(const QImage& p_image) {
  QVector<int> values;
  for (int i = 0; i < p_image.width(); ++i)
    values << p_image.constScanLine(0)[i];
  return values;
}

// The format is not premultiplied, so a pixel keeps its colour channels even at alpha 0. The
// tables rely on that for inputs such as (1, 2, 3, 0).
QImage argb(const QVector<QRgb>& p_pixels) {
  QImage image(p_pixels.size(), 1, QImage::Format_ARGB32);
  for (int i = 0; i < p_pixels.size(); ++i)
    image.setPixel(i, 0, p_pixels[i]);
  return image;
}

QVector<QRgb> argbValues(const QImage& p_image) {
  QVector<QRgb> values;
  for (int i = 0; i < p_image.width(); ++i)
    values << p_image.pixel(i, 0);
  return values;
}

}  // namespace

// Grey and colour pixels through each filter, applied in place as the editor does.
TEST(ImageFilters, PixelTables) {
  // One table row. run builds its own filter, so no parameter carries over from one case to the
  // next, and returns what apply reports.
  struct GreyCase {
    const char* name;
    std::function<bool(QImage&)> run;
    QVector<int> input;
    QVector<int> expected;
  };
  const QList<GreyCase> greyCases{
      {"brightness 0",
       [](QImage& i) {
         ZuBrightnessImageFilter f(0);
         return f.apply(i, i);
       },
       {0, 100, 255},
       {0, 100, 255}},
      {"brightness +30 clamps",
       [](QImage& i) {
         // 240 + 30 = 270 is held at 255 instead of wrapping to 14.
         ZuBrightnessImageFilter f(30);
         return f.apply(i, i);
       },
       {0, 100, 240},
       {30, 130, 255}},
      {"contrast 85 doubles around the mean 150",
       [](QImage& i) {
         // The four inputs average 150. Their distances of -50 and +50 double to -100 and +100,
         // which gives 50 and 250.
         ZuContrastImageFilter f(85);
         return f.apply(i, i);
       },
       {100, 200, 100, 200},
       {50, 250, 50, 250}},
      {"contrast 255: at the mean and below 0, above 255",
       [](QImage& i) {
         // The two extra 150s keep the mean at exactly 150 and show the edge: a value equal to the
         // mean falls to 0, as a lower one does.
         ZuContrastImageFilter f(255);
         return f.apply(i, i);
       },
       {100, 200, 150, 150},
       {0, 255, 0, 0}},
      {"contrast -255 gives the truncated mean",
       [](QImage& i) {
         // The mean of 100 and 201 is 150.5. Both pixels collapse to it with the fraction dropped,
         // so 150 and not 151.
         ZuContrastImageFilter f(-255);
         return f.apply(i, i);
       },
       {100, 201},
       {150, 150}},
      {"hue filter: only the lightness applies to grey",
       [](QImage& i) {
         // Grey has no hue to turn and the image cannot hold colour, so only the 10 shows: 10
         // becomes 20, and 250 + 10 is held at 255.
         ZuHueSaturationBrightnessImageFilter f(90, 100, 10);
         return f.apply(i, i);
       },
       {10, 250},
       {20, 255}},
      {"invert",
       [](QImage& i) {
         ZuInvertColorsImageFilter f;
         return f.apply(i, i);
       },
       {0, 55, 255},
       {255, 200, 0}},
      {"replacement leaves grey alone",
       [](QImage& i) {
         // A grey image has no alpha and so no fully transparent pixel. The filter still has to
         // report success.
         ZuReplaceFullTransparentPixelsWithColorImageFilter f;
         return f.apply(i, i);
       },
       {1, 2},
       {1, 2}},
  };
  for (const GreyCase& c : greyCases) {
    SCOPED_TRACE(c.name);
    QImage image = grey(c.input);
    EXPECT_TRUE(c.run(image));
    EXPECT_EQ(greyValues(image), c.expected);
  }

  struct ColourCase {
    const char* name;
    std::function<bool(QImage&)> run;
    QVector<QRgb> input;
    QVector<QRgb> expected;
  };
  const QList<ColourCase> colourCases{
      {"brightness +255 whitens, alpha kept",
       [](QImage& i) {
         // The second pixel has alpha 0 and still turns white underneath: colour is changed
         // whatever the alpha, and alpha stays as it was.
         ZuBrightnessImageFilter f(255);
         return f.apply(i, i);
       },
       {qRgba(10, 20, 30, 128), qRgba(0, 0, 0, 0)},
       {qRgba(255, 255, 255, 128), qRgba(255, 255, 255, 0)}},
      {"brightness -255 blackens",
       [](QImage& i) {
         ZuBrightnessImageFilter f(-255);
         return f.apply(i, i);
       },
       {qRgba(10, 200, 30, 255)},
       {qRgba(0, 0, 0, 255)}},
      {"invert keeps alpha",
       [](QImage& i) {
         ZuInvertColorsImageFilter f;
         return f.apply(i, i);
       },
       {qRgba(0, 100, 255, 77)},
       {qRgba(255, 155, 0, 77)}},
      {"replacement of fully transparent pixels",
       [](QImage& i) {
         ZuReplaceFullTransparentPixelsWithColorImageFilter f;
         // The unsigned value is read as packed ARGB, here opaque red. The second pixel has alpha
         // 1 and must stay, since only alpha 0 counts as fully transparent.
         f.setParameter("replacement_color", QVariant(0xFFFF0000u));
         return f.apply(i, i);
       },
       {qRgba(1, 2, 3, 0), qRgba(1, 2, 3, 1)},
       {qRgba(255, 0, 0, 255), qRgba(1, 2, 3, 1)}},
      {"hue -10 turns hue 5 into 355",
       [](QImage& i) {
         ZuHueSaturationBrightnessImageFilter f(-10, 0, 0);
         return f.apply(i, i);
       },
       {QColor::fromHsl(5, 255, 128).rgb()},
       {shiftedHue(5, -10)}},
      {"hue +10 turns hue 355 into 5",
       [](QImage& i) {
         ZuHueSaturationBrightnessImageFilter f(10, 0, 0);
         return f.apply(i, i);
       },
       {QColor::fromHsl(355, 255, 128).rgb()},
       {shiftedHue(355, 10)}},
      {"grey takes a reddish hue with more saturation",
       [](QImage& i) {
         // Qt reports hue -1 for grey. Shifted by 0 it is still negative, so the wrap adds 360 and
         // gives 359, the hue expected below.
         ZuHueSaturationBrightnessImageFilter f(0, 100, 0);
         return f.apply(i, i);
       },
       {qRgb(128, 128, 128)},
       {QColor::fromHsl(359, 100, 128).rgb()}},
  };
  // The two hue cases really wrap around 0.
  int h = 0, s = 0, l = 0;
  // Checks the expected values themselves, since the table would prove nothing about wrapping if
  // the helper stayed on one side of 0. The bounds are loose to leave room for 8-bit rounding.
  QColor(shiftedHue(5, -10)).getHsl(&h, &s, &l);
  EXPECT_GT(h, 340);
  QColor(shiftedHue(355, 10)).getHsl(&h, &s, &l);
  EXPECT_LT(h, 20);
  for (const ColourCase& c : colourCases) {
    SCOPED_TRACE(c.name);
    QImage image = argb(c.input);
    EXPECT_TRUE(c.run(image));
    EXPECT_EQ(argbValues(image), c.expected);
  }
}

// Unsupported images are refused and leave the destination alone; palettes change, indices
// do not; BGR888 is read in its own byte order.
TEST(ImageFilters, FormatsAndPalettes) {
  ZuBrightnessImageFilter brightness(10);
  for (QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
    QImage source(2, 2, format);
    source.fill(Qt::red);
    // Differs from the source in size, format and content, so that a refused call that still wrote
    // something would show.
    QImage destination(1, 1, QImage::Format_Grayscale8);
    destination.fill(7);
    EXPECT_FALSE(brightness.apply(source, destination)) << format;
    EXPECT_EQ(destination.size(), QSize(1, 1));
    EXPECT_EQ(destination.constScanLine(0)[0], 7);
  }
  QImage none;
  QImage untouched;
  EXPECT_FALSE(brightness.apply(none, untouched));
  EXPECT_TRUE(untouched.isNull());

  // The indices run 1, 0, against the order of the palette, so a filter that rebuilt or sorted
  // them would be noticed.
  QImage indexed(2, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgba(100, 50, 200, 10), qRgba(0, 0, 0, 0)});
  indexed.scanLine(0)[0] = 1;
  indexed.scanLine(0)[1] = 0;
  ZuContrastImageFilter contrast(85);
  EXPECT_TRUE(contrast.apply(indexed, indexed));
  // The palette is doubled around 0: 100 gives 200, 50 gives 100, and 200 gives 400, held at 255.
  // Around the pixels' mean grey of 45, red would come out as 155 instead.
  EXPECT_EQ(indexed.colorTable(), (QVector<QRgb>{qRgba(200, 100, 255, 10), qRgba(0, 0, 0, 0)}));
  EXPECT_EQ(indexed.constScanLine(0)[0], 1);
  ZuReplaceFullTransparentPixelsWithColorImageFilter replace;
  replace.setReplacementColor(QColor(1, 2, 3, 4));
  EXPECT_TRUE(replace.apply(indexed, indexed));
  // Entry 1 had alpha 0 and takes the replacement colour with its own alpha of 4, not forced to
  // opaque.
  EXPECT_EQ(indexed.colorTable()[1], qRgba(1, 2, 3, 4));

  QImage bgr(1, 1, QImage::Format_BGR888);
  bgr.scanLine(0)[0] = 10;  // blue
  bgr.scanLine(0)[1] = 20;
  bgr.scanLine(0)[2] = 30;  // red
  ZuInvertColorsImageFilter invert;
  // A null destination is allowed: it receives the size and format of the source.
  QImage result;
  EXPECT_TRUE(invert.apply(bgr, result));
  EXPECT_EQ(result.format(), QImage::Format_BGR888);
  // Inverted per channel: red 255 - 30 = 225, green 235, blue 245. Red and blue swapped would give
  // 245 and 225.
  EXPECT_EQ(result.pixel(0, 0), qRgb(225, 235, 245));
  EXPECT_TRUE(replace.apply(bgr, bgr));
  EXPECT_EQ(bgr.pixel(0, 0), qRgb(30, 20, 10));
  // The weights 11, 16 and 5 add up to 32, hence the shift by 5: 330 + 320 + 50 = 700 gives 21,
  // the fraction dropped before the conversion to double. With red and blue swapped it would be
  // 18.
  EXPECT_DOUBLE_EQ(ZuContrastImageFilter::meanGrayLevel(bgr),
                   double((11 * 30 + 16 * 20 + 5 * 10) >> 5));
}

// Parameters by name, without regard to case, clamped; wrong types ignored.
TEST(ImageFilters, Parameters) {
  ZuBrightnessImageFilter brightness(0);
  brightness.setParameter("DELTA_BRIGHTNESS", QVariant(400));
  EXPECT_EQ(brightness.parameter("delta_brightness"), QVariant(255));
  // A double is not converted: the value stays at the 255 set before, where an accepted 12.0 would
  // have read back as 12.
  brightness.setParameter("delta_brightness", QVariant(12.0));
  EXPECT_EQ(brightness.parameter("delta_brightness"), QVariant(255));
  brightness.resetParameter("Delta_Brightness");
  EXPECT_EQ(brightness.parameter("delta_brightness"), QVariant(0));
  // A name the filter does not know gives an invalid QVariant, which callers can tell from a
  // stored 0.
  EXPECT_FALSE(brightness.parameter("delta_hue").isValid());
  // Constructor arguments are clamped like those of setParameter: hue to -359 to 359, saturation
  // to -255 to 255.
  ZuHueSaturationBrightnessImageFilter hue(1000, -1000, 5);
  EXPECT_EQ(hue.parameter("delta_hue"), QVariant(359));
  EXPECT_EQ(hue.parameter("delta_saturation"), QVariant(-255));
  hue.setParameter("delta_hue", QVariant(-1000));
  EXPECT_EQ(hue.parameter("delta_hue"), QVariant(-359));
  ZuReplaceFullTransparentPixelsWithColorImageFilter replace;
  EXPECT_EQ(replace.parameter("replacement_color").value<QColor>(), QColor(Qt::black));
  replace.setParameter("replacement_color", QVariant(0xFFFF0000u));
  EXPECT_EQ(replace.parameter("replacement_color").value<QColor>(), QColor(255, 0, 0));
  // A signed int is the wrong type for a colour, unlike the unsigned value above, so the red set
  // before remains.
  replace.setParameter("replacement_color", QVariant(int(5)));
  EXPECT_EQ(replace.parameter("replacement_color").value<QColor>(), QColor(255, 0, 0));
  ZuInvertColorsImageFilter invert;
  EXPECT_FALSE(invert.parameter("anything").isValid());
}
