// The image editor: its tools on a small image, how it ends, the zoom control, and the way to
// it from the new-document dialog.

#include <QAbstractButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QWheelEvent>

#include "images/zupdfimageeditor.h"
#include "images/zupdfimageeditorcanvas.h"
#include "tests/images/images_fixture.h"
#include "widgets/kit/zumenu.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/window/zuslider.h"

using namespace imagestest;

namespace {

// Runs the editor on the image, drives it with p_step once it shows and answers its boxes
// with p_answer; the editor's result.
QImage runEditor(const QImage& p_image,
                 const std::function<void(ZuPDFImageEditor*)>& p_step,
                 int p_answer = ZuMessageBox::Yes,
                 QStringList* p_messages = nullptr) {
  QWidget parent;
  parent.show();
  bool done = false;
  // execDialog returns only with the result, so the timer does the driving from the event loop
  // that runs meanwhile. It is started before the call for that reason.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&]() {
    // Boxes are looked for before the done check, so a question raised by the step itself still
    // gets its answer.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      if (box && box->isVisible()) {
        if (p_messages)
          *p_messages << box->textLabel()->text();
        // The answer is posted instead of given inside the tick, and the QPointer covers a box
        // that is gone by then.
        QPointer<ZuMessageBox> target = box;
        QTimer::singleShot(0, [target, p_answer]() {
          if (!target)
            return;
          if (p_answer == ZuMessageBox::Yes)
            target->onYesButtonClicked();
          else if (p_answer == ZuMessageBox::No)
            target->onNoButtonClicked();
          else
            target->onCancelButtonClicked();
        });
        return;
      }
    }
    // The step runs once, although the timer keeps ticking for later boxes.
    if (done)
      return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* editor = widget->findChild<ZuPDFImageEditor*>();
      if (editor && widget->isVisible()) {
        done = true;
        QPointer<ZuPDFImageEditor> target = editor;
        // The step may open a question box and wait in it. Qt does not fire a timer again while
        // its own handler is running, so calling the step directly would stop the polling that
        // answers the box. Posting it lets this tick finish first.
        QTimer::singleShot(0, [target, p_step]() {
          if (target)
            p_step(target);
        });
        return;
      }
    }
  });
  timer.start(20);
  return ZuPDFImageEditor::execDialog(&parent, p_image);
}

QImage sample() {
  // Red grows with x and green with y, so no two pixels are equal and a crop at the wrong place
  // shows up. The pixels are opaque, so a change to grey loses no transparency.
  QImage image(6, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      image.setPixel(x, y, qRgba(x * 40, y * 60, 100, 255));
  return image;
}

void closeEditorWindow(ZuPDFImageEditor* p_editor) {
  // The close request goes to the top-level window that holds the editor, as when a user closes
  // it.
  p_editor->window()->close();
}

QAbstractButton* toolButton(ZuPDFImageEditor* p_editor, int p_tool) {
  // A button without the property reads as 0. The result is null if no button matches, and the
  // tests click it unchecked, so p_tool must name a tool that has a button.
  for (QAbstractButton* button : p_editor->toolButtons())
    if (button->property("tool").toInt() == p_tool)
      return button;
  return nullptr;
}

}  // namespace

