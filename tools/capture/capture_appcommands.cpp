// Screenshots of the open command's boxes over the main window: the password prompt after a
// wrong password, and the one error table that names every file that failed to open.
//   zu_capture_appcommands <output-dir>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdflibrary.h"
#include "tests/appcommands/appcommands_test_util.h"
#include "tests/pdf/common/test_pdf.h"
#include "tools/capture/capture_util.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

QString writeFile(const QString& p_folder, const QString& p_name, const std::string& p_bytes) {
  const QString path = QDir(p_folder).filePath(p_name);
  testpdf::WriteFile(path.toStdString(), p_bytes);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: zu_capture_appcommands <output-dir>\n";
    return 2;
  }
  const QString outdir = args.at(1);
  const QString files = QDir(outdir).filePath(QStringLiteral("files"));
  QDir().mkpath(files);
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuAppCommandServices::install();
  // The main widget opens the files of the command line when first shown: there are none.
  const QString program = args.at(0);
  ZuMainWidgetServices::instance().rawCommandLineArguments = [program] {
    return QStringList{program};
  };

  const QString plain =
      writeFile(files, QStringLiteral("Annual accounts.pdf"), apptest::taggedDocument(3));
  const QString locked = QDir(files).filePath(QStringLiteral("Salaries (encrypted).pdf"));
  QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("secret"),
                                             QStringLiteral("secret"), QStringLiteral("256"),
                                             QStringLiteral("--"), plain, locked});
  const QString broken =
      writeFile(files, QStringLiteral("Scanned letter.pdf"), "%PDF-1.4\nnot a pdf\n");
  const QString missing = QDir(files).filePath(QStringLiteral("Minutes of the meeting.pdf"));

  QTextStream out(stdout);
  int failures = 0;
  {
    ZuCustomTitlebarWindow window;
    auto* mainWidget = new ZuMainWidget;
    window.setCentralWidget(mainWidget);
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
      return 5;
    QTest::qWait(300);

    // The prompt is answered wrongly once, captured the second time, then answered rightly;
    // the error table is captured and closed.
    int step = 0;
    QTimer timer;
    bool busy = false;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
      // Capturing waits in a nested loop, where this timer fires again.
      if (busy)
        return;
      busy = true;
      const auto done = qScopeGuard([&busy] { busy = false; });
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
          continue;
        if (auto* input = qobject_cast<ZuMessageInputBox*>(widget)) {
          if (step == 1)
            failures += captureWindow(
                            input, QDir(outdir).filePath(QStringLiteral("open_password.png")), out)
                            .isNull();
          input->lineEdit()->setText(step == 0 ? QStringLiteral("guess")
                                               : QStringLiteral("secret"));
          input->okButton()->click();
          ++step;
          return;
        }
        if (auto* box = qobject_cast<ZuMessageBox*>(widget)) {
          failures +=
              captureWindow(box, QDir(outdir).filePath(QStringLiteral("open_errors.png")), out)
                  .isNull();
          box->button(ZuMessageBox::Ok)->click();
          return;
        }
      }
    });
    timer.start(50);
    ZuOpenDocumentsArguments openArgs;
    openArgs.paths = QStringList{plain, missing, locked, broken};
    mainWidget->commandManager()->executeCommand(ZuCommandIds::OpenPDFDocumentsFromArguments,
                                                 &openArgs);
    timer.stop();
    QTest::qWait(500);
    failures += window.grab().save(QDir(outdir).filePath(QStringLiteral("open_tabs.png"))) ? 0 : 1;
    // Nothing asks to be saved when the window closes.
    window.close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ZuPDFLibrary::instance()->stop();
  return failures;
}
