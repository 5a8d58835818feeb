// The Print dialog of the program as it is wired at start-up, opened through the print command
// on a document with a form and closed again: what the main window shows afterwards; and a print
// through the command into a file, read back.
// The dialog comes from the printing module the command loads (zuprintmodule.h): its widgets
// are found by their class names, the module's types are not this program's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "print/zuprintservices.h"
#include "tests/print/print_test_util.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

// Three pages, a text field at the top of the first.
std::string pagesWithAField() {
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 10 Tf 0 g) "
           "/DR << /Font << /Helv 4 0 R >> >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 6 0 R 7 0 R] /Count 3 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R] >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (F) /Rect [40 600 400 700] /F 4 /P 3 0 R "
           "/DA (/Helv 10 Tf 0 g) >>");
  b.Object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  b.Object(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  return b.Build();
}

// The print dialog's content in the top-level window |p_top|, null when it shows none.
QWidget* printDialogIn(QWidget* p_top) {
  for (QWidget* child : p_top->findChildren<QWidget*>())
    if (child->inherits("ZuPDFPrintSettingsWidget") && child->window() == p_top)
      return child;
  return nullptr;
}

// A printer that writes the PDF file |p_path|.
QSharedPointer<QPrinter> filePrinter(const QString& p_path) {
  auto printer = QSharedPointer<QPrinter>::create(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(p_path);
  printer->setPageSize(QPageSize(QPageSize::A4));
  return printer;
}

// Whether the shared object |p_name| is mapped into this process.
bool mapped(const char* p_name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(p_name);
}

class PrintWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
  }
  void TearDown() override {
    ZuPrintServices::setLastPrinter({});
    MainWindowTest::TearDown();
  }
};

}  // namespace

// The dialog draws its preview with the view's form environment, which shows no highlight on
// paper; cancelled with Escape once the preview is drawn, the fields in the view are
// highlighted as before and every thumbnail in sight is drawn again at once, with no tab switch.
TEST_F(PrintWiring, FieldsAndThumbnailsAreDrawnAgainRightAfterTheDialogIsCancelled) {
  ASSERT_NO_FATAL_FAILURE(openDocument("form.pdf", pagesWithAField(), 300));
  // A printer that writes a file: the dialog starts with it and draws its preview.
  QTemporaryDir out;
  ZuPrintServices::setLastPrinter(filePrinter(out.filePath(QStringLiteral("out.pdf"))));

  ZuPDFFormEnvironment* form = document->formField();
  ASSERT_TRUE(form);
  const unsigned char highlight = form->formFieldHighlightAlpha();
  ASSERT_GT(highlight, 0) << "fields are highlighted in the view";
  int page = 0;
  const QPoint inField =
      single->mapPoint(QPointF(220, 650), S::PdfPage, S::Widget, &page).toPoint();
  ASSERT_TRUE(single->rect().contains(inField));
  const QColor fieldColour = single->grab().toImage().pixelColor(inField);
  ASSERT_NE(fieldColour, QColor(Qt::white)) << "the field's highlight shows";

  auto* panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
  ASSERT_TRUE(panel && panel->isVisible()) << "the pages panel open";

  bool previewDrawn = false, escaped = false, stillOpen = false;
  int waits = 0;
  QTimer escape;
  escape.setInterval(50);
  QObject::connect(&escape, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      QWidget* dialog = printDialogIn(top);
      if (!dialog || !top->isVisible())
        continue;
      auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
      if (escaped) {
        // Still there after Escape: closed by its Cancel button so that the test ends.
        stillOpen = true;
        escape.stop();
        QTest::mouseClick(cancel, Qt::LeftButton);
        return;
      }
      auto* preview = dialog->findChild<QLabel*>(QStringLiteral("previewContainerLabel"));
      previewDrawn =
          preview && preview->isVisible() && !preview->pixmap(Qt::ReturnByValue).isNull();
      if (!previewDrawn) {
        // Never left open: Cancel after five seconds without a preview.
        if (++waits > 100) {
          escape.stop();
          QTest::mouseClick(cancel, Qt::LeftButton);
        }
        return;
      }
      top->activateWindow();
      QApplication::setActiveWindow(top);
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && focus->window() == top ? focus : top, Qt::Key_Escape);
      escaped = true;
      return;
    }
  });
  escape.start();
  mainWidget->commandManager()->executeCommand(ZuCommandIds::PrintActiveDocument);
  escape.stop();
  ASSERT_TRUE(previewDrawn);
  ASSERT_TRUE(escaped);
  EXPECT_FALSE(stillOpen) << "Escape closed the dialog";
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (QWidget* dialog = printDialogIn(top)) {
      EXPECT_FALSE(dialog->isVisible()) << "the dialog closed";
    }
  }

  EXPECT_EQ(form->formFieldHighlightAlpha(), highlight) << "the view's highlight is kept";
  const auto drawnAgain = [&] {
    if (single->grab().toImage().pixelColor(inField) != fieldColour)
      return false;
    ZuPDFPagesScene* scene = panel->pagesView()->pagesScene();
    if (!scene)
      return false;
    const QRectF visible =
        panel->pagesView()->mapToScene(panel->pagesView()->viewport()->rect()).boundingRect();
    for (ZuPDFPageGraphicItem* item : scene->pageItems())
      if (item->thumbnail()->sceneBoundingRect().intersects(visible) &&
          !item->thumbnail()->hasImage())
        return false;
    return true;
  };
  for (int i = 0; i < 100 && !drawnAgain(); ++i)
    QTest::qWait(10);
  EXPECT_TRUE(drawnAgain()) << "the field highlighted and the thumbnails drawn within a second";
}

