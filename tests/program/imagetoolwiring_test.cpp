// The image tool in the main window as the program wires it: image files of 72, 150 and 300 dpi
// placed by a click come in at the size their resolution says, read back from the saved file;
// an opaque image goes in without a soft mask; the file comes from the image file dialog; a
// drawing dragged into a larger area asks whether to draw it again at that area's resolution.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "fpdf_edit.h"
#include "interaction/zupdfimagetool.h"
#include "interaction/zupdftool.h"
#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "tests/common/messageboxanswer.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/mainwindowtest.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

constexpr double kInchesPerMetre = 39.37007874015748;

// A 300 x 200 picture with a pattern, |p_alpha| an alpha channel that hides nothing (or, with
// |p_clear|, one transparent pixel).
QImage picture(bool p_alpha = false, bool p_clear = false) {
  QImage image(300, 200, p_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  image.fill(QColor(30, 120, 200));
  QPainter painter(&image);
  painter.fillRect(QRect(20, 20, 120, 60), QColor(250, 200, 0));
  painter.end();
  if (p_clear)
    image.setPixelColor(5, 5, QColor(0, 0, 0, 0));
  return image;
}

QByteArray encoded(const QImage& p_image, const char* p_format, int p_dpi) {
  QImage image = p_image;
  image.setDotsPerMeterX(qRound(p_dpi * kInchesPerMetre));
  image.setDotsPerMeterY(qRound(p_dpi * kInchesPerMetre));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, p_format, 90)) << p_format;
  return bytes;
}

void put16(QByteArray* p_data, int p_at, int p_value) {
  (*p_data)[p_at] = char((p_value >> 8) & 0xFF);
  (*p_data)[p_at + 1] = char(p_value & 0xFF);
}

// A JPEG whose JFIF header states an aspect ratio only and whose EXIF block states |p_dpi|, as
// cameras write them.
QByteArray exifJpeg(int p_dpi) {
  QByteArray jpeg = encoded(picture(), "JPEG", 72);
  EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
  jpeg[13] = 0;  // no unit: 1:1
  put16(&jpeg, 14, 1);
  put16(&jpeg, 16, 1);
  // A big-endian TIFF directory with XResolution, YResolution (rationals) and the unit inch.
  QByteArray tiff("MM\0*\0\0\0\x08", 8);
  auto add16 = [&](int p_value) { tiff.append(char(p_value >> 8)).append(char(p_value & 0xFF)); };
  auto add32 = [&](quint32 p_value) {
    for (int shift = 24; shift >= 0; shift -= 8)
      tiff.append(char((p_value >> shift) & 0xFF));
  };
  add16(3);
  const quint32 rationals = 8 + 2 + 3 * 12 + 4;
  add16(282), add16(5), add32(1), add32(rationals);
  add16(283), add16(5), add32(1), add32(rationals + 8);
  add16(296), add16(3), add32(1), add16(2), add16(0);
  add32(0);
  add32(quint32(p_dpi)), add32(1), add32(quint32(p_dpi)), add32(1);
  QByteArray app1("\xFF\xE1\0\0Exif\0\0", 10);
  app1.append(tiff);
  put16(&app1, 2, app1.size() - 2);
  const int afterJfif = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
  jpeg.insert(afterJfif, app1);
  return jpeg;
}

struct Placed {
  QSizeF size;
  bool softMask = false;
  QSize pixels;
};

class ImageToolWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1100, 900)));
    ASSERT_NO_FATAL_FAILURE(openDocument("images.pdf", testpdf::SimpleDocument(1), 0));
    for (int i = 0; i < 100 && !document->page(0, false); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(document->page(0, false));
    ZuPDFImageTool::setErrorPresenter(
        [this](QWidget*, const QString& p_text) { errors.append(p_text); });
  }
  void TearDown() override {
    ZuPDFImageTool::setFileChooser(nullptr);
    ZuPDFImageTool::setErrorPresenter(nullptr);
    MainWindowTest::TearDown();
  }

  QString write(const std::string& p_name, const QByteArray& p_bytes) {
    const QString file = QString::fromStdString(dir.File(p_name));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(p_bytes);
    return file;
  }

  QPoint at(const QPointF& p_pdf) const {
    int page = 0;
    return single->mapPoint(p_pdf, S::PdfPage, S::Widget, &page).toPoint();
  }

  void send(QEvent::Type p_type, const QPoint& p_point, Qt::MouseButtons p_buttons) {
    const Qt::MouseButton button = p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(p_type, p_point, single->mapToGlobal(p_point), button, p_buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(single, &event);
  }

  // The image tool chosen, then a click at |p_from| on the page (or a drag to |p_to|).
  void place(const QPointF& p_from, const QPointF& p_to) {
    view->setActiveTool(ZuPDFToolId::Image);
    ASSERT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::Image);
    const QPoint from = at(p_from), to = at(p_to);
    ASSERT_TRUE(single->rect().contains(from) && single->rect().contains(to));
    QTest::mouseMove(single, from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4 && from != to; ++step)
      send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCoreApplication::processEvents();
  }

  // The image objects of the first page of the saved document, in their order.
  std::vector<Placed> savedImages(const std::string& p_name) {
    const QString file = QString::fromStdString(dir.File(p_name));
    EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), 0);
    std::vector<Placed> images;
    const ZuEngineLock lock;
    FPDF_DOCUMENT saved = FPDF_LoadDocument(file.toUtf8().constData(), nullptr);
    EXPECT_TRUE(saved);
    if (!saved)
      return images;
    FPDF_PAGE page = FPDF_LoadPage(saved, 0);
    for (int i = 0; page && i < FPDFPage_CountObjects(page); ++i) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
      if (FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_IMAGE)
        continue;
      float l = 0, b = 0, r = 0, t = 0;
      FPDFPageObj_GetBounds(object, &l, &b, &r, &t);
      FPDF_IMAGEOBJ_METADATA metadata{};
      FPDFImageObj_GetImageMetadata(object, page, &metadata);
      images.push_back({QSizeF(r - l, t - b), FPDFImageObj_GetSMaskObjNum(object) > 0,
                        QSize(int(metadata.width), int(metadata.height))});
    }
    if (page)
      FPDF_ClosePage(page);
    FPDF_CloseDocument(saved);
    return images;
  }

  QStringList errors;
};

}  // namespace

// Every file placed by a click at the size its resolution says: 300 x 200 pixels are 300 x 200
// points at 72 dpi, 144 x 96 at 150 and 72 x 48 at 300; an opaque image has no soft mask.
TEST_F(ImageToolWiring, AClickPlacesEachFileAtTheSizeItsResolutionSays) {
  const struct {
    const char* name;
    QByteArray bytes;
    int dpi;
    bool softMask;
  } cases[] = {
      {"72.png", encoded(picture(), "PNG", 72), 72, false},
      {"150.png", encoded(picture(), "PNG", 150), 150, false},
      {"300.png", encoded(picture(), "PNG", 300), 300, false},
      {"72.tif", encoded(picture(), "TIFF", 72), 72, false},
      {"150.tif", encoded(picture(), "TIFF", 150), 150, false},
      {"300.tif", encoded(picture(), "TIFF", 300), 300, false},
      {"72.jpg", encoded(picture(), "JPEG", 72), 72, false},
      {"150.jpg", encoded(picture(), "JPEG", 150), 150, false},
      {"300.jpg", encoded(picture(), "JPEG", 300), 300, false},
      {"exif300.jpg", exifJpeg(300), 300, false},
      {"150.bmp", encoded(picture(), "BMP", 150), 150, false},
      {"opaque-alpha-150.png", encoded(picture(true), "PNG", 150), 150, false},
      {"one-clear-pixel-150.png", encoded(picture(true, true), "PNG", 150), 150, true},
  };
  for (const auto& c : cases) {
    const QString file = write(c.name, c.bytes);
    ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
    ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
    EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor) << c.name;
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
  const std::vector<Placed> images = savedImages("placed.pdf");
  ASSERT_EQ(images.size(), std::size(cases));
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(images[i].size.width(), 300 * 72.0 / cases[i].dpi, 0.01);
    EXPECT_NEAR(images[i].size.height(), 200 * 72.0 / cases[i].dpi, 0.01);
    EXPECT_EQ(images[i].pixels, QSize(300, 200));
    EXPECT_EQ(images[i].softMask, cases[i].softMask);
  }
}

// Without a chooser set, the tool asks with the program's image file dialog; cancelling it
// places nothing and shows nothing.
TEST_F(ImageToolWiring, TheFileIsAskedForWithTheImageFileDialog) {
  ZuPDFImageTool::setFileChooser(nullptr);
  QString title;
  QStringList filters;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible())
        continue;
      title = dialog->windowTitle();
      filters = dialog->nameFilters();
      dialog->reject();
      return;
    }
  });
  answer.start(20);
  ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
  answer.stop();
  EXPECT_EQ(title, QStringLiteral("Open image file"));
  ASSERT_GE(filters.size(), 3);
  EXPECT_EQ(filters[0], QStringLiteral("All Files (*.*)"));
  EXPECT_TRUE(filters[1].startsWith(QStringLiteral("Image Files (*.")));
  EXPECT_TRUE(filters.contains(QStringLiteral("PNG Files (*.png)")));
  EXPECT_TRUE(filters.contains(QStringLiteral("TIFF Files (*.tiff)")));
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
  EXPECT_TRUE(savedImages("cancelled.pdf").empty());
  EXPECT_TRUE(errors.isEmpty());
}

