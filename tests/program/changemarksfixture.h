// The fixture of the tests of the document's changed mark in the main window as the program
// wires it: the program started with a stamp of the user's own (and, when named, a drawn sign)
// in its templates for the test's span, each row's document opened fresh, the user's steps on
// the page view, and what a row looks for in a written file.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "interaction/zupdfinteractionmanager.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfcommentssidemenu.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zutemplateparts.h"
#include "tests/appcommands/boxscript.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/window/zusidemenu.h"

namespace programtest {

// What a row's file must show: true when the file written at |p_path| holds the change.
using Holds = std::function<bool(const std::string& p_path)>;

// The file as qpdf writes it out with every stream uncompressed and no object streams: what
// a row looks for in the saved file.
inline std::string expanded(const std::string& p_path) {
  return testpdf::RunCapture(
      {"qpdf", "--qdf", "--object-streams=disable", "--decode-level=all", p_path, "-"}, nullptr,
      false);
}

// What qpdf's JSON of the file shows under |p_key| (of its objects, text strings as "u:…",
// by default).
inline std::string qpdfJson(const std::string& p_path, const char* p_key = "qpdf") {
  return testpdf::RunCapture({"qpdf", "--json", std::string("--json-key=") + p_key, p_path},
                             nullptr, false);
}

// The text of page |p_page| (counted from 1) as pdftotext reads it.
inline std::string pdftotext(const std::string& p_path, const char* p_page = "1") {
  return testpdf::RunCapture({"pdftotext", "-f", p_page, "-l", p_page, p_path, "-"}, nullptr,
                             false);
}

inline int occurrences(const std::string& p_text, const std::string& p_part) {
  int n = 0;
  for (size_t at = p_text.find(p_part); at != std::string::npos; at = p_text.find(p_part, at + 1))
    ++n;
  return n;
}

// |p_part| is in the expanded file at least |p_times| times.
inline Holds expandedHas(const std::string& p_part, int p_times = 1) {
  return [p_part, p_times](const std::string& p_path) {
    return occurrences(expanded(p_path), p_part) >= p_times;
  };
}

// The first page's text as pdftotext reads it holds |p_part|.
inline Holds textHas(const std::string& p_part) {
  return [p_part](const std::string& p_path) {
    return pdftotext(p_path).find(p_part) != std::string::npos;
  };
}

inline Holds pageCountIs(int p_pages) {
  return [p_pages](const std::string& p_path) {
    return testpdf::RunCapture({"qpdf", "--show-npages", p_path}, nullptr, false) ==
           std::to_string(p_pages) + "\n";
  };
}

class ChangeMarksTest : public MainWindowTest {
 protected:
  // |p_stamp| names the user's stamp the test's span has; |p_sign|, when not empty, a drawn
  // sign it has as well.
  explicit ChangeMarksTest(const QString& p_stamp, const QString& p_sign = QString())
      : kStamp(p_stamp), kSign(p_sign) {}

  // The document each row opens.
  virtual std::string rowDocument() const = 0;

