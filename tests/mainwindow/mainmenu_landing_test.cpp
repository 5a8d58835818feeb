/*
 * Tests the stored list of recently used paths and the two places that show it, the File menu and
 * the landing page. The fixture builds a real main widget for each test but swaps the commands
 * that open files for a recorder, so a click ends as a pair of command id and path instead of an
 * open document. Tests and widgets share one settings object, so a list written by a test is what
 * the widgets read when they next refill. The recorder's list and answer are static and the
 * services are a singleton, which is why the set-up resets both before it creates the widget.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "mainwindow/zulandingpage.h"
#include "mainwindow/zumainmenu.h"
#include "mainwindow/zumainribbonbuilder.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "mainwindow/zumainwidgetservices.h"
#include "services/zurecentfiles.h"
#include "services/zusettings.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zuorientablepushbutton.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbon/zuribbonmainmenu.h"

namespace {

QStringList numberedPaths(int p_count) {
  QStringList paths;
  for (int i = 0; i < p_count; ++i)
    paths << QStringLiteral("/data/file%1.pdf").arg(i);
  return paths;
}

TEST(RecentFiles, NewestFirstNoDuplicatesAtMostTwenty) {
  ZuSettings settings{QString()};
  EXPECT_TRUE(ZuRecentFiles::list(settings).isEmpty());
  for (const QString& path : numberedPaths(25))
    ZuRecentFiles::add(settings, path);
  QStringList paths = ZuRecentFiles::list(settings);
  // file0 to file24 went in one after the other, so the newest is 24 and the twentieth from the
  // top is 24 - 19 = 5; file0 to file4 fell off the end.
  ASSERT_EQ(paths.size(), 20);
  EXPECT_EQ(paths.first(), QStringLiteral("/data/file24.pdf"));
  EXPECT_EQ(paths.last(), QStringLiteral("/data/file5.pdf"));
  // A path that is in the list already moves to the front instead of being added, so the size
  // stays 20 and no second copy appears.
  ZuRecentFiles::add(settings, QStringLiteral("/data/file10.pdf"));
  paths = ZuRecentFiles::list(settings);
  EXPECT_EQ(paths.size(), 20);
  EXPECT_EQ(paths.first(), QStringLiteral("/data/file10.pdf"));
  EXPECT_EQ(paths.count(QStringLiteral("/data/file10.pdf")), 1);
  // A stored list with copies loses every copy of a removed path.
  settings.setValue(QStringLiteral("doc_history/list"),
                    QStringLiteral("/a.pdf|/b.pdf|/a.pdf||/c.pdf"));
  // The empty field goes too: of the five fields the two copies of /a.pdf and the blank one
  // vanish.
  ZuRecentFiles::remove(settings, QStringLiteral("/a.pdf"));
  EXPECT_EQ(settings.value(QStringLiteral("doc_history/list")).toString(),
            QStringLiteral("/b.pdf|/c.pdf"));
  ZuRecentFiles::clear(settings);
  EXPECT_EQ(settings.value(QStringLiteral("doc_history/list")).toString(), QString(""));
  // Starts at -1 so that the 0 expected for DOCX can only come from the call. The case of the
  // extension does not matter.
  int format = -1;
  EXPECT_TRUE(ZuRecentFiles::isImportPath(QStringLiteral("/x/a.DOCX"), &format));
  EXPECT_EQ(format, 0);
  EXPECT_TRUE(ZuRecentFiles::isImportPath(QStringLiteral("/x/a.Txt"), &format));
  EXPECT_EQ(format, 2);
  EXPECT_FALSE(ZuRecentFiles::isImportPath(QStringLiteral("/x/a.pdf"), &format));
}

// Commands 100 and 1500-1502 that record the path they were given and answer a set result.
class OpenRecorder : public ZuCommand {
 public:
  OpenRecorder(int p_id, ZuMainWidget* p_mainWidget) : ZuCommand(p_id, p_mainWidget) {}
  // Static because the factory creates the commands and no test ever holds one.
  static QList<QPair<int, QString>> runs;
  static int result;

 protected:
  // The type of the arguments decides what is recorded: a list of paths is joined with commas, an
  // import has a single path. A run with neither type leaves no entry but still answers the set
  // result.
  int exec() override {
    bool ok = false;
    if (auto* open = argumentsAs<ZuOpenDocumentsArguments>(&ok))
      runs << qMakePair(id(), open->paths.join(QLatin1Char(',')));
    else if (auto* import = argumentsAs<ZuImportDocumentArguments>(&ok))
      runs << qMakePair(id(), import->path);
    return result;
  }
};
QList<QPair<int, QString>> OpenRecorder::runs;
int OpenRecorder::result = 0;

// Answers the next message box with the button.
void answerNextBox(int p_button) {
  // Has to be queued before the call that opens the box, since that call returns only after the
  // box is answered and the timer fires in between. There is one try: a box that is not visible by
  // then gets no click.
  QTimer::singleShot(0, [p_button]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<ZuMessageBox*>(widget);
          box && box->isVisible() && box->button(p_button)) {
        box->button(p_button)->click();
        // Leaves at once, because the click may close windows whose pointers are still in the
        // copied list.
        return;
      }
    }
  });
}

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kit holds a pointer to this fixture's member, so TearDown withdraws it before the member
    // dies.
    ZuKitUtils::setSettings(&settings);
    OpenRecorder::runs.clear();
    OpenRecorder::result = 0;
    auto& services = ZuMainWidgetServices::instance();
    // Back to the defaults first, so that nothing an earlier test installed stays.
    services = ZuMainWidgetServices();
    services.createApplicationCommand = [](int p_id, ZuMainWidget* p_mainWidget) -> ZuCommand* {
      if (p_id == ZuCommandIds::OpenPDFDocumentsFromArguments || (p_id >= 1500 && p_id <= 1502))
        return new OpenRecorder(p_id, p_mainWidget);
      // For other ids the factory has nothing to offer, and the main widget falls back on what it
      // has itself.
      return nullptr;
    };
    // The program name alone, so no file is opened after the first show.
    services.rawCommandLineArguments = [] { return QStringList{"PDFQuillmark2"}; };
    // Must precede the main widget: the static cast below is valid only if the ribbon was built by
    // this builder.
    ZuMainRibbonBuilder::install();
    mainWidget = new ZuMainWidget();
    ribbon = static_cast<ZuMainRibbonBuilder*>(mainWidget->ribbon());
    menu = ribbon->mainMenu();
    landing = qobject_cast<ZuLandingPageWidget*>(mainWidget->landingPage());
    mainWidget->resize(1200, 800);
    mainWidget->show();
  }
  void TearDown() override {
    // The widget goes first, while the services and the settings it was built with are still in
    // place.
    delete mainWidget;
    ZuMainWidgetServices::instance() = ZuMainWidgetServices();
    ZuKitUtils::setSettings(nullptr);
  }
  // Writes the raw value past ZuRecentFiles::add(), so order and duplicates stay exactly as given.
  void store(const QStringList& p_paths) {
    settings.setValue(QStringLiteral("doc_history/list"), p_paths.join(QLatin1Char('|')));
  }
  // The menu fills itself on aboutToShow, so emitting the signal by hand refills it without a
  // popup.
  QStringList recentTexts() {
    emit menu->recentlyMenu()->aboutToShow();
    QStringList texts;
    for (QAction* action : menu->recentlyMenu()->actions())
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  }
  // The tests use the position in this list as the place in the recent list, with buttons[0] for
  // the newest path.
  QList<QToolButton*> lastFileButtons() {
    QList<QToolButton*> buttons;
    for (QToolButton* button :
         landing->findChild<QWidget*>(QStringLiteral("lastFilesContainerWidget"))
             ->findChildren<QToolButton*>())
      buttons << button;
    return buttons;
  }

  ZuSettings settings{QString()};
  ZuMainWidget* mainWidget = nullptr;
  // This and the next two pointers are borrowed from the main widget; the fixture deletes only
  // that one.
  ZuMainRibbonBuilder* ribbon = nullptr;
  ZuMainMenu* menu = nullptr;
  ZuLandingPageWidget* landing = nullptr;
};

TEST_F(MainMenuTest, TheFileMenuHoldsItsEntriesInOrder) {
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ribbon->ribbonMenu()->mainButton()->mainMenu(), menu);
  QStringList texts;
  for (ZuRibbonMainMenuButton* button : menu->entryButtons())
    texts << button->defaultAction()->text();
  EXPECT_EQ(texts, (QStringList{"New", "Open", "Recently", "Save", "Save as", "Print", "Close",
                                "Settings", "Quit"}));
  // Index 6 is Close and index 4 below is Save as, counted in the list just compared. A new entry
  // in front of them shifts both.
  auto* close = static_cast<ZuCommandAction*>(menu->entryButtons()[6]->defaultAction());
  EXPECT_EQ(close->commandId(), ZuCommandIds::CloseCurrentDocument);
  EXPECT_EQ(close->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
  EXPECT_TRUE(close->isApplicationShortcut());
  EXPECT_EQ(close->quickPinLocationText(), QStringLiteral("File"));
  EXPECT_EQ(close->quickPinName(), QStringLiteral("Close document"));
  QList<int> saveAs;
  for (QAction* action : menu->entryButtons()[4]->defaultAction()->menu()->actions())
    saveAs << static_cast<ZuCommandAction*>(action)->commandId();
  EXPECT_EQ(saveAs, (QList<int>{202, 203, 1400, 1401, 1402, 1403, 1404, 1405}));
}

TEST_F(MainMenuTest, RecentlyUsedListsTheStoredPathsNumbered) {
  store({});
  EXPECT_EQ(recentTexts(), (QStringList{"Recently used documents:", "-", "--- None ---"}));
  EXPECT_FALSE(menu->recentlyMenu()->actions().last()->isEnabled());

  QStringList paths = numberedPaths(20);
  // One path too wide for the menu at index 3, which makes it the entry numbered 4.
  paths[3] = QStringLiteral(
      "/a/very/long/folder/name/that/never/ends/and/goes/on/and/on/until/it/is/far/too/wide/x.pdf");
  store(paths);
  const QStringList texts = recentTexts();
  // Two lines stand before the paths and two after them, so path i is at index i + 2: path 3 at 5
  // and path 19 at 21.
  ASSERT_EQ(texts.size(), 2 + 20 + 2);
  EXPECT_EQ(texts[2], QStringLiteral("1. /data/file0.pdf"));
  EXPECT_EQ(texts[21], QStringLiteral("20. /data/file19.pdf"));
  // Shortened at its start, keeping the end.
  EXPECT_TRUE(texts[5].startsWith(QStringLiteral("4. ")));
  EXPECT_FALSE(texts[5].contains(QStringLiteral("/a/very")));
  EXPECT_TRUE(texts[5].endsWith(QStringLiteral("x.pdf")));
  EXPECT_EQ(texts.last(), QStringLiteral("Delete all"));
  QAction* fourth = menu->recentlyMenu()->actions()[5];
  EXPECT_EQ(fourth->toolTip(), paths[3]);
  EXPECT_EQ(fourth->property("use_fixed_height").toInt(), 21);

  // The landing page shows at most 15 of the 20 stored paths.
  landing->updateLastFiles();
  EXPECT_EQ(lastFileButtons().size(), 15);
  // "Delete all" also refreshes the landing page: its buttons are gone without another
  // updateLastFiles() from here.
  menu->recentlyMenu()->actions().last()->trigger();
  EXPECT_EQ(settings.value(QStringLiteral("doc_history/list")).toString(), QString(""));
  EXPECT_TRUE(lastFileButtons().isEmpty());
}

TEST_F(MainMenuTest, RecentPathsReopenThroughTheirCommand) {
  struct Case {
    const char* path;
    int id;
  } cases[] = {{"/x/a.DOCX", 1500}, {"/x/b.rtf", 1501}, {"/x/c.Txt", 1502}, {"/x/d.pdf", 100}};
  // Extensions are matched in any case, and what is not an import format goes to 100. The 0 is the
  // recorder's set result passed through.
  for (const Case& c : cases) {
    EXPECT_EQ(ZuMainMenu::openRecentFile(mainWidget, QString::fromLatin1(c.path)), 0);
    ASSERT_FALSE(OpenRecorder::runs.isEmpty());
    EXPECT_EQ(OpenRecorder::runs.last(), qMakePair(c.id, QString::fromLatin1(c.path)));
  }
}

TEST_F(MainMenuTest, AFailedOpenOffersToRemoveThePath) {
  // The path is stored twice so that Yes has to take out both copies, from three entries to one,
  // while No leaves all three.
  store({QStringLiteral("/gone.pdf"), QStringLiteral("/kept.pdf"), QStringLiteral("/gone.pdf")});
  landing->show();
  OpenRecorder::result = 1;
  answerNextBox(ZuMessageBox::No);
  ZuMainMenu::openRecentFile(mainWidget, QStringLiteral("/gone.pdf"));
  EXPECT_EQ(ZuRecentFiles::list(settings).size(), 3);
  answerNextBox(ZuMessageBox::Yes);
  ZuMainMenu::openRecentFile(mainWidget, QStringLiteral("/gone.pdf"));
  EXPECT_EQ(ZuRecentFiles::list(settings), QStringList{QStringLiteral("/kept.pdf")});
  EXPECT_EQ(lastFileButtons().size(), 1);
}

TEST_F(MainMenuTest, EntriesWhoseCommandIsMissingShowDisabled) {
  QCoreApplication::processEvents();
  // Without these flags the loop would also pass if neither action existed.
  bool sawAbout = false;
  bool sawBookmark = false;
  for (ZuCommandAction* action : mainWidget->commandManager()->actions()) {
    if (action->commandId() == ZuCommandIds::OpenAboutDialog) {
      sawAbout = true;
      EXPECT_TRUE(action->isEnabled());  // an application command of the main widget
    }
    if (action->commandId() == ZuCommandIds::CreateBookmarkFromView) {
      sawBookmark = true;
      EXPECT_FALSE(action->isEnabled());  // a document command: no document view yet
      EXPECT_TRUE(action->isVisible());
    }
  }
  EXPECT_TRUE(sawAbout);
  EXPECT_TRUE(sawBookmark);
}

TEST_F(MainMenuTest, WithoutADocumentTheInformationSaysNone) {
  emit menu->currentDocumentMenu()->aboutToShow();
  QStringList texts;
  for (QAction* action : menu->currentDocumentMenu()->actions())
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(texts, (QStringList{"Current document:", "-", "--- None ---"}));
  EXPECT_EQ(menu->currentDocumentMenu()->actions().first()->property("custom_type").toString(),
            QStringLiteral("headline"));
  // Marks the entry as pending, so that Recently is the one chosen before any mouse move.
  menu->preselectRecentlyEntry();
  ASSERT_NE(menu->pendingButton(), nullptr);
  EXPECT_EQ(menu->pendingButton()->defaultAction(), menu->recentlyAction());
}

TEST_F(MainMenuTest, LandingPageListsFifteenAndFoldsItsColumns) {
  QStringList paths = numberedPaths(20);
  paths[0] =
      QStringLiteral("/data/a_file_name_that_is_much_too_long_for_the_column_of_last_files.pdf");
  store(paths);
  // show() on a widget that is visible already does nothing, so it is hidden first.
  landing->hide();
  landing->show();  // every show rebuilds the list
  const QList<QToolButton*> buttons = lastFileButtons();
  ASSERT_EQ(buttons.size(), 15);
  EXPECT_TRUE(buttons[0]->text().startsWith(QStringLiteral("1. ")));
  // The buttons show the file name without its folder, cut at its start when too long; the whole
  // path is in the tooltip and in the "filepath" property.
  EXPECT_FALSE(buttons[0]->text().contains(QStringLiteral("a_file_name")));
  EXPECT_TRUE(buttons[0]->text().endsWith(QStringLiteral("files.pdf")));
  EXPECT_EQ(buttons[0]->toolTip(), paths[0]);
  EXPECT_EQ(buttons[14]->text(), QStringLiteral("15. file14.pdf"));
  EXPECT_EQ(buttons[14]->property("filepath").toString(), paths[14]);

  buttons[3]->click();
  EXPECT_EQ(OpenRecorder::runs.last(), qMakePair(100, paths[3]));

  // Folding the last files takes 200 pixels and folding the extras 100: 850, 650, 550, and back to
  // 750 once the last files unfold.
  EXPECT_EQ(landing->width(), 850);
  landing->setLastFilesVisible(false);
  EXPECT_EQ(landing->width(), 650);
  EXPECT_FALSE(settings.value(QStringLiteral("landing_page/last_files_visible")).toBool());
  EXPECT_FALSE(landing->lastFilesUnfoldButton()->isHidden());
  landing->setExtrasVisible(false);
  EXPECT_EQ(landing->width(), 550);
  landing->lastFilesUnfoldButton()->click();
  EXPECT_EQ(landing->width(), 750);
  EXPECT_TRUE(landing->lastFilesUnfoldButton()->isHidden());
  EXPECT_TRUE(settings.value(QStringLiteral("landing_page/last_files_visible")).toBool());

  // Placing: centred, at least 30 pixels from the left while the last files are folded.
  landing->setLastFilesVisible(false);
  ASSERT_EQ(landing->width(), 550);  // extras folded too
  landing->fitToRect(QRect(0, 0, 2000, 1000));
  EXPECT_EQ(landing->x(), 1000 - 550 / 2);
  // Centring would give 10 + 150 - 275 = -115, so the minimum of 10 + 30 = 40 applies. The unfold
  // button fills those 30 pixels, and the other one starts on the page's last pixel column.
  landing->fitToRect(QRect(10, 20, 300, 200));
  EXPECT_EQ(landing->pos(), QPoint(40, 20));
  EXPECT_EQ(landing->lastFilesUnfoldButton()->geometry(), QRect(10, 20, 30, 100));
  EXPECT_EQ(landing->extrasUnfoldButton()->geometry(), QRect(40 + 550 - 1, 20, 30, 100));
  const QRect before = landing->geometry();
  // An empty rectangle is ignored and the page stays where it was.
  landing->fitToRect(QRect());
  EXPECT_EQ(landing->geometry(), before);
  landing->hide();
  EXPECT_TRUE(landing->lastFilesUnfoldButton()->isHidden());
}

TEST_F(MainMenuTest, LandingPageExtrasAndLinksRunTheirCommands) {
  landing->show();
  QList<int> ids;
  for (QToolButton* button : landing->findChild<QWidget*>(QStringLiteral("extrasContainerWidget"))
                                 ->findChildren<QToolButton*>())
    ids << static_cast<ZuCommandAction*>(button->defaultAction())->commandId();
  EXPECT_EQ(ids,
            (QList<int>{ZuCommandIds::OpenSplitMergeTool, ZuCommandIds::OpenFileSizeReduceTool}));
  EXPECT_EQ(landing->findChild<QLabel*>(QStringLiteral("appTitleLabel"))->text(),
            QStringLiteral("PDF Quillmark Plus 2"));
  store({});
  landing->updateLastFiles();
  EXPECT_TRUE(lastFileButtons().isEmpty());
  EXPECT_FALSE(landing->findChild<QToolButton*>(QStringLiteral("openFileButton"))->isHidden());
}

}  // namespace

// A hovered entry of the File menu stays readable: light behind its icon and text, never the
// solid black panel the platform paints for a raised tool button in a popup.
TEST_F(MainMenuTest, HoveredEntriesStayReadable) {
  ASSERT_NE(menu, nullptr);
  for (ZuRibbonMainMenuButton* button : menu->entryButtons()) {
    button->resize(200, button->sizeHint().height());
    // Set by hand, so the button paints itself as hovered without a mouse pointer; it is taken
    // back after the grab.
    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage image = button->grab().toImage();
    button->setAttribute(Qt::WA_UnderMouse, false);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x)
        dark += qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 40 ? 1 : 0;
    }
    // Dark means more than half opaque and a grey value below 40. Icon and text may take up to a
    // fifth: in an image of 200 by 30 pixels fewer than 1200 may be dark, which a solid black
    // panel exceeds by far.
    EXPECT_LT(dark, image.width() * image.height() / 5)
        << button->defaultAction()->text().toStdString();
  }
}
