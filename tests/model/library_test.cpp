// The engine lock, the guards, unsupported-feature reports and document JavaScript on the
// engine's shared isolate.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// One instance serves the whole test program, started in main(). Whatever a test leaves blocked,
// locked or open carries over into the next one.
ZuPDFLibrary* library() {
  return ZuPDFLibrary::instance();
}

TEST(PDFLibraryTest, StartedLibraryHasOneRecursiveLock) {
  ASSERT_TRUE(library()->isStarted());
  ASSERT_NE(library()->mutex(), nullptr);
  const ZuEngineLock outer;
  const ZuEngineLock inner;  // the same thread takes it again
  // Another thread has to wait.
  std::atomic<bool> taken{false};
  // tryLock() rather than lock(): this thread keeps the mutex while it waits in join(), so a
  // blocking call would never return.
  std::thread other([&] { taken = library()->mutex()->tryLock(); });
  other.join();
  EXPECT_FALSE(taken);
}

TEST(PDFLibraryTest, NestedJsPumpBlockersKeepThePumpOffUntilBothEnd) {
  // Makes sure no earlier test left the pump blocked, which would make the checks below pass for
  // the wrong reason.
  EXPECT_FALSE(library()->isJsPumpBlocked());
  {
    ZuPDFLibrary::JsPumpBlocker outer;
    {
      ZuPDFLibrary::JsPumpBlocker inner;
      EXPECT_TRUE(library()->isJsPumpBlocked());
    }
    // The inner blocker has ended, yet the pump stays off: blockers are counted, and only the end
    // of the last one lifts the block.
    EXPECT_TRUE(library()->isJsPumpBlocked());
  }
  EXPECT_FALSE(library()->isJsPumpBlocked());
}

TEST(PDFLibraryTest, ViewsAreRefreshedOnceWhenTheOuterRenderBlockerEnds) {
  QSignalSpy refreshed(library(), &ZuPDFLibrary::sViewRenderUnblocked);
  {
    ZuPDFLibrary::ViewRenderBlocker outer;
    {
      ZuPDFLibrary::ViewRenderBlocker inner;
      EXPECT_TRUE(library()->isViewRenderBlocked());
    }
    EXPECT_TRUE(library()->isViewRenderBlocked());
    // The end of the inner blocker must not refresh the views, as rendering is still blocked. The
    // one signal comes when the count returns to zero.
    EXPECT_EQ(refreshed.count(), 0);
  }
  EXPECT_FALSE(library()->isViewRenderBlocked());
  EXPECT_EQ(refreshed.count(), 1);
}

TEST(PDFLibraryTest, UnsupportedFeaturesAreDescribed) {
  struct Case {
    int type;
    const char* description;
    bool known;
  };
  // The rows sit at the edges of the known codes: 8 is known, 9 and 10 fall in a gap, 11 and 17
  // are known again, and 0 and 18 lie outside.
  const Case cases[] = {
      {1, "XFA form", true},
      {2, "Portfolios packages / Portable collection", true},
      {8, "Shared form (Email)", true},
      {9, "Unknown", false},
      {10, "Unknown", false},
      {11, "3D annotation", true},
      {17, "Digital signature annotation", true},
      {18, "Unknown", false},
      {0, "Unknown", false},
  };
  QSignalSpy spy(library(), &ZuPDFLibrary::sUnsupportedFeatureReported);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // An unknown type is still reported, with the text "Unknown" and the flag false, and not
    // dropped.
    library()->reportUnsupportedFeature(c.type);
    ASSERT_EQ(spy.count(), 1);
    // Taking the entry empties the spy, so the count of 1 holds anew in each round.
    const QList<QVariant> args = spy.takeFirst();
    EXPECT_EQ(args.at(0).toInt(), c.type);
    EXPECT_EQ(args.at(1).toString(), QString::fromLatin1(c.description));
    EXPECT_EQ(args.at(2).toBool(), c.known);
  }
}

