// The quick access panel of a document view: pinned commands read from and written to the
// setting, unknown ids dropped, pinning from the chooser, reordering; the tool tiles.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "panels/zucachedshadoweffect.h"
#include "panels/zupdfquickaccesssidemenu.h"
#include "services/zusettings.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zusidemenu.h"

namespace {

using panelstest::Tab;

class QuickAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("one.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(panelstest::buildPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>"}));
    file.close();
    m_tab = std::make_unique<Tab>(path);
    ZuCommandManager* root = m_tab->view()->commandManager()->root();
    // Pinnable commands as the ribbon makes them.
    m_print = root->createCommandAction(700, QIcon(), QStringLiteral("Print"));
    m_print->setQuickPinInfo(true, QStringLiteral("File"), QStringLiteral("Print document"));
    m_help = root->createCommandAction(900, QIcon(), QStringLiteral("Help"));
    m_help->setQuickPinInfo(true, QStringLiteral("Start -> Help"), QString());
    m_bookmark = root->createCommandAction(ZuCommandIds::CreateBookmarkFromView, QIcon(),
                                           QStringLiteral("Add bookmark"));
    m_bookmark->setQuickPinInfo(true, QStringLiteral("Start -> Bookmark"), QString());
    ZuSideMenuTab* tab = m_tab->view()->rightSideMenu()->tab(QStringLiteral("quick"));
    ASSERT_NE(tab, nullptr);
    m_panel = qobject_cast<ZuPDFQuickAccessSideMenu*>(tab->widget());
    ASSERT_NE(m_panel, nullptr);
  }
  void TearDown() override { m_tab.reset(); }

  QStringList entryTexts() const {
    QStringList texts;
    for (ZuPDFQuickPinFunctionEntry* entry : m_panel->entries())
      texts << entry->commandAction()->text();
    return texts;
  }
  QString setting() {
    return m_tab->settings().value(QStringLiteral("quick_access/cmd_ids")).toString();
  }

  QTemporaryDir m_dir;
  std::unique_ptr<Tab> m_tab;
  ZuPDFQuickAccessSideMenu* m_panel = nullptr;
  ZuCommandAction* m_print = nullptr;
  ZuCommandAction* m_help = nullptr;
  ZuCommandAction* m_bookmark = nullptr;
};

// Out of the box the setting pins zoom to an area, the search box, printing, an id that no
// command has (kept from the first stored lists) and the help website: the text stays as stored.
TEST_F(QuickAccessTest, TheDefaultIsTheNamedCommandsJoinedBySemicolons) {
  const QStringList named = {QString::number(ZuCommandIds::activateTool(ZuPDFToolId::ZoomToArea)),
                             QString::number(ZuCommandIds::searchText(0)),
                             QString::number(ZuCommandIds::PrintActiveDocument),
                             QStringLiteral("206000"),
                             QString::number(ZuCommandIds::OpenHelpWebsite)};
  const ZuSettings fresh;
  const QString text = fresh.value(QStringLiteral("quick_access/cmd_ids")).toString();
  EXPECT_EQ(text, named.join(QLatin1Char(';')));
  EXPECT_EQ(text, QStringLiteral("200102;203000;700;206000;900"));
}

TEST_F(QuickAccessTest, PinsComeFromTheSettingAndGoBackWithoutUnknownIds) {
  m_tab->settings().setValue(QStringLiteral("quick_access/cmd_ids"),
                             QStringLiteral(";;900;x;900;206000;700"));
  m_tab->view()->refreshQuickAccess();
  EXPECT_EQ(entryTexts(), QStringList({"Help", "Help", "Print document"}));
  EXPECT_EQ(setting(), QStringLiteral("900;900;700"));
  // The list asks for the height of its entries.
  EXPECT_EQ(m_panel->scrollArea()->sizeHint().height(), 3 * 28);
}

TEST_F(QuickAccessTest, ChoosingPinsNewCommandsAndSwappingReorders) {
  m_tab->settings().setValue(QStringLiteral("quick_access/cmd_ids"), QStringLiteral("900"));
  m_tab->view()->refreshQuickAccess();
  // The chooser lists each pinnable command under its place, sorted.
  ZuPDFQuickPinFunctionChooseWidget chooser(nullptr, m_tab->view()->commandManager()->root());
  QTreeWidget* tree = chooser.tree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("File"));
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Print document"));
  EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("Start -> Help"));
  QList<const ZuCommandAction*> chosen;
  QObject::connect(&chooser, &ZuPDFQuickPinFunctionChooseWidget::sQuickPinFunctionChoosen,
                   [&](const QList<const ZuCommandAction*>& p_actions) { chosen = p_actions; });
  EXPECT_FALSE(chooser.selectButton()->isEnabled());
  tree->topLevelItem(0)->child(0)->setSelected(true);
  tree->topLevelItem(1)->child(0)->setSelected(true);
  EXPECT_TRUE(chooser.selectButton()->isEnabled());
  chooser.onSelectButtonClicked();
  ASSERT_EQ(chosen.size(), 2);
  m_panel->onQuickPinFunctionChoosen(chosen);
  EXPECT_EQ(entryTexts(), QStringList({"Help", "Print document", "Add bookmark"}));
  EXPECT_EQ(setting(), QStringLiteral("900;700;203300"));
  const QList<ZuPDFQuickPinFunctionEntry*> entries = m_panel->entries();
  m_panel->onQuickListSwapEntriesRequest(entries.at(2), entries.at(0));
  EXPECT_EQ(entryTexts(), QStringList({"Add bookmark", "Print document", "Help"}));
  EXPECT_EQ(setting(), QStringLiteral("203300;700;900"));
}

