// Images of a page as a user works on them in the program: selected with the hand editor, the
// context menu opened by a right click, replaced from a file (every place that shows the image
// changes and is fitted into its old area), recompressed, unclipped, edited in the image editor
// the program registers, removed with or without its other occurrences; each step undone and
// redone, saved and read by other readers.

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "commands/framework/zucommandids.h"
#include "images/zupdfimageeditor.h"
#include "interaction/zupdfimageinteractable.h"
#include "interaction/zupdfimagetool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdfidmarking.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "tests/common/enginelock.h"
#include "tests/images/images_fixture.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/ribbon/zuribbon.h"

using testengine::locked;

using namespace imagestest;

namespace {

namespace S = ZuPDFViewCoordSpace;

QByteArray rgbPixels(int p_width, int p_height, const QColor& p_colour) {
  QByteArray data;
  for (int i = 0; i < p_width * p_height; ++i)
    data += char(p_colour.red()), data += char(p_colour.green()), data += char(p_colour.blue());
  return data;
}

// Two pages. Page 1: image A (red) at 100,500 200x100 and image C (blue) at 100,200 200x100,
// clipped to its left half. Page 2: image A again at 300,500 200x100 and a form XObject that
// holds image B (green) at 100,100 100x100.
QByteArray fixturePdf() {
  QList<QByteArray> objects;
  auto image = [](const QColor& p_colour) {
    const QByteArray pixels = rgbPixels(4, 2, p_colour);
    return "<< /Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceRGB "
           "/BitsPerComponent 8 /Length " +
           QByteArray::number(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream";
  };
  auto stream = [](const QByteArray& p_body, const QByteArray& p_dict = QByteArray()) {
    return "<< " + p_dict + "/Length " + QByteArray::number(p_body.size()) + " >>\nstream\n" +
           p_body + "\nendstream";
  };
  objects << "<< /Type /Catalog /Pages 2 0 R >>"
          << "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"
          << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 "
             "5 0 R /Im3 9 0 R >> >> "
             "/Contents 6 0 R >>"
          << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 "
             "5 0 R /Fm1 7 0 R >> >> "
             "/Contents 8 0 R >>"
          << image(Qt::red)
          << stream(
                 "q 200 0 0 100 100 500 cm /Im1 Do Q\nq 100 200 100 100 re W n 200 0 0 100 100 200 "
                 "cm /Im3 Do Q\n")
          << stream("q 100 0 0 100 100 100 cm /Im2 Do Q\n",
                    "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << "
                    "/Im2 10 0 R >> >> ")
          << stream("q 200 0 0 100 300 500 cm /Im1 Do Q\nq /Fm1 Do Q\n") << image(Qt::blue)
          << image(Qt::green);
  QByteArray pdf = "%PDF-1.7\n";
  QList<int> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const int xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (int offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

struct Found {
  FPDF_PAGEOBJECT object = nullptr;
  QRectF bounds;
  bool inForm = false;
};

class ImageContentTest : public ImagesTest {
 protected:
  void SetUp() override {
    ImagesTest::SetUp();
    app->settings()->setValue(QStringLiteral("view/render_async"), false);
    QFile out(file("images.pdf"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(fixturePdf());
    out.close();
    ASSERT_EQ(mainWidget->openDocumentFiles({file("images.pdf")}), 0);  // none failed
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 &&
           (!view() || !view()->pdfDocument() ||
            view()->pdfDocument()->status() != ZuPDFDocument::Loaded || !single()))
      QTest::qWait(20);
    ASSERT_TRUE(single());
    single()->changeZoom(3, 1.0, nullptr, false);
    ZuActivateToolCommand::Arguments on(true);
    view()->commandManager()->executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::HandEditor),
                                             &on);
    QCoreApplication::processEvents();
    ZuPDFImageInteractable::setFileChooser([this](QWidget*) { return nextFile; });
    QObject::connect(&m_answerer, &QTimer::timeout, [this]() { answer(); });
    m_answerer.start(20);
  }
  void TearDown() override {
    m_answerer.stop();
    ZuPDFImageInteractable::setFileChooser(nullptr);
    ImagesTest::TearDown();
  }

  ZuPDFDocumentView* view() const {
    return qobject_cast<ZuPDFDocumentView*>(mainWidget->activeDocumentView());
  }
  ZuPDFDocumentSingleView* single() const { return view() ? view()->activeSingleView() : nullptr; }
  ZuPDFInteractionManager* interaction() const {
    return qobject_cast<ZuPDFInteractionManager*>(view()->interactionManager());
  }
  int historySize() const { return view()->undoRedoHistory()->entries().size(); }

  // The image objects of a page, at every depth, in content order.
  QList<Found> images(int p_page) {
    QList<Found> found;
    QSharedPointer<ZuPDFPage> page = view()->pdfDocument()->page(p_page, true);
    keptPages << page;
    ZuPDFWalkPageObjects(page->handle(), [&](const ZuPDFPageObjectLocation& p_where) {
      if (p_where.type == FPDF_PAGEOBJ_IMAGE) {
        float l, b, r, t;
        locked([&] { return FPDFPageObj_GetBounds(p_where.object, &l, &b, &r, &t); });
        found.append({p_where.object, QRectF(QPointF(l, b), QPointF(r, t)).normalized(),
                      p_where.formObject != nullptr});
      }
      return false;
    });
    return found;
  }

  void goTo(int p_page) {
    single()->goToPage(2, p_page, true, false, true);
    QCoreApplication::processEvents();
  }
  QPoint at(int p_page, const QPointF& p_pdf) const {
    int page = p_page;
    return single()->mapPoint(p_pdf, S::PdfPage, S::Widget, &page).toPoint();
  }
  void mouse(QEvent::Type p_type,
             const QPoint& p_pos,
             Qt::MouseButton p_button,
             Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single()->mapToGlobal(p_pos), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(single(), &event);
  }
  void click(const QPoint& p_pos, Qt::MouseButton p_button = Qt::LeftButton) {
    mouse(QEvent::MouseMove, p_pos, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, p_pos, p_button, p_button);
    mouse(QEvent::MouseButtonRelease, p_pos, p_button, Qt::NoButton);
  }
  // Selects the image under the point with a click, then opens its menu with a right click and
  // triggers the entry named p_action.
  bool menuEntry(int p_page,
                 const QPointF& p_pdf,
                 const QString& p_action,
                 bool* p_enabled = nullptr,
                 bool* p_checked = nullptr) {
    goTo(p_page);
    click(at(p_page, p_pdf));
    bool shown = false;
    QTimer::singleShot(50, [&]() {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu)
        return;
      shown = true;
      QAction* action = menu->findChild<QAction*>(p_action);
      if (p_enabled)
        *p_enabled = action && action->isEnabled();
      if (p_checked)
        *p_checked = action && action->isChecked();
      if (action && action->isEnabled())
        action->trigger();
      menu->close();
    });
    click(at(p_page, p_pdf), Qt::RightButton);
    QCoreApplication::processEvents();
    return shown;
  }

  // Message boxes get the next answer of the queue (then Yes), keeping their texts.
  void answer() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      if (!box || !box->isVisible() || m_answered.contains(box))
        continue;
      m_answered << box;
      messages << box->textLabel()->text();
      const int reply = answers.isEmpty() ? ZuMessageBox::Yes : answers.takeFirst();
      QPointer<ZuMessageBox> target = box;
      QTimer::singleShot(0, [target, reply]() {
        if (!target)
          return;
        if (reply == ZuMessageBox::Yes)
          target->onYesButtonClicked();
        else if (reply == ZuMessageBox::No)
          target->onNoButtonClicked();
        else if (reply == ZuMessageBox::Cancel)
          target->onCancelButtonClicked();
        else
          target->onOkButtonClicked();
      });
      return;
    }
  }

