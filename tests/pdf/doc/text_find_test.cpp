// The text page's search with blanks in the pattern: leading, trailing and only blanks, at
// the start, in the middle and at the very end of a page's text, forward and backward, and the
// characters it reads against the page's own characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpdf_text.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_textpage.h"
#include "tests/common/text_pdf.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

using pagecontent::Doc;

struct Match {
  int first = -1;
  int count = 0;
  bool operator==(const Match& o) const { return first == o.first && count == o.count; }
};

std::ostream& operator<<(std::ostream& os, const Match& m) {
  return os << "(" << m.first << ", " << m.count << ")";
}

// Every match of |what| from |start| on, forward or backward, on one search handle.
std::vector<Match> FindAll(FPDF_TEXTPAGE tp, const std::u16string& what, int start, bool forward) {
  std::vector<Match> all;
  FPDF_SCHHANDLE h =
      FPDFText_FindStart(tp, reinterpret_cast<FPDF_WIDESTRING>(what.c_str()), 0, start);
  EXPECT_TRUE(h);
  for (int guard = 0; h && guard < 50; ++guard) {
    if (!(forward ? FPDFText_FindNext(h) : FPDFText_FindPrev(h)))
      break;
    all.push_back({FPDFText_GetSchResultIndex(h), FPDFText_GetSchCount(h)});
  }
  FPDFText_FindClose(h);
  return all;
}

struct TextPage {
  explicit TextPage(const std::string& line)
      : d(texttest::TextDocument({texttest::Line(20, 700, line)})) {
    tp = FPDFText_LoadPage(d.page);
  }
  ~TextPage() { FPDFText_ClosePage(tp); }
  Doc d;
  FPDF_TEXTPAGE tp = nullptr;
};

}  // namespace

// The page reads "Hello world with" (16 characters, nothing after the last "h").
TEST(TextFind, BlanksInThePatternNeverReadPastThePageText) {
  TextPage page("Hello world with");
  ASSERT_TRUE(page.tp);
  ASSERT_EQ(FPDFText_CountChars(page.tp), 16);
  struct Case {
    std::u16string pattern;
    std::vector<Match> forward;  // from character 0
  } cases[] = {
      {u"with ", {}},             // trailing blank on the last word of the page
      {u"with  ", {}},            // two of them
      {u"with", {{12, 4}}},       // the same word without
      {u"world ", {{6, 6}}},      // trailing blank in the middle
      {u"Hello ", {{0, 6}}},      // trailing blank at the start
      {u" with", {{11, 5}}},      // leading blank at the end
      {u" Hello", {{0, 5}}},      // leading blank at the start of the page
      {u" world ", {{5, 7}}},     // both sides
      {u" with ", {}},            // both sides at the end
      {u" ", {{5, 1}, {11, 1}}},  // only a blank
      {u"   ", {}},               // only blanks, found nowhere
      {u"h ", {}},                // the page's last character and a blank
      {u"d w", {{10, 3}}},        // a blank inside
      {u"", {}},                  // nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()) + "|");
    EXPECT_EQ(FindAll(page.tp, c.pattern, 0, true), c.forward);
    // Backward from the last character finds the same matches in reverse order.
    std::vector<Match> backward(c.forward.rbegin(), c.forward.rend());
    EXPECT_EQ(FindAll(page.tp, c.pattern, 15, false), backward);
    // Starting on the last character itself.
    std::vector<Match> fromEnd;
    for (const Match& m : c.forward)
      if (m.first >= 15)
        fromEnd.push_back(m);
    EXPECT_EQ(FindAll(page.tp, c.pattern, 15, true), fromEnd);
  }
}

// Characters the text page keeps without text (a control code and a glyph without Unicode
// value) before a word: the search finds the word at the characters the page reports for it.
TEST(TextFind, MatchesAreAtThePagesOwnCharacterIndexes) {
  // \002 is a control character, kept by the text page without text.
  const std::string content =
      texttest::Line(20, 700, "ab\002cd hello") + texttest::Line(20, 680, "last hello");
  Doc d(texttest::TextDocument({content}));
  FPDF_TEXTPAGE tp = FPDFText_LoadPage(d.page);
  ASSERT_TRUE(tp);
  const int n = FPDFText_CountChars(tp);
  std::vector<int> starts;
  for (int i = 0; i + 5 <= n; ++i) {
    bool same = true;
    for (int k = 0; k < 5 && same; ++k)
      same = FPDFText_GetUnicode(tp, i + k) == static_cast<unsigned int>(u"hello"[k]);
    if (same)
      starts.push_back(i);
  }
  ASSERT_EQ(starts.size(), 2u);
  std::vector<Match> expected;
  for (int s : starts)
    expected.push_back({s, 5});
  EXPECT_EQ(FindAll(tp, u"hello", 0, true), expected);
  // From just after the first match: only the second.
  EXPECT_EQ(FindAll(tp, u"hello", starts[0] + 5, true), std::vector<Match>{expected[1]});
  FPDFText_ClosePage(tp);
}
