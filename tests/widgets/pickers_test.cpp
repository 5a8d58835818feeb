/*
 * Checks number helpers, colour, opacity and value menus, a colour button and a font face chooser
 * by driving the widgets and reading back their state and signals. Menu tests record the signal in
 * a QSignalSpy, then trigger actions or fill fields and emit aboutToShow or editingFinished by
 * hand. Chooser tests share one process-wide font face source, which must be installed before a
 * chooser is built and is taken away afterwards. Faces are compared by pointer, so an expected
 * face has to come from the source the chooser reads. Decimals in the menus use a comma, while
 * formatNumber gives a dot.
 */
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include <gtest/gtest.h>

#include "services/zusettings.h"
#include "widgets/kit/zucolorpickbutton.h"
#include "widgets/kit/zucolorpickmenu.h"
#include "widgets/kit/zufontfacesource.h"
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuopacitypickmenu.h"
#include "widgets/kit/zuvaluechoosemenu.h"

namespace {

// The comma expression registers both types during static initialisation, before a test runs.
// QSignalSpy can keep an argument only if Qt's meta-type system knows its type, and tests below
// read both types out of spies.
const int s_types =
    (qRegisterMetaType<ZuColorPickMenuPickType>(), qRegisterMetaType<const ZuFontFaceEntry*>(), 0);

// ---- number texts ----

TEST(KitNumbers, ShortFormatDropsAllZeroFractionsOnly) {
  // A fraction is dropped only when its shown digits are zeros: 2.0 gives 2, but 1.5 keeps its
  // padding and gives 1.50. At two decimals -0.0001 rounds to zero and must come out without a
  // minus sign.
  struct Case {
    double value;
    int precision;
    const char* text;
  } cases[] = {{2.0, 2, "2"},      {1.5, 2, "1.50"},  {25.5, 2, "25.50"}, {0.0625 * 100, 2, "6.25"},
               {66.7, 2, "66.70"}, {-0.0001, 2, "0"}, {12.0, 0, "12"},    {2.5, 4, "2.5000"}};
  for (const Case& c : cases)
    EXPECT_EQ(ZuKitUtils::formatNumber(c.value, 'h', c.precision), QString::fromLatin1(c.text))
        << c.value;
  // The difference of 0.004 vanishes at two decimals, where both values read 20.00, but counts at
  // three.
  EXPECT_TRUE(ZuKitUtils::fuzzyEqual(20.004, 20.0, 2));
  EXPECT_FALSE(ZuKitUtils::fuzzyEqual(20.004, 20.0, 3));
  QVector<float> values;
  EXPECT_TRUE(ZuKitUtils::parseFloatList(QStringLiteral(" |5||3| "), &values, QLatin1Char('|')));
  EXPECT_EQ(values, (QVector<float>{5, 3}));
  // The vector still holds 5 and 3 from the call before, so finding it empty shows that a failed
  // parse clears the output.
  EXPECT_FALSE(ZuKitUtils::parseFloatList(QStringLiteral("|a|b"), &values, QLatin1Char('|')));
  EXPECT_TRUE(values.isEmpty());
}

// ---- colour pick button and menu ----

TEST(ColorPickMenu, SpecialEntriesShowOnlyWhenAllowedAndExcludeEachOther) {
  ZuColorPickMenu menu;
  EXPECT_FALSE(menu.automaticAction()->isVisible());
  EXPECT_FALSE(menu.noneAction()->isVisible());
  menu.setNoneChecked(true);  // hidden: no effect
  EXPECT_FALSE(menu.noneAction()->isChecked());
  menu.setAutomaticEnabled(true);
  menu.setNoneEnabled(true);
  menu.setAutomaticChecked(true);
  menu.setNoneChecked(true);
  EXPECT_TRUE(menu.isNoneChecked());
  EXPECT_FALSE(menu.isAutomaticChecked());
  menu.setNoneEnabled(false);
  EXPECT_FALSE(menu.isNoneChecked());  // hidden entries never count as checked
}

TEST(ColorPickMenu, GridsShowTheDialogColoursColumnByColumn) {
  ZuColorPickMenu menu;
  // The arguments are row, then column, and the colour index runs down a column before it moves
  // right. Standard colours have six rows, so (0, 1) is 1 * 6 + 0 = 6 and (5, 7) is 7 * 6 + 5 =
  // 47. Custom colours have two, so (1, 7) is 7 * 2 + 1 = 15.
  EXPECT_EQ(menu.standardColorButton(0, 1)->property("color").value<QColor>(),
            QColorDialog::standardColor(6));
  EXPECT_EQ(menu.standardColorButton(5, 7)->property("color").value<QColor>(),
            QColorDialog::standardColor(47));
  EXPECT_EQ(menu.customColorButton(1, 7)->property("color").value<QColor>(),
            QColorDialog::customColor(15));
  EXPECT_EQ(menu.standardColorButton(0, 1)->size(), QSize(20, 20));
  EXPECT_TRUE(
      menu.standardColorButton(0, 1)->styleSheet().contains(QColorDialog::standardColor(6).name()));
}

TEST(ColorPickMenu, PicksReportTheirKindAndClearTheMarks) {
  ZuColorPickMenu menu;
  menu.setAutomaticEnabled(true);
  menu.setNoneEnabled(true);
  menu.setCurrentColor(Qt::blue);
  QSignalSpy picked(&menu, &ZuColorPickMenu::sColorPicked);
  menu.automaticAction()->trigger();
  ASSERT_EQ(picked.size(), 1);
  EXPECT_EQ(picked[0][0].value<ZuColorPickMenuPickType>(), ZuColorPickAutomatic);
  EXPECT_EQ(picked[0][1].value<QColor>(), QColor(Qt::blue));
  EXPECT_TRUE(menu.isAutomaticChecked());
  menu.noneAction()->trigger();
  EXPECT_EQ(picked[1][0].value<ZuColorPickMenuPickType>(), ZuColorPickNone);
  EXPECT_TRUE(menu.isNoneChecked());
  EXPECT_FALSE(menu.isAutomaticChecked());

  // Shown first so that the isVisible check after the click means something; a menu never shown
  // would pass it anyway.
  menu.show();
  QPushButton* button = menu.standardColorButton(2, 3);
  const QColor expected = button->property("color").value<QColor>();
  button->click();
  ASSERT_EQ(picked.size(), 3);
  EXPECT_EQ(picked[2][0].value<ZuColorPickMenuPickType>(), ZuColorPickColor);
  EXPECT_EQ(picked[2][1].value<QColor>(), expected);
  EXPECT_EQ(menu.currentColor(), expected);
  EXPECT_FALSE(menu.isNoneChecked());
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(ZuColorPickMenu::toColorType(ZuColorPickAutomatic), 2);
  EXPECT_EQ(ZuColorPickMenu::toColorType(ZuColorPickNone), 1);
  EXPECT_EQ(ZuColorPickMenu::toColorType(7), 4);
}

TEST(ColorPickButton, ReportsOnlyRealChangesAndPaintsDisabledHalfTransparent) {
  ZuColorPickButton button;
  button.resize(60, 30);
  QSignalSpy changed(&button, &ZuColorPickButton::sPickedColorChanged);
  // Setting the same red twice must give one signal. Its argument is not the new colour: it is
  // invalid here, which fits a button that had no colour before.
  button.setPickedColor(QColor(255, 0, 0));
  button.setPickedColor(QColor(255, 0, 0));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_FALSE(changed[0][0].value<QColor>().isValid());
  button.setEnabled(false);
  const QImage image = button.grab().toImage();
  const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  // Red at alpha 128 over the button face: clearly reddish, not pure red.
  EXPECT_GT(centre.red(), 200);
  // On a face of grey 240, red at alpha 128 gives about 248 for red and 120 for green. Opaque red
  // would leave green at 0, so this lower bound is what shows the transparency.
  EXPECT_GT(centre.green(), 40);
  button.setEnabled(true);
  const QColor enabled = button.grab().toImage().pixelColor(image.width() / 2, image.height() / 2);
  EXPECT_EQ(enabled, QColor(255, 0, 0));
}

// ---- opacity pick menu ----

TEST(OpacityPickMenu, ButtonsSliderAndFieldClampAndShowPercent) {
  // Starting at 0.98, one click on plus has to stop at exactly 1.0. The slider counts in
  // thousandths, so full opacity is position 1000.
  ZuOpacityPickMenu menu(nullptr, 0.98);
  QSignalSpy picked(&menu, &ZuOpacityPickMenu::sOpacityPicked);
  menu.plusButton()->click();
  EXPECT_DOUBLE_EQ(menu.opacity(), 1.0);
  EXPECT_EQ(menu.percentField()->text(), QStringLiteral("100%"));
  EXPECT_EQ(menu.slider()->sliderPosition(), 1000);
  menu.setOpacity(0.02);
  EXPECT_TRUE(picked.size() == 1);  // setOpacity emits nothing
  menu.minusButton()->click();
  EXPECT_DOUBLE_EQ(menu.opacity(), 0.0);
  EXPECT_EQ(menu.percentField()->text(), QStringLiteral("0%"));

  // The percent sign is optional and the result is clamped, stored as a fraction and written back
  // in the short format: 12,5 becomes 0.125 and shows as 12,50%, while 150% becomes 1.0 and shows
  // as 100%.
  struct Typed {
    const char* text;
    double opacity;
    const char* shown;
  } typed[] = {{"150%", 1.0, "100%"},
               {"12,5", 0.125, "12,50%"},
               {"50", 0.5, "50%"},
               {"25,5%", 0.255, "25,50%"}};
  for (const Typed& t : typed) {
    menu.percentField()->setText(QString::fromLatin1(t.text));
    // setText does not make a line edit emit editingFinished, which normally comes with Return or
    // loss of focus.
    emit menu.percentField()->editingFinished();
    EXPECT_DOUBLE_EQ(menu.opacity(), t.opacity) << t.text;
    EXPECT_EQ(menu.percentField()->text(), QString::fromLatin1(t.shown)) << t.text;
  }
  const int before = picked.size();
  menu.percentField()->clear();
  emit menu.percentField()->editingFinished();
  EXPECT_EQ(picked.size(), before);
  EXPECT_DOUBLE_EQ(menu.opacity(), 0.255);
  menu.onOpacitySliderMoved(333);
  EXPECT_DOUBLE_EQ(picked.last()[0].toDouble(), 0.333);
  // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
  // through; it has to count as 0.
  EXPECT_DOUBLE_EQ(ZuOpacityPickMenu::clampOpacity(std::nan("")), 0.0);
}

// ---- value choose menu ----

QAction* preset(ZuValueChooseMenu& p_menu, double p_value) {
  // Finds a preset by the number stored in its action, because the text depends on decimals and
  // unit. The comparison is exact, so ask with the same literal that went into the preset list;
  // callers use the result without a null check.
  for (QAction* action : p_menu.actions()) {
    if (!action->isSeparator() && action->data().isValid() && action->data().toDouble() == p_value)
      return action;
  }
  return nullptr;
}

TEST(ValueChooseMenu, PresetMatchDependsOnTheDecimals) {
  // With two decimals 20.004 counts as the preset 20 and the custom field is empty. With three no
  // preset fits, so the custom row is checked and shows 20,004.
  for (int decimals : {3, 2}) {
    ZuValueChooseMenu menu(nullptr, 20.004, decimals, {10, 20, 30}, true, false, 0, 0, false, -1);
    emit menu.aboutToShow();
    const bool matches = decimals == 2;
    EXPECT_EQ(preset(menu, 20)->isChecked(), matches) << decimals;
    EXPECT_EQ(menu.customCheckButton()->isChecked(), !matches);
    EXPECT_EQ(menu.customField()->text(), matches ? QString() : QStringLiteral("20,004"));
    EXPECT_FALSE(menu.customOKButton()->isEnabled());
  }
}

TEST(ValueChooseMenu, ChoosingAPresetOrACustomValue) {
  ZuValueChooseMenu menu(nullptr, 1, 3, {0.5, 1, 2}, true, true, 1, 1000, false, -1);
  QSignalSpy chosen(&menu, &ZuValueChooseMenu::sValueChoosen);
  preset(menu, 2)->trigger();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_DOUBLE_EQ(chosen[0][0].toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(chosen[0][1].toDouble(), 2.0);
  preset(menu, 2)->trigger();  // the same value is still reported
  EXPECT_EQ(chosen.size(), 2);

  // The menu was built with limits of 1 and 1000. Numbers outside are moved to the nearer limit
  // and still reported: 0 gives 1 and 5000 gives 1000. A lone comma or an empty text is no number,
  // so nothing is reported.
  struct Typed {
    const char* text;
    bool emits;
    double value;
  } typed[] = {
      {"0", true, 1}, {"5000", true, 1000}, {"2,5", true, 2.5}, {",", false, 0}, {"", false, 0}};
  for (const Typed& t : typed) {
    const int before = chosen.size();
    menu.show();
    menu.customField()->setText(QString::fromLatin1(t.text));
    // click() does nothing on a disabled button, so OK is enabled by hand to let even the empty
    // text reach the code that reads the field.
    menu.customOKButton()->setEnabled(true);
    menu.customOKButton()->click();
    EXPECT_EQ(chosen.size(), before + (t.emits ? 1 : 0)) << t.text;
    if (t.emits) {
      EXPECT_DOUBLE_EQ(chosen.last()[1].toDouble(), t.value) << t.text;
    }
    EXPECT_FALSE(menu.isVisible()) << t.text;
  }
}

TEST(ValueChooseMenu, LengthsShowAndReadInTheUserUnit) {
  // Values are stored in points and shown in the user's unit: 72 points are one inch, or 25.4 mm.
  // This object is local, so the pointer given to ZuKitUtils is taken back at the end of the test,
  // before the object is destroyed.
  ZuSettings settings{QString()};
  settings.setValue(QStringLiteral("measure/unit"), 2);  // mm
  ZuKitUtils::setSettings(&settings);
  ZuValueChooseMenu menu(nullptr, 0, 1, {72}, true, false, 0, 0, true, 4);
  emit menu.aboutToShow();
  EXPECT_EQ(preset(menu, 72)->text(), QStringLiteral("25,4 mm"));
  QSignalSpy chosen(&menu, &ZuValueChooseMenu::sValueChoosen);
  // Four spellings of one length. A bare number is read in the user's unit, here mm; a unit in the
  // text wins over it, with or without a space in front.
  for (const char* text : {"25,4", "25,4 mm", "2,54cm", "1 in"}) {
    menu.customField()->setText(QString::fromLatin1(text));
    menu.customOKButton()->setEnabled(true);
    menu.customOKButton()->click();
    ASSERT_FALSE(chosen.isEmpty()) << text;
    EXPECT_NEAR(chosen.last()[1].toDouble(), 72.0, 1e-6) << text;
  }
  ZuKitUtils::setSettings(nullptr);
}

TEST(ValueChooseMenu, FocusOnTheCustomFieldSelectsTheCustomRow) {
  ZuValueChooseMenu menu(nullptr, 1, 2, {1, 2}, true, false, 0, 0, false, -1);
  emit menu.aboutToShow();
  ASSERT_TRUE(preset(menu, 1)->isChecked());
  // Sending the event straight to the field needs no active window. Focus alone moves the mark to
  // the custom row and enables OK, before anything is typed.
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(menu.customField(), &focus);
  EXPECT_FALSE(preset(menu, 1)->isChecked());
  EXPECT_TRUE(menu.customCheckButton()->isChecked());
  EXPECT_TRUE(menu.customOKButton()->isEnabled());
}

// ---- font face chooser ----

ZuFontFaceEntry face(const char* p_family,
                     const char* p_style,
                     int p_weight,
                     bool p_italic,
                     int p_standard = -1,
                     const char* p_standardFamily = "") {
  // Bold follows from the weight: 700 is bold, 400 is not, and neither is 0, which is used for an
  // unknown weight. The default index of -1 is for faces outside the standard families.
  ZuFontFaceEntry entry;
  entry.familyName = QString::fromLatin1(p_family);
  entry.styleName = QString::fromLatin1(p_style);
  entry.weight = p_weight;
  entry.bold = p_weight >= 600;
  entry.italic = p_italic;
  entry.standardIndex = p_standard;
  entry.standardFamilyName = QString::fromLatin1(p_standardFamily);
  return entry;
}

// Gives each test the same faces, so results do not depend on the machine's fonts. They include a
// family with only italics (Slanty), a single face of unknown weight (Mono) and a family that also
// has a standard name (Helvetica).
class FontChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = std::make_shared<ZuQtFontFaceSource>(QList<ZuFontFaceEntry>{
        face("Arial", "Regular", 400, false), face("Arial", "Bold", 700, false),
        face("Arial", "Italic", 400, true), face("Arimo", "Regular", 400, false),
        face("Slanty", "Light Italic", 300, true), face("Slanty", "Italic", 400, true),
        face("Slanty", "Bold Italic", 700, true), face("Mono", "Book", 0, false),
        face("Helvetica", "Regular", 400, false, 4, "Adobe Standard Helvetica"),
        face("Helvetica", "Bold", 700, false, 5, "Adobe Standard Helvetica")});
    ZuFontFaceSource::setInstance(source);
  }
  void TearDown() override { ZuFontFaceSource::setInstance(nullptr); }

