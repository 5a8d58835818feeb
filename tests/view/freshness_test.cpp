// What a document tab shows after something changed under its pictures: a prompt that held
// the renders back, an edit of a page, a deleted page. Each case runs on the real document
// view with background rendering and compares the view's pixels with the page's own render.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include "commands/framework/zucommandmanager.h"
#include "fpdf_edit.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "services/zusettings.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfasyncpagerenderer.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewrenderer.h"
#include "view/zupdfviewservices.h"
#include "view/zupdfviewstatestore.h"

namespace {

// Four pages of one size, each with a large block of its own colour and place.
std::string equalPages() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  const char* colours[] = {"0.9 0.1 0.1", "0.1 0.1 0.9", "0.1 0.7 0.1", "0.8 0.6 0.0"};
  for (int i = 0; i < 4; ++i) {
    const int page = 10 + 2 * i;
    kids += std::to_string(page) + " 0 R ";
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents " +
                       std::to_string(page + 1) + " 0 R >>");
    b.Stream(page + 1, "",
             std::string(colours[i]) + " rg " + std::to_string(20 + 40 * i) + " 40 120 " +
                 std::to_string(300 - 60 * i) + " re f\n");
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count 4 >>");
  return b.Build();
}

// |p_count| pages of |p_width| x |p_height| points with a rectangle each, or with a 4000 x 4000
// pixel image each (a compressed grey field), whose decoded pixels the engine keeps with the
// page.
std::string manyPages(int p_count, bool p_images, int p_width = 600, int p_height = 800) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  if (p_images) {
    const QByteArray raw(4000 / 8 * 4000, char(0x55));
    const QByteArray packed = qCompress(raw).mid(4);
    b.Stream(3,
             "/Type /XObject /Subtype /Image /Width 4000 /Height 4000 /ColorSpace /DeviceGray "
             "/BitsPerComponent 1 /Filter /FlateDecode",
             packed.toStdString());
  }
  std::string kids;
  for (int i = 0; i < p_count; ++i) {
    const int page = 10 + 2 * i;
    kids += std::to_string(page) + " 0 R ";
    const std::string resources = p_images ? " /Resources << /XObject << /Im 3 0 R >> >>" : "";
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(p_width) + " " +
                       std::to_string(p_height) + "]" + resources + " /Contents " +
                       std::to_string(page + 1) + " 0 R >>");
    b.Stream(page + 1, "",
             p_images ? std::string("q 500 0 0 500 50 150 cm /Im Do Q\n")
                      : "0.2 0.4 0.8 rg 50 " + std::to_string(50 + i % 7 * 90) + " 400 90 re f\n");
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_count) + " >>");
  return b.Build();
}

class FreshnessTest : public ::testing::Test {
 protected:
  void SetUp() override { open(equalPages()); }
  void open(const std::string& p_pdf) {
    m_view.reset();
    ZuPDFViewServices::setSettings(&m_settings);
    ZuPDFDocumentViewParts::instance() = ZuPDFDocumentViewParts();
    m_settings.setValue("view/render_async", true);
    m_settings.setValue("view/default_view_mode", 1);
    m_settings.setValue("view/default_zoom", 0);
    m_settings.setValue("view/page_gap", 10);
    const QString path = m_dir.filePath(QStringLiteral("pages.pdf"));
    testpdf::WriteFile(path.toStdString(), p_pdf);
    auto* document = new ZuPDFDocument(path, QString());
    ASSERT_EQ(document->status(), ZuPDFDocument::Loaded);
    m_view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
  }
  void TearDown() override {
    m_view.reset();
    ZuPDFViewServices::setSettings(nullptr);
    ZuPDFViewStateStore::instance().clear();
  }

  ZuPDFDocumentSingleView* single() const { return m_view->activeSingleView(); }
  ZuPDFDocument* document() const { return m_view->pdfDocument(); }
  ZuPDFAsyncPageRenderer* pageRenderer() const {
    auto* renderer = dynamic_cast<ZuPDFViewAsyncRenderer*>(single()->renderer());
    return renderer ? renderer->pageRenderer() : nullptr;
  }

