// The main window exactly as the program wires it at start-up: the services of
// ZuMainWidgetAdapter::registerServices, the window of ZuMain::createMainWindow and the
// application's shortcut filter, driven through key events sent to the real window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zumainribbonbuilder.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "program/zumainwidgetadapter.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfasyncpagerenderer.h"
#include "view/zupdfdocumentscrollview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewrenderer.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zunavigationitems.h"
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zuscrollbar.h"

namespace {

// Closes every modal window and popup that a command opens, so that the next key is sent to
// the main window again.
class ModalCloser {
 public:
  ModalCloser() {
    QObject::connect(&m_timer, &QTimer::timeout, [this]() {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        ++closed;
      }
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        ++closed;
      }
    });
    m_timer.start(20);
  }
  // How many windows it closed.
  int closed = 0;

 private:
  QTimer m_timer;
};

class ProgramWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    // Nothing leaves the test: the help website, the update dialog and the file dialogs are
    // counted instead.
    ZuAppCommandServices::instance().openHelpWebsite = [this]() { ++helpOpened; };
    ZuAppCommandServices::instance().getOpenFileNames = [this](QWidget*, const QString&) {
      ++fileDialogs;
      return QStringList();
    };
    ZuAppCommandServices::instance().getSaveFileName = [this](QWidget*, const QString&,
                                                              const QString&, const QString&) {
      ++fileDialogs;
      return QString();
    };
    ZuMainWidgetServices::instance().execUpdateDialog = [this](QWidget*) {
      ++fileDialogs;
      return false;
    };
    // The window keeps the size the program gives it.
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize()));
    ribbon = mainWidget->ribbonArea()->findChild<ZuRibbonMenu*>();
    ASSERT_NE(ribbon, nullptr);
  }

  void open(const QString& p_name, int p_pages = 3) {
    const std::string path = dir.File(p_name.toStdString());
    testpdf::WriteFile(path, testpdf::SimpleDocument(p_pages));
    window->activateWindow();
    const int views = mainWidget->findChildren<ZuPDFDocumentView*>().size();
    app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(path)});
    // On a loaded machine the hand-over takes a while: its view is waited for.
    for (int i = 0; i < 250 && mainWidget->findChildren<ZuPDFDocumentView*>().size() <= views; ++i)
      QTest::qWait(20);
    QTest::qWait(50);
  }

  // Every action of the root manager that has an application shortcut.
  QList<ZuCommandAction*> shortcutActions() const {
    QList<ZuCommandAction*> actions;
    for (ZuCommandAction* action : mainWidget->commandManager()->actions()) {
      if (action->isApplicationShortcut() && !action->shortcut().isEmpty())
        actions << action;
    }
    return actions;
  }

  // Sends the key of the sequence to the widget that has the focus in the main window.
  void press(const QKeySequence& p_sequence) {
    const int combined = p_sequence[0];
    const auto modifiers = Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask));
    const auto key = Qt::Key(combined & ~int(Qt::KeyboardModifierMask));
    window->activateWindow();
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window.get())
      target = mainWidget;
    QTest::keyClick(target, key, modifiers);
  }

  // What a user sees of the program at one moment: the window as drawn (once the pages have
  // been drawn: until two looks agree), the entries' checked states, the active view's place,
  // zoom, layout, tool and rulers, the clipboard and the documents (their pages, whether
  // they changed, the undo steps).
  struct Seen {
    QImage window;
    QString state;
    bool operator!=(const Seen& p_other) const {
      return window != p_other.window || state != p_other.state;
    }
  };
  Seen seen() {
    Seen now;
    QImage last;
    for (int i = 0; i < 20; ++i) {
      now.window = mainWidget->grab().toImage();
      if (now.window == last)
        break;
      last = now.window;
      QTest::qWait(15);
    }
    QStringList state;
    for (ZuCommandAction* action : mainWidget->commandManager()->actions()) {
      if (action->isCheckable() && action->isChecked())
        state << QStringLiteral("checked %1").arg(action->commandId());
    }
    if (const QMimeData* data = QApplication::clipboard()->mimeData()) {
      for (const QString& format : data->formats())
        state << format + QLatin1Char('=') + QString::number(qHash(data->data(format)));
    }
    state << QString::number(mainWidget->firstDocumentGroupView()->tabCount());
    if (ZuPDFDocumentView* view = mainWidget->activePDFDocumentView()) {
      if (ZuPDFDocument* document = view->pdfDocument())
        state << QStringLiteral("document %1 %2")
                     .arg(document->pageCount())
                     .arg(document->isModified());
      state << QStringLiteral("undo %1").arg(view->undoRedoHistory()->currentIndex());
      state << QStringLiteral("tool %1 rulers %2 split %3")
                   .arg(view->toolManager()->activeToolId())
                   .arg(view->rulersVisible())
                   .arg(view->splitMode());
      if (ZuPDFDocumentSingleView* single = view->activeSingleView()) {
        const ZuPDFViewState place = single->viewState();
        state << QStringLiteral("view %1 %2 %3 %4 %5 %6 %7")
                     .arg(place.rotation)
                     .arg(place.viewMode)
                     .arg(place.zoom)
                     .arg(place.scrollPosition.x())
                     .arg(place.scrollPosition.y())
                     .arg(place.actualPage)
                     .arg(place.viewConstraint);
      }
    }
    now.state = state.join(QLatin1Char('\n'));
    return now;
  }

  ZuRibbonMenu* ribbon = nullptr;
  int helpOpened = 0;
  int fileDialogs = 0;
};

}  // namespace

