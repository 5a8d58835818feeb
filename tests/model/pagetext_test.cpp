// The page text model against the engine's own text page, and the two searches.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <memory>

#include "fpdf_text.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdftextblackener.h"
#include "model/zupdftextsearch.h"
#include "pdf/doc/fpdf_zu_textpage.h"
#include "tests/common/text_pdf.h"

namespace {

using texttest::Line;
using TextRun = ZuPDFPageText::Run;

// Whitespace, generated breaks and the engine's markers folded, so that two texts of the same
// characters compare equal.
QString folded(QString p_text) {
  // Both removals come before simplified(), so that spaces left on either side of a removed
  // character still shrink to one: "a ", U+FFFE, " b" becomes "a b". The other way round two
  // spaces would stay and the comparison would fail.
  p_text.remove(QChar(0xFFFE));
  p_text.remove(QChar(0));
  return p_text.simplified();
}

// The lock is held until the return, so the text page is loaded, read and closed without another
// engine user in between. The caller keeps the page alive; the text page made here is separate
// from the one behind ZuPDFPageText and has to be closed here.
QString engineText(ZuPDFPage* p_page) {
  const ZuEngineLock locker;
  FPDF_TEXTPAGE text = FPDFText_LoadPage(p_page->handle());
  const int count = FPDFText_CountChars(text);
  // One unit more than the characters, because FPDFText_GetText also writes a closing zero. Its
  // result counts that zero, hence written - 1 below; a result of 0 for a failed call would give
  // -1, which the max turns into an empty string.
  QVector<unsigned short> units(count + 1, 0);
  const int written = FPDFText_GetText(text, 0, count, units.data());
  FPDFText_ClosePage(text);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                            std::max(written - 1, 0));
}

// A test's documents are locals of its body, so they close before the fixture and its directory go
// away. The default file name serves one document per test: a second open() in the same test needs
// a name of its own, or it writes over the file of the first.
class PageTextTest : public ::testing::Test {
 protected:
  std::unique_ptr<ZuPDFDocument> open(const std::string& p_pdf, const char* p_name = "t.pdf") {
    const std::string path = dir.File(p_name);
    // ASSERT_TRUE does not compile in a function that returns a value, so a failure here is
    // recorded and the test goes on. The caller then gets a document that is not null but may not
    // be loaded.
    EXPECT_TRUE(testpdf::WriteFile(path, p_pdf));
    auto document = std::make_unique<ZuPDFDocument>(QString::fromStdString(path), QString());
    EXPECT_EQ(document->status(), ZuPDFDocument::Loaded);
    return document;
  }
  testpdf::TempDir dir;
};

// Every character's quad lies within the run that holds it (a little slack for rounding).
void expectRunsCoverTheirCharacters(ZuPDFPageText* p_text) {
  // Runs hold their characters as an inclusive range, first to last. The polygon is tested with
  // the character's centre, because a corner may lie right on the polygon's edge, where rounding
  // decides; the upright bounds get 0.01 of slack instead.
  for (const TextRun* run : p_text->pageRuns()) {
    for (int i = run->first; i <= run->last; ++i) {
      ZuPDFPageText::CharQuad quad;
      // Generated characters, such as the breaks the engine puts between lines, are not drawn on
      // the page, so they have no place that a run would have to cover.
      if (FPDFText_GetCharType(p_text->textPage(), i) == ZuPDFPageText::Generated ||
          !p_text->charQuad(i, &quad))
        continue;
      const QPointF centre = quad.bounds.center();
      EXPECT_TRUE(run->polygon.containsPoint(centre, Qt::OddEvenFill)) << "char " << i;
      EXPECT_TRUE(run->bounds.adjusted(-0.01, -0.01, 0.01, 0.01).contains(quad.bounds))
          << "char " << i;
    }
  }
}

}  // namespace

