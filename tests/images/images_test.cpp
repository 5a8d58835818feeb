// New documents from images and scans, through the main window as the program wires it:
// commands 10 and 11 open the dialog, images and scans are added, Create opens the document.

#include "tests/images/images_fixture.h"

using namespace imagestest;
namespace fx = imagefixtures;

// Five kinds of image file become five pages of their own size; the damaged and the oversized
// file are named in one message and left out. The document is new, untitled and modified.
TEST_F(ImagesTest, ImageFilesBecomePagesOfTheirOwnSize) {
  const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 160, 0), yellow(255, 255, 0);
  // A PNG with alpha: the left half opaque green, the right half fully transparent.
  QImage alpha = fx::halves(60, 40, green, QColor(0, 0, 0, 0), QImage::Format_ARGB32);
  ASSERT_TRUE(alpha.save(file("alpha.png")));
  ASSERT_TRUE(fx::writeFile(file("deep.tif"), fx::tiff16(50, 30, red, blue)));
  ASSERT_TRUE(fx::writeFile(file("cmyk.jpg"), fx::cmykJpeg(64, 32, yellow, blue)));
  QImage wide = fx::halves(80, 40, red, blue);
  wide.setDotsPerMeterX(5906);   // 150 dpi across
  wide.setDotsPerMeterY(11811);  // 300 dpi down: sized as 225 dpi both ways
  ASSERT_TRUE(wide.save(file("plain.jpg"), "jpg", 95));
  QFile plain(file("plain.jpg"));
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  ASSERT_TRUE(fx::writeFile(file("turned.jpg"), fx::withExifOrientation(plain.readAll(), 6)));
  ASSERT_TRUE(fx::halves(30, 20, blue, red).save(file("small.bmp")));
  QFile::copy(file("alpha.png"), file("cut.png"));
  QFile cut(file("cut.png"));
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(fx::writeFile(file("huge.png"), fx::pngHeaderOnly(40000, 40000)));
  files = QStringList{file("alpha.png"),  file("deep.tif"), file("cut.png"),  file("cmyk.jpg"),
                      file("turned.jpg"), file("huge.png"), file("small.bmp")};

  DialogDriver driver({addFiles(), pressCreate()});
  EXPECT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles),
            0);
  ASSERT_EQ(driver.messages.size(), 1);
  EXPECT_TRUE(driver.messages[0].contains("cut.png")) << driver.messages[0].toStdString();
  EXPECT_TRUE(driver.messages[0].contains("huge.png")) << driver.messages[0].toStdString();
  EXPECT_FALSE(driver.messages[0].contains("alpha.png"));

  ZuPDFDocument* document = activeDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->isModified());
  EXPECT_TRUE(document->filePath().isEmpty());
  EXPECT_EQ(document->title(), QStringLiteral("Unnamed"));
  ASSERT_EQ(document->pageCount(), 5);

  struct Expected {
    QString path;
    QColor left;   // for a turned image: the upper half
    QColor right;  // for a turned image: the lower half
    bool turned;
  };
  // The EXIF orientation is applied: the turned photograph (80 x 40 stored, tag 6, a quarter
  // turn clockwise) stands 40 x 80 with its left half on top.
  const QList<Expected> pages{{file("alpha.png"), green, Qt::white, false},
                              {file("deep.tif"), red, blue, false},
                              {file("cmyk.jpg"), yellow, blue, false},
                              {file("turned.jpg"), red, blue, true},
                              {file("small.bmp"), blue, red, false}};
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(pages[i].path.toStdString());
    QSizeF size = pointsOf(pages[i].path);
    if (pages[i].turned)
      size.transpose();
    QSharedPointer<ZuPDFPage> page = document->page(i, true);
    EXPECT_NEAR(page->width(), size.width(), 0.01);
    EXPECT_NEAR(page->height(), size.height(), 0.01);
    FPDF_PAGEOBJECT object = imageObject(document, i);
    ASSERT_NE(object, nullptr);
    const FS_MATRIX m = matrixOf(object);
    EXPECT_NEAR(m.a, size.width(), 0.01);
    EXPECT_NEAR(m.d, size.height(), 0.01);
    EXPECT_NEAR(m.e, 0, 0.01);
    EXPECT_NEAR(m.f, 0, 0.01);
    const QPointF first = pages[i].turned ? QPointF(0.5, 0.25) : QPointF(0.25, 0.5);
    const QPointF second = pages[i].turned ? QPointF(0.5, 0.75) : QPointF(0.75, 0.5);
    const QColor left = pixelAt(document, i, size.width() * first.x(), size.height() * first.y());
    const QColor right =
        pixelAt(document, i, size.width() * second.x(), size.height() * second.y());
    EXPECT_TRUE(near(left, pages[i].left)) << left.name().toStdString();
    EXPECT_TRUE(near(right, pages[i].right)) << right.name().toStdString();
  }
  // 80 x 40 pixels at 225 dpi on average.
  EXPECT_NEAR(pointsOf(file("turned.jpg")).width(), 80 * 72 / 225.0, 0.05);
}

