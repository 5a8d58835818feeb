// Pages: load states, geometry, the view transform and rendering.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <string>

#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

// Tests page objects on small PDF files written to a temporary directory, for load states, sizes,
// rotation, the view transform and rendering. Most tests open a document, take a page from its
// cache and compare what the page reports with fixed numbers or with the engine's own answer for
// the same handle. The load state test builds page objects directly instead, so that bad arguments
// reach the constructor. The transform and render comparisons hold the engine lock around their
// direct engine calls, and the blocking tests check that view renders are refused while a blocker
// object lives.
class PageTest : public ::testing::Test {
 protected:
  // Uses EXPECT because gtest's ASSERT macros need a void function, so a document that failed to
  // load is still returned. The counter gives doc1.pdf, doc2.pdf and so on, which keeps a later
  // call from overwriting the file of a document that is still open.
  std::unique_ptr<ZuPDFDocument> open(const std::string& pdf) {
    const std::string path = dir_.File("doc" + std::to_string(++count_) + ".pdf");
    EXPECT_TRUE(testpdf::WriteFile(path, pdf));
    auto doc = std::make_unique<ZuPDFDocument>(ToQ(path), QString());
    EXPECT_EQ(doc->status(), ZuPDFDocument::Loaded);
    return doc;
  }
  // gtest makes a new fixture object for each test, so the directory is fresh and the counter
  // starts at 0 again. Documents are locals of the test bodies and are gone before this member is
  // destroyed.
  testpdf::TempDir dir_;
  int count_ = 0;
};

