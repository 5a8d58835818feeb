#include "print/zupdfprintjob.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "print/zucupsqueue.h"
#include "print/zupdfprintlayout.h"
#include "print/zupdfprintsource.h"
#include "print/zuprinterpagesetup.h"
#include "services/zuwaitwatch.h"

ZuPDFPrintJobThread::ZuPDFPrintJobThread(const QSharedPointer<QPrinter>& p_printer,
                                         const QPrinterInfo& p_printerInfo,
                                         const ZuPDFPrintSettings& p_settings,
                                         const ZuPDFPrintSource* p_source)
    : m_printer(p_printer),
      m_printerInfo(p_printerInfo),
      m_settings(p_settings),
      m_source(p_source),
      m_document(p_source ? p_source->pdfDocument() : nullptr) {}

ZuPDFPrintJobThread::~ZuPDFPrintJobThread() {
  cleanup();
}

void ZuPDFPrintJobThread::cleanup() {
  m_pageQueue.clear();
  if (m_next.image.valid())
    ZuWaitWatch::futureWait(m_next.image);
  m_next = RenderedBand();
  m_nextPlan = PagePlan();
  if (m_painter) {
    m_painter->end();
    delete m_painter;
    m_painter = nullptr;
  }
}

void ZuPDFPrintJobThread::requestCancel() {
  // QThread::start clears an interruption asked for before it, so the flag is our own too.
  m_cancelRequested = true;
  requestInterruption();
}

void ZuPDFPrintJobThread::run() {
  m_form = m_source ? m_source->formEnvironment() : nullptr;
  while (!stopRequested()) {
    if (m_printer && m_printer->printerState() == QPrinter::Aborted) {
      m_state = PrintJobCanceled;
      break;
    }
    if (m_printer && m_printer->printerState() == QPrinter::Error) {
      m_state = PrintJobError;
      break;
    }
    if (m_state == PrintJobInit)
      initialise();
    else if (m_state == PrintJobPrinting)
      printNextPage();
    else
      break;
    QThread::yieldCurrentThread();
  }
  if (stopRequested()) {
    if (m_state == PrintJobPrinting && m_printer)
      m_printer->abort();
    m_state = PrintJobCanceled;
  } else if (m_state == PrintJobDone && m_painter && !submit()) {
    // The printer engine hands the job over only when its painter ends: a job the printer
    // or the print service refuses is known only then, and is no job done.
    m_state = PrintJobError;
  }
  emit sJobDone(m_state, m_pagesDone, m_pagesTotal);
  cleanup();
}

bool ZuPDFPrintJobThread::submit() {
  if (m_next.image.valid())
    ZuWaitWatch::futureWait(m_next.image);
  m_next = RenderedBand();
  m_nextPlan = PagePlan();
  const bool service = ZuCupsQueue::isServiceQueue(m_printer.data());
  const bool ended = m_painter->end();
  delete m_painter;
  m_painter = nullptr;
  if (!ended || m_printer->printerState() == QPrinter::Error) {
    qWarning("[ZuPDFPrintJobThread::submit] The printer \"%s\" did not take the job.",
             qPrintable(m_printer->printerName()));
    return false;
  }
  if (service) {
    const QString refusal = ZuCupsQueue::submittedJobRefusal();
    if (!refusal.isEmpty()) {
      m_errorText = refusal;
      qWarning("[ZuPDFPrintJobThread::submit] The printer \"%s\" refused the job: %s",
               qPrintable(m_printer->printerName()), qPrintable(refusal));
      return false;
    }
  }
  return true;
}

void ZuPDFPrintJobThread::applyOrientationFor(int p_pageIndex) {
  const int mode = m_settings.orientationMode();
  if (mode == ZuPDFPrintSettings::Portrait) {
    m_printer->setPageOrientation(QPageLayout::Portrait);
  } else if (mode == ZuPDFPrintSettings::Landscape) {
    m_printer->setPageOrientation(QPageLayout::Landscape);
  } else if (mode == ZuPDFPrintSettings::AutoOrientation) {
    m_printer->setPageOrientation(m_settings.isLandscapeForPage(m_document, p_pageIndex)
                                      ? QPageLayout::Landscape
                                      : QPageLayout::Portrait);
  }
}