  QColor colourAt(int p_page, const QPointF& p_pdf) {
    QSharedPointer<ZuPDFPage> page = view()->pdfDocument()->page(p_page, true);
    return pixelAt(view()->pdfDocument(), p_page, p_pdf.x(), page->height() - p_pdf.y());
  }

  // The page's content as saved: the decoded bytes of every content stream of the page and
  // of the form XObjects it shows, read back by another reader.
  QByteArray savedContents(const QString& p_name, int p_page) {
    const QString path = file(p_name);
    EXPECT_EQ(view()->pdfDocument()->save(path, 0, nullptr, true, false, 0),
              ZuPDFDocument::SaveResult::Saved);
    QProcess show;
    show.start(QStringLiteral("mutool"), {QStringLiteral("show"), QStringLiteral("-b"), path,
                                          QStringLiteral("pages/%1/Contents").arg(p_page + 1)});
    show.waitForFinished(20000);
    return show.readAllStandardOutput();
  }

  QString nextFile;
  QList<int> answers;
  QStringList messages;
  QTimer m_answerer;
  QList<QPointer<ZuMessageBox>> m_answered;
};

QByteArray rawOf(FPDF_PAGEOBJECT p_object) {
  const ZuEngineLock lock;
  const unsigned long size =
      locked([&] { return FPDFImageObj_GetImageDataDecoded(p_object, nullptr, 0); });
  QByteArray data(int(size), '\0');
  locked([&] { return FPDFImageObj_GetImageDataDecoded(p_object, data.data(), size); });
  return data;
}

