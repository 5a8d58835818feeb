// A new empty document from the main window as the program wires it: Ctrl+N and the File
// menu's New ▸ Empty Document both ask first, in the pages dialog, and make the document it
// was told to make.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfnewdocumentpagesdialog.h"
#include "tests/common/enginelock.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentview.h"

using testengine::locked;

namespace {

class NewDocumentWiring : public programtest::MainWindowTest {
 protected:
  // Answers the next pages dialog with a title and a page count and presses its Create
  // button; counts the dialogs seen.
  void answerDialog(const QString& p_title, int p_count) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [this, timer, p_title, p_count]() {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<ZuPDFNewDocumentPagesDialog*>(top);
        if (!dialog)
          dialog = top->findChild<ZuPDFNewDocumentPagesDialog*>();
        if (!dialog || !dialog->isVisible())
          continue;
        timer->stop();
        timer->deleteLater();
        ++dialogs;
        dialog->findChild<QLineEdit*>(QStringLiteral("titleLineEdit"))->setText(p_title);
        dialog->findChild<QSpinBox*>(QStringLiteral("countPagesSpinBox"))->setValue(p_count);
        dialog->findChild<QPushButton*>(QStringLiteral("createButton"))->click();
        return;
      }
    });
    timer->start();
  }

  // The File menu's entry of that text, in its New submenu.
  QAction* newMenuEntry(const QString& p_text) {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* menu = qobject_cast<QMenu*>(widget);
      if (!menu)
        continue;
      for (QAction* entry : menu->actions())
        if (entry->text() == p_text)
          return entry;
    }
    return nullptr;
  }

  int dialogs = 0;
};

TEST_F(NewDocumentWiring, CtrlNAndTheMenuEntryAskForTheNewDocument) {
  keepEverythingInside();
  ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1200, 800)));
  QAction* entry = newMenuEntry(QStringLiteral("Empty Document"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->shortcut(), QKeySequence(QKeySequence::New));
  const struct {
    const char* name;
    std::function<void()> start;
    int pages;
  } ways[] = {
      {"Ctrl+N",
       [this]() {
         window->activateWindow();
         QApplication::setActiveWindow(window.get());
         QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
       },
       3},
      {"File, New, Empty Document", [entry]() { entry->trigger(); }, 2},
  };
  int made = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const int before = dialogs;
    answerDialog(QStringLiteral("Asked %1").arg(way.pages), way.pages);
    way.start();
    for (int i = 0; i < 100 && dialogs == before; ++i)
      QTest::qWait(20);
    ASSERT_EQ(dialogs, before + 1) << "the pages dialog was shown";
    QTest::qWait(50);
    ++made;
    QList<ZuPDFDocumentView*> views = mainWidget->findChildren<ZuPDFDocumentView*>();
    ASSERT_EQ(views.size(), made);
    ZuPDFDocumentView* made_view = nullptr;
    for (ZuPDFDocumentView* candidate : views)
      if (candidate->pdfDocument() &&
          candidate->pdfDocument()->title() == QStringLiteral("Asked %1").arg(way.pages))
        made_view = candidate;
    ASSERT_TRUE(made_view);
    EXPECT_EQ(locked([&] { return made_view->pdfDocument()->pageCount(); }), way.pages);
  }
}

}  // namespace
