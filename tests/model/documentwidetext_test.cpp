// The page choice of the header, footer, page-number and watermark run and its walk over
// text documents and pages, seen through a painter that records its calls; what the text
// subsystem's painter writes into the pages is tested with it (tests/text).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <memory>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdfdocumentwidetext.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"

#include "services/zuprogressreportinterface.h"

using Private = ZuPDFDocumentPrivateData;

namespace {

// One paintPage call as the recorder saw it. The equality operator lets a whole QVector of calls
// be compared with an expected list, so a test checks order, kinds, mode and pages in one step.
struct Call {
  int kind;
  int mode;
  int page;
  bool operator==(const Call& p_other) const {
    return kind == p_other.kind && mode == p_other.mode && page == p_other.page;
  }
};

// Stands in for the real painter and writes nothing into the pages. paintPage is not told which
// text document it serves, so begin keeps kind and mode in members and paintPage joins them to the
// page index. A page painted before any begin would be recorded with kind 0 and mode 0.
class RecordingPainter : public ZuPDFDocumentWideTextPainter {
 public:
  void begin(Private::TextDocument* p_textDocument, int p_mode) override {
    m_kind = p_textDocument->kind;
    m_mode = p_mode;
  }
  void paintPage(ZuPDFPage*, int p_pageIndex, int p_pageCount) override {
    calls.append({m_kind, m_mode, p_pageIndex});
    lastPageCount = p_pageCount;
  }
  void end() override {}
  bool hasCopy(ZuPDFPage*, int) override { return false; }
  bool hasNumberFields(const Private::TextDocument*) override { return false; }

  QVector<Call> calls;
  // Holds just the value of the latest paintPage call; the calls themselves don't carry the page
  // count.
  int lastPageCount = 0;

 private:
  int m_kind = 0;
  int m_mode = 0;
};

class Progress : public ZuProgressReportInterface {
 public:
  Progress() : ZuProgressReportInterface(-1) {}
};

// Shares one recording painter and a fresh five-page document among the run tests. The painter is
// installed through a static function while the object belongs to the fixture, so TearDown takes
// it out again before the fixture and its painter are destroyed.
class DocumentWideTextRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuPDFDocumentWideTextPainter::install(&painter);
    document = std::make_unique<ZuPDFDocument>("t", 300.0, 400.0, 5);
    // Page indexes 0 to 4 are the basis of the expected lists in the tests below. A fatal failure
    // here keeps the test body from running, while TearDown still runs.
    ASSERT_EQ(document->pageCount(), 5);
  }
  void TearDown() override { ZuPDFDocumentWideTextPainter::install(nullptr); }

  // Asking for the item goes through privateData(), which a test may need to avoid until a certain
  // point. The result is null when the item is missing or of another type, hence the ASSERT_TRUE
  // in the tests before it is used.
  Private::TextDocumentsItem* texts() {
    return dynamic_cast<Private::TextDocumentsItem*>(
        document->privateData()->item(Private::TextDocumentsId));
  }
  // Pages painted for one kind, in call order and with repeats kept, so a page painted twice shows
  // up as a difference.
  QVector<int> pagesOf(int p_kind) const {
    QVector<int> pages;
    for (const Call& call : painter.calls)
      if (call.kind == p_kind)
        pages.append(call.page);
    return pages;
  }

  RecordingPainter painter;
  std::unique_ptr<ZuPDFDocument> document;
};

}  // namespace

// Checks the page choice as a plain function, with no document or painter involved. The page count
// is 5 in every table row, so valid indexes run from 0 to 4.
TEST(DocumentWideTextPages, RangesAndListsAsTheRunTakesThem) {
  // Unsorted and with a repeat: the expected result {1, 3} shows that the list comes back
  // ascending, not in the order given.
  const QVector<int> list = {3, 3, 1};
  // One index below the document, its last page and one beyond it; 4 alone survives.
  const QVector<int> outside = {-1, 4, 9};
  struct Case {
    const char* what;
    bool useRange;
    int first, last;
    // With a list in use, the range no longer selects pages but can still veto the run: range 0 to
    // 0 leaves {3, 3, 1} giving {1, 3}, while 7 to 8 misses the five pages and gives nothing.
    bool useList;
    // May be null while useList is set; that means no pages, not all pages.
    const QVector<int>* pages;
    QVector<int> expected;
  } cases[] = {
      {"all pages", false, -1, -1, false, nullptr, {0, 1, 2, 3, 4}},
      {"range clamped at the end", true, 2, 99, false, nullptr, {2, 3, 4}},
      {"range clamped at the start", true, -3, 1, false, nullptr, {0, 1}},
      {"range behind the document", true, 7, 9, false, nullptr, {}},
      {"last before first", true, 3, 2, false, nullptr, {}},
      {"last below 0", true, -5, -1, false, nullptr, {}},
      {"list: duplicates once", false, -1, -1, true, &list, {1, 3}},
      {"list: entries that are no page dropped", false, -1, -1, true, &outside, {4}},
      {"list with a range that only checks", true, 0, 0, true, &list, {1, 3}},
      {"list with a range outside the document", true, 7, 8, true, &list, {}},
      {"list missing", false, -1, -1, true, nullptr, {}},
  };
  for (const Case& entry : cases) {
    // Names the table row in a failure message, as all rows share the same EXPECT_EQ.
    SCOPED_TRACE(entry.what);
    EXPECT_EQ(zuDocumentWideTextPages(5, entry.useRange, entry.first, entry.last, entry.useList,
                                      entry.pages),
              entry.expected);
  }
  EXPECT_TRUE(zuDocumentWideTextPages(0, false, -1, -1, false, nullptr).isEmpty()) << "no pages";
}