// A JPEG passed through keeps its bytes and is turned by its placement as its EXIF tag says,
// for each of the eight orientations; an indexed (palette) image is stored indexed.
TEST_F(ImagesTest, PassedThroughJpegsStandAsTheirOrientationSaysAndPalettesStayIndexed) {
  // Stored 64 x 32: red left, blue right. Where the red half lands for each tag, and whether
  // the page is turned upright (tags 5 to 8).
  struct Case {
    int tag;
    QPointF red;  // in the page's unit square, y down
    QPointF blue;
  };
  const Case cases[] = {{1, {0.25, 0.5}, {0.75, 0.5}}, {2, {0.75, 0.5}, {0.25, 0.5}},
                        {3, {0.75, 0.5}, {0.25, 0.5}}, {4, {0.25, 0.5}, {0.75, 0.5}},
                        {5, {0.5, 0.25}, {0.5, 0.75}}, {6, {0.5, 0.25}, {0.5, 0.75}},
                        {7, {0.5, 0.75}, {0.5, 0.25}}, {8, {0.5, 0.75}, {0.5, 0.25}}};
  ASSERT_TRUE(fx::halves(64, 32, Qt::red, Qt::blue).save(file("plain.jpg"), "jpg", 95));
  QFile plain(file("plain.jpg"));
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  const QByteArray bytes = plain.readAll();
  files.clear();
  QList<QByteArray> written;
  for (const Case& c : cases) {
    const QString path = file(QStringLiteral("tag%1.jpg").arg(c.tag));
    written << fx::withExifOrientation(bytes, c.tag);
    ASSERT_TRUE(fx::writeFile(path, written.last()));
    files << path;
  }
  // A palette picture of four colours.
  QImage palette(40, 20, QImage::Format_Indexed8);
  palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 200, 0), qRgb(250, 250, 0)});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      palette.setPixel(x, y, x < 20 ? 2 : 3);
  ASSERT_TRUE(palette.save(file("palette.png")));
  ASSERT_EQ(QImage(file("palette.png")).format(), QImage::Format_Indexed8);
  files << file("palette.png");
  DialogDriver driver({addFiles(), compressAsJpeg(), pressCreate()});
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles);
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(QLatin1Char('|')).toStdString();
  ZuPDFDocument* document = activeDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pageCount(), 9);
  for (int i = 0; i < 8; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.tag);
    QSharedPointer<ZuPDFPage> page = document->page(i, true);
    const bool upright = c.tag >= 5;
    const QSizeF size(page->width(), page->height());
    EXPECT_EQ(size.width() < size.height(), upright);
    FPDF_PAGEOBJECT object = imageObject(document, i);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(filterOf(object), QStringLiteral("DCTDecode"));
    EXPECT_EQ(rawData(object), written[i]);
    const QColor red = pixelAt(document, i, size.width() * c.red.x(), size.height() * c.red.y());
    const QColor blue = pixelAt(document, i, size.width() * c.blue.x(), size.height() * c.blue.y());
    EXPECT_TRUE(near(red, Qt::red, 40)) << red.name().toStdString();
    EXPECT_TRUE(near(blue, Qt::blue, 40)) << blue.name().toStdString();
  }
  // The palette picture: an indexed colour space of 8-bit indices, its colours on the page.
  FPDF_PAGEOBJECT indexed = imageObject(document, 8);
  ASSERT_NE(indexed, nullptr);
  {
    const ZuEngineLock locker;
    FPDF_IMAGEOBJ_METADATA meta{};
    QSharedPointer<ZuPDFPage> page = document->page(8, true);
    ASSERT_TRUE(FPDFImageObj_GetImageMetadata(indexed, page->handle(), &meta));
    EXPECT_EQ(meta.colorspace, FPDF_COLORSPACE_INDEXED);
    EXPECT_EQ(meta.bits_per_pixel, 8u);
  }
  QSharedPointer<ZuPDFPage> last = document->page(8, true);
  EXPECT_TRUE(
      near(pixelAt(document, 8, last->width() * 0.25, last->height() / 2), QColor(0, 200, 0)));
  EXPECT_TRUE(
      near(pixelAt(document, 8, last->width() * 0.75, last->height() / 2), QColor(250, 250, 0)));
}