// The print command with the dialog's Print button: the dialog comes from the printing module,
// and the file the printer wrote holds every page of the document, each page's own grey in its
// middle. (That the module is not loaded before the first print is the start's test, on the
// program itself: tests/shell/runpath_test.cpp.)
TEST_F(PrintWiring, APrintThroughTheCommandWritesEveryPageIntoTheFile) {
  ASSERT_NO_FATAL_FAILURE(openDocument(
      "greys.pdf", printtest::PagesOfSizes({QSizeF(595, 842), QSizeF(595, 842), QSizeF(842, 595)}),
      300));
  QTemporaryDir out;
  const QString path = out.filePath(QStringLiteral("printed.pdf"));
  ZuPrintServices::setLastPrinter(filePrinter(path));

  bool pressed = false;
  int waits = 0;
  QTimer press;
  press.setInterval(50);
  QObject::connect(&press, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      QWidget* dialog = printDialogIn(top);
      if (!dialog || !top->isVisible() || pressed)
        continue;
      auto* preview = dialog->findChild<QLabel*>(QStringLiteral("previewContainerLabel"));
      if ((!preview || preview->pixmap(Qt::ReturnByValue).isNull()) && ++waits < 100)
        return;
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("printButton")),
                        Qt::LeftButton);
      pressed = true;
      return;
    }
  });
  QStringList messages;
  press.start();
  messages = printtest::CollectMessages(
      [&] { mainWidget->commandManager()->executeCommand(ZuCommandIds::PrintActiveDocument); });
  press.stop();
  ASSERT_TRUE(pressed) << "the print dialog showed";
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_TRUE(mapped("libzu_printing.so")) << "the dialog came from the printing module";

  const QVector<printtest::PrintedPage> pages = printtest::ReadPrinted(path);
  ASSERT_EQ(pages.size(), 3) << "every page printed";
  for (int i = 0; i < pages.size(); ++i) {
    ASSERT_FALSE(pages[i].images.isEmpty()) << "page " << i + 1 << " has its image";
    EXPECT_NEAR(pages[i].centreGrey, 10 + 20 * i, 3) << "page " << i + 1 << "'s own grey";
  }
}

namespace {

// Links |p_from| at |p_to| (a copy where the two lie on different file systems).
bool placeFile(const QString& p_from, const QString& p_to) {
  return ::link(QFile::encodeName(p_from).constData(), QFile::encodeName(p_to).constData()) == 0 ||
         QFile::copy(p_from, p_to);
}

constexpr char kChildVariable[] = "ZU_PRINT_MODULE_CHILD";

}  // namespace

// A program whose printing module is not there, or is a library without the module's function:
// the print command says that printing is not available and prints nothing, and the program
// goes on. Each case is a copy of this test program in a folder of its own (the module's path
// comes from the program's folder), running this test as the child.
TEST_F(PrintWiring, WithoutItsModuleThePrintCommandSaysSoAndPrintsNothing) {
  if (qEnvironmentVariableIsSet(kChildVariable)) {
    ASSERT_NO_FATAL_FAILURE(openDocument(
        "greys.pdf", printtest::PagesOfSizes({QSizeF(595, 842), QSizeF(595, 842)}), 300));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("printed.pdf"));
    ZuPrintServices::setLastPrinter(filePrinter(path));
    const QStringList messages = printtest::CollectMessages(
        [&] { mainWidget->commandManager()->executeCommand(ZuCommandIds::PrintActiveDocument); });
    for (const QString& message : messages)
      std::printf("message: %s\n", qPrintable(message.simplified()));
    for (QWidget* top : QApplication::topLevelWidgets())
      EXPECT_FALSE(printDialogIn(top)) << "a print dialog came without the module";
    EXPECT_FALSE(QFileInfo::exists(path)) << "something was printed";
    // The program goes on: a second print says the same, without a second attempt to load.
    EXPECT_EQ(printtest::CollectMessages([&] {
                mainWidget->commandManager()->executeCommand(ZuCommandIds::PrintActiveDocument);
              }).size(),
              1);
    return;
  }
  const QString program = QCoreApplication::applicationFilePath();
  const QString libraries = QFileInfo(program).absolutePath() + QStringLiteral("/../../lib");
  const struct {
    const char* name;
    const char* moduleFrom;  // the file lying where the module would be; null: none
  } cases[] = {{"no module", nullptr}, {"a library without the function", "libzu_sound.so"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // The program at tree/bin/tests, its libraries at tree/lib/pdfquillmark2 as its RUNPATH
    // names them; the program looks for its modules in tree/bin/lib/pdfquillmark2.
    QDir(tree.path()).mkpath(QStringLiteral("bin/tests"));
    QDir(tree.path()).mkpath(QStringLiteral("lib/pdfquillmark2"));
    QDir(tree.path()).mkpath(QStringLiteral("bin/lib/pdfquillmark2"));
    const QString copy =
        tree.filePath(QStringLiteral("bin/tests/") + QFileInfo(program).fileName());
    ASSERT_TRUE(placeFile(program, copy));
    ASSERT_TRUE(placeFile(libraries + QStringLiteral("/pdfquillmark2/libnode.so.108"),
                          tree.filePath(QStringLiteral("lib/pdfquillmark2/libnode.so.108"))));
    if (c.moduleFrom) {
      ASSERT_TRUE(
          placeFile(libraries + QStringLiteral("/pdfquillmark2/") + c.moduleFrom,
                    tree.filePath(QStringLiteral("bin/lib/pdfquillmark2/libzu_printing.so"))));
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(tree.path());
    child.start(copy, {QStringLiteral("--gtest_filter=PrintWiring."
                                      "WithoutItsModuleThePrintCommandSaysSoAndPrintsNothing")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_EQ(output.count(QLatin1String("message: Printing is not available")), 1)
        << output.toStdString();
  }
}
