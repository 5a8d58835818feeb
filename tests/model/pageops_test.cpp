// Page structure operations: the engine's page tree, the page cache and the page objects that
// holders keep stay in step.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <stdexcept>
#include <vector>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "qpdf/zupdfpagerange.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// A new document whose page i is 100 + 10 * i points wide, so that pages can be told apart.
std::unique_ptr<ZuPDFDocument> numberedDocument(int p_count) {
  QList<QSizeF> sizes;
  // Page 0 is 100 points wide and page 3 is 130; the height is the same throughout and tells
  // nothing.
  for (int i = 0; i < p_count; ++i)
    sizes.append(QSizeF(100 + 10 * i, 200));
  return std::make_unique<ZuPDFDocument>(QStringLiteral("pages"), sizes);
}

// The original number of every page of the engine's page tree, in order.
std::vector<int> engineOrder(ZuPDFDocument& p_doc) {
  // Held over the whole loop, so the count and the sizes belong to one state of the page tree.
  // Sizes are read by index, which creates no page object and leaves the cache as it was.
  const ZuEngineLock locker;
  std::vector<int> order;
  for (int i = 0; i < FPDF_GetPageCount(p_doc.handle()); ++i) {
    double width = 0, height = 0;
    FPDF_GetPageSizeByIndex(p_doc.handle(), i, &width, &height);
    // Reverses the width formula, with 0.5 added so that the cast rounds to the nearest number:
    // 130 gives 3.5 and then 3, and 129.999 still gives 3.
    order.push_back(static_cast<int>((width - 100) / 10 + 0.5));
  }
  return order;
}

// Every cached page has its slot's index and shows the page the engine has there.
void expectCacheInStep(ZuPDFDocument& p_doc) {
  const std::vector<int> order = engineOrder(p_doc);
  // Guards order[i] below. A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(p_doc.pageCount(), static_cast<int>(order.size()));
  for (int i = 0; i < p_doc.pageCount(); ++i) {
    // Passing false returns only pages that somebody holds. Loading them here would create fresh
    // objects and hide a stale one.
    QSharedPointer<ZuPDFPage> page = p_doc.page(i, false);
    if (!page)
      continue;
    EXPECT_EQ(page->index(), i);
    EXPECT_DOUBLE_EQ(page->width(), 100 + 10 * order[i]) << "slot " << i;
  }
}

