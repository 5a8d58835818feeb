// The page undo commands against a recording target: page lists and selections of the
// reports, the document-wide texts they apply, the records they keep and their memory costs.

#include <gtest/gtest.h>

#include <memory>

#include "commands/undocmds/zupdfpagedeleteundoredocmd.h"
#include "commands/undocmds/zupdfpageinsertundoredocmd.h"
#include "commands/undocmds/zupdfpagemoveundoredocmd.h"
#include "commands/undocmds/zupdfpagerotateundoredocmd.h"
#include "commands/undocmds/zupdfpagesmoveundoredocmd.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "fpdf_formfill.h"
#include "model/zuchangereport.h"
#include "model/zupdfbaseprivatedata.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/appcommands/appcommands_test_util.h"
#include "tests/commands/undocmds/undo_test_targets.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// What one change report carried: the zero-based places it lists and the report's value, which the
// tests read as the page to select. A rotation leaves the list empty and the value at -1.
struct Report {
  QVector<int> pages;
  int select;
};

// One document-wide text request. Both page bounds are zero-based and inclusive: two pages
// inserted at place 1 give first 1 and last 2.
struct TextCall {
  QSet<int> kinds;
  int first;
  int last;
};

// Takes the place of the view: it touches no widget, and only counts the calls or stores their
// arguments for the test to compare. The document it hands out is a real one, so the commands
// really change pages.
class RecordingTarget : public ZuPDFPageUndoRedoTarget {
 public:
  ZuPDFDocument* pdfDocument() const override { return document; }
  void prepareForPageChange() override { ++prepared; }
  bool hasForm() const override {
    // The form type comes straight from PDFium, which isn't thread-safe, so the engine lock is
    // held for the call.
    const ZuEngineLock locker;
    return FPDF_GetFormType(document->handle()) != FORMTYPE_NONE;
  }
  // Kept as the stored numbers of the kinds, which files hold and so never change.
  void applyDocumentWideText(const ZuPDFDocumentWideTextKindSet& p_kinds,
                             int p_first,
                             int p_last) override {
    // A set makes the comparison independent of the order in which the kinds come.
    QSet<int> numbers;
    for (ZuPDFDocumentWideTextKind kind : p_kinds)
      numbers.insert(ZuPDFDocumentWideTextKinds::number(kind));
    texts.append({numbers, p_first, p_last});
  }
  void processChangeReport(const ZuChangeReport* p_report) override {
    // A command's first run arrives here as well as its undo and redo, so all three must give this
    // origin and the id -1.
    EXPECT_EQ(p_report->origin().kind, ZuChangeReportOrigin::UndoRedo);
    EXPECT_EQ(p_report->origin().id, -1);
    EXPECT_EQ(p_report->kind(), ZuReportChangePages);
    EXPECT_TRUE(p_report->hasCategory(ZuReportCategoryPages));
    auto* extra =
        dynamic_cast<ZuPDFPageCountOrOrderChangedReportExtraInfos*>(p_report->extraInfos());
    // A failed ASSERT only leaves this function, not the test. The report then isn't stored, and
    // the test's own check of the number of reports fails too.
    ASSERT_NE(extra, nullptr);
    reports.append({extra->pages(), extra->value()});
  }
  void recreateFormFieldHandler() override { ++formHandlersMade; }
  void relayoutViews() override { ++relayouts; }
  void updateViews(bool p_contentChanged, bool p_repaint) override {
    EXPECT_TRUE(p_contentChanged && p_repaint);
    ++updates;
  }
  QWidget* dialogParent() const override { return nullptr; }

  // Empties the lists but leaves the counters running. A test that compares a counter has to reset
  // it itself or expect the running total.
  void clear() {
    reports.clear();
    texts.clear();
  }

  // Not owned. The fixture's open() points it at each new document.
  ZuPDFDocument* document = nullptr;
  int prepared = 0;
  int formHandlersMade = 0;
  int relayouts = 0;
  int updates = 0;
  QList<Report> reports;
  QList<TextCall> texts;
};

// Lets the free function context() reach the fixture's targets. It is set only between SetUp and
// TearDown, so context() may be called from a test body but not from a static initializer.
undotest::Targets* g_targets = nullptr;

// The context of the view's history, as the page panel gets it.
ZuUndoRedoContext context() {
  return g_targets->context();
}