// How the editor ends: with and without changes, Apply, Discard and the close question.
TEST(ImageEditor, Ending) {
  const QImage image = sample();
  QImage inverted = image;
  // InvertRgb leaves alpha alone, so the expected image stays opaque.
  inverted.invertPixels(QImage::InvertRgb);
  struct Case {
    const char* name;
    bool invert;
    int end;  // 0 close, 1 apply, 2 discard
    // The answer matters only in the rows that expect a question.
    int answer;
    bool expectImage;
    int questions;
  };
  // Closing asks only after a change: Yes then returns the changed image and No drops it. Apply
  // and Discard decide by themselves and ask nothing. A null result stands for no image to take
  // over.
  const QList<Case> cases{
      {"unchanged, closed", false, 0, ZuMessageBox::Yes, false, 0},
      {"inverted, applied", true, 1, ZuMessageBox::Yes, true, 0},
      {"inverted, discarded", true, 2, ZuMessageBox::Yes, false, 0},
      {"inverted, closed, yes", true, 0, ZuMessageBox::Yes, true, 1},
      {"inverted, closed, no", true, 0, ZuMessageBox::No, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is new for each case, so its size is the number of questions in that run.
    QStringList messages;
    const QImage result = runEditor(
        image,
        [&c](ZuPDFImageEditor* p_editor) {
          if (c.invert) {
            p_editor->invertButton()->click();
            EXPECT_TRUE(p_editor->applyButton()->isEnabled());
            // The star in the title marks a change not yet applied.
            EXPECT_EQ(p_editor->window()->windowTitle(), QStringLiteral("Image Editor *"));
          }
          if (c.end == 1)
            p_editor->applyButton()->click();
          else if (c.end == 2)
            p_editor->discardButton()->click();
          else
            closeEditorWindow(p_editor);
        },
        c.answer, &messages);
    EXPECT_EQ(messages.size(), c.questions);
    EXPECT_EQ(!result.isNull(), c.expectImage);
    if (c.expectImage) {
      EXPECT_EQ(result, inverted);
    }
  }
}

// Cancel at the question keeps the editor open; closing with the Cut out tool only leaves it.
TEST(ImageEditor, CloseRequestsThatKeepTheEditorOpen) {
  // Counts the two close requests that the editor survives; visibility is checked right after
  // each.
  int stillOpen = 0;
  const QImage result = runEditor(
      sample(),
      [&stillOpen](ZuPDFImageEditor* p_editor) {
        toolButton(p_editor, ZuPDFImageEditor::CutoutTool)->click();
        EXPECT_TRUE(p_editor->sidemenu()->isVisible());
        // Nothing has changed yet, so this request shows the tool rule alone: it drops back to the
        // hand tool and the editor stays.
        closeEditorWindow(p_editor);
        EXPECT_EQ(p_editor->tool(), int(ZuPDFImageEditor::HandTool));
        stillOpen += p_editor->isVisible();
        // A change is needed here, since closing an unchanged editor would end it without a
        // question.
        p_editor->invertButton()->click();
        closeEditorWindow(p_editor);  // answered Cancel
        stillOpen += p_editor->isVisible();
        // Discard ends the dialog; without it execDialog would not return. It also makes the
        // result null.
        p_editor->discardButton()->click();
      },
      ZuMessageBox::Cancel);
  EXPECT_EQ(stillOpen, 2);
  EXPECT_TRUE(result.isNull());
}

// Crop through the cut-out panel, then the colour mode, then brightness: the result holds all
// three; the preview alone changes nothing.
TEST(ImageEditor, CutOutColourModeAndAdjustments) {
  const QImage image = sample();
  const QImage result = runEditor(image, [&image](ZuPDFImageEditor* p_editor) {
    toolButton(p_editor, ZuPDFImageEditor::CutoutTool)->click();
    // The boxes are taken by position: left, top, width, height, as the comparison with copy(1, 1,
    // 3, 2) shows. Searching direct children only keeps spin boxes nested deeper out of the count.
    QList<QSpinBox*> boxes = p_editor->toolPanel(ZuPDFImageEditor::CutoutTool)
                                 ->findChildren<QSpinBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(boxes.size(), 4);
    boxes[0]->setValue(1);
    boxes[1]->setValue(1);
    // A width of 0 is no valid cut-out, so OK must be disabled until a real size is entered.
    boxes[2]->setValue(0);
    EXPECT_FALSE(p_editor->sidemenuOkButton()->isEnabled());
    boxes[2]->setValue(3);
    boxes[3]->setValue(2);
    EXPECT_TRUE(p_editor->sidemenuOkButton()->isEnabled());
    p_editor->sidemenuOkButton()->click();
    // The crop is in the working image as soon as OK is clicked, before Apply.
    EXPECT_EQ(p_editor->workingImage(), image.copy(1, 1, 3, 2));
    EXPECT_TRUE(p_editor->statusBar()->currentMessage().startsWith("Size: 3 x 2"));

    // Grey, through the colour-mode menu (no transparency to lose, no question).
    p_editor->colorModeMenu()->aboutToShow();
    // The menu is never popped up; emitting aboutToShow by hand runs what is connected to its
    // opening before the action's state is read. Actions are picked by position, and the format
    // check below confirms that index 2 is grey.
    QAction* grey = p_editor->colorModeMenu()->actions()[2];
    EXPECT_TRUE(grey->isEnabled());
    grey->trigger();
    EXPECT_EQ(p_editor->workingImage().format(), QImage::Format_Grayscale8);
    // Kept as the reference for showing that the preview and Cancel leave the working image alone.
    const QImage greyImage = p_editor->workingImage();

    // Brightness: the slider moves the spin box and the preview, Cancel drops it.
    toolButton(p_editor, ZuPDFImageEditor::BrightnessContrastTool)->click();
    QWidget* panel = p_editor->toolPanel(ZuPDFImageEditor::BrightnessContrastTool);
    QList<ZuSlider*> sliders =
        panel->findChildren<ZuSlider*>(QString(), Qt::FindDirectChildrenOnly);
    QList<QSpinBox*> spins = panel->findChildren<QSpinBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(sliders.size(), 2);
    // The first slider and the first spin box belong together, so setting one must move the other.
    // The working image is compared while the preview is active.
    sliders[0]->setValue(40);
    EXPECT_EQ(spins[0]->value(), 40);
    EXPECT_EQ(p_editor->workingImage(), greyImage);
    p_editor->sidemenuCancelButton()->click();
    EXPECT_EQ(p_editor->workingImage(), greyImage);
    toolButton(p_editor, ZuPDFImageEditor::BrightnessContrastTool)->click();
    // Opening the tool again starts from 0, so the cancelled 40 is not carried over.
    EXPECT_EQ(spins[0]->value(), 0);
    // This time the value comes in through the spin box and is confirmed with OK, which also
    // returns to the hand tool.
    spins[0]->setValue(40);
    p_editor->sidemenuOkButton()->click();
    EXPECT_EQ(p_editor->tool(), int(ZuPDFImageEditor::HandTool));
    p_editor->applyButton()->click();
  });
  ASSERT_EQ(result.size(), QSize(3, 2));
  // The scan lines below are read as one byte per pixel, which holds for this format, so a
  // different one has to stop the test here.
  ASSERT_EQ(result.format(), QImage::Format_Grayscale8);
  // The expected row is computed from the source without the editor. Brightness 40 adds 40 to each
  // grey value and stops at 255: 59 becomes 99 and 230 would become 255.
  QImage expected = image.copy(1, 1, 3, 2).convertToFormat(QImage::Format_Grayscale8);
  for (int x = 0; x < 3; ++x)
    EXPECT_EQ(result.constScanLine(0)[x], qMin(255, expected.constScanLine(0)[x] + 40));
}

// Turning an image with fully transparent pixels grey asks first; No makes them black.
TEST(ImageEditor, ColourModeWarnsAboutTransparency) {
  QImage image(2, 1, QImage::Format_ARGB32);
  // Both pixels are white and differ only in alpha. Merely dropping the alpha would make both
  // white, so a black first pixel proves that transparent pixels are treated separately.
  image.setPixel(0, 0, qRgba(255, 255, 255, 0));
  image.setPixel(1, 0, qRgba(255, 255, 255, 255));
  QStringList messages;
  const QImage result = runEditor(
      image,
      [](ZuPDFImageEditor* p_editor) {
        // The question comes up inside trigger and is answered by the timer in runEditor, so Apply
        // is clicked after the conversion.
        p_editor->colorModeMenu()->actions()[1]->trigger();  // RGB
        p_editor->applyButton()->click();
      },
      ZuMessageBox::No, &messages);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("All transparency information in the image will be removed."));
  ASSERT_EQ(result.format(), QImage::Format_BGR888);
  EXPECT_EQ(result.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(result.pixel(1, 0), qRgb(255, 255, 255));
}

// The zoom control's texts and steps, and Ctrl + wheel on the view.
TEST(ImageEditor, ZoomControlAndWheel) {
  using Item = ZuPDFImageEditorViewScaleCustomRibbonItem;
  struct Parse {
    const char* text;
    double scale;
  };
  // The percent sign and the space before it are optional, a comma is the decimal mark, and empty
  // text means 100 percent.
  for (const Parse& p :
       QList<Parse>{{"150", 1.5}, {"150 %", 1.5}, {"150%", 1.5}, {"12,5%", 0.125}, {"", 1.0}})
    EXPECT_DOUBLE_EQ(Item::parseScale(p.text), p.scale) << p.text;
  // Fractions are written with two decimals and a comma, whole percentages without any: 0.667
  // gives 66,70% and 1.0 gives 100%.
  EXPECT_EQ(Item::scaleText(0.667), QStringLiteral("66,70%"));
  EXPECT_EQ(Item::scaleText(1.0), QStringLiteral("100%"));
  EXPECT_EQ(Item::scaleText(0.0625), QStringLiteral("6,25%"));

  QWidget holder;
  Item item(&holder);
  QList<double> requests;
  QObject::connect(&item, &Item::sScaleViewRequest,
                   [&requests](double p_scale) { requests << p_scale; });
  // The request arrives as a signal, and one step down from a fresh item asks for 0.75.
  item.onScaleDownButtonClicked();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_DOUBLE_EQ(requests[0], 0.75);

  ZuPDFImageEditorGraphicsView view(nullptr);
  ZuPDFImageEditorGraphicsScene scene(&view, sample());
  view.setScene(&scene);
  auto wheel = [&view](int p_delta, Qt::KeyboardModifiers p_modifiers) {
    // The delta is passed as the angle delta, 120 being one notch of a usual wheel. The event goes
    // to the viewport, where a scroll area receives its wheel input, and m11 is the horizontal
    // scale afterwards.
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, p_delta), Qt::NoButton,
                      p_modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
    return view.transform().m11();
  };
  // Each call starts from the scale the last one left, so the order matters: 1.25, 1.5, unchanged
  // without Ctrl, 1.75, then back to 1.5.
  EXPECT_DOUBLE_EQ(wheel(120, Qt::ControlModifier), 1.25);
  EXPECT_DOUBLE_EQ(wheel(120, Qt::ControlModifier), 1.5);
  EXPECT_DOUBLE_EQ(wheel(-120, Qt::NoModifier), 1.5);
  EXPECT_DOUBLE_EQ(wheel(-4, Qt::ControlModifier), 1.75);  // rounds to 0: zooms in
  EXPECT_DOUBLE_EQ(wheel(-120, Qt::ControlModifier), 1.5);
  // At a scale of 80 a further step up must leave the scale as it is.
  view.setTransform(QTransform::fromScale(80, 80));
  EXPECT_DOUBLE_EQ(wheel(120, Qt::ControlModifier), 80);
}

