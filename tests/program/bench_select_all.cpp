// Not a test: Select all, Copy and Deselect all in the running program (the main window as the
// program wires it), with the resident memory before, its peak over the start during the
// selection and during the copy, and after Deselect all; beside it the raw engine's cost of
// loading every page with its text page, held together, in the same process. The document is
// BENCH_PDF when that names a file, else one of 1,500 pages of text made here. The selection
// meets its bound when its peak stays within +100 MB of the start. During each copy a Page Down
// goes to the page view every 100 ms, as a reader's key does (through the application's filter):
// the longest wait from a key to the paint of the moved view is printed (goal: 100 ms).
//   bench_select_all

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdflibrary.h"
#include "tests/common/text_pdf.h"
#include "tests/program/bench_gui_figures.h"
#include "tests/program/mainwindowtest.h"

namespace {

// VmRSS or VmHWM of this process in MB.
double statusMb(const char* p_key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(p_key))
      return line.mid(int(qstrlen(p_key))).trimmed().split(' ').first().toDouble() / 1024.0;
  }
  return -1;
}

// From now on VmHWM counts from the present resident size.
void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly))
    clear.write("5");
}

std::string manyPages(int p_pages) {
  std::vector<std::string> contents;
  for (int p = 0; p < p_pages; ++p) {
    std::string page;
    for (int line = 0; line < 50; ++line)
      page += texttest::Line(40, 760 - 14 * line,
                             "Page " + std::to_string(p + 1) + " line " + std::to_string(line + 1) +
                                 " of a long reference manual with words enough for one line",
                             10);
    contents.push_back(page);
  }
  return texttest::TextDocument(contents);
}

// Page Downs sent to the page view every 100 ms while it lives, and how long each waited until
// the view painted itself moved.
class PageDownsDuringWork : public QObject {
 public:
  explicit PageDownsDuringWork(ZuPDFDocumentSingleView* p_view) : m_view(p_view) {
    m_clock.start();
    p_view->installEventFilter(this);
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { press(); });
    m_timer.start(100);
  }
  ~PageDownsDuringWork() override {
    if (m_view)
      m_view->removeEventFilter(this);
  }
  void stop() { m_timer.stop(); }
  int sent() const { return m_sent; }
  int answered() const { return m_answered; }
  double longestWaitMs() const { return m_longest; }
  // Keys still waiting at the end count with their wait so far.
  double longestWaitWithPendingMs() const {
    double longest = m_longest;
    for (const Pending& pending : m_pending)
      longest = std::max(longest, double(m_clock.elapsed() - pending.sentMs));
    return longest;
  }

 protected:
  bool eventFilter(QObject* p_watched, QEvent* p_event) override {
    if (p_watched != m_view || !m_view)
      return false;
    // The key reaches the view (at once, or after the work): the place it moves away from.
    if (p_event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(p_event)->key() == Qt::Key_PageDown) {
      for (Pending& pending : m_pending)
        if (!pending.delivered) {
          pending.delivered = true;
          pending.before = m_view->scrollPosition();
          break;
        }
    }
    if (p_event->type() == QEvent::Paint) {
      const QPointF now = m_view->scrollPosition();
      while (!m_pending.isEmpty() && m_pending.first().delivered &&
             m_pending.first().before != now) {
        m_longest = std::max(m_longest, double(m_clock.elapsed() - m_pending.first().sentMs));
        m_pending.removeFirst();
        ++m_answered;
      }
    }
    return false;
  }

 private:
  struct Pending {
    qint64 sentMs;
    bool delivered;
    QPointF before;
  };
  void press() {
    if (!m_view)
      return;
    m_pending.append({m_clock.elapsed(), false, QPointF()});
    ++m_sent;
    QTest::keyPress(m_view, Qt::Key_PageDown);
    QTest::keyRelease(m_view, Qt::Key_PageDown);
  }

  QPointer<ZuPDFDocumentSingleView> m_view;
  QTimer m_timer;
  QElapsedTimer m_clock;
  QList<Pending> m_pending;
  int m_sent = 0;
  int m_answered = 0;
  double m_longest = 0;
};

class SelectAllBench : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1200, 900)));
  }
};

}  // namespace