// Every shortcut of the ribbon, the File menu and the title bar works whatever tab shows, and
// with the tab area folded: the filter offers the key to the commands before Qt looks only at
// the visible buttons. One key press runs one command and shows what its entry shows (a
// window, a changed view or document); a disabled command's key does nothing.
TEST_F(ProgramWiringTest, ShortcutsWorkOnEveryTabAndFolded) {
  open(QStringLiteral("a.pdf"));
  ASSERT_NE(mainWidget->activePDFDocumentView(), nullptr);
  ModalCloser closer;

  std::map<ZuCommandAction*, int> triggered;
  QList<ZuCommandAction*> actions = shortcutActions();
  ASSERT_FALSE(actions.isEmpty());
  for (ZuCommandAction* action : actions)
    QObject::connect(action, &QAction::triggered, [&triggered, action]() { ++triggered[action]; });

  // Quit and close end the test's window: they are tried last.
  const QList<int> ending{ZuCommandIds::Quit, ZuCommandIds::CloseCurrentDocument,
                          ZuCommandIds::CloseAllDocuments, ZuCommandIds::CloseOtherDocuments};
  QList<QKeySequence> sequences;
  for (ZuCommandAction* action : actions) {
    if (!ending.contains(action->commandId()) && !sequences.contains(action->shortcut()))
      sequences << action->shortcut();
  }
  for (const char* expected : {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Alt+Left",
                               "Alt+Right", "Ctrl+R", "Ctrl+B", "Alt+1", "Ctrl+Shift+S"}) {
    EXPECT_TRUE(sequences.contains(QKeySequence(QString::fromLatin1(expected))))
        << expected << " has an entry";
  }

  QStringList states;
  for (ZuRibbonTab* tab : ribbon->tabs())
    states << tab->objectName();
  states << QStringLiteral("folded");
  for (const QString& state : states) {
    if (state == QLatin1String("folded")) {
      ribbon->activateTab(QStringLiteral("start"));
      ribbon->foldButton()->click();
      ASSERT_EQ(ribbon->currentTab(), nullptr);
    } else {
      ribbon->activateTab(state);
      ASSERT_NE(ribbon->currentTab(), nullptr);
      ASSERT_EQ(ribbon->currentTab()->objectName(), state);
    }
    for (const QKeySequence& sequence : sequences) {
      // A command is enabled when it can run; its key runs it exactly once.
      bool enabled = false;
      for (ZuCommandAction* action : actions) {
        if (action->shortcut() == sequence && action->isEnabled())
          enabled = true;
      }
      // A text field with the focus (the search box after Ctrl+F) keeps its own editing keys
      // (UnsavedWork tests that): those are pressed on the page.
      const int combined = sequence[0];
      const QKeyEvent asTyped(QEvent::KeyPress, combined & ~int(Qt::KeyboardModifierMask),
                              Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask)));
      if (ZuApplication::isFieldEditingKey(asTyped))
        mainWidget->activePDFDocumentView()->activeSingleView()->setFocus();
      triggered.clear();
      closer.closed = 0;
      const int helps = helpOpened;
      const int dialogs = fileDialogs;
      const Seen before = seen();
      press(sequence);
      int runs = 0;
      ZuCommandAction* ran = nullptr;
      const auto count = [&] {
        runs = 0;
        for (const auto& entry : triggered) {
          if (entry.first->shortcut() == sequence && entry.second > 0) {
            runs += entry.second;
            ran = entry.first;
          }
        }
      };
      // A key pressed while the last one's work still runs waits for it: the run is waited
      // for (a loaded machine may take seconds), a second run (or a disabled one's) would come
      // within the same short while.
      QTest::qWait(10);
      count();
      if (enabled && runs == 0) {
        (void)QTest::qWaitFor(
            [&] {
              count();
              return runs > 0;
            },
            30000);
        QTest::qWait(10);
        count();
      }
      EXPECT_EQ(runs, enabled ? 1 : 0)
          << sequence.toString().toStdString() << " with " << state.toStdString();
      if (!enabled || !ran)
        continue;
      // The key does what a user expects of its entry: a window, a changed view or document.
      // A command whose effect is in place already (a zoom the view has) shows nothing new;
      // running it once more from its entry must then show nothing either.
      bool effect = closer.closed > 0 || helpOpened > helps || fileDialogs > dialogs;
      for (int i = 0; i < 10 && !effect; ++i) {
        effect = seen() != before;
        if (!effect)
          QTest::qWait(10);
      }
      if (!effect) {
        // A step the view had not recorded yet (its history takes a place once the view
        // rests) is there now: the key once more, and only then the entry.
        QTest::qWait(600);
        const Seen settled = seen();
        press(sequence);
        QTest::qWait(20);
        if (closer.closed > 0 || seen() != settled)
          continue;
        const Seen after = seen();
        ran->trigger();
        QTest::qWait(20);
        EXPECT_FALSE(closer.closed > 0 || seen() != after)
            << sequence.toString().toStdString() << " with " << state.toStdString()
            << ": its entry does something, its key did nothing";
      }
    }
  }
  EXPECT_GT(helpOpened, 0) << "F1 opened the help";

  // Ctrl+W closes the document from the folded ribbon too.
  // (Ctrl+N made new documents, Ctrl+B added bookmarks: the changes are dropped first, no
  // question comes.)
  mainWidget->activePDFDocumentView()->pdfDocument()->setModified(false);
  const int tabs = mainWidget->firstDocumentGroupView()->tabCount();
  press(QKeySequence(QStringLiteral("Ctrl+W")));
  (void)QTest::qWaitFor([&] { return mainWidget->firstDocumentGroupView()->tabCount() < tabs; },
                        5000);
  EXPECT_EQ(mainWidget->firstDocumentGroupView()->tabCount(), tabs - 1);
}