class PageUndoTest : public ::testing::Test {
 protected:
  // The factory gives out a new forwarding target at each call, so a command can't depend on one
  // target object living from run to undo. The records still gather in the single m_target.
  void SetUp() override {
    // A forwarding target, as the view makes one per step.
    m_targets.page = [this]() { return std::make_unique<ForwardingTarget>(&m_target); };
    g_targets = &m_targets;
  }
  void TearDown() override {
    g_targets = nullptr;
    // The dialog callback is set on the class, not on a command, and the insert tests capture
    // locals in it by reference. Clearing it here keeps it from outliving them.
    ZuPDFPageUndoRedoServices::setInsertPagesDialog(nullptr);
  }

  // Opens a document of pages each tagged by their original index (their MediaBox width is
  // 100 + index), with optional extra page entries.
  void open(int p_count, const std::string& p_extra = "") {
    // Assigning the new document destroys the one before, so a table test can call this once per
    // case and start from untouched pages.
    m_document = apptest::openTagged(m_dir, p_count, p_extra);
    ASSERT_TRUE(m_document);
    m_target.document = m_document.get();
  }
  // The original index of each page, in the present order. A page put in by a command has no tag
  // and reads as -1, as the insert test shows.
  QVector<int> order() { return apptest::pageTags(m_document.get()); }

  // Passes each call on to the recorder except dialogParent, which is null here too. It holds a
  // plain pointer, so the recorder must outlive it; as a fixture member it does.
  struct ForwardingTarget : ZuPDFPageUndoRedoTarget {
    explicit ForwardingTarget(RecordingTarget* p_to) : to(p_to) {}
    ZuPDFDocument* pdfDocument() const override { return to->pdfDocument(); }
    void prepareForPageChange() override { to->prepareForPageChange(); }
    bool hasForm() const override { return to->hasForm(); }
    void applyDocumentWideText(const ZuPDFDocumentWideTextKindSet& k, int f, int l) override {
      to->applyDocumentWideText(k, f, l);
    }
    void processChangeReport(const ZuChangeReport* r) override { to->processChangeReport(r); }
    void recreateFormFieldHandler() override { to->recreateFormFieldHandler(); }
    void relayoutViews() override { to->relayoutViews(); }
    void updateViews(bool c, bool r) override { to->updateViews(c, r); }
    QWidget* dialogParent() const override { return nullptr; }
    RecordingTarget* to;
  };

  // Members are destroyed in reverse order, so the document goes before the directory that was
  // used to open it.
  testpdf::TempDir m_dir;
  std::unique_ptr<ZuPDFDocument> m_document;
  RecordingTarget m_target;
  undotest::Targets m_targets;
};

// ---- Delete ----

struct DeleteCase {
  const char* name;
  int count;
  // May be unsorted and may name a page twice; the command has to cope with both.
  QVector<int> pageNrs;
  QVector<int> orderAfter;
  // Places in the shortened document, from the first deleted place to the end. Deleting 1 and 3 of
  // five pages leaves three, so places 1 and 2 are listed; deleting the tail leaves none.
  QVector<int> reportAfter;
  // The page before the first deleted one, or 0 when the first page itself goes: deleting 3 and 1
  // selects 0, deleting 3 and 4 selects 2.
  int selectAfter;
  // Places in the full document again, from the first deleted page to the end: 1 to 4 when pages 1
  // and 3 of five come back. The selection returns to that first page.
  QVector<int> reportUndo;
  int selectUndo;
};

TEST_F(PageUndoTest, DeleteTable) {
  const DeleteCase cases[] = {
      {"inner pages", 5, {3, 1}, {0, 2, 4}, {1, 2}, 0, {1, 2, 3, 4}, 1},
      {"a page given twice", 5, {2, 2}, {0, 1, 3, 4}, {2, 3}, 1, {2, 3, 4}, 2},
      {"the last two pages", 5, {3, 4}, {0, 1, 2}, {}, 2, {3, 4}, 3},
      {"the first page", 3, {0}, {1, 2}, {0, 1}, 0, {0, 1, 2}, 0},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.count);
    m_target.clear();
    ZuPDFPageDeleteUndoRedoCmd command(c.pageNrs);
    ZuUndoRedoContext first = context();
    ASSERT_TRUE(command.firstRun(first));
    EXPECT_EQ(order(), c.orderAfter);
    ASSERT_EQ(m_target.reports.size(), 1);
    EXPECT_EQ(m_target.reports[0].pages, c.reportAfter);
    EXPECT_EQ(m_target.reports[0].select, c.selectAfter);
    // Page numbering only where pages moved up; nothing when no page follows the first one.
    if (c.reportAfter.isEmpty()) {
      EXPECT_TRUE(m_target.texts.isEmpty());
    } else {
      ASSERT_EQ(m_target.texts.size(), 1);
      EXPECT_EQ(m_target.texts[0].kinds, QSet<int>{-3});
      EXPECT_EQ(m_target.texts[0].first, c.reportAfter.first());
      EXPECT_EQ(m_target.texts[0].last, c.reportAfter.last());
    }

    // Forgets the records of the first run, so that the single report expected below can only come
    // from the undo.
    m_target.clear();
    ZuUndoRedoContext ctx = context();
    command.undo(ctx);
    EXPECT_EQ(order(), apptest::identity(c.count));
    ASSERT_EQ(m_target.reports.size(), 1);
    EXPECT_EQ(m_target.reports[0].pages, c.reportUndo);
    EXPECT_EQ(m_target.reports[0].select, c.selectUndo);

    // A second round shows that the pages an undo has put back can be taken out and put back once
    // more.
    command.redo(ctx);
    EXPECT_EQ(order(), c.orderAfter);
    command.undo(ctx);
    EXPECT_EQ(order(), apptest::identity(c.count));
  }
}

