// The sign and stamp template editors driven as a user drives them: clicks on the toolbar,
// keys typed into the fields and the preview, texts dragged across the stamp.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "services/zusettings.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsigntemplateeditor.h"
#include "templates/zutemplateparts.h"
#include "tests/appcommands/boxscript.h"
#include "tests/images/image_fixtures.h"
#include "text/zuftfontdbface.h"
#include "text/zutextcursor.h"
#include "text/zutextdocument.h"
#include "view/zupdfviewservices.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/ribbonitems/zutextformatitems.h"

namespace {

class TemplateEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuTemplateParts::releaseManagers();
    ZuInstallTemplateParts(
        [this](const QString& p_relative) { return m_appData.filePath(p_relative); });
    ZuPDFViewServices::setSettings(&m_settings);
  }
  void TearDown() override {
    ZuPDFViewServices::setSettings(nullptr);
    ZuTemplateParts::releaseManagers();
  }

  // Shows the editor at the size of its window and waits until it is on the screen.
  static void show(QWidget& p_editor) {
    p_editor.resize(900, 500);
    p_editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p_editor));
  }

  QTemporaryDir m_appData;
  ZuSettings m_settings;
};

double ppp() {
  const double value = ZuPDFViewServices::pixelsPerPoint();
  return value > 0 ? value : 1.0;
}

// Replaces the field's text by typing, as a user does, and leaves the field.
void retype(QWidget* p_field, const QString& p_text) {
  p_field->setFocus();
  QTest::keyClick(p_field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(p_field, p_text);
  QTest::keyClick(p_field, Qt::Key_Return);
}

}  // namespace

TEST_F(TemplateEditors, TheSignEditorShowsItsSizeInTheSettingsUnitAndKeepsItExactAcrossUnits) {
  struct Case {
    int unit;
    const char* width;
    const char* height;
  };
  const Case cases[] = {{0, "0,0741", "0,0353"},     {1, "7,4083", "3,5278"},
                        {2, "74,0833", "35,2778"},   {3, "2,9167", "1,3889"},
                        {4, "210,0000", "100,0000"}, {5, "17,5000", "8,3333"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    m_settings.setValue(QStringLiteral("measure/unit"), c.unit);
    ZuPDFSignTemplateEditor editor(nullptr, ZuTemplateParts::signTemplateManager());
    EXPECT_EQ(editor.unit(), c.unit);
    EXPECT_EQ(editor.widthSpin()->text(), QLatin1String(c.width));
    EXPECT_EQ(editor.heightSpin()->text(), QLatin1String(c.height));
    EXPECT_EQ(editor.widthUnit()->currentIndex(), c.unit);
    EXPECT_EQ(editor.heightUnit()->currentIndex(), c.unit);
  }

  m_settings.setValue(QStringLiteral("measure/unit"), 2);
  ZuPDFSignTemplateEditor editor(nullptr, ZuTemplateParts::signTemplateManager());
  ASSERT_NO_FATAL_FAILURE(show(editor));
  // The height's unit box, stepped with the keyboard from mm to in: both boxes follow.
  editor.heightUnit()->setFocus();
  QTest::keyClick(editor.heightUnit(), Qt::Key_Down);
  EXPECT_EQ(editor.unit(), 3);
  EXPECT_EQ(editor.widthUnit()->currentIndex(), 3);
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("2,9167"));
  // On to m (three steps up), then in the width's box on to pt: the size did not move.
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(editor.heightUnit(), Qt::Key_Up);
  EXPECT_EQ(editor.unit(), 0);
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("0,0741"));
  editor.widthUnit()->setFocus();
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(editor.widthUnit(), Qt::Key_Down);
  EXPECT_EQ(editor.heightUnit()->currentIndex(), 4);
  ASSERT_EQ(editor.unit(), 4);
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("210,0000"));
  EXPECT_EQ(editor.sizeInPoints(), QSizeF(210, 100));

  // A typed width reaches the sign area after the pause.
  retype(editor.widthSpin(), QStringLiteral("300"));
  EXPECT_EQ(editor.sizeInPoints().width(), 300);
  EXPECT_TRUE(editor.sizeTimer()->isActive());
  (void)QTest::qWaitFor(
      [&] { return editor.scene()->areaItem->rect().width() == int(300 * ppp()); }, 5000);
  EXPECT_EQ(editor.scene()->areaItem->rect().width(), int(300 * ppp()));
  EXPECT_EQ(editor.scene()->sceneRect().height(), int(100 * ppp()));
}

