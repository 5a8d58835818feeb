// The immediate and background view renderers and the background page renderer with its
// thread: pixels equal to the model's own render, dirty strips, job groups, reuse, stopping,
// the render blocker and damaged pages.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QSet>
#include <QSharedPointer>
#include <QTest>
#include <QThread>

#include <functional>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfasyncpagerenderer.h"
#include "view/zupdfdocumentsingleviewbase.h"
#include "view/zupdfviewrenderer.h"

namespace {

using viewtest::Host;
using viewtest::OpenDocument;
using Job = ZuPDFAsyncPageRenderer::RenderJob;

// The view placed by mode, zoom, scroll position, actual page and rotation.
class RenderView : public viewtest::PlainView {
 public:
  using viewtest::PlainView::PlainView;
  void place(int p_mode, double p_zoom, QPointF p_scroll, int p_actual = 0, int p_rotation = 0) {
    set(p_mode, p_rotation, p_zoom, p_scroll, p_actual);
  }
};

bool waitFor(const std::function<bool()>& p_done, int p_ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!p_done()) {
    if (timer.elapsed() > p_ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

struct RenderFixture : public testing::Test {
  RenderFixture() : open(viewtest::Document(viewtest::mixedPages())), host(open.document.get()) {
    settings.set("view/page_gap", 10);
    settings.set("view/render_async", false);
  }
  viewtest::SettingsScope settings;
  OpenDocument open;
  Host host;
};

// The part of the view where page |p_page| stands, against the model's render of the page.
void expectPageEqualsModelRender(RenderView& p_view,
                                 ZuPDFDocument* p_document,
                                 int p_page,
                                 const QImage& p_shot,
                                 bool p_wholePages = false) {
  const QRectF rect = p_view.layout().pages[p_page].rect;
  const QPoint topLeft =
      p_view.mapPoint(rect.topLeft(), ZuPDFViewCoordSpace::LayoutPx, ZuPDFViewCoordSpace::Widget)
          .toPoint();
  QSharedPointer<ZuPDFPage> page = p_document->page(p_page, true);
  const QImage model =
      page->render(p_view.zoom(), p_view.viewRotation(), nullptr, true, false, false);
  ASSERT_FALSE(model.isNull());
  const QRect inView = QRect(topLeft, model.size()).intersected(p_shot.rect());
  ASSERT_FALSE(inView.isEmpty());
  const QImage shown = p_shot.copy(inView);
  // The model's render of the part the view shows (the whole page when it is all in view or the
  // view renders pages whole; the engine's edge smoothing of a cut page differs from the uncut
  // one by a level or two).
  const QRectF part(inView.translated(-topLeft));
  const QImage expected =
      (p_wholePages || inView.size() == model.size())
          ? model.copy(inView.translated(-topLeft))
          : page->render(p_view.zoom(), p_view.viewRotation(), &part, true, false, false);
  EXPECT_EQ(viewtest::maxChannelDifference(shown, expected), 0)
      << "page " << p_page << " zoom " << p_view.zoom();
}

TEST_F(RenderFixture, ImmediateViewEqualsTheModelsRender) {
  for (double zoom : {1.0, 2.0}) {
    for (int rotation : {0, 1}) {
      RenderView view(nullptr, &host);
      viewtest::showSized(&view, 900, 1300);
      view.place(1, zoom, QPointF(0, 0), 0, rotation);
      const QImage shot = view.shot();
      expectPageEqualsModelRender(view, open.document.get(), 0, shot);
      if (view.visiblePages().contains(1) && zoom == 1.0)
        expectPageEqualsModelRender(view, open.document.get(), 1, shot);
    }
  }
}

TEST_F(RenderFixture, BackgroundViewEqualsTheModelsRender) {
  settings.set("view/render_async", true);
  for (double zoom : {1.0, 2.0}) {
    RenderView view(nullptr, &host);
    viewtest::showSized(&view, 900, 1300);
    view.place(1, zoom, QPointF(0, 0));
    view.shot();
    auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(view.renderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(waitFor([&] { return renderer->pageRenderer()->jobs().isEmpty(); }));
    const QImage shot = view.shot();
    expectPageEqualsModelRender(view, open.document.get(), 0, shot, true);
    if (zoom == 1.0)
      expectPageEqualsModelRender(view, open.document.get(), 1, shot, true);
  }
}

TEST_F(RenderFixture, ImmediateScrollRendersOnlyTheUncoveredStrip) {
  RenderView view(nullptr, &host);
  viewtest::showSized(&view, 500, 400);
  view.place(1, 1.0, QPointF(0, 100));
  view.shot();
  auto* renderer = static_cast<ZuPDFViewImmediateRenderer*>(view.renderer());
  ASSERT_FALSE(renderer->isAsync());
  const QImage whole = view.shot();

  // A pure scroll by 30 pixels down: the pixmap moves, a 30-pixel strip at the bottom renders.
  view.place(1, 1.0, QPointF(0, 130));
  view.noteViewChange(ZuPDFViewChangeCause::ScrollPosition);
  const QImage scrolled = view.shot();
  ASSERT_FALSE(renderer->lastRenderedParts().isEmpty());
  for (const QRectF& part : renderer->lastRenderedParts())
    EXPECT_LE(part.height(), 30) << part.height();
  EXPECT_EQ(
      viewtest::maxChannelDifference(scrolled.copy(0, 0, 500, 370), whole.copy(0, 30, 500, 370)),
      0);

  // A scroll together with a zoom repaints everything.
  view.place(1, 1.25, QPointF(0, 160));
  view.noteViewChange(ZuPDFViewChangeCause::ScrollPosition | ZuPDFViewChangeCause::Zoom);
  view.shot();
  double height = 0;
  for (const QRectF& part : renderer->lastRenderedParts())
    height = qMax(height, part.height());
  EXPECT_GT(height, 300);

  // In a paged mode, a scroll that turns the page repaints everything.
  view.place(0, 1.0, QPointF(0, 0), 0);
  view.noteViewChange(ZuPDFViewChangeCause::ViewMode);
  view.shot();
  view.place(0, 1.0, QPointF(0, view.layout().pages[1].rect.top() + 20), 1);
  view.noteViewChange(ZuPDFViewChangeCause::ScrollPosition | ZuPDFViewChangeCause::ActualPage, 0,
                      1);
  view.shot();
  height = 0;
  for (const QRectF& part : renderer->lastRenderedParts())
    height = qMax(height, part.height());
  EXPECT_GT(height, 300);
}

TEST_F(RenderFixture, SwitchingTheSettingSwitchesTheRenderer) {
  RenderView view(nullptr, &host);
  viewtest::showSized(&view, 300, 300);
  view.shot();
  EXPECT_FALSE(view.renderer()->isAsync());
  settings.set("view/render_async", true);
  view.shot();
  EXPECT_TRUE(view.renderer()->isAsync());
}

TEST_F(RenderFixture, RotationAloneEmptiesTheResultsZoomDoesNot) {
  settings.set("view/render_async", true);
  RenderView view(nullptr, &host);
  viewtest::showSized(&view, 600, 600);
  view.shot();
  auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(view.renderer());
  ASSERT_TRUE(waitFor([&] { return renderer->pageRenderer()->jobs().isEmpty(); }));
  ASSERT_TRUE(renderer->pageRenderer()->hasResults());
  view.noteViewChange(ZuPDFViewChangeCause::Zoom);
  EXPECT_TRUE(renderer->pageRenderer()->hasResults());
  view.noteViewChange(ZuPDFViewChangeCause::ViewRotation);
  EXPECT_FALSE(renderer->pageRenderer()->hasResults());
}

TEST_F(RenderFixture, DamagedPageShowsAnEmptyFrameAndTheOthersRender) {
  // Page 2's content is no valid content stream and names a missing image.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 5 0 R >>");
  b.Object(4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 150] /Contents 6 0 R "
           "/Resources << /XObject << /Im1 99 0 R >> >> >>");
  b.Stream(5, "", "0 0 1 rg 0 0 200 100 re f");
  b.Stream(6, "/Filter /FlateDecode", "this is not deflated data q /Im1 Do Q ((( BT");
  OpenDocument damaged(b.Build());
  Host damagedHost(damaged.document.get());
  for (bool async : {false, true}) {
    settings.set("view/render_async", async);
    RenderView view(nullptr, &damagedHost);
    viewtest::showSized(&view, 400, 320);
    view.place(1, 1.0, QPointF(0, 0));
    view.shot();
    if (async) {
      auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(view.renderer());
      ASSERT_TRUE(waitFor([&] { return renderer->pageRenderer()->jobs().isEmpty(); }));
      EXPECT_TRUE(renderer->pageRenderer()->isThreadRunning());
    }
    const QImage shot = view.shot();
    const ZuPDFPageGridLayout& layout = view.layout();
    ASSERT_EQ(layout.pageCount, 2);
    EXPECT_EQ(layout.pages[1].rect.size(), QSizeF(300, 150));
    const QPointF first = view.mapPoint(layout.pages[0].rect.center(), 2, 0);
    const QPointF second = view.mapPoint(layout.pages[1].rect.center(), 2, 0);
    EXPECT_EQ(shot.pixelColor(first.toPoint()), QColor(0, 0, 255)) << async;
    EXPECT_EQ(shot.pixelColor(second.toPoint()), QColor(Qt::white)) << async;
  }
}

// ---- the background page renderer and its thread ----

Job makeJob(int p_page, double p_scale = 1.0, QRectF p_norm = QRectF(0, 0, 1, 1)) {
  Job job;
  job.pageNr = p_page;
  job.scale = p_scale;
  job.normRect = p_norm;
  return job;
}

constexpr int kRepeats = 50;

TEST_F(RenderFixture, NewerGroupDropsTheQueuedJobsOfOlderGroups) {
  for (int round = 0; round < kRepeats; ++round) {
    ZuPDFAsyncPageRenderer renderer(open.document.get());
    QList<Job> finished;
    QObject::connect(&renderer, &ZuPDFAsyncPageRenderer::sRenderJobFinished,
                     [&](const Job& p_job) { finished.append(p_job); });
    {
      // The thread waits for the engine lock while both groups arrive.
      const ZuEngineLock engine;
      renderer.addJobs({makeJob(0), makeJob(1), makeJob(2)}, true);
      renderer.addJobs({makeJob(3), makeJob(4)}, true);
      const QList<Job> queued = renderer.jobs();
      ASSERT_EQ(queued.size(), 2);
      EXPECT_EQ(queued[0].pageNr, 3);
      EXPECT_EQ(queued[1].pageNr, 4);
      // Jobs of the same group add to it.
      renderer.addJobs({makeJob(5)}, false);
      EXPECT_EQ(renderer.jobs().size(), 3);
    }
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    QList<int> pages;
    for (const Job& job : finished)
      pages.append(job.pageNr);
    EXPECT_EQ(pages, (QList<int>{3, 4, 5})) << "round " << round;
    // At most the one job taken before the newer groups arrived was rendered besides.
    EXPECT_LE(renderer.renderCount(), 4);
    const QList<Job> results = renderer.results();
    ASSERT_EQ(results.size(), 3);
    for (const Job& job : results) {
      EXPECT_TRUE(job.finished && job.valid);
      EXPECT_EQ(job.groupId, renderer.currentGroupId());
    }
  }
}

TEST_F(RenderFixture, EqualJobsReuseTheCachedImage) {
  for (int round = 0; round < kRepeats; ++round) {
    ZuPDFAsyncPageRenderer renderer(open.document.get());
    renderer.addJobs({makeJob(0), makeJob(1, 1.0, QRectF(0, 0.5, 1, 0.5))}, true);
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    ASSERT_EQ(renderer.renderCount(), 2);
    // The same parts again: served from the results, nothing rendered.
    renderer.addJobs({makeJob(0), makeJob(1, 1.0, QRectF(0, 0.5, 1, 0.5))}, true);
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    EXPECT_EQ(renderer.renderCount(), 2) << "round " << round;
    // Another scale, or reuse forbidden, renders again.
    Job forbidden = makeJob(0);
    forbidden.reuseAllowed = false;
    renderer.addJobs({makeJob(1, 2.0, QRectF(0, 0.5, 1, 0.5)), forbidden}, true);
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    EXPECT_EQ(renderer.renderCount(), 4);
  }
}

TEST_F(RenderFixture, StoppingDuringARenderDoesNotWorkThroughTheQueue) {
  for (int round = 0; round < kRepeats; ++round) {
    auto* renderer = new ZuPDFAsyncPageRenderer(open.document.get());
    QList<Job> jobs;
    for (int i = 0; i < 300; ++i)
      jobs.append(makeJob(i % 7, 2.0));
    bool first = false;
    QObject::connect(renderer, &ZuPDFAsyncPageRenderer::sRenderJobFinished,
                     [&](const Job&) { first = true; });
    renderer->addJobs(jobs, true);
    ASSERT_TRUE(waitFor([&] { return first; }));
    // The thread is rendering or waiting to hand a result over; closing the view stops it.
    delete renderer;
    SUCCEED();
  }
  // Each round rendered a few pages, not 300 (which would take seconds per round).
}

TEST_F(RenderFixture, StopWhileAResultWaitsForTheGuiThread) {
  for (int round = 0; round < kRepeats; ++round) {
    ZuPDFAsyncPageRenderer renderer(open.document.get());
    renderer.addJobs({makeJob(0), makeJob(1), makeJob(2)}, true);
    // Give the thread time to finish a job and block on handing it over, without delivering.
    QThread::msleep(round % 5);
    renderer.stopThread();
    EXPECT_FALSE(renderer.isThreadRunning());
    EXPECT_LE(renderer.renderCount(), 3);
    EXPECT_TRUE(renderer.jobs().isEmpty());
  }
}

// Scrolling without pause: every group is dropped once its first image is made, before the
// view took it, and each such image joins the results; they stay within their budget, the
// images nearest the newest page kept.
TEST_F(RenderFixture, ImagesOfDroppedGroupsStayWithinTheBudget) {
  ZuPDFAsyncPageRenderer renderer(open.document.get());
  const int pages = open.document->pageCount();
  qint64 most = 0;
  qint64 largest = 0;
  for (int round = 0; round < 3 * pages; ++round) {
    const int pageNr = round % pages;
    renderer.addJobs({makeJob(pageNr, 2.5)}, true);
    // The hand-over of the dropped group's image, which the renderer ignores, lets the thread
    // go on to the new job.
    QCoreApplication::sendPostedEvents(&renderer, QEvent::MetaCall);
    // Finished by the thread, and as a rule not yet handed over. The dropped group's hand-over
    // may be posted only after the call above (the thread is slow to get there on a loaded
    // machine); the thread waits for it before it takes the new job, so it is delivered here.
    // Delivering it may in turn deliver the new job's own, which the signal reports.
    qint64 imageBytes = -1;
    const QMetaObject::Connection delivered =
        QObject::connect(&renderer, &ZuPDFAsyncPageRenderer::sRenderJobFinished,
                         [&](const Job& p_job) { imageBytes = p_job.image.sizeInBytes(); });
    auto finished = [&] {
      const QList<Job> jobs = renderer.jobs();
      if (!jobs.isEmpty() && jobs.first().finished)
        imageBytes = jobs.first().image.sizeInBytes();
      return imageBytes >= 0;
    };
    QElapsedTimer clock;
    clock.start();
    while (!finished() && clock.elapsed() < 60000) {
      QCoreApplication::sendPostedEvents(&renderer, QEvent::MetaCall);
      QThread::msleep(1);
    }
    QObject::disconnect(delivered);
    ASSERT_TRUE(finished());
    largest = qMax(largest, imageBytes);
    most = qMax(most, renderer.resultBytes());
  }
  renderer.addJobs({makeJob(0, 2.5)}, true);
  most = qMax(most, renderer.resultBytes());
  // Without the bound the results would hold every page passed.
  EXPECT_GT(largest * pages, ZuPDFAsyncPageRenderer::ResultBytesBudget);
  EXPECT_LE(most, ZuPDFAsyncPageRenderer::ResultBytesBudget + largest);
  EXPECT_GT(most, 0);
  ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
}

TEST_F(RenderFixture, RenderBlockerGivesNullImagesThenARefresh) {
  for (int round = 0; round < kRepeats; ++round) {
    ZuPDFAsyncPageRenderer renderer(open.document.get());
    QList<Job> finished;
    QObject::connect(&renderer, &ZuPDFAsyncPageRenderer::sRenderJobFinished,
                     [&](const Job& p_job) { finished.append(p_job); });
    int refreshes = 0;
    const QMetaObject::Connection refresh = QObject::connect(
        ZuPDFLibrary::instance(), &ZuPDFLibrary::sViewRenderUnblocked, [&] { ++refreshes; });
    {
      ZuPDFLibrary::ViewRenderBlocker blocker;
      renderer.addJobs({makeJob(0), makeJob(1)}, true);
      ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    }
    QObject::disconnect(refresh);
    ASSERT_EQ(finished.size(), 2);
    for (const Job& job : finished)
      EXPECT_TRUE(job.finished && !job.valid && job.image.isNull());
    EXPECT_EQ(refreshes, 1);
    // The refresh repaints with the pages.
    renderer.addJobs({makeJob(0), makeJob(1)}, true);
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    ASSERT_EQ(finished.size(), 4);
    EXPECT_TRUE(finished[2].valid && finished[3].valid);
  }
}

TEST_F(RenderFixture, PagesThatCannotLoadGiveInvalidJobsAndTheThreadGoesOn) {
  for (int round = 0; round < kRepeats; ++round) {
    ZuPDFAsyncPageRenderer renderer(open.document.get());
    QList<Job> finished;
    QObject::connect(&renderer, &ZuPDFAsyncPageRenderer::sRenderJobFinished,
                     [&](const Job& p_job) { finished.append(p_job); });
    renderer.addJobs({makeJob(99), makeJob(-1), makeJob(3)}, true);
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    ASSERT_EQ(finished.size(), 3);
    EXPECT_FALSE(finished[0].valid);
    EXPECT_FALSE(finished[1].valid);
    EXPECT_TRUE(finished[2].valid);
    EXPECT_TRUE(renderer.isThreadRunning());
  }
}

TEST_F(RenderFixture, ImageBuffersAreReusedBetweenJobsOfOneSize) {
  ZuPDFAsyncPageRenderer renderer(open.document.get());
  for (int i = 0; i < 10; ++i) {
    Job a = makeJob(0);
    Job b = makeJob(4);
    a.reuseAllowed = b.reuseAllowed = false;
    renderer.addJobs({a, b}, true);
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
  }
  EXPECT_EQ(renderer.renderCount(), 20);
  // Only the results of the last group hold buffers; the others go round again.
  EXPECT_GE(renderer.reusedBufferCount(), 14);
}

}  // namespace

namespace {

TEST_F(RenderFixture, ScrollingNeverRendersAPageAgainAtTheSameScale) {
  settings.set("view/render_async", true);
  RenderView view(nullptr, &host);
  viewtest::showSized(&view, 900, 500);
  view.place(1, 1.0, QPointF(0, 0));
  view.shot();
  auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(view.renderer());
  QSet<int> seen;
  for (int step = 0; step < 60; ++step) {
    for (int page : view.visiblePages())
      seen.insert(page);
    ASSERT_TRUE(waitFor([&] { return renderer->pageRenderer()->jobs().isEmpty(); }));
    view.place(1, 1.0, QPointF(0, step * 50.0));
    view.noteViewChange(ZuPDFViewChangeCause::ScrollPosition);
    view.shot();
  }
  ASSERT_TRUE(waitFor([&] { return renderer->pageRenderer()->jobs().isEmpty(); }));
  for (int page : view.visiblePages())
    seen.insert(page);
  EXPECT_EQ(renderer->pageRenderer()->renderCount(), seen.size());
  // Each page shows as the model renders it wherever it stands now.
  const QImage shot = view.shot();
  expectPageEqualsModelRender(view, open.document.get(), view.visiblePages().first(), shot, true);
}

// A view that changes its size at the same zoom (a scroll bar that goes, a window made
// taller, a panel that comes) shows the pages it has images of at that zoom without
// rendering them again: only a page that comes into view is rendered.
TEST_F(RenderFixture, ResizingAtTheSameZoomRendersNoPageAgain) {
  settings.set("view/render_async", true);
  RenderView view(nullptr, &host);
  viewtest::showSized(&view, 900, 500);
  view.place(1, 1.0, QPointF(0, 0));
  view.shot();
  auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(view.renderer());
  ASSERT_NE(renderer, nullptr);
  QSet<int> seen;
  const QSize sizes[] = {{900, 520}, {900, 480}, {950, 500}, {860, 500}, {900, 500}};
  for (const QSize& size : sizes) {
    ASSERT_TRUE(waitFor([&] { return renderer->pageRenderer()->jobs().isEmpty(); }));
    for (int page : view.visiblePages())
      seen.insert(page);
    view.resize(size);
    view.shot();
    ASSERT_TRUE(waitFor([&] { return renderer->pageRenderer()->jobs().isEmpty(); }));
    for (int page : view.visiblePages())
      seen.insert(page);
    EXPECT_EQ(renderer->pageRenderer()->renderCount(), seen.size())
        << size.width() << "x" << size.height();
  }
  EXPECT_EQ(renderer->pageRenderer()->repeatedRenderCount(), 0);
  const QImage shot = view.shot();
  expectPageEqualsModelRender(view, open.document.get(), view.visiblePages().first(), shot, true);
}

}  // namespace

namespace {

TEST_F(RenderFixture, ARenderDroppedByANewerGroupServesItsEqualJob) {
  for (int round = 0; round < kRepeats; ++round) {
    ZuPDFAsyncPageRenderer renderer(open.document.get());
    {
      const ZuEngineLock engine;
      renderer.addJobs({makeJob(2)}, true);
      // Let the thread take the job and wait for the engine.
      QThread::msleep(2);
      renderer.addJobs({makeJob(2), makeJob(3)}, true);
    }
    ASSERT_TRUE(waitFor([&] { return renderer.jobs().isEmpty(); }));
    EXPECT_EQ(renderer.renderCount(), 2) << "round " << round;
    EXPECT_EQ(renderer.repeatedRenderCount(), 0);
    EXPECT_EQ(renderer.results().size(), 2);
  }
}

}  // namespace