TEST(PageOperations, MoveKeepsHeldPagesAtTheirNewIndex) {
  struct Case {
    int from, to;
    std::vector<int> order;
  };
  // The target is a gap counted before the page is taken out, so 2 to 2 and 2 to 3 change nothing,
  // 2 to 4 ends in slot 3, and 5, the page count, means the end.
  const Case cases[] = {
      {2, 3, {0, 1, 2, 3, 4}},  // already there
      {2, 2, {0, 1, 2, 3, 4}}, {2, 4, {0, 1, 3, 2, 4}}, {3, 2, {0, 1, 3, 2, 4}},
      {0, 5, {1, 2, 3, 4, 0}}, {4, 0, {4, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    auto doc = numberedDocument(5);
    std::vector<QSharedPointer<ZuPDFPage>> held;
    // The cache does not keep pages alive by itself, so these references are what lets page(slot,
    // false) find them after the move.
    for (int i = 0; i < 5; ++i)
      held.push_back(doc->page(i));
    // Reading the geometry clears its dirty flag, so the check at the end of the round sees only
    // what the move did.
    doc->pageGeometry();
    EXPECT_TRUE(doc->movePage(c.from, c.to));
    EXPECT_EQ(engineOrder(*doc), c.order);
    for (int slot = 0; slot < 5; ++slot) {
      // order[slot] is the original number of the page now in that slot. After 0 to 5, slot 4
      // holds page 0, so held[0] must report index 4.
      EXPECT_EQ(held[c.order[slot]]->index(), slot);
      EXPECT_EQ(doc->page(slot, false), held[c.order[slot]]);
    }
    expectCacheInStep(*doc);
    // A move that changes nothing still returns true but leaves the geometry valid.
    EXPECT_EQ(doc->isPageGeometryDirty(), c.order != std::vector<int>({0, 1, 2, 3, 4}));
  }
  auto doc = numberedDocument(3);
  // With three pages the source may be 0 to 2 and the target 0 to 3; a refused move leaves the
  // order alone.
  EXPECT_FALSE(doc->movePage(-1, 2));
  EXPECT_FALSE(doc->movePage(3, 0));
  EXPECT_FALSE(doc->movePage(0, 4));
  EXPECT_EQ(engineOrder(*doc), std::vector<int>({0, 1, 2}));
}

TEST(PageOperations, DeleteWithRestoreGivesThePageBack) {
  auto doc = numberedDocument(4);
  QSharedPointer<ZuPDFPage> second = doc->page(1);
  QSharedPointer<ZuPDFPage> last = doc->page(3);
  QSignalSpy closing(doc.get(), &ZuPDFDocument::sBeforePageClose);
  QSignalSpy loaded(doc.get(), &ZuPDFDocument::sAfterPageLoaded);

  FPDF_REMOVEDPAGE remnants = doc->deletePageKeepRemnants(1);
  ASSERT_NE(remnants, nullptr);
  ASSERT_EQ(closing.count(), 1);
  // The signal carries the index the page had before it was taken out.
  EXPECT_EQ(closing.at(0).at(0).toInt(), 1);
  EXPECT_EQ(engineOrder(*doc), std::vector<int>({0, 2, 3}));
  EXPECT_EQ(last->index(), 2);
  // The held object of the taken-out page names no page of the document any more.
  EXPECT_EQ(second->index(), -1);
  expectCacheInStep(*doc);

  EXPECT_TRUE(doc->restorePage(1, &remnants));
  // A successful restore uses the record up and nulls the caller's handle.
  EXPECT_EQ(remnants, nullptr);
  // Restoring puts the page back into the tree without loading it; the page(1) call below does
  // that.
  EXPECT_EQ(loaded.count(), 0);
  EXPECT_EQ(engineOrder(*doc), std::vector<int>({0, 1, 2, 3}));
  EXPECT_EQ(last->index(), 3);
  QSharedPointer<ZuPDFPage> back = doc->page(1);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->isLoaded());
  EXPECT_DOUBLE_EQ(back->width(), 110);
  expectCacheInStep(*doc);

  // Bad arguments change nothing.
  EXPECT_EQ(doc->deletePageKeepRemnants(4), nullptr);
  EXPECT_EQ(doc->deletePageKeepRemnants(-1), nullptr);
  // Refused deletions announce no closing, so the count stays at the one real deletion.
  EXPECT_EQ(closing.count(), 1);
  FPDF_REMOVEDPAGE none = nullptr;
  EXPECT_FALSE(doc->restorePage(0, &none));
  EXPECT_FALSE(doc->restorePage(0, nullptr));
  // Three pages remain, so index 5 is refused and the record stays usable. Index 3 then appends
  // the page, giving 1, 2, 3, 0.
  FPDF_REMOVEDPAGE again = doc->deletePageKeepRemnants(0);
  EXPECT_FALSE(doc->restorePage(5, &again));
  EXPECT_TRUE(doc->restorePage(3, &again));
  EXPECT_EQ(engineOrder(*doc), std::vector<int>({1, 2, 3, 0}));
}

TEST(PageOperations, DeleteForGoodAndInsert) {
  auto doc = numberedDocument(3);
  QSharedPointer<ZuPDFPage> third = doc->page(2);
  EXPECT_TRUE(doc->deletePage(0));
  EXPECT_EQ(engineOrder(*doc), std::vector<int>({1, 2}));
  EXPECT_EQ(third->index(), 1);
  // Two pages are left, so 2 is past the end for a deletion, while the insertion below takes it as
  // the end.
  EXPECT_FALSE(doc->deletePage(2));
  EXPECT_TRUE(doc->insertPage(2, 150, 200));
  // The new page is 150 wide and therefore reads as number 5.
  EXPECT_EQ(engineOrder(*doc), std::vector<int>({1, 2, 5}));
  expectCacheInStep(*doc);
}

TEST(PageOperations, HeldPageOfADeletedPageOutlivesTheDocument) {
  QSharedPointer<ZuPDFPage> kept;
  {
    auto doc = numberedDocument(2);
    kept = doc->page(0);
    ASSERT_TRUE(doc->deletePage(0));
    // Deleting the page does not close an object that is still held; the end of the document does.
    ASSERT_TRUE(kept->isLoaded());
  }
  EXPECT_FALSE(kept->isLoaded());
  EXPECT_EQ(kept->document(), nullptr);
  // The document is already gone, so letting go here must not reach into it.
  kept.reset();
}

TEST(PageOperations, RotationIsReadBackByIndex) {
  auto doc = numberedDocument(2);
  QSharedPointer<ZuPDFPage> page = doc->page(1);
  // Fills the geometry with the old rotation first, so the values read below can only be right if
  // it is read again after being marked dirty.
  doc->pageGeometry();
  page->setRotation(1);
  doc->markPageGeometryDirty();
  EXPECT_EQ(page->rotation(), 1);
  EXPECT_EQ(doc->pageGeometry().pages[1].rotation, 1);
  EXPECT_EQ(doc->pageGeometry().pages[0].rotation, 0);
}

TEST(PageOperations, ImportCopiesPagesInBeforeTheIndex) {
  auto doc = numberedDocument(2);
  auto source = numberedDocument(6);
  QSharedPointer<ZuPDFPage> second = doc->page(1);
  QVector<ZuPDFPageRange> ranges;
  // Page numbers in the text start at 1, so "1-3,5" picks the source pages 0, 1, 2 and 4.
  ASSERT_TRUE(ZuPDFPageRange::parseList(QStringLiteral("1-3,5"), ranges));
  // Both results start with values the call must replace, which shows that it writes them even
  // when no field is found.
  int count = -1;
  bool flag = true;
  ASSERT_TRUE(doc->importPages(source.get(), 1, true, ranges, &count, &flag));
  EXPECT_EQ(count, 4);
  EXPECT_FALSE(flag);
  // The four copies go in before slot 1, so the target's own page 1, which is held, moves to slot
  // 5.
  EXPECT_EQ(engineOrder(*doc), std::vector<int>({0, 0, 1, 2, 4, 1}));
  EXPECT_EQ(second->index(), 5);
  expectCacheInStep(*doc);

  // All pages without ranges; nothing for an empty range list, refused for itself.
  ASSERT_TRUE(doc->importPages(source.get(), 6, false, {}, &count));
  EXPECT_EQ(count, 6);
  EXPECT_EQ(doc->pageCount(), 12);
  // An empty list with ranges switched on is a success that copies nothing, whereas switching
  // ranges off copies the whole source.
  EXPECT_TRUE(doc->importPages(source.get(), 0, true, {}, &count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(doc->importPages(doc.get(), 0, false, {}, &count));
  // The document has 12 pages, so 12 would be the last valid position and 13 is refused.
  EXPECT_FALSE(doc->importPages(source.get(), 13, false, {}, &count));
  EXPECT_EQ(doc->pageCount(), 12);
}

}  // namespace

namespace {

// Imported pages with a form field report that fields came along.
TEST(PageOperations, ImportOfPagesWithFieldsSaysSo) {
  testpdf::TempDir dir;
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>");
  // One object serves as both form field and widget: the form's /Fields and the page's /Annots
  // both refer to it, so it comes along with the page.
  b.Object(4,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 100 30] "
           "/P 3 0 R >>");
  const std::string path = dir.File("fields.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, b.Build()));
  ZuPDFDocument source(modeltest::ToQ(path), QString());
  ASSERT_EQ(source.status(), ZuPDFDocument::Loaded);

  auto doc = numberedDocument(2);
  int count = 0;
  bool fields = false;
  // Index 2 is the end of the two-page target. The flag starts as false, so only the import can
  // have set it.
  ASSERT_TRUE(doc->importPages(&source, 2, false, {}, &count, &fields));
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(fields);
  EXPECT_EQ(doc->pageCount(), 3);
}

}  // namespace
