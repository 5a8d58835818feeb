// PDFQuillmark2: starts the PDF library, checks the files named on the command line and stops
// again. The start-up of the application shell and the main window build on this entry.

#include <QApplication>
#include <QDebug>
#include <memory>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zuprogresswindowchrome.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("PDFQuillmark2"));

  ZuProgressWindowChrome::install();
  // Every nested modal loop holds the render guard first and the script pump guard second.
  ZuWidgetServices::setNestedLoopGuardFactory([]() -> std::shared_ptr<void> {
    struct Guards {
      ZuPDFLibrary::ViewRenderBlocker render;
      ZuPDFLibrary::JsPumpBlocker pump;
    };
    return std::make_shared<Guards>();
  });

  ZuPDFLibrary* library = ZuPDFLibrary::instance();
  if (!library->start()) {
    qWarning("[main] The PDF library could not be started.");
    return -1;
  }

  int rc = 0;
  const QStringList files = app.arguments().mid(1);
  for (const QString& file : files) {
    ZuPDFDocument document(file, QString());
    if (document.status() != ZuPDFDocument::Loaded) {
      qWarning().noquote() << "[main]" << file << document.failureText();
      rc = 1;
    }
  }

  library->stop();
  return rc;
}
