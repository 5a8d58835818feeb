// Numbers in the main window as the program wires it, under a comma locale (German) and a point
// locale (English): the ribbon's zoom box, the stroke width and opacity entries of the pen's
// menu, the measure panel, the document information of the File menu and a value menu with a
// unit show every number with the locale's decimal separator, read what a user types back to
// the same value, and are wide enough for what they show.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <string>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainmenu.h"
#include "panels/zupdfmeasuretoolsidemenu.h"
#include "panels/zupdfquickaccesssidemenu.h"
#include "services/zuguiutils.h"
#include "services/zusettings.h"
#include "tests/common/testlocale.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfmeasureresults.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuopacitypickmenu.h"
#include "widgets/kit/zuvaluechoosemenu.h"
#include "widgets/ribbonitems/zunavigationitems.h"
#include "widgets/ribbonitems/zuopacityitems.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/window/zusidemenu.h"

namespace {

// The text fits the line edit's room for text: nothing of it is scrolled away or cut.
::testing::AssertionResult fits(QLineEdit* p_edit) {
  const int needed = QFontMetrics(p_edit->font()).horizontalAdvance(p_edit->text());
  const QMargins margins = p_edit->textMargins();
  const int room = p_edit->contentsRect().width() - margins.left() - margins.right() - 4;
  if (needed <= room)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << p_edit->text().toStdString() << " needs " << needed
                                       << " pixels, the field has " << room;
}

// The text with its comma turned into a point and its point into a comma.
QString otherSeparator(const char* p_text) {
  QString text = QLatin1String(p_text);
  for (QChar& ch : text) {
    if (ch == QLatin1Char(','))
      ch = QLatin1Char('.');
    else if (ch == QLatin1Char('.'))
      ch = QLatin1Char(',');
  }
  return text;
}

// What a user types into a line edit, then leaves it.
void type(QLineEdit* p_edit, const QString& p_text) {
  p_edit->setText(p_text);
  emit p_edit->editingFinished();
  QTest::qWait(20);
}

struct LocaleCase {
  const char* name;
  QLocale locale;
  // The zoom list's entries 3 and 8, a typed zoom and how it shows.
  const char* zoomEntry3;
  const char* zoomEntry8;
  const char* typedZoom;
  const char* shownZoom;
  // The width list's entry for 2.5 pt, a typed width and how it shows.
  const char* widthEntry;
  const char* typedWidth;
  const char* shownWidth;
  // A typed opacity and how it shows.
  const char* typedOpacity;
  const char* shownOpacity;
  // The measure panel's scale factor, a typed one; a measured length.
  const char* shownScale;
  const char* typedScale;
  const char* measured;
  // The first page's size in the document information, in mm.
  const char* pageSize;
  // The value menu's entry for 72 pt in mm and a length typed without unit.
  const char* menuEntry;
  const char* typedLength;
};

class NumberLocaleWiring : public programtest::MainWindowTest,
                           public ::testing::WithParamInterface<LocaleCase> {
 protected:
  void SetUp() override {
    // The program's locale is chosen at start, before any widget is made.
    m_locale = std::make_unique<ZuTestLocale>(GetParam().locale);
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1280, 900)));
    ASSERT_NO_FATAL_FAILURE(openDocument("two.pdf", programtest::blankPages(2), 300));
    root = view->commandManager()->root();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    m_locale.reset();
  }

  QVariant published(int p_id, const char* p_key) {
    ZuCommand* command = root->findCommandFromRoot(p_id);
    return command ? command->customData().value(QLatin1String(p_key)) : QVariant();
  }

  ZuCommandManager* root = nullptr;
  std::unique_ptr<ZuTestLocale> m_locale;
};