  const ZuFontFaceEntry* find(const char* p_family, const char* p_style) {
    for (const ZuFontFaceEntry* entry : source->families().value(QString::fromLatin1(p_family))) {
      if (entry->styleName == QLatin1String(p_style))
        return entry;
    }
    return nullptr;
  }
  static QStringList rows(const QAbstractItemModel* p_model) {
    QStringList list;
    for (int i = 0; i < p_model->rowCount(); ++i)
      list << p_model->index(i, 0).data(ZuFTFontFaceChooser::FamilyNameRole).toString();
    return list;
  }

  std::shared_ptr<ZuQtFontFaceSource> source;
};

TEST_F(FontChooserTest, FirstFacesThenStandardFamiliesThenTheRestWithoutDuplicates) {
  // Two Arial faces make one row, and Arial is not repeated in the last group. That group is
  // sorted by name: the source lists Slanty before Mono, yet Mono comes first. Helvetica appears
  // under its standard name and under its own.
  ZuFTFontFaceChooser chooser(nullptr, {find("Arial", "Regular"), find("Arial", "Bold")});
  // Separators carry an empty family name.
  EXPECT_EQ(rows(chooser.familyModel()), (QStringList{"Arial", "", "Adobe Standard Helvetica", "",
                                                      "Arimo", "Helvetica", "Mono", "Slanty"}));
  const QModelIndex separator = chooser.familyModel()->index(1, 0);
  EXPECT_FALSE(separator.flags() & Qt::ItemIsEnabled);
  EXPECT_FALSE(separator.flags() & Qt::ItemIsSelectable);
  // The two Helvetica faces have standard indices 4 and 5; the row carries the lower one, that of
  // Regular.
  EXPECT_EQ(
      chooser.familyModel()->index(2, 0).data(ZuFTFontFaceChooser::StandardBaseIndexRole).toInt(),
      4);
}