TEST(DocumentWideTextFields, PageNumberAndCountAreFilledIn) {
  // The page argument is a zero-based index and is shown plus one, so 9 becomes 10; the count goes
  // in unchanged.
  EXPECT_EQ(ZuDocumentWideTextFields::expand("Page {n} of {N}", 9, 20), "Page 10 of 20");
  // Two fields side by side are replaced separately: index 0 gives "1" twice, so "11" here is not
  // page eleven.
  EXPECT_EQ(ZuDocumentWideTextFields::expand("{n}{n}/{N}", 0, 3), "11/3");
  EXPECT_EQ(ZuDocumentWideTextFields::expand("{x} {n {N", 0, 3), "{x} {n {N")
      << "only whole fields";
  EXPECT_TRUE(ZuDocumentWideTextFields::contains("a{N}"));
  EXPECT_FALSE(ZuDocumentWideTextFields::contains("Page n of N"));
  // Pairs of start and length. "Page " is 5 characters, so {n} starts at 5 with length 3; " of "
  // adds 4, which puts {N} at 5 + 3 + 4 = 12.
  const QVector<QPair<int, int>> expected = {{5, 3}, {12, 3}};
  EXPECT_EQ(ZuDocumentWideTextFields::find("Page {n} of {N}"), expected);
}