  void show() {
    viewtest::showSized(m_view.get(), 700, 600);
    single()->repaint();
  }

  // Events are handled until the condition holds or |p_ms| have passed.
  static bool waitFor(const std::function<bool()>& p_condition, int p_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!p_condition()) {
      if (clock.elapsed() > p_ms)
        return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
    }
    return true;
  }
  bool settle() {
    return waitFor(
        [this] {
          ZuPDFAsyncPageRenderer* renderer = pageRenderer();
          return renderer && !renderer->hasPendingJobs() && single()->renderer()->isUpToDate();
        },
        5000);
  }

  // The view as the user sees it, and the same view drawn from the pages' own renders.
  QImage shown() { return single()->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
  QImage expected() {
    QImage image(single()->size(), QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.drawImage(0, 0, single()->snapshotImage(0, QRectF()));
    return image;
  }
  // Share of the pixels that differ clearly; edges of a whole-page image and of a clipped
  // render may differ by a shade.
  static double differingShare(const QImage& p_a, const QImage& p_b) {
    if (p_a.size() != p_b.size() || p_a.isNull())
      return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < p_a.height(); ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(p_a.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(p_b.constScanLine(y));
      for (int x = 0; x < p_a.width(); ++x) {
        const int d = qMax(qAbs(qRed(a[x]) - qRed(b[x])), qMax(qAbs(qGreen(a[x]) - qGreen(b[x])),
                                                               qAbs(qBlue(a[x]) - qBlue(b[x]))));
        if (d > 48)
          ++differing;
      }
    }
    return double(differing) / (double(p_a.width()) * p_a.height());
  }
  bool showPage(int p_pageNr) {
    single()->goToPage(2, p_pageNr, true, true, false);
    single()->repaint();
    return settle();
  }
  bool showsThePages() { return differingShare(shown(), expected()) < 0.001; }

  // A filled rectangle on the page, written into its content as an edit does.
  void addRectangle(int p_pageNr) {
    QSharedPointer<ZuPDFPage> page = document()->page(p_pageNr, true);
    ASSERT_TRUE(page && page->isLoaded());
    const ZuEngineLock locker;
    FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(60, 150, 180, 120);
    FPDFPageObj_SetFillColor(rect, 0, 160, 0, 255);
    FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_ALTERNATE, 0);
    FPDFPage_InsertObject(page->handle(), rect, 0);
    ASSERT_TRUE(FPDFPage_GenerateContent(page->handle(), 0));
  }

  // A full repaint of the view now, then scrolls while its images are still on the way: the
  // engine lock held meanwhile keeps the render thread at its first page.
  void scrollDuringTheRerender() {
    const ZuEngineLock locker;
    single()->repaint();
    single()->scrollBy(QPointF(0, 20), false);
    single()->repaint();
    single()->scrollBy(QPointF(0, -20), false);
    single()->repaint();
  }

  QTemporaryDir m_dir;
  ZuSettings m_settings;
  ZuCommandManager m_root;
  std::unique_ptr<ZuPDFDocumentView> m_view;
};

TEST_F(FreshnessTest, PagesPaintedWhileRendersWereHeldBackComeWhenTheLastBlockerEnds) {
  {
    ZuPDFLibrary::ViewRenderBlocker outer;
    {
      ZuPDFLibrary::ViewRenderBlocker inner;
      show();
      ASSERT_TRUE(settle());
    }
    // The first blocker's end is not the last one's.
    QCoreApplication::processEvents();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(showsThePages());
  }
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(waitFor([this] { return showsThePages(); }, 2000));
  EXPECT_LE(clock.elapsed(), 100);
}

TEST_F(FreshnessTest, AnEditedPageNeverShowsItsOldPictureAgain) {
  show();
  ASSERT_TRUE(settle());
  ASSERT_TRUE(showsThePages());
  const QImage before = shown();
  // The second page: the render thread is held at the first.
  addRectangle(1);
  m_view->updateViews(true, false);
  scrollDuringTheRerender();
  ASSERT_TRUE(settle());
  EXPECT_GT(differingShare(shown(), before), 0.01);
  EXPECT_TRUE(showsThePages());
  // Later scrolls find only pictures of the new content.
  scrollDuringTheRerender();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(showsThePages());
}

