// The image tool in the main window as the program wires it: image files of 72, 150 and 300 dpi
// placed by a click come in at the size their resolution says, read back from the saved file;
// an opaque image goes in without a soft mask; the file comes from the image file dialog; a
// drawing dragged into a larger area asks whether to draw it again at that area's resolution.
// Pictures keep their own compression: a JPEG placed or put in with the image's "Replace with"
// menu is its own DCT data, a PNG its own compressed data with the PNG predictor.
// A user's steps on a picture (a drag, its grips, Delete, Ctrl+Z, Ctrl+Y), each followed by
// Ctrl+S, are saved where the page view shows the picture, and the pages panel's thumbnail
// ends showing the page as it is, also when an undo comes while the thumbnail is drawn.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_edit.h"
#include "interaction/zupdfimageinteractable.h"
#include "interaction/zupdfimagetool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "tests/common/messageboxanswer.h"
#include "tests/images/image_fixtures.h"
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

QByteArray encoded(const QImage& p_image, const char* p_format, int p_dpi, int p_quality = 90) {
  QImage image = p_image;
  image.setDotsPerMeterX(qRound(p_dpi * kInchesPerMetre));
  image.setDotsPerMeterY(qRound(p_dpi * kInchesPerMetre));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, p_format, p_quality)) << p_format;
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
    ZuPDFImageInteractable::setFileChooser(nullptr);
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
    EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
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

  // With the hand editor, the image under |p_pdf| selected by a click, then its menu opened
  // with a right click and the entry |p_action| chosen.
  bool chooseFromMenu(const QPointF& p_pdf, const QString& p_action) {
    const QPoint point = at(p_pdf);
    QTest::mouseMove(single, point);
    send(QEvent::MouseButtonPress, point, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, point, Qt::NoButton);
    QCoreApplication::processEvents();
    bool chosen = false;
    QTimer::singleShot(50, [&]() {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu)
        return;
      QAction* action = menu->findChild<QAction*>(p_action);
      if (action && action->isEnabled()) {
        chosen = true;
        action->trigger();
      }
      menu->close();
    });
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, point, single->mapToGlobal(point), Qt::RightButton,
                        type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(single, &event);
    }
    QCoreApplication::processEvents();
    return chosen;
  }

  QStringList errors;
};

// The rows of "pdfimages -list" for a file: page, num, type, width, height, color, comp, bpc,
// enc, interp, object, ...
std::vector<QStringList> listedImages(const std::string& p_file) {
  QProcess list;
  list.start(QStringLiteral("pdfimages"),
             {QStringLiteral("-list"), QString::fromStdString(p_file)});
  EXPECT_TRUE(list.waitForFinished(60000));
  std::vector<QStringList> rows;
  for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
    const QStringList fields = line.simplified().split(QLatin1Char(' '));
    if (fields.size() >= 12 && fields[0].at(0).isDigit())
      rows.push_back(fields);
  }
  return rows;
}

// The saved file with its streams as they are stored, objects written out one by one.
std::string storedObjects(const std::string& p_file) {
  testpdf::TempDir temp;
  const std::string out = temp.File("plain.pdf");
  const int code = testpdf::Run({"qpdf", "--object-streams=disable", p_file, out});
  return code == 0 || code == 3 ? testpdf::ReadFile(out) : std::string();
}