// The generated pages, each against the engine's own text of the page.
TEST_F(PageTextTest, TextOfAllRunsEqualsTheEngineText) {
  // The rotated case has one line at 45 degrees (0.7071 is its sine and cosine) and one at 90, so
  // the run polygons are checked where they differ from upright rectangles.
  struct Case {
    const char* name;
    std::string content;
    int runs;  // -1: not checked
  } cases[] = {
      {"two lines", Line(72, 700, "Hello world") + Line(72, 680, "second line"), 2},
      {"two columns",
       Line(72, 700, "Left top") + Line(320, 700, "Right top") + Line(72, 680, "Left low") +
           Line(320, 680, "Right low"),
       -1},
      {"hyphenation", Line(72, 700, "A long hyphen-") + Line(72, 686, "ated word here"), 2},
      {"rotated",
       "BT /F1 14 Tf 0.7071 0.7071 -0.7071 0.7071 200 300 Tm (Turned text) Tj ET\n"
       "BT /F1 14 Tf 0 1 -1 0 400 200 Tm (Upward line) Tj ET\n",
       2},
      {"ligature", "BT /F1 12 Tf 72 700 Td (de) Tj /F2 12 Tf <01> Tj /F1 12 Tf (ne it) Tj ET\n", 1},
      {"right to left", "BT /F2 12 Tf 72 700 Td <020304> Tj ET\n" + Line(72, 680, "after"), 2},
  };
  // Case i becomes page i of one document. The checks after the loop use the fixed pages 0, 2, 4
  // and 5, so a new case belongs at the end of the table, or those numbers must move with it.
  std::vector<std::string> contents;
  for (const Case& c : cases)
    contents.push_back(c.content);
  auto document = open(texttest::TextDocument(contents));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].name);
    QSharedPointer<ZuPDFPage> page = document->page(i);
    ASSERT_TRUE(page);
    ZuPDFPageText* text = page->pageText();
    ASSERT_TRUE(text);
    ASSERT_EQ(text->loadState(), ZuPDFPageText::Loaded);
    // textOfRuns() delivers UTF-16 as raw bytes, two for a unit, hence the cast and the size
    // divided by 2.
    QByteArray bytes;
    text->textOfRuns(text->pageRuns(), &bytes);
    const QString ours =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // The engine joins a word hyphenated at a line end; the runs keep the line as it shows.
    QString joined = ours;
    // This has to happen before folded(), which would turn the line feed into a space and leave
    // "hyphen- ated" instead of "hyphenated".
    joined.replace(QStringLiteral("-\n"), QString());
    EXPECT_EQ(folded(joined).toStdString(), folded(engineText(page.data())).toStdString());
    if (cases[i].runs >= 0) {
      EXPECT_EQ(text->pageRuns().size(), cases[i].runs);
    }
    expectRunsCoverTheirCharacters(text);
  }
  // The line structure the runs give: one line per run, a hyphen kept at its line's end.
  QSharedPointer<ZuPDFPage> lines = document->page(0);
  lines->pageText()->selectAll();
  // Compared without folding, so the space that stands before the line feed at the end of the
  // first run counts too.
  EXPECT_EQ(lines->pageText()->selectedText(), QStringLiteral("Hello world \nsecond line"));
  QSharedPointer<ZuPDFPage> hyphen = document->page(2);
  hyphen->pageText()->selectAll();
  EXPECT_TRUE(hyphen->pageText()->selectedText().startsWith(QStringLiteral("A long hyphen-\n")))
      << hyphen->pageText()->selectedText().toStdString();
  QSharedPointer<ZuPDFPage> ligature = document->page(4);
  ligature->pageText()->selectAll();
  // The page shows "de", the single code <01> and "ne it". That one code yields the two characters
  // "fi", so a character index here is not the same as the number of codes drawn.
  EXPECT_EQ(ligature->pageText()->selectedText(), QStringLiteral("define it"));
  QSharedPointer<ZuPDFPage> hebrew = document->page(5);
  hebrew->pageText()->selectAll();
  EXPECT_TRUE(hebrew->pageText()->selectedText().contains(QChar(0x05D1)));
  document->invalidatePageTexts();
}

TEST_F(PageTextTest, FirstPageOfTheReferenceManual) {
  const QString manual = QStringLiteral("/usr/share/R/doc/manual/refman.pdf");
  // The manual is not made by the test: it must be installed at this path, and without it the test
  // fails instead of being skipped.
  ASSERT_TRUE(QFile::exists(manual));
  ZuPDFDocument document(manual, QString());
  ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
  QSharedPointer<ZuPDFPage> page = document.page(0);
  ZuPDFPageText* text = page->pageText();
  ASSERT_TRUE(text);
  text->selectAll();
  const QString ours = text->selectedText();
  EXPECT_FALSE(ours.isEmpty());
  QString joined = ours;
  joined.replace(QStringLiteral("-\n"), QString());
  EXPECT_EQ(folded(joined).toStdString(), folded(engineText(page.data())).toStdString());
  expectRunsCoverTheirCharacters(text);
  text->clearSelection();
}

