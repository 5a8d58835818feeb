// The reader's keys during a long copy of the selected text, wired as the program wires it:
// the copy only reads the pages, so a Page Down pressed while its window shows moves the view
// between the copy's steps, while a command's shortcut pressed meanwhile still waits for the
// copy's end.
// The copy itself is not disturbed: the clipboard gets the whole text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "services/zugeneralprogressreporter.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace {

constexpr int kPages = 1500;

std::string longText() {
  std::vector<std::string> contents;
  for (int p = 0; p < kPages; ++p) {
    std::string page;
    for (int line = 0; line < 50; ++line)
      page += texttest::Line(40, 760 - 14 * line,
                             "Page " + std::to_string(p + 1) + " line " + std::to_string(line + 1) +
                                 " of a long manual with words enough for one line",
                             10);
    contents.push_back(page);
  }
  return texttest::TextDocument(contents);
}

class CopyKeysWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1200, 900)));
  }
};

}  // namespace

TEST_F(CopyKeysWiring, PageDownMovesTheViewDuringTheCopyAShortcutWaitsForItsEnd) {
  ASSERT_NO_FATAL_FAILURE(openDocument("long.pdf", longText(), 300));
  ZuCommandAction* shortcut = nullptr;
  for (ZuCommandAction* action : mainWidget->commandManager()->actions())
    if (action->isApplicationShortcut() &&
        action->shortcut() == QKeySequence(QStringLiteral("Ctrl+2")) && action->isEnabled())
      shortcut = action;
  ASSERT_TRUE(shortcut);
  bool shortcutRanDuringCopy = false;
  bool shortcutRan = false;
  QObject::connect(shortcut, &QAction::triggered, [&]() {
    shortcutRan = true;
    shortcutRanDuringCopy = shortcutRanDuringCopy || ZuGeneralProgressReporter::isWorkRunning();
  });

  view->setActiveTool(7);  // the text select tool, as a reader selects
  QTest::qWait(100);
  view->commandManager()->executeCommand(ZuCommandIds::SelectAllText);
  QTest::qWait(200);
  window->activateWindow();
  single->setFocus(Qt::OtherFocusReason);
  QTest::qWait(50);
  ASSERT_EQ(QApplication::focusWidget(), single) << "cannot judge: the page view has no keys";

  // The keys come from a timer, which runs while the copy lets the window's events through,
  // once the copy's window shows: to the widget that has the keyboard then, as a reader's keys.
  bool pressedDuringCopy = false;
  bool movedDuringCopy = false;
  QPointF before;
  QTimer keys;
  QObject::connect(&keys, &QTimer::timeout, [&]() {
    if (!ZuGeneralProgressReporter::isWorkRunning())
      return;
    if (!pressedDuringCopy) {
      QWidget* shown = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && ZuGeneralProgress::isProgressWindow(widget))
          shown = widget;
      if (!shown)
        return;
      pressedDuringCopy = true;
      before = single->scrollPosition();
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
      QTest::keyClick(target, Qt::Key_PageDown);
      QTest::keyClick(target, Qt::Key_2, Qt::ControlModifier);
      return;
    }
    movedDuringCopy = movedDuringCopy || single->scrollPosition() != before;
  });
  keys.start(5);
  view->commandManager()->executeCommand(ZuCommandIds::CopySelectedTextToClipboard);
  keys.stop();
  ASSERT_TRUE(pressedDuringCopy) << "cannot judge: the copy's window did not show";
  EXPECT_TRUE(movedDuringCopy) << "the Page Down waited for the copy's end";
  EXPECT_FALSE(shortcutRanDuringCopy) << "a command ran inside the copy";
  for (int i = 0; i < 100 && !shortcutRan; ++i)
    QTest::qWait(10);
  EXPECT_TRUE(shortcutRan) << "the shortcut pressed during the copy is lost";
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("Page 1 line 1 "))) << copied.left(40).toStdString();
  EXPECT_TRUE(copied.contains(QStringLiteral("Page %1 line 50 ").arg(kPages)));
}