// The first page rendered by poppler at 72 dpi: a picture placed at 72 dpi on whole points
// comes out pixel for pixel.
QImage rendered(const std::string& p_file, const std::string& p_stem) {
  int code = -1;
  testpdf::RunCapture({"pdftoppm", "-png", "-r", "72", "-f", "1", "-l", "1", p_file, p_stem},
                      &code);
  EXPECT_EQ(code, 0);
  return QImage(QString::fromStdString(p_stem) + QStringLiteral("-1.png"))
      .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of |p_area| in |p_page| differ from |p_picture| (drawn over white) by more
// than |p_tolerance| in some channel.
int differingPixels(const QImage& p_page,
                    const QRect& p_area,
                    const QImage& p_picture,
                    int p_tolerance) {
  QImage expected(p_picture.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter painter(&expected);
  painter.drawImage(0, 0, p_picture);
  painter.end();
  int differing = 0;
  for (int y = 0; y < p_area.height(); ++y)
    for (int x = 0; x < p_area.width(); ++x) {
      const QRgb a = p_page.pixel(p_area.x() + x, p_area.y() + y), b = expected.pixel(x, y);
      if (qAbs(qRed(a) - qRed(b)) > p_tolerance || qAbs(qGreen(a) - qGreen(b)) > p_tolerance ||
          qAbs(qBlue(a) - qBlue(b)) > p_tolerance)
        ++differing;
    }
  return differing;
}

// Noise that a JPEG keeps at some 33 KB.
QImage noisePicture() {
  QImage noise(360, 240, QImage::Format_RGB32);
  quint32 state = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) {
      state = state * 1103515245u + 12345u;
      noise.setPixel(x, y,
                     qRgb(int(x * 255 / noise.width()), int((state >> 16) & 0x3F) + 96,
                          int(y * 255 / noise.height())));
    }
  return noise;
}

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
  const QByteArray jpeg = encoded(noisePicture(), "JPEG", 72);
  ASSERT_GT(jpeg.size(), 20000);
  ASSERT_LT(jpeg.size(), 40000);
  const std::string before = "before.pdf";
  ASSERT_EQ(document->save(QString::fromStdString(dir.File(before)), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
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

// An image replaced from a JPEG file with its menu's "Replace with" > "Image from file" is
// stored as the file's own DCT data: the saved file grows by less than the file (the picture
// replaced leaves it), with the colour kind of the file, grey, RGB or Adobe's inverted CMYK,
// at its size and in its colours. A photograph whose EXIF tag turns it is stored turned (as a
// JPEG again). Undo and redo give back the picture replaced and the file's data.
TEST_F(ImageToolWiring, AReplacedJpegIsStoredAsItsOwnData) {
  const QImage noise = noisePicture();
  // Some 30 KB for the colour noise.
  const QByteArray colour = encoded(noise, "JPEG", 72, 85);
  ASSERT_GT(colour.size(), 25000);
  ASSERT_LT(colour.size(), 34000);
  const QColor yellow(255, 255, 0), blue(0, 0, 255), red(255, 0, 0);
  const struct {
    const char* name;
    QByteArray jpeg;
    bool kept;
    const char* color;
    QSize pixels;
    // Two points (from the page's top, at 72 dpi) and the colours drawn there, for the
    // pictures that have them.
    QPoint first, second;
    QColor firstColour, secondColour;
  } cases[] = {
      {"colour", colour, true, "rgb", QSize(360, 240), {}, {}, {}, {}},
      {"grey",
       encoded(noise.convertToFormat(QImage::Format_Grayscale8), "JPEG", 72, 85),
       true,
       "gray",
       QSize(360, 240),
       {},
       {},
       {},
       {}},
      {"cmyk", imagefixtures::cmykJpeg(360, 240, yellow, blue), true, "cmyk", QSize(360, 240),
       QPoint(231, 292), QPoint(381, 292), yellow, blue},
      {"turned",
       imagefixtures::withExifOrientation(
           encoded(imagefixtures::halves(360, 240, red, blue), "JPEG", 72, 95), 6),
       false, "rgb", QSize(240, 360), QPoint(306, 242), QPoint(306, 342), red, blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The image to replace: a picture placed with the image tool, selected after placing.
    const QString placed =
        write(std::string(c.name) + "-placed.png", encoded(picture(), "PNG", 72));
    ZuPDFImageTool::setFileChooser([placed](QWidget*) { return placed; });
    ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
    const std::string before = std::string(c.name) + "-before.pdf";
    ASSERT_EQ(savedImages(before).size(), 1u);

    const QByteArray& jpeg = c.jpeg;
    const QString file = write(std::string(c.name) + ".jpg", jpeg);
    ZuPDFImageInteractable::setFileChooser([file](QWidget*) { return file; });
    ASSERT_TRUE(chooseFromMenu(QPointF(306, 500), QStringLiteral("replaceFromFile")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();

    const std::string after = std::string(c.name) + "-replaced.pdf";
    const std::vector<Placed> images = savedImages(after);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].pixels, c.pixels);
    const std::vector<QStringList> listed = listedImages(dir.File(after));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0][8], QStringLiteral("jpeg")) << listed[0].join(' ').toStdString();
    EXPECT_EQ(listed[0][5], QString::fromLatin1(c.color));
    if (c.firstColour.isValid()) {
      const QImage page = rendered(dir.File(after), dir.File(c.name));
      ASSERT_FALSE(page.isNull());
      for (const auto& [point, expected] :
           {std::make_pair(c.first, c.firstColour), std::make_pair(c.second, c.secondColour)}) {
        // Each ink on or off as the picture has it (a reader's CMYK conversion gives a blue
        // of its own); an inverted CMYK picture would be black and white here.
        const QColor drawn = page.pixelColor(point);
        EXPECT_TRUE((drawn.red() > 128) == (expected.red() > 128) &&
                    (drawn.green() > 128) == (expected.green() > 128) &&
                    (drawn.blue() > 128) == (expected.blue() > 128))
            << drawn.name().toStdString() << " at " << point.x() << "," << point.y();
      }
    }
    if (c.kept) {
      const qint64 growth = QFileInfo(QString::fromStdString(dir.File(after))).size() -
                            QFileInfo(QString::fromStdString(dir.File(before))).size();
      EXPECT_LT(growth, 36 * 1024) << "the JPEG is " << jpeg.size() << " bytes";
      EXPECT_NE(storedObjects(dir.File(after)).find(jpeg.mid(0, 4000).toStdString()),
                std::string::npos)
          << "the file's own bytes";
    }

    // Undone, the picture replaced is back; done again, the file's own data.
    QTest::keyClick(single, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const std::vector<Placed> undone = savedImages(std::string(c.name) + "-undone.pdf");
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0].pixels, QSize(300, 200));
    QTest::keyClick(single, Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const std::string redone = std::string(c.name) + "-redone.pdf";
    ASSERT_EQ(savedImages(redone).size(), 1u);
    const std::vector<QStringList> again = listedImages(dir.File(redone));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0][8], QStringLiteral("jpeg")) << again[0].join(' ').toStdString();
    if (c.kept) {
      EXPECT_NE(storedObjects(dir.File(redone)).find(jpeg.mid(0, 4000).toStdString()),
                std::string::npos)
          << "the file's own bytes again";
    }

    // Taken away again for the next case.
    view->setActiveTool(ZuPDFToolId::HandEditor);
    ASSERT_TRUE(chooseFromMenu(QPointF(306, 500), QStringLiteral("remove")));
    ASSERT_TRUE(savedImages(std::string(c.name) + "-removed.pdf").empty());
  }
}