// The text of a selection is the same whether it comes from the runs' characters alone (a
// copy of many pages) or from the runs with their outlines (a selection painted first), for
// whole pages and for selections starting and ending mid-line of the reference manual.
TEST_F(PageTextTest, SelectedTextWithoutOutlinesEqualsTheTextWithThem) {
  ZuPDFDocument document(QStringLiteral("/usr/share/R/doc/manual/refman.pdf"), QString());
  ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
  // The manual must have at least 501 pages for the last index. A page that cannot be had gives a
  // null text, which the assertion below reports before it is used.
  for (int index : {0, 1, 40, 500}) {
    QSharedPointer<ZuPDFPage> page = document.page(index);
    ZuPDFPageText* text = page ? page->pageText() : nullptr;
    ASSERT_TRUE(text) << index;
    const int n = text->charCount();
    // More than 100 characters keep the three ranges in order and within the page: with n = 101
    // they are 0 to 100, 7 to 50 and 33 to 96.
    ASSERT_GT(n, 100) << index;
    for (const QPair<int, int>& range :
         {qMakePair(0, n - 1), qMakePair(7, n / 2), qMakePair(n / 3, n - 5)}) {
      SCOPED_TRACE(testing::Message()
                   << "page " << index << " chars " << range.first << "-" << range.second);
      // The order of the next steps is the point of the test. A new selection has no outlines yet,
      // so the first copy works from the characters; selectionPolygons() then makes the outlines,
      // and the second copy runs with them present. Asking for the polygons first would compare
      // one path with itself.
      text->setSelection(range.first, range.second, false);
      QByteArray plain;
      EXPECT_TRUE(text->appendSelectedText(&plain));
      ASSERT_FALSE(text->selectionPolygons().isEmpty());
      QByteArray outlined;
      EXPECT_TRUE(text->appendSelectedText(&outlined));
      EXPECT_EQ(plain, outlined);
      // A line feed as two UTF-16 bytes, low byte first. The length 2 is given because the
      // constructor would otherwise stop at the zero. Finding it shows that the range crosses a
      // line end, so the comparison covers breaks as well.
      EXPECT_TRUE(plain.contains(QByteArray("\n\0", 2)));
    }
    text->clearSelection();
  }
}