TEST_F(FreshnessTest, AfterAPageIsDeletedItsSuccessorNeverShowsTheOldPicture) {
  show();
  ASSERT_TRUE(settle());
  ASSERT_TRUE(showsThePages());
  ASSERT_TRUE(document()->deletePage(0));
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangePages, ZuReportCategoryPages, {}, nullptr);
  m_view->processChangeReport(&report);
  m_view->relayoutViews();
  m_view->updateViews(true, true);
  scrollDuringTheRerender();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(showsThePages());
}

TEST_F(FreshnessTest, APictureIsKeptForItsPageAndContentOnly) {
  ZuPDFDocument* doc = document();
  const quint64 first = doc->pageIdentity(0);
  const quint64 second = doc->pageIdentity(1);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(doc->pageIdentity(99), 0u);
  // A page keeps its identity while it moves and while it is unloaded.
  ASSERT_TRUE(doc->movePage(0, 2));
  EXPECT_EQ(doc->pageIdentity(1), first);
  EXPECT_EQ(doc->pageIdentity(0), second);
  ASSERT_TRUE(doc->unloadPage(1));
  EXPECT_EQ(doc->pageIdentity(1), first);
  // A page put back by an undo is a new page to the pictures.
  FPDF_REMOVEDPAGE remnants = doc->deletePageKeepRemnants(1);
  ASSERT_TRUE(remnants);
  ASSERT_TRUE(doc->restorePage(1, &remnants));
  EXPECT_NE(doc->pageIdentity(1), first);
  // Content versions: one page, then all.
  const quint64 v0 = doc->pageContentVersion(0);
  const quint64 v2 = doc->pageContentVersion(2);
  doc->notePageContentChanged(2);
  EXPECT_EQ(doc->pageContentVersion(0), v0);
  EXPECT_NE(doc->pageContentVersion(2), v2);
  doc->notePageContentChanged();
  EXPECT_NE(doc->pageContentVersion(0), v0);

  // The render thread reuses a result only for the same page, part and content.
  ZuPDFAsyncPageRenderer::RenderJob a;
  a.pageNr = 0;
  a.normRect = QRectF(0, 0, 1, 1);
  a.pageIdentity = 7;
  a.contentVersion = 3;
  ZuPDFAsyncPageRenderer::RenderJob b = a;
  EXPECT_TRUE(ZuPDFAsyncPageRenderer::sameArea(a, b));
  b.contentVersion = 4;
  EXPECT_FALSE(ZuPDFAsyncPageRenderer::sameArea(a, b));
  EXPECT_TRUE(ZuPDFAsyncPageRenderer::samePart(a, b));
  b = a;
  b.pageIdentity = 8;
  EXPECT_FALSE(ZuPDFAsyncPageRenderer::sameArea(a, b));
  EXPECT_FALSE(ZuPDFAsyncPageRenderer::samePart(a, b));
}

TEST_F(FreshnessTest, PagesKeptLoadedStayWithinTheirBudget) {
  {
    // Plain pages: all the pages rendered last stay loaded.
    open(manyPages(30, false));
    show();
    ASSERT_TRUE(settle());
    for (int i = 0; i < 30; ++i)
      ASSERT_TRUE(showPage(i));
    EXPECT_EQ(pageRenderer()->keptPageCount(), ZuPDFAsyncPageRenderer::KeptPages);
    QSharedPointer<ZuPDFPage> plain = document()->page(0, true);
    EXPECT_LT(plain->estimatedMemoryBytes(), 1024 * 1024);
  }
  // Pages whose decoded images are larger than the budget: only the last one stays.
  open(manyPages(4, true));
  QSharedPointer<ZuPDFPage> image = document()->page(0, true);
  EXPECT_GE(image->estimatedMemoryBytes(), 4000ll * 4000 * 4);
  image.reset();
  m_settings.setValue("view/default_zoom", 0);
  show();
  ASSERT_TRUE(settle());
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(showPage(i));
  EXPECT_EQ(pageRenderer()->keptPageCount(), 1);
}

}  // namespace