// A placed PNG saved with the save command, then replaced from a JPEG file with its menu's
// "Replace with" > "Image from file" and saved again: the page's resources and the file hold
// the JPEG alone, the PNG is gone from them.
TEST_F(ImageToolWiring, APictureReplacedAndSavedLeavesTheFile) {
  const QString png = write("placed.png", encoded(noisePicture(), "PNG", 72));
  ZuPDFImageTool::setFileChooser([png](QWidget*) { return png; });
  ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
  auto save = [this]() {
    ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
    QCoreApplication::processEvents();
  };
  ASSERT_NO_FATAL_FAILURE(save());
  // The images the file holds and those the page's /XObject names.
  auto images = [this](const char* p_kind) {
    int count = 0;
    const std::string stored = storedObjects(path);
    for (size_t at = stored.find("/Subtype /Image"); at != std::string::npos;
         at = stored.find("/Subtype /Image", at + 1)) {
      const size_t start = stored.rfind(" obj", at);
      count += stored.substr(start, at - start).find(p_kind) != std::string::npos ||
               stored.substr(at, 300).find(p_kind) != std::string::npos;
    }
    return count;
  };
  auto named = [this]() {
    return testpdf::RunCapture({"qpdf", "--show-pages", "--with-images", path}, nullptr, false);
  };
  ASSERT_EQ(images("/FlateDecode"), 1) << named();

  const QString jpeg = write("replacing.jpg", encoded(picture(), "JPEG", 72));
  ZuPDFImageInteractable::setFileChooser([jpeg](QWidget*) { return jpeg; });
  view->setActiveTool(ZuPDFToolId::HandEditor);
  ASSERT_TRUE(chooseFromMenu(QPointF(306, 500), QStringLiteral("replaceFromFile")));
  ASSERT_NO_FATAL_FAILURE(save());
  EXPECT_EQ(images("/DCTDecode"), 1) << named();
  EXPECT_EQ(images("/FlateDecode"), 0) << "the PNG is still in the file: " << named();
  // Each image the page names is listed with its size, "W x H".
  const std::string pages = named();
  EXPECT_EQ(pages.find(" x "), pages.rfind(" x ")) << "one image on the page: " << pages;
}

// A PNG placed keeps its own compressed data with the PNG predictor where a reader shows that
// data as the file does (grey or RGB, 8 bits); a PNG with transparency becomes colour and
// soft mask, a palette one its colours. Each is stored in no more room than its pixels
// compressed, and poppler draws the saved page's picture pixel for pixel as the file.
TEST_F(ImageToolWiring, APlacedPngKeepsItsOwnCompression) {
  // Smooth pictures, which the PNG's row filters store in far less room than their pixels
  // and which poppler draws alike wherever on a pixel their corner falls.
  QImage smooth(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < smooth.height(); ++y)
    for (int x = 0; x < smooth.width(); ++x)
      smooth.setPixel(x, y, qRgb((x * 255) / 299, (y * 255) / 199, ((x + y) * 255) / 499));
  QImage fading = smooth.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < fading.height(); ++y)
    for (int x = 0; x < fading.width(); ++x)
      fading.setPixel(x, y, (fading.pixel(x, y) & 0xFFFFFF) | (uint((x * 255) / 299) << 24));
  QImage palette(300, 200, QImage::Format_Indexed8);
  QVector<QRgb> colours;
  for (int i = 0; i < 256; ++i)
    colours.append(qRgb(i, 255 - i, i / 2));
  palette.setColorTable(colours);
  for (int y = 0; y < palette.height(); ++y)
    for (int x = 0; x < palette.width(); ++x)
      palette.setPixel(x, y, uint((x * 255) / 299));
  const struct {
    const char* name;
    QImage picture;
    bool predictor;
    const char* color;
    bool softMask;
  } cases[] = {
      {"rgb", smooth, true, "rgb", false},
      {"grey", smooth.convertToFormat(QImage::Format_Grayscale8), true, "gray", false},
      {"alpha", fading, false, "rgb", true},
      {"palette", palette, false, "rgb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = std::string(c.name) + "-before.pdf";
    ASSERT_TRUE(savedImages(before).empty());
    // At the writer's own compression (the quality of the other tests stores fast and large).
    const QByteArray png = encoded(c.picture, "PNG", 72, -1);
    const QString file = write(std::string(c.name) + ".png", png);
    ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
    // At 72 dpi around the click: the picture covers the points (156, 192) to (456, 392)
    // counted from the top.
    ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    const std::string saved = std::string(c.name) + ".pdf";
    const std::vector<Placed> images = savedImages(saved);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].softMask, c.softMask);

    const std::string objects = storedObjects(dir.File(saved));
    EXPECT_EQ(objects.find("/Predictor 15") != std::string::npos, c.predictor);
    const std::vector<QStringList> listed = listedImages(dir.File(saved));
    ASSERT_EQ(listed.size(), c.softMask ? 2u : 1u);
    EXPECT_EQ(listed[0][5], QString::fromLatin1(c.color));
    // Never more room than the picture's pixels (and alpha) compressed as they are, with
    // the image dictionary, the soft mask's and the page's reference to them: some 600 bytes.
    const QImage rgb = c.picture.convertToFormat(QImage::Format_RGB888);
    const QImage argb = c.picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels, alpha;
    for (int y = 0; y < rgb.height(); ++y) {
      pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
      for (int x = 0; x < argb.width(); ++x)
        alpha.append(char(qAlpha(argb.pixel(x, y))));
    }
    const qint64 growth = QFileInfo(QString::fromStdString(dir.File(saved))).size() -
                          QFileInfo(QString::fromStdString(dir.File(before))).size();
    constexpr int kOverhead = 600;
    EXPECT_LT(growth,
              qCompress(pixels).size() + (c.softMask ? qCompress(alpha).size() : 0) + kOverhead)
        << "the PNG is " << png.size() << " bytes";
    if (c.predictor) {
      EXPECT_LT(growth, png.size() + kOverhead) << "the PNG is " << png.size() << " bytes";
    }

    // The stored pixels as poppler decodes them are the file's, the soft mask its alpha.
    const std::string stem = dir.File(std::string(c.name) + "-stored");
    int code = -1;
    testpdf::RunCapture({"pdfimages", "-png", dir.File(saved), stem}, &code);
    ASSERT_EQ(code, 0);
    const QImage stored = QImage(QString::fromStdString(stem + "-000.png"));
    ASSERT_EQ(stored.size(), argb.size());
    int wrong = 0;
    for (int y = 0; y < argb.height(); ++y)
      for (int x = 0; x < argb.width(); ++x)
        wrong += qAlpha(argb.pixel(x, y)) > 0 &&
                 (stored.pixel(x, y) & 0xFFFFFF) != (argb.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0) << "pixels stored otherwise than the file has them";
    if (c.softMask) {
      const QImage mask = QImage(QString::fromStdString(stem + "-001.png"));
      ASSERT_EQ(mask.size(), argb.size());
      int wrongAlpha = 0;
      for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
          wrongAlpha += qGray(mask.pixel(x, y)) != qAlpha(argb.pixel(x, y));
      EXPECT_EQ(wrongAlpha, 0);
    }
    // The page drawn shows the picture over white.
    const QImage page = rendered(dir.File(saved), dir.File(c.name));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(differingPixels(page, QRect(156, 192, 300, 200), c.picture, 3), 0);

    view->setActiveTool(ZuPDFToolId::HandEditor);
    ASSERT_TRUE(chooseFromMenu(QPointF(306, 500), QStringLiteral("remove")));
  }
}