  void SetUp() override {
    keepEverythingInside();
    startFontLibrary();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1100, 900)));
    if (!kSign.isEmpty()) {
      // A drawn sign in the program's own sign templates, for the test's span.
      ZuPDFSignTemplateManager* signs = ZuTemplateParts::signTemplateManager();
      ASSERT_TRUE(signs);
      signs->deleteTemplate(kSign);
      auto* drawn = new ZuPDFVectorSignTemplate();
      drawn->setName(kSign);
      drawn->setSize(QSizeF(210, 100));
      drawn->setStrokeWidth(3);
      drawn->setColor(QColor(0, 0, 160));
      drawn->setStrokes({{{10, 80}, {60, 20}, {110, 80}}, {{20, 50}, {190, 50}}});
      ASSERT_TRUE(signs->addTemplate(drawn));
    }
    // A stamp of the user's own.
    ZuPDFStampTemplateManager* stamps = ZuTemplateParts::stampTemplateManager();
    ASSERT_TRUE(stamps);
    ZuPDFStampTemplate stamp(kStamp, 1);
    ZuPDFStampTextItem text;
    text.text = QStringLiteral("Approved");
    text.position = QPointF(10, 15);
    text.fontSize = 14;
    text.color = QColor(200, 0, 0);
    stamp.setTexts({text});
    stamps->deleteUserTemplate(kStamp);
    ASSERT_TRUE(stamps->addUserTemplate(stamp));
  }

  void TearDown() override {
    if (!kSign.isEmpty())
      if (ZuPDFSignTemplateManager* signs = ZuTemplateParts::signTemplateManager())
        signs->deleteTemplate(kSign);
    if (ZuPDFStampTemplateManager* stamps = ZuTemplateParts::stampTemplateManager())
      stamps->deleteUserTemplate(kStamp);
    MainWindowTest::TearDown();
  }

  // Each row in a document of its own, the one before closed unsaved.
  void openFresh(const std::string& p_name) {
    if (view) {
      apptest::BoxAnswerer unsaved(ZuMessageBox::No);
      mainWidget->commandManager()->executeCommand(ZuCommandIds::CloseCurrentDocument);
      QTest::qWait(100);
      view = nullptr;
    }
    path = dir.File(p_name);
    testpdf::WriteFile(path, rowDocument());
    ASSERT_NO_FATAL_FAILURE(handOverPath());
    document = view->pdfDocument();
    ASSERT_TRUE(document);
    for (int i = 0; i < 100 && !document->page(0, false); ++i)
      QTest::qWait(20);
    QTest::qWait(100);
    ASSERT_FALSE(document->isModified());
  }

  // One turn of the event loop and what it posted, as between two of the user's steps.
  static void settle() { QTest::qWait(60); }

  // The window's title or the main widget's shows the changed mark "*".
  bool titleMarked() const {
    return window->windowTitle().contains('*') || mainWidget->windowTitle().contains('*');
  }

  QPoint at(const QPointF& p_pdf, int p_page = 0) const {
    int page = p_page;
    return single->mapPoint(p_pdf, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
        .toPoint();
  }

  // The tool chosen as the ribbon chooses it, its cursor settled before the first step.
  void useTool(int p_tool) {
    view->setActiveTool(p_tool);
    settle();
  }

  void click(const QPointF& p_pdf) {
    QTest::mouseMove(single, at(p_pdf));
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at(p_pdf));
    settle();
  }

  // A drag on page |p_page| in |dragSteps| moves, |dragStepWaitMs| given to the view after each.
  void drag(const QPointF& p_from, const QPointF& p_to, int p_page = 0) {
    const QPoint from = at(p_from, p_page), to = at(p_to, p_page);
    QTest::mouseMove(single, from);
    QTest::mousePress(single, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= dragSteps; ++step) {
      const QPoint through = from + (to - from) * step / dragSteps;
      QMouseEvent move(QEvent::MouseMove, through, single->mapToGlobal(through), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(single, &move);
      if (dragStepWaitMs > 0)
        QTest::qWait(dragStepWaitMs);
    }
    QTest::mouseRelease(single, Qt::LeftButton, Qt::NoModifier, to);
    settle();
  }

  void leaveSelection() {
    settle();
    view->interactionManager()->clearSelection();
    settle();
  }

  // The command |p_command| run |p_times| times through the program's commands, as the ribbon
  // and the keys run it (Undo and Redo: Ctrl+Z and Ctrl+Y); it must be enabled each time.
  void run(int p_command, int p_times) {
    for (int i = 0; i < p_times; ++i) {
      ASSERT_TRUE(view->commandManager()->isCommandEnabled(p_command));
      view->commandManager()->executeCommand(p_command);
      settle();
    }
  }

  void undo() { run(ZuCommandIds::Undo, 1); }

  // The template |p_name| chosen from the menu of the ribbon's template button |Button|.
  template <class Button>
  void chooseFromMenu(const QString& p_name) {
    auto* button = window->findChild<Button*>();
    ASSERT_TRUE(button);
    QMenu* menu = button->menu();
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QToolButton* entry = nullptr;
    for (QToolButton* candidate : menu->findChildren<QToolButton*>())
      if (candidate->property("template-name").toString() == p_name && candidate->text() == p_name)
        entry = candidate;
    ASSERT_TRUE(entry) << "the menu lists " << p_name.toStdString();
    entry->click();
    settle();
  }

  // The comments panel with the note "Look here" chosen.
  void chooseNote(ZuPDFCommentsSideMenu*& p_panel) {
    view->leftSideMenu()->setTabOpen(QStringLiteral("comments"), true);
    settle();
    p_panel =
        qobject_cast<ZuPDFCommentsSideMenu*>(view->sidePanel(false, QStringLiteral("comments")));
    ASSERT_TRUE(p_panel);
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < 50 && !row; ++i) {
      for (QTreeWidgetItemIterator it(p_panel->treeWidget()); *it && !row; ++it)
        if ((*it)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString() ==
            QLatin1String("Look here"))
          row = *it;
      if (!row)
        QTest::qWait(20);
    }
    ASSERT_TRUE(row);
    p_panel->treeWidget()->setCurrentItem(row);
    settle();
  }

  // The note "Look here" given the second review state the comments panel offers.
  void reviewNote() {
    ZuPDFCommentsSideMenu* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(chooseNote(panel));
    ASSERT_GT(panel->reviewStateActions().size(), 1);
    panel->onActionReviewStateSubActionTriggered(panel->reviewStateActions().at(1));
    settle();
  }

  // The note "Look here" answered with the comments panel's Respond, |p_reply| typed into the
  // question it asks.
  void replyToNote(const QString& p_reply) {
    ZuPDFCommentsSideMenu* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(chooseNote(panel));
    QTimer::singleShot(50, [p_reply] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ZuMessageInputBox*>(widget)) {
          if (!box->isVisible())
            continue;
          box->textEdit()->setPlainText(p_reply);
          box->okButton()->click();
          return;
        }
    });
    panel->onActionRespondTriggered();
    settle();
  }

  // The main window's command |p_command| (a quit, a close) run with each question it asks
  // answered with Cancel; the questions it asked.
  int cancelledQuestions(int p_command) {
    apptest::BoxAnswerer answerer(ZuMessageBox::Cancel);
    mainWidget->commandManager()->executeCommand(p_command);
    settle();
    return answerer.questions();
  }

  // Waits for the save under way to clear the document's mark.
  void waitForSave() {
    for (int i = 0; i < 100 && document->isModified(); ++i)
      QTest::qWait(20);
  }

  const QString kStamp;
  const QString kSign;
  int dragSteps = 4;
  int dragStepWaitMs = 0;
};

}  // namespace programtest
