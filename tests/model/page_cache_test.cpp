// The page cache: one page object per index while it is held, closed when the last holder
// lets go, safe from several threads; opening a large document touches only what it needs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <cstring>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

class PageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ToQ(dir_.File("doc.pdf"));
    ASSERT_TRUE(testpdf::WriteFile(path_.toStdString(), modeltest::RichDocument(6)));
  }
  testpdf::TempDir dir_;
  QString path_;
};

TEST_F(PageCacheTest, OnePageObjectPerIndexWhileHeld) {
  ZuPDFDocument doc(path_, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  ASSERT_EQ(doc.pageCount(), 6);
  QSignalSpy loaded(&doc, &ZuPDFDocument::sAfterPageLoaded);

  // Not held by anybody and not to be loaded: nothing, and no signal.
  EXPECT_TRUE(doc.page(2, false).isNull());
  EXPECT_EQ(loaded.count(), 0);

  QSharedPointer<ZuPDFPage> first = doc.page(2);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->index(), 2);
  EXPECT_EQ(first->loadState(), ZuPDFPage::Loaded);
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(doc.page(2), first);
  EXPECT_EQ(doc.page(2, false), first);
  EXPECT_EQ(loaded.count(), 1);

  // The cache holds only weak references: the page closes when its last holder lets go.
  QWeakPointer<ZuPDFPage> watcher = first;
  QSharedPointer<ZuPDFPage> second = first;
  first.reset();
  EXPECT_FALSE(watcher.isNull());
  second.reset();
  EXPECT_TRUE(watcher.isNull());
  EXPECT_TRUE(doc.page(2, false).isNull());

  // Asked again, it is loaded anew.
  QSharedPointer<ZuPDFPage> again = doc.page(2);
  ASSERT_TRUE(again);
  EXPECT_EQ(loaded.count(), 2);
  EXPECT_EQ(loaded.last().at(0).toInt(), 2);

  // Out of range.
  EXPECT_TRUE(doc.page(-1).isNull());
  EXPECT_TRUE(doc.page(6).isNull());
  EXPECT_FALSE(doc.allPagesLoaded());
}

