/*
 * Checks the ribbon items that connect an editor (colour menu, list, combo box, line edit) to a
 * command. Data runs both ways: a push through the manager updates the editor, mostly without
 * running the command, and a user's choice runs the command with the value under its key. Most of
 * the cases guard the borders of that loop, such as values of the wrong type, echoes of a value
 * just sent, and the repeated signals of one finished edit. Variants without a command keep the
 * value themselves and report choices through a signal. Font sources, settings and template
 * providers are process-wide, so the tests that install one take it out again at their end.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "recordingcommand.h"
#include "services/zusettings.h"
#include "widgets/kit/zucolorpickmenu.h"
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zuopacitypickmenu.h"
#include "widgets/kit/zuvaluechoosemenu.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zudashpatternitems.h"
#include "widgets/ribbonitems/zunavigationitems.h"
#include "widgets/ribbonitems/zuopacityitems.h"
#include "widgets/ribbonitems/zupickmenubuttons.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/ribbonitems/zutocheadlineitem.h"

namespace {

namespace Ids = ZuCommandIds;
namespace Key = ZuCommandDataKey;

// The comma expression runs both registrations during static initialisation, before any test
// starts, so that signal spies can record arguments of these types. The trailing 0 merely gives
// the constant its value.
const int s_types =
    (qRegisterMetaType<ZuColorPickMenuPickType>(), qRegisterMetaType<const ZuFontFaceEntry*>(), 0);

// Types into the line edit and finishes editing as the user would.
void typeAndFinish(QLineEdit* p_edit, const QString& p_text) {
  // setText raises textChanged but never editingFinished, so the second signal is emitted by hand.
  // Items that react to text changes see the first line, items that wait for the end of the edit
  // see the second.
  p_edit->setText(p_text);
  emit p_edit->editingFinished();
}

// ---- colour items ----

TEST(ColorPickItems, PushedDataSetsTheMenuAndRepaintsTheKeyColour) {
  // A push stands for the application telling its items about a new state. It must reach the menu
  // and the icon while the command's run count stays 0, otherwise showing a state would change the
  // document.
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::CommentStrokeColor);
  ZuColorPickMenuCustomRibbonToolButton button(
      nullptr, 4, Ids::CommentStrokeColor, &root.manager,
      QStringLiteral(":img/menu/comment_stroke_color.svg"),
      QStringLiteral(":img/menu/comment_stroke_color_none.svg"), QStringLiteral("Stroke color"),
      QString(), 3, Qt::black, 5, 2);
  ZuColorPickMenu* menu = button.pickMenu();
  // Possible types 3 brings out both special entries, automatic and none, and type 4 means that
  // the colour itself is the choice.
  root.push(Ids::CommentStrokeColor,
            {{Key::ColorPossibleTypes, 3}, {Key::ColorType, 4}, {Key::Color, QColor(0, 200, 0)}});
  EXPECT_EQ(command->runs, 0);
  EXPECT_TRUE(menu->automaticAction()->isVisible());
  EXPECT_TRUE(menu->noneAction()->isVisible());
  EXPECT_EQ(menu->currentColor(), QColor(0, 200, 0));
  // The stroke's black pixels now show green, keeping their alpha.
  const QImage image = button.defaultAction()->icon().pixmap(48, 48).toImage();
  // Anti-aliased edges are partly transparent, so the scan looks at fully opaque pixels alone. One
  // exact green pixel proves the repaint, and one nearly black pixel (channels below 5) would
  // prove that a part was missed.
  bool green = false;
  bool black = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() == 255 && c == QColor(0, 200, 0))
        green = true;
      if (c.alpha() == 255 && c.red() < 5 && c.green() < 5 && c.blue() < 5)
        black = true;
    }
  }
  EXPECT_TRUE(green);
  EXPECT_FALSE(black);

  const QIcon none =
      ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/comment_stroke_color_none.svg"));
  // Type 1 is "none". The colour that comes along doesn't matter then: the button switches to its
  // second icon, unpainted, which is why the picture can be compared with the plain file.
  root.push(Ids::CommentStrokeColor,
            {{Key::ColorPossibleTypes, 3}, {Key::ColorType, 1}, {Key::Color, QColor(0, 200, 0)}});
  EXPECT_TRUE(menu->isNoneChecked());
  EXPECT_EQ(button.defaultAction()->icon().pixmap(24, 24).toImage(), none.pixmap(24, 24).toImage());

  // Possible types 0 hides both special entries again. The type sent as text in the same push
  // doesn't stop that from taking effect, nor does it run the command.
  root.push(Ids::CommentStrokeColor,
            {{Key::ColorPossibleTypes, 0}, {Key::ColorType, QStringLiteral("2")}});
  EXPECT_FALSE(menu->automaticAction()->isVisible());
  EXPECT_FALSE(menu->noneAction()->isVisible());
  EXPECT_EQ(command->runs, 0);
}

TEST(ColorPickItems, PicksSendColourAndTypeAndRunOnce) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::CommentFillColor);
  ZuColorPickMenuCustomRibbonToolButton button(nullptr, 4, Ids::CommentFillColor, &root.manager,
                                               QStringLiteral(":img/menu/comment_fill_color.svg"),
                                               QString(), QStringLiteral("Fill color"), QString(),
                                               3, Qt::black, 5, 2);
  root.push(Ids::CommentFillColor,
            {{Key::ColorPossibleTypes, 3}, {Key::Color, QColor(Qt::yellow)}});
  // The menu's pick types and the numbers in the command data are two different codes: automatic
  // is sent as 2, none as 1 and a colour as 4.
  struct Case {
    ZuColorPickMenuPickType pick;
    int type;
  } cases[] = {{ZuColorPickAutomatic, 2}, {ZuColorPickNone, 1}, {ZuColorPickColor, 4}};
  for (const Case& c : cases) {
    const int before = command->runs;
    emit button.pickMenu()->sColorPicked(c.pick, QColor(Qt::yellow));
    EXPECT_EQ(command->runs, before + 1);
    // The possible types pushed earlier must not travel back, so the data holds exactly the type
    // and the colour.
    EXPECT_EQ(command->lastData().size(), 2);
    EXPECT_EQ(command->last(Key::ColorType).toInt(), c.type);
    EXPECT_EQ(command->last(Key::Color).value<QColor>(), QColor(Qt::yellow));
  }
}

// An id of -1 means there is no command to bind. Neither an action nor a menu is made and nothing
// is registered with the manager, so callers have to expect null from both getters.
TEST(ColorPickItems, WithoutIdOrCommandTheItemsStayInert) {
  RecordingManager root;
  ZuColorPickMenuCustomRibbonToolButton button(nullptr, 4, -1, &root.manager, QString(), QString(),
                                               QString(), QString(), 3, Qt::black, 5, 2);
  EXPECT_EQ(button.defaultAction(), nullptr);
  EXPECT_EQ(button.pickMenu(), nullptr);
  QMenu host;
  ZuColorPickMenuCommandAction action(&host, -1, &root.manager, QString(), QString(),
                                      QStringLiteral("Color"), QString(), 3, Qt::black, 5, 2);
  EXPECT_EQ(action.menu(), nullptr);
  EXPECT_EQ(root.manager.actions().size(), 0);
}

TEST(ColorPickItems, MenuCommandActionBindsLikeTheButton) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::CommentStrokeColor);
  QMenu host;
  auto* action =
      new ZuColorPickMenuCommandAction(&host, Ids::CommentStrokeColor, &root.manager,
                                       QStringLiteral(":img/quick/menu_action_color.svg"),
                                       QStringLiteral(":img/quick/menu_action_color_none.svg"),
                                       QStringLiteral("Color"), QString(), 3, Qt::black, 5, 2);
  // The ribbon button registers its action itself, but an action placed in an ordinary menu is
  // added to the manager by whoever creates it. Without this line the push below would not reach
  // it.
  root.manager.addCommandAction(action);
  EXPECT_EQ(action->parent(), &host);
  root.push(Ids::CommentStrokeColor, {{Key::Color, QColor(Qt::red)}});
  EXPECT_EQ(action->pickMenu()->currentColor(), QColor(Qt::red));
  emit action->pickMenu()->sColorPicked(ZuColorPickColor, QColor(Qt::blue));
  EXPECT_EQ(command->runs, 1);
  EXPECT_EQ(command->last(Key::Color).value<QColor>(), QColor(Qt::blue));
}

TEST(ColorPickItems, WithoutCommandTheButtonKeepsTheColourAndOnlyPicksEmit) {
  ZuColorPickMenuWOCCustomRibbonToolButton button(
      nullptr, 1, QString(), QString(), QStringLiteral("Color"), QString(), 1, Qt::white, 0, 0);
  QSignalSpy changed(&button, &ZuColorPickMenuWOCCustomRibbonToolButton::sPickedColorChanged);
  button.setPossiblePickTypes(3);
  button.setPickedColor(4, QColor(10, 20, 30));
  EXPECT_EQ(button.pickedColor(), qMakePair(4, QColor(10, 20, 30)));
  // Type 2 needs no colour, so an invalid one is accepted. Neither this setter call nor the one
  // before it emits the signal, which keeps setting from code apart from picking by the user.
  button.setPickedColor(2, QColor());
  EXPECT_EQ(button.pickedColor().first, 2);
  EXPECT_EQ(changed.size(), 0);
  // Paint mode 1 without an icon: plain squares of the colour at 24 and 48 pixels.
  button.setPickedColor(4, QColor(10, 20, 30));
  // Both sizes must be in the icon because the button shows at 24 or 48 pixels; a lone 24 pixel
  // square would have to be scaled up.
  const QList<QSize> sizes = button.icon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(24, 24)));
  EXPECT_TRUE(sizes.contains(QSize(48, 48)));
  EXPECT_EQ(button.icon().pixmap(24, 24).toImage().pixelColor(5, 5), QColor(10, 20, 30));
  emit button.pickMenu()->sColorPicked(ZuColorPickNone, QColor());
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 1);
}

TEST(ColorPickIcon, AlphaModes) {
  // Red, green and blue come from the picked colour, while the mode decides the alpha: 0 makes it
  // opaque, 1 takes the picked 128, 2 keeps the pixel's 64. Mode 3 multiplies the two, 64 / 255 *
  // 128 / 255 * 255 = 32.1, cut to 32. An unknown mode such as 9 returns the picked colour
  // unchanged.
  const QColor picked(10, 20, 30, 128);
  const QColor pixel(200, 200, 200, 64);
  EXPECT_EQ(ZuColorPickIcon::paintColor(picked, pixel, 0).alpha(), 255);
  EXPECT_EQ(ZuColorPickIcon::paintColor(picked, pixel, 1).alpha(), 128);
  EXPECT_EQ(ZuColorPickIcon::paintColor(picked, pixel, 2).alpha(), 64);
  EXPECT_EQ(ZuColorPickIcon::paintColor(picked, pixel, 3).alpha(),
            static_cast<int>(64 / 255.0 * 128 / 255.0 * 255));
  EXPECT_EQ(ZuColorPickIcon::paintColor(picked, pixel, 9), picked);
  EXPECT_EQ(ZuColorPickIcon::paintColor(picked, pixel, 2).red(), 10);
}

// ---- icon and line-ending buttons ----

TEST(IndexPickButtons, ChoosingSendsTheIndexAndPushedDataChecksTheEntry) {
  RecordingManager root;
  RecordingCommand* icon = root.add(Ids::CommentIcon);
  RecordingCommand* start = root.add(Ids::CommentLineStartStyle);
  RecordingCommand* end = root.add(Ids::CommentLineEndStyle);
  // The last argument is the index checked at the start, before any data has been pushed. The
  // button's own icon follows that entry.
  ZuCommentIconPickMenuRibbonToolButton iconButton(nullptr, 3, &root.manager, 9);
  ZuCommentLineEndingStylePickMenuRibbonToolButton startButton(
      nullptr, 3, Ids::CommentLineStartStyle, &root.manager,
      QStringLiteral(":img/menu/comment_lineend.svg"), QStringLiteral("Line start"), QString(), 0);
  ZuCommentLineEndingStylePickMenuRibbonToolButton endButton(
      nullptr, 3, Ids::CommentLineEndStyle, &root.manager,
      QStringLiteral(":img/menu/comment_lineend.svg"), QStringLiteral("Line end"), QString(), 0);
  ASSERT_EQ(iconButton.pickMenu()->actions().size(), 16);
  ASSERT_EQ(startButton.pickMenu()->actions().size(), 10);
  EXPECT_TRUE(iconButton.pickMenu()->actions()[9]->isChecked());
  EXPECT_EQ(iconButton.pickMenu()->actions()[9]->text(), QStringLiteral("Note"));
  EXPECT_EQ(iconButton.defaultAction()->icon().pixmap(24).toImage(),
            iconButton.pickMenu()->actions()[9]->icon().pixmap(24).toImage());

  // The check mark doesn't move by the click alone: the trigger runs the command with index 13,
  // and the data that returns from it moves the mark from 9 to 13.
  iconButton.pickMenu()->actions()[13]->trigger();
  EXPECT_EQ(icon->runs, 1);
  EXPECT_EQ(icon->last(Key::Icon).toInt(), 13);
  EXPECT_TRUE(iconButton.pickMenu()->actions()[13]->isChecked());  // the data came back
  EXPECT_FALSE(iconButton.pickMenu()->actions()[9]->isChecked());
  iconButton.pickMenu()->actions()[13]->trigger();  // the checked entry still runs
  EXPECT_EQ(icon->runs, 2);

  // Start and end style use the same class with different ids, so a push for one must leave the
  // other at its first entry.
  root.push(Ids::CommentLineStartStyle, {{Key::Style, 5}});
  EXPECT_EQ(start->runs, 0);
  EXPECT_TRUE(startButton.pickMenu()->actions()[5]->isChecked());
  EXPECT_TRUE(endButton.pickMenu()->actions()[0]->isChecked());  // independent
  endButton.pickMenu()->actions()[7]->trigger();
  EXPECT_EQ(end->runs, 1);
  EXPECT_EQ(end->last(Key::Style).toInt(), 7);
  EXPECT_EQ(start->runs, 0);

  const QImage before = iconButton.defaultAction()->icon().pixmap(24).toImage();
  // There are 16 entries, so 40 matches none. The marks are cleared and the previous icon stays,
  // yet 40 is kept as the current index, as the last check of this test shows.
  root.push(Ids::CommentIcon, {{Key::Icon, 40}});
  for (QAction* entry : iconButton.pickMenu()->actions())
    EXPECT_FALSE(entry->isChecked());
  EXPECT_EQ(iconButton.defaultAction()->icon().pixmap(24).toImage(), before);
  root.push(Ids::CommentIcon, {{Key::Icon, 2.0}});  // wrong type: ignored
  EXPECT_EQ(iconButton.currentIndex(), 40);
}

// ---- dash pattern ----

TEST(DashPattern, ListEntriesSendThePatternTextAndPushedTextsSelectEntries) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::CommentStrokeDashPattern);
  ZuCommentStrokeDashPatternPickMenuRibbonToolButton button(
      nullptr, Ids::CommentStrokeDashPattern, &root.manager,
      QStringLiteral(":img/menu/comment_dashpattern.svg"), QStringLiteral("Stroke style"),
      QString(), {});
  QListWidget* list = button.patternList();
  ASSERT_EQ(list->count(), 8);
  // An entry keeps its pattern as text in the user role, with a bar in front of every number. That
  // same text is what the command receives and what a push is compared with.
  EXPECT_EQ(list->item(1)->data(Qt::UserRole).toString(), QStringLiteral("|3|3"));
  EXPECT_EQ(list->item(5)->data(Qt::UserRole).toString(), QStringLiteral("|5|3|3|3"));
  EXPECT_EQ(list->currentRow(), 0);

  root.push(Ids::CommentStrokeDashPattern, {{Key::Pattern, QStringLiteral("|5|3|3|3")}});
  EXPECT_EQ(list->currentRow(), 5);
  // A valid pattern that the list doesn't offer is still taken over; the list shows this by having
  // no current row.
  root.push(Ids::CommentStrokeDashPattern, {{Key::Pattern, QStringLiteral("|4|2")}});
  EXPECT_EQ(list->currentRow(), -1);
  // Text that can't be read as numbers is dropped as a whole, so the pattern 4, 2 from the push
  // before remains.
  root.push(Ids::CommentStrokeDashPattern, {{Key::Pattern, QStringLiteral("|a|b")}});
  EXPECT_EQ(button.currentPattern(), (QVector<float>{4, 2}));
  EXPECT_EQ(command->runs, 0);

  // Changing the row is what counts as the choice. Setting the same row again changes nothing, so
  // the second call must not run the command once more.
  list->setCurrentRow(2);
  EXPECT_EQ(command->runs, 1);
  EXPECT_EQ(command->last(Key::Pattern).toString(), QStringLiteral("|5|5"));
  list->setCurrentRow(2);
  EXPECT_EQ(command->runs, 1);
}

// Commas are decimal separators and blanks or tabs split the numbers, so "6,2 7,2" is two numbers
// and not four. Fractions are written with six decimals and whole numbers without any.
TEST(DashPattern, TypedPatterns) {
  struct Case {
    const char* typed;
    // A single number is accepted but gives an empty pattern, and an odd count such as 5 3 2 is
    // kept as typed. One unreadable part, as in "5 x", makes the entire input invalid.
    bool valid;
    const char* text;
  } cases[] = {{"6,2 7,2", true, "|6.200000|7.200000"},
               {"5", true, ""},
               {"5 3 2", true, "|5|3|2"},
               {"5 x", false, ""},
               {" 5\t3 ", true, "|5|3"},
               {"5,5 2", true, "|5.500000|2"}};
  for (const Case& c : cases) {
    QVector<float> pattern;
    EXPECT_EQ(ZuDashPattern::parseTyped(QString::fromLatin1(c.typed), &pattern), c.valid)
        << c.typed;
    // After a refusal the pattern's content is not part of what is promised, so the text is
    // compared for valid input alone.
    if (c.valid) {
      EXPECT_EQ(ZuDashPattern::toText(pattern), QString::fromLatin1(c.text)) << c.typed;
    }
  }
}

TEST(DashPattern, CustomButtonAsksAndSends) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::CommentStrokeDashPattern);
  ZuCommentStrokeDashPatternPickMenuRibbonToolButton button(
      nullptr, Ids::CommentStrokeDashPattern, &root.manager, QString(),
      QStringLiteral("Stroke style"), QString(), {});
  // The custom button opens a modal box and its click() doesn't return until that box closes. The
  // timer is therefore set first; it fires inside the box's event loop, finds the visible box
  // among the top-level windows, fills it in and confirms.
  QTimer::singleShot(0, []() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<ZuMessageInputBox*>(widget); box && box->isVisible()) {
        box->lineEdit()->setText(QStringLiteral("6,2 7,2"));
        box->okButton()->click();
      }
    }
  });
  button.customButton()->click();
  EXPECT_EQ(command->runs, 1);
  EXPECT_EQ(command->last(Key::Pattern).toString(), QStringLiteral("|6.200000|7.200000"));
}

TEST(DashPattern, WithoutCommandTheButtonEmitsOnlyOnChoices) {
  ZuStrokeDashPatternPickMenuWOCRibbonToolButton button(nullptr, QString(), QStringLiteral("Style"),
                                                        QString(), {});
  QSignalSpy changed(&button, &ZuStrokeDashPatternPickMenuWOCRibbonToolButton::sDashPatternChanged);
  button.setDashPattern({4, 4});
  EXPECT_EQ(button.patternList()->currentRow(), -1);
  // One number makes no dash and gap, so it is stored as the empty pattern, which row 0 stands
  // for. The pair 4, 4 before it was kept, although no row shows it.
  button.setDashPattern({5});
  EXPECT_TRUE(button.dashPattern().isEmpty());
  EXPECT_EQ(button.patternList()->currentRow(), 0);
  EXPECT_EQ(changed.size(), 0);
  // Choosing a row hands over the parsed numbers, not the text form that the variant with a
  // command sends.
  button.patternList()->setCurrentRow(1);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QVector<float>>(), (QVector<float>{3, 3}));
}

// ---- stroke width ----

TEST(StrokeWidth, TypedWidthsAreReadInPointsAndLimited) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::CommentStrokeWidth);
  ZuCommentStrokeWidthCustomRibbonItem item(nullptr, &root.manager);
  QLineEdit* edit = item.widthBox()->lineEdit();
  // The box stays empty until the command has told its width; a number shown before that would
  // claim something nobody has set.
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_EQ(item.widthBox()->count(), 20);
  EXPECT_EQ(item.widthBox()->itemText(7), QStringLiteral("2,5000 pt"));
  // Numbers without a unit are points. Units go through inches at 72 points each: 1 cm is 72 /
  // 2.54 = 28.35 pt and 3 mm is 8.50 pt. 150 is cut to the upper limit of 100, while 0 passes as
  // it is.
  struct Case {
    const char* typed;
    double sent;
  } cases[] = {{"2,5", 2.5}, {"2,5 pt", 2.5}, {"1 cm", 72.0 / 2.54},
               {"150", 100}, {"0", 0},        {"3 mm", 72.0 * 0.3 / 2.54}};
  for (const Case& c : cases) {
    const int before = command->runs;
    typeAndFinish(edit, QString::fromLatin1(c.typed));
    ASSERT_EQ(command->runs, before + 1) << c.typed;
    EXPECT_NEAR(command->last(Key::StrokeWidth).toDouble(), c.sent, 1e-9) << c.typed;
  }
  root.push(Ids::CommentStrokeWidth, {{Key::StrokeWidth, 0.75}});
  EXPECT_EQ(edit->text(), QStringLiteral("0,7500 pt"));
  const int before = command->runs;
  // A lone comma is no number. Nothing is sent, and the box returns to the command's last width
  // instead of keeping text that has no meaning.
  typeAndFinish(edit, QStringLiteral(","));
  EXPECT_EQ(command->runs, before);
  EXPECT_EQ(edit->text(), QStringLiteral("0,7500 pt"));
  // The width must arrive as a double. An int is ignored rather than converted, so a sender that
  // writes 1 instead of 1.0 leaves the display as it was.
  root.push(Ids::CommentStrokeWidth, {{Key::StrokeWidth, 1}});  // an int: ignored
  EXPECT_EQ(edit->text(), QStringLiteral("0,7500 pt"));
  item.widthBox()->setCurrentIndex(5);
  EXPECT_DOUBLE_EQ(command->last(Key::StrokeWidth).toDouble(), 1.5);

  // The item has no button of its own that would follow the command's state, so the whole widget
  // has to be enabled and disabled with it.
  root.manager.setCommandEnabled(Ids::CommentStrokeWidth, false);
  EXPECT_FALSE(item.isEnabled());
  root.manager.setCommandEnabled(Ids::CommentStrokeWidth, true);
  EXPECT_TRUE(item.isEnabled());
}

TEST(StrokeWidth, WithoutCommandTheItemFallsBackAndEmits) {
  // The 2.0 passed here is not the starting text, which is 0,1000 pt. It is the width used when
  // the typed text can't be read, as the "x" further down shows.
  ZuStrokeWidthWOCCustomRibbonItem item(nullptr, 2.0);
  QSignalSpy changed(&item, &ZuStrokeWidthWOCCustomRibbonItem::sStrokeWidthChanged);
  EXPECT_EQ(item.widthBox()->lineEdit()->text(), QStringLiteral("0,1000 pt"));
  typeAndFinish(item.widthBox()->lineEdit(), QStringLiteral("3 mm"));
  EXPECT_NEAR(changed.last()[0].toDouble(), 8.5039, 1e-3);
  EXPECT_EQ(item.widthBox()->lineEdit()->text(), QStringLiteral("8,5039 pt"));
  // The limit of 100 holds in this variant too. It differs from the command variant in what
  // follows unreadable text: there the old text returns and nothing is sent, here the fallback is
  // emitted.
  typeAndFinish(item.widthBox()->lineEdit(), QStringLiteral("250"));
  EXPECT_DOUBLE_EQ(changed.last()[0].toDouble(), 100);
  typeAndFinish(item.widthBox()->lineEdit(), QStringLiteral("x"));
  EXPECT_DOUBLE_EQ(changed.last()[0].toDouble(), 2.0);
  item.widthBox()->setCurrentIndex(16);
  EXPECT_DOUBLE_EQ(changed.last()[0].toDouble(), 12.5);
  const int before = changed.size();
  // Setting from code updates the text without a signal. A whole width is written without
  // decimals, "4 pt", where a fraction gets four.
  item.setStrokeWidth(4);
  EXPECT_EQ(changed.size(), before);
  EXPECT_EQ(item.widthBox()->lineEdit()->text(), QStringLiteral("4 pt"));
}

// ---- opacity and value chooser ----

TEST(OpacityItems, PickSendsOpacityAndPushedValuesAreClamped) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::CommentOpacity);
  ZuOpacityPickMenuCustomRibbonToolButton button(nullptr, 2, Ids::CommentOpacity, &root.manager,
                                                 QStringLiteral(":img/menu/comment_opacity.svg"),
                                                 QStringLiteral("Opacity"), QString(), 1.0);
  // Opacity runs from 0 to 1, and a push beyond it is clamped, so 1.5 shows as 100%.
  root.push(Ids::CommentOpacity, {{Key::Opacity, 1.5}});
  EXPECT_EQ(button.pickMenu()->percentField()->text(), QStringLiteral("100%"));
  // Opacity sent as text is ignored, not parsed, so the value stays at the clamped 1.0 and doesn't
  // become 0.2.
  root.push(Ids::CommentOpacity, {{Key::Opacity, QStringLiteral("0.2")}});
  EXPECT_DOUBLE_EQ(button.pickMenu()->opacity(), 1.0);
  EXPECT_EQ(command->runs, 0);
  // One click on minus is a step of 0.05, so 1.0 becomes 0.95 and the command runs once.
  button.pickMenu()->minusButton()->click();
  EXPECT_EQ(command->runs, 1);
  EXPECT_DOUBLE_EQ(command->last(Key::Opacity).toDouble(), 0.95);

  ZuOpacityPickMenuWOCCustomRibbonToolButton woc(nullptr, 1, QString(), QStringLiteral("Opacity"),
                                                 QString(), 1.0);
  QSignalSpy picked(&woc, &ZuOpacityPickMenuWOCCustomRibbonToolButton::sPickedOpacityChanged);
  // The setter clamps 7 to 1.0 in silence; the signal is kept for changes made in the menu.
  woc.setPickedOpacity(7);
  EXPECT_DOUBLE_EQ(woc.pickedOpacity(), 1.0);
  EXPECT_EQ(picked.size(), 0);
  woc.pickMenu()->minusButton()->click();
  EXPECT_EQ(picked.size(), 1);
}

TEST(ValueChooserItem, ReplacesTheDataByItsOneKey) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::EditTextLineSpacing);
  ZuValueChooserCustomRibbonItem item(nullptr, 1, Ids::EditTextLineSpacing, &root.manager,
                                      QString(), QStringLiteral("Line spacing"), QString(),
                                      Key::Multiplier, 1, 3, {0.5, 1, 2}, true, true, 0.25, 1000,
                                      false, -1);
  // The push carries a foreign key next to the multiplier. It must not come back: the pick below
  // sends a hash with the item's own key as its sole content, replacing whatever the action held.
  root.push(Ids::EditTextLineSpacing, {{Key::Multiplier, 1.25}, {QStringLiteral("other"), 3}});
  EXPECT_DOUBLE_EQ(item.valueMenu()->value(), 1.25);
  EXPECT_EQ(command->runs, 0);
  // The menu's entries begin with the given values in their order, so index 2 is the value 2 of
  // 0.5, 1, 2.
  item.valueMenu()->actions()[2]->trigger();
  ASSERT_EQ(command->runs, 1);
  EXPECT_EQ(command->lastData(), (QVariantHash{{Key::Multiplier, 2.0}}));
  // As with the colour items, an id of -1 leaves the item without a menu and without an action.
  ZuValueChooserCustomRibbonItem empty(nullptr, 1, -1, &root.manager, QString(), QString(),
                                       QString(), Key::Offset, 0, 4, {}, true, true, -1000, 1000,
                                       false, -1);
  EXPECT_EQ(empty.valueMenu(), nullptr);
  EXPECT_EQ(empty.defaultAction(), nullptr);
}

// ---- page number and view scale ----

// Every digit of a long page count shows, in the count and in the typed page number.
TEST(PageNrItem, FieldsHoldEveryDigitOfThePageCount) {
  RecordingManager root;
  root.add(Ids::JumpToPage);
  ZuPageNrCustomRibbonItem item(nullptr, &root.manager, true);
  // The counts grow from two to six digits on the same item, so the fields have to adapt on every
  // push and not just once when they are built.
  for (int count : {12, 999, 2415, 123456}) {
    // Page numbers in the data start at 0 and the shown ones at 1. Pushing count - 1 therefore
    // selects the last page, and both fields show the same text.
    root.push(Ids::JumpToPage, {{Key::PageNr, count - 1}, {Key::PageCount, count}});
    const QString text = QString::number(count);
    ASSERT_EQ(item.pageCountLabel()->text(), text);
    ASSERT_EQ(item.pageNrLineEdit()->text(), text);
    QLabel* label = item.pageCountLabel();
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << count;
    EXPECT_GE(label->width(), 30);
    QLineEdit* edit = item.pageNrLineEdit();
    const QMargins margins = edit->textMargins();
    // The text's width alone is not enough for an edit field: its margins and a few more pixels
    // are needed, or the first digit scrolls out of view when the cursor stands at the end.
    EXPECT_GE(edit->width(),
              edit->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 4)
        << count;
    EXPECT_GE(edit->width(), 30);
  }
}

TEST(PageNrItem, ShowsTheCommandsPageAndSendsTypedNumbersMinusOne) {
  RecordingManager root;
  RecordingCommand* jump = root.add(Ids::JumpToPage);
  ZuPageNrCustomRibbonItem item(nullptr, &root.manager, false);
  root.push(Ids::JumpToPage, {{Key::PageNr, 4}, {Key::PageCount, 12}});
  EXPECT_EQ(item.pageNrLineEdit()->text(), QStringLiteral("5"));
  EXPECT_EQ(item.pageCountLabel()->text(), QStringLiteral("12"));
  // A page sent as text is ignored, so the field keeps the 5 that stands for page index 4.
  root.push(Ids::JumpToPage, {{Key::PageNr, QStringLiteral("7")}});
  EXPECT_EQ(item.pageNrLineEdit()->text(), QStringLiteral("5"));
  EXPECT_EQ(jump->runs, 0);
  // The item subtracts 1 and sends the result without a range check: 0 becomes -1, and 99 becomes
  // 98 although there are 12 pages. Whoever handles the command has to deal with such values.
  // Empty text sends nothing.
  struct Case {
    const char* typed;
    bool runs;
    int sent;
  } cases[] = {{"0", true, -1}, {"99", true, 98}, {"", false, 0}, {"3", true, 2}};
  for (const Case& c : cases) {
    const int before = jump->runs;
    typeAndFinish(item.pageNrLineEdit(), QString::fromLatin1(c.typed));
    EXPECT_EQ(jump->runs, before + (c.runs ? 1 : 0)) << c.typed;
    if (c.runs) {
      EXPECT_EQ(jump->last(Key::PageNr).toInt(), c.sent) << c.typed;
    }
  }
  // The hidden first and last buttons still exist with their shortcuts.
  int shortcuts = 0;
  for (ZuCommandAction* action : root.manager.actions()) {
    if (action->commandId() == Ids::JumpToFirstPage || action->commandId() == Ids::JumpToLastPage) {
      EXPECT_TRUE(action->isApplicationShortcut());
      EXPECT_EQ(action->quickPinLocationText(), QStringLiteral("View -> Goto"));
      ++shortcuts;
    }
  }
  EXPECT_EQ(shortcuts, 2);
  // The command is registered only now, after the item was built, and the shortcut must still find
  // it, so actions and commands may be created in either order.
  RecordingCommand* last = root.add(Ids::JumpToLastPage);
  EXPECT_TRUE(root.manager.triggerShortcut(QKeySequence(QStringLiteral("Ctrl+End"))));
  EXPECT_EQ(last->runs, 1);
}

// A command that, as the real view does, pushes the value it took back into its actions.
class EchoingCommand : public RecordingCommand {
 public:
  EchoingCommand(int p_id, ZuCommandManager* p_manager)
      : RecordingCommand(p_id), m_manager(p_manager) {}

 protected:
  // The base records the run first, then the value goes back into the bound actions while the item
  // is still in the middle of sending. An item that takes this echo for a new choice would run the
  // command again.
  int exec() override {
    const int result = RecordingCommand::exec();
    m_manager->setCommandCustomData(id(), customData());
    return result;
  }

 private:
  // Borrowed, not owned: the manager has to outlive the command.
  ZuCommandManager* m_manager;
};

// Types into the box as the user does, ends the edit with Enter, then leaves the box.
void typeEnterAndLeave(QComboBox* p_box, QWidget* p_other, const QString& p_text) {
  // The box needs the focus first, because losing it is the second event under test, and selecting
  // everything lets the typed keys replace the old text instead of adding to it.
  p_box->lineEdit()->setFocus();
  p_box->lineEdit()->selectAll();
  QTest::keyClicks(p_box->lineEdit(), p_text);
  // QLineEdit emits editingFinished for Return and again when it loses the focus, so one edit
  // normally reports its end twice. The item has to recognise the second one.
  QTest::keyClick(p_box->lineEdit(), Qt::Key_Return);
  p_other->setFocus();
  QCoreApplication::processEvents();
}

// One finished edit sends once, also when the command echoes its value and the box's own
// matching of the text then finds the list entry, and when the user leaves the box after.
TEST(TypedValues, OneSendPerFinishedEdit) {
  RecordingManager root;
  auto* width = new EchoingCommand(Ids::CommentStrokeWidth, &root.manager);
  root.manager.registerCommand(width);
  auto* scale = new EchoingCommand(Ids::ScaleViewTo, &root.manager);
  root.manager.registerCommand(scale);
  QWidget host;
  auto* layout = new QHBoxLayout(&host);
  auto* widthItem = new ZuCommentStrokeWidthCustomRibbonItem(&host, &root.manager);
  auto* scaleItem = new ZuViewScaleCustomRibbonItem(&host, &root.manager);
  auto* other = new QLineEdit(&host);
  layout->addWidget(widthItem);
  layout->addWidget(scaleItem);
  layout->addWidget(other);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // Focus events reach a widget in the active window, so without this the leaving that the cases
  // depend on might not happen.
  host.activateWindow();

  // Besides the value sent, a case holds the text shown afterwards, since the box rewrites its
  // input: "4,2" sends 4.2 and reads "4,2000 pt", and "37" sends 0.37 and reads "37%".
  struct Case {
    QComboBox* box;
    RecordingCommand* command;
    const char* typed;
    QString key;
    double sent;
    const char* shown;
  };
  // The entries that match a list item, such as "3 pt" or "2,5000 pt", matter most, because there
  // the combo box may select the item on its own and cause one more change.
  const Case cases[] = {
      {widthItem->widthBox(), width, "3", Key::StrokeWidth, 3.0, "3 pt"},
      {widthItem->widthBox(), width, "3 pt", Key::StrokeWidth, 3.0, "3 pt"},
      {widthItem->widthBox(), width, "2,5000 pt", Key::StrokeWidth, 2.5, "2,5000 pt"},
      {widthItem->widthBox(), width, "4,2", Key::StrokeWidth, 4.2, "4,2000 pt"},
      {scaleItem->zoomComboBox(), scale, "150", Key::Scale, 1.5, "150%"},
      {scaleItem->zoomComboBox(), scale, "200%", Key::Scale, 2.0, "200%"},
      {scaleItem->zoomComboBox(), scale, "37", Key::Scale, 0.37, "37%"},
  };
  for (const Case& c : cases) {
    const int before = c.command->runs;
    typeEnterAndLeave(c.box, other, QString::fromLatin1(c.typed));
    EXPECT_EQ(c.command->runs, before + 1) << c.typed;
    EXPECT_NEAR(c.command->last(c.key).toDouble(), c.sent, 1e-9) << c.typed;
    EXPECT_EQ(c.box->lineEdit()->text().toStdString(), c.shown) << c.typed;
    // Coming back and leaving again without typing sends nothing.
    c.box->lineEdit()->setFocus();
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.command->runs, before + 1) << c.typed << " left again";
  }
  // A pick from the list sends once; picking the value the command holds sends nothing.
  const int before = width->runs;
  // The command still holds 4.2 from the last typed width, so the pick at index 5 is a real
  // change. Two calls with index 6 then count as a single one.
  widthItem->widthBox()->setCurrentIndex(5);
  EXPECT_EQ(width->runs, before + 1);
  widthItem->widthBox()->setCurrentIndex(6);
  widthItem->widthBox()->setCurrentIndex(6);
  EXPECT_EQ(width->runs, before + 2);
}

TEST(ViewScaleItem, PercentTextsAndTypedZoom) {
  RecordingManager root;
  RecordingCommand* scale = root.add(Ids::ScaleViewTo);
  ZuViewScaleCustomRibbonItem item(nullptr, &root.manager);
  QComboBox* box = item.zoomComboBox();
  ASSERT_EQ(box->count(), 24);
  // Percentages are written with two decimals and a comma when they are not whole, so 6.25 is
  // "6,25%" and 66.7 is "66,70%", while 33 stays "33%".
  EXPECT_EQ(box->itemText(3), QStringLiteral("6,25%"));
  EXPECT_EQ(box->itemText(6), QStringLiteral("33%"));
  EXPECT_EQ(box->itemText(8), QStringLiteral("66,70%"));
  EXPECT_EQ(box->itemText(10), QStringLiteral("100%"));
  root.push(Ids::ScaleViewTo, {{Key::Scale, 0.5}});
  EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("50%"));
  root.push(Ids::ScaleViewTo, {{Key::Scale, 1.5}});
  EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("150%"));
  EXPECT_EQ(scale->runs, 0);
  // Typed numbers are percentages and the command gets the factor: "12,5%" is sent as 0.125. The
  // percent sign and a blank before it are optional, and an empty box sends nothing.
  struct Case {
    const char* typed;
    bool runs;
    double sent;
  } cases[] = {{"150", true, 1.5},
               {"150%", true, 1.5},
               {"150 %", true, 1.5},
               {"12,5%", true, 0.125},
               {"", false, 0}};
  for (const Case& c : cases) {
    const int before = scale->runs;
    typeAndFinish(box->lineEdit(), QString::fromLatin1(c.typed));
    EXPECT_EQ(scale->runs, before + (c.runs ? 1 : 0)) << c.typed;
    if (c.runs) {
      EXPECT_DOUBLE_EQ(scale->last(Key::Scale).toDouble(), c.sent) << c.typed;
    }
  }
  // A point is read as a decimal separator as well as the comma; a grouped number is refused.
  for (const char* typed : {"1.5", "1,5%"}) {
    // validate takes its text and position by reference and may change them, so it needs a fresh
    // variable for every input.
    QString text = QString::fromLatin1(typed);
    int position = 0;
    EXPECT_EQ(box->lineEdit()->validator()->validate(text, position), QValidator::Acceptable)
        << typed;
  }
  // Reading the point as a thousands mark would give 1000.5 and reading it as a decimal separator
  // makes no sense with the comma behind it, so the validator must not accept the text.
  QString grouped = QStringLiteral("1.000,5");
  int position = 0;
  EXPECT_NE(box->lineEdit()->validator()->validate(grouped, position), QValidator::Acceptable);
  box->setCurrentIndex(3);
  EXPECT_DOUBLE_EQ(scale->last(Key::Scale).toDouble(), 0.0625);

  // Escape puts the view's scale back; leaving the box then sends nothing.
  root.push(Ids::ScaleViewTo, {{Key::Scale, 0.5}});
  // The count is taken after the push, so whatever runs from here on would come from the abandoned
  // edit.
  const int before = scale->runs;
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), QStringLiteral("1"));
  EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("1"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
  EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("50%"));
  // Stands for leaving the box after Escape. The text is the command's own scale again, so there
  // is nothing new to send.
  emit box->lineEdit()->editingFinished();
  EXPECT_EQ(scale->runs, before);
}

// ---- text formats ----

TEST(PopupTextFormat, SizesAndFontsGoBothWays) {
  RecordingManager root;
  RecordingCommand* size = root.add(Ids::CommentPopupTextSize);
  RecordingCommand* font = root.add(Ids::CommentPopupTextFont);
  RecordingCommand* bold = root.add(Ids::commentPopupTextStyle(0));
  auto face = [](const char* p_family) {
    ZuFontFaceEntry e;
    e.familyName = QLatin1String(p_family);
    e.styleName = QStringLiteral("Regular");
    return e;
  };
  // The font source is shared by the whole process. Two made-up faces keep the test independent of
  // the installed fonts, and the reset at the end stops later tests from seeing them.
  ZuFontFaceSource::setInstance(
      std::make_shared<ZuQtFontFaceSource>(QList<ZuFontFaceEntry>{face("Arial"), face("Serif")}));
  ZuCommentPopupTextFormatCustomRibbonItem item(nullptr, &root.manager);
  QLineEdit* sizeEdit = item.sizeBox()->lineEdit();
  root.push(Ids::CommentPopupTextSize, {{Key::Size, 12.0}});
  EXPECT_EQ(sizeEdit->text(), QStringLiteral("12"));
  root.push(Ids::CommentPopupTextSize, {{Key::Size, 10.5}});
  EXPECT_EQ(sizeEdit->text(), QStringLiteral("10,50"));
  // A changed display goes back to the command as the user's choice.
  const int before = size->runs;
  // Size 0 can't be shown and turns into 10. That differs from what the command holds, so the 10
  // is sent to it and both agree again.
  root.push(Ids::CommentPopupTextSize, {{Key::Size, 0.0}});
  EXPECT_EQ(sizeEdit->text(), QStringLiteral("10"));
  EXPECT_EQ(size->runs, before + 1);
  EXPECT_DOUBLE_EQ(size->last(Key::Size).toDouble(), 10.0);
  sizeEdit->selectAll();
  // This box sends with every keystroke and not at the end of the edit: typing 12 sends first 1
  // and then 12.
  QTest::keyClicks(sizeEdit, QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(size->last(Key::Size).toDouble(), 1.0);
  QTest::keyClicks(sizeEdit, QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(size->last(Key::Size).toDouble(), 12.0);
  // Clearing sends 0; the command's data shows as 10, which goes back to the command.
  const int runs = size->runs;
  sizeEdit->clear();
  EXPECT_EQ(size->runs, runs + 2);
  EXPECT_DOUBLE_EQ(size->last(Key::Size).toDouble(), 10.0);
  EXPECT_EQ(sizeEdit->text(), QStringLiteral("10"));

  // The family list is the font list's, as the other font choosers show it; a family it
  // lacks shows by its name, an empty family as Arial.
  ZuFTFontFaceChooser* chooser = item.fontChooser();
  // isVisibleTo asks whether the box would show if the item did, which works here although the
  // item itself is never shown.
  EXPECT_FALSE(chooser->styleComboBox()->isVisibleTo(&item)) << "the styles are the buttons'";
  root.push(Ids::CommentPopupTextFont, {{Key::Font, QStringLiteral("Serif")}});
  ASSERT_TRUE(chooser->currentFontFace());
  EXPECT_EQ(chooser->currentFontFace()->familyName, QStringLiteral("Serif"));
  EXPECT_EQ(chooser->familyButton()->text(), QStringLiteral("Serif"));
  const int sent = font->runs;
  root.push(Ids::CommentPopupTextFont, {{Key::Font, QStringLiteral("Nothing")}});
  EXPECT_EQ(chooser->familyButton()->text(), QStringLiteral("Nothing"));
  root.push(Ids::CommentPopupTextFont, {{Key::Font, QString()}});
  ASSERT_TRUE(chooser->currentFontFace());
  EXPECT_EQ(chooser->currentFontFace()->familyName, QStringLiteral("Arial"));
  EXPECT_EQ(font->runs, sent) << "a family the list has is not sent back";
  // Picking a family in the list sends its name.
  const QModelIndexList serif =
      chooser->familyProxy()->match(chooser->familyProxy()->index(0, 0), Qt::DisplayRole,
                                    QStringLiteral("Serif"), 1, Qt::MatchExactly);
  ASSERT_EQ(serif.size(), 1);
  chooser->onFamilyItemActivated(serif.first());
  EXPECT_EQ(font->runs, sent + 1);
  EXPECT_EQ(font->last(Key::Font).toString(), QStringLiteral("Serif"));

  // The style buttons carry the checked state of their commands.
  QToolButton* boldButton = nullptr;
  // The item offers no getter for its style buttons, so the bold one is found through the text of
  // its action.
  for (QToolButton* button : item.findChildren<QToolButton*>()) {
    if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("Bold"))
      boldButton = button;
  }
  ASSERT_NE(boldButton, nullptr);
  boldButton->click();
  EXPECT_EQ(bold->runs, 1);
  EXPECT_TRUE(bold->checked.last());
  // Size and font hang on separate commands, so disabling one must grey out its own editor and
  // leave the other usable.
  root.manager.setCommandEnabled(Ids::CommentPopupTextSize, false);
  EXPECT_FALSE(item.sizeBox()->isEnabled());
  EXPECT_TRUE(item.fontChooser()->isEnabled());
  ZuFontFaceSource::setInstance(nullptr);
}

TEST(EditTextFormat, FaceAndSizeFollowTheCommandAndChoicesAreSent) {
  // Both faces belong to one family and differ in style, so changing the style box alone has to
  // lead to another face. Their ids follow the list order: 0 is regular and 1 is bold.
  auto source =
      std::make_shared<ZuQtFontFaceSource>(QList<ZuFontFaceEntry>{[] {
                                                                    ZuFontFaceEntry e;
                                                                    e.familyName = "Serif";
                                                                    e.styleName = "Regular";
                                                                    return e;
                                                                  }(),
                                                                  [] {
                                                                    ZuFontFaceEntry e;
                                                                    e.familyName = "Serif";
                                                                    e.styleName = "Bold";
                                                                    e.weight = 700;
                                                                    e.bold = true;
                                                                    return e;
                                                                  }()});
  ZuFontFaceSource::setInstance(source);
  RecordingManager root;
  RecordingCommand* font = root.add(Ids::EditTextFont);
  RecordingCommand* size = root.add(Ids::EditTextSize);
  ZuEditTextFormatCustomRibbonItem item(nullptr, &root.manager);
  const ZuFontFaceEntry* regular = source->faceById(0);
  const ZuFontFaceEntry* boldFace = source->faceById(1);
  // The face travels as its address stored in a 64-bit number, so the entry must stay alive as
  // long as the data is in use. Here the shared source, held by this test, guarantees that.
  root.push(Ids::EditTextFont,
            {{Key::Font, QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(boldFace))}});
  EXPECT_EQ(item.fontFaceChooser()->currentFontFace(), boldFace);
  EXPECT_FALSE(item.fontFaceChooser()->isStyleDifferent());
  // The extra flag says that the text in question has more than one style. The chooser marks that
  // state and keeps the face itself.
  root.push(Ids::EditTextFont,
            {{Key::Font, QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(boldFace))},
             {Key::FontStyleDifferent, true}});
  EXPECT_TRUE(item.fontFaceChooser()->isStyleDifferent());
  EXPECT_EQ(font->runs, 0);
  // Picking a style settles the question: the regular face is sent, and the flag that was true
  // goes out as false.
  item.fontFaceChooser()->styleComboBox()->setCurrentIndex(0);
  ASSERT_EQ(font->runs, 1);
  EXPECT_EQ(font->last(Key::Font).toULongLong(), reinterpret_cast<quintptr>(regular));
  EXPECT_FALSE(font->last(Key::FontStyleDifferent).toBool());

  // A negative size leaves the box empty, unlike the popup text item, where an unusable size of 0
  // turns into 10.
  root.push(Ids::EditTextSize, {{Key::Size, -3.0}});
  EXPECT_TRUE(item.sizeBox()->lineEdit()->text().isEmpty());
  root.push(Ids::EditTextSize, {{Key::Size, 10.5}});
  EXPECT_EQ(item.sizeBox()->lineEdit()->text(), QStringLiteral("10,50"));
  const int before = size->runs;
  // setText is enough to send here, with no editingFinished, because the size box reacts to the
  // change of its text.
  item.sizeBox()->lineEdit()->setText(QStringLiteral("14"));
  EXPECT_EQ(size->runs, before + 1);
  EXPECT_DOUBLE_EQ(size->last(Key::Size).toDouble(), 14.0);
  // The style, alignment and spacing entries are bound to their ids.
  QList<int> ids;
  for (ZuCommandAction* action : root.manager.actions())
    ids << action->commandId();
  for (int id :
       {ZuCommandIds::EditTextStyleBase, ZuCommandIds::EditTextStyleBase + 1,
        ZuCommandIds::EditTextStyleBase + 2, ZuCommandIds::EditTextStyleBase + 3,
        ZuCommandIds::EditTextStyleBase + 4, ZuCommandIds::EditTextStyleBase + 5,
        ZuCommandIds::EditTextColor, ZuCommandIds::EditTextOpacity, ZuCommandIds::EditTextAlignBase,
        ZuCommandIds::EditTextAlignBase + 1, ZuCommandIds::EditTextAlignBase + 2,
        ZuCommandIds::EditTextAlignBase + 3, ZuCommandIds::EditTextVAlignBase,
        ZuCommandIds::EditTextVAlignBase + 1, ZuCommandIds::EditTextVAlignBase + 2,
        ZuCommandIds::EditTextLineSpacing, ZuCommandIds::EditTextCharSpacing})
    EXPECT_TRUE(ids.contains(id)) << id;
  ZuFontFaceSource::setInstance(nullptr);
}

// The boxes that take the keyboard to set a value give it back to the text they act on
// once the value is set: Return after a typed value, or a value picked from the list.
TEST(FormattingBoxes, GiveTheKeyboardBackOnceTheirValueIsSet) {
  RecordingManager root;
  for (int id : {Ids::EditTextSize, Ids::CommentPopupTextSize, Ids::CommentStrokeWidth})
    root.add(id);
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* text = new QLineEdit(&window);
  auto* edit = new ZuEditTextFormatCustomRibbonItem(&window, &root.manager);
  auto* popup = new ZuCommentPopupTextFormatCustomRibbonItem(&window, &root.manager);
  auto* width = new ZuCommentStrokeWidthCustomRibbonItem(&window, &root.manager);
  for (QWidget* widget : {static_cast<QWidget*>(text), static_cast<QWidget*>(edit),
                          static_cast<QWidget*>(popup), static_cast<QWidget*>(width)})
    layout->addWidget(widget);
  window.show();
  window.activateWindow();
  // hasFocus is false in a window that isn't active, so the focus checks below would fail for the
  // wrong reason without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The focus may return through a queued step, so this polls for up to 100 * 10 ms, one second,
  // and stops as soon as the text field has it.
  const auto focusBack = [&] {
    for (int i = 0; i < 100 && !text->hasFocus(); ++i)
      QTest::qWait(10);
    return text->hasFocus();
  };
  for (QComboBox* box : {edit->sizeBox(), popup->sizeBox(), width->widthBox()}) {
    const QString name = box->toolTip();
    // The text field has to hold the focus before the box takes it, because the box gives it back
    // to the widget that had it last.
    text->setFocus();
    ASSERT_TRUE(text->hasFocus());
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(box->hasFocus()) << name.toStdString();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("12"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(focusBack()) << "typed and Return: " << name.toStdString();

    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(box->hasFocus()) << name.toStdString();
    // A pick from the list (the real list is picked with real keys in UserRun.sizebox).
    box->setCurrentIndex(2);
    emit box->activated(2);
    EXPECT_TRUE(focusBack()) << "picked from the list: " << name.toStdString();
  }
  // Without a value set the box keeps the keyboard.
  text->setFocus();
  edit->sizeBox()->setFocus(Qt::MouseFocusReason);
  // The digit is already taken over as a size, but the user may be about to type another one, so
  // the focus must not jump away before Return.
  QTest::keyClicks(edit->sizeBox()->lineEdit(), QStringLiteral("1"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(edit->sizeBox()->hasFocus());
}

TEST(TextFormatWOC, StyleButtonsFollowTheFaceAndEmitOnlyOnUserChanges) {
  QList<ZuFontFaceEntry> faces;
  // The bold flag is set from weight 600 up, so the "Semi" face of 550 is not flagged. The item
  // draws its own, lower line and still shows the bold button checked for it.
  auto add = [&faces](const char* p_family, const char* p_style, int p_weight, bool p_italic) {
    ZuFontFaceEntry e;
    e.familyName = QString::fromLatin1(p_family);
    e.styleName = QString::fromLatin1(p_style);
    e.weight = p_weight;
    e.bold = p_weight >= 600;
    e.italic = p_italic;
    faces << e;
  };
  add("Plain", "Regular", 400, false);  // no bold, no italic
  add("Full", "Regular", 400, false);
  add("Full", "Bold", 700, false);
  add("Full", "Semi", 550, false);
  auto source = std::make_shared<ZuQtFontFaceSource>(faces);
  ZuFontFaceSource::setInstance(source);
  ZuTextFormatWOCCustomRibbonItem item(nullptr, true, true, false, {});
  QSignalSpy faceChanged(&item, &ZuTextFormatWOCCustomRibbonItem::sFontFaceChanged);
  QSignalSpy sizeChanged(&item, &ZuTextFormatWOCCustomRibbonItem::sFontSizeChanged);
  // Ids follow the order of the add calls: 0 is Plain, 1 Full Regular, 2 Full Bold and 3 Full
  // Semi.
  item.setFontFace(source->faceById(3), false);
  EXPECT_TRUE(item.boldButton()->isChecked());  // 550 counts as bold
  item.setFontFace(source->faceById(1), false);
  EXPECT_FALSE(item.boldButton()->isChecked());
  EXPECT_EQ(faceChanged.size(), 0);
  // A click on bold looks for a bold face in the same family. It goes from Full Regular to Full
  // Bold, and this real change of face is what emits the signal.
  item.boldButton()->click();
  EXPECT_EQ(item.fontFace(), source->faceById(2));
  EXPECT_EQ(faceChanged.size(), 1);

  // Plain has a single upright face, so neither button can find a partner. The two react
  // differently: bold stays checked, italic springs back, and in the bold case no face change is
  // reported.
  item.setFontFace(source->faceById(0), false);
  item.boldButton()->click();  // no bold face: stays checked, nothing emitted
  EXPECT_TRUE(item.boldButton()->isChecked());
  EXPECT_EQ(faceChanged.size(), 1);
  item.italicButton()->click();  // no italic face: unchecked again
  EXPECT_FALSE(item.italicButton()->isChecked());

  // An empty size box doesn't mean size 0: the getter falls back to 12.
  item.sizeBox()->lineEdit()->clear();
  EXPECT_DOUBLE_EQ(item.fontSize(), 12.0);
  // Unlike setFontFace, this setter does lead to the signal, so a caller that sets the size from
  // code must expect to hear about it.
  item.setFontSize(9);
  ASSERT_FALSE(sizeChanged.isEmpty());
  EXPECT_DOUBLE_EQ(sizeChanged.last()[0].toDouble(), 9.0);
  EXPECT_EQ(item.horizontalAlignment(), 0);
  // This item was built with false for its alignment flag, so the setter has no effect and the
  // value stays 0. The second item, built with true, follows it.
  item.setHorizontalAlignment(2);
  EXPECT_EQ(item.horizontalAlignment(), 0);
  ZuFontFaceSource::setInstance(nullptr);

  ZuTextFormatWOCCustomRibbonItem aligned(nullptr, false, false, true, {});
  QSignalSpy alignment(&aligned, &ZuTextFormatWOCCustomRibbonItem::sHorizontalTextAlignmentChanged);
  EXPECT_TRUE(aligned.alignButton(0)->isChecked());
  // The alignment buttons exclude one another: checking 1 releases 0, with a single signal for the
  // pair.
  aligned.alignButton(1)->click();
  EXPECT_EQ(aligned.horizontalAlignment(), 1);
  EXPECT_FALSE(aligned.alignButton(0)->isChecked());
  ASSERT_EQ(alignment.size(), 1);
  // Set from code, the alignment changes without a signal, so the count stays at the one from the
  // click.
  aligned.setHorizontalAlignment(2);
  EXPECT_EQ(aligned.horizontalAlignment(), 2);
  EXPECT_EQ(alignment.size(), 1);
}

// ---- search, headline ----

TEST(SearchItem, ReturnRunsSearchNextAndOptionsAreStored) {
  ZuSettings settings{QString()};
  // The kit keeps a plain pointer to this local object, so it must be taken back before the test
  // returns, or it would point to a dead object.
  ZuKitUtils::setSettings(&settings);
  RecordingManager root;
  RecordingCommand* next = root.add(Ids::searchText(1));
  ZuSearchTextCustomRibbonToolButton item(nullptr, &root.manager);
  item.show();
  // Return runs the search-next command although the field is empty; the item doesn't check the
  // text first.
  QTest::keyClick(item.searchLineEdit(), Qt::Key_Return);
  EXPECT_EQ(next->runs, 1);
  item.searchLineEdit()->setText(QStringLiteral("word"));
  EXPECT_EQ(item.searchText(), QStringLiteral("word"));
  QList<QAction*> options;
  // Every round overwrites the list, so the entries of the last menu found are the ones checked
  // below.
  for (QMenu* menu : item.findChildren<QMenu*>())
    options = menu->actions();
  ASSERT_EQ(options.size(), 4);
  EXPECT_TRUE(options[2]->isChecked());  // search in document text by default
  EXPECT_FALSE(options[1]->isChecked());
  // An option is written to the settings at the moment it is toggled, in both directions, so a
  // later start finds the latest choice.
  options[1]->trigger();
  EXPECT_TRUE(settings.value(QStringLiteral("search/match_case")).toBool());
  options[1]->trigger();
  EXPECT_FALSE(settings.value(QStringLiteral("search/match_case")).toBool());
  item.clearSearchText();
  EXPECT_TRUE(item.searchText().isEmpty());
  for (ZuCommandAction* action : root.manager.actions()) {
    EXPECT_TRUE(action->isApplicationShortcut()) << action->commandId();
    EXPECT_EQ(action->quickPinLocationText(), QStringLiteral("Start -> Search"));
    // Just one of the actions, the one with id searchText(3), has a name of its own for pinning;
    // the others leave it empty.
    EXPECT_EQ(action->quickPinName(), action->commandId() == Ids::searchText(3)
                                          ? QStringLiteral("Reset search")
                                          : QString());
  }
  ZuKitUtils::setSettings(nullptr);
}

TEST(HeadlineItem, PushedLevelSelectsAndEchoesOnce) {
  RecordingManager root;
  RecordingCommand* command = root.add(Ids::TOCHeadlineTag);
  ZuTOCHeadlineCustomRibbonItem item(nullptr, &root.manager);
  EXPECT_EQ(item.levelComboBox()->itemText(2), QStringLiteral("Headline 3"));
  // Taken after the item was built, so a run caused by filling the combo box would not be counted
  // as an echo.
  const int before = command->runs;
  // Levels count from 1 and rows from 0, so level 3 selects row 2. The change of row is sent back
  // to the command once; the returning data selects the same row and ends the exchange.
  root.push(Ids::TOCHeadlineTag, {{Key::HeadlineTag, 3}});
  EXPECT_EQ(item.levelComboBox()->currentIndex(), 2);
  EXPECT_EQ(item.swatchLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(3, 3),
            QColor(161, 197, 206));
  EXPECT_EQ(command->runs, before + 1);
  EXPECT_EQ(command->last(Key::HeadlineTag).toInt(), 3);
  // Neither a level beyond the list nor a level sent as text is taken over, so row 2 stays
  // selected.
  root.push(Ids::TOCHeadlineTag, {{Key::HeadlineTag, 9}});
  root.push(Ids::TOCHeadlineTag, {{Key::HeadlineTag, QStringLiteral("2")}});
  EXPECT_EQ(item.levelComboBox()->currentIndex(), 2);
  root.manager.setCommandEnabled(Ids::TOCHeadlineTag, false);
  EXPECT_FALSE(item.isEnabled());
}

// Every entry of the headline levels and of the stroke widths is shown whole: in the box, in
// the box's font, and in the open list, in the entry's own font (the larger levels are larger).
TEST(ComboEntries, AreNotCutInTheBoxOrInItsList) {
  RecordingManager root;
  root.add(Ids::TOCHeadlineTag);
  root.add(Ids::CommentStrokeWidth);
  ZuTOCHeadlineCustomRibbonItem headline(nullptr, &root.manager);
  ZuCommentStrokeWidthCustomRibbonItem width(nullptr, &root.manager);
  for (QComboBox* box : {headline.levelComboBox(), width.widthBox()}) {
    ASSERT_GT(box->count(), 0);
    // Only part of the box is free for text, as frame and arrow take their share, so the style is
    // asked for the edit field. The option is filled by hand from the box's public state because
    // initStyleOption is protected.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.rect = QRect(QPoint(), QSize(box->width(), box->height()));
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i) {
      const QString text = box->itemText(i);
      EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(text)) << text.toStdString();
      // An entry may bring its own font, as the headline levels do. Without one the list draws it
      // in the box's font, so that font is measured instead.
      const QVariant font = box->itemData(i, Qt::FontRole);
      const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : box->font());
      // The view's frame lies on both sides of the text, hence twice its width on top of the
      // widest entry.
      EXPECT_GE(box->view()->minimumWidth(),
                metrics.horizontalAdvance(text) + 2 * box->view()->frameWidth())
          << text.toStdString();
    }
  }
  EXPECT_GE(headline.levelComboBox()->width(), 90);
  EXPECT_GE(width.widthBox()->width(), 80);
}

// ---- template buttons ----

class FakeTemplates : public ZuRibbonTemplateProvider {
 public:
  QList<ZuRibbonTemplateEntry> signs, stamps, watermarks;
  quint64 watermark = 0;
  QStringList deleted;

  // Hands out a reference so that the list can be changed through it; a family that is neither
  // sign nor stamp falls through to the watermarks.
  QList<ZuRibbonTemplateEntry>& list(Family p_family) {
    return p_family == Sign ? signs : (p_family == Stamp ? stamps : watermarks);
  }
  QList<ZuRibbonTemplateEntry> templates(Family p_family) const override {
    // The cast allows the non-const helper to be shared. Nothing is changed, as the result is
    // returned as a copy.
    return const_cast<FakeTemplates*>(this)->list(p_family);
  }
  bool containsDeletable(Family p_family, const QString& p_name) const override {
    // Signs can be deleted whatever their kind, whereas stamps and watermarks need kind 1, the
    // user's own. Kind 0 marks the built-in ones.
    for (const auto& entry : templates(p_family))
      if (entry.name == p_name && (p_family == Sign || entry.kind == 1))
        return true;
    return false;
  }
  bool containsTemplate(Family p_family, const QString& p_name) const override {
    for (const auto& entry : templates(p_family))
      if (entry.name == p_name)
        return true;
    return false;
  }
  void deleteTemplate(Family, const QString& p_name) override { deleted << p_name; }
  void deleteAllTemplates(Family) override { deleted << QStringLiteral("*"); }
  QImage stampImage(const QString&, double) const override { return QImage(); }
  void setCurrentStampTemplate(const QString&) override {}
  void execCreateDialog(Family, QWidget*) override {}
  quint64 currentWatermark() const override { return watermark; }
  QString watermarkFirstBlockText(quint64) const override { return QString(); }
  bool addWatermarkUserTemplate(const QString&, quint64) override { return true; }
};

// What a filled template menu consists of. The menu owns the widgets and actions, and it is filled
// anew when it is about to show, so a collected set is good until the next aboutToShow.
struct MenuParts {
  QList<QToolButton*> entries;
  QList<QToolButton*> deletes;
  QAction* create = nullptr;
  QAction* clear = nullptr;
  int separators = 0;
};

MenuParts parts(QMenu* p_menu) {
  MenuParts found;
  // Template widgets are recognised by their "template-name" property. An entry and its delete
  // button both carry it, and the delete button is told apart by showing an icon without text.
  for (QToolButton* button : p_menu->findChildren<QToolButton*>()) {
    if (!button->property("template-name").isValid())
      continue;
    (button->toolButtonStyle() == Qt::ToolButtonIconOnly ? found.deletes : found.entries) << button;
  }
  for (QAction* action : p_menu->findChildren<QAction*>()) {
    if (action->objectName() == QLatin1String("new"))
      found.create = action;
    if (action->objectName() == QLatin1String("clear"))
      found.clear = action;
  }
  // The separators are frames drawn as horizontal lines, not separator actions, so they are
  // counted by their shape.
  for (QFrame* frame : p_menu->findChildren<QFrame*>())
    found.separators += frame->frameShape() == QFrame::HLine ? 1 : 0;
  return found;
}

TEST(TemplateButtons, MenusListTheTemplatesWithinTheLimit) {
  auto templates = std::make_shared<FakeTemplates>();
  ZuRibbonTemplateProvider::setInstance(templates);
  RecordingManager root;
  ZuSignCustomRibbonToolButton sign(nullptr, &root.manager);
  // The menu is filled in reaction to this signal, so emitting it by hand is enough and no popup
  // has to open.
  emit sign.templateMenu()->aboutToShow();
  MenuParts empty = parts(sign.templateMenu());
  EXPECT_EQ(empty.entries.size(), 0);
  EXPECT_EQ(empty.separators, 2);
  ASSERT_TRUE(empty.create && empty.clear);
  EXPECT_TRUE(empty.create->isEnabled());
  EXPECT_FALSE(empty.clear->isEnabled());
  // 20 is the limit: with that many templates "New" is disabled while "Clear" becomes available.
  // The kinds vary through i % 3, which must not matter, since every sign gets its delete button.
  for (int i = 0; i < 20; ++i)
    templates->signs << ZuRibbonTemplateEntry{QStringLiteral("sign %1").arg(i), i % 3};
  emit sign.templateMenu()->aboutToShow();
  MenuParts full = parts(sign.templateMenu());
  EXPECT_EQ(full.entries.size(), 20);
  EXPECT_EQ(full.deletes.size(), 20);
  EXPECT_FALSE(full.create->isEnabled());
  EXPECT_TRUE(full.clear->isEnabled());

  // 11 built-in and 9 own stamps make 20 together, so the limit counts both kinds, although just
  // the 9 can be deleted.
  for (int i = 0; i < 11; ++i)
    templates->stamps << ZuRibbonTemplateEntry{QStringLiteral("builtin %1").arg(i), 0};
  for (int i = 0; i < 9; ++i)
    templates->stamps << ZuRibbonTemplateEntry{QStringLiteral("user %1").arg(i), 1};
  ZuStampCustomRibbonToolButton stamp(nullptr, &root.manager);
  emit stamp.templateMenu()->aboutToShow();
  MenuParts stamps = parts(stamp.templateMenu());
  EXPECT_EQ(stamps.entries.size(), 20);
  EXPECT_EQ(stamps.deletes.size(), 9);  // built-in stamps have no delete button
  EXPECT_FALSE(stamps.create->isEnabled());
  EXPECT_EQ(stamps.separators, 4);

  ZuWatermarkCustomRibbonToolButton watermark(nullptr, &root.manager);
  QList<int> ids;
  for (ZuCommandAction* action : root.manager.actions())
    ids << action->commandId();
  EXPECT_TRUE(ids.contains(ZuCommandIds::documentWideTextEdit(10)) &&
              ids.contains(ZuCommandIds::documentWideTextEdit(11)) &&
              ids.contains(ZuCommandIds::documentWideTextEdit(12)));
  emit watermark.templateSubmenu()->aboutToShow();
  EXPECT_FALSE(parts(watermark.templateSubmenu()).create->isEnabled());  // no current watermark
  // Saving a watermark as a template needs one to start from. The id 0 stands for no current
  // watermark; a value other than 0 enables "New" the next time the menu is filled.
  templates->watermark = 42;
  emit watermark.templateSubmenu()->aboutToShow();
  EXPECT_TRUE(parts(watermark.templateSubmenu()).create->isEnabled());
  ZuRibbonTemplateProvider::setInstance(nullptr);
}

// Without the templates' provider (the template subsystem is not in the program) "New" has no
// dialog to open: it shows disabled instead of doing nothing.
TEST(TemplateButtons, NewIsDisabledWithoutTheProvider) {
  // Taken out explicitly so that the test doesn't depend on which one ran before it.
  ZuRibbonTemplateProvider::setInstance(nullptr);
  RecordingManager root;
  ZuSignCustomRibbonToolButton sign(nullptr, &root.manager);
  ZuStampCustomRibbonToolButton stamp(nullptr, &root.manager);
  for (QMenu* menu : {sign.templateMenu(), stamp.templateMenu()}) {
    emit menu->aboutToShow();
    const MenuParts found = parts(menu);
    ASSERT_NE(found.create, nullptr);
    EXPECT_FALSE(found.create->isEnabled());
  }
}

TEST(TemplateButtons, PickingASignRunsItsCommandWithTheName) {
  auto templates = std::make_shared<FakeTemplates>();
  templates->signs << ZuRibbonTemplateEntry{QStringLiteral("Mine"), 1};
  ZuRibbonTemplateProvider::setInstance(templates);
  struct NameArguments : ZuCommandArguments {
    QString name;
  };
  // A hook turns the picked name into the arguments of the command, so the button needs no
  // knowledge of their type. The test puts in its own type, which the command below then asks for.
  ZuRibbonCommandArguments::signTemplate = [](const QString& p_name) {
    auto arguments = std::make_unique<NameArguments>();
    arguments->name = p_name;
    // The return type has to be the base pointer, the same as the hook's, so the derived pointer
    // is converted while its ownership moves along.
    return std::unique_ptr<ZuCommandArguments>(std::move(arguments));
  };
  class SignCommand : public ZuCommand {
   public:
    SignCommand() : ZuCommand(Ids::AddSignTemplateToDocument, nullptr) {}
    QStringList names;

   protected:
    int exec() override {
      bool ok = false;
      // argumentsAs gives null when the arguments are missing or of another type. Then no name is
      // recorded and the comparison at the end fails, instead of the command reading a wrong
      // object.
      if (auto* arguments = argumentsAs<NameArguments>(&ok))
        names << arguments->name;
      return 0;
    }
  };
  RecordingManager root;
  auto* command = new SignCommand;
  root.manager.registerCommand(command);
  ZuSignCustomRibbonToolButton sign(nullptr, &root.manager);
  emit sign.templateMenu()->aboutToShow();
  MenuParts found = parts(sign.templateMenu());
  ASSERT_EQ(found.entries.size(), 1);
  // The whole path runs from here: the click passes the entry's name to the hook, the arguments go
  // to the manager's command, and the command notes the name.
  found.entries[0]->click();
  EXPECT_EQ(command->names, QStringList{QStringLiteral("Mine")});
  // Both the hook and the provider are global, and NameArguments exists in this test alone, so
  // neither may stay behind for the tests that follow.
  ZuRibbonCommandArguments::signTemplate = nullptr;
  ZuRibbonTemplateProvider::setInstance(nullptr);
}

}  // namespace

namespace {

TEST(MenuCommandActions, OpacityAndStrokeWidthActionsRunTheirCommands) {
  RecordingManager root;
  RecordingCommand* opacity = root.add(ZuCommandIds::CommentOpacity);
  RecordingCommand* width = root.add(ZuCommandIds::CommentStrokeWidth);
  QMenu host;
  auto* opacityAction = new ZuOpacityPickMenuCommandAction(
      &host, ZuCommandIds::CommentOpacity, &root.manager,
      QStringLiteral(":img/menu/comment_opacity.svg"), QStringLiteral("Opacity"), QString(), 1.0);
  // In an ordinary menu both actions are owned by their parent menu, yet they take part in pushes
  // through the manager, so they are registered with it separately.
  root.manager.addCommandAction(opacityAction);
  auto* widthAction = new ZuCommentStrokeWidthCommandAction(&host, &root.manager);
  root.manager.addCommandAction(widthAction);
  EXPECT_EQ(opacityAction->parent(), &host);
  EXPECT_EQ(widthAction->parent(), &host);
  root.push(ZuCommandIds::CommentOpacity, {{ZuCommandDataKey::Opacity, 0.4}});
  EXPECT_DOUBLE_EQ(opacityAction->pickMenu()->opacity(), 0.4);
  // One step up is 0.05, the same as for the ribbon button, so the pushed 0.4 becomes 0.45. The
  // push itself has not run the command, which is why the count is exactly 1.
  opacityAction->pickMenu()->plusButton()->click();
  ASSERT_EQ(opacity->runs, 1);
  EXPECT_DOUBLE_EQ(opacity->last(ZuCommandDataKey::Opacity).toDouble(), 0.45);

  root.push(ZuCommandIds::CommentStrokeWidth, {{ZuCommandDataKey::StrokeWidth, 2.5}});
  EXPECT_EQ(widthAction->widthBox()->lineEdit()->text(), QStringLiteral("2,5000 pt"));
  // The new text alone sends nothing. The editingFinished after it does, so the count of 1 covers
  // the push, the typing and the end of the edit together.
  widthAction->widthBox()->lineEdit()->setText(QStringLiteral("4 pt"));
  emit widthAction->widthBox()->lineEdit()->editingFinished();
  ASSERT_EQ(width->runs, 1);
  EXPECT_DOUBLE_EQ(width->last(ZuCommandDataKey::StrokeWidth).toDouble(), 4.0);
}

}  // namespace