// A JPEG placed stands as a reader shows the file: a photograph turned by its EXIF tag is
// stored turned (as a JPEG again, its size the turned one), a CMYK file with Adobe's marker as
// its own data in its colours.
TEST_F(ImageToolWiring, APlacedJpegStandsAsTheFileShowsIt) {
  const QColor yellow(255, 255, 0), blue(0, 0, 255), red(255, 0, 0);
  const struct {
    const char* name;
    QByteArray jpeg;
    bool ownData;
    const char* color;
    QSize pixels;
    // Two points (from the page's top, at 72 dpi) and the colours drawn there.
    QPoint first, second;
    QColor firstColour, secondColour;
  } cases[] = {
      {"turned.jpg",
       imagefixtures::withExifOrientation(
           encoded(imagefixtures::halves(360, 240, red, blue), "JPEG", 72, 95), 6),
       false, "rgb", QSize(240, 360), QPoint(306, 200), QPoint(306, 400), red, blue},
      {"cmyk.jpg", imagefixtures::cmykJpeg(360, 240, yellow, blue), true, "cmyk", QSize(360, 240),
       QPoint(216, 292), QPoint(396, 292), yellow, blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = write(c.name, c.jpeg);
    ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
    ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    const std::string saved = std::string(c.name) + ".pdf";
    const std::vector<Placed> images = savedImages(saved);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].pixels, c.pixels);
    EXPECT_NEAR(images[0].size.width(), c.pixels.width(), 0.01);
    const std::vector<QStringList> listed = listedImages(dir.File(saved));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0][8], QStringLiteral("jpeg")) << listed[0].join(' ').toStdString();
    EXPECT_EQ(listed[0][5], QString::fromLatin1(c.color));
    EXPECT_EQ(
        storedObjects(dir.File(saved)).find(c.jpeg.mid(0, 2000).toStdString()) != std::string::npos,
        c.ownData);
    const QImage page = rendered(dir.File(saved), dir.File(c.name));
    ASSERT_FALSE(page.isNull());
    for (const auto& [point, expected] :
         {std::make_pair(c.first, c.firstColour), std::make_pair(c.second, c.secondColour)}) {
      const QColor drawn = page.pixelColor(point);
      EXPECT_TRUE((drawn.red() > 128) == (expected.red() > 128) &&
                  (drawn.green() > 128) == (expected.green() > 128) &&
                  (drawn.blue() > 128) == (expected.blue() > 128))
          << drawn.name().toStdString() << " at " << point.x() << "," << point.y();
    }
    view->setActiveTool(ZuPDFToolId::HandEditor);
    ASSERT_TRUE(chooseFromMenu(QPointF(306, 500), QStringLiteral("remove")));
  }
}

// An image replaced from a PNG file keeps the file's compressed data with the PNG predictor:
// the saved file holds about the PNG, and the stored pixels are the file's.
TEST_F(ImageToolWiring, AReplacedPngKeepsItsOwnCompression) {
  QImage smooth(360, 240, QImage::Format_RGB32);
  for (int y = 0; y < smooth.height(); ++y)
    for (int x = 0; x < smooth.width(); ++x)
      smooth.setPixel(x, y, qRgb((x * 255) / 359, (y * 255) / 239, ((x + y) * 255) / 599));
  const QString placed = write("placed.png", encoded(picture(), "PNG", 72));
  ZuPDFImageTool::setFileChooser([placed](QWidget*) { return placed; });
  ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
  ASSERT_EQ(savedImages("before.pdf").size(), 1u);

  const QByteArray png = encoded(smooth, "PNG", 72, -1);
  const QString file = write("smooth.png", png);
  ZuPDFImageInteractable::setFileChooser([file](QWidget*) { return file; });
  ASSERT_TRUE(chooseFromMenu(QPointF(306, 500), QStringLiteral("replaceFromFile")));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
  const std::vector<Placed> images = savedImages("replaced.pdf");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].pixels, QSize(360, 240));
  EXPECT_NE(storedObjects(dir.File("replaced.pdf")).find("/Predictor 15"), std::string::npos);
  // The picture replaced leaves the file: it grows by less than the PNG and some 600 bytes.
  const qint64 growth = QFileInfo(QString::fromStdString(dir.File("replaced.pdf"))).size() -
                        QFileInfo(QString::fromStdString(dir.File("before.pdf"))).size();
  EXPECT_LT(growth, png.size() + 600) << "the PNG is " << png.size() << " bytes";
  int code = -1;
  const std::string stem = dir.File("stored");
  testpdf::RunCapture({"pdfimages", "-png", dir.File("replaced.pdf"), stem}, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(QImage(QString::fromStdString(stem + "-000.png")).convertToFormat(QImage::Format_RGB32),
            smooth);
}

