// Page delete and undo: the time to delete 500 pages of a large manual and to undo that,
// beside the raw engine deleting the same pages from its own copy of the file; how many pages
// the command loaded; and the bytes the undo history holds for deleting 200 pages of a
// 1,000-page document. Usage: bench_pageundo [manual.pdf]

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undo/zuundoredogloballimiter.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfpagedeleteundoredocmd.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "fpdf_edit.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/appcommands/appcommands_test_util.h"
#include "tests/commands/undocmds/undo_test_targets.h"
#include "tests/common/bench_util.h"

namespace {

// The document alone: reports and refreshes go nowhere.
class DocumentTarget : public ZuPDFPageUndoRedoTarget {
 public:
  // Borrows the document, which has to outlive the target.
  explicit DocumentTarget(ZuPDFDocument* p_document) : m_document(p_document) {}
  ZuPDFDocument* pdfDocument() const override { return m_document; }
  void prepareForPageChange() override {}
  bool hasForm() const override { return false; }
  void applyDocumentWideText(const ZuPDFDocumentWideTextKindSet&, int, int) override {}
  void processChangeReport(const ZuChangeReport*) override {}
  void recreateFormFieldHandler() override {}
  void relayoutViews() override {}
  void updateViews(bool, bool) override {}
  QWidget* dialogParent() const override { return nullptr; }

