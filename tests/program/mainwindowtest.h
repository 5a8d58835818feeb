// The fixture of the tests that drive the main window as the program wires it at start-up
// (ZuMainWidgetAdapter::registerServices and ZuMain::createMainWindow), with a document handed
// over to it as a second start would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPointF>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "appcommands/zuappcommandservices.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/pdf/common/test_pdf.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace programtest {

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ZuMainWidgetAdapter::registerServices(); }

  // The font library as the program's start brings it up, its font files scanned.
  static void startFontLibrary() {
    if (!ZuFTFontDatabaseFaceSource::installed() && ZuApplication::startupHooks().initFontLibrary)
      ZuApplication::startupHooks().initFontLibrary(nullptr);
    ZuFTLibrary::instance()->waitForFontDatabase();
  }

  // Nothing leaves the test: the help website opens nowhere and the update dialog is not shown.
  static void keepEverythingInside() {
    ZuAppCommandServices::instance().openHelpWebsite = []() {};
    ZuMainWidgetServices::instance().execUpdateDialog = [](QWidget*) { return false; };
  }

  // Makes the application with its settings in the test's folder (given values by
  // |p_configure| before the window is made) and its main window, resized to |p_size| unless
  // that is empty, and waits until the window is shown.
  void startProgram(const QSize& p_size, const std::function<void(ZuSettings*)>& p_configure = {}) {
    app = std::make_unique<ZuApplication>();
    auto* settings = new ZuSettings(QString::fromStdString(dir.File("settings.json")));
    app->adoptSettings(settings);
    if (p_configure)
      p_configure(settings);
    window.reset(ZuMain::createMainWindow(app.get()));
    ASSERT_TRUE(window);
    mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
    if (!p_size.isEmpty())
      window->resize(p_size);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  void TearDown() override {
    if (mainWidget)
      mainWidget->closeWithoutQuestions();
    app->setMainWindow(nullptr, nullptr);
    window.reset();
    // What the closing left to the event loop (the document views with their render threads)
    // goes now, while the application and the engine are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.reset();
  }

  // Writes |p_pdf| to |p_name| in the test's folder and hands it to the running program, as a
  // second start with the file would; waits for its view and active page view, then |p_settleMs|.
  void openDocument(const std::string& p_name, const std::string& p_pdf, int p_settleMs) {
    path = dir.File(p_name);
    testpdf::WriteFile(path, p_pdf);
    window->activateWindow();
    app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(path)});
    for (int i = 0; i < 100 && !(view = mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(view);
    for (int i = 0; i < 100 && !view->activeSingleView(); ++i)
      QTest::qWait(20);
    single = view->activeSingleView();
    ASSERT_TRUE(single);
    if (p_settleMs > 0)
      QTest::qWait(p_settleMs);
    document = view->pdfDocument();
    ASSERT_TRUE(document);
  }

  // Hands the file at |path| to the running program, as a second start with it would, and
  // waits for the view of that file (another may be open) and its active page view.
  void handOverPath() {
    view = nullptr;
    window->activateWindow();
    app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(path)});
    for (int i = 0; i < 200 && !view; ++i) {
      QTest::qWait(20);
      view = mainWidget->findPDFDocumentView(QString::fromStdString(path));
    }
    ASSERT_TRUE(view);
    for (int i = 0; i < 100 && !view->activeSingleView(); ++i)
      QTest::qWait(20);
    single = view->activeSingleView();
    ASSERT_TRUE(single);
  }

  testpdf::TempDir dir;
  std::string path;
  std::unique_ptr<ZuApplication> app;
  std::unique_ptr<ZuCustomTitlebarWindow> window;
  ZuMainWidget* mainWidget = nullptr;
  ZuPDFDocumentView* view = nullptr;
  ZuPDFDocumentSingleView* single = nullptr;
  ZuPDFDocument* document = nullptr;
};

// Runs an outside program (pdftotext, pdftoppm) and gives what it writes; it must end well.
inline QByteArray runTool(const QString& p_program, const QStringList& p_arguments) {
  QProcess process;
  process.start(p_program, p_arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << p_program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

// Page |p_page| (1-based) of |p_file| as poppler renders it at 72 dpi (one pixel a point),
// through the file |p_stem|.png.
inline QImage renderedPage(const QString& p_file, int p_page, const QString& p_stem) {
  const QString page = QString::number(p_page);
  runTool(
      QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), page, QStringLiteral("-l"),
       page, QStringLiteral("-png"), QStringLiteral("-singlefile"), p_file, p_stem});
  return QImage(p_stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// A document of |p_count| empty pages of 300 x 400 points.
inline std::string blankPages(int p_count) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < p_count; ++i)
    kids += std::to_string(3 + i) + " 0 R ";
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_count) + " >>");
  for (int i = 0; i < p_count; ++i)
    b.Object(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
  return b.Build();
}

// Sends |p_widget| a mouse event of |p_type| at |p_point| with the left button (none for a
// move) and |p_buttons| held, straight to the widget, as a drag's steps come.
inline void sendMouse(QWidget* p_widget,
                      QEvent::Type p_type,
                      const QPointF& p_point,
                      Qt::MouseButtons p_buttons) {
  const Qt::MouseButton button = p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(p_type, p_point, p_widget->mapToGlobal(p_point.toPoint()), button, p_buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(p_widget, &event);
}

// The first entry of |p_menu| that is a T; null for none.
template <typename T>
T* menuEntry(QMenu* p_menu) {
  for (QAction* action : p_menu->actions()) {
    if (auto* found = qobject_cast<T*>(action))
      return found;
  }
  return nullptr;
}

}  // namespace programtest