namespace {

// The area of |p_image| (within |p_within|) whose pixels are near one of |p_colours|; empty
// when fewer than a hundred are.
QRect colourArea(const QImage& p_image, const QRect& p_within, const QVector<QColor>& p_colours) {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
  const QRect area = p_within & p_image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = p_image.pixel(x, y);
      for (const QColor& colour : p_colours)
        if (qAbs(qRed(pixel) - colour.red()) <= 24 && qAbs(qGreen(pixel) - colour.green()) <= 24 &&
            qAbs(qBlue(pixel) - colour.blue()) <= 24) {
          left = qMin(left, x), right = qMax(right, x), top = qMin(top, y),
          bottom = qMax(bottom, y);
          ++count;
          break;
        }
    }
  return count < 100 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool near(const QRectF& p_a, const QRectF& p_b, double p_points) {
  if (p_a.isEmpty() || p_b.isEmpty())
    return p_a.isEmpty() == p_b.isEmpty();
  return qAbs(p_a.left() - p_b.left()) <= p_points && qAbs(p_a.top() - p_b.top()) <= p_points &&
         qAbs(p_a.right() - p_b.right()) <= p_points &&
         qAbs(p_a.bottom() - p_b.bottom()) <= p_points;
}

std::string describe(const QRectF& p_rect) {
  if (p_rect.isEmpty())
    return "nowhere";
  return QStringLiteral("(%1, %2)-(%3, %4)")
      .arg(p_rect.left(), 0, 'f', 1)
      .arg(p_rect.top(), 0, 'f', 1)
      .arg(p_rect.right(), 0, 'f', 1)
      .arg(p_rect.bottom(), 0, 'f', 1)
      .toStdString();
}

}  // namespace

// The steps of a user on the page view, and what the view and the saved file show of a
// picture in the colour (200, 30, 30).
class ImageStepsWiring : public ImageToolWiring {
 protected:
  struct Step {
    const char* name;
    std::function<void()> act;
    QRectF where;     // in page points; empty: no picture
    int images = -1;  // the images pdfimages lists; -1: one with a picture, else none
  };