TEST_F(PageTest, LoadStates) {
  auto doc = open(testpdf::SimpleDocument(2));
  struct Case {
    const char* name;
    ZuPDFDocument* document;
    int index;
    double width, height;
    bool create;
    int state;
  };
  // The plain load passes 0 by 0 and still succeeds, so the sizes count only when a page is
  // created, where both must be positive.
  const Case cases[] = {
      {"load", doc.get(), 1, 0, 0, false, ZuPDFPage::Loaded},
      {"create", doc.get(), 0, 100, 100, true, ZuPDFPage::Loaded},
      {"no document", nullptr, 0, 0, 0, false, ZuPDFPage::BadArguments},
      {"negative index", doc.get(), -1, 0, 0, false, ZuPDFPage::BadArguments},
      {"create without height", doc.get(), 0, 100, 0, true, ZuPDFPage::BadArguments},
      {"create with negative width", doc.get(), 0, -5, 100, true, ZuPDFPage::BadArguments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZuPDFPage page(c.document, c.index, c.width, c.height, c.create);
    EXPECT_EQ(page.loadState(), c.state);
    // The handle is non-null exactly when the state is Loaded, so either one can be tested.
    EXPECT_EQ(page.handle() != nullptr, c.state == ZuPDFPage::Loaded);
    if (c.state != ZuPDFPage::Loaded) {
      EXPECT_EQ(page.width(), 0);
      EXPECT_TRUE(page.render(1, 0, nullptr, true, true, false).isNull());
    }
  }
  // An index past the end is the engine's failure.
  ZuPDFPage missing(doc.get(), 50);
  // Index 50 gets past the argument check that turns down -1, because only the engine finds that
  // there is no such page. Either error state is accepted.
  EXPECT_TRUE(missing.loadState() == ZuPDFPage::PageError ||
              missing.loadState() == ZuPDFPage::EngineError);
}

TEST_F(PageTest, GeometryOfRotatedAndCroppedPages) {
  auto doc =
      open(testpdf::SimpleDocument(1, "[0 0 400 300]", "/Rotate 90 /CropBox [10 20 210 170]"));
  QSharedPointer<ZuPDFPage> page = doc->page(0);
  ASSERT_TRUE(page && page->isLoaded());
  // The crop box is 200 by 150 (210 - 10 and 170 - 20), and the quarter turn swaps the sides to
  // 150 by 200. box() stays unturned and gives origin and size, not two corners.
  EXPECT_DOUBLE_EQ(page->width(), 150);  // the crop box, turned
  EXPECT_DOUBLE_EQ(page->height(), 200);
  EXPECT_EQ(page->rotation(), 1);
  EXPECT_EQ(page->box(), QRectF(10, 20, 200, 150));
  // The root of 150² + 200² = 62500 is 250.
  EXPECT_DOUBLE_EQ(page->diagonal(), 250);

  page->setRotation(6);  // quarter turns modulo 4
  EXPECT_EQ(page->rotation(), 2);
  // A half turn leaves the sides unswapped, so the size is that of the crop box again.
  EXPECT_DOUBLE_EQ(page->width(), 200);
  EXPECT_DOUBLE_EQ(page->height(), 150);
  int rotate = -1;
  // Asking by index bypasses the page object and shows that the new rotation reached the document
  // itself.
  ASSERT_TRUE(FPDF_GetPageRotationByIndex(doc->handle(), 0, &rotate));
  EXPECT_EQ(rotate, 2);
}

// The view transform agrees with the engine's own page-to-device mapping.
TEST_F(PageTest, ViewTransformMatchesTheEngine) {
  for (const char* entries : {"", "/Rotate 90 /CropBox [10 20 210 170]", "/Rotate 180",
                              "/Rotate 270 /CropBox [30 0 400 250]"}) {
    SCOPED_TRACE(entries);
    auto doc = open(testpdf::SimpleDocument(1, "[0 0 400 300]", entries));
    QSharedPointer<ZuPDFPage> page = doc->page(0);
    ASSERT_TRUE(page);
    const double scale = 1.5;
    for (int r = 0; r < 4; ++r) {
      SCOPED_TRACE(r);
      // width() and height() already include the page's own /Rotate, so only an odd view rotation
      // swaps them. The 150 by 200 page at scale 1.5 gives 225 by 300 for r = 0 and 300 by 225 for
      // r = 1.
      const bool turned = r % 2 == 1;
      const int w =
          static_cast<int>(std::lround(scale * (turned ? page->height() : page->width())));
      const int h =
          static_cast<int>(std::lround(scale * (turned ? page->width() : page->height())));
      const QTransform t = page->viewTransform(QPointF(0, 0), scale, r, false);
      for (const QPointF& p : {QPointF(50, 60), QPointF(200, 100), QPointF(15, 160)}) {
        int dx = 0, dy = 0;
        const ZuEngineLock locker;
        ASSERT_TRUE(FPDF_PageToDevice(page->handle(), 0, 0, w, h, r, p.x(), p.y(), &dx, &dy));
        const QPointF mapped = t.map(p);
        // The engine answers in whole pixels while the transform keeps fractions, hence the
        // tolerance of one pixel. PDF y runs upwards and device y downwards: on the plain page
        // with r = 0, (50, 60) maps to (75, 360), as (300 - 60) * 1.5 = 360.
        EXPECT_NEAR(mapped.x(), dx, 1.0) << p.x() << "," << p.y();
        EXPECT_NEAR(mapped.y(), dy, 1.0) << p.x() << "," << p.y();
      }
      // The origin moves the picture.
      const QPointF shifted =
          page->viewTransform(QPointF(7, 9), scale, r, false).map(QPointF(50, 60));
      // The origin is added after scaling and turning, so 7 and 9 arrive unchanged at scale 1.5
      // and for each r.
      EXPECT_NEAR(shifted.x() - t.map(QPointF(50, 60)).x(), 7, 1e-9);
      EXPECT_NEAR(shifted.y() - t.map(QPointF(50, 60)).y(), 9, 1e-9);
    }
  }
}

// Renders through the page equal the engine's own render of the same page, pixel for pixel.
TEST_F(PageTest, RendersMatchTheEngine) {
  for (const char* entries : {"", "/Rotate 90", "/Rotate 270 /CropBox [20 10 380 290]"}) {
    SCOPED_TRACE(entries);
    auto doc = open(modeltest::RichDocument(1, entries));
    QSharedPointer<ZuPDFPage> page = doc->page(0);
    ASSERT_TRUE(page && page->isLoaded());
    struct Case {
      double scale;
      int rotation;
      bool annotations, printing, grayscale;
      // Given in pixels of the scaled and turned picture, not in page points. A default QRectF is
      // invalid and stands for no clip.
      QRectF clip;
    };
    const Case cases[] = {
        {1.0, 0, true, false, false, QRectF()},
        {150.0 / 72, 0, true, false, false, QRectF()},
        {0.73, 1, true, false, false, QRectF()},
        {1.3, 2, false, false, false, QRectF()},
        {1.1, 3, true, true, false, QRectF()},
        {1.0, 0, true, false, true, QRectF()},
        {2.0, 0, true, false, false, QRectF(100.4, 60.7, 210.2, 150.5)},
        {2.0, 1, true, false, false, QRectF(0, 0, 120, 90)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.scale << " r" << c.rotation << " a" << c.annotations
                                      << " p" << c.printing << " g" << c.grayscale);
      const QRectF* clip = c.clip.isValid() ? &c.clip : nullptr;
      const QImage image =
          page->render(c.scale, c.rotation, clip, c.annotations, c.printing, c.grayscale);
      ASSERT_FALSE(image.isNull());
      // Opaque 0xffRRGGBB pixels, straight from the engine.
      ASSERT_EQ(image.format(), QImage::Format_RGB32);
      bool opaque = true;
      for (int y = 0; y < image.height() && opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
          opaque = opaque && qAlpha(line[x]) == 255;
      }
      EXPECT_TRUE(opaque);

      // The products must be formed in float before rounding up. For a width of 400 at scale 1.1
      // the float product is 440, but in double it lands just above 440 and ceil would give 441.
      int fw = static_cast<int>(
          std::ceil(static_cast<float>(c.scale) * static_cast<float>(page->width())));
      int fh = static_cast<int>(
          std::ceil(static_cast<float>(c.scale) * static_cast<float>(page->height())));
      if (c.rotation % 2)
        std::swap(fw, fh);
      // toAlignedRect() grows the clip to whole pixels. The clip at (100.4, 60.7) sized 210.2 by
      // 150.5 spans 100 to 311 and 60 to 212, which gives 211 by 152.
      const QSize size = clip ? clip->toAlignedRect().size() : QSize(fw, fh);
      EXPECT_EQ(image.size(), size);
      // The engine draws the full page shifted left and up, here by 100 and 60, so that the corner
      // of the clip falls on pixel (0, 0).
      const int x0 = clip ? -static_cast<int>(std::floor(clip->x())) : 0;
      const int y0 = clip ? -static_cast<int>(std::floor(clip->y())) : 0;
      int flags = (c.annotations ? FPDF_ANNOT : 0) | (c.grayscale ? FPDF_GRAYSCALE : 0) |
                  (c.printing ? FPDF_PRINTING : 0);
      const ZuEngineLock locker;
      const QImage engine = modeltest::EngineRender(page->handle(), size.width(), size.height(), x0,
                                                    y0, fw, fh, c.rotation, flags);
      ASSERT_EQ(engine.size(), image.size());
      // The same pixels as the engine's own render with alpha over white.
      const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
      int differing = 0;
      // Compares just the four bytes of each pixel, since scan lines may end in padding.
      for (int y = 0; y < image.height(); ++y) {
        if (memcmp(rgba.constScanLine(y), engine.constScanLine(y), 4 * image.width()) != 0)
          ++differing;
      }
      EXPECT_EQ(differing, 0);
      // Not a blank page: the content is there.
      int coloured = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
          coloured += image.pixel(x, y) != 0xFFFFFFFF;
      }
      // Two blank pictures would also be equal, so more than a twentieth of the pixels must differ
      // from white: over 6000 of 400 by 300.
      EXPECT_GT(coloured, image.width() * image.height() / 20);
    }
  }
}

