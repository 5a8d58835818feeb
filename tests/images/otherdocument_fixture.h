#pragma once

// Another document open beside the new-document dialog, with its pages panel drawing
// thumbnails, and a watch on the GUI thread: opening the new tab hides the other one, whose
// thumbnail renderer then stops and closes its pages on its own thread under the engine lock.

#include <QAction>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "tests/images/images_fixture.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfasyncpagerenderer.h"
#include "widgets/window/zusidemenu.h"

namespace imagestest {

// Watches the GUI thread from a thread of its own: a timer of the GUI thread beats every 10 ms
// and the longest pause between two beats is kept. A GUI thread that has not beaten for
// 30 s waits for good (a deadlock never comes back to the test): that is said and the test
// program ends.
class GuiWatch {
 public:
  GuiWatch() {
    m_lastBeat = now();
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { m_lastBeat = now(); });
    m_timer.start(10);
    m_thread = std::thread([this]() {
      while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const qint64 pause = now() - m_lastBeat;
        if (pause > m_longest)
          m_longest = pause;
        if (pause > 30000) {
          std::fprintf(stderr, "The GUI thread has not answered for 30 s: it hangs.\n");
          std::fflush(stderr);
          std::_Exit(2);
        }
      }
    });
  }
  ~GuiWatch() {
    m_stop = true;
    m_thread.join();
  }
  void restart() {
    m_lastBeat = now();
    m_longest = 0;
  }
  qint64 longestPauseMs() const { return m_longest; }

 private:
  static qint64 now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  QTimer m_timer;
  std::atomic<qint64> m_lastBeat{0};
  std::atomic<qint64> m_longest{0};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class BesideOpenDocumentTest : public ImagesTest {
 protected:
  // Opens a document of 30 pages as the user would and shows its pages panel.
  void openOtherDocument() {
    otherPath = file(QStringLiteral("other.pdf"));
    otherBytes = QByteArray::fromStdString(testpdf::SimpleDocument(30));
    ASSERT_TRUE(fx::writeFile(otherPath, otherBytes));
    ASSERT_EQ(mainWidget->openDocumentFiles({otherPath}), 0);  // none failed
    otherView = qobject_cast<ZuPDFDocumentView*>(mainWidget->activeDocumentView());
    ASSERT_NE(otherView, nullptr);
    otherView->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true);
    QCoreApplication::processEvents();
    ZuSideMenuTab* tab = otherView->leftSideMenu()->tab(QStringLiteral("pages"));
    ASSERT_NE(tab, nullptr);
    pagesPanel = qobject_cast<ZuPDFPagesSideMenu*>(tab->widget());
    ASSERT_NE(pagesPanel, nullptr);
  }

  // Brings the other document's tab to the front, makes its thumbnails smaller or larger (odd
  // p_run) so that they are drawn anew, and waits until its pages panel has drawn thumbnails
  // and holds pages loaded for the next ones.
  bool showOtherDocumentWithThumbnails(int p_run) {
    mainWidget->activateDocumentView(otherView);
    if (p_run > 0) {
      QCoreApplication::processEvents();
      (p_run % 2 ? pagesPanel->zoomOutAction() : pagesPanel->zoomInAction())->trigger();
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
      ZuPDFAsyncPageRenderer* renderer = pagesPanel->pagesView()->pageRenderer();
      if (otherView->isVisible() && renderer && renderer->renderCount() > 0 &&
          renderer->keptPageCount() > 0)
        return true;
      QTest::qWait(10);
    }
    return false;
  }

  // The other document as it was opened: same tab, unmodified, its pages and its file.
  void expectOtherDocumentUntouched() {
    ASSERT_NE(otherView, nullptr);
    EXPECT_NE(mainWidget->findChildren<ZuPDFDocumentView*>().indexOf(otherView), -1);
    ZuPDFDocument* other = otherView->pdfDocument();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isModified());
    EXPECT_EQ(other->pageCount(), 30);
    EXPECT_EQ(other->filePath(), otherPath);
    QFile onDisk(otherPath);
    ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
    EXPECT_EQ(onDisk.readAll(), otherBytes);
  }

  // Presses Create and notes when.
  DialogDriver::Step pressCreateTimed() {
    return [this](ZuPDFImagesScansToPDFWidget* p_dialog) {
      sinceCreate.start();
      QTimer::singleShot(0, p_dialog->createButton, &QPushButton::click);
      return true;
    };
  }

  // Runs the command p_runs times, each time from the other document's tab with its
  // thumbnails drawn; each run opens a new tab of p_pages pages within 2 s and keeps the GUI
  // answering.
  void createRepeatedly(int p_command,
                        int p_pages,
                        int p_runs,
                        const std::function<QList<DialogDriver::Step>()>& p_steps) {
    ASSERT_NO_FATAL_FAILURE(openOtherDocument());
    GuiWatch watch;
    qint64 longestPause = 0;
    qint64 slowestTab = 0;
    for (int run = 0; run < p_runs; ++run) {
      SCOPED_TRACE(run);
      ASSERT_TRUE(showOtherDocumentWithThumbnails(run));
      const int viewsBefore = mainWidget->findChildren<ZuPDFDocumentView*>().size();
      sinceCreate.invalidate();
      watch.restart();
      {
        DialogDriver driver(p_steps());
        EXPECT_EQ(mainWidget->commandManager()->executeCommand(p_command), 0);
        EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('|').toStdString();
      }
      ASSERT_TRUE(sinceCreate.isValid());
      const qint64 tabAfter = sinceCreate.elapsed();
      longestPause = qMax(longestPause, watch.longestPauseMs());
      slowestTab = qMax(slowestTab, tabAfter);
      EXPECT_LT(tabAfter, 2000);
      auto* created = qobject_cast<ZuPDFDocumentView*>(mainWidget->activeDocumentView());
      ASSERT_NE(created, nullptr);
      ASSERT_NE(created, otherView);
      EXPECT_EQ(mainWidget->findChildren<ZuPDFDocumentView*>().size(), viewsBefore + 1);
      ASSERT_NE(created->pdfDocument(), nullptr);
      EXPECT_EQ(created->pdfDocument()->pageCount(), p_pages);
      EXPECT_TRUE(created->pdfDocument()->isModified());
      expectOtherDocumentUntouched();
    }
    // The program stayed answering throughout; the figures for the record.
    std::printf("slowest new tab %lld ms after Create, longest pause of the GUI thread %lld ms\n",
                static_cast<long long>(slowestTab), static_cast<long long>(longestPause));
    EXPECT_LT(longestPause, 2000);
    ASSERT_TRUE(showOtherDocumentWithThumbnails(p_runs));
    expectOtherDocumentUntouched();
  }

  QString otherPath;
  QByteArray otherBytes;
  ZuPDFDocumentView* otherView = nullptr;
  ZuPDFPagesSideMenu* pagesPanel = nullptr;
  QElapsedTimer sinceCreate;
};

}  // namespace imagestest