TEST_P(NumberLocaleWiring, EveryNumberShowsAndReadsInTheProgramsLocale) {
  const LocaleCase& c = GetParam();

  // The ribbon's zoom box.
  ZuViewScaleCustomRibbonItem* zoomItem =
      mainWidget->ribbonArea()->findChild<ZuViewScaleCustomRibbonItem*>();
  ASSERT_TRUE(zoomItem);
  QComboBox* zoom = zoomItem->zoomComboBox();
  EXPECT_EQ(zoom->itemText(3), QLatin1String(c.zoomEntry3));
  EXPECT_EQ(zoom->itemText(8), QLatin1String(c.zoomEntry8));
  type(zoom->lineEdit(), QLatin1String(c.typedZoom));
  for (int i = 0; i < 50 && !ZuGuiUtils::fuzzyEqual(single->zoom(), 1.2688, 4); ++i)
    QTest::qWait(20);
  EXPECT_NEAR(single->zoom(), 1.2688, 1e-9);
  EXPECT_EQ(zoom->lineEdit()->text(), QLatin1String(c.shownZoom));
  EXPECT_TRUE(fits(zoom->lineEdit()));
  // The other separator is read as a decimal separator too; a grouped number is not.
  QString other = otherSeparator(c.typedZoom);
  int position = 0;
  EXPECT_EQ(zoom->lineEdit()->validator()->validate(other, position), QValidator::Acceptable);
  QString grouped = QStringLiteral("1.000,5");
  EXPECT_NE(zoom->lineEdit()->validator()->validate(grouped, position), QValidator::Acceptable);

  // The pen's menu in the quick access panel: stroke width and opacity.
  view->rightSideMenu()->setTabOpen(QStringLiteral("quick"), true);
  QTest::qWait(100);
  auto* panel =
      qobject_cast<ZuPDFQuickAccessSideMenu*>(view->sidePanel(true, QStringLiteral("quick")));
  ASSERT_TRUE(panel);
  QToolButton* pen = panel->tiles().at(4);
  ASSERT_TRUE(pen->menu());
  emit pen->menu()->aboutToShow();
  QTest::qWait(20);
  auto* width = programtest::menuEntry<ZuCommentStrokeWidthCommandAction>(pen->menu());
  auto* opacity = programtest::menuEntry<ZuOpacityPickMenuCommandAction>(pen->menu());
  ASSERT_TRUE(width && opacity);
  QComboBox* widthBox = width->widthBox();
  EXPECT_EQ(widthBox->itemText(7), QLatin1String(c.widthEntry));
  int widest = 0;
  for (int i = 0; i < widthBox->count(); ++i)
    widest = qMax(widest, QFontMetrics(widthBox->font()).horizontalAdvance(widthBox->itemText(i)));
  EXPECT_GT(widthBox->view()->minimumWidth(), widest) << "the list shows every width whole";
  type(widthBox->lineEdit(), QLatin1String(c.typedWidth));
  EXPECT_DOUBLE_EQ(published(ZuCommandIds::CommentStrokeWidth, "stroke_width").toDouble(), 0.75);
  EXPECT_EQ(widthBox->lineEdit()->text(), QLatin1String(c.shownWidth));
  EXPECT_TRUE(fits(widthBox->lineEdit()));

  QLineEdit* percent = opacity->pickMenu()->percentField();
  type(percent, QLatin1String(c.typedOpacity));
  EXPECT_DOUBLE_EQ(published(ZuCommandIds::CommentOpacity, "opacity").toDouble(), 0.255);
  EXPECT_EQ(percent->text(), QLatin1String(c.shownOpacity));
  EXPECT_TRUE(fits(percent));

  // The measure panel of the tool tab: its scale factor and its results.
  view->rightSideMenu()->setTabOpen(QStringLiteral("tool"), true);
  QTest::qWait(100);
  auto* measure = view->findChild<ZuPDFMeasureToolSideMenu*>();
  ASSERT_TRUE(measure);
  auto* scale = measure->findChild<QDoubleSpinBox*>("scaleConvertFromValueDoubleSpinBox");
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->text(), QLatin1String(c.shownScale));
  EXPECT_EQ(scale->valueFromText(QLatin1String(c.typedScale)), 2.5);
  // The other separator is a decimal separator here too, not a group separator (2.5 is not 25),
  // and the box shows the locale's.
  EXPECT_EQ(scale->valueFromText(otherSeparator(c.typedScale)), 2.5);
  QString typedScale = otherSeparator(c.typedScale);
  int at = typedScale.size();
  EXPECT_EQ(scale->validate(typedScale, at), QValidator::Acceptable);
  EXPECT_EQ(typedScale, QLatin1String(c.typedScale));
  EXPECT_EQ(ZuPDFMeasureResults::formatValue(25.4, 4), QLatin1String(c.measured));

  // The document information of the File menu, lengths in the user's mm.
  ZuKitUtils::settings().setValue(QStringLiteral("measure/unit"), 2);
  const QString info = ZuMainMenu::documentInfoHtml(view, document);
  EXPECT_TRUE(info.contains(QLatin1String(c.pageSize))) << info.toStdString();

  // A value menu with a unit (the text editor's tabulator width): 72 pt in the user's mm.
  ZuValueChooseMenu menu(window.get(), 10, 1, {72}, true, true, 1, 1000, true, 4);
  emit menu.aboutToShow();
  EXPECT_EQ(menu.actions().first()->text(), QLatin1String(c.menuEntry));
  // The user clicks into the custom field (which enables its OK button) and types.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(menu.customField(), &focusIn);
  menu.customField()->setText(QLatin1String(c.typedLength));
  menu.customOKButton()->click();
  EXPECT_NEAR(menu.value(), 72.0, 1e-9);
  emit menu.aboutToShow();
  EXPECT_EQ(menu.customField()->text(), QString()) << "72 pt is the preset";
}

INSTANTIATE_TEST_SUITE_P(
    Locales,
    NumberLocaleWiring,
    ::testing::Values(LocaleCase{"German", ZuTestLocale::german(), "6,25%", "66,70%", "126,88%",
                                 "126,88%", "2,5000 pt", "0,75 pt", "0,7500 pt", "25,5%", "25,50%",
                                 "1,0000", "2,5", "25,4000", "105,8333 mm x 141,1111 mm", "25,4 mm",
                                 "25,4"},
                      LocaleCase{"English", ZuTestLocale::english(), "6.25%", "66.70%", "126.88%",
                                 "126.88%", "2.5000 pt", "0.75 pt", "0.7500 pt", "25.5%", "25.50%",
                                 "1.0000", "2.5", "25.4000", "105.8333 mm x 141.1111 mm", "25.4 mm",
                                 "25.4"}),
    [](const ::testing::TestParamInfo<LocaleCase>& p_info) {
      return std::string(p_info.param.name);
    });

}  // namespace