TEST(PDFLibraryTest, EngineReportsUnsupportedFeaturesWhileOpening) {
  testpdf::TempDir dir;
  testpdf::Builder b;
  // Two features in one catalog: /Collection makes the file a portfolio, reported as type 2, and
  // /EmbeddedFiles stands for attachments, type 3. The empty name list is enough for the report.
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /Collection << /Type /Collection >> "
           "/Names << /EmbeddedFiles << /Names [] >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
  ASSERT_TRUE(testpdf::WriteFile(dir.File("portfolio.pdf"), b.Build()));

  // The spy has to exist before the document, because the reports come while the constructor loads
  // the file.
  QSignalSpy spy(library(), &ZuPDFLibrary::sUnsupportedFeatureReported);
  ZuPDFDocument doc(modeltest::ToQ(dir.File("portfolio.pdf")), QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  QList<int> types;
  for (const QList<QVariant>& args : spy)
    types << args.at(0).toInt();
  // Looks for the types instead of comparing the whole list, so their order and further reports do
  // not matter.
  EXPECT_TRUE(types.contains(2)) << types.size();
  EXPECT_TRUE(types.contains(3)) << types.size();
}

// The style's cached pictures, drawn for widgets of documents that are closed now, go once
// the last document has gone, and not while one is still open.
TEST(PDFLibraryTest, CachedStylePicturesGoOnceTheLastDocumentHasGone) {
  testpdf::TempDir dir;
  ASSERT_TRUE(testpdf::WriteFile(dir.File("page.pdf"), testpdf::SimpleDocument(1)));
  const QString path = modeltest::ToQ(dir.File("page.pdf"));
  // A document still open from another test would keep the last one from ever going, and the wait
  // below would run out.
  ASSERT_EQ(library()->liveDocuments(), 0);

  const QString key = QStringLiteral("test: a button's picture");
  QPixmap picture(8, 8);
  picture.fill(Qt::red);
  ASSERT_TRUE(QPixmapCache::insert(key, picture));
  QPixmap found;
  // On the heap so that reset() can close it in mid-test. The second document closes at the end of
  // its block while this one is open.
  auto first = std::make_unique<ZuPDFDocument>(path, QString());
  ASSERT_EQ(first->status(), ZuPDFDocument::Loaded);
  {
    ZuPDFDocument second(path, QString());
    ASSERT_EQ(second.status(), ZuPDFDocument::Loaded);
  }
  // The release, run as its timer runs it, while one document is still open.
  ASSERT_TRUE(QMetaObject::invokeMethod(library(), "releaseFreeMemory"));
  // The release ran, but with one document alive it must leave the picture in the cache.
  EXPECT_TRUE(QPixmapCache::find(key, &found));

  first.reset();
  QElapsedTimer clock;
  clock.start();
  // The release comes from a timer, so the wait has to run the event loop, which qWait() does. It
  // ends as soon as the picture is gone and gives up after 10 seconds.
  while (QPixmapCache::find(key, &found) && clock.elapsed() < 10000)
    QTest::qWait(10);
  EXPECT_FALSE(QPixmapCache::find(key, &found));
}

// A minimal form-fill host whose JavaScript platform records alerts.
struct AlertHost {
  // Zeroed, so each callback that a test does not set is null.
  IPDF_JSPLATFORM platform = {};
  FPDF_FORMFILLINFO info = {};
  QString alert;
};

// Tells the plain callback function below which host is current. It is set only while a form
// environment exists.
AlertHost* g_host = nullptr;

int AppAlert(IPDF_JSPLATFORM*, FPDF_WIDESTRING message, FPDF_WIDESTRING, int, int) {
  // Copies the engine's UTF-16 text, so the alert can still be read after the call has returned.
  g_host->alert = QString::fromUtf16(reinterpret_cast<const ushort*>(message));
  return 0;
}

TEST(PDFLibraryTest, DocumentJavaScriptRunsOnTheSharedIsolate) {
  testpdf::TempDir dir;
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Names << /JavaScript 4 0 R >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
  b.Object(4, "<< /Names [(hello) 5 0 R] >>");
  // The parentheses are escaped for the PDF string, and the backslashes again for C++. The script
  // alerts String(6 * 7) followed by the type of gc, which gives "42function".
  b.Object(5, "<< /S /JavaScript /JS (app.alert\\(String\\(6 * 7\\) + typeof gc\\);) >>");
  ASSERT_TRUE(testpdf::WriteFile(dir.File("script.pdf"), b.Build()));

  for (int round = 0; round < 2; ++round) {  // two documents share the isolate
    SCOPED_TRACE(round);
    ZuPDFDocument doc(modeltest::ToQ(dir.File("script.pdf")), QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    // Declared before the form environment and alive until after its exit, since the environment
    // keeps pointers into it.
    AlertHost host;
    g_host = &host;
    host.platform.version = 3;
    host.platform.app_alert = &AppAlert;
    host.info.version = 2;
    host.info.m_pJsPlatform = &host.platform;
    // Declared after the document, so it is released before the document closes at the end of the
    // round.
    const ZuEngineLock locker;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc.handle(), &host.info);
    ASSERT_NE(form, nullptr);
    // Runs the scripts of the catalog's /JavaScript name tree before it returns, so the alert is
    // already recorded when the environment ends.
    FORM_DoDocumentJSAction(form);
    FPDFDOC_ExitFormFillEnvironment(form);
    g_host = nullptr;
    // gc() is exposed to scripts.
    EXPECT_EQ(host.alert, QStringLiteral("42function"));
  }
  // The pump keeps running on the GUI thread with documents closed.
  QElapsedTimer timer;
  timer.start();
  // Handles events for 30 ms with both documents closed, so that the pump gets turns on an isolate
  // without documents. There is no value to compare; the test has to get through the loop.
  while (timer.elapsed() < 30)
    QCoreApplication::processEvents();
}

}  // namespace
