// The program's main window as a user meets it, for the road tests: the main widget built by
// the program's own start-up registration around one document, in a window that has the
// keyboard, the page shown at 100 % from its top.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "interaction/zupdfinteractionmanager.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "text/zuftlibrary.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace roadtest {

// Lets the event loop run for |p_ms| milliseconds.
inline void settle(int p_ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < p_ms)
    QTest::qWait(10);
}

class RoadProgram {
 public:
  // Started: the font files scanned before the window opens; Scanning: started as the
  // program's start does, the scan going on on its thread.
  enum class Fonts { NotStarted, Started, Scanning };

  RoadProgram(const RoadProgram&) = delete;
  RoadProgram& operator=(const RoadProgram&) = delete;
  ~RoadProgram() {
    m_window.reset();
    m_adapter.reset();
    ZuPDFViewServices::setSettings(nullptr);
  }

  bool ready() const { return single() != nullptr; }
  ZuMainWidget* main() const { return m_main; }
  ZuPDFDocumentView* view() const { return m_main->findChild<ZuPDFDocumentView*>(); }
  ZuPDFDocumentSingleView* single() const { return view() ? view()->activeSingleView() : nullptr; }
  ZuPDFInteractionManager* interaction() const {
    return qobject_cast<ZuPDFInteractionManager*>(view()->interactionManager());
  }
  int historySize() const { return view()->undoRedoHistory()->entries().size(); }
  ZuSettings& settings() { return m_settings; }

  QPoint at(const QPointF& p_pdf) const {
    int page = 0;
    return single()
        ->mapPoint(p_pdf, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
        .toPoint();
  }
  // A key typed as the keyboard does, through the application's shortcut handling.
  void keys(int p_key, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    // The window has the keyboard, as the user's window has, and the page has the focus.
    QApplication::setActiveWindow(m_window.get());
    if (!single()->hasFocus())
      single()->setFocus();
    QTest::keyClick(single(), Qt::Key(p_key), p_modifiers);
    QCoreApplication::processEvents();
  }

 protected:
  // The view's settings: pages drawn at once, shown one at a time at a fixed zoom.
  RoadProgram() {
    ZuPDFViewServices::setSettings(&m_settings);
    m_settings.setValue(QStringLiteral("view/render_async"), false);
    m_settings.setValue(QStringLiteral("view/default_zoom"), 0);
    m_settings.setValue(QStringLiteral("view/default_view_mode"), 1);
  }

  // Registers what the program registers at start-up, and nothing in its place (the first
  // time; with the fonts as the start loads them where asked), then opens the main window on
  // the PDF as the start makes it and waits until its document is loaded and shown.
  void start(const QString& p_pdf, Fonts p_fonts) {
    static bool registered = false;
    if (!registered) {
      ZuMainWidgetAdapter::registerServices();
      if (p_fonts != Fonts::NotStarted) {
        if (ZuApplication::startupHooks().initFontLibrary)
          ZuApplication::startupHooks().initFontLibrary(nullptr);
        if (p_fonts == Fonts::Started)
          ZuFTLibrary::instance()->waitForFontDatabase();
      }
      registered = true;
    }
    const QStringList commandLine = {QStringLiteral("PDFQuillmark2"), p_pdf};
    ZuMainWidgetServices::instance().rawCommandLineArguments = [commandLine] {
      return commandLine;
    };
    // The main window as the start makes it, around the program's main widget.
    m_window = std::make_unique<ZuCustomTitlebarWindow>();
    m_adapter = std::make_unique<ZuMainWidgetAdapter>();
    m_main = qobject_cast<ZuMainWidget*>(m_adapter->widget());
    m_window->setCentralWidget(m_adapter->widget());
    m_adapter->buildTitleBarQuickAccess(m_window.get());
    m_window->resize(1280, 900);
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // The window has the keyboard, as the user's window has.
    QApplication::setActiveWindow(m_window.get());
    // A platform without a window manager may never report it active; the key events go to
    // the focused widget all the same.
    (void)QTest::qWaitForWindowActive(m_window.get(), 1000);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 &&
           (!view() || !view()->pdfDocument() ||
            view()->pdfDocument()->status() != ZuPDFDocument::Loaded || !single()))
      QTest::qWait(20);
    if (!single())
      return;
    single()->changeZoom(3, 1.0, nullptr, false);
    single()->setScrollPosition(QPointF(0, 0));
    single()->setFocus();
    settle(50);
  }

  QTemporaryDir m_dir;
  ZuSettings m_settings;
  std::unique_ptr<ZuCustomTitlebarWindow> m_window;
  std::unique_ptr<ZuMainWidgetAdapter> m_adapter;
  ZuMainWidget* m_main = nullptr;
};

}  // namespace roadtest