TEST_F(PageTest, RenderBlockedForViewsButNotForPrinting) {
  auto doc = open(modeltest::RichDocument(1));
  QSharedPointer<ZuPDFPage> page = doc->page(0);
  {
    // The block lasts as long as this object. Rotation, annotations and grayscale make no
    // difference to it; only the printing flag lets a render through.
    ZuPDFLibrary::ViewRenderBlocker blocker;
    EXPECT_TRUE(page->render(1, 0, nullptr, true, false, false).isNull());
    EXPECT_TRUE(page->render(1, 2, nullptr, false, false, true).isNull());
    EXPECT_FALSE(page->render(1, 0, nullptr, true, true, false).isNull());
  }
  EXPECT_FALSE(page->render(1, 0, nullptr, true, false, false).isNull());
}

// While a modal loop holds the render block, a render on a thread of its own gives up before it
// waits for the engine lock, which the GUI thread may hold meanwhile.
TEST_F(PageTest, ABlockedRenderOnAnotherThreadDoesNotWaitForTheLock) {
  auto doc = open(modeltest::RichDocument(1));
  QSharedPointer<ZuPDFPage> page = doc->page(0);
  // Held by this thread until after the wait below, so a render that needs the lock cannot finish
  // in that time.
  ZuEngineLock lock;
  // Declared outside the block because the future of std::async waits for its task when destroyed.
  // Inside, a render stuck on the lock would hang the test there, with the lock still held.
  std::future<bool> gaveUp;
  {
    ZuPDFLibrary::ViewRenderBlocker blocker;
    // std::launch::async forces a real thread; a deferred task would run only at get(). The page
    // is captured by reference, which holds because get() waits for the task before the page goes
    // away.
    gaveUp = std::async(std::launch::async, [&page]() {
      QImage target;
      const bool intoGaveUp = !page->renderInto(&target, 1, 0, nullptr, true, false, false);
      return intoGaveUp && page->render(1, 0, nullptr, true, false, false).isNull();
    });
    // The time limit turns a render stuck on the lock into a reported failure. A render that gives
    // up ends the wait at once.
    const bool answered = gaveUp.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Must stay an EXPECT: an early return would destroy the future before the lock is released
    // and could wait forever.
    EXPECT_TRUE(answered) << "the render waited for the lock";
  }
  // Has to come before get(), which would otherwise never return if the render is waiting for the
  // lock.
  lock.unlock();
  EXPECT_TRUE(gaveUp.get());
}

TEST_F(PageTest, EmptySizesGiveNullImages) {
  auto doc = open(modeltest::RichDocument(1));
  QSharedPointer<ZuPDFPage> page = doc->page(0);
  EXPECT_TRUE(page->render(0, 0, nullptr, true, false, false).isNull());
  EXPECT_TRUE(page->render(-1, 0, nullptr, true, false, false).isNull());
  // Zero width makes the rectangle invalid, and render() then ignores it instead of returning an
  // empty picture.
  const QRectF invalid(10, 10, 0, 5);  // not valid: the whole page
  EXPECT_EQ(page->render(1, 0, &invalid, true, false, false).size(), QSize(400, 300));
}

}  // namespace