 private:
  ZuPDFDocument* m_document;
};

// The document that new targets work on. The factory in main reads it at the time a target is
// made, so it has to be set before a command gets its context, and it is cleared before the
// document goes out of scope.
ZuPDFDocument* g_document = nullptr;

undotest::Targets* g_targets = nullptr;

// Makes a fresh context for each run or undo; g_targets has to be set by then.
ZuUndoRedoContext context() {
  return g_targets->context();
}

// Counts the indices for which the document hands out a page object when called with false, that
// is, without asking for one to be made.
int loadedPages(ZuPDFDocument* p_document) {
  int n = 0;
  for (int i = 0; i < p_document->pageCount(); ++i)
    n += p_document->page(i, false) ? 1 : 0;
  return n;
}

// Every other page from page 10 on: 500 pages spread over the document.
QVector<int> spreadPages(int p_count, int p_wanted) {
  // The list is ascending, which rawEngineDelete relies on. A document of 15 pages gives 10, 12
  // and 14; the full 500 need at least 1,009 pages, since the last index is 10 + 2 * 499 = 1008.
  QVector<int> pages;
  for (int i = 10; i < p_count && pages.size() < p_wanted; i += 2)
    pages.append(i);
  return pages;
}

// Parsing and closing stay outside the measured time. The engine reads from p_file while the
// document is open, so the bytes have to stay alive until the close. Returns -1 when the file
// doesn't load.
double rawEngineDelete(const QByteArray& p_file, const QVector<int>& p_pages) {
  const ZuEngineLock locker;
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(p_file.constData(), p_file.size(), nullptr);
  if (!doc)
    return -1;
  QElapsedTimer clock;
  clock.start();
  // Goes from the last page to the first because a deletion moves the later pages down by one:
  // with 10 and 12 listed, deleting 10 first would turn the old page 12 into page 11.
  for (int k = p_pages.size() - 1; k >= 0; --k)
    FPDFPage_Delete(doc, p_pages[k]);
  const double ms = clock.nsecsElapsed() / 1e6;
  FPDF_CloseDocument(doc);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when the application object is built, so this has to come first. A
  // platform set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  undotest::Targets targets;
  // Captures nothing and reads g_document when called, so the same targets serve both documents
  // below.
  targets.page = []() {
    return std::unique_ptr<ZuPDFPageUndoRedoTarget>(new DocumentTarget(g_document));
  };
  g_targets = &targets;

  const QString manual = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : benchutil::manualPath(QStringLiteral("refman.pdf"));
  QFile file(manual);
  if (file.open(QIODevice::ReadOnly)) {
    // The raw engine parses these bytes, so its deletions don't touch the document that the
    // command works on.
    const QByteArray bytes = file.readAll();
    ZuPDFDocument document(manual, QString());
    g_document = &document;
    const int count = document.pageCount();
    const QVector<int> pages = spreadPages(count, 500);
    std::printf("%s: %d pages, deleting %d\n", qPrintable(manual), count, int(pages.size()));
    // Each run is undone before the next one starts, so all three delete the same pages. Pages
    // left loaded by an earlier run are still counted in a later one.
    for (int run = 0; run < 3; ++run) {
      ZuPDFPageDeleteUndoRedoCmd command(pages);
      ZuUndoRedoContext first = context();
      QElapsedTimer clock;
      clock.start();
      command.firstRun(first);
      const double deleteMs = clock.nsecsElapsed() / 1e6;
      // Counted outside both timings, before the undo can load or restore pages.
      const int loadedAfterDelete = loadedPages(&document);
      ZuUndoRedoContext again = context();
      clock.restart();
      command.undo(again);
      const double undoMs = clock.nsecsElapsed() / 1e6;
      // The loaded figure adds the counts after the delete and after the undo, so a page loaded at
      // both moments counts twice.
      std::printf(
          "  run %d: delete %.1f ms, undo %.1f ms, pages loaded %d, pages after undo %d | raw "
          "engine delete %.1f ms (no way back)\n",
          run + 1, deleteMs, undoMs, loadedAfterDelete + loadedPages(&document),
          document.pageCount(), rawEngineDelete(bytes, pages));
    }
    // The document ends with this block, and no target may be made for it afterwards.
    g_document = nullptr;
  } else {
    std::printf("%s: not there (tools/bench/fetch-manuals.sh fetches it); skipped\n",
                qPrintable(manual));
  }

  // 200 of 1,000 pages deleted and undone inside a history with the default budget.
  {
    const QString path = QDir::tempPath() + QStringLiteral("/bench_pageundo_1000.pdf");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray::fromStdString(apptest::taggedDocument(1000, "", true)));
    out.close();
    ZuPDFDocument document(path, QString());
    g_document = &document;
    ZuUndoRedoGlobalLimiter limiter;
    limiter.maxMemory =
        ZuUndoRedoGlobalLimiter::memoryBudget(ZuUndoRedoGlobalLimiter::kDefaultMaxMemory, 25);
    ZuCmdBasedUndoRedoHistory history(-1, -1, &limiter);
    QVector<int> pages;
    // Every fifth page from 0 to 995, which is exactly 200 pages.
    for (int i = 0; i < 1000 && pages.size() < 200; i += 5)
      pages.append(i);
    auto* command = new ZuPDFPageDeleteUndoRedoCmd(pages);
    ZuUndoRedoContext first = context();
    // Runs before the entry is pushed, so the history receives a command that already holds what
    // it needs for undo, and the first memory figure includes that.
    command->firstRun(first);
    auto* entry = new ZuUndoRedoHistoryEntry();
    entry->addCmd(command);
    history.push(entry);
    const qint64 afterDelete = history.memoryUsage();
    ZuUndoRedoContext again = context();
    history.undo(again);
    // Read again because the undone entry stays in the history for a redo.
    const qint64 afterUndo = history.memoryUsage();
    std::printf(
        "1000-page document, 200 pages deleted: history holds %lld bytes, %lld after undo; "
        "budget %lld bytes; file %lld bytes; pages %d after undo\n",
        static_cast<long long>(afterDelete), static_cast<long long>(afterUndo),
        static_cast<long long>(limiter.maxMemory), static_cast<long long>(QFileInfo(path).size()),
        document.pageCount());
    g_document = nullptr;
    QFile::remove(path);
  }
  g_targets = nullptr;
  // Both documents are out of scope by now, so the library stops with none of them open.
  ZuPDFLibrary::instance()->stop();
  return 0;
}