TEST_F(FontChooserTest, FilterMatchesAnyCaseAndHidesSeparators) {
  ZuFTFontFaceChooser chooser(nullptr, {find("Arial", "Regular")});
  chooser.filterField()->setText(QStringLiteral("ARI"));
  EXPECT_EQ(rows(chooser.familyProxy()), (QStringList{"Arial", "Arimo"}));
  emit chooser.familyPopup()->aboutToShow();
  EXPECT_TRUE(chooser.filterField()->text().isEmpty());
  EXPECT_EQ(chooser.familyProxy()->rowCount(), chooser.familyModel()->rowCount());
}

TEST_F(FontChooserTest, ShowingAFaceListsItsStylesWithoutASignal) {
  ZuFTFontFaceChooser chooser(nullptr, {});
  QSignalSpy changed(&chooser, &ZuFTFontFaceChooser::sCurrentFontFaceChanged);
  chooser.setCurrentFontFace(find("Arial", "Bold"), false);
  EXPECT_EQ(chooser.familyButton()->text(), QStringLiteral("Arial"));
  EXPECT_EQ(chooser.styleComboBox()->count(), 3);
  EXPECT_EQ(chooser.styleComboBox()->currentText(), QStringLiteral("Bold"));
  EXPECT_TRUE(chooser.styleComboBox()->isEnabled());
  EXPECT_FALSE(chooser.isStyleDifferent());
  chooser.setCurrentFontFace(find("Arial", "Bold"), true);
  EXPECT_EQ(chooser.styleComboBox()->count(), 3);
  EXPECT_EQ(chooser.styleComboBox()->currentIndex(), -1);
  EXPECT_TRUE(chooser.isStyleDifferent());
  chooser.setCurrentFontFace(find("Mono", "Book"), false);
  EXPECT_FALSE(chooser.styleComboBox()->isEnabled());
  chooser.setCurrentFontFace(nullptr, false);
  EXPECT_TRUE(chooser.familyButton()->text().isEmpty());
  EXPECT_EQ(chooser.styleComboBox()->count(), 0);
  EXPECT_FALSE(chooser.styleComboBox()->isEnabled());
  // Showing a face from code must be silent through the four calls above, or listeners would be
  // told of a choice the user did not make.
  EXPECT_EQ(changed.size(), 0);
}