// Work that leaves the document as it is (a save) lets the keys that only move the view (Page Up,
// Page Down, the arrows) reach it at once; every other key waits for its end, and so do these while
// other work runs beside it that doesn't let them through, or while keys pressed earlier still wait
// (the order stays).
TEST_F(ProgramWiringTest, WorkThatLeavesTheDocumentLetsThePageKeysThrough) {
  open(QStringLiteral("a.pdf"));
  ASSERT_NE(mainWidget->activePDFDocumentView(), nullptr);
  ZuCommandAction* shortcut = nullptr;
  for (ZuCommandAction* action : shortcutActions()) {
    if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+2")))
      shortcut = action;
  }
  ASSERT_TRUE(shortcut && shortcut->isEnabled());
  struct Keys : QObject {
    QList<int> reached;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
      if (p_event->type() == QEvent::KeyPress && p_watched->isWidgetType())
        reached << static_cast<QKeyEvent*>(p_event)->key();
      return false;
    }
  } keys;
  struct Case {
    const char* what;
    bool letsThrough;
    bool otherWork;
    bool keyWaiting;
    QKeySequence key;
    bool reachesAtOnce;
  };
  const Case cases[] = {
      {"Page Down during a save", true, false, false, QKeySequence(Qt::Key_PageDown), true},
      {"Page Up during a save", true, false, false, QKeySequence(Qt::Key_PageUp), true},
      {"Down during a save", true, false, false, QKeySequence(Qt::Key_Down), true},
      {"Delete during a save", true, false, false, QKeySequence(Qt::Key_Delete), false},
      {"Shift+Page Down during a save", true, false, false,
       QKeySequence(Qt::SHIFT | Qt::Key_PageDown), false},
      {"Page Down during other work", false, false, false, QKeySequence(Qt::Key_PageDown), false},
      {"Page Down during a save beside other work", true, true, false,
       QKeySequence(Qt::Key_PageDown), false},
      {"Page Down after a waiting shortcut", true, false, true, QKeySequence(Qt::Key_PageDown),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto work = std::make_unique<ZuGeneralProgressReporter>(mainWidget, QStringLiteral("Working"),
                                                            10, 60000.0, 0, false, QString());
    work->setLettingViewKeysThrough(c.letsThrough);
    std::unique_ptr<ZuGeneralProgressReporter> other;
    if (c.otherWork) {
      other = std::make_unique<ZuGeneralProgressReporter>(mainWidget, QStringLiteral("Other"), 10,
                                                          60000.0, 0, false, QString());
    }
    if (c.keyWaiting)
      press(shortcut->shortcut());
    window->installEventFilter(&keys);
    for (QWidget* widget : window->findChildren<QWidget*>())
      widget->installEventFilter(&keys);
    keys.reached.clear();
    press(c.key);
    for (int i = 0; i < 10; ++i)
      QCoreApplication::processEvents();
    const int key = c.key[0] & ~int(Qt::KeyboardModifierMask);
    EXPECT_EQ(keys.reached.contains(key), c.reachesAtOnce);
    window->removeEventFilter(&keys);
    for (QWidget* widget : window->findChildren<QWidget*>())
      widget->removeEventFilter(&keys);
    other.reset();
    work.reset();
    for (int i = 0; i < 200 && app->hasPendingShortcuts(); ++i)
      QTest::qWait(10);
    EXPECT_FALSE(app->hasPendingShortcuts());
  }
}

// A shortcut the commands took is not also typed into the line edit that has the focus (the
// ribbon's search box here); a key no command takes reaches it as ever.
// Keys pressed while work runs wait for its end; a key pressed after the end but before
// the waiting ones ran joins them: the user's keys run in the order pressed.
TEST_F(ProgramWiringTest, AKeyPressedAfterWorkEndedRunsAfterTheKeysThatWaitedForIt) {
  open(QStringLiteral("a.pdf"));
  ASSERT_NE(mainWidget->activePDFDocumentView(), nullptr);
  QList<int> ran;
  ZuCommandAction* first = nullptr;
  ZuCommandAction* second = nullptr;
  for (ZuCommandAction* action : shortcutActions()) {
    QObject::connect(action, &QAction::triggered, [&ran, action]() { ran << action->commandId(); });
    if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+2")))
      first = action;
    if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+3")))
      second = action;
  }
  ASSERT_TRUE(first && second && first->isEnabled() && second->isEnabled());

  auto work = std::make_unique<ZuGeneralProgressReporter>(mainWidget, QStringLiteral("Working"), 10,
                                                          60000.0, 0, false, QString());
  ASSERT_TRUE(ZuGeneralProgressReporter::isWorkRunning());
  press(first->shortcut());
  EXPECT_TRUE(ran.isEmpty()) << "waits for the work";
  EXPECT_TRUE(app->hasPendingShortcuts());
  work.reset();
  press(second->shortcut());
  for (int i = 0; i < 200 && app->hasPendingShortcuts(); ++i)
    QTest::qWait(10);
  EXPECT_FALSE(app->hasPendingShortcuts());
  EXPECT_EQ(ran, QList<int>({first->commandId(), second->commandId()}));
}

