// The quick access page of the right side menu in the main window as the program wires it: the
// colour, opacity and stroke width entries of the tool tiles' menus reach the comment
// commands (the ribbon's own buttons then show the same values), a chosen tool becomes its
// tile's default, and the page number and zoom boxes move and scale the view.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <string>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "fpdf_annot.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "panels/zupdfquickaccesssidemenu.h"
#include "tests/common/enginelock.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zucolorpickmenu.h"
#include "widgets/kit/zuopacitypickmenu.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zunavigationitems.h"
#include "widgets/ribbonitems/zuopacityitems.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/window/zusidemenu.h"

namespace {

// Each test operates a widget of the quick access panel and then reads the effect back from the
// other end: the data a command publishes, the tile's default action, or the view. SetUp opens the
// document, opens the side menu's "quick" tab and fills panel and root, which the test bodies and
// published() rely on. Effects arrive through the event loop, so steps wait with a bounded
// qWaitFor whose result is dropped; the expectation after it reports a timeout with the actual
// value. Tiles are picked by index, so the panel's tile order is part of what these tests assume.
class QuickAccessWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    // A failed ASSERT inside a helper returns from that helper alone. The wrapper makes SetUp
    // return as well, so the lines below do not use a view that was never opened.
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1200, 900)));
    ASSERT_NO_FATAL_FAILURE(openDocument("five.pdf", startDocument(), 300));
    view->rightSideMenu()->setTabOpen(QStringLiteral("quick"), true);
    QTest::qWait(100);
    // The cast gives null if the "quick" panel is absent or of another class; the fatal failure
    // that follows keeps the test body from running.
    panel = qobject_cast<ZuPDFQuickAccessSideMenu*>(view->sidePanel(true, QStringLiteral("quick")));
    ASSERT_TRUE(panel);
    root = view->commandManager()->root();
  }

  // Virtual so that a derived fixture can open other content through the same SetUp. SetUp runs
  // after construction, so the override is the one called.
  virtual std::string startDocument() const { return programtest::blankPages(5); }

  // The command is looked up anew on each call, so polling lambdas can use this directly. A
  // missing command or key gives an invalid QVariant, which converts to an invalid QColor or to
  // 0.0.
  QVariant published(int p_id, const char* p_key) {
    ZuCommand* command = root->findCommandFromRoot(p_id);
    return command ? command->customData().value(QLatin1String(p_key)) : QVariant();
  }

  ZuPDFQuickAccessSideMenu* panel = nullptr;
  ZuCommandManager* root = nullptr;
};

// A new user's panel holds the commands pinned out of the box, in their order; the id among them
// that no command has is passed over.
TEST_F(QuickAccessWiring, ANewUserFindsTheCommandsPinnedOutOfTheBox) {
  QList<int> pinned;
  // Entries whose action is not a ZuCommandAction are left out of the list rather than failing the
  // cast.
  for (ZuPDFQuickPinFunctionEntry* entry : panel->entries())
    if (auto* action = qobject_cast<ZuCommandAction*>(entry->commandAction()))
      pinned << action->commandId();
  // Comparing whole lists checks the order and the number of entries too, so a command added to
  // the default pins has to be added here at its place.
  EXPECT_EQ(pinned, QList<int>({ZuCommandIds::activateTool(ZuPDFToolId::ZoomToArea),
                                ZuCommandIds::searchText(0), ZuCommandIds::PrintActiveDocument,
                                ZuCommandIds::OpenHelpWebsite}));
}