TEST_F(FontChooserTest, ChoosingAFamilyPicksTheFaceNearestToRegular) {
  ZuFTFontFaceChooser chooser(nullptr, {});
  QSignalSpy changed(&chooser, &ZuFTFontFaceChooser::sCurrentFontFaceChanged);
  // Of Arial's two faces at weight 400 the upright one wins. Slanty has only italics at 300, 400
  // and 700, which are 100, 0 and 300 away from 400, so Italic wins.
  struct Case {
    const char* family;
    const ZuFontFaceEntry* expected;
  } cases[] = {{"Arial", find("Arial", "Regular")},
               {"Slanty", find("Slanty", "Italic")},  // only italic faces
               {"Mono", find("Mono", "Book")},        // weight unknown: counts as 400
               {"Adobe Standard Helvetica", find("Helvetica", "Regular")}};
  for (const Case& c : cases) {
    const QModelIndexList hits = chooser.familyModel()->match(
        chooser.familyModel()->index(0, 0), ZuFTFontFaceChooser::FamilyNameRole,
        QString::fromLatin1(c.family), 1, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1) << c.family;
    chooser.onFamilyItemActivated(hits.first());
    ASSERT_FALSE(changed.isEmpty()) << c.family;
    EXPECT_EQ(changed.last()[0].value<const ZuFontFaceEntry*>(), c.expected) << c.family;
    EXPECT_EQ(chooser.currentFontFace(), c.expected);
  }
  // Row -1 does not exist, so sibling gives an invalid index, and activating it must be ignored.
  const int before = changed.size();
  chooser.onFamilyItemActivated(chooser.familyModel()->index(0, 0).sibling(-1, 0));
  EXPECT_EQ(changed.size(), before);
  // A style chosen in the box is reported.
  chooser.setCurrentFontFace(find("Arial", "Regular"), false);
  chooser.styleComboBox()->setCurrentIndex(1);
  EXPECT_EQ(changed.last()[0].value<const ZuFontFaceEntry*>(), find("Arial", "Bold"));
}