bool checkedByOthers(const QString& p_path, QString* p_why) {
  const QList<QStringList> runs{
      {QStringLiteral("qpdf"), QStringLiteral("--check"), p_path},
      {QStringLiteral("pdftoppm"), QStringLiteral("-r"), QStringLiteral("20"),
       QStringLiteral("-png"), p_path, p_path + QStringLiteral(".poppler")},
      {QStringLiteral("mutool"), QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
       QStringLiteral("20"), QStringLiteral("-o"), p_path + QStringLiteral(".mu%d.png"), p_path}};
  for (const QStringList& run : runs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(run.first(), run.mid(1));
    process.waitForFinished(30000);
    const QByteArray output = process.readAll();
    bool fine = process.exitCode() == 0;
    if (run.first() == QLatin1String("qpdf")) {
      // Neither errors nor warnings, also when an undo took the newest objects out.
      fine = fine && output.contains("No syntax or stream encoding errors") &&
             !output.contains("WARNING");
    } else {
      fine = fine && !output.contains("rror");
    }
    if (!fine) {
      *p_why = run.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromLocal8Bit(output);
      return false;
    }
  }
  return true;
}

TEST_F(ImageContentTest, ReplacedFromFileChangesEveryOccurrenceFittedAndOneUndoRestoresThem) {
  ASSERT_EQ(images(0).size(), 2);
  ASSERT_EQ(images(1).size(), 2);
  const QByteArray before = rawOf(images(0)[0].object);
  // A 400 x 100 picture at 72 dpi: shrunk into the 200 x 100 area as 200 x 50.
  QImage wide(400, 100, QImage::Format_RGB32);
  wide.fill(QColor(250, 200, 0));
  ASSERT_TRUE(wide.save(file("wide.png")));
  nextFile = file("wide.png");
  const int history = historySize();
  ASSERT_TRUE(menuEntry(0, {200, 550}, QStringLiteral("replaceFromFile")));
  EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(historySize(), history + 1);
  const QList<QRectF> expected{QRectF(100, 525, 200, 50), QRectF(300, 525, 200, 50)};
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    const QRectF now = images(page)[0].bounds;
    EXPECT_NEAR(now.left(), expected[page].left(), 0.01);
    EXPECT_NEAR(now.bottom(), expected[page].bottom(), 0.01);
    EXPECT_NEAR(now.width(), 200, 0.01);
    EXPECT_NEAR(now.height(), 50, 0.01);
    EXPECT_TRUE(near(colourAt(page, expected[page].center()), QColor(250, 200, 0)));
  }
  QString why;
  const QString replaced = file("replaced.pdf");
  ASSERT_EQ(view()->pdfDocument()->save(replaced, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  EXPECT_TRUE(checkedByOthers(replaced, &why)) << why.toStdString();
  const QImage poppler(replaced + QStringLiteral(".poppler-2.png"));
  ASSERT_FALSE(poppler.isNull());
  // 20 dpi: the middle of the replaced image on page 2, at (400, 550) points.
  EXPECT_TRUE(
      near(poppler.pixelColor(int(400 * 20 / 72.0), poppler.height() - int(550 * 20 / 72.0)),
           QColor(250, 200, 0), 30));

  view()->undo();
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    EXPECT_NEAR(images(page)[0].bounds.height(), 100, 0.01);
    EXPECT_TRUE(near(colourAt(page, expected[page].center()), Qt::red));
  }
  EXPECT_EQ(rawOf(images(0)[0].object), before);
  // Undo writes the content of both pages as it was: once more forth and back gives the very
  // same bytes.
  const QByteArray undone[2] = {savedContents(QStringLiteral("undone1.pdf"), 0),
                                savedContents(QStringLiteral("undone2.pdf"), 1)};
  view()->redo();
  EXPECT_NEAR(images(1)[0].bounds.height(), 50, 0.01);
  EXPECT_TRUE(near(colourAt(1, expected[1].center()), QColor(250, 200, 0)));
  view()->undo();
  EXPECT_EQ(savedContents(QStringLiteral("again1.pdf"), 0), undone[0]);
  EXPECT_EQ(savedContents(QStringLiteral("again2.pdf"), 1), undone[1]);
  EXPECT_EQ(rawOf(images(1)[0].object), before);
  EXPECT_TRUE(undone[1].contains("200 0 0 100 300 500 cm")) << undone[1].toStdString();
}