TEST_F(TemplateEditors, ATextSignIsTypedIntoTheAreaInTheSignFontColourAndSize) {
  m_settings.setValue(QStringLiteral("measure/unit"), 4);
  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ZuPDFSignTemplateEditor editor(nullptr, manager);
  ASSERT_NO_FATAL_FAILURE(show(editor));
  ASSERT_EQ(editor.typeButtons().size(), 3);
  (void)QTest::qWaitFor([&] { return editor.toolbar()->tabArea()->isVisible(); }, 5000);
  EXPECT_TRUE(editor.toolbar()->tabArea()->isVisible())
      << "the Tools tab is open after the first show";
  EXPECT_TRUE(editor.typeButtons()[0]->isVisible());
  EXPECT_EQ(editor.mode(), 2);
  EXPECT_TRUE(editor.typeButtons()[0]->isChecked());

  // "Text sign" on the toolbar, then a click into the area and the keyboard.
  QTest::mouseClick(editor.typeButtons()[1], Qt::LeftButton);
  EXPECT_EQ(editor.mode(), 1);
  EXPECT_FALSE(editor.typeButtons()[0]->isChecked());
  EXPECT_TRUE(editor.typeButtons()[1]->isChecked());
  EXPECT_TRUE(editor.scene()->textItem->isVisible());
  EXPECT_FALSE(editor.scene()->strokesItem->isVisible());
  // Clicking the current kind again keeps it checked.
  QTest::mouseClick(editor.typeButtons()[1], Qt::LeftButton);
  EXPECT_TRUE(editor.typeButtons()[1]->isChecked());
  const QPoint inside = editor.view()->mapFromScene(editor.scene()->areaItem->rect().center());
  QTest::mouseClick(editor.view()->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
  QTest::keyClicks(editor.view(), QStringLiteral("Ann Smitj"));
  QTest::keyClick(editor.view(), Qt::Key_Backspace);
  QTest::keyClicks(editor.view(), QStringLiteral("h"));
  QTest::keyClick(editor.view(), Qt::Key_Return);
  QTest::keyClicks(editor.view(), QStringLiteral("jr"));
  EXPECT_EQ(editor.scene()->textItem->plainText(), QStringLiteral("Ann Smith\njr"));

  // The sign font is a face of the font database; a new size typed into the format item.
  ASSERT_FALSE(editor.fontId().isEmpty());
  retype(editor.textFormat()->sizeBox(), QStringLiteral("40"));
  EXPECT_EQ(editor.fontSize(), 40);
  ZuTextDocument* document = editor.scene()->textItem->document();
  EXPECT_EQ(document->firstCharFormat().size(), 40);
  // A colour picked in the style category colours the text.
  editor.colorButton()->onColorPicked(ZuColorPickColor, QColor(0, 0, 160));
  EXPECT_EQ(editor.color(), QColor(0, 0, 160));
  EXPECT_EQ(document->firstCharFormat().color().rgb(), QColor(0, 0, 160).rgb());

  editor.nameEdit()->setFocus();
  QTest::keyClick(editor.nameEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor.nameEdit(), QStringLiteral("Typed"));
  QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("add")), Qt::LeftButton);
  auto* typed =
      dynamic_cast<ZuPDFTextSignTemplate*>(manager->templateByName(QStringLiteral("Typed")));
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->text(), QStringLiteral("Ann Smith\njr"));
  EXPECT_EQ(typed->color(), QColor(0, 0, 160));
  EXPECT_EQ(typed->fontSize(), 40);
  EXPECT_EQ(typed->fontId(), editor.fontId());
  EXPECT_EQ(typed->size(), QSizeF(210, 100));
}