TEST_F(QuickAccessTest, SixToolTilesWithTheirMenus) {
  ASSERT_EQ(m_panel->tiles().size(), 6);
  const QStringList titles = {"Hand", "Blacken text", "Highlight", "+ Comment", "Pen", "Rubber"};
  for (int i = 0; i < 6; ++i) {
    QToolButton* tile = m_panel->tiles().at(i);
    ASSERT_NE(tile->defaultAction(), nullptr);
    EXPECT_EQ(tile->defaultAction()->text(), titles.at(i));
    ASSERT_NE(tile->menu(), nullptr);
  }
  // The markup tile: four tools, a separator, the colour and the opacity.
  EXPECT_EQ(m_panel->tiles().at(2)->menu()->actions().size(), 7);
  auto* hand = qobject_cast<ZuCommandAction*>(m_panel->tiles().at(0)->defaultAction());
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->commandId(), ZuCommandIds::activateTool(ZuPDFToolId::Hand));
}

// A tile's shadow looks as Qt's drop shadow does, and repaints reuse it: one blur per outline,
// however often the tile repaints or changes its state.
TEST_F(QuickAccessTest, TileShadowsAreQtsShadowMadeOncePerOutline) {
  m_panel->resize(240, 700);
  m_panel->show();
  QToolButton* tile = m_panel->tiles().at(0);
  auto* cached = qobject_cast<ZuCachedShadowEffect*>(tile->graphicsEffect());
  ASSERT_NE(cached, nullptr);
  const QRect around = tile->geometry().adjusted(-8, -8, 8, 8);
  const auto picture = [this, &around] { return m_panel->grab(around).toImage(); };

  QImage plain;
  QImage checked;
  for (int round = 0; round < 5; ++round) {
    tile->defaultAction()->setCheckable(true);
    tile->defaultAction()->setChecked(false);
    plain = picture();
    tile->defaultAction()->setChecked(true);
    checked = picture();
  }
  EXPECT_NE(plain, checked);  // the states differ
  EXPECT_GE(cached->shadowsMade(), 1);
  EXPECT_LE(cached->shadowsMade(), 2);  // one outline, or one per state; not one per paint

  auto* qtShadow = new QGraphicsDropShadowEffect;
  qtShadow->setBlurRadius(6);
  qtShadow->setOffset(1, 1);
  qtShadow->setColor(QColor(0, 0, 0, 64));
  tile->setGraphicsEffect(qtShadow);  // deletes the cached one
  EXPECT_EQ(picture(), checked);
  tile->defaultAction()->setChecked(false);
  EXPECT_EQ(picture(), plain);
}

// The shadow kept for a widget's size is made again when its size changes: after the tile
// grew, its shadow is Qt's shadow of the tile at its new size.
TEST(CachedShadowEffectTest, AResizedTileGetsTheShadowOfItsNewSize) {
  QWidget ground;
  ground.setStyleSheet(QStringLiteral("background: white;"));
  ground.resize(200, 160);
  auto* tile = new QToolButton(&ground);
  tile->setStyleSheet(
      QStringLiteral("QToolButton { border: 1px solid #c0c0c0; "
                     "background-color: #FDFDFD; }"));
  tile->setText(QStringLiteral("Tile"));
  tile->setGeometry(20, 20, 90, 78);
  auto* cached = new ZuCachedShadowEffect(tile, 6, QPointF(1, 1), QColor(0, 0, 0, 64));
  tile->setGraphicsEffect(cached);
  ground.show();
  const auto picture = [&ground] { return ground.grab().toImage(); };
  picture();
  picture();
  EXPECT_EQ(cached->shadowsMade(), 1);
  tile->resize(114, 88);
  picture();
  const QImage resized = picture();
  EXPECT_EQ(cached->shadowsMade(), 2);

  auto* qtShadow = new QGraphicsDropShadowEffect;
  qtShadow->setBlurRadius(6);
  qtShadow->setOffset(1, 1);
  qtShadow->setColor(QColor(0, 0, 0, 64));
  tile->setGraphicsEffect(qtShadow);
  EXPECT_EQ(picture(), resized);
}

}  // namespace