TEST_F(ImageContentTest, RecompressedUnclippedAndEditedThroughTheMenu) {
  // Image C is clipped to its left half: the right half shows the white page.
  EXPECT_TRUE(near(colourAt(0, {250, 250}), Qt::white));
  bool enabled = false;
  ASSERT_TRUE(menuEntry(0, {150, 250}, QStringLiteral("removeAllClipPaths"), &enabled));
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(near(colourAt(0, {250, 250}), Qt::blue));
  view()->undo();
  EXPECT_TRUE(near(colourAt(0, {250, 250}), Qt::white));
  view()->redo();
  EXPECT_TRUE(near(colourAt(0, {250, 250}), Qt::blue));
  // An image without clip offers no removal.
  ASSERT_TRUE(menuEntry(0, {200, 550}, QStringLiteral("removeAllClipPaths"), &enabled));
  EXPECT_FALSE(enabled);

  // Copy puts the decoded picture on the clipboard.
  QApplication::clipboard()->clear();
  ASSERT_TRUE(menuEntry(0, {200, 550}, QStringLiteral("copy")));
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(4, 2));
  EXPECT_EQ(copied.pixelColor(1, 1), QColor(Qt::red));

  // JPEG and back: the entries are checked as the stored filter says.
  bool checked = true;
  ASSERT_TRUE(menuEntry(0, {150, 250}, QStringLiteral("compressJpeg"), &enabled, &checked));
  EXPECT_FALSE(checked);
  EXPECT_EQ(filterOf(images(0)[1].object), QStringLiteral("DCTDecode"));
  ASSERT_TRUE(menuEntry(0, {150, 250}, QStringLiteral("compressJpeg"), &enabled, &checked));
  EXPECT_TRUE(checked);
  view()->undo();
  view()->undo();
  EXPECT_NE(filterOf(images(0)[1].object), QStringLiteral("DCTDecode"));

  // Edit: the editor the program registered inverts the picture; apply puts it on the page.
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&driver]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* editor = widget->findChild<ZuPDFImageEditor*>();
      if (editor && widget->isVisible()) {
        driver.stop();
        QPointer<ZuPDFImageEditor> target = editor;
        QTimer::singleShot(0, [target]() {
          target->invertButton()->click();
          target->applyButton()->click();
        });
        return;
      }
    }
  });
  driver.start(20);
  ASSERT_TRUE(menuEntry(0, {200, 550}, QStringLiteral("edit"), &enabled));
  EXPECT_TRUE(enabled);
  // Red inverted is cyan, on both pages that show the image.
  EXPECT_TRUE(near(colourAt(0, {200, 550}), QColor(0, 255, 255)));
  EXPECT_TRUE(near(colourAt(1, {400, 550}), QColor(0, 255, 255)));
  view()->undo();
  EXPECT_TRUE(near(colourAt(0, {200, 550}), Qt::red));
  EXPECT_TRUE(near(colourAt(1, {400, 550}), Qt::red))
      << colourAt(1, {400, 550}).name().toStdString();
}

