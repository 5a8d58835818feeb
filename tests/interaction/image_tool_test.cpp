// The image tool through a real document view: placed by a click and by a drag, pasted as
// files and as image data, undone and redone, saved and rendered by other readers; a JPEG
// keeps its bytes, a damaged file is refused with a message naming it.

#include "fpdf_doc.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include "fpdf_edit.h"
#include "interaction/zupdfimageinteractable.h"
#include "interaction/zupdfimagetool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "tests/interaction/interaction_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

using interactiontest::Tab;

namespace {

// One image found on a page. The bounds are in PDF points with y up, kept in a QRectF whose own y
// runs down, so top() is the lower edge and bottom() the upper one.
struct ImageObject {
  FPDF_PAGEOBJECT object = nullptr;
  QRectF bounds;
};

// Loads the page anew on each call and holds the engine lock until it returns. The list is a
// snapshot, so the tests call this again after each edit, undo or redo. Images come in the order
// of the page's objects, which is why the tests can take last() as the newest one.
QList<ImageObject> imagesOn(FPDF_DOCUMENT p_document, int p_page) {
  QList<ImageObject> images;
  const ZuEngineLock lock;
  FPDF_PAGE page = FPDF_LoadPage(p_document, p_page);
  for (int i = 0; i < FPDFPage_CountObjects(page); ++i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
    // Only the page's own top-level objects are visited; a picture nested inside a form object
    // would not be counted.
    if (FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_IMAGE)
      continue;
    float l, b, r, t;
    FPDFPageObj_GetBounds(object, &l, &b, &r, &t);
    // A picture from 200 to 400 across and 350 to 450 up becomes QRectF(200, 350, 200, 100), the
    // same form as the expected rectangles in the tests.
    images.append({object, QRectF(QPointF(l, b), QPointF(r, t)).normalized()});
  }
  FPDF_ClosePage(page);
  return images;
}

// Gives each test a fresh document tab and temporary directory, and puts the tool's two dialogs
// under the test's control: the chooser answers with m_nextFile, the error presenter collects into
// m_errors.
class ImageToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_tab = std::make_unique<Tab>(2);
    // The lambda reads m_nextFile when the tool asks, not now, so a test may set the name at any
    // time before its click.
    ZuPDFImageTool::setFileChooser([this](QWidget*) { return m_nextFile; });
    ZuPDFImageTool::setErrorPresenter(
        [this](QWidget*, const QString& p_text) { m_errors.append(p_text); });
  }
  // The hooks are static and capture this fixture, which gtest destroys after each test; left in
  // place they would point to a dead object.
  void TearDown() override {
    ZuPDFImageTool::setFileChooser(nullptr);
    ZuPDFImageTool::setErrorPresenter(nullptr);
  }
  // A 200 x 100 picture with a dot pattern, written in |p_format|; |p_dpi| its resolution.
  QString writeImage(const QString& p_name, const char* p_format, int p_dpi = 72) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    // The dots sit on multiples of 10, so one lies at (100, 50), the middle of the picture. A test
    // that samples the background colour has to step aside from it.
    for (int x = 0; x < 200; x += 10)
      for (int y = 0; y < 100; y += 10)
        image.setPixelColor(x, y, Qt::yellow);
    // Metres to inches with rounding: 72 dpi is stored as 2835 dots per metre, which converts back
    // to 72.009 dpi. Used as is, that would make 200 pixels 199.975 pt wide, outside the 0.01 pt
    // the tests allow, so they also require the resolution to be brought back to 72.
    image.setDotsPerMeterX(qRound(p_dpi * 39.37007874015748));
    image.setDotsPerMeterY(qRound(p_dpi * 39.37007874015748));
    const QString path = m_dir.filePath(p_name);
    // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(image.save(path, p_format, 90));
    return path;
  }
  ZuPDFImageTool* tool() const {
    return qobject_cast<ZuPDFImageTool*>(m_tab->tools()->tool(ZuPDFToolId::Image));
  }

  // Declared before m_tab and so destroyed after it: the tab is gone before the directory and the
  // files in it are removed.
  QTemporaryDir m_dir;
  std::unique_ptr<Tab> m_tab;
  // The path the file chooser returns next; empty stands for a cancelled dialog.
  QString m_nextFile;
  // Texts the tool wanted to show, in order. Tests with several refusals clear it between cases.
  QStringList m_errors;
};