TEST_F(PageTextTest, HitTestsCaretMovesAndWords) {
  auto document =
      open(texttest::TextDocument({Line(72, 700, "Hello world") + Line(72, 680, "second line")}));
  QSharedPointer<ZuPDFPage> page = document->page(0);
  ZuPDFPageText* text = page->pageText();
  const int n = text->charCount();
  ASSERT_GT(n, 20);
  ZuPDFPageText::CharQuad e;
  ASSERT_TRUE(text->charQuad(1, &e));  // the "e" of Hello
  // A position is a character index plus how far across the character the point lies. At 20
  // percent of "e" (index 1) it rounds to 1, the caret before it; at 80 percent it rounds to 2,
  // the caret behind it.
  const QPointF leftHalf(e.bounds.left() + e.bounds.width() * 0.2, e.bounds.center().y());
  const QPointF rightHalf(e.bounds.left() + e.bounds.width() * 0.8, e.bounds.center().y());
  int kind = -1;
  const double left = text->positionAt(leftHalf, false, false, &kind);
  EXPECT_EQ(kind, ZuPDFPageText::OnChar);
  EXPECT_EQ(qRound(left), 1);
  const double right = text->positionAt(rightHalf, false, false, &kind);
  EXPECT_GT(right - 1, 0.5);
  EXPECT_EQ(qRound(right), 2);
  // Caps: left of the line its first character, right of it its last, above all text none.
  const TextRun* first = text->pageRuns().first();
  EXPECT_EQ(text->positionAt(QPointF(first->bounds.left() - 20, first->bounds.center().y()), true,
                             true, &kind),
            0);
  EXPECT_EQ(kind, ZuPDFPageText::LeftCap);
  const double end = text->positionAt(
      QPointF(first->bounds.right() + 20, first->bounds.center().y()), true, true, &kind);
  EXPECT_EQ(kind, ZuPDFPageText::RightCap);
  // "Hello world" has the indexes 0 to 10, so its end is the right side of character 10, not the
  // index 11.
  EXPECT_DOUBLE_EQ(end, 10 + ZuPDFPageText::RightSide);
  // The kind alone does not tell a hit from a miss: a point above the text also reports LeftCap,
  // as a point left of a line does. The negative position is what says that nothing was hit.
  EXPECT_LT(text->positionAt(QPointF(100, 780), true, true, &kind), 0);
  EXPECT_EQ(kind, ZuPDFPageText::LeftCap);
  EXPECT_FALSE(text->isPointOnText(QPointF(100, 780)));
  EXPECT_TRUE(text->isPointOnText(e.bounds.center()));
  // Words.
  double start = 0, stop = 0;
  // 7.5 lies within the "o" of "world", which takes the indexes 6 to 10. The word starts at the
  // left of its first character and stops at the right side of its last.
  ASSERT_TRUE(text->wordAt(7.5, &start, &stop));
  EXPECT_EQ(start, 6);
  EXPECT_DOUBLE_EQ(stop, 10 + ZuPDFPageText::RightSide);
  EXPECT_FALSE(text->wordAt(5, &start, &stop)) << "a space is no word";
  // Caret moves.
  bool edge = true;
  // edge starts out true, so the check below also proves that the call writes it. From the left of
  // "e" the caret goes to the right side of the same character, which is position 1 plus
  // RightSide.
  EXPECT_DOUBLE_EQ(text->nextCharPosition(1, &edge), 1 + ZuPDFPageText::RightSide);
  EXPECT_FALSE(edge);
  EXPECT_EQ(text->nextWordPosition(1, &edge), 6);
  // From inside a word the move goes to the start of that same word: 8 is in "world" and gives 6,
  // 3 is in "Hello" and gives 0.
  EXPECT_EQ(text->previousWordPosition(8, &edge), 6);
  EXPECT_EQ(text->previousWordPosition(3, &edge), 0);
  // Within the last word there is no further word to go to, so the caret goes to the end of the
  // text. The value stays just below n, so that its whole part is still the last character's
  // index, n - 1. The move before position 0 is different: it answers with a negative value and
  // sets edge.
  EXPECT_DOUBLE_EQ(text->nextWordPosition(n - 3, &edge), n - 0.00001);
  EXPECT_LT(text->previousWordPosition(0, &edge), 0);
  EXPECT_TRUE(edge);
  const double down = text->nextLinePosition(2, &edge);
  EXPECT_GE(down, text->pageRuns().at(1)->first);
  EXPECT_LT(text->nextLinePosition(down, &edge), 0);
  EXPECT_TRUE(edge) << "the last run has no next line";
  EXPECT_LT(text->previousLinePosition(down, &edge), text->pageRuns().at(0)->last + 1);
  QLineF caret;
  EXPECT_TRUE(text->caretLine(1, &caret));
  EXPECT_NEAR(caret.x1(), e.polygon.at(0).x(), 1e-6);
}

TEST_F(PageTextTest, SelectionRangesRectanglesAndHighlight) {
  auto document =
      open(texttest::TextDocument({Line(72, 700, "Hello world") + Line(72, 680, "second line")}));
  QSharedPointer<ZuPDFPage> page = document->page(0);
  ZuPDFPageText* text = page->pageText();
  // A range whose first index is above its last selects nothing; the two ends are not swapped.
  text->setSelection(5, 3, false);
  EXPECT_FALSE(text->hasSelection());
  EXPECT_TRUE(text->selectionPolygons().isEmpty());
  text->setSelection(6, 10, false);
  // Both ends belong to the selection: 6 to 10 are the five characters of "world".
  EXPECT_EQ(text->selectedText(), QStringLiteral("world"));
  EXPECT_EQ(text->selectionPolygons().size(), 1);
  // The whole object: both lines are one text object each.
  text->setSelection(7, 8, true);
  // With the last argument true the range 7 to 8, two letters inside "world", grows to the full
  // text object, 0 to 10.
  EXPECT_EQ(text->selectedText(), QStringLiteral("Hello world"));
  // A rectangle over the start of both lines.
  const TextRun* first = text->pageRuns().at(0);
  const TextRun* second = text->pageRuns().at(1);
  // Page y grows upward, so top() of a QRectF, its smaller y, is the lower edge on the page. From
  // top() of the second line to bottom() of the first the height is positive and takes in both
  // lines. The band starts 5 left of the text and is 20 wide, so it reaches 15 into the line.
  QRectF band(first->bounds.left() - 5, second->bounds.top(), 20,
              first->bounds.bottom() - second->bounds.top());
  text->selectInRect(band, false);
  // One range per line: a single range from the first line to the second would also take the rest
  // of the first line, which the rectangle does not touch.
  EXPECT_EQ(text->selectionRanges().size(), 2);
  EXPECT_TRUE(text->selectedText().startsWith(QStringLiteral("He")))
      << text->selectedText().toStdString();
  EXPECT_TRUE(text->isPointInSelection(text->selectionPolygons().first()->bounds.center()));
  text->clearSelection();
  EXPECT_FALSE(text->hasSelection());
  // The highlight keeps the page loaded until it is cleared.
  text->setHighlight(6, 10);
  ASSERT_TRUE(text->hasHighlight());
  const QRectF bounds = text->highlightBounds();
  page.clear();
  // The test's own reference is gone, and false asks for the page without loading it, so a result
  // means that the highlight held it. From here on the text is reached through this new pointer,
  // not through the old one.
  QSharedPointer<ZuPDFPage> again = document->page(0, false);
  ASSERT_TRUE(again) << "a page with a highlight stays loaded";
  EXPECT_EQ(again->existingPageText()->highlightBounds(), bounds);
  EXPECT_EQ(document->textHighlightRect(nullptr), bounds);
  document->clearTextHighlights();
  EXPECT_TRUE(document->textHighlightRect(nullptr).isNull());
}

