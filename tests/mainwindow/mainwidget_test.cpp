#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zupdftoolids.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "mainwindow/zumainwidgetservices.h"
#include "mainwindowfakes.h"
#include "mainwindowtesthelpers.h"
#include "model/zupdfdocument.h"
#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zudocumenttabbar.h"

using namespace mwtest;

namespace {

// The whole window title while nothing is open, and the part after the file name otherwise.
const QString kProduct = QStringLiteral("PDF Quillmark Plus 2");

class MainWidgetTest : public ::testing::Test {
 protected:
  // Builds no window, so that a test can still change the services the main widget is created
  // with.
  void SetUp() override {
    RecordingCommand::runs.clear();
    auto& services = ZuMainWidgetServices::instance();
    services = ZuMainWidgetServices();
    // Makes each opened file a ProbeView, which viewOf() relies on for its cast.
    services.createDocumentView = [](ZuPDFDocument* p_document, ZuCommandManager* p_parent,
                                     QWidget*) -> ZuDocumentView* {
      return new ProbeView(p_document, p_parent);
    };
    services.rawCommandLineArguments = [] { return QStringList{"PDFQuillmark2"}; };
  }

  void TearDown() override {
    // The main widget goes with the window. A test that never called start(), or that deleted the
    // window itself, leaves nullptr here, which delete accepts. Work still queued runs before the
    // services are reset.
    delete window;
    settle();
    ZuMainWidgetServices::instance() = ZuMainWidgetServices();
  }

  // The main window as the application shell builds it.
  void start(bool p_show = true) {
    window = new ZuCustomTitlebarWindow();
    mw = new ZuMainWidget();
    window->setCentralWidget(mw);
    QObject::connect(window, &ZuResizeableTitlebarlessWindow::sClosing, mw,
                     &ZuMainWidget::onCustomTitlebarWindowWindowClosing);
    // Comes after setCentralWidget(), because the buttons go into the title bar of the window
    // around the main widget.
    mw->buildTitleBarQuickAccess();
    window->resize(780, 560);  // inside the offscreen screen
    if (p_show) {
      window->show();
      // A failed ASSERT leaves only start(); the test that called it goes on.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
      // Qt delivers keyboard focus only in the active window, and the active group follows the
      // focus.
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      settle(250);  // the first show and the empty command line
    }
  }

  // Application commands of later subsystems recorded instead of run.
  void recordCommands(const QList<int>& p_ids) {
    // Takes the place of the whole factory, so a second call replaces the first list instead of
    // adding to it. The ids are copied into the lambda because it outlives this call.
    ZuMainWidgetServices::instance().createApplicationCommand =
        [p_ids](int p_id, ZuMainWidget* p_mainWidget) -> ZuCommand* {
      return p_ids.contains(p_id) ? new RecordingCommand(p_id, p_mainWidget) : nullptr;
    };
  }

  // Answers the command's result, 0 for success. The arguments live on this stack frame, so the
  // command must be done with them when it returns.
  int open(const QStringList& p_paths) {
    ZuOpenDocumentsArguments arguments;
    arguments.paths = p_paths;
    return root()->executeCommand(ZuCommandIds::OpenPDFDocumentsFromArguments, &arguments);
  }

  ZuCommandManager* root() { return mw->commandManager(); }
  // value() answers nullptr for an index without a group, where operator[] would be out of range.
  ZuDocumentGroupView* group(int p_index) { return mw->documentGroupViews().value(p_index); }

  static QStringList titles(ZuDocumentGroupView* p_group) {
    QStringList result;
    for (ZuDocumentTabButton* tab : p_group->tabBar()->tabs())
      result << tab->label()->text();
    return result;
  }

  // nullptr when the path is not open or its view is not a ProbeView.
  ProbeView* viewOf(const QString& p_path) {
    return dynamic_cast<ProbeView*>(mw->findDocumentView(p_path));
  }

  // Exactly one view is active and only its commands answer from the root.
  void expectOnlyActive(ZuDocumentView* p_view) {
    // Checks the same fact from four sides: the main widget's pointer, the view that answers from
    // the root, the number of enabled child managers and the flag of each view. With nullptr it
    // demands that no view is active at all.
    EXPECT_EQ(mw->activeDocumentView(), p_view);
    EXPECT_EQ(viewAnsweringProbe(root()), p_view);
    // Counted over the root's children and not over the groups, so a view that belongs to no group
    // but still answers commands is noticed too.
    int enabled = 0;
    for (ZuCommandManager* child : root()->childManagers())
      enabled += child->isEnabled() ? 1 : 0;
    EXPECT_EQ(enabled, p_view ? 1 : 0);
    for (ZuDocumentGroupView* g : mw->documentGroupViews()) {
      for (ZuDocumentView* view : g->documentViews())
        EXPECT_EQ(view->isActive(), view == p_view)
            << view->titleText(false, false, false).toStdString();
    }
  }

  static QPoint centreOf(QWidget* p_widget) {
    return p_widget->mapToGlobal(p_widget->rect().center());
  }