TEST_F(ImageContentTest, RemovedWithOrWithoutItsOtherOccurrencesAndInsideAForm) {
  struct Case {
    const char* name;
    int page;
    QPointF at;
    int reply;        // to the question about other occurrences, 0 for none asked
    QList<int> left;  // images left on pages 1 and 2
  };
  const Case cases[] = {
      {"this one only", 0, {200, 550}, ZuMessageBox::No, {1, 2}},
      {"every occurrence", 0, {200, 550}, ZuMessageBox::Yes, {1, 1}},
      {"cancelled", 0, {200, 550}, ZuMessageBox::Cancel, {2, 2}},
      {"inside a form", 1, {150, 150}, 0, {2, 1}},
  };
  const int streamObj = [&]() {
    const ZuEngineLock lock;
    return locked([&] { return FPDFImageObj_GetStreamObjNum(images(0)[0].object); });
  }();
  ASSERT_GT(streamObj, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    answers = {c.reply};
    const int history = view()->undoRedoHistory()->currentIndex();
    ASSERT_TRUE(menuEntry(c.page, c.at, QStringLiteral("remove")));
    EXPECT_EQ(messages.size(), c.reply ? 1 : 0);
    EXPECT_EQ(images(0).size(), c.left[0]);
    EXPECT_EQ(images(1).size(), c.left[1]);
    EXPECT_EQ(view()->undoRedoHistory()->currentIndex(),
              history + (c.reply == ZuMessageBox::Cancel ? 0 : 1));
    if (c.reply == ZuMessageBox::Yes) {
      // The image's data goes with its last occurrence, and is not saved.
      const QString saved = file(QStringLiteral("removed.pdf"));
      ASSERT_EQ(view()->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
                ZuPDFDocument::SaveResult::Saved);
      QProcess show;
      show.start(QStringLiteral("mutool"),
                 {QStringLiteral("show"), saved, QString::number(streamObj)});
      show.waitForFinished(20000);
      EXPECT_FALSE(show.readAllStandardOutput().contains("/Subtype /Image"));
      QString why;
      EXPECT_TRUE(checkedByOthers(saved, &why)) << why.toStdString();
    }
    if (c.reply != ZuMessageBox::Cancel) {
      view()->undo();
      ASSERT_EQ(images(0).size(), 2);
      ASSERT_EQ(images(1).size(), 2);
      EXPECT_TRUE(images(1)[1].inForm);
      EXPECT_TRUE(near(colourAt(0, {200, 550}), Qt::red));
      EXPECT_TRUE(near(colourAt(1, {150, 150}), Qt::green));
    }
  }
}

TEST_F(ImageContentTest, UndoingAnInsertedImageTakesItsStreamsOutOfTheSavedFile) {
  // A picture with alpha has a soft mask: both streams go with the undo.
  QImage picture(30, 20, QImage::Format_ARGB32);
  picture.fill(QColor(10, 200, 90, 128));
  ASSERT_TRUE(picture.save(file("alpha.png")));
  auto* tools = qobject_cast<ZuPDFToolManager*>(view()->toolManager());
  ASSERT_TRUE(tools);
  FPDF_PAGEOBJECT placed = nullptr;
  {
    ZuActivateToolCommand::Arguments on(true);
    view()->commandManager()->executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::Image), &on);
    QCoreApplication::processEvents();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("alpha.png"))});
    goTo(0);
    auto* tool = qobject_cast<ZuPDFImageTool*>(tools->activeTool());
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->pasteMimeData(&data, single(), at(0, {400, 300})));
  }
  const QList<Found> now = images(0);
  ASSERT_EQ(now.size(), 3);
  placed = now.last().object;
  int stream = 0, smask = 0;
  {
    const ZuEngineLock lock;
    stream = locked([&] { return FPDFImageObj_GetStreamObjNum(placed); });
    smask = locked([&] { return FPDFImageObj_GetSMaskObjNum(placed); });
  }
  ASSERT_GT(stream, 0);
  ASSERT_GT(smask, 0);
  view()->undo();
  EXPECT_EQ(images(0).size(), 2);
  const QString saved = file("undone-insert.pdf");
  ASSERT_EQ(view()->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  for (int number : {stream, smask}) {
    QProcess show;
    show.start(QStringLiteral("mutool"), {QStringLiteral("show"), saved, QString::number(number)});
    show.waitForFinished(20000);
    EXPECT_FALSE(show.readAllStandardOutput().contains("/Width")) << number;
  }
  QString why;
  EXPECT_TRUE(checkedByOthers(saved, &why)) << why.toStdString();
  view()->redo();
  ASSERT_EQ(images(0).size(), 3);
  EXPECT_TRUE(near(colourAt(0, {400, 300}), QColor(132, 227, 172), 20));
}

}  // namespace

