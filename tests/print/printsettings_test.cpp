/*
 * Pins down how ZuPDFPrintSettings reads page range text, picks the pages to print, decides
 * orientation and survives a trip through ZuSettings. Typed pages count from 1, while parsed
 * ranges and chosen pages count from 0, so expected values are shifted by one. Upper limits apply
 * at two points: parsing clamps to a page count when given one, and pageNumbers() drops whatever
 * still lies past the document's end. The tests share no state, so each builds its own settings
 * and, where needed, a temporary document.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/zupdfdocument.h"
#include "print/zupdfprintsettings.h"
#include "services/zusettings.h"
#include "tests/print/print_test_util.h"

namespace {

using Ranges = QList<ZuPDFPrintSettings::PageRange>;

struct RangeCase {
  const char* text;
  int pageCount;  // -1: no clamping
  Ranges ranges;
  const char* written;
};

TEST(PrintSettings, PageRangeTextReadsAndWritesBack) {
  // Whitespace around numbers is skipped, but whitespace or an r between digits ends the number,
  // so "1 2" gives only page 1 while "12" gives page 12. An end below its start collapses onto the
  // start ("5-3" becomes page 5), and zero or a number too large for an int falls back to page 1.
  const RangeCase cases[] = {
      {"1,3-5,7,10-20", -1, {{0, 0}, {2, 4}, {6, 6}, {9, 19}}, "1,3-5,7,10-20"},
      {" 3 - 5 , 7", -1, {{2, 4}, {6, 6}}, "3-5,7"},
      {"5-3", -1, {{4, 4}}, "5"},
      {"3-", -1, {{2, 2}}, "3"},
      {"-4", -1, {{3, 3}}, "4"},
      {"0", -1, {{0, 0}}, "1"},
      {"1 2", -1, {{0, 0}}, "1"},
      {"1\t2", -1, {{0, 0}}, "1"},
      {"1\n2", -1, {{0, 0}}, "1"},
      {"1r2", -1, {{0, 0}}, "1"},
      {"12", -1, {{11, 11}}, "12"},
      {"1,1", -1, {{0, 0}, {0, 0}}, "1,1"},
      {",,,", -1, {}, ""},
      {"", -1, {}, ""},
      {"8-25", 10, {{7, 9}}, "8-10"},
      {"30", 10, {{9, 9}}, "10"},
      {"2-x4", -1, {{1, 3}}, "2-4"},
      {"99999999999", -1, {{0, 0}}, "1"},
      {"1-2-3", -1, {{0, 1}}, "1-2"},
  };
  for (const RangeCase& c : cases) {
    ZuPDFPrintSettings settings;
    const int count = c.pageCount;
    // A null count means no upper limit. With 10 pages, "8-25" becomes indices 7 to 9 and is
    // written back as "8-10".
    settings.parsePageRanges(QString::fromUtf8(c.text), count >= 0 ? &count : nullptr);
    EXPECT_EQ(settings.customPageRanges(), c.ranges) << c.text;
    EXPECT_EQ(settings.customPageRangesText(), QString::fromUtf8(c.written)) << c.text;
  }
}

TEST(PrintSettings, ValidatorAcceptsTheSyntaxAndFixesItUp) {
  ZuCustomPageRangeValidator validator(nullptr, 10);
  int pos = 0;
  for (const char* ok : {"", "1,3-5", " 1 r 2\t\n", "r"}) {
    // validate() takes its text by non-const reference, so each literal needs a QString variable
    // of its own.
    QString text = QString::fromUtf8(ok);
    EXPECT_EQ(validator.validate(text, pos), QValidator::Acceptable) << ok;
  }
  for (const char* bad : {"a", "1;2", "1.5", "R"}) {
    QString text = QString::fromUtf8(bad);
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid) << bad;
  }
  // fixup() rewrites the string in place with the parsed form: spaces go, and 40 is clamped to the
  // validator's 10 pages.
  QString text = QStringLiteral(" 3 - 5 , 7,40");
  validator.fixup(text);
  EXPECT_EQ(text, QStringLiteral("3-5,7,10"));
  ZuCustomPageRangeValidator unclamped(nullptr, -1);
  text = QStringLiteral("40");
  unclamped.fixup(text);
  EXPECT_EQ(text, QStringLiteral("40"));
}

TEST(PrintSettings, PagesChosenWithSubsetOrderAndCurrentPage) {
  QTemporaryDir dir;
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes(QVector<QSizeF>(5, QSizeF(200, 300))), dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get(), 3);

  struct Case {
    int type;
    int subset;
    bool reversed;
    const char* ranges;
    QList<int> pages;
  };
  // With type 1, subset 2 keeps the current page, index 3, and subset 1 drops it, yet type 0 with
  // subset 1 keeps index 3. The subset therefore cannot be a test on the page index alone.
  const Case cases[] = {
      {0, 0, false, "1", {0, 1, 2, 3, 4}},
      {0, 1, false, "1", {1, 3}},
      {0, 2, false, "1", {0, 2, 4}},
      {0, 2, true, "1", {4, 2, 0}},
      {0, 0, true, "1", {4, 3, 2, 1, 0}},
      {1, 0, false, "1", {3}},
      {1, 1, false, "1", {}},
      {1, 2, false, "1", {3}},
      {2, 0, false, "1", {0}},
      {2, 0, false, "4-9,1,1", {3, 4, 0, 0}},
      {2, 0, false, "", {}},
      {2, 1, false, "1-5", {1, 3}},
      {3, 0, false, "1", {}},
  };
  for (const Case& c : cases) {
    ZuPDFPrintSettings settings;
    settings.setPageRangeType(c.type);
    settings.setPageSubset(c.subset);
    settings.setPageOrderReversed(c.reversed);
    // Parsed without a limit, "4-9,1,1" reaches pageNumbers() as typed. Of indices 3 to 8 only 3
    // and 4 exist here, and the repeated first page stays repeated.
    settings.parsePageRanges(QString::fromUtf8(c.ranges), nullptr);
    EXPECT_EQ(settings.pageNumbers(&source), c.pages)
        << c.type << " " << c.subset << " " << c.ranges;
  }

  // The default record with custom ranges prints the first page.
  ZuPDFPrintSettings defaults;
  defaults.setPageRangeType(2);
  EXPECT_EQ(defaults.pageNumbers(&source), QList<int>{0});

  // A current page outside the document, and no document at all, print nothing.
  ZuPDFPrintSettings current;
  current.setPageRangeType(1);
  source.setCurrent(7);
  EXPECT_TRUE(current.pageNumbers(&source).isEmpty());
  printtest::Source empty(nullptr);
  EXPECT_TRUE(defaults.pageNumbers(&empty).isEmpty());
  EXPECT_TRUE(defaults.pageNumbers(nullptr).isEmpty());
}

TEST(PrintSettings, OrientationOfAPage) {
  QTemporaryDir dir;
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(300, 200), QSizeF(250, 250)}), dir.path());
  ASSERT_TRUE(document);
  ZuPDFPrintSettings settings;
  EXPECT_FALSE(settings.isLandscapeForPage(document.get(), 0));
  EXPECT_TRUE(settings.isLandscapeForPage(document.get(), 1));
  EXPECT_FALSE(settings.isLandscapeForPage(document.get(), 2));  // square is portrait
  EXPECT_FALSE(settings.isLandscapeForPage(document.get(), 9));  // no page: portrait
  settings.setOrientationMode(1);
  EXPECT_FALSE(settings.isLandscapeForPage(document.get(), 1));
  settings.setOrientationMode(2);
  EXPECT_TRUE(settings.isLandscapeForPage(document.get(), 0));
  // Page 0 is upright, so landscape here shows that 7 did not bring back the page's own
  // orientation or portrait.
  settings.setOrientationMode(7);
  EXPECT_TRUE(settings.isLandscapeForPage(document.get(), 0));
}

TEST(PrintSettings, ContentsCopiesAndTheSettingsStore) {
  ZuPDFPrintSettings settings;
  // The lowest bit is always set: 0 becomes 1, and 6 becomes 7.
  settings.setContents(0);
  EXPECT_EQ(settings.contents(), 1);
  settings.setContents(6);
  EXPECT_EQ(settings.contents(), 7);

  ZuPDFPrintCopies copies;
  EXPECT_EQ(copies.count(), 1);
  // Only the first element names std::pair, because the list's element type is deduced from it.
  for (const auto& [given, kept] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {5, 5}}) {
    copies.setCount(given);
    EXPECT_EQ(copies.count(), kept) << given;
  }

  ZuSettings store;
  ZuPDFPrintSettings loaded;
  loaded.loadFromSettings(&store, nullptr);
  EXPECT_EQ(loaded, ZuPDFPrintSettings());  // the store's defaults are the record's

  // A setting left at its default here would compare equal even if saving lost it, so give new
  // stored settings a different value.
  ZuPDFPrintSettings changed;
  changed.setPageRangeType(2);
  changed.parsePageRanges(QStringLiteral("2-4,9"), nullptr);
  changed.setPageSubset(2);
  changed.setPageOrderReversed(true);
  changed.setOrientationMode(2);
  changed.setDuplexMode(3);
  changed.setContents(4);
  changed.setAutoCenter(false);
  changed.setAutoRotate(false);
  changed.setArea(2);
  changed.setMargins(QMarginsF(50, 20, 30, 10));
  changed.setScaleMode(3);
  changed.setUserScale(1.5);
  changed.setCopiesInterleaved(true);
  changed.saveToSettings(&store);
  EXPECT_EQ(store.value(QStringLiteral("print/custom_page_ranges")).toString(),
            QStringLiteral("2-4,9"));
  // QMarginsF takes the left margin first, hence 50. The lookup depends on this exact key
  // spelling.
  EXPECT_EQ(store.value(QStringLiteral("print/marging_left")).toDouble(), 50.0);
  ZuPDFPrintSettings reread;
  reread.loadFromSettings(&store, nullptr);
  EXPECT_EQ(reread, changed);

  const int pageCount = 5;
  // The stored text is parsed again with a limit of five pages, so 9 becomes page 5, index 4.
  reread.loadFromSettings(&store, &pageCount);
  EXPECT_EQ(reread.customPageRanges(), (Ranges{{1, 3}, {4, 4}}));

  // Without a store nothing changes.
  ZuPDFPrintSettings untouched = changed;
  untouched.loadFromSettings(nullptr, nullptr);
  EXPECT_EQ(untouched, changed);
}

}  // namespace