TEST_F(TemplateEditors, StrokesTakeTheWidthAndColourOfTheStyleCategory) {
  m_settings.setValue(QStringLiteral("measure/unit"), 4);
  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ZuPDFSignTemplateEditor editor(nullptr, manager);
  ASSERT_NO_FATAL_FAILURE(show(editor));
  retype(editor.strokeWidthItem()->widthBox()->lineEdit(), QStringLiteral("3"));
  EXPECT_EQ(editor.strokeWidth(), 3);
  EXPECT_DOUBLE_EQ(editor.scene()->strokesItem->pen().widthF(), 3 * ppp());
  editor.colorButton()->onColorPicked(ZuColorPickColor, QColor(160, 0, 0));
  EXPECT_EQ(editor.scene()->strokesItem->pen().color(), QColor(160, 0, 0));

  QWidget* viewport = editor.view()->viewport();
  auto at = [&editor](double x, double y) {
    return editor.view()->mapFromScene(QPointF(x, y) * ppp());
  };
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(10, 80));
  QTest::mouseMove(viewport, at(60, 20));
  QMouseEvent move(QEvent::MouseMove, at(110, 80), viewport->mapToGlobal(at(110, 80)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(110, 80));
  ASSERT_EQ(editor.strokesInPoints().size(), 1);
  QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("add")), Qt::LeftButton);
  auto* drawn =
      dynamic_cast<ZuPDFVectorSignTemplate*>(manager->templateByName(QStringLiteral("Sign1")));
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->strokeWidth(), 3);
  EXPECT_EQ(drawn->color(), QColor(160, 0, 0));
}

#include <QGroupBox>
#include <QSpinBox>
#include <QStackedWidget>

#include "templates/zupdfstamptemplateeditor.h"
#include "widgets/kit/zucolorpickbutton.h"
#include "widgets/window/zuslider.h"

TEST_F(TemplateEditors, TheStampEditorsUnitsPagesAndShapeFollowTheKeyboardAndMouse) {
  m_settings.setValue(QStringLiteral("measure/unit"), 2);
  ZuPDFStampTemplateEditor editor(nullptr, ZuTemplateParts::stampTemplateManager());
  editor.resize(1000, 700);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("52,9167"));
  EXPECT_EQ(editor.heightSpin()->text(), QStringLiteral("17,6389"));
  EXPECT_EQ(editor.strokeWidthSpin()->text(), QStringLiteral("1,7639"));
  EXPECT_EQ(editor.scene()->sceneRect().size(), QSizeF(int(150 * ppp()), int(50 * ppp())));

  // The page buttons show their pages; only the clicked one stays checked.
  ASSERT_EQ(editor.pageButtons().size(), 3);
  (void)QTest::qWaitFor([&] { return editor.pageButtons()[0]->isVisible(); }, 5000);
  EXPECT_TRUE(editor.pageButtons()[0]->isVisible()) << "the Tools tab is open after the first show";
  EXPECT_EQ(editor.pages()->currentIndex(), 0);
  QTest::mouseClick(editor.pageButtons()[1], Qt::LeftButton);
  EXPECT_EQ(editor.pages()->currentIndex(), 1);
  EXPECT_FALSE(editor.pageButtons()[0]->isChecked());
  EXPECT_TRUE(editor.pageButtons()[1]->isChecked());

  // The stroke width's unit box, stepped to "in": all three lengths follow.
  editor.strokeWidthUnit()->setFocus();
  QTest::keyClick(editor.strokeWidthUnit(), Qt::Key_Down);
  EXPECT_EQ(editor.unit(), 3);
  EXPECT_EQ(editor.widthUnit()->currentIndex(), 3);
  EXPECT_EQ(editor.heightUnit()->currentIndex(), 3);
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("2,0833"));
  EXPECT_EQ(editor.strokeWidthSpin()->text(), QStringLiteral("0,0694"));
  EXPECT_EQ(editor.sizeInPoints(), QSizeF(150, 50));

  // "Diamond" chosen with the keyboard: four corners at the middles of the edges.
  editor.presetBox()->setFocus();
  QTest::keyClick(editor.presetBox(), Qt::Key_Down);
  EXPECT_EQ(editor.presetBox()->currentIndex(), 2);
  EXPECT_EQ(editor.countPoints()->value(), 4);
  EXPECT_EQ(editor.rotationPhase()->value(), 0);
  const QRectF area = editor.scene()->sceneRect();
  EXPECT_TRUE(editor.scene()->mainShapeItem->path().contains(area.center()));
  EXPECT_FALSE(editor.scene()->mainShapeItem->path().contains(area.topLeft() + QPointF(3, 3)));

  // The fill opacity slider, moved a page with the keyboard, reaches the preview at once.
  editor.fillOpacitySlider()->setFocus();
  QTest::keyClick(editor.fillOpacitySlider(), Qt::Key_PageDown);
  EXPECT_EQ(editor.fillOpacitySlider()->value(), 192);
  EXPECT_EQ(editor.scene()->mainShapeItem->brush().color().alpha(), 192);
  // A new fill colour too.
  editor.fillColorButton()->setPickedColor(QColor(255, 0, 0));
  editor.updateShapePreview();
  EXPECT_EQ(editor.scene()->mainShapeItem->brush().color(), QColor(255, 0, 0, 192));

  // Stroke and fill off, no text: the stamp is empty.
  editor.strokeGroup()->setChecked(false);
  editor.fillGroup()->setChecked(false);
  editor.updateShapePreview();
  EXPECT_TRUE(editor.scene()->isStampEmpty());
}