  // Drags the tab of p_view in its group onto the tab bar of p_target.
  static void dragTab(ZuDocumentGroupView* p_from,
                      ZuDocumentView* p_view,
                      ZuDocumentGroupView* p_target) {
    ZuDocumentTabButton* tab = p_from->tabBar()->tabOf(p_view);
    ASSERT_NE(tab, nullptr);
    QWidget* strip = p_target->tabBar()->strip();
    // Ten pixels from the right end of the strip, so the view lands behind the tabs that are
    // there: b dropped on c gives c, b.
    const QPoint drop = strip->mapToGlobal(QPoint(strip->width() - 10, strip->height() / 2));
    // A press on the tab and a release at the drop point, with no move between them. Both go to
    // the dragged tab, as Qt keeps sending mouse events to the widget that was pressed; the
    // release position alone names the target.
    for (auto [type, pos, button, buttons] :
         {std::make_tuple(QEvent::MouseButtonPress, centreOf(tab), Qt::LeftButton,
                          Qt::MouseButtons(Qt::LeftButton)),
          std::make_tuple(QEvent::MouseButtonRelease, drop, Qt::LeftButton,
                          Qt::MouseButtons(Qt::NoButton))}) {
      const QPointF local = tab->mapFromGlobal(pos);
      QMouseEvent event(type, local, local, QPointF(pos), button, buttons, Qt::NoModifier);
      QApplication::sendEvent(tab, &event);
    }
  }