// A drawing dragged into an area larger than its pixels asks whether to draw it again at the
// area's resolution: Cancel places nothing, No the drawing as it is, Yes it drawn again to fill
// the area. A click places it as it is without asking.
TEST_F(ImageToolWiring, ADrawingDraggedIntoALargerAreaAsksForItsResolution) {
  const QString file = write(
      "drawing.svg", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                                "height=\"50\" viewBox=\"0 0 100 50\"><rect x=\"0\" y=\"0\" "
                                "width=\"100\" height=\"50\" fill=\"#2080c0\"/>"
                                "<circle cx=\"25\" cy=\"25\" r=\"20\" fill=\"#f0c000\"/></svg>"));
  ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
  const QPointF from(106, 600), to(506, 400);  // 400 x 200 points
  const struct {
    const char* name;
    int button;
    bool placed;
    bool sharper;
  } cases[] = {{"Cancel", ZuMessageBox::Cancel, false, false},
               {"closed", 0, false, false},
               {"No", ZuMessageBox::No, true, false},
               {"Yes", ZuMessageBox::Yes, true, true}};
  int expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString question;
    int asked = 0;
    boxtest::answerNextMessageBox(c.button, &question, &asked);
    ASSERT_NO_FATAL_FAILURE(place(from, to));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(
        question,
        QStringLiteral("Do you want to automatically increase the resolution of the loaded image "
                       "to the choosen area?"));
    EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
    expected += c.placed ? 1 : 0;
    const std::vector<Placed> images = savedImages(std::string("drawing-") + c.name + ".pdf");
    ASSERT_EQ(int(images.size()), expected);
    if (!c.placed)
      continue;
    const Placed& image = images.back();
    if (c.sharper) {
      EXPECT_GT(image.pixels.width(), 100);
      EXPECT_NEAR(image.size.width(), 400, 1.5);
      EXPECT_NEAR(image.size.height(), 200, 1.5);
    } else {
      EXPECT_EQ(image.pixels, QSize(100, 50));
      EXPECT_LT(image.size.width(), 400);
      EXPECT_NEAR(image.size.width(), 2 * image.size.height(), 0.01);
    }
  }
  // A click asks nothing (a box that opened all the same is counted and closed).
  int asked = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&asked]() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<ZuMessageBox*>(widget); box && box->isVisible())
        ++asked, box->close();
  });
  closer.start(10);
  ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 300), QPointF(306, 300)));
  closer.stop();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(int(savedImages("drawing-click.pdf").size()), expected + 1);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
}

// A JPEG placed is stored as its own data: the saved file grows by little more than the file
// placed, and the image is DCT data, not the pixels compressed anew.
TEST_F(ImageToolWiring, APlacedJpegIsStoredAsItsOwnData) {
  // Noise that a JPEG keeps at some 33 KB.
  QImage noise(360, 240, QImage::Format_RGB32);
  quint32 state = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) {
      state = state * 1103515245u + 12345u;
      noise.setPixel(x, y,
                     qRgb(int(x * 255 / noise.width()), int((state >> 16) & 0x3F) + 96,
                          int(y * 255 / noise.height())));
    }
  const QByteArray jpeg = encoded(noise, "JPEG", 72);
  ASSERT_GT(jpeg.size(), 20000);
  ASSERT_LT(jpeg.size(), 40000);
  const std::string before = "before.pdf";
  ASSERT_EQ(document->save(QString::fromStdString(dir.File(before)), 0, nullptr, true, false, 4),
            0);
  const QString file = write("noise.jpg", jpeg);
  ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
  ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
  ASSERT_EQ(savedImages("jpeg.pdf").size(), 1u);
  const qint64 growth = QFileInfo(QString::fromStdString(dir.File("jpeg.pdf"))).size() -
                        QFileInfo(QString::fromStdString(dir.File(before))).size();
  EXPECT_LT(growth, jpeg.size() + 3 * 1024) << "the JPEG is " << jpeg.size() << " bytes";
  const std::string expanded = testpdf::ReadExpanded(dir.File("jpeg.pdf"));
  EXPECT_NE(expanded.find("/DCTDecode"), std::string::npos);
  EXPECT_NE(expanded.find(jpeg.mid(0, 4000).toStdString()), std::string::npos)
      << "the file's own bytes";
}
