// Not a test: Select all and Deselect all in the running program (the main window as the
// program wires it), with the resident memory before, at its peak during the selection and
// after Deselect all. The document is BENCH_PDF when that names a file, else one of 1,500 pages
// of text made here.
//   bench_select_all

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "tests/common/text_pdf.h"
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
    clock.restart();
    view->commandManager()->executeCommand(ZuCommandIds::DeselectAllText);
    const double deselectMs = clock.elapsed();
    QTest::qWait(300);
    const double after = statusMb("VmRSS:");
    std::printf(
        "%s, %d pages: select all %.0f ms, deselect all %.0f ms; RSS %.0f MB before, peak %.0f MB "
        "(+%.0f), %.0f MB selected, %.0f MB after deselect all\n",
        tool == 7 ? "text select tool" : "hand tool", document->pageCount(), selectMs, deselectMs,
        before, peak, peak - before, selected, after);
  }
}