// A page kept loaded for its search highlight is let go once it is deleted or unloaded: it
// names no page of the document any more, and nobody can clear its highlight. (A selection
// holds no page: the document keeps it as character ranges.)
TEST_F(PageCacheTest, AHighlightedPageIsLetGoWhenDeletedOrUnloaded) {
  ZuPDFDocument doc(path_, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  FPDF_REMOVEDPAGE removed = nullptr;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"deleted", [&] { removed = doc.deletePageKeepRemnants(2); }},
      {"unloaded", [&] { doc.unloadPage(2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    QWeakPointer<ZuPDFPage> selected;
    {
      QSharedPointer<ZuPDFPage> page = doc.page(2);
      ASSERT_TRUE(page && page->pageText());
      page->pageText()->setHighlight(0, 2);
      ASSERT_TRUE(page->pageText()->hasHighlight());
      selected = page;
    }
    ASSERT_TRUE(doc.page(2, false)) << "a page with a search highlight stays loaded";
    c.second();
    QCoreApplication::processEvents();
    EXPECT_TRUE(selected.isNull());
  }
  const ZuEngineLock locker;
  if (removed)
    FPDFPage_FreeRemovedPageRecord(&removed);
}

TEST_F(PageCacheTest, AllPagesLoadedAndUnload) {
  ZuPDFDocument doc(path_, QString());
  std::vector<QSharedPointer<ZuPDFPage>> held;
  for (int i = 0; i < doc.pageCount(); ++i)
    held.push_back(doc.page(i));
  EXPECT_TRUE(doc.allPagesLoaded());

  QSignalSpy closing(&doc, &ZuPDFDocument::sBeforePageClose);
  EXPECT_TRUE(doc.unloadPage(3));
  ASSERT_EQ(closing.count(), 1);
  EXPECT_EQ(closing.first().at(0).toInt(), 3);
  EXPECT_FALSE(doc.allPagesLoaded());
  // The holder keeps its page; the cache forgot it.
  EXPECT_EQ(held[3]->loadState(), ZuPDFPage::Loaded);
  EXPECT_TRUE(doc.page(3, false).isNull());
  EXPECT_FALSE(doc.unloadPage(6));
  EXPECT_FALSE(doc.unloadPage(-1));
}

TEST_F(PageCacheTest, InsertedPagesRenumberTheCachedOnes) {
  ZuPDFDocument doc(path_, QString());
  QSharedPointer<ZuPDFPage> p1 = doc.page(1);
  QSharedPointer<ZuPDFPage> p4 = doc.page(4);
  QSignalSpy loaded(&doc, &ZuPDFDocument::sAfterPageLoaded);
  (void)doc.pageGeometry();
  EXPECT_FALSE(doc.isPageGeometryDirty());

  ASSERT_TRUE(doc.insertPage(2, 100, 50));
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(loaded.first().at(0).toInt(), 2);
  EXPECT_TRUE(doc.isPageGeometryDirty());
  EXPECT_EQ(doc.pageCount(), 7);
  EXPECT_EQ(FPDF_GetPageCount(doc.handle()), 7);
  EXPECT_EQ(p1->index(), 1);
  EXPECT_EQ(p4->index(), 5);
  EXPECT_EQ(doc.page(5, false), p4);
  EXPECT_DOUBLE_EQ(doc.page(2)->width(), 100);

  const ZuPDFPageGeometry& geometry = doc.pageGeometry();
  ASSERT_EQ(geometry.pages.size(), 7);
  EXPECT_EQ(geometry.pages[2].size, QSizeF(100, 50));
  EXPECT_EQ(geometry.pages[5].size, QSizeF(400, 300));

  EXPECT_FALSE(doc.insertPage(8, 100, 50));
  EXPECT_FALSE(doc.insertPage(-1, 100, 50));
  EXPECT_FALSE(doc.insertPage(0, 0, 50));
  EXPECT_EQ(doc.pageCount(), 7);
  ASSERT_TRUE(doc.insertPage(7, 10, 10));  // at the end
  EXPECT_EQ(doc.pageCount(), 8);
}

TEST_F(PageCacheTest, PagesHeldBeyondTheDocumentAreClosedWithIt) {
  QSharedPointer<ZuPDFPage> page;
  QList<int> closed;
  {
    ZuPDFDocument doc(path_, QString());
    page = doc.page(0);
    ASSERT_EQ(page->loadState(), ZuPDFPage::Loaded);
    QObject::connect(&doc, &ZuPDFDocument::sBeforePageClose,
                     [&](int p_pageNr) { closed.append(p_pageNr); });
  }
  EXPECT_EQ(closed, QList<int>({0}));
  EXPECT_EQ(page->loadState(), ZuPDFPage::Closed);
  EXPECT_EQ(page->document(), nullptr);
  EXPECT_TRUE(page->render(1.0, 0, nullptr, true, false, false).isNull());
  page.reset();  // no use of the closed document
}

// Pages asked for, rendered and let go on worker threads and the GUI thread at once.
TEST_F(PageCacheTest, ConcurrentPageUseUnderTheEngineLock) {
  for (int repeat = 0; repeat < 3; ++repeat) {
    SCOPED_TRACE(repeat);
    ZuPDFDocument doc(path_, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    std::atomic<int> rendered{0};
    std::atomic<int> failures{0};
    std::mutex seenMutex;
    std::map<int, std::vector<ZuPDFPage*>> seenAlive;  // index -> pages seen while held
    auto work = [&](int seed) {
      for (int i = 0; i < 60; ++i) {
        const int index = (seed * 7 + i * 3) % doc.pageCount();
        QSharedPointer<ZuPDFPage> a = doc.page(index);
        QSharedPointer<ZuPDFPage> b = doc.page(index);
        if (!a || a != b || a->index() != index || !a->isLoaded()) {
          ++failures;
          continue;
        }
        const QImage image = a->render(0.25 + 0.05 * (i % 4), i % 4, nullptr, true, false, false);
        if (image.isNull())
          ++failures;
        else
          ++rendered;
      }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back(work, t + 1);
    work(0);  // the GUI thread too, with the pump running between
    QCoreApplication::processEvents();
    for (std::thread& t : threads)
      t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(rendered.load(), 5 * 60);
  }
}

// Holders on two threads keep taking and dropping the same page: never two page objects of
// one index alive at once, and no page closed while held.
TEST_F(PageCacheTest, ConcurrentTakeAndDropOfOnePage) {
  ZuPDFDocument doc(path_, QString());
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  auto churn = [&] {
    for (int i = 0; i < 2000 && !stop; ++i) {
      QSharedPointer<ZuPDFPage> p = doc.page(1);
      if (!p || !p->isLoaded() || p->handle() == nullptr)
        ++mismatches;
    }
  };
  std::thread a(churn);
  std::thread b(churn);
  churn();
  stop = true;
  a.join();
  b.join();
  EXPECT_EQ(mismatches.load(), 0);
  // The index still has a working engine page.
  QSharedPointer<ZuPDFPage> p = doc.page(1);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->render(0.5, 0, nullptr, false, false, false).isNull());
}

// The last holder lets go on one thread while another, holding the engine lock, asks for the
// page: the page closing has to wait, and the new holder gets the same engine page.
TEST_F(PageCacheTest, PageAskedForWhileItsLastHolderCloses) {
  ZuPDFDocument doc(path_, QString());
  QSharedPointer<ZuPDFPage> page = doc.page(1);
  const FPDF_PAGE handle = page->handle();
  QWeakPointer<ZuPDFPage> watcher = page;
  QSharedPointer<ZuPDFPage> again;
  {
    ZuEngineLock locker;
    std::thread dropper([&page] { page.reset(); });
    while (!watcher.isNull())
      std::this_thread::yield();
    // The old page now waits in its destructor for the lock held here.
    again = doc.page(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->handle(), handle);
    EXPECT_EQ(again->index(), 1);
    locker.unlock();
    dropper.join();
  }
  EXPECT_TRUE(again->isLoaded());
  EXPECT_EQ(doc.page(1, false), again);
  EXPECT_FALSE(again->render(0.5, 0, nullptr, true, false, false).isNull());
  again.reset();
  EXPECT_TRUE(doc.page(1, false).isNull());
  EXPECT_TRUE(doc.page(1));
}

// A large document: the page count comes from the page tree, and opening it and rendering
// its first page reads none of the other pages.
TEST(LargeDocumentTest, OpeningAndFirstRenderTouchNoOtherPage) {
  constexpr int kPages = 2000;
  const std::string pdf = testpdf::SimpleDocument(kPages);
  testpdf::TempDir dir;
  const QString path = ToQ(dir.File("large.pdf"));
  ASSERT_TRUE(testpdf::WriteFile(path.toStdString(), pdf));

  ZuPDFDocument doc(path, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  ASSERT_EQ(doc.pageCount(), kPages);
  EXPECT_TRUE(doc.isPageGeometryDirty());  // not read at opening
  QSharedPointer<ZuPDFPage> first = doc.page(0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->render(150.0 / 72, 0, nullptr, true, false, false).isNull());
  for (int i = 1; i < kPages; ++i)
    ASSERT_TRUE(doc.page(i, false).isNull()) << i;

  // The engine, fed the same bytes through a reader that records what it reads, reads no
  // byte of the page dictionaries and contents of pages 101 to 1900.
  struct Reader {
    FPDF_FILEACCESS access = {};
    const std::string* data = nullptr;
    std::vector<std::pair<unsigned long, unsigned long>> reads;
  } reader;
  reader.data = &pdf;
  reader.access.m_FileLen = pdf.size();
  reader.access.m_Param = &reader;
  reader.access.m_GetBlock = [](void* param, unsigned long pos, unsigned char* buf,
                                unsigned long size) -> int {
    auto* r = static_cast<Reader*>(param);
    if (pos + size > r->data->size())
      return 0;
    memcpy(buf, r->data->data() + pos, size);
    r->reads.emplace_back(pos, pos + size);
    return 1;
  };
  auto offsetOf = [&](int num) { return pdf.find("\n" + std::to_string(num) + " 0 obj"); };
  // Objects: 3.. pages, 3 + kPages.. contents.
  const std::pair<size_t, size_t> regions[] = {
      {offsetOf(3 + 100), offsetOf(3 + kPages - 100)},
      {offsetOf(3 + kPages + 100), offsetOf(3 + 2 * kPages - 100)},
  };
  ZuEngineLock locker;
  FPDF_DOCUMENT engineDoc = FPDF_LoadCustomDocument(&reader.access, nullptr);
  ASSERT_NE(engineDoc, nullptr);
  EXPECT_EQ(FPDF_GetPageCount(engineDoc), kPages);
  FPDF_PAGE page = FPDF_LoadPage(engineDoc, 0);
  ASSERT_NE(page, nullptr);
  FPDF_BITMAP bitmap = FPDFBitmap_Create(100, 100, 0);
  FPDF_RenderPageBitmap(bitmap, page, 0, 0, 100, 100, 0, 0);
  FPDFBitmap_Destroy(bitmap);
  FPDF_ClosePage(page);
  FPDF_CloseDocument(engineDoc);
  ASSERT_FALSE(reader.reads.empty());
  for (const auto& region : regions) {
    ASSERT_LT(region.first, region.second);
    for (const auto& read : reader.reads) {
      EXPECT_FALSE(read.first < region.second && read.second > region.first)
          << "read " << read.first << ".." << read.second << " inside " << region.first << ".."
          << region.second;
    }
  }
}

}  // namespace

// An unloaded page that a holder keeps is no page of the document any more: a reload makes a
// new one for the index, later structure changes leave the old one alone, and it closes with
// the document instead of reaching the closed document when its holder lets go.
TEST_F(PageCacheTest, UnloadedPageHeldBeyondReloadAndDocument) {
  QSharedPointer<ZuPDFPage> old;
  QSharedPointer<ZuPDFPage> fresh;
  {
    ZuPDFDocument doc(path_, QString());
    old = doc.page(3);
    ASSERT_TRUE(old);
    ASSERT_TRUE(doc.unloadPage(3));
    EXPECT_EQ(old->index(), -1);
    EXPECT_TRUE(old->isLoaded());  // the holder may still draw what it has

    fresh = doc.page(3);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->index(), 3);

    ASSERT_TRUE(doc.deletePage(0));
    EXPECT_EQ(fresh->index(), 2);
    EXPECT_EQ(old->index(), -1);
    EXPECT_EQ(doc.page(2, false), fresh);

    // Let go before the document ends: the page closes on its own.
    QSharedPointer<ZuPDFPage> shortLived = doc.page(1);
    ASSERT_TRUE(doc.unloadPage(1));
    QWeakPointer<ZuPDFPage> watcher = shortLived;
    shortLived.reset();
    EXPECT_TRUE(watcher.isNull());
  }
  for (const QSharedPointer<ZuPDFPage>& page : {old, fresh}) {
    EXPECT_EQ(page->loadState(), ZuPDFPage::Closed);
    EXPECT_EQ(page->document(), nullptr);
  }
  old.reset();  // no use of the closed document
  fresh.reset();
}