namespace {

// A drawing replacing an image has no pixels of its own: asked, it is drawn again at the
// area's size at 150 dots an inch; kept as loaded it stays at its own small size; Cancel
// leaves the page as it was.
TEST_F(ImageContentTest, ADrawingReplacingAnImageIsDrawnAgainAtTheAreasResolution) {
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("svg"));
  QFile svg(file("mark.svg"));
  ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
  svg.write(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"25\" viewBox=\"0 0 50 25\">"
      "<rect width=\"50\" height=\"25\" fill=\"#2040c0\"/><circle cx=\"25\" cy=\"12.5\" r=\"8\" "
      "fill=\"#f0c000\"/></svg>");
  svg.close();
  nextFile = file("mark.svg");
  struct Case {
    const char* name;
    int reply;
    bool changed;
    QSize pixels;   // of the stored image
    QSizeF points;  // its placement
  };
  // 50 x 25 px at the reader's 100 dpi is 36 x 18 pt; the 200 x 100 pt area at 150 dpi needs
  // 417 x 208 px.
  const Case cases[] = {
      {"cancelled", ZuMessageBox::Cancel, false, QSize(4, 2), QSizeF(200, 100)},
      {"kept as loaded", ZuMessageBox::No, true, QSize(50, 25), QSizeF(36, 18)},
      {"drawn again", ZuMessageBox::Yes, true, QSize(417, 208), QSizeF(200, 99.84)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    answers = {c.reply};
    const int history = view()->undoRedoHistory()->currentIndex();
    ASSERT_TRUE(menuEntry(0, {200, 550}, QStringLiteral("replaceFromFile")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("increase the resolution")));
    EXPECT_EQ(view()->undoRedoHistory()->currentIndex(), history + (c.changed ? 1 : 0));
    FPDF_PAGEOBJECT object = images(0)[0].object;
    unsigned int width = 0, height = 0;
    {
      const ZuEngineLock lock;
      FPDF_IMAGEOBJ_METADATA meta{};
      ASSERT_TRUE(locked([&] {
        return FPDFImageObj_GetImageMetadata(object, view()->pdfDocument()->page(0)->handle(),
                                             &meta);
      }));
      width = meta.width;
      height = meta.height;
    }
    EXPECT_EQ(QSize(int(width), int(height)), c.pixels);
    EXPECT_NEAR(images(0)[0].bounds.width(), c.points.width(), 0.2);
    EXPECT_NEAR(images(0)[0].bounds.height(), c.points.height(), 0.2);
    EXPECT_NEAR(images(0)[0].bounds.center().x(), 200, 0.2);
    if (c.changed)
      view()->undo();
    EXPECT_NEAR(images(0)[0].bounds.width(), 200, 0.01);
  }
}

}  // namespace

