/*
 * Runs one print as a blocking call: the print dialog and then the progress window are each waited
 * for in a nested event loop. The dialog's results are copied out while its window closes and go
 * into a job that lives on the stack; the job's done signal stores the end state and, through the
 * progress widget, closes the second window. A canceled dialog returns before beforePrint, so
 * beforePrint and afterPrint run as a pair around a job.
 */
#include "print/zupdfprintrun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "print/zupdfprintjob.h"
#include "print/zupdfprintprogresswidget.h"
#include "print/zupdfprintsettingswidget.h"
#include "print/zupdfprintsource.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

QString tr(const char* p_text) {
  return QCoreApplication::translate("ZuPrintPDFDocumentsCommand", p_text);
}

// Runs a nested loop until |p_window| closes.
void waitForClose(ZuCustomTitlebarWindow* p_window) {
  QEventLoop loop;
  QPointer<ZuCustomTitlebarWindow> alive(p_window);
  QObject::connect(p_window, &ZuCustomTitlebarWindow::sClosing, &loop,
                   [&loop](bool& p_preventClose) {
                     // Another handler may have vetoed the close; the window then stays and the
                     // loop has to go on.
                     if (!p_preventClose)
                       loop.quit();
                   });
  QObject::connect(p_window, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
}

// The document as a message names it: its title, else its file's name.
QString documentName(const ZuPDFDocument* p_document) {
  if (!p_document->title().trimmed().isEmpty())
    return p_document->title();
  return QFileInfo(p_document->filePath()).fileName();
}

}  // namespace

bool ZuRunPrint(QWidget* p_mainWindow,
                const ZuPDFPrintSource* p_view,
                const ZuPDFPrintSettings* p_preset,
                bool p_printImmediately) {
  if (!p_view || !p_view->pdfDocument())
    return false;
  const ZuPDFLibrary::NestedLoopGuards guards;
  ZuPDFDocument* document = p_view->pdfDocument();

  ZuCustomTitlebarWindow* window = ZuCustomTitlebarWindow::createDialog(p_mainWindow, tr("Print"));
  auto* dialog = new ZuPDFPrintSettingsWidget(window, p_view);
  if (p_preset)
    dialog->applyPreset(*p_preset);
  // Set before show(), because the dialog's first showEvent reads it.
  dialog->setPrintImmediately(p_printImmediately);
  window->setCentralWidget(dialog);
  bool canceled = true;
  ZuPDFPrintSettings settings;
  QSharedPointer<QPrinter> printer;
  QPrinterInfo printerInfo;
  // Connected before waitForClose adds its own handler, so the results are taken before the loop
  // quits and while the dialog still exists.
  QObject::connect(window, &ZuCustomTitlebarWindow::sClosing, dialog, [&](bool& p_preventClose) {
    if (p_preventClose)
      return;
    canceled = dialog->isCanceled();
    settings = dialog->printSettings();
    printer = dialog->printer();
    printerInfo = dialog->printerInfo();
  });
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  waitForClose(window);
  if (canceled || !printer)
    return false;

  document->beforePrint();
  int endState = PrintJobInit;
  QString errorText;
  {
    // The block ends the job before afterPrint; its error text is copied out first.
    ZuPDFPrintJob job(printer, printerInfo, settings, p_view);
    // With no receiver object the lambda runs directly in the emitting thread, and it is connected
    // before the progress widget, so endState is set before the window can close.
    QObject::connect(&job, &ZuPDFPrintJob::sJobDone,
                     [&endState](int p_state, int, int) { endState = p_state; });
    ZuCustomTitlebarWindow* progressWindow =
        ZuCustomTitlebarWindow::createDialog(p_mainWindow, tr("Printing document ..."));
    progressWindow->setCentralWidget(new ZuPDFPrintProgressWidget(progressWindow, &job));
    progressWindow->show();
    ZuCustomTitlebarWindow::centerOnScreen(progressWindow);
    job.start();
    waitForClose(progressWindow);
    errorText = job.errorText();
  }
  document->afterPrint();
  if (endState == PrintJobError) {
    ZuMessageBox::showMessage(
        p_mainWindow, tr("Error"),
        tr("The printer \"%1\" did not take the print job. Nothing was printed from \"%2\".")
                .arg(printer->printerName().isEmpty() ? printer->outputFileName()
                                                      : printer->printerName(),
                     documentName(document)) +
            (errorText.isEmpty() ? QString() : QStringLiteral("\n\n") + errorText),
        ZuMessageBox::Ok, ZuMessageBox::Error);
  }
  return endState == PrintJobDone;
}