TEST_F(ImageToolTest, PlacedByClickAndByDragUndoneRedoneSavedAndReadByOtherReaders) {
  struct Case {
    const char* name;
    const char* format;
    bool drag;
    // Left and lower edge, then size. For the drag, the area spans 100 to 200 across and 600 to
    // 700 up; the scale is min(100/200, 100/100) = 0.5, giving 100 x 50, and the lower edge is 600
    // + (100 - 50) / 2 = 625.
    QRectF expected;  // PDF points
  };
  // Natural size 200 x 100 pt at 72 dpi, centred on the click at (300, 400); into the dragged
  // 100 x 100 area it shrinks to 100 x 50 in the middle.
  const Case cases[] = {
      {"click.png", "PNG", false, QRectF(200, 350, 200, 100)},
      {"drag.jpg", "JPG", true, QRectF(100, 625, 100, 50)},
      {"drag.bmp", "BMP", true, QRectF(100, 625, 100, 50)},
  };
  // The pictures pile up on the same page, since each round ends with a redo; the count therefore
  // grows by one per case and is 3 when the file is saved.
  int expectedImages = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_nextFile = writeImage(QString::fromLatin1(c.name), c.format);
    // Needed in each round, because a successful placement switches to the hand editor, as checked
    // below.
    m_tab->activateTool(ZuPDFToolId::Image);
    const int history = m_tab->historySize();
    if (c.drag)
      m_tab->drag(m_tab->at(0, {100, 700}), m_tab->at(0, {200, 600}));
    else
      m_tab->click(m_tab->at(0, {300, 400}));
    EXPECT_EQ(m_tab->tools()->activeToolId(), ZuPDFToolId::HandEditor);
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('|')).toStdString();
    QList<ImageObject> images = imagesOn(m_tab->handle(), 0);
    ASSERT_EQ(images.size(), ++expectedImages);
    const QRectF placed = images.last().bounds;
    // The click point is mapped through integer widget pixels: about a point of slack.
    EXPECT_NEAR(placed.width(), c.expected.width(), 0.01);
    EXPECT_NEAR(placed.height(), c.expected.height(), 0.01);
    EXPECT_NEAR(placed.center().x(), c.expected.center().x(), 1.0);
    EXPECT_NEAR(placed.center().y(), c.expected.center().y(), 1.0);
    EXPECT_EQ(m_tab->historySize(), history + 1);
    // Undo must remove just this case's picture and leave the earlier ones; the redo then puts it
    // back at the end of the list with its size intact.
    m_tab->view()->undo();
    EXPECT_EQ(imagesOn(m_tab->handle(), 0).size(), expectedImages - 1);
    m_tab->view()->redo();
    images = imagesOn(m_tab->handle(), 0);
    ASSERT_EQ(images.size(), expectedImages);
    EXPECT_NEAR(images.last().bounds.width(), c.expected.width(), 0.01);
  }
  // Saved, reopened here and read by two other readers.
  const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_EQ(m_tab->document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  {
    // The inner block closes this second tab before the external programs open the file.
    Tab reopened(0, saved);
    EXPECT_EQ(imagesOn(reopened.handle(), 0).size(), 3);
  }
  // A prefix, not a file name: pdftoppm appends the page number and the extension itself, so the
  // result is looked up by pattern further down.
  const QString png = m_dir.filePath(QStringLiteral("poppler"));
  // The return value is the program's exit code, or a negative number if it could not be started
  // or crashed, so these checks need pdftoppm and mutool installed. At 72 dpi one pixel is one
  // point, which lets the colour check use PDF coordinates as pixel positions.
  EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("72"),
                               QStringLiteral("-png"), saved, png}),
            0);
  const QString mu = m_dir.filePath(QStringLiteral("mupdf.png"));
  EXPECT_EQ(QProcess::execute(
                QStringLiteral("mutool"),
                {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                 QStringLiteral("72"), QStringLiteral("-o"), mu, saved, QStringLiteral("1")}),
            0);
  QStringList popplerFiles = QDir(m_dir.path()).entryList({QStringLiteral("poppler*.png")});
  ASSERT_EQ(popplerFiles.size(), 1);
  for (const QString& file : {m_dir.filePath(popplerFiles.first()), mu}) {
    SCOPED_TRACE(file.toStdString());
    const QImage page(file);
    ASSERT_FALSE(page.isNull());
    // The middle of the clicked image (300, 400 in PDF points, y up) is the picture's blue.
    const QColor colour = page.pixelColor(300, page.height() - 400 - 3);
    EXPECT_NEAR(colour.red(), 30, 25);
    EXPECT_NEAR(colour.green(), 120, 25);
    EXPECT_NEAR(colour.blue(), 200, 25);
  }
}