void ZuPDFPrintJobThread::initialise() {
  // A printer that writes a file has no system printer behind it, so no printer information.
  const bool needsPrinterInfo = m_printer && m_printer->outputFormat() == QPrinter::NativeFormat;
  if (!m_printer || !m_printer->isValid() || (needsPrinterInfo && m_printerInfo.isNull()) ||
      !m_document || m_document->pageCount() < 1) {
    if (ZuCupsQueue::isServiceQueue(m_printer.data()))
      m_errorText = ZuCupsQueue::refusal(m_printer->printerName());
    m_state = PrintJobError;
    return;
  }
  if (m_source) {
    const QList<int> pages = m_settings.pageNumbers(m_source);
    const int copies = qMax(1, m_document->printCopies()->count());
    if (m_settings.copiesInterleaved()) {
      for (int page : pages) {
        for (int i = 0; i < copies; ++i)
          m_pageQueue.append(page);
      }
    } else {
      for (int i = 0; i < copies; ++i)
        m_pageQueue.append(pages);
    }
  }
  if (m_pageQueue.isEmpty()) {
    m_state = PrintJobDone;
    return;
  }
  // A queue that was removed, rejects jobs or is stopped since the dialog chose it would
  // only refuse the job once every page is rendered, or hold it without a word.
  if (ZuCupsQueue::isServiceQueue(m_printer.data())) {
    const QString refusal = ZuCupsQueue::refusal(m_printer->printerName());
    if (!refusal.isEmpty()) {
      m_errorText = refusal;
      qWarning("[ZuPDFPrintJobThread::initialise] The printer \"%s\" can't take the job: %s",
               qPrintable(m_printer->printerName()), qPrintable(refusal));
      m_pageQueue.clear();
      m_state = PrintJobError;
      return;
    }
  }
  prepareFullPagePrinter(m_printer.data());
  // The queue holds every copy already: the printer prints it once.
  resetPrinterCopies(m_printer.data());
  applyOrientationFor(m_pageQueue.first());
  m_printer->setDuplex(static_cast<QPrinter::DuplexMode>(m_settings.duplexMode()));
  m_painter = new QPainter();
  if (!m_painter->begin(m_printer.data())) {
    // The printer refused the job (it went away, or the output can't be written).
    delete m_painter;
    m_painter = nullptr;
    m_state = PrintJobError;
    return;
  }
  m_state = PrintJobPrinting;
  m_pagesDone = 0;
  m_pagesTotal = m_pageQueue.size();
  emit sJobStarted(m_state, m_pagesDone, m_pagesTotal);
}

ZuPDFPrintJobThread::PagePlan ZuPDFPrintJobThread::planPage(int p_index) const {
  PagePlan plan;
  plan.index = p_index;
  plan.page = m_document->page(p_index, true);
  if (!plan.page)
    return plan;
  const ZuPDFPrintLayout layout(m_printer.data(), m_settings, plan.page.data(), 1.0);
  plan.destination = layout.clippingDstPx;
  const QRectF clip = layout.clippingScaledRotatedCutoutPx;
  if (clip.isEmpty())
    return plan;
  // The render takes the clip's whole pixels, from its top-left pixel on: bands of whole rows
  // of these pixels cover exactly what one image of the whole clip would.
  plan.pixels = clip.toAlignedRect();
  plan.scale = layout.zoom * layout.factorPt2Px;
  plan.rotation = layout.pageIsAutoRotated ? 3 : 0;
  const qint64 rowBytes = qMax<qint64>(1, qint64(plan.pixels.width()) * 4);
  plan.bandRows = int(qBound<qint64>(1, BandBytes / rowBytes, plan.pixels.height()));
  return plan;
}

ZuPDFPrintJobThread::RenderedBand ZuPDFPrintJobThread::renderBand(const PagePlan& p_plan,
                                                                  int p_band) const {
  RenderedBand rendered;
  rendered.index = p_plan.index;
  rendered.band = p_band;
  if (!p_plan.page || p_band < 0 || p_band >= p_plan.bands())
    return rendered;
  const int top = p_band * p_plan.bandRows;
  const QRectF clip(p_plan.pixels.left(), p_plan.pixels.top() + top, p_plan.pixels.width(),
                    qMin(p_plan.bandRows, p_plan.pixels.height() - top));
  const int contents = m_settings.contents();
  const bool grayscale = m_printer->colorMode() == QPrinter::GrayScale;
  const ZuPDFFormEnvironment* form = (contents & ZuPDFPrintSettings::FormFields) ? m_form : nullptr;
  const bool annotations = (contents & ZuPDFPrintSettings::Annotations) != 0;
  const QSharedPointer<ZuPDFPage> page = p_plan.page;
  const double scale = p_plan.scale;
  const int rotation = p_plan.rotation;
  // The render runs beside the drawing of the band before; it reads nothing of the printer.
  rendered.image =
      std::async(std::launch::async, [page, scale, rotation, clip, annotations, grayscale, form] {
        QImage image = page->render(scale, rotation, &clip, annotations, true, grayscale, form);
        // An opaque image goes to the printer without an alpha mask to encode.
        if (!image.isNull() && image.hasAlphaChannel())
          image = image.convertToFormat(QImage::Format_RGB32);
        return image;
      });
  return rendered;
}

