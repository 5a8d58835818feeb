// Screenshots of the table of contents in the main window as the program wires it: the options
// window over a document whose chapters are marked as headlines (after its first preview), and
// the first page of the generated table; the document with the table is saved for the real
// program to open.
//   ZU_CAPTURE_DIR=<output-dir> zu_capture_toc

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "templates/zupdftocoptionseditwidget.h"
#include "tests/common/text_pdf.h"
#include "tests/pdf/common/test_pdf.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Runs the program's main window on a generated book, has it create a table of contents and saves
// pictures of the options window and of the resulting page. bookDocument() turns the marks into
// page contents; main() writes that file, hands it to the application and waits for its view. A
// repeating timer works the options window, because the command that opens it does not return
// until that window is done. The flag set by the timer then tells main() whether the window ever
// appeared.
struct Mark {
  int page;
  int level;
  std::string text;
  double y;
};

// Chapters, sections and subsections marked as the headline tool marks them.
std::string bookDocument(int p_pages, const std::vector<Mark>& p_marks) {
  // Holds one string per page. The page of a mark counts from zero and is used as an index
  // unchecked, so it has to stay below p_pages.
  std::vector<std::string> contents(p_pages);
  int group = 0;
  // The group number runs on through the whole document, so no two headlines share one; level 1
  // gets size 20, level 2 size 15 and other levels 12.
  for (const Mark& m : p_marks)
    contents[m.page] += texttest::MarkedHeadline(m.level, ++group, 60, m.y, m.text,
                                                 m.level == 1 ? 20 : (m.level == 2 ? 15 : 12));
  // Twenty body lines run from y = 480 down to 480 - 18 * 19 = 138, clear of the lowest headline
  // at 650.
  for (std::string& content : contents)
    for (int line = 0; line < 20; ++line)
      content += texttest::Line(
          60, 480 - 18 * line, "The text of this page goes on in ordinary lines of body text.", 10);
  return texttest::TextDocument(contents, {}, "0 0 595 842");
}

}  // namespace

int main(int argc, char** argv) {
  // The main window opens the files of the process's command line: the output folder comes
  // through the environment.
  const QString outdir = qEnvironmentVariableIsSet("ZU_CAPTURE_DIR")
                             ? qEnvironmentVariable("ZU_CAPTURE_DIR")
                             : QDir::currentPath();
  QApplication qtApp(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuMainWidgetAdapter::registerServices();
  ZuFTStartup::startFontLibrary(nullptr);
  ZuFTLibrary::instance()->waitForFontDatabase();
  // Answers at once without a dialog; a modal one would hold up the run with nobody to close it.
  ZuMainWidgetServices::instance().execUpdateDialog = [](QWidget*) { return false; };

  auto app = std::make_unique<ZuApplication>();
  app->adoptSettings(new ZuSettings(QDir(outdir).filePath(QStringLiteral("toc_settings.json"))));
  ZuSettings::application()->setValue(QStringLiteral("measure/unit"), 2);
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  if (!window)
    return 3;
  auto* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1280, 800);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    return 6;

  const std::vector<Mark> marks = {
      {0, 1, "Getting started", 760},
      {0, 2, "What the program does", 700},
      {1, 2, "Opening documents", 760},
      {1, 3, "Files from the network", 700},
      {1, 3, "Recent files", 650},
      {2, 1, "Reading", 760},
      {2, 2, "Page layouts", 700},
      {3, 2, "Zoom and rotation", 760},
      {4, 1, "Editing comments and markup of all kinds, with review states and pop-up notes", 760},
      {4, 2, "Highlights", 700},
      {5, 2, "Ink drawing", 760},
      {6, 3, "Lines and shapes", 760},
      {7, 1, "Forms", 760},
      {8, 2, "Field properties", 760},
      {9, 1, "Printing", 760},
      {10, 2, "Page ranges", 760},
      {11, 1, "Index", 760}};
  const QString path = QDir(outdir).filePath(QStringLiteral("toc_book.pdf"));
  testpdf::WriteFile(path.toStdString(), bookDocument(12, marks));
  window->activateWindow();
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), path});
  ZuPDFDocumentView* view = nullptr;
  // Polls for up to 200 * 20 ms, about four seconds, and ends as soon as the view exists; qWait()
  // keeps the events going that create it.
  for (int i = 0; i < 200 && !(view = mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
    QTest::qWait(20);
  if (!view)
    return 4;
  settle(500);

  int failures = 0;
  bool shot = false;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&]() {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* form = qobject_cast<ZuPDFTOCOptionsEditWidget*>(widget);
      if (!form || !form->isVisible() || shot)
        continue;
      // The flag is set and the timer stopped before the waits, since settle() and qWait() run the
      // event loop, in which the timer could fire again and enter this function a second time.
      shot = true;
      poll.stop();
      settle(300);
      while (form->isPreviewPending())
        QTest::qWait(20);
      settle(300);
      failures += form->window()->grab().save(
                      QDir(outdir).filePath(QStringLiteral("toc_options_editor.png")))
                      ? 0
                      : 1;
      // The click may end the options window, so the loop is left at once; the widget list it
      // walks could hold deleted widgets by then.
      form->findChild<QPushButton*>(QStringLiteral("generateButton"))->click();
      return;
    }
  });
  // Has to run before the command, whose window is handled from the timer while executeCommand()
  // is still busy.
  poll.start();
  view->commandManager()->executeCommand(ZuCommandIds::TOCGenerate);
  if (!shot)
    return 5;
  settle(800);
  if (ZuPDFDocumentSingleView* single = view->activeSingleView())
    single->goToPage(0, 0, true, false, true);
  settle(800);
  failures += window->grab().save(QDir(outdir).filePath(QStringLiteral("toc_page.png"))) ? 0 : 1;
  ZuPDFDocument* document = view->pdfDocument();
  failures += document->save(QDir(outdir).filePath(QStringLiteral("TableOfContents.pdf")), 0,
                             nullptr, true, false, 4) == ZuPDFDocument::SaveResult::Saved
                  ? 0
                  : 1;
  mainWidget->closeWithoutQuestions();
  // The application is told to forget the window before the window is destroyed, and is itself
  // destroyed last.
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  app.reset();
  return failures;
}