namespace {

// Undo gives the pages' content back byte for byte (once the content is written by this
// program): a clip removed, an image removed alone or with its other occurrences, moved,
// compressed anew (its stream a new object then, under its old name).
TEST_F(ImageContentTest, UndoWritesThePagesContentAsItWas) {
  // Each image is selected once (which marks it), and the pages are written by this program.
  const QList<QPair<int, QPointF>> all{
      {0, {200, 550}}, {0, {150, 250}}, {1, {400, 550}}, {1, {150, 150}}};
  for (const auto& image : all) {
    goTo(image.first);
    click(at(image.first, image.second));
  }
  for (int page : {0, 1}) {
    QSharedPointer<ZuPDFPage> held = view()->pdfDocument()->page(page, true);
    keptPages << held;
    const ZuEngineLock lock;
    ASSERT_TRUE(locked([&] { return FPDFPage_GenerateContent(held->handle(), 1); }));
  }
  QImage wide(400, 100, QImage::Format_RGB32);
  wide.fill(QColor(250, 200, 0));
  ASSERT_TRUE(wide.save(file("wide.png")));
  nextFile = file("wide.png");
  struct Case {
    const char* name;
    int page;
    QPointF at;
    QString action;  // a menu entry, or "move" for a drag
    int reply;
  };
  const Case cases[] = {
      {"clip removed", 0, {150, 250}, QStringLiteral("removeAllClipPaths"), 0},
      {"removed alone", 0, {200, 550}, QStringLiteral("remove"), ZuMessageBox::No},
      {"moved", 0, {200, 550}, QStringLiteral("move"), 0},
      {"every occurrence removed", 0, {200, 550}, QStringLiteral("remove"), ZuMessageBox::Yes},
      {"compressed as JPEG", 0, {150, 250}, QStringLiteral("compressJpeg"), 0},
      {"replaced", 0, {200, 550}, QStringLiteral("replaceFromFile"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray before[2] = {savedContents(QStringLiteral("b0.pdf"), 0),
                                  savedContents(QStringLiteral("b1.pdf"), 1)};
    ASSERT_FALSE(before[0].isEmpty());
    answers = {c.reply};
    const int history = view()->undoRedoHistory()->currentIndex();
    if (c.action == QLatin1String("move")) {
      goTo(c.page);
      const QPoint from = at(c.page, c.at);
      click(from);
      mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
      for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, from + QPoint(10 * step, 5 * step), Qt::NoButton, Qt::LeftButton);
      mouse(QEvent::MouseButtonRelease, from + QPoint(40, 20), Qt::LeftButton, Qt::NoButton);
    } else {
      ASSERT_TRUE(menuEntry(c.page, c.at, c.action));
    }
    ASSERT_EQ(view()->undoRedoHistory()->currentIndex(), history + 1);
    EXPECT_NE(savedContents(QStringLiteral("c0.pdf"), 0), before[0]);
    view()->undo();
    EXPECT_EQ(savedContents(QStringLiteral("u0.pdf"), 0), before[0]);
    EXPECT_EQ(savedContents(QStringLiteral("u1.pdf"), 1), before[1]);
  }
}

}  // namespace

namespace {

// With undo switched off in the settings every operation still changes the page, and nothing
// is recorded.
TEST_F(ImageContentTest, WithUndoOffTheOperationsChangeThePageAndRecordNothing) {
  ZuSettings* settings = ZuPDFViewServices::settings();
  ASSERT_TRUE(settings);
  settings->setValue(QStringLiteral("undo_redo/disabled"), true);
  QImage wide(400, 100, QImage::Format_RGB32);
  wide.fill(QColor(250, 200, 0));
  ASSERT_TRUE(wide.save(file("wide.png")));
  nextFile = file("wide.png");
  const int history = historySize();
  ASSERT_TRUE(menuEntry(0, {150, 250}, QStringLiteral("removeAllClipPaths")));
  EXPECT_TRUE(near(colourAt(0, {250, 250}), Qt::blue));
  ASSERT_TRUE(menuEntry(0, {200, 550}, QStringLiteral("replaceFromFile")));
  EXPECT_TRUE(near(colourAt(1, {400, 550}), QColor(250, 200, 0)));
  answers = {ZuMessageBox::Yes};
  ASSERT_TRUE(menuEntry(0, {200, 550}, QStringLiteral("remove")));
  EXPECT_EQ(images(0).size(), 1);
  EXPECT_EQ(images(1).size(), 1);
  EXPECT_EQ(historySize(), history);
  QString why;
  const QString saved = file(QStringLiteral("no-undo.pdf"));
  ASSERT_EQ(view()->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  EXPECT_TRUE(checkedByOthers(saved, &why)) << why.toStdString();
  settings->setValue(QStringLiteral("undo_redo/disabled"), false);
}

}  // namespace