TEST_F(PageTextTest, CopiedTextOfTwoPagesEndsThePageWithALineFeed) {
  auto document = open(texttest::TextDocument(
      {Line(72, 700, "First page"), Line(72, 700, "Second page"), Line(72, 700, "Third")}));
  // The page pointers here live for one statement, so both selections must outlast them for the
  // copy below. Characters 6 to 9 of "First page" are "page", 0 to 5 of "Second page" are
  // "Second"; the third page has no selection and adds nothing, not even a line feed.
  document->page(0)->pageText()->setSelection(6, 9, false);
  document->page(1)->pageText()->setSelection(0, 5, false);
  EXPECT_EQ(document->selectedText(), QStringLiteral("page\nSecond\n"));
  document->copySelectedText();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("page\nSecond\n"));
  document->invalidatePageTexts();
  EXPECT_TRUE(document->selectedText().isEmpty());
}

// Select all keeps character ranges, not pages: no page loads for it, a page loaded later
// takes the whole page's range, and every consumer of the selection reaches every page, one
// loaded at a time.
TEST_F(PageTextTest, SelectAllLoadsNoPageAndEveryConsumerReachesEveryPage) {
  constexpr int kPages = 30;
  std::vector<std::string> contents;
  QString expected;
  for (int p = 1; p <= kPages; ++p) {
    const std::string n = std::to_string(p);
    contents.push_back(Line(72, 700, "page " + n + " first") +
                       Line(72, 680, "page " + n + " second"));
    expected += QStringLiteral("page %1 first page %1 second ").arg(p);
  }
  // And a last page without text.
  contents.push_back("0 0 m 10 10 l S\n");
  // The last page, index 30, draws a line and no text. The others are numbered from 1 in their
  // text, so page index 4 reads "page 5".
  auto document = open(texttest::TextDocument(contents));
  document->selectAllText();
  EXPECT_TRUE(document->loadedPageIndexes().isEmpty());
  // No text has been read yet, so the blank page is counted too, which makes 31. Copying the text
  // shows that it has none, and the count falls to 30.
  EXPECT_EQ(document->pagesWithTextSelection().size(), kPages + 1);
  EXPECT_EQ(folded(document->selectedText()).toStdString(), folded(expected).toStdString());
  EXPECT_TRUE(document->loadedPageIndexes().isEmpty()) << "the copy let every page go";
  EXPECT_EQ(document->pagesWithTextSelection().size(), kPages)
      << "the page of no text has no selection";
  {
    QSharedPointer<ZuPDFPage> page = document->page(4);
    ZuPDFPageText* text = page->existingPageText();
    ASSERT_TRUE(text) << "a page with a selection makes its text as it loads";
    EXPECT_EQ(text->selectionRanges(), ZuPDFPageText::Ranges({{0, text->charCount() - 1}}));
    // A change of a loaded page's selection outlives the page.
    text->setSelection(5, 5, false);
  }
  EXPECT_EQ(document->pageTextSelection(4), ZuPDFPageText::Ranges({{5, 5}}));
  // In "page 5 first" the digit has index 5. The page was let go at the end of the block above, so
  // the new one takes its selection from what the document kept.
  EXPECT_EQ(document->page(4)->existingPageText()->selectedText(), QStringLiteral("5"));
  // Needed again because page 4 was narrowed to one character above.
  document->selectAllText();
  // Dry blackening and the headline marks see every page.
  ZuPDFTextBlackenResult check = document->blackenSelection(true, false, nullptr);
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.pageIndexes.size(), kPages);
  QSet<int> touched;
  // The arguments come back as the pair {2, 7}; the second, 7, is the group that maxTagGroup()
  // gives below. No page is loaded after this call, so the loop over the pages also shows that
  // tags outlive the page they were set on.
  document->tagSelectedText(2, 7, false, &touched);
  EXPECT_EQ(touched.size(), kPages);
  EXPECT_TRUE(document->loadedPageIndexes().isEmpty());
  const QSet<QPair<int, int>> tags = document->selectedTextTags();
  EXPECT_EQ(tags, (QSet<QPair<int, int>>{{2, 7}}));
  for (int p = 0; p < kPages; ++p)
    EXPECT_EQ(document->page(p)->pageText()->maxTagGroup(), 7) << p;
  document->invalidatePageTexts();
  EXPECT_FALSE(document->hasTextSelection());
  EXPECT_TRUE(document->selectedText().isEmpty());
}

