// The open and save commands of the main window as the program wires it, with Qt's own file
// dialogs (no stand-in): in a folder of PDFs the dialog lists them, a click chooses one, and
// the command opens or saves it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentview.h"

namespace {

// What a file dialog showed and how the test answered it.
struct DialogRun {
  QStringList listed;
  QString nameFilter;
  bool seen = false;
};

// Waits for the file dialog, notes the names its list shows once the folder is read, clicks
// |p_click| in the list and presses the dialog's accept button (Open or Save); a replace
// question that follows is answered Yes.
void answerFileDialog(const QString& p_click, DialogRun* p_run) {
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, p_click, p_run]() {
    if (++*tries > 1000) {
      timer->deleteLater();
      timer->stop();
      ADD_FAILURE() << "no file dialog, or its list stayed empty";
      if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
      return;
    }
    auto* replace = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (replace && p_run->seen) {
      replace->button(QMessageBox::Yes)->click();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || p_run->seen)
      return;
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->model())
      return;
    QStringList names;
    const QModelIndex root = list->rootIndex();
    QModelIndex item;
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
      const QModelIndex index = list->model()->index(row, 0, root);
      names << index.data().toString();
      if (names.last() == p_click)
        item = index;
    }
    if (!item.isValid())
      return;
    names.sort();
    p_run->listed = names;
    p_run->nameFilter = dialog->selectedNameFilter();
    p_run->seen = true;
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(item).center());
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!accept && buttons)
      accept = buttons->button(QDialogButtonBox::Save);
    if (!accept) {
      ADD_FAILURE() << "the dialog has no Open or Save button";
      dialog->reject();
      return;
    }
    // After this call: a replace question that follows runs its own loop, in which this
    // timer answers it.
    QTimer::singleShot(0, accept, [accept] { QTest::mouseClick(accept, Qt::LeftButton); });
  });
  QObject::connect(timer, &QTimer::timeout, [timer, p_run]() {
    if (p_run->seen && !QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

class FileDialogs : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    // Qt's own dialogs, not stand-ins.
    ZuAppCommandServices::instance().getOpenFileNames = nullptr;
    ZuAppCommandServices::instance().getSaveFileName = nullptr;
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 760)));
    folder = QString::fromStdString(dir.File("papers"));
    QDir().mkpath(folder);
    for (const char* name : {"minutes.pdf", "report.pdf", "thesis.pdf"})
      testpdf::WriteFile((folder + "/" + name).toStdString(), testpdf::SimpleDocument(1));
    // Not a PDF: the filter leaves it out.
    testpdf::WriteFile((folder + "/notes.txt").toStdString(), "notes");
    previous = QDir::currentPath();
    QDir::setCurrent(folder);
  }
  void TearDown() override {
    QDir::setCurrent(previous);
    MainWindowTest::TearDown();
  }

  QString folder;
  QString previous;
};

}  // namespace

// File ▸ Open's command asks with Qt's dialog in the current folder: the three PDFs are listed,
// the text file is not; a click on one and "Open" opens it in a tab.
TEST_F(FileDialogs, OpenDialogListsThePdfsAndOpensTheOneClicked) {
  DialogRun run;
  answerFileDialog(QStringLiteral("report.pdf"), &run);
  mainWidget->commandManager()->executeCommand(ZuCommandIds::OpenPDFDocumentsAsk);
  QTest::qWait(200);
  ASSERT_TRUE(run.seen);
  EXPECT_EQ(run.listed, QStringList({"minutes.pdf", "report.pdf", "thesis.pdf"}));
  EXPECT_EQ(run.nameFilter, QStringLiteral("PDF Files (*.pdf)"));
  ZuPDFDocumentView* opened = nullptr;
  for (int i = 0; i < 100 && !opened; ++i) {
    QTest::qWait(20);
    opened = mainWidget->findPDFDocumentView(folder + "/report.pdf");
  }
  EXPECT_TRUE(opened);
}

// Save as with Qt's dialog in the document's folder: the PDFs are listed, a click on another
// one takes its name, and after the replace question the document is saved under it.
TEST_F(FileDialogs, SaveDialogListsThePdfsAndSavesUnderTheOneClicked) {
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), folder + "/minutes.pdf"});
  ZuPDFDocumentView* opened = nullptr;
  for (int i = 0; i < 200 && !opened; ++i) {
    QTest::qWait(20);
    opened = mainWidget->findPDFDocumentView(folder + "/minutes.pdf");
  }
  ASSERT_TRUE(opened);
  QTest::qWait(100);
  const QByteArray before =
      QByteArray::fromStdString(testpdf::ReadFile((folder + "/thesis.pdf").toStdString()));

  DialogRun run;
  answerFileDialog(QStringLiteral("thesis.pdf"), &run);
  mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(2));
  QTest::qWait(200);
  ASSERT_TRUE(run.seen);
  EXPECT_EQ(run.listed, QStringList({"minutes.pdf", "report.pdf", "thesis.pdf"}));
  EXPECT_EQ(run.nameFilter, QStringLiteral("PDF Files (*.pdf)"));
  for (int i = 0; i < 100 && !opened->pdfDocument()->isSameFile(folder + "/thesis.pdf"); ++i)
    QTest::qWait(20);
  EXPECT_TRUE(opened->pdfDocument()->isSameFile(folder + "/thesis.pdf"));
  const QByteArray after =
      QByteArray::fromStdString(testpdf::ReadFile((folder + "/thesis.pdf").toStdString()));
  EXPECT_NE(after, before) << "written anew";
  ZuPDFDocument reread(folder + "/thesis.pdf", QString());
  EXPECT_EQ(reread.status(), ZuPDFDocument::Loaded);
}
