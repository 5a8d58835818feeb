// A footer "Page {n} of {N}" on every page of a large file through the document's run (with
// its cancellable progress window that lets events through), beside the raw engine's loop that
// adds one text object per page and regenerates the content, with the longest time a timer of
// the event loop waited during the run; then a run cancelled half way, checked to leave every
// page as it was.
//   bench_documentwidetext [file.pdf]   (default: the reference manual of the engine cache)

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

#include <memory>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "services/zugeneralprogressreporter.h"
#include "tests/common/bench_util.h"
#include "tests/text/footertext.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"

namespace {

QTextStream& out() {
  static QTextStream s_out(stdout);
  return s_out;
}

// The engine alone: load, one text object, regenerate, close, for every page.
double rawEngineRun(const QString& p_path, int* p_pages) {
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr);
  if (!document)
    return -1;
  const int count = FPDF_GetPageCount(document);
  *p_pages = count;
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < count; ++i) {
    FPDF_PAGE page = FPDF_LoadPage(document, i);
    if (!page)
      continue;
    FPDF_PAGEOBJECT text = FPDFPageObj_NewTextObj(document, "Helvetica", 10);
    const QString label = QStringLiteral("Page %1 of %2").arg(i + 1).arg(count);
    FPDFText_SetText(text, reinterpret_cast<FPDF_WIDESTRING>(label.utf16()));
    FPDFPageObj_Transform(text, 1, 0, 0, 1, 28.35, 28.35);
    FPDFPage_InsertObject(page, text, 0);
    FPDFPage_GenerateContent(page, 1);
    FPDF_ClosePage(page);
  }
  const double ms = clock.nsecsElapsed() / 1e6;
  FPDF_CloseDocument(document);
  return ms;
}

// The longest time the event loop did not come round while it lived: a timer every 2 ms
// notes the gaps between its turns, and the gap up to the end.
class LongestBlock {
 public:
  LongestBlock() {
    m_clock.start();
    m_tick.setInterval(2);
    QObject::connect(&m_tick, &QTimer::timeout, [this]() { note(); });
    m_tick.start();
  }
  double ms() {
    note();
    return m_longest;
  }

 private:
  void note() {
    const qint64 now = m_clock.elapsed();
    m_longest = std::max(m_longest, double(now - m_last));
    m_last = now;
  }
  QElapsedTimer m_clock;
  QTimer m_tick;
  qint64 m_last = 0;
  double m_longest = 0;
};

// A progress window whose user presses Cancel once |m_after| steps are done.
class CancelHalfWay : public ZuGeneralProgressReporter {
 public:
  explicit CancelHalfWay(int p_after)
      : ZuGeneralProgressReporter(nullptr,
                                  QStringLiteral("Apply text to all pages."),
                                  -1,
                                  500,
                                  Qt::AlignCenter,
                                  true,
                                  QStringLiteral("Apply text to all pages.")),
        m_after(p_after) {
    setCancellable(true);
  }
  bool isCancelRequested() override {
    return progress() >= m_after || ZuGeneralProgressReporter::isCancelRequested();
  }

 private:
  int m_after;
};