TEST_F(PageTextTest, AnnotatedSelectionCarriesTheRunPolygonsAsQuadPoints) {
  auto document =
      open(texttest::TextDocument({Line(72, 700, "Hello world") + Line(72, 680, "second line")}));
  QSharedPointer<ZuPDFPage> page = document->page(0);
  ZuPDFPageText* text = page->pageText();
  text->setSelection(6, 17, false);
  // These pointers are read again in the loop, after annotateSelection(), so the selection stays
  // as it is until the comparison is done and is cleared at the end.
  const QList<TextRun*> runs = text->selectionPolygons();
  ASSERT_EQ(runs.size(), 2);
  ZuPDFPageText::Annotated made;
  ASSERT_TRUE(text->annotateSelection(1, false, Qt::yellow, QStringLiteral("Tester"),
                                      QDateTime::currentDateTime(), &made));
  ASSERT_EQ(made.quads.size(), 2);
  for (int r = 0; r < 2; ++r) {
    // The corners are numbered differently: corner 3 of the polygon is quad point 1, and the
    // opposite corner 1 is quad point 4. The quads hold floats, so the polygon's doubles are
    // narrowed before they are compared.
    const QPolygonF& c = runs.at(r)->polygon;
    EXPECT_FLOAT_EQ(made.quads[r].x1, float(c[3].x()));
    EXPECT_FLOAT_EQ(made.quads[r].y1, float(c[3].y()));
    EXPECT_FLOAT_EQ(made.quads[r].x4, float(c[1].x()));
    EXPECT_FLOAT_EQ(made.quads[r].y4, float(c[1].y()));
    EXPECT_GT(made.quads[r].y1, made.quads[r].y3) << "upper corners first";
  }
  EXPECT_GT(made.rect.top, made.rect.bottom);
  EXPECT_EQ(made.pageIndex, 0);
  text->clearSelection();
}

// ---- Search ----

namespace {

// The page counts from 0, first is a character index on that page, and length is a number of
// characters, not a last index.
struct Hit {
  int page;
  int first;
  int length;
};

}  // namespace