TEST_F(ImageToolTest, AJpegIsStoredAsItsOwnBytes) {
  m_nextFile = writeImage(QStringLiteral("photo.jpg"), "JPG", 144);
  QFile file(m_nextFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Read in full before the placement, to be searched for in the saved file later.
  const QByteArray jpeg = file.readAll();
  m_tab->activateTool(ZuPDFToolId::Image);
  m_tab->click(m_tab->at(0, {300, 400}));
  const QList<ImageObject> images = imagesOn(m_tab->handle(), 0);
  ASSERT_EQ(images.size(), 1);
  // 144 dpi: half the pixel size in points.
  EXPECT_NEAR(images.first().bounds.width(), 100, 0.01);
  EXPECT_NEAR(images.first().bounds.height(), 50, 0.01);
  const QString saved = m_dir.filePath(QStringLiteral("jpeg.pdf"));
  ASSERT_EQ(m_tab->document()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  QFile out(saved);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QByteArray pdf = out.readAll();
  // The file must appear as one unbroken run. Decoding and compressing the picture again, or
  // wrapping the data in a further filter, would break the match even if the page looked the same.
  EXPECT_TRUE(pdf.contains(jpeg)) << "the file's JPEG data is the stream's data";
  // DCTDecode is PDF's name for the JPEG filter; it tells a reader to decode the stream as a JPEG.
  EXPECT_TRUE(pdf.contains("/DCTDecode"));
}

TEST_F(ImageToolTest, DamagedAndUnknownFilesAreRefusedByName) {
  struct Case {
    const char* name;
    QByteArray data;
    const char* reason;
  };
  QByteArray png;
  {
    // The inner block ends the buffer's use of the array before the cases below read it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(50, 50, QImage::Format_RGB32).save(&buffer, "PNG");
  }
  // Both names end in .png, but the contents fail differently: half a PNG still has its signature
  // and is recognised before it proves incomplete, while the text has no picture format at all.
  // Each must give its own reason.
  const Case cases[] = {
      {"cut.png", png.left(png.size() / 2), "damaged"},
      {"text.png", QByteArray("this is no picture"), "Invalid file format."},
  };
  m_tab->activateTool(ZuPDFToolId::Image);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so that the count of one below concerns this file alone.
    m_errors.clear();
    m_nextFile = m_dir.filePath(QString::fromLatin1(c.name));
    QFile file(m_nextFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.data);
    // Closed before the click, so the whole content is on disk when the tool reads it.
    file.close();
    const int history = m_tab->historySize();
    // Activated again in each round, so a case does not depend on which tool the previous refusal
    // left active.
    m_tab->activateTool(ZuPDFToolId::Image);
    m_tab->click(m_tab->at(0, {300, 400}));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().startsWith(QStringLiteral("Failed to load image from file.")));
    EXPECT_TRUE(m_errors.first().contains(QLatin1String(c.reason)))
        << m_errors.first().toStdString();
    EXPECT_TRUE(m_errors.first().contains(m_nextFile));
    EXPECT_TRUE(imagesOn(m_tab->handle(), 0).isEmpty());
    // A refusal must not leave an empty step behind that the user would have to undo.
    EXPECT_EQ(m_tab->historySize(), history);
  }
  // Cancelling the dialog places nothing and says nothing.
  m_errors.clear();
  m_nextFile.clear();
  m_tab->activateTool(ZuPDFToolId::Image);
  m_tab->click(m_tab->at(0, {300, 400}));
  EXPECT_TRUE(m_errors.isEmpty());
  EXPECT_TRUE(imagesOn(m_tab->handle(), 0).isEmpty());
}