  PdfFiles files;
  ZuCustomTitlebarWindow* window = nullptr;
  ZuMainWidget* mw = nullptr;
};

TEST_F(MainWidgetTest, ThreeDocumentsAcrossTwoGroups) {
  start();
  const QString a = files.write("a.pdf", 1), b = files.write("b.pdf", 2),
                c = files.write("c.pdf", 3);
  ASSERT_EQ(open({a, b, c}), 0);
  ZuDocumentGroupView* first = group(0);
  ASSERT_EQ(titles(first), QStringList({"a.pdf", "b.pdf", "c.pdf"}));
  // These turn null when a view is deleted. That shows below that splitting, dragging and joining
  // move the same objects, and that closing really destroys them.
  QPointer<ProbeView> va = viewOf(a), vb = viewOf(b), vc = viewOf(c);
  ASSERT_TRUE(va && vb && vc);
  EXPECT_EQ(va->firstShown, 1);
  expectOnlyActive(vc);
  EXPECT_EQ(window->windowTitle(), "c.pdf - " + kProduct);
  EXPECT_FALSE(mw->landingPage()->isVisible());

  // Split: the current view moves to the new group, which becomes the active one.
  first->splitButton()->click();
  // c leaves the first group, so its neighbour b becomes current there, but only c in the new
  // group is active.
  ASSERT_EQ(mw->documentGroupViews().size(), 2);
  ZuDocumentGroupView* second = group(1);
  EXPECT_EQ(titles(first), QStringList({"a.pdf", "b.pdf"}));
  EXPECT_EQ(titles(second), QStringList({"c.pdf"}));
  EXPECT_EQ(first->currentDocumentView(), vb.data());
  EXPECT_EQ(mw->activeDocumentGroupView(), second);
  expectOnlyActive(vc);
  // While there are two groups each offers to join and not to split, and each shows its bar, even
  // the second one with its single tab.
  for (ZuDocumentGroupView* g : {first, second}) {
    EXPECT_TRUE(g->joinButton()->isVisibleTo(g));
    EXPECT_FALSE(g->splitButton()->isVisibleTo(g));
    EXPECT_TRUE(g->topBar()->isVisibleTo(g));
  }
  settle();

  // Move b onto the second group's bar.
  dragTab(first, vb, second);
  settle();
  EXPECT_EQ(titles(first), QStringList({"a.pdf"}));
  EXPECT_EQ(titles(second), QStringList({"c.pdf", "b.pdf"}));
  ASSERT_TRUE(vb);
  // The view is moved into the other stack, not created anew.
  EXPECT_EQ(vb->parentWidget(), second->stack());
  expectOnlyActive(vb);

  // Focus into the first group makes its current view active.
  va->setFocus();
  settle();
  EXPECT_EQ(mw->activeDocumentGroupView(), first);
  expectOnlyActive(va);
  vb->setFocus();
  settle();
  EXPECT_EQ(mw->activeDocumentGroupView(), second);
  expectOnlyActive(vb);

  // Join: the second group's views come after the first group's, a stays current.
  second->joinButton()->click();
  settle();
  ASSERT_EQ(mw->documentGroupViews().size(), 1);
  EXPECT_EQ(titles(first), QStringList({"a.pdf", "c.pdf", "b.pdf"}));
  EXPECT_TRUE(va && vb && vc);
  EXPECT_FALSE(first->joinButton()->isVisibleTo(first));
  EXPECT_TRUE(first->splitButton()->isVisibleTo(first));
  expectOnlyActive(va);

  // Close each: the follower, else the one before, takes over.
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  settle();
  EXPECT_TRUE(va.isNull());
  expectOnlyActive(vc);
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  settle();
  EXPECT_TRUE(vc.isNull());
  expectOnlyActive(vb);
  EXPECT_FALSE(first->topBar()->isVisibleTo(first));  // one tab: no tab bar
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  settle();
  EXPECT_TRUE(vb.isNull());
  expectOnlyActive(nullptr);
  EXPECT_EQ(window->windowTitle(), kProduct);
  EXPECT_TRUE(mw->landingPage()->isVisible());
}

TEST_F(MainWidgetTest, StartStateAndDocumentBoundCommands) {
  ZuMainWidgetServices::instance().buildRibbon = [](ZuMainWidget* p_mainWidget) {
    return new FakeRibbon(p_mainWidget->commandManager());
  };
  start();
  auto* ribbon = static_cast<FakeRibbon*>(mw->ribbon());
  EXPECT_EQ(window->windowTitle(), kProduct);
  EXPECT_TRUE(mw->landingPage()->isVisible());
  EXPECT_FALSE(ribbon->closeButtonVisible);
  // Of the application commands exactly these are off while nothing is open. The id is added to
  // each message, so a failure names the command.
  QList<int> disabled{200, 201, 202, 203, 300, 700, 701, 1400, 1401, 1402, 1403, 1404, 1405};
  for (int id : zuApplicationCommandIds())
    EXPECT_EQ(root()->isCommandEnabled(id), !disabled.contains(id)) << id;
  EXPECT_EQ(zuApplicationCommandIds().size(), 41);
  for (const auto& category : ribbon->categories()) {
    // The categories that work without a document; the others wait for one.
    const bool on = QList<QPair<QString, QString>>{
        {"start", "help"},
        {"start", "update"},
        {"advanced", "extras"},
        {"convert",
         "import"}}.contains(category);
    EXPECT_EQ(ribbon->isCategoryEnabled(category.first, category.second), on)
        << category.first.toStdString() << "/" << category.second.toStdString();
  }

  // One document: close, print and the save variants but 200; not yet 301 and 302. The first
  // document makes every action report its state again, also where nothing changed.
  ZuCommandAction* help = root()->createCommandAction(ZuCommandIds::OpenHelpWebsite, QIcon(), "?");
  int helpChanges = 0;
  QObject::connect(help, &QAction::changed, [&helpChanges] { ++helpChanges; });
  const QString a = files.write("a.pdf");
  open({a});
  EXPECT_GT(helpChanges, 0);
  EXPECT_TRUE(help->isEnabled());
  // Counted afresh for the second document, which must not cause another report.
  helpChanges = 0;
  open({files.write("c.pdf")});
  EXPECT_EQ(helpChanges, 0);
  // Closes c.pdf, so the checks below see one open document again.
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  settle();
  delete help;
  for (int id : {201, 202, 203, 300, 700, 701, 1400, 1405})
    EXPECT_TRUE(root()->isCommandEnabled(id)) << id;
  for (int id : {200, 301, 302})
    EXPECT_FALSE(root()->isCommandEnabled(id)) << id;
  EXPECT_TRUE(ribbon->closeButtonVisible);
  EXPECT_TRUE(ribbon->isCategoryEnabled("edit", "tools"));

  // A modified active document enables 200 and marks the title; saving state back disables it.
  viewOf(a)->document()->setModified(true);
  // 200 follows the modified flag in both directions, while 201 to 203 only need a document.
  EXPECT_TRUE(root()->isCommandEnabled(200));
  EXPECT_EQ(window->windowTitle(), "a.pdf* - " + kProduct);
  viewOf(a)->document()->setModified(false);
  EXPECT_FALSE(root()->isCommandEnabled(200));

  open({files.write("b.pdf")});
  // Both need a second tab: they were off with one document and are on with two.
  EXPECT_TRUE(root()->isCommandEnabled(301));
  EXPECT_TRUE(root()->isCommandEnabled(302));

  // The title-bar buttons: undo and redo live in the views' managers and start disabled.
  auto quickButtons = [this] {
    QList<QToolButton*> buttons;
    for (QToolButton* button : window->titlebar()->findChildren<QToolButton*>()) {
      if (qobject_cast<ZuCommandAction*>(button->defaultAction()))
        buttons << button;
    }
    return buttons;
  };
  const QList<QToolButton*> buttons = quickButtons();
  ASSERT_EQ(buttons.size(), 5);
  // A second call must not add the five buttons again.
  mw->buildTitleBarQuickAccess();  // runs once
  EXPECT_EQ(quickButtons().size(), 5);
  QStringList texts;
  for (QToolButton* button : buttons)
    texts << button->defaultAction()->text();
  EXPECT_EQ(texts, QStringList({"Open", "Save", "Print", "Undo", "Redo"}));
  // Undo is at index 3. With no enabled command behind it the shortcut reports that nothing was
  // triggered.
  EXPECT_FALSE(buttons[3]->defaultAction()->isEnabled());
  EXPECT_FALSE(mw->triggerShortcut(QKeySequence(QKeySequence::Undo)));
  auto* openAction = static_cast<ZuCommandAction*>(buttons[0]->defaultAction());
  EXPECT_EQ(openAction->commandId(), 101);
  EXPECT_EQ(openAction->quickPinName(), QStringLiteral("Open document"));
  EXPECT_EQ(openAction->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(MainWidgetTest, SaveQuestionOnClose) {
  start();
  const QString a = files.write("a.pdf"), b = files.write("b.pdf"), c = files.write("c.pdf");
  // The files are written alike, so the bytes of a serve further down as the original of b as
  // well.
  const std::string original = testpdf::ReadFile(a.toStdString());
  open({a, b, c});
  for (const QString& path : {a, b, c})
    viewOf(path)->document()->setModified(true);

  // Cancel on the first question (the rightmost tab) keeps every tab of the run.
  QString text;
  int asked = 0;
  // Tabs close from the right, so c is asked about first. Cancel ends the whole run: one question,
  // and a and b are neither asked about nor closed.
  answerNextMessageBox(ZuMessageBox::Cancel, &text, &asked);
  root()->executeCommand(ZuCommandIds::CloseAllDocuments);
  settle();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(text, QStringLiteral("c.pdf has been modified. Do you want to save the changes?"));
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf", "b.pdf", "c.pdf"}));
  // c was made ready for closing once, although it stayed open in the end.
  EXPECT_EQ(viewOf(c)->finishPendingEditingCount(), 1);
  EXPECT_EQ(viewOf(c)->detachCount(), 1);

  // No closes without writing.
  mw->activateDocumentView(viewOf(b));
  answerNextMessageBox(ZuMessageBox::No);
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  settle();
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf", "c.pdf"}));
  EXPECT_EQ(testpdf::ReadFile(b.toStdString()), original);

  // Yes saves and closes.
  mw->activateDocumentView(viewOf(a));
  answerNextMessageBox(ZuMessageBox::Yes);
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  settle();
  EXPECT_EQ(titles(group(0)), QStringList({"c.pdf"}));
  const std::string saved = testpdf::ReadFile(a.toStdString());
  EXPECT_NE(saved, original);
  // Loading the file again shows that the changed bytes form a whole document and not a write that
  // broke off.
  ZuPDFDocument reopened(a, QString());
  EXPECT_EQ(reopened.status(), ZuPDFDocument::Loaded);

  // Closing the box without a button is a Cancel; a moved view is never questioned.
  answerNextMessageBox(0);
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  settle();
  EXPECT_EQ(titles(group(0)), QStringList({"c.pdf"}));
  // c is still modified and no answer is queued: moving it to the other group raises no question.
  mw->setSplitMode(true);
  EXPECT_EQ(group(1)->tabCount(), 1);
}

// A save that ends without writing, as the save command does when its Save As dialog is
// cancelled (a document without a file), is a Cancel: the close, the window's close and the
// quit all stop, and every document stays with its changes.
TEST_F(MainWidgetTest, SaveAsCancelledFromTheQuestionKeepsTheDocuments) {
  // Recorded instead of run, the save writes nothing and the document stays modified, which is how
  // the close can tell that it was cancelled.
  recordCommands({ZuCommandIds::savePDFDocument(4), ZuCommandIds::savePDFDocument(6)});
  start();
  const QString a = files.write("a.pdf"), b = files.write("b.pdf");
  open({a, b});
  for (const QString& path : {a, b})
    viewOf(path)->document()->setModified(true);
  // Runs one way of closing and checks that it changed nothing. There must be one question and one
  // attempt to save: after the cancelled save the other document is not asked about. As the state
  // is the same afterwards, the five calls below can follow each other.
  const auto closes = [&](const std::function<void()>& p_close) {
    RecordingCommand::runs.clear();
    int asked = 0;
    answerNextMessageBox(ZuMessageBox::Yes, nullptr, &asked);
    p_close();
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(RecordingCommand::runs.size(), 1);
    EXPECT_EQ(titles(group(0)), QStringList({"a.pdf", "b.pdf"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(viewOf(a)->document()->isModified() && viewOf(b)->document()->isModified());
  };
  closes([&] { root()->executeCommand(ZuCommandIds::CloseCurrentDocument); });
  closes([&] { root()->executeCommand(ZuCommandIds::CloseAllDocuments); });
  closes([&] { window->close(); });
  closes([&] { root()->executeCommand(ZuCommandIds::Quit); });
  // The same question asked directly answers false, which means do not go on.
  closes([&] { EXPECT_FALSE(mw->askToSaveModifiedDocuments()); });
}

TEST_F(MainWidgetTest, ClosingTheWindow) {
  start();
  const QString a = files.write("a.pdf"), b = files.write("b.pdf");
  open({a});
  viewOf(a)->document()->setModified(true);
  answerNextMessageBox(ZuMessageBox::Cancel);
  window->close();
  settle();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(group(0)->tabCount(), 1);

  // Two groups: a close request closes the active group's tabs only, the groups join.
  viewOf(a)->document()->setModified(false);
  open({b});
  mw->setSplitMode(true);
  // b was current and moved to the new group, which is the active one, so the close request takes
  // b and leaves a.
  ASSERT_EQ(mw->activeDocumentGroupView(), group(1));
  window->close();
  settle();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(mw->documentGroupViews().size(), 1);
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf"}));

  // Quit through 600 with a modified document and Cancel keeps the window.
  viewOf(a)->document()->setModified(true);
  answerNextMessageBox(ZuMessageBox::Cancel);
  root()->executeCommand(ZuCommandIds::Quit);
  settle();
  EXPECT_TRUE(window->isVisible());
  // With the quit flag set the window closes even though the tab stays.
  answerNextMessageBox(ZuMessageBox::Cancel);
  mw->quit(true);
  settle();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWidgetTest, OpeningBadAndRepeatedFiles) {
  start();
  const QString a = files.write("a.pdf"), b = files.write("b.pdf");
  const QString missing = files.path("missing.pdf");
  QString text;
  int boxes = 0;
  answerNextMessageBox(ZuMessageBox::Ok, &text, &boxes);
  // missing.pdf stands in the middle, so b shows that the run goes on after a failure.
  open({a, missing, b});
  // The message stands beside the window without holding up the other files.
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf", "b.pdf"}));
  // The box appears only after open() has returned, so this waits for it for up to 500 times 10
  // ms, about five seconds.
  for (int i = 0; i < 500 && boxes == 0; ++i)
    QTest::qWait(10);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(text.contains(QStringLiteral("missing.pdf"))) << text.toStdString();
  EXPECT_TRUE(text.contains(ZuPDFDocument::statusText(ZuPDFDocument::FileNotFound)));
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf", "b.pdf"}));

  // A file that is open already only gets its tab activated, also under another spelling.
  ZuDocumentView* va = viewOf(a);
  // Paths are compared in a normal form, so "./a.pdf" finds the open a.pdf. The tab count stays 2
  // and the activity moves from b to a.
  open({QDir(files.path(".")).filePath("./a.pdf")});
  EXPECT_EQ(group(0)->tabCount(), 2);
  expectOnlyActive(va);
  EXPECT_TRUE(mw->isDocumentOpen(a, nullptr));
  // The second argument is a document to leave out of the search: a.pdf is open only in that very
  // document, so the answer is false.
  EXPECT_FALSE(mw->isDocumentOpen(a, va->document()));
  // An empty path matches nothing.
  EXPECT_FALSE(mw->isDocumentOpen(QString(), nullptr));
  EXPECT_EQ(mw->findDocumentView(QString()), nullptr);
}

TEST_F(MainWidgetTest, CommandLineOpensOnceAfterTheFirstShow) {
  recordCommands({ZuCommandIds::OpenPDFDocumentsFromArguments});
  ZuMainWidgetServices::instance().rawCommandLineArguments = [] {
    // The program name and the arguments that begin with a dash are skipped, which leaves the two
    // paths in their order.
    return QStringList{"PDFQuillmark2", "/tmp/one.pdf", "--bogus", "-x", "/tmp/two.pdf"};
  };
  // Without the waiting part of start(), which would already run the event loop and with it the
  // command line.
  start(false);
  window->show();
  // Not while the window shows, but on the event loop's first pass after it.
  EXPECT_TRUE(RecordingCommand::runs.isEmpty());
  QTRY_COMPARE_WITH_TIMEOUT(RecordingCommand::runs.size(), 1, 3000);
  EXPECT_EQ(RecordingCommand::runs[0].paths, QStringList({"/tmp/one.pdf", "/tmp/two.pdf"}));
  // Runs the loop on for a while, so that a second opening would show up in the count.
  settle(300);
  EXPECT_EQ(RecordingCommand::runs.size(), 1);

  // Only options: nothing runs.
  mw->openCommandLine({"PDFQuillmark2", "--help"});
  EXPECT_EQ(RecordingCommand::runs.size(), 1);
}

// The landing page is not drawn before the files of the command line: it stays hidden until
// they have been tried, and shows when none of them opened.
TEST_F(MainWidgetTest, LandingPageWaitsForTheCommandLinesFiles) {
  const QString a = files.write("a.pdf", 1);
  const QString missing = files.path("missing.pdf");
  struct Case {
    QStringList arguments;
    // Number of tabs expected in the end; 0 stands for the case where the landing page has to
    // appear.
    int opened;
  };
  const QList<Case> cases{{{"PDFQuillmark2", a}, 1}, {{"PDFQuillmark2", "--bogus", missing}, 0}};
  for (const Case& c : cases) {
    // Copied into the lambda, because it is called later, from the event loop.
    ZuMainWidgetServices::instance().rawCommandLineArguments = [c] { return c.arguments; };
    int boxes = 0;
    // Queued only where a box is due, for the missing file.
    if (c.opened == 0)
      answerNextMessageBox(ZuMessageBox::Ok, nullptr, &boxes);
    start(false);
    window->show();
    EXPECT_TRUE(mw->landingPage()->isHidden()) << c.opened;
    auto tabs = [this] { return group(0) ? group(0)->tabCount() : 0; };
    // The page starts hidden, so with no opened file this cannot be true at once: it waits until
    // the file was tried and the page shown. With one file it waits for the tab while the page
    // stays hidden.
    QTRY_VERIFY_WITH_TIMEOUT(tabs() == c.opened && mw->landingPage()->isHidden() == (c.opened > 0),
                             3000);
    settle(100);
    EXPECT_EQ(tabs(), c.opened);
    EXPECT_EQ(mw->landingPage()->isVisible(), c.opened == 0);
    for (int i = 0; i < 500 && c.opened == 0 && boxes == 0; ++i)
      QTest::qWait(10);
    EXPECT_EQ(boxes, c.opened == 0 ? 1 : 0) << "the missing file is reported";
    // The next case builds its own window, so this one goes without questions. The null pointer
    // keeps TearDown from deleting it a second time.
    mw->closeWithoutQuestions();
    delete window;
    window = nullptr;
  }
}

TEST_F(MainWidgetTest, HandOverWhileAModalWindowIsOpen) {
  recordCommands({ZuCommandIds::OpenPDFDocumentsFromArguments});
  int sounds = 0;
  // Adds 1 for sound 2 and nothing for any other index.
  ZuMainWidgetServices::instance().playSound = [&sounds](int p_index) { sounds += p_index == 2; };
  start();
  // With no modal window in the way the paths are opened at once.
  mw->openFilesFromOtherInstance({"PDFQuillmark2", "/tmp/a.pdf"}, true);
  ASSERT_EQ(RecordingCommand::runs.size(), 1);

  ZuCustomTitlebarWindow modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
  mw->openFilesFromOtherInstance({"PDFQuillmark2", "/tmp/b.pdf"}, true);
  // Still one run: b.pdf is not opened while the modal window stands. That window blinks and a
  // sound is played instead.
  EXPECT_EQ(RecordingCommand::runs.size(), 1);
  EXPECT_TRUE(modal.isBlinking());
  EXPECT_EQ(sounds, 1);
  modal.close();
}

TEST_F(MainWidgetTest, AutomaticJoins) {
  start();
  const QString a = files.write("a.pdf"), b = files.write("b.pdf");

  // Splitting with nothing open makes an empty second group with its bar shown.
  mw->setSplitMode(true);
  ASSERT_EQ(mw->documentGroupViews().size(), 2);
  EXPECT_TRUE(group(1)->topBar()->isVisibleTo(group(1)));
  mw->setSplitMode(false);
  settle();

  // The splitter dragged until one group has no width.
  open({a, b});
  mw->setSplitMode(true);
  // setSizes() does not emit splitterMoved, so the slot that follows a real drag is called by
  // hand.
  mw->splitter()->setSizes({0, mw->splitter()->width()});
  mw->onDocGroupViewSplitterMoved(0, 1);
  settle();
  EXPECT_EQ(mw->documentGroupViews().size(), 1);
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf", "b.pdf"}));

  // The last tab of the second group closed.
  mw->activateDocumentView(mw->findDocumentView(b));
  mw->setSplitMode(true);
  ASSERT_EQ(titles(group(1)), QStringList({"b.pdf"}));
  // b was the only tab of the second group, so the emptied group goes and the first remains.
  group(1)->closeTab(0, true);
  settle();
  EXPECT_EQ(mw->documentGroupViews().size(), 1);
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf"}));

  // The only tab of the first group dragged onto the second group.
  open({b});
  // Watches that the view of b survives the join that the drag causes.
  QPointer<ZuDocumentView> vb = mw->findDocumentView(b);
  mw->setSplitMode(true);
  settle();
  ZuDocumentView* va = mw->findDocumentView(a);
  dragTab(group(0), va, group(1));
  settle();
  EXPECT_EQ(mw->documentGroupViews().size(), 1);
  // The order is that of a join, the first group before the second, and not the b, a of a tab
  // dropped behind b.
  EXPECT_EQ(titles(group(0)), QStringList({"a.pdf", "b.pdf"}));
  EXPECT_TRUE(vb);

  // Closing the last tab of the active group through the commands joins at once.
  mw->setSplitMode(true);
  // No settle() afterwards: here the join has to be done when the command returns.
  root()->executeCommand(ZuCommandIds::CloseCurrentDocument);
  EXPECT_EQ(mw->documentGroupViews().size(), 1);
}

TEST_F(MainWidgetTest, DropsAreDispatchedByKind) {
  recordCommands({ZuCommandIds::OpenPDFDocumentsFromArguments, 1500, 1501, 1502});
  start();
  QMimeData data;
  // Five kinds at once: a PDF and a DOCX with capital extensions, an image, a text file and a
  // remote address. Only the three local documents reach a command; the image has no page under
  // the drop position, and the remote PDF is not a local file.
  data.setUrls({QUrl::fromLocalFile("/tmp/REPORT.PDF"), QUrl::fromLocalFile("/tmp/Letter.DOCX"),
                QUrl::fromLocalFile("/tmp/photo.png"), QUrl::fromLocalFile("/tmp/notes.txt"),
                QUrl(QStringLiteral("https://example.org/remote.pdf"))});
  // The last argument tells a paste from a drop; false is a drop.
  EXPECT_TRUE(mw->openFiles(&data, mw->ribbonArea()->mapToGlobal(QPoint(5, 5)), false));
  ASSERT_EQ(RecordingCommand::runs.size(), 3);
  EXPECT_EQ(RecordingCommand::runs[0].id, 100);
  EXPECT_EQ(RecordingCommand::runs[0].paths, QStringList({"/tmp/REPORT.PDF"}));
  EXPECT_EQ(RecordingCommand::runs[1].id, 1500);
  EXPECT_EQ(RecordingCommand::runs[2].id, 1502);

  // Pasting never opens files; data without URLs, images or text is refused.
  RecordingCommand::runs.clear();
  // The data is still accepted, but as a paste it runs no command.
  EXPECT_TRUE(mw->openFiles(&data, QPoint(), true));
  EXPECT_TRUE(RecordingCommand::runs.isEmpty());
  QMimeData nothing;
  nothing.setData(QStringLiteral("application/x-other"), "x");
  EXPECT_FALSE(mw->openFiles(&nothing, QPoint(), false));
  EXPECT_FALSE(mw->openFiles(nullptr, QPoint(), false));
}

TEST_F(MainWidgetTest, ImagesAndTextGoToThePageUnderThePosition) {
  ZuMainWidgetServices::instance().buildRibbon = [](ZuMainWidget* p_mainWidget) {
    return new FakeRibbon(p_mainWidget->commandManager());
  };
  recordCommands({ZuCommandIds::OpenPDFDocumentsFromArguments});
  start();
  // Opened through the stand-in: the recorder only serves the drop below.
  auto* document = new ZuPDFDocument(files.write("a.pdf"), QString());
  auto* view = new ProbeView(document, root());
  ASSERT_TRUE(mw->addDocumentView(view));
  auto* other = new ProbeView(new ZuPDFDocument(files.write("b.pdf"), QString()), root());
  ASSERT_TRUE(mw->addDocumentView(other));
  mw->setSplitMode(true);  // b goes to the second group, which becomes active
  settle(50);
  ASSERT_EQ(mw->activeDocumentView(), other);
  auto* ribbon = static_cast<FakeRibbon*>(mw->ribbon());

  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile("/tmp/photo.PNG"), QUrl::fromLocalFile("/tmp/x.pdf")});
  // The position lies over a while b is active. The image goes to a, which becomes active together
  // with its group, and the ribbon turns to "edit".
  EXPECT_TRUE(mw->openFiles(&dropped, centreOf(view), true));
  // Images arrive with tool 36, plain text further down with tool 35. The PDF address is left out
  // of what the view receives.
  EXPECT_EQ(view->pastedTool, 36);
  EXPECT_EQ(view->pastedUrls, QList<QUrl>({QUrl::fromLocalFile("/tmp/photo.PNG")}));
  EXPECT_EQ(ribbon->visibleTab, QStringLiteral("edit"));
  EXPECT_EQ(mw->activeDocumentGroupView(), group(0));
  expectOnlyActive(view);
  EXPECT_TRUE(RecordingCommand::runs.isEmpty());  // pasting opens nothing

  QMimeData text;
  // Looks like a path but carries no URL, so it is pasted as text and not opened.
  text.setText(QStringLiteral("/tmp/x.pdf"));
  EXPECT_TRUE(mw->openFiles(&text, centreOf(other), true));
  EXPECT_EQ(other->pastedTool, 35);
  EXPECT_EQ(other->pastedText, QStringLiteral("/tmp/x.pdf"));
  expectOnlyActive(other);
  EXPECT_TRUE(RecordingCommand::runs.isEmpty());
}

TEST_F(MainWidgetTest, FocusIsReportedByItsOwnGroupOnly) {
  start();
  open({files.write("a.pdf"), files.write("b.pdf")});
  mw->setSplitMode(true);
  settle();
  // Created after settle(), so the focus changes of the split itself are not counted.
  QSignalSpy firstSpy(group(0), &ZuDocumentGroupView::sThisOrChildGotFocus);
  QSignalSpy secondSpy(group(1), &ZuDocumentGroupView::sThisOrChildGotFocus);
  group(1)->currentDocumentView()->setFocus();
  settle();
  EXPECT_EQ(firstSpy.count(), 0);
  EXPECT_EQ(secondSpy.count(), 1);
  mw->ribbonArea()->setFocusPolicy(Qt::StrongFocus);
  mw->ribbonArea()->setFocus();
  settle();
  // The sum stays 1: focus that moves out of both groups into the ribbon is reported by neither.
  EXPECT_EQ(firstSpy.count() + secondSpy.count(), 1);
}

TEST_F(MainWidgetTest, FullScreenFollowsTheWindowState) {
  start();
  // Two documents, because with a single tab the bar would be hidden before the test begins.
  open({files.write("a.pdf"), files.write("b.pdf")});
  auto* view = viewOf(files.path("a.pdf"));
  ASSERT_TRUE(group(0)->topBar()->isVisibleTo(group(0)));
  // Only the signal is sent and the window itself keeps its state, so this tests the main widget's
  // reaction alone. isVisibleTo() is used for the same reason: it asks whether a part would show
  // within its parent.
  emit window->sCustomWindowStateChanged(ZuResizeableTitlebarlessWindow::Maximized,
                                         ZuResizeableTitlebarlessWindow::FullScreen);
  EXPECT_FALSE(mw->ribbonArea()->isVisibleTo(mw));
  // The spacer is taken out of the layout, not only shrunk, so its index is negative. Afterwards
  // it has to be back in first place.
  EXPECT_LT(mw->layout()->indexOf(mw->topSpacer()), 0);
  EXPECT_FALSE(group(0)->topBar()->isVisibleTo(group(0)));
  EXPECT_TRUE(view->fullScreen);
  emit window->sCustomWindowStateChanged(ZuResizeableTitlebarlessWindow::FullScreen,
                                         ZuResizeableTitlebarlessWindow::Normal);
  EXPECT_TRUE(mw->ribbonArea()->isVisibleTo(mw));
  EXPECT_EQ(mw->layout()->indexOf(mw->topSpacer()), 0);
  EXPECT_TRUE(group(0)->topBar()->isVisibleTo(group(0)));
  EXPECT_FALSE(view->fullScreen);
}

TEST_F(MainWidgetTest, MagnifyWindowAndRibbonServices) {
  ZuMainWidgetServices::instance().buildRibbon = [](ZuMainWidget* p_mainWidget) {
    return new FakeRibbon(p_mainWidget->commandManager());
  };
  ZuMainWidgetServices::instance().createMagnifyWindow = [](ZuMainWidget*) -> QWidget* {
    ++FakeMagnifyWindow::created;
    return new FakeMagnifyWindow();
  };
  // The counter is static and may hold windows of other tests.
  FakeMagnifyWindow::created = 0;
  start();
  open({files.write("a.pdf")});
  auto* view = viewOf(files.path("a.pdf"));

  root()->executeCommand(ZuCommandIds::ShowMagnifyWindow);
  // The second request finds the window that is there and creates no other.
  root()->executeCommand(ZuCommandIds::ShowMagnifyWindow);
  EXPECT_EQ(FakeMagnifyWindow::created, 1);
  ASSERT_NE(mw->magnifyWindow(), nullptr);
  EXPECT_EQ(mw->magnifyWindow()->size(), QSize(300, 300));
  root()->executeCommand(ZuCommandIds::HideMagnifyWindow);
  EXPECT_EQ(FakeMagnifyWindow::alive, 0);
  // Hiding without a window must do nothing.
  root()->executeCommand(ZuCommandIds::HideMagnifyWindow);
  mw->setMagnifyWindowVisible(true);
  view->setActiveTool(ZuPDFToolId::MeasureAngle);
  // The way of a window closed by its own button: it is deleted and the view's tool goes back to
  // 0. The window is the sender of this signal, so its deletion is checked after settle().
  emit static_cast<FakeMagnifyWindow*>(mw->magnifyWindow())->sClosed();
  settle();
  EXPECT_EQ(mw->magnifyWindow(), nullptr);
  EXPECT_EQ(FakeMagnifyWindow::alive, 0);
  EXPECT_EQ(view->activeTool(), 0);

  // The rotate menu marks the view's rotation only.
  auto* ribbon = static_cast<FakeRibbon*>(mw->ribbon());
  // Counts quarter turns: 2 marks the entry for 180°. The menu is filled anew each time it is
  // about to show.
  view->rotation = 2;
  emit ribbon->rotateMenu()->aboutToShow();
  QStringList texts;
  for (QAction* action : ribbon->rotateMenu()->actions())
    texts << action->text();
  EXPECT_EQ(texts, QStringList({"0°", "90°", "180° (active)", "-90°", "other"}));

  // The search box: focusing switches the ribbon to "start" first.
  EXPECT_EQ(mw->searchBoxText(), QStringLiteral("needle"));
  root()->executeCommand(ZuCommandIds::MainSearchFocus);
  EXPECT_EQ(ribbon->visibleTab, QStringLiteral("start"));
  root()->executeCommand(ZuCommandIds::MainSearchClear);
  EXPECT_TRUE(mw->searchBoxText().isEmpty());
  mw->showRecentlyMenu();
  EXPECT_EQ(ribbon->mainMenuShown, QList<bool>({true}));
}

TEST_F(MainWidgetTest, SettingsWindowRelaysOutViews) {
  ZuMainWidgetServices::instance().settingsValue = [](const QString& p_key) {
    // Only this key is on; the others answer an invalid value. It is what makes the settings
    // window clear the history below.
    return p_key == QLatin1String("undo_redo/disabled") ? QVariant(true) : QVariant();
  };
  int budgets = 0;
  ZuMainWidgetServices::instance().recomputeUndoMemoryBudget = [&budgets] { ++budgets; };
  start();
  open({files.write("a.pdf")});
  auto* view = viewOf(files.path("a.pdf"));
  QString title;
  // The command returns only after the settings window is closed, so closing it is queued first
  // and runs inside that call. The main window has the same class, and isModal() keeps it from
  // being closed instead.
  QTimer::singleShot(50, [&title]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* settings = qobject_cast<ZuCustomTitlebarWindow*>(widget);
      if (settings && settings->isVisible() && settings->isModal()) {
        title = settings->windowTitle();
        settings->close();
      }
    }
  });
  root()->executeCommand(ZuCommandIds::EditSettings);
  EXPECT_EQ(title, QStringLiteral("Settings"));
  // All three happen once after the window closes, for a single visit to the settings.
  EXPECT_EQ(budgets, 1);
  EXPECT_EQ(view->relayouts, 1);
  EXPECT_EQ(view->historyClears, 1);
}

}  // namespace
