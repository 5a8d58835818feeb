// Comments in the main window as the program wires it, saved and opened again. A reply made in
// the comments panel: the panel's "Reply" with the user's text, answered in the real input box,
// shows as the note's child row, is saved by the save command as a note that answers the first
// (/IRT), and after the file is opened again the panel shows it under the note once more. A
// note placed with the note tool, typed into at once and saved at once: the text is in the file,
// and after opening it again the panel lists the note with its text.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_annot.h"
#include "fpdfview.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfcommentssidemenu.h"
#include "tests/common/enginelock.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/window/zusidemenu.h"

using testengine::locked;

namespace {

// One page with a note by Alice.
std::string oneNote() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [4 0 R] >>");
  b.Object(4,
           "<< /Type /Annot /Subtype /Text /Rect [20 700 40 720] /T (Alice) /Contents (Please "
           "check) /NM (n1) >>");
  return b.Build();
}

// Types |p_text| into the next input box and presses OK; *p_seen is set when a box came.
void answerInputBox(const QString& p_text, bool* p_seen) {
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, p_text, p_seen]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageInputBox*>(widget);
      if (!box || !box->isVisible())
        continue;
      timer->stop();
      timer->deleteLater();
      *p_seen = true;
      box->textEdit()->setFocus();
      QTest::keyClicks(box->textEdit(), p_text);
      box->okButton()->click();
      return;
    }
    if (++*tries > 300) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// "contents>target's contents" for every note of the file's first page that answers another
// (its /IRT), in the page's order.
QStringList repliesInFile(const std::string& p_file) {
  QStringList out;
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = FPDF_LoadDocument(p_file.c_str(), nullptr);
  if (!document)
    return {QStringLiteral("<not opened>")};
  FPDF_PAGE page = FPDF_LoadPage(document, 0);
  auto text = [](FPDF_ANNOTATION p_annotation, const char* p_key) {
    unsigned short buffer[512] = {};
    FPDFAnnot_GetStringValue(p_annotation, p_key, reinterpret_cast<FPDF_WCHAR*>(buffer),
                             sizeof(buffer));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer));
  };
  for (int i = 0; page && i < FPDFPage_GetAnnotCount(page); ++i) {
    FPDF_ANNOTATION annotation = FPDFPage_GetAnnot(page, i);
    if (FPDF_ANNOTATION target = FPDFAnnot_GetLinkedAnnot(annotation, "IRT")) {
      out << text(annotation, "Contents") + ">" + text(target, "Contents");
      FPDFPage_CloseAnnot(target);
    }
    FPDFPage_CloseAnnot(annotation);
  }
  if (page)
    FPDF_ClosePage(page);
  FPDF_CloseDocument(document);
  return out;
}

class CommentReplyWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    m_user = qgetenv("USER");
    qputenv("USER", "reviewer");
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1200, 860)));
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    qputenv("USER", m_user);
  }

  ZuPDFCommentsSideMenu* commentsPanel() {
    view->leftSideMenu()->setTabOpen(QStringLiteral("comments"), true);
    QTest::qWait(50);
    auto* panel =
        qobject_cast<ZuPDFCommentsSideMenu*>(view->sidePanel(false, QStringLiteral("comments")));
    for (int i = 0; panel && i < 50 && panel->treeWidget()->topLevelItemCount() == 0; ++i)
      QTest::qWait(20);
    return panel;
  }

  // The row whose comment has the contents, anywhere in the tree.
  static QTreeWidgetItem* rowOf(ZuPDFCommentsSideMenu* p_panel, const QString& p_contents) {
    for (QTreeWidgetItemIterator it(p_panel->treeWidget()); *it; ++it)
      if ((*it)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString() == p_contents)
        return *it;
    return nullptr;
  }

  // Closes the document's tab and opens the file again as a second start hands it over.
  void reopen() {
    mainWidget->commandManager()->executeCommand(ZuCommandIds::CloseCurrentDocument);
    (void)QTest::qWaitFor(
        [&] { return !mainWidget->findPDFDocumentView(QString::fromStdString(path)); }, 5000);
    ASSERT_EQ(mainWidget->findPDFDocumentView(QString::fromStdString(path)), nullptr);
    ASSERT_NO_FATAL_FAILURE(handOverPath());
    QTest::qWait(200);
    document = view->pdfDocument();
  }

  QByteArray m_user;
};

}  // namespace