  void key(int p_key, Qt::KeyboardModifiers p_modifiers) {
    window->activateWindow();
    single->setFocus();
    QTest::keyClick(single, Qt::Key(p_key), p_modifiers);
    QTest::qWait(60);
  }
  void drag(const QPointF& p_from, const QPointF& p_to) {
    const QPoint from = at(p_from), to = at(p_to);
    QTest::mouseMove(single, from);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4 && from != to; ++step)
      send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QTest::qWait(60);
  }
  void click(const QPointF& p_pdf) { drag(p_pdf, p_pdf); }

  // The picture on the view, in page points: its own colour, or tinted by the selection.
  QRectF shown() const {
    const QImage grabbed = single->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area =
        colourArea(grabbed, grabbed.rect(), {QColor(200, 30, 30), QColor(143, 55, 115)});
    if (area.isEmpty())
      return QRectF();
    int page = 0;
    const QPointF a = single->mapPoint(QPointF(area.topLeft()), S::Widget, S::PdfPage, &page);
    const QPointF b =
        single->mapPoint(QPointF(area.bottomRight() + QPoint(1, 1)), S::Widget, S::PdfPage, &page);
    return QRectF(a, b).normalized();
  }

  // The picture on the saved page drawn at 72 dpi, in page points.
  QRectF saved() {
    const QImage page = rendered(path, dir.File("saved" + std::to_string(++m_saves)))
                            .convertToFormat(QImage::Format_RGB32);
    const QRect area = colourArea(page, page.rect(), {QColor(200, 30, 30)});
    if (area.isEmpty())
      return QRectF();
    return QRectF(QPointF(area.left(), 792 - area.bottom() - 1),
                  QPointF(area.right() + 1, 792 - area.top()));
  }

  // The steps the tests share: Ctrl+Z and Ctrl+Y, after which the picture is at |p_where|.
  Step undoStep(const char* p_name, const QRectF& p_where, int p_images = -1) {
    return {p_name, [this] { key(Qt::Key_Z, Qt::ControlModifier); }, p_where, p_images};
  }
  Step redoStep(const char* p_name, const QRectF& p_where, int p_images = -1) {
    return {p_name, [this] { key(Qt::Key_Y, Qt::ControlModifier); }, p_where, p_images};
  }
  // The picture at |p_from| chosen by a click and dragged by its middle to |p_to|.
  Step moveStep(const char* p_name, const QRectF& p_from, const QRectF& p_to) {
    return {p_name,
            [this, p_from, p_to] {
              click(p_from.center());
              drag(p_from.center(), p_to.center());
            },
            p_to};
  }
  // The picture at |p_from| chosen by a click and its lower right grip dragged to the lower
  // right corner of |p_to|, the upper left staying.
  Step sizeStep(const char* p_name, const QRectF& p_from, const QRectF& p_to) {
    return {p_name,
            [this, p_from, p_to] {
              click(p_from.center());
              drag(QPointF(p_from.right(), p_from.top()), QPointF(p_to.right(), p_to.top()));
            },
            p_to};
  }
  // The picture at |p_at| chosen by a click and deleted with the key.
  Step deleteStep(const char* p_name, const QRectF& p_at) {
    return {p_name,
            [this, p_at] {
              click(p_at.center());
              key(Qt::Key_Delete, Qt::NoModifier);
            },
            QRectF()};
  }

  // A red picture of 120 x 80 points is what the image tool's file choice gives.
  void chooseRedPicture() {
    QImage red(120, 80, QImage::Format_RGB32);
    red.fill(QColor(200, 30, 30));
    const QString file = write("red.png", encoded(red, "PNG", 72));
    ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
  }

  // |p_pdf| written to |p_name| and handed to the program; once the view shows the picture at
  // |p_where| the form editing tool is chosen.
  void openShowing(const std::string& p_name, const std::string& p_pdf, const QRectF& p_where) {
    path = dir.File(p_name);
    testpdf::WriteFile(path, p_pdf);
    ASSERT_NO_FATAL_FAILURE(handOverPath());
    document = view->pdfDocument();
    ASSERT_TRUE(document);
    for (int i = 0; i < 100 && !near(shown(), p_where, 3); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(near(shown(), p_where, 3)) << describe(shown());
    view->setActiveTool(ZuPDFToolId::HandEditor);
  }

  // Each step, then what the view shows, the change mark, Ctrl+S and the saved page.
  void run(const std::vector<Step>& p_steps) {
    for (const Step& s : p_steps) {
      SCOPED_TRACE(s.name);
      ASSERT_NO_FATAL_FAILURE(s.act());
      // The view draws the page again in the background.
      QRectF onView = shown();
      for (int i = 0; i < 100 && !near(onView, s.where, 3); ++i) {
        QTest::qWait(20);
        onView = shown();
      }
      EXPECT_TRUE(near(onView, s.where, 3))
          << "the view shows the picture " << describe(onView) << ", not " << describe(s.where);
      EXPECT_TRUE(document->isModified());
      EXPECT_TRUE(window->windowTitle().contains('*') || mainWidget->windowTitle().contains('*'))
          << window->windowTitle().toStdString();
      key(Qt::Key_S, Qt::ControlModifier);
      for (int i = 0; i < 100 && document->isModified(); ++i)
        QTest::qWait(20);
      EXPECT_FALSE(document->isModified()) << "the save clears the mark";
      const QRectF inFile = saved();
      EXPECT_TRUE(near(inFile, onView, 3)) << "the saved page has the picture " << describe(inFile)
                                           << ", the view " << describe(onView);
      EXPECT_EQ(int(listedImages(path).size()), s.images >= 0       ? s.images
                                                : s.where.isEmpty() ? 0
                                                                    : 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
  }

 private:
  int m_saves = 0;
};

// A picture placed, moved by a drag, sized by its lower right grip and deleted, each step
// undone with Ctrl+Z and done again with Ctrl+Y, and after every step Ctrl+S: the page view
// shows the picture where the step puts it, the document is marked changed before the save
// (also when an undo goes back past a save) and not after, and the saved page, drawn by
// poppler, has the picture where the view showed it (none after the delete).
TEST_F(ImageStepsWiring, EveryStepUndoneAndRedoneIsSavedWhereTheViewShowsThePicture) {
  chooseRedPicture();
  // Around the click at (200, 600): 120 x 80 points; moved by (150, -200); its lower right
  // corner then dragged by (60, -40), the upper left staying.
  const QRectF placed(140, 560, 120, 80), moved(290, 360, 120, 80), sized(290, 320, 180, 120);
  ASSERT_NO_FATAL_FAILURE(run({
      {"placed", [&] { ASSERT_NO_FATAL_FAILURE(place(QPointF(200, 600), QPointF(200, 600))); },
       placed},
      // The save took the selection off the picture: a click selects it again.
      moveStep("moved", placed, moved),
      undoStep("move undone", placed),
      redoStep("move redone", moved),
      sizeStep("sized", moved, sized),
      undoStep("size undone", moved),
      redoStep("size redone", sized),
      deleteStep("deleted", sized),
      undoStep("delete undone", sized),
      redoStep("delete redone", QRectF()),
      {"delete and size undone",
       [&] {
         key(Qt::Key_Z, Qt::ControlModifier);
         key(Qt::Key_Z, Qt::ControlModifier);
       },
       moved},
      // Back to before the picture, where no image may be left in the file, and forward again.
      {"move and placement undone",
       [&] {
         key(Qt::Key_Z, Qt::ControlModifier);
         key(Qt::Key_Z, Qt::ControlModifier);
       },
       QRectF()},
      redoStep("placement redone", placed),
      {"move, size and delete redone",
       [&] {
         for (int i = 0; i < 3; ++i)
           key(Qt::Key_Y, Qt::ControlModifier);
       },
       QRectF()},
      undoStep("delete undone last", sized),
  }));
}

// A picture the file brings, drawn by the page itself or inside a form XObject the page draws:
// selected by a click, moved, sized, deleted, each step undone and done again with the keys
// and saved with Ctrl+S: the saved page has the picture where the view shows it.
TEST_F(ImageStepsWiring, APictureOfTheFileIsSavedWhereTheViewShowsItAfterEachStep) {
  // Two by two pixels of the colour, drawn 120 x 80 points large with its lower left corner
  // at (140, 560) on the page.
  const std::string pixels = std::string("\xC8\x1E\x1E", 3) + std::string("\xC8\x1E\x1E", 3) +
                             std::string("\xC8\x1E\x1E", 3) + std::string("\xC8\x1E\x1E", 3);
  const std::string image =
      "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8";
  // The page draws the image (object 5) itself or through the form XObject 6.
  const struct {
    const char* name;
    const char* xobjects;  // the page's XObjects
    const char* contents;  // the page's contents
    const char* form;      // the form XObject's contents; null: none
  } cases[] = {
      {"on the page", "/Im1 5 0 R", "q 120 0 0 80 140 560 cm /Im1 Do Q\n", nullptr},
      {"inside a form", "/Fm1 6 0 R", "q 1 0 0 1 100 50 cm /Fm1 Do Q\n",
       "q 120 0 0 80 40 510 cm /Im1 Do Q\n"},
  };
  const auto file = [&](const auto& p_case) {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                            "/Resources << /XObject << ") +
                    p_case.xobjects + " >> >> >>");
    b.Stream(4, "", p_case.contents);
    b.Stream(5, image, pixels);
    if (p_case.form)
      b.Stream(6,
               "/Type /XObject /Subtype /Form /BBox [0 0 612 792] "
               "/Resources << /XObject << /Im1 5 0 R >> >>",
               p_case.form);
    return b.Build();
  };
  // Moved by (150, -200); its lower right corner then dragged by (60, -40).
  const QRectF drawn(140, 560, 120, 80), moved(290, 360, 120, 80), sized(290, 320, 180, 120);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(openShowing("own" + std::to_string(++n) + ".pdf", file(c), drawn));
    ASSERT_NO_FATAL_FAILURE(run({
        moveStep("moved", drawn, moved),
        undoStep("move undone", drawn),
        redoStep("move redone", moved),
        sizeStep("sized", moved, sized),
        undoStep("size undone", moved),
        deleteStep("deleted", moved),
        undoStep("delete undone", moved),
        undoStep("move undone at last", drawn),
    }));
  }
}