TEST_F(PageUndoTest, DeletingEveryPageLeavesAnEmptyPageOfTheFirstPagesSizeAndRotation) {
  open(3, "/Rotate 90");
  ZuPDFPageDeleteUndoRedoCmd command({0, 1, 2});
  ZuUndoRedoContext first = context();
  ASSERT_TRUE(command.firstRun(first));
  // Three pages are deleted and one is added, so the count ends at 1 and not at 0.
  ASSERT_EQ(m_document->pageCount(), 1);
  EXPECT_TRUE(command.emptyPageAdded());
  {
    QSharedPointer<ZuPDFPage> page = m_document->page(0, true);
    ASSERT_TRUE(page);
    // The rotation is counted in quarter turns, so /Rotate 90 reads as 1.
    EXPECT_EQ(page->rotation(), 1);
    // The first page's box, 100 x 200 points (width and height before the turn).
    const QRectF box = m_document->pageGeometry().pages[0].box;
    EXPECT_DOUBLE_EQ(box.width(), 100);
    // The absolute value accepts a box whose y axis runs either way; only its size matters here.
    EXPECT_DOUBLE_EQ(std::abs(box.height()), 200);
  }
  ASSERT_EQ(m_target.reports.size(), 1);
  EXPECT_EQ(m_target.reports[0].pages, QVector<int>{0});
  EXPECT_EQ(m_target.reports[0].select, 0);
  ASSERT_EQ(m_target.texts.size(), 2);
  // The added page gets these kinds for itself alone, place 0 to 0. The page numbering follows as
  // a separate call, the same pair of calls as for inserted pages.
  EXPECT_EQ(m_target.texts[0].kinds, (QSet<int>{-1, -2, -4}));
  EXPECT_EQ(m_target.texts[0].first, 0);
  EXPECT_EQ(m_target.texts[0].last, 0);
  EXPECT_EQ(m_target.texts[1].kinds, QSet<int>{-3});

  m_target.clear();
  ZuUndoRedoContext ctx = context();
  command.undo(ctx);
  // This also proves that undo removes the added empty page: if it stayed, the list would hold a
  // fourth entry.
  EXPECT_EQ(order(), apptest::identity(3));
  ASSERT_EQ(m_target.reports.size(), 1);
  EXPECT_EQ(m_target.reports[0].pages, (QVector<int>{0, 1, 2}));
  EXPECT_EQ(m_target.reports[0].select, 0);
}

TEST_F(PageUndoTest, DeleteRefusesWithoutPagesOrView) {
  open(3);
  struct Case {
    const char* name;
    QVector<int> pages;
    // A default-made context has no view behind it, which is what the second case needs.
    ZuUndoRedoContext context;
  } cases[] = {
      {"empty list", {}, context()},
      {"no view", {1}, ZuUndoRedoContext()},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZuPDFPageDeleteUndoRedoCmd command(c.pages);
    EXPECT_FALSE(command.firstRun(c.context));
    EXPECT_EQ(order(), apptest::identity(3));
  }
  EXPECT_TRUE(m_target.reports.isEmpty());
}

