// Screenshots of the print dialog (with its preview), the margins editor and the progress
// window, for a three-page document and the queue of a private print service.
//   capture_print OUTPUT-FOLDER

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "print/zupdfprintjob.h"
#include "print/zupdfprintmarginseditwidget.h"
#include "print/zupdfprintprogresswidget.h"
#include "print/zupdfprintsettingswidget.h"
#include "print/zuprintservices.h"
#include "services/zusettings.h"
#include "tests/print/print_test_util.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

ZuCustomTitlebarWindow* host(QWidget* p_content, const QString& p_title) {
  auto* window = new ZuCustomTitlebarWindow();
  window->setCentralWidget(p_content);
  window->setWindowTitle(p_title);
  window->titlebar()->setMaximizeButtonVisible(false);
  window->titlebar()->setIconMenuButtonVisible(false);
  window->titlebar()->setFullscreenButtonVisible(false);
  window->setResizeable(false);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  QTest::qWait(300);
  return window;
}

bool shoot(QWidget* p_window, const QString& p_path) {
  QTest::qWait(200);
  const QPixmap shot = p_window->screen()->grabWindow(
      0, p_window->frameGeometry().x(), p_window->frameGeometry().y(),
      p_window->frameGeometry().width(), p_window->frameGeometry().height());
  return shot.save(p_path);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2 || !ZuPDFLibrary::instance()->start())
    return 2;
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir dir;
  ZuSettings store;
  ZuPrintServices::setSettings(&store);
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(595, 842), QSizeF(842, 595), QSizeF(300, 400)}), dir.path());
  if (!document)
    return 3;
  printtest::Source source(document.get());

  auto* dialog = new ZuPDFPrintSettingsWidget(nullptr, &source);
  // As it opens with the private service's queue, which is not the system's default.
  ZuCustomTitlebarWindow* dialogWindow = host(dialog, QStringLiteral("Print"));
  bool ok = shoot(dialogWindow, out.filePath(QStringLiteral("print_dialog_start.png")));
  auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerComboBox"));
  const QString queue = qEnvironmentVariable("ZU_CUPS_QUEUE");
  if (printers && printers->findData(queue) >= 0)
    printers->setCurrentIndex(printers->findData(queue));
  ZuPDFPrintSettings preset;
  preset.setArea(ZuPDFPrintSettings::CustomMargins);
  preset.setMargins(QMarginsF(36, 72, 36, 36));
  dialog->applyPreset(preset);
  ok = shoot(dialogWindow, out.filePath(QStringLiteral("print_dialog.png"))) && ok;
  dialog->showPreviewPage(1);
  ok = shoot(dialogWindow, out.filePath(QStringLiteral("print_dialog_landscape_page.png"))) && ok;

  auto* editor = new ZuPDFPrintMarginsEditWidget(nullptr, dialog->printer().data(),
                                                 dialog->printSettings(), false);
  ZuCustomTitlebarWindow* editorWindow = host(editor, QStringLiteral("Configure page margins"));
  ok = shoot(editorWindow, out.filePath(QStringLiteral("print_margins.png"))) && ok;
  editorWindow->close();

  ZuPDFPrintJob job(QSharedPointer<QPrinter>(), QPrinterInfo(), ZuPDFPrintSettings(), nullptr);
  auto* progress = new ZuPDFPrintProgressWidget(nullptr, &job);
  progress->showJobState(PrintJobPrinting, 3, 10);
  ZuCustomTitlebarWindow* progressWindow = host(progress, QStringLiteral("Printing document ..."));
  ok = shoot(progressWindow, out.filePath(QStringLiteral("print_progress.png"))) && ok;
  progressWindow->close();
  dialogWindow->close();
  ZuPrintServices::setSettings(nullptr);
  ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
  document.reset();
  ZuPDFLibrary::instance()->stop();
  return ok ? 0 : 1;
}