// A placed picture turned a quarter by its turning grip, the turn undone and done again, the
// picture deleted and given back, after each step Ctrl+S: the saved page has it where the view
// shows it, standing 80 x 120 points about the same centre when turned.
TEST_F(ImageStepsWiring, ATurnUndoneAndRedoneIsSavedWhereTheViewShowsThePicture) {
  chooseRedPicture();
  const QRectF placed(140, 560, 120, 80), turned(160, 540, 80, 120);
  // Where the selected picture's turning grip is.
  const auto turningGrip = [&]() {
    auto* manager = static_cast<ZuPDFInteractionManager*>(view->interactionManager());
    auto* image = qobject_cast<ZuPDFImageInteractable*>(manager->selectedInteractables().value(0));
    EXPECT_TRUE(image);
    if (!image)
      return QPointF();
    image->reloadHandles();
    return image->grips()[8].position;
  };
  ASSERT_NO_FATAL_FAILURE(run({
      {"placed", [&] { ASSERT_NO_FATAL_FAILURE(place(QPointF(200, 600), QPointF(200, 600))); },
       placed},
      {"turned",
       [&] {
         click(placed.center());
         drag(turningGrip(), placed.center() + QPointF(120, 0));
       },
       turned},
      undoStep("turn undone", placed),
      redoStep("turn redone", turned),
      deleteStep("deleted", turned),
      undoStep("delete undone", turned),
      undoStep("turn undone again", placed),
  }));
}

// A picture the page draws twice from one image: Delete on one asks whether every occurrence
// goes; No takes that one, Yes both (and the image). Undone, done again and undone, each step
// saved with Ctrl+S: the saved page has what the view shows.
TEST_F(ImageStepsWiring, ADeleteOfASharedPictureIsSavedAsTheViewShowsIt) {
  std::string red;
  for (int i = 0; i < 4; ++i)
    red += std::string("\xC8\x1E\x1E", 3);
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           "/Resources << /XObject << /Im1 5 0 R >> >> >>");
  b.Stream(4, "", "q 120 0 0 80 140 560 cm /Im1 Do Q q 120 0 0 80 340 160 cm /Im1 Do Q\n");
  b.Stream(5,
           "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
           "/BitsPerComponent 8",
           red);
  const QRectF both(140, 160, 320, 480), second(340, 160, 120, 80);
  for (const int answer : {int(ZuMessageBox::No), int(ZuMessageBox::Yes)}) {
    const bool all = answer == ZuMessageBox::Yes;
    SCOPED_TRACE(all ? "every occurrence" : "the one clicked");
    ASSERT_NO_FATAL_FAILURE(
        openShowing(all ? "shared-all.pdf" : "shared-one.pdf", b.Build(), both));
    const QRectF left = all ? QRectF() : second;
    const int leftImages = all ? 0 : 1;
    ASSERT_NO_FATAL_FAILURE(run({
        {"deleted",
         [&] {
           click(QPointF(200, 600));
           int asked = 0;
           boxtest::answerNextMessageBox(answer, nullptr, &asked);
           key(Qt::Key_Delete, Qt::NoModifier);
           EXPECT_EQ(asked, 1);
         },
         left, leftImages},
        undoStep("delete undone", both, 2),
        redoStep("delete redone", left, leftImages),
        undoStep("delete undone again", both, 2),
    }));
  }
}