// Everything the user asks for while work runs waits for its end and then runs in the order
// asked: a shortcut, a key no command takes (a Page Down), a file another start hands over,
// another shortcut. None of it reaches the window while the work runs.
TEST_F(ProgramWiringTest, KeysAndAHandOverDuringWorkRunAfterItInTheirOrder) {
  open(QStringLiteral("a.pdf"));
  ASSERT_NE(mainWidget->activePDFDocumentView(), nullptr);
  const std::string other = dir.File("b.pdf");
  testpdf::WriteFile(other, testpdf::SimpleDocument(2));
  QStringList ran;
  ZuCommandAction* first = nullptr;
  ZuCommandAction* second = nullptr;
  for (ZuCommandAction* action : shortcutActions()) {
    if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+2")))
      first = action;
    if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+3")))
      second = action;
  }
  ASSERT_TRUE(first && second && first->isEnabled() && second->isEnabled());
  auto views = [this]() { return mainWidget->findChildren<ZuPDFDocumentView*>().size(); };
  const int viewsBefore = views();
  QObject::connect(first, &QAction::triggered, [&ran]() { ran << QStringLiteral("Ctrl+2"); });
  QObject::connect(second, &QAction::triggered, [&ran, &views, viewsBefore]() {
    ran << (views() > viewsBefore ? QStringLiteral("Ctrl+3 after the opening")
                                  : QStringLiteral("Ctrl+3 before the opening"));
  });
  struct PageDowns : QObject {
    QStringList* ran;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
      if (p_event->type() == QEvent::KeyPress && p_watched->isWidgetType() &&
          static_cast<QKeyEvent*>(p_event)->key() == Qt::Key_PageDown)
        *ran << QStringLiteral("Page Down");
      return false;
    }
  } pageDowns;
  pageDowns.ran = &ran;

  auto work = std::make_unique<ZuGeneralProgressReporter>(mainWidget, QStringLiteral("Working"), 10,
                                                          60000.0, 0, false, QString());
  press(first->shortcut());
  // On the widgets: what the application keeps back never reaches them.
  window->installEventFilter(&pageDowns);
  for (QWidget* widget : window->findChildren<QWidget*>())
    widget->installEventFilter(&pageDowns);
  press(QKeySequence(Qt::Key_PageDown));
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(other)});
  press(second->shortcut());
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents();
  EXPECT_TRUE(ran.isEmpty()) << ran.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(views(), viewsBefore) << "the file waits for the work";
  work.reset();
  for (int i = 0; i < 500 && (app->hasPendingShortcuts() || ran.size() < 3); ++i)
    QTest::qWait(10);
  EXPECT_FALSE(app->hasPendingShortcuts());
  EXPECT_EQ(ran, QStringList({QStringLiteral("Ctrl+2"), QStringLiteral("Page Down"),
                              QStringLiteral("Ctrl+3 after the opening")}));
  EXPECT_EQ(views(), viewsBefore + 1);
}

TEST_F(ProgramWiringTest, ShortcutKeysDoNotReachTheFocusedLineEdit) {
  open(QStringLiteral("a.pdf"));
  ribbon->activateTab(QStringLiteral("start"));
  QLineEdit* search = nullptr;
  for (QLineEdit* edit : mainWidget->ribbonArea()->findChildren<QLineEdit*>()) {
    if (edit->isVisible() &&
        edit->objectName().contains(QStringLiteral("search"), Qt::CaseInsensitive))
      search = edit;
  }
  if (!search) {
    for (QLineEdit* edit : mainWidget->ribbonArea()->findChildren<QLineEdit*>())
      search = !search && edit->isVisible() && !edit->isReadOnly() ? edit : search;
  }
  ASSERT_NE(search, nullptr);
  // The hand-over that opened the document minimised and restored the window; it is made
  // the active window again before the focus goes into it.
  window->activateWindow();
  QApplication::setActiveWindow(window.get());
  QTest::qWait(50);
  search->setFocus();
  ASSERT_TRUE(search->hasFocus()) << search->objectName().toStdString();
  struct Counter : QObject {
    int presses = 0;
    // Presses of keys other than the modifiers.
    bool eventFilter(QObject*, QEvent* p_event) override {
      if (p_event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(p_event)->key();
        presses += key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt ? 1 : 0;
      }
      return false;
    }
  } counter;
  search->installEventFilter(&counter);
  QTest::keyClick(search, Qt::Key_2, Qt::ControlModifier);  // "Complete page", a command
  EXPECT_EQ(counter.presses, 0);
  QTest::keyClick(search, Qt::Key_X);
  EXPECT_EQ(counter.presses, 1);
  EXPECT_TRUE(search->text().endsWith(QLatin1Char('x')));
  search->removeEventFilter(&counter);
}

// A key pressed in a dialog in front of the main window stays the dialog's.
TEST_F(ProgramWiringTest, DialogKeysStayInTheDialog) {
  open(QStringLiteral("a.pdf"));
  QWidget dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.activateWindow();
  const bool before = mainWidget->commandManager()->findCommandFromRoot(
                          ZuCommandIds::constrainView(ZuCommandIds::ConstrainCompletePage))
                          ? mainWidget->commandManager()
                                ->findCommandFromRoot(ZuCommandIds::constrainView(
                                    ZuCommandIds::ConstrainCompletePage))
                                ->isChecked()
                          : false;
  QTest::keyClick(&dialog, Qt::Key_2, Qt::ControlModifier);
  ASSERT_NE(mainWidget->commandManager()->findCommandFromRoot(
                ZuCommandIds::constrainView(ZuCommandIds::ConstrainCompletePage)),
            nullptr);
  EXPECT_EQ(
      mainWidget->commandManager()
          ->findCommandFromRoot(ZuCommandIds::constrainView(ZuCommandIds::ConstrainCompletePage))
          ->isChecked(),
      before);
}