TEST_F(ImageToolTest, PastedFilesLandInOneUndoStepAndTextIsRefused) {
  m_tab->activateTool(ZuPDFToolId::Image);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(writeImage(QStringLiteral("a.png"), "PNG")),
                 QUrl::fromLocalFile(writeImage(QStringLiteral("b.jpg"), "JPG")),
                 QUrl::fromLocalFile(writeImage(QStringLiteral("c.bmp"), "BMP"))});
  // Taken before the paste: three files must add one step, so that a single undo below empties the
  // page and a single redo restores all three.
  const int history = m_tab->historySize();
  EXPECT_TRUE(tool()->pasteMimeData(&files, m_tab->single(), m_tab->at(0, {300, 400})));
  EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(imagesOn(m_tab->handle(), 0).size(), 3);
  EXPECT_EQ(m_tab->historySize(), history + 1);
  m_tab->view()->undo();
  EXPECT_TRUE(imagesOn(m_tab->handle(), 0).isEmpty());
  m_tab->view()->redo();
  EXPECT_EQ(imagesOn(m_tab->handle(), 0).size(), 3);

  m_tab->activateTool(ZuPDFToolId::Image);
  QMimeData data;
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Pixels without any file, as when a picture is copied from another program. The page still
  // holds the three pasted files, hence the count of 4.
  data.setImageData(picture);
  EXPECT_TRUE(tool()->pasteMimeData(&data, m_tab->single(), m_tab->at(0, {100, 100})));
  EXPECT_EQ(imagesOn(m_tab->handle(), 0).size(), 4);

  m_tab->activateTool(ZuPDFToolId::Image);
  QMimeData text;
  text.setText(QStringLiteral("words"));
  EXPECT_FALSE(tool()->pasteMimeData(&text, m_tab->single(), m_tab->at(0, {100, 100})));
}

TEST_F(ImageToolTest, TheHandEditorMovesAndScalesAPlacedImageWithUndo) {
  m_nextFile = writeImage(QStringLiteral("move.png"), "PNG");
  m_tab->activateTool(ZuPDFToolId::Image);
  m_tab->click(m_tab->at(0, {300, 400}));
  ASSERT_EQ(m_tab->tools()->activeToolId(), ZuPDFToolId::HandEditor);
  // value(0) yields a default object with an empty rectangle if the page has no image, so a
  // missing picture fails the width check instead of reading past the list.
  const QRectF placed = imagesOn(m_tab->handle(), 0).value(0).bounds;
  ASSERT_NEAR(placed.width(), 200, 0.01);
  // The editor has selected it; drag it by (50, -40) points.
  ASSERT_EQ(m_tab->interaction()->selectedInteractables().size(), 1);
  const QPoint inside = m_tab->at(0, {300, 400});
  m_tab->move(inside, Qt::NoButton);
  auto* image =
      qobject_cast<ZuPDFImageInteractable*>(m_tab->interaction()->selectedInteractables().first());
  ASSERT_NE(image, nullptr);
  const int history = m_tab->historySize();
  m_tab->drag(inside, m_tab->at(0, {350, 360}));
  QRectF now = imagesOn(m_tab->handle(), 0).value(0).bounds;
  // Moving by -40 lowers the picture, and top() is its lower edge here, so that value drops by 40.
  // The 1.5 pt tolerance covers the mapping through whole widget pixels.
  EXPECT_NEAR(now.left(), placed.left() + 50, 1.5);
  EXPECT_NEAR(now.top(), placed.top() - 40, 1.5);
  EXPECT_NEAR(now.width(), 200, 0.01);
  EXPECT_EQ(m_tab->historySize(), history + 1);
  // Scale by the lower-right corner (grip 4): 100 points narrower, upper left stays.
  image =
      qobject_cast<ZuPDFImageInteractable*>(m_tab->interaction()->selectedInteractables().value(0));
  ASSERT_NE(image, nullptr);
  // The picture has moved since it was selected, so the grips are recomputed before a position is
  // read from them.
  image->reloadHandles();
  const QPointF corner = image->grips()[4].position;
  m_tab->drag(m_tab->at(0, corner), m_tab->at(0, corner + QPointF(-100, 0)));
  const QRectF scaled = imagesOn(m_tab->handle(), 0).value(0).bounds;
  EXPECT_NEAR(scaled.width(), 100, 1.5);
  // The drag is purely horizontal, so the height must stay at 100 without the slack the width
  // needs.
  EXPECT_NEAR(scaled.height(), 100, 0.01);
  EXPECT_NEAR(scaled.left(), now.left(), 0.01);
  EXPECT_EQ(m_tab->historySize(), history + 2);
  // Steps come off in reverse order: the first undo restores the 200 pt width, the second the
  // original place. Two redos then bring back the moved and scaled state, on which the rest of the
  // test builds.
  m_tab->view()->undo();
  EXPECT_NEAR(imagesOn(m_tab->handle(), 0).value(0).bounds.width(), 200, 0.01);
  m_tab->view()->undo();
  EXPECT_NEAR(imagesOn(m_tab->handle(), 0).value(0).bounds.left(), placed.left(), 0.01);
  m_tab->view()->redo();
  m_tab->view()->redo();
  EXPECT_NEAR(imagesOn(m_tab->handle(), 0).value(0).bounds.width(), scaled.width(), 0.01);
  // The rotation grip dragged to the right of the centre turns the picture a quarter clockwise.
  image =
      qobject_cast<ZuPDFImageInteractable*>(m_tab->interaction()->selectedInteractables().value(0));
  ASSERT_NE(image, nullptr);
  image->reloadHandles();
  const QRectF before = imagesOn(m_tab->handle(), 0).value(0).bounds;
  const QPointF grip = image->grips()[8].position;
  m_tab->drag(m_tab->at(0, grip), m_tab->at(0, before.center() + QPointF(120, 0)));
  const QRectF turned = imagesOn(m_tab->handle(), 0).value(0).bounds;
  EXPECT_NEAR(turned.width(), before.height(), 1.5);
  EXPECT_NEAR(turned.height(), before.width(), 1.5);
  // The turn is about the picture's middle, so the centre stays where it was.
  EXPECT_NEAR(turned.center().x(), before.center().x(), 0.5);
  m_tab->view()->undo();
  EXPECT_NEAR(imagesOn(m_tab->handle(), 0).value(0).bounds.width(), before.width(), 0.01);
  m_tab->view()->redo();
  // Ends on the unrotated picture, whose scaled width the last check of the test expects after the
  // deletion is undone.
  m_tab->view()->undo();
  // Delete takes it out; undo brings it back where it was.
  const QPoint centre = m_tab->at(0, imagesOn(m_tab->handle(), 0).value(0).bounds.center());
  m_tab->move(centre, Qt::NoButton);
  m_tab->click(centre);
  ASSERT_EQ(m_tab->interaction()->selectedInteractables().size(), 1);
  m_tab->key(Qt::Key_Delete);
  EXPECT_TRUE(imagesOn(m_tab->handle(), 0).isEmpty());
  m_tab->view()->undo();
  ASSERT_EQ(imagesOn(m_tab->handle(), 0).size(), 1);
  EXPECT_NEAR(imagesOn(m_tab->handle(), 0).value(0).bounds.width(), scaled.width(), 0.01);
}