TEST_F(PageUndoTest, DeleteKeepsPrivateDataOfLoadedPagesAndCountsIt) {
  // Not read again, but alive until the test ends, so it covers the deletion, the undo and the
  // reads after it.
  apptest::PrivateDataFlavour flavour;
  open(3);
  // The pointers keep pages 1 and 2 loaded while their bytes are set and the command runs. Page 0
  // gets no data, to show that such a page adds no cost.
  QSharedPointer<ZuPDFPage> page1 = m_document->page(1, true);
  QSharedPointer<ZuPDFPage> page2 = m_document->page(2, true);
  apptest::setPrivateBytes(page1.data(), QByteArray(100, 'a'));
  apptest::setPrivateBytes(page2.data(), QByteArray(20, 'b'));

  ZuPDFPageDeleteUndoRedoCmd command({0, 1, 2});
  ZuUndoRedoContext first = context();
  // Before the run the cost is just the fixed 13, although three pages are already listed: the 12
  // per page count only once the pages have been deleted.
  EXPECT_EQ(command.memoryCost(), 12 * 0 + 13);
  ASSERT_TRUE(command.firstRun(first));
  // Drops the test's own hold on the pages. Otherwise the old page objects would live on, and the
  // bytes read after the undo could be theirs and not the restored ones.
  page1.reset();
  page2.reset();
  // Takes off the 49 for three records and the fixed part; what remains is the size of the saved
  // blobs, which must exceed the 100 + 20 bytes put in.
  const qint64 saved = command.memoryCost() - (12 * 3 + 13);
  // Each page's blob holds its bytes and some framing; the page without data adds nothing.
  EXPECT_GT(saved, 120);
  ZuUndoRedoContext ctx = context();
  command.undo(ctx);
  // After the undo the blobs no longer count, while the three page records still do, so the cost
  // is back at 49.
  EXPECT_EQ(command.memoryCost(), 12 * 3 + 13);
  EXPECT_EQ(apptest::privateBytes(m_document->page(1, true).data()), QByteArray(100, 'a'));
  EXPECT_EQ(apptest::privateBytes(m_document->page(2, true).data()), QByteArray(20, 'b'));
  EXPECT_EQ(apptest::privateBytes(m_document->page(0, true).data()), QByteArray());
}