// From the new-document dialog: a double click on an item opens the editor; the applied image
// becomes the item's page.
TEST_F(ImagesTest, EditorFromTheDialogChangesThePage) {
  // PNG is lossless, so exact colours can be expected after inverting: red becomes (0, 255, 255)
  // and blue (255, 255, 0).
  ASSERT_TRUE(fx::halves(40, 20, Qt::red, Qt::blue).save(file("a.png")));
  files = QStringList{file("a.png")};
  // The editor gets its own timer because the dialog step that opens it waits in editImageOfItem
  // until the editor has ended.
  QTimer editorDriver;
  QObject::connect(&editorDriver, &QTimer::timeout, [&editorDriver]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* editor = widget->findChild<ZuPDFImageEditor*>();
      if (editor && widget->isVisible()) {
        // Stopping the timer keeps the clicks from being posted twice; a second invert would
        // restore the original colours.
        editorDriver.stop();
        QPointer<ZuPDFImageEditor> target = editor;
        QTimer::singleShot(0, [target]() {
          target->invertButton()->click();
          target->applyButton()->click();
        });
        return;
      }
    }
  });
  // Started before the command, since executeCommand comes back only after the dialog steps have
  // run. Until the editor shows, the ticks find nothing to do.
  editorDriver.start(20);
  QString editedName;
  DialogDriver driver({addFiles(),
                       [&editedName](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         EXPECT_TRUE(p_dialog->editImageOfItem(0));
                         editedName = p_dialog->treeWidget->topLevelItem(0)->text(2);
                         // The image is loaded from the path stored in the item, so this checks
                         // the file that the edit left behind. Pixel (5, 10) lies in the left
                         // half, which ends at column 19.
                         const QImage edited(p_dialog->treeWidget->topLevelItem(0)
                                                 ->data(0, ZuPDFImagesScansToPDFWidget::PathRole)
                                                 .toString());
                         EXPECT_EQ(edited.pixelColor(5, 10), QColor(0, 255, 255));
                         EXPECT_EQ(p_dialog->treeWidget->topLevelItem(0)->text(0), "1");
                         return true;
                       },
                       pressCreate()});
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromImageFiles);
  // The name was saved during the step because the dialog is closed by now.
  EXPECT_EQ(editedName, QStringLiteral("edit1.png"));
  ZuPDFDocument* document = activeDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pageCount(), 1);
  QSharedPointer<ZuPDFPage> page = document->page(0, true);
  // A quarter and three quarters of the width are the middles of the two halves, away from the
  // edge between them. The colours come from the rendered page and are compared with near instead
  // of exactly.
  const QColor left = pixelAt(document, 0, page->width() * 0.25, page->height() / 2);
  EXPECT_TRUE(near(left, QColor(0, 255, 255))) << left.name().toStdString();
  EXPECT_TRUE(
      near(pixelAt(document, 0, page->width() * 0.75, page->height() / 2), QColor(255, 255, 0)));
}