// With JPEG storage a JPEG file goes in as it is; an image with alpha stays a bitmap with
// its mask; one without alpha is stored as JPEG.
TEST_F(ImagesTest, JpegStoragePassesJpegFilesThrough) {
  ASSERT_TRUE(fx::halves(64, 48, Qt::red, Qt::blue).save(file("photo.jpg"), "jpg", 90));
  ASSERT_TRUE(fx::halves(40, 40, Qt::green, QColor(0, 0, 0, 0), QImage::Format_ARGB32)
                  .save(file("alpha.png")));
  ASSERT_TRUE(fx::halves(40, 40, Qt::green, Qt::blue).save(file("opaque.png")));
  files = QStringList{file("photo.jpg"), file("alpha.png"), file("opaque.png")};
  DialogDriver driver({addFiles(), compressAsJpeg(), pressCreate()});
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles);
  EXPECT_TRUE(driver.messages.isEmpty());
  ZuPDFDocument* document = activeDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pageCount(), 3);
  QFile photo(file("photo.jpg"));
  ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
  FPDF_PAGEOBJECT jpeg = imageObject(document, 0);
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(filterOf(jpeg), QStringLiteral("DCTDecode"));
  EXPECT_EQ(rawData(jpeg), photo.readAll());
  FPDF_PAGEOBJECT alpha = imageObject(document, 1);
  ASSERT_NE(alpha, nullptr);
  EXPECT_NE(filterOf(alpha), QStringLiteral("DCTDecode"));
  EXPECT_TRUE(near(pixelAt(document, 1, 30 * 0.75, 15), Qt::white));
  FPDF_PAGEOBJECT opaque = imageObject(document, 2);
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(filterOf(opaque), QStringLiteral("DCTDecode"));
  EXPECT_TRUE(near(pixelAt(document, 0, 12, 18), Qt::red, 30));
}

// Removing renumbers, an empty list keeps Create disabled, closing creates nothing.
TEST_F(ImagesTest, ListStateAndClosingWithoutCreate) {
  ASSERT_TRUE(fx::halves(10, 10, Qt::red, Qt::blue).save(file("a.png")));
  files = QStringList{file("a.png"), file("a.png"), file("a.png")};
  const int tabsBefore = mainWidget->findChildren<ZuPDFDocumentView*>().size();
  bool checked = false;
  DialogDriver driver({addFiles(), [&checked](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         QTreeWidget* tree = p_dialog->treeWidget;
                         EXPECT_EQ(tree->topLevelItemCount(), 3);
                         EXPECT_TRUE(p_dialog->createButton->isEnabled());
                         tree->topLevelItem(1)->setSelected(true);
                         p_dialog->removeButton->click();
                         EXPECT_EQ(tree->topLevelItem(0)->text(0), "1");
                         EXPECT_EQ(tree->topLevelItem(1)->text(0), "2");
                         tree->selectAll();
                         p_dialog->removeButton->click();
                         EXPECT_FALSE(p_dialog->createButton->isEnabled());
                         checked = true;
                         p_dialog->window()->close();
                         return true;
                       }});
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles);
  EXPECT_TRUE(checked);
  EXPECT_EQ(mainWidget->findChildren<ZuPDFDocumentView*>().size(), tabsBefore);
}