TEST_F(SelectAllBench, SelectAllThenDeselectAll) {
  const QByteArray given = qgetenv("BENCH_PDF");
  std::string pdf;
  if (!given.isEmpty()) {
    QFile file(QString::fromLocal8Bit(given));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << given.constData();
    pdf = file.readAll().toStdString();
  } else {
    pdf = manyPages(1500);
  }
  ASSERT_NO_FATAL_FAILURE(openDocument("bench.pdf", pdf, 500));
  constexpr double kBoundMb = 100;
  bool withinBound = true;
  double firstCopyMs = -1;
  for (const int tool : {0, 7}) {
    view->setActiveTool(tool);
    QTest::qWait(200);
    const double before = statusMb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    view->commandManager()->executeCommand(ZuCommandIds::SelectAllText);
    const double selectMs = clock.elapsed();
    QTest::qWait(300);
    const double peak = statusMb("VmHWM:");
    const double selected = statusMb("VmRSS:");
    resetPeak();
    // The copy run from the event loop, as a key press runs it: the longest time the window's
    // loop did not run comes with it.
    // The main window with the keys again (the copy before had its window in front).
    window->activateWindow();
    single->setFocus(Qt::OtherFocusReason);
    QTest::qWait(50);
    const bool viewHasKeys = QApplication::focusWidget() == single;
    PageDownsDuringWork keys(single);
    const benchgui::Figures copy = benchgui::measured([&]() {
      view->commandManager()->executeCommand(ZuCommandIds::CopySelectedTextToClipboard);
      keys.stop();
    });
    if (!viewHasKeys)
      std::printf("keys during the copy: cannot judge, the page view has no keyboard focus\n");
    else
      std::printf(
          "keys during the copy: %d Page Downs every 100 ms, %d answered; longest key-to-paint "
          "wait %.0f ms (goal: 100 ms)\n",
          keys.sent(), keys.answered(), keys.longestWaitWithPendingMs());
    const double copyMs = copy.stepMs;
    if (firstCopyMs < 0)
      firstCopyMs = copyMs;
    const double copyPeak = statusMb("VmHWM:");
    const int copiedChars = QApplication::clipboard()->text().size();
    clock.restart();
    view->commandManager()->executeCommand(ZuCommandIds::DeselectAllText);
    const double deselectMs = clock.elapsed();
    QTest::qWait(300);
    const double after = statusMb("VmRSS:");
    withinBound = withinBound && peak - before <= kBoundMb;
    std::printf(
        "%s, %d pages: select all %.0f ms, RSS %.0f MB before, peak %.0f MB (+%.0f), %.0f MB "
        "selected; copy of %d characters %.0f ms (longest block %.0f ms), peak %.0f MB (+%.0f over "
        "the start); deselect "
        "all %.0f ms, %.0f MB after (%+.0f)\n",
        tool == 7 ? "text select tool" : "hand tool", document->pageCount(), selectMs, before, peak,
        peak - before, selected, copiedChars, copyMs, copy.longestBlockMs, copyPeak,
        copyPeak - before, deselectMs, after, after - before);
  }
  // Beside the copy: pdftotext writing the same file's whole text (goal: the copy no slower).
  {
    QElapsedTimer clock;
    clock.start();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QString::fromStdString(path), QStringLiteral("/dev/null")});
    if (pdftotext.waitForFinished(300000) && pdftotext.exitCode() == 0) {
      const double ms = clock.elapsed();
      std::printf("pdftotext of the file: %.0f ms; our copy %.0f ms (%.2fx)\n", ms, firstCopyMs,
                  firstCopyMs / std::max(1.0, ms));
    } else {
      std::printf("pdftotext did not run\n");
    }
  }
  // The raw engine on the same bytes: every page and its text page loaded and held, as a
  // selection that keeps the pages' text objects would.
  {
    const ZuEngineLock locker;
    const double before = statusMb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    FPDF_DOCUMENT raw = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
    ASSERT_TRUE(raw);
    const int count = FPDF_GetPageCount(raw);
    std::vector<FPDF_PAGE> pages;
    std::vector<FPDF_TEXTPAGE> texts;
    for (int i = 0; i < count; ++i) {
      pages.push_back(FPDF_LoadPage(raw, i));
      texts.push_back(pages.back() ? FPDFText_LoadPage(pages.back()) : nullptr);
    }
    const double loadMs = clock.elapsed();
    const double peak = statusMb("VmHWM:");
    for (FPDF_TEXTPAGE text : texts) {
      if (text)
        FPDFText_ClosePage(text);
    }
    for (FPDF_PAGE page : pages) {
      if (page)
        FPDF_ClosePage(page);
    }
    FPDF_CloseDocument(raw);
    std::printf(
        "raw engine, %d pages: all pages with their text pages %.0f ms, RSS %.0f MB before, "
        "peak %.0f MB (+%.0f)\n",
        count, loadMs, before, peak, peak - before);
  }
  std::printf("bound: select all within +%.0f MB of the start: %s\n", kBoundMb,
              withinBound ? "met" : "NOT met");
}