TEST_F(PageTextTest, SearchTable) {
  const std::string longWord(1000, 'x');
  auto document =
      open(texttest::TextDocument({Line(72, 700, "alpha Beta gamma"), Line(72, 700, "beta betamax"),
                                   Line(72, 700, "delta BETA"), Line(10, 600, longWord, 0.5)}));
  const QString thousand = QString::fromStdString(longWord);
  // The hits show the order of the pages. Forward starts on the start page and wraps: from page 1
  // come the pages 1, 2 and then 0. Backward starts before the start page: from page 0 come 2 and
  // 1, and page 0 is last. Whole words leave out the "beta" in "betamax".
  struct Case {
    const char* name;
    QString text;
    bool wholeWords;
    bool matchCase;
    bool forward;
    int startPage;
    QList<Hit> hits;  // in the order found, before the search reports it is finished
  } cases[] = {
      {"forward, any case, across page breaks",
       QStringLiteral("beta"),
       false,
       false,
       true,
       0,
       {{0, 6, 4}, {1, 0, 4}, {1, 5, 4}, {2, 6, 4}}},
      {"backward wraps to the last pages",
       QStringLiteral("beta"),
       false,
       false,
       false,
       0,
       {{2, 6, 4}, {1, 5, 4}, {1, 0, 4}, {0, 6, 4}}},
      {"match case", QStringLiteral("beta"), false, true, true, 0, {{1, 0, 4}, {1, 5, 4}}},
      {"whole words",
       QStringLiteral("beta"),
       true,
       false,
       true,
       1,
       {{1, 0, 4}, {2, 6, 4}, {0, 6, 4}}},
      {"no match", QStringLiteral("omega"), false, false, true, 2, {}},
      {"empty pattern", QString(), false, false, true, 0, {}},
      {"a pattern of 1,000 characters", thousand, false, false, true, 0, {{3, 0, 1000}}},
      {"1,000 characters that do not occur",
       thousand + QLatin1Char('y'),
       false,
       false,
       true,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state for each case, since a finished one keeps answering false. The state carries the
    // place of the last match from call to call.
    ZuPDFDocumentTextSearch::SearchState state(c.text, c.startPage, 0);
    QList<Hit> found;
    // The guard ends a search that would never finish; the longest list in the table has 4 hits,
    // so it does not cut off a correct one.
    for (int guard = 0; guard < 20; ++guard) {
      if (!document->findNextText(state, c.wholeWords, c.matchCase, c.forward, false, nullptr))
        break;
      found.append({state.matchPage, state.matchFirst, state.matchLength});
    }
    // Fatal on a difference, because the loop below uses the index of one list in the other.
    ASSERT_EQ(found.size(), c.hits.size());
    for (int i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].page, c.hits[i].page) << i;
      EXPECT_EQ(found[i].first, c.hits[i].first) << i;
      EXPECT_EQ(found[i].length, c.hits[i].length) << i;
    }
    // A search without any match still finishes; an empty pattern answers false as well, but does
    // not count as finished.
    EXPECT_EQ(state.isFinished(), !c.text.isEmpty());
    EXPECT_EQ(state.matchCount(), c.hits.size());
    EXPECT_FALSE(
        document->findNextText(state, c.wholeWords, c.matchCase, c.forward, false, nullptr))
        << "a finished search answers false";
  }
  // The document has the pages 0 to 3, so 9 is out of range.
  ZuPDFDocumentTextSearch::SearchState outside(QStringLiteral("beta"), 9, 0);
  EXPECT_FALSE(document->findNextText(outside, false, false, true, false, nullptr));
  EXPECT_FALSE(outside.isFinished()) << "a start page beyond the document does not finish";
}

TEST_F(PageTextTest, SearchInCommentTexts) {
  auto document = open(texttest::TextDocument(
      {Line(72, 700, "no comment here"), Line(72, 700, "page two"), Line(72, 700, "page three")}));
  FPDF_DOCUMENT handle = document->handle();
  const QDateTime now = QDateTime::currentDateTime();
  struct Note {
    int page;
    QString text;
  } notes[] = {{1, QStringLiteral("Check the <b>second</b> figure")},
               {2, QStringLiteral("Second thoughts")}};
  // The word "second" does not occur in the text of the pages themselves, so the matches below can
  // come from the comments alone.
  for (const Note& note : notes) {
    FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationHelper::createNote(
        handle, note.page, QUuid::createUuid(), QStringLiteral("Tester"), now, QPointF(100, 100),
        Qt::yellow, 0);
    ASSERT_TRUE(annotation);
    ASSERT_TRUE(ZuPDFAnnotationHelper::setContents(annotation, note.text));
    ASSERT_TRUE(ZuPDFAnnotationHelper::createPopup(handle, note.page, annotation, now, false));
  }
  ZuPDFAnnotationTextSearch::SearchState state;
  ZuPDFAnnotationTextSearch::startState(&state, QStringLiteral("second"), handle, 0);
  ASSERT_TRUE(state.isValid());
  // The three flags are whole words, match case and forward, in the same order as for
  // findNextText().
  ASSERT_TRUE(document->findNextAnnotationText(state, false, false, true, nullptr));
  EXPECT_EQ(state.match.page, 1);
  // The contents are read as HTML: "<b>" is markup, not text.
  EXPECT_EQ(state.match.start, 10);
  // The end is one past the match, unlike the inclusive last index of a run: in "Check the second
  // figure" the word takes 10 to 15. With the markup counted it would start at 13.
  EXPECT_EQ(state.match.end, 16);
  ASSERT_TRUE(document->findNextAnnotationText(state, false, false, true, nullptr));
  EXPECT_EQ(state.match.page, 2);
  EXPECT_EQ(state.match.start, 0);
  EXPECT_FALSE(document->findNextAnnotationText(state, false, false, true, nullptr));
  EXPECT_TRUE(state.isFinished());
  EXPECT_EQ(state.matchCount(), 2);
  // Match case finds only the capital one.
  ZuPDFAnnotationTextSearch::startState(&state, QStringLiteral("Second"), handle, 0);
  ASSERT_TRUE(document->findNextAnnotationText(state, false, true, true, nullptr));
  EXPECT_EQ(state.match.page, 2);
  EXPECT_FALSE(document->findNextAnnotationText(state, false, true, true, nullptr));
  // Backward from the first page wraps to the last.
  ZuPDFAnnotationTextSearch::startState(&state, QStringLiteral("second"), handle, 0);
  ASSERT_TRUE(document->findNextAnnotationText(state, false, false, false, nullptr));
  EXPECT_EQ(state.match.page, 2);
  // The wraps are counted with a sign: page 0 has no comment, so the backward search passes the
  // start of the document once and the count goes to -1.
  EXPECT_EQ(state.wrapCount, -1);
}