// The placement table: page size mode, margins, scale mode and alignment.
TEST(ImagesPlacement, PlacementFollowsTheOptions) {
  const QSizeF a4(595.275590551181, 841.8897637795275);
  struct Case {
    const char* name;
    bool fixed;
    QMarginsF margins;  // points
    int scale;          // 0 keep, 1 fit, 2 fit without upscaling, 3 stretch
    int hAlign;
    int vAlign;
    QSizeF image;
    QTransform expected;
  };
  const double wi = a4.width() - 30, hi = a4.height() - 60;
  const QList<Case> cases{
      {"individual, no margins", false, {}, 2, 1, 1, {600, 300}, {600, 0, 0, 300, 0, 0}},
      {"individual with margins",
       false,
       {10, 20, 30, 40},
       2,
       1,
       1,
       {600, 300},
       {600, 0, 0, 300, 10, 40}},
      {"fit without upscaling keeps a small image",
       true,
       {},
       2,
       1,
       1,
       {100, 50},
       {100, 0, 0, 50, (a4.width() - 100) / 2, (a4.height() - 50) / 2}},
      {"fit enlarges",
       true,
       {},
       1,
       1,
       1,
       {100, 50},
       {a4.width(), 0, 0, a4.width() / 2, 0, (a4.height() - a4.width() / 2) / 2}},
      {"fit shrinks a tall image to the height",
       true,
       {},
       2,
       0,
       2,
       {1000, 2000},
       {a4.height() / 2, 0, 0, a4.height(), 0, 0}},
      {"stretch ignores alignment",
       true,
       {10, 20, 20, 40},
       3,
       2,
       0,
       {100, 50},
       {wi, 0, 0, hi, 10, 40}},
      {"top aligned",
       true,
       {10, 20, 20, 40},
       0,
       0,
       0,
       {100, 50},
       {100, 0, 0, 50, 10, hi + 40 - 50}},
      {"keep, right and bottom",
       true,
       {10, 20, 20, 40},
       0,
       2,
       2,
       {100, 50},
       {100, 0, 0, 50, 10 + wi - 100, 40}},
  };
  ZuPDFImagesScansToPDFWidget widget(nullptr, nullptr, false);
  widget.pageMarginTopUnitComboBox->setCurrentIndex(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (c.fixed ? widget.pageSizeFixedRadioButton : widget.pageSizeIndividualRadioButton)
        ->setChecked(true);
    const bool margins = !c.margins.isNull();
    widget.pageMarginsGroupBox->setChecked(margins);
    widget.pageMarginLeftDoubleSpinBox->setValue(c.margins.left());
    widget.pageMarginTopDoubleSpinBox->setValue(c.margins.top());
    widget.pageMarginRightDoubleSpinBox->setValue(c.margins.right());
    widget.pageMarginBottomDoubleSpinBox->setValue(c.margins.bottom());
    QRadioButton* scale[4] = {widget.imageScaleKeepRadioButton, widget.imageScaleFitRadioButton,
                              widget.imageScaleFitNoUpRadioButton,
                              widget.imageScaleStretchRadioButton};
    scale[c.scale]->setChecked(true);
    widget.imageHAlignComboBox->setCurrentIndex(c.hAlign);
    widget.imageVAlignComboBox->setCurrentIndex(c.vAlign);
    const QTransform m = widget.placementTransform(c.image, a4);
    EXPECT_NEAR(m.m11(), c.expected.m11(), 0.001);
    EXPECT_NEAR(m.m22(), c.expected.m22(), 0.001);
    EXPECT_NEAR(m.dx(), c.expected.dx(), 0.001);
    EXPECT_NEAR(m.dy(), c.expected.dy(), 0.001);
    EXPECT_EQ(m.m12(), 0);
    EXPECT_EQ(m.m21(), 0);
  }
}

// Image size from the stored resolution: averaged, a stored 0 counting as 72 dpi.
TEST(ImagesPlacement, ImageSizeAveragesTheResolutions) {
  struct Case {
    int dpmX, dpmY;
    double expectedWidth;
  };
  const double dpm150 = 150 * 39.37007874015748, dpm300 = 300 * 39.37007874015748;
  const QList<Case> cases{{0, 0, 600},
                          {int(std::lround(dpm150)), int(std::lround(dpm300)), 600 * 72 / 225.0},
                          {0, int(std::lround(dpm300)), 600 * 72 / 186.0}};
  for (const Case& c : cases) {
    const QSizeF size =
        ZuPDFImagesScansToPDFWidget::imageSizeInPoints(QSize(600, 300), c.dpmX, c.dpmY);
    EXPECT_NEAR(size.width(), c.expectedWidth, 0.05) << c.dpmX << " " << c.dpmY;
    EXPECT_NEAR(size.height(), c.expectedWidth / 2, 0.05);
  }
}

// The six unit boxes move together and the values follow; changing back restores them.
TEST(ImagesPlacement, UnitsAreLinked) {
  ZuPDFImagesScansToPDFWidget widget(nullptr, nullptr, false);
  ASSERT_EQ(widget.widthUnitComboBox->currentIndex(), 1);
  EXPECT_NEAR(widget.widthDoubleSpinBox->value(), 21.0, 0.0001);
  widget.pageMarginLeftDoubleSpinBox->setValue(2.5);
  widget.heightUnitComboBox->setCurrentIndex(4);
  for (QComboBox* box : {widget.widthUnitComboBox, widget.heightUnitComboBox,
                         widget.pageMarginLeftUnitComboBox, widget.pageMarginTopUnitComboBox,
                         widget.pageMarginRightUnitComboBox, widget.pageMarginBottomUnitComboBox})
    EXPECT_EQ(box->currentIndex(), 4);
  EXPECT_NEAR(widget.widthDoubleSpinBox->value(), 595.2756, 0.0001);
  EXPECT_NEAR(widget.pageMarginLeftDoubleSpinBox->value(), 70.8661, 0.0001);
  widget.widthUnitComboBox->setCurrentIndex(1);
  EXPECT_NEAR(widget.widthDoubleSpinBox->value(), 21.0, 0.0001);
  EXPECT_NEAR(widget.pageMarginLeftDoubleSpinBox->value(), 2.5, 0.0001);
}