// The filter field's keys pick like the mouse: Down and Up walk the families the filter
// leaves, passing over the separators; Return picks the one at hand, or the first shown.
TEST_F(FontChooserTest, APickByKeyboardIsAPickByMouse) {
  ZuFTFontFaceChooser chooser(nullptr, {find("Arial", "Regular")});
  QSignalSpy changed(&chooser, &ZuFTFontFaceChooser::sCurrentFontFaceChanged);
  QLineEdit* filter = chooser.filterField();
  QTest::keyClicks(filter, QStringLiteral("a"));
  ASSERT_GE(chooser.familyProxy()->rowCount(), 2);
  QTest::keyClick(filter, Qt::Key_Down);
  const QString first =
      chooser.familyList()->currentIndex().data(ZuFTFontFaceChooser::FamilyNameRole).toString();
  EXPECT_FALSE(first.isEmpty());
  QTest::keyClick(filter, Qt::Key_Down);
  QTest::keyClick(filter, Qt::Key_Up);
  EXPECT_EQ(
      chooser.familyList()->currentIndex().data(ZuFTFontFaceChooser::FamilyNameRole).toString(),
      first);
  QTest::keyClick(filter, Qt::Key_Return);
  // The three arrow keys only mark a row; Return alone reports a pick, hence one signal.
  ASSERT_EQ(changed.size(), 1);
  const ZuFontFaceEntry* picked = changed.last()[0].value<const ZuFontFaceEntry*>();
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->isStandard() ? picked->standardFamilyName : picked->familyName, first);

  // Return without a row at hand picks the first family the filter shows.
  filter->clear();
  // A marked row would win over the first one shown, so the mark is removed. The keypad's Enter
  // must then work like Return.
  chooser.familyList()->setCurrentIndex(QModelIndex());
  QTest::keyClicks(filter, QStringLiteral("slant"));
  QTest::keyClick(filter, Qt::Key_Enter);
  ASSERT_EQ(changed.size(), 2);
  EXPECT_EQ(changed.last()[0].value<const ZuFontFaceEntry*>(), find("Slanty", "Italic"));
}

