// The sign and stamp template editors driven as a user drives them: clicks on the toolbar,
// keys typed into the fields and the preview, texts dragged across the stamp.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsPathItem>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "services/zusettings.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsigntemplateeditor.h"
#include "templates/zutemplateparts.h"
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
    ZuInstallTemplateParts([this](const QString& p_relative) { return m_appData.filePath(p_relative); });
    ZuPDFViewServices::setSettings(&m_settings);
  }
  void TearDown() override {
    ZuPDFViewServices::setSettings(nullptr);
    ZuTemplateParts::releaseManagers();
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
  const Case cases[] = {{0, "0.0741", "0.0353"}, {1, "7.4083", "3.5278"}, {2, "74.0833", "35.2778"},
                        {3, "2.9167", "1.3889"}, {4, "210.0000", "100.0000"}, {5, "17.5000", "8.3333"}};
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
  editor.resize(900, 500);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  // The height's unit box, stepped with the keyboard from mm to in: both boxes follow.
  editor.heightUnit()->setFocus();
  QTest::keyClick(editor.heightUnit(), Qt::Key_Down);
  EXPECT_EQ(editor.unit(), 3);
  EXPECT_EQ(editor.widthUnit()->currentIndex(), 3);
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("2.9167"));
  // On to m (three steps up), then in the width's box on to pt: the size did not move.
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(editor.heightUnit(), Qt::Key_Up);
  EXPECT_EQ(editor.unit(), 0);
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("0.0741"));
  editor.widthUnit()->setFocus();
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(editor.widthUnit(), Qt::Key_Down);
  EXPECT_EQ(editor.heightUnit()->currentIndex(), 4);
  ASSERT_EQ(editor.unit(), 4);
  EXPECT_EQ(editor.widthSpin()->text(), QStringLiteral("210.0000"));
  EXPECT_EQ(editor.sizeInPoints(), QSizeF(210, 100));

  // A typed width reaches the sign area after the pause.
  retype(editor.widthSpin(), QStringLiteral("300"));
  EXPECT_EQ(editor.sizeInPoints().width(), 300);
  EXPECT_TRUE(editor.sizeTimer()->isActive());
  QTest::qWait(400);
  EXPECT_EQ(editor.scene()->areaItem->rect().width(), int(300 * ppp()));
  EXPECT_EQ(editor.scene()->sceneRect().height(), int(100 * ppp()));
}

TEST_F(TemplateEditors, ATextSignIsTypedIntoTheAreaInTheSignFontColourAndSize) {
  m_settings.setValue(QStringLiteral("measure/unit"), 4);
  ZuPDFSignTemplateManager* manager = ZuTemplateParts::signTemplateManager();
  ZuPDFSignTemplateEditor editor(nullptr, manager);
  editor.resize(900, 500);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  ASSERT_EQ(editor.typeButtons().size(), 3);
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
  auto* typed = dynamic_cast<ZuPDFTextSignTemplate*>(manager->templateByName(QStringLiteral("Typed")));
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
  editor.resize(900, 500);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  retype(editor.strokeWidthItem()->widthBox()->lineEdit(), QStringLiteral("3"));
  EXPECT_EQ(editor.strokeWidth(), 3);
  EXPECT_DOUBLE_EQ(editor.scene()->strokesItem->pen().widthF(), 3 * ppp());
  editor.colorButton()->onColorPicked(ZuColorPickColor, QColor(160, 0, 0));
  EXPECT_EQ(editor.scene()->strokesItem->pen().color(), QColor(160, 0, 0));

  QWidget* viewport = editor.view()->viewport();
  auto at = [&editor](double x, double y) { return editor.view()->mapFromScene(QPointF(x, y) * ppp()); };
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(10, 80));
  QTest::mouseMove(viewport, at(60, 20));
  QMouseEvent move(QEvent::MouseMove, at(110, 80), viewport->mapToGlobal(at(110, 80)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(110, 80));
  ASSERT_EQ(editor.strokesInPoints().size(), 1);
  QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("add")), Qt::LeftButton);
  auto* drawn = dynamic_cast<ZuPDFVectorSignTemplate*>(manager->templateByName(QStringLiteral("Sign1")));
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->strokeWidth(), 3);
  EXPECT_EQ(drawn->color(), QColor(160, 0, 0));
}