TEST_F(DocumentWideTextRun, NothingHappensWithoutPrivateDataOrTexts) {
  // This run has to come before the first call of texts(), which reaches for the private data
  // itself; after that call the case without private data could no longer be tested.
  document->applyDocumentWideText(nullptr, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
  EXPECT_TRUE(painter.calls.isEmpty()) << "the private data is not made by the run";
  ASSERT_TRUE(texts());
  document->applyDocumentWideText(nullptr, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
  EXPECT_TRUE(painter.calls.isEmpty()) << "no text document";
  // From here on there is a text document to paint, so the empty result below can be put down to
  // the set of kinds.
  texts()->header();
  const ZuPDFDocumentWideTextKindSet none;
  // The third argument switches the filter by kind on. With false and a null set, as in the calls
  // above, no kind is filtered out.
  document->applyDocumentWideText(nullptr, 0, true, &none, false, -1, -1, false, nullptr, -1);
  EXPECT_TRUE(painter.calls.isEmpty()) << "an empty set of kinds takes none";
}

TEST_F(DocumentWideTextRun, TextsInSlotOrderOverThePagesWithTheirProgress) {
  ASSERT_TRUE(texts());
  // Made in the reverse of the expected painting order, so the result can't come from the order of
  // creation.
  texts()->watermark(QStringLiteral("W"));
  texts()->footer();
  texts()->header();
  Progress progress;
  // Range 2 to 99 is cut to pages 2, 3 and 4; three text documents over three pages make the nine
  // steps checked below.
  document->applyDocumentWideText(&progress, 0, false, nullptr, true, 2, 99, false, nullptr, -1);
  // Kind -1 is the header, -2 the footer and -4 the watermark. One text document is finished on
  // all its pages before the next begins.
  const QVector<Call> expected = {{-1, 0, 2}, {-1, 0, 3}, {-1, 0, 4}, {-2, 0, 2}, {-2, 0, 3},
                                  {-2, 0, 4}, {-4, 0, 2}, {-4, 0, 3}, {-4, 0, 4}};
  EXPECT_EQ(painter.calls, expected);
  EXPECT_EQ(painter.lastPageCount, 5);
  EXPECT_EQ(progress.total(), 9);
  EXPECT_EQ(progress.progress(), 9);
}

TEST_F(DocumentWideTextRun, OnlyKindsRemoveModeAndTheSkippedPage) {
  ASSERT_TRUE(texts());
  texts()->header();
  texts()->footer();
  texts()->watermark(QStringLiteral("W"));
  const ZuPDFDocumentWideTextKindSet watermark{ZuPDFDocumentWideTextKind::Watermark};
  // Mode 1 must reach the painter unchanged through begin, and the header and footer must not be
  // begun with it.
  document->applyDocumentWideText(nullptr, 1, true, &watermark, false, -1, -1, false, nullptr, -1);
  EXPECT_EQ(pagesOf(-4), QVector<int>({0, 1, 2, 3, 4}));
  EXPECT_TRUE(pagesOf(-1).isEmpty() && pagesOf(-2).isEmpty()) << "header and footer stay";
  for (const Call& call : painter.calls)
    EXPECT_EQ(call.mode, 1);

  // The recorder keeps adding to its list, so the first run's calls have to go before pagesOf can
  // speak for the second run alone.
  painter.calls.clear();
  Progress progress;
  const ZuPDFDocumentWideTextKindSet headerFooter{ZuPDFDocumentWideTextKind::Header,
                                                  ZuPDFDocumentWideTextKind::Footer};
  // The last argument names a page to leave out, here index 2, although the range 0 to 4 includes
  // it.
  document->applyDocumentWideText(&progress, 0, true, &headerFooter, true, 0, 4, false, nullptr, 2);
  EXPECT_EQ(pagesOf(-1), QVector<int>({0, 1, 3, 4}));
  EXPECT_EQ(pagesOf(-2), QVector<int>({0, 1, 3, 4}));
  // The total still counts the skipped page: two text documents times five pages is 10. The skip
  // itself makes no step, so the progress ends at 2 times 4 = 8.
  EXPECT_EQ(progress.total(), 10);
  EXPECT_EQ(progress.progress(), 8) << "one step short per text document";
}

namespace {

// Puts a rectangle on every page it paints, as a text would be.
class RectanglePainter : public RecordingPainter {
 public:
  // Each call adds one object, so a page's object count tells how many text documents have painted
  // it.
  void paintPage(ZuPDFPage* p_page, int p_pageIndex, int p_pageCount) override {
    RecordingPainter::paintPage(p_page, p_pageIndex, p_pageCount);
    const ZuEngineLock locker;
    FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(10, 10, 50, 20);
    FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_ALTERNATE, 0);
    // The page owns the rectangle from here on, so it is not destroyed in this method.
    FPDFPage_InsertObject(p_page->handle(), rect, 0);
    // Writes the changed object list into the page's content; without it the rectangle would exist
    // just in the loaded page.
    FPDFPage_GenerateContent(p_page->handle(), 1);
  }
};

// Asks to stop once |m_after| steps are done.
class CancellingProgress : public ZuProgressReportInterface {
 public:
  explicit CancellingProgress(int p_after) : ZuProgressReportInterface(-1), m_after(p_after) {}
  // Compares with the steps already done, so a limit of 8 lets eight pages be painted and stops
  // the run before the ninth. A limit above the number of steps never cancels.
  bool isCancelRequested() override { return progress() >= m_after; }
  bool isCancellable() const override { return true; }

 private:
  int m_after;
};

// Returns -1 when the page or its handle is missing, so a page that can't be loaded is not
// mistaken for an empty one with 0 objects.
int objectCount(ZuPDFDocument* p_document, int p_index) {
  const QSharedPointer<ZuPDFPage> page = p_document->page(p_index, true);
  const ZuEngineLock locker;
  return page && page->handle() ? FPDFPage_CountObjects(page->handle()) : -1;
}

}  // namespace

TEST(DocumentWideTextCancel, ACancelledRunPutsEveryTouchedPageBack) {
  RectanglePainter painter;
  ZuPDFDocumentWideTextPainter::install(&painter);
  ZuPDFDocument document("t", 300.0, 400.0, 6);
  auto* item = dynamic_cast<Private::TextDocumentsItem*>(
      document.privateData()->item(Private::TextDocumentsId));
  ASSERT_TRUE(item);
  item->header();
  item->footer();
  for (int i = 0; i < 6; ++i)
    ASSERT_EQ(objectCount(&document, i), 0);
  // The header is on all six pages and the footer on two when the user cancels.
  CancellingProgress progress(8);
  // Two text documents over six pages would take 12 steps; the limit of 8 falls inside the
  // footer's pass, so pages with one and with two rectangles both have to be put back.
  document.applyDocumentWideText(&progress, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
  EXPECT_EQ(painter.calls.size(), 8);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(objectCount(&document, i), 0) << "page " << i;

  // The same document is run again to the end: 12 steps stay below 1000, and each page gets one
  // rectangle from the header and one from the footer. Leftovers of the cancelled run would raise
  // the count above 2.
  CancellingProgress never(1000);
  document.applyDocumentWideText(&never, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(objectCount(&document, i), 2) << "page " << i;
  // The painter is local to the test, so the installed pointer must be cleared before it goes out
  // of scope.
  ZuPDFDocumentWideTextPainter::install(nullptr);
}

namespace {

// Writes "Footer" in Helvetica on every page it paints, the page's earlier objects taken off
// first, or, once |replace| is set, a rectangle in their place: the font entry the text's
// content drew with then goes unused.
class TextThenRectanglePainter : public RecordingPainter {
 public:
  void paintPage(ZuPDFPage* p_page, int p_pageIndex, int p_pageCount) override {
    RecordingPainter::paintPage(p_page, p_pageIndex, p_pageCount);
    const ZuEngineLock locker;
    FPDF_PAGE page = p_page->handle();
    // Takes off index 0 until the page is empty, since the remaining objects move down with each
    // removal.
    while (FPDFPage_CountObjects(page) > 0) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, 0);
      // Removing hands the object to the caller, so it must be destroyed here or it would leak.
      FPDFPage_RemoveObject(page, object);
      FPDFPageObj_Destroy(object);
    }
    if (replace) {
      FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(10, 10, 50, 20);
      FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_ALTERNATE, 0);
      FPDFPage_InsertObject(page, rect, 0);
    } else {
      FPDF_PAGEOBJECT text = FPDFPageObj_NewTextObj(document, "Helvetica", 10);
      const QString label = QStringLiteral("Footer");
      FPDFText_SetText(text, reinterpret_cast<FPDF_WIDESTRING>(label.utf16()));
      FPDFPageObj_Transform(text, 1, 0, 0, 1, 20, 20);
      FPDFPage_InsertObject(page, text, 0);
    }
    FPDFPage_GenerateContent(page, 1);
  }
  // Text objects are created for a particular engine document, so this must be the handle of the
  // document being run before the first text is written.
  FPDF_DOCUMENT document = nullptr;
  bool replace = false;
};

// The engine's text of every page of the saved file.
QStringList savedTexts(const QString& p_path) {
  const ZuEngineLock locker;
  QStringList texts;
  FPDF_DOCUMENT saved = FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr);
  for (int i = 0; saved && i < FPDF_GetPageCount(saved); ++i) {
    FPDF_PAGE page = FPDF_LoadPage(saved, i);
    FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
    const int chars = FPDFText_CountChars(text);
    // One zeroed unit more than the character count, because fromUtf16 is given no length and
    // reads up to a terminator.
    QVector<unsigned short> units(chars + 1, 0);
    FPDFText_GetText(text, 0, chars, units.data());
    texts.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData())));
    FPDFText_ClosePage(text);
    FPDF_ClosePage(page);
  }
  if (saved)
    FPDF_CloseDocument(saved);
  return texts;
}

}  // namespace

