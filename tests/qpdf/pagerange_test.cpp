/*
 * Checks how page range text is parsed, expanded for a given page count and written back as plain
 * range text. Most tests take one path: text goes through parse or parseList into ZuPDFPageRange
 * items, which expand or expandList turns into 0-based runs and listToResolvedString into 1-based
 * text. Parsing can succeed for pages the document lacks, because the page count normally enters
 * only at expansion. The tests also fix what output vectors hold after a failure, and that the
 * examples in the help text parse.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QStringList>

#include "qpdf/zupdfpagerange.h"

namespace {

using PageRun = ZuPDFPageRange::Run;

// Writes the pairs as they stand, so a run whose first number is the larger one goes backwards:
// {9,0} is page 10 down to page 1. No runs give an empty string, which the table uses for ranges
// that select nothing.
QString runsText(const QVector<PageRun>& p_runs) {
  QStringList parts;
  for (const PageRun& run : p_runs)
    parts << QStringLiteral("{%1,%2}").arg(run.first).arg(run.second);
  return parts.join(QLatin1Char(' '));
}

// One input with both of its expected outputs. The runs count from 0 and the resolved text from 1,
// so "3-100" on 10 pages is {2,9} in one and 3-10 in the other.
struct RangeCase {
  const char* text;
  int pageCount;
  const char* runs;      // 0-based runs
  const char* resolved;  // qpdf range text
};

// An end outside the document is pulled to the nearest page if the range still touches the
// document: "r12-2" on 10 pages starts before page 1 and becomes 1-2. With both ends off the same
// side, as in "12-15", nothing is left. A step above 1 gives each page a run of its own: "9-20:3"
// takes page 9, and the next, 12, is past page 10. Repeats follow the whole stepped sequence, not
// each page.
const RangeCase kRangeCases[] = {{"2", 10, "{1,1}", "2"},
                                 {"3-100", 10, "{2,9}", "3-10"},
                                 {"12-15", 10, "", ""},
                                 {"1-e", 10, "{0,9}", "1-10"},
                                 {"e-1", 10, "{9,0}", "10-1"},
                                 {"r1-r5", 10, "{9,5}", "10-6"},
                                 {"2-r2", 10, "{1,8}", "2-9"},
                                 {"1-7:2", 10, "{0,0} {2,2} {4,4} {6,6}", "1,3,5,7"},
                                 {"2-6*3", 10, "{1,5} {1,5} {1,5}", "2-6,2-6,2-6"},
                                 {"4*3", 10, "{3,3} {3,3} {3,3}", "4,4,4"},
                                 {"1-100:4", 10, "{0,0} {4,4} {8,8}", "1,5,9"},
                                 {"r12-2", 10, "{0,1}", "1-2"},
                                 {"r12", 10, "", ""},
                                 {"9-20:3", 10, "{8,8}", "9"},
                                 {"1-7:2*3", 10,
                                  "{0,0} {2,2} {4,4} {6,6} {0,0} {2,2} {4,4} {6,6} {0,0} {2,2} "
                                  "{4,4} {6,6}",
                                  "1,3,5,7,1,3,5,7,1,3,5,7"},
                                 {"e", 10, "{9,9}", "10"},
                                 {"r1-e", 10, "{9,9}", "10"},
                                 {"re-1", 10, "{9,0}", "10-1"},
                                 {"1-100:20", 10, "{0,0}", "1"},
                                 {"1-100:20", 50, "{0,0} {20,20} {40,40}", "1,21,41"},
                                 {"15-10", 20, "{14,9}", "15-10"},
                                 {"10-15:2", 12, "{9,9} {11,11}", "10,12"},
                                 {"e-1:3", 10, "{9,9} {6,6} {3,3} {0,0}", "10,7,4,1"},
                                 {"1 - 3 , 5", 10, "{0,2} {4,4}", "1-3,5"},
                                 {"1,,3,", 10, "{0,0} {2,2}", "1,3"},
                                 {"1-e", 0, "", ""},
                                 {"2,12-15,r1", 10, "{1,1} {9,9}", "2,10"},
                                 // Steps of 1, the range's length, one more and the largest
                                 // integer, both ways: only pages of the document.
                                 {"2-10:1", 10, "{1,9}", "2-10"},
                                 {"2-10:8", 10, "{1,1} {9,9}", "2,10"},
                                 {"2-10:9", 12, "{1,1}", "2"},
                                 {"2-10:10", 12, "{1,1}", "2"},
                                 {"2-10:2147483647", 10, "{1,1}", "2"},
                                 {"10-2:2147483647", 10, "{9,9}", "10"},
                                 {"10-2:9", 10, "{9,9}", "10"},
                                 {"10-2:8", 10, "{9,9} {1,1}", "10,2"},
                                 {"e-1:2147483647", 10, "{9,9}", "10"},
                                 {"1-e:2147483647*3", 10, "{0,0} {0,0} {0,0}", "1,1,1"}};

TEST(PageRange, ExpandsAndResolves) {
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(testing::Message() << c.text << " on " << c.pageCount << " pages");
    QVector<ZuPDFPageRange> ranges;
    // Parsed without a page count, so "1-e" must succeed even for the case with 0 pages and only
    // its expansion is empty.
    ASSERT_TRUE(ZuPDFPageRange::parseList(QString::fromUtf8(c.text), ranges));
    QVector<PageRun> runs;
    ZuPDFPageRange::expandList(ranges, c.pageCount, runs);
    EXPECT_EQ(runsText(runs).toStdString(), c.runs);
    EXPECT_EQ(ZuPDFPageRange::listToResolvedString(ranges, c.pageCount).toStdString(), c.resolved);
  }
}

// Besides plain nonsense, the list pins the grammar's edges: letters are lower case, pages, steps
// and counts start at 1, and the step must come before the count, so "1-7*3:2" fails while
// "1-7:2*3" is valid.
TEST(PageRange, InvalidItems) {
  for (const char* text : {"5*0", "5:0", "5*", "5:", "5-", "r", "R1", "0", "r0", "1-2-3", "-5",
                           "1-7*3:2", "x", "1-x", "", " ", "e1", "5*-1"}) {
    const ZuPDFPageRange range = ZuPDFPageRange::parse(QString::fromUtf8(text));
    EXPECT_FALSE(range.valid) << text;
    EXPECT_TRUE(range.toResolvedString(10).isEmpty()) << text;
    // The run put in beforehand must be the only one left: a size of 0 would mean that appending
    // cleared the vector, a larger size that an invalid item still expanded.
    QVector<PageRun> runs{PageRun(7, 7)};
    range.expand(10, runs, true);
    EXPECT_EQ(runs.size(), 1) << text;
  }
}

TEST(PageRange, ParsedFields) {
  const ZuPDFPageRange range = ZuPDFPageRange::parse(QStringLiteral(" r3 - e : 2 * 4 "));
  ASSERT_TRUE(range.valid);
  EXPECT_EQ(range.start, 3);
  EXPECT_TRUE(range.startFromEnd);
  // "e" is stored as -1 with the from-end flag off, so code reading the fields must test for -1
  // before using the end as a page number.
  EXPECT_EQ(range.end, -1);
  EXPECT_FALSE(range.endFromEnd);
  EXPECT_EQ(range.step, 2);
  EXPECT_EQ(range.count, 4);

  // A single page fills both ends, the from-end flag included, so "r2" expands like "r2-r2".
  const ZuPDFPageRange single = ZuPDFPageRange::parse(QStringLiteral("r2"));
  ASSERT_TRUE(single.valid);
  EXPECT_EQ(single.end, 2);
  EXPECT_TRUE(single.endFromEnd);
}

TEST(PageRange, ListFailures) {
  // Starts with an item in the list, so that the empty results below show that parseList clears
  // its output even when it fails.
  QVector<ZuPDFPageRange> ranges{ZuPDFPageRange::parse(QStringLiteral("4"))};
  EXPECT_FALSE(ZuPDFPageRange::parseList(QString(), ranges));
  EXPECT_TRUE(ranges.isEmpty());
  EXPECT_FALSE(ZuPDFPageRange::parseList(QStringLiteral(",,,"), ranges));
  EXPECT_TRUE(ranges.isEmpty());

  // Parsing stops at the first bad item; the items before it stay.
  EXPECT_FALSE(ZuPDFPageRange::parseList(QStringLiteral("1,x,3"), ranges));
  ASSERT_EQ(ranges.size(), 1);
  EXPECT_EQ(ranges[0].start, 1);

  // A part of blanks only is a bad item, not an empty one.
  EXPECT_FALSE(ZuPDFPageRange::parseList(QStringLiteral("1, ,3"), ranges));
  EXPECT_EQ(ranges.size(), 1);
}

// An item repeated more often than the document has pages is refused: expanding it builds no
// runs, and a list parsed for a page count fails at it with the range error.
TEST(PageRange, CountIsCappedAtThePageCount) {
  // The cap compares the repeat count with the page count, not the number of runs: "1-7:2*3" in
  // the table above makes 12 runs on 10 pages and is accepted, while "1*2" on one page is refused.
  const struct {
    const char* text;
    int pageCount;
    int runs;  // runs of the expansion; -1: refused
  } cases[] = {
      {"1*30000000", 10, -1}, {"2-3*11", 10, -1}, {"4*10", 10, 10},
      {"r1*3", 3, 3},         {"1*2", 1, -1},     {"1-e:2*2", 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ZuPDFPageRange range = ZuPDFPageRange::parse(QString::fromLatin1(c.text));
    // A count that is too high still parses as valid; only fitsPageCount, which is given the page
    // count, can tell.
    ASSERT_TRUE(range.valid);
    EXPECT_EQ(range.fitsPageCount(c.pageCount), c.runs >= 0);
    QVector<PageRun> runs;
    range.expand(c.pageCount, runs, false);
    EXPECT_EQ(runs.size(), qMax(c.runs, 0));
    QVector<ZuPDFPageRange> ranges;
    // The leading "1" always fits, so a refusal of the second item leaves exactly one range in the
    // list and success leaves two.
    EXPECT_EQ(ZuPDFPageRange::parseList(QStringLiteral("1,") + c.text, ranges, c.pageCount),
              c.runs >= 0);
    EXPECT_EQ(ranges.size(), c.runs >= 0 ? 2 : 1);
    // Without a page count the list parses; the cap holds where it is expanded.
    EXPECT_TRUE(ZuPDFPageRange::parseList(QString::fromLatin1(c.text), ranges));
    EXPECT_EQ(ZuPDFPageRange::listToResolvedString(ranges, c.pageCount).isEmpty(), c.runs < 0);
  }
}

TEST(PageRange, ExpandReplacesOrAppends) {
  const ZuPDFPageRange range = ZuPDFPageRange::parse(QStringLiteral("2-3"));
  QVector<PageRun> runs{PageRun(5, 5)};
  range.expand(10, runs, true);
  EXPECT_EQ(runsText(runs), QStringLiteral("{5,5} {1,2}"));
  // The vector holds two runs by now; without appending, both must go before the new one is
  // stored.
  range.expand(10, runs, false);
  EXPECT_EQ(runsText(runs), QStringLiteral("{1,2}"));

  // expandList always starts over, and leaves out invalid items it is given.
  QVector<ZuPDFPageRange> list{range, ZuPDFPageRange::parse(QStringLiteral("0")), range};
  ZuPDFPageRange::expandList(list, 10, runs);
  EXPECT_EQ(runsText(runs), QStringLiteral("{1,2} {1,2}"));
  // The two runs of the call before are still in the vector, so this shows that a document without
  // pages clears old results too.
  ZuPDFPageRange::expandList(list, 0, runs);
  EXPECT_TRUE(runs.isEmpty());
}

}  // namespace

TEST(PageRangeHelp, TextsListTheExamples) {
  const QString help = ZuPDFPageRangeHelp::helpText();
  EXPECT_TRUE(help.startsWith(
      "<strong>Format of page ranges:</strong><br/>start_page[-end_page][:step][*count][,...]"
      "<br/><br/>Examples:<table><tr><td>2</td><td>Only select page 2 of the PDF.</td></tr>"));
  EXPECT_TRUE(
      help.endsWith("<tr><td>1-100:20</td><td>Pages between 1 and 100, but only take "
                    "every twentieth page. Same as 1,21,41,61,81.</td></tr></table>"));
  // Also keeps the loop below from passing on a help text without rows, where it would check
  // nothing.
  EXPECT_EQ(help.count("<tr>"), 14);
  // Every example of the help is a valid range text.
  QRegularExpression row("<tr><td>([^<]*)</td>");
  // Captures the first cell of each row, the range text itself; the second cell is its explanation
  // and is not parsed.
  for (auto it = row.globalMatch(help); it.hasNext();) {
    QVector<ZuPDFPageRange> ranges;
    const QString example = it.next().captured(1);
    EXPECT_TRUE(ZuPDFPageRange::parseList(example, ranges)) << example.toStdString();
  }

  EXPECT_EQ(ZuPDFPageRangeHelp::toolTipText(),
            "<strong>Range of pages to select.</strong><br/><br/>Examples:<table>"
            "<tr><td>1,3,7</td><td>Select page 1,3 and 7.</td></tr>"
            "<tr><td>3-10</td><td>Select pages between 3 and 10.</td></tr>"
            "<tr><td>1-e</td><td>All pages.</td></tr></table>");
  // A class without a meta object of its own would report the name of its base class here.
  EXPECT_STREQ(ZuPDFPageRangeHelp::staticMetaObject.className(), "ZuPDFPageRangeHelp");
}