bool ZuPDFPrintJobThread::sameSheetAsCurrent(int p_index) const {
  // The placement reads the printer's paper as it is set for the page; a page that turns the
  // paper is placed only once the paper has turned.
  return m_settings.orientationMode() != ZuPDFPrintSettings::AutoOrientation ||
         m_settings.isLandscapeForPage(m_document, p_index) ==
             (m_printer->pageLayout().orientation() == QPageLayout::Landscape);
}

void ZuPDFPrintJobThread::printNextPage() {
  if (m_pageQueue.isEmpty()) {
    m_state = PrintJobDone;
    return;
  }
  if (m_firstPage) {
    m_firstPage = false;
  } else {
    if (m_settings.orientationMode() == ZuPDFPrintSettings::AutoOrientation)
      applyOrientationFor(m_pageQueue.first());
    m_printer->newPage();
  }
  const int index = m_pageQueue.takeFirst();
  PagePlan plan;
  RenderedBand band;
  if (m_next.index == index && m_next.image.valid()) {
    plan = std::move(m_nextPlan);
    band = std::move(m_next);
  } else {
    plan = planPage(index);
    band = renderBand(plan, 0);
  }
  m_next = RenderedBand();
  m_nextPlan = PagePlan();
  // Each band renders while the one before it is drawn; the last band of a page overlaps
  // with the first of the next page when that page goes onto a sheet of the same turn.
  const int bands = plan.bands();
  for (int b = 0; b < bands; ++b) {
    RenderedBand following;
    if (b + 1 < bands) {
      following = renderBand(plan, b + 1);
    } else if (!m_pageQueue.isEmpty() && sameSheetAsCurrent(m_pageQueue.first())) {
      m_nextPlan = planPage(m_pageQueue.first());
      m_next = renderBand(m_nextPlan, 0);
    }
    if (band.image.valid()) {
      const QImage image = ZuWaitWatch::futureGet(band.image);
      if (!image.isNull())
        m_painter->drawImage(plan.destination + QPointF(0, b * plan.bandRows), image);
    }
    band = std::move(following);
    if (stopRequested())
      break;
  }
  ++m_pagesDone;
  emit sJobProgress(m_state, m_pagesDone, m_pagesTotal);
}

ZuPDFPrintJob::ZuPDFPrintJob(const QSharedPointer<QPrinter>& p_printer,
                             const QPrinterInfo& p_printerInfo,
                             const ZuPDFPrintSettings& p_settings,
                             const ZuPDFPrintSource* p_source,
                             QObject* p_parent)
    : QObject(p_parent) {
  createThread(p_printer, p_printerInfo, p_settings, p_source);
}

ZuPDFPrintJob::~ZuPDFPrintJob() {
  if (m_thread && m_thread->isRunning() && !m_thread->isFinished()) {
    m_thread->requestInterruption();
    ZuWaitWatch::beforeWait("a wait for the print thread");
    if (!ZuWaitWatch::waitForThread(*m_thread, QDeadlineTimer(StopWaitMs))) {
      m_thread->terminate();
      ZuWaitWatch::waitForThread(*m_thread);
    }
  }
  delete m_thread;
}

void ZuPDFPrintJob::createThread(const QSharedPointer<QPrinter>& p_printer,
                                 const QPrinterInfo& p_printerInfo,
                                 const ZuPDFPrintSettings& p_settings,
                                 const ZuPDFPrintSource* p_source) {
  if (m_thread)
    return;
  m_thread = new ZuPDFPrintJobThread(p_printer, p_printerInfo, p_settings, p_source);
  connect(m_thread, &ZuPDFPrintJobThread::sJobStarted, this, &ZuPDFPrintJob::onJobStarted,
          Qt::QueuedConnection);
  connect(m_thread, &ZuPDFPrintJobThread::sJobProgress, this, &ZuPDFPrintJob::onJobProgress,
          Qt::QueuedConnection);
  connect(m_thread, &ZuPDFPrintJobThread::sJobDone, this, &ZuPDFPrintJob::onJobDone,
          Qt::QueuedConnection);
}

void ZuPDFPrintJob::start() {
  if (m_thread)
    m_thread->start(QThread::InheritPriority);
}

void ZuPDFPrintJob::cancel() {
  if (m_canceled)
    return;
  if (m_thread)
    m_thread->requestCancel();
  m_canceled = true;
}

void ZuPDFPrintJob::onJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal) {
  emit sJobStarted(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZuPDFPrintJob::onJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal) {
  emit sJobProgress(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZuPDFPrintJob::onJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal) {
  emit sJobDone(p_state, p_countPagesDone, p_countPagesTotal);
}