// A digest of every page's objects and text.
QByteArray pagesDigest(ZuPDFDocument* p_document) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (int i = 0; i < p_document->pageCount(); ++i) {
    const QSharedPointer<ZuPDFPage> page = p_document->page(i, true);
    const ZuEngineLock locker;
    const int objects = page && page->handle() ? FPDFPage_CountObjects(page->handle()) : -1;
    hash.addData(reinterpret_cast<const char*>(&objects), sizeof(objects));
    if (!page || !page->handle())
      continue;
    FPDF_TEXTPAGE text = FPDFText_LoadPage(page->handle());
    const int chars = FPDFText_CountChars(text);
    QVector<unsigned short> units(chars + 1, 0);
    FPDFText_GetText(text, 0, chars, units.data());
    FPDFText_ClosePage(text);
    hash.addData(reinterpret_cast<const char*>(units.constData()), units.size() * 2);
  }
  return hash.result();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                : benchutil::manualPath(QStringLiteral("refman.pdf"));
  if (!ZuPDFLibrary::instance()->start() || !ZuFTStartup::startFontLibrary(nullptr)) {
    out() << "could not start the engine or the font library\n";
    return 2;
  }
  int pages = 0;
  const double raw = rawEngineRun(path, &pages);
  if (raw < 0) {
    out() << "could not open " << path << "\n";
    return 2;
  }

  double ours = 0;
  double longestBlock = 0;
  {
    ZuPDFDocument document(path, QString());
    benchfooter::setFooter(&document, QStringLiteral("Page {n} of {N}"));
    ZuGeneralProgressReporter progress(nullptr, QStringLiteral("Apply text to all pages."), -1, 500,
                                       Qt::AlignCenter, true,
                                       QStringLiteral("Apply text to all pages."));
    progress.setLazyReporting(true, 100);
    progress.setCancellable(true);
    // As the program's run: the window keeps drawing while the pages are written.
    progress.setLettingEventsThrough(true);
    const ZuPDFDocumentWideTextKindSet kinds{ZuPDFDocumentWideTextKind::Footer};
    QElapsedTimer clock;
    clock.start();
    LongestBlock block;
    document.applyDocumentWideText(&progress, 0, true, &kinds, false, -1, -1, false, nullptr, -1);
    ours = clock.nsecsElapsed() / 1e6;
    longestBlock = block.ms();
    const QSharedPointer<ZuPDFPage> last = document.page(pages - 1, true);
    const ZuEngineLock locker;
    FPDF_TEXTPAGE text = FPDFText_LoadPage(last->handle());
    const int chars = FPDFText_CountChars(text);
    QVector<unsigned short> units(chars + 1, 0);
    FPDFText_GetText(text, 0, chars, units.data());
    FPDFText_ClosePage(text);
    const QString expected = QStringLiteral("Page %1 of %1").arg(pages);
    out() << "last page shows \"" << expected << "\": "
          << (QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()))
                      .contains(expected)
                  ? "yes"
                  : "NO")
          << "\n";
  }

  bool unchanged = false;
  double cancelMs = 0;
  {
    ZuPDFDocument document(path, QString());
    benchfooter::setFooter(&document, QStringLiteral("Page {n} of {N}"));
    const QByteArray before = pagesDigest(&document);
    CancelHalfWay progress(pages / 2);
    QElapsedTimer clock;
    clock.start();
    const ZuPDFDocumentWideTextKindSet kinds{ZuPDFDocumentWideTextKind::Footer};
    document.applyDocumentWideText(&progress, 0, true, &kinds, false, -1, -1, false, nullptr, -1);
    cancelMs = clock.nsecsElapsed() / 1e6;
    unchanged = pagesDigest(&document) == before;
  }

  out() << "pages: " << pages << "\n";
  out() << "raw engine, one text object per page and regenerate: " << QString::number(raw, 'f', 0)
        << " ms (" << QString::number(raw / pages, 'f', 3) << " ms/page)\n";
  out() << "footer through the document's run:                  " << QString::number(ours, 'f', 0)
        << " ms (" << QString::number(ours / pages, 'f', 3) << " ms/page)\n";
  out() << "ratio: " << QString::number(ours / raw, 'f', 2) << " (goal <= 1.5)\n";
  out() << "longest time the event loop waited during the run: "
        << QString::number(longestBlock, 'f', 0) << " ms (goal <= 100)\n";
  out() << "cancelled half way after " << QString::number(cancelMs, 'f', 0)
        << " ms, every page as it was: " << (unchanged ? "yes" : "NO") << "\n";
  out().flush();
  ZuFTStartup::stopFontLibrary();
  ZuPDFLibrary::instance()->stop();
  return unchanged ? 0 : 1;
}