TEST_F(PageUndoTest, ACommandDestroyedWhilePagesAreDeletedLetsThemGo) {
  open(4);
  {
    // The inner scope ends the command while its pages are out of the document, with no undo
    // before.
    ZuPDFPageDeleteUndoRedoCmd command({1, 2});
    ZuUndoRedoContext first = context();
    ASSERT_TRUE(command.firstRun(first));
  }
  EXPECT_EQ(order(), (QVector<int>{0, 3}));
  // The document stays whole: the rest of the pages still load and save.
  const std::string path = m_dir.File("after.pdf");
  EXPECT_EQ(m_document->save(QString::fromStdString(path), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
  // A second document reads the tags from the written file, so the check doesn't rest on what the
  // first one holds in memory.
  ZuPDFDocument reopened(QString::fromStdString(path), QString());
  EXPECT_EQ(apptest::pageTags(&reopened), (QVector<int>{0, 3}));
}

// ---- Rotate ----

TEST_F(PageUndoTest, RotateTurnsEachListedPageOnceAndBack) {
  struct Case {
    const char* name;
    // Given in degrees for the file's /Rotate entry, while the expected value below is in quarter
    // turns. Left takes one off and right adds one, modulo 4: left from 0 gives 3, right from 270
    // gives (3 + 1) % 4 = 0.
    int startRotate;
    bool left;
    int after;
  } cases[] = {
      {"left from 0", 0, true, 3},
      {"right from 0", 0, false, 1},
      {"left from 90", 90, true, 0},
      {"right from 270", 270, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(3, "/Rotate " + std::to_string(c.startRotate));
    m_target.clear();
    // Page 2 is listed twice but must turn once. Turned twice to the left from 0 it would read 2
    // and not the expected 3.
    ZuPDFPageRotateUndoRedoCmd command({2, 0, 2}, c.left);
    ZuUndoRedoContext first = context();
    ASSERT_TRUE(command.firstRun(first));
    EXPECT_EQ(command.pageNrs(), (QVector<int>{0, 2}));
    // 13 in all: the cost goes by the three numbers as given, not by the two distinct pages left
    // in pageNrs().
    EXPECT_EQ(command.memoryCost(), 3 * 4 + 1);
    const int start = c.startRotate / 90;
    EXPECT_EQ(m_document->page(0, true)->rotation(), c.after);
    // The page between the two listed ones must keep its rotation.
    EXPECT_EQ(m_document->page(1, true)->rotation(), start);
    EXPECT_EQ(m_document->page(2, true)->rotation(), c.after);
    ASSERT_EQ(m_target.reports.size(), 1);
    // Turning pages changes neither their number nor their order, so no place is listed and no
    // selection is asked for.
    EXPECT_TRUE(m_target.reports[0].pages.isEmpty());
    EXPECT_EQ(m_target.reports[0].select, -1);
    ZuUndoRedoContext ctx = context();
    command.undo(ctx);
    EXPECT_EQ(m_document->page(0, true)->rotation(), start);
    EXPECT_EQ(m_document->page(2, true)->rotation(), start);
    command.redo(ctx);
    EXPECT_EQ(m_document->page(2, true)->rotation(), c.after);
  }
}

TEST_F(PageUndoTest, RotateRefusesAnEmptyList) {
  open(2);
  ZuPDFPageRotateUndoRedoCmd command({}, true);
  ZuUndoRedoContext empty = context();
  EXPECT_FALSE(command.firstRun(empty));
  EXPECT_EQ(m_document->page(0, true)->rotation(), 0);
  EXPECT_TRUE(m_target.reports.isEmpty());
}

// ---- Move ----

TEST_F(PageUndoTest, MoveTable) {
  struct Case {
    const char* name;
    int page;
    bool up;
    QVector<int> orderAfter;
    // A move down lists the two swapped places and the one after them, if there is one: 2, 3 and 4
    // for page 2 of five, but only 3 and 4 for page 3. A move up lists just the two swapped
    // places. Undo is the opposite move, so its list follows the other rule.
    QVector<int> report;
    // The selection follows the moved page: 3 after page 2 went down, and 2 again after the undo.
    int select;
    QVector<int> undoReport;
    int undoSelect;
  } cases[] = {
      {"page 2 down", 2, false, {0, 1, 3, 2, 4}, {2, 3, 4}, 3, {2, 3}, 2},
      {"page 2 up", 2, true, {0, 2, 1, 3, 4}, {1, 2}, 1, {1, 2, 3}, 2},
      {"second to last down", 3, false, {0, 1, 2, 4, 3}, {3, 4}, 4, {3, 4}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(5);
    m_target.clear();
    ZuPDFPageMoveUndoRedoCmd command(c.page, c.up);
    ZuUndoRedoContext first = context();
    ASSERT_TRUE(command.firstRun(first));
    EXPECT_EQ(order(), c.orderAfter);
    ASSERT_EQ(m_target.reports.size(), 1);
    EXPECT_EQ(m_target.reports[0].pages, c.report);
    EXPECT_EQ(m_target.reports[0].select, c.select);
    ASSERT_EQ(m_target.texts.size(), 1);
    EXPECT_EQ(m_target.texts[0].first, c.report.first());
    EXPECT_EQ(m_target.texts[0].last, c.report.last());
    m_target.clear();
    ZuUndoRedoContext ctx = context();
    command.undo(ctx);
    EXPECT_EQ(order(), apptest::identity(5));
    ASSERT_EQ(m_target.reports.size(), 1);
    EXPECT_EQ(m_target.reports[0].pages, c.undoReport);
    EXPECT_EQ(m_target.reports[0].select, c.undoSelect);
    command.redo(ctx);
    EXPECT_EQ(order(), c.orderAfter);
    // The cost is the same 5 for each case, whatever page is moved and in whichever direction.
    EXPECT_EQ(command.memoryCost(), 5);
  }
}

TEST_F(PageUndoTest, MoveBeyondTheEndsIsRefused) {
  open(5);
  // In five pages the first can't go up and the last can't go down; 7 and -1 name no page at all.
  for (auto [page, up] : {std::pair<int, bool>{0, true}, {4, false}, {7, true}, {-1, false}}) {
    SCOPED_TRACE(page);
    ZuPDFPageMoveUndoRedoCmd command(page, up);
    ZuUndoRedoContext first = context();
    EXPECT_FALSE(command.firstRun(first));
  }
  EXPECT_EQ(order(), apptest::identity(5));
  EXPECT_TRUE(m_target.reports.isEmpty());
}

// A set of pages moved together: each page once at most, one report, one text update and one
// refresh per run, and undo and redo as one step.
TEST_F(PageUndoTest, MovingASetOfPagesIsOneStepWithOneReport) {
  struct Case {
    const char* name;
    int count;
    QVector<int> pages;
    // A gap in the old order, counted before any page is taken out: 0 is the front and the page
    // count is the end.
    int insertAt;
    // The moved pages form one block in document order, not in the order given: {6, 0, 5} before
    // page 3 lands as 0, 5, 6.
    QVector<int> orderAfter;
    // Runs from the first to the last place whose page changed. In the last case pages 2 and 3
    // already stand right, so only places 4 and 5 are listed, though the block starts at 2.
    QVector<int> report;
    // Where the block starts: the gap less the moved pages that stood before it. For {6, 0, 5}
    // before page 3 only page 0 did, so it is 3 - 1 = 2.
    int select;
  } cases[] = {
      {"one page far down", 6, {1}, 5, {0, 2, 3, 4, 1, 5}, {1, 2, 3, 4}, 4},
      {"one page to the end", 6, {1}, 6, {0, 2, 3, 4, 5, 1}, {1, 2, 3, 4, 5}, 5},
      {"one page to the front", 6, {4}, 0, {4, 0, 1, 2, 3, 5}, {0, 1, 2, 3, 4}, 0},
      {"scattered pages before page 3",
       8,
       {6, 0, 5},
       3,
       {1, 2, 0, 5, 6, 3, 4, 7},
       {0, 1, 2, 3, 4, 5, 6},
       2},
      {"pages on both sides of the place",
       8,
       {1, 6, 4},
       4,
       {0, 2, 3, 1, 4, 6, 5, 7},
       {1, 2, 3, 4, 5, 6},
       3},
      {"a block dropped inside itself", 8, {2, 3, 5}, 3, {0, 1, 2, 3, 5, 4, 6, 7}, {4, 5}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.count);
    m_target.clear();
    // clear() leaves the counters alone, so they are reset here for each case.
    m_target.relayouts = m_target.updates = 0;
    ZuPDFPagesMoveUndoRedoCmd command(c.pages, c.insertAt);
    ZuUndoRedoContext first = context();
    ASSERT_TRUE(command.firstRun(first));
    EXPECT_EQ(order(), c.orderAfter);
    // One engine move per moved page is the upper limit; pages already in place may need none.
    EXPECT_LE(command.lastEngineMoves(), c.pages.size());
    EXPECT_EQ(command.firstPlaceAfter(), c.select);
    ASSERT_EQ(m_target.reports.size(), 1);
    EXPECT_EQ(m_target.reports[0].pages, c.report);
    EXPECT_EQ(m_target.reports[0].select, c.select);
    ASSERT_EQ(m_target.texts.size(), 1);
    EXPECT_EQ(m_target.texts[0].first, c.report.first());
    EXPECT_EQ(m_target.texts[0].last, c.report.last());
    EXPECT_EQ(m_target.relayouts, 1);
    EXPECT_EQ(m_target.updates, 1);
    for (int round = 0; round < 2; ++round) {
      m_target.clear();
      ZuUndoRedoContext ctx = context();
      command.undo(ctx);
      EXPECT_EQ(order(), apptest::identity(c.count));
      EXPECT_LE(command.lastEngineMoves(), c.pages.size());
      ASSERT_EQ(m_target.reports.size(), 1);
      // Undo selects the lowest moved page at its old place, whatever order the list was given in:
      // page 0 for {6, 0, 5}.
      EXPECT_EQ(m_target.reports[0].select,
                ZuPDFPageUndoRedoCmdBase::sortedUnique(c.pages).first());
      command.redo(ctx);
      EXPECT_EQ(order(), c.orderAfter);
      // The records were cleared before the undo, so the two reports are one from the undo and one
      // from the redo.
      EXPECT_EQ(m_target.reports.size(), 2);
      // The counter runs on: 1 after the first run, then two more per round, so 3 and then 5.
      EXPECT_EQ(m_target.relayouts, 3 + 2 * round);
    }
  }
}

TEST_F(PageUndoTest, EveryMoveOfASetOfPagesGivesItsOrderAndBack) {
  // Sets of pages of every shape, from a fixed seed.
  quint32 seed = 72;
  // A small linear congruential generator giving 0 to p_bound - 1; p_bound must be above 0. The
  // unsigned product wraps by definition, so the sequence is the same on each platform. The low 8
  // bits are dropped because in such generators they repeat soonest.
  const auto next = [&seed](int p_bound) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % quint32(p_bound));
  };
  for (int round = 0; round < 60; ++round) {
    const int count = 1 + next(14);
    open(count);
    QVector<int> pages;
    for (int i = 0; i < count; ++i)
      if (next(3) == 0)
        pages.append(i);
    // When the one-in-three draw picks no page, one is chosen outright, since an empty list is a
    // refusal with a test of its own.
    if (pages.isEmpty())
      pages.append(next(count));
    // The extra 1 in the bound lets the gap after the last page come up too.
    const int insertAt = next(count + 1);
    SCOPED_TRACE(::testing::Message() << count << " pages, " << pages.size() << " moved from "
                                      << pages.first() << " before " << insertAt);
    // The expected order comes from the command class itself, so this test checks that the
    // engine's moves reach it. The orders written out by hand are in the table test above.
    const QVector<int> wanted = ZuPDFPagesMoveUndoRedoCmd::orderAfter(count, pages, insertAt);
    ZuPDFPagesMoveUndoRedoCmd command(pages, insertAt);
    ZuUndoRedoContext ctx = context();
    // The draw may leave everything where it was, as it must with a single page. The command then
    // has to refuse, and there is nothing to undo.
    if (wanted == apptest::identity(count)) {
      EXPECT_FALSE(command.firstRun(ctx));
      continue;
    }
    ASSERT_TRUE(command.firstRun(ctx));
    EXPECT_EQ(order(), wanted);
    EXPECT_LE(command.lastEngineMoves(), pages.size());
    command.undo(ctx);
    EXPECT_EQ(order(), apptest::identity(count));
    EXPECT_LE(command.lastEngineMoves(), pages.size());
    command.redo(ctx);
    EXPECT_EQ(order(), wanted);
  }
}

TEST_F(PageUndoTest, AMoveOfPagesThatChangesNothingOrLeavesTheDocumentIsRefused) {
  open(5);
  // Page 2 already lies between gaps 2 and 3, and the block 1, 2 between gaps 1 and 3, so the
  // first four change nothing. Then come an empty list, two pages that don't exist, and the gaps 6
  // and -1, outside the 0 to 5 of five pages.
  const struct {
    QVector<int> pages;
    int insertAt;
  } cases[] = {{{2}, 2}, {{2}, 3},  {{1, 2}, 1}, {{1, 2}, 3}, {{}, 0},
               {{5}, 0}, {{-1}, 0}, {{1}, 6},    {{1}, -1}};
  for (const auto& c : cases) {
    ZuPDFPagesMoveUndoRedoCmd command(c.pages, c.insertAt);
    ZuUndoRedoContext first = context();
    EXPECT_FALSE(command.firstRun(first)) << c.insertAt;
  }
  EXPECT_EQ(order(), apptest::identity(5));
  EXPECT_TRUE(m_target.reports.isEmpty());
}

// ---- Insert ----

TEST_F(PageUndoTest, InsertTwoEmptyPagesThenUndoAndRedo) {
  open(3);
  QSizeF proposed;
  // Answers in place of the dialog: it notes the size offered, fills in the choice and returns
  // true to accept.
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [&proposed](QWidget*, const QSizeF& p_size, ZuPDFInsertPagesChoice* p_choice) {
        proposed = p_size;
        p_choice->width = 300;
        p_choice->height = 400;
        p_choice->count = 2;
        return true;
      });
  // Inserts before page 1 and takes page 2, zero-based, as the template for the proposed size.
  ZuPDFPageInsertUndoRedoCmd command(1, 2);
  ZuUndoRedoContext first = context();
  ASSERT_TRUE(command.firstRun(first));
  // The template page's size is proposed: page 2 is 102 x 200.
  EXPECT_EQ(proposed, QSizeF(102, 200));
  EXPECT_EQ(order(), (QVector<int>{0, -1, -1, 1, 2}));
  EXPECT_EQ(m_document->pageGeometry().pages[1].size, QSizeF(300, 400));
  ASSERT_EQ(m_target.reports.size(), 1);
  EXPECT_EQ(m_target.reports[0].pages, (QVector<int>{1, 2, 3, 4}));
  // New pages stand at places 1 and 2, and the second of them is selected.
  EXPECT_EQ(m_target.reports[0].select, 2);
  ASSERT_EQ(m_target.texts.size(), 2);
  // These kinds go only to the new pages, places 1 to 2. The numbering below runs on to place 4,
  // because the pages behind have moved as well.
  EXPECT_EQ(m_target.texts[0].kinds, (QSet<int>{-1, -2, -4}));
  EXPECT_EQ(m_target.texts[0].first, 1);
  EXPECT_EQ(m_target.texts[0].last, 2);
  EXPECT_EQ(m_target.texts[1].kinds, QSet<int>{-3});
  EXPECT_EQ(m_target.texts[1].first, 1);
  EXPECT_EQ(m_target.texts[1].last, 4);
  EXPECT_EQ(command.memoryCost(), 16);

  m_target.clear();
  ZuUndoRedoContext ctx = context();
  command.undo(ctx);
  EXPECT_EQ(order(), apptest::identity(3));
  ASSERT_EQ(m_target.reports.size(), 1);
  EXPECT_EQ(m_target.reports[0].pages, (QVector<int>{1, 2}));
  // With the new pages gone, the selection falls on the page before the place of insertion.
  EXPECT_EQ(m_target.reports[0].select, 0);
  // Once undone, the two pages taken out count 8 each on top of the fixed 16, so 32.
  EXPECT_EQ(command.memoryCost(), 2 * 8 + 16);

  m_target.clear();
  command.redo(ctx);
  EXPECT_EQ(order(), (QVector<int>{0, -1, -1, 1, 2}));
  EXPECT_EQ(m_target.reports[0].pages, (QVector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m_target.reports[0].select, 2);
  // No form came in with the empty pages, so the form handler is left as it is through run, undo
  // and redo.
  EXPECT_EQ(m_target.formHandlersMade, 0);
}

TEST_F(PageUndoTest, InsertRefusals) {
  open(3);
  struct Case {
    const char* name;
    int insertAt;
    // Fills in the choice as a user would and returns whether it was accepted.
    std::function<bool(ZuPDFInsertPagesChoice*)> answer;
  } cases[] = {
      {"dialog cancelled", 0, [](ZuPDFInsertPagesChoice*) { return false; }},
      {"negative index", -1,
       [](ZuPDFInsertPagesChoice* p) {
         // A valid size and count, so that only the index -1 can be the reason for the refusal.
         p->width = p->height = 10;
         p->count = 1;
         return true;
       }},
      {"no pages asked for", 0,
       [](ZuPDFInsertPagesChoice* p) {
         p->width = p->height = 10;
         p->count = 0;
         return true;
       }},
      {"a file that doesn't open", 0,
       [](ZuPDFInsertPagesChoice* p) {
         // The dialog is accepted, and the refusal has to come from the attempt to open the file.
         p->fromFile = true;
         p->path = QStringLiteral("/nonexistent.pdf");
         return true;
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZuPDFPageUndoRedoServices::setInsertPagesDialog(
        [&c, this](QWidget*, const QSizeF& p_size, ZuPDFInsertPagesChoice* p_choice) {
          // Without a template page the proposal is the size of the page beside, here the
          // first one the new pages would go before.
          EXPECT_EQ(p_size, m_document->pageGeometry().pages[0].size);
          return c.answer(p_choice);
        });
    ZuPDFPageInsertUndoRedoCmd command(c.insertAt);
    ZuUndoRedoContext first = context();
    EXPECT_FALSE(command.firstRun(first));
    EXPECT_EQ(order(), apptest::identity(3));
  }
  EXPECT_TRUE(m_target.reports.isEmpty());
}

TEST_F(PageUndoTest, ImportingAFormIntoADocumentWithoutOneMakesANewFormHandlerOnce) {
  open(2);
  const std::string other = m_dir.File("form.pdf");
  ASSERT_TRUE(testpdf::WriteFile(other, apptest::formDocument(2)));
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [&other](QWidget*, const QSizeF&, ZuPDFInsertPagesChoice* p_choice) {
        p_choice->fromFile = true;
        p_choice->path = QString::fromStdString(other);
        return true;
      });
  // Place 2 is the end of the two-page document, so the imported pages are appended.
  ZuPDFPageInsertUndoRedoCmd command(2);
  ZuUndoRedoContext first = context();
  ASSERT_TRUE(command.firstRun(first));
  EXPECT_EQ(command.insertedCount(), 2);
  EXPECT_EQ(m_document->pageCount(), 4);
  // The document had no form before the import and has one after it, which calls for one new
  // handler.
  EXPECT_EQ(m_target.formHandlersMade, 1);
  ZuUndoRedoContext ctx = context();
  command.undo(ctx);
  EXPECT_EQ(m_document->pageCount(), 2);
  command.redo(ctx);
  EXPECT_EQ(m_document->pageCount(), 4);
  // Still 1 after the undo and redo: bringing the same pages back doesn't make another handler.
  EXPECT_EQ(m_target.formHandlersMade, 1);
}

// Pages from a damaged file: qpdf rebuilds the file while it opens, and the wait for qpdf is
// no wait under the engine lock.
TEST_F(PageUndoTest, ImportingFromADamagedFileRebuildsItOutsideTheLock) {
  open(2);
  const std::string other = m_dir.File("damaged.pdf");
  // The 1500 newlines in front shift each object by as many bytes, so the offsets in the
  // cross-reference table no longer point at the objects.
  ASSERT_TRUE(testpdf::WriteFile(other, std::string(1500, '\n') + testpdf::SimpleDocument(1)));
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [&other](QWidget*, const QSizeF&, ZuPDFInsertPagesChoice* p_choice) {
        p_choice->fromFile = true;
        p_choice->path = QString::fromStdString(other);
        return true;
      });
  ZuPDFPageInsertUndoRedoCmd command(2);
  ZuUndoRedoContext first = context();
  ASSERT_TRUE(command.firstRun(first));
  EXPECT_EQ(command.insertedCount(), 1);
  EXPECT_EQ(m_document->pageCount(), 3);
}

}  // namespace