// The shortcut candidates of a key event: the modifiers and the key; where Shift made the
// character, the character without Shift first and the key the layout writes unshifted last.
TEST_F(ProgramWiringTest, ShortcutCandidates) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 virtualKey;
    QStringList expected;
  };
  const QList<Case> cases{
      {Qt::Key_1, Qt::ControlModifier, 0, {"Ctrl+1"}},
      {Qt::Key_Left, Qt::AltModifier, 0, {"Alt+Left"}},
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 's', {"Ctrl+Shift+S"}},
      {Qt::Key_Exclam,
       Qt::ControlModifier | Qt::ShiftModifier,
       '1',
       {"Ctrl+!", "Ctrl+Shift+!", "Ctrl+Shift+1"}},
      // A US layout under X, which reports the shifted character as the native key too:
      // "+" is Shift and "=", "_" is Shift and "-".
      {Qt::Key_Plus,
       Qt::ControlModifier | Qt::ShiftModifier,
       '+',
       {"Ctrl++", "Ctrl+Shift++", "Ctrl+Shift+="}},
      {Qt::Key_Underscore,
       Qt::ControlModifier | Qt::ShiftModifier,
       '_',
       {"Ctrl+_", "Ctrl+Shift+_", "Ctrl+Shift+-"}},
      {Qt::Key_Exclam,
       Qt::ControlModifier | Qt::ShiftModifier,
       '!',
       {"Ctrl+!", "Ctrl+Shift+!", "Ctrl+Shift+1"}},
      {Qt::Key_Equal, Qt::ControlModifier, '=', {"Ctrl+=", "Ctrl++"}},
      // A key event without a native key (made by a program): the key with its modifiers.
      {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 0, {"Ctrl+Shift++"}},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier, 0, {"Ctrl+Shift+-"}},
      {Qt::Key_Minus, Qt::ControlModifier, '-', {"Ctrl+-"}},
      {Qt::Key_Control, Qt::ControlModifier, 0, {}},
      {Qt::Key_Shift, Qt::ShiftModifier, 0, {}},
  };
  for (const Case& c : cases) {
    QKeyEvent event(QEvent::ShortcutOverride, c.key, c.modifiers, 0, c.virtualKey, 0);
    QStringList got;
    for (const QKeySequence& sequence : ZuApplication::shortcutCandidates(event))
      got << sequence.toString();
    EXPECT_EQ(got, c.expected) << c.expected.join(',').toStdString();
  }
}

// An entry enabled is an entry that works: the commands whose window or service is not in
// the program report disabled, with and without a document; the magnifier is there and opens.
TEST_F(ProgramWiringTest, EnabledCommandsHaveTheirWindowOrService) {
  ModalCloser closer;
  const ZuAppCommandServices& services = ZuAppCommandServices::instance();
  struct Case {
    QList<int> ids;
    bool present;
  };
  const QList<Case> cases{
      {{ZuCommandIds::NewDocumentFromImageFiles, ZuCommandIds::NewDocumentFromScannedPages},
       bool(services.execImagesToPDFDialog)},
      {{ZuCommandIds::importPDFDocument(ZuCommandIds::ImportDocx),
        ZuCommandIds::importPDFDocument(ZuCommandIds::ImportRtf),
        ZuCommandIds::importPDFDocument(ZuCommandIds::ImportTxt)},
       bool(services.importDocument)},
      {{ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportDocx),
        ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportRtf),
        ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportTxt),
        ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportXls),
        ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportPageImages),
        ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportExtractedImages)},
       bool(services.exportDocument)},
      {{ZuCommandIds::OpenSplitMergeTool}, bool(services.execSplitMergeTool)},
      {{ZuCommandIds::OpenFileSizeReduceTool}, bool(services.execFileSizeReduceTool)},
      {{ZuCommandIds::ShowMagnifyWindow}, true},
  };
  for (const bool withDocument : {false, true}) {
    if (withDocument)
      open(QStringLiteral("a.pdf"));
    for (const Case& c : cases) {
      for (int id : c.ids) {
        const bool exportNeedsDocument =
            id >= ZuCommandIds::exportPDFDocument(0) &&
            id < ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportFormatCount) && !withDocument;
        EXPECT_EQ(mainWidget->commandManager()->isCommandEnabled(id),
                  c.present && !exportNeedsDocument)
            << id << (withDocument ? " with" : " without") << " a document";
      }
    }
    ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::ShowMagnifyWindow), 0);
    ASSERT_NE(mainWidget->magnifyWindow(), nullptr);
    EXPECT_TRUE(mainWidget->magnifyWindow()->isVisible());
    EXPECT_TRUE(mainWidget->magnifyWindow()->isWindow());
    mainWidget->commandManager()->executeCommand(ZuCommandIds::HideMagnifyWindow);
    EXPECT_EQ(mainWidget->magnifyWindow(), nullptr);
  }
}