TEST_F(TemplateEditors, StampTextsAreAddedThenMovedDeletedAndFormattedOnThePreviewWithTheMouse) {
  m_settings.setValue(QStringLiteral("measure/unit"), 4);
  ZuPDFStampTemplateManager* manager = ZuTemplateParts::stampTemplateManager();
  ZuPDFStampTemplateEditor editor(nullptr, manager);
  editor.resize(1000, 700);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

  // The Text page, a typed text and its "Add".
  QTest::mouseClick(editor.pageButtons()[2], Qt::LeftButton);
  ASSERT_EQ(editor.pages()->currentIndex(), 2);
  editor.textBox()->setFocus();
  QTest::keyClicks(editor.textBox(), QStringLiteral("APPROVED"));
  QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("addText")), Qt::LeftButton);
  ASSERT_EQ(editor.scene()->textItems().size(), 1);
  EXPECT_EQ(editor.pages()->currentIndex(), 0) << "back to the general page";
  auto* item = editor.scene()->textItems().first();
  EXPECT_EQ(item->pos(), QPointF(0, 0));
  EXPECT_EQ(item->rawText(), QStringLiteral("APPROVED"));
  QTest::qWait(50);  // painted once: the box takes the text's size

  // Dragged by the mouse to 40, 10 points.
  QWidget* viewport = editor.view()->viewport();
  auto at = [&editor](const QPointF& p_points) {
    return editor.view()->mapFromScene(p_points * ppp());
  };
  const QPointF grip(4, 4);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(grip));
  EXPECT_TRUE(item->isSelected());
  QMouseEvent move(QEvent::MouseMove, at(grip + QPointF(40, 10)),
                   viewport->mapToGlobal(at(grip + QPointF(40, 10))), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(grip + QPointF(40, 10)));
  EXPECT_NEAR(item->pos().x() / ppp(), 40, 1.0);
  EXPECT_NEAR(item->pos().y() / ppp(), 10, 1.0);

  // A size typed into the ribbon's format item changes the selected text.
  retype(editor.textFormat()->sizeBox(), QStringLiteral("18"));
  EXPECT_EQ(item->format().size(), 18);

  // Dragged far beyond the stamp: its corner stops on the border.
  const QPointF from = item->pos() / ppp() + grip;
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(from));
  QMouseEvent away(QEvent::MouseMove, at(from + QPointF(400, 300)),
                   viewport->mapToGlobal(at(from + QPointF(400, 300))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &away);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(from + QPointF(400, 300)));
  EXPECT_EQ(item->pos(), editor.scene()->sceneRect().bottomRight());
  // Back inside, then the template keeps the typed text at its place.
  item->setPos(QPointF(20, 15) * ppp());
  editor.nameEdit()->setText(QStringLiteral("Mine"));
  ASSERT_TRUE(editor.addTemplate());
  const ZuPDFStampTemplate* made = manager->templateByName(QStringLiteral("Mine"));
  ASSERT_TRUE(made);
  ASSERT_EQ(made->texts().size(), 1);
  EXPECT_EQ(made->texts()[0].text, QStringLiteral("APPROVED"));
  EXPECT_NEAR(made->texts()[0].position.x(), 20, 1e-9);
  EXPECT_EQ(made->texts()[0].fontSize, 18);
  EXPECT_FALSE(made->texts()[0].fontId.isEmpty());

  // Delete in the preview removes the selected text.
  item->setSelected(true);
  editor.view()->setFocus();
  QTest::keyClick(editor.view(), Qt::Key_Delete);
  EXPECT_TRUE(editor.scene()->textItems().isEmpty());
  EXPECT_FALSE(editor.scene()->isStampEmpty()) << "the shape is still there";
}

namespace {

// Answers the image file dialogs that open, one answer each: a file to choose, or an empty
// text to cancel. Keeps the title and the selected filter of every dialog.
class FileDialogScript {
 public:
  explicit FileDialogScript(QStringList p_answers) : m_answers(std::move(p_answers)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
    m_timer.start(10);
  }
  ~FileDialogScript() { EXPECT_TRUE(m_answers.isEmpty()) << "dialogs answered"; }
  QStringList titles;
  QStringList filters;