// A large picture placed and Ctrl+Z pressed while the pages panel's thumbnail of the page with
// the picture is made and not yet taken: the thumbnail comes to show the page without the
// picture, as the view and the file do, not the picture its render saw.
// The thumbnail's picture reaches the panel only through the GUI thread's events: once the
// panel has asked for it, the test lets no event through until it is made, so that Ctrl+Z
// comes between the render and its delivery on any machine, and checks that it did.
TEST_F(ImageStepsWiring, AThumbnailDrawnWhileThePictureIsUndoneShowsThePageWithoutIt) {
  // Noise of 3000 x 2000 pixels at 720 dpi: 300 x 200 points.
  QImage noise(3000, 2000, QImage::Format_RGB32);
  quint32 state = 7;
  for (int y = 0; y < noise.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
    for (int x = 0; x < noise.width(); ++x) {
      state = state * 1103515245u + 12345u;
      line[x] = qRgb(int(state >> 24), int((state >> 16) & 0xFF), int((state >> 8) & 0xFF));
    }
  }
  const QString file = write("noise.png", encoded(noise, "PNG", 720));
  ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
  auto* panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
  ASSERT_TRUE(panel && panel->isVisible()) << "the pages panel open at start";
  ZuPDFPagesView* pages = panel->pagesView();
  const auto cell = [&]() -> ZuPDFPageThumbnailGraphicItem* {
    ZuPDFPagesScene* scene = pages->pagesScene();
    return scene && !scene->pageItems().isEmpty() ? scene->pageItems().first()->thumbnail()
                                                  : nullptr;
  };
  const auto thumbnail = [&]() {
    return cell() ? cell()->image().convertToFormat(QImage::Format_RGB32) : QImage();
  };
  const auto settled = [&]() {
    for (int i = 0; i < 500 && (pages->isRendering() || thumbnail().isNull()); ++i)
      QTest::qWait(10);
    return thumbnail();
  };
  const QImage before = settled();
  ASSERT_FALSE(before.isNull());
  const auto differing = [&](const QImage& p_image) {
    if (p_image.size() != before.size())
      return -1;
    int n = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        n += qAbs(qGray(p_image.pixel(x, y)) - qGray(before.pixel(x, y))) > 40 ? 1 : 0;
    return n;
  };
  // The thumbnail job of the page the panel's renderer has in hand (made or not); of page -1
  // when there is none.
  const auto pageJob = [&]() {
    ZuPDFAsyncPageRenderer* renderer = pages->pageRenderer();
    if (renderer)
      for (const ZuPDFAsyncPageRenderer::RenderJob& job : renderer->jobs())
        if (job.pageNr == 0)
          return job;
    return ZuPDFAsyncPageRenderer::RenderJob();
  };
  // Lets events through until the panel has asked for the thumbnail of the page with the
  // picture, then none until the renderer has made it. True with the thumbnail made, showing
  // the picture and not yet taken; false when the panel took its picture before the test saw
  // it asked for (the thumbnail shows the picture already).
  std::string why;
  const auto heldBack = [&]() {
    QElapsedTimer waited;
    waited.start();
    qint64 id = 0;
    while (!id && waited.elapsed() < 60000) {
      const ZuPDFAsyncPageRenderer::RenderJob job = pageJob();
      if (job.pageNr == 0) {
        id = job.id;
        break;
      }
      const QImage shown = thumbnail();
      if (!pages->isRendering() && !shown.isNull() && differing(shown) != 0) {
        why = "the thumbnail's picture was taken before the test saw it asked for";
        return false;
      }
      QCoreApplication::processEvents();
    }
    if (!id) {
      why = "the panel asked for no thumbnail within a minute";
      return false;
    }
    ZuPDFAsyncPageRenderer::RenderJob job = pageJob();
    while (job.id == id && !job.finished && waited.elapsed() < 180000) {
      QThread::msleep(2);
      job = pageJob();
    }
    if (job.id != id || !job.finished) {
      why = "the thumbnail's picture was not made within three minutes";
      return false;
    }
    if (!job.valid || differing(job.image.convertToFormat(QImage::Format_RGB32)) <= 0) {
      why = "the thumbnail was made without the picture";
      return false;
    }
    return true;
  };
  ASSERT_NO_FATAL_FAILURE(place(QPointF(306, 500), QPointF(306, 500)));
  // A thumbnail taken too early is made again: Ctrl+Z, and Ctrl+Y brings the picture back.
  bool made = heldBack();
  for (int again = 0; !made && again < 4; ++again) {
    SCOPED_TRACE(why);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(differing(settled()), 0) << "the thumbnail after Ctrl+Z";
    window->activateWindow();
    single->setFocus();
    QTest::keyClick(single, Qt::Key_Y, Qt::ControlModifier);
    made = heldBack();
  }
  ASSERT_TRUE(made) << "cannot judge: " << why;
  // Ctrl+Z, the made thumbnail still on its way: the undo shows the page afresh before the
  // panel can take it.
  ASSERT_TRUE(cell());
  const int generation = cell()->pageGeneration();
  const qint64 madeJob = pageJob().id;
  window->activateWindow();
  single->setFocus();
  QTest::keyClick(single, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(cell() && cell()->pageGeneration() != generation && pageJob().id == madeJob)
      << "cannot judge: Ctrl+Z did not show the page afresh while its thumbnail was on its way";
  QTest::qWait(60);
  const QImage after = settled();
  EXPECT_EQ(differing(after), 0) << "pixels of the thumbnail unlike the page without the picture";
  EXPECT_TRUE(shown().isEmpty()) << "the view shows the picture " << describe(shown());
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
}