// Every entry of the ribbon that shows enabled, with and without a document, runs its command
// and does something a user sees: it opens its window or dialog (closed again here as a user
// would), changes what the window shows, changes the document or puts something on the
// clipboard. A result of "done" alone is no effect: an entry that returns without one while
// enabled fails.
TEST_F(ProgramWiringTest, EveryEnabledRibbonEntryDoesSomething) {
  ModalCloser closer;
  for (const bool withDocument : {false, true}) {
    // Pages enough that every page command moves the view; a search word for the reset.
    QPointer<ZuPDFDocumentView> reading;
    if (withDocument) {
      // What the entries without a document opened is closed first: a window left open
      // would hold the hand-over of the document back.
      for (int i = 0; i < 100 && QApplication::activeModalWidget(); ++i)
        QTest::qWait(20);
      open(QStringLiteral("a.pdf"), 30);
      reading = mainWidget->activePDFDocumentView();
      ASSERT_TRUE(reading);
    }
    for (ZuSearchTextCustomRibbonToolButton* item :
         mainWidget->ribbonArea()->findChildren<ZuSearchTextCustomRibbonToolButton*>()) {
      if (item->searchLineEdit())
        item->searchLineEdit()->setText(QStringLiteral("word"));
    }
    QMap<int, ZuCommandAction*> entries;
    for (ZuCommandAction* action : mainWidget->ribbonArea()->findChildren<ZuCommandAction*>()) {
      if (action->isEnabled() && !entries.contains(action->commandId()))
        entries.insert(action->commandId(), action);
    }
    ASSERT_GT(entries.size(), withDocument ? 50 : 5);
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
      const int id = it.key();
      // Closing and quitting end the test's window; the shortcut test presses them. An entry
      // that an earlier one disabled (a page command once a new one-page document is active)
      // is not offered any more.
      if (id == ZuCommandIds::Quit ||
          (id >= ZuCommandIds::CloseCurrentDocument && id <= ZuCommandIds::CloseOtherDocuments) ||
          !it.value()->isEnabled())
        continue;
      closer.closed = 0;
      const int dialogs = fileDialogs;
      const int helps = helpOpened;
      const int windows = QApplication::topLevelWidgets().size();
      // The long document is the active one (new documents made meanwhile are not), and its
      // view stands in the middle, so that each page command moves it.
      if (reading)
        mainWidget->activateDocumentView(reading);
      if (ZuPDFDocumentView* view = mainWidget->activePDFDocumentView()) {
        if (ZuPDFDocumentSingleView* single = view->activeSingleView())
          single->goToPage(2, 14, true, false, true);
      }
      const Seen before = seen();
      // As a user clicks the entry, picks another value in the zoom list or types a page.
      if (id == ZuCommandIds::ScaleViewTo) {
        for (ZuViewScaleCustomRibbonItem* item :
             mainWidget->ribbonArea()->findChildren<ZuViewScaleCustomRibbonItem*>()) {
          if (QComboBox* zoom = item->findChild<QComboBox*>())
            zoom->setCurrentIndex((qMax(0, zoom->currentIndex()) + 3) % zoom->count());
        }
      } else if (id == ZuCommandIds::JumpToPage) {
        // The page field: the user types the first page's number.
        it.value()->setCustomData({{QStringLiteral("page_nr"), 0}});
        it.value()->trigger();
      } else {
        it.value()->trigger();
      }
      bool effect = false;
      for (int i = 0; i < 30 && !effect; ++i) {
        QTest::qWait(10);
        effect = closer.closed > 0 || fileDialogs > dialogs || helpOpened > helps ||
                 QApplication::topLevelWidgets().size() > windows || seen() != before;
      }
      // A choice already in place (the hand tool, the single-page layout) shows as the
      // entry standing checked; a value already in place (the view upright) shows once the
      // view is turned another way.
      effect = effect || (it.value()->isCheckable() && it.value()->isChecked());
      ZuPDFDocumentView* active = mainWidget->activePDFDocumentView();
      if (!effect && active && active->activeSingleView() && it.value()->isEnabled()) {
        ZuPDFDocumentSingleView* single = active->activeSingleView();
        single->setViewRotation((single->viewRotation() + 1) % 4);
        const Seen turned = seen();
        it.value()->trigger();
        for (int i = 0; i < 30 && !effect; ++i) {
          QTest::qWait(10);
          effect = closer.closed > 0 || seen() != turned;
        }
      }
      EXPECT_TRUE(effect) << id << " \"" << it.value()->text().toStdString() << "\""
                          << (withDocument ? " with" : " without") << " a document";
    }
  }
}