 private:
  void poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // A warning of the dialog itself would wait for ever.
      if (auto* warning = qobject_cast<QMessageBox*>(widget)) {
        if (warning->isVisible()) {
          ADD_FAILURE() << "the file dialog warned: " << warning->text().toStdString();
          warning->reject();
        }
        continue;
      }
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible() || m_handled.contains(dialog))
        continue;
      m_handled.append(dialog);
      titles << dialog->windowTitle();
      filters << dialog->selectedNameFilter();
      if (m_answers.isEmpty()) {
        ADD_FAILURE() << "a dialog more than expected";
        dialog->reject();
        return;
      }
      const QString answer = m_answers.takeFirst();
      if (answer.isEmpty()) {
        dialog->reject();
      } else {
        // Typed as a whole path, as a user may type it: the dialog's listing of the folder is
        // read in the background and need not be there yet.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        if (QAbstractItemView* list =
                dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
          list->clearSelection();
        name->setText(answer);
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible()) {
          ADD_FAILURE() << "the dialog took no " << answer.toStdString();
          dialog->reject();
        }
      }
      return;
    }
  }

  QStringList m_answers;
  QList<QPointer<QFileDialog>> m_handled;
  QTimer m_timer;
};

}  // namespace

TEST_F(TemplateEditors, AnImageSignIsChosenInTheImageFileDialogAndIsCheckedBeforeItsPixelsAreRead) {
  QTemporaryDir files;
  const QString small = files.filePath(QStringLiteral("sign.png"));
  QImage picture(40, 20, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 90));
  ASSERT_TRUE(picture.save(small));
  // A PNG whose header claims 30000 x 30000 pixels, and a file that is no image.
  const QString huge = files.filePath(QStringLiteral("huge.png"));
  const QString broken = files.filePath(QStringLiteral("broken.png"));
  ASSERT_TRUE(imagefixtures::writeFile(huge, imagefixtures::pngClaimingSize(30000, 30000)));
  ASSERT_TRUE(imagefixtures::writeFile(broken, QByteArray("no picture in here")));

  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ZuPDFSignTemplateEditor editor(nullptr, manager);
  ASSERT_NO_FATAL_FAILURE(show(editor));
  QTest::mouseClick(editor.typeButtons()[2], Qt::LeftButton);
  ASSERT_EQ(editor.mode(), 0) << "Image sign";
  const QPoint inside = editor.view()->mapFromScene(editor.scene()->areaItem->rect().center());
  auto clickArea = [&]() {
    QTest::mouseClick(editor.view()->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
  };
  QGraphicsPixmapItem* image = editor.scene()->imageItem;

  {
    FileDialogScript dialogs({small, huge, broken, QString()});
    apptest::BoxScript boxes({apptest::clickOk(), apptest::clickOk()});
    clickArea();
    EXPECT_EQ(image->data(257).toString(), small);
    EXPECT_EQ(image->data(258).toSize(), QSize(40, 20));
    clickArea();
    clickArea();
    // A cancelled dialog changes nothing.
    clickArea();
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[0].contains(
        QStringLiteral("Failed to load image from file.\nInvalid image size: 30000x30000")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("(") + huge + QStringLiteral(")")));
    EXPECT_TRUE(boxes.texts[1].contains(
        QStringLiteral("Failed to load image from file.\nInvalid file format.")))
        << boxes.texts[1].toStdString();
    // The dialog is the layer's image file dialog, opened on its images filter.
    ASSERT_EQ(dialogs.titles.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(dialogs.titles[i], QStringLiteral("Open image file"));
      EXPECT_TRUE(dialogs.filters[i].startsWith(QStringLiteral("Image Files (")) &&
                  dialogs.filters[i].contains(QStringLiteral("*.png")))
          << dialogs.filters[i].toStdString();
    }
  }
  // The refused files left the first image as it was.
  EXPECT_EQ(image->data(257).toString(), small);
  EXPECT_EQ(image->data(258).toSize(), QSize(40, 20));

  editor.nameEdit()->setText(QStringLiteral("Stamped picture"));
  editor.findChild<QPushButton*>(QStringLiteral("add"))->click();
  auto* added = dynamic_cast<ZuPDFImageSignTemplate*>(
      manager->templateByName(QStringLiteral("Stamped picture")));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->imagePath(), small);
  EXPECT_EQ(added->imageSize(), QSize(40, 20));
}