TEST_F(CommentReplyWiring, AReplyIsShownSavedAndShownAgainAfterReopening) {
  ASSERT_NO_FATAL_FAILURE(openDocument("notes.pdf", oneNote(), 200));
  ZuPDFCommentsSideMenu* panel = commentsPanel();
  ASSERT_TRUE(panel);
  QTreeWidgetItem* note = rowOf(panel, QStringLiteral("Please check"));
  ASSERT_TRUE(note);
  panel->treeWidget()->setCurrentItem(note);
  QAction* reply = panel->action(QStringLiteral("reply"));
  ASSERT_TRUE(reply && reply->isEnabled());

  // What the row's context menu entry "Reply" runs.
  bool asked = false;
  answerInputBox(QStringLiteral("Done, see page 2"), &asked);
  reply->trigger();
  (void)QTest::qWaitFor([&] { return asked; }, 5000);
  ASSERT_TRUE(asked);
  note = rowOf(panel, QStringLiteral("Please check"));
  ASSERT_TRUE(note);
  QTreeWidgetItem* answer = rowOf(panel, QStringLiteral("Done, see page 2"));
  ASSERT_TRUE(answer) << "the reply has a row";
  EXPECT_EQ(answer->parent(), note) << "under the note";
  EXPECT_TRUE(document->isModified());

  // Saved by the save command, in place.
  ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
  (void)QTest::qWaitFor([&] { return !document->isModified(); }, 5000);
  EXPECT_FALSE(document->isModified());
  EXPECT_EQ(repliesInFile(path), QStringList({"Done, see page 2>Please check"}));

  // Opened again: the panel shows the reply under the note.
  ASSERT_NO_FATAL_FAILURE(reopen());
  panel = commentsPanel();
  ASSERT_TRUE(panel);
  note = rowOf(panel, QStringLiteral("Please check"));
  answer = rowOf(panel, QStringLiteral("Done, see page 2"));
  ASSERT_TRUE(note && answer);
  EXPECT_EQ(answer->parent(), note);
}

TEST_F(CommentReplyWiring, ANoteTypedAtOnceIsListedWithItsTextAfterReopening) {
  ASSERT_NO_FATAL_FAILURE(openDocument("notes.pdf", oneNote(), 200));
  ZuActivateToolCommand::Arguments on(true);
  mainWidget->commandManager()->executeCommand(ZuCommandIds::activateTool(ZuPDFToolId::TextNote),
                                               &on);
  QTest::qWait(20);
  ZuPDFDocumentSingleView* page = view->activeSingleView();
  ASSERT_TRUE(page);
  window->activateWindow();
  page->setFocus(Qt::MouseFocusReason);
  const QPoint at = page->rect().center();
  QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, at);
  QTest::qWait(100);
  ASSERT_TRUE(QApplication::focusWidget());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed at once"));
  // Saved at once, before the pop-up writes its text by itself.
  QTest::qWait(20);
  ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
  QTest::qWait(50);
  {
    const std::string saved = testpdf::ReadExpanded(path);
    EXPECT_NE(saved.find("Typed at once"), std::string::npos) << "the text is in the file";
  }

  ASSERT_NO_FATAL_FAILURE(reopen());
  ZuPDFCommentsSideMenu* panel = commentsPanel();
  ASSERT_TRUE(panel);
  QStringList listed;
  for (QTreeWidgetItemIterator it(panel->treeWidget()); *it; ++it)
    listed << (*it)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString();
  EXPECT_TRUE(listed.contains(QStringLiteral("Typed at once"))) << listed.join('|').toStdString();
}
