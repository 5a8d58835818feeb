#pragma once

// What the benchmarks that drive the whole running program share: the document they open (a
// given file or the generated one), the program started and stopped as ZuMain does it, the
// memory figures of the process, and the steps of a working session on an open document.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "interaction/zupdfdocumentwidetextinteractables.h"
#include "interaction/zupdfinteractionmanager.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/program/bench_gui_figures.h"
#include "text/zuftstartup.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace benchprogram {

// The file PDFQ_BENCH_PDF names, else 1,000 generated pages written into |p_home|; empty (and
// said so) when the named file is not there.
inline QString documentToOpen(const QTemporaryDir& p_home) {
  QString file = qEnvironmentVariable("PDFQ_BENCH_PDF");
  if (file.isEmpty()) {
    file = p_home.filePath(QStringLiteral("thousand.pdf"));
    benchgui::writeSheets(file, 1000);
  }
  if (!QFileInfo::exists(file)) {
    std::printf("no %s\n", qPrintable(file));
    return QString();
  }
  return file;
}

// PDFQ_BENCH_ROUNDS when given, else |p_default|, never fewer than |p_least|.
inline int rounds(int p_least, int p_default) {
  const int asked = qEnvironmentVariableIntValue("PDFQ_BENCH_ROUNDS");
  return std::max(p_least, asked > 0 ? asked : p_default);
}

inline double residentMb() {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024.0;
  return -1;
}

// What the allocator hands out and has not got back.
inline double allocatedMb() {
#ifdef __GLIBC__
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return -1;
#endif
}

// The event loop run for |p_ms|, with the deferred deletes it would leave for later done, so
// that a memory figure taken after it does not count what is already let go.
inline void settle(int p_ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < p_ms) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
  }
}

template <typename Box>
Box* selectedBox(ZuPDFDocumentView* p_view) {
  auto* manager = qobject_cast<ZuPDFInteractionManager*>(p_view->interactionManager());
  if (!manager)
    return nullptr;
  for (ZuPDFInteractable* selected : manager->selectedInteractables())
    if (auto* box = qobject_cast<Box*>(selected))
      return box;
  return nullptr;
}

// The engine and the font library, started before the program and stopped after it.
inline bool startEngine() {
  return ZuPDFLibrary::instance()->start() && ZuFTStartup::startFontLibrary(nullptr);
}

inline void stopEngine() {
  ZuFTStartup::stopFontLibrary();
  ZuPDFLibrary::instance()->stop();
}

// The program as ZuMain starts it, its settings in |p_home|, its window shown at 1200 x 900;
// quit() (or the destructor) takes it down in the order the program's own exit does.
class Program {
 public:
  explicit Program(const QTemporaryDir& p_home) {
    ZuMainWidgetAdapter::registerServices();
    m_app = std::make_unique<ZuApplication>();
    m_app->adoptSettings(new ZuSettings(p_home.filePath(QStringLiteral("settings.json"))));
    m_window.reset(ZuMain::createMainWindow(m_app.get()));
    m_mainWidget = static_cast<ZuMainWidgetAdapter*>(m_app->mainWidget())->mainWidget();
    m_window->resize(1200, 900);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
      qWarning("the window was not shown");
  }
  ~Program() { quit(); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ZuMainWidget* mainWidget() const { return m_mainWidget; }

  // |p_file| handed over as a second start would, and its view once it shows a page; null
  // when it did not open.
  ZuPDFDocumentView* open(const QString& p_file) {
    m_app->queueHandOver({QStringLiteral("PDFQuillmark2"), p_file});
    ZuPDFDocumentView* view = nullptr;
    for (int i = 0; i < 1000 && !(view = m_mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
      QTest::qWait(20);
    for (int i = 0; i < 200 && view && !view->activeSingleView(); ++i)
      QTest::qWait(20);
    return view && view->pdfDocument() && view->activeSingleView() ? view : nullptr;
  }

  void quit() {
    if (!m_app)
      return;
    m_mainWidget->closeWithoutQuestions();
    m_app->setMainWindow(nullptr, nullptr);
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
  }

 private:
  std::unique_ptr<ZuApplication> m_app;
  std::unique_ptr<ZuCustomTitlebarWindow> m_window;
  ZuMainWidget* m_mainWidget = nullptr;
};

// A document-wide text of the ribbon's kind |p_kind| (0 the header, 3 the footer) opened,
// |p_text| typed into its box, and the box left, which writes it on every page.
inline void writeDocumentWideText(ZuPDFDocumentView* p_view, int p_kind, const QString& p_text) {
  p_view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(p_kind));
  settle(200);
  if (auto* box = selectedBox<ZuPDFHeaderFooterTextEditInteractable>(p_view)) {
    p_view->activeSingleView()->repaint();
    settle(200);
    if (box->editor())
      QTest::keyClicks(p_view->activeSingleView(), p_text);
    settle(200);
  }
  p_view->interactionManager()->clearSelection();
  settle(300);
}

// All the document's text chosen with the text tool and highlighted.
inline void highlightAllText(ZuPDFDocumentView* p_view) {
  p_view->setActiveTool(ZuPDFToolId::TextSelect);
  p_view->commandManager()->executeCommand(ZuCommandIds::SelectAllText);
  p_view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(1));
  settle(300);
}

// The document of |p_view| saved under |p_path|, as Save As does.
inline void saveAs(ZuMainWidget* p_mainWidget, ZuPDFDocumentView* p_view, const QString& p_path) {
  ZuSaveDocumentViewArguments arguments;
  arguments.view = p_view;
  arguments.path = p_path;
  p_mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(1), &arguments);
  settle(300);
}

}  // namespace benchprogram