TEST_F(QuickAccessWiring, TileValueEntriesSetTheCommentFormatOfTheTool) {
  // Index 4 is the pen and index 5, used at the end of this test, the rubber.
  QToolButton* pen = panel->tiles().at(4);
  ASSERT_TRUE(pen->menu());
  // Opening the menu activates the pen.
  emit pen->menu()->aboutToShow();
  (void)QTest::qWaitFor([&] { return pen->defaultAction()->isChecked(); }, 5000);
  EXPECT_TRUE(pen->defaultAction()->isChecked());

  auto* color = programtest::menuEntry<ZuColorPickMenuCommandAction>(pen->menu());
  auto* opacity = programtest::menuEntry<ZuOpacityPickMenuCommandAction>(pen->menu());
  auto* width = programtest::menuEntry<ZuCommentStrokeWidthCommandAction>(pen->menu());
  ASSERT_TRUE(color && opacity && width);
  EXPECT_EQ(color->text(), QStringLiteral("Color"));
  EXPECT_EQ(opacity->text(), QStringLiteral("Opacity"));

  // A standard colour of the pick menu.
  QPushButton* swatch = color->pickMenu()->standardColorButton(0, 1);
  ASSERT_TRUE(swatch);
  swatch->click();
  (void)QTest::qWaitFor(
      [&] {
        return published(ZuCommandIds::CommentStrokeColor, "color").value<QColor>().isValid();
      },
      5000);
  // Read again after the wait, so that a timeout shows up as an invalid colour in the assertion
  // below.
  const QColor picked = published(ZuCommandIds::CommentStrokeColor, "color").value<QColor>();
  ASSERT_TRUE(picked.isValid());
  // Black is a valid colour as well, so validity alone does not tell the swatch's colour from it.
  EXPECT_NE(picked, QColor(Qt::black));
  EXPECT_EQ(color->pickMenu()->currentColor(), picked);
  // The ribbon's stroke colour button shows what the tile's entry picked.
  int ribbonButtons = 0;
  for (ZuColorPickMenuCustomRibbonToolButton* button :
       mainWidget->findChildren<ZuColorPickMenuCustomRibbonToolButton*>()) {
    // Buttons of this class can serve other colour commands, so they are told apart by command id.
    // The cast gives null for a button without a command action, and the check below tests that
    // first.
    auto* action = qobject_cast<ZuCommandAction*>(button->defaultAction());
    if (!action || action->commandId() != ZuCommandIds::CommentStrokeColor)
      continue;
    ++ribbonButtons;
    EXPECT_EQ(button->pickMenu()->currentColor(), picked);
  }
  // Without a matching button the loop would check nothing and pass, so at least one is required.
  EXPECT_GE(ribbonButtons, 1);

  // The starting value comes from the menu's own widget. After the click the test asks for a
  // different value, not for a direction or a step size.
  const double before = opacity->pickMenu()->opacity();
  opacity->pickMenu()->minusButton()->click();
  (void)QTest::qWaitFor(
      [&] { return published(ZuCommandIds::CommentOpacity, "opacity").toDouble() != before; },
      5000);
  const double raised = published(ZuCommandIds::CommentOpacity, "opacity").toDouble();
  EXPECT_NE(raised, before);
  EXPECT_DOUBLE_EQ(opacity->pickMenu()->opacity(), raised);

  // setText() does not emit editingFinished, which Qt sends on Return or loss of focus, so the
  // signal is emitted by hand. The text "6 pt" must arrive at the command as the number 6.0.
  width->widthBox()->lineEdit()->setText(QStringLiteral("6 pt"));
  emit width->widthBox()->lineEdit()->editingFinished();
  (void)QTest::qWaitFor(
      [&] { return published(ZuCommandIds::CommentStrokeWidth, "stroke_width").toDouble() == 6.0; },
      5000);
  EXPECT_DOUBLE_EQ(published(ZuCommandIds::CommentStrokeWidth, "stroke_width").toDouble(), 6.0);
  // The rubber's width entry shows the command's width too.
  auto* rubberWidth =
      programtest::menuEntry<ZuCommentStrokeWidthCommandAction>(panel->tiles().at(5)->menu());
  ASSERT_TRUE(rubberWidth);
  EXPECT_EQ(rubberWidth->widthBox()->lineEdit()->text(), QStringLiteral("6 pt"));
}

// The two tiles follow different rules. The markup tile takes over both text and command id of the
// chosen entry, while the popup tile takes the id and keeps its own text.
TEST_F(QuickAccessWiring, AChosenToolBecomesTheTilesDefault) {
  QToolButton* markup = panel->tiles().at(2);
  QAction* underline = nullptr;
  // Entries are found by their visible text. If none matches, the pointer stays null and the
  // assertion stops the test before trigger().
  for (QAction* action : markup->menu()->actions())
    if (action->text() == QLatin1String("Underline"))
      underline = action;
  ASSERT_TRUE(underline);
  underline->trigger();
  (void)QTest::qWaitFor(
      [&] { return markup->defaultAction()->text() == QLatin1String("Underline"); }, 5000);
  auto* tile = qobject_cast<ZuCommandAction*>(markup->defaultAction());
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->text(), QStringLiteral("Underline"));
  EXPECT_EQ(tile->commandId(), ZuCommandIds::activateTool(ZuPDFToolId::Underline));
  EXPECT_TRUE(tile->isChecked());

  // The markup plus popup tile keeps its caption.
  QToolButton* popup = panel->tiles().at(3);
  QAction* note = nullptr;
  for (QAction* action : popup->menu()->actions())
    if (action->text() == QLatin1String("Create note"))
      note = action;
  ASSERT_TRUE(note);
  note->trigger();
  (void)QTest::qWaitFor([&] { return popup->defaultAction()->isChecked(); }, 5000);
  auto* popupTile = qobject_cast<ZuCommandAction*>(popup->defaultAction());
  ASSERT_TRUE(popupTile);
  EXPECT_EQ(popupTile->text(), QStringLiteral("+ Comment"));
  EXPECT_EQ(popupTile->commandId(), ZuCommandIds::activateTool(ZuPDFToolId::TextNote));
  EXPECT_TRUE(popupTile->isChecked());
  // This is still the markup tile's action from above: activating the note tool has to uncheck
  // Underline.
  EXPECT_FALSE(tile->isChecked());
}