TEST_F(FontChooserTest, StyledFaceKeepsTheFamily) {
  // The second argument holds bits, 1 for bold and 2 for italic, and describes the whole wanted
  // style, not a change to the given face: Arial Bold with 2 gives Italic, not Bold Italic. A
  // style the family lacks gives null rather than a near match, as for 3 in Arial and 0 in Slanty.
  EXPECT_EQ(source->styledFace(find("Arial", "Regular"), 1), find("Arial", "Bold"));
  EXPECT_EQ(source->styledFace(find("Arial", "Bold"), 2), find("Arial", "Italic"));
  EXPECT_EQ(source->styledFace(find("Arial", "Regular"), 3), nullptr);
  EXPECT_EQ(source->styledFace(find("Slanty", "Italic"), 0), nullptr);
}

// The number command data carry for a face names that face of the source and nothing else:
// no face for 0, for a number next to a face's, or for a face that is not the source's.
TEST_F(FontChooserTest, AReferenceNamesOnlyAFaceOfTheSource) {
  const ZuFontFaceEntry* helvetica = nullptr;
  for (const ZuFontFaceEntry* entry :
       source->standardFamilies().value(QStringLiteral("Adobe Standard Helvetica")))
    if (entry->styleName == QLatin1String("Bold"))
      helvetica = entry;
  ASSERT_TRUE(helvetica);
  const ZuFontFaceEntry* arial = find("Arial", "Regular");
  const ZuFontFaceEntry* slanty = find("Slanty", "Bold Italic");
  ASSERT_TRUE(arial && slanty);
  // Same content as Arial Regular but another address, so a reference resolved by names alone
  // would wrongly accept it.
  const ZuFontFaceEntry stranger = *arial;
  const struct {
    const char* what;
    quint64 reference;
    const ZuFontFaceEntry* named;
  } cases[] = {
      {"a face of a family", ZuFontFaceSource::referenceOf(arial), arial},
      {"another face of another family", ZuFontFaceSource::referenceOf(slanty), slanty},
      {"a face of a standard family", ZuFontFaceSource::referenceOf(helvetica), helvetica},
      {"no face", ZuFontFaceSource::referenceOf(nullptr), nullptr},
      {"a number next to a face's", ZuFontFaceSource::referenceOf(arial) + 1, nullptr},
      {"a copy of a face outside the source", ZuFontFaceSource::referenceOf(&stranger), nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(source->listedFace(c.reference), c.named) << c.what;
}

// A source dropped and a new one made where it lay (the allocator hands the freed block out
// again, as it did when the ribbon's last source went): the chooser lists and shows the new
// source's faces only, none of the old one's, and finds the shown face again by its names.
TEST(FontFaceSource, AChooserLetsGoOfTheFacesOfADroppedSource) {
  // Static storage gives both sources the same address, so comparing addresses cannot reveal the
  // swap. Only one source may live here at a time.
  alignas(ZuQtFontFaceSource) static unsigned char place[sizeof(ZuQtFontFaceSource)];
  // The deleter runs the destructor and frees nothing, because the object lies in static storage
  // and not on the heap.
  auto inPlace = [](const QList<ZuFontFaceEntry>& p_faces) {
    return std::shared_ptr<ZuFontFaceSource>(
        new (place) ZuQtFontFaceSource(p_faces),
        [](ZuFontFaceSource* p_source) { p_source->~ZuFontFaceSource(); });
  };
  ZuFontFaceSource::setInstance(
      inPlace({face("Arial", "Regular", 400, false), face("Arial", "Bold", 700, false),
               face("Gone", "Regular", 400, false)}));
  const ZuFontFaceSource* first = &ZuFontFaceSource::instance();
  const ZuFontFaceEntry* gone = first->findFamilyFace(QStringLiteral("Gone"));
  const ZuFontFaceEntry* arialBold = first->styledFace(first->findFamilyFace("Arial"), 1);
  ASSERT_TRUE(gone && arialBold);
  {
    ZuFTFontFaceChooser chooser(nullptr, {gone});
    chooser.setCurrentFontFace(arialBold, false);
    {
      // Holds back the change notice during the swap, so the chooser still has the old source's
      // faces when the new source is in place.
      const QSignalBlocker later(ZuFontFaceSource::notifier());
      // The old source has to be destroyed first. The argument of the next call is evaluated
      // before setInstance is entered, so otherwise the new source would be built on top of a
      // living one.
      ZuFontFaceSource::setInstance(nullptr);
      ZuFontFaceSource::setInstance(
          inPlace({face("Arial", "Bold", 700, false), face("New", "Regular", 400, false)}));
    }
    ASSERT_EQ(&ZuFontFaceSource::instance(), first) << "the new source lies where the old one did";
    // Now the chooser learns of the change. Arial Bold was second in the old list and is first in
    // the new one, so its position does not help to find it.
    ZuFontFaceSource::notifyFacesChanged();
    const ZuFontFaceSource& now = ZuFontFaceSource::instance();
    ASSERT_TRUE(chooser.currentFontFace());
    EXPECT_TRUE(now.isListed(chooser.currentFontFace()));
    EXPECT_EQ(chooser.currentFontFace()->familyName, QStringLiteral("Arial"));
    EXPECT_EQ(chooser.currentFontFace()->styleName, QStringLiteral("Bold"));
    // Gone was passed as a first face, but the new source has no such family, so neither its row
    // nor a separator remains.
    QStringList families;
    for (int i = 0; i < chooser.familyModel()->rowCount(); ++i)
      families << chooser.familyModel()
                      ->index(i, 0)
                      .data(ZuFTFontFaceChooser::FamilyNameRole)
                      .toString();
    EXPECT_EQ(families, (QStringList{"Arial", "New"}));
  }
  ZuFontFaceSource::setInstance(nullptr);
}

TEST(FontFaceSource, TheSystemFontsAreListedByFamily) {
  ZuQtFontFaceSource source;
  ASSERT_FALSE(source.families().isEmpty());
  // Both ways to a face must agree: an entry carries the name of the family it is listed under,
  // and its id leads back to the same entry, not to a copy.
  for (auto it = source.families().cbegin(); it != source.families().cend(); ++it) {
    for (const ZuFontFaceEntry* entry : *it) {
      EXPECT_EQ(entry->familyName, it.key());
      EXPECT_EQ(source.faceById(entry->id), entry);
    }
  }
}

}  // namespace