// The grips of a placed 200 x 100 pt picture dragged with the mouse, with and without Shift
// (a square) and Ctrl (the picture's proportions): the picture's size and place afterwards.
// Each drag is undone before the next.
TEST_F(ImageToolTest, TheGripsSizeAndTurnThePictureAsTheirKeysSay) {
  // As a user drags: the button pressed, the key held down while the pointer moves.
  const auto gripDrag = [&](const QPoint& p_from, const QPoint& p_to,
                            Qt::KeyboardModifiers p_keys) {
    m_tab->press(p_from);
    // Multiplying before dividing makes the last step land exactly on p_to: a way of 50 pixels
    // passes through 13, 25, 38 and 50. The keys go with the moves only, not with the press or the
    // release.
    for (int i = 1; i <= 4; ++i)
      m_tab->move(p_from + (p_to - p_from) * i / 4, Qt::LeftButton, p_keys);
    m_tab->release(p_to);
  };
  m_nextFile = writeImage(QStringLiteral("grips.png"), "PNG");
  m_tab->activateTool(ZuPDFToolId::Image);
  m_tab->click(m_tab->at(0, {300, 400}));
  ASSERT_EQ(m_tab->tools()->activeToolId(), ZuPDFToolId::HandEditor);
  const QRectF placed = imagesOn(m_tab->handle(), 0).value(0).bounds;
  ASSERT_NEAR(placed.width(), 200, 0.01);
  ASSERT_NEAR(placed.height(), 100, 0.01);
  struct Case {
    const char* name;
    // Index into grips(): 1 left, 3 bottom, 5 right and 7 top edge, 4 the bottom-right corner; 8,
    // used further down, turns the picture.
    int grip;
    QPointF by;  // PDF points from the grip
    Qt::KeyboardModifiers keys;
    QRectF expected;  // PDF points, y up: left, bottom, width, height
  };
  const double l = placed.left(), b = placed.top();  // bounds are normalized: top() is the bottom
  // An edge grip keeps the opposite edge; with a key held, the other dimension follows about its
  // middle. Right edge with Ctrl: 150 wide gives 75 high, raised by (100 - 75) / 2 = 12.5. With
  // Shift it becomes 150 high, so it starts 25 lower. The corner keeps the upper left: raised by
  // 30 the height is 70, and the untouched width of 200 shrinks to 70 for the square or 140 for
  // the 2:1 proportions.
  const Case cases[] = {
      {"right edge inwards", 5, {-50, 0}, Qt::NoModifier, {l, b, 150, 100}},
      {"right edge, Shift: a square about the edge's middle",
       5,
       {-50, 0},
       Qt::ShiftModifier,
       {l, b - 25, 150, 150}},
      {"right edge, Ctrl: the proportions",
       5,
       {-50, 0},
       Qt::ControlModifier,
       {l, b + 12.5, 150, 75}},
      {"top edge upwards", 7, {0, 50}, Qt::NoModifier, {l, b, 200, 150}},
      {"bottom edge, Ctrl", 3, {0, 50}, Qt::ControlModifier, {l + 50, b + 50, 100, 50}},
      {"left edge outwards", 1, {-30, 0}, Qt::NoModifier, {l - 30, b, 230, 100}},
      {"bottom-right corner, Shift", 4, {0, 30}, Qt::ShiftModifier, {l, b + 30, 70, 70}},
      {"bottom-right corner, Ctrl", 4, {0, 30}, Qt::ControlModifier, {l, b + 30, 140, 70}},
      {"bottom-right corner freely", 4, {-20, 30}, Qt::NoModifier, {l, b + 30, 180, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPoint centre = m_tab->at(0, imagesOn(m_tab->handle(), 0).value(0).bounds.center());
    m_tab->move(centre, Qt::NoButton);
    m_tab->click(centre);
    auto* image = qobject_cast<ZuPDFImageInteractable*>(
        m_tab->interaction()->selectedInteractables().value(0));
    ASSERT_NE(image, nullptr);
    image->reloadHandles();
    ASSERT_TRUE(image->grips()[c.grip].visible);
    const QPointF from = image->grips()[c.grip].position;
    // Taken anew in each round, because each round ends with an undo; the drag must advance the
    // position by exactly one, however many moves it consisted of.
    const int history = m_tab->view()->undoRedoHistory()->currentIndex();
    m_tab->move(m_tab->at(0, from), Qt::NoButton);
    gripDrag(m_tab->at(0, from), m_tab->at(0, from + c.by), c.keys);
    const QRectF now = imagesOn(m_tab->handle(), 0).value(0).bounds;
    EXPECT_NEAR(now.left(), c.expected.left(), 1.5);
    EXPECT_NEAR(now.top(), c.expected.top(), 1.5);
    EXPECT_NEAR(now.width(), c.expected.width(), 1.5);
    EXPECT_NEAR(now.height(), c.expected.height(), 1.5);
    ASSERT_EQ(m_tab->view()->undoRedoHistory()->currentIndex(), history + 1) << "one undo step";
    m_tab->view()->undo();
    // Fatal, since the next case's expected rectangle assumes the picture is back at its full
    // size.
    ASSERT_NEAR(imagesOn(m_tab->handle(), 0).value(0).bounds.width(), 200, 0.01);
  }

  // The rotation grip a little above the right of the centre: with Shift the picture turns a
  // whole quarter, without it not quite.
  for (const bool shift : {true, false}) {
    SCOPED_TRACE(shift ? "Shift" : "freely");
    // The original rectangle still holds here, as each drag above and each turn below is undone.
    const QPoint centre = m_tab->at(0, placed.center());
    m_tab->move(centre, Qt::NoButton);
    m_tab->click(centre);
    auto* image = qobject_cast<ZuPDFImageInteractable*>(
        m_tab->interaction()->selectedInteractables().value(0));
    ASSERT_NE(image, nullptr);
    image->reloadHandles();
    const QPointF grip = image->grips()[8].position;
    m_tab->move(m_tab->at(0, grip), Qt::NoButton);
    gripDrag(m_tab->at(0, grip), m_tab->at(0, placed.center() + QPointF(120, 12)),
             shift ? Qt::ShiftModifier : Qt::NoModifier);
    const QRectF turned = imagesOn(m_tab->handle(), 0).value(0).bounds;
    if (shift) {
      EXPECT_NEAR(turned.width(), 100, 1.5);
      EXPECT_NEAR(turned.height(), 200, 1.5);
    } else {
      // The target lies 120 right and 12 above the centre, atan(12 / 120) = 5.7 degrees short of a
      // quarter turn. At 84.3 degrees the bounds are 200 * 0.0995 + 100 * 0.995, about 119 pt
      // wide, against 100 for the whole quarter; 110 separates the two.
      EXPECT_GT(turned.width(), 110);
    }
    EXPECT_NEAR(turned.center().x(), placed.center().x(), 0.5);
    m_tab->view()->undo();
  }
}

}  // namespace