// The program's ribbon makes the entry buttons of a tab when the tab first shows. Each tab then
// holds the items of a ribbon built all at once, in the same places, drawing order and Tab key
// order, and every button shows its command's state of that moment, also a state that changed
// while the tab was hidden.
TEST_F(ProgramWiringTest, TabsShownFirstHoldTheirEntriesInPlaceWithTheCommandsStates) {
  open(QStringLiteral("a.pdf"));
  ZuCommandManager* root = mainWidget->commandManager();
  ZuCommand* rulers = root->findCommandFromRoot(ZuCommandIds::RulersVisible);
  ASSERT_NE(rulers, nullptr);
  ZuCommand* underline =
      root->findCommandFromRoot(ZuCommandIds::activateTool(ZuPDFToolId::Underline));
  ASSERT_NE(underline, nullptr);
  const bool rulersChecked = rulers->isChecked();
  const bool underlineEnabled = underline->isEnabled();
  rulers->setChecked(!rulersChecked);
  underline->setEnabled(!underlineEnabled);

  ZuCommandManager bare;
  ZuMainRibbonBuilder atOnce(&bare, nullptr);
  // An item as the ribbon holds it: the command of an entry, the class of another widget.
  auto items = [](ZuRibbonCategory* p_category) {
    QStringList list;
    for (ZuRibbonItem* item : p_category->content()->items()) {
      auto* button = dynamic_cast<ZuRibbonToolButton*>(item);
      auto* action = button ? qobject_cast<ZuCommandAction*>(button->defaultAction()) : nullptr;
      list << (action && button->metaObject() == &ZuRibbonToolButton::staticMetaObject
                   ? QString::number(action->commandId())
                   : QString::fromLatin1(item->widget()->metaObject()->className()));
    }
    return list;
  };
  // The Tab key's order through a tab's focusable widgets, and the drawing order of the items
  // (children later in the list are drawn above the earlier ones).
  auto describe = [](QWidget* p_widget) {
    auto* button = qobject_cast<QToolButton*>(p_widget);
    auto* action = button ? qobject_cast<ZuCommandAction*>(button->defaultAction()) : nullptr;
    return QString::fromLatin1(p_widget->metaObject()->className()) +
           (action ? QLatin1Char(' ') + QString::number(action->commandId()) : QString());
  };
  auto tabOrder = [&describe](ZuRibbonCategory* p_category) {
    QStringList list;
    QWidget* content = p_category->content();
    for (QWidget* w = content->nextInFocusChain(); w != content; w = w->nextInFocusChain()) {
      if (content->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
        list << describe(w);
    }
    return list;
  };
  auto drawingOrder = [&describe](ZuRibbonCategory* p_category) {
    QStringList list;
    for (QObject* child : p_category->content()->children()) {
      if (child->isWidgetType())
        list << describe(static_cast<QWidget*>(child));
    }
    return list;
  };
  int checkedButtons = 0;
  int focusable = 0;
  for (ZuRibbonTab* tab : ribbon->tabs()) {
    ribbon->activateTab(tab->objectName());
    ASSERT_EQ(ribbon->currentTab(), tab);
    ZuRibbonTab* reference = atOnce.ribbonMenu()->tab(tab->objectName());
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(tab->categories().size(), reference->categories().size())
        << tab->objectName().toStdString();
    for (int i = 0; i < tab->categories().size(); ++i) {
      ZuRibbonCategory* category = tab->categories()[i];
      EXPECT_EQ(items(category), items(reference->categories()[i]))
          << tab->objectName().toStdString() << "/" << category->objectName().toStdString();
      EXPECT_EQ(drawingOrder(category).join(QLatin1Char(',')).toStdString(),
                drawingOrder(reference->categories()[i]).join(QLatin1Char(',')).toStdString())
          << tab->objectName().toStdString() << "/" << category->objectName().toStdString();
      EXPECT_EQ(tabOrder(category).join(QLatin1Char(',')).toStdString(),
                tabOrder(reference->categories()[i]).join(QLatin1Char(',')).toStdString())
          << tab->objectName().toStdString() << "/" << category->objectName().toStdString();
      focusable += tabOrder(category).size();
    }
    for (ZuRibbonToolButton* button : tab->findChildren<ZuRibbonToolButton*>()) {
      auto* action = qobject_cast<ZuCommandAction*>(button->defaultAction());
      if (!action || button->metaObject() != &ZuRibbonToolButton::staticMetaObject)
        continue;
      const ZuCommand* command = root->findCommandFromRoot(action->commandId());
      const std::string where =
          tab->objectName().toStdString() + " " + std::to_string(action->commandId());
      EXPECT_EQ(action->parent(), button) << where;
      EXPECT_FALSE(button->isHidden()) << where;
      EXPECT_EQ(action->isEnabled(), command && command->isEnabled()) << where;
      EXPECT_EQ(button->isEnabled(), action->isEnabled() && button->parentWidget()->isEnabled())
          << where;
      if (action->isCheckable() && command) {
        EXPECT_EQ(button->isChecked(), command->isChecked()) << where;
        checkedButtons += button->isChecked() ? 1 : 0;
      }
      if (action->commandId() == ZuCommandIds::RulersVisible) {
        EXPECT_EQ(button->isChecked(), !rulersChecked) << where;
      }
      if (action->commandId() == ZuCommandIds::activateTool(ZuPDFToolId::Underline)) {
        EXPECT_EQ(button->isEnabled(), !underlineEnabled) << where;
      }
    }
  }
  EXPECT_GT(checkedButtons, 0);
  EXPECT_GT(focusable, 50);
  rulers->setChecked(rulersChecked);
  underline->setEnabled(underlineEnabled);
}

// Ended from outside: a modified document is copied into the data folder as a new file; its
// own file stays as it was, the document keeps its file and its changes, and the record names
// the copy for the next start.
TEST_F(ProgramWiringTest, UnsavedChangesAreCopiedBesideTheOriginal) {
  app->locateFolders();
  QDir(app->unsavedCopiesFolder()).removeRecursively();
  open(QStringLiteral("a.pdf"));
  ZuPDFDocument* document = mainWidget->activePDFDocumentView()->pdfDocument();
  const QString original = document->filePath();
  QFile file(original);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  EXPECT_TRUE(mainWidget->saveModifiedCopies(app->unsavedCopiesFolder()).isEmpty())
      << "nothing modified, nothing copied";
  document->setModified(true);
  const QStringList copies = mainWidget->saveModifiedCopies(app->unsavedCopiesFolder());
  ASSERT_EQ(copies.size(), 1);
  EXPECT_TRUE(copies[0].startsWith(app->unsavedCopiesFolder() + "/a (unsaved changes "));
  EXPECT_TRUE(QFileInfo(copies[0]).size() > 0);
  QFile again(original);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
  EXPECT_EQ(document->filePath(), original);
  EXPECT_TRUE(document->isModified());
  // A second copy in the same second gets a name of its own.
  const QStringList more = mainWidget->saveModifiedCopies(app->unsavedCopiesFolder());
  ASSERT_EQ(more.size(), 1);
  EXPECT_NE(more[0], copies[0]);
  document->setModified(false);
  QDir(app->unsavedCopiesFolder()).removeRecursively();
}

// A document that opens takes the keyboard at once: Page Down, End and Home turn its pages
// without a click into the page first, as in any reader. A field the user types into keeps
// the keys.
TEST_F(ProgramWiringTest, AnOpenedDocumentTakesTheReadersKeysAtOnce) {
  open(QStringLiteral("keys.pdf"));
  ZuPDFDocumentView* view = mainWidget->activePDFDocumentView();
  ASSERT_NE(view, nullptr);
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  ASSERT_NE(single, nullptr);
  // The window's focus widget: it has the keys whenever the window is the active one.
  ASSERT_EQ(window->focusWidget(), single);
  auto key = [&](Qt::Key p_key) { QTest::keyClick(window->focusWidget(), p_key); };
  EXPECT_EQ(single->actualPageNr(), 0);
  key(Qt::Key_End);
  EXPECT_EQ(single->actualPageNr(), 2);
  key(Qt::Key_Home);
  EXPECT_EQ(single->actualPageNr(), 0);
  const ZuPDFViewState before = single->viewState();
  key(Qt::Key_PageDown);
  (void)QTest::qWaitFor([&] { return single->viewState() != before; }, 5000);
  EXPECT_NE(single->viewState(), before) << "Page Down moved the page";

  // While the user types into a field of the ribbon (the search box), a second document
  // arriving leaves the field with the focus.
  QLineEdit* search = nullptr;
  for (QLineEdit* edit : ribbon->findChildren<QLineEdit*>()) {
    if (edit->isVisible() && edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus && !search)
      search = edit;
  }
  ASSERT_NE(search, nullptr);
  search->setFocus();
  QWidget* typing = window->focusWidget();  // an editable box's own widget takes it
  ASSERT_TRUE(typing == search || typing == search->focusProxy() ||
              (typing && typing->isAncestorOf(search)));
  open(QStringLiteral("second.pdf"));
  EXPECT_EQ(window->focusWidget(), typing);
}

namespace {

// Notes, at the first paint of a page view, whether its pages had been asked for already.
class FirstPagePaint : public QObject {
 public:
  bool eventFilter(QObject* p_watched, QEvent* p_event) override {
    if (seen || p_event->type() != QEvent::Paint)
      return false;
    if (auto* view = qobject_cast<ZuPDFDocumentSingleView*>(p_watched)) {
      seen = true;
      auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(view->renderer());
      askedBefore = renderer && (!renderer->pageRenderer()->jobs().isEmpty() ||
                                 !renderer->pageRenderer()->results().isEmpty());
    }
    return false;
  }
  bool seen = false;
  bool askedBefore = false;
};

TEST_F(ProgramWiringTest, AnOpenedDocumentIsRenderedOnceAtTheZoomItKeepsBeforeTheFirstPaint) {
  // Wide pages that do not fit the view at the zoom a view starts with: the first fit hides
  // the horizontal scroll bar, which makes the view taller and changes the fit again.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1400 900] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1400 900] >>");
  const std::string path = dir.File("wide.pdf");
  testpdf::WriteFile(path, b.Build());
  FirstPagePaint firstPaint;
  qApp->installEventFilter(&firstPaint);
  window->activateWindow();
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(path)});
  ZuPDFDocumentView* view = nullptr;
  for (int i = 0; i < 200 && !(view = mainWidget->activePDFDocumentView()); ++i)
    QTest::qWait(10);
  ASSERT_NE(view, nullptr);
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  ASSERT_NE(single, nullptr);
  for (int i = 0; i < 200 && !firstPaint.seen; ++i)
    QTest::qWait(10);
  qApp->removeEventFilter(&firstPaint);
  EXPECT_TRUE(firstPaint.seen);
  EXPECT_TRUE(firstPaint.askedBefore) << "the pages are asked for only by the first paint";
  auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(single->renderer());
  ASSERT_NE(renderer, nullptr);
  ZuPDFAsyncPageRenderer* pages = renderer->pageRenderer();
  for (int i = 0; i < 500 && pages->hasPendingJobs(); ++i)
    QTest::qWait(10);
  ASSERT_FALSE(pages->hasPendingJobs());
  // The fit took the bars into account: the page fits across, and nothing scrolls sideways.
  auto* scrollView = view->findChild<ZuPDFDocumentScrollView*>();
  ASSERT_NE(scrollView, nullptr);
  EXPECT_FALSE(scrollView->horizontalScrollBar()->isVisible());
  EXPECT_EQ(single->viewSize(), single->size());
  // Each visible page was rendered once, at the zoom the view shows.
  const QList<int> visible = single->visiblePages();
  ASSERT_FALSE(visible.isEmpty());
  EXPECT_EQ(pages->renderCount(), visible.size());
  for (const ZuPDFAsyncPageRenderer::RenderJob& result : pages->results())
    EXPECT_NEAR(result.scale, single->zoom(), 1e-9) << "page " << result.pageNr;
}

}  // namespace