// The font entries of the content writer ("/FXF1 12 0 R") in the file at |p_path|, read back
// uncompressed.
int writerFontEntries(const QString& p_path) {
  // The pattern asks for a name followed by an object reference, so a use of the font in page
  // content, such as "/FXF1 10 Tf", is not counted. Object streams are disabled so that
  // dictionaries kept inside them become readable too.
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), p_path,
              QStringLiteral("-")});
  if (!qpdf.waitForFinished(60000))
    return -1;
  return QString::fromLatin1(qpdf.readAllStandardOutput())
      .count(QRegularExpression(QStringLiteral("/FXF\\d+ \\d+ 0 R")));
}

// A run that takes the font entries of the pages' earlier text out as it writes them, and is
// cancelled half way, puts those entries back with the content: the saved file shows the
// earlier text on every page. Run to its end, the entries are gone from every page, from
// each page's own resources as from resources all pages share.
TEST(DocumentWideTextCancel, ACancelledRunPutsBackTheResourcesItTookOut) {
  TextThenRectanglePainter painter;
  ZuPDFDocumentWideTextPainter::install(&painter);
  constexpr int kPages = 6;
  QTemporaryDir dir;
  // The first pass uses a document made by the constructor, the second a hand-written file whose
  // pages all point to one resources object.
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    std::unique_ptr<ZuPDFDocument> made;
    if (shared) {
      // Every page draws with resources 9.
      std::string pages;
      for (int i = 0; i < kPages; ++i)
        pages += std::to_string(10 + 2 * i) + " 0 R ";
      QByteArray file = "%PDF-1.7\n";
      QVector<int> offsets;
      const auto object = [&](int p_number, const QByteArray& p_body) {
        // Fills the gaps between object numbers with 0. Numbers 4 to 8 are never written, so their
        // entries stay 0 and go into the cross-reference table as free.
        while (offsets.size() <= p_number)
          offsets.append(0);
        // Must be taken before the object is appended: the table needs the byte position where "N
        // 0 obj" starts.
        offsets[p_number] = file.size();
        file += QByteArray::number(p_number) + " 0 obj\n" + p_body + "\nendobj\n";
      };
      object(1, "<< /Type /Catalog /Pages 2 0 R >>");
      object(2, "<< /Type /Pages /Kids [" + QByteArray::fromStdString(pages) + "] /Count " +
                    QByteArray::number(kPages) + " >>");
      object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
      object(9, "<< /Font << /F1 3 0 R >> >>");
      // Page i is object 10 + 2i and its content 11 + 2i, so six pages take the numbers 10 to 21,
      // matching the Kids list built above.
      for (int i = 0; i < kPages; ++i) {
        const QByteArray content = "BT /F1 12 Tf 20 300 Td (Body) Tj ET";
        object(10 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents " +
                               QByteArray::number(11 + 2 * i) + " 0 R /Resources 9 0 R >>");
        object(11 + 2 * i, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                               content + "\nendstream");
      }
      const int xref = file.size();
      // Entries of this table are exactly 20 bytes long, which is why the offsets are padded to
      // ten digits and a space stands before each line end.
      file += "xref\n0 " + QByteArray::number(offsets.size()) + "\n0000000000 65535 f \n";
      for (int n = 1; n < offsets.size(); ++n)
        file += offsets[n] ? QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n \n"
                           : QByteArray("0000000000 65535 f \n");
      file += "trailer\n<< /Size " + QByteArray::number(offsets.size()) +
              " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
      QFile out(dir.filePath(QStringLiteral("shared.pdf")));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(file);
      out.close();
      made = std::make_unique<ZuPDFDocument>(out.fileName(), QString());
    } else {
      made = std::make_unique<ZuPDFDocument>("t", 300.0, 400.0, kPages);
    }
    ZuPDFDocument& document = *made;
    ASSERT_EQ(document.pageCount(), kPages);
    painter.document = document.handle();
    // The painter outlives a pass, and the first pass leaves this set to true; without the reset
    // the second would never write the text.
    painter.replace = false;
    auto* item = dynamic_cast<Private::TextDocumentsItem*>(
        document.privateData()->item(Private::TextDocumentsId));
    ASSERT_TRUE(item);
    item->footer();
    const auto saved = [&](const QString& p_name) {
      const QString path = dir.filePath(p_name);
      EXPECT_EQ(document.save(path, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
      return path;
    };
    CancellingProgress never(1000);
    document.applyDocumentWideText(&never, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
    // Establishes the starting state: if the text were not in the file now, finding it after the
    // cancelled run would prove nothing.
    const QStringList written = savedTexts(saved(QStringLiteral("written.pdf")));
    ASSERT_EQ(written.size(), kPages);
    for (int i = 0; i < kPages; ++i)
      EXPECT_TRUE(written[i].contains(QStringLiteral("Footer"))) << "page " << i;

    painter.replace = true;
    // Six pages halved is 3: pages 0 to 2 have already lost their text to the rectangle when the
    // run stops, and pages 3 to 5 are untouched.
    CancellingProgress halfWay(kPages / 2);
    document.applyDocumentWideText(&halfWay, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
    const QString cancelledPath = saved(QStringLiteral("cancelled.pdf"));
    const QStringList cancelled = savedTexts(cancelledPath);
    ASSERT_EQ(cancelled.size(), kPages);
    for (int i = 0; i < kPages; ++i)
      EXPECT_TRUE(cancelled[i].contains(QStringLiteral("Footer"))) << "page " << i;
    // The text names its font entry, which every page's resources hold again: read back
    // uncompressed, one entry a page.
    EXPECT_EQ(writerFontEntries(cancelledPath), kPages);

    // The same replacement without a cancel, so the count of 0 shows that the entries found above
    // were there because they had been put back.
    document.applyDocumentWideText(&never, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
    EXPECT_EQ(writerFontEntries(saved(QStringLiteral("replaced.pdf"))), 0)
        << "no page keeps the text's font entry";
  }
  ZuPDFDocumentWideTextPainter::install(nullptr);
}