// The quick access's Highlight tile clicked while text is selected highlights that text, as a
// markup chosen from the ribbon does, and its tool is the active one afterwards.
class QuickAccessTextWiring : public QuickAccessWiring {
 protected:
  // The base fixture's blank pages hold no text to select.
  std::string startDocument() const override {
    return texttest::TextDocument({texttest::Line(72, 700, "Marked by the tile")});
  }
};

TEST_F(QuickAccessTextWiring, HighlightChosenWithTextSelectedHighlightsIt) {
  // Counts the highlight annotations of the first page by asking PDFium itself, so the result does
  // not depend on the document model's own bookkeeping. A null page counts as 0.
  const auto highlights = [this] {
    const ZuEngineLock locker;
    QSharedPointer<ZuPDFPage> page = document->page(0);
    int count = 0;
    for (int i = 0;
         page && i < testengine::locked([&] { return FPDFPage_GetAnnotCount(page->handle()); });
         ++i) {
      FPDF_ANNOTATION annotation =
          testengine::locked([&] { return FPDFPage_GetAnnot(page->handle(), i); });
      if (testengine::locked([&] { return FPDFAnnot_GetSubtype(annotation); }) ==
          FPDF_ANNOT_HIGHLIGHT)
        ++count;
      // Each handle from FPDFPage_GetAnnot has to be given back with FPDFPage_CloseAnnot, whatever
      // its subtype.
      testengine::locked([&] { return FPDFPage_CloseAnnot(annotation); });
    }
    return count;
  };
  view->setActiveTool(ZuPDFToolId::TextSelect);
  ASSERT_TRUE(view->toolManager()->selectAllWithTextTool(true));
  QTest::qWait(50);
  QToolButton* markup = panel->tiles().at(2);
  auto* tile = qobject_cast<ZuCommandAction*>(markup->defaultAction());
  ASSERT_TRUE(tile);
  // The click runs the tile's default action, so the test holds only while that default is
  // Highlight.
  ASSERT_EQ(tile->commandId(), ZuCommandIds::activateTool(ZuPDFToolId::Highlight));
  ASSERT_EQ(highlights(), 0);
  ASSERT_TRUE(markup->isVisible());
  QTest::mouseClick(markup, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  (void)QTest::qWaitFor([&] { return highlights() > 0; }, 5000);
  // The wait ends at the first highlight; the exact count then catches a selection that was marked
  // twice.
  EXPECT_EQ(highlights(), 1) << "the selected text is highlighted";
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::Highlight);
  EXPECT_TRUE(document->isModified());
  // Undone, the highlight is gone again.
  view->undo();
  (void)QTest::qWaitFor([&] { return highlights() == 0; }, 5000);
  EXPECT_EQ(highlights(), 0);
}

TEST_F(QuickAccessWiring, PageNumberAndZoomMoveAndScaleTheView) {
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  ASSERT_TRUE(single);
  ASSERT_TRUE(panel->pageNrItem() && panel->zoomItem());
  EXPECT_EQ(panel->pageNrItem()->pageCountLabel()->text(), QStringLiteral("5"));
  QLineEdit* page = panel->pageNrItem()->pageNrLineEdit();
  page->setText(QStringLiteral("4"));
  // The box counts pages from 1 and actualPageNr() from 0, so entering 4 must give 3.
  emit page->editingFinished();
  (void)QTest::qWaitFor([&] { return single->actualPageNr() == 3; }, 5000);
  EXPECT_EQ(single->actualPageNr(), 3);
  EXPECT_EQ(page->text(), QStringLiteral("4"));

  // 200 %, then 50 %: the view's scale (screen pixels per point) drops to a quarter.
  QComboBox* zoom = panel->zoomItem()->zoomComboBox();
  // findData() compares the items' stored factors, not their texts, and returns -1 when there is
  // no such item.
  const int twice = zoom->findData(2.0);
  const int half = zoom->findData(0.5);
  ASSERT_GE(twice, 0);
  ASSERT_GE(half, 0);
  const double opened = single->scale();
  zoom->setCurrentIndex(twice);
  (void)QTest::qWaitFor([&] { return single->scale() != opened; }, 5000);
  // The second check is a ratio, 0.5 / 2.0 = 1/4, so it does not depend on the screen's
  // resolution.
  const double large = single->scale();
  EXPECT_NE(large, opened);
  zoom->setCurrentIndex(half);
  (void)QTest::qWaitFor([&] { return std::abs(single->scale() - large / 4) < 1e-6; }, 5000);
  EXPECT_NEAR(single->scale(), large / 4, 1e-6);
  // The ribbon's zoom box follows.
  for (ZuViewScaleCustomRibbonItem* item :
       mainWidget->ribbonArea()->findChildren<ZuViewScaleCustomRibbonItem*>())
    EXPECT_EQ(item->zoomComboBox()->currentText(), zoom->currentText());
}

}  // namespace
