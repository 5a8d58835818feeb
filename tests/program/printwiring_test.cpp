// The Print dialog of the program as it is wired at start-up, opened through the print command
// on a document with a form and closed again: what the main window shows afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "print/zupdfprintsettingswidget.h"
#include "print/zuprintservices.h"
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
  auto printer = QSharedPointer<QPrinter>::create(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(out.filePath(QStringLiteral("out.pdf")));
  printer->setPageSize(QPageSize(QPageSize::A4));
  ZuPrintServices::setLastPrinter(printer);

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
      auto* dialog = top->findChild<ZuPDFPrintSettingsWidget*>();
      if (!dialog || dialog->window() != top || !top->isVisible())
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
  for (QWidget* top : QApplication::topLevelWidgets())
    for (ZuPDFPrintSettingsWidget* dialog : top->findChildren<ZuPDFPrintSettingsWidget*>())
      EXPECT_FALSE(dialog->isVisible()) << "the dialog closed";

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