// The comment search the document keeps follows its pages: after the page of its match is
// deleted the comments of the page that moved up into its place come next; a match whose page
// moved stays with it.
TEST_F(PageTextTest, KeptCommentSearchFollowsDeletedAndMovedPages) {
  auto document =
      open(texttest::TextDocument({Line(72, 700, "no comment here"), Line(72, 700, "page two"),
                                   Line(72, 700, "page three"), Line(72, 700, "page four")}));
  FPDF_DOCUMENT handle = document->handle();
  const QDateTime now = QDateTime::currentDateTime();
  for (int page : {1, 2, 3}) {
    FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationHelper::createNote(
        handle, page, QUuid::createUuid(), QStringLiteral("Tester"), now, QPointF(100, 100),
        Qt::yellow, 0);
    ASSERT_TRUE(annotation);
    ASSERT_TRUE(
        ZuPDFAnnotationHelper::setContents(annotation, QStringLiteral("A long note, then zebra")));
    ASSERT_TRUE(ZuPDFAnnotationHelper::createPopup(handle, page, annotation, now, false));
  }
  ZuPDFAnnotationTextSearch::SearchState state;
  ZuPDFAnnotationTextSearch::startState(&state, QStringLiteral("zebra"), handle, 0);
  ASSERT_TRUE(document->findNextAnnotationText(state, false, false, true, nullptr));
  ASSERT_EQ(state.match.page, 1);
  // The document adjusts the state it keeps, not the local copy. So the state is stored before the
  // pages change and fetched again afterwards; searching on with the old copy would use page
  // numbers that no longer hold.
  document->storeAnnotationSearchState(state);
  ASSERT_TRUE(document->deletePage(1));
  state = document->annotationSearchState();
  ASSERT_TRUE(document->findNextAnnotationText(state, false, false, true, nullptr));
  EXPECT_EQ(state.match.page, 1) << "the note of the page that moved up";
  // "A long note, then " is 18 characters long, so "zebra" starts at 18.
  EXPECT_EQ(state.match.start, 18);
  // That page moved behind the last one: the match goes with it.
  document->storeAnnotationSearchState(state);
  // Three pages are left, 0 to 2, and the target is counted before the page is taken out: 3 means
  // behind the last one. Page 1 therefore ends up as page 2, and the former page 2 becomes page 1.
  ASSERT_TRUE(document->movePage(1, 3));
  state = document->annotationSearchState();
  EXPECT_EQ(state.match.page, 2);
  ASSERT_TRUE(document->findNextAnnotationText(state, false, false, false, nullptr));
  EXPECT_EQ(state.match.page, 1) << "backward: the note before it";
}

TEST(TextBlackenResult, MergeKeepsTheLargerStatusAndEachCodeOnce) {
  ZuPDFTextBlackenResult a;
  a.status = 2;
  a.codes = {2};
  a.boxCount = 3;
  a.pageIndexes = {0};
  ZuPDFTextBlackenResult b;
  b.status = 1;
  b.codes = {0, 2};
  b.boxCount = 4;
  b.pageIndexes = {0, 3};
  // Codes already there keep their place and new ones follow: {2} with {0, 2} gives {2, 0}. The
  // box counts add up, 3 + 4 = 7, while page 0, present in both, appears once in the set.
  a.merge(b);
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.codes, (QList<int>{2, 0}));
  EXPECT_EQ(a.boxCount, 7);
  EXPECT_EQ(a.pageIndexes, (QSet<int>{0, 3}));
  EXPECT_FALSE(a.allCodesEqual(2));
  EXPECT_FALSE(ZuPDFTextBlackenResult().allCodesEqual(0)) << "no code at all";
  b.codes = {1};
  EXPECT_TRUE(b.allCodesEqual(1));
}
